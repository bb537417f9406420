#include "net/api/ActivityInfo.h"

#include <exception>

namespace m3 {

namespace {

// The base members, each read on its own so that one mistyped member names itself.
template <class V>
void readBase(const Json& element, const char* name, V& out) {
    const auto found = element.find(name);
    if (found == element.end() || found->is_null()) return;
    try {
        JsonConvert::Read(*found, out);
    } catch (const JsonReadError&) {
        throw JsonReadError(std::string(name) + " has the wrong type");
    }
}

}  // namespace

void ActivityInfo::Fill(const Json& element) {
    invalid_.clear();
    if (!element.is_object()) {
        source_ = Json::object();
        invalid_ = "not an object";
        return;
    }
    source_ = element;
    try {
        // event_id is the converter's: it may come as text.
        readBase(element, "cycling", cycling);
        readBase(element, "start_ts", start_ts);
        readBase(element, "end_ts", end_ts);
        readBase(element, "limit_level", limit_level);
        readBase(element, "left_time", left_time);
        ReadOwn(element);
        invalid_ = Check();
    } catch (const std::exception& e) {
        invalid_ = e.what();
    }
}

Json ActivityInfo::ToJson() const {
    // A record that did not read is no event module's: it is kept as it came.
    if (!IsValid()) return source_;
    Json element = source_;
    element["event_id"] = event_id;
    element["cycling"] = cycling;
    element["start_ts"] = start_ts;
    element["end_ts"] = end_ts;
    element["limit_level"] = limit_level;
    element["left_time"] = left_time;
    WriteOwn(element);
    return element;
}

}  // namespace m3

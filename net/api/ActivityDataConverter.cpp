#include "net/api/ActivityDataConverter.h"

#include "net/api/ActivityKinds.h"

#include <charconv>
#include <limits>
#include <string>

namespace m3 {

std::int32_t ActivityDataConverter::ReadEventId(const Json& element) {
    if (!element.is_object()) return 0;
    const auto found = element.find("event_id");
    if (found == element.end()) return 0;
    std::string text;
    if (found->is_string()) {
        text = found->get<std::string>();
    } else if (found->is_number_integer()) {
        text = found->dump();
    } else {
        return 0;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

std::unique_ptr<ActivityInfo> ActivityDataConverter::Create(std::int32_t type, const Json& /*jsonObject*/) {
    // Kinds without a class of their own, and unknown ids, read plain.
    const ActivityKind* kind = ActivityKinds::Find(type);
    std::unique_ptr<ActivityInfo> record =
        kind != nullptr ? kind->makeRecord() : std::make_unique<ActivityInfo>();
    record->event_id = type;
    return record;
}

std::unique_ptr<ActivityInfo> ActivityDataConverter::Read(const Json& element) {
    if (!element.is_object()) return nullptr;
    std::unique_ptr<ActivityInfo> record = Create(ReadEventId(element), element);
    record->Fill(element);
    return record;
}

ActivityInfoList ActivityDataConverter::ReadList(const Json& array, std::size_t* dropped) {
    ActivityInfoList list;
    std::size_t lost = 0;
    if (!array.is_array()) {
        lost = array.is_null() ? 0 : 1;
    } else {
        list.reserve(std::min(array.size(), kMaxListElements));
        for (const Json& element : array) {
            if (list.size() >= kMaxListElements) {
                ++lost;
                continue;
            }
            std::unique_ptr<ActivityInfo> record = Read(element);
            if (!record) {
                ++lost;
                continue;
            }
            list.push_back(std::move(record));
        }
    }
    if (dropped != nullptr) *dropped = lost;
    return list;
}

Json ActivityDataConverter::WriteList(const ActivityInfoList& list) {
    Json array = Json::array();
    for (const auto& record : list)
        if (record) array.push_back(record->ToJson());
    return array;
}

ActivityInfoList ActivityDataConverter::CloneList(const ActivityInfoList& list) {
    ActivityInfoList copy;
    copy.reserve(list.size());
    for (const auto& record : list)
        if (record) copy.push_back(record->Clone());
    return copy;
}

}  // namespace m3

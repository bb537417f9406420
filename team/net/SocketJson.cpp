/*
 * Holds the non-template half of the frame reader: Parse() turns raw text into a JSON object,
 * ActionOf() reads which record it is for, and Find() looks up each key for Read(), which reports
 * a bad value through Fail().
 */
#include "team/net/SocketJson.h"

#include <cctype>

namespace m3::team {

std::optional<Json> SocketJson::Parse(std::string_view text) {
    // Nesting depth outside strings, so a hostile frame cannot make the parser or the reader deep.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // An escaped quote must not end the string, else brackets inside a chat text would
            // count as depth.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxDepth) return std::nullopt;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    // The false argument turns off exceptions, so malformed text comes back as a discarded value.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

std::optional<std::string> SocketJson::ActionOf(const Json& frame) {
    const Json* action = Find(frame, "action");
    if (action == nullptr || !action->is_string()) return std::nullopt;
    return action->get<std::string>();
}

const Json* SocketJson::Find(const Json& object, std::string_view name) {
    const auto exact = object.find(name);
    if (exact != object.end()) return &*exact;
    // Reached only when no key matches exactly, so a frame with both "Lv" and "lv" gives "lv".
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (key.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return &*it;
    }
    return nullptr;
}

void SocketJson::Fail(std::string_view expected) {
    throw JsonReadError("expected " + std::string(expected));
}

}  // namespace m3::team

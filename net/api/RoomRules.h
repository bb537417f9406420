#pragma once

// What the room-ranking events share: the player's own member of a room, the local re-ranking
// and the bound on what a room may hold when it is read. Main thread.

#include "core/json/JsonConvert.h"
#include "core/json/JsonMember.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace m3::room {

// Members a room list may hold; a room with more fails its read like any undecodable answer.
inline constexpr std::size_t kMaxRoomMembers = 500;

// The first member whose is_self is set; none when the room holds no own member.
template <class M>
const M* FindSelf(const std::vector<M>& list) {
    const auto it = std::find_if(list.begin(), list.end(), [](const M& m) { return m.is_self; });
    return it != list.end() ? &*it : nullptr;
}
template <class M>
M* FindSelf(std::vector<M>& list) {
    const auto it = std::find_if(list.begin(), list.end(), [](const M& m) { return m.is_self; });
    return it != list.end() ? &*it : nullptr;
}

// The own member takes the local total, the list is sorted by score, highest first, and every
// member's rank becomes its place. Stable: equal scores keep the server's order.
template <class M>
void ReRank(std::vector<M>& list, std::int32_t localScore) {
    if (M* self = FindSelf(list)) self->score = localScore;
    std::stable_sort(list.begin(), list.end(), [](const M& a, const M& b) { return a.score > b.score; });
    for (std::size_t i = 0; i < list.size(); ++i) list[i].rank = static_cast<std::int32_t>(i + 1);
}

// Throws JsonReadError when a list under one of keys holds more than kMaxRoomMembers entries;
// checked before the room is read, so a huge room is never copied member by member.
template <class J>
void RequireBoundedLists(const J& room, std::initializer_list<std::string_view> keys) {
    if (!room.is_object()) return;
    for (std::string_view key : keys) {
        const auto found = room.find(key);
        if (found != room.end() && found->is_array() && found->size() > kMaxRoomMembers)
            throw JsonReadError(std::string(key) + " holds more than " + std::to_string(kMaxRoomMembers) +
                                " members");
    }
}

// Empty when every list is within the bound; else what is wrong (for the records' checks).
inline std::string ListsError(std::initializer_list<std::pair<std::string_view, std::size_t>> sizes) {
    for (const auto& [key, size] : sizes)
        if (size > kMaxRoomMembers)
            return std::string(key) + " holds more than " + std::to_string(kMaxRoomMembers) + " members";
    return {};
}

// A room kept as JSON in the player's record (the form the server sent), read back; an empty
// room for a stored value that does not read.
template <class Room>
Room FromStored(const Json* stored) {
    Room room;
    if (stored == nullptr || !stored->is_object()) return room;
    try {
        RequireBoundedLists(*stored, {"member_list"});
        JsonConvert::Read(*stored, room);
    } catch (const JsonReadError&) {
        room = Room();
    }
    return room;
}

template <class Room>
Json ToStored(const Room& room) {
    return JsonConvert::Write(room);
}

}  // namespace m3::room

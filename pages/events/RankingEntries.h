#pragma once

// The entries of a standings list, made from a room as the server sent it: one entry per member in
// list order (ties and gaps as sent), each knowing its index in the list, and the first member
// marked as the player's own entry the only own one. The list finds entries by index, never by
// place: places repeat or skip, the index does not.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace m3::events {

template <class Member>
struct RankingEntry {
    std::int32_t Index = -1;  // in the room's member list
    bool Own = false;         // the room's first is_self member
    Member Data;
    bool operator==(const RankingEntry& other) const { return Index == other.Index; }
};

// The index of the first member marked is_self; -1 when none is.
template <class Member>
std::int32_t OwnIndex(const std::vector<Member>& members) {
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].is_self) return static_cast<std::int32_t>(i);
    return -1;
}

template <class Member>
std::vector<RankingEntry<Member>> MakeRankingEntries(const std::vector<Member>& members) {
    const std::int32_t own = OwnIndex(members);
    std::vector<RankingEntry<Member>> entries;
    entries.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        entries.push_back({index, index == own, members[i]});
    }
    return entries;
}

}  // namespace m3::events

#pragma once

// The game's event records as the development server checks them: each kind ("id") with its
// members and their JSON types, in the order the client declares them.

#include <cstdint>
#include <string_view>
#include <vector>

namespace m3 {

enum class RecordMemberType : std::uint8_t { Integer, Text, Flag, Number };

struct RecordMember {
    std::string_view Name;
    RecordMemberType Type;
};

struct EventRecordKind {
    std::string_view Id;
    std::vector<RecordMember> Members;
};

// Every kind, in the client's order.
const std::vector<EventRecordKind>& EventRecordKinds();
const EventRecordKind* FindEventRecordKind(std::string_view id);

}  // namespace m3

#pragma once

#include <any>
#include <cstdint>

namespace m3 {

// [SECTION] MsgDispatchType: every kind of engine message, by its fixed number.
// The numbers are part of the engine's interface: kinds that the engine never posts
// (0, 36, 72, 88, 89, 101) keep their place so that the others keep theirs.
// 0 and 101 bracket the range and are never held back by the bus's limit list.
enum class MsgDispatchType : std::int32_t {
#define M3_MESSAGE(name, number, Record) name = number,
#include "engine/core/EngineMessages.def"
#undef M3_MESSAGE
};

// The number of kinds, Msg_MatchSystem_Start .. Msg_MatchSystem_End.
inline constexpr std::int32_t MsgDispatchTypeCount = 0
#define M3_MESSAGE(name, number, Record) +1
#include "engine/core/EngineMessages.def"
#undef M3_MESSAGE
    ;
static_assert(static_cast<std::int32_t>(MsgDispatchType::Msg_MatchSystem_End) + 1 == MsgDispatchTypeCount);

// The kind's name as the enumeration spells it ("Msg_SwapPieces"); null for a number that names
// none.
const char* msgDispatchTypeName(MsgDispatchType type);

// [SECTION] MsgBase: the record every engine message is, or derives from.
// A message is lent to the receivers for the duration of its post only: the engine refills
// shared records and empties the lists they point at right afterwards, so a receiver copies
// what it keeps.
class MsgBase {
public:
    explicit MsgBase(MsgDispatchType msgType) : MsgType(msgType) {}
    virtual ~MsgBase() = default;
    MsgBase(const MsgBase&) = default;
    MsgBase& operator=(const MsgBase&) = default;
    MsgBase(MsgBase&&) = default;
    MsgBase& operator=(MsgBase&&) = default;

    // Drops what the record points at after a post of a shared record; nothing by default.
    virtual void Reset() {}

    MsgDispatchType MsgType;  // kind of message; each payload record's constructor sets its own
    std::any commonData;      // extra value of plain MsgBase posts (kinds 5 and 40: a uint64 object id)
};

}  // namespace m3

#pragma once

// The live events by the server's event id, named as the stored settings name them in their keys
// (one row each in ActivityKinds.def).

#include "core/util/EnumName.h"

#include <cstdint>
#include <span>

namespace m3 {

enum class EActivityType : std::int32_t {
#define M3_ACTIVITY_KIND(name, id, record, playerRecord, listAt, step, startAt, winAt) name = id,
#include "core/storage/ActivityKinds.def"
#undef M3_ACTIVITY_KIND
};
std::span<const EnumName<EActivityType>> EnumNames(EActivityType);

// The list's "event_id" of a kind.
constexpr std::int32_t EventId(EActivityType kind) {
    return static_cast<std::int32_t>(kind);
}

}  // namespace m3

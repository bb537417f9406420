/*
 * Generates the event name table from ActivityKinds.def, which also generates the enumeration, so
 * a new row updates both.
 */
#include "core/storage/ActivityType.h"

#include <array>

namespace m3 {

std::span<const EnumName<EActivityType>> EnumNames(EActivityType) {
    using E = EActivityType;
    static constexpr EnumName<E> kNames[] = {
#define M3_ACTIVITY_KIND(name, id, record, playerRecord, listAt, step, startAt, winAt) {E::name, #name},
#include "core/storage/ActivityKinds.def"
#undef M3_ACTIVITY_KIND
    };
    return kNames;
}

}  // namespace m3

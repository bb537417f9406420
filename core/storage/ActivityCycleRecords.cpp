/*
 * Keeps one replaceable lookup and forwards each query to it; with none installed, Find returns
 * nullopt, since calling an empty std::function would throw.
 */
#include "core/storage/ActivityCycleRecords.h"

#include <utility>

namespace m3 {

namespace {
ActivityCycleRecords::Lookup& lookup() {
    static ActivityCycleRecords::Lookup installed;
    return installed;
}
}  // namespace

void ActivityCycleRecords::SetLookup(Lookup value) {
    lookup() = std::move(value);
}

std::optional<UserActivityCycle> ActivityCycleRecords::Find(EActivityType type) {
    const Lookup& installed = lookup();
    if (!installed) return std::nullopt;
    return installed(type);
}

}  // namespace m3

/*
 * Checks that the offset at an instant comes from the system zone or, on the virtual clock, from a
 * fixed value until a rule replaces it.
 */
#include "platform/time/ClockSource.h"

#include "platform/time/VirtualClock.h"

#include <gtest/gtest.h>

namespace m3::plat {
namespace clock_source_test {

using namespace std::chrono;

TEST(ClockSourceTest, OffsetAtAnInstantFollowsTheZoneOrTheVirtualRule) {
    SystemClock system;
    EXPECT_EQ(system.localOffsetAt(system.utcNow()), system.localOffset());

    VirtualClock clock;
    clock.setLocalOffset(hours(3));
    EXPECT_EQ(clock.localOffsetAt(clock.utcNow()), hours(3));  // no rule: the fixed offset
    const UtcTime change = clock.utcNow() + hours(1);
    clock.setLocalOffsetAt([change](UtcTime at) { return at >= change ? hours(4) : hours(3); });
    // The rule uses >=, so 1 ms before the change still gives 3 h and the change itself 4 h.
    EXPECT_EQ(clock.localOffsetAt(change - milliseconds(1)), hours(3));
    EXPECT_EQ(clock.localOffsetAt(change), hours(4));
    EXPECT_EQ(clock.localOffset(), hours(3));  // the offset fixed at start stays
}

}  // namespace clock_source_test
}  // namespace m3::plat

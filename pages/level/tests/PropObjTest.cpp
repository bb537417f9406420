#include "pages/level/PropObj.h"

#include <gtest/gtest.h>

namespace m3 {
namespace prop_obj_test {

// The unlimited timer's three formats switch strictly above a day and above an hour.
TEST(PropObjTimeTest, FormatsBySize) {
    struct Case {
        std::int64_t seconds;
        const char* shown;
    };
    const Case cases[] = {
        {0, "00m:00s"},    {-5, "00m:00s"},    {59, "00m:59s"},    {3600, "60m:00s"},
        {3601, "01h:00m"}, {86400, "24h:00m"}, {86401, "01d:00h"}, {2 * 86400 + 7200, "02d:02h"},
    };
    for (const Case& c : cases) EXPECT_EQ(PropObj::InfiniteTimeText(c.seconds), c.shown) << c.seconds;
}

}  // namespace prop_obj_test
}  // namespace m3

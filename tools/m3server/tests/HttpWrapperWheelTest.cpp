#include "tools/m3server/tests/ServicesClientKit.h"

#include "pages/rewards/Page_Wheel.h"

#include "data/TableItemCatalog.h"
#include "net/api/HttpWrapper.h"

#include "core/util/CommonHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace m3 {
namespace http_wrapper_wheel_test {

using test::ServicesClientTest;

class HttpWrapperWheelTest : public ServicesClientTest {
protected:
    // One spin asked over HTTPS, answered.
    Proto_GetWheelAwardResp spin() {
        std::optional<Proto_GetWheelAwardResp> got;
        wrapper->RequestWheelSpin([&](const Proto_GetWheelAwardResp& resp) { got = resp; });
        EXPECT_TRUE(waitFor([&] { return got.has_value(); }));
        return got.value_or(Proto_GetWheelAwardResp{});
    }
    static std::vector<Award> awardsOf(const Proto_GetWheelAwardResp& resp) {
        return CommonHelper::ConvertAwards<Award>(resp.get_awards, TableItemCatalog());
    }
};

// The server draws each of the day's three spins; the page pays each answer once: again when the
// answer comes back (a reopened page, a replay) and after a restart that reads the archive back.
// The fourth spin of the day is refused and pays nothing.
TEST_F(HttpWrapperWheelTest, EachDrawnSpinIsPaidOnceAndTheDaysFourthIsRefused) {
    loggedIn();
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE(turn);
        const Proto_GetWheelAwardResp resp = spin();
        ASSERT_EQ(resp.status, 0);
        EXPECT_EQ(resp.cur_turn, turn);
        const std::vector<Award> awards = awardsOf(resp);
        ASSERT_FALSE(awards.empty()) << resp.get_awards;
        const std::int32_t gold = player->GetUserData().Gold;
        EXPECT_TRUE(Page_Wheel::PayOnce(awards, resp.ap_id, *player));
        EXPECT_FALSE(Page_Wheel::PayOnce(awards, resp.ap_id, *player));
        EXPECT_EQ(player->GetUserData().Gold - gold, awards[0].Id == "Gold" ? awards[0].Count : 0);
        // Killed now and started again: the archive holds the answer's id with the award.
        const std::vector<std::string> ids = player->GetUserData().AwardGrants.WheelApIds;
        player->GetUserData().AwardGrants.WheelApIds.clear();
        player->LoadUserData();
        EXPECT_EQ(player->GetUserData().AwardGrants.WheelApIds, ids);
        EXPECT_FALSE(Page_Wheel::PayOnce(awards, resp.ap_id, *player));
    }
    const Proto_GetWheelAwardResp over = spin();
    EXPECT_EQ(over.status, 1);
    EXPECT_EQ(over.get_awards, "");
    EXPECT_FALSE(Page_Wheel::PayOnce(awardsOf(over), over.ap_id, *player));
    EXPECT_EQ(player->GetUserData().WheelData.TurnCount, 3);
}

}  // namespace http_wrapper_wheel_test
}  // namespace m3

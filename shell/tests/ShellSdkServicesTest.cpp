/*
 * Drives the shell's SDK adapters and checks what reaches the vendors behind the hub and recorder.
 * The adapters are given no hub or recorder; they work through the published instances, so the
 * fixture must publish both before a test body runs. A fake environment stands at the far end and
 * keeps record bodies, vendor calls and native bridge calls for the tests to compare.
 */
#include "shell/ShellSdkServices.h"

#include "sdk/hub/RecordManager.h"
#include "sdk/hub/UmpSDK.h"
#include "sdk/tests/SdkFixture.h"

#include <gtest/gtest.h>

namespace m3 {
namespace shell_sdk_services_test {

using sdk_test::FakeEnvironment;
using sdk_test::FirstArgs;
using sdk_test::LogCapture;

// The game's hub and recorder over a recording environment, published as the start-up list does.
class ShellSdkServicesTest : public ::testing::Test {
protected:
    ShellSdkServicesTest() {
        SDKManager::SetInstance(&hub);
        RecordManager::SetInstance(&recorder);
        recorder.SetConsent(true);
        env->Vendors().analytics.join();
    }
    // Runs before the members are destroyed, so the published pointers are cleared while hub and
    // recorder still exist.
    ~ShellSdkServicesTest() override {
        RecordManager::SetInstance(nullptr);
        SDKManager::SetInstance(nullptr);
        UmpSDK::Forget();
    }
    LogCapture log;
    std::shared_ptr<FakeEnvironment> env = std::make_shared<FakeEnvironment>();
    // Declaration order matters: the hub is built from env and the recorder from the hub, and they
    // are destroyed in reverse.
    SDKManager hub{env};
    RecordManager recorder{hub};
};

TEST_F(ShellSdkServicesTest, TheBattlesRecordsBecomeTheRecordersLevelReports) {
    SdkBattleRecords battle;
    // 5,000,000,000 does not fit a 32-bit integer, so the report carries the largest one,
    // 2147483647.
    battle.RecordLevelStart({true, 7, 4, 5'000'000'000});
    battle.RecordPropUse(7, "Prop_2", 3, 1);
    battle.RecordReborn(7, 84, 5);
    LevelEndRecord end;
    end.endType = 89;
    end.levelId = 7;
    end.useTime = 61;
    // Each pair is completed, then total: {3, 10} gives target1_complete 3, and {1, 2} gives
    // target2_total 2.
    end.targets = {{{3, 10}, {1, 2}, {0, 0}}};
    end.rebornTime = 1;
    battle.RecordLevelEnd(end);
    const auto bodies = env->RecordBodies();
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(bodies[0]["id"], "level_start");
    EXPECT_EQ(bodies[0]["level_type"], 1);
    EXPECT_EQ(bodies[0]["remain_infinit_time"], 2147483647);  // clamped, not wrapped
    EXPECT_EQ(bodies[1]["id"], "game_use_item");
    EXPECT_EQ(bodies[1]["item_type"], "Prop_2");
    EXPECT_EQ(bodies[2]["id"], "level_reborn");
    EXPECT_EQ(bodies[2]["reborn_mode"], "");
    EXPECT_EQ(bodies[3]["id"], "level_defeat");
    EXPECT_EQ(bodies[3]["target1_complete"], 3);
    EXPECT_EQ(bodies[3]["target2_total"], 2);
    EXPECT_EQ(bodies[3]["use_time"], 61);
    // Four records give just two design events; the rebirth and the defeat add none.
    EXPECT_EQ(FirstArgs(env->Vendors().gameAnalytics, "designEvent"),
              (std::vector<std::string>{"level_7_in", "LevelBuff_use_Prop_2"}));
}

TEST_F(ShellSdkServicesTest, TheLogInPagesClicksAndConsentRequestReachTheHub) {
    SdkLoginPageServices pages;
    pages.RecordFuctionBtnClick(92);
    EXPECT_EQ(FirstArgs(env->Vendors().gameAnalytics, "designEvent"),
              (std::vector<std::string>{"game_start"}));
    pages.UMPRequestInfo();
    EXPECT_EQ(env->bridge.callsTo(UmpSDK::kNativeClass, "RequestInfo").size(), 1u);
}

TEST_F(ShellSdkServicesTest, AttributionIdsAreNoneUntilTheSDKHasThem) {
    EXPECT_EQ(shell_sdk::Id(&SDKManager::GetAdjustADID), std::nullopt);
    env->Vendors().attribution.scriptAdid("adid-5");
    EXPECT_EQ(shell_sdk::Id(&SDKManager::GetAdjustADID), std::optional<std::string>("adid-5"));
    // With no hub published, Id gives no value even though an id was known a moment ago.
    SDKManager::SetInstance(nullptr);
    EXPECT_EQ(shell_sdk::Id(&SDKManager::GetAdjustADID), std::nullopt);
}

TEST_F(ShellSdkServicesTest, TheSocialProfileAndFriendsComeFromTheFacebookAdapter) {
    EXPECT_EQ(shell_sdk::SocialName(), std::nullopt);
    plat::sdk::FacebookSdk& facebook = env->Vendors().facebook;
    facebook.scriptGraph("/me/permissions", {true, "", R"({"data":[]})"});
    facebook.scriptGraph("/me?fields=id,name,picture,email",
                         {true, "", R"({"id":"9","name":"Kim","email":"k@example.org"})"});
    facebook.scriptGraph("me/friends", {true, "", R"({"data":[{"id":"f1"},{"id":"f2"}]})"});
    // The graph replies are scripted before the log-in, so they are in place when the profile
    // check runs.
    facebook.setLoggedIn(true, plat::sdk::FacebookAccessToken{"9", "t"});
    env->Advance(1.5);  // the first profile check
    EXPECT_EQ(shell_sdk::SocialName(), std::optional<std::string>("Kim"));
    EXPECT_EQ(shell_sdk::SocialEmail(), std::optional<std::string>("k@example.org"));
    std::vector<std::string> ids;
    // The ids are compared right after this call, so the callback has to run before it returns.
    shell_sdk::SocialFriends([&](std::vector<std::string> got) { ids = std::move(got); });
    EXPECT_EQ(ids, (std::vector<std::string>{"f1", "f2"}));
}

}  // namespace shell_sdk_services_test
}  // namespace m3

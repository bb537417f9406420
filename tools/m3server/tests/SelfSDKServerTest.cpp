#include "tools/m3server/tests/ServicesClientKit.h"

#include "sdk/hub/GameSdkEnvironment.h"
#include "sdk/hub/SelfSDK.h"

#include <gtest/gtest.h>

namespace m3 {
namespace self_sdk_server_test {

using test::ServicesClientTest;

class SelfSDKServerTest : public ServicesClientTest {
protected:
    std::vector<ServiceStore::EventRecord> stored() {
        auto records = server->Services().EventRecords(userId());
        EXPECT_TRUE(records) << records.error();
        return records ? records.value() : std::vector<ServiceStore::EventRecord>{};
    }
};

// The own-server tracker's records go through the game's queue over HTTPS: every one is stored
// once, in the order made, with the body the tracker filled.
TEST_F(SelfSDKServerTest, EveryRecordTheTrackerMakesIsStoredOnce) {
    loggedIn();
    SelfSDK self;
    self.Attach(std::make_shared<GameSdkEnvironment>());
    LevelEndReport end;
    end.level_id = 9;
    end.star = 2;
    end.score = 3100;
    for (std::int32_t kind : {88, 89, 90}) {
        end.endType = Reason(kind);
        self.RecordLevelEnd(end);
    }
    self.RecordLevelReborn(Reason(84), 0, 9, 1);
    self.RecordConsumeGold(Reason(79), 90, 210, "Prop_4", 3);
    self.RecordAdsShowEnd(Placement(22), true, "");
    self.RecordPurchase("gold_1", "", 1, true, 0.99, 6, false);
    const std::vector<std::string> kinds = {"level_victory",   "level_defeat", "level_quit",
                                            "level_reborn",    "consume_gold", "watch_video",
                                            "purchase_success"};
    ASSERT_TRUE(waitFor([&] { return stored().size() >= kinds.size(); }));
    ASSERT_TRUE(waitFor([&] { return client->CachedReqList().empty(); }));
    frames(20, 0.25);  // nothing arrives twice
    const auto records = stored();
    ASSERT_EQ(records.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(records[i].Kind, kinds[i]);
    EXPECT_EQ(nlohmann::json::parse(records[0].Body)["score"], 3100);
    EXPECT_EQ(nlohmann::json::parse(records[3].Body)["reborn_mode"], "");
    EXPECT_EQ(nlohmann::json::parse(records[4].Body)["use_type"], "Prop_4=3");
    EXPECT_EQ(nlohmann::json::parse(records[5].Body)["video_type"], "unknown");
}

}  // namespace self_sdk_server_test
}  // namespace m3

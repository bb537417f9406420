// A started game's own reports reaching the trackers: the player record's gold, items and lives
// through the services the shell installs, and the shop, booster-store, win-streak and in-level
// answers the game's environment reads from its own data. Nothing reaches a tracker before the
// privacy terms are accepted; what waited goes out then, in order.

#include "battle/BattleManager.h"
#include "battle/BattleRecords.h"
#include "sdk/hub/RecordManager.h"
#include "sdk/hub/SDKManager.h"
#include "sdk/tests/SdkFixture.h"
#include "shell/ShellWiring.h"
#include "shell/tests/StartUpFixture.h"

#include "net/api/Activity_ContinueVictory.h"
#include "net/api/MyHttpClient.h"

#include "core/storage/MemoryHelper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace m3 {
namespace shell_analytics_run_test {

using sdk_test::FirstArgs;

class ShellAnalyticsRunTest : public test::StartUpFixture {
protected:
    ShellAnalyticsRunTest() : StartUpFixture(Options()) {
        putTable("ConfigItem_TableData", R"j({"TableName":"ConfigItem_TableData","Datas":[
            {"Id":"Gold","Type":1},{"Id":"Energy","Type":1},{"Id":"Prop_1","Type":2}]})j");
        putTable("ConfigPropStore_TableData", R"j({"TableName":"ConfigPropStore_TableData","Datas":[
            {"Id":7,"PropID":"Prop_1","Price":100,"BuyCount":3}]})j");
    }
    ~ShellAnalyticsRunTest() override {
        if (BattleManager* battle = BattleManager::getInstance()) battle->QuitGame();
    }
    static StartUpOptions Options() {
        StartUpOptions options;
        options.globals =
            R"j({"Id":"MaxEnergyCount","Value":"5"},{"Id":"EnergyRecoveryCD","Value":"1800"},)j";
        return options;
    }

    SdkVendors& vendors() { return SDKManager::Instance()->Env().Vendors(); }
    // The game-analytics design events since the given count.
    std::vector<std::string> designSince(std::size_t from) {
        std::vector<std::string> all = FirstArgs(vendors().gameAnalytics, "designEvent");
        return from < all.size() ? std::vector<std::string>(all.begin() + std::ptrdiff_t(from), all.end())
                                 : std::vector<std::string>{};
    }
    std::size_t designCount() { return FirstArgs(vendors().gameAnalytics, "designEvent").size(); }
    std::vector<std::string> firebaseSince(std::size_t from) {
        std::vector<std::string> all = FirstArgs(vendors().analytics, "logEvent");
        return from < all.size() ? std::vector<std::string>(all.begin() + std::ptrdiff_t(from), all.end())
                                 : std::vector<std::string>{};
    }
    std::size_t firebaseCount() { return FirstArgs(vendors().analytics, "logEvent").size(); }
    // The own server's records waiting in the transport's must-deliver list.
    std::vector<nlohmann::json> records() {
        std::vector<nlohmann::json> out;
        for (const auto& msg : ShellWiring::instance()->Client()->CachedReqList())
            if (msg->ProtoId == "background_log" && msg->RequestData) out.push_back(*msg->RequestData);
        return out;
    }
    std::vector<std::string> recordIds() {
        std::vector<std::string> ids;
        for (const nlohmann::json& r : records()) ids.push_back(r.value("id", ""));
        return ids;
    }
    // Frames until the recorder has the player's consent.
    bool consented() {
        return runUntil(
            [] {
                const RecordManager* recorder = RecordManager::Instance();
                return recorder && recorder->Consent() == RecordManager::EConsent::Granted;
            },
            400);
    }
};

TEST_F(ShellAnalyticsRunTest, ThePlayerRecordsReportsWaitForConsentThenReachTheTrackersInOrder) {
    ASSERT_TRUE(startUp());
    frames(1);
    UserDataManager* player = UserDataManager::instance();
    RecordManager* recorder = RecordManager::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(recorder, nullptr);
    ASSERT_NE(ShellWiring::instance(), nullptr);

    // Before the terms are accepted: a gold gain waits in the recorder, nothing is sent.
    const std::size_t queued = recorder->QueuedCount();
    player->ChangeGold(500, 11, "", 0, true);
    player->ChangeGold(10, 0, "", 0, true);          // no reason: not a report
    EXPECT_EQ(recorder->QueuedCount(), queued + 1);  // the gain and nothing else
    frames(200);
    EXPECT_EQ(recorder->Consent(), RecordManager::EConsent::Waiting);
    EXPECT_EQ(designCount(), 0u);
    EXPECT_TRUE(recordIds().empty());

    MemoryHelper::SetAcceptPrivacyInfo();
    ASSERT_TRUE(consented());
    vendors().analytics.join();
    EXPECT_EQ(designSince(0), (std::vector<std::string>{"get_gold_from_shop", "get_gold_from_any"}));
    ASSERT_EQ(recordIds(), (std::vector<std::string>{"gain_gold"}));
    EXPECT_EQ(records()[0]["from"], "shopbuy");
    EXPECT_EQ(records()[0]["count"], 500);

    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> design;    // game analytics
        std::vector<std::string> firebase;  // app analytics
        std::vector<std::string> records;   // own server
    };
    const Step steps[] = {
        {"gold spent in the booster store",
         [&] { player->ChangeGold(-100, 79, "Prop_1", 3, true); },
         {"LevelBuff_get", "LevelBuff_get_Prop_1"},
         {"usecoin", "usecoin100"},
         {"consume_gold"}},
        {"a booster gained from the map",
         [&] { player->ChangePropCount(Award("Prop_1", 2), 1, true); },
         {"get_prop_from_map_Prop_1", "get_prop_from_any_Prop_1"},
         {},
         {"gain_prop"}},
        {"a booster used in a level",
         [&] { player->ChangePropCount(Award("Prop_1", -1), 64, true); },
         {"LevelBuff_use"},
         {"LevelBuff_use", "useitem1", "useitem"},
         {}},
        {"a life lost", [&] { player->ChangeEnergy(-1, 73, true); }, {"lives_lose"}, {}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::size_t design = designCount(), firebase = firebaseCount(), stored = records().size();
        step.act();
        EXPECT_EQ(designSince(design), step.design);
        EXPECT_EQ(firebaseSince(firebase), step.firebase);
        std::vector<std::string> ids = recordIds();
        ids.erase(ids.begin(), ids.begin() + std::ptrdiff_t(std::min(stored, ids.size())));
        EXPECT_EQ(ids, step.records);
    }
    const std::vector<nlohmann::json> stored = records();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1]["use_type"], "Prop_1=3");
    EXPECT_EQ(stored[1]["count"], 100);
    EXPECT_EQ(stored[2]["prop_type"], "Prop_1");
    EXPECT_EQ(stored[2]["count"], 2);
    EXPECT_EQ(stored[2]["remain"], player->GetProp("Prop_1")->Count + 1);
}

// The shop list, the booster-store table, the win streak and the battle controller answer the
// trackers from the game's own data.
TEST_F(ShellAnalyticsRunTest, TheShopStoreStreakAndLevelAnswersComeFromTheGamesOwnData) {
    MemoryHelper::SetAcceptPrivacyInfo();
    ASSERT_TRUE(startUp());
    ASSERT_TRUE(consented());
    vendors().analytics.join();
    RecordManager* recorder = RecordManager::Instance();
    HttpWrapper* http = HttpWrapper::instance();
    ASSERT_NE(http, nullptr);
    http->ShopInfos = {{"com.m3.coins1", "in_shop", "shop_jinbi_1", "Coins1"},
                       {"com.m3.untitled", "in_shop", "no_such_name", ""}};

    std::size_t design = designCount();
    recorder->RecordPurchaseStart("com.m3.coins1", "Coins", 1, 0.99);
    recorder->RecordPurchaseStart("com.m3.untitled", "", 1, 0.99);  // no title: no event
    recorder->RecordPurchaseStart("com.m3.unknown", "", 1, 0.99);
    recorder->RecordShopTrade(Reason(86), Reason(87), "Prop_1", "", 3, 100, 7);
    recorder->RecordShopTrade(Reason(86), Reason(87), "Prop_1", "", 3, 100, 8);  // no such row
    EXPECT_EQ(designSince(design), (std::vector<std::string>{"Coins1start", "get_Prop_1_1"}));

    // The win streak counts only while its event is open for the player.
    design = designCount();
    MemoryHelper::SetContinuousVictoryTimes(2, false);
    LevelStartRecord start{false, 3, 5, 0};
    BattleManager::Services().records->RecordLevelStart(start);
    http->ContinuousVictoryActivity = std::make_shared<Activity_ContinueVictory>();
    BattleManager::Services().records->RecordLevelStart(start);
    EXPECT_EQ(designSince(design), (std::vector<std::string>{"level_3_in", "level_3_in", "soar_high2"}));

    // A purchase made while a level is played says so; the shop name picks the product events.
    const std::size_t firebase = firebaseCount();
    BattleManager::CreateInstance();
    recorder->RecordPurchase("com.m3.coins1", "", 1, true, 0.99, 6, false);
    BattleManager::getInstance()->QuitGame();
    if (BattleManager* left = BattleManager::getInstance()) left->Release();  // made without a level
    ASSERT_EQ(BattleManager::getInstance(), nullptr);
    recorder->RecordPurchase("com.m3.coins1", "", 1, true, 0.99, 6, false);
    std::vector<bool> inLevel;
    for (const nlohmann::json& r : records())
        if (r.value("id", "") == "purchase_success") inLevel.push_back(r["in_level"].get<bool>());
    EXPECT_EQ(inLevel, (std::vector<bool>{true, false}));
    std::vector<std::string> products;
    for (const std::string& name : firebaseSince(firebase))
        if (name.rfind("iapcoin", 0) == 0) products.push_back(name);
    EXPECT_EQ(products, (std::vector<std::string>{"iapcoin0199", "iapcoin0199"}));
}

}  // namespace shell_analytics_run_test
}  // namespace m3

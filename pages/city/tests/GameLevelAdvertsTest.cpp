// The level pages over the game's own adverts: the advert manager over the stand-in, the placement
// gates of the server client, and the running battle. Here because the city's tests are the lowest
// that see both the shell and the level pages' test stage.

#include "battle/BattleEngineQueries.h"
#include "battle/BattleRecords.h"
#include "pages/level/Page_BattleGiftBox.h"
#include "pages/level/Page_BattleResurgence.h"
#include "pages/level/Page_BattleSuccess.h"
#include "pages/level/Page_LevelDetail.h"
#include "pages/level/tests/EndPagesFixture.h"
#include "pages/level/tests/LevelStage.h"
#include "sdk/ads/tests/AdsKit.h"
#include "shell/ShellAdverts.h"

#include "net/api/Activity_BattleInGiftAds.h"
#include "net/api/HttpWrapper.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/storage/AdvertKeys.h"
#include "core/storage/BattleKeys.h"
#include "core/storage/DeveloperSwitchKeys.h"

#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace m3::test {
namespace game_level_adverts_test {

using plat::sdk::AdKind;

class GameLevelAdvertsTest : public LevelStage {
protected:
    GameLevelAdvertsTest() {
        for (const char* name : {"Sol_BattleInGiftAds_Ball", "Anim_BattleInGiftBox"})
            extraTemplates.emplace(name, readAsset(std::string("ui/templates/") + name + ".tmpl.json"));
        for (const char* fx :
             {"fx_guanneiguanggao_in", "fx_guanneiguanggao_out", "fx_guanneiguanggao_tuowei"})
            extraTemplates.emplace(fx, readAsset(std::string("battle/particles/") + fx + ".tmpl.json"));
        levelRow(R"j({"Id":1,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        http = &platform().scenes().activeScene().createRoot("Server").addComponent<HttpWrapper>();
        auto gift = std::make_shared<Activity_BattleInGiftAds>();
        ActivityDetailInfo row;
        row.min_level = 1;
        row.max_level = 99;
        row.max_count = 2;
        gift->data_split_by_level = {row};
        gift->config = {{0, 1.0F}};
        gift->reward = "Prop_2=1:1";
        http->BattleInGiftAds = gift;
        http->SetAdGateHost(gates.get());
        AdvertKeys::SetBattleInGiftAdsPlayTimes(0);
        LevelAdverts::Install(&adverts);
    }
    ~GameLevelAdvertsTest() override {
        LevelAdverts::Install(nullptr);
        if (http) http->SetAdGateHost(nullptr);
    }

    void advertReady() {
        bench.vendor().scriptLoad(AdKind::Rewarded, {1, ""});
        bench.vendor().scriptShow(AdKind::Rewarded, {});
        bench.Seconds(6);
        ASSERT_TRUE(bench.manager->IsPreloadRewardAds());
    }
    // The in-level screen of level 1, played past its banner to the first swap.
    Page_Battle* battle() {
        Page_Battle* page = openBattle({1, ELevelType::Normal, {}, 0});
        if (!page) return nullptr;
        EXPECT_TRUE(runUntil([&] { return opened("Page_BattleLevelStart"); }, 60));
        closeToBattle();
        EXPECT_TRUE(waitSwap());
        return page;
    }
    static void merged() {
        const plat::Vec3 at{1, 1, 0};
        const plat::Vec3* position = &at;
        MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_IN_ADS_TRY_GIFT_BOX,
                                       std::any(position));
    }
    // Advert frames and page frames side by side.
    bool runBoth(const std::function<bool()>& done, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            bench.Frames(1);
            frames(1, 0.05);
        }
        return done();
    }

    ads_kit::Bench bench;
    std::unique_ptr<AdGateHost> gates = MakeGameAdGateHost();
    ShellLevelAdverts adverts;
    HttpWrapper* http = nullptr;
};

// The plain gate answers for the running level: closed outside a level and without a loaded advert.
TEST_F(GameLevelAdvertsTest, TheInLevelGiftGateAnswersForTheRunningLevelWithALoadedAdvert) {
    EXPECT_FALSE(adverts.IsInLevelGiftOpen()) << "no level";
    advertReady();
    EXPECT_FALSE(adverts.IsInLevelGiftOpen()) << "no level";
    ASSERT_NE(battle(), nullptr);
    EXPECT_TRUE(adverts.IsInLevelGiftOpen());
    AdvertKeys::SetBattleInGiftAdsPlayTimes(2);
    EXPECT_FALSE(adverts.IsInLevelGiftOpen()) << "the day's adverts watched";
}

// A merge offers the box through the server client's gate; the tap plays the stand-in's advert over
// the manager, and its watched end opens the box and adds the moves once.
TEST_F(GameLevelAdvertsTest, TheGiftBoxPlaysTheManagersAdvertAndGrantsItsMovesOnce) {
    advertReady();
    Page_Battle* page = battle();
    ASSERT_NE(page, nullptr);
    merged();
    ASSERT_TRUE(runUntil([&] { return page->GiftBox().Status() == EGiftBoxStatus::Breath; }, 240));
    const std::int32_t before = BattleEngineQueries::RemainStep();
    plat::Button* box = page->Btn_BattleInGiftBox->getComponent<plat::Button>();
    ASSERT_NE(box, nullptr);
    box->press();
    box->press();  // a double tap
    ASSERT_TRUE(runBoth([&] { return page->GiftBox().Status() == EGiftBoxStatus::Claimed; }));
    for (int i = 0; i < 60; ++i) {
        bench.Frames(1);
        frames(1, 0.05);
    }
    EXPECT_EQ(BattleEngineQueries::RemainStep(), before + 5);
    EXPECT_EQ(AdvertKeys::GetBattleInGiftAdsPlayTimes(), 1);
}

// The battle's continue records, one line each: "reborn <reason> <moves>".
class RebornJournal : public BattleRecords {
public:
    void RecordReborn(std::int32_t, std::int32_t rebornType, std::int32_t addStep) override {
        lines.push_back("reborn " + std::to_string(rebornType) + " " + std::to_string(addStep));
    }
    void RecordLevelEnd(const LevelEndRecord& record) override {
        lines.push_back("end " + std::to_string(record.endType));
    }
    std::vector<std::string> lines;
};

constexpr const char* kRebornRows = R"j({"TableName":"ConfigReborn_TableData","Datas":[
  {"Id":1,"SpendGold":900,"AwardItem":"Prop_2=1","AdAwardItem":"Prop_1=1"},
  {"Id":2,"SpendGold":1500,"AwardItem":"Prop_1=1","AdAwardItem":""}]})j";
constexpr const char* kStepsRows = R"j({"TableName":"ConfigRebornStepsEx_TableData","Datas":[
  {"Id":0,"StepsEx":0},{"Id":1,"StepsEx":3}]})j";

// One level row of the server's advert records for levels 1 to 99.
ActivityDetailInfo everyLevel() {
    ActivityDetailInfo row;
    row.min_level = 1;
    row.max_level = 99;
    row.cd_level = 1;
    row.max_count = 3;
    return row;
}

// The end pages (continue offer, win page, the retry's start screen) over the game's own adverts:
// the manager over the stand-in, the server client's records and gates, a player who paid 5.
class GameEndPagesAdvertsTest : public testkit::EndPagesFixture {
protected:
    GameEndPagesAdvertsTest() {
        putTable("ConfigReborn_TableData", kRebornRows);
        putTable("ConfigRebornStepsEx_TableData", kStepsRows);
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
        giveLives(5);
        BattleManager::SetServices({nullptr, nullptr, &records, nullptr, nullptr});
        DeveloperSwitchKeys::SetResurgencePropState(true);
        BattleKeys::SetContinuousVictoryTimes(0, false);
        http = &platform().scenes().activeScene().createRoot("Server").addComponent<HttpWrapper>();
        auto reborn = std::make_shared<Activity_RebornAds>();
        reborn->data_split_by_level = {everyLevel()};
        reborn->paid_free = 100.0F;
        http->RebornAds = reborn;
        auto stars = std::make_shared<Activity_BattleAddStarAds>();
        ActivityDetailInfo starRow = everyLevel();
        starRow.reward = "Prop_1=2";
        stars->data_split_by_level = {starRow};
        stars->gift_ad_count = 1;
        stars->paid_free = 100.0F;
        http->BattleAddStarAds = stars;
        auto interstitials = std::make_shared<Activity_InterstitialAds>();
        ActivityDetailInfo failRow = everyLevel();
        failRow.trigger_level_failed = true;
        failRow.trigger_quit_level = true;
        interstitials->data_split_by_level = {failRow};
        interstitials->paid_free = 100.0F;
        http->InterstitialAds = interstitials;
        http->SetAdGateHost(gates.get());
        AdvertKeys::SetRebornAdsPlayTimes(0);
        AdvertKeys::SetRebornAdsDetectTimes(0);
        AdvertKeys::SetInterstitialAdsPlayTimes(0);
        AdvertKeys::SetInterstitialAdsDetectTimes(0);
        AdvertKeys::SetBattleAddStarAdsPlayTimes(0);
        user->GetUserData().Total_Paid = 5.0F;
        LevelAdverts::Install(&adverts);
    }
    ~GameEndPagesAdvertsTest() override {
        LevelAdverts::Install(nullptr);
        if (http) http->SetAdGateHost(nullptr);
        BattleManager::SetServices({});
    }

    void advertsReady() {
        bench.vendor().scriptLoad(AdKind::Rewarded, {1, ""});
        bench.vendor().scriptLoad(AdKind::Interstitial, {1, ""});
        bench.Seconds(6);
        ASSERT_TRUE(bench.manager->IsPreloadRewardAds());
        ASSERT_TRUE(bench.manager->IsPreloadInterstitialAds());
    }
    // Advert frames and page frames side by side.
    void runBoth(int count) {
        for (int i = 0; i < count; ++i) {
            bench.Frames(1);
            play(0.05);
        }
    }
    // The continue offer of a fresh battle of level 25, the player without the gold to continue.
    Page_BattleResurgence* offer() {
        leaveBattle();
        unlockTo(25);
        user->GetUserData().Gold = 100;
        BattleManager& fight = battle(ELevelType::Normal, 25);
        fight.SetBattleStatus(EBattleStatus::BattleStatus_WaitForReborn);
        records.lines.clear();
        windows->ShowWindow("Page_BattleResurgence",
                            {std::any(EnterBattleData{25, ELevelType::Normal, {}, 0})});
        EXPECT_TRUE(waitOpen("Page_BattleResurgence"));
        play(2.0);  // past the extra-moves sequence
        return page<Page_BattleResurgence>("Page_BattleResurgence");
    }
    void closeAll() {
        windows->ReturnBack(std::string("Page_TestBase"), {}, true, true, nullptr);
        play(0.5);
    }
    static bool shown(const plat::Ref<plat::Node>& node) { return node.alive() && node->activeSelf(); }
    // The rewarded adverts the vendor was asked to show so far.
    int shows() const {
        int n = 0;
        for (const std::string& line : bench.journal) n += line.rfind("record AdsShow ", 0) == 0 ? 1 : 0;
        return n;
    }

    ads_kit::Bench bench;
    std::unique_ptr<AdGateHost> gates = MakeGameAdGateHost();
    ShellLevelAdverts adverts;
    HttpWrapper* http = nullptr;
    RebornJournal records;
};

// The continue offer plays the manager's advert: a failed show or one closed before its reward
// continues nothing and counts nothing; a watched one continues once, however often it is tapped.
TEST_F(GameEndPagesAdvertsTest, TheContinueAdvertRevivesOnceOnlyWhenWatched) {
    struct Case {
        const char* name;
        plat::sdk::AdShowScript script;
        bool revives;
    };
    plat::sdk::AdShowScript skipped;
    skipped.reward = false;
    const Case cases[] = {
        {"failed", ads_kit::Failing("-23"), false}, {"skipped", skipped, false}, {"watched", {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        advertsReady();
        Page_BattleResurgence* page = offer();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(shown(page->Tran_DoubleBtn)) << "the gate is open at the first offer";
        bench.vendor().scriptShow(AdKind::Rewarded, c.script);
        const int before = shows();
        page->Btn_Ads->press();
        page->Btn_Ads->press();  // a double tap
        runBoth(80);
        EXPECT_EQ(shows() - before, 1) << "one advert asked for";
        BattleManager* fight = BattleManager::getInstance();
        ASSERT_NE(fight, nullptr);
        if (c.revives) {
            EXPECT_EQ(records.lines, std::vector<std::string>{"reborn 82 0"});
            EXPECT_EQ(fight->AdsRebornCount, 1);
            EXPECT_TRUE(fight->HasPlayRebornRewardAds);
            EXPECT_EQ(AdvertKeys::GetRebornAdsPlayTimes(), 1);
            EXPECT_FALSE(windows->ExistWindow("Page_BattleResurgence"));
        } else {
            EXPECT_TRUE(records.lines.empty());
            EXPECT_EQ(fight->AdsRebornCount, 0);
            EXPECT_FALSE(fight->HasPlayRebornRewardAds);
            EXPECT_EQ(AdvertKeys::GetRebornAdsPlayTimes(), 0);
            EXPECT_TRUE(windows->ExistWindow("Page_BattleResurgence"));
        }
        EXPECT_EQ(user->GetUserData().Gold, 100);
        closeAll();
    }
}

// After a two-star first win the extra-star advert plays through the manager; a skipped advert
// adds nothing, a watched one adds the star and the row's gift once.
TEST_F(GameEndPagesAdvertsTest, TheExtraStarAdvertAwardsOnceWhenWatched) {
    user->LoadUserData();  // the archive's file is where the player's saves go
    unlockTo(8);
    user->SetBattleAddStarAdsGiftIndex(0);
    advertsReady();
    battle(ELevelType::Normal, 7);
    user->GetUserData().LevelDatas[7].StarCount = 2;
    BattleEngineQueries::ResetStarScore(1, 0, 9000);
    windows->ShowWindow("Page_BattleSuccess", {std::any(true)});
    ASSERT_TRUE(waitOpen("Page_BattleSuccess"));
    auto* won = page<Page_BattleSuccess>("Page_BattleSuccess");
    ASSERT_NE(won, nullptr);
    play(2.0);  // past the offer's entry, when its button takes taps
    ASSERT_EQ(won->StarCount(), 2);
    ASSERT_TRUE(shown(won->Tran_StarAds)) << "the real gate opens for two stars";
    const std::int32_t held = user->GetItemCount("Prop_1");

    plat::sdk::AdShowScript skipped;
    skipped.reward = false;
    bench.vendor().scriptShow(AdKind::Rewarded, skipped);
    won->Btn_Ad->press();
    runBoth(80);
    EXPECT_EQ(shows(), 1) << "the skipped advert was shown";
    EXPECT_EQ(user->GetUserData().LevelDatas[7].StarCount, 2);
    EXPECT_EQ(user->GetItemCount("Prop_1"), held);
    EXPECT_EQ(AdvertKeys::GetBattleAddStarAdsPlayTimes(), 0);

    advertsReady();
    bench.vendor().scriptShow(AdKind::Rewarded, {});
    won->Btn_Ad->press();
    won->Btn_Ad->press();  // a double tap
    runBoth(80);
    EXPECT_EQ(shows(), 2);
    EXPECT_EQ(user->GetUserData().LevelDatas[7].StarCount, 3);
    EXPECT_EQ(user->GetItemCount("Prop_1"), held + 2);
    EXPECT_EQ(user->GetBattleAddStarAdsGiftIndex(), 1);
    EXPECT_EQ(AdvertKeys::GetBattleAddStarAdsPlayTimes(), 1);
    won->OnAdsBntClick();  // what the button would run now
    runBoth(40);
    EXPECT_EQ(user->GetItemCount("Prop_1"), held + 2);
    EXPECT_EQ(AdvertKeys::GetBattleAddStarAdsPlayTimes(), 1);
}

// The retry's start screen after a lost level shows the failure interstitial through the manager
// when the server client's gate is open; a VIP, a player past the paid limit, the day's count
// reached or a revive advert watched this battle closes it.
TEST_F(GameEndPagesAdvertsTest, TheFailureInterstitialsShowOnlyThroughTheirGate) {
    struct Case {
        const char* name;
        const char* fromPage;
        bool vip;
        float paid;
        std::int32_t playedToday;
        bool revivedByAdvert;
        bool shows;
    };
    const Case cases[] = {
        {"after the continue offer", "Page_BattleResurgence", false, 5.0F, 0, false, true},
        {"after giving up", "Page_GiveUpConfirm", false, 5.0F, 2, false, true},
        {"vip", "Page_BattleResurgence", true, 5.0F, 0, false, false},
        {"paid limit", "Page_GiveUpConfirm", false, 100.0F, 0, false, false},
        {"day's count", "Page_BattleResurgence", false, 5.0F, 3, false, false},
        {"revive advert watched", "Page_GiveUpConfirm", false, 5.0F, 0, true, false},
        {"not after a failure", "Page_City", false, 5.0F, 0, false, false},
    };
    // The animator states the start screen's template names.
    platform().ui().templates().setDataFolder(std::filesystem::path(M3_SOURCE_DIR) / "assets" / "anim");
    advertsReady();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveBattle();
        unlockTo(5);
        BattleManager& fight = battle(ELevelType::Normal, 1);
        fight.HasPlayRebornRewardAds = c.revivedByAdvert;
        http->VIPInfo.reset();
        if (c.vip) {
            http->VIPInfo.emplace();
            http->VIPInfo->is_vip = true;
        }
        user->GetUserData().Total_Paid = c.paid;
        AdvertKeys::SetInterstitialAdsPlayTimes(c.playedToday);
        bench.vendor().scriptLoad(AdKind::Interstitial, {1, ""});
        bench.Seconds(6);
        ASSERT_TRUE(bench.manager->IsPreloadInterstitialAds());
        const int before = bench.host.interstitialPlays;
        LevelDetailData data;
        data.LevelId = 1;
        data.IsRetry = true;
        data.FromPage = c.fromPage;
        windows->ShowWindow("Page_LevelDetail", {std::any(data)});
        for (int i = 0; i < 60 && !windows->ExistWindow("Page_LevelDetail"); ++i) play(0.05);
        ASSERT_TRUE(windows->ExistWindow("Page_LevelDetail"));
        runBoth(60);
        EXPECT_EQ(bench.host.interstitialPlays - before, c.shows ? 1 : 0);
        closeAll();
    }
}

}  // namespace game_level_adverts_test
}  // namespace m3::test

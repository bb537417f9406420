#include "battle/BattleEngineQueries.h"
#include "battle/BattlePages.h"
#include "pages/level/Page_BattlePause.h"
#include "pages/level/Page_BattleResurgence.h"
#include "pages/level/Page_BattleSuccess.h"
#include "pages/level/Page_ContinuousFailure.h"
#include "pages/level/Page_GiveUpConfirm.h"
#include "pages/level/tests/EndPagesFixture.h"
#include "pages/level/tests/LevelAdvertsKit.h"
#include "pages/level/tests/LevelStage.h"

#include "data/EnergyDataManager.h"

#include "core/storage/BattleKeys.h"
#include "core/storage/DeveloperSwitchKeys.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3::test {
namespace end_flows_test {

// A level of the plain board that cannot be won (a chocolate target on a board without
// chocolate), with that many moves.
std::string unwinnable(int moves) {
    nlohmann::json level = nlohmann::json::parse(readLevelFile("plain_4colors.json"));
    level["mission"] = {1, 999};
    level["missionLimit"] = {0, moves, 1000, 3000, 6000};
    return level.dump();
}

constexpr const char* kRebornRows = R"j({"TableName":"ConfigReborn_TableData","Datas":[
  {"Id":1,"SpendGold":900,"AwardItem":"Prop_2=1","AdAwardItem":"Prop_1=1+Prop_8=1"},
  {"Id":2,"SpendGold":1500,"AwardItem":"Prop_2=1","AdAwardItem":""},
  {"Id":3,"SpendGold":2000,"AwardItem":"Prop_1=1","AdAwardItem":""}]})j";
constexpr const char* kStepsRows = R"j({"TableName":"ConfigRebornStepsEx_TableData","Datas":[
  {"Id":0,"StepsEx":0},{"Id":1,"StepsEx":0}]})j";

// The in-level screen on the real engine with the real pause, continue, give-up and failure pages;
// the level played by the engine's own chooser.
class EndFlowsTest : public LevelStage {
protected:
    EndFlowsTest() : LevelStage(false, true) {
        putTable("ConfigReborn_TableData", kRebornRows);
        putTable("ConfigRebornStepsEx_TableData", kStepsRows);
        putTable("ConfigGlobal_TableData", R"j({"TableName":"ConfigGlobal_TableData","Datas":[
            {"Id":"MaxLevelId","Value":"100"},{"Id":"MaxGotoBattleLevelId","Value":"50"},{"Id":"InitHead","Value":"h_1"}]})j");
        levels["Level_10"] = unwinnable(2);
        BattleHelper::ClearLevelRuntimeCache();
        levelRow(R"j({"Id":10,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        DeveloperSwitchKeys::SetResurgencePropState(true);
        BattleKeys::SetContinuousVictoryTimes(0, false);
    }
    ~EndFlowsTest() override { DeveloperSwitchKeys::SetResurgencePropState(true); }

    // The level started from the start screen with boosters, as the top level, with that many
    // lives and gold; through the level-start banner to the first swap.
    Page_Battle* start(std::vector<std::string> boosters, std::int32_t lives, std::int32_t gold) {
        Page_Battle* page = openBattle({10, ELevelType::Normal, std::move(boosters), 0});
        if (!page) return nullptr;
        user->LoadUserData();  // the archive's file is where the player's saves go
        // The player: lives from a fresh record, gold, and level 10 the highest unlocked.
        user->InstallEnergy(energy, UserDataManager::EnergyParameters{5, 100});
        UserData record;
        record.Energy = lives;
        record.Gold = gold;
        record.MaxPassLevelId = 9;
        for (std::int32_t id = 1; id <= 10; ++id) {
            record.LevelDatas[id].Id = id;
            record.LevelDatas[id].StarCount = id < 10 ? 3 : 0;
        }
        user->LoadUserData(record, false);
        BattleKeys::SetBattleEnergyFlag(true);  // the start screen staked a life
        EXPECT_TRUE(runUntil([&] { return opened("Page_BattleLevelStart"); }, 60));
        closeToBattle();
        EXPECT_TRUE(waitSwap());
        return page;
    }
    // Plays with the engine's chooser until the continue offer is open and settled (its extra
    // moves shown); null when it never opens.
    Page_BattleResurgence* playToOffer() {
        for (int i = 0; i < 3000 && !windows->ExistWindow("Page_BattleResurgence"); ++i) {
            BattleEngineQueries::PlayAiMove();
            frames(1);
        }
        if (!runUntil([&] { return windows->GetUIBase<Page_BattleResurgence>() != nullptr; }, 120))
            return nullptr;
        idle(2.0);
        return windows->GetUIBase<Page_BattleResurgence>();
    }
    bool offerClosed() {
        return runUntil([&] { return !windows->ExistWindow("Page_BattleResurgence"); }, 120);
    }
    std::vector<std::string> reborns() const {
        std::vector<std::string> lines;
        for (const std::string& line : journal)
            if (line.rfind("reborn", 0) == 0) lines.push_back(line);
        return lines;
    }
    std::size_t retries() const {
        std::size_t n = 0;
        for (const std::string& c : services_.flow.calls) n += c.rfind("ShowLevelDetail", 0) == 0 ? 1 : 0;
        return n;
    }
    static bool shown(const plat::Ref<plat::Node>& node) { return node.alive() && node->activeSelf(); }

    testkit::RecordingLevelAdverts adverts;
    testkit::ScopedLevelAdverts advertsScope{adverts};
    EnergyDataManager energy{[] { return std::int64_t{1'700'000'000}; },
                             std::make_shared<testkit::MemoryEnergyStore>()};
};

// Out of moves on the real engine: an advert closed unwatched grants nothing; a watched one
// continues once with the row's advert boosters (the colour bomb placed, three moves from "Prop_8")
// and no extra moves; play goes on and, the moves played out, the level ends again with the offer
// (the advert no longer offered).
TEST_F(EndFlowsTest, AnAdvertContinueOnTheRealEngine) {
    adverts.rebornGate = true;
    adverts.ready[Page_BattleResurgence::ADVERT_PLACEMENT] = true;
    ASSERT_NE(start({"Prop_1"}, 5, 100), nullptr);
    Page_BattleResurgence* offer = playToOffer();
    ASSERT_NE(offer, nullptr);
    BattleManager& fight = *BattleManager::getInstance();
    EXPECT_EQ(fight.BattleStatus, EBattleStatus::BattleStatus_WaitForReborn);
    ASSERT_TRUE(shown(offer->Tran_DoubleBtn));

    offer->Btn_Ads->press();
    ASSERT_TRUE(adverts.close(EAdResult::NotWatched));
    frames(5);
    EXPECT_TRUE(windows->ExistWindow("Page_BattleResurgence"));
    EXPECT_EQ(fight.AdsRebornCount, 0);
    EXPECT_TRUE(reborns().empty());

    adverts.rebornGate = true;
    offer->Btn_Ads->press();
    ASSERT_TRUE(adverts.close(EAdResult::Watched));
    offer->OnAdsClick();  // a second press while the page returns
    offer->OnResurgenceBtnClick();
    ASSERT_TRUE(offerClosed());
    frames(30);
    EXPECT_EQ(fight.AdsRebornCount, 1);
    EXPECT_EQ(fight.GoldRebornCount, 0);
    EXPECT_EQ(reborns(), std::vector<std::string>{"reborn 10 82 +0"});
    EXPECT_EQ(user->GetUserData().Gold, 100);
    EXPECT_EQ(fight.BattleStatus, EBattleStatus::BattleStatus_Running);
    EXPECT_TRUE(seen.saw("used id=Prop_1 count=2")) << "the continue's colour bomb, after the start's";
    ASSERT_TRUE(waitSwap()) << "play goes on";
    EXPECT_EQ(BattleEngineQueries::RemainStep(), 3) << "the booster's moves, no extra moves";

    offer = playToOffer();
    ASSERT_NE(offer, nullptr) << "the three moves played out, the level ends again";
    EXPECT_EQ(fight.BattleStatus, EBattleStatus::BattleStatus_WaitForReborn);
    EXPECT_TRUE(shown(offer->Tran_SingleBtn));
    EXPECT_FALSE(shown(offer->Tran_DoubleBtn));
    EXPECT_EQ(fight.AdsRebornCount, 1);
}

// Gold continues on the real engine: too little gold opens the store, and after the purchase one
// continue is paid at row 1's price, then row 2's, then the last row's, and again the last row's.
// The moves of each continue come from its row's boosters ("Prop_2": five) and are played out; the
// last row brings none, so its continue ends the level again at once.
TEST_F(EndFlowsTest, GoldContinuesFollowTheRowsOnTheRealEngine) {
    ASSERT_NE(start({}, 5, 100), nullptr);
    Page_BattleResurgence* offer = playToOffer();
    ASSERT_NE(offer, nullptr);
    BattleManager& fight = *BattleManager::getInstance();
    ASSERT_TRUE(shown(offer->Tran_SingleBtn));
    EXPECT_EQ(offer->Txt_CostGold->text(), "900");
    offer->Btn_Resurgence->press();
    EXPECT_EQ(services_.store.calls.size(), 1u);
    EXPECT_EQ(user->GetUserData().Gold, 100);
    EXPECT_TRUE(windows->ExistWindow("Page_BattleResurgence"));
    user->ChangeGold(10000, 1, true);  // the purchase completed
    offer->Btn_Resurgence->press();
    offer->OnResurgenceBtnClick();  // a second press while the page returns
    ASSERT_TRUE(offerClosed());
    EXPECT_EQ(user->GetUserData().Gold, 10100 - 900);
    EXPECT_EQ(fight.GoldRebornCount, 1);
    ASSERT_TRUE(waitSwap()) << "play goes on";
    EXPECT_EQ(BattleEngineQueries::RemainStep(), 5);

    struct Next {
        const char* price;
        std::int32_t gold;
        std::int32_t moves;  // after the continue; none: the offer comes back at once
    };
    const Next next[] = {{"1500", 10100 - 900 - 1500, 5},
                         {"2000", 10100 - 900 - 1500 - 2000, 0},
                         {"2000", 10100 - 900 - 1500 - 2000 - 2000, 0}};
    for (const Next& n : next) {
        SCOPED_TRACE(n.price);
        offer = playToOffer();  // the moves played out
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(fight.BattleStatus, EBattleStatus::BattleStatus_WaitForReborn);
        EXPECT_EQ(offer->Txt_CostGold->text(), n.price);
        offer->Btn_Resurgence->press();
        EXPECT_EQ(user->GetUserData().Gold, n.gold);
        if (n.moves > 0) {
            ASSERT_TRUE(offerClosed());
            ASSERT_TRUE(waitSwap()) << "play goes on";
            EXPECT_EQ(BattleEngineQueries::RemainStep(), n.moves);
        } else {
            // The page closes and, the level lost again at once, opens anew.
            EXPECT_TRUE(runUntil(
                [&] {
                    return fight.BattleStatus == EBattleStatus::BattleStatus_WaitForReborn &&
                           windows->GetUIBase<Page_BattleResurgence>() != nullptr;
                },
                120))
                << "a continue without moves ends the level again";
            EXPECT_EQ(BattleEngineQueries::RemainStep(), 0);
        }
    }
    EXPECT_EQ(fight.BattleStatus, EBattleStatus::BattleStatus_WaitForReborn);
    EXPECT_EQ(fight.GoldRebornCount, 4);
    EXPECT_EQ(reborns(), (std::vector<std::string>{"reborn 10 81 +0", "reborn 10 81 +0", "reborn 10 81 +0",
                                                   "reborn 10 81 +0"}));
}

// Giving up with one life left and a booster held: the failure page, and its button opens the
// start screen of the level as a retry with that booster preselected. Through the pause: its give
// up, the confirmation, the staked life taken.
TEST_F(EndFlowsTest, GivingUpOnTheLastLifeOffersTheBooster) {
    for (const bool fromPause : {false, true}) {
        SCOPED_TRACE(fromPause);
        services_.flow.calls.clear();
        Page_Battle* page = start({}, 2, 100);
        ASSERT_NE(page, nullptr);
        auto& props = user->GetUserData().PropData.Props;
        Prop held;
        held.Id = "Prop_3";
        held.Count = 1;
        props["Prop_3"] = held;
        if (fromPause) {
            page->OnPauseClick();
            ASSERT_TRUE(runUntil([&] { return windows->GetUIBase<Page_BattlePause>() != nullptr; }, 120));
            idle(0.5);
            windows->GetUIBase<Page_BattlePause>()->Btn_GiveUp->press();
            ASSERT_TRUE(runUntil([&] { return windows->GetUIBase<Page_GiveUpConfirm>() != nullptr; }, 120));
            idle(0.5);
            Page_GiveUpConfirm* confirm = windows->GetUIBase<Page_GiveUpConfirm>();
            for (int i = 0; i < 4 && !windows->ExistWindow("Page_ContinuousFailure") && retries() == 0; ++i) {
                confirm->Btn_Cancel->press();
                frames(2);
            }
        } else {
            Page_BattleResurgence* offer = playToOffer();
            ASSERT_NE(offer, nullptr);
            for (int i = 0; i < 4 && !windows->ExistWindow("Page_ContinuousFailure") && retries() == 0; ++i) {
                offer->Btn_Close->press();
                frames(2);
            }
        }
        EXPECT_EQ(user->GetEnergyCount(), 1);
        EXPECT_FALSE(BattleKeys::GetBattleEnergyFlag());
        if (!fromPause) {
            ASSERT_TRUE(
                runUntil([&] { return windows->GetUIBase<Page_ContinuousFailure>() != nullptr; }, 120));
            idle(0.6);
            Page_ContinuousFailure* failure = windows->GetUIBase<Page_ContinuousFailure>();
            EXPECT_EQ(failure->UsePropId(), "Prop_3");
            failure->Btn_Use->press();
            EXPECT_TRUE(services_.flow.called("ShowLevelDetail 10 retry [Prop_3] normal ''"));
        } else {
            // The confirmation gives up straight to the retry; the failure page is the offer's.
            EXPECT_EQ(retries(), 1u);
            EXPECT_TRUE(services_.flow.called("ShowLevelDetail 10 retry [] normal 'Page_GiveUpConfirm'"));
        }
        windows->ReturnBack(std::string("Page_Battle"), {}, true, true, nullptr);
        frames(3);
        closeBattle();
    }
}

// The battle's pages through the window handler, as the shell opens them.
class WindowPages : public BattlePages {
public:
    void OpenPage(std::string_view pageName, const std::vector<std::int32_t>& args,
                  std::function<void()> onClosed) override {
        (void)onClosed;
        ui::WindowArgs windowArgs;
        for (std::int32_t a : args) windowArgs.emplace_back(a);
        ui::WindowHandler::Current()->ShowWindow(std::string(pageName), std::move(windowArgs));
    }
    void ReturnToPage(std::string_view pageName) override {
        ui::WindowHandler::Current()->ReturnBack(std::string(pageName), {}, true, true, nullptr);
    }
    void BlockInput(bool blocked) override { ui::WindowHandler::Current()->BlockInteract(blocked); }
};

// A won level on the real engine: the stars, the next level unlocked and the star advert's gift
// are in the archive exactly once, whether the win page is closed and opened again or the game
// is killed right after the win and the archive read back from disk.
TEST_F(EndFlowsTest, AWonLevelIsInTheArchiveOnce) {
    levels["Level_10"] = [] {
        nlohmann::json level = nlohmann::json::parse(readLevelFile("plain_4colors.json"));
        level["mission"] = {1, 1};
        level["missionLimit"] = {0, 20, 1000000, 2000000, 3000000};  // one star
        return level.dump();
    }();
    BattleHelper::ClearLevelRuntimeCache();
    levelRow(R"j({"Id":10,"Score_star1":1000000,"Score_star2":2000000,"Score_star3":3000000})j");
    adverts.addStarGate = true;
    adverts.ready[Page_BattleSuccess::STAR_ADVERT] = true;
    adverts.giftAdCount = 1;
    adverts.giftList = "Gold=100";
    ASSERT_NE(start({}, 5, 300), nullptr);  // a new record: no star advert watched yet
    WindowPages pages;
    BattleManager::SetServices({&pages, &services, &services, &seen});
    for (int i = 0; i < 3000 && !opened("Page_BattleMissionComplete"); ++i) {
        BattleEngineQueries::PlayAiMove();
        frames(1);
    }
    ASSERT_TRUE(opened("Page_BattleMissionComplete"));
    closeToBattle();
    ASSERT_TRUE(runUntil([&] { return windows->GetUIBase<Page_BattleSuccess>() != nullptr; }, 3000));
    idle(1.5);
    Page_BattleSuccess* win = windows->GetUIBase<Page_BattleSuccess>();
    const auto archived = [&] {
        user->GetUserData().LevelDatas[10].StarCount = -1;
        user->GetUserData().Gold = -1;
        user->GetUserData().MaxPassLevelId = -1;
        user->LoadUserData();  // what a restarted game reads
        const UserData& data = user->GetUserData();
        return std::to_string(data.LevelDatas.count(10) ? data.LevelDatas.at(10).StarCount : -1) + " " +
               std::to_string(data.MaxPassLevelId) + " " + std::to_string(data.Gold);
    };
    EXPECT_EQ(win->StarCount(), 1);
    EXPECT_EQ(archived(), "1 10 300") << "killed on the win page";

    win = windows->GetUIBase<Page_BattleSuccess>();
    ASSERT_TRUE(win->Btn_Ad.alive() && win->Btn_Ad->node().activeInHierarchy());
    win->Btn_Ad->press();
    ASSERT_TRUE(adverts.close(EAdResult::Watched));
    win->OnAdsBntClick();
    EXPECT_TRUE(adverts.open.empty());
    idle(1.5);
    EXPECT_EQ(archived(), "2 10 400") << "killed after the star advert";

    // The page closed and opened again for the same victory: no second star, no second gift.
    windows->ReturnBack(std::string("Page_Battle"), {}, true, true, nullptr);
    frames(5);
    windows->ShowWindow("Page_BattleSuccess", {std::any(std::int32_t{1})});
    ASSERT_TRUE(runUntil([&] { return windows->GetUIBase<Page_BattleSuccess>() != nullptr; }, 120));
    idle(1.5);
    win = windows->GetUIBase<Page_BattleSuccess>();
    win->OnAdsBntClick();
    EXPECT_TRUE(adverts.open.empty());
    EXPECT_EQ(archived(), "2 10 400");
}

}  // namespace end_flows_test
}  // namespace m3::test

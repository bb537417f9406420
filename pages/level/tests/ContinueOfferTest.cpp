#include "battle/BattleRecords.h"
#include "pages/level/Page_BattleResurgence.h"
#include "pages/level/Sol_GiveUpTips.h"
#include "pages/level/tests/EndPagesFixture.h"
#include "pages/level/tests/LevelAdvertsKit.h"
#include "pages/rewards/Sol_CommonGold.h"

#include "core/storage/AdvertKeys.h"
#include "core/storage/BattleKeys.h"
#include "core/storage/DeveloperSwitchKeys.h"

#include "platform/ui/Button.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace continue_offer_test {

using testkit::EndPagesFixture;
using testkit::spriteOf;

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
  {"Id":2,"SpendGold":1500,"AwardItem":"Prop_1=1","AdAwardItem":""},
  {"Id":3,"SpendGold":2000,"AwardItem":"Prop_1=1+Prop_3=1","AdAwardItem":"Prop_1=1"}]})j";
constexpr const char* kStepsRows = R"j({"TableName":"ConfigRebornStepsEx_TableData","Datas":[
  {"Id":0,"StepsEx":0},{"Id":1,"StepsEx":3},{"Id":2,"StepsEx":5}]})j";

class ContinueOfferTest : public EndPagesFixture {
protected:
    ContinueOfferTest() {
        putTable("ConfigReborn_TableData", kRebornRows);
        putTable("ConfigRebornStepsEx_TableData", kStepsRows);
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
        giveLives(5);
        BattleManager::SetServices({nullptr, nullptr, &records, nullptr, nullptr});
        DeveloperSwitchKeys::SetResurgencePropState(true);
        BattleKeys::SetContinuousVictoryTimes(0, false);
    }
    ~ContinueOfferTest() override { BattleManager::SetServices({}); }

    // The offer after that many continues, with that gold, at level 25 of 25 unless told; the
    // player's give-ups at the offer set the extra moves (0, 3, 5).
    Page_BattleResurgence* offer(std::int32_t goldContinues, std::int32_t gold,
                                 ELevelType type = ELevelType::Normal, std::int32_t giveUps = 0,
                                 std::int32_t level = 25) {
        leaveBattle();
        unlockTo(25);
        UserData& data = user->GetUserData();
        data.Gold = gold;
        data.ResurgenceLevelId = 25;
        data.ResurgenceLevelCount = giveUps;
        BattleManager& fight = battle(type, level);
        fight.GoldRebornCount = goldContinues;
        fight.SetBattleStatus(EBattleStatus::BattleStatus_WaitForReborn);
        records.lines.clear();
        services_.flow.calls.clear();
        services_.store.calls.clear();
        adverts.journal.clear();
        windows->ShowWindow("Page_BattleResurgence", {std::any(EnterBattleData{level, type, {}, 0})});
        EXPECT_TRUE(waitOpen("Page_BattleResurgence"));
        play(2.0);  // past the extra-moves sequence
        return page<Page_BattleResurgence>("Page_BattleResurgence");
    }
    void closeAll() {
        windows->ReturnBack(std::string("Page_TestBase"), {}, true, true, nullptr);
        play(0.5);
    }
    static bool shown(const plat::Ref<plat::Node>& node) { return node.alive() && node->activeSelf(); }

    RebornJournal records;
    testkit::RecordingLevelAdverts adverts;
    testkit::ScopedLevelAdverts advertsScope{adverts};
};

// Row n + 1 prices the offer after n gold continues; past the last row the last row's price.
TEST_F(ContinueOfferTest, ThePriceFollowsTheGoldContinues) {
    struct Case {
        std::int32_t continues;
        const char* price;
        int singleSize;
        int doubleSize;
    };
    const Case cases[] = {{0, "900", 74, 68}, {1, "1500", 58, 52}, {2, "2000", 58, 52}, {7, "2000", 58, 52}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.continues);
        Page_BattleResurgence* page = offer(c.continues, 5000);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Txt_CostGold->text(), c.price);
        EXPECT_EQ(page->Txt_CostGold->fontSize(), c.singleSize);
        EXPECT_EQ(page->Txt_CostGoldDouble->fontSize(), c.doubleSize);
        closeAll();
    }
}

// The advert continue sits beside the gold one only at the first offer of a battle with the
// gate open.
TEST_F(ContinueOfferTest, TheAdvertOnlyAtTheFirstOffer) {
    struct Case {
        bool gate;
        std::int32_t continues;
        bool doubled;
    };
    const Case cases[] = {{true, 0, true}, {true, 1, false}, {false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gate << c.continues);
        adverts.rebornGate = c.gate;
        Page_BattleResurgence* page = offer(c.continues, 5000);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(shown(page->Tran_DoubleBtn), c.doubled);
        EXPECT_EQ(shown(page->Tran_SingleBtn), !c.doubled);
        EXPECT_EQ(shown(page->Tran_AwardPropList), !c.doubled);
        closeAll();
    }
}

// An advert closed unwatched grants nothing and asks the gate again; a watched one continues
// once with the advert's boosters and no extra moves, however often it reports.
TEST_F(ContinueOfferTest, AnAdvertContinuesOnlyWhenWatched) {
    adverts.rebornGate = true;
    Page_BattleResurgence* page = offer(0, 100, ELevelType::Normal, 2);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(shown(page->Tran_DoubleBtn));
    const std::int32_t watched = AdvertKeys::GetRebornAdsPlayTimes();
    page->Btn_Ads->press();
    page->Btn_Ads->press();  // while one plays: no second advert
    ASSERT_EQ(adverts.open.size(), 1u);
    adverts.rebornGate = false;
    ASSERT_TRUE(adverts.close(EAdResult::NotWatched));
    EXPECT_TRUE(records.lines.empty());
    EXPECT_FALSE(shown(page->Tran_DoubleBtn));  // the gate now shut
    EXPECT_EQ(AdvertKeys::GetRebornAdsPlayTimes(), watched);

    adverts.rebornGate = true;
    closeAll();
    page = offer(0, 100, ELevelType::Normal, 2);
    page->Btn_Ads->press();
    ASSERT_TRUE(adverts.close(EAdResult::Watched));
    EXPECT_EQ(records.lines, std::vector<std::string>{"reborn 82 0"});
    BattleManager* fight = BattleManager::getInstance();
    EXPECT_EQ(fight->AdsRebornCount, 1);
    EXPECT_EQ(fight->GoldRebornCount, 0);
    EXPECT_TRUE(fight->HasPlayRebornRewardAds);
    EXPECT_EQ(AdvertKeys::GetRebornAdsPlayTimes(), watched + 1);
    EXPECT_EQ(user->GetUserData().Gold, 100);
    user->ChangeGold(5000, 1, true);
    // What the buttons run, while the page returns.
    page->OnResurgenceBtnClick();
    page->OnAdsClick();
    EXPECT_EQ(records.lines.size(), 1u);
    EXPECT_EQ(user->GetUserData().Gold, 5100);
}

// Too little gold opens the gold store and spends nothing; after the purchase one press pays
// once, however often the buttons are pressed while the page returns.
TEST_F(ContinueOfferTest, AGoldContinueIsPaidOnce) {
    Page_BattleResurgence* page = offer(0, 500, ELevelType::Difficult);
    ASSERT_NE(page, nullptr);
    page->Btn_Resurgence->press();
    EXPECT_EQ(services_.store.calls, std::vector<std::string>{"OpenGoldStore 1 2"});
    EXPECT_EQ(user->GetUserData().Gold, 500);
    EXPECT_TRUE(records.lines.empty());
    EXPECT_TRUE(windows->ExistWindow("Page_BattleResurgence"));

    user->ChangeGold(5000, 1, true);  // the purchase
    EXPECT_EQ(page->Tran_Gold->child(0).getComponent<Sol_CommonGold>()->Txt_Gold->text(), "5500");
    page->Btn_Resurgence->press();
    // What the buttons run, while the page returns: nothing more is paid, nor given up.
    page->OnResurgenceBtnClick();
    page->OnCloseBtnClick();
    EXPECT_EQ(user->GetUserData().Gold, 4600);
    EXPECT_EQ(records.lines, std::vector<std::string>{"reborn 81 0"});
    EXPECT_EQ(BattleManager::getInstance()->GoldRebornCount, 1);
    EXPECT_TRUE(services_.flow.called("ReportDailyTask Revive_Gold 900 upload"));
    EXPECT_EQ(services_.flow.calls.size(), 1u);
    play(0.5);
    EXPECT_FALSE(windows->ExistWindow("Page_BattleResurgence"));
}

// Until there is a gold store, too little gold used to make the press do nothing at all: the
// buttons are greyed with a red price and a press says why; enough gold pays as before.
TEST_F(ContinueOfferTest, TooLittleGoldWithoutAGoldStoreSaysWhyAndShowsTheButtonCannotPay) {
    services_.store.goldStore = false;
    struct Case {
        std::int32_t gold;
        bool payable;
    };
    for (const Case c : {Case{500, false}, Case{900, true}}) {
        SCOPED_TRACE(c.gold);
        Page_BattleResurgence* page = offer(0, c.gold);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->CanPayGold(), c.payable);
        for (const plat::Ref<plat::Button>* button : {&page->Btn_Resurgence, &page->Btn_ResurgenceDouble}) {
            const plat::Image* face = (*button)->node().getComponent<plat::Image>();
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->color() == Page_BattleResurgence::UNPAYABLE_FACE, !c.payable);
        }
        EXPECT_EQ(page->Txt_CostGold->color() == Page_BattleResurgence::UNPAYABLE_PRICE, !c.payable);
        page->Btn_Resurgence->press();
        EXPECT_TRUE(services_.store.calls.empty());
        EXPECT_EQ(services_.flow.called("ShowFloatTips battle_reborn_gold_short 900"), !c.payable);
        EXPECT_EQ(user->GetUserData().Gold, c.payable ? 0 : c.gold);
        EXPECT_EQ(records.lines.empty(), !c.payable);
        closeAll();
    }
}

// With the boosters switched off a continue adds exactly 5 moves, gold or advert.
TEST_F(ContinueOfferTest, WithoutBoostersAContinueAddsFiveMoves) {
    DeveloperSwitchKeys::SetResurgencePropState(false);
    Page_BattleResurgence* page = offer(0, 5000, ELevelType::Normal, 2);
    ASSERT_NE(page, nullptr);
    page->Btn_Resurgence->press();
    EXPECT_EQ(records.lines, std::vector<std::string>{"reborn 81 5"});
    closeAll();
    adverts.rebornGate = true;
    page = offer(0, 100);
    page->Btn_Ads->press();
    adverts.close(EAdResult::Watched);
    EXPECT_EQ(records.lines, std::vector<std::string>{"reborn 82 5"});
    DeveloperSwitchKeys::SetResurgencePropState(true);
}

// No price row at all: both continues hidden, giving up still works.
TEST_F(ContinueOfferTest, WithoutPriceRowsOnlyGivingUpRemains) {
    putTable("ConfigReborn_TableData", R"j({"TableName":"ConfigReborn_TableData","Datas":[]})j");
    ConfigUtil::Reset();
    ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
    adverts.rebornGate = true;
    Page_BattleResurgence* page = offer(0, 5000);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->RebornConfig().has_value());
    EXPECT_FALSE(shown(page->Tran_SingleBtn));
    EXPECT_FALSE(shown(page->Tran_DoubleBtn));
    page->OnResurgenceBtnClick();
    page->OnAdsClick();
    EXPECT_TRUE(records.lines.empty());
    EXPECT_TRUE(adverts.open.empty());
    page->Btn_Close->press();
    EXPECT_TRUE(services_.flow.called("ShowLevelDetail 25 retry [] normal 'Page_BattleResurgence'"));
}

// No extra moves: the moves texts stay hidden and input is never blocked. Extra moves: input is
// blocked for the sequence and given back at its end, or when the page goes before it.
TEST_F(ContinueOfferTest, TheExtraMovesSequenceBlocksInputForItsLength) {
    Page_BattleResurgence* page = offer(0, 5000, ELevelType::Normal, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->StepsCountEx(), 0);
    EXPECT_FALSE(page->Txt_Steps->node().activeSelf());
    EXPECT_FALSE(page->Txt_StepsDst->node().activeSelf());
    EXPECT_FALSE(page->IsInputBlocked());
    closeAll();

    leaveBattle();
    unlockTo(25);
    user->GetUserData().ResurgenceLevelId = 25;
    user->GetUserData().ResurgenceLevelCount = 1;
    battle(ELevelType::Normal, 25);
    windows->ShowWindow("Page_BattleResurgence", {std::any(EnterBattleData{25, ELevelType::Normal, {}, 0})});
    ASSERT_TRUE(waitOpen("Page_BattleResurgence"));
    page = this->page<Page_BattleResurgence>("Page_BattleResurgence");
    EXPECT_EQ(page->StepsCountEx(), 3);
    EXPECT_TRUE(page->IsInputBlocked());
    play(1.0);
    EXPECT_TRUE(page->IsInputBlocked());
    play(1.0);
    EXPECT_FALSE(page->IsInputBlocked());
    EXPECT_EQ(page->Txt_StepsDst->text(), "+8");  // 3 extra and the 5 of the offer's "Prop_2"
    closeAll();

    // Released half-way: the block ends with it.
    leaveBattle();
    battle(ELevelType::Normal, 25);
    windows->ShowWindow("Page_BattleResurgence", {std::any(EnterBattleData{25, ELevelType::Normal, {}, 0})});
    ASSERT_TRUE(waitOpen("Page_BattleResurgence"));
    play(0.5);
    ASSERT_TRUE(this->page<Page_BattleResurgence>("Page_BattleResurgence")->IsInputBlocked());
    this->page<Page_BattleResurgence>("Page_BattleResurgence")->OnRelease();
    EXPECT_FALSE(this->page<Page_BattleResurgence>("Page_BattleResurgence")->IsInputBlocked());
}

// Giving up: the tips first, then the level ends; one life left with a booster held opens the
// failure page, else the retry. The streak ends and a give-up counts only on the highest level.
TEST_F(ContinueOfferTest, GivingUp) {
    struct Case {
        const char* name;
        std::int32_t level;
        std::int32_t livesBefore;
        bool holdsBooster;
        bool failurePage;
        std::int32_t streakAfter;
        std::int32_t giveUpsAfter;
    };
    const Case cases[] = {
        {"top, retry", 25, 5, true, false, 0, 1},
        {"top, last life", 25, 2, true, true, 0, 1},
        {"top, last life, no booster", 25, 2, false, false, 0, 1},
        {"lower level", 12, 5, true, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        giveLives(c.livesBefore);
        Page_BattleResurgence* page = offer(0, 5000, ELevelType::Normal, 0, c.level);
        ASSERT_NE(page, nullptr);
        auto& props = user->GetUserData().PropData.Props;
        props.clear();
        if (c.holdsBooster) {
            Prop prop;
            prop.Id = "Prop_3";
            prop.Count = 1;
            props["Prop_3"] = prop;
        }
        BattleKeys::SetContinuousVictoryTimes(2, false);
        services_.flow.streakEnabled = true;
        BattleKeys::SetBattleEnergyFlag(true);
        page->Btn_Close->press();  // the streak row first
        EXPECT_EQ(records.lines.empty(), c.level == 25);
        if (c.level == 25) page->HandleSystemBack();  // the back key closes the same way
        EXPECT_EQ(user->GetEnergyCount(), c.livesBefore - 1);
        EXPECT_EQ(BattleKeys::GetContinuousVictoryTimes(), c.streakAfter);
        EXPECT_EQ(user->GetUserData().ResurgenceLevelCount, c.giveUpsAfter);
        EXPECT_EQ(records.lines, std::vector<std::string>{"end 89"});
        EXPECT_TRUE(waitOpen("Page_ContinuousFailure") == c.failurePage);
        const std::string retry =
            "ShowLevelDetail " + std::to_string(c.level) + " retry [] normal 'Page_BattleResurgence'";
        EXPECT_EQ(services_.flow.called(retry), !c.failurePage);
        EXPECT_EQ(BattleManager::getInstance()->BattleStatus == EBattleStatus::BattleStatus_GameOver,
                  !c.failurePage);
        services_.flow.streakEnabled = false;
        closeAll();
    }
}

// The frames, the title's colours and the gold counter's frame by look.
TEST_F(ContinueOfferTest, TheOfferTakesTheLevelsLook) {
    struct Case {
        ELevelType type;
        const char* frame1;
        const char* close;
        const char* title;
        const char* gold;
    };
    const Case cases[] = {
        {ELevelType::Normal, "frame_com1_bg2", "common_button_close", "#f3e8ab", "common_gold_bg"},
        {ELevelType::Difficult, "frame_hard_com1_bg2", "hardlevels_button_close", "#ffe3e3",
         "hardlevels_gold_bg"},
        {ELevelType::EndlessMode, "frame_superhard_com1_bg2", "superhard_levels_frame_btn_close", "#ffcde1",
         "superhard_gold_bg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Page_BattleResurgence* page = offer(0, 5000, c.type);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(spriteOf(page->Img_Frame1.get()), c.frame1);
        EXPECT_EQ(spriteOf(page->Btn_Close), c.close);
        EXPECT_EQ(page->Txt_Title->color(), *plat::colorFromHtml(c.title));
        EXPECT_EQ(spriteOf(page->Tran_Gold->child(0).getComponent<Sol_CommonGold>()->Img_Bg.get()), c.gold);
        closeAll();
    }
}

// The carousel shows only with a pack on sale; the revive pack counts only before any gold
// continue and while the player cannot pay.
TEST_F(ContinueOfferTest, TheOfferCarousel) {
    struct Case {
        const char* name;
        bool rebornPack;
        bool noobPack;
        std::int32_t gold;
        std::int32_t continues;
        bool shown;
    };
    const Case cases[] = {
        {"nothing on sale", false, false, 100, 0, false},
        {"revive pack, short of gold", true, false, 100, 0, true},
        {"revive pack, gold enough", true, false, 5000, 0, false},
        {"revive pack after a continue", true, false, 100, 1, false},
        {"novice pack", false, true, 5000, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_.store.rebornPack = c.rebornPack;
        services_.store.noobPack = c.noobPack;
        Page_BattleResurgence* page = offer(c.continues, c.gold);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(shown(page->Tran_Down), c.shown);
        EXPECT_EQ(!services_.store.calls.empty(), c.shown);
        closeAll();
    }
}

}  // namespace continue_offer_test
}  // namespace m3

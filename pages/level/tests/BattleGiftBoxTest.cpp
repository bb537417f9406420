#include "battle/BattleEngineQueries.h"
#include "pages/level/Page_BattleGiftBox.h"
#include "pages/level/Sol_BattleInGiftAds_Ball.h"
#include "pages/level/tests/LevelAdvertsKit.h"
#include "pages/level/tests/LevelStage.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/storage/AdvertKeys.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <memory>

namespace m3::test {
namespace battle_gift_box_test {

using Gifts = std::vector<std::pair<std::string, std::int32_t>>;

// The player's timed items: the unlimited "Prop_4" running.
class UnlimitedForceSwap : public PlayerServices {
public:
    // The running timer is asked for under the "InfiniteProp_4" id, not "Prop_4". Zero for other
    // ids leaves the rest of the bar in its ordinary form.
    std::int64_t GetInfiniteItemLeftTime(const std::string& id) override {
        return id == "InfiniteProp_4" ? 3600 : 0;
    }
};

class BattleGiftBoxTest : public LevelStage {
protected:
    // The templates and level rows have to be in place before a test opens the page. Level 1 and
    // level 20 differ in what is unlocked: the reward cases below show "Prop_4" turned into moves
    // at level 1 and kept as a bar item at level 20, so the bar tests play level 20.
    BattleGiftBoxTest() {
        for (const char* name : {"Sol_BattleInGiftAds_Ball", "Anim_BattleInGiftBox"})
            extraTemplates.emplace(name, readAsset(std::string("ui/templates/") + name + ".tmpl.json"));
        for (const char* fx :
             {"fx_guanneiguanggao_in", "fx_guanneiguanggao_out", "fx_guanneiguanggao_tuowei"})
            extraTemplates.emplace(fx, readAsset(std::string("battle/particles/") + fx + ".tmpl.json"));
        levelRow(R"j({"Id":1,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000},
                    {"Id":20,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        levels["Level_20"] = readLevelFile("plain_4colors.json");
    }

    // The in-level screen of the level, played past its banner to the first swap.
    Page_Battle* battleAt(std::int32_t level) {
        // A null page is handed back to the caller, so each test asserts on it before going on. On
        // success the board is waiting for a swap, which lets a gift task started right afterwards
        // launch its ball at once.
        Page_Battle* page = openBattle({level, ELevelType::Normal, {}, 0});
        if (!page) return nullptr;
        EXPECT_TRUE(runUntil([&] { return opened("Page_BattleLevelStart"); }, 60));
        closeToBattle();
        EXPECT_TRUE(waitSwap());
        return page;
    }
    // As the battle sends it: a pointer to the merged piece's position, read while it is sent.
    static void merged(plat::Vec3 at = {1, 1, 0}) {
        // std::any matches on the exact type held. Wrapping &at directly would store a
        // plat::Vec3*, which a cast to const plat::Vec3* does not match, so the const here is part
        // of the message's shape. The pointer is to a parameter and dies when this function
        // returns.
        const plat::Vec3* position = &at;
        MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_IN_ADS_TRY_GIFT_BOX,
                                       std::any(position));
    }
    // A merge brings the box with that reward; true once it breathes in its corner.
    bool breathing(Page_Battle& page, const std::string& reward) {
        // Both values must be set before merged(), because the message is what makes the box ask
        // the gate and fetch its reward. They stay set afterwards, so later merges in the same
        // test meet an open gate too.
        adverts.inLevelGiftOpen = true;
        adverts.inLevelGiftAward = reward;
        merged();
        return runUntil([&] { return page.GiftBox().Status() == EGiftBoxStatus::Breath; }, 240);
    }
    void tap(Page_Battle& page) {
        if (plat::Button* b = page.Btn_BattleInGiftBox->getComponent<plat::Button>()) b->press();
    }
    // Box breathing, advert watched, box opened, gifts flown.
    bool claimed(Page_Battle& page, const std::string& reward) {
        if (!breathing(page, reward)) return false;
        // Without a ready advert the tap opens none, and there would be nothing to close as
        // watched.
        adverts.ready[Page_BattleGiftBox::ADS_PLACEMENT] = true;
        tap(page);
        if (!adverts.close(EAdResult::Watched)) return false;
        // Claimed is reached while the gifts are still in the air; the two seconds after it let
        // them land, so callers can check moves and uses straight away.
        if (!runUntil([&] { return page.GiftBox().Status() == EGiftBoxStatus::Claimed; }, 120)) return false;
        idle(2.0);
        return true;
    }
    // Counts the balls a player could still see. Destruction is not immediate, so a landed ball
    // may remain a child for a while; inactive and dying children are left out for that reason.
    std::size_t balls(Page_Battle& page) const {
        std::size_t n = 0;
        plat::Node& parent = *page.Tran_BattleInGiftBall;
        for (std::size_t i = 0; i < parent.childCount(); ++i)
            if (parent.child(i).activeSelf() && !parent.child(i).isDestroying()) ++n;
        return n;
    }
    // Takes the first child whatever its state, unlike balls(), so it is meant for the moment when
    // a single live ball has just been confirmed. Null when there is no child or it lacks the
    // component.
    Sol_BattleInGiftAds_Ball* firstBall(Page_Battle& page) const {
        plat::Node& parent = *page.Tran_BattleInGiftBall;
        return parent.childCount() > 0 ? parent.child(0).getComponent<Sol_BattleInGiftAds_Ball>() : nullptr;
    }
    // Compares the id the slot shows at present. A slot in its unlimited form answers to
    // "InfiniteProp_4" and has to be looked up under that id. Null when no slot matches.
    Sol_Prop_BattleMain* slot(Page_Battle& page, const std::string& id) const {
        for (Sol_Prop_BattleMain* p : page.LevelProps())
            if (p->PropId == id) return p;
        return nullptr;
    }
    // The player's count of a booster, shown on its button.
    void own(const std::string& id, float count) {
        // The count is written before the message goes out, so that a listener reading it back
        // finds the new value.
        user->GetUserData().PropData.Props[id].Count = count;
        MessageDispatcher::SendMessage(nullptr, DispatcherName::ITEM_COUNT_CHANGED, std::any(id));
    }
    // A move played by the engine's chooser, the board busy with it.
    bool moving() {
        // Waiting for the swap state to end matters: a gift task started while the board still
        // reported it would launch at once instead of being held back. If no move could be played,
        // the wait is skipped and the result is false.
        return BattleEngineQueries::PlayAiMove() &&
               runUntil([] { return !BattleEngineQueries::IsWaitSwap(); }, 30);
    }

    // Declared before the scope that refers to it. Members are destroyed in reverse order, so the
    // installation ends while the recorder still exists.
    testkit::RecordingLevelAdverts adverts;
    testkit::ScopedLevelAdverts installed{adverts};
};

// ---- What a reward grants ----

TEST_F(BattleGiftBoxTest, ARewardTextGrantsByThePlacementOfEachItem) {
    // Expected plan for one reward text at one level. The gift lists are vectors, so their order
    // is compared as well as their content.
    struct Case {
        const char* reward;
        std::int32_t level;
        std::int32_t steps;
        Gifts chess;
        Gifts items;
    };
    // Three moves are the consolation when a text grants nothing else, which is why
    // "Gold=100+Energy=1" expects 3 while the "Prop_1" row expects 0. The 3 in the "Prop_12" row
    // is different: it is the worth of "Prop_8", as in the sum 1 + 2 + 3 + 4 above. Amounts are
    // cut to whole numbers (2.7 gives 2, 0.5 gives none), repeated bar items add up (1 + 2 = 3),
    // and an amount too large for 32 bits stops at 2147483647.
    const Case cases[] = {
        {"Prop_2=1+Prop_2=3", 1, 10, {}, {}},                      // 5 moves per occurrence, counts ignored
        {"Prop_10=9+Prop_11=1+Prop_8=1+Prop_9=1", 1, 10, {}, {}},  // 1 + 2 + 3 + 4
        {"Prop_4=2", 1, 3, {}, {}},                                // a locked bar booster only: 3 moves
        {"Prop_99=1+Prop_4=2", 20, 0, {}, {{"Prop_4", 2}}},        // the unknown id dropped, the rest kept
        {"Prop_4=1+Prop_7=1+Prop_4=2", 20, 0, {}, {{"Prop_4", 3}, {"Prop_7", 1}}},
        {"Prop_1=2.7+Prop_3=1+Prop_fly=1", 1, 0, {{"Prop_1", 2}, {"Prop_3", 1}, {"Prop_fly", 1}}, {}},
        {"Prop_12=1+Prop_8=1+Prop_5=1", 20, 3, {{"Prop_12", 1}}, {{"Prop_5", 1}}},
        {"Prop_13=0.5", 1, 3, {}, {}},        // less than one of a board booster: nothing
        {"Gold=100+Energy=1", 1, 3, {}, {}},  // items of no placement
        {"Prop_5=abc+=+++", 1, 3, {}, {}},    // nothing readable
        {"Prop_6=99999999999", 20, 0, {}, {{"Prop_6", 2147483647}}},
        {"", 1, 3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        const GiftPlan plan = Page_BattleGiftBox::PlanGifts(c.reward, c.level);
        EXPECT_EQ(plan.Steps, c.steps);
        EXPECT_EQ(plan.Chess, c.chess);
        EXPECT_EQ(plan.Items, c.items);
    }
}

TEST_F(BattleGiftBoxTest, ManyMovesItemsSumWithoutOverflow) {
    std::string reward;
    // Joins 2000 items with a "+" before each but the first; at 5 moves per occurrence that is
    // 10000. The total has no cap at five, unlike the icon tested next.
    for (int i = 0; i < 2000; ++i) reward += (i ? "+" : "") + std::string("Prop_2=1");
    EXPECT_EQ(Page_BattleGiftBox::PlanGifts(reward, 1).Steps, 10000);
}

TEST_F(BattleGiftBoxTest, TheMovesBallShowsTheMovesUpToFive) {
    const std::pair<std::int32_t, const char*> cases[] = {{1, "prop_add1_big"},
                                                          {4, "prop_add4_big"},
                                                          {5, "prop_add5_big"},
                                                          {6, "prop_add5_big"},
                                                          {10, "prop_add5_big"}};
    // The cap concerns the picture alone: a ball worth 10 moves shows the five-moves icon and
    // still grants all 10.
    for (const auto& [steps, icon] : cases)
        EXPECT_EQ(Sol_BattleInGiftAds_Ball::StepsIconName(steps), icon) << steps;
}

// ---- The box on the screen ----

TEST_F(BattleGiftBoxTest, TwoMovesItemsGiveTenMovesOnTheFiveMovesBall) {
    Page_Battle* page = battleAt(1);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->Btn_BattleInGiftBox->activeSelf());
    ASSERT_TRUE(breathing(*page, "Prop_2=1+Prop_2=3"));
    EXPECT_TRUE(page->Btn_BattleInGiftBox->activeSelf());
    // One merge asks the gate once, and the first value recorded with the question is the level
    // played.
    ASSERT_EQ(adverts.giftGateAsks.size(), 1u);
    EXPECT_EQ(adverts.giftGateAsks[0].first, 1);
    const std::int32_t before = BattleEngineQueries::RemainStep();
    adverts.ready[Page_BattleGiftBox::ADS_PLACEMENT] = true;
    tap(*page);
    ASSERT_TRUE(adverts.close(EAdResult::Watched));
    ASSERT_TRUE(runUntil([&] { return page->GiftBox().Status() == EGiftBoxStatus::Claimed; }, 120));
    plat::Node* out = page->Tran_BattleInGiftAds->find("fx_guanneiguanggao_out");
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->activeSelf());  // shown by the box's "open" event
    // Two moves items share one ball: 5 + 5 moves are summed before the flight, so no second ball
    // is expected.
    ASSERT_EQ(balls(*page), 1u);
    EXPECT_EQ(firstBall(*page)->IconName(), "prop_add5_big");
    idle(2.0);
    EXPECT_EQ(BattleEngineQueries::RemainStep(), before + 10);
    EXPECT_EQ(balls(*page), 0u);  // gone once it has landed
    EXPECT_FALSE(page->Btn_BattleInGiftBox->activeSelf());
    EXPECT_EQ(AdvertKeys::GetBattleInGiftAdsPlayTimes(), 1);
    EXPECT_EQ(adverts.journal, (std::vector<std::string>{"rewarded 11 watched"}));
}

TEST_F(BattleGiftBoxTest, OnlyALockedBarBoosterGivesThreeMoves) {
    Page_Battle* page = battleAt(1);
    ASSERT_NE(page, nullptr);
    const std::int32_t before = BattleEngineQueries::RemainStep();
    ASSERT_TRUE(claimed(*page, "Prop_4=2"));
    EXPECT_EQ(BattleEngineQueries::RemainStep(), before + 3);
    // The locked booster was exchanged for moves, so it must not turn up as a use on the bar as
    // well.
    EXPECT_TRUE(props().ItemBarProps().empty());
}

// The reward is asked for before the box is offered: without one no box comes and no advert plays.
TEST_F(BattleGiftBoxTest, NoRewardNoBox) {
    Page_Battle* page = battleAt(1);
    ASSERT_NE(page, nullptr);
    // The gate is open, which leaves the empty reward as the one reason for the box to stay away.
    adverts.inLevelGiftOpen = true;
    adverts.inLevelGiftAward.clear();
    merged();
    idle(1.0);
    EXPECT_EQ(page->GiftBox().Status(), EGiftBoxStatus::DisAppear);
    EXPECT_FALSE(page->Btn_BattleInGiftBox->activeSelf());
    EXPECT_TRUE(logged("BattleInGiftAds_ClaimGifts 获取奖励内容错误！"));
    tap(*page);
    EXPECT_TRUE(adverts.open.empty());
    EXPECT_EQ(AdvertKeys::GetBattleInGiftAdsPlayTimes(), 0);
}

// A watched advert always grants, counted once, however the taps and closes come.
TEST_F(BattleGiftBoxTest, AWatchedAdvertAlwaysGrantsAndCountsOnce) {
    Page_Battle* page = battleAt(1);
    ASSERT_NE(page, nullptr);
    const std::int32_t before = BattleEngineQueries::RemainStep();
    // "Gold=5" falls back to 3 moves, so a single grant ends at before + 3, and a grant repeated
    // by the second report would show as before + 6.
    ASSERT_TRUE(breathing(*page, "Gold=5"));  // a text that yields no gift
    adverts.ready[Page_BattleGiftBox::ADS_PLACEMENT] = true;
    tap(*page);
    tap(*page);  // while the advert shows
    ASSERT_EQ(adverts.open.size(), 1u);
    // The callback is copied out first because closing takes the advert off the open list; the
    // copy can then be called again to imitate a repeated report.
    auto closed = adverts.open.front().second;
    ASSERT_TRUE(adverts.close(EAdResult::Watched));
    closed(EAdResult::Watched);  // the advert side reporting twice
    tap(*page);                  // while the box opens
    EXPECT_TRUE(adverts.open.empty());
    ASSERT_TRUE(runUntil([&] { return page->GiftBox().Status() == EGiftBoxStatus::Claimed; }, 120));
    idle(2.0);
    EXPECT_EQ(BattleEngineQueries::RemainStep(), before + 3);
    EXPECT_EQ(AdvertKeys::GetBattleInGiftAdsPlayTimes(), 1);
}

TEST_F(BattleGiftBoxTest, AnAdvertNotWatchedOrNotReadyLeavesTheBoxBreathing) {
    Page_Battle* page = battleAt(1);
    ASSERT_NE(page, nullptr);
    const std::int32_t before = BattleEngineQueries::RemainStep();
    ASSERT_TRUE(breathing(*page, "Prop_2=1"));
    tap(*page);  // none ready
    EXPECT_TRUE(adverts.open.empty());
    adverts.ready[Page_BattleGiftBox::ADS_PLACEMENT] = true;
    tap(*page);
    ASSERT_TRUE(adverts.close(EAdResult::NotWatched));
    idle(1.0);
    EXPECT_EQ(page->GiftBox().Status(), EGiftBoxStatus::Breath);
    EXPECT_EQ(BattleEngineQueries::RemainStep(), before);
    EXPECT_EQ(AdvertKeys::GetBattleInGiftAdsPlayTimes(), 0);
    tap(*page);  // a second try still works
    // The unwatched advert has left the list, so a size of 1 means that this tap opened a new one.
    EXPECT_EQ(adverts.open.size(), 1u);
}

TEST_F(BattleGiftBoxTest, TheBoxComesOncePerStart) {
    Page_Battle* page = battleAt(1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(breathing(*page, "Prop_2=1"));
    const plat::Vec3 corner = page->Tran_Anim_BattleInGiftBox->transform().position();
    // The piece lies elsewhere than the first one, so a box that set off again would no longer be
    // at the corner recorded above.
    merged({-3, -3, 0});  // a second special piece while it breathes
    idle(0.5);
    EXPECT_EQ(page->GiftBox().Status(), EGiftBoxStatus::Breath);
    const plat::Vec3 now = page->Tran_Anim_BattleInGiftBox->transform().position();
    EXPECT_FLOAT_EQ(now.x, corner.x);
    EXPECT_FLOAT_EQ(now.y, corner.y);
    EXPECT_EQ(adverts.giftGateAsks.size(), 1u);
    adverts.ready[Page_BattleGiftBox::ADS_PLACEMENT] = true;
    tap(*page);
    ASSERT_TRUE(adverts.close(EAdResult::Watched));
    ASSERT_TRUE(runUntil([&] { return page->GiftBox().Status() == EGiftBoxStatus::Claimed; }, 120));
    merged();
    idle(0.5);
    EXPECT_EQ(page->GiftBox().Status(), EGiftBoxStatus::Claimed);
    EXPECT_FALSE(page->Tran_Anim_BattleInGiftBox->activeSelf());
    // The next start brings it back.
    page->ReadyToStartGame();
    EXPECT_EQ(page->GiftBox().Status(), EGiftBoxStatus::DisAppear);
    // The position by value is read as well.
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_IN_ADS_TRY_GIFT_BOX,
                                   std::any(plat::Vec3{2, 2, 0}));
    // Checked without letting a frame pass: the box starts moving during the send itself. Gate and
    // reward are still those set by breathing().
    EXPECT_EQ(page->GiftBox().Status(), EGiftBoxStatus::Moving);
}

// ---- The gifts wait for the board ----

TEST_F(BattleGiftBoxTest, TheGiftsWaitForTheNextWaitSwap) {
    Page_Battle* page = battleAt(1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(moving());
    // Called while the board is busy, so the task is pending: it reports running and has launched
    // no ball. Once the ball appears, the board is waiting for a swap and the task has already
    // ended, although the ball still flies.
    page->GiftBox().StartGiftTask("Prop_2=1");
    EXPECT_EQ(balls(*page), 0u);
    EXPECT_TRUE(page->GiftBox().IsGiftTaskRunning());
    ASSERT_TRUE(runUntil([&] { return balls(*page) == 1u; }, 600));
    EXPECT_TRUE(BattleEngineQueries::IsWaitSwap());
    EXPECT_FALSE(page->GiftBox().IsGiftTaskRunning());
}

TEST_F(BattleGiftBoxTest, TheGiftsNeverRunOnceTheLevelIsComplete) {
    Page_Battle* page = battleAt(1);
    ASSERT_NE(page, nullptr);
    const std::int32_t before = BattleEngineQueries::RemainStep();
    ASSERT_TRUE(moving());
    page->GiftBox().StartGiftTask("Prop_2=1");
    // Set after the task has begun waiting, so the completed level has to be noticed when the wait
    // ends, not just when the task starts. Had the gift run, the count would end at before - 1 +
    // 5.
    BattleManager::getInstance()->IsMissionComplete = true;
    ASSERT_TRUE(waitSwap());
    idle(1.0);
    EXPECT_FALSE(page->GiftBox().IsGiftTaskRunning());
    EXPECT_EQ(balls(*page), 0u);
    EXPECT_EQ(BattleEngineQueries::RemainStep(), before - 1);  // the move played, no gift
}

// The moves land after 0.1 + 0.8 of the flight time in game time; the ball goes 0.1 t + 0.2 s later.
TEST_F(BattleGiftBoxTest, TheMovesFlightRunsInGameTime) {
    Page_Battle* page = battleAt(1);
    ASSERT_NE(page, nullptr);
    const std::int32_t before = BattleEngineQueries::RemainStep();
    ASSERT_TRUE(platform().time().setTimeScale(0.5));
    page->GiftBox().StartGiftTask("Prop_2=1");
    ASSERT_EQ(balls(*page), 1u);
    // At half speed, game time takes twice as long in real seconds: a flight time of 1 would land
    // at 0.9 / 0.5 = 1.8. The checks stand 0.1 s before and 0.1 s after that moment, and the last
    // wait keeps the same 0.1 s margin past the ball's removal.
    const double landing = 0.9 * page->GiftBox()._stepFlyTime / 0.5;  // real seconds
    idle(landing - 0.1);
    EXPECT_EQ(BattleEngineQueries::RemainStep(), before);
    idle(0.2);
    EXPECT_EQ(BattleEngineQueries::RemainStep(), before + 5);
    EXPECT_EQ(balls(*page), 1u);  // lingering with its light
    idle((0.1 * page->GiftBox()._stepFlyTime + page->GiftBox()._lightDelayTime) / 0.5);
    EXPECT_EQ(balls(*page), 0u);
    ASSERT_TRUE(platform().time().setTimeScale(1.0));
}

TEST_F(BattleGiftBoxTest, ANewStartDropsTheGiftsStillInTheAir) {
    Page_Battle* page = battleAt(1);
    ASSERT_NE(page, nullptr);
    const std::int32_t before = BattleEngineQueries::RemainStep();
    page->GiftBox().StartGiftTask("Prop_2=1");
    ASSERT_EQ(balls(*page), 1u);
    // Short enough to catch the ball in mid-flight. The 1.5 s after the restart give a gift that
    // was not dropped time to land and change the count.
    idle(0.2);
    page->ReadyToStartGame();
    idle(1.5);
    EXPECT_EQ(BattleEngineQueries::RemainStep(), before);
    EXPECT_EQ(balls(*page), 0u);
}

TEST_F(BattleGiftBoxTest, BoardGiftsFlyToThePiecesTheyTurn) {
    Page_Battle* page = battleAt(1);
    ASSERT_NE(page, nullptr);
    page->GiftBox().StartGiftTask("Prop_12=2");
    // Each board booster travels by itself: a count of 2 gives two messages and two balls, whereas
    // moves are gathered on one. The empty list at the end shows that both gifts were used up on
    // the board.
    ASSERT_TRUE(runUntil([&] { return bus["BATTLE_IN_ADS_PROP_CHESS_BOARD"].size() == 2u; }, 120));
    EXPECT_EQ(balls(*page), 2u);
    idle(3.0);
    EXPECT_EQ(balls(*page), 0u);
    EXPECT_TRUE(props().ChessBoardProps().empty());
}

// ---- Bar gifts: uses for this level ----

TEST_F(BattleGiftBoxTest, AnUnknownIdThenTwoForceSwapsGiveTwoUsesEvenToAPlayerOwningNone) {
    Page_Battle* page = battleAt(20);
    ASSERT_NE(page, nullptr);
    own("Prop_4", 0);
    ASSERT_TRUE(claimed(*page, "Prop_99=1+Prop_4=2"));
    // The gift is held as uses for this level, apart from the player's own count, which stays at 0
    // throughout.
    EXPECT_EQ(props().ItemBarProps(), (std::map<std::string, std::int32_t>{{"Prop_4", 2}}));
    Sol_Prop_BattleMain* button = slot(*page, "Prop_4");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Tran_OnlyLevel->activeSelf());
    EXPECT_EQ(button->Txt_OnlyLevelCount->text(), "2");
    EXPECT_FALSE(button->Tran_Add->activeSelf());
    // The tap arms it instead of opening the store.
    button->OnPropClick();
    EXPECT_TRUE(props().IsUsingProp());
    EXPECT_EQ(props().UsingPropID(), "Prop_4");
    EXPECT_TRUE(services_.store.calls.empty());
    // Spent: one use left, still none owned.
    props().OnPropUseSuccess("Prop_4", true);
    // Using the booster takes from the level's uses first: 2 - 1 = 1, with nothing deducted from
    // what the player owns.
    EXPECT_EQ(button->Txt_OnlyLevelCount->text(), "1");
    EXPECT_EQ(user->GetItemCount("Prop_4"), 0);
    // A new start takes the uses away.
    page->ReadyToStartGame();
    EXPECT_FALSE(button->Tran_OnlyLevel->activeSelf());
    EXPECT_TRUE(button->Tran_Add->activeSelf());
}

TEST_F(BattleGiftBoxTest, ABarGiftReachesASlotShowingItsUnlimitedForm) {
    Page_Battle* page = battleAt(20);
    ASSERT_NE(page, nullptr);
    user->SetPlayerServices(std::make_shared<UnlimitedForceSwap>());
    // The services were exchanged after the page opened; the new start makes the bar look at the
    // timers again and show the unlimited form. It must come before the claim, since a start also
    // takes away uses already given.
    page->ReadyToStartGame();
    ASSERT_NE(slot(*page, "InfiniteProp_4"), nullptr);
    ASSERT_TRUE(claimed(*page, "Prop_4=2"));
    // The gift is kept under the plain id even though the slot shows the unlimited one, so the
    // page has to relate the two forms to put the count on the right button.
    EXPECT_EQ(props().ItemBarProps(), (std::map<std::string, std::int32_t>{{"Prop_4", 2}}));
    Sol_Prop_BattleMain* button = slot(*page, "InfiniteProp_4");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Tran_OnlyLevel->activeSelf());
    EXPECT_EQ(button->Txt_OnlyLevelCount->text(), "2");
}

TEST_F(BattleGiftBoxTest, MessagesOfTheWrongShapeAreIgnored) {
    Page_Battle* page = battleAt(20);
    ASSERT_NE(page, nullptr);
    // With the gate open and a valid reward set, a box that stays away can be put down to the
    // payload alone. The payloads cover a wrong type, an empty any, a null pointer of the right
    // type, and a string and a list where the gift messages expect other shapes.
    adverts.inLevelGiftOpen = true;
    adverts.inLevelGiftAward = "Prop_2=1";
    const std::pair<std::string_view, std::any> sent[] = {
        {DispatcherName::BATTLE_IN_ADS_TRY_GIFT_BOX, std::any(7)},
        {DispatcherName::BATTLE_IN_ADS_TRY_GIFT_BOX, std::any()},
        {DispatcherName::BATTLE_IN_ADS_TRY_GIFT_BOX, std::any(static_cast<const plat::Vec3*>(nullptr))},
        {DispatcherName::BATTLE_IN_ADS_PROP_CHESS_BOARD, std::any(std::string("Prop_1"))},
        {DispatcherName::BATTLE_IN_ADS_PROP_ITEM_BAR, std::any(std::vector<std::any>{std::any(1)})},
    };
    for (const auto& [event, data] : sent) MessageDispatcher::SendMessage(nullptr, event, data);
    frames(2);
    EXPECT_EQ(page->GiftBox().Status(), EGiftBoxStatus::DisAppear);
    EXPECT_EQ(balls(*page), 0u);
    EXPECT_FALSE(slot(*page, "Prop_4")->Tran_OnlyLevel->activeSelf());
}

TEST_F(BattleGiftBoxTest, ReleaseStopsListening) {
    Page_Battle* page = battleAt(1);
    ASSERT_NE(page, nullptr);
    adverts.inLevelGiftOpen = true;
    adverts.inLevelGiftAward = "Prop_2=1";
    // The page goes away here, so what follows looks at the advert recorder, which belongs to the
    // fixture. A listener left behind would ask the gate on the merge and leave an entry there.
    closeBattle();
    merged();
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_IN_ADS_PROP_ITEM_BAR,
                                   std::any(std::map<std::string, std::int32_t>{{"Prop_4", 1}}));
    frames(2);
    EXPECT_TRUE(adverts.giftGateAsks.empty());
}

}  // namespace battle_gift_box_test
}  // namespace m3::test

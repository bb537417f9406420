/*
 * Checks a chain of free and paid steps of which at most three are shown: first the rule that maps
 * progress to rows, then the page that draws and moves them. A page test calls offer() to store
 * the chain and the progress, opens the page and taps rows. A free step is granted within the tap,
 * while a paid one goes to the StartPay hook, which parks its callbacks in pays until the test
 * completes or fails it. The stored progress is the shared state that decides which steps are
 * shown, so it has to be set before the page opens.
 */
#include "pages/events/EventPageHooks.h"
#include "pages/events/Page_EndlessTreasure.h"
#include "pages/events/Sol_EndlessTreasureItem.h"
#include "pages/events/tests/EventPagesFixture.h"

#include "device/CustomTimer.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/MessageDispatcher.h"

#include "platform/anim/AnimationState.h"
#include "platform/ui/Button.h"
#include "platform/ui/SkeletonGraphic.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace endless_treasure_page_test {

using events::EndlessTreasureWindow;
using events::ETreasureRowState;
using events::Page_EndlessTreasure;
using events::Sol_EndlessTreasureItem;

// The first step shown is the progress, held back so that the last three steps stay in view and
// not below 0: with 10 steps and 8 taken it is 7, not 8. A step below the progress is completed,
// the one equal to it is current, and later ones are locked.
TEST(EndlessTreasureWindowTest, TheWindowMovesWithTheProgressUntilTheLastThreeSteps) {
    struct Case {
        std::int32_t steps, progress;
        std::vector<std::int32_t> shown;  // the steps rows 0, 1, 2 show
        std::vector<ETreasureRowState> states;
    };
    using S = ETreasureRowState;
    const Case cases[] = {
        {10, 0, {0, 1, 2}, {S::Current, S::Locked, S::Locked}},
        {10, 7, {7, 8, 9}, {S::Current, S::Locked, S::Locked}},
        {10, 8, {7, 8, 9}, {S::Completed, S::Current, S::Locked}},
        {10, 9, {7, 8, 9}, {S::Completed, S::Completed, S::Current}},
        {10, 10, {7, 8, 9}, {S::Completed, S::Completed, S::Completed}},
        {3, 0, {0, 1, 2}, {S::Current, S::Locked, S::Locked}},
        {3, 1, {0, 1, 2}, {S::Completed, S::Current, S::Locked}},
        {3, 3, {0, 1, 2}, {S::Completed, S::Completed, S::Completed}},
        // Chains shorter than the window show the rows they have.
        {2, 1, {0, 1}, {S::Completed, S::Current}},
        {1, 0, {0}, {S::Current}},
        {0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.steps) + " steps, " + std::to_string(c.progress) + " taken");
        std::vector<std::int32_t> shown;
        std::vector<ETreasureRowState> states;
        // A row without a step is skipped, so for 2 steps the lists have two entries and for 0
        // steps none.
        for (std::int32_t row = 0; row < 3; ++row)
            if (const std::optional<std::int32_t> step =
                    EndlessTreasureWindow::StepOf(row, c.steps, c.progress)) {
                shown.push_back(*step);
                states.push_back(EndlessTreasureWindow::StateOf(*step, c.progress));
            }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(states, c.states);
        // Row numbers just outside the window, 3 and -1, must give no step whatever the progress
        // is.
        EXPECT_FALSE(EndlessTreasureWindow::StepOf(3, c.steps, c.progress));
        EXPECT_FALSE(EndlessTreasureWindow::StepOf(-1, c.steps, c.progress));
    }
}

// The chain of n steps: every third one paid ("treasure_<i>"), the others free, step i worth 10 x (i + 1)
// gold and, from step 1 on, a booster.
std::vector<EndlessTreasureData> chain(int n) {
    std::vector<EndlessTreasureData> steps;
    for (int i = 0; i < n; ++i) {
        EndlessTreasureData step;
        step.Index = i;
        // Steps 2, 5 and 8 are the paid ones in a chain of ten, so the progress a test starts from
        // decides whether its first tap pays or is free.
        step.iap_name = i % 3 == 2 ? "treasure_" + std::to_string(i) : "";
        step.award1 = "Gold=" + std::to_string(10 * (i + 1));
        if (i > 0) step.award2 = "Prop_1=1";
        steps.push_back(step);
    }
    return steps;
}

class EndlessTreasurePageTest : public testkit::EventPagesFixture {
protected:
    EndlessTreasurePageTest()
        : EventPagesFixture({"Page_EndlessTreasure", "Sol_Clock_Yellow", "spine_ui_guanqiajiemian_lock"}) {
        // Timer, price and payment are all hooked up before the city opens. The countdown starts
        // at 7,200 seconds, which the page shows as 02:00:00.
        windows = ui::WindowHandler::Current();
        countdowns.emplace(runner.clock(), platform().prefs());
        http->SetCountdowns(&*countdowns);
        events::EventPageHooks::Current().Countdowns = [this] { return &*countdowns; };
        // The price text is made from the item's identifier, so the text on a button shows which
        // shop item the row looked up.
        events::EventPageHooks::Current().GetPrice = [](const ShopInfo& info) {
            return "$" + info.identifier;
        };
        // Nothing is paid here. Both callbacks are kept, which lets a test choose the outcome, its
        // moment, and even report it twice or after the page has closed.
        events::EventPageHooks::Current().StartPay = [this](const ShopInfo& info,
                                                            std::function<void()> success,
                                                            std::function<void(std::int32_t)> failed) {
            pays.push_back({info.name, std::move(success), std::move(failed)});
        };
        countdowns->SetTimerListener(HttpWrapper::kEndlessTreasureCountdown, 7'200);
        openCity();
    }
    ~EndlessTreasurePageTest() override {
        // The whole hook set is replaced, because two of the hooks capture this fixture and would
        // point to a destroyed object in the next test.
        http->SetCountdowns(nullptr);
        events::EventPageHooks::Current() = events::EventPageHooks{};
        MessageDispatcher::Reset();
    }
    void offer(int steps, std::int32_t progress) {
        auto record = std::make_shared<Activity_EndlessTreasure>();
        record->cycling = 3;
        record->config = chain(steps);
        http->EndlessTreasureActivityInfo = record;
        // Each paid step gets a shop item under the same name, which is how a row's purchase finds
        // its price and identifier. Items are added to the list on each call; nothing is removed
        // from it here.
        for (const EndlessTreasureData& step : record->config)
            if (!step.iap_name.empty()) {
                ShopInfo item;
                item.name = step.iap_name;
                item.identifier = "com.m3." + step.iap_name;
                item.price = 0.99;
                http->ShopInfos.push_back(item);
            }
        // The user's data is fetched for cycle 3, the record's own, before the progress is
        // written, so that the progress belongs to this chain.
        user->GetEndlessTreasureActivityData(3);
        user->SetEndlessTreasureProgress(progress);
    }
    // Returns as soon as the window exists, at most 20 frames later. Its rows may not be there
    // yet, which the opening test relies on; use openSettled() when the rows are needed.
    Page_EndlessTreasure* open() {
        windows->ShowWindow(Page_EndlessTreasure::kPageName);
        for (int i = 0; i < 20 && !windows->ExistWindow(Page_EndlessTreasure::kPageName); ++i)
            frames(1, 0.05);
        ui::UIWindow* w = windows->GetWindow(Page_EndlessTreasure::kPageName);
        auto* page = w ? dynamic_cast<Page_EndlessTreasure*>(w->TargetUIBase.get()) : nullptr;
        EXPECT_NE(page, nullptr);
        return page;
    }
    Page_EndlessTreasure* openSettled() {
        Page_EndlessTreasure* page = open();
        play(1.0);
        return page;
    }
    // Until the page's animations are over (at most 5 s).
    void settle(Page_EndlessTreasure& page) {
        // The limit of 100 frames keeps a page that goes on playing from hanging the test. The
        // extra second lets what follows the animation come to rest before the looks are compared.
        for (int i = 0; i < 100 && page.IsPlaying(); ++i) frames(1, 0.05);
        play(1.0);
    }
    // What each slot shows: the step index and its state, as the rows were set.
    std::vector<std::int32_t> steps(Page_EndlessTreasure& page) {
        // Hidden slots are left out, so a row that still exists in a switched-off slot does not
        // count as shown.
        std::vector<std::int32_t> shown;
        for (int k = 0; k < 3; ++k)
            if (Sol_EndlessTreasureItem* row = page.RowAt(k); row && shown_(page, k))
                shown.push_back(row->Data().Index);
        return shown;
    }
    static bool shown_(Page_EndlessTreasure& page, int k) {
        return shown(page.Tran_Item[static_cast<std::size_t>(k)]);
    }
    // Every slot's row looks as its state says: a lock exactly on a locked row, the tick and the
    // completed text exactly on a taken one, the buy button only on the current one.
    void expectLooks(Page_EndlessTreasure& page, std::int32_t steps, std::int32_t progress) {
        for (std::int32_t k = 0; k < 3; ++k) {
            SCOPED_TRACE("slot " + std::to_string(k));
            // The expected step and state come from the same rule the page is built on. The table
            // in the first test pins that rule to written-out numbers, so both are needed
            // together.
            const std::optional<std::int32_t> step = EndlessTreasureWindow::StepOf(k, steps, progress);
            EXPECT_EQ(shown_(page, k), step.has_value());
            if (!step) continue;
            Sol_EndlessTreasureItem* row = page.RowAt(k);
            // ASSERT leaves only this helper, not the test that called it, so the remaining slots
            // go unchecked but the caller carries on.
            ASSERT_NE(row, nullptr);
            const ETreasureRowState state = EndlessTreasureWindow::StateOf(*step, progress);
            EXPECT_EQ(row->Data().Index, *step);
            EXPECT_EQ(row->State(), state);
            // The row's Index is its slot, while Data().Index is its step. After one step of a
            // long chain, slot 2 holds step 3.
            EXPECT_EQ(row->Index, k);
            EXPECT_EQ(shown(row->Tran_Lock), state == ETreasureRowState::Locked);
            EXPECT_EQ(shown(row->Img_Check), state == ETreasureRowState::Completed);
            EXPECT_EQ(shown(row->Txt_Completed), state == ETreasureRowState::Completed);
            // A locked row keeps the button's background but not the button itself, so the two are
            // checked apart. activeInHierarchy also counts a parent that is switched off.
            EXPECT_EQ(shown(row->Img_BtnBg), state != ETreasureRowState::Completed);
            EXPECT_EQ(row->Btn_Buy->node().activeInHierarchy(), state == ETreasureRowState::Current);
            // Each slot has its own background, and a row that changes slots has to change with
            // it. At rest exactly one of the three is opaque, the row sits at height 0 in its slot
            // and its scale is 1.
            EXPECT_FLOAT_EQ(row->Img_Bg1->color().a, k == 0 ? 1.0f : 0.0f);
            EXPECT_FLOAT_EQ(row->Img_Bg2->color().a, k == 1 ? 1.0f : 0.0f);
            EXPECT_FLOAT_EQ(row->Img_Bg3->color().a, k == 2 ? 1.0f : 0.0f);
            EXPECT_FLOAT_EQ(y(row->node()), 0.0f);
            EXPECT_FLOAT_EQ(row->node().transform().localScale().x, 1.0f);
        }
    }
    std::int32_t gold() const { return user->GetUserData().Gold; }
    static float y(const plat::Node& node) {
        return node.getComponent<plat::RectTransform>()->anchoredPosition().y;
    }
    // A player without the booster may have no entry for it, which counts as 0.
    float hammerCount() {
        const Prop* hammer = user->GetProp("Prop_1");
        return hammer ? static_cast<float>(hammer->Count) : 0.0f;
    }
    std::int32_t progress() const { return user->GetEndlessTreasureProgress(); }
    // Gives null when no row is current, as after the last step, so check the result where the
    // chain may be over.
    Sol_EndlessTreasureItem* current(Page_EndlessTreasure& page) {
        for (int k = 0; k < 3; ++k)
            if (Sol_EndlessTreasureItem* row = page.RowAt(k);
                row && row->State() == ETreasureRowState::Current)
                return row;
        return nullptr;
    }
    // Runs the click handler directly, past any mask that covers the button. A tap made during an
    // animation therefore tests the page's own refusal and not the mask.
    void tap(Sol_EndlessTreasureItem& row) { row.Btn_Buy->onClick().run(); }
    // A paid step the shop rules completed: they advance the progress for the stored item, then the
    // page hears of it.
    void completePay(std::size_t i) {
        // The order follows a real purchase: the shop rules advance the progress for the stored
        // item, and then the page is told through the success callback. An index without a parked
        // payment throws.
        http->CheckEndlessTreasureItemByPurchasPatche(pays.at(i).item);
        if (pays.at(i).success) pays.at(i).success();
    }

    // One call of StartPay: the name of the item and the two ways the payment can end. The failure
    // callback takes a number.
    struct Pay {
        std::string item;
        std::function<void()> success;
        std::function<void(std::int32_t)> failed;
    };
    ui::WindowHandler* windows = nullptr;
    std::optional<CustomTimer> countdowns;
    std::vector<Pay> pays;
};

TEST_F(EndlessTreasurePageTest, OpeningShowsTheWindowOfTheProgressOneRowAFrame) {
    struct Case {
        int steps;
        std::int32_t progress;
    };
    for (const Case& c : {Case{10, 0}, Case{10, 7}, Case{10, 8}, Case{10, 9}, Case{10, 10}, Case{3, 0},
                          Case{3, 2}, Case{2, 0}, Case{1, 1}}) {
        SCOPED_TRACE(std::to_string(c.steps) + " steps, " + std::to_string(c.progress) + " taken");
        offer(c.steps, c.progress);
        Page_EndlessTreasure* page = open();
        ASSERT_NE(page, nullptr);
        // The first frame waits; then one more row each frame.
        std::vector<std::size_t> counts;
        // The row count is read before each frame, so the first reading belongs to the moment the
        // window appeared.
        for (int f = 0; f < 5; ++f) {
            counts.push_back(page->RowCount());
            frames(1, 0.02);
        }
        const std::size_t rows = static_cast<std::size_t>(std::min(c.steps, 3));
        EXPECT_EQ(counts.back(), rows);
        // The counts are unsigned, so a count that fell would wrap round to a huge difference and
        // fail this check as well.
        for (std::size_t f = 1; f < counts.size(); ++f) EXPECT_LE(counts[f] - counts[f - 1], 1u);
        play(1.0);
        expectLooks(*page, c.steps, c.progress);
        windows->ReturnBack("Page_City", {}, false, false, nullptr);
        play(0.5);
    }
}

// Follows one row object through a step: it grants its award, goes round to below the bottom slot
// and comes back with a new step. The pointer first stays in use because the page reuses its rows.
TEST_F(EndlessTreasurePageTest, AFreeStepGrantsItsOwnAwardsOnceAndTheChainMovesUpWithANewStepFromBelow) {
    offer(10, 0);
    Page_EndlessTreasure* page = openSettled();
    ASSERT_NE(page, nullptr);
    const std::int32_t before = gold();
    Sol_EndlessTreasureItem* first = current(*page);
    ASSERT_NE(first, nullptr);
    tap(*first);
    // Step 0 is worth 10 x (0 + 1) = 10 gold, paid within the tap and before any frame. The tap on
    // the neighbouring row below must not grant anything either.
    EXPECT_EQ(gold(), before + 10) << "only the step's own award";
    EXPECT_EQ(progress(), 1);
    EXPECT_TRUE(page->IsPlaying());
    EXPECT_TRUE(shown(page->Tran_Mask));
    tap(*first);  // a tap during the animation does nothing
    if (Sol_EndlessTreasureItem* other = page->RowAt(1)) tap(*other);
    EXPECT_EQ(gold(), before + 10);
    EXPECT_EQ(progress(), 1);

    // The taken row comes in 230 below the bottom slot with the next step.
    bool seenBelow = false;
    // Small frames are needed to catch the row on its way in. It counts as seen when it hangs in
    // slot 2 below -200, close to its start at -230, and by then it must already carry step 3.
    for (int i = 0; i < 60 && page->IsPlaying(); ++i) {
        frames(1, 0.05);
        if (first->node().parent() == page->Tran_Item[2].get() && y(first->node()) < -200.0f) {
            seenBelow = true;
            EXPECT_EQ(first->Data().Index, 3);
        }
    }
    EXPECT_TRUE(seenBelow);
    settle(*page);
    EXPECT_FALSE(shown(page->Tran_Mask));
    EXPECT_EQ(steps(*page), (std::vector<std::int32_t>{1, 2, 3}));
    expectLooks(*page, 10, 1);

    // The next free step grants its own two awards, not the earlier row's.
    Sol_EndlessTreasureItem* second = current(*page);
    ASSERT_NE(second, nullptr);
    // Step 1 is worth 20 gold and one booster, so the gold ends 30 above the start. The booster is
    // compared with a count taken just before, as the player may own some already.
    const float hammers = hammerCount();
    tap(*second);
    EXPECT_EQ(gold(), before + 10 + 20);
    EXPECT_FLOAT_EQ(hammerCount(), hammers + 1);
    settle(*page);
    expectLooks(*page, 10, 2);
}

// With 10 steps and 7 taken, the window is 7, 8, 9 before and after the step, so the states change
// and the rows stay where they are. Three-step chains are in this position from the start.
TEST_F(EndlessTreasurePageTest, AtTheLastThreeStepsTheWindowStaysAndTheNextRowUnlocks) {
    struct Case {
        int steps;
        std::int32_t progress;
    };
    for (const Case& c : {Case{10, 7}, Case{10, 8}, Case{3, 0}, Case{3, 1}}) {
        SCOPED_TRACE(std::to_string(c.steps) + " steps, " + std::to_string(c.progress) + " taken");
        pays.clear();
        offer(c.steps, c.progress);
        Page_EndlessTreasure* page = openSettled();
        ASSERT_NE(page, nullptr);
        const std::vector<std::int32_t> before = steps(*page);
        Sol_EndlessTreasureItem* row = current(*page);
        ASSERT_NE(row, nullptr);
        tap(*row);
        // Among these cases only the one with 8 steps taken stands on a paid step; the other three
        // advance within the tap.
        if (!pays.empty()) completePay(0);
        EXPECT_EQ(progress(), c.progress + 1);
        settle(*page);
        EXPECT_EQ(steps(*page), before) << "the rows do not move";
        expectLooks(*page, c.steps, c.progress + 1);
        windows->ReturnBack("Page_City", {}, false, false, nullptr);
        play(0.5);
    }
}

// Two hours are still left on the countdown, so Finished comes from the chain being complete.
// Unlike the end of the countdown, this must not close the page.
TEST_F(EndlessTreasurePageTest, TheLastStepLeavesThePageOpenShowingFinished) {
    offer(3, 2);
    Page_EndlessTreasure* page = openSettled();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->Txt_LeftTime.get()), "02:00:00");
    Sol_EndlessTreasureItem* last = current(*page);
    ASSERT_NE(last, nullptr);
    tap(*last);
    ASSERT_EQ(pays.size(), 1u) << "step 2 is paid";
    completePay(0);
    settle(*page);
    EXPECT_EQ(progress(), 3);
    EXPECT_FALSE(page->IsPlaying());
    EXPECT_EQ(textOf(page->Txt_LeftTime.get()), "Finished");
    EXPECT_TRUE(windows->ExistWindow(Page_EndlessTreasure::kPageName));
    expectLooks(*page, 3, 3);
}

TEST_F(EndlessTreasurePageTest, ALockedRowRefusesWithItsLockAndChangesNothing) {
    offer(10, 8);
    Page_EndlessTreasure* page = openSettled();
    ASSERT_NE(page, nullptr);
    Sol_EndlessTreasureItem* locked = page->RowAt(2);
    ASSERT_NE(locked, nullptr);
    ASSERT_EQ(locked->State(), ETreasureRowState::Locked);
    // The buy button of a locked row is not active, so the page's handler is called directly with
    // the row.
    page->OnBuyTreasureClick(*locked);
    ASSERT_NE(locked->LockSpine(), nullptr);
    std::shared_ptr<plat::TrackEntry> track = locked->LockSpine()->state()->getCurrent(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->animationName(), "click");
    play(0.4);
    // The current track is read again, as the lock has gone from its click animation back to
    // breathing by then and the earlier entry may no longer be the one playing.
    track = locked->LockSpine()->state()->getCurrent(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->animationName(), "breath");
    EXPECT_FALSE(page->IsPlaying());
    EXPECT_EQ(progress(), 8);
    EXPECT_TRUE(pays.empty());
    expectLooks(*page, 10, 8);
}

// The page starts the payment but must leave the progress to the shop rules. That is tried with a
// failure, a success reported twice, and a success that arrives when no page is open.
TEST_F(EndlessTreasurePageTest, APaidStepAdvancesOnceWhetherItCompletesFailsOrCompletesAfterThePageClosed) {
    // Step 2 is paid; the page stores its item as the one being bought.
    offer(10, 2);
    Page_EndlessTreasure* page = openSettled();
    ASSERT_NE(page, nullptr);
    const std::int32_t before = gold();
    tap(*current(*page));
    ASSERT_EQ(pays.size(), 1u);
    EXPECT_EQ(pays[0].item, "treasure_2");
    // The item's name is stored when the payment starts. The rules compare a completed purchase
    // with it, so it has to be there before the shop answers.
    EXPECT_EQ(user->GetEndlessTreasureActivityData()->CurrentIapId, "treasure_2");
    EXPECT_EQ(textOf(current(*page)->Txt_Price.get()), "$com.m3.treasure_2");
    // A failed payment must leave the page ready: the second tap below has to start a new payment
    // for the same step.
    pays[0].failed(3);
    EXPECT_FALSE(page->IsPlaying());
    EXPECT_EQ(progress(), 2);
    EXPECT_EQ(gold(), before);

    tap(*current(*page));
    ASSERT_EQ(pays.size(), 2u);
    completePay(1);
    EXPECT_EQ(progress(), 3);
    if (pays[1].success) pays[1].success();  // a second report of the same purchase
    settle(*page);
    EXPECT_EQ(progress(), 3) << "the page never advances a bought step itself";
    EXPECT_EQ(steps(*page), (std::vector<std::int32_t>{3, 4, 5}));
    expectLooks(*page, 10, 3);

    // Bought, then the page closed before the purchase completed: the rules advance it once, the
    // reopened page draws it, and the step is not offered for payment again.
    user->SetEndlessTreasureProgress(5);
    windows->ReturnBack("Page_City", {}, false, false, nullptr);
    play(0.5);
    page = openSettled();
    ASSERT_NE(page, nullptr);
    // The list is emptied so that index 0 below means the payment for step 5 and not the earlier
    // one for step 2.
    pays.clear();
    tap(*current(*page));
    ASSERT_EQ(pays.size(), 1u);
    EXPECT_EQ(pays[0].item, "treasure_5");
    windows->ReturnBack("Page_City", {}, false, false, nullptr);
    play(0.5);
    completePay(0);  // the page is gone
    // The progress goes from 5 to 6 through the rules alone. The success callback of the closed
    // page is run as well and has to do no harm.
    EXPECT_EQ(progress(), 6);
    completePay(0);
    EXPECT_EQ(progress(), 6) << "the stored item is used up";
    page = openSettled();
    ASSERT_NE(page, nullptr);
    expectLooks(*page, 10, 6);
    // Step 6 is a free one, so after reopening the player is not asked to pay for step 5 again.
    EXPECT_EQ(current(*page)->Data().Index, 6);
}

TEST_F(EndlessTreasurePageTest, APaidStepWithoutAStoreItemOpensTheNoNetworkTipAndStaysUsable) {
    offer(10, 2);
    // Cleared after offer(), which fills the list. The chain still names a paid item, but no shop
    // entry matches it.
    http->ShopInfos.clear();
    Page_EndlessTreasure* page = openSettled();
    ASSERT_NE(page, nullptr);
    tap(*current(*page));
    EXPECT_TRUE(pays.empty());
    EXPECT_FALSE(page->IsPlaying());
    // The tip's window is not among the names given to the fixture, so its opening is looked for
    // in the log. The page must stay idle and keep its progress.
    EXPECT_GE(countLogged("Page_NoNetTips"), 1u) << logText();
    EXPECT_EQ(progress(), 2);
}

TEST_F(EndlessTreasurePageTest, ADelayedPurchaseRedrawsAnIdlePageForTheNewProgress) {
    offer(10, 2);
    Page_EndlessTreasure* page = openSettled();
    ASSERT_NE(page, nullptr);
    // No row is tapped: the stored item is set by hand, as if a payment had been started earlier,
    // and the page learns of the purchase from the message alone.
    user->SetEndlessTreasureCurrentIapId("treasure_2");
    http->CheckEndlessTreasureItemByPurchasPatche("treasure_2");  // posts the patch message
    play(0.2);
    EXPECT_EQ(steps(*page), (std::vector<std::int32_t>{3, 4, 5}));
    expectLooks(*page, 10, 3);
}

// The opposite of finishing the chain: steps are left but the time is up, so the page closes. The
// zero takes effect in the timer pass that is run by hand.
TEST_F(EndlessTreasurePageTest, TheCountdownsEndWithStepsLeftReturnsToTheCity) {
    offer(10, 2);
    Page_EndlessTreasure* page = openSettled();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->Txt_LeftTime.get()), "02:00:00");
    countdowns->SetLeftTime(HttpWrapper::kEndlessTreasureCountdown, 0);
    countdowns->HandleTimer();
    play(0.5);
    EXPECT_FALSE(windows->ExistWindow(Page_EndlessTreasure::kPageName));
    EXPECT_TRUE(windows->ExistWindow("Page_City"));
}

TEST_F(EndlessTreasurePageTest, AMissingOrEmptyChainLeavesAnEmptyPageAndALogLine) {
    // The record exists but its config is empty, and offer() is not used. The page has to open
    // without rows, report the data in the log and still close by its button.
    http->EndlessTreasureActivityInfo = std::make_shared<Activity_EndlessTreasure>();
    Page_EndlessTreasure* page = openSettled();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->RowCount(), 0u);
    EXPECT_GE(countLogged("无尽宝藏EndlessTreasureActivityInfo数据错误"), 1u);
    page->Btn_Close->onClick().run();
    play(0.5);
    EXPECT_FALSE(windows->ExistWindow(Page_EndlessTreasure::kPageName));
}

}  // namespace endless_treasure_page_test
}  // namespace m3

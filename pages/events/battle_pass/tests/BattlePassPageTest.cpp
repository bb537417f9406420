/*
 * Plays the battle pass page through its visits, claims, countdown, first-time guide and unlock
 * animation, inside the game that the fixture sets up. A test usually sets the player's keys with
 * `returning` or `buyPass`, opens the page, taps rows and moves time on with `play`. It then
 * compares gold, the claimed lists, the visible nodes and the open windows. Gold stands at 100
 * before any claim, so an expected total is 100 plus the awards paid. State the page should open
 * with has to be in place before `openPass`.
 */
#include "pages/events/battle_pass/BattlePassClaims.h"
#include "pages/events/battle_pass/tests/BattlePassFixture.h"

#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace m3 {
namespace battle_pass_page_test {

using events::BattlePassClaims;
using events::ESolBattlePassItemClickType;
using events::Page_BattlePassActivity;

class BattlePassPageTest : public testkit::BattlePassFixture {
protected:
    std::size_t freeClaimed() { return pass().ClaimedFreeAward.size(); }
    // The saved archive, read back as a restarted game would.
    void restart() { user->LoadUserData(); }
};

TEST_F(BattlePassPageTest, AFreeClaimGrantsOnceAcrossASecondTapTheAwardAreaAReopenAndARestart) {
    returning(25);  // levels 0 and 1 reached
    Page_BattlePassActivity* page = openPass();
    ASSERT_TRUE(page);
    events::Sol_BattlePassItem* one = row(1);
    ASSERT_TRUE(one);
    ASSERT_TRUE(one->Btn_FreeClaim->node().activeSelf());
    tap(one->Btn_FreeClaim);
    // The free award of level 1 is 11 gold: 100 + 11 = 111.
    EXPECT_EQ(gold(), 111);
    // Killed while the float awards fly: the archive already holds the claim and the gold.
    restart();
    EXPECT_EQ(gold(), 111);
    EXPECT_EQ(pass().ClaimedFreeAward, std::vector<std::int32_t>{1});
    // A second tap on the claim button and one on the award area.
    tap(one->Btn_FreeClaim);
    tap(one->Btn_FreeClick);
    // Calling the handler directly leaves the button's visibility out of it, so the refusal has to
    // come from the claim path itself.
    page->OnItemBtnClick(*one, ESolBattlePassItemClickType::FreeClaim);
    EXPECT_EQ(gold(), 111);
    EXPECT_FALSE(one->Btn_FreeClaim->node().activeSelf());
    EXPECT_TRUE(one->Tran_FreeCheck->activeSelf());
    // Reopened: the row shows the check and claims nothing more.
    page->OnCloseBtnClick();
    // The close gets a second to finish before the page is opened again.
    play(1.0);
    ASSERT_TRUE(openPass());
    ASSERT_TRUE(row(1));
    EXPECT_TRUE(row(1)->Tran_FreeCheck->activeSelf());
    EXPECT_FALSE(row(1)->Btn_FreeClaim->node().activeSelf());
    // The page was opened anew, so the pointer taken before the close is replaced before it is
    // used.
    page = this->page();
    page->OnItemBtnClick(*row(1), ESolBattlePassItemClickType::FreeClaim);
    EXPECT_EQ(gold(), 111);
    // Gold alone would not show a level recorded twice; the size of the list does.
    EXPECT_EQ(freeClaimed(), 1u);
}

TEST_F(BattlePassPageTest, ARowScrolledHalfOutIgnoresItsAwardAreasButItsClaimButtonGrantsOnce) {
    returning(25);
    ASSERT_TRUE(openPass());
    events::Sol_BattlePassItem* one = row(1);
    ASSERT_TRUE(one && one->LoopData);
    // The offset comes from the row's own anchored position, one unit past its absolute value, so
    // the test holds whatever the row heights are.
    one->CheckItemHalfArea({0, std::abs(one->LoopData->AnchorPos.y) + 1});
    ASSERT_TRUE(one->IsHalfOut());
    tap(one->Btn_FreeClick);
    EXPECT_EQ(gold(), 100);
    // The claim button still works on a half-hidden row. Two taps add 11 gold only once.
    tap(one->Btn_FreeClaim);
    tap(one->Btn_FreeClaim);
    EXPECT_EQ(gold(), 111);
    // An offset of zero brings the row back into view, so the half-out state is not sticky.
    one->CheckItemHalfArea({0, 0});
    EXPECT_FALSE(one->IsHalfOut());
}

TEST_F(BattlePassPageTest, APaidAwardIsClaimedOnlyWithThePassAndLevelZerosPaidPlaceNeverPays) {
    returning(25);
    Page_BattlePassActivity* page = openPass();
    ASSERT_TRUE(page && row(1) && row(0));
    EXPECT_FALSE(row(1)->Btn_BattlePassClaim->node().activeSelf());
    EXPECT_TRUE(row(1)->Tran_BattlePassLock->activeSelf());
    // Without the pass the paid claim must fail in the handler too, not just through the hidden
    // button.
    page->OnItemBtnClick(*row(1), ESolBattlePassItemClickType::PassClaim);
    EXPECT_EQ(gold(), 100);
    EXPECT_TRUE(pass().ClaimedBattlePassAward.empty());
    buyPass();
    // The last argument picks the side: false asks for the paid award, true for the free one.
    // Level 0 has nothing to claim on the paid side even with the pass and enough keys.
    EXPECT_FALSE(BattlePassClaims::Claimable(*http, *user, 0, false).has_value());
    EXPECT_FALSE(BattlePassClaims::Claimable(*http, *user, 2, false).has_value());  // keys short
    // The pass was bought while the page was open, and the claim works without a reopen. The
    // second call adds nothing: 100 + 101 = 201.
    page->OnItemBtnClick(*row(1), ESolBattlePassItemClickType::PassClaim);
    page->OnItemBtnClick(*row(1), ESolBattlePassItemClickType::PassClaim);
    EXPECT_EQ(gold(), 201);
    EXPECT_EQ(pass().ClaimedBattlePassAward, std::vector<std::int32_t>{1});
    EXPECT_TRUE(row(1)->Tran_BattlePassCheck->activeSelf());
}

TEST_F(BattlePassPageTest, AClaimOfALevelPastTheTableOrAnotherSeasonsRecordGrantsNothing) {
    // With this many keys a shortage can't be the reason for a refusal below.
    returning(1000);
    // Both ends of the level range are tried, and each refusal is an empty result.
    EXPECT_FALSE(BattlePassClaims::Claim(*http, *user, 9, true).has_value());
    EXPECT_FALSE(BattlePassClaims::Claim(*http, *user, -1, true).has_value());
    http->BattlePassActivityInfo->cycling = 4;  // the server moved on; the record is last season's
    // Level 0 is in the table and its keys are there, so only the differing season number can
    // refuse this claim.
    EXPECT_FALSE(BattlePassClaims::Claim(*http, *user, 0, true).has_value());
    EXPECT_EQ(gold(), 100);
    EXPECT_TRUE(pass().ClaimedFreeAward.empty());
}

TEST_F(BattlePassPageTest, TheKeyBarShowsTheLevelTheSafeBoxAndFinished) {
    // With 15 keys level 0 uses up 10, which leaves 5 of the next 10, or 0.5. At 42 the safe box
    // is filling, with 2 of 5 keys, or 0.4. At 100 neither the level nor the gold picture is
    // shown.
    struct Case {
        std::int32_t keys;
        bool level, gold;
        const char* progress;
        float value;
    } cases[] = {
        {15, true, false, "5/10", 0.5f}, {42, false, true, "2/5", 0.4f}, {100, false, false, "Finished", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        returning(c.keys);
        Page_BattlePassActivity* page = openPass();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->Img_AwardLevel->node().activeSelf(), c.level);
        EXPECT_EQ(page->Img_AwardGold->node().activeSelf(), c.gold);
        EXPECT_EQ(textOf(page->Txt_Progress.get()), c.progress);
        EXPECT_FLOAT_EQ(page->Sld_Progress->value(), c.value);
        // Each case closes its page, so the next one opens with its own key count.
        page->OnCloseBtnClick();
        play(1.0);
    }
}

TEST_F(BattlePassPageTest, TheCountdownShowsDaysAboveADayHoursAtADayAndClosesThisPageAtZero) {
    returning(0);
    struct Case {
        std::int64_t left;
        bool clock;
    } cases[] = {{86401, false}, {86400, true}};
    // The two cases sit on either side of the limit: exactly 86400 seconds already uses the clock
    // form, and one second more uses the form without colons.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        countdowns->SetTimerListener(Page_BattlePassActivity::kCountdown, c.left);
        Page_BattlePassActivity* page = openPass();
        ASSERT_TRUE(page);
        const std::string shown = textOf(page->Txt_LeftTime.get());
        if (c.clock)
            EXPECT_EQ(shown, "24:00:00");
        else
            EXPECT_EQ(shown.find(':'), std::string::npos) << shown;
        page->OnCloseBtnClick();
        play(1.0);
    }
    countdowns->SetTimerListener(Page_BattlePassActivity::kCountdown, 2);
    ASSERT_TRUE(openPass());
    ASSERT_TRUE(open(Page_BattlePassActivity::kRulesPage));  // a page above
    // Three seconds outlast the two that were left on the countdown.
    play(3.0);
    countdowns->Update(1.0f);  // the tick the game runs each second
    play(1.0);
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    // The page goes even though another page was opened over it, and the city page stays.
    EXPECT_FALSE(windows->ExistWindow(Page_BattlePassActivity::kPageName));
    EXPECT_TRUE(windows->ExistWindow("Page_City"));
}

// No `returning` call here: the untouched record is what makes this a first visit, starting at
// guide step 0 with input blocked.
TEST_F(BattlePassPageTest, AFirstVisitGuidesThroughTheFreeClaimTheKeyBarAndThePassOffer) {
    Page_BattlePassActivity* page = openPass();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GuideStep(), 0);
    EXPECT_TRUE(page->IsBlocking());
    // These 2.8 seconds carry the page past its intro; after them the block is gone and the first
    // tip is up.
    play(0.5 + 2.1 + 0.2);
    EXPECT_FALSE(page->IsBlocking());
    ASSERT_EQ(page->GuideStep(), 1);
    ASSERT_EQ(guides.size(), 1u);
    ASSERT_TRUE(row(0));
    EXPECT_EQ(guides[0].SelectGo.get(), row(0)->Tran_Free.get());
    EXPECT_EQ(guides[0].ArrowDir, 2);
    // Level 0 needs 10 keys; the guide's claim is that of a player who has them.
    pass().CurCount = pass().LastCount = 10;
    // Both counts were set alike, so no gain is left to animate. The row is drawn again from the
    // changed record before its button is tapped.
    row(0)->LoadUI(pass(), -1);
    tap(row(0)->Btn_FreeClaim);
    // Level 0 pays 10 gold: 100 + 10 = 110. The claim also moves the guide on to the key bar.
    EXPECT_EQ(gold(), 110);
    EXPECT_EQ(page->GuideStep(), 2);
    ASSERT_EQ(guides.size(), 2u);
    EXPECT_EQ(guides[1].SelectGo.get(), &page->Btn_Slider->node());
    tap(page->Btn_Slider);
    play(0.5);
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    ASSERT_TRUE(windows->ExistWindow(Page_BattlePassActivity::kRulesPage));
    // The third tip comes only after the way back from the rules page; opening that page is not
    // the end of step 2.
    windows->ReturnBack(Page_BattlePassActivity::kPageName);
    play(0.5);
    EXPECT_EQ(page->GuideStep(), 3);
    ASSERT_EQ(guides.size(), 3u);
    EXPECT_EQ(guides[2].SelectGo.get(), row(0)->Tran_BattlePass.get());
    tap(row(0)->Btn_BattlePassClick);
    // A step of -1 means the guide is over. The same tap also opens the purchase page, and gold
    // stays at 110.
    EXPECT_EQ(page->GuideStep(), -1);
    play(0.5);
    EXPECT_TRUE(windows->ExistWindow(Page_BattlePassActivity::kBuyPage));
    EXPECT_EQ(gold(), 110);
}

TEST_F(BattlePassPageTest, WithThePassBoughtTheThirdTipIsSkippedAndTheListStaysScrollable) {
    buyPass();
    Page_BattlePassActivity* page = openPass();
    ASSERT_TRUE(page);
    play(2.8);
    pass().CurCount = pass().LastCount = 10;
    row(0)->LoadUI(pass(), -1);
    tap(row(0)->Btn_FreeClaim);
    tap(page->Btn_Slider);
    play(0.5);
    ui::WindowHandler::Current()->ReturnBack(Page_BattlePassActivity::kPageName);
    play(0.5);
    EXPECT_EQ(page->GuideStep(), 3);
    // The step counter reaches 3 but no third guide is shown, since that tip offers a pass the
    // player already holds.
    EXPECT_EQ(guides.size(), 2u);
    // A skipped tip must not leave the list locked, as there would be no tap on it to unlock the
    // list.
    EXPECT_TRUE(page->Scrr_PassItems->getComponent<MyScrollRect>()->enabled());
}

TEST_F(BattlePassPageTest, ReleasedDuringTheIntroThePageLiftsItsBlockAndItsDelaysTouchNothing) {
    Page_BattlePassActivity* page = openPass();
    ASSERT_TRUE(page && page->IsBlocking());
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    ASSERT_FALSE(windows->IsInteractEnable());
    page->OnCloseBtnClick();
    // Four seconds run past the 2.8 the intro takes in the guide test, so a delay left running
    // after the close would show up here as a guide or a lasting block.
    play(4.0);
    EXPECT_FALSE(windows->ExistWindow(Page_BattlePassActivity::kPageName));
    EXPECT_TRUE(windows->IsInteractEnable());
    EXPECT_TRUE(guides.empty());
}

TEST_F(BattlePassPageTest, AfterThePurchaseEveryRowOpensItsLockAndInputReturnsASecondLater) {
    returning(25);
    buyPass();
    // The flag has to be set before the page opens, because opening reads and clears it.
    http->IsNeedShowBattlePassUnlockAni = true;
    Page_BattlePassActivity* page = openPass();
    ASSERT_TRUE(page && row(1));
    EXPECT_FALSE(http->IsNeedShowBattlePassUnlockAni);
    EXPECT_TRUE(page->IsBlocking());
    EXPECT_TRUE(page->Btn_Activated->node().activeSelf());  // the flag is already clear
    // Until the animation has run, the row keeps its locked look although the pass is already
    // held.
    EXPECT_TRUE(row(1)->Tran_BattlePassLock->activeSelf());
    EXPECT_FALSE(row(1)->Btn_BattlePassClaim->node().activeSelf());
    play(1.2);
    EXPECT_FALSE(page->IsBlocking());
    EXPECT_FALSE(page->Btn_Activate->node().activeSelf());
    EXPECT_TRUE(page->Btn_Activated->node().activeSelf());
    EXPECT_FALSE(row(1)->Tran_BattlePassLock->activeSelf());
    EXPECT_TRUE(row(1)->Btn_BattlePassClaim->node().activeSelf());
    // Level 0 has no paid award to claim, so with the pass held its paid place simply shows the
    // check.
    EXPECT_TRUE(row(0)->Tran_BattlePassCheck->activeSelf());
}

}  // namespace battle_pass_page_test
}  // namespace m3

/*
 * Checks the key bar's run from the count the player last saw to the count earned since. The
 * helper leaves `LastCount` behind `CurCount`, and opening the page starts the run and blocks
 * input. Only a run that reaches its end moves `LastCount` up and saves it; a page closed midway
 * keeps the old value.
 */
#include "pages/events/battle_pass/tests/BattlePassFixture.h"

#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

namespace m3 {
namespace battle_pass_progress_test {

using events::Page_BattlePassActivity;

class BattlePassProgressTest : public testkit::BattlePassFixture {
protected:
    // Seen up to `seen`, earned up to `earned`.
    Page_BattlePassActivity* openWithGain(std::int32_t seen, std::int32_t earned) {
        // `returning` has to come first, as it sets the seen count; raising `CurCount` afterwards
        // is what creates the gain.
        returning(seen);
        pass().CurCount = earned;
        return openPass();
    }
    float bar() { return page()->Sld_Progress->value(); }
};

TEST_F(BattlePassProgressTest, AGainInsideOneLevelFillsTheBarFromThreeToSevenTenthsAndIsSaved) {
    Page_BattlePassActivity* page = openWithGain(13, 17);
    ASSERT_TRUE(page);
    const float started = bar();  // the opening's frames are a little past the 0.1 s start
    EXPECT_GE(started, 0.3f);
    EXPECT_LT(started, 0.35f);
    EXPECT_TRUE(page->IsProgressRunning());
    // 0.4 of the bar in 0.7 s.
    play(0.35);
    // Half of the 0.7 seconds covers half of the 0.4, so the bar should have moved by about 0.2.
    EXPECT_NEAR(bar(), started + 0.2f, 0.03f);
    EXPECT_TRUE(page->IsBlocking());
    play(0.5);
    EXPECT_FLOAT_EQ(bar(), 0.7f);
    EXPECT_EQ(textOf(page->Txt_Progress.get()), "7/10");
    EXPECT_FALSE(page->IsProgressRunning());
    EXPECT_FALSE(page->IsBlocking());
    // Reading the archive back proves that the new count was saved, not just changed in memory.
    user->LoadUserData();
    EXPECT_EQ(pass().LastCount, 17);
}

TEST_F(BattlePassProgressTest, AGainAcrossTwoLevelsFillsTheFirstRowAndShowsItsClaimButton) {
    Page_BattlePassActivity* page = openWithGain(13, 25);
    ASSERT_TRUE(page && row(1));
    // The keys for level 1 are already earned, but its button waits until the bar has got there.
    EXPECT_FALSE(row(1)->Btn_FreeClaim->node().activeSelf());
    play(0.1 + 0.7 + 0.1);
    // The bar filled level 1 and moved on to level 2.
    EXPECT_EQ(textOf(page->Txt_AwardLevel.get()), "2");
    play(6.0);
    EXPECT_FALSE(page->IsProgressRunning());
    ASSERT_TRUE(row(1));
    EXPECT_TRUE(row(1)->Btn_FreeClaim->node().activeSelf());
    // Levels 0 and 1 take 20 of the 25 keys, leaving 5 of 10 for level 2.
    EXPECT_EQ(textOf(page->Txt_Progress.get()), "5/10");
    EXPECT_EQ(pass().LastCount, 25);
    EXPECT_EQ(gold(), 100);  // the animation grants nothing
}

TEST_F(BattlePassProgressTest, AGainIntoAFullSafeBoxEndsFinished) {
    buyPass();
    Page_BattlePassActivity* page = openWithGain(35, 100);
    ASSERT_TRUE(page);
    play(30.0);
    EXPECT_FALSE(page->IsProgressRunning());
    EXPECT_EQ(textOf(page->Txt_Progress.get()), "Finished");
    EXPECT_FLOAT_EQ(bar(), 1.0f);
    EXPECT_EQ(pass().LastCount, 100);
}

TEST_F(BattlePassProgressTest, ReleasedMidRunThePageKeepsTheOldCountAndLiftsItsBlock) {
    Page_BattlePassActivity* page = openWithGain(13, 25);
    ASSERT_TRUE(page);
    play(0.5);
    ASSERT_TRUE(page->IsBlocking());
    page->OnCloseBtnClick();
    // Far longer than the rest of the run, so a step that outlived the page would have changed the
    // count by now.
    play(8.0);
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    EXPECT_FALSE(windows->ExistWindow(Page_BattlePassActivity::kPageName));
    EXPECT_TRUE(windows->IsInteractEnable());
    EXPECT_EQ(pass().LastCount, 13);
    user->LoadUserData();
    EXPECT_EQ(pass().LastCount, 13);
}

}  // namespace battle_pass_progress_test
}  // namespace m3

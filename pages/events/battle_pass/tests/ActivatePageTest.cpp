/*
 * Opens the activation page over the city and follows its step counter from 0 to 3, by waiting and
 * by tapping. The page gets a callback that raises completions, so the tests can tell reaching the
 * last step from finishing once. They read the page pointer only while the window is open; after
 * closing they ask the window handler by name.
 */
#include "pages/events/battle_pass/Page_BattlePassActivityActivate.h"
#include "pages/events/battle_pass/tests/BattlePassFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>

namespace m3 {
namespace activate_page_test {

using events::Page_BattlePassActivity;
using events::Page_BattlePassActivityActivate;

class ActivatePageTest : public testkit::BattlePassFixture {
protected:
    Page_BattlePassActivityActivate* openActivate() {
        openCity();
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        // std::any gives back only the exact type it holds, so the lambda is wrapped in
        // std::function<void()> before it is stored.
        windows->ShowWindow(Page_BattlePassActivityActivate::kPageName,
                            {std::any(std::function<void()>([this] { ++completions; }))});
        for (int i = 0; i < 20 && !windows->ExistWindow(Page_BattlePassActivityActivate::kPageName); ++i)
            frames(1, 0.05);
        return windows->GetUIBase<Page_BattlePassActivityActivate>();
    }
    int completions = 0;
};

TEST_F(ActivatePageTest, TheFirstTwoStepsAdvanceAfterThreeSecondsThenTheTapIsAwaited) {
    returning(0);
    Page_BattlePassActivityActivate* page = openActivate();
    ASSERT_TRUE(page);
    EXPECT_EQ(textOf(page->Txt_Des.get()), "Puppy Pass unlocked!");
    // 3.3 s in, the step is still 0; 0.4 s later, at 3.7 s, it must be 1.
    play(0.5 + 2.8);
    EXPECT_EQ(page->ClickStep(), 0);
    play(0.4);
    EXPECT_EQ(page->ClickStep(), 1);
    EXPECT_TRUE(http->IsNeedShowBattlePassUnlockAni);
    play(3.1);
    EXPECT_EQ(page->ClickStep(), 2);
    EXPECT_EQ(textOf(page->Txt_Continue.get()), "Claim");
    // Ten seconds is over three times the earlier wait, so a timer still running would show here.
    play(10.0);
    EXPECT_EQ(page->ClickStep(), 2);
    EXPECT_EQ(completions, 0);
}

TEST_F(ActivatePageTest, TheThirdTapEndsOnceOpeningThePassPageOverTheCity) {
    returning(0);
    Page_BattlePassActivityActivate* page = openActivate();
    ASSERT_TRUE(page);
    play(0.6);
    tap(page->Btn_Continue);
    tap(page->Btn_Continue);
    EXPECT_EQ(page->ClickStep(), 2);
    // The last step and the taps that follow it during the closing animation.
    for (int i = 0; i < 4; ++i) tap(page->Btn_Continue);
    // Six taps in all, yet the count stops at 3.
    EXPECT_EQ(page->ClickStep(), 3);
    play(4.0);
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    EXPECT_FALSE(windows->ExistWindow(Page_BattlePassActivityActivate::kPageName));
    EXPECT_TRUE(windows->ExistWindow(Page_BattlePassActivity::kPageName));
    EXPECT_TRUE(windows->ExistWindow("Page_City"));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(windows->IsInteractEnable() || page == nullptr);
}

}  // namespace activate_page_test
}  // namespace m3

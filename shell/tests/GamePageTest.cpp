/*
 * Checks how pages behave when the window handler opens, stacks, queues and closes them, with time
 * advanced by hand through frames and play. The evidence comes from two places: the shared
 * journal, where pages leave lines of the form page:hook, and the live state of the handler, the
 * shade, the tips and the loading circle. Order matters within a test, because an open starts an
 * entry pop and a ReturnBack on an animated page starts an exit pop, so a check made before enough
 * time has been played sees the state in between. The later tests switch on the automatic queue
 * and raise or lower its gates.
 */
#include "shell/MyWindowHandler.h"
#include "shell/tests/ShellFixture.h"

#include "ui/framework/MyUIBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace m3 {
namespace game_page_test {

using ::testing::ElementsAre;

class GamePageTest : public test::ShellFixture {
protected:
    // Journal lines read page, colon, hook, so "Page_Plain:InitData" yields "InitData". The colon
    // is part of the prefix test, which keeps a page from also collecting lines of a page whose
    // name merely begins with its own.
    std::vector<std::string> heardBy(const std::string& page) const {
        std::vector<std::string> out;
        for (const std::string& line : test::shellJournal())
            if (line.starts_with(page + ":")) out.push_back(line.substr(page.size() + 1));
        return out;
    }
    // Gives nullptr when the window is not open or its object is already gone, so callers have to
    // assert the result before they read a transform.
    plat::Node* panel(const std::string& name) {
        ui::UIWindow* w = windows->GetWindow(name);
        return w && w->WindowObj.alive() ? w->WindowObj->find("Panel") : nullptr;
    }
};

TEST_F(GamePageTest, APageWithoutAnimationsHearsEntryCompleteInsideItsLoadBeforeInitData) {
    open("Page_Plain");
    EXPECT_THAT(heardBy("Page_Plain"), ElementsAre("OnAutoLoadedUIObj", "OnAllComeInAnimationComplete",
                                                   "OnLoadedUIObj", "InitData"));
}

TEST_F(GamePageTest, AnAnimatedPageHearsEntryCompleteOnceThePopHasRun) {
    open("Page_Pop");
    EXPECT_THAT(heardBy("Page_Pop"), ElementsAre("OnAutoLoadedUIObj", "OnLoadedUIObj", "InitData"));
    // The pop lasts 0.096 + 0.096 + 0.08 = 0.272 s, so 0.4 s leaves it finished with time to
    // spare.
    play(0.4);
    EXPECT_THAT(heardBy("Page_Pop"), ElementsAre("OnAutoLoadedUIObj", "OnLoadedUIObj", "InitData",
                                                 "OnAllComeInAnimationComplete"));
}

TEST_F(GamePageTest, ThePopGoesUpDownAndBackInItsThreeSteps) {
    open("Page_Pop");
    plat::Node* target = panel("Page_Pop");
    ASSERT_NE(target, nullptr);
    // 0.8 -> 0.812 -> 0.7896 -> 0.8, in 0.096 + 0.096 + 0.08 s: sampled every 4 ms.
    const double dt = 0.004;
    float highest = 0.8f, lowest = 0.8f;
    double highAt = -1, lowAt = -1, endAt = -1;
    // 150 samples of 4 ms cover 0.6 s, more than twice the length of the pop, so the final rest is
    // sampled too.
    for (int i = 0; i < 150; ++i) {
        frames(1, dt);
        const float s = target->transform().localScale().x;
        // Overwritten at each sample still away from 0.8, so after the loop endAt holds the last
        // moment of movement.
        if (std::abs(s - 0.8f) > 1e-5f) endAt = i * dt;
        // The strict comparison keeps the first sample that reaches the peak. The minimum below
        // works the same way.
        if (s > highest) highest = s, highAt = i * dt;
        if (s < lowest) lowest = s, lowAt = i * dt;
    }
    EXPECT_NEAR(highest, 0.812f, 0.0006f);
    EXPECT_NEAR(lowest, 0.7896f, 0.0012f);
    // Time differences are compared, not absolute times, and 0.009 s allows for about two samples
    // of error.
    EXPECT_NEAR(lowAt - highAt, 0.096, 0.009);
    EXPECT_NEAR(endAt - highAt, 0.096 + 0.08, 0.009);  // the pop began inside the load
    EXPECT_NEAR(target->transform().localScale().x, 0.8f, 1e-5f);
    EXPECT_FALSE(page<MyUIBase>("Page_Pop")->IsPopRunning());
}

TEST_F(GamePageTest, TheShadeSitsFiftyBelowThePageThatShowsIt) {
    open("Page_Shaded");
    const ui::UIWindow* w = windows->GetWindow("Page_Shaded");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->SortingOrder, 2100);
    EXPECT_TRUE(shade->IsShow());
    EXPECT_EQ(shade->SortingOrder(), 2050);
    EXPECT_THAT(shade->WindowNameList(), ElementsAre("Page_Shaded"));
}

TEST_F(GamePageTest, APageWithoutAShadeOverAShadedPageRemovesTheDimming) {
    open("Page_Shaded");
    play(0.3);
    open("Page_Pop");
    EXPECT_FALSE(shade->IsShow());
    EXPECT_TRUE(shade->WindowNameList().empty());
    // Closing it does not bring the shade back; the page below gets it again through Refocus.
    page<MyUIBase>("Page_Pop")->ReturnBack(1, {}, true, false, nullptr);
    play(0.4);
    EXPECT_THAT(stack(), ElementsAre("Page_Shaded"));
    // Whether the page below hears OnRefocus is left open here. The rule tested is that the shade
    // is up exactly when that hook was heard.
    const bool refocused =
        std::count(test::shellJournal().begin(), test::shellJournal().end(), "Page_Shaded:OnRefocus") > 0;
    EXPECT_EQ(shade->IsShow(), refocused);
}

TEST_F(GamePageTest, ReturnBackPlaysTheCallersExitOnlyThenClosesTheDepthAsked) {
    open("Page_Full");
    open("Page_Plain");
    open("Page_Shaded");
    play(0.4);
    auto* top = page<MyUIBase>("Page_Shaded");
    ASSERT_NE(top, nullptr);
    // Depth 2 takes Page_Shaded and Page_Plain off the stack and leaves Page_Full, although only
    // the top page plays an exit.
    top->ReturnBack(2, {}, true, false, nullptr);
    // The exit animations run first: nothing is closed yet.
    EXPECT_THAT(stack(), ElementsAre("Page_Full", "Page_Plain", "Page_Shaded"));
    EXPECT_TRUE(top->IsPopRunning());
    play(0.4);
    EXPECT_THAT(stack(), ElementsAre("Page_Full"));
    EXPECT_FALSE(shade->IsShow());
}

TEST_F(GamePageTest, APageReleasedDuringItsExitDropsTheCompletion) {
    open("Page_Plain");
    open("Page_Pop");
    play(0.4);
    page<MyUIBase>("Page_Pop")->ReturnBack(1, {}, true, false, nullptr);
    windows->ReturnBack(1);  // released while its exit pop runs
    EXPECT_THAT(stack(), ElementsAre("Page_Plain"));
    play(0.5);
    // The dropped completion would have closed the page below as well.
    EXPECT_THAT(stack(), ElementsAre("Page_Plain"));
}

TEST_F(GamePageTest, ThePageHooksLogTheirNameAndReachTheOverrides) {
    open("Page_Plain");
    open("Page_Full");  // hides the page below
    windows->ReturnBack(1);
    play(0.1);
    EXPECT_GE(countLogged("Page_Plain--"), 1u);
    const std::vector<std::string> heard = heardBy("Page_Plain");
    // The test accepts several hook names, since it asks only that the covered page heard of
    // losing its place and, below, of getting it back.
    const bool lostFocus = std::any_of(heard.begin(), heard.end(), [](const std::string& h) {
        return h == "OnHideAndLoseFocus" || h == "OnLoseFocus" || h == "OnHide";
    });
    const bool back = std::any_of(heard.begin(), heard.end(), [](const std::string& h) {
        return h == "OnReshow" || h == "OnRefocus" || h == "OnReshowAndRefocus" ||
               h == "OnRefocusAndNotReshow";
    });
    EXPECT_TRUE(lostFocus);
    EXPECT_TRUE(back);
}

// ---- The game's window handler ----

TEST_F(GamePageTest, TheGameWindowHandlerTakesTheFrameworksPlace) {
    ASSERT_NE(windows, nullptr);
    EXPECT_FALSE(windows->EnableAutoPopupWindow);
}

TEST_F(GamePageTest, ALockedPageIsRefusedWithTheNotice) {
    EXPECT_EQ(open("Page_Late"), nullptr);
    EXPECT_TRUE(tips->IsShow());
    EXPECT_EQ(countLogged("打开界面Page_Late失败，系统未解锁!!!"), 1u);
    tips->Close();
    test::PlayerTest* none = nullptr;
    (void)none;
    // Results for levels 1 to 3 are what unlocks the page: the same open call that gave nullptr
    // above now succeeds.
    for (std::int32_t id = 1; id <= 3; ++id)
        user->UpdateLevelData(id, 1000, 3, UserDataManager::ELevelType::Normal);
    EXPECT_NE(open("Page_Late"), nullptr);
}

TEST_F(GamePageTest, TheFourNoticesNameTheirPage) {
    auto& opened = listen("OPEN_WINDOW_COMPLETE");
    auto& focus = listen("FOCUS_WINDOW");
    auto& released = listen("RELEASE_WINDOW_COMPLETE");
    auto& all = listen("AUTO_POPUP_WINDOW_ALL_COMPLETE");
    open("Page_Plain");
    open("Page_Pop");
    // Releasing Page_Pop hands the focus back, which is why Page_Plain appears a second time in
    // the focus notices but not among the opened ones.
    windows->ReturnBack(1);
    frames(2);
    EXPECT_THAT(names(opened), ElementsAre("Page_Plain", "Page_Pop"));
    EXPECT_THAT(names(focus), ElementsAre("Page_Plain", "Page_Pop", "Page_Plain"));
    EXPECT_THAT(names(released), ElementsAre("Page_Pop"));
    EXPECT_TRUE(all.empty());
}

TEST_F(GamePageTest, QueuedPagesOpenByOrderOneAfterTheReleaseOfTheOther) {
    auto& opened = listen("OPEN_WINDOW_COMPLETE");
    auto& all = listen("AUTO_POPUP_WINDOW_ALL_COMPLETE");
    open("Page_Full");
    // Drops the notice of Page_Full, so anything heard from here on would come from the queue.
    opened.clear();
    // Queued as 5, 1, 0 but expected to open as 0, 1, 5, so the insertion order cannot pass for
    // the sorted one.
    for (const char* name : {"Page_Q5", "Page_Q1", "Page_Q0"}) {
        auto w = std::make_shared<ui::UIWindow>();
        w->WindowName = name;
        windows->AddAutoPopupWindow(w);
    }
    frames(3);
    EXPECT_TRUE(opened.empty()) << "the queue starts disabled";
    windows->EnableAutoPopupWindow = true;
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) {
        frames(3);
        ASSERT_EQ(windows->Windows().size(), 2u) << "one queued page at a time";
        order.push_back(windows->Windows().back()->WindowName);
        // Three more frames with the page still open show that the next one waits for the release
        // and not just for time to pass.
        frames(3);
        EXPECT_EQ(windows->Windows().size(), 2u);
        windows->ReturnBack(1);
    }
    frames(3);
    EXPECT_THAT(order, ElementsAre("Page_Q0", "Page_Q1", "Page_Q5"));
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(GamePageTest, TheQueueGoesOnAfterARefusedOrAlreadyOpenPage) {
    open("Page_Plain");
    windows->EnableAutoPopupWindow = true;
    for (const char* name : {"Page_Late", "Page_Plain", "Page_Q1"}) {  // locked, open, fine
        auto w = std::make_shared<ui::UIWindow>();
        w->WindowName = name;
        windows->AddAutoPopupWindow(w);
    }
    tips->HandleClose = {};
    // Bounded at 20 frames, so a queue stuck on the locked or the already open page fails the
    // check below instead of looping forever.
    for (int i = 0; i < 20 && !windows->ExistWindow("Page_Q1"); ++i) frames(1);
    EXPECT_TRUE(windows->ExistWindow("Page_Q1"));
    EXPECT_TRUE(windows->AutoPopupWindows().empty());
}

TEST_F(GamePageTest, TheQueueWaitsWhileALevelIsPlayed) {
    scenes->CurrentSceneType = ESceneType::BattleScene;
    windows->EnableAutoPopupWindow = true;
    auto w = std::make_shared<ui::UIWindow>();
    w->WindowName = "Page_Q1";
    windows->AddAutoPopupWindow(w);
    frames(5);
    EXPECT_FALSE(windows->ExistWindow("Page_Q1"));
    scenes->CurrentSceneType = ESceneType::CityScene;
    frames(5);
    EXPECT_TRUE(windows->ExistWindow("Page_Q1"));
}

TEST_F(GamePageTest, APageThatLoadsWithinHalfASecondNeverShowsTheBusyIndicator) {
    windows->ShowWindow("Page_Slow");
    bool everShown = false;
    for (int i = 0; i < 60 && (windows->IsLoadingWindow() || !windows->ExistWindow("Page_Slow")); ++i) {
        frames(1);
        everShown = everShown || (circle->IsShow() && circle->IsContentShown());
    }
    ASSERT_TRUE(windows->ExistWindow("Page_Slow"));
    // A further second is played after the load, so an indicator whose delay was not cancelled
    // would still come up and be caught.
    play(1.0);
    everShown = everShown || (circle->IsShow() && circle->IsContentShown());
    EXPECT_FALSE(everShown);
    EXPECT_FALSE(circle->IsShow());
}

}  // namespace game_page_test
}  // namespace m3

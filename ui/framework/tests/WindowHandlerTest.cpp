/*
 * Drives the window handler from request to release and checks the stack, visibility, focus,
 * sorting orders, hooks and input after each step. A request starts loading at once when the
 * handler is free, and otherwise waits in WillOpenWindows until a later frame. A loaded page goes
 * on top of the stack, and the pages below lose the focus or are hidden; ReturnBack closes from
 * the top and brings back what the closed pages had hidden. Tests that call ShowWindow or
 * SwitchWindow for a new page must run frames before it is on the stack.
 */
#include "ui/framework/WindowHandler.h"

#include "ui/framework/tests/PageFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::ui {
namespace window_handler_test {

using ::testing::ElementsAre;

class WindowHandlerTest : public test::PageFixture {};

TEST_F(WindowHandlerTest, PopupsStackAt2100And2200AndAFullScreenPageAt1100HidesThem) {
    open("Page_Base");
    ui::UIWindow* a = open("Page_PopupA");
    ui::UIWindow* b = open("Page_PopupB");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->SortingOrder, 2100);
    EXPECT_EQ(b->SortingOrder, 2200);
    EXPECT_EQ(b->WindowObj->getComponent<plat::Canvas>()->sortingOrder(), 2200);
    EXPECT_FALSE(shown("Page_PopupA"));  // same layer: hidden by the newer popup
    EXPECT_TRUE(shown("Page_Base"));
    // The full-screen page sorts at 1100, below the popup's 2200, so the popup has to be hidden or
    // it would be drawn over the new page.
    ui::UIWindow* full = open("Page_Full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->SortingOrder, 1100);
    EXPECT_FALSE(shown("Page_PopupB"));
    EXPECT_TRUE(shown("Page_Base"));  // scene base windows stay under a full-screen page
    EXPECT_THAT(stack(), ElementsAre("Page_Base", "Page_PopupA", "Page_PopupB", "Page_Full"));
    EXPECT_TRUE(full->IsFocusWindow);
    EXPECT_FALSE(b->IsFocusWindow);
    EXPECT_TRUE(inputEnabled());
}

TEST_F(WindowHandlerTest, HidingReshowingAndRefocusingRunTheirHooksInOrder) {
    open("Page_Full");
    open("Page_PopupA");
    // Page_Full stays visible, so it gets the "not hide" variant. Each specific hook is followed
    // by the general LoseFocus, and both run before the new page loads its objects.
    EXPECT_THAT(test::journal(),
                ElementsAre("Page_Full:DoLoadUIObj", "Page_Full:InitData", "Page_Full:LoseFocusAndNotHide",
                            "Page_Full:LoseFocus", "Page_PopupA:DoLoadUIObj", "Page_PopupA:InitData"));
    test::journal().clear();
    open("Page_PopupB");  // hides the popup under it, which is also the former top
    // Page_PopupA is reached twice, once as a page of the same layer to be hidden and once as the
    // former top, so LoseFocus runs two times. Code in that hook has to bear being repeated.
    EXPECT_THAT(test::journal(), ElementsAre("Page_PopupA:HideAndLoseFocus", "Page_PopupA:LoseFocus",
                                             "Page_PopupA:LoseFocusAndNotHide", "Page_PopupA:LoseFocus",
                                             "Page_PopupB:DoLoadUIObj", "Page_PopupB:InitData"));
    test::journal().clear();
    windows->ReturnBack(1);  // B had hidden A: A comes back with the focus
    // The returning page gets its focus and visibility back before the closed one is released, so
    // OnRelease of Page_PopupB runs with Page_PopupA already in front.
    EXPECT_THAT(test::journal(), ElementsAre("Page_PopupA:ReshowAndRefocus", "Page_PopupA:Refocus",
                                             "Page_PopupA:Reshow", "Page_PopupB:OnRelease"));
    EXPECT_TRUE(shown("Page_PopupA"));
    EXPECT_TRUE(windows->GetWindow("Page_PopupA")->IsFocusWindow);
    test::journal().clear();
    windows->ReturnBack(1);  // A hid nothing: the page under it is refocused only
    EXPECT_THAT(test::journal(),
                ElementsAre("Page_Full:RefocusAndNotReshow", "Page_Full:Refocus", "Page_PopupA:OnRelease"));
}

TEST_F(WindowHandlerTest, ClosingTwoWindowsAtOnceReshowsWhatTheLowerOneHid) {
    open("Page_PopupA");
    open("Page_PopupB");  // hides A
    open("Page_Full");    // hides B (A is already inactive)
    test::journal().clear();
    // Page_Full had hidden B, and B had hidden A. B is closing too, so it is not reshown on the
    // way; A, hidden by the lowest closed page, comes back. The releases then run from the top
    // down.
    windows->ReturnBack(2);
    EXPECT_THAT(stack(), ElementsAre("Page_PopupA"));
    EXPECT_TRUE(shown("Page_PopupA"));
    EXPECT_THAT(test::journal(),
                ElementsAre("Page_PopupA:ReshowAndRefocus", "Page_PopupA:Refocus", "Page_PopupA:Reshow",
                            "Page_Full:OnRelease", "Page_PopupB:OnRelease"));
}

TEST_F(WindowHandlerTest, ANewPopupAfterAClosedOneTakesItsOrderAgain) {
    open("Page_PopupA");
    open("Page_PopupB");
    windows->ReturnBack(1);
    // The order follows from the popups still open, not from a running counter: with A at 2100 and
    // B gone, the next one is 2200 again.
    EXPECT_EQ(open("Page_PopupC")->SortingOrder, 2200);
}

TEST_F(WindowHandlerTest, ADuplicateNameReturnsBackToTheOpenPageAndTellsTheSecondCaller) {
    open("Page_PopupA");
    open("Page_Full");
    int told = 0;
    plat::Node& owner = platform().scenes().activeScene().createRoot("Caller");
    const auto tell = WindowCallback::bind(owner, "told", [&] { ++told; });
    // Page_PopupA lies under Page_Full, so this request closes Page_Full instead of loading a
    // second copy. The page's argCount stays 0, so the two arguments passed here do not reach it.
    // No frame is run before the checks: the return and the callback both happen inside the call.
    windows->ShowWindow("Page_PopupA", {std::any(1), std::any(2)}, tell);
    EXPECT_THAT(stack(), ElementsAre("Page_PopupA"));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(
        dynamic_cast<test::JournalPage*>(windows->GetWindow("Page_PopupA")->TargetUIBase.get())->argCount,
        0u);
    // Asking again for the page in front closes nothing and still answers the caller.
    windows->ShowWindow("Page_PopupA", {}, tell);
    EXPECT_THAT(stack(), ElementsAre("Page_PopupA"));
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(logged("无效返回，返回界面和当前界面一致,targetWindow = Page_PopupA"));
}

TEST_F(WindowHandlerTest, APageStillLoadingOrQueuedIsNotOpenedTwice) {
    int told = 0;
    plat::Node& owner = platform().scenes().activeScene().createRoot("Caller");
    const auto tell = WindowCallback::bind(owner, "told", [&] { ++told; });
    windows->ShowWindow("Page_PopupA", {}, tell);  // loading
    windows->ShowWindow("Page_PopupA", {}, tell);  // the same page: joins the load
    windows->ShowWindow("Page_PopupB", {}, tell);  // queued
    windows->ShowWindow("Page_PopupB", {}, tell);  // the same queued page: joins it
    // Only Page_PopupB is waiting, since Page_PopupA is already loading. Joined requests keep
    // their own callbacks, which is why told ends at 4 for two pages.
    EXPECT_EQ(windows->WillOpenWindows().size(), 1u);
    runUntil([&] { return !windows->IsLoadingWindow() && windows->WillOpenWindows().empty(); }, 20);
    EXPECT_THAT(stack(), ElementsAre("Page_PopupA", "Page_PopupB"));
    EXPECT_EQ(told, 4);
}

TEST_F(WindowHandlerTest, TheQueueOpensOnePageAFrameWhereTheSceneAllowsIt) {
    scenes->IsLoadingScene = true;
    scenes->LoadingState = ESceneLoadingState::LoadScene;
    // The scene limit sits on the entry and holds in the queue even though the second argument of
    // SwitchWindow is false. This entry is queued first, to show that one that cannot open yet
    // does not hold up those behind it.
    auto battleOnly = std::make_shared<UIWindow>();
    battleOnly->WindowName = "Page_PopupA";
    battleOnly->LoadScene = ESceneType::BattleScene;
    windows->SwitchWindow(battleOnly, false);
    for (const char* name : {"Page_PopupB", "Page_PopupC", "Page_Full"}) windows->ShowWindow(name);
    frames(3);
    EXPECT_TRUE(stack().empty());  // a scene is loading, short of its page step
    EXPECT_EQ(windows->WillOpenWindows().size(), 4u);
    scenes->LoadingState = ESceneLoadingState::LoadSceneWindow;
    std::vector<std::size_t> sizes;
    for (int i = 0; i < 12; ++i) {
        frames(1);
        // A page being loaded counts as one, so its move from loading to open leaves the sum
        // unchanged and only a new start raises it. Two starts in one frame would show as a jump
        // of 2.
        sizes.push_back(windows->Windows().size() + (windows->IsLoadingWindow() ? 1 : 0));
    }
    EXPECT_THAT(stack(), ElementsAre("Page_PopupB", "Page_PopupC", "Page_Full"));
    // Never two loads at once, and one start per frame at most.
    for (std::size_t i = 1; i < sizes.size(); ++i) EXPECT_LE(sizes[i], sizes[i - 1] + 1);
    ASSERT_EQ(windows->WillOpenWindows().size(), 1u);  // the battle-only page keeps its place
    // The waiting entry needs no new request: once the current scene matches its LoadScene, the
    // queue opens it within the next frames.
    scenes->CurrentSceneType = ESceneType::BattleScene;
    frames(4);
    EXPECT_EQ(stack().back(), "Page_PopupA");
}

TEST_F(WindowHandlerTest, CustomArgumentsCopyOnlyTheValuesTheOpenerSet) {
    for (bool custom : {false, true}) {
        SCOPED_TRACE(custom);
        // Empties the stack between passes. With Page_PopupA still open, the second request would
        // merely return to it and copy nothing.
        windows->ReturnBack(1000, {}, false, true);
        auto entry = std::make_shared<UIWindow>();
        entry->WindowName = "Page_PopupA";
        entry->IsCallSystemBack = true;
        entry->ShadeAlpha = 0.5f;
        entry->ShadeInTime = 0.0f;                  // unset: keeps the page's
        entry->IsHideSameWindowTypeWindow = false;  // false never clears the page's value
        entry->LoadScene = ESceneType::StartScene;  // the start scene alone counts as unset
        windows->SwitchWindow(entry, custom);
        runUntil([&] { return !windows->IsLoadingWindow(); }, 20);
        UIBase* page = windows->GetCurrentUIManager();
        ASSERT_NE(page, nullptr);
        // With custom false the page keeps its own values, such as a ShadeAlpha of 0.85. With
        // custom true the flag and the 0.5 are copied, while the three values that count as unset
        // change nothing.
        EXPECT_EQ(page->IsCallSystemBack, custom);
        EXPECT_FLOAT_EQ(page->ShadeAlpha, custom ? 0.5f : 0.85f);
        EXPECT_FLOAT_EQ(page->ShadeInTime, 0.096f);
        EXPECT_TRUE(page->IsHideSameWindowTypeWindow);
        EXPECT_EQ(page->LoadScene, ESceneType::All);
    }
}

TEST_F(WindowHandlerTest, ReturnBackDepthErrorsCloseWhatThePolicyAllows) {
    struct Case {
        const char* name;
        int open;
        int depth;
        bool allowNoWindow;
        std::size_t left;
        std::vector<std::string> logged;
    };
    // Without allowNoWindow the last page is kept: depth 3 on three pages closes two, and depth 1
    // on a single page closes none. With it, a depth far beyond the stack simply closes
    // everything. Zero and negative depths are refused.
    const Case cases[] = {
        {"depth 0", 3, 0, false, 3, {"返回深度错误,depth = 0"}},
        {"negative depth", 3, -2, false, 3, {"返回深度错误,depth = -2"}},
        {"empty stack", 0, 1, false, 0, {"返回深度提醒,depth = 1,_uiWindows里已经没有窗口!!!"}},
        {"the whole stack of three", 3, 3, false, 1, {"如果返回3层，将没有界面", "容错处理,返回到第一层"}},
        {"one window", 1, 1, false, 1, {"如果返回1层，将没有界面", "只有一层，无法返回"}},
        {"everything allowed", 3, 2147483647, true, 0, {"depth = 2147483647,销毁所有界面!!!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows->ReturnBack(1000, {}, false, true);
        // Page_Full is opened first, so it is the page that remains when three are cut to one. A
        // row's open count may not exceed the length of this array.
        const char* names[] = {"Page_Full", "Page_PopupA", "Page_PopupB"};
        for (int i = 0; i < c.open; ++i) open(names[i]);
        clearLog();
        test::journal().clear();
        int finished = 0;
        plat::Node& owner = platform().scenes().activeScene().createRoot("Caller");
        windows->ReturnBack(c.depth, WindowCallback::bind(owner, "done", [&] { ++finished; }), true,
                            c.allowNoWindow);
        EXPECT_EQ(windows->Windows().size(), c.left);
        for (const std::string& line : c.logged) EXPECT_TRUE(logged(line)) << line;
        // The callback runs only if something was closed: once for three pages cut to one, but not
        // for a refused depth or the single page that is kept.
        EXPECT_EQ(finished, c.left < static_cast<std::size_t>(c.open) ? 1 : 0);
        if (c.left == 1 && c.open == 3) {
            EXPECT_TRUE(windows->Windows()[0]->IsFocusWindow);
        }
        // When the whole stack goes, no page may be reshown on the way, since each would be
        // released right after. Searching for "Reshow" also catches the combined hooks.
        if (c.left == 0) {
            for (const std::string& line : test::journal())
                EXPECT_EQ(line.find("Reshow"), std::string::npos) << line;
        }
    }
}

TEST_F(WindowHandlerTest, ReturnBackByNameGoesToTheUppermostOfThatName) {
    open("Page_PopupA");
    open("Page_Full");
    open("Page_PopupB");
    // The named page itself stays and only those above it close. An unknown name is logged and
    // leaves the stack as it was.
    windows->ReturnBack(std::string("Page_Full"));
    EXPECT_THAT(stack(), ElementsAre("Page_PopupA", "Page_Full"));
    windows->ReturnBack(std::string("Page_Missing"));
    EXPECT_TRUE(logged("ReturnBack错误!!!没有打开的界面Page_Missing"));
    EXPECT_THAT(stack(), ElementsAre("Page_PopupA", "Page_Full"));
}

TEST_F(WindowHandlerTest, AReleasedWindowStaysOneFrameOffScreenThenGoes) {
    open("Page_PopupA");
    ui::UIWindow* late = open("Page_Late");  // answers the back key
    // Both references are taken before the page closes, because late points to a stack entry that
    // is gone afterwards. They can then be asked whether the node and the page are still alive.
    const plat::Ref<plat::Node> obj = late->WindowObj;
    const plat::Ref<UIBase> page = late->TargetUIBase;
    // Pressing and releasing are separate steps here, so the test can stop after the one frame
    // that handles the key. The node is then still alive, moved aside to x = 10000, and it goes in
    // the frame after.
    runner.input().keyDown(plat::Key::Escape);
    frames(1);  // the back key returns back inside this frame
    EXPECT_THAT(stack(), ElementsAre("Page_PopupA"));
    ASSERT_TRUE(obj.alive());
    EXPECT_FLOAT_EQ(obj->transform().localPosition().x, 10000.0f);
    EXPECT_FALSE(page.alive());  // the page component goes at once
    runner.input().keyUp(plat::Key::Escape);
    frames(1);
    EXPECT_FALSE(obj.alive());
}

TEST_F(WindowHandlerTest, FailedLoadsLeaveTheHandlerIdleInputOnAndTheEntryOffTheStack) {
    open("Page_PopupA");
    struct Case {
        const char* name;
        bool async;
        const char* logged;
    };
    const Case cases[] = {
        {"Page_NoClass", true, "界面加载失败,脚本Page_NoClass不存在"},  // template, no class
        {"Page_NoClass", false, "界面加载失败,脚本Page_NoClass不存在"},
        {"Page_NoTemplate", true, "Page_NoTemplate 界面模板加载失败"},  // class, no template
        {"Page_Unknown", true, "Page_Unknown 界面模板加载失败"},        // neither
        {"Page_Unknown", false, "LoadGameObject error,Page_Unknown is not exist!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.async ? " async" : " sync"));
        clearLog();
        auto entry = std::make_shared<UIWindow>();
        entry->WindowName = c.name;
        // IsAsyncLoad on the entry picks the load path, so Page_NoClass and Page_Unknown go
        // through both. A page with neither template nor class is reported for its template.
        entry->IsAsyncLoad = c.async;
        windows->SwitchWindow(entry, false);
        runUntil([&] { return !windows->IsLoadingWindow(); }, 20);
        EXPECT_FALSE(windows->IsLoadingWindow());
        EXPECT_TRUE(inputEnabled());
        EXPECT_THAT(stack(), ElementsAre("Page_PopupA"));
        // Starting a load takes the focus from the page on top, so a failed load has to give it
        // back or no page would answer input.
        EXPECT_TRUE(windows->GetWindow("Page_PopupA")->IsFocusWindow);  // focus back on the top
        EXPECT_TRUE(logged(c.logged));
    }
    // The handler still opens pages afterwards.
    EXPECT_NE(open("Page_PopupB"), nullptr);
}

TEST_F(WindowHandlerTest, ALoadThatTimesOutEndsAsFailedAndALateTemplateIsNotOpened) {
    windows->SetLoadTimeoutWatch(true);
    // 200 frames of 0.25 s make 50 s. The first 31 s pass the time-out while the load still runs;
    // the next 30 s reach 61 s, past the template's arrival, and the stack must still be empty.
    resources->Assets().setAsyncFrames(200);  // the load outlasts the 30 s time-out at 0.25 s frames
    windows->ShowWindow("Page_PopupA");
    EXPECT_FALSE(inputEnabled());
    seconds(31);
    EXPECT_TRUE(logged("Load window:Page_PopupA resources timeout"));
    EXPECT_FALSE(windows->IsLoadingWindow());
    EXPECT_TRUE(inputEnabled());
    seconds(30);
    EXPECT_TRUE(stack().empty());
}

TEST_F(WindowHandlerTest, BadNamesAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        const char* logged;
    };
    // A name has to begin with "Page_", in that exact case. The check comes before loading and
    // queueing, so a refused name leaves neither a load nor a waiting entry.
    const Case cases[] = {{"", "跳转窗口名字不能为空"},
                          {"page_PopupA", "窗口名字不合法:page_PopupA"},
                          {"PopupA", "窗口名字不合法:PopupA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows->ShowWindow(c.name);
        EXPECT_TRUE(logged(c.logged));
        EXPECT_FALSE(windows->IsLoadingWindow());
        EXPECT_TRUE(windows->WillOpenWindows().empty());
    }
    windows->SwitchWindow(nullptr, false);
    EXPECT_TRUE(logged("界面跳转失败,window为空!"));
}

TEST_F(WindowHandlerTest, BlockInteractIsASwitchTheLastCallWins) {
    struct Case {
        std::vector<bool> calls;
        bool enabled;
    };
    // There is no counting: {true, true, false} ends enabled although input was blocked twice and
    // freed once, and {false, true} ends blocked, as an early false is not saved up.
    const Case cases[] = {
        {{true}, false}, {{true, true, false}, true}, {{false, true}, false}, {{true, false, true}, false}};
    for (const Case& c : cases) {
        for (bool call : c.calls) windows->BlockInteract(call);
        EXPECT_EQ(windows->IsInteractEnable(), c.enabled);
        EXPECT_EQ(inputEnabled(), c.enabled);
    }
    // The last row leaves input blocked, so it is freed again before the test ends.
    windows->BlockInteract(false);
}

TEST_F(WindowHandlerTest, AnAsyncPageLoadsItsCacheAssetsInItsGroupAndBindsItsViews) {
    test::LatePage* page = nullptr;
    ASSERT_NE(open("Page_Late"), nullptr);
    page = windows->GetUIBase<test::LatePage>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Btn_Close.alive());
    // The lookup by name and the bound view must lead to the same node.
    EXPECT_EQ(page->GetGameObjectByName("Btn_Close"), page->Btn_Close.get());
    windows->ReturnBack(1, {}, true, true);
    EXPECT_FALSE(page->Btn_Close.alive());
}
TEST_F(WindowHandlerTest, AButtonTapThatOpensAPageBlocksInputInsideTheTap) {
    ui::UIWindow* a = open("Page_PopupA");
    plat::Node* close = a->WindowObj->find("Btn_Close");
    ASSERT_NE(close, nullptr);
    auto& button = close->addComponent<plat::Button>();
    // ShowWindow runs while the tap is still being handled, and starting a load switches input
    // off. The page must open all the same, and input must be on again once it has.
    button.onClick().add(
        plat::Delegate<>::bind(button, "open", [this] { windows->ShowWindow("Page_PopupB"); }));
    frames(1);
    runner.input().tap(plat::screenRectOf(platform(), *close).center());
    runUntil([&] { return windows->ExistWindow("Page_PopupB"); }, 20);
    EXPECT_THAT(stack(), ElementsAre("Page_PopupA", "Page_PopupB"));
    EXPECT_TRUE(inputEnabled());
}

TEST_F(WindowHandlerTest, TheOpenersPolicyHidesOrClosesTheFormerWindows) {
    struct Case {
        const char* name;
        void (*policy)(UIWindow&);
        std::vector<std::string> stackAfter;
        std::vector<std::string> shownAfter;
        std::vector<std::string> heard;  // hooks of the former windows, in order
    };
    // Hiding all reaches Page_Base too, which a full-screen page alone leaves visible; without the
    // focus it gets a plain Hide. Closing only the last page makes Page_Base the former top, so it
    // then loses the focus itself. Closing all releases from the top down with no focus hooks in
    // between.
    const Case cases[] = {
        {"hide the last one",
         [](UIWindow& w) { w.IsHideLastOneFormerWindow = true; },
         {"Page_Base", "Page_Full", "Page_PopupC"},
         {"Page_Base", "Page_PopupC"},
         {"Page_Full:HideAndLoseFocus", "Page_Full:LoseFocus"}},
        {"hide all",
         [](UIWindow& w) { w.IsHideAllFormerWindow = true; },
         {"Page_Base", "Page_Full", "Page_PopupC"},
         {"Page_PopupC"},
         {"Page_Base:Hide", "Page_Full:HideAndLoseFocus", "Page_Full:LoseFocus"}},
        {"close the last one",
         [](UIWindow& w) { w.IsDestroyLastOneFormerWindow = true; },
         {"Page_Base", "Page_PopupC"},
         {"Page_Base", "Page_PopupC"},
         {"Page_Full:OnRelease", "Page_Base:LoseFocusAndNotHide", "Page_Base:LoseFocus"}},
        {"close all",
         [](UIWindow& w) { w.IsDestroyAllFormerWindow = true; },
         {"Page_PopupC"},
         {"Page_PopupC"},
         {"Page_Full:OnRelease", "Page_Base:OnRelease"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows->ReturnBack(1000, {}, false, true);
        // A released window's node lives on for a frame, so these frames let the previous row's
        // objects disappear before the pages are opened again.
        frames(2);
        open("Page_Base");
        open("Page_Full");
        test::journal().clear();
        auto entry = std::make_shared<UIWindow>();
        entry->WindowName = "Page_PopupC";
        c.policy(*entry);
        windows->SwitchWindow(entry, false);
        runUntil([&] { return !windows->IsLoadingWindow(); }, 20);
        EXPECT_EQ(stack(), c.stackAfter);
        std::vector<std::string> shownNow;
        for (const std::string& name : stack()) {
            if (shown(name)) shownNow.push_back(name);
        }
        EXPECT_EQ(shownNow, c.shownAfter);
        std::vector<std::string> former;
        for (const std::string& line : test::journal()) {
            // Drops the new page's own lines: rfind with position 0 finds the prefix only at the
            // very start of a line.
            if (line.rfind("Page_PopupC", 0) != 0) former.push_back(line);
        }
        EXPECT_EQ(former, c.heard);
    }
}

TEST_F(WindowHandlerTest, TheQueueCanBeThinnedOrEmptied) {
    windows->ShowWindow("Page_PopupA");  // loading
    for (const char* name : {"Page_PopupB", "Page_PopupC", "Page_Full"}) windows->ShowWindow(name);
    // Page_PopupC is taken from the middle of the queue and the rest keep their order. Removing a
    // name that is not queued does nothing.
    windows->RemoveWillOpenWindow("Page_PopupC");
    windows->RemoveWillOpenWindow("Page_Missing");
    ASSERT_EQ(windows->WillOpenWindows().size(), 2u);
    EXPECT_EQ(windows->WillOpenWindows()[0]->WindowName, "Page_PopupB");
    // Clearing affects waiting entries only; Page_PopupA was already loading and still opens.
    windows->ClearWillOpenWindows();
    frames(10);
    EXPECT_THAT(stack(), ElementsAre("Page_PopupA"));
}

TEST_F(WindowHandlerTest, AnObjectSortedAboveALayerGetsACanvasAtTheNextStep) {
    open("Page_PopupA");
    plat::Node& effect = platform().scenes().activeScene().createRoot("Fx");
    // The object goes 100 above the highest window of the layer: 2100 for Page_PopupA gives 2200.
    // With no window open in the Tips layer, its base of 7000 is used and gives 7100. A null
    // object is logged and returns 0.
    EXPECT_EQ(windows->SetMaximumSortingOrder(EWindowType::Popup, &effect), 2200);
    ASSERT_NE(effect.getComponent<plat::Canvas>(), nullptr);
    EXPECT_EQ(effect.getComponent<plat::Canvas>()->sortingOrder(), 2200);
    EXPECT_EQ(windows->SetMaximumSortingOrder(EWindowType::Tips, &effect), 7100);
    EXPECT_EQ(windows->SetMaximumSortingOrder(EWindowType::Tips, nullptr), 0);
    EXPECT_TRUE(logged("SetMaximumSortingOrder 失败，window 不能为 null！！！"));
}

}  // namespace window_handler_test
}  // namespace m3::ui

/*
 * Checks the permanent overlays, which are shown and hidden in place rather than opened as pages
 * on the window stack. The fixture builds three on their own root nodes, registers them with
 * windows->Permanents() and leaves them hidden, so a test shows just the ones it needs. The tests
 * then follow what a shown overlay does to sorting, the back key, scene changes and the queue of
 * waiting pages. The last test stands apart and covers the chaining of Sort comparers.
 */
#include "ui/framework/SingletonWindow.h"

#include "ui/framework/tests/PageFixture.h"

#include "platform/anim/Tweens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::ui {
namespace singleton_window_test {

using ::testing::ElementsAre;

// The three kinds of overlay the back key tells apart.
class TipsOverlay : public SingletonWindow<TipsOverlay> {
public:
    EWindowType WindowType() const override { return EWindowType::Tips; }
    // This overlay both answers and blocks the back key, so the key closes it. CircleLoading only
    // blocks, so there the key is used up and nothing closes.
    bool IsCallSystemBack() const override { return true; }
    bool IsBlockSystemBack() const override { return true; }
};
class CircleLoading : public SingletonWindow<CircleLoading> {
public:
    EWindowType WindowType() const override { return EWindowType::Internet; }
    bool IsBlockSystemBack() const override { return true; }
};
class CheatPanel : public SingletonWindow<CheatPanel> {
public:
    EWindowType WindowType() const override { return EWindowType::GoldenFinger; }
    bool IsCloseWhenChangeScene() const override { return false; }
    bool IsBlockOpenWindow() const override { return blocks; }
    bool blocks = false;
};

class SingletonWindowTest : public test::PageFixture {
protected:
    // Deactivating the node last leaves the overlay registered but hidden. The members below call
    // this from their initializers, which run during construction, before SetUp, so platform(), an
    // active scene and windows must exist by then.
    template <class T>
    T& overlay(const char* name) {
        plat::Node& node = platform().scenes().activeScene().createRoot(name);
        T& o = node.addComponent<T>();
        windows->Permanents().Add(o);
        node.setActive(false);
        return o;
    }
    TipsOverlay& tips = overlay<TipsOverlay>("Permanent_Tips");
    CircleLoading& circle = overlay<CircleLoading>("Permanent_CircleLoading");
    CheatPanel& cheat = overlay<CheatPanel>("Permanent_GoldenFinger");
};

TEST_F(SingletonWindowTest, AnOverlaySitsAtItsLayerBaseOrAtTheTopPageOfItsLayer) {
    tips.Show();
    EXPECT_EQ(tips.SortingOrder(), 7000);
    EXPECT_EQ(tips.node().getComponent<plat::Canvas>()->sortingOrder(), 7000);
    circle.Show();
    EXPECT_EQ(circle.SortingOrder(), 9000);
    open("Page_PopupA");
    auto* popup = windows->GetWindow("Page_PopupA");
    EXPECT_EQ(windows->GetMaximumSortingOrder(EWindowType::Popup), popup->SortingOrder);
}

TEST_F(SingletonWindowTest, TheBackKeyGoesToAnAnsweringOverlayElseIsSwallowedElseReachesTheTopPage) {
    open("Page_PopupA");
    open("Page_Late");  // answers the back key
    struct Case {
        const char* name;
        bool tipsShown, circleShown;
        std::vector<std::string> stackAfter;
        bool tipsShownAfter;
    };
    // Rows share one stack and run in order: Page_Late has to survive the first two for the third
    // to close it.
    const Case cases[] = {
        {"the tips overlay answers and closes", true, true, {"Page_PopupA", "Page_Late"}, false},
        {"the loading indicator swallows it", false, true, {"Page_PopupA", "Page_Late"}, false},
        {"the top page closes", false, false, {"Page_PopupA"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tipsShown) tips.Show();
        if (c.circleShown) circle.Show();
        runner.input().key(plat::Key::Escape);
        frames(2);
        std::vector<std::string> names;
        for (const auto& w : windows->Windows()) names.push_back(w->WindowName);
        EXPECT_EQ(names, c.stackAfter);
        EXPECT_EQ(tips.IsShow(), c.tipsShownAfter);
        circle.Close();
    }
}

TEST_F(SingletonWindowTest, ClosingAHiddenOverlayKeepsItsCallbackAndACallbackMaySetTheNext) {
    int closed = 0;
    tips.HandleClose = [&] { ++closed; };
    tips.Close();
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(static_cast<bool>(tips.HandleClose));
    tips.Show();
    // The handler replaces itself while it runs. The first close adds 1 and the second runs the
    // replacement, giving 11; a Close that cleared HandleClose after the call would lose the
    // replacement and stay at 1.
    tips.HandleClose = [&] {
        ++closed;
        tips.HandleClose = [&] { closed += 10; };
    };
    tips.Close();
    EXPECT_EQ(closed, 1);
    tips.Show();
    tips.Close();
    EXPECT_EQ(closed, 11);
}

TEST_F(SingletonWindowTest, ASecondInstanceIsReportedAndLeftUnregistered) {
    tips.node().setActive(true);
    EXPECT_EQ(TipsOverlay::instance(), &tips);
    platform().scenes().activeScene().createRoot("Second").addComponent<TipsOverlay>();
    EXPECT_TRUE(logged("已经存在相同的单例脚本！"));
    EXPECT_EQ(TipsOverlay::instance(), &tips);
}

TEST_F(SingletonWindowTest, ASceneChangeClosesEveryOverlayButTheCheatPanel) {
    tips.Show();
    circle.Show();
    cheat.Show();
    windows->Permanents().CloseOnSceneChange();
    EXPECT_FALSE(tips.IsShow());
    EXPECT_FALSE(circle.IsShow());
    EXPECT_TRUE(cheat.IsShow());
}

TEST_F(SingletonWindowTest, AShownOverlayThatBlocksOpeningHoldsTheQueue) {
    // blocks stays true to the end, so it is Close that releases the queue: a hidden overlay holds
    // nothing back.
    cheat.blocks = true;
    cheat.Show();
    windows->ShowWindow("Page_PopupA");
    frames(5);
    EXPECT_TRUE(windows->Windows().empty());
    cheat.Close();
    frames(5);
    EXPECT_EQ(windows->Windows().size(), 1u);
}

TEST_F(SingletonWindowTest, ThePopScalesUpDownAndBackInTheirTimes) {
    tips.node().setActive(true);
    tips.node().transform().setLocalScale({2.0f, 2.0f, 2.0f});
    bool done = false;
    tips.PlayAnimation(true, [&] { done = true; });
    const auto x = [&] { return tips.node().transform().localScale().x; };
    // From a start scale of 2, the samples fall at 0.096 s (1.5% above), 0.192 s (1.3% below) and
    // 0.272 s, back at 2 with the callback run.
    frames(6, 0.016);  // 0.096 s
    EXPECT_NEAR(x(), 2.03f, 1e-3f);
    frames(6, 0.016);
    EXPECT_NEAR(x(), 1.974f, 1e-3f);
    frames(5, 0.016);
    EXPECT_NEAR(x(), 2.0f, 1e-3f);
    EXPECT_TRUE(done);
    bool direct = false;
    tips.PlayAnimation(false, [&] { direct = true; });  // no out-animation: at once
    EXPECT_TRUE(direct);
}

TEST(SortTest, ComparersChainAndNoneMeansEqual) {
    struct Member {
        int level;
        std::string name;
    };
    // The first comparer that gives a non-zero result decides. Levels 3 and 3 tie, so the names
    // are compared; levels 4 and 3 give 1, and the names no longer count.
    const auto sort =
        Sort<Member>::By({[](const Member& a, const Member& b) { return a.level - b.level; },
                          [](const Member& a, const Member& b) { return a.name.compare(b.name); }});
    EXPECT_LT(sort.Compare({3, "ann"}, {3, "bob"}), 0);
    EXPECT_GT(sort.Compare({4, "ann"}, {3, "bob"}), 0);
    EXPECT_EQ(Sort<Member>::By({}).Compare({1, "a"}, {2, "b"}), 0);
}

}  // namespace singleton_window_test
}  // namespace m3::ui

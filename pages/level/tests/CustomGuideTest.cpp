// The pointer overlay of feature pages: hand and tip placed from the target, the target and lit
// objects raised above the dimming and lowered again, the ways to close it, and the manager.

#include "pages/level/CustomGuideLayout.h"
#include "pages/level/CustomGuideManager.h"
#include "pages/level/Page_CustomGuide.h"
#include "pages/level/tests/BannerFixture.h"
#include "pages/level/tests/LevelServicesKit.h"

#include "platform/scene/Node.h"
#include "platform/testkit/UiTestKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace m3 {
namespace custom_guide_test {

using plat::Vec3;

class CustomGuideTest : public testkit::BannerFixture {
protected:
    CustomGuideTest() : BannerFixture({}, guideFiles()) {
        manager = &platform()
                       .scenes()
                       .activeScene()
                       .createRoot("CustomGuideManager")
                       .addComponent<CustomGuideManager>();
        frames(1);
    }
    static std::vector<File> guideFiles() {
        const std::filesystem::path assets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
        // The hand comes with the fixture's bundle.
        return {{"ui/Page_CustomGuide.tmpl.json",
                 testkit::readAll(assets / "ui/templates/Page_CustomGuide.tmpl.json")}};
    }

    // A tappable square on the page under the overlay; each tap counts.
    plat::Node& widget(const std::string& name, plat::Vec2 at) {
        plat::Node& made = nodeOf("Page_TestBase", "")->createChild(name);
        plat::RectTransform& rect = made.addComponent<plat::RectTransform>();
        rect.setAnchoredPosition(at);
        rect.setSizeDelta({160, 160});
        made.addComponent<plat::Image>();
        made.addComponent<plat::Button>().onClick().add(
            plat::Delegate<>::bind(made, "count", [this, name] { taps.push_back(name); }));
        return made;
    }
    CustomGuideData guide(const std::string& id, plat::Node* target) {
        CustomGuideData data;
        data.Id = id;
        if (target) data.SelectGo = plat::Ref<plat::Node>(*target);
        data.Complete = [this, id] { completed.push_back(id); };
        return data;
    }
    Page_CustomGuide* show(CustomGuideData data) {
        manager->ShowCustomGuide(std::move(data));
        if (!waitOpen(CustomGuideManager::PAGE)) return nullptr;
        play(0.3);
        return page<Page_CustomGuide>(CustomGuideManager::PAGE);
    }
    bool guideOpen() const { return windows->ExistWindow(CustomGuideManager::PAGE); }
    static int orderOf(plat::Node* n) {
        const plat::Canvas* canvas = n ? n->getComponent<plat::Canvas>() : nullptr;
        return canvas && canvas->overrideSorting() ? canvas->sortingOrder() : -1;
    }
    static std::string pathOf(const plat::Node& n) {
        return n.parent() ? pathOf(*n.parent()) + "/" + n.name() : n.name();
    }
    void clickAt(const plat::Node& n) { ASSERT_TRUE(plat::UiTestKit::click(runner, pathOf(n))); }

    testkit::ScopedLevelServices services_;
    CustomGuideManager* manager = nullptr;
    std::vector<std::string> completed;
    std::vector<std::string> taps;
};

// The hand 100 right of the target turned 270° for Left; target and lit objects raised above the
// page (lit 5, target 6, hand and tip 7), the full-screen button hidden; the raised target still
// takes its tap while the dimming swallows taps elsewhere; its own handler closes the guide.
TEST_F(CustomGuideTest, ATargetIsPointedAtRaisedAndClosesTheGuide) {
    EXPECT_FALSE(manager->HaveGuideUI());
    EXPECT_EQ(manager->GetSortingOrder(), 0);
    plat::Node& target = widget("Target", {200, -300});
    plat::Node& lit = widget("Lit", {-250, 400});
    plat::Node& under = widget("Under", {-250, -600});
    target.getComponent<plat::Button>()->onClick().add(
        plat::Delegate<>::bind(target, "close", [this] { manager->CloseCustomGuide("g1"); }));
    CustomGuideData data = guide("g1", &target);
    data.LightGoList = {plat::Ref<plat::Node>(lit)};
    data.Tips = "Tap the box";
    data.ArrowDir = ECustomGuideDataArrowDir::Left;
    data.ArrowPos = {100, 0, 0};
    data.DialogPos = {0, 250, 0};
    Page_CustomGuide* page = show(std::move(data));
    ASSERT_NE(page, nullptr);

    ASSERT_TRUE(manager->HaveGuideUI());
    EXPECT_EQ(manager->GetSortingOrder(), page->SortingOrder);
    EXPECT_GT(page->SortingOrder, 0);
    const Vec3 pos = guideview::LocalOf(*page->Tran_Pos);
    const Vec3 targetWorld = guideview::WorldOf(target);
    const Vec3 posWorld = guideview::WorldOf(*page->Tran_Pos);
    EXPECT_NEAR(posWorld.x, targetWorld.x, 0.01f);
    EXPECT_NEAR(posWorld.y, targetWorld.y, 0.01f);
    const Vec3 hand = guideview::LocalOf(*page->Tran_Arrow);
    EXPECT_NEAR(hand.x, pos.x + 100, 0.01f);
    EXPECT_NEAR(hand.y, pos.y, 0.01f);
    EXPECT_TRUE(page->Tran_Arrow->activeInHierarchy());
    EXPECT_EQ(page->Tran_Arrow->transform().localRotation(), plat::Quat::fromEuler({0, 0, 270}));
    EXPECT_NEAR(guideview::LocalOf(*page->Tran_DialogContent).y, pos.y + 250, 0.01f);
    EXPECT_TRUE(page->Tran_DialogContent->activeInHierarchy());
    EXPECT_EQ(page->Txt_Des->text(), "Tap the box");
    EXPECT_FALSE(page->Btn_Click->node().activeSelf());
    ASSERT_NE(page->Hand(), nullptr);
    ASSERT_NE(page->Hand()->state()->getCurrent(0), nullptr);
    EXPECT_EQ(page->Hand()->state()->getCurrent(0)->animationName(), "breath");
    EXPECT_FALSE(page->Hand()->raycastTarget());

    EXPECT_EQ(orderOf(&lit), page->SortingOrder + Page_CustomGuide::SORTING_ORDER_LIGHT);
    EXPECT_EQ(orderOf(&target), page->SortingOrder + Page_CustomGuide::SORTING_ORDER_SELECT);
    EXPECT_EQ(orderOf(page->Tran_Canvas.get()), page->SortingOrder + Page_CustomGuide::SORTING_ORDER_GUIDE);

    clickAt(under);  // under the dimming
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(guideOpen());
    clickAt(target);
    EXPECT_EQ(taps, std::vector<std::string>{"Target"});
    EXPECT_EQ(completed, std::vector<std::string>{"g1"});
    play(0.5);
    EXPECT_FALSE(guideOpen());
    EXPECT_FALSE(manager->HaveGuideUI());
    EXPECT_EQ(manager->GetSortingOrder(), 0);
    EXPECT_EQ(target.getComponent<plat::Canvas>(), nullptr);  // lowered
    EXPECT_EQ(lit.getComponent<plat::Canvas>(), nullptr);
}

// The hand's turn by direction; a value outside the four turns it by 0°.
TEST_F(CustomGuideTest, TheHandTurnsByDirection) {
    plat::Node& target = widget("Target", {0, 0});
    const struct {
        ECustomGuideDataArrowDir dir;
        float degrees;
    } cases[] = {{ECustomGuideDataArrowDir::Up, 180},
                 {ECustomGuideDataArrowDir::Down, 0},
                 {ECustomGuideDataArrowDir::Left, 270},
                 {ECustomGuideDataArrowDir::Right, 90},
                 {static_cast<ECustomGuideDataArrowDir>(7), 0}};
    for (const auto& c : cases) {
        CustomGuideData data = guide("turn", &target);
        data.ArrowDir = c.dir;
        Page_CustomGuide* page = show(std::move(data));  // the open page shows each next guide
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Tran_Arrow->transform().localRotation(), plat::Quat::fromEuler({0, 0, c.degrees}))
            << static_cast<int>(c.dir);
    }
    EXPECT_EQ(windows->Windows().size(), 2u);  // the page under it and one overlay
}

// Without a target the whole screen is the close button, above the hand and tip's layer: a tap
// anywhere completes the guide and closes the page.
TEST_F(CustomGuideTest, WithoutATargetTheWholeScreenClosesIt) {
    plat::Node& under = widget("Under", {-250, -600});
    CustomGuideData data = guide("g2", nullptr);
    data.Tips = "Welcome";
    Page_CustomGuide* page = show(std::move(data));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Btn_Click->node().activeInHierarchy());
    EXPECT_EQ(orderOf(&page->Btn_Click->node()), page->SortingOrder + Page_CustomGuide::SORTING_ORDER_GUIDE);
    EXPECT_FALSE(page->Tran_Arrow->activeSelf());
    clickAt(under);
    EXPECT_TRUE(taps.empty());  // the close button took it
    EXPECT_EQ(completed, std::vector<std::string>{"g2"});
    play(0.5);
    EXPECT_FALSE(guideOpen());
}

// An id that is not the shown one (the empty one included) completes nothing; the page closes
// unless the guide waits, and a waiting page lowers the raised objects and serves the next guide.
TEST_F(CustomGuideTest, ClosingByIdAndWaiting) {
    const struct {
        std::string closeId;
        bool wait;
        bool completes;
        bool stays;
    } cases[] = {{"", false, false, false},
                 {"", true, false, true},
                 {"other", false, false, false},
                 {"g3", true, true, true},
                 {"g3", false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("close '" + c.closeId + "'" + (c.wait ? " waiting" : ""));
        completed.clear();
        plat::Node& target = widget("Target", {0, 200});
        CustomGuideData data = guide("g3", &target);
        data.IsWait = c.wait;
        Page_CustomGuide* page = show(std::move(data));
        ASSERT_NE(page, nullptr);
        manager->CloseCustomGuide(c.closeId);
        play(0.5);
        EXPECT_EQ(!completed.empty(), c.completes);
        EXPECT_EQ(guideOpen(), c.stays);
        EXPECT_FALSE(manager->HaveGuideUI());
        EXPECT_EQ(target.getComponent<plat::Canvas>(), nullptr);
        if (c.stays) {
            // The next guide finds the page that stayed.
            plat::Node& next = widget("Next", {0, -200});
            EXPECT_EQ(show(guide("g4", &next)), page);
            EXPECT_TRUE(manager->HaveGuideUI());
            EXPECT_EQ(orderOf(&next), page->SortingOrder + Page_CustomGuide::SORTING_ORDER_SELECT);
            manager->CloseCustomGuide("");  // that one does not wait: the page closes
            play(0.5);
            next.destroy();
        }
        EXPECT_FALSE(guideOpen());
        target.destroy();
        frames(1);
    }
}

// The frame is the tip's height + 120, at least 200: one short line gives 200; five lines of 30
// (a size of 25 in the headless measure of 1.2 x size a line) are 150 high and give 270.
TEST_F(CustomGuideTest, TheFrameFitsTheTip) {
    plat::Node& target = widget("Target", {0, 0});
    const struct {
        const char* tip;
        int fontSize;
        float textHeight;
        float frame;
    } cases[] = {{"One line", 46, 55.2f, 200.0f}, {"1\n2\n3\n4\n5", 25, 150.0f, 270.0f}};
    for (const auto& c : cases) {
        Page_CustomGuide* page = show(guide("size", &target));
        ASSERT_NE(page, nullptr);
        page->Txt_Des->setFontSize(c.fontSize);
        CustomGuideData data = guide("fit", &target);
        data.Tips = c.tip;
        page->ShowCustomGuide(std::move(data));
        const float text = page->Txt_Des->node().getComponent<plat::RectTransform>()->rect().height;
        const float frame = page->Img_Frame->node().getComponent<plat::RectTransform>()->rect().height;
        EXPECT_NEAR(text, c.textHeight, 0.01f) << c.tip;
        EXPECT_NEAR(frame, c.frame, 0.01f) << c.tip;
    }
}

// A following guide tracks a moving target every frame; a still one keeps its first place.
TEST_F(CustomGuideTest, AFollowingGuideTracksItsTarget) {
    for (const bool follow : {true, false}) {
        plat::Node& target = widget("Target", {0, 0});
        CustomGuideData data = guide("follow", &target);
        data.IsFollowSelectGo = follow;
        data.IsWait = true;
        Page_CustomGuide* page = show(std::move(data));
        ASSERT_NE(page, nullptr);
        const Vec3 before = guideview::WorldOf(*page->Tran_Pos);
        target.getComponent<plat::RectTransform>()->setAnchoredPosition({300, 400});
        frames(2);
        const Vec3 now = guideview::WorldOf(*page->Tran_Pos);
        const Vec3 targetNow = guideview::WorldOf(target);
        if (follow) {
            EXPECT_NEAR(now.x, targetNow.x, 0.01f);
            EXPECT_NEAR(now.y, targetNow.y, 0.01f);
        } else {
            EXPECT_NEAR(now.x, before.x, 0.01f);
            EXPECT_NEAR(now.y, before.y, 0.01f);
        }
        manager->CloseCustomGuide("follow");
        target.destroy();
        frames(1);
    }
}

// Guides asked for while the page still loads: one page comes and shows the latest; a guide
// closed before its page came leaves no dimmed page behind.
TEST_F(CustomGuideTest, GuidesAskedForWhileThePageLoads) {
    plat::Node& first = widget("First", {0, 300});
    plat::Node& second = widget("Second", {0, -300});
    manager->ShowCustomGuide(guide("a", &first));
    manager->ShowCustomGuide(guide("b", &second));
    ASSERT_TRUE(waitOpen(CustomGuideManager::PAGE));
    play(0.5);
    Page_CustomGuide* page = this->page<Page_CustomGuide>(CustomGuideManager::PAGE);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(windows->Windows().size(), 2u);
    ASSERT_TRUE(page->CurrentGuideData().has_value());
    EXPECT_EQ(page->CurrentGuideData()->Id, "b");
    EXPECT_EQ(first.getComponent<plat::Canvas>(), nullptr);
    manager->CloseCustomGuide("b");
    play(0.5);
    EXPECT_EQ(completed, std::vector<std::string>{"b"});

    manager->ShowCustomGuide(guide("c", &first));
    manager->CloseCustomGuide("c");
    play(1.0);
    EXPECT_FALSE(guideOpen());
    EXPECT_EQ(completed, std::vector<std::string>{"b"});
    EXPECT_EQ(first.getComponent<plat::Canvas>(), nullptr);
}

// Closed from outside (a return to the page below): the raised target does not stay above
// every later page.
TEST_F(CustomGuideTest, ClosedFromOutsideTheTargetIsLowered) {
    plat::Node& target = widget("Target", {0, 0});
    ASSERT_NE(show(guide("out", &target)), nullptr);
    ASSERT_NE(target.getComponent<plat::Canvas>(), nullptr);
    windows->ReturnBack(std::string("Page_TestBase"), {}, true, true, nullptr);
    play(0.5);
    EXPECT_FALSE(guideOpen());
    EXPECT_EQ(target.getComponent<plat::Canvas>(), nullptr);
    EXPECT_TRUE(completed.empty());
}

// Every node the page names is in its template, bound by path.
TEST_F(CustomGuideTest, TheTemplateHoldsEveryNode) {
    Page_CustomGuide* page = show(guide("bind", nullptr));
    ASSERT_NE(page, nullptr);
    const struct {
        const char* name;
        bool bound;
    } views[] = {
        {"Tran_Main", page->Tran_Main.alive()},     {"Img_Mask", page->Img_Mask.alive()},
        {"Tran_Canvas", page->Tran_Canvas.alive()}, {"Tran_DialogContent", page->Tran_DialogContent.alive()},
        {"Img_Frame", page->Img_Frame.alive()},     {"Txt_Des", page->Txt_Des.alive()},
        {"Tran_Arrow", page->Tran_Arrow.alive()},   {"Tran_Pos", page->Tran_Pos.alive()},
        {"Btn_Click", page->Btn_Click.alive()}};
    for (const auto& v : views) EXPECT_TRUE(v.bound) << v.name;
    ASSERT_NE(page->Hand(), nullptr);
    EXPECT_EQ(page->Hand()->node().parent(), page->Tran_Arrow.get());
    EXPECT_TRUE(page->Tran_Main->activeSelf());
}

}  // namespace custom_guide_test
}  // namespace m3

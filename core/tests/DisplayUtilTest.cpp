/*
 * Checks the display helpers on live nodes: sorting orders, canvases, destroying, fades, particle
 * systems, outline colours and localized images. Tests build nodes in the active scene, call a
 * helper and read the components back, advancing frames only where a helper works over time or
 * finishes with the frame. The localized image test also needs the application object, so it uses
 * an AppTestKit in place of the fixture. Several helpers are also given a null node or list, which
 * they must accept without effect on the scene.
 */
#include "core/util/DisplayUtil.h"

#include "core/app/GameManager.h"
#include "core/tests/AppTestKit.h"

#include "platform/HeadlessRunner.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace m3 {
namespace display_util_test {

class DisplayUtilTest : public ::testing::Test {
protected:
    plat::Scene& scene() { return runner.platform().scenes().activeScene(); }
    // No application object is started here, so the scene's roots are just those a test creates;
    // the rootCount check relies on it.
    plat::HeadlessRunner runner;
};

TEST_F(DisplayUtilTest, RenumbersByDistinctOrderOrByIndex) {
    for (bool byIndex : {false, true}) {
        SCOPED_TRACE(byIndex);
        std::vector<plat::Renderer*> list;
        for (int order : {12, 5, 9, 5}) {
            auto& r = scene().createRoot("R").addComponent<plat::SpriteRenderer>();
            r.setSortingOrder(order);
            list.push_back(&r);
        }
        // The call also sorts the list in place: 12, 5, 9, 5 becomes 5, 5, 9, 12. By distinct
        // order the two 5s share 100, 9 gets 101 and 12 gets 102; by index each entry gets its own
        // number.
        DisplayUtil::SetRendererSortingOrder(&list, 100, byIndex);
        std::vector<int> orders;
        for (plat::Renderer* r : list) orders.push_back(r->sortingOrder());
        EXPECT_EQ(orders,
                  byIndex ? (std::vector<int>{100, 101, 102, 103}) : (std::vector<int>{100, 100, 101, 102}));
    }
    std::vector<plat::Renderer*> particles;
    for (float fudge : {1.0f, 3.0f}) {
        auto& p = scene().createRoot("P").addComponent<plat::ParticleSystemRenderer>();
        p.setSortingOrder(7);
        p.setSortingFudge(fudge);
        particles.push_back(&p);
    }
    DisplayUtil::SetRendererSortingOrder(&particles, 0, true);
    // Both orders are 7, so the fudge breaks the tie, larger first, and the renderer with 3 moves
    // to the front.
    EXPECT_EQ(static_cast<plat::ParticleSystemRenderer*>(particles[0])->sortingFudge(), 3.0f);
    DisplayUtil::SetRendererSortingOrder(static_cast<std::vector<plat::Renderer*>*>(nullptr), 0,
                                         true);  // logs only
}

TEST_F(DisplayUtilTest, CanvasSortingOnInactiveObjectAndExistingDisabledCanvas) {
    plat::Node& a = scene().createRoot("A");
    a.setActive(false);
    DisplayUtil::SetCanvasSortingOrder(&a, 900);
    // The canvas is set up on an inactive node, which must not be left switched on afterwards.
    EXPECT_FALSE(a.activeSelf());
    plat::Canvas* c = a.getComponent<plat::Canvas>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->enabled());
    EXPECT_TRUE(c->overrideSorting());
    EXPECT_EQ(c->sortingOrder(), 900);
    EXPECT_NE(a.getComponent<plat::GraphicRaycaster>(), nullptr);

    plat::Node& b = scene().createRoot("B");
    plat::Canvas& disabled = b.addComponent<plat::Canvas>();
    disabled.setEnabled(false);
    // An existing canvas is returned as it is, even when disabled.
    EXPECT_EQ(DisplayUtil::AddCanvas(&b, true), &disabled);
    EXPECT_FALSE(disabled.enabled());
    EXPECT_EQ(DisplayUtil::AddCanvas(nullptr, true), nullptr);

    DisplayUtil::DestroyCanvas(&a);
    // Zero covers the raycaster as well as the canvas, both added by SetCanvasSortingOrder.
    EXPECT_EQ(a.componentCount(), 0u);  // removed at once, not at the frame's end
}

TEST_F(DisplayUtilTest, DestroyAllChildAndDestroyGameObjectDetachAtOnce) {
    plat::Node& p = scene().createRoot("P");
    for (int i = 0; i < 3; ++i) p.createChild("C");
    DisplayExtensions::DestroyAllChild(p);
    EXPECT_EQ(p.childCount(), 0u);
    plat::Node& child = p.createChild("X");
    DisplayUtil::DestroyGameObject(&child);
    EXPECT_EQ(p.childCount(), 0u);
    // Read before the frame advances, while the destroyed node can still be reached.
    EXPECT_FALSE(child.activeSelf());
    runner.advance(1);
    // Only P is left, so the detached children did not stay behind as roots.
    EXPECT_EQ(scene().rootCount(), 1u);
}

TEST_F(DisplayUtilTest, FadesStartFromTheirOwnEndWhateverTheAlphaAndNeedACanvasGroup) {
    struct Case {
        bool in;
        float before;
        float start;
        float end;
    };
    for (const Case c : {Case{true, 0.5f, 0.0f, 1.0f}, Case{false, 0.3f, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.in);
        plat::Node& go = scene().createRoot("Fade");
        plat::CanvasGroup& group = go.addComponent<plat::CanvasGroup>();
        group.setAlpha(c.before);
        c.in ? DisplayUtil::FadeIn(&go, 0.5f) : DisplayUtil::FadeOut(&go, 0.5f);
        // Checked before any frame runs: the call itself moves the alpha to the fade's start, from
        // 0.5 to 0 or from 0.3 to 1.
        EXPECT_FLOAT_EQ(group.alpha(), c.start);
        // 15 frames are 0.25 s of the 0.5 s fade. The loose bounds accept an eased curve as well
        // as a linear one.
        runner.advance(15, 1.0 / 60.0);  // half-way: moved, not there
        EXPECT_GT(std::abs(group.alpha() - c.start), 0.3f);
        EXPECT_GT(std::abs(group.alpha() - c.end), 0.05f);
        // 35 frames in all make about 0.58 s, past the end of the fade.
        runner.advance(20, 1.0 / 60.0);
        EXPECT_FLOAT_EQ(group.alpha(), c.end);
    }
    plat::Node& bare = scene().createRoot("Bare");
    DisplayUtil::FadeIn(&bare, 1.0f);
    DisplayUtil::FadeOut(nullptr, 1.0f);
    // A node without a CanvasGroup is not given one.
    EXPECT_EQ(bare.getComponent<plat::CanvasGroup>(), nullptr);
}

TEST_F(DisplayUtilTest, PlayAndStopReachTheObjectAndItsActiveDescendantsOnly) {
    plat::Node& root = scene().createRoot("Fx");
    plat::Node& on = root.createChild("On");
    plat::Node& off = root.createChild("Off");
    plat::Node& deep = on.createChild("Deep");
    std::vector<plat::ParticleSystem*> systems;
    // The indexes used below follow this order: 0 root, 1 on, 2 off, 3 deep.
    for (plat::Node* n : {&root, &on, &off, &deep}) {
        auto& p = n->addComponent<plat::ParticleSystem>();
        // Without play on awake only the helper can start a system, and looping keeps it from
        // ending by itself before the checks.
        p.playOnAwake = false;
        p.loop = true;
        systems.push_back(&p);
    }
    off.setActive(false);
    DisplayUtil::PlayParticleSystem(&root);
    EXPECT_TRUE(systems[0]->isPlaying());
    EXPECT_TRUE(systems[1]->isPlaying());
    EXPECT_FALSE(systems[2]->isPlaying()) << "inactive child left alone";
    EXPECT_TRUE(systems[3]->isPlaying());
    DisplayUtil::StopParticleSystem(&root);
    for (int i : {0, 1, 3}) EXPECT_FALSE(systems[static_cast<std::size_t>(i)]->isEmitting()) << i;

    // The object's own systems play even while the object itself is inactive.
    plat::Node& idle = scene().createRoot("Idle");
    auto& own = idle.addComponent<plat::ParticleSystem>();
    own.playOnAwake = false;
    idle.setActive(false);
    DisplayUtil::PlayParticleSystem(&idle);
    EXPECT_TRUE(own.isPlaying());
    DisplayUtil::PlayParticleSystem(nullptr);
}

TEST_F(DisplayUtilTest, OutlineColoursFromHtmlReachOnlyEnabledEffectsAndBadTextsGiveClear) {
    plat::Node& n = scene().createRoot("Label");
    plat::Text& text = n.addComponent<plat::Text>();
    plat::Outline& on = n.addComponent<plat::Outline>();
    plat::Shadow& off = n.addComponent<plat::Shadow>();
    off.setEnabled(false);
    const plat::Color offBefore = off.effectColor();
    struct Case {
        const char* html;
        plat::Color color;
    };
    // B8, 3D and 2B are 184, 61 and 43, with alpha 1 when none is given. The second text has no #
    // and carries its own alpha, hex 80 being 128. Text that is no colour gives a default Color.
    for (const Case& c : {Case{"#B83D2B", {184 / 255.0f, 61 / 255.0f, 43 / 255.0f, 1}},
                          Case{"00FF0080", {0, 1, 0, 128 / 255.0f}}, Case{"", {}}, Case{"#nope", {}}}) {
        SCOPED_TRACE(c.html);
        DisplayUtil::SetTextOutLineColor(text, std::string_view(c.html));
        EXPECT_EQ(on.effectColor(), c.color);
        // offBefore is read once before the loop, so the disabled Shadow must keep its first
        // colour through all the cases.
        EXPECT_EQ(off.effectColor(), offBefore);
    }
}

TEST(DisplayExtensionsTest, LocalizedImagesPickTheLanguagesSpriteAtItsNativeSize) {
    struct Case {
        ELanguageType language;
        const char* name;
    };
    const Case names[] = {{ELanguageType::Zh_cn, "checker_zh_cn"},
                          {ELanguageType::English, "checker_en"},
                          {ELanguageType::None, ""},
                          {ELanguageType::Zh_tw, ""},
                          {ELanguageType::Es, "checker"},
                          {ELanguageType::Ru, "checker"}};
    for (const Case& c : names) {
        SCOPED_TRACE(static_cast<int>(c.language));
        EXPECT_EQ(DisplayExtensions::LocalizeImageName(c.language, "checker"), c.name);
    }

    test::AppTestKit kit;
    plat::Node& n = kit.scene().createRoot("Img");
    // Starting at 1 by 1 makes the change to the sprite's native size visible.
    n.addComponent<plat::RectTransform>().setSizeDelta({1, 1});
    plat::Image& img = n.addComponent<plat::Image>();
    DisplayExtensions::SetLocalizeImg(img, "checker");
    EXPECT_FALSE(img.sprite()) << "nothing before the application object exists";

    GameManager& game = kit.startGame();
    kit.platform().ui().setSpriteFolder(std::string(M3_SOURCE_DIR) + "/assets/ui/sprites");
    // Spanish adds no ending to the name, so the plain checker sprite is the one loaded.
    game.SetLanguageType(ELanguageType::Es);
    DisplayExtensions::SetLocalizeImg(img, "checker");
    ASSERT_TRUE(img.sprite());
    EXPECT_EQ(n.getComponent<plat::RectTransform>()->sizeDelta(), img.nativeSize());
    // The loop starts with the Spanish sprite in place, so a failed lookup must clear it and not
    // just leave it. Each language is expected to log an error, hence at least two below.
    for (ELanguageType missing : {ELanguageType::Zh_tw, ELanguageType::Zh_cn}) {
        game.SetLanguageType(missing);
        DisplayExtensions::SetLocalizeImg(img, "checker");
        EXPECT_FALSE(img.sprite()) << "the image is left without a sprite";
    }
    EXPECT_GE(kit.errorCount(), 2u);
}

}  // namespace display_util_test
}  // namespace m3

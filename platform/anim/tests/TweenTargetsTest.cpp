/*
 * Checks the tweens that animate UI and rendering components: positions, sizes, colours, fades,
 * fill and slider values. A shared table describes each kind by how to start its tween, how to
 * read the result as numbers and what the numbers must be at the end. The duration test and the
 * dead-target test run the whole table, each time with a new runner and a new widget from
 * uiNode(), so no state passes between combinations. Separate tests cover colour loops and the
 * mesh rebuild after a fill.
 */
#include "platform/anim/TweenTargets.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Renderer.h"
#include "platform/tests/UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace m3::plat {
namespace tween_targets_test {

// What each UI kind reads as a list of numbers, so one table covers every kind.
struct UiKind {
    const char* name;
    // Starts a tween of one second. It may first change the widget to give the tween a useful
    // starting point, so the start value has to be read after this call.
    std::function<TweenHandle(Tweens&, Node&)> make;
    std::function<std::vector<float>(Node&)> read;
    // Must have the same length and channel order as the list that read returns.
    std::vector<float> end;
};

// Builds a widget holding a target for each kind in the table. The texts, sprites, skeletons and
// sliders sit on named children, which the table looks up by those exact names, so a renamed child
// would make find() miss it.
Node& uiNode(Node& root) {
    Node& n = root.createChild("Widget");
    RectTransform& rt = n.addComponent<RectTransform>();
    rt.setAnchoredPosition({10.0f, 20.0f});
    rt.setSizeDelta({100.0f, 50.0f});
    n.addComponent<Image>().setColor({1.0f, 1.0f, 1.0f, 1.0f});
    n.addComponent<CanvasGroup>();
    n.createChild("Label").addComponent<Text>();
    n.createChild("Sprite").addComponent<SpriteRenderer>();
    // The smallest usable skeleton, with a single bone and no animations. Fading needs only the
    // skeleton's alpha, which can be reached once initialize() has run.
    auto data = SkeletonData::fromJson(R"({"name":"S","bones":[{"name":"root"}],"animations":[]})");
    EXPECT_TRUE(data) << data.error();
    SkeletonAnimation& skeleton = n.createChild("Skeleton").addComponent<SkeletonAnimation>();
    skeleton.setSkeletonData(data.value());
    skeleton.initialize();
    Slider& s = n.createChild("Slider").addComponent<Slider>();
    // Sets the top of the range above 7.5, the value the slider tween has to reach.
    s.maxValue = 10.0f;
    return n;
}

std::vector<float> rgba(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The table is built on the first call and then shared by reference. Its functions keep no state
// of their own and receive the tweens and the widget as arguments, so reuse across runners does no
// harm.
const std::vector<UiKind>& uiKinds() {
    static const std::vector<UiKind> kinds = {
        {"anchored move",
         [](Tweens& t, Node& n) {
             return t.anchorMove(*n.getComponent<RectTransform>(), {-30, 40}, 1.0);
         },
         [](Node& n) {
             const Vec2 v = n.getComponent<RectTransform>()->anchoredPosition();
             return std::vector<float>{v.x, v.y};
         },
         {-30, 40}},
        {"anchored move y",
         [](Tweens& t, Node& n) { return t.anchorMoveAxis(*n.getComponent<RectTransform>(), 1, 75, 1.0); },
         [](Node& n) {
             // Both coordinates are read although only y is tweened, so the expected {10, 75} also
             // proves that x keeps its starting 10.
             const Vec2 v = n.getComponent<RectTransform>()->anchoredPosition();
             return std::vector<float>{v.x, v.y};
         },
         {10, 75}},
        {"size delta",
         [](Tweens& t, Node& n) {
             return t.sizeDelta(*n.getComponent<RectTransform>(), {300, 10}, 1.0);
         },
         [](Node& n) {
             const Vec2 v = n.getComponent<RectTransform>()->sizeDelta();
             return std::vector<float>{v.x, v.y};
         },
         {300, 10}},
        {"image colour",
         [](Tweens& t, Node& n) {
             return t.color(*n.getComponent<Image>(), {0.2f, 0.4f, 0.6f, 0.8f}, 1.0);
         },
         [](Node& n) { return rgba(n.getComponent<Image>()->color()); },
         {0.2f, 0.4f, 0.6f, 0.8f}},
        {"image fade keeps rgb",
         [](Tweens& t, Node& n) {
             // Three different colour values make it visible if the fade touches anything but
             // alpha; with plain white, mixed-up channels could go unnoticed.
             n.getComponent<Image>()->setColor({0.5f, 0.25f, 1.0f, 1.0f});
             return t.fade(*n.getComponent<Image>(), 0.0f, 1.0);
         },
         [](Node& n) { return rgba(n.getComponent<Image>()->color()); },
         {0.5f, 0.25f, 1.0f, 0.0f}},
        {"text fade",
         [](Tweens& t, Node& n) { return t.fade(*n.find("Label")->getComponent<Text>(), 0.25f, 1.0); },
         [](Node& n) { return rgba(n.find("Label")->getComponent<Text>()->color()); },
         {1, 1, 1, 0.25f}},
        {"group alpha",
         [](Tweens& t, Node& n) { return t.fade(*n.getComponent<CanvasGroup>(), 0.0f, 1.0); },
         [](Node& n) { return std::vector<float>{n.getComponent<CanvasGroup>()->alpha()}; },
         {0}},
        {"sprite fade",
         [](Tweens& t, Node& n) {
             return t.fade(*n.find("Sprite")->getComponent<SpriteRenderer>(), 0.5f, 1.0);
         },
         [](Node& n) { return rgba(n.find("Sprite")->getComponent<SpriteRenderer>()->color()); },
         {1, 1, 1, 0.5f}},
        {"sprite colour",
         [](Tweens& t, Node& n) {
             return t.color(*n.find("Sprite")->getComponent<SpriteRenderer>(), {0, 0, 0, 1}, 1.0);
         },
         [](Node& n) { return rgba(n.find("Sprite")->getComponent<SpriteRenderer>()->color()); },
         {0, 0, 0, 1}},
        {"image fill",
         [](Tweens& t, Node& n) {
             // Starts from an empty fill so that there is a distance to cover, and the check for
             // movement before the end has something to see.
             n.getComponent<Image>()->setFillAmount(0.0f);
             return t.fill(*n.getComponent<Image>(), 0.75f, 1.0);
         },
         [](Node& n) { return std::vector<float>{n.getComponent<Image>()->fillAmount()}; },
         {0.75f}},
        {"skeleton fade",
         [](Tweens& t, Node& n) {
             return t.fade(*n.find("Skeleton")->getComponent<SkeletonAnimation>(), 0.0f, 1.0);
         },
         [](Node& n) {
             return std::vector<float>{
                 n.find("Skeleton")->getComponent<SkeletonAnimation>()->skeleton()->alpha};
         },
         {0}},
        {"slider value",
         [](Tweens& t, Node& n) { return t.slide(*n.find("Slider")->getComponent<Slider>(), 7.5f, 1.0); },
         [](Node& n) { return std::vector<float>{n.find("Slider")->getComponent<Slider>()->value()}; },
         {7.5f}},
    };
    return kinds;
}

class TweenTargetsTest : public test::UiFixture {};

TEST_F(TweenTargetsTest, EachUiKindReachesItsEndAtItsDurationUnderSeveralFrameTimes) {
    const double frameTimes[] = {1.0 / 60.0, 1.0 / 30.0, 0.1, 0.3};
    for (const UiKind& kind : uiKinds()) {
        for (double dt : frameTimes) {
            SCOPED_TRACE(std::string(kind.name) + " dt " + std::to_string(dt));
            HeadlessRunner local;
            Node& n = uiNode(local.platform().scenes().activeScene().createRoot("Root"));
            bool done = false;
            kind.make(Tweens::of(local.platform()), n).onComplete([&] { done = true; });
            const std::vector<float> start = kind.read(n);
            // Counts the frames needed to cover one second. A step of 0.3 needs four, since three
            // reach only 0.9, and the overshoot to 1.2 must still land exactly on the end value.
            // The small subtraction keeps a quotient just above a whole number, such as
            // 10.0000000001, from being rounded up to an extra frame.
            const int framesToEnd = static_cast<int>(std::ceil(1.0 / dt - 1e-6));
            local.advance(framesToEnd - 1, dt);
            EXPECT_FALSE(done);
            // If one frame covered the whole duration, there would be no moment between start and
            // end to look at.
            if (framesToEnd > 1) {
                EXPECT_NE(kind.read(n), start) << "it moves before its end";
            }
            local.advance(1, dt);
            EXPECT_TRUE(done);
            const std::vector<float> v = kind.read(n);
            // Stops the test on a length mismatch, because the loop below indexes both lists by
            // the size of the first.
            ASSERT_EQ(v.size(), kind.end.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                EXPECT_NEAR(v[i], kind.end[i], 1e-4) << "channel " << i;
        }
    }
}

TEST_F(TweenTargetsTest, AColourTweenGoesChannelByChannelAndLoopsIncrementally) {
    Image& img = root->createChild("I").addComponent<Image>();
    img.setColor({0, 0, 0, 0});
    Tweens::of(platform())
        .color(img, {0.2f, 0.4f, 0.6f, 0.8f}, 1.0)
        .setEase(Ease::Linear)
        .setLoops(2, LoopType::Incremental);
    // Half of the first play gives half of each channel: 0.1 for red and 0.4 for alpha.
    runner.advance(5, 0.1);
    EXPECT_NEAR(img.color().r, 0.1f, 1e-4);
    EXPECT_NEAR(img.color().a, 0.4f, 1e-4);
    runner.advance(10, 0.1);  // the second play goes on from the first's end
    EXPECT_NEAR(img.color().g, 0.6f, 1e-4);
    // After 1.5 seconds alpha is 0.8 from the first play plus 0.4 from half of the second. The
    // result of 1.2 shows that the tween does not clamp colours at 1.
    EXPECT_NEAR(img.color().a, 1.2f, 1e-4);
}

TEST_F(TweenTargetsTest, AFillTweenRebuildsTheImageMesh) {
    Image& img = scene().createRoot("Loose").addComponent<Image>();  // no canvas phase rebuilds it
    // A new image has to be built once to clear its dirty flag; otherwise the final check could
    // pass without the tween having done anything.
    img.rebuildMesh();
    ASSERT_FALSE(img.isDirty());
    Tweens::of(platform()).fill(img, 0.5f, 1.0);
    runner.advance(1, 0.1);
    EXPECT_LT(img.fillAmount(), 1.0f);
    EXPECT_TRUE(img.isDirty());
}

TEST_F(TweenTargetsTest, ADeadUiTargetKillsItsTweenSilently) {
    struct Case {
        const char* name;
        bool destroyNode;  // otherwise only the tweened component goes
    };
    for (const Case c : {Case{"node destroyed", true}, Case{"component destroyed", false}}) {
        for (const UiKind& kind : uiKinds()) {
            SCOPED_TRACE(std::string(c.name) + ": " + kind.name);
            HeadlessRunner local;
            Node& n = uiNode(local.platform().scenes().activeScene().createRoot("Root"));
            std::vector<std::string> journal;
            TweenHandle h = kind.make(Tweens::of(local.platform()), n)
                                .onComplete([&] { journal.push_back("complete"); })
                                .onKill([&] { journal.push_back("kill"); })
                                .onUpdate([&] { journal.push_back("update"); });
            local.advance(1, 0.1);
            // The first frame has already recorded an update. Emptying the journal here means that
            // whatever it holds at the end was sent after the target died.
            journal.clear();
            if (c.destroyNode) {
                n.destroy();
            } else {
                // The component is found through the tween itself, so the same code serves each
                // kind in the table. The shared pointer is given up before the target is
                // destroyed, so the test does not keep the tween alive.
                std::shared_ptr<Tween> t = h.get();
                ASSERT_NE(t, nullptr);
                Ref<Object> target = t->target();
                t.reset();
                ASSERT_TRUE(target.alive());
                // The cast relies on the table's tweens having components, not nodes, as their
                // targets. Destroying only the component leaves its node in place, which separates
                // this case from the other one.
                static_cast<Component*>(target.get())->destroy();
            }
            // The handle is inactive straight after the destruction, before another frame runs.
            // Even a kill that asks for completion is then without effect, and the two seconds
            // that follow send no callback and leave no tween counted as active.
            EXPECT_FALSE(h.isActive());
            h.kill(true);
            local.advance(20, 0.1);
            EXPECT_TRUE(journal.empty());
            EXPECT_EQ(Tweens::of(local.platform()).activeCount(), 0u);
        }
    }
}

}  // namespace tween_targets_test
}  // namespace m3::plat

/*
 * Checks that what the UI keeps between frames (the draw list, node placements, image and text
 * meshes, glyph shares) always matches what a fresh computation would give. Stage builds a small
 * scene and fills the caches. A test then makes one change, reads the list, a raycast or a mesh,
 * and compares it with expected names and points or with buildDrawList and rebuildMesh. The
 * counters for builds, refreshes and splices show which path produced the list, so they are read
 * just before the change and again after it. Some tables make a new Stage per case, while others
 * run their cases in sequence on one scene.
 */
#include "platform/ui/UiSystem.h"

#include "platform/base/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SortingGroup.h"
#include "platform/testkit/HeapCount.h"
#include "platform/tests/TempFolder.h"
#include "platform/tests/UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasurer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace m3::plat {
namespace ui_system_test {

using ::testing::ElementsAreArray;

// Two overlapping boxes A (inside the panel P) and B at the canvas centre, B on top; a second
// panel Q 300 units to the right; a clipping viewport V (RectMask2D, 200 x 200, 600 units down)
// holding C. The caches are filled first (a frame, a raycast, the list), so a change made after
// must reach the next list and raycast.
struct Stage : test::UiFixture {
    // P, B, Q and V are siblings in that order, which gives the draw order A, B, C; P, Q and V
    // have no graphic and so no entry. Q covers x 100 to 500, and V covers y -700 to -500, so C
    // with its y -650 to -550 starts out unclipped.
    Stage() {
        p = &box(*root, "P", {}, {400, 400});
        a = &imageBox(*p, "A", {}, {100, 100});
        b = &imageBox(*root, "B", {}, {100, 100});
        q = &box(*root, "Q", {300, 0}, {400, 400});
        v = &box(*root, "V", {0, -600}, {200, 200});
        v->addComponent<RectMask2D>();
        c = &imageBox(*v, "C", {}, {100, 100});
        runner.advance(1);
        (void)platform().ui().eventSystem().raycastAll(screenOf({}));
    }
    // Test leaves TestBody pure virtual. This empty body lets the tables create a Stage as a plain
    // local object, and TEST_F overrides it again in the derived tests.
    void TestBody() override {}
    using UiFixture::platform;
    using UiFixture::rootCanvas;
    using UiFixture::runner;
    using UiFixture::scene;

    // Asks for the list at the moment of the call, so after a change and before any frame it shows
    // whether the change reached the list. An entry without a graphic is a world renderer, and its
    // name comes from there. The names run from back to front.
    std::vector<std::string> drawNames() {
        std::vector<std::string> names;
        for (const DrawEntry& e : *platform().ui().drawList()) {
            names.push_back(e.graphic ? e.graphic->node().name() : e.renderer->node().name());
        }
        return names;
    }
    // The first hit is the topmost one. A miss gives "none", so the tables can expect a miss just
    // as they expect a name.
    std::string topHitOnScreen(Vec2 screen) {
        const std::vector<Node*> hits = platform().ui().eventSystem().raycastAll(screen);
        return hits.empty() ? std::string("none") : hits.front()->name();
    }
    // screenOf only adds the fixed centre offset, so the points are screen pixels from the centre
    // whatever the canvas scale. At scale 2 the 100 unit box B reaches 100 pixels to each side, so
    // {90, 0} hits it and {110, 0} misses.
    std::string topHit(Vec2 canvasPoint) { return topHitOnScreen(screenOf(canvasPoint)); }

    // The scene owns these nodes. After a case destroys one, its pointer must not be followed
    // again in that Stage.
    Node* p = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
    Node* q = nullptr;
    Node* v = nullptr;
    Node* c = nullptr;
};

// Gives the tests their suite name. A test body uses this fixture's own scene, and the tables that
// declare a local Stage work on a second, separate platform.
class UiSystemTest : public Stage {};

TEST_F(UiSystemTest, TheNextListAndRaycastSeeEveryKindOfChange) {
    struct Case {
        const char* what;
        std::function<void(Stage&)> change;
        // Checked twice: straight after the change and again after one frame.
        std::vector<std::string> order;                  // the draw list after it
        std::vector<std::pair<Vec2, std::string>> hits;  // canvas point -> top hit
    };
    using T = Stage;
    // A change of placement alone keeps this order, so such cases reuse it and tell the change by
    // their hits.
    const std::vector<std::string> initial{"A", "B", "C"};
    const Case cases[] = {
        {"nothing", [](T&) {}, initial, {{{0, 0}, "B"}, {{300, 0}, "none"}, {{0, -600}, "C"}}},
        {"move a parent",
         [](T& t) {
             // A goes along to x 250 to 350. The point {80, 0} lies outside both A and B (-50 to
             // 50), so a hit there would come from a stale box.
             t.p->getComponent<RectTransform>()->setAnchoredPosition({300, 0});
         },
         initial,
         {{{0, 0}, "B"}, {{300, 0}, "A"}, {{80, 0}, "none"}}},
        {"resize a parent the child stretches over",
         [](T& t) {
             // With anchors at the corners and no size delta, A takes the rect of P. The frame
             // caches A at 400 wide before P grows to 800, so A must then reach x 400: 390 is
             // inside and 410 is outside.
             RectTransform& rt = *t.a->getComponent<RectTransform>();
             rt.setAnchorMin({0, 0});
             rt.setAnchorMax({1, 1});
             rt.setSizeDelta({0, 0});
             t.runner.advance(1);
             t.p->getComponent<RectTransform>()->setSizeDelta({800, 400});
         },
         initial,
         {{{390, 0}, "A"}, {{410, 0}, "none"}}},
        {"move the top box",
         [](T& t) {
             // B now covers x -350 to -250, which uncovers A at the centre.
             t.b->getComponent<RectTransform>()->setAnchoredPosition({-300, 0});
         },
         initial,
         {{{-300, 0}, "B"}, {{0, 0}, "A"}, {{-240, 0}, "none"}}},
        {"turn a long top box a quarter turn",
         [](T& t) {
             // The frame and the raycast cache the box lying flat. After the turn it covers x -10
             // to 10 and y -100 to 100, so {0, 90} is inside, while {90, 0} is outside it and
             // outside A as well.
             t.b->getComponent<RectTransform>()->setSizeDelta({200, 20});
             t.runner.advance(1);
             (void)t.topHit({});
             t.b->transform().setLocalRotation(Quat::fromEuler({0, 0, 90}));
         },
         initial,
         {{{0, 90}, "B"}, {{90, 0}, "none"}, {{0, 0}, "B"}}},
        {"scale a parent's transform",
         [](T& t) {
             // A grows with its parent to x -150 to 150, while B stays at 50: 120 finds A beside
             // B, and 160 is past both.
             t.p->transform().setLocalScale({3, 3, 1});
         },
         initial,
         {{{0, 0}, "B"}, {{120, 0}, "A"}, {{160, 0}, "none"}}},
        {"destroy the top image at once",
         [](T& t) { t.b->getComponent<Image>()->destroyImmediate(); },
         {"A", "C"},
         {{{0, 0}, "A"}}},
        {"change a sibling index", [](T& t) { t.p->setAsLastSibling(); }, {"B", "C", "A"}, {{{0, 0}, "A"}}},
        {"deactivate the top box", [](T& t) { t.b->setActive(false); }, {"A", "C"}, {{{0, 0}, "A"}}},
        {"disable the top image",
         [](T& t) { t.b->getComponent<Image>()->setEnabled(false); },
         {"A", "C"},
         {{{0, 0}, "A"}}},
        {"a canvas group stops raycasts",
         [](T& t) { t.b->addComponent<CanvasGroup>().setBlocksRaycasts(false); },
         initial,
         {{{0, 0}, "A"}}},
        {"raise a canvas's sorting order",
         [](T& t) {
             // The frame caches A at the back, with its canvas at -5. Raising the order afterwards
             // must both re-sort the list and put A on top for the raycast.
             Canvas& pc = t.p->addComponent<Canvas>();
             pc.setOverrideSorting(true);
             pc.setSortingOrder(-5);
             t.p->addComponent<GraphicRaycaster>();
             t.runner.advance(1);
             pc.setSortingOrder(5);
         },
         {"B", "C", "A"},
         {{{0, 0}, "A"}}},
        {"reparent keeping the local values",
         [](T& t) { t.a->setParent(t.q, false); },
         {"B", "A", "C"},
         {{{0, 0}, "B"}, {{300, 0}, "A"}}},
        {"destroy the top box", [](T& t) { t.b->destroy(); }, {"A", "C"}, {{{0, 0}, "A"}}},
        {"scroll the clipped box out of its viewport",
         [](T& t) {
             // C now covers y -570 to -470, but V ends at -500. The point -560 is in both, -600 is
             // below C, and -490 is inside C but clipped away.
             t.c->getComponent<RectTransform>()->setAnchoredPosition({0, 80});
         },
         initial,
         {{{0, -600}, "none"}, {{0, -560}, "C"}, {{0, -490}, "none"}}},
        {"shrink the clipping viewport's padding",
         [](T& t) {
             // The padding moves the left edge of the clip from -100 to -40. C itself starts at
             // -50, so -45 is inside C yet clipped, and -35 is still hit.
             t.v->getComponent<RectMask2D>()->setPadding({60, 0, 0, 0});
         },
         initial,
         {{{-45, -600}, "none"}, {{-35, -600}, "C"}}},
        {"double the canvas scale",
         [](T& t) { t.rootCanvas->setScaleFactor(2.0f); },
         initial,
         {{{0, 0}, "B"}, {{90, 0}, "B"}, {{110, 0}, "none"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new Stage per case starts it with filled caches and keeps one change from affecting
        // the next.
        Stage t;
        k.change(t);
        // No frame has run since the change, so this fails if a change is only picked up in the
        // canvas phase.
        EXPECT_THAT(t.drawNames(), ElementsAreArray(k.order));
        for (const auto& [point, name] : k.hits) {
            SCOPED_TRACE(testing::Message() << "at " << point.x << ", " << point.y);
            EXPECT_EQ(t.topHit(point), name);
        }
        // After a frame the canvas phase's list is the same one.
        t.runner.advance(1);
        EXPECT_THAT(t.drawNames(), ElementsAreArray(k.order));
    }
}

TEST_F(UiSystemTest, AWorldRendererFollowsItsOrderAndItsMaterialsClipArea) {
    Node& fx = scene().createRoot("Fx");
    SpriteRenderer& r = fx.addComponent<SpriteRenderer>();
    // Below the canvas's order the sprite is listed before the canvas's graphics, and above it
    // after them. The order of 10 also keeps Fx last for the rest of the test.
    r.setSortingOrder(-10);
    EXPECT_THAT(drawNames(), ElementsAreArray({"Fx", "A", "B", "C"}));
    r.setSortingOrder(10);
    EXPECT_THAT(drawNames(), ElementsAreArray({"A", "B", "C", "Fx"}));
    // The material's fields change with no notice: the list reads them again.
    Material& m = r.material();
    m.shader = "Custom/Particle/Clip/Additive";
    // The vector holds min x, min y, max x and max y in world units, so this area is 2 wide and 2
    // high.
    m.setVector("_Area", {-1, -1, 1, 1});
    // Asks for the list anew on each call and returns a copy of the clip, which stays valid when
    // the list is released. back() is Fx only because of its sorting order of 10.
    const auto clipOf = [&] { return platform().ui().drawList()->back().clip; };
    ASSERT_TRUE(clipOf().has_value());
    EXPECT_FLOAT_EQ(clipOf()->width, 200.0f);  // 2 world units at 100 pixels each
    // Nothing but the material is touched here. The area is now 4 units wide, hence 400 pixels
    // below.
    m.setVector("_Area", {-2, -1, 2, 1});
    ASSERT_TRUE(clipOf().has_value());
    EXPECT_FLOAT_EQ(clipOf()->width, 400.0f);
}

TEST_F(UiSystemTest, ScreenSizeAndTheMainCameraReachTheCachedPlacements) {
    // Stretched over the root canvas, B has the size of the screen, so its rect shows whether a
    // new screen size has arrived.
    RectTransform& full = *b->getComponent<RectTransform>();
    full.setAnchorMin({0, 0});
    full.setAnchorMax({1, 1});
    full.setSizeDelta({0, 0});
    runner.advance(1);
    EXPECT_FLOAT_EQ(full.rect().width, 1080.0f);
    ASSERT_TRUE(platform().app().setScreenSize(720, 1280));
    // Read with no frame in between: rect() itself must notice that the 1080 kept from the last
    // frame is out of date.
    EXPECT_FLOAT_EQ(full.rect().width, 720.0f);
    // Uses screen coordinates directly, because screenOf adds the centre of a 1080 x 1920 screen.
    // On the 720 x 1280 screen this point is 20 pixels from the right edge, at mid height.
    EXPECT_EQ(topHitOnScreen({700, 640}), "B");
    // A camera tagged after the canvas was placed: the canvas moves onto its plane.
    Node& cam = scene().createRoot("Cam");
    cam.addComponent<Camera>().setOrthographicSize(6.4f);
    cam.transform().setLocalPosition({3, 0, -10});
    // The camera already stands at x 3, but without the tag the canvas stays at 0. This shows that
    // the tag is what moves it below.
    const Vec3 before = root->transform().position();
    EXPECT_FLOAT_EQ(before.x, 0.0f);
    cam.setTag("MainCamera");
    // Asking for the list is also what brings the canvas up to date here, so it has to come before
    // the position is read. The order of the names is unaffected.
    EXPECT_THAT(drawNames(), ElementsAreArray({"A", "B", "C"}));
    EXPECT_FLOAT_EQ(root->transform().position().x, 3.0f);
    // The same again for a camera that is already the main one: its move alone must carry the
    // canvas along.
    cam.transform().setLocalPosition({5, 0, -10});
    (void)platform().ui().drawList();
    EXPECT_FLOAT_EQ(root->transform().position().x, 5.0f);
}

TEST_F(UiSystemTest, OneListServesAFrameUntilSomethingChanges) {
    UiSystem& ui = platform().ui();
    // The Stage constructor has already had the list built, so the counts taken here are a settled
    // starting point. Builds count lists made whole, and refreshes count lists with entries
    // rewritten after a placement change.
    const std::size_t built = ui.drawListBuilds();
    const std::size_t refreshed = ui.drawListRefreshes();
    // Three frames and four raycasts with no change must leave both counters alone.
    runner.advance(3);
    for (int i = 0; i < 4; ++i) (void)ui.eventSystem().raycastAll(screenOf({}));
    EXPECT_EQ(ui.drawListBuilds(), built);
    EXPECT_EQ(ui.drawListRefreshes(), refreshed);
    // Holding the shared pointer is part of the test: with a reader on the old list, the refresh
    // must go into another one.
    const auto kept = ui.drawList();
    // A copy, not a reference, so that a write into the held list would show as a difference
    // below.
    const Rect keptBox = (*kept)[1].bounds;  // B's
    b->getComponent<RectTransform>()->setAnchoredPosition({10, 0});
    runner.advance(1);  // the canvas phase refreshes it once; the raycasts and rendering share it
    for (int i = 0; i < 4; ++i) (void)ui.eventSystem().raycastAll(screenOf({}));
    EXPECT_EQ(ui.drawListBuilds(), built);
    EXPECT_EQ(ui.drawListRefreshes(), refreshed + 1);
    // Compares pointers, not contents: the current list is a different object from the held one.
    EXPECT_NE(ui.drawList(), kept);
    EXPECT_EQ(kept->size(), 3u);  // a caller holding the old list still reads it whole
    EXPECT_EQ((*kept)[1].bounds, keptBox);
    EXPECT_NE((*ui.drawList())[1].bounds, keptBox);
}

// The buffer form answers as the returning one does, whatever the buffer held before, and keeps
// its storage from one call to the next.
TEST_F(UiSystemTest, ARaycastIntoABufferReplacesWhatItHeldAndReusesItsStorage) {
    EventSystem& events = platform().ui().eventSystem();
    // Filled with nodes that must not survive the first call. P and Q have no graphic, so either
    // name in a result could only be a leftover.
    std::vector<Node*> hits{c, q, p};
    struct Case {
        Vec2 point;
        std::vector<std::string> names;
    };
    // Two hits, one, none and two again, so the buffer has to shrink, become empty and fill up
    // once more. {450, 0} lies inside Q, which has nothing to hit, and {-30, 0} is inside both A
    // and B.
    const Case cases[] = {{{}, {"B", "A"}}, {{0, -600}, {"C"}}, {{450, 0}, {}}, {{-30, 0}, {"B", "A"}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.names.size());
        events.raycastAll(screenOf(k.point), hits);
        std::vector<std::string> names;
        for (Node* n : hits) names.push_back(n->name());
        EXPECT_EQ(names, k.names);
        EXPECT_EQ(hits, events.raycastAll(screenOf(k.point)));
    }
    // The last case left two hits in the buffer and the next call gives two again, so no growth is
    // needed. A changed address would mean that the vector was replaced instead of refilled.
    const Node* const* storage = hits.data();
    events.raycastAll(screenOf({}), hits);
    EXPECT_EQ(hits.data(), storage);
}

// Needs an entry with either a graphic or a renderer; with neither it would follow a null pointer.
std::string nameOf(const DrawEntry& e) {
    return e.graphic ? e.graphic->node().name() : e.renderer->node().name();
}

// An entry as text, every field exact, so two lists compare field by field and a difference reads.
std::string describe(const DrawEntry& e) {
    std::ostringstream out;
    // Hexadecimal floats lose no digits. With the default six digits, 200.00002 and 200 would both
    // print as 200 and hide a small drift. Zero and minus zero also read differently.
    out << std::hexfloat;
    const auto rect = [&](const Rect& r) {
        out << '[' << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << ']';
    };
    out << nameOf(e) << " order " << e.sortingOrder << " alpha " << e.alpha << " blocks " << e.blocksRaycasts
        << " interactable " << e.interactable << " canvas " << e.canvas << " box ";
    rect(e.bounds);
    out << " clip ";
    // A missing rect prints nothing, so no clip at all differs from an empty clip, which prints as
    // zeros in brackets.
    if (e.clip) rect(*e.clip);
    out << " outside ";
    if (e.outsideMask) rect(*e.outsideMask);
    return out.str();
}

// One string per entry, so a failed comparison points at the entry that differs.
std::vector<std::string> describe(const std::vector<DrawEntry>& list) {
    std::vector<std::string> out;
    for (const DrawEntry& e : list) out.push_back(describe(e));
    return out;
}

// A placement change (a move, a resize, a turn, a group's alpha, a mask's padding, the camera)
// keeps the list and its order: the entries below the changed node are rewritten as a whole
// build would give them, and every other entry is left as it was.
TEST_F(UiSystemTest, APlacementChangeRewritesOnlyTheEntriesBelowItInTheListsOrder) {
    struct Case {
        const char* what;
        std::function<void(Stage&)> setup;  // structure first, then a frame
        std::function<void(Stage&)> change;
        // Holds in both directions: the named entries must differ from before, and the others must
        // be equal field by field.
        std::vector<std::string> changed;                // the entries whose fields move
        std::vector<std::pair<Vec2, std::string>> hits;  // canvas point -> top hit after it
    };
    using T = Stage;
    const auto none = [](T&) {};
    const auto rectOf = [](Node* n) { return n->getComponent<RectTransform>(); };
    const Case cases[] = {
        {"move a parent",
         none,
         [&](T& t) {
             rectOf(t.p)->setAnchoredPosition({300, 0});
         },
         {"A"},
         {{{300, 0}, "A"}, {{0, 0}, "B"}}},
        {"move the clipping viewport with its child",
         none,
         [&](T& t) {
             // C moves to x 150 to 250, and its clip has to move with it. With the clip left at
             // -100 to 100, C would be cut off entirely.
             rectOf(t.v)->setAnchoredPosition({200, -600});
         },
         {"C"},
         {{{200, -600}, "C"}, {{0, -600}, "none"}}},
        {"move a viewport inside a moved panel: the clip below follows both",
         [&](T& t) { t.v->setParent(t.p, false); },
         [&](T& t) {
             // V was put under P with its local values kept, so its new place is 100 - 500 = -400
             // and its clip covers y -500 to -300. Both moves come before the list is read, so the
             // result must contain the sum of the two. A is listed as changed because it hangs
             // from P as well.
             rectOf(t.p)->setAnchoredPosition({0, 100});
             rectOf(t.v)->setAnchoredPosition({0, -500});
         },
         {"A", "C"},
         {{{0, -400}, "C"}, {{0, -600}, "none"}}},
        {"pad the viewport's mask",
         none,
         [&](T& t) {
             // The box of C stays where it is; only the clip field of its entry changes.
             t.v->getComponent<RectMask2D>()->setPadding({60, 0, 0, 0});
         },
         {"C"},
         {{{-45, -600}, "none"}, {{-35, -600}, "C"}}},
        {"fade and unblock a panel's group",
         [&](T& t) { t.p->addComponent<CanvasGroup>(); },
         [&](T& t) {
             // The group was added in the setup, so only its values change here. B is on top at
             // the centre either way, so it is the comparison of the entries that shows the new
             // alpha and the unblocked raycasts reaching A.
             CanvasGroup& g = *t.p->getComponent<CanvasGroup>();
             g.setAlpha(0.5f);
             g.setBlocksRaycasts(false);
         },
         {"A"},
         {{{0, 0}, "B"}}},
        {"resize a panel its child stretches over",
         [&](T& t) {
             // Stretching A belongs to the setup, so the change itself touches P alone. P has no
             // entry, but A must still be rewritten for it.
             RectTransform& rt = *rectOf(t.a);
             rt.setAnchorMin({0, 0});
             rt.setAnchorMax({1, 1});
             rt.setSizeDelta({0, 0});
         },
         [&](T& t) {
             rectOf(t.p)->setSizeDelta({800, 400});
         },
         {"A"},
         {{{390, 0}, "A"}, {{410, 0}, "none"}}},
        {"turn the top box",
         [&](T& t) {
             // The new size is settled by the frame after the setup, which leaves the turn as the
             // single change.
             rectOf(t.b)->setSizeDelta({200, 20});
         },
         [&](T& t) {
             t.b->transform().setLocalRotation(Quat::fromEuler({0, 0, 90}));
         },
         {"B"},
         {{{0, 90}, "B"}, {{90, 0}, "none"}}},
        {"move the main camera: the screen canvas goes along, a world clip does not",
         [&](T& t) {
             // Fx gets its clip from a fixed area of the world, so that clip shifts on the screen
             // when the camera moves. The canvas follows the camera, so the entries of A, B and C
             // stay equal.
             Node& cam = t.scene().createRoot("Cam");
             cam.addComponent<Camera>();
             cam.setTag("MainCamera");
             Material& m = t.scene().createRoot("Fx").addComponent<SpriteRenderer>().material();
             m.shader = "Custom/Particle/Clip/Additive";
             m.setVector("_Area", {-1, -1, 1, 1});
         },
         [&](T& t) {
             // Looked up by name, since each case has its own scene and the setup hands nothing
             // on.
             t.scene().findByName("Cam")->transform().setLocalPosition({2, 0, -10});
         },
         {"Fx"},
         {{{0, 0}, "B"}, {{0, -600}, "C"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Stage t;
        k.setup(t);
        t.runner.advance(1);
        UiSystem& ui = t.platform().ui();
        // Copies the entries themselves, so a later rewrite of the list cannot alter what is
        // compared.
        const std::vector<DrawEntry> before = *ui.drawList();
        const std::size_t built = ui.drawListBuilds();
        k.change(t);
        const std::vector<DrawEntry> after = *ui.drawList();  // between frames, as a raycast asks
        EXPECT_EQ(ui.drawListBuilds(), built);
        // buildDrawList makes a separate list and does not touch the counter, as the last check of
        // the loop relies on.
        EXPECT_EQ(describe(after), describe(buildDrawList(t.platform()))) << "as a whole build gives it";
        // Must stop the test on failure, because the loop below uses one index for both lists.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            const std::string name = nameOf(after[i]);
            SCOPED_TRACE(name);
            EXPECT_EQ(after[i].graphic, before[i].graphic) << "the order is kept";
            EXPECT_EQ(after[i].renderer, before[i].renderer) << "the order is kept";
            const bool changed = std::find(k.changed.begin(), k.changed.end(), name) != k.changed.end();
            // Compares two truth values: did the entry change, and was it expected to. An entry
            // rewritten without need to the same values still passes.
            EXPECT_EQ(describe(after[i]) != describe(before[i]), changed);
        }
        for (const auto& [point, name] : k.hits) {
            SCOPED_TRACE(testing::Message() << "at " << point.x << ", " << point.y);
            EXPECT_EQ(t.topHit(point), name);
        }
        // The change was already taken in between frames, so the canvas phase has nothing left to
        // do: same entries, no new build.
        t.runner.advance(1);
        EXPECT_EQ(describe(*ui.drawList()), describe(after)) << "the frame keeps it";
        EXPECT_EQ(ui.drawListBuilds(), built);
    }
}

// What is listed or its order changed: the list is built again, with the new order.
TEST_F(UiSystemTest, AChangeOfStructureOrOrderGivesTheListAWholeBuildWould) {
    struct Case {
        const char* what;
        std::function<void(Stage&)> setup;
        std::function<void(Stage&)> change;
        std::vector<std::string> order;
        // Selects the counter that must go up by one, splices when true and builds when false; the
        // other must stay.
        bool walkedAgain;  // below the change only; otherwise built whole
    };
    using T = Stage;
    const auto none = [](T&) {};
    // Both renderers made with this share the order 10, so their depth alone decides which is
    // drawn first.
    const auto renderer = [](T& t, const char* name, float z) {
        Node& n = t.scene().createRoot(name);
        n.addComponent<SpriteRenderer>().setSortingOrder(10);
        n.transform().setLocalPosition({0, 0, z});
    };
    // Reparenting puts A under Q, which comes after B among the siblings, hence B, A, C.
    // Deactivating P removes A, since P has no entry of its own.
    const Case cases[] = {
        {"reparent", none, [](T& t) { t.a->setParent(t.q, false); }, {"B", "A", "C"}, true},
        {"deactivate", none, [](T& t) { t.p->setActive(false); }, {"B", "C"}, true},
        {"activate",
         [](T& t) { t.p->setActive(false); },
         [](T& t) { t.p->setActive(true); },
         {"A", "B", "C"},
         true},
        {"sibling order", none, [](T& t) { t.p->setAsLastSibling(); }, {"B", "C", "A"}, true},
        {"a canvas's sorting order",
         [](T& t) {
             // Starts with A in front, at order 5, so that lowering it to -5 really reorders the
             // list from B, C, A to A, B, C.
             Canvas& c = t.p->addComponent<Canvas>();
             c.setOverrideSorting(true);
             c.setSortingOrder(5);
         },
         [](T& t) { t.p->getComponent<Canvas>()->setSortingOrder(-5); },
         {"A", "B", "C"},
         false},
        {"a world renderer moved behind one of its order",
         [&](T& t) {
             renderer(t, "Near", 0.0f);
             renderer(t, "Far", 5.0f);
         },
         [](T& t) {
             // Far at z 5 is drawn before Near at z 0. Moving Near to 9 puts it behind Far and
             // swaps them, so here a plain move changes the order.
             t.scene().findByName("Near")->transform().setLocalPosition({0, 0, 9});
         },
         {"A", "B", "C", "Near", "Far"},
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Stage t;
        k.setup(t);
        t.runner.advance(1);
        UiSystem& ui = t.platform().ui();
        (void)ui.drawList();
        // The list was asked for just above, so nothing is pending and the counts below belong to
        // the change alone.
        const std::size_t built = ui.drawListBuilds();
        const std::size_t spliced = ui.drawListSplices();
        k.change(t);
        EXPECT_THAT(t.drawNames(), ElementsAreArray(k.order));
        // drawNames has made the update by now. One change costs exactly one build or one splice.
        EXPECT_EQ(ui.drawListBuilds(), built + (k.walkedAgain ? 0 : 1));
        EXPECT_EQ(ui.drawListSplices(), spliced + (k.walkedAgain ? 1 : 0));
        EXPECT_EQ(describe(*ui.drawList()), describe(buildDrawList(t.platform())));
    }
}

// The resolver is asked first: a sprite it holds that does not load is broken (logged once with
// what it said), even where the sprite folder has a good file of that name; one it does not hold
// comes from the folder.
TEST_F(UiSystemTest, ASpriteTheResolverHoldsBrokenIsBrokenThoughTheFolderHasOne) {
    test::TempFolder dir;
    const std::filesystem::path checker =
        std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/sprites/checker.png";
    // Both names get the same good file, so the failure of "cut" can only come from the resolver.
    std::filesystem::copy_file(checker, dir.path() / "cut.png");
    std::filesystem::copy_file(checker, dir.path() / "whole.png");
    UiSystem& ui = platform().ui();
    ui.setSpriteFolder(dir.path());
    int asked = 0;
    // Gives two of the possible answers: an error means the sprite is held but broken, and a null
    // sprite without an error means it is not held, so the folder is tried.
    ui.setSpriteResolver([&](std::string_view name) -> Result<std::shared_ptr<const Sprite>> {
        ++asked;
        if (name == "cut") return makeError("pack.ab:ui/cut.png: truncated");
        return std::shared_ptr<const Sprite>();
    });
    // Capture has to be on before the first lookup, which is the one that logs.
    platform().log().setCapture(true);
    EXPECT_EQ(ui.sprite("cut"), nullptr);
    // The second lookup fails in the same way but must not log again; the single error line
    // expected at the end depends on it.
    EXPECT_EQ(ui.sprite("cut"), nullptr);
    EXPECT_TRUE(ui.isBrokenSprite("cut"));
    EXPECT_EQ(ui.brokenSpriteError("cut"), "pack.ab:ui/cut.png: truncated");
    ASSERT_NE(ui.sprite("whole"), nullptr);
    EXPECT_FALSE(ui.isBrokenSprite("whole"));
    // Equals the number of sprite() calls above, the repeated one for "cut" included.
    EXPECT_EQ(asked, 3);
    std::vector<std::string> errors;
    for (const LogLine& l : platform().log().lines()) {
        if (l.level == LogLevel::Error) errors.push_back(l.text);
    }
    EXPECT_THAT(errors, ElementsAreArray({"sprite 'cut': pack.ab:ui/cut.png: truncated"}));
}

// Deep enough that a walk by recursion would run out of stack: the layout, the draw list, the
// placements and a refresh after a move all go down a chain 100,000 levels deep.
TEST_F(UiSystemTest, AHundredThousandLevelsDeepChainIsLaidOutDrawnAndHit) {
    Node& top = box(*root, "Top", {}, {400, 400});
    // The layout group on top makes the layout pass start at this chain too.
    top.addComponent<VerticalLayoutGroup>();
    Node* n = &top;
    // Each new node becomes the parent of the next. The levels have no graphic, so Leaf is the
    // only one of them to be listed.
    for (int i = 0; i < 100000; ++i) n = &box(*n, "Level", {}, {10, 10});
    Node& leaf = imageBox(*n, "Leaf", {}, {100, 100});
    runner.advance(1);
    // Asks for the place instead of assuming the centre, since the layout group may move the first
    // level and everything below it.
    const Rect at = screenRectOf(platform(), leaf);
    const Vec2 centre{(at.xMin() + at.xMax()) * 0.5f, (at.yMin() + at.yMax()) * 0.5f};
    EXPECT_FLOAT_EQ(at.width, 100.0f);
    EXPECT_EQ(topHitOnScreen(centre), "Leaf");
    const std::size_t built = platform().ui().drawListBuilds();
    // The move of 200 is more than the 100 width of the leaf, so its old centre must now miss it.
    // The build count shows that the move was handled by a refresh, which had to reach the leaf
    // through all levels.
    top.getComponent<RectTransform>()->setAnchoredPosition({200, 0});
    runner.advance(1);
    EXPECT_EQ(topHitOnScreen({centre.x + 200.0f, centre.y}), "Leaf");
    EXPECT_NE(topHitOnScreen(centre), "Leaf");
    EXPECT_EQ(platform().ui().drawListBuilds(), built);
}

TEST_F(UiSystemTest, AKeptImageMeshFollowsItsRectColourAndParentsResize) {
    Image& img = *b->getComponent<Image>();
    RectTransform& rt = *b->getComponent<RectTransform>();
    const auto corner = [&] { return img.mesh().vertex(2).position; };  // upper right
    // With a centred pivot the corner is half the size of the rect. Reading the mesh here also
    // makes sure that there is one to go stale.
    EXPECT_EQ(corner(), (Vec3{50, 50, 0}));
    struct Case {
        const char* what;
        std::function<void()> change;
        Vec3 corner;
        Color32 colour;
    };
    // The cases run in order on the same image and add up: the recolouring still expects the 200 x
    // 100 corner, and the last case still expects red.
    const Case cases[] = {
        {"resized",
         [&] {
             rt.setSizeDelta({200, 100});
         },
         {100, 50, 0},
         {255, 255, 255, 255}},
        {"recoloured",
         [&] {
             img.setColor({1, 0, 0, 1});
         },
         {100, 50, 0},
         {255, 0, 0, 255}},
        {"stretched over a parent that grows",
         [&] {
             // After the frame at the 400 x 400 of Q, only Q is resized. The image must notice by
             // itself that its rect is now 600 x 40, with the corner at 300, 20.
             b->setParent(q, false);
             rt.setAnchorMin({0, 0});
             rt.setAnchorMax({1, 1});
             rt.setSizeDelta({0, 0});
             runner.advance(1);
             q->getComponent<RectTransform>()->setSizeDelta({600, 40});
         },
         {300, 20, 0},
         {255, 0, 0, 255}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        runner.advance(1);
        EXPECT_EQ(corner(), k.corner);
        EXPECT_EQ(img.mesh().vertex(2).color, k.colour);
    }
}

// Measures every character twice as wide as the headless one.
class WideMeasurer : public TextMeasurer {
public:
    float advance(std::string_view font, int size, char32_t codePoint) const override {
        // The qualified name calls the base version; without it the function would call itself
        // without end.
        return 2.0f * TextMeasurer::advance(font, size, codePoint);
    }
};

// A text, an outlined text and a raw image, drawn once; a change to anything a mesh is built from
// must show in the mesh of the next frame, exactly as a mesh built afresh from the new settings.
TEST_F(UiSystemTest, AKeptMeshIsBuiltAgainAfterAnyChangeItIsBuiltFrom) {
    Text& text = box(*root, "T", {0, 200}, {300, 60}).addComponent<Text>();
    text.setText("Score 10");
    Node& outlinedNode = box(*root, "O", {0, 300}, {300, 60});
    Text& outlined = outlinedNode.addComponent<Text>();
    outlined.setText("Gold");
    Outline& outline = outlinedNode.addComponent<Outline>();
    RawImage& raw = box(*root, "R", {0, 400}, {100, 100}).addComponent<RawImage>();
    // Draws everything once, so that each change meets a mesh already kept.
    runner.advance(1);
    // Flattens a mesh to six numbers per vertex. Of the colour only red and alpha are included, so
    // a colour case has to change one of these to be seen.
    auto shape = [](const Graphic& g) {
        std::vector<float> out;
        for (const UIVertex& v : g.mesh().vertices()) {
            out.insert(out.end(), {v.position.x, v.position.y, v.uv0.x, v.uv0.y,
                                   static_cast<float>(v.color.r), static_cast<float>(v.color.a)});
        }
        return out;
    };
    struct Case {
        const char* what;
        // The graphic whose mesh must change. The change itself may be made elsewhere, as on the
        // Outline next to the text.
        Graphic* graphic;
        std::function<void()> change;
    };
    // The cases share the same objects and add up. The outline is switched off last of its cases,
    // since its distance and colour would not show afterwards, and the wide measurer stays in use
    // from its case on.
    const Case cases[] = {
        {"new string", &text, [&] { text.setText("Score 9"); }},
        {"longer string", &text, [&] { text.setText("Score 1100"); }},
        {"colour", &text,
         [&] {
             text.setColor({0, 0, 1, 1});
         }},
        {"font size", &text, [&] { text.setFontSize(20); }},
        {"rect", &text,
         [&] {
             text.node().getComponent<RectTransform>()->setSizeDelta({500, 80});
         }},
        {"alignment", &text, [&] { text.setAlignment(TextAnchor::MiddleCenter); }},
        {"line spacing with two lines", &text,
         [&] {
             // The second line needs a frame of its own, so that the kept mesh has two lines at
             // the old spacing. The comparison with the rebuilt mesh then shows whether the new
             // spacing arrived.
             text.setText("a\nb");
             runner.advance(1);
             text.setLineSpacing(2.0f);
         }},
        {"measurer", &text, [&] { platform().ui().setMeasurer(std::make_unique<WideMeasurer>()); }},
        {"outline distance", &outlined,
         [&] {
             outline.setEffectDistance({3, -3});
         }},
        {"outline colour", &outlined,
         [&] {
             outline.setEffectColor({0, 0, 1, 1});
         }},
        {"outline off", &outlined, [&] { outline.setEnabled(false); }},
        {"uv rect", &raw,
         [&] {
             raw.setUvRect({0.5f, 0.5f, 0.5f, 0.5f});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<float> before = shape(*k.graphic);
        k.change();
        runner.advance(1);
        // Copied before rebuildMesh, which replaces the mesh; read later, it would be compared
        // with itself.
        const std::vector<float> drawn = shape(*k.graphic);
        EXPECT_NE(drawn, before) << "the change shows in the mesh";
        k.graphic->rebuildMesh();
        EXPECT_EQ(drawn, shape(*k.graphic)) << "the frame's mesh is the one the settings give";
    }
}

// Pages of their own canvases, each a column of rows with an image and a label: a row hidden and
// shown again by turns rebuilds the list and looks at every listed graphic and text, and once the
// first such frames have passed it takes nothing from the heap, however many canvases there are.
TEST_F(UiSystemTest, FramesThatShowAndHideARowAmongManyCanvasesTakeNothingFromTheHeap) {
    // Where allocations cannot be counted, the frames and the list checks still run and only the
    // heap check is left out.
    const bool counting = test::HeapCount::available();
    Node* row = nullptr;
    for (int page = 0; page < 24; ++page) {
        Node& pg = imageBox(*root, "Page", {}, {900, 1800});
        Canvas& canvas = pg.addComponent<Canvas>();
        canvas.setOverrideSorting(true);
        // Orders 10 to 33, so each canvas has its own place in the sorting. One page holds 1 + 8 *
        // 2 = 17 graphics, which makes 408 for the 24 pages.
        canvas.setSortingOrder(10 + page);
        for (int i = 0; i < 8; ++i) {
            // Rows stand 30 apart and are 24 high, from y 800 down to 590, so they do not overlap.
            Node& r = imageBox(pg, "Row", {0, 800.0f - 30.0f * static_cast<float>(i)}, {800, 24});
            box(r, "Label", {}, {700, 24}).addComponent<Text>().setText("Row " + std::to_string(i));
            if (!row) row = &r;
        }
    }
    // This call also takes in the newly made pages. It has to come before the build count is read,
    // or that build would be counted against the frames below.
    const std::size_t listed = platform().ui().drawList()->size();
    const std::size_t buildsBefore = platform().ui().drawListBuilds();
    // Hides and shows the row twice, so buffers reach their size for both states. The even number
    // leaves the row shown.
    for (int frame = 0; frame < 4; ++frame) {
        row->setActive(!row->activeSelf());
        runner.advance(1);
    }
    const std::int64_t before = test::HeapCount::now();
    // Even again, so the row ends up shown and the list must have its first size back.
    for (int frame = 0; frame < 16; ++frame) {
        row->setActive(!row->activeSelf());
        runner.advance(1);
    }
    if (counting) {
        EXPECT_EQ(test::HeapCount::now() - before, 0);
    }
    // Each frame walked the row's page again, not the scene.
    EXPECT_EQ(platform().ui().drawListBuilds(), buildsBefore);
    EXPECT_EQ(platform().ui().drawList()->size(), listed);
}

// Structure changes one at a time, each followed by a frame: the frame's list (walked again only
// below the change where that can be) must be what a whole build gives, entry for entry.
TEST_F(UiSystemTest, AListWalkedAgainBelowAStructureChangeIsTheWholeBuildsList) {
    Node& bg = imageBox(*root, "Bg", {}, {1080, 1920});
    // Finds rows by name for the cases. Labels are not entered, since they all share one name.
    std::map<std::string, Node*> named;
    auto page = [&](const std::string& name, int order, int rows) -> Node& {
        Node& pg = imageBox(*root, name, {}, {900, 1600});
        Canvas& c = pg.addComponent<Canvas>();
        c.setOverrideSorting(true);
        c.setSortingOrder(order);
        pg.addComponent<RectMask2D>();
        for (int i = 0; i < rows; ++i) {
            Node& r = imageBox(pg, name + "Row" + std::to_string(i),
                               {0, 700.0f - 100.0f * static_cast<float>(i)}, {800, 90});
            named[r.name()] = &r;
            box(r, "Label", {}, {700, 80}).addComponent<Text>().setText("Row " + std::to_string(i));
        }
        return pg;
    };
    // A is made first but sorts above B, 5 against 3, so the order of the walk and the order of
    // the list differ. A splice has to get both right.
    Node& pageA = page("A", 5, 4);
    Node& pageB = page("B", 3, 3);
    // A canvas with an order but no entries, until a case below gives it its first image.
    Node& empty = box(*root, "Empty", {}, {10, 10});
    Canvas& emptyCanvas = empty.addComponent<Canvas>();
    emptyCanvas.setOverrideSorting(true);
    emptyCanvas.setSortingOrder(7);
    Node& panel = imageBox(*root, "Panel", {200, 0}, {300, 300});
    // An image added to this panel later must take over the alpha of 0.5.
    panel.addComponent<CanvasGroup>().setAlpha(0.5f);
    imageBox(panel, "PanelIcon", {}, {50, 50});
    Node& nested = imageBox(*root, "Nested", {}, {100, 100});
    nested.addComponent<Canvas>();
    Node& nestedChild = imageBox(nested, "NestedChild", {10, 10}, {20, 20});
    Node& hidden = imageBox(*root, "Hidden", {}, {100, 100});
    Node& hiddenChild = imageBox(hidden, "HiddenChild", {}, {10, 10});
    hidden.setActive(false);
    const auto world = [&](const char* name, int order, float z) -> SpriteRenderer& {
        Node& n = scene().createRoot(name);
        n.transform().setLocalPosition({0, 0, z});
        SpriteRenderer& r = n.addComponent<SpriteRenderer>();
        r.setSortingOrder(order);
        return r;
    };
    Node& group = scene().createRoot("Group");
    // The group stands at order 4 as a whole, while its sprites at 2 and 1 are sorted among
    // themselves. Far and Near also have order 4, so depth has to settle the tie.
    SortingGroup& sorting = group.addComponent<SortingGroup>();
    sorting.setSortingOrder(4);
    Node& spriteA = group.createChild("SpriteA");
    SpriteRenderer& rendererA = spriteA.addComponent<SpriteRenderer>();
    rendererA.setSortingOrder(2);
    group.createChild("SpriteB").addComponent<SpriteRenderer>().setSortingOrder(1);
    SpriteRenderer& far = world("Far", 4, 3.0f);
    world("Near", 4, -1.0f);
    // The reference stays valid when a case moves this row to page B, and later cases use it
    // there.
    Node& row = *named["ARow1"];
    UiSystem& ui = platform().ui();
    runner.advance(1);

    struct Case {
        const char* change;
        std::function<void()> make;
        bool walkedAgain;  // only below the change (sorted again if need be); otherwise built whole
    };
    // The cases run in sequence on one scene, each starting from what the last one left, so
    // inserting or moving one changes what the later ones test. BRow2, for example, stays hidden
    // from the third case on.
    const std::vector<Case> cases = {
        {"a row hidden", [&] { row.setActive(false); }, true},
        {"the row shown again", [&] { row.setActive(true); }, true},
        {"the last row of the back page hidden", [&] { named["BRow2"]->setActive(false); }, true},
        {"an image added under a canvas group",
         [&] {
             imageBox(panel, "PanelNew", {5, 5}, {20, 20});
         },
         true},
        {"the background's image switched off", [&] { bg.getComponent<Image>()->setEnabled(false); }, true},
        {"the first row put last", [&] { named["ARow0"]->setAsLastSibling(); }, true},
        {"a row moved to the other page", [&] { row.setParent(&pageB, false); }, true},
        {"two changes apart in one frame",
         [&] {
             // The two places lie in different subtrees, yet the frame must handle both with one
             // splice.
             bg.getComponent<Image>()->setEnabled(true);
             nestedChild.setActive(false);
         },
         true},
        {"a change below an inactive node", [&] { hiddenChild.setActive(false); }, true},
        {"a row hidden and its page moved",
         [&] {
             // Mixes a structure change with a move, so the remaining entries of the page need new
             // boxes as well as new places in the list.
             named["ARow2"]->setActive(false);
             pageA.getComponent<RectTransform>()->setAnchoredPosition({30, 40});
         },
         true},
        {"the first image of a canvas that listed none",
         [&] {
             imageBox(empty, "EmptyImage", {}, {5, 5});
         },
         true},
        {"a page hidden, its canvas with it", [&] { pageA.setActive(false); }, true},
        {"the page shown again", [&] { pageA.setActive(true); }, true},
        {"a renderer of a sorting group hidden", [&] { spriteA.setActive(false); }, true},
        {"the renderer shown again", [&] { spriteA.setActive(true); }, true},
        {"a world renderer's order put past the group's", [&] { far.setSortingOrder(5); }, true},
        {"a world renderer's order put below every other", [&] { far.setSortingOrder(-3); }, true},
        {"a grouped renderer's order put below its sibling's", [&] { rendererA.setSortingOrder(0); }, true},
        {"a sorting group's order lowered", [&] { sorting.setSortingOrder(-5); }, true},
        {"a world renderer switched off", [&] { far.setEnabled(false); }, true},
        {"the world renderer switched on again", [&] { far.setEnabled(true); }, true},
        {"a world renderer shown only inside masks, with none",
         [&] { far.setMaskInteraction(SpriteMaskInteraction::VisibleInsideMask); }, true},
        {"a row hidden and a world renderer's order changed",
         [&] {
             named["ARow3"]->setActive(false);
             far.setSortingOrder(4);
         },
         true},
        {"a page hidden and a row of the page after it hidden",
         [&] {
             pageA.setActive(false);
             named["BRow1"]->setActive(false);
         },
         true},
        // Walked again from inside a page the last change moved in the walk.
        {"then the image of a row of that page switched off",
         [&] { row.getComponent<Image>()->setEnabled(false); }, true},
        {"the rows and page shown again with a grouped renderer's order changed",
         [&] {
             // Undoes the two cases before it in a single frame, at places spread over both pages
             // and the world, and still expects one splice.
             row.getComponent<Image>()->setEnabled(true);
             named["BRow1"]->setActive(true);
             rendererA.setSortingOrder(7);
             pageA.setActive(true);
         },
         true},
        {"a row destroyed", [&] { named["BRow0"]->destroy(); }, false},
        {"a root made",
         [&] {
             // An image added under an existing node is walked again in the cases above. With a
             // new scene root made in the same frame, one whole build is expected to cover both.
             imageBox(*root, "Late", {}, {5, 5});
             world("LateWorld", 2, 0.0f);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const std::size_t builds = ui.drawListBuilds();
        const std::size_t splices = ui.drawListSplices();
        c.make();
        // The frame makes the update and the request after it must reuse the result, so the
        // counters may go up by one in total.
        runner.advance(1);
        const std::shared_ptr<const std::vector<DrawEntry>> list = ui.drawList();
        EXPECT_EQ(describe(*list), describe(buildDrawList(platform())));
        EXPECT_EQ(ui.drawListBuilds() - builds, c.walkedAgain ? 0u : 1u);
        EXPECT_EQ(ui.drawListSplices() - splices, c.walkedAgain ? 1u : 0u);
    }
}

// Texts hidden and shown again below a change, one frame each: every text's share of its canvas's
// glyph budget is what a full look over the list gives it, whether the canvas has room (the
// shares follow the splice) or is full (which texts are cut follows the list's order).
TEST_F(UiSystemTest, TextsWalkedAgainBelowAChangeKeepTheSharesAFullLookGives) {
    struct Case {
        const char* name;
        std::size_t budget;
    };
    // Three texts of 10 characters need 30 glyphs. A budget of 1000 never matters, 30 just holds
    // them, and 25 cannot hold all three.
    const Case cases[] = {{"room to spare", 1000}, {"full", 25}, {"exactly full", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiSystem& ui = platform().ui();
        ui.setCanvasGlyphBudget(c.budget);
        Node& page = box(*root, "Page", {}, {1000, 1000});
        // The page has its own canvas, so the budget is shared among its three texts only.
        page.addComponent<Canvas>().setOverrideSorting(true);
        std::vector<Node*> rows;
        std::vector<Text*> texts;
        for (int i = 0; i < 3; ++i) {
            Node& row = box(page, "Row" + std::to_string(i), {}, {100, 30});
            texts.push_back(&row.addComponent<Text>());
            texts.back()->setText(std::string(10, static_cast<char>('a' + i)));
            rows.push_back(&row);
        }
        runner.advance(1);
        const auto shares = [&] {
            std::vector<std::size_t> out;
            // A hidden text counts as 0, so that a share it may still hold from earlier frames
            // does not enter the comparison.
            for (const Text* t : texts) out.push_back(t->node().activeInHierarchy() ? t->canvasShare() : 0);
            return out;
        };
        // The shown texts need 20, 10, 20, 10, 20 and 30 glyphs after the six steps. With the
        // budget of 25 the texts go from cut to fitting at the first step and back to cut at the
        // last, and the rows do not return in the order they left.
        const std::pair<std::size_t, bool> steps[] = {{0, false}, {1, false}, {1, true},
                                                      {2, false}, {0, true},  {2, true}};
        for (const auto& [index, active] : steps) {
            SCOPED_TRACE("row " + std::to_string(index) + (active ? " shown" : " hidden"));
            const std::size_t builds = ui.drawListBuilds();
            rows[index]->setActive(active);
            runner.advance(1);
            EXPECT_EQ(ui.drawListBuilds(), builds);
            // Taken before the full look below, which may assign the shares anew.
            const std::vector<std::size_t> spliced = shares();
            ui.setCanvasGlyphBudget(c.budget);  // the next frame looks at every listed graphic
            runner.advance(1);
            EXPECT_EQ(spliced, shares());
        }
        // The cases share one scene, so the page has to be gone, with a frame to finish its
        // removal, before the next case makes its own.
        page.destroy();
        runner.advance(1);
    }
    platform().ui().setCanvasGlyphBudget(UiSystem::kDefaultCanvasGlyphBudget);
}

}  // namespace ui_system_test
}  // namespace m3::plat

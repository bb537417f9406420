/*
 * Checks what reaches the draw list and in which order: sorting groups, sprite masks and clipping
 * materials are set up in a scene, the list is built afresh, and its entries are compared by node
 * name, clip rectangle or group. Further tests cover the data behind the renderers: who owns a
 * material, which meshes are refused, and how a line becomes a mesh. The last one covers the debug
 * labels, which live for one frame. The expected rectangles are screen pixels, worked out from
 * world units with the scale and centre given at the fixture.
 */
#include "platform/scene/LineRenderer.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SortingGroup.h"
#include "platform/scene/SpriteMask.h"
#include "platform/tests/UiFixture.h"
#include "platform/ui/DebugOverlay.h"
#include "platform/ui/DrawList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::plat {
namespace render_layer_test {

using ::testing::ElementsAre;

// World renderers on the default view: 100 screen pixels per world unit, world (0, 0) at screen
// (540, 960).
class RenderLayerTest : public test::UiFixture {
protected:
    // An entry comes either from a UI graphic or from a world renderer; the one that is set gives
    // the name.
    std::vector<std::string> drawNames() {
        std::vector<std::string> names;
        for (const DrawEntry& e : buildDrawList(platform()))
            names.push_back(e.graphic ? e.graphic->node().name() : e.renderer->node().name());
        return names;
    }
    // Returns the first world renderer entry of that name, or null; UI graphics are skipped. The
    // pointer leads into entries_, so it holds only until the next call, which replaces the list.
    const DrawEntry* entryOf(const std::string& name) {
        entries_ = buildDrawList(platform());
        for (const DrawEntry& e : entries_) {
            if (e.renderer && e.renderer->node().name() == name) return &e;
        }
        return nullptr;
    }
    SpriteRenderer& sprite(Node& parent, const std::string& name, int order) {
        auto& r = parent.createChild(name).addComponent<SpriteRenderer>();
        r.setSortingOrder(order);
        return r;
    }
    SpriteRenderer& sprite(const std::string& name, int order) {
        auto& r = scene().createRoot(name).addComponent<SpriteRenderer>();
        r.setSortingOrder(order);
        return r;
    }

    // Keeps the last list alive for the pointer that entryOf hands out.
    std::vector<DrawEntry> entries_;
};

TEST_F(RenderLayerTest, ASortingGroupDrawsItsRenderersTogetherAtItsOrderKeepingTheirInnerOrder) {
    rootCanvas->setSortingOrder(0);
    imageBox(*root, "Panel", {}, {100, 100});
    Node& fx = scene().createRoot("Fx");
    // Outside the group only this 5 counts, so all of Fx falls between Loose3 and Loose7. Inside,
    // the children sort among themselves: FxBottom at -10, the inner group at 0, FxTop at 10. The
    // 99 and -99 of the innermost sprites matter only between those two.
    fx.addComponent<SortingGroup>().setSortingOrder(5);
    sprite(fx, "FxTop", 10);
    sprite(fx, "FxBottom", -10);
    Node& inner = fx.createChild("Inner");
    inner.addComponent<SortingGroup>().setSortingOrder(0);
    sprite(inner, "InnerA", 99);
    sprite(inner, "InnerB", -99);
    sprite("Loose3", 3);  // between the group's inner orders, but outside the group
    sprite("Loose7", 7);
    EXPECT_THAT(drawNames(),
                ElementsAre("Panel", "Loose3", "FxBottom", "InnerB", "InnerA", "FxTop", "Loose7"));

    // Disabling the group hands its renderers back to the sort space one by one.
    fx.getComponent<SortingGroup>()->setEnabled(false);
    EXPECT_THAT(drawNames(),
                ElementsAre("FxBottom", "Panel", "InnerB", "InnerA", "Loose3", "Loose7", "FxTop"));
    const DrawEntry* grouped = entryOf("InnerA");
    ASSERT_NE(grouped, nullptr);
    EXPECT_EQ(grouped->sortingGroup, inner.getComponent<SortingGroup>());
}

TEST_F(RenderLayerTest, SpriteMasksClipTheRenderersThatAskWithinTheirRange) {
    Node& maskNode = scene().createRoot("Mask");
    maskNode.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    maskNode.transform().setLocalScale({2.0f, 1.0f, 1.0f});
    SpriteMask& mask = maskNode.addComponent<SpriteMask>();
    // The back order is excluded and the front order included: with 10 and 12, a sprite at 12 is
    // masked and one at 10 is not.
    mask.setCustomRangeActive(true);
    mask.setBackSortingOrder(10);
    mask.setFrontSortingOrder(12);
    const Rect maskScreen{540.0f, 910.0f, 200.0f, 100.0f};  // world x 0..2, y -0.5..0.5
    struct Case {
        const char* name;
        int order;
        SpriteMaskInteraction mode;
        // No value means that nothing is cut off, while an empty rectangle means that nothing
        // shows. A sprite asking to be inside a mask gets the empty one when no mask applies to
        // its order.
        std::optional<Rect> clip;
        std::optional<Rect> outside;
    };
    const Case cases[] = {
        {"InsideInRange", 11, SpriteMaskInteraction::VisibleInsideMask, maskScreen, std::nullopt},
        {"InsideAtFront", 12, SpriteMaskInteraction::VisibleInsideMask, maskScreen, std::nullopt},
        {"InsideAtBack", 10, SpriteMaskInteraction::VisibleInsideMask, Rect{},
         std::nullopt},  // no mask: hidden
        {"OutsideInRange", 11, SpriteMaskInteraction::VisibleOutsideMask, std::nullopt, maskScreen},
        {"OutsideOutOfRange", 20, SpriteMaskInteraction::VisibleOutsideMask, std::nullopt, std::nullopt},
        {"Ignoring", 11, SpriteMaskInteraction::None, std::nullopt, std::nullopt},
    };
    // All sprites exist before the first check, so each is looked up in a list that holds the
    // others too.
    for (const Case& c : cases) sprite(c.name, c.order).setMaskInteraction(c.mode);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawEntry* e = entryOf(c.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->clip, c.clip);
        EXPECT_EQ(e->outsideMask, c.outside);
    }
    // Without a custom range a mask acts on every order; two masks act as their bounding box.
    mask.setCustomRangeActive(false);
    Node& second = scene().createRoot("Mask2");
    second.transform().setLocalPosition({-1.0f, 1.0f, 0.0f});
    second.addComponent<SpriteMask>();
    const DrawEntry* e = entryOf("InsideAtBack");
    ASSERT_NE(e, nullptr);
    // The second mask covers world x -1.5..-0.5 and y 0.5..1.5, which is 390..490 and 1010..1110
    // on screen. Joined with 540..740 and 910..1010 this gives 350 x 200 from (390, 910).
    EXPECT_EQ(e->clip, (Rect{390.0f, 910.0f, 350.0f, 200.0f}));
}

TEST_F(RenderLayerTest, AClippingParticleMaterialClipsToItsAreaAndOthersDoNot) {
    for (const char* shader : {"Custom/Particles/Clip/Additive", "Legacy Shaders/Particles/Additive"}) {
        SCOPED_TRACE(shader);
        // The shader's name doubles as the node's name, so entryOf can find the entry by it.
        Node& fx = scene().createRoot(shader);
        auto& r = fx.addComponent<ParticleSystemRenderer>();
        r.material().shader = shader;
        // The area is minimum x and y, then maximum x and y, in world units: -1 becomes 540 - 100
        // = 440 and -2 becomes 960 - 200 = 760. Both materials carry it, but only a clipping
        // shader makes use of it.
        r.material().setVector("_Area", {-1.0f, -2.0f, 1.0f, 2.0f});
        const DrawEntry* e = entryOf(shader);
        ASSERT_NE(e, nullptr);
        if (isClipShader(shader)) {
            EXPECT_EQ(e->clip, (Rect{440.0f, 760.0f, 200.0f, 400.0f}));
        } else {
            EXPECT_FALSE(e->clip);
        }
    }
}

TEST_F(RenderLayerTest, ARendererOwnsItsMaterialCopyAndCopiesOfItOwnTheirs) {
    auto shared = std::make_shared<Material>();
    shared->shader = "Sprites/Default";
    Node& a = scene().createRoot("A");
    SpriteRenderer& ra = a.addComponent<SpriteRenderer>();
    ra.setSharedMaterial(shared);
    Node& b = scene().createRoot("B");
    b.addComponent<SpriteRenderer>().setSharedMaterial(shared);
    // Asking for material() gives the renderer a copy of its own, so the write does not reach B,
    // which still holds the shared one.
    ra.material().setVector("_ClipRange", {1, 2, 3, 4});
    EXPECT_FALSE(shared->vector("_ClipRange")) << "the shared material stays as it was";
    EXPECT_EQ(ra.material().shader, "Sprites/Default");
    EXPECT_EQ(b.getComponent<SpriteRenderer>()->sharedMaterial(), shared);

    // Instantiating follows the same ownership: a renderer with its own material gets a separate
    // copy with the same values, while one that uses a shared material goes on sharing it.
    Node& copy = platform().scenes().instantiate(a, nullptr);
    SpriteRenderer* rc = copy.getComponent<SpriteRenderer>();
    ASSERT_NE(rc, nullptr);
    EXPECT_NE(rc->sharedMaterial(), ra.sharedMaterial());
    EXPECT_EQ(rc->sharedMaterial()->vector("_ClipRange"), (Vec4{1, 2, 3, 4}));
    Node& sharedCopy = platform().scenes().instantiate(b, nullptr);
    EXPECT_EQ(sharedCopy.getComponent<SpriteRenderer>()->sharedMaterial(), shared);

    Material m;
    m.enableKeyword("CLIP");
    // Enabling a keyword twice keeps one entry, so a single disable is enough to remove it.
    m.enableKeyword("CLIP");
    EXPECT_EQ(m.keywords.size(), 1u);
    m.disableKeyword("CLIP");
    EXPECT_FALSE(m.isKeywordEnabled("CLIP"));
}

TEST(MeshTest, MeshesWhoseListsDisagreeAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        Mesh mesh;
        const char* error;  // empty: accepted
    };
    Mesh ok = Mesh::quad();
    Mesh fewColours = ok;
    fewColours.colors = {{255, 0, 0, 255}};
    Mesh fewUvs = ok;
    fewUvs.uv.pop_back();
    Mesh ragged = ok;
    ragged.triangles.pop_back();
    Mesh pastEnd = ok;
    // Four vertices have the indices 0 to 3, so 4 is the first one out of range.
    pastEnd.triangles[4] = 4;
    const Case cases[] = {{"quad", ok, ""},
                          {"colours", fewColours, "1 colours for 4 vertices"},
                          {"uvs", fewUvs, "3 uvs for 4 vertices"},
                          {"ragged", ragged, "not in threes"},
                          {"past the end", pastEnd, "index 4 at 4 is past the last vertex"}};
    HeadlessRunner runner;
    MeshRenderer& r = runner.platform().scenes().activeScene().createRoot("M").addComponent<MeshRenderer>();
    // The accepted quad must come first: all cases go to the same renderer, and the refused ones
    // are checked against the mesh that it left there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<> set = r.setMesh(std::make_shared<const Mesh>(c.mesh));
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(set) << set.error();
            EXPECT_EQ(r.mesh()->vertices.size(), 4u);
        } else {
            ASSERT_FALSE(set);
            EXPECT_NE(set.error().find(c.error), std::string::npos) << set.error();
            EXPECT_EQ(r.mesh()->triangles, ok.triangles) << "a refused mesh leaves the last good one";
        }
    }
}

TEST(LineRendererTest, WidthAndColourRunAlongTheLengthAndLocalPointsFollowTheNode) {
    HeadlessRunner runner;
    Node& n = runner.platform().scenes().activeScene().createRoot("Line");
    LineRenderer& line = n.addComponent<LineRenderer>();
    line.startWidth = 0.2f;
    line.endWidth = 0.6f;
    line.startColor = {1, 0, 0, 1};
    line.endColor = {0, 0, 1, 1};
    // Three units right, then one up: the corner is three quarters along.
    ASSERT_TRUE(line.setPositions({{0, 0, 0}, {3, 0, 0}, {3, 1, 0}}));
    const Mesh m = line.worldMesh();
    // Each of the two segments has four vertices of its own, so the corner appears twice. They run
    // round the segment: both sides of its start, then both sides of its end.
    ASSERT_EQ(m.vertices.size(), 8u);
    EXPECT_TRUE(m.check());
    EXPECT_NEAR(m.vertices[0].y, -0.1f, 1e-6f);  // half the start width each side
    EXPECT_NEAR(m.vertices[1].y, 0.1f, 1e-6f);
    // 0.2 + 0.75 x (0.6 - 0.2) = 0.5, of which half lies on each side. The colour at the corner is
    // mixed with the same three quarters.
    EXPECT_NEAR(m.vertices[2].y, 0.25f, 1e-6f);  // width 0.5 at three quarters
    EXPECT_NEAR(m.vertices[7].x, 3.3f, 1e-6f);   // the end, 0.6 wide, across x
    EXPECT_EQ(m.colors[0], (Color32{255, 0, 0, 255}));
    EXPECT_EQ(m.colors[2], Color32::fromColor({0.25f, 0, 0.75f, 1}));
    EXPECT_EQ(m.colors[7], (Color32{0, 0, 255, 255}));

    line.useWorldSpace = false;
    n.transform().setLocalPosition({10, 0, 0});
    // The first point is still (0, 0, 0), but it now counts from the node, which stands at x 10.
    EXPECT_NEAR(line.worldMesh().vertices[0].x, 10.0f, 1e-6f);
    ASSERT_TRUE(line.setPositions({{1, 1, 0}, {1, 1, 0}}));
    EXPECT_TRUE(line.worldMesh().vertices.empty()) << "a line of no length draws nothing";
    // A list over the limit is refused whole, and the two points set before remain. Index 2 is
    // refused as well: setPosition changes existing points and does not add one.
    EXPECT_FALSE(line.setPositions(std::vector<Vec3>(kMaxLinePositions + 1)));
    EXPECT_EQ(line.positionCount(), 2u);
    EXPECT_FALSE(line.setPosition(2, {}));
}

TEST(DebugOverlayTest, LabelsAreCappedPerFrameCutAtWholeCharactersAndClearedEachFrame) {
    HeadlessRunner runner;
    DebugOverlay& overlay = runner.platform().ui().debugOverlay();
    std::string long_(DebugOverlay::kMaxLabelBytes - 1, 'a');
    // Only the first of the three bytes would fit. The label is accepted, but the whole character
    // is dropped, which leaves one byte less than the limit.
    long_ += "中";  // three bytes straddling the cut
    ASSERT_TRUE(overlay.label({{}, long_, Color::white(), 14}));
    EXPECT_EQ(overlay.labels()[0].text.size(), DebugOverlay::kMaxLabelBytes - 1);
    // Counting starts at 1 because the long label already takes one place.
    for (std::size_t i = 1; i < DebugOverlay::kMaxLabels; ++i) ASSERT_TRUE(overlay.label({}));
    EXPECT_FALSE(overlay.label({}));
    runner.advance(1);
    EXPECT_TRUE(overlay.labels().empty());
}

}  // namespace render_layer_test
}  // namespace m3::plat

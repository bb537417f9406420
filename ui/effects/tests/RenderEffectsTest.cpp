/*
 * Runs camera, clipping, masking and debug-label effects on a headless platform and checks what
 * they leave in materials, render textures, graphics globals and overlay labels. Each test has its
 * own kit, builds its nodes, usually lets frames run so that the components can start and update,
 * and then reads the results through the renderer, camera or platform. Settings that a component
 * reads when it starts, such as the format support or the target quad, are made before the first
 * frame is advanced.
 */
#include "ui/effects/DebugConsole.h"
#include "ui/effects/EffectClip.h"
#include "ui/effects/MatchBGMask.h"
#include "ui/effects/ParticleShadowCamera.h"
#include "ui/effects/ScreenGrab.h"
#include "ui/effects/ShowFPS.h"
#include "ui/effects/logdata.h"

#include "core/tests/AppTestKit.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace render_effects_test {

TEST(ParticleShadowCameraTest, TheLayerImageFollowsTheDevicesFormatsAndTheQuadTheCanvas) {
    struct Case {
        bool halfFloat;
        plat::RenderTextureFormat format;
        int depth;
        const char* log;
    };
    // Half float comes with 16 depth bits and the ARGB32 fallback with 32; the logged text tells
    // which branch ran.
    const Case cases[] = {{true, plat::RenderTextureFormat::ARGBHalf, 16, "SetParms--IsFormatSupported"},
                          {false, plat::RenderTextureFormat::ARGB32, 32, "SetParms--NotSupport!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        test::AppTestKit kit;
        kit.startGame();
        kit.platform().ui().graphics().setRenderTextureFormatSupport(plat::RenderTextureFormat::ARGBHalf,
                                                                     c.halfFloat);
        plat::Node& quadNode = kit.scene().createRoot("Quad");
        auto& quad = quadNode.addComponent<plat::MeshRenderer>();
        plat::Node& camNode = kit.scene().createRoot("ShadowCamera");
        auto& camera = camNode.addComponent<plat::Camera>();
        auto& shadow = camNode.addComponent<ParticleShadowCamera>();
        shadow.targetQuad = plat::Ref<plat::Renderer>(quad);
        kit.runner.advance(1);  // starts

        const auto image = shadow.m_targetTexture;
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 1080);
        EXPECT_EQ(image->height, 1920);
        EXPECT_EQ(image->format, c.format);
        EXPECT_EQ(image->depthBits, c.depth);
        EXPECT_TRUE(kit.platform().log().contains(c.log));
        EXPECT_EQ(quad.sharedMaterial()->texture("_MainTex"), image);
        EXPECT_EQ(camera.targetTexture(), image);
        EXPECT_EQ(camera.backgroundColor(), plat::Color::clear());
        // The quad is a hundredth of the image size: 1080 / 100 = 10.8 and 1920 / 100 = 19.2.
        EXPECT_EQ(quadNode.transform().localScale(), (plat::Vec3{10.8f, 19.2f, 1.0f}));
        shadow.SetQuadSortingOrder(-300);
        EXPECT_EQ(quad.sortingOrder(), -300);

        // Destroying the camera's node must release the image. The handle kept in image lets the
        // flag be read after the component is gone.
        camNode.destroy();
        kit.runner.advance(1);
        EXPECT_TRUE(image->released);
    }
}

// Sets an effect of scale 2 beside a 4 x 2 rectangle centred on (1, 0), so that the rectangle's
// world corners and the half sizes scaled by the effect give different numbers and can't be
// confused. The clip starts without a rectangle; the test hands it over.
class EffectClipTest : public ::testing::Test {
protected:
    EffectClipTest() {
        effect = &kit.scene().createRoot("Effect");
        effect->transform().setLocalScale({2.0f, 2.0f, 2.0f});
        clip = &effect->addComponent<EffectClip>();
        plat::Node& rectNode = kit.scene().createRoot("Viewport");
        rect = &rectNode.addComponent<plat::RectTransform>();
        rect->setSizeDelta({4.0f, 2.0f});
        rectNode.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    }
    plat::ParticleSystemRenderer& emitter(const std::string& shader) {
        plat::Node& n = effect->createChild(shader);
        n.addComponent<plat::ParticleSystem>().playOnAwake = false;
        auto& r = n.addComponent<plat::ParticleSystemRenderer>();
        // The shader name goes into this renderer's material, so each case starts from its own
        // shader.
        r.material().shader = shader;
        return r;
    }

    test::AppTestKit kit;
    plat::Node* effect = nullptr;
    EffectClip* clip = nullptr;
    plat::RectTransform* rect = nullptr;
};

TEST_F(EffectClipTest, EmittersAndMeshesSwitchToClippingShadersAndGetTheRectanglesArea) {
    struct Case {
        const char* from;
        const char* to;
    };
    // Legacy and mobile names lead to the same clipping shaders. A name with no clipping
    // counterpart stays as it is but still receives the area.
    const Case cases[] = {{"Legacy Shaders/Particles/Additive", "Custom/Particles/Clip/Additive"},
                          {"Mobile/Particles/Additive", "Custom/Particles/Clip/Additive"},
                          {"Legacy Shaders/Particles/Blended", "Custom/Particles/Clip/Blended"},
                          {"Legacy Shaders/Particles/Alpha Blended", "Custom/Particles/Clip/Alpha Blended"},
                          {"Mobile/Particles/Alpha Blended", "Custom/Particles/Clip/Alpha Blended"},
                          {"Sprites/Default", "Sprites/Default"}};
    std::vector<plat::ParticleSystemRenderer*> renderers;
    for (const Case& c : cases) renderers.push_back(&emitter(c.from));
    auto& mesh = effect->createChild("Glow").addComponent<plat::MeshRenderer>();

    kit.runner.advance(1);
    EXPECT_FALSE(clip->isSet()) << "nothing happens before a rectangle is set";
    clip->SetRectTrans(rect);
    kit.runner.advance(1);
    ASSERT_TRUE(clip->isSet());
    EXPECT_TRUE(kit.platform().log().contains("SetShader!!!"));
    // One material per emitter plus the mesh, 6 + 1 = 7, counting the one whose shader isn't
    // switched.
    ASSERT_EQ(clip->m_materialList.size(), std::size(cases) + 1);
    // Stored as min x, min y, max x, max y: 1 - 2 = -1 and 1 + 2 = 3 across, 0 - 1 = -1 and 0 + 1
    // = 1 upwards.
    const plat::Vec4 area{-1.0f, -1.0f, 3.0f, 1.0f};  // the rectangle's world corners
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].from);
        EXPECT_EQ(renderers[i]->sharedMaterial()->shader, cases[i].to);
        EXPECT_EQ(renderers[i]->sharedMaterial()->vector("_Area"), area);
    }
    // The mesh was given no shader name and still gets this one. Its path has Particle in the
    // singular, unlike the emitters' Particles, and the comparison is exact, so the two spellings
    // must be kept apart.
    EXPECT_EQ(mesh.sharedMaterial()->shader, "Custom/Particle/Clip/Additive");
    EXPECT_EQ(mesh.sharedMaterial()->vector("_Area"), area);
    // Half sizes scaled by the root's x scale; the area around a point.
    EXPECT_FLOAT_EQ(clip->m_halfWidth, 4.0f);
    // Height is 2 / 2 * 2 = 2 and width 4 / 2 * 2 = 4, so the area around (1, 0) runs from 1 - 4 =
    // -3 to 1 + 4 = 5 and from -2 to 2.
    EXPECT_FLOAT_EQ(clip->m_halfHeight, 2.0f);
    EXPECT_EQ(clip->CalculateArea({1.0f, 0.0f}), (plat::Vec4{-3.0f, -2.0f, 5.0f, 2.0f}));

    // Every 5 s it looks again: a moved rectangle and a new emitter are picked up.
    rect->node().transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    auto& late = emitter("Mobile/Particles/Additive");
    kit.runner.advance(150, 1.0 / 60.0);  // 2.5 s: not yet
    EXPECT_FALSE(late.sharedMaterial()->vector("_Area"));
    // 150 + 160 frames are 310 / 60 = 5.17 s, just past the five-second mark.
    kit.runner.advance(160, 1.0 / 60.0);
    EXPECT_EQ(late.sharedMaterial()->shader, "Custom/Particles/Clip/Additive");
    // The rectangle is now centred on the origin, hence -2 to 2 and -1 to 1.
    EXPECT_EQ(late.sharedMaterial()->vector("_Area"), (plat::Vec4{-2.0f, -1.0f, 2.0f, 1.0f}));
}

TEST(MatchBGMaskTest, TheClipVectorsPutTheRectangleInTheSpritesTextureSpace) {
    struct Case {
        const char* name;
        plat::Vec2 center;
        plat::Vec2 size;
        plat::Vec2 softness;
        // Offset in x and y, scale in z and w, so that uv * scale + offset is -1 and 1 at the
        // rectangle's edges. The scale is 2 * sprite size / rectangle size. In the first case that
        // is 2 * 4 / 2 = 4, and with the centre at uv 0.5 the offset is -0.5 * 4 = -2, so the left
        // edge at uv 0.25 gives -1. The corner case is centred on uv 0, which makes its offset 0
        // and its scale 2 * 4 / 4 = 2.
        plat::Vec4 clipRange;
        // A softness of 0 or less gives the hard value 1000. Otherwise the numbers fit the half
        // extent in texture space divided by the softness: 0.25 / 0.5 = 0.5 and 0.25 / 0.25 = 1.
        plat::Vec4 sharpness;
    };
    // The sprite covers 4 x 2 world units around (1, 1): a 2 x 1 renderer at scale 2.
    const Case cases[] = {
        {"half, centred, hard", {1, 1}, {2, 1}, {0, 0}, {-2, -2, 4, 4}, {1000, 1000, 0, 1}},
        {"soft", {1, 1}, {2, 1}, {0.5f, 0.25f}, {-2, -2, 4, 4}, {0.5f, 1.0f, 0, 1}},
        {"corner", {-1, 0}, {4, 2}, {-1, 0}, {0, 0, 2, 2}, {1000, 1000, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::AppTestKit kit;
        plat::Node& bg = kit.scene().createRoot("Bg");
        bg.transform().setLocalPosition({1, 1, 0});
        bg.transform().setLocalScale({2, 2, 1});
        auto& sprite = bg.addComponent<plat::SpriteRenderer>();
        sprite.setSize({2, 1});
        auto& mask = bg.addComponent<MatchBGMask>();
        mask.clipSoftness = c.softness;
        mask.SetCenter(c.center);
        mask.SetSize(c.size);
        // The setters only mark the mask; the material is written in the next frame, which clears
        // the mark.
        EXPECT_TRUE(mask.isDirty());
        kit.runner.advance(1);
        EXPECT_FALSE(mask.isDirty());
        ASSERT_TRUE(sprite.sharedMaterial());
        const auto clip = sprite.sharedMaterial()->vector("_ClipRange");
        const auto sharp = sprite.sharedMaterial()->vector("_Sharpness");
        ASSERT_TRUE(clip && sharp);
        for (auto [got, want] : {std::pair{clip->x, c.clipRange.x}, std::pair{clip->y, c.clipRange.y},
                                 std::pair{clip->z, c.clipRange.z}, std::pair{clip->w, c.clipRange.w},
                                 std::pair{sharp->x, c.sharpness.x}, std::pair{sharp->y, c.sharpness.y}})
            EXPECT_FLOAT_EQ(got, want);
    }
}

TEST(MatchBGMaskTest, TestKeysSetTheirRectanglesAndAZeroSizeIsRefusedWithAWarning) {
    test::AppTestKit kit;
    kit.startGame();  // the game's log reaches the platform's
    plat::Node& bg = kit.scene().createRoot("Bg");
    bg.addComponent<plat::SpriteRenderer>().setSize({8, 8});
    auto& mask = bg.addComponent<MatchBGMask>();
    kit.runner.advance(1);
    struct Case {
        plat::Key key;
        plat::Vec2 center;
        plat::Vec2 size;
    };
    // Each key replaces both centre and size. E keeps the size that W set and moves the centre.
    for (const Case& c : {Case{plat::Key::Q, {0, 0}, {2, 2}}, Case{plat::Key::W, {0, 0}, {4, 4}},
                          Case{plat::Key::E, {2, 2}, {4, 4}}}) {
        kit.runner.input().key(c.key);
        kit.runner.advance(1);
        EXPECT_EQ(mask.Center(), c.center);
        EXPECT_EQ(mask.Size(), c.size);
    }
    // The scale grows as the rectangle shrinks and has no finite value at width 0, so the update
    // logs a message for such a size.
    mask.SetSize({0, 1});
    kit.runner.advance(1);
    EXPECT_TRUE(kit.platform().log().contains("has a sprite or rectangle of no size"));
}

TEST(ScreenGrabTest, TheCameraPublishesItsImageWhileEnabledAndGivesItBack) {
    test::AppTestKit kit;
    plat::Node& camNode = kit.scene().createRoot("Grab");
    auto& camera = camNode.addComponent<plat::Camera>();
    auto& grab = camNode.addComponent<ScreenGrab>();
    auto image = grab.screenCopyRT;
    // The image exists as soon as the component is added; this test advances no frame at all.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, kit.platform().app().screenWidth());
    EXPECT_EQ(image->height, kit.platform().app().screenHeight());
    EXPECT_EQ(image->depthBits, 16);
    EXPECT_EQ(kit.platform().ui().graphics().globalTexture("_BackgroundTexture"), image);
    EXPECT_EQ(camera.targetTexture(), image);
    grab.setEnabled(false);
    // Disabling has to undo all three effects: the image is released, the global texture is
    // cleared and the camera loses its target.
    EXPECT_TRUE(image->released);
    EXPECT_FALSE(kit.platform().ui().graphics().globalTexture("_BackgroundTexture"));
    EXPECT_FALSE(camera.targetTexture());
    grab.setEnabled(true);
    // The old handle is still held, so its address can't have been reused and the inequality does
    // prove a new image.
    EXPECT_NE(grab.screenCopyRT, image) << "a fresh image each time";
}

TEST(DeveloperLabelsTest, LogRecordsAndTheFrameCounterDrawOnTheOverlay) {
    test::AppTestKit kit;
    plat::DebugOverlay& overlay = kit.platform().ui().debugOverlay();
    const logdata record = logdata::Init("加载失败", "at Load()");
    // Drawn straight to the overlay outside a frame, so both labels can be read at once, the text
    // first and the stack second.
    ASSERT_TRUE(record.Show(overlay, {10, 20}, 300, 20));
    ASSERT_EQ(overlay.labels().size(), 2u);
    EXPECT_EQ(overlay.labels()[0].text, "加载失败");
    EXPECT_EQ(overlay.labels()[1].text, "at Load()");
    EXPECT_GT(overlay.labels()[1].rect.y, overlay.labels()[0].rect.y) << "the stack below the text";

    // The last rate is static and outlives the kit, so it is reset here and again at the end for
    // whichever test runs next.
    ShowFPS::ResetLastFps();
    kit.scene().createRoot("Fps").addComponent<ShowFPS>();
    kit.scene().createRoot("Console").addComponent<DebugConsole>();
    kit.runner.advance(2);
    // One label for two components: the counter draws it, and the console adds none here.
    ASSERT_EQ(overlay.labels().size(), 1u) << "last frame's labels are gone";
    EXPECT_EQ(overlay.labels()[0].text, "fps: 0");
    EXPECT_EQ(overlay.labels()[0].color, ShowFPS::kPoor);
    ShowFPS::ResetLastFps();
}

}  // namespace render_effects_test
}  // namespace m3

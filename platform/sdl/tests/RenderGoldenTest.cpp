#include "platform/HeadlessRunner.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/Tweens.h"
#include "platform/base/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/LineRenderer.h"
#include "platform/scene/Material.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SortingGroup.h"
#include "platform/scene/SpriteMask.h"
#include "platform/sdl/SdlParticles.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace m3::plat {
namespace render_golden_test {

const std::filesystem::path kUi = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui";

// Compares a drawn surface with assets/ui/golden/<name>.png, or writes it when updating.
void expectGolden(SDL_Surface& shot, const std::string& name) {
    test::expectGolden(shot, kUi / "golden" / (name + ".png"));
}

class RenderGoldenTest : public ::testing::TestWithParam<const char*> {};

// M3_UPDATE_GOLDEN=1 writes the golden images instead of comparing.
TEST_P(RenderGoldenTest, TemplateDrawsAsItsGoldenImage) {
    const std::string name = GetParam();
    SnapshotOptions options;
    options.width = 540;
    options.height = 960;
    auto shot = snapshotTemplate(kUi / "templates" / (name + ".tmpl.json"), options);
    ASSERT_TRUE(shot) << shot.error();
    expectGolden(*shot.value(), name);
}

INSTANTIATE_TEST_SUITE_P(Templates, RenderGoldenTest,
                         ::testing::Values("Page_Sample", "Sol_Badge", "Ui_Text", "Ui_Mask", "Ui_Overlap",
                                           "Ui_Widgets", "Ui_Override", "Ui_TextTurned"));

// A box half-way along a linear tween and an emitter half a second in, under a fixed seed.
TEST(AnimGoldenTest, ATweenMidFlightAndASeededEmitterDrawAsTheGoldenImage) {
    SdlFonts fonts;
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    ASSERT_TRUE(platform.app().setScreenSize(270, 480));
    Node& canvas = platform.scenes().activeScene().createRoot("RootCanvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    Node& box = canvas.createChild("Box");
    RectTransform& rt = box.addComponent<RectTransform>();
    rt.setSizeDelta({60.0f, 60.0f});
    rt.setAnchoredPosition({-100.0f, 150.0f});
    box.addComponent<Image>().setColor({0.2f, 0.6f, 1.0f, 1.0f});
    Tweens::of(platform).anchorMove(rt, {100.0f, 150.0f}, 1.0).setEase(Ease::Linear);

    Node& fx = platform.scenes().activeScene().createRoot("Fx");
    fx.transform().setPosition({0.0f, -2.0f, 0.0f});
    ParticleSystem& system = fx.addComponent<ParticleSystem>();
    system.duration = 2.0f;
    system.loop = false;
    system.startLifetime = 1.0f;
    fx.addComponent<ParticleSystemRenderer>();

    runner.advance(30, 1.0 / 60.0);
    ASSERT_NEAR(rt.anchoredPosition().x, 0.0f, 1e-3);
    ASSERT_TRUE(system.isPlaying());

    OffscreenCanvas target(270, 480);
    ASSERT_TRUE(target.ok()) << SDL_GetError();
    {
        SdlRenderer renderer(target.surface(), fonts);
        ParticleStyle style;
        style.seed = 20240601u;
        renderer.setParticleStyle(style);
        renderer.draw(platform);
        SDL_RenderPresent(target.renderer());
    }
    std::shared_ptr<SDL_Surface> shot(SDL_ConvertSurfaceFormat(target.surface(), SDL_PIXELFORMAT_RGBA32, 0),
                                      SDL_FreeSurface);
    ASSERT_TRUE(shot);
    expectGolden(*shot, "Anim_TweenAndParticles");
}

// Straight into the surface; through a streaming texture the SDL renderer copies (the window's
// way); or straight in with the plain rows only.
enum class Way { Surface, Renderer, Plain };

std::shared_ptr<SDL_Surface> drawn(Platform& platform, SdlFonts& fonts, int w, int h, uint64_t seed,
                                   Way way = Way::Surface) {
    OffscreenCanvas target(w, h);
    if (!target.ok()) return nullptr;
    {
        auto renderer = way == Way::Renderer ? std::make_unique<SdlRenderer>(target.renderer(), fonts)
                                             : std::make_unique<SdlRenderer>(target.surface(), fonts);
        renderer->setSimd(way != Way::Plain);
        ParticleStyle style;
        style.seed = seed;
        style.rate = 80.0f;
        style.size = 0.6f;
        renderer->setParticleStyle(style);
        renderer->draw(platform);
        SDL_RenderPresent(target.renderer());
    }
    return {SDL_ConvertSurfaceFormat(target.surface(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface};
}

// A world skeleton draws through the mesh renderer on its node: its torso's colour shows where
// the camera projects the torso, and after the wave the hand has moved away from where it was.
TEST(SkeletonGoldenTest, AWorldSkeletonDrawsItsPosedSlotsThroughItsMeshRenderer) {
    SdlFonts fonts;
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    ASSERT_TRUE(platform.app().setScreenSize(270, 480));
    platform.ui().setSpriteFolder(kUi / "sprites");
    auto data =
        SkeletonData::loadFile(std::filesystem::path(M3_SOURCE_DIR) / "assets/anim/Fx_TwoBones.skel.json");
    ASSERT_TRUE(data) << data.error();
    Node& hero = platform.scenes().activeScene().createRoot("Hero");
    hero.transform().setLocalScale({0.01f, 0.01f, 1.0f});
    hero.addComponent<MeshRenderer>();
    SkeletonAnimation& sk = hero.addComponent<SkeletonAnimation>();
    sk.setSkeletonData(data.value());
    sk.initialize(true);
    ASSERT_NE(sk.state()->setAnimation(0, "wave", false), nullptr);
    auto pixelAt = [&](const std::shared_ptr<SDL_Surface>& shot, Vec2 local) {
        const CameraView view = Camera::mainView(platform);
        const Vec2 screen = view.worldToScreen(hero.transform().transformPoint({local.x, local.y, 0.0f}));
        const int x = static_cast<int>(screen.x);
        const int y = static_cast<int>(view.screenHeight - screen.y);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < shot->w && y < shot->h) << x << "," << y;
        const auto* row =
            static_cast<const Uint8*>(shot->pixels) + static_cast<std::ptrdiff_t>(y) * shot->pitch;
        return std::tuple<int, int, int>{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    };
    // The slot colours of the data, as bytes.
    const std::tuple<int, int, int> torso{51, 102, 230};
    const std::tuple<int, int, int> hand{242, 76, 51};
    runner.advance(1, 0.0);
    const Vec2 handBefore = sk.skeleton()->findBone("arm")->toSkeleton({110.0f, 0.0f});
    auto before = drawn(platform, fonts, 270, 480, 1u);
    ASSERT_TRUE(before);
    EXPECT_EQ(pixelAt(before, {-40.0f, -30.0f}), torso);
    EXPECT_EQ(pixelAt(before, handBefore), hand);
    runner.advance(4, 1.0 / 3.0);
    auto after = drawn(platform, fonts, 270, 480, 1u);
    ASSERT_TRUE(after);
    EXPECT_NE(pixelAt(after, handBefore), hand);
    EXPECT_EQ(pixelAt(after, sk.skeleton()->findBone("arm")->toSkeleton({110.0f, 0.0f})), hand);
}

// A two-bone skeleton (a torso, an arm on it with a sprite and a hand) at the start of its wave and
// at its end: the arm has turned up and the torso leans, so the two pictures differ.
TEST(SkeletonGoldenTest, ATwoBoneSkeletonDrawsItsSlotsWhereItsBonesMoved) {
    SdlFonts fonts;
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    ASSERT_TRUE(platform.app().setScreenSize(270, 480));
    platform.ui().setSpriteFolder(kUi / "sprites");
    auto data =
        SkeletonData::loadFile(std::filesystem::path(M3_SOURCE_DIR) / "assets/anim/Fx_TwoBones.skel.json");
    ASSERT_TRUE(data) << data.error();
    Node& canvas = platform.scenes().activeScene().createRoot("RootCanvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    Node& hero = canvas.createChild("Hero");
    hero.addComponent<RectTransform>().setSizeDelta({100.0f, 100.0f});
    SkeletonGraphic& sk = hero.addComponent<SkeletonGraphic>();
    sk.setSkeletonData(data.value());
    sk.initialize(true);
    ASSERT_NE(sk.state()->setAnimation(0, "wave", false), nullptr);
    std::vector<std::shared_ptr<SDL_Surface>> shots;
    for (const char* name : {"Skel_TwoBones_Start", "Skel_TwoBones_End"}) {
        SCOPED_TRACE(name);
        runner.advance(1, shots.empty() ? 0.0 : 1.0 / 3.0);
        if (!shots.empty()) runner.advance(3, 1.0 / 3.0);  // past the end: the one-shot holds its last frame
        shots.push_back(drawn(platform, fonts, 270, 480, 1u));
        ASSERT_TRUE(shots.back());
        expectGolden(*shots.back(), name);
    }
    EXPECT_LT(test::matching(*shots[0], *shots[1], 8), 0.99);
}

// A canvas panel under a sorting group (a sprite below a textured mesh), a line fading along its
// length, and particles shown only inside a sprite mask, beside the same emitter unmasked; the
// panel's transform.
RectTransform& buildWorldLayers(HeadlessRunner& runner) {
    Platform& platform = runner.platform();
    EXPECT_TRUE(platform.app().setScreenSize(270, 480));
    Node& canvas = platform.scenes().activeScene().createRoot("RootCanvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>().setSortingOrder(0);
    Node& panel = canvas.createChild("Panel");
    RectTransform& rt = panel.addComponent<RectTransform>();
    rt.setSizeDelta({800.0f, 700.0f});
    rt.setAnchoredPosition({0.0f, 450.0f});
    panel.addComponent<Image>().setColor({0.15f, 0.2f, 0.35f, 1.0f});

    Scene& scene = platform.scenes().activeScene();
    Node& group = scene.createRoot("Group");
    group.transform().setPosition({0.0f, 4.5f, 0.0f});
    group.addComponent<SortingGroup>().setSortingOrder(10);
    Node& back = group.createChild("Back");
    auto& backSprite = back.addComponent<SpriteRenderer>();
    backSprite.setSize({6.0f, 4.0f});
    backSprite.setColor({0.9f, 0.4f, 0.2f, 1.0f});
    backSprite.setSortingOrder(-50);  // still over the canvas: the group decides
    Node& meshNode = group.createChild("Mesh");
    meshNode.transform().setLocalScale({4.0f, 4.0f, 1.0f});
    meshNode.transform().setLocalRotation(Quat::fromEuler({0.0f, 0.0f, 30.0f}));
    auto& mesh = meshNode.addComponent<MeshRenderer>();
    Mesh quad = Mesh::quad();
    quad.colors = {{255, 255, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    EXPECT_TRUE(mesh.setMesh(std::make_shared<const Mesh>(quad)));
    mesh.material().mainImage = kUi / "sprites/checker.png";
    mesh.setSortingOrder(50);

    auto& line = scene.createRoot("Line").addComponent<LineRenderer>();
    line.startWidth = 0.2f;
    line.endWidth = 1.0f;
    line.startColor = {0.2f, 1.0f, 0.3f, 1.0f};
    line.endColor = {1.0f, 1.0f, 1.0f, 0.2f};
    EXPECT_TRUE(line.setPositions(
        {{-10.0f, 0.5f, 0.0f}, {-2.0f, -1.5f, 0.0f}, {4.0f, 1.0f, 0.0f}, {10.0f, -0.5f, 0.0f}}));
    line.setSortingOrder(20);

    Node& maskNode = scene.createRoot("SpriteMask");
    maskNode.transform().setPosition({-3.0f, -6.0f, 0.0f});
    maskNode.addComponent<SpriteMask>().setSize({2.0f, 2.0f});
    for (auto [name, x, masked] : {std::tuple{"Masked", -3.0f, true}, std::tuple{"Free", 3.0f, false}}) {
        Node& fx = scene.createRoot(name);
        fx.transform().setPosition({x, -6.0f, 0.0f});
        ParticleSystem& system = fx.addComponent<ParticleSystem>();
        system.duration = 2.0f;
        system.loop = true;
        system.startLifetime = 1.5f;
        auto& r = fx.addComponent<ParticleSystemRenderer>();
        r.setSortingOrder(30);
        if (masked) r.setMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    }
    return rt;
}

TEST(WorldLayersGoldenTest, GroupedRenderersMeshesLinesAndMaskedParticlesDrawAsTheGoldenImage) {
    SdlFonts fonts;
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    buildWorldLayers(runner);
    runner.advance(60, 1.0 / 60.0);

    auto shot = drawn(platform, fonts, 270, 480, 7u);
    ASSERT_TRUE(shot) << SDL_GetError();
    expectGolden(*shot, "Render_WorldLayers");
    // The window's way and the plain rows give this picture pixel for pixel.
    for (Way way : {Way::Renderer, Way::Plain}) {
        auto other = drawn(platform, fonts, 270, 480, 7u, way);
        ASSERT_TRUE(other) << SDL_GetError();
        EXPECT_EQ(test::matching(*shot, *other, 0), 1.0) << (way == Way::Renderer ? "renderer" : "plain");
    }
}

// Frames drawn one after another by the same renderer (each drawn again only where it changed:
// particles moving, the panel sliding, then still) show what a fresh renderer draws, straight
// into the surface, the window's way (only the changed boxes uploaded) and into a surface of
// another format (only the changed boxes converted).
TEST(WorldLayersGoldenTest, FramesDrawnOneAfterAnotherShowWhatAFreshRendererDraws) {
    SdlFonts fonts;
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    RectTransform& panel = buildWorldLayers(runner);
    runner.advance(30, 1.0 / 60.0);
    OffscreenCanvas direct(270, 480), windowed(270, 480);
    ASSERT_TRUE(direct.ok() && windowed.ok()) << SDL_GetError();
    std::shared_ptr<SDL_Surface> rgba(SDL_CreateRGBSurfaceWithFormat(0, 270, 480, 32, SDL_PIXELFORMAT_RGBA32),
                                      SDL_FreeSurface);
    ASSERT_TRUE(rgba) << SDL_GetError();
    SdlRenderer straight(direct.surface(), fonts);
    SdlRenderer streamed(windowed.renderer(), fonts);
    SdlRenderer converted(rgba.get(), fonts);
    ParticleStyle style;
    style.seed = 7u;
    style.rate = 80.0f;
    style.size = 0.6f;
    for (SdlRenderer* r : {&straight, &streamed, &converted}) r->setParticleStyle(style);
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame == 2) panel.setAnchoredPosition({40.0f, 300.0f});
        if (frame < 4) runner.advance(5, 1.0 / 60.0);  // then still: nothing to draw again
        for (SdlRenderer* r : {&straight, &streamed, &converted}) r->draw(platform);
        SDL_RenderPresent(windowed.renderer());
        auto fresh = drawn(platform, fonts, 270, 480, 7u);
        ASSERT_TRUE(fresh) << SDL_GetError();
        for (OffscreenCanvas* kept : {&direct, &windowed}) {
            std::shared_ptr<SDL_Surface> shot(
                SDL_ConvertSurfaceFormat(kept->surface(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
            ASSERT_TRUE(shot);
            EXPECT_EQ(test::matching(*fresh, *shot, 0), 1.0) << (kept == &direct ? "surface" : "renderer");
        }
        EXPECT_EQ(test::matching(*fresh, *rgba, 0), 1.0) << "another format";
    }
}

TEST(SdlParticlesTest, TheSameSeedAndTimeGiveTheSameParticlesAndOthersDiffer) {
    HeadlessRunner runner;
    Node& fx = runner.platform().scenes().activeScene().createRoot("Fx");
    ParticleSystem& system = fx.addComponent<ParticleSystem>();
    system.duration = 1.0f;
    system.startLifetime = 0.5f;
    runner.advance(24, 1.0 / 60.0);  // 0.4 s: every particle emitted so far still lives
    ParticleStyle style;
    style.rate = 10.0f;
    const std::vector<Particle> a = particlesOf(system, style);
    const std::vector<Particle> b = particlesOf(system, style);
    ASSERT_EQ(a.size(), 5u);  // at 0, 0.1, 0.2, 0.3 and 0.4 s
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_LT(a.back().color.a, 1.0f + 1e-6f);
    EXPECT_GT(a.back().color.a, a.front().color.a) << "older particles have faded more";
    style.seed = 99;
    EXPECT_NE(particlesOf(system, style)[0].position, a[0].position);
    runner.advance(60, 1.0 / 60.0);  // one-shot over, particles lived out
    system.loop = false;
    style.rate = 1e9f;  // bounded whatever the rate
    EXPECT_LE(particlesOf(system, style).size(), kMaxParticles);
    system.emissionEnabled = false;
    EXPECT_TRUE(particlesOf(system, style).empty());
}

TEST(RenderSnapshotTest, AScreenshotShowsTheRunningFrameAndABadFileIsAnError) {
    SdlFonts fonts;
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    ASSERT_TRUE(platform.app().setScreenSize(64, 32));
    Node& canvas = platform.scenes().activeScene().createRoot("RootCanvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    Node& left = canvas.createChild("Left");
    RectTransform& rt = left.addComponent<RectTransform>();
    rt.setAnchorMin({0.0f, 0.0f});
    rt.setAnchorMax({0.5f, 1.0f});
    rt.setSizeDelta({0.0f, 0.0f});
    left.addComponent<Image>().setColor({1.0f, 0.0f, 0.0f, 1.0f});
    runner.advance(1);
    auto shot = screenshot(platform, fonts);
    ASSERT_TRUE(shot) << shot.error();
    SDL_Surface& s = *shot.value();
    ASSERT_EQ(s.w, 64);
    ASSERT_EQ(s.h, 32);
    auto pixel = [&](int x, int y) {
        const auto* p =
            static_cast<const Uint8*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch + x * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(10, 16), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(50, 16), (std::vector<int>{0, 0, 0}));
    const auto file = std::filesystem::temp_directory_path() / "m3_screenshot_test.png";
    EXPECT_TRUE(screenshot(platform, fonts, file));
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
    auto bad = screenshot(platform, fonts, "/nonexistent-folder/x.png");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("nonexistent-folder"), std::string::npos);
}

TEST(RenderSnapshotTest, BadSizeAndBadTemplateGiveErrors) {
    SnapshotOptions options;
    options.width = 0;
    EXPECT_FALSE(snapshotTemplate(kUi / "templates/Sol_Badge.tmpl.json", options));
    options.width = 100;
    auto missing = snapshotTemplate(kUi / "templates/Nope.tmpl.json", options);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("Nope"), std::string::npos);
}

// A sprite whose file is cut short is an error naming the node and the file, not a blank box.
TEST(RenderSnapshotTest, ATruncatedSpriteIsAnErrorNotABlankBox) {
    const auto dir = std::filesystem::temp_directory_path() / "m3_snapshot_truncated";
    std::filesystem::create_directories(dir / "sprites");
    std::ifstream in(kUi / "sprites/checker.png", std::ios::binary);
    const std::string png{std::istreambuf_iterator<char>(in), {}};
    std::ofstream(dir / "sprites/cut.png", std::ios::binary) << png.substr(0, png.size() - 20);
    std::ofstream(dir / "Cut.tmpl.json")
        << R"({"format":1,"root":{"name":"Cut","rect":{"sizeDelta":[100,100]},"components":[{"type":"Image","sprite":"cut"}]}})";
    SnapshotOptions options;
    options.width = 64;
    options.height = 64;
    options.sprites = dir / "sprites";
    auto shot = snapshotTemplate(dir / "Cut.tmpl.json", options);
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(shot);
    EXPECT_NE(shot.error().find("Cut: Image.sprite: " + (dir / "sprites/cut.png").string() + ": truncated"),
              std::string::npos)
        << shot.error();
}

// A sprite whose image does not load when drawn (bytes from a bundle, or a file changed since it
// was read) draws nothing where it stands, never a white box, and says so once per image.
TEST(RenderSnapshotTest, AnImageThatDoesNotLoadDrawsNothingAndIsLoggedOnce) {
    std::ifstream in(kUi / "sprites/checker.png", std::ios::binary);
    const std::string png{std::istreambuf_iterator<char>(in), {}};
    const auto dir = std::filesystem::temp_directory_path() / "m3_draw_broken";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "cut.png", std::ios::binary) << png.substr(0, png.size() / 2);
    struct Case {
        const char* what;
        std::function<std::shared_ptr<Sprite>()> sprite;
        std::string says;
    };
    const Case cases[] = {
        {"bytes cut short",
         [&] {
             auto s = std::make_shared<Sprite>();
             s->name = "cut_bytes";
             s->textureBytes = std::make_shared<const std::string>(png.substr(0, png.size() / 2));
             return s;
         },
         "sprite 'cut_bytes' is not drawn: truncated"},
        {"file cut short",
         [&] {
             auto s = std::make_shared<Sprite>();
             s->name = "cut_file";
             s->texturePath = dir / "cut.png";
             return s;
         },
         (dir / "cut.png").string() + ": truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SdlFonts fonts;
        HeadlessRunner runner;
        Platform& platform = runner.platform();
        platform.log().setCapture(true);
        ASSERT_TRUE(platform.app().setScreenSize(32, 32));
        Node& canvas = platform.scenes().activeScene().createRoot("RootCanvas");
        canvas.addComponent<RectTransform>();
        canvas.addComponent<Canvas>();
        Node& img = canvas.createChild("Img");
        RectTransform& rt = img.addComponent<RectTransform>();
        rt.setAnchorMin({0.0f, 0.0f});
        rt.setAnchorMax({1.0f, 1.0f});
        rt.setSizeDelta({0.0f, 0.0f});
        img.addComponent<Image>().setSprite(c.sprite());
        runner.advance(1);
        for (int shot = 0; shot < 2; ++shot) {
            auto taken = screenshot(platform, fonts);
            ASSERT_TRUE(taken) << taken.error();
            const SDL_Surface& s = *taken.value();
            const auto* p = static_cast<const Uint8*>(s.pixels) + 16 * s.pitch + 16 * 4;
            EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{0, 0, 0}))
                << "the background shows";
        }
        std::size_t said = 0;
        for (const LogLine& l : platform.log().lines()) {
            if (l.level != LogLevel::Error || l.text.find(c.says) == std::string::npos) continue;
            ++said;
        }
        EXPECT_EQ(said, 1u);
    }
    std::filesystem::remove_all(dir);
}

// A see-through image drawn grey is grey where it blends, too: red at half alpha over black
// gives a grey of its luma at half, not half red.
TEST(RenderSnapshotTest, ASeeThroughImageDrawnGreyBlendsGrey) {
    const auto dir = std::filesystem::temp_directory_path() / "m3_draw_grey";
    std::filesystem::create_directories(dir);
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(red, nullptr);
    SDL_FillRect(red, nullptr, 0x80FF0000u);
    ASSERT_EQ(IMG_SavePNG(red, (dir / "red.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(red);
    SdlFonts fonts;
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    ASSERT_TRUE(platform.app().setScreenSize(16, 16));
    Node& canvas = platform.scenes().activeScene().createRoot("RootCanvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    Node& img = canvas.createChild("Img");
    RectTransform& rt = img.addComponent<RectTransform>();
    rt.setAnchorMin({0.0f, 0.0f});
    rt.setAnchorMax({1.0f, 1.0f});
    rt.setSizeDelta({0.0f, 0.0f});
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "red";
    sprite->texturePath = dir / "red.png";
    sprite->textureWidth = sprite->textureHeight = 4;
    sprite->rect = {0.0f, 0.0f, 4.0f, 4.0f};
    Image& image = img.addComponent<Image>();
    image.setSprite(sprite);
    auto grey = std::make_shared<Material>();
    grey->grey = true;
    image.setMaterial(grey);
    runner.advance(1);
    auto shot = screenshot(platform, fonts);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(shot) << shot.error();
    const auto* px = static_cast<const Uint8*>(shot.value()->pixels) + 8 * shot.value()->pitch + 8 * 4;
    // luma 76 (0.299 of 255) times 128 / 255
    EXPECT_EQ(std::make_tuple(int{px[0]}, int{px[1]}, int{px[2]}), std::make_tuple(38, 38, 38));
}

std::array<int, 4> pixelAt(const SDL_Surface& s, int x, int y) {  // RGBA32
    const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A sweep straight across: each vertex's place is how far right of the graphic's left edge it is.
class StraightSweep : public MeshEffect {
public:
    float left = 0.0f;
    float length = 0.0f;
    void modifyMesh(VertexHelper& vh) override {
        for (std::size_t i = 0; i < vh.currentVertCount(); ++i) {
            UIVertex v = vh.vertex(i);
            v.uv3 = {v.position.x - left, length, 0.0f, 0.0f};
            vh.setVertex(i, v);
        }
    }
};

// A screen with a root canvas whose clock moves on in small frames (a long one would be capped).
struct LitScene {
    SdlFonts fonts;
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    Node* canvas = nullptr;
    int width, height;
    LitScene(int w, int h) : width(w), height(h) {
        EXPECT_TRUE(platform.app().setScreenSize(w, h));
        canvas = &platform.scenes().activeScene().createRoot("RootCanvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
    }
    void advanceTo(double seconds) {
        while (platform.time().unscaledTime() < seconds - 1e-9)
            runner.advance(1, std::min(1.0 / 30.0, seconds - platform.time().unscaledTime()));
    }
    std::shared_ptr<SDL_Surface> draw() { return drawn(platform, fonts, width, height, 1); }
};

// A 200 x 100 image whose sprite is grey on its left half and clear on its right, lit by the flow
// light: drawn at two times, the light shows as a brighter band at the place of its time, only
// where the image is drawn. Without the material nothing changes.
TEST(FlowLightRenderTest, TheBandBrightensTheImageWhereItsTimePutsItAndNowhereElse) {
    const auto dir = std::filesystem::temp_directory_path() / "m3_flow_light";
    std::filesystem::create_directories(dir);
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(half, nullptr);
    SDL_FillRect(half, nullptr, 0x00000000u);
    const SDL_Rect left{0, 0, 4, 4};
    SDL_FillRect(half, &left, 0xFF606060u);
    ASSERT_EQ(IMG_SavePNG(half, (dir / "half.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(half);

    LitScene scene(270, 240);
    Platform& platform = scene.platform;
    Node& img = scene.canvas->createChild("Img");
    img.addComponent<RectTransform>().setSizeDelta({200.0f, 100.0f});
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "half";
    sprite->texturePath = dir / "half.png";
    sprite->textureWidth = 8;
    sprite->textureHeight = 4;
    sprite->rect = {0.0f, 0.0f, 8.0f, 4.0f};
    Image& image = img.addComponent<Image>();
    image.setSprite(sprite);
    StraightSweep& sweep = img.addComponent<StraightSweep>();
    sweep.left = -100.0f;  // the rectangle is centred on its node
    sweep.length = 200.0f;
    scene.runner.advance(1);
    const auto plain = scene.draw();
    ASSERT_TRUE(plain);
    image.setMaterial(platform.ui().sharedMaterial("Mat_UI_Image_FlowLight",
                                                   "Tolvane/UI Effect/UI_Image_FlowLight", false));
    // The grey half's columns on the plain picture: the image sits centred, a canvas unit a pixel.
    const int x0 = 35, y0 = 70;
    ASSERT_EQ(pixelAt(*plain, x0, y0 + 50), (std::array<int, 4>{0x60, 0x60, 0x60, 255}));
    ASSERT_EQ(pixelAt(*plain, x0 - 1, y0 + 50), (std::array<int, 4>{0, 0, 0, 255}));
    ASSERT_EQ(pixelAt(*plain, x0 + 100, y0 + 50), (std::array<int, 4>{0, 0, 0, 255}));

    struct Shown {
        int first = 1 << 30, last = -1, brightest = -1;
    };
    auto litAt = [&](double seconds) {
        scene.advanceTo(seconds);
        const double turns = platform.time().unscaledTime() / SdlRenderer::kFlowSeconds;
        const float centre = static_cast<float>(turns - std::floor(turns)) * 200.0f;
        const auto shot = scene.draw();
        Shown shown;
        int best = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 270; ++x) {
                const auto a = pixelAt(*plain, x, y), b = pixelAt(*shot, x, y);
                if (a == b) continue;
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                // Only the drawn grey half changes, and only brighter.
                EXPECT_TRUE(x >= x0 && x < x0 + 100 && y >= y0 && y < y0 + 100);
                EXPECT_GT(b[0], a[0]);
                EXPECT_EQ(b[0], b[1]);
                if (y == y0 + 50) {
                    shown.first = std::min(shown.first, x), shown.last = std::max(shown.last, x);
                    if (b[0] > best) best = b[0], shown.brightest = x;
                }
            }
        return std::make_pair(shown, centre);
    };
    const float halfBand = SdlRenderer::kFlowBandWidth * 0.5f;
    {
        SCOPED_TRACE("a quarter of the way");
        const auto [shown, centre] = litAt(0.25 * SdlRenderer::kFlowSeconds);
        EXPECT_NEAR(centre, 50.0f, 1.0f);
        EXPECT_NEAR(shown.brightest, x0 + centre, 1.5f);
        EXPECT_NEAR(shown.first, x0 + centre - halfBand, 1.5f);
        EXPECT_NEAR(shown.last, x0 + centre + halfBand, 1.5f);
    }
    {
        SCOPED_TRACE("half way: at the clear half's edge, only its grey side shows");
        const auto [shown, centre] = litAt(0.5 * SdlRenderer::kFlowSeconds);
        EXPECT_NEAR(centre, 100.0f, 1.0f);
        EXPECT_NEAR(shown.first, x0 + centre - halfBand, 1.5f);
        EXPECT_EQ(shown.last, x0 + 99);
    }
    {
        SCOPED_TRACE("three quarters: over the clear half, nothing shows");
        const auto [shown, centre] = litAt(0.75 * SdlRenderer::kFlowSeconds);
        EXPECT_NEAR(centre, 150.0f, 1.0f);
        EXPECT_EQ(shown.last, -1);
    }
    std::filesystem::remove_all(dir);
}

// A lit text: the outline material with its band on lights the glyphs where the band is, and only
// the glyphs (each glyph's own image is its shape); at another time the band is elsewhere.
TEST(FlowLightRenderTest, ALitTextBrightensOnlyItsGlyphsWhereTheBandIs) {
    LitScene scene(270, 120);
    Platform& platform = scene.platform;
    Node& node = scene.canvas->createChild("Txt");
    node.addComponent<RectTransform>().setSizeDelta({260.0f, 100.0f});
    Text& text = node.addComponent<Text>();
    text.setFontSize(60);
    text.setColor({0.4f, 0.4f, 0.4f, 1.0f});
    text.setText("HHHHHH");
    StraightSweep& sweep = node.addComponent<StraightSweep>();
    sweep.left = -130.0f;
    sweep.length = 260.0f;
    scene.runner.advance(1);
    const auto plain = scene.draw();
    ASSERT_TRUE(plain);
    auto outline = std::make_shared<Material>(
        *platform.ui().sharedMaterial("Mat_UI_TextOutline", "Tolvane/UI Effect/UI_Text_Outline", false));
    outline->enableKeyword("FLOW_LIGHT_ON");
    text.setMaterial(outline);
    const std::array<int, 4> background{0, 0, 0, 255};
    auto litColumns = [&](double seconds) {
        scene.advanceTo(seconds);
        const auto shot = scene.draw();
        int first = 1 << 30, last = -1;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 270; ++x) {
                const auto a = pixelAt(*plain, x, y), b = pixelAt(*shot, x, y);
                if (a == b) continue;
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                EXPECT_NE(a, background);  // a glyph pixel
                EXPECT_GT(b[0], a[0]);
                first = std::min(first, x), last = std::max(last, x);
            }
        return std::make_pair(first, last);
    };
    const auto early = litColumns(0.25 * SdlRenderer::kFlowSeconds);
    const auto late = litColumns(0.6 * SdlRenderer::kFlowSeconds);
    ASSERT_LE(early.first, early.second);
    ASSERT_LE(late.first, late.second);
    // The band is no wider than its width, and it has moved on by the sweep's share of the time.
    EXPECT_LE(early.second - early.first, SdlRenderer::kFlowBandWidth);
    EXPECT_LE(late.second - late.first, SdlRenderer::kFlowBandWidth);
    EXPECT_GT(late.first, early.second);
    const float moved = 0.35f * 260.0f;
    EXPECT_NEAR((late.first + late.second) / 2.0f - (early.first + early.second) / 2.0f, moved,
                SdlRenderer::kFlowBandWidth / 2.0f);
}

// The ink of a drawn text: how many pixels differ from the background, their centre and the
// direction (degrees, 0 to 180, counter-clockwise on the screen) of their long axis.
struct Ink {
    int count = 0;
    double cx = 0.0, cy = 0.0, degrees = 0.0;
};

Ink inkOf(const SDL_Surface& shot, std::array<int, 4> background) {
    Ink ink;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x) {
            if (pixelAt(shot, x, y) == background) continue;
            ++ink.count;
            sx += x, sy += y, sxx += double(x) * x, syy += double(y) * y, sxy += double(x) * y;
        }
    if (ink.count == 0) return ink;
    const double n = ink.count;
    ink.cx = sx / n, ink.cy = sy / n;
    const double vxx = sxx / n - ink.cx * ink.cx, vyy = syy / n - ink.cy * ink.cy;
    const double vxy = sxy / n - ink.cx * ink.cy;
    // Screen y grows downwards: a counter-clockwise turn has a negative covariance.
    const double a = 0.5 * std::atan2(-2.0 * vxy, vxx - vyy) * 180.0 / 3.14159265358979;
    ink.degrees = a < 0.0 ? a + 180.0 : a;
    return ink;
}

// A text turned on its node draws turned and whole: as much ink as upright, around the same
// centre, its line along the turn. Both the plain glyph path and the one through a rewritten mesh.
TEST(TurnedTextRenderTest, ATurnedTextDrawsWholeAlongItsTurn) {
    struct Case {
        float degrees;
        bool throughMesh;
    };
    // Each path's upright case comes first: it is the ink the turned ones must keep.
    const Case cases[] = {{0.0f, false}, {45.0f, false}, {90.0f, false}, {135.0f, false},
                          {0.0f, true},  {45.0f, true},  {90.0f, true},  {-30.0f, true}};
    const std::array<int, 4> background{0, 0, 0, 255};
    std::optional<int> uprightCount[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + (c.throughMesh ? " through the mesh" : ""));
        LitScene scene(320, 320);
        Node& node = scene.canvas->createChild("Txt");
        node.addComponent<RectTransform>().setSizeDelta({280.0f, 70.0f});
        Text& text = node.addComponent<Text>();
        text.setFontSize(48);
        text.setAlignment(TextAnchor::MiddleCenter);
        text.setColor({1.0f, 1.0f, 1.0f, 1.0f});
        text.setText("HHHHHHH");
        if (c.throughMesh) node.addComponent<StraightSweep>().length = 280.0f;
        node.transform().setLocalRotation(Quat::fromEuler({0.0f, 0.0f, c.degrees}));
        scene.runner.advance(1);
        const auto shot = scene.draw();
        ASSERT_TRUE(shot);
        const Ink ink = inkOf(*shot, background);
        std::optional<int>& upright = uprightCount[c.throughMesh ? 1 : 0];
        if (!upright) upright = ink.count;
        ASSERT_GT(*upright, 500);
        EXPECT_NEAR(ink.count, *upright, *upright * 0.15);
        EXPECT_NEAR(ink.cx, 160.0, 12.0);
        EXPECT_NEAR(ink.cy, 160.0, 12.0);
        const double want = c.degrees < 0.0f ? c.degrees + 180.0 : c.degrees;
        EXPECT_NEAR(ink.degrees, want, 6.0);
    }
}

}  // namespace render_golden_test
}  // namespace m3::plat

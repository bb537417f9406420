/*
 * Loads UI templates from JSON text, files and bundles, then checks the node tree, component
 * settings and references that come out, or the error that names what was wrong. The fixture
 * points the platform at the project's sprites, and tests that need animation data, other sprites
 * or temporary templates set those folders themselves before loading. A load gives either a root
 * node or an error text, and several tests also check that a refused one leaves no node behind in
 * the scene. Later tests follow a loaded tree further, through clicks, copies, animation frames
 * and drawing.
 */
#include "platform/ui/TemplateLoader.h"

#include "platform/HeadlessRunner.h"
#include "platform/anim/Animator.h"
#include "platform/anim/BoneFollower.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/res/AssetSystem.h"
#include "platform/res/ZipWriter.h"
#include "platform/scene/LineRenderer.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SortingGroup.h"
#include "platform/scene/SpriteMask.h"
#include "platform/testkit/UiTestKit.h"
#include "platform/tests/TempFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/TemplateProps.h"
#include "platform/ui/Text.h"
#include "platform/ui/ViewBinding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace m3::plat {
namespace template_loader_test {

const std::filesystem::path kTemplates = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/templates";
// A game component with a field and a reference, registered by name with its table.
class Coin : public Cloneable<Coin> {
public:
    int value = 0;
    // Filled from a template reference through the setter registered in the test, so it links to a
    // node of the same loaded tree.
    Ref<Image> icon;
};

// Holds the controllers and skeletons that templates refer to by bare name. Tests that need it
// pass it to setDataFolder before they load, because the names are looked up during the load.
const std::filesystem::path kAnim = std::filesystem::path(M3_SOURCE_DIR) / "assets/anim";

class TemplateLoaderTest : public ::testing::Test {
protected:
    TemplateLoaderTest() {
        // Image components name their sprites without a folder, so this must be set before a
        // template with sprites is loaded.
        platform().ui().setSpriteFolder(std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/sprites");
    }
    Platform& platform() { return runner.platform(); }
    TemplateLoader& loader() { return platform().ui().templates(); }
    // The folder argument is where instance names are looked up: text naming "Sol_Badge" takes it
    // from the project's templates.
    Result<Node*> loadText(const std::string& text) { return loader().loadText(text, kTemplates, nullptr); }

    HeadlessRunner runner;
};

TEST_F(TemplateLoaderTest, PageLoadsWithInstancesReferencesAndViewBinding) {
    // With no parent given, the loaded tree hangs directly in the scene, where the click test
    // finds it by a path from its root name.
    Result<Node*> page = loader().load(kTemplates / "Page_Sample.tmpl.json", nullptr);
    ASSERT_TRUE(page) << page.error();
    Node& root = *page.value();
    EXPECT_EQ(root.name(), "Page_Sample");
    Node* badge = root.find("Img_Panel/Sol_Badge_1/Txt_Num");
    ASSERT_NE(badge, nullptr);  // the instance keeps its own children under the overriding name
    EXPECT_EQ(badge->getComponent<Text>()->text(), "x12");
    Button* ok = root.find("Btn_Ok")->getComponent<Button>();
    // The reference in the template must lead to the very Image of this button, so pointers are
    // compared, not just types.
    EXPECT_EQ(ok->targetGraphic(), root.find("Btn_Ok")->getComponent<Image>());

    Ref<Node> tranMask;
    Ref<Text> txtTitle;
    Ref<Button> btnOk;
    Ref<Image> imgMissing;
    // Ties a field name and a node path to a typed reference. The last path is written in lower
    // case on purpose and must not match Txt_Title.
    const std::vector<ViewField> views = {
        bindView("Tran_Mask", "Nd_Mask", tranMask), bindView("Txt_Title", "Img_Panel/Txt_Title", txtTitle),
        bindView("Btn_Ok", "Btn_Ok", btnOk), bindView("Img_Missing", "Img_Panel/txt_title", imgMissing)};
    // The result counts the fields that found nothing: one of the four here.
    EXPECT_EQ(bindViews(root, views), 1u);  // paths are case-sensitive
    EXPECT_EQ(txtTitle->text(), "Settings");
    EXPECT_TRUE(btnOk.alive());
    EXPECT_FALSE(imgMissing.alive());
    // The kind is read from the part of the name before the underscore, so "RImg_Icon" is a raw
    // image whatever comes after it.
    EXPECT_EQ(viewKindOf("RImg_Icon"), ViewKind::RawImage);
    EXPECT_EQ(viewKindOf("Sccr_List"), ViewKind::ScrollRect);
    // Unbinding clears the references although the nodes themselves are still alive.
    unbindViews(views);
    EXPECT_FALSE(txtTitle.alive());
}

TEST_F(TemplateLoaderTest, ClickThroughTheRealRaycastRunsOnClickAndABlockedSystemDoesNot) {
    ASSERT_TRUE(loader().load(kTemplates / "Page_Sample.tmpl.json", nullptr));
    Button* ok = UiTestKit::node(platform(), "Page_Sample/Btn_Ok")->getComponent<Button>();
    int clicks = 0;
    ok->onClick().add(Delegate<>::bind(*ok, "count", [&] { ++clicks; }));
    runner.advance(1);
    EXPECT_TRUE(UiTestKit::click(runner, "Page_Sample/Btn_Ok"));
    EXPECT_EQ(clicks, 1);
    platform().ui().eventSystem().setEnabled(false);
    // The click still returns true with the event system off, while the counter stays at 1. The
    // return value therefore tells that the node was found, not that a handler ran, and a path
    // with no node gives false.
    EXPECT_TRUE(UiTestKit::click(runner, "Page_Sample/Btn_Ok"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(UiTestKit::click(runner, "Page_Sample/Nope"));
}

TEST_F(TemplateLoaderTest, DumpTreeIsStableText) {
    Result<Node*> badge = loader().load(kTemplates / "Sol_Badge.tmpl.json", nullptr);
    ASSERT_TRUE(badge) << badge.error();
    // A line holds the name, the position, the size and the components, with two spaces of indent
    // per level, so a change in layout or structure shows up as a text difference.
    EXPECT_EQ(UiTestKit::dumpTree(*badge.value()),
              "Sol_Badge (0,0 160x60) Image\n"
              "  Txt_Num (0,0 160x60) Text\n");
}

TEST_F(TemplateLoaderTest, BadTemplatesLoadNothingAndSayWhere) {
    struct Case {
        const char* text;
        std::string says;
    };
    // Each text has one fault and the error must contain the given words. Faults inside the tree
    // are reported with the path of their node, such as "A/B/Txt_Nope". Numbers can be valid JSON
    // and still be refused: 1e30 and -1e12 are out of range for a size or a position. An override
    // may only change nodes that the instance already has, so it can't add a child, omit the name
    // or swap in another instance.
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {R"({"format":2,"root":{}})", "\"format\" must be 1"},
        {R"({"format":1,"root":{"name":"A","components":[{"type":"Nope"}]}})",
         "unknown component type \"Nope\""},
        {R"({"format":1,"root":{"name":"A","components":[{"type":"Image","colour":"#fff"}]}})",
         "unknown property"},
        {R"({"format":1,"root":{"name":"A","components":[{"type":"Text","fontSize":"big"}]}})",
         "whole number"},
        {R"({"format":1,"root":{"name":"A","rect":{"sizeDelta":[1]}}})", "[x, y] is needed"},
        {R"({"format":1,"root":{"name":"A","children":[{"name":"B","components":[{"type":"Button","targetGraphic":{"ref":"C"}}]}]}})",
         "no node 'C'"},
        {R"({"format":1,"root":{"name":"A","instance":"../x"}})", "refused"},
        {R"({"format":1,"root":{"name":"A","instance":"Missing"}})",
         "A: instance 'Missing': " + (kTemplates / "Missing.tmpl.json").string() + ": no such file"},
        {R"({"format":1,"root":{"name":"A","rect":{"sizeDelta":[1e30,0]}}})",
         "A: rect.sizeDelta: in [x, y], x: 1e+30 is out of range"},
        {R"({"format":1,"root":{"name":"A","transform":{"position":[0,0,-1e12]}}})",
         "A: transform.position: in [x, y, z], z: -1000000000000.0 is out of range"},
        {R"({"format":1,"root":{"name":"A","children":[{"name":"B","instance":"Sol_Badge","children":[
            {"name":"Txt_Nope","components":[{"type":"Text","text":"x1"}]}]}]}})",
         "A/B/Txt_Nope: the override names no node of the instance"},
        {R"({"format":1,"root":{"name":"A","children":[{"name":"B","instance":"Sol_Badge","children":[
            {"name":"Txt_Num","children":[{"name":"Deeper"}]}]}]}})",
         "A/B/Txt_Num/Deeper: the override names no node of the instance"},
        {R"({"format":1,"root":{"name":"A","children":[{"name":"B","instance":"Sol_Badge","children":[
            {"name":"Txt_Num","instance":"Sol_Badge"}]}]}})",
         "A/B/Txt_Num: an override cannot name an \"instance\""},
        {R"({"format":1,"root":{"name":"A","children":[{"name":"B","instance":"Sol_Badge","children":[
            {"components":[]}]}]}})",
         "A/B: an override needs the \"name\" of a node inside the instance"},
        {R"({"format":1,"root":{"name":"A","wat":1}})", "unknown field \"wat\""},
        {R"({"format":1,"root":{"name":"A","components":[{"type":"SpriteRenderer","maskInteraction":"Inside"}]}})",
         "Inside"},
        {R"({"format":1,"root":{"name":"A","components":[{"type":"LineRenderer","positions":[[0,0,0],[1,"a",0]]}]}})",
         "[x, y, z]"},
        {R"({"format":1,"root":{"name":"A","components":[{"type":"LineRenderer","positions":5}]}})",
         "a list of [x, y, z] points is needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Counted before the load so that a half-built tree left behind by a failed load would
        // show as an extra root.
        const std::size_t roots = platform().scenes().activeScene().rootCount();
        Result<Node*> r = loadText(c.text);
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
        // Callers can print an error as a single log line, even where the template text itself
        // spans several.
        EXPECT_EQ(r.error().find('\n'), std::string::npos) << "one line";
        // A frame passes before counting, so that nodes destroyed during the refused load are gone
        // by then.
        runner.advance(1);
        EXPECT_EQ(platform().scenes().activeScene().rootCount(), roots);
    }
}

TEST_F(TemplateLoaderTest, WorldLayersLoadFromTemplates) {
    Result<Node*> r = loadText(R"({"format":1,"root":{"name":"Fx","components":[
        {"type":"SortingGroup","sortingOrder":12},
        {"type":"SpriteMask","size":[2,3],"isCustomRangeActive":true,"frontSortingOrder":5,"backSortingOrder":1},
        {"type":"ParticleSystemRenderer","sortingOrder":3,"sortingFudge":2.5,"maskInteraction":"VisibleInsideMask"},
        {"type":"LineRenderer","positions":[[0,0,0],[1,2,0]],"startWidth":0.5,"endColor":"#ff0000","useWorldSpace":false}]}})");
    ASSERT_TRUE(r) << r.error();
    Node& fx = *r.value();
    EXPECT_EQ(fx.getComponent<SortingGroup>()->sortingOrder(), 12);
    const SpriteMask& mask = *fx.getComponent<SpriteMask>();
    EXPECT_EQ(mask.size(), (Vec2{2, 3}));
    // The custom range runs from 1 at the back to 5 at the front. The front order is inside the
    // range and the back order is not, so 5 is masked and 1 is left alone.
    EXPECT_TRUE(mask.affects(5));
    EXPECT_FALSE(mask.affects(1));
    const auto& particles = *fx.getComponent<ParticleSystemRenderer>();
    EXPECT_EQ(particles.sortingOrder(), 3);
    EXPECT_EQ(particles.sortingFudge(), 2.5f);
    EXPECT_EQ(particles.maskInteraction(), SpriteMaskInteraction::VisibleInsideMask);
    const auto& line = *fx.getComponent<LineRenderer>();
    EXPECT_EQ(line.positionCount(), 2u);
    EXPECT_EQ(line.startWidth, 0.5f);
    // A colour written with six digits has no alpha part and comes out fully opaque.
    EXPECT_EQ(line.endColor, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(line.useWorldSpace);

    // A bad rich-text tag loads (it shows as text) with a warning naming the node and the tag.
    Result<Node*> rich = loadText(R"({"format":1,"root":{"name":"R","children":[{"name":"Txt_A","components":[
        {"type":"Text","richText":true,"text":"<color=#zz>x</color>"}]}]}})");
    // Bad rich text is not a load error, unlike the other faults: the load succeeds and the log
    // gets the node's path, the tag and its offset in the text.
    ASSERT_TRUE(rich) << rich.error();
    EXPECT_TRUE(platform().log().contains("R/Txt_A: rich text: bad tag '<color=#zz>' at 0"));
}

TEST_F(TemplateLoaderTest, DeepNestingAndInstanceCyclesAreRefused) {
    std::string deep = R"({"format":1,"root":)";
    // Eighty nodes open two brackets each, 160 in all, which stays below the separate limit of 200
    // bracket levels. The refusal must therefore come from the node limit of 64.
    for (int i = 0; i < 80; ++i) deep += R"({"name":"n","children":[)";
    deep += R"({"name":"leaf"})";
    for (int i = 0; i < 80; ++i) deep += "]}";
    deep += "}";
    Result<Node*> r = loadText(deep);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("deeper than 64"), std::string::npos);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "m3_tmpl_cycle";
    std::filesystem::create_directories(dir);
    for (const char* name : {"Loop_A", "Loop_B"}) {
        // Each template instances the other, so A asks for B, which asks for A again. Without a
        // check the load would never end.
        const char* other = std::string(name) == "Loop_A" ? "Loop_B" : "Loop_A";
        // The stream is a temporary, closed at the end of the statement, so both files are
        // complete before the load reads them.
        std::ofstream(dir / (std::string(name) + ".tmpl.json"))
            << R"({"format":1,"root":{"name":"x","children":[{"name":"c","instance":")" << other
            << R"("}]}})";
    }
    Result<Node*> cycle = loader().load(dir / "Loop_A.tmpl.json", nullptr);
    ASSERT_FALSE(cycle);
    EXPECT_NE(cycle.error().find("cycle"), std::string::npos) << cycle.error();
    std::filesystem::remove_all(dir);
}

TEST_F(TemplateLoaderTest, AnOverrideChangesTheNodeItNamesInsideTheInstanceAndAddsNone) {
    Result<Node*> page = loader().load(kTemplates / "Ui_Override.tmpl.json", nullptr);
    ASSERT_TRUE(page) << page.error();
    Node& root = *page.value();
    struct Case {
        const char* path;
        const char* text;
        int fontSize;
        Color color;
    };
    // The plain instance shows the values that the badge template itself gives, and the other rows
    // show what an override changed. The last row reaches through a card into the badge inside it,
    // so overrides must work at two levels of instancing.
    const Case cases[] = {
        {"Sol_Badge_Plain/Txt_Num", "x12", 32, {1, 1, 1, 1}},  // an instance left alone
        {"Sol_Badge_Changed/Txt_Num", "x99", 64, {16 / 255.0f, 32 / 255.0f, 64 / 255.0f, 1}},
        {"Sol_Card_1/Txt_Title", "Reward", 36, {1, 1, 1, 1}},  // one property, the rest kept
        {"Sol_Card_1/Sol_Badge_In/Txt_Num", "x7", 64, {1, 224 / 255.0f, 64 / 255.0f, 1}},  // two deep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Node* n = root.find(c.path);
        ASSERT_NE(n, nullptr);
        // Exactly one Text: naming a component in an override changes the one already there and
        // doesn't add a second beside it.
        ASSERT_EQ(n->getComponents<Text>().size(), 1u);
        const Text& text = *n->getComponent<Text>();
        EXPECT_EQ(text.text(), c.text);
        EXPECT_EQ(text.fontSize(), c.fontSize);
        EXPECT_EQ(text.alignment(), TextAnchor::MiddleCenter);
        EXPECT_EQ(text.color(), c.color);
    }
    // No duplicate beside the original: each instance keeps exactly its own children.
    EXPECT_EQ(UiTestKit::dumpTree(*root.find("Sol_Badge_Changed")),
              "Sol_Badge_Changed (0,350 320x120) Image\n"
              "  Txt_Num (0,0 320x120) Text\n");
    // The badge measures 160x60 when loaded by itself. Here both it and its label are 320x120, and
    // the order and number of children are unchanged.
    EXPECT_EQ(UiTestKit::dumpTree(*root.find("Sol_Card_1")),
              "Sol_Card_1 (0,-200 720x400) Image\n"
              "  Txt_Title (0,60 340x60) Text\n"
              "  Sol_Badge_In (0,-80 320x120) Image\n"
              "    Txt_Num (0,0 320x120) Text\n");
    const Image& changed = *root.find("Sol_Badge_Changed")->getComponent<Image>();
    // The override changes the tint alone, so the sprite checked below must still be the one the
    // badge template set.
    EXPECT_EQ(changed.color(), (Color{1, 144 / 255.0f, 64 / 255.0f, 1}));
    ASSERT_NE(changed.sprite(), nullptr);
    EXPECT_EQ(changed.sprite()->name, "btn_green");  // the instance's sprite stays
}

TEST_F(TemplateLoaderTest, AnOverridesActiveFlagWinsOverTheInstancesOwn) {
    test::TempFolder dir;
    // The shared template starts inactive, and so does its child A, while B has no flag. That lets
    // the instance flip the flags in both directions.
    std::ofstream(dir.path() / "Sol_W.tmpl.json")
        << R"({"format":1,"root":{"name":"Sol_W","active":false,"children":[
              {"name":"A","active":false},{"name":"B"}]}})";
    Result<Node*> r = loader().loadText(R"({"format":1,"root":{"name":"P","children":[
        {"name":"W","instance":"Sol_W","active":true,"children":[{"name":"A","active":true},{"name":"B","active":false}]},
        {"name":"Plain","instance":"Sol_W"}]}})",
                                        dir.path(), nullptr);
    ASSERT_TRUE(r) << r.error();
    Node& p = *r.value();
    EXPECT_TRUE(p.find("W")->activeSelf());
    EXPECT_TRUE(p.find("W/A")->activeSelf());
    EXPECT_FALSE(p.find("W/B")->activeSelf());
    // Being active in the hierarchy needs the whole chain: it holds only because both W and its
    // child A were switched on.
    EXPECT_TRUE(p.find("W/A")->activeInHierarchy());
    // An instance that says nothing about the flag keeps the template's own value.
    EXPECT_FALSE(p.find("Plain")->activeSelf());
    EXPECT_FALSE(p.find("Plain/A")->activeSelf());
}

// The page's open and close are its controller's states: data the page class only plays.
TEST_F(TemplateLoaderTest, AnAnimatedPageLoadsPlaysOnTheFakeClockAndDraws) {
    // Must come before the load: the page names its controller and skeleton without a folder.
    loader().setDataFolder(kAnim);
    Result<Node*> page = loader().load(kTemplates / "Page_Reward.tmpl.json", nullptr);
    ASSERT_TRUE(page) << page.error();
    Node& root = *page.value();
    Animator& animator = *root.getComponent<Animator>();
    ASSERT_NE(animator.controller(), nullptr);
    EXPECT_EQ(animator.controller()->name(), "Page_Reward_Controller");
    SkeletonGraphic& skeleton = *root.find("Skel_Bomb")->getComponent<SkeletonGraphic>();
    ASSERT_TRUE(skeleton.valid());
    EXPECT_EQ(skeleton.skeleton()->bones().size(), 2u);
    EXPECT_EQ(skeleton.skeleton()->skin(), "gold");
    const BoneFollowerGraphic& follower =
        *root.find("Skel_Bomb/Nd_Hand")->getComponent<BoneFollowerGraphic>();
    // The follower sits on a child and refers to the skeleton above it, so the reference has to
    // join two components of the same loaded tree.
    EXPECT_EQ(follower.skeletonGraphic.get(), &skeleton);
    EXPECT_FALSE(follower.followRotation);
    ParticleSystem& sparks = *root.find("Fx_Sparks")->getComponent<ParticleSystem>();
    EXPECT_EQ(sparks.duration, 2.0f);
    EXPECT_EQ(sparks.startLifetime, 1.0f);
    EXPECT_EQ(root.find("Nd_Sound")->getComponent<AudioSource>()->volume(), 0.5f);

    // The clock moves only by the steps given here, so the times below are the same on a fast and
    // a slow machine.
    runner.advance(30, 1.0 / 60.0);  // half a second of game time
    EXPECT_TRUE(animator.currentState().isName("Page_Reward_Open"));
    // The opening state lasts 0.3 seconds. After 0.5 seconds its normalised time is 0.5 / 0.3,
    // about 1.67, because a state that doesn't loop keeps counting past 1.
    EXPECT_NEAR(animator.currentState().normalizedTime, 0.5f / 0.3f, 0.02f);  // one-shot: past 1
    // The starting animation set in the template plays on track 0.
    auto track = skeleton.state()->getCurrent(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->animationName(), "idle");
    EXPECT_TRUE(track->loop);
    EXPECT_NEAR(track->trackTime, 0.5, 0.02);
    EXPECT_TRUE(sparks.isPlaying());
    EXPECT_NEAR(sparks.time(), 0.5f, 0.02f);
    // The bone sits at (20, 35) in the skeleton's own space. Taking that point through the
    // skeleton's transform gives the world position that the follower must have reached.
    const Vec3 hand = root.find("Skel_Bomb")->transform().transformPoint({20.0f, 35.0f, 0.0f});
    EXPECT_NEAR(root.find("Skel_Bomb/Nd_Hand")->transform().position().x, hand.x, 1e-4f);
    EXPECT_NEAR(root.find("Skel_Bomb/Nd_Hand")->transform().position().y, hand.y, 1e-4f);
    animator.play("Page_Reward_Close");
    // One frame lets the animator act on the request before its state is read.
    runner.advance(1, 1.0 / 60.0);
    EXPECT_TRUE(animator.currentState().isName("Page_Reward_Close"));

    bool skeletonDrawn = false;
    bool sparksDrawn = false;
    // The list mixes two kinds of entry: UI graphics such as the skeleton carry a graphic pointer,
    // while particles carry a renderer pointer.
    for (const DrawEntry& e : buildDrawList(platform())) {
        skeletonDrawn = skeletonDrawn || e.graphic == &skeleton;
        sparksDrawn =
            sparksDrawn || e.renderer == root.find("Fx_Sparks")->getComponent<ParticleSystemRenderer>();
    }
    EXPECT_TRUE(skeletonDrawn);
    EXPECT_TRUE(sparksDrawn);
}

TEST_F(TemplateLoaderTest, AnimationDataTheTemplateNamesMustExistAndFit) {
    loader().setDataFolder(kAnim);
    struct Case {
        const char* component;
        std::string says;
    };
    // A name that leads nowhere, a name that leaves the data folder, a file of the wrong kind and
    // a skin or animation that the skeleton lacks are all refused during the load. None of them
    // waits until the page first plays.
    const Case cases[] = {
        {R"({"type":"Animator","controller":"Nope_Controller"})",
         "Animator.controller: " + (kAnim / "Nope_Controller.json").string() + ": no such file"},
        {R"({"type":"Animator","controller":"../x"})", "name '../x' refused"},
        {R"({"type":"Animator","controller":"Fx_Bomb.skel"})", "Fx_Bomb.skel.json"},  // not a controller
        {R"({"type":"SkeletonAnimation","skeletonData":"Fx_Bomb","skin":"silver"})",
         "SkeletonAnimation.skin: no skin 'silver' in skeleton 'Fx_Bomb'"},
        {R"({"type":"SkeletonGraphic","skeletonData":"Fx_Bomb","animationName":"run"})",
         "SkeletonGraphic.animationName: no animation 'run' in skeleton 'Fx_Bomb'"},
        {R"({"type":"SkeletonGraphic","skin":"gold"})", "a skin needs \"skeletonData\""},
        {R"({"type":"ParticleSystem","duration":-1})", "ParticleSystem.duration: -1 is below 0"},
        {R"({"type":"ParticleSystem","emission":true})", "ParticleSystem.emission: unknown property"},
        {R"({"type":"AudioSource","clip":"Missing_Tone"})", "Missing_Tone.wav: no such file"},
        {R"({"type":"Animator","updateMode":"Fast"})", "one of Scaled, Unscaled, Realtime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Wraps a single component in the smallest valid template, so nothing else in the text can
        // cause the error.
        Result<Node*> r =
            loadText(std::string(R"({"format":1,"root":{"name":"A","components":[)") + c.component + "]}}");
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
    }
    // The bone can be checked only once the reference to the other node is resolved, so this fault
    // shows up while joining S and F, not while reading F alone. The error still names F as the
    // place to fix.
    Result<Node*> follower = loadText(R"({"format":1,"root":{"name":"A","children":[
        {"name":"S","components":[{"type":"SkeletonAnimation","skeletonData":"Fx_Bomb"}]},
        {"name":"F","components":[{"type":"BoneFollower","boneName":"tail","skeletonAnimation":{"ref":"S"}}]}]}})");
    ASSERT_FALSE(follower);
    EXPECT_NE(
        follower.error().find("A/F BoneFollower.skeletonAnimation: no bone 'tail' in skeleton 'Fx_Bomb'"),
        std::string::npos)
        << follower.error();
}

// A skin and a starting animation reach every copy, as the template's other settings do.
TEST_F(TemplateLoaderTest, AWorldSkeletonsSkinAndAnimationReachItsCopies) {
    loader().setDataFolder(kAnim);
    // The template is inactive, so its skeleton has not been playing when the copy is made. The
    // copy must get the skin and animation from the copied settings and set itself up when it is
    // activated.
    Result<Node*> r = loadText(R"({"format":1,"root":{"name":"Fx","active":false,"components":[
        {"type":"SkeletonAnimation","skeletonData":"Fx_Bomb","skin":"gold","animationName":"explode","timeScale":2}]}})");
    ASSERT_TRUE(r) << r.error();
    Node& copy = platform().scenes().instantiate(*r.value(), nullptr);
    copy.setActive(true);
    SkeletonAnimation& s = *copy.getComponent<SkeletonAnimation>();
    ASSERT_TRUE(s.valid());
    EXPECT_EQ(s.skeleton()->skin(), "gold");
    EXPECT_EQ(s.timeScale, 2.0f);
    ASSERT_NE(s.state()->getCurrent(0), nullptr);
    EXPECT_EQ(s.state()->getCurrent(0)->animationName(), "explode");
    // The template doesn't mention looping, so the animation plays once.
    EXPECT_FALSE(s.state()->getCurrent(0)->loop);
}

// A broken image is an error naming the node and the file, for whoever draws the tree.
TEST_F(TemplateLoaderTest, ABrokenImageIsAnErrorAndANamedSpriteSaysWhyItIsMissing) {
    test::TempFolder dir;
    const std::filesystem::path sprites = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/sprites";
    std::ifstream in(sprites / "checker.png", std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), {}};
    // The closing IEND chunk takes 12 bytes, so cutting 30 removes it and 18 bytes before it. The
    // header at the front stays whole and the size can still be read.
    std::ofstream(dir.path() / "cut.png", std::ios::binary) << good.substr(0, good.size() - 30);
    std::ofstream(dir.path() / "whole.png", std::ios::binary) << good;
    // A PNG gives its width and height within the first 24 bytes. This text is longer than that,
    // so it must fail on its content and not for being too short.
    std::ofstream(dir.path() / "junk.png") << "not an image at all, but long enough for a header";
    // Replaces the folder set by the fixture, so the names below mean the files just written.
    platform().ui().setSpriteFolder(dir.path());

    Result<Node*> cut = loadText(R"({"format":1,"root":{"name":"P","children":[
        {"name":"Img_Ok","components":[{"type":"Image","sprite":"whole"}]},
        {"name":"Img_Cut","components":[{"type":"Image","sprite":"cut"}]}]}})");
    ASSERT_TRUE(cut) << cut.error();  // the header still reads: the size is known
    // Loading and checking are separate steps: the load accepts an image whose header reads, and
    // this check goes through the tree and finds the one whose data is broken.
    Result<> images = TemplateLoader::checkImages(*cut.value());
    ASSERT_FALSE(images);
    EXPECT_NE(
        images.error().find("P/Img_Cut: Image.sprite: " + (dir.path() / "cut.png").string() + ": truncated"),
        std::string::npos)
        << images.error();
    Result<Node*> whole =
        loadText(R"({"format":1,"root":{"name":"W","components":[{"type":"Image","sprite":"whole"}]}})");
    ASSERT_TRUE(whole) << whole.error();
    // A tree with sound images must pass, or the check would be refusing everything.
    EXPECT_TRUE(TemplateLoader::checkImages(*whole.value()));

    struct Case {
        const char* component;
        std::string says;
    };
    // These fail in the load itself: a file that isn't there, a name that leaves the folder, and a
    // texture that is not a PNG at all.
    const Case cases[] = {
        {R"({"type":"Image","sprite":"gone"})",
         "sprite 'gone': " + (dir.path() / "gone.png").string() + ": no such file"},
        {R"({"type":"SpriteRenderer","sprite":"../cut"})", "sprite name '../cut' refused"},
        {R"({"type":"RawImage","texture":"junk"})", "texture 'junk': " + (dir.path() / "junk.png").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        Result<Node*> r =
            loadText(std::string(R"({"format":1,"root":{"name":"A","components":[)") + c.component + "]}}");
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
    }
}

// A sprite file that is there but does not decode is an error in the log, once per file, naming
// it and what is wrong; the image then shows the template's fallback, or nothing (no blank box).
TEST_F(TemplateLoaderTest, ABrokenImageIsLoggedOnceAndShowsItsFallbackOrNothing) {
    test::TempFolder dir;
    const std::filesystem::path sprites = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/sprites";
    std::ifstream in(sprites / "checker.png", std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), {}};
    std::ofstream(dir.path() / "cut.png", std::ios::binary) << good.substr(0, good.size() - 30);
    std::ofstream(dir.path() / "whole.png", std::ios::binary) << good;
    std::ofstream(dir.path() / "junk.png") << "not an image at all, but long enough for a header";
    platform().ui().setSpriteFolder(dir.path());
    // Capturing keeps the log lines, which are counted at the end of the test.
    platform().log().setCapture(true);
    struct Case {
        const char* what;
        const char* image;     // the Image component's settings
        const char* shows;     // the sprite it shows; "" none
        std::size_t vertices;  // of its mesh after a frame
    };
    // A simple image is one quad, so 4 vertices mean it is drawn and 0 mean that nothing is. When
    // the fallback is broken too, the result is the same as with no fallback.
    const Case cases[] = {
        {"cut short, no fallback", R"("sprite":"cut")", "", 0},
        {"not a PNG, no fallback", R"("sprite":"junk")", "", 0},
        {"cut short, a fallback", R"("sprite":"cut","fallbackSprite":"whole")", "whole", 4},
        {"cut short, a broken fallback", R"("sprite":"cut","fallbackSprite":"junk")", "", 0},
        {"whole, a fallback unused", R"("sprite":"whole","fallbackSprite":"cut")", "whole", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result<Node*> r = loadText(
            std::string(
                R"({"format":1,"root":{"name":"P","rect":{"sizeDelta":[100,100]},"components":[{"type":"Canvas"}],)"
                R"("children":[{"name":"Img",)") +
            R"("rect":{"sizeDelta":[50,50]},"components":[{"type":"Image",)" + c.image + "}]}]}}");
        // The load succeeds in all five cases. A broken sprite file is reported in the log and
        // does not stop the page.
        ASSERT_TRUE(r) << r.error();
        const Image& image = *r.value()->find("Img")->getComponent<Image>();
        if (*c.shows) {
            ASSERT_NE(image.sprite(), nullptr);
            EXPECT_EQ(image.sprite()->name, c.shows);
        } else {
            EXPECT_EQ(image.sprite(), nullptr);
        }
        // The mesh is read after a frame has passed, while the chosen sprite is already known
        // right after the load.
        runner.advance(1);
        EXPECT_EQ(image.mesh().currentVertCount(), c.vertices);
        r.value()->destroy();
    }
    // Counts the error lines that mention a file and checks that each gives the expected reason.
    // An empty reason matches any text, so it serves for files that should have no lines at all.
    auto errorsAbout = [&](const std::string& file, const std::string& says) {
        std::size_t n = 0;
        for (const LogLine& l : platform().log().lines()) {
            if (l.level == LogLevel::Error && l.text.find(file) != std::string::npos) {
                EXPECT_NE(l.text.find(says), std::string::npos) << l.text;
                ++n;
            }
        }
        return n;
    };
    // The cut file is named in four of the cases above and the junk file in two, yet each may be
    // reported only once.
    EXPECT_EQ(errorsAbout((dir.path() / "cut.png").string(), "truncated"), 1u);
    EXPECT_EQ(errorsAbout((dir.path() / "junk.png").string(), "not a PNG image"), 1u);
    EXPECT_EQ(errorsAbout((dir.path() / "whole.png").string(), ""), 0u);

    // The strict check (m3view, snapshots) still refuses the broken one, fallback or not.
    Result<Node*> checked = loadText(R"({"format":1,"root":{"name":"Q","children":[{"name":"Img",
        "components":[{"type":"Image","sprite":"cut","fallbackSprite":"whole"}]}]}})");
    ASSERT_TRUE(checked) << checked.error();
    // A working fallback hides the fault on screen but not from this check, which looks at the
    // sprite that the template names first.
    Result<> images = TemplateLoader::checkImages(*checked.value());
    ASSERT_FALSE(images);
    EXPECT_NE(
        images.error().find("Q/Img: Image.sprite: " + (dir.path() / "cut.png").string() + ": truncated"),
        std::string::npos)
        << images.error();
    // A fallback that is not there at all is the template's own error.
    Result<Node*> missing = loadText(R"({"format":1,"root":{"name":"M","components":[
        {"type":"Image","sprite":"cut","fallbackSprite":"gone"}]}})");
    // A fallback file that is missing fails the load, whereas a broken one that exists, as in the
    // cases above, does not.
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("fallback sprite 'gone': " + (dir.path() / "gone.png").string() +
                                   ": no such file"),
              std::string::npos)
        << missing.error();
}

TEST_F(TemplateLoaderTest, AGameComponentRegisteredByNameLoadsWithItsFieldsAndChangesOnAnInstance) {
    // The type has to be registered before a template that names it is loaded. The registered
    // name, not the C++ class name, is what goes into the "type" field.
    TypeInfo& coin = platform().types().add<Coin>("Game.Coin");
    // A property pairs a parser with a setter. The parser supplies the "a whole number is needed"
    // error expected below, so the setter sees only valid integers.
    coin.properties().properties["value"] = tp::prop<Coin>(&tj::integer, [](Coin& c, int v) { c.value = v; });
    // The setter is handed the target as an Image pointer and returns a Result, which lets a
    // registration refuse a target. This one accepts what it is given.
    coin.properties().references["icon"] = tp::refTo<Coin, Image>([](Coin& c, Image* i) -> Result<> {
        c.icon = Ref<Image>(*i);
        return {};
    });
    // A registered type that is not a component must be refused in a template with the same words
    // as a name that nobody registered.
    platform().types().add<Node>("Game.NotAComponent");
    test::TempFolder dir;
    std::ofstream(dir.path() / "Sol_Coin.tmpl.json")
        << R"({"format":1,"root":{"name":"Sol_Coin","components":[{"type":"Game.Coin","value":1}]}})";

    Result<Node*> r = loader().loadText(R"({"format":1,"root":{"name":"A","components":[
        {"type":"Game.Coin","value":5,"icon":{"ref":"Img"}}],"children":[
        {"name":"Img","components":[{"type":"Image"}]},
        {"name":"C","instance":"Sol_Coin","components":[{"type":"Game.Coin","value":9}]}]}})",
                                        dir.path(), nullptr);
    ASSERT_TRUE(r) << r.error();
    Node& a = *r.value();
    ASSERT_NE(a.getComponent<Coin>(), nullptr);
    EXPECT_EQ(a.getComponent<Coin>()->value, 5);
    // The Img child appears later in the text than the reference to it, so references are resolved
    // after the nodes exist.
    EXPECT_EQ(a.getComponent<Coin>()->icon.get(), a.find("Img")->getComponent<Image>());
    ASSERT_EQ(a.find("C")->getComponents<Coin>().size(), 1u);  // changed, not added beside
    // The instance's template gives 1 and the instance gives 9. The later value wins on the same
    // component.
    EXPECT_EQ(a.find("C")->getComponent<Coin>()->value, 9);

    const std::pair<const char*, const char*> bad[] = {
        {R"({"type":"Game.Coin","colour":1})", "A Game.Coin.colour: unknown property"},
        {R"({"type":"Game.Coin","value":"five"})", "A Game.Coin.value: a whole number is needed"},
        {R"({"type":"Game.NotAComponent"})", "unknown component type \"Game.NotAComponent\""},
        {R"({"type":"Game.Nope"})", "unknown component type \"Game.Nope\""},
    };
    // Errors for a registered type carry its full registered name, so "A Game.Coin.value" leads to
    // the node, the component and the property.
    for (const auto& [component, says] : bad) {
        SCOPED_TRACE(component);
        Result<Node*> failed =
            loadText(std::string(R"({"format":1,"root":{"name":"A","components":[)") + component + "]}}");
        ASSERT_FALSE(failed);
        EXPECT_NE(failed.error().find(says), std::string::npos) << failed.error();
    }
}

// 35,000 levels in 70 KB: refused from the text, before a parse or a walk can exhaust the stack.
TEST_F(TemplateLoaderTest, DeepBracketsAreRefusedInFilesTextsInstancesAndBundles) {
    // The brackets are balanced, so the text is wrong only in its depth. They sit inside a
    // property value and not in nested nodes, so a limit on node depth would not see them.
    const std::string deep = R"({"format":1,"root":{"name":"D","components":[{"type":"Image","color":)" +
                             std::string(35000, '[') + std::string(35000, ']') + "}]}}";
    test::TempFolder dir;
    std::ofstream(dir.path() / "Deep.tmpl.json") << deep;
    AssetSystem assets(platform());
    ZipWriter zip;
    zip.add("ui/Deep.tmpl.json", deep);
    zip.add("bundle.json",
            bundleJsonText({"deep.ab", {}, {}, {{"ui/Deep.tmpl.json", "Deep", AssetKind::Template}}}));
    ASSERT_TRUE(zip.write(dir.path() / "deep.ab"));
    // The bundle opens although it holds the deep template: its contents are examined when an
    // asset is loaded from it.
    Result<BundlePtr> bundle = assets.openBundle(dir.path() / "deep.ab");
    ASSERT_TRUE(bundle) << bundle.error();

    struct Case {
        const char* name;
        // Gives back only the error text, so that loaders with different result types fit in one
        // table.
        std::function<std::string()> load;  // the error
    };
    // Five ways for text to reach the parser: given directly, from a file, through an instance
    // inside a harmless template, from a bundle, and as a scene. All of them must give the same
    // refusal.
    const Case cases[] = {
        {"text", [&] { return loader().loadText(deep, dir.path(), nullptr, "deep text").error(); }},
        {"file", [&] { return loader().load(dir.path() / "Deep.tmpl.json", nullptr).error(); }},
        {"instance",
         [&] {
             return loader()
                 .loadText(R"({"format":1,"root":{"name":"A","instance":"Deep"}})", dir.path(), nullptr)
                 .error();
         }},
        {"bundle template", [&] { return bundle.value()->loadAsset("ui/Deep.tmpl.json").error(); }},
        {"bundle scene",
         [&] {
             // Scenes use another layout, with a list of roots, so this path needs a text of its
             // own with the same deep brackets.
             const std::string scene = R"({"format":1,"roots":[{"name":"D","x":)" + std::string(35000, '[') +
                                       std::string(35000, ']') + "}]}";
             return assets.decode("Deep", AssetKind::SceneAsset, scene, "deep.ab/Deep.scene.json").error();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t roots = platform().scenes().activeScene().rootCount();
        const std::string error = c.load();
        EXPECT_NE(error.find("brackets nest deeper than 200 levels"), std::string::npos) << error;
        runner.advance(1);
        // The refusal must leave the scene as it was, counted after a frame so that anything
        // destroyed on the way has gone.
        EXPECT_EQ(platform().scenes().activeScene().rootCount(), roots);
    }
}

}  // namespace template_loader_test
}  // namespace m3::plat

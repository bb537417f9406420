#include "platform/ui/TemplateLoader.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/LineRenderer.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SortingGroup.h"
#include "platform/scene/SpriteMask.h"
#include "platform/testkit/UiTestKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/ViewBinding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace m3::plat {
namespace {

const std::filesystem::path kTemplates = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/templates";

class TemplateLoaderTest : public ::testing::Test {
protected:
    TemplateLoaderTest() {
        platform().ui().setSpriteFolder(std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/sprites");
    }
    Platform& platform() { return runner.platform(); }
    TemplateLoader& loader() { return platform().ui().templates(); }
    Result<Node*> loadText(const std::string& text) { return loader().loadText(text, kTemplates, nullptr); }

    HeadlessRunner runner;
};

TEST_F(TemplateLoaderTest, PageLoadsWithInstancesReferencesAndViewBinding) {
    Result<Node*> page = loader().load(kTemplates / "Page_Sample.tmpl.json", nullptr);
    ASSERT_TRUE(page) << page.error();
    Node& root = *page.value();
    EXPECT_EQ(root.name(), "Page_Sample");
    Node* badge = root.find("Img_Panel/Sol_Badge_1/Txt_Num");
    ASSERT_NE(badge, nullptr);  // the instance keeps its own children under the overriding name
    EXPECT_EQ(badge->getComponent<Text>()->text(), "x12");
    Button* ok = root.find("Btn_Ok")->getComponent<Button>();
    EXPECT_EQ(ok->targetGraphic(), root.find("Btn_Ok")->getComponent<Image>());

    Ref<Node> tranMask;
    Ref<Text> txtTitle;
    Ref<Button> btnOk;
    Ref<Image> imgMissing;
    const std::vector<ViewField> views = {
        bindView("Tran_Mask", "Nd_Mask", tranMask), bindView("Txt_Title", "Img_Panel/Txt_Title", txtTitle),
        bindView("Btn_Ok", "Btn_Ok", btnOk), bindView("Img_Missing", "Img_Panel/txt_title", imgMissing)};
    EXPECT_EQ(bindViews(root, views), 1u);  // paths are case-sensitive
    EXPECT_EQ(txtTitle->text(), "Settings");
    EXPECT_TRUE(btnOk.alive());
    EXPECT_FALSE(imgMissing.alive());
    EXPECT_EQ(viewKindOf("RImg_Icon"), ViewKind::RawImage);
    EXPECT_EQ(viewKindOf("Sccr_List"), ViewKind::ScrollRect);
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
    EXPECT_TRUE(UiTestKit::click(runner, "Page_Sample/Btn_Ok"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(UiTestKit::click(runner, "Page_Sample/Nope"));
}

TEST_F(TemplateLoaderTest, DumpTreeIsStableText) {
    Result<Node*> badge = loader().load(kTemplates / "Sol_Badge.tmpl.json", nullptr);
    ASSERT_TRUE(badge) << badge.error();
    EXPECT_EQ(UiTestKit::dumpTree(*badge.value()),
              "Sol_Badge (0,0 160x60) Image\n"
              "  Txt_Num (0,0 160x60) Text\n");
}

TEST_F(TemplateLoaderTest, BadTemplatesLoadNothingAndSayWhere) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"not json", "not a JSON object"},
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
        {R"({"format":1,"root":{"name":"A","instance":"Missing"}})", "not a regular file"},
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
        const std::size_t roots = platform().scenes().activeScene().rootCount();
        Result<Node*> r = loadText(c.text);
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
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
    EXPECT_TRUE(mask.affects(5));
    EXPECT_FALSE(mask.affects(1));
    const auto& particles = *fx.getComponent<ParticleSystemRenderer>();
    EXPECT_EQ(particles.sortingOrder(), 3);
    EXPECT_EQ(particles.sortingFudge(), 2.5f);
    EXPECT_EQ(particles.maskInteraction(), SpriteMaskInteraction::VisibleInsideMask);
    const auto& line = *fx.getComponent<LineRenderer>();
    EXPECT_EQ(line.positionCount(), 2u);
    EXPECT_EQ(line.startWidth, 0.5f);
    EXPECT_EQ(line.endColor, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(line.useWorldSpace);

    // A bad rich-text tag loads (it shows as text) with a warning naming the node and the tag.
    Result<Node*> rich = loadText(R"({"format":1,"root":{"name":"R","children":[{"name":"Txt_A","components":[
        {"type":"Text","richText":true,"text":"<color=#zz>x</color>"}]}]}})");
    ASSERT_TRUE(rich) << rich.error();
    EXPECT_TRUE(platform().log().contains("R/Txt_A: rich text: bad tag '<color=#zz>' at 0"));
}

TEST_F(TemplateLoaderTest, DeepNestingAndInstanceCyclesAreRefused) {
    std::string deep = R"({"format":1,"root":)";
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
        const char* other = std::string(name) == "Loop_A" ? "Loop_B" : "Loop_A";
        std::ofstream(dir / (std::string(name) + ".tmpl.json"))
            << R"({"format":1,"root":{"name":"x","children":[{"name":"c","instance":")" << other
            << R"("}]}})";
    }
    Result<Node*> cycle = loader().load(dir / "Loop_A.tmpl.json", nullptr);
    ASSERT_FALSE(cycle);
    EXPECT_NE(cycle.error().find("cycle"), std::string::npos) << cycle.error();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace m3::plat

/*
 * Checks how outline and flow-light effects choose the material of the graphic they sit on, and
 * how the font texture receiver publishes its texel size. The material tests add effects to texts
 * and an image, run a frame so that they start, and then read the shader and keyword of each
 * graphic. Captured log lines serve as evidence where an effect reports a problem or a rebuild.
 * The receiver is tested both as the outlines create it and on its own with a font material
 * supplied by the test.
 */
#include "ui/effects/BaseMaterialMeshEffects.h"
#include "ui/effects/CustomFlowLight.h"
#include "ui/effects/CustomOutline.h"
#include "ui/effects/FontTexRebuiltReceiver.h"

#include "platform/base/Log.h"
#include "platform/tests/UiFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace m3 {
namespace material_effects_test {

class MaterialEffectsTest : public plat::test::UiFixture {
protected:
    // Capture is switched on before any effect is added, because logged() searches the captured
    // lines.
    MaterialEffectsTest() { platform().log().setCapture(true); }
    plat::Text& text(const std::string& name, const std::string& font = "FZY4JW") {
        plat::Text& t = box(*root, name, {0, 0}, {400, 100}).addComponent<plat::Text>();
        t.setFont(font);
        t.setText("abc");
        return t;
    }
    void frame() { runner.advance(1); }
    // A graphic without a material counts as having its light off.
    static bool flowOn(const plat::Graphic& g) {
        return g.material() && g.material()->isKeywordEnabled(BaseMaterialMeshEffects::kFlowLightKeyword);
    }
    static std::string shaderOf(const plat::Graphic& g) { return g.material() ? g.material()->shader : ""; }
    // Counts lines, not occurrences: a line holding the fragment twice adds one.
    std::size_t logged(std::string_view fragment) {
        std::size_t n = 0;
        for (const plat::LogLine& line : platform().log().lines())
            n += line.text.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(MaterialEffectsTest, OutlinedTextsShareTheOutlineMaterialAndAFlowLightTurnsItsBandOnForItsTextAlone) {
    plat::Text& plain = text("Plain");
    plain.node().addComponent<CustomOutline>();
    plat::Text& outlineFirst = text("OutlineFirst");
    // The same two effects are added in opposite orders on two texts, so a result that depended on
    // which came first would show up as a difference between them.
    outlineFirst.node().addComponent<CustomOutline>();
    outlineFirst.node().addComponent<CustomFlowLight>();
    plat::Text& flowFirst = text("FlowFirst");
    flowFirst.node().addComponent<CustomFlowLight>();
    flowFirst.node().addComponent<CustomOutline>();
    plat::Image& image = box(*root, "Img", {0, 0}, {100, 100}).addComponent<plat::Image>();
    image.node().addComponent<CustomFlowLight>();
    frame();

    for (plat::Text* t : {&plain, &outlineFirst, &flowFirst}) {
        SCOPED_TRACE(t->node().name());
        EXPECT_EQ(shaderOf(*t), BaseMaterialMeshEffects::kOutlineShader);
    }
    EXPECT_FALSE(flowOn(plain));
    EXPECT_TRUE(flowOn(outlineFirst));  // whichever starts first, the band is on
    EXPECT_TRUE(flowOn(flowFirst));
    EXPECT_EQ(shaderOf(image), BaseMaterialMeshEffects::kFlowLightShader);
    EXPECT_EQ(logged("No Material !"), 0u);

    // Turning one text's light off leaves the others' band as it was.
    outlineFirst.node().getComponent<CustomFlowLight>()->setEnabled(false);
    EXPECT_FALSE(flowOn(outlineFirst));
    EXPECT_EQ(shaderOf(outlineFirst), BaseMaterialMeshEffects::kOutlineShader);
    EXPECT_TRUE(flowOn(flowFirst));
    EXPECT_FALSE(flowOn(plain));
    // An outline turned off hands its text the flow-light material when a light remains, else none.
    flowFirst.node().getComponent<CustomOutline>()->setEnabled(false);
    EXPECT_EQ(shaderOf(flowFirst), BaseMaterialMeshEffects::kFlowLightShader);
    plain.node().getComponent<CustomOutline>()->setEnabled(false);
    EXPECT_EQ(plain.material(), nullptr);
    plain.node().getComponent<CustomOutline>()->setEnabled(true);
    EXPECT_EQ(shaderOf(plain), BaseMaterialMeshEffects::kOutlineShader);
    // Switching the outline back on must return the text to the shared material itself, not to an
    // equal copy.
    EXPECT_EQ(platform().ui().sharedMaterial(BaseMaterialMeshEffects::kOutlineMaterial, "", false),
              plain.material());
}

TEST_F(MaterialEffectsTest, TheFirstOutlinedTextMakesTheOneReceiverWhichWatchesItsFont) {
    // Both texts start in the same frame with different fonts, and the one created first decides
    // which font is watched.
    text("First", "DejaVuSans").node().addComponent<CustomOutline>();
    text("Second", "FZY4JW").node().addComponent<CustomOutline>();
    frame();
    FontTexRebuiltReceiver* receiver = CustomOutline::Receiver();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->node().name(), "FontTexRebuiltReceiver");
    EXPECT_EQ(receiver->Font(), "DejaVuSans");
    text("Later", "Other").node().addComponent<CustomOutline>();
    frame();
    // A third outlined text with another font neither replaces the receiver nor changes its font.
    EXPECT_EQ(CustomOutline::Receiver(), receiver);  // one for the run
    EXPECT_EQ(receiver->Font(), "DejaVuSans");
    EXPECT_NE(&receiver->node().scene(), &scene());  // kept across scene changes
}

TEST_F(MaterialEffectsTest, AGraphicWithoutAMaterialIsReported) {
    plat::Text& t = text("NoMaterial");
    // The empty CheckAndSetMaterial leaves the graphic with no material, which is the state to be
    // reported.
    struct Bare : plat::Cloneable<Bare, BaseMaterialMeshEffects> {
        void CheckAndSetMaterial() override {}
        void modifyMesh(plat::VertexHelper&) override {}
    };
    t.node().addComponent<Bare>();
    // This node has no graphic at all, so it must give the other message and not add to the count
    // of the first.
    box(*root, "Empty", {0, 0}, {10, 10}).addComponent<Bare>();
    frame();
    EXPECT_EQ(logged("No Material !"), 1u);
    EXPECT_EQ(logged("No Graphic Component !"), 1u);
}

TEST_F(MaterialEffectsTest, TheReceiverPublishesAFinerTexelOnlyAndOnlyForItsOwnFont) {
    FontTexRebuiltReceiver& receiver = scene().createRoot("Receiver").addComponent<FontTexRebuiltReceiver>();
    receiver.SetupPropertyName(CustomOutline::kFontTexSize);
    auto fontMaterial = std::make_shared<plat::Material>();
    auto texture = std::make_shared<plat::RenderTexture>();
    fontMaterial->setTexture("_MainTex", texture);
    // The lookup knows one font and gives null for others, so a size can come only from the
    // texture made above.
    receiver.SetFontMaterialLookup([&](const std::string& font) -> std::shared_ptr<const plat::Material> {
        return font == "FZY4JW" ? fontMaterial : nullptr;
    });
    auto published = [&] { return platform().ui().graphics().globalVector(CustomOutline::kFontTexSize); };

    receiver.SetupFont("FZY4JW");
    EXPECT_TRUE(receiver.IsDirty());
    frame();  // the material has no texture size yet: nothing to publish
    EXPECT_FALSE(published());
    struct Step {
        const char* font;
        int size;
        float expected;  // 0: nothing published since the last step
    };
    // A smaller texel is finer. Going from 256 to 512 lowers the value to 1/512, and going back to
    // 256 would raise it, so 1/512 stays. The last step rebuilds a font the receiver does not
    // watch, and its 1024 changes nothing.
    const Step steps[] = {{"FZY4JW", 256, 1.0f / 256},
                          {"FZY4JW", 512, 1.0f / 512},
                          {"FZY4JW", 256, 1.0f / 512},
                          {"DejaVuSans", 1024, 1.0f / 512}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.font) + " " + std::to_string(s.size));
        texture->width = texture->height = s.size;
        receiver.OnFontTextureRebuilt(s.font);
        // The rebuild call is followed by a frame before the result is read, as publishing is
        // expected by the end of that frame.
        frame();
        ASSERT_TRUE(published());
        EXPECT_FLOAT_EQ(published()->x, s.expected);
        EXPECT_FLOAT_EQ(published()->y, s.expected);
        EXPECT_FLOAT_EQ(receiver.CurrentSize().x, s.expected);
    }
    // The two lines come from the first and third steps: a rebuild to a coarser size is still
    // logged although its value is not published.
    EXPECT_EQ(logged("ResetTextureSize 256 256"), 2u);  // the other font rebuilt nothing here
    EXPECT_EQ(logged("ResetTextureSize 512 512"), 1u);
    EXPECT_EQ(logged("ResetTextureSize 1024"), 0u);
}

}  // namespace material_effects_test
}  // namespace m3

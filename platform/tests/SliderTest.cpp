/*
 * Checks that a slider keeps its fill in step with its value: by anchors for a plain image, by
 * fill amount for a filled one. The fixture builds a slider with a fill child, and the tests then
 * change the value, direction, range or fill, or tap the bar, and read the result back from the
 * fill's RectTransform or Image. The range is 10 to 20 except in the template test, so a value's
 * share of the bar is (value - 10) / 10.
 */
#include "platform/ui/Slider.h"

#include "platform/scene/SceneManager.h"
#include "platform/tests/UiFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace m3::plat {
namespace slider_test {

class SliderTest : public test::UiFixture {
protected:
    // A 400 x 40 slider (200 x 400 when vertical) from 10 to 20 with a fill child over its area.
    Slider& slider(SliderDirection direction, ImageType fillType) {
        // The long side is 400 in both layouts, so a share of the bar is the same distance on an
        // upright slider as on a flat one.
        const bool upright =
            direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
        Node& n = imageBox(*root, "Sld", {}, upright ? Vec2{40, 400} : Vec2{400, 40});
        Slider& s = n.addComponent<Slider>();
        s.minValue = 10.0f;
        s.maxValue = 20.0f;
        // Range and direction are set before the fill is attached, so the placement made inside
        // setFillRect already uses them.
        s.setDirection(direction);
        Node& fill = box(n, "Fill", {}, {0, 0});
        RectTransform& rt = *fill.getComponent<RectTransform>();
        rt.setAnchorMin({0.3f, 0.3f});  // whatever the template had: the slider owns the anchors
        rt.setAnchorMax({0.6f, 0.6f});
        // The type goes on before setFillRect because the slider treats a Filled image differently
        // from the other types.
        fill.addComponent<Image>().setType(fillType);
        fillImage = fill.getComponent<Image>();
        s.setFillRect(&rt);
        return s;
    }
    // Points at the fill of the latest slider() call. It is replaced by the next call and must not
    // be used after that slider is destroyed.
    Image* fillImage = nullptr;
};

TEST_F(SliderTest, TheFillFollowsTheNormalisedValueAlongTheDirection) {
    // The value 12.5 is a share of 0.25, so the fill covers 0 to 0.25 of the bar, or 0.75 to 1
    // when it grows from the far end. Values outside the range are held to a share of 0 or 1. A
    // Filled image keeps anchors over the whole bar and takes the share as its amount, 17.5 giving
    // 0.75.
    const struct {
        const char* name;
        SliderDirection direction;
        ImageType fillType;
        float value;
        Vec2 anchorMin, anchorMax;
        float fillAmount;
    } cases[] = {
        {"left to right", SliderDirection::LeftToRight, ImageType::Simple, 12.5f, {0, 0}, {0.25f, 1}, 1},
        {"right to left", SliderDirection::RightToLeft, ImageType::Simple, 12.5f, {0.75f, 0}, {1, 1}, 1},
        {"bottom to top", SliderDirection::BottomToTop, ImageType::Sliced, 12.5f, {0, 0}, {1, 0.25f}, 1},
        {"top to bottom", SliderDirection::TopToBottom, ImageType::Simple, 12.5f, {0, 0.75f}, {1, 1}, 1},
        {"below the range is empty", SliderDirection::LeftToRight, ImageType::Simple, -5, {0, 0}, {0, 1}, 1},
        {"above the range is full", SliderDirection::LeftToRight, ImageType::Simple, 99, {0, 0}, {1, 1}, 1},
        {"a filled image takes the value as its amount",
         SliderDirection::LeftToRight,
         ImageType::Filled,
         17.5f,
         {0, 0},
         {1, 1},
         0.75f},
        {"a filled image in any direction",
         SliderDirection::TopToBottom,
         ImageType::Filled,
         11,
         {0, 0},
         {1, 1},
         0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Slider& s = slider(c.direction, c.fillType);
        s.setValueWithoutNotify(c.value);
        const RectTransform& fill = *s.fillRect();
        EXPECT_NEAR(fill.anchorMin().x, c.anchorMin.x, 1e-6f);
        EXPECT_NEAR(fill.anchorMin().y, c.anchorMin.y, 1e-6f);
        EXPECT_NEAR(fill.anchorMax().x, c.anchorMax.x, 1e-6f);
        EXPECT_NEAR(fill.anchorMax().y, c.anchorMax.y, 1e-6f);
        EXPECT_NEAR(fillImage->fillAmount(), c.fillAmount, 1e-6f);
        s.node().destroy();
    }
}

TEST_F(SliderTest, EveryWayTheValueChangesMovesTheFill) {
    Slider& s = slider(SliderDirection::LeftToRight, ImageType::Simple);
    const RectTransform& fill = *s.fillRect();
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.0f);  // placed as soon as it is given
    s.setValue(15.0f);
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.5f);
    // The value stays at 15 here, so the new anchors come from the direction change alone: half
    // the bar, now measured from the right.
    s.setDirection(SliderDirection::RightToLeft);
    EXPECT_FLOAT_EQ(fill.anchorMin().x, 0.5f);
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 1.0f);
    // Pressed a quarter along from the left: on a right-to-left bar that is three quarters of it.
    runner.input().tap(screenOf({-100, 0}));
    runner.advance(3);
    EXPECT_FLOAT_EQ(s.value(), 17.5f);
    EXPECT_FLOAT_EQ(fill.anchorMin().x, 0.25f);
    // An endless range at its end has no share to show: empty, not a fill of NaN anchors.
    s.maxValue = std::numeric_limits<float>::infinity();
    // With both the value and the maximum infinite, the share would be infinity over infinity,
    // which is NaN. An empty right-to-left fill starts at 1.
    s.setValueWithoutNotify(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(fill.anchorMin().x, 1.0f);
    s.maxValue = 20.0f;
    s.setValue(17.5f);
    s.setFillRect(nullptr);
    s.setValue(10.0f);  // no fill: nothing to place
    // Had the fill still been attached, the value 10 would have moved this anchor to 1. It keeps
    // the 0.25 left by 17.5.
    EXPECT_FLOAT_EQ(fill.anchorMin().x, 0.25f);
}

TEST_F(SliderTest, AnUprightSliderTakesThePressAlongItsHeight) {
    // The bar runs from y = -200 to 200, so a press at 100 is 300 / 400 = 0.75 up from the bottom,
    // or 0.25 down from the top.
    const struct {
        SliderDirection direction;
        float value;
    } cases[] = {{SliderDirection::BottomToTop, 17.5f}, {SliderDirection::TopToBottom, 12.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        Slider& s = slider(c.direction, ImageType::Simple);
        runner.input().tap(screenOf({0, 100}));  // a quarter below the top
        runner.advance(3);
        EXPECT_FLOAT_EQ(s.value(), c.value);
        s.node().destroy();
        // Both sliders cover the same spot, so a frame passes after the destroy before the next
        // one is built and tapped.
        runner.advance(1);
    }
}

TEST_F(SliderTest, ATemplateSetsTheDirectionAndFillAndACopyDrivesItsOwnFill) {
    auto loaded = platform().ui().templates().loadText(
        R"({"format":1,"root":{"name":"Bar","rect":{"sizeDelta":[400,40]},
            "components":[{"type":"Slider","direction":"BottomToTop","value":0.4,
                           "fillRect":{"ref":"Bar/Fill","component":"RectTransform"}}],
            "children":[{"name":"Fill","rect":{"anchorMin":[0,0],"anchorMax":[1,1]}}]}})",
        std::filesystem::path(), root);
    ASSERT_TRUE(loaded) << loaded.error();
    Slider& original = *loaded.value()->getComponent<Slider>();
    EXPECT_EQ(original.direction(), SliderDirection::BottomToTop);
    // Compared as pointers: the reference must lead to the node in this tree, and the lines below
    // dereference it.
    ASSERT_EQ(original.fillRect(), loaded.value()->find("Fill")->getComponent<RectTransform>());
    EXPECT_FLOAT_EQ(original.fillRect()->anchorMax().y, 0.4f);

    // A copy must have its reference moved to its own Fill child. If it still pointed at the
    // original's, setting 0.9 below would move the original's anchor away from 0.4.
    Node& copy = platform().scenes().instantiate(*loaded.value(), root);
    Slider& copied = *copy.getComponent<Slider>();
    ASSERT_EQ(copied.fillRect(), copy.find("Fill")->getComponent<RectTransform>());
    copied.setValue(0.9f);
    EXPECT_FLOAT_EQ(copied.fillRect()->anchorMax().y, 0.9f);
    EXPECT_FLOAT_EQ(original.fillRect()->anchorMax().y, 0.4f);
}

}  // namespace slider_test
}  // namespace m3::plat

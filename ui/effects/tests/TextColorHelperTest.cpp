/*
 * Checks colour lookups by palette index, by quality and by HTML text, and the strings built from
 * those colours.
 */
#include "ui/effects/TextColorHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace text_color_helper_test {

TEST(TextColorHelperTest, PaletteIndicesPickTextAndButtonColoursElseWhite) {
    struct Case {
        int index;
        const char* hex;
    };
    // Indices outside or between the known entries, such as -5, 23 and 250, give opaque white
    // instead of failing.
    const Case cases[] = {{8, "3BAEFFFF"},   {0, "FFFFFFFF"},   {22, "FFD700FF"},  {23, "FFFFFFFF"},
                          {-5, "FFFFFFFF"},  {250, "FFFFFFFF"}, {131, "9EA1C5FF"}, {137, "9EA1C5FF"},
                          {100, "FFFFFFFF"}, {101, "FFFFFFFF"}, {111, "888789FF"}, {170, "FFFFFFFF"},
                          {161, "412202FF"}, {150, "FFFBEEFF"}, {199, "FFFFFFFF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(TextColorHelper::GetHtmlColorString(TextColorHelper::GetColorByIndex(c.index)), c.hex);
    }
}

TEST(TextColorHelperTest, QualitiesRichTextAndHtmlTextsFollowTheirOwnSpellings) {
    // The quality string keeps its mixed-case spelling, while a formatted colour is upper case, so
    // the two texts differ for the same colour.
    EXPECT_EQ(TextColorHelper::GetColorStringByQuality(2), "9cf33fFF");
    EXPECT_EQ(TextColorHelper::GetHtmlColorString(TextColorHelper::GetColorByQuality(2)), "9CF33FFF");
    EXPECT_EQ(TextColorHelper::GetHtmlColorStringByIndex(11, "x"), "<color=#FE2F2FFF>x</color>");
    EXPECT_EQ(TextColorHelper::GetHtmlColorStringByIndex(11, ""), "");
    // A colour given as text is inserted unchanged, here with six digits. The overload below
    // writes eight, and 0.5 * 255 = 127.5 rounds up to 128, hex 80.
    EXPECT_EQ(TextColorHelper::GetColorRichText("Ann", "B83D2B"), "<color=#B83D2B>Ann</color>");
    EXPECT_EQ(TextColorHelper::GetColorRichText("Ann", plat::Color{0.5f, 0, 1, 1}),
              "<color=#8000FFFF>Ann</color>");
    for (const char* white : {"FFFFFF", "#FFFFFF", "#fff"}) {
        SCOPED_TRACE(white);
        EXPECT_EQ(TextColorHelper::GetColorByHtml(white), plat::Color::white());
    }
    EXPECT_EQ(TextColorHelper::GetColorByHtml(""), plat::Color{});
}

}  // namespace text_color_helper_test
}  // namespace m3

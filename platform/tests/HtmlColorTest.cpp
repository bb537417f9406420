/*
 * Checks HTML colour parsing against a table of accepted and refused notations.
 */
#include "platform/ui/HtmlColor.h"

#include <gtest/gtest.h>

namespace m3::plat {
namespace html_color_test {

TEST(HtmlColorTest, EveryNotationParsesAndAnythingElseIsRefused) {
    struct Case {
        const char* text;
        std::optional<Color> color;
    };
    // The hash is optional. A short digit counts twice: the 8 in "#0F08" reads as 88 hex, 136 of
    // 255, while 80 hex is 128.
    const Case cases[] = {
        {"#FF0000", Color{1, 0, 0, 1}},
        {"00ff0080", Color{0, 1, 0, 128.0f / 255.0f}},
        {"#f00", Color{1, 0, 0, 1}},
        {"#0F08", Color{0, 1, 0, 136.0f / 255.0f}},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"##FF0000", std::nullopt},
        {"#FF0000FF00", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colorFromHtml(c.text), c.color);
    }
}

}  // namespace html_color_test
}  // namespace m3::plat

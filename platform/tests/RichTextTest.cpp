/*
 * Checks rich text from the parser up to the laid-out label. Parsing splits a string into visible
 * characters, one style for each, and a message about the first problem; a tag that cannot be used
 * stays visible as text. The label tests then check what Text makes of those styles in quads,
 * colours and line heights, and how best fit picks a font size. Their expected sizes rest on the
 * simple headless font metrics, so they can be worked out by hand.
 */
#include "platform/ui/RichText.h"

#include "platform/tests/UiFixture.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace m3::plat {
namespace rich_text_test {

// Turns the parsed characters back into UTF-8 so that they compare with the plain literals of the
// tables.
std::string shown(const RichParse& p) {
    std::string out;
    for (char32_t c : p.text) out += encodeUtf8(c);
    return out;
}

TEST(RichTextTest, GoodTagsStyleTheirCharactersAndBadOnesShowAsTextWithTheFirstProblemNamed) {
    struct Case {
        const char* input;
        const char* visible;
        const char* error;  // a fragment of the first problem; "" for none
    };
    // In the crossing case </b> meets the open <i>, so it becomes text and is the first problem;
    // </i> then closes <i>, and <b> is left unclosed and shows too. The positions in the messages
    // count characters from 0.
    const Case cases[] = {
        {"plain", "plain", ""},
        {"a<b>b</b>c", "abc", ""},
        {"<color=#FF000080><i>x</i></color>", "x", ""},
        {"<size=40>大</size>字", "大字", ""},
        {"1 < 2 and a<c", "1 < 2 and a<c", ""},                 // not tags at all
        {"<b>open", "<b>open", "'<b>' at 0 is never closed"},   // never closed
        {"x</i>", "x</i>", "'</i>' at 1 closes no open tag"},   // nothing to close
        {"<b><i>x</b></i>", "<b>x</b>", "closes no open tag"},  // out of order: the crossing pair shows
        {"<color=nope>x</color>", "<color=nope>x</color>", "bad tag '<color=nope>' at 0"},
        {"<color=#12345>x</color>", "<color=#12345>x</color>", "bad tag"},
        {"<size=0>x</size>", "<size=0>x</size>", "bad tag"},
        {"<size=99999>x</size>", "<size=99999>x</size>", "bad tag"},
        {"<b=1>x</b>", "<b=1>x</b>", "bad tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const RichParse p = parseRichText(decodeUtf8(c.input));
        EXPECT_EQ(shown(p), c.visible);
        // The styles run parallel to the text, and a tag shown as text has styles for its
        // characters as well.
        EXPECT_EQ(p.styles.size(), p.text.size());
        if (std::string(c.error).empty()) {
            EXPECT_EQ(p.error, "");
        } else {
            EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
        }
    }
    // b gets the colour and the italics, c adds the size to both, and a and d, outside the tags,
    // have the default style. The hexadecimal alpha 80 is 128 of 255.
    const RichParse nested = parseRichText(U"a<color=#FF000080><i>b<size=40>c</size></i></color>d");
    ASSERT_EQ(nested.styles.size(), 4u);
    EXPECT_EQ(nested.styles[0], RichStyle{});
    EXPECT_TRUE(nested.styles[1].italic);
    EXPECT_FALSE(nested.styles[1].bold);
    EXPECT_EQ(nested.styles[1].color, (Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(nested.styles[2].size, 40);
    EXPECT_TRUE(nested.styles[2].italic) << "inner tags keep the outer styles";
    EXPECT_EQ(nested.styles[3], RichStyle{});
}

TEST(RichTextTest, HostileTextsStayLinearAndDeepNestingShowsAsText) {
    // The inputs are this long so that a parser going back over the text for each tag would take
    // noticeably longer.
    std::u32string deep;
    for (int i = 0; i < 100000; ++i) deep += U"<b>";
    const RichParse p = parseRichText(deep);
    EXPECT_NE(p.error.find("nested deeper than 32"), std::string::npos) << p.error;
    EXPECT_EQ(p.text.size(), deep.size()) << "no tag closes, so all of it shows";
    // A lone angle bracket does not begin a tag, so it is no error either.
    const RichParse angles = parseRichText(std::u32string(200000, U'<'));
    EXPECT_EQ(angles.text.size(), 200000u);
    EXPECT_EQ(angles.error, "");
    std::u32string longTag = U"<color=" + std::u32string(100000, U'a') + U">x</color>";
    EXPECT_NE(parseRichText(longTag).error, "") << "the closing tag has nothing to close";
    // An escaped player text shows its tags as typed.
    EXPECT_EQ(shown(parseRichText(decodeUtf8(escapeRichText("<b>hi</b>")))), "<\u200Bb>hi<\u200B/b>");
}

class RichLabelTest : public test::UiFixture {
protected:
    Text& label(const std::string& s) {
        Node& n = box(*root, "Label", {}, {1000, 400});
        Text& t = n.addComponent<Text>();
        t.setFontSize(20);
        t.setRichText(true);
        t.setText(s);
        return t;
    }
};

TEST_F(RichLabelTest, TagsMakeNoQuadsTheirColourTintsAndALargerSizeRaisesItsLine) {
    Text& t = label("a<color=#00FF00>b</color>\n<size=40>c</size>");
    t.setColor({1, 1, 1, 0.5f});
    t.rebuildMesh();
    // Each character takes four vertices, the line feed too, so b starts at vertex 4.
    EXPECT_EQ(t.mesh().currentVertCount(), 4u * 4u) << "a, b, the line feed and c";
    EXPECT_EQ(t.mesh().vertex(0).color, (Color32{255, 255, 255, 128}));
    // The tag gives the colour, but the label's own alpha of 0.5 still applies, as it does to a.
    EXPECT_EQ(t.mesh().vertex(4).color, (Color32{0, 255, 0, 128}));
    const std::vector<TextGlyph> glyphs = t.layout();
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(glyphs[0].rect.height, 24.0f);  // 1.2 x 20
    EXPECT_FLOAT_EQ(glyphs[3].rect.height, 48.0f);  // 1.2 x 40
    EXPECT_FLOAT_EQ(glyphs[3].rect.width, 20.0f);   // half of 40 below U+0080
    // Each line is as high as its largest size asks: 24 + 48 = 72.
    EXPECT_FLOAT_EQ(t.preferredHeight(), 72.0f);
    EXPECT_EQ(t.richTextError(), "");

    t.setRichText(false);
    EXPECT_EQ(t.lines()[0], "a<color=#00FF00>b</color>") << "off: tags are text";
    t.setRichText(true);
    t.setText("<b>x");
    EXPECT_EQ(t.lines()[0], "<b>x");
    EXPECT_NE(t.richTextError().find("never closed"), std::string::npos);
}

TEST_F(RichLabelTest, BestFitTakesTheLargestSizeThatFitsTheRectOrTheSmallest) {
    struct Case {
        const char* text;
        Vec2 rect;
        bool wrap;
        int size;
    };
    // Headless metrics: half the size per Latin character, lines 1.2 x the size.
    const Case cases[] = {
        {"abcd", {100, 100}, false, 40},           // 4 x 20 = 80 wide at the maximum
        {"abcdefghij", {100, 100}, false, 20},     // ten characters: 10 x 10 = 100
        {"abcdefghij", {100, 30}, true, 20},       // one line of 24 high fits; 21 would wrap
        {"abc def ghi jkl", {100, 60}, true, 25},  // two lines of 30; at 26 they are 62.4 high
        {"x", {1, 1}, false, 10},                  // nothing fits: the smallest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Node& n = box(*root, "Fit", {}, c.rect);
        Text& t = n.addComponent<Text>();
        // This size has no say while best fit is on; it returns once that is switched off below.
        t.setFontSize(14);
        t.setHorizontalOverflow(c.wrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow);
        t.setText(c.text);
        t.setResizeTextForBestFit(true);
        t.setResizeTextSizes(10, 40);
        EXPECT_EQ(t.resolvedFontSize(), c.size);

        for (const TextGlyph& g : t.layout()) {
            // Characters without width are passed over, and so is the row in which even the
            // smallest size is too large for the rect.
            if (g.rect.width > 0.0f && c.size > 10) {
                // The rect is centred on its pivot, so its edges lie at half the size either way;
                // 0.01 allows for rounding.
                EXPECT_GE(g.rect.yMin(), -c.rect.y * 0.5f - 0.01f);
                EXPECT_LE(g.rect.xMax(), c.rect.x * 0.5f + 0.01f);
            }
        }
        t.setResizeTextForBestFit(false);
        EXPECT_EQ(t.resolvedFontSize(), 14);
        n.destroy();
    }
}

}  // namespace rich_text_test
}  // namespace m3::plat

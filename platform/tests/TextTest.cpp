/*
 * Checks how basic texts and labels turn a string into lines, quads and preferred sizes, and how
 * caps and budgets bound that work. Two fixtures share the helpers: one lays texts out under a
 * root node, the other adds a counting measurer and a log capture, so that tests can assert how
 * much was measured and which warnings were logged. Expected numbers follow from the headless
 * metrics at font size 20: 10 per ASCII character, 20 per Chinese one, 24 per line. Some tests
 * call rebuildMesh directly, while those about mesh effects and canvas budgets advance a frame so
 * that the canvas phase builds the meshes.
 */
#include "platform/ui/Text.h"

#include "platform/tests/UiFixture.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/UiSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3::plat {
namespace text_test {

using ::testing::ElementsAre;

// The headless metrics, counting every glyph it is asked about.
class CountingMeasurer : public TextMeasurer {
public:
    // The counter is borrowed, not owned, so it has to stay alive for as long as glyphs can be
    // measured through this object.
    explicit CountingMeasurer(std::size_t* count) : count_(count) {}
    float advance(std::string_view font, int size, char32_t cp) const override {
        // The count sits behind a pointer, which is what lets this const override change it. It
        // goes up before the base class answers, so the widths stay the default ones and only the
        // number of questions is recorded.
        ++*count_;
        return TextMeasurer::advance(font, size, cp);
    }

private:
    std::size_t* count_;
};

// Appends whole pieces until at least the given number of bytes is reached, so a multi-byte
// character is never split. The result can be longer than asked: "abc" with 4 bytes gives
// "abcabc", 6 bytes. The piece must not be empty, or the loop would not end.
std::string repeated(std::string_view piece, std::size_t bytes) {
    std::string s;
    // The overshoot is less than one piece, so this one reservation covers the whole string.
    s.reserve(bytes + piece.size());
    while (s.size() < bytes) s += piece;
    return s;
}

// Four vertices make one quad. On a text without mesh effects this equals the number of laid-out
// UTF-16 units, blanks and line breaks included, which is how the tests below read it.
std::size_t quadsOf(const Graphic& g) {
    return g.mesh().currentVertCount() / 4;
}

class TextTest : public test::UiFixture {
protected:
    // Makes a node under the root and sets the font size before the text. The returned reference
    // belongs to that node, so it is dead once a test calls node().destroy(). The node's rect is
    // centred on 0: a width of 1000 runs from -500 to 500.
    Text& label(Vec2 size, const std::string& s, int fontSize = 20) {
        Node& n = box(*root, "T", {}, size);
        Text& t = n.addComponent<Text>();
        t.setFontSize(fontSize);
        t.setText(s);
        return t;
    }
};

TEST_F(TextTest, MetricsAreHalfSizeBelowAsciiAndFullSizeAbove) {
    struct Case {
        const char* text;
        float width;
        float height;
    };
    // At size 20 "a中" is 10 + 20 = 30 wide. With a line break the widest line counts, so
    // "ab\ncdef" is 40 wide and two lines, 48, high. An empty string has no width but still the
    // height of one line.
    const Case cases[] = {{"abcd", 40.0f, 24.0f},
                          {"中文", 40.0f, 24.0f},
                          {"a中", 30.0f, 24.0f},
                          {"ab\ncdef", 40.0f, 48.0f},
                          {"", 0.0f, 24.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text& t = label({1000, 100}, c.text);
        EXPECT_FLOAT_EQ(t.preferredWidth(), c.width);
        EXPECT_FLOAT_EQ(t.preferredHeight(), c.height);
        t.node().destroy();
    }
}

TEST_F(TextTest, WrapsAtBlanksAndBreaksChineseAnywhere) {
    // "hello world" would need 110 of the 100 available, so the break falls after the first blank.
    // The blank stays at the end of its line instead of being dropped.
    EXPECT_THAT(label({100, 100}, "hello world again").lines(), ElementsAre("hello ", "world ", "again"));
    // Each character is 20 wide, so two fill the 40 exactly; a line that just reaches the width
    // still fits.
    EXPECT_THAT(label({40, 100}, "一二三四五").lines(), ElementsAre("一二", "三四", "五"));
    // A word with no blank to break at is split where the width runs out, here after four
    // characters of 10.
    EXPECT_THAT(label({40, 100}, "abcdefgh").lines(), ElementsAre("abcd", "efgh"));
    Text& overflow = label({40, 100}, "abcdefgh");
    // Same rect and string as the case above, but the 80 wide word now runs past the rect on a
    // single line.
    overflow.setHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_THAT(overflow.lines(), ElementsAre("abcdefgh"));
}

TEST_F(TextTest, OneQuadPerUtf16UnitWithBlanksEmptyAndGlyphCornersFromTopLeft) {
    Text& t = label({1000, 100}, "a b\xF0\x9F\x98\x80");  // a, blank, b, one pair
    t.rebuildMesh();
    // The character outside the basic plane takes two UTF-16 units and so two quads: 1 + 1 + 1 + 2
    // = 5.
    EXPECT_EQ(t.mesh().currentVertCount(), 5u * 4u);
    const VertexHelper& m = t.mesh();
    // Vertices 4 to 7 are the second quad. Its top left and bottom right corners share one x, so
    // it has no width, yet it keeps its place and quad i still belongs to unit i.
    EXPECT_EQ(m.vertex(4).position.x, m.vertex(6).position.x);  // the blank's quad is empty
    EXPECT_GT(m.vertex(1).position.x, m.vertex(0).position.x);  // TL then TR
    EXPECT_GT(m.vertex(1).position.y, m.vertex(2).position.y);  // TR then BR
    // Two triangles share the diagonal between corners 0 and 2, so the six indices start and end
    // on corner 0.
    EXPECT_EQ(m.indices()[0], 0u);
    EXPECT_EQ(m.indices()[3], 2u);  // q0 q1 q2, q2 q3 q0
    EXPECT_EQ(m.indices()[5], 0u);
}

TEST_F(TextTest, BrokenUtf8BecomesReplacementCharacters) {
    // A lead byte with nothing after it gives one replacement character.
    EXPECT_EQ(decodeUtf8("a\xC3"), (std::u32string{U'a', 0xFFFD}));
    // Two bytes of an unfinished three-byte sequence give two replacements: the count goes by
    // bytes, not by broken sequences.
    EXPECT_EQ(decodeUtf8("\xE4\xB8"), (std::u32string{0xFFFD, 0xFFFD}));
    // These bytes would encode a surrogate, which UTF-8 does not allow, so each of the three is
    // replaced on its own.
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));
}

// Records the quads it is handed and tints them.
class Tint : public Cloneable<Tint, MeshEffect> {
public:
    // Borrowed from the test and written without a null check, so it has to be set before the
    // first mesh is built.
    std::vector<float>* seenX = nullptr;
    void modifyMesh(VertexHelper& vh) override {
        // Steps by four to take the first, top left, corner of each quad.
        for (std::size_t i = 0; i < vh.currentVertCount(); i += 4) seenX->push_back(vh.vertex(i).position.x);
        for (std::size_t i = 0; i < vh.currentVertCount(); ++i) {
            // Edits a copy of the vertex, which has no effect on the mesh until setVertex writes
            // it back.
            UIVertex v = vh.vertex(i);
            v.color = {255, 0, 0, 255};
            vh.setVertex(i, v);
        }
    }
};

TEST_F(TextTest, MeshEffectsReceiveTheQuadsInOrderAndRunInComponentOrder) {
    Text& t = label({1000, 100}, "abc");
    std::vector<float> seen;
    // Added before the Outline, and that order is what the colour checks at the end rely on.
    Tint& tint = t.node().addComponent<Tint>();
    tint.seenX = &seen;
    t.node().addComponent<Outline>();
    runner.advance(1);  // the canvas phase builds the mesh
    // The rect's left edge is at -500 and each letter is 10 wide, so the left sides step by 10.
    // Three entries also show that the effect ran once, and before the outline added its copies.
    EXPECT_THAT(seen, ElementsAre(-500.0f, -490.0f, -480.0f));
    // The outline ran after the tint: four copies in its colour, then the red text.
    const auto stream = t.mesh().triangleStream();
    // Three quads of six stream vertices, five times over: four outline copies plus the text
    // itself.
    ASSERT_EQ(stream.size(), 3u * 6u * 5u);
    // The copies come first, so that the text is drawn over them. No red at the front and full red
    // at the back show that the outline kept its own colour and left the tinted text alone.
    EXPECT_EQ(stream.front().color.r, 0);
    EXPECT_EQ(stream.back().color.r, 255);
}

class TextBoundsTest : public TextTest {
protected:
    TextBoundsTest() {
        // Hands the platform a measurer that writes into this fixture's counter. From here on each
        // glyph width asked for shows up in measured.
        platform().ui().setMeasurer(std::make_unique<CountingMeasurer>(&measured));
        platform().log().setCapture(true);
    }
    // Counts captured warnings whose text contains the given string. It is a plain substring match
    // over the whole log, so callers either use a distinct node name or clear the log first.
    std::size_t warningsAbout(const std::string& path) {
        std::size_t n = 0;
        for (const LogLine& l : runner.platform().log().lines())
            n += l.level == LogLevel::Warning && l.text.find(path) != std::string::npos ? 1 : 0;
        return n;
    }
    // Running total across the whole test; tests reset it or compare against an earlier value.
    std::size_t measured = 0;
};

// A text holds at most its cap of laid-out units, so a hostile string costs what the cap costs.
constexpr std::size_t kCapBytes =
    TextGraphic::kDefaultMaxLength * (sizeof(char32_t) + sizeof(RichStyle) + 2 * sizeof(TextGlyph));

TEST_F(TextBoundsTest, HugeTextsLayOutOnlyTheirCapAndSayOnceThatTheyWereCut) {
    struct Case {
        const char* name;
        std::string text;
        HorizontalWrapMode wrap;
        bool richText;
        bool bestFit;
    };
    // 10 × 2^20 bytes, far more units than the default cap, so nearly all of each string has to be
    // dropped.
    const std::size_t tenMb = 10u << 20;
    const Case cases[] = {
        {"ascii unwrapped", repeated("abcdefgh ", tenMb), HorizontalWrapMode::Overflow, false, false},
        {"mixed wrapped", repeated("ab 中文\xF0\x9F\x98\x80\n<b>x</b>", tenMb), HorizontalWrapMode::Wrap,
         true, false},
        {"one long word", std::string(tenMb, 'w'), HorizontalWrapMode::Wrap, false, false},
        {"best fit", repeated("fit me 适合 ", 1u << 20), HorizontalWrapMode::Wrap, false, true},
    };
    const std::size_t cap = TextGraphic::kDefaultMaxLength;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from zero, since the limits below are for one text.
        measured = 0;
        Text& t = label({300, 200}, "");
        // The warning names the node, so a distinct name per case lets warningsAbout tell the
        // cases apart without clearing the log.
        t.node().setName(c.name);
        t.setHorizontalOverflow(c.wrap);
        t.setRichText(c.richText);
        t.setResizeTextForBestFit(c.bestFit);
        t.setResizeTextSizes(1, 300);
        // Set after the wrap, rich text and best fit options, so the large string is first laid
        // out with all of them in place.
        t.setText(c.text);
        t.rebuildMesh();
        EXPECT_TRUE(t.isCut());
        EXPECT_LE(quadsOf(t), cap);
        // The lower bound makes sure the text was cut near its cap and not down to almost nothing,
        // which would pass the other limits too.
        EXPECT_GT(quadsOf(t), cap / 2);
        EXPECT_LE(t.bytesHeld(), kCapBytes);
        // A plain layout measures each unit once; best fit halves a range of 300 sizes.
        EXPECT_LE(measured, (c.bestFit ? 12u : 1u) * cap);
        // Everything measured past this point is extra work on an unchanged text.
        const std::size_t first = measured;
        for (int frame = 0; frame < 3; ++frame) {
            t.rebuildMesh();
            (void)t.preferredHeight();
            (void)t.lines();
        }
        (void)t.preferredWidth();
        // Preferred height is asked for three times but may be measured only once, and preferred
        // width once: at most two passes over the cap.
        EXPECT_LE(measured - first, 2u * cap);  // only the two preferred sizes were new
        // Four rebuilds in all, still a single warning.
        EXPECT_EQ(warningsAbout(c.name), 1u);
        t.node().destroy();
    }
}

TEST_F(TextBoundsTest, FiftyThousandTextsAreLaidOutOnceAndNotAgainUntilOneChanges) {
    Node& page = box(*root, "Page", {}, {1000, 1000});
    std::vector<Text*> texts;
    texts.reserve(50000);
    Node* group = nullptr;
    for (int i = 0; i < 50000; ++i) {
        // Starts a new group every 200 texts, which gives 250 groups and keeps any one node from
        // having 50000 children.
        if (i % 200 == 0) group = &page.createChild("G");
        Node& n = group->createChild("T");
        n.addComponent<RectTransform>().setSizeDelta({200, 40});
        Text& t = n.addComponent<Text>();
        t.setText("item " + std::to_string(i));
        texts.push_back(&t);
    }
    std::size_t units = 0;
    for (Text* t : texts) {
        t->rebuildMesh();
        units += quadsOf(*t);
    }
    // Equality, not a limit: each unit, blanks included, was measured exactly once.
    EXPECT_EQ(measured, units);
    for (Text* t : texts) {
        t->rebuildMesh();
        (void)t->caretRectAt(0, 2.0f);
    }
    EXPECT_EQ(measured, units);  // nothing changed, nothing measured
    texts[123]->setText("changed");
    texts[123]->rebuildMesh();
    // "changed" has 7 letters, so only the edited text was measured again and the other 49999 kept
    // their layouts.
    EXPECT_EQ(measured, units + 7u);
}

// Whatever a layout is made from, changing it shows at the next layout.
TEST_F(TextBoundsTest, AKeptLayoutFollowsEveryChangeItDependsOn) {
    struct Case {
        const char* name;
        std::function<void(Text&)> change;
        std::vector<std::string> lines;
    };
    // Each change starts from "ab cd ef" in a width of 70, where "ab cd " takes 60 and the full 80
    // does not fit. At font size 40 "ab " alone takes 60, so each word gets its own line. A cap of
    // 4 leaves "ab c". At size 100 a line is 120 high, more than the rect's 100, so truncation
    // shows none.
    const Case cases[] = {
        {"text", [](Text& t) { t.setText("xy zw"); }, {"xy zw"}},
        {"font size", [](Text& t) { t.setFontSize(40); }, {"ab ", "cd ", "ef"}},
        {"rect width",
         [](Text& t) {
             t.rectTransform()->setSizeDelta({40, 100});
         },
         {"ab ", "cd ", "ef"}},
        {"wrap", [](Text& t) { t.setHorizontalOverflow(HorizontalWrapMode::Overflow); }, {"ab cd ef"}},
        {"rich text", [](Text& t) { t.setText("<b>ab</b>"), t.setRichText(true); }, {"ab"}},
        {"cap", [](Text& t) { t.setMaxLength(4); }, {"ab c"}},
        {"truncation",
         [](Text& t) { t.setVerticalOverflow(VerticalWrapMode::Truncate), t.setFontSize(100); },
         {}},
        {"measurer",
         [this](Text&) {
             // Gives ASCII the full font size instead of half: "ab " becomes 60 wide and "cd" no
             // longer fits beside it in 70.
             struct Wide : TextMeasurer {
                 float advance(std::string_view, int size, char32_t) const override {
                     return static_cast<float>(size);
                 }
             };
             platform().ui().setMeasurer(std::make_unique<Wide>());
         },
         {"ab ", "cd ", "ef"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes back to the default metrics, which the expected starting lines are based on, before
        // each case.
        platform().ui().setMeasurer(nullptr);
        Text& t = label({70, 100}, "ab cd ef");
        // Asking for the lines here builds the layout that is then kept. Without this the change
        // would meet no earlier layout and the case would prove nothing.
        ASSERT_THAT(t.lines(), ElementsAre("ab cd ", "ef"));
        c.change(t);
        EXPECT_EQ(t.lines(), c.lines);
        t.node().destroy();
    }
}

TEST_F(TextBoundsTest, TruncationKeepsTheLinesThatFitWholeAndOverflowKeepsThemAll) {
    struct Case {
        VerticalWrapMode mode;
        float height;
        TextAnchor anchor;
        std::vector<std::string> lines;
        float firstTop;  // of the first quad, own space
    };
    // Lines 24 high in a rect centred on 0.
    const Case cases[] = {
        {VerticalWrapMode::Overflow, 50, TextAnchor::UpperLeft, {"ab", "cd", "ef"}, 25.0f},
        {VerticalWrapMode::Truncate, 50, TextAnchor::UpperLeft, {"ab", "cd"}, 25.0f},
        {VerticalWrapMode::Truncate, 47, TextAnchor::UpperLeft, {"ab"}, 23.5f},
        {VerticalWrapMode::Truncate, 50, TextAnchor::LowerLeft, {"ab", "cd"}, 23.0f},
        {VerticalWrapMode::Truncate, 20, TextAnchor::UpperLeft, {}, 0.0f},
        {VerticalWrapMode::Truncate, 72, TextAnchor::MiddleLeft, {"ab", "cd", "ef"}, 36.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.height);
        Text& t = label({100, c.height}, "ab\ncd\nef");
        t.setVerticalOverflow(c.mode);
        t.setAlignment(c.anchor);
        EXPECT_EQ(t.lines(), c.lines);
        t.rebuildMesh();
        std::size_t units = 0;
        // The extra one per line is its line break, which has a quad as well.
        for (const auto& l : c.lines) units += l.size() + 1;
        // With all three lines shown the last has no break after it: 3 + 3 + 2 = 8. With one line
        // it is 3, with none 0.
        EXPECT_EQ(quadsOf(t), c.lines.size() == 3 ? 8u : units);
        // With no line shown there is no vertex 0 to read.
        if (!c.lines.empty()) {
            EXPECT_FLOAT_EQ(t.mesh().vertex(0).position.y, c.firstTop);
        }
        EXPECT_FLOAT_EQ(t.preferredHeight(), 72.0f);  // every line counts toward the preferred size
        t.node().destroy();
    }
}

TEST_F(TextTest, TheCapCutsBeforeAPairThatWouldPassIt) {
    struct Case {
        const char* text;
        std::size_t cap;
        std::u32string shown;
        bool cut;
    };
    // The cap counts UTF-16 units. With 3, "ab" leaves room for one unit while the pair needs two,
    // so the pair is dropped whole. With 4 it fits exactly and nothing counts as cut. A broken
    // byte past the cap also counts as something cut off.
    const Case cases[] = {
        {"ab\xF0\x9F\x98\x80", 3, U"ab", true},
        {"ab\xF0\x9F\x98\x80", 4, U"ab\U0001F600", false},
        {"a\xC3", 1, U"a", true},
        {"\xE4\xB8\xAD\xE4\xB8\xAD", 1, U"中", true},
        {"", 1, U"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool cut = false;
        EXPECT_EQ(decodeUtf8(c.text, c.cap, &cut), c.shown);
        EXPECT_EQ(cut, c.cut);
    }
}

TEST_F(TextTest, ACopyLaysOutTheSameWithoutTheOriginalsKeptLayout) {
    Text& t = label({80, 100}, "ab cd ef");
    t.setMaxLength(5);
    (void)t.layout();
    Node& copy = platform().scenes().instantiate(t.node(), root);
    const Text* c = copy.getComponent<Text>();
    ASSERT_NE(c, nullptr);
    // Has to come before anything asks the copy for its lines, since that would build a layout.
    // The lines() call in the message is harmless here: gtest evaluates it only when the check
    // fails.
    EXPECT_EQ(c->bytesHeld(), 0u) << c->lines().size();
    EXPECT_EQ(c->maxLength(), 5u);
    // Both show "ab cd", cut by the cap of 5 that was copied along with the text.
    EXPECT_EQ(c->lines(), t.lines());
}

TEST_F(TextTest, ATextLabelShowsItsStringAsItIsWithOneQuadPerUnit) {
    Node& n = box(*root, "L", {}, {1000, 100});
    TextLabel& l = n.addComponent<TextLabel>();
    l.setFontSize(20);
    l.setText("<b>a</b>\n中");
    l.rebuildMesh();
    EXPECT_THAT(l.lines(), ElementsAre("<b>a</b>", "中"));
    // Tags are plain characters to a label: eight for "<b>a</b>", one for the line break and one
    // for the Chinese character.
    EXPECT_EQ(quadsOf(l), 10u);
    EXPECT_FLOAT_EQ(l.preferredWidth(), 80.0f);
    EXPECT_EQ(n.getComponent<Text>(), nullptr);  // not a basic text

    // A fitter sizes a label by its preferred size, as it does a text.
    n.addComponent<ContentSizeFitter>().horizontalFit = FitMode::PreferredSize;
    // Runs the layout at once, so the fitted width can be read without advancing a frame.
    LayoutRebuilder::rebuildNow(n);
    EXPECT_FLOAT_EQ(n.getComponent<RectTransform>()->rect().width, 80.0f);
}

TEST_F(TextTest, TemplatesSetTheOverflowAndTheCapOfTextsAndLabels) {
    Result<Node*> r = platform().ui().templates().loadText(R"({"format":1,"root":{"name":"R","children":[
        {"name":"Txt_A","rect":{"sizeDelta":[100,30]},"components":[{"type":"Text","text":"ab\ncd",
         "fontSize":20,"verticalOverflow":"Truncate","maxLength":4}]},
        {"name":"Lbl_B","rect":{"sizeDelta":[100,30]},"components":[{"type":"TextLabel","text":"xyz",
         "fontSize":20,"alignment":"UpperRight"}]}]}})",
                                                           {}, root);
    ASSERT_TRUE(r) << r.error();
    const Text* a = r.value()->find("Txt_A")->getComponent<Text>();
    const TextLabel* b = r.value()->find("Lbl_B")->getComponent<TextLabel>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->verticalOverflow(), VerticalWrapMode::Truncate);
    EXPECT_EQ(a->maxLength(), 4u);
    // The cap of 4 leaves "ab\nc", two lines needing 48. The rect is 30 high, so truncation keeps
    // the first only.
    EXPECT_THAT(a->lines(), ElementsAre("ab"));
    EXPECT_THAT(b->lines(), ElementsAre("xyz"));
    // Right alignment puts the last glyph against the right edge of a 100 wide rect centred on 0.
    EXPECT_FLOAT_EQ(b->layout().back().rect.xMax(), 50.0f);
    // An unknown overflow name and a cap of zero each have to make the whole load fail, not fall
    // back to a default.
    for (const char* bad : {R"("verticalOverflow":"Clip")", R"("maxLength":0)"}) {
        SCOPED_TRACE(bad);
        const std::string text =
            std::string(R"({"format":1,"root":{"name":"R","components":[{"type":"Text",)") + bad + "}]}}";
        EXPECT_FALSE(platform().ui().templates().loadText(text, {}, root));
    }
}

// A template may raise each text's cap, but all its texts together lay out at most the loader's
// budget: past it they are cut, with one warning for the template, none for each text.
TEST_F(TextBoundsTest, ATemplatesTextsTogetherLayOutAtMostItsBudget) {
    struct Case {
        const char* name;
        int texts;
        std::size_t unitsEach;
        std::size_t budget;
        const char* maxLength;  // the template's, or none
    };
    const Case cases[] = {
        {"within", 3, 10, 30, nullptr},
        {"one over", 3, 10, 25, nullptr},
        {"cap raised to a billion", 2, 40000, TemplateLoader::kDefaultTextBudget, "1000000000"},
        {"thousands of texts", 3000, 300, TemplateLoader::kDefaultTextBudget, "100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check further down counts every warning in the log, so those of earlier cases have
        // to go first.
        platform().log().clear();
        platform().ui().templates().setTextBudget(c.budget);
        std::string json = std::string(R"({"format":1,"root":{"name":"Budget_)") + std::to_string(c.texts) +
                           R"(","children":[)";
        // Builds the children one by one, with a comma before each but the first. The maxLength
        // field is written only when the case has one.
        for (int i = 0; i < c.texts; ++i) {
            json += std::string(i ? "," : "") + R"({"name":"T)" + std::to_string(i) +
                    R"(","rect":{"sizeDelta":[100,30]},"components":[{"type":"Text","text":")" +
                    std::string(c.unitsEach, 'x') + '"' +
                    (c.maxLength ? std::string(R"(,"maxLength":)") + c.maxLength : std::string()) + "}]}";
        }
        json += "]}}";
        Result<Node*> r = platform().ui().templates().loadText(json, {}, root, c.name);
        ASSERT_TRUE(r) << r.error();
        std::size_t laidOut = 0;
        for (Text* t : r.value()->getComponentsInChildren<Text>(true)) {
            t->rebuildMesh();
            laidOut += quadsOf(*t);
        }
        const std::size_t whole = static_cast<std::size_t>(c.texts) * c.unitsEach;
        // A text cut to nothing still shows its first unit.
        EXPECT_LE(laidOut, std::min(whole, c.budget) + static_cast<std::size_t>(c.texts));
        // The budget has to be used up as well; cutting more than needed is a failure too.
        EXPECT_GE(laidOut, std::min(whole, c.budget));
        std::size_t warnings = 0;
        for (const LogLine& l : platform().log().lines()) warnings += l.level == LogLevel::Warning ? 1 : 0;
        EXPECT_EQ(warnings, whole > c.budget ? 1u : 0u);
        r.value()->destroy();
    }
    // The budget is a setting of the loader, not of one load, so it is put back after the last
    // case.
    platform().ui().templates().setTextBudget(TemplateLoader::kDefaultTextBudget);
}

// Texts set after a template loaded are bounded too: the canvas phase shares each canvas's glyph
// budget among its texts in draw order, cutting those past it with one warning for the canvas, and
// a string that grows later is counted again before it is laid out.
TEST_F(TextBoundsTest, ACanvasLaysOutAtMostItsGlyphBudgetWhateverItsTextsAreSetTo) {
    struct Case {
        const char* name;
        int texts;  // on the root canvas
        std::size_t unitsEach;
        std::size_t budget;
        int nestedTexts;      // on a canvas of its own inside the root one, 10 units each
        std::size_t grownTo;  // the first text's units after the first frame; 0: unchanged
    };
    const Case cases[] = {
        {"within", 3, 10, 30, 0, 0},
        {"one over", 3, 10, 25, 0, 0},
        {"thousands set after load", 3000, 300, UiSystem::kDefaultCanvasGlyphBudget, 0, 0},
        {"a nested canvas has its own budget", 10, 100, 500, 5, 0},
        {"a text grown after the first frame", 3, 10, 100, 0, 5000},
        {"a budget of nothing", 2, 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform().log().clear();
        platform().ui().setCanvasGlyphBudget(c.budget);
        Node& page = box(*root, "Page", {}, {1000, 1000});
        page.addComponent<Canvas>();  // a new canvas each case: each is said to be cut once
        std::vector<Text*> outer;
        for (int i = 0; i < c.texts; ++i) {
            Text& t = box(page, "T" + std::to_string(i), {}, {100, 30}).addComponent<Text>();
            t.setText(std::string(c.unitsEach, 'x'));
            outer.push_back(&t);
        }
        // Sits inside the page but has a canvas of its own, so its texts must not draw on the
        // outer budget. In the nested case the outer texts want 1000 and get 500, while the inner
        // 50 are all shown.
        Node& inner = box(page, "Inner", {}, {500, 500});
        inner.addComponent<Canvas>();
        std::vector<Text*> nested;
        for (int i = 0; i < c.nestedTexts; ++i) {
            Text& t = box(inner, "N" + std::to_string(i), {}, {100, 30}).addComponent<Text>();
            t.setText(std::string(10, 'y'));
            nested.push_back(&t);
        }
        const auto laidOut = [](const std::vector<Text*>& texts) {
            std::size_t n = 0;
            for (const Text* t : texts) n += quadsOf(*t);
            return n;
        };
        // No rebuildMesh here: the budget is shared out by the canvas phase, so a frame has to
        // run.
        runner.advance(1);
        std::size_t whole = static_cast<std::size_t>(c.texts) * c.unitsEach;
        // Exact, unlike the template budget: a text past the budget shows nothing at all. With 25
        // for three texts of 10 the shares add up to 25, and with a budget of 0 no quad is left.
        EXPECT_EQ(laidOut(outer), std::min(whole, c.budget));
        EXPECT_EQ(laidOut(nested),
                  std::min<std::size_t>(static_cast<std::size_t>(c.nestedTexts) * 10, c.budget));
        if (c.grownTo > 0) {
            outer.front()->setText(std::string(c.grownTo, 'z'));
            runner.advance(1);
            // The first text's old units are replaced, not added to: 30 + 5000 - 10 = 5020, which
            // is then held to the budget of 100.
            whole += c.grownTo - c.unitsEach;
            EXPECT_EQ(laidOut(outer), std::min(whole, c.budget));
            runner.advance(1);  // and it stays so
            EXPECT_EQ(laidOut(outer), std::min(whole, c.budget));
        }
        // Uses the total after any growth, and expects one warning even when the canvas stayed
        // over its budget for several frames.
        EXPECT_EQ(warningsAbout("canvas '"), whole > c.budget ? 1u : 0u);
        EXPECT_EQ(warningsAbout("text '"), 0u);  // the canvas says it, not each text
        page.destroy();
        runner.advance(1);
    }
    platform().ui().setCanvasGlyphBudget(UiSystem::kDefaultCanvasGlyphBudget);
}

}  // namespace text_test
}  // namespace m3::plat

#include "platform/ui/Text.h"

#include "platform/tests/UiFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace m3::plat {
namespace {

using ::testing::ElementsAre;

class TextTest : public test::UiFixture {
protected:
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
    EXPECT_THAT(label({100, 100}, "hello world again").lines(), ElementsAre("hello ", "world ", "again"));
    EXPECT_THAT(label({40, 100}, "一二三四五").lines(), ElementsAre("一二", "三四", "五"));
    EXPECT_THAT(label({40, 100}, "abcdefgh").lines(), ElementsAre("abcd", "efgh"));
    Text& overflow = label({40, 100}, "abcdefgh");
    overflow.setHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_THAT(overflow.lines(), ElementsAre("abcdefgh"));
}

TEST_F(TextTest, OneQuadPerUtf16UnitWithBlanksEmptyAndGlyphCornersFromTopLeft) {
    Text& t = label({1000, 100}, "a b\xF0\x9F\x98\x80");  // a, blank, b, one pair
    t.rebuildMesh();
    EXPECT_EQ(t.mesh().currentVertCount(), 5u * 4u);
    const VertexHelper& m = t.mesh();
    EXPECT_EQ(m.vertex(4).position.x, m.vertex(6).position.x);  // the blank's quad is empty
    EXPECT_GT(m.vertex(1).position.x, m.vertex(0).position.x);  // TL then TR
    EXPECT_GT(m.vertex(1).position.y, m.vertex(2).position.y);  // TR then BR
    EXPECT_EQ(m.indices()[0], 0u);
    EXPECT_EQ(m.indices()[3], 2u);  // q0 q1 q2, q2 q3 q0
    EXPECT_EQ(m.indices()[5], 0u);
}

TEST_F(TextTest, BrokenUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(decodeUtf8("a\xC3"), (std::u32string{U'a', 0xFFFD}));
    EXPECT_EQ(decodeUtf8("\xE4\xB8"), (std::u32string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));
}

// Records the quads it is handed and tints them.
class Tint : public Cloneable<Tint, MeshEffect> {
public:
    std::vector<float>* seenX = nullptr;
    void modifyMesh(VertexHelper& vh) override {
        for (std::size_t i = 0; i < vh.currentVertCount(); i += 4) seenX->push_back(vh.vertex(i).position.x);
        for (std::size_t i = 0; i < vh.currentVertCount(); ++i) {
            UIVertex v = vh.vertex(i);
            v.color = {255, 0, 0, 255};
            vh.setVertex(i, v);
        }
    }
};

TEST_F(TextTest, MeshEffectsReceiveTheQuadsInOrderAndRunInComponentOrder) {
    Text& t = label({1000, 100}, "abc");
    std::vector<float> seen;
    Tint& tint = t.node().addComponent<Tint>();
    tint.seenX = &seen;
    t.node().addComponent<Outline>();
    runner.advance(1);  // the canvas phase builds the mesh
    EXPECT_THAT(seen, ElementsAre(-500.0f, -490.0f, -480.0f));
    // The outline ran after the tint: four copies in its colour, then the red text.
    const auto stream = t.mesh().triangleStream();
    ASSERT_EQ(stream.size(), 3u * 6u * 5u);
    EXPECT_EQ(stream.front().color.r, 0);
    EXPECT_EQ(stream.back().color.r, 255);
}

}  // namespace
}  // namespace m3::plat

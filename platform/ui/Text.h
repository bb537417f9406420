#pragma once

// Text: a string laid out in the rect. Lines break at line feeds and, with horizontal wrapping, at
// the last blank that fits (a character above U+0080 may break anywhere; a word wider than the
// rect breaks where it must). One quad per UTF-16 unit, corners upper-left, upper-right,
// lower-right, lower-left; blanks, line feeds and the second unit of a pair are empty quads.
// Vertical truncation drops the lines that do not fit the rect's height whole; overflow keeps them.
// Metrics come from the platform's TextMeasurer; a line is as high as its largest character. Outline and
// Shadow are mesh effects that add copies of the glyph quads behind them in their own colour.
//
// Work is bounded: only the first maxLength() UTF-16 units of the string are decoded and laid out
// (a warning names the text once when it is cut), and the decoded run, the best-fit size, the
// preferred sizes and the laid-out glyphs are kept until the string, a setting, the rect or the
// measurer changes, so a frame that changes nothing lays out nothing.
//
// TextLabel is the text-only mesh text: the same layout without rich-text tags or best fit.

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace m3::plat {

class Canvas;

enum class TextAnchor : uint8_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
enum class HorizontalWrapMode : uint8_t { Wrap = 0, Overflow = 1 };

struct TextGlyph {
    char32_t codePoint = 0;
    Rect rect;  // own space, canvas units; empty for blanks
    int line = 0;
    Vec2 pen;              // where the unit starts (x) on its line's top (y), own space; blanks too
    float advance = 0.0f;  // how far the pen moves past it
    float lineHeight = 0.0f;
    RichStyle style;  // from rich-text tags; size 0: the text's own
};

enum class VerticalWrapMode : uint8_t { Truncate = 0, Overflow = 1 };

class TextGraphic : public Graphic {
public:
    static constexpr std::size_t kDefaultMaxLength = 16384;  // UTF-16 units laid out

    const std::string& text() const { return text_; }
    void setText(std::string text) {
        if (text == text_) return setVerticesDirty();  // the kept layout still holds
        text_ = std::move(text);
        changedSource();
    }
    const std::string& font() const { return font_; }
    void setFont(std::string font) {
        font_ = std::move(font);
        changed();
    }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) {
        fontSize_ = size < 1 ? 1 : (size > 1000 ? 1000 : size);
        changed();
    }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing) {
        lineSpacing_ = spacing;
        changed();
    }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a) {
        alignment_ = a;
        changed();
    }
    HorizontalWrapMode horizontalOverflow() const { return wrap_; }
    void setHorizontalOverflow(HorizontalWrapMode w) {
        wrap_ = w;
        changed();
    }
    VerticalWrapMode verticalOverflow() const { return verticalWrap_; }
    void setVerticalOverflow(VerticalWrapMode v) {
        verticalWrap_ = v;
        changed();
    }
    // How many UTF-16 units of the string are laid out at most (1 and more); the rest is cut.
    std::size_t maxLength() const { return maxLength_; }
    void setMaxLength(std::size_t units) {
        maxLength_ = units < 1 ? 1 : units;
        changedSource();
    }
    bool isCut() const;  // the string holds more than maxLength() units
    // setMaxLength for whoever has already said that it cuts (a template's text budget): the
    // text's own warning is left out.
    void capLength(std::size_t units) {
        setMaxLength(units);
        cache_.loggedCut = sourceVersion_;
    }

    // The canvas phase shares each canvas's glyph budget among its texts in draw order: a text lays
    // out at most the smaller of maxLength() and its share (a canvas that is cut says so once).
    std::size_t unitsWanted() const;  // the string's UTF-16 units up to maxLength()
    std::size_t canvasShare() const { return canvasShare_; }
    TextGraphic* asText() override { return this; }

    int resolvedFontSize() const;  // the size layout uses: fontSize, or the best fit's

    float preferredWidth() const;   // the widest line, unwrapped
    float preferredHeight() const;  // lines x line height, wrapped at the rect's width
    // The laid-out glyphs, one per UTF-16 unit of the lines that show, at the rect's current
    // size. The reference holds until the text, a setting, the rect or the measurer changes.
    const std::vector<TextGlyph>& layout() const;
    std::vector<std::string> lines() const;  // the text of each laid-out line
    // A caret before the UTF-16 unit at `unit` (past the end: after the last), own space: `width`
    // wide and a line high.
    Rect caretRectAt(std::size_t unit, float width) const;
    std::size_t bytesHeld() const;  // what the kept layouts hold
    // Every setting marks the mesh dirty; a new measurer makes it stale too. Subclasses may
    // draw from more, so only the two text classes keep it.
    bool keepsCleanMesh() const override;

protected:
    TextGraphic() = default;
    TextGraphic(const TextGraphic& other);
    TextGraphic& operator=(const TextGraphic&) = delete;
    void populateMesh(VertexHelper& vh) override;

    // Rich text: the tags of RichText.h style the characters and do not show (no quads). A bad
    // tag shows as text; richTextError() names the first one ("" when none, or rich text is off).
    bool richText() const { return richText_; }
    void setRichText(bool on) {
        richText_ = on;
        changedSource();
    }
    std::string richTextError() const;

    // Best fit: the text is laid out at the largest size from min to max that fits the rect (its
    // lines' height and widest line within it), or at min when none does.
    bool resizeTextForBestFit() const { return bestFit_; }
    void setResizeTextForBestFit(bool on) {
        bestFit_ = on;
        changed();
    }
    int resizeTextMinSize() const { return bestFitMin_; }
    int resizeTextMaxSize() const { return bestFitMax_; }
    void setResizeTextSizes(int minSize, int maxSize) {
        bestFitMin_ = std::clamp(minSize, 1, 1000);
        bestFitMax_ = std::clamp(maxSize, bestFitMin_, 1000);
        changed();
    }

private:
    struct Laid {
        std::vector<TextGlyph> glyphs;
        std::vector<float> lineWidths;
        std::vector<float> lineHeights;
        int lineCount = 0;
        float height() const;
    };
    // What the kept layouts were made from; any difference makes them stale.
    struct Key {
        uint64_t version = 0;
        uint64_t measurer = 0;
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Cache {
        Cache() = default;
        Cache(const Cache&) {}  // a copy lays out afresh
        Cache& operator=(const Cache&) = delete;
        uint64_t runVersion = 0;
        bool hasRun = false;
        bool cut = false;
        RichParse run;
        std::optional<Key> fitKey;
        int fitSize = 0;
        std::optional<Key> widthKey;
        float width = 0.0f;
        std::optional<Key> heightKey;
        float height = 0.0f;
        std::optional<Key> glyphsKey;
        std::vector<TextGlyph> glyphs;
        uint64_t loggedCut = 0;
    };
    void changed() {
        ++version_;
        setVerticesDirty();
    }
    void changedSource() {
        ++sourceVersion_;
        changed();
    }
    friend class UiSystem;
    // Takes a new share (SIZE_MAX: the whole string); true when that changes what is laid out. The
    // caller builds the mesh then, so nothing is marked.
    bool setCanvasShare(std::size_t units);
    std::size_t unitsLaidOutAtMost() const { return std::min(maxLength_, canvasShare_); }

    Key keyNow(bool withRect) const;
    const RichParse& run() const;  // the decoded, capped string with its styles
    Laid layoutAt(float width, bool wrap, int size) const;

    std::string text_;
    std::string font_;
    int fontSize_ = 14;
    float lineSpacing_ = 1.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode wrap_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalWrap_ = VerticalWrapMode::Overflow;
    std::size_t maxLength_ = kDefaultMaxLength;
    std::size_t canvasShare_ = SIZE_MAX;
    Canvas* shareOf_ = nullptr;  // the canvas of the share, as the canvas phase last listed it
    std::size_t counted_ = 0;    // what that canvas's tally holds of this text
    mutable uint64_t wantedVersion_ = 0;
    mutable std::size_t wanted_ = 0;
    bool richText_ = false;
    bool bestFit_ = false;
    int bestFitMin_ = 10;
    int bestFitMax_ = 40;
    uint64_t version_ = 1;
    uint64_t sourceVersion_ = 1;
    uint64_t meshMeasurer_ = 0;  // the measurer the mesh was built with
    mutable Cache cache_;
};

class Text : public Cloneable<Text, TextGraphic> {
public:
    using TextGraphic::resizeTextForBestFit;
    using TextGraphic::resizeTextMaxSize;
    using TextGraphic::resizeTextMinSize;
    using TextGraphic::richText;
    using TextGraphic::richTextError;
    using TextGraphic::setResizeTextForBestFit;
    using TextGraphic::setResizeTextSizes;
    using TextGraphic::setRichText;
};

// The text-only mesh text: its string shows as it is, at its own size.
class TextLabel : public Cloneable<TextLabel, TextGraphic> {};

// Copies of the glyph quads, offset by distance, in effectColor, drawn behind the text.
class Shadow : public Cloneable<Shadow, MeshEffect> {
public:
    Color effectColor() const { return effectColor_; }
    void setEffectColor(Color c) {
        effectColor_ = c;
        markGraphicDirty();
    }
    Vec2 effectDistance() const { return distance_; }
    void setEffectDistance(Vec2 d) {
        distance_ = d;
        markGraphicDirty();
    }
    void modifyMesh(VertexHelper& vh) override;
    bool keepsCleanMesh() const override { return typeid(*this) == typeid(Shadow); }

protected:
    void addCopies(VertexHelper& vh, const std::vector<Vec2>& offsets) const;

private:
    Color effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 distance_{1.0f, -1.0f};
};

// Four copies, one toward each corner.
class Outline : public Cloneable<Outline, Shadow> {
public:
    void modifyMesh(VertexHelper& vh) override;
    bool keepsCleanMesh() const override { return typeid(*this) == typeid(Outline); }
};

// Decodes UTF-8 into code points; a broken sequence gives U+FFFD and moves on one byte. The
// bounded form stops before the code point that would pass maxUnits UTF-16 units and says
// whether any was left.
std::u32string decodeUtf8(std::string_view text);
std::u32string decodeUtf8(std::string_view text, std::size_t maxUnits, bool* cut);
std::string encodeUtf8(char32_t cp);

}  // namespace m3::plat

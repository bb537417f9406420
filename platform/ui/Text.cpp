/*
 * Turns a UTF-8 string into placed glyphs, their mesh and caret boxes. The string is decoded and,
 * if wanted, parsed for rich-text tags; the result is broken into lines in a frame whose origin is
 * the top left, then truncated, aligned inside the rect and written out as quads. Each stage keeps
 * its result in a cache that const methods refresh, guarded by version counters, the measurer's
 * generation and, where it matters, the rect. A change of text or settings must therefore raise
 * the right counter to show. Shadow and Outline work afterwards on the finished triangles.
 */
#include "platform/ui/Text.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace m3::plat {

std::u32string decodeUtf8(std::string_view s) {
    return decodeUtf8(s, SIZE_MAX, nullptr);
}

// Decodes until the text ends or the next character would exceed maxUnits UTF-16 units. A pair is
// never split: with one unit left, U+1F600 is dropped, cut is set and decoding stops. Each byte
// that cannot start a valid character becomes U+FFFD and is stepped over alone.
std::u32string decodeUtf8(std::string_view s, std::size_t maxUnits, bool* cut) {
    std::u32string out;
    // A character takes at least one byte and one unit, so neither count can be exceeded.
    out.reserve(std::min(s.size(), maxUnits));
    std::size_t units = 0;
    std::size_t i = 0;
    if (cut) *cut = false;
    auto room = [&](char32_t cp) {
        const std::size_t need = cp > 0xFFFF ? 2 : 1;
        // units never passes maxUnits, so the subtraction cannot wrap, whereas units + need could
        // when maxUnits is SIZE_MAX.
        if (need > maxUnits - units) {
            if (cut) *cut = true;
            return false;
        }
        units += need;
        return true;
    };
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        // The lead byte gives the number of following bytes and the top bits. For E2 82 AC, extra
        // is 2 and cp goes 0x2, 0x82, 0x20AC.
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            if (!room(0xFFFD)) break;
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The sequence would run past the end. Only its first byte is consumed, so a text ending
        // in E2 82 gives two U+FFFD.
        if (i + static_cast<std::size_t>(extra) >= s.size()) {
            if (!room(0xFFFD)) break;
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Surrogates and values above 0x10FFFF are not characters. Moving on by one byte keeps
        // what follows a broken lead: C3 41 gives U+FFFD and then "A".
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            if (!room(0xFFFD)) break;
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (!room(cp)) break;
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The reverse of the decoding above: 0x20AC gives E2, 82, AC. The value itself is not checked.
std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

namespace {
// Blanks may run past the right edge without wrapping, allow a break after them and do not count
// at a line's end. A newline is not one of them.
bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}
}  // namespace

float TextGraphic::Laid::height() const {
    float h = 0.0f;
    // The heights already include the line spacing, and empty lines count.
    for (float lh : lineHeights) h += lh;
    return h;
}

// Copies the settings only. The cache and the canvas share start from their defaults, so the copy
// lays itself out afresh. A new setting has to be added to this list to be copied.
TextGraphic::TextGraphic(const TextGraphic& other)
    : Graphic(other),
      text_(other.text_),
      font_(other.font_),
      fontSize_(other.fontSize_),
      lineSpacing_(other.lineSpacing_),
      alignment_(other.alignment_),
      wrap_(other.wrap_),
      verticalWrap_(other.verticalWrap_),
      maxLength_(other.maxLength_),
      richText_(other.richText_),
      bestFit_(other.bestFit_),
      bestFitMin_(other.bestFitMin_),
      bestFitMax_(other.bestFitMax_) {}

std::string TextGraphic::richTextError() const {
    if (!richText_) return {};
    return run().error;
}

bool TextGraphic::isCut() const {
    // run() goes first because it is what brings cache_.cut up to date.
    return run(), cache_.cut;
}

const RichParse& TextGraphic::run() const {
    Cache& c = cache_;
    // Depends on the source version alone, so resizing the rect or changing the measurer does not
    // decode the string again.
    if (c.hasRun && c.runVersion == sourceVersion_) return c.run;
    bool cut = false;
    // The limit applies to the raw string, so the characters of rich-text tags use up units too.
    std::u32string decoded = decodeUtf8(text_, unitsLaidOutAtMost(), &cut);
    if (richText_) {
        c.run = parseRichText(decoded);
    } else {
        c.run = RichParse{};
        c.run.text = std::move(decoded);
        // One default style per character, since layoutAt indexes styles and text by the same
        // position.
        c.run.styles.assign(c.run.text.size(), RichStyle{});
    }
    c.run.text.shrink_to_fit();
    c.run.styles.shrink_to_fit();
    c.cut = cut;
    c.hasRun = true;
    c.runVersion = sourceVersion_;
    // A cut by the canvas's budget is the canvas phase's to report.
    if (cut && canvasShare_ >= maxLength_ && c.loggedCut != sourceVersion_ && hasNode()) {
        // Remembers which version was warned about, so repeated layouts of the same string log
        // once.
        c.loggedCut = sourceVersion_;
        platform().log().warning("text '" + node().path() + "' holds " + std::to_string(text_.size()) +
                                 " bytes; only its first " + std::to_string(maxLength_) +
                                 " UTF-16 units are laid out");
    }
    return c.run;
}

std::size_t TextGraphic::unitsWanted() const {
    if (wantedVersion_ == sourceVersion_) return wanted_;
    std::size_t units = 0;
    // Stops as soon as the limit is reached. A pair can overshoot by one: with maxLength_ 5 and 4
    // units counted, U+1F600 makes 6, and the min below brings it back to 5.
    for (std::size_t i = 0; i < text_.size() && units < maxLength_; ++i) {
        const auto b = static_cast<unsigned char>(text_[i]);
        units += (b & 0xC0) != 0x80;  // a character starts
        units += b >= 0xF0;           // and needs a surrogate pair
    }
    wanted_ = std::min(units, maxLength_);
    wantedVersion_ = sourceVersion_;
    return wanted_;
}

bool TextGraphic::setCanvasShare(std::size_t units) {
    if (units == canvasShare_) return false;
    const std::size_t before = unitsLaidOutAtMost();
    canvasShare_ = units;
    // A new share that leaves the effective limit alone changes nothing visible, so the caches are
    // kept and the caller is told so.
    if (unitsLaidOutAtMost() == before) return false;
    // What shows changes, not the string: its own cut warning, if given, holds.
    const bool logged = cache_.loggedCut == sourceVersion_;
    // unitsWanted does not depend on the share, so its count is carried over to the new version
    // instead of being made again.
    const bool wantedKept = wantedVersion_ == sourceVersion_;
    ++sourceVersion_;
    ++version_;
    if (logged) cache_.loggedCut = sourceVersion_;
    if (wantedKept) wantedVersion_ = sourceVersion_;
    return true;
}

TextGraphic::Key TextGraphic::keyNow(bool withRect) const {
    Key k;
    k.version = version_;
    // Glyph widths come from the measurer, so a new generation makes each cached layout stale.
    k.measurer = platform().ui().measurerGeneration();
    if (withRect) {
        const RectTransform* rt = rectTransform();
        const Rect r = rt ? rt->rect() : Rect{};
        k.x = r.x;
        k.y = r.y;
        k.width = r.width;
        k.height = r.height;
    }
    return k;
}

// Positions are relative to the top left of the text: x grows to the right from each line's start,
// y falls below zero. width is used only when wrap is set.
TextGraphic::Laid TextGraphic::layoutAt(float width, bool wrap, int fontSize) const {
    const TextMeasurer& m = platform().ui().measurer();
    const RichParse& rich = run();
    const std::u32string& cps = rich.text;
    Laid laid;
    // One item per UTF-16 unit: a character beyond U+FFFF gets a second, empty item. Glyph
    // positions can therefore serve as unit positions, as in caretRectAt.
    struct Item {
        char32_t cp;
        float x;
        float w;
        int line;
        bool pairTail;
        std::size_t source;  // index into cps
    };
    std::vector<Item> items;
    items.reserve(cps.size() + cps.size() / 8);
    int line = 0;
    float x = 0.0f;
    std::size_t lineStart = 0;  // index into items of the line's first item
    std::size_t lastBreak = 0;  // items index after the last blank of this line (0: none)
    bool hasBreak = false;
    for (std::size_t ci = 0; ci < cps.size(); ++ci) {
        const char32_t cp = cps[ci];
        const int size = rich.styles[ci].size > 0 ? rich.styles[ci].size : fontSize;
        if (cp == U'\n') {
            // The newline belongs to the line it ends and has no width.
            items.push_back({cp, x, 0.0f, line, false, ci});
            ++line;
            x = 0.0f;
            lineStart = items.size();
            hasBreak = false;
            continue;
        }
        const float adv = m.advance(font_, size, cp);
        // The small margin absorbs rounding. x > 0 keeps a character wider than the box on its
        // line instead of pushing it down forever, and a blank never starts a new line.
        if (wrap && x + adv > width + 0.001f && x > 0.0f && !isBlank(cp)) {
            // Move the unfinished word down when there is a break point; else break here.
            std::size_t from = items.size();
            // Only ASCII characters pull their word down with them; others break right before
            // themselves. With width 50 and advances of 10, "ab cdef" overflows at "e": "cd" moves
            // to x 0 and 10 on the next line, and "e" follows at 20.
            if (cp < 0x80 && hasBreak && lastBreak > lineStart) from = lastBreak;
            ++line;
            float nx = 0.0f;
            for (std::size_t i = from; i < items.size(); ++i) {
                items[i].line = line;
                items[i].x = nx;
                nx += items[i].w;
            }
            x = nx;
            lineStart = from;
            hasBreak = false;
        }
        items.push_back({cp, x, adv, line, false, ci});
        if (cp > 0xFFFF) items.push_back({0, x + adv, 0.0f, line, true, ci});
        x += adv;
        if (isBlank(cp) || cp >= 0x80) {
            lastBreak = items.size();
            hasBreak = true;
        }
    }
    laid.lineCount = line + 1;
    laid.lineWidths.assign(static_cast<std::size_t>(laid.lineCount), 0.0f);
    for (const Item& it : items) {
        if (it.cp == U'\n' || it.pairTail) continue;
        auto& lw = laid.lineWidths[static_cast<std::size_t>(it.line)];
        // Blanks are left out, so trailing ones do not shift centred or right-aligned lines.
        if (!isBlank(it.cp)) lw = std::max(lw, it.x + it.w);
    }
    laid.lineHeights.assign(static_cast<std::size_t>(laid.lineCount),
                            m.lineHeight(font_, fontSize) * lineSpacing_);
    for (const Item& it : items) {
        const int size = rich.styles[it.source].size;
        if (size > 0) {
            float& lh = laid.lineHeights[static_cast<std::size_t>(it.line)];
            // A larger tagged size makes its line taller, while a smaller one leaves the base
            // height.
            lh = std::max(lh, m.lineHeight(font_, size) * lineSpacing_);
        }
    }
    std::vector<float> lineBottoms;  // below the top, going down
    float y = 0.0f;
    for (float lh : laid.lineHeights) {
        y += lh;
        lineBottoms.push_back(y);
    }
    laid.glyphs.reserve(items.size());
    for (const Item& it : items) {
        TextGlyph g;
        g.codePoint = it.pairTail ? 0 : it.cp;
        g.line = it.line;
        g.style = rich.styles[it.source];
        const bool empty = it.pairTail || it.cp == U'\n' || isBlank(it.cp);
        const float lh = laid.lineHeights[static_cast<std::size_t>(it.line)];
        // With line heights 20 and 30 the second bottom is 50, so the rect starts at y -50 and the
        // pen sits at the line's top, -20. Blanks, newlines and pair tails keep an empty rect but
        // still get a pen for the caret.
        if (!empty) g.rect = {it.x, -lineBottoms[static_cast<std::size_t>(it.line)], it.w, lh};
        g.pen = {it.x, -lineBottoms[static_cast<std::size_t>(it.line)] + lh};
        g.advance = it.w;
        g.lineHeight = lh;
        laid.glyphs.push_back(g);
    }
    return laid;
}

int TextGraphic::resolvedFontSize() const {
    if (!bestFit_) return fontSize_;
    const Key key = keyNow(true);
    if (cache_.fitKey == key) return cache_.fitSize;
    const bool wrap = wrap_ == HorizontalWrapMode::Wrap;
    auto fits = [&](int size) {
        const Laid laid = layoutAt(key.width, wrap, size);
        float widest = 0.0f;
        for (float w : laid.lineWidths) widest = std::max(widest, w);
        return laid.height() <= key.height + 0.001f && widest <= key.width + 0.001f;
    };
    // Larger sizes never fit where a smaller one does not: halve the range.
    int lo = bestFitMin_;
    int hi = bestFitMax_;
    // If even the smallest size does not fit, it is used all the same.
    if (fits(lo)) {
        while (lo < hi) {
            // Rounds up so that lo always advances when two sizes are left. From 10 to 40 with 23
            // as the largest fit, the tries are 25, 17, 21, 23 and 24, ending at 23.
            const int mid = lo + (hi - lo + 1) / 2;
            if (fits(mid)) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
    }
    cache_.fitKey = key;
    cache_.fitSize = lo;
    return lo;
}

float TextGraphic::preferredWidth() const {
    const Key key = keyNow(false);
    if (cache_.widthKey == key) return cache_.width;
    // Measured without wrapping and at the set font size, not the fitted one, so the rect has no
    // influence and is left out of the key.
    const Laid laid = layoutAt(0.0f, false, fontSize_);
    float w = 0.0f;
    for (float lw : laid.lineWidths) w = std::max(w, lw);
    cache_.widthKey = key;
    cache_.width = w;
    return w;
}

float TextGraphic::preferredHeight() const {
    Key key = keyNow(true);
    key.x = key.y = key.height = 0.0f;  // only the width matters
    if (cache_.heightKey == key) return cache_.height;
    cache_.height = layoutAt(key.width, wrap_ == HorizontalWrapMode::Wrap, fontSize_).height();
    cache_.heightKey = key;
    return cache_.height;
}

// The returned reference is to the cache and its contents change with the next new layout.
const std::vector<TextGlyph>& TextGraphic::layout() const {
    const Key key = keyNow(true);
    if (cache_.glyphsKey == key) return cache_.glyphs;
    const Rect r{key.x, key.y, key.width, key.height};
    Laid laid = layoutAt(r.width, wrap_ == HorizontalWrapMode::Wrap, resolvedFontSize());
    // Truncation keeps the lines that fit whole, from the top.
    std::size_t shownLines = laid.lineHeights.size();
    float blockHeight = laid.height();
    if (verticalWrap_ == VerticalWrapMode::Truncate) {
        float y = 0.0f;
        shownLines = 0;
        for (float lh : laid.lineHeights) {
            // Lines of 20, 20 and 20 in a rect 50 high show two, and the block aligned below is
            // then 40 high.
            if (y + lh > r.height + 0.001f) break;
            y += lh;
            ++shownLines;
        }
        blockHeight = y;
    }
    // The alignment counts row by row from the top left: 5 gives column 2 (right) and row 1
    // (middle).
    const int col = static_cast<int>(alignment_) % 3;
    const int row = static_cast<int>(alignment_) / 3;
    float top = r.yMax();
    if (row == 1) top = r.center().y + blockHeight * 0.5f;
    if (row == 2) top = r.yMin() + blockHeight;
    std::vector<TextGlyph>& glyphs = cache_.glyphs;
    glyphs = std::move(laid.glyphs);
    if (shownLines < laid.lineHeights.size()) {
        // Glyphs are in line order, so everything from the first hidden one on can go.
        const auto firstHidden = std::find_if(glyphs.begin(), glyphs.end(), [&](const TextGlyph& g) {
            return static_cast<std::size_t>(g.line) >= shownLines;
        });
        glyphs.erase(firstHidden, glyphs.end());
    }
    glyphs.shrink_to_fit();
    for (TextGlyph& g : glyphs) {
        const float lw = laid.lineWidths[static_cast<std::size_t>(g.line)];
        float left = r.xMin();
        if (col == 1) left = r.center().x - lw * 0.5f;
        if (col == 2) left = r.xMax() - lw;
        // Empty rects stay as they are; the pens move in any case, because the caret needs them on
        // blanks and newlines.
        if (g.rect.width > 0.0f) {
            g.rect.x += left;
            g.rect.y += top;
        }
        g.pen.x += left;
        g.pen.y += top;
    }
    cache_.glyphsKey = key;
    return glyphs;
}

std::size_t TextGraphic::bytesHeld() const {
    // Reads the cache as it stands and does not start a layout.
    const Cache& c = cache_;
    return c.run.text.size() * sizeof(char32_t) + c.run.styles.capacity() * sizeof(RichStyle) +
           c.run.error.size() + c.glyphs.capacity() * sizeof(TextGlyph);
}

Rect TextGraphic::caretRectAt(std::size_t unit, float width) const {
    const std::vector<TextGlyph>& glyphs = layout();
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    const int col = static_cast<int>(alignment_) % 3;
    const float lineStart = col == 0 ? r.xMin() : (col == 1 ? r.center().x : r.xMax());
    // unit counts UTF-16 units of the text after tags are taken out. Past the end, the caret goes
    // after the last glyph.
    if (unit < glyphs.size()) {
        const TextGlyph& g = glyphs[unit];
        return {g.pen.x, g.pen.y - g.lineHeight, width, g.lineHeight};
    }
    if (glyphs.empty()) {
        // With no glyph to go by, one line of the resolved size is placed as the alignment asks.
        const float lh = platform().ui().measurer().lineHeight(font_, resolvedFontSize()) * lineSpacing_;
        const int row = static_cast<int>(alignment_) / 3;
        float top = r.yMax();
        if (row == 1) top = r.center().y + lh * 0.5f;
        if (row == 2) top = r.yMin() + lh;
        return {lineStart, top - lh, width, lh};
    }
    const TextGlyph& last = glyphs.back();
    // No glyph stands on that new line yet. With the last line's top at 100 and a height of 20,
    // the box runs from 60 to 80.
    if (last.codePoint == U'\n')  // the start of the empty line after it
        return {lineStart, last.pen.y - 2.0f * last.lineHeight, width, last.lineHeight};
    return {last.pen.x + last.advance, last.pen.y - last.lineHeight, width, last.lineHeight};
}

std::vector<std::string> TextGraphic::lines() const {
    std::vector<std::string> out;
    for (const TextGlyph& g : layout()) {
        while (out.size() <= static_cast<std::size_t>(g.line)) out.emplace_back();
        // Newlines are dropped but still create their line, so "a\n\nb" gives "a", an empty string
        // and "b". The zero code point of a pair's tail is skipped because its character was
        // already added.
        if (g.codePoint != 0 && g.codePoint != U'\n')
            out[static_cast<std::size_t>(g.line)] += encodeUtf8(g.codePoint);
    }
    return out;
}

bool TextGraphic::keepsCleanMesh() const {
    const std::type_info& type = typeid(*this);
    // Compares exact classes, since a derived class may fill its mesh in its own way.
    if (type != typeid(Text) && type != typeid(TextLabel)) return false;
    return !hasNode() || meshMeasurer_ == platform().ui().measurerGeneration();
}

void TextGraphic::populateMesh(VertexHelper& vh) {
    // Noted for keepsCleanMesh, which compares it to tell whether the mesh still fits the current
    // measurer.
    if (hasNode()) meshMeasurer_ = platform().ui().measurerGeneration();
    const std::vector<TextGlyph>& glyphs = layout();
    vh.reserveQuads(glyphs.size());
    for (const TextGlyph& g : glyphs) {
        Color tint = color();
        // A tag's colour replaces red, green and blue, but its alpha is multiplied by the text's,
        // so fading the text fades tagged parts too.
        if (g.style.color)
            tint = {g.style.color->r, g.style.color->g, g.style.color->b, g.style.color->a * tint.a};
        const Color32 c = Color32::fromColor(tint);
        auto v = [&](float x, float y) {
            UIVertex vert;
            vert.position = {x, y, 0.0f};
            vert.color = c;
            return vert;
        };
        const Rect& r = g.rect;
        // Glyphs without area get a quad as well, so quad and glyph indices match.
        vh.addQuad(v(r.xMin(), r.yMax()), v(r.xMax(), r.yMax()), v(r.xMax(), r.yMin()),
                   v(r.xMin(), r.yMin()));
    }
}

void Shadow::addCopies(VertexHelper& vh, const std::vector<Vec2>& offsets) const {
    const std::vector<UIVertex> original = vh.triangleStream();
    std::vector<UIVertex> out;
    // n vertices with 4 offsets give 5n.
    out.reserve(original.size() * (offsets.size() + 1));
    const Color32 ec = Color32::fromColor(effectColor_);
    for (Vec2 o : offsets) {
        for (UIVertex v : original) {
            v.position.x += o.x;
            v.position.y += o.y;
            // The copy fades with the original: alphas 128 and 128 give 128 * 128 / 255 = 64.
            v.color = {ec.r, ec.g, ec.b, static_cast<uint8_t>(ec.a * v.color.a / 255)};
            out.push_back(v);
        }
    }
    // The original goes last so that it is drawn over its copies.
    out.insert(out.end(), original.begin(), original.end());
    vh.setTriangleStream(out);
}

void Shadow::modifyMesh(VertexHelper& vh) {
    addCopies(vh, {effectDistance()});
}

void Outline::modifyMesh(VertexHelper& vh) {
    const Vec2 d = effectDistance();
    // One copy towards each diagonal; the signs cover all four corners whatever the sign of d.
    addCopies(vh, {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}});
}

}  // namespace m3::plat

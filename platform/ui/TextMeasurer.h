#pragma once

// TextMeasurer: glyph advances and line heights for text layout. The headless one is font-free:
// 0.5 x size per character below U+0080, 1.0 x size above, lines 1.2 x size. The SDL front end
// installs one that asks the fonts.

#include <string_view>

namespace m3::plat {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual float advance(std::string_view font, int size, char32_t codePoint) const {
        (void)font;
        return codePoint < 0x80 ? 0.5f * static_cast<float>(size) : 1.0f * static_cast<float>(size);
    }
    virtual float lineHeight(std::string_view font, int size) const {
        (void)font;
        return 1.2f * static_cast<float>(size);
    }
};

}  // namespace m3::plat

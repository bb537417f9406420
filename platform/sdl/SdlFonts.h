#pragma once

// SdlFonts: TrueType fonts by the names templates use, opened once per size. "FZY4JW" is the
// Chinese font (Droid Sans Fallback, then DejaVu Sans); "FiraSans-BlackItalic" is DejaVu Sans Bold
// Oblique; any other name is DejaVu Sans. A glyph the first font lacks comes from the next one.
// SdlTextMeasurer measures with these fonts, so layout and drawing agree.

#include "platform/ui/TextMeasurer.h"

#include <SDL_ttf.h>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3::plat {

class SdlFonts {
public:
    SdlFonts();
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    bool ok() const { return ok_; }  // TTF is up and at least one font file exists
    // The first font of the name's chain that has the glyph (else the first font), at size.
    TTF_Font* fontFor(std::string_view name, int size, char32_t codePoint);

private:
    std::vector<std::filesystem::path> chain(std::string_view name) const;
    TTF_Font* open(const std::filesystem::path& file, int size);

    bool ok_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
};

class SdlTextMeasurer : public TextMeasurer {
public:
    explicit SdlTextMeasurer(SdlFonts& fonts) : fonts_(fonts) {}
    float advance(std::string_view font, int size, char32_t codePoint) const override;
    float lineHeight(std::string_view font, int size) const override;

private:
    SdlFonts& fonts_;
};

}  // namespace m3::plat

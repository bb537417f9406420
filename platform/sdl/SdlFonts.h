#pragma once

// SdlFonts: TrueType fonts by the family names templates use, from the resource layer's font
// library (platform/res/FontLibrary.h), opened once per face and size from the face's bytes. A
// glyph the first face of a family lacks comes from the next one. Built without a library, it
// keeps its own over the fonts the build copied from the Debian font packages (the families
// table beside them). SdlTextMeasurer measures with these fonts, so layout and drawing agree.
// layOutWithSdlFonts gives a platform that measurer: the measurer shares the fonts, so they last
// as long as the platform lays text out, whichever of its owners ends first.

#include "platform/res/FontLibrary.h"
#include "platform/ui/TextMeasurer.h"

#include <SDL_ttf.h>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3::plat {

class Platform;

class SdlFonts {
public:
    SdlFonts();  // the build's fonts
    explicit SdlFonts(FontLibrary& library);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    bool ok() const;  // TTF is up and the default chain has a face
    // The first font of the family's chain that has the glyph (else its first font), at size.
    TTF_Font* fontFor(std::string_view family, int size, char32_t codePoint);
    FontLibrary& library() { return *library_; }

private:
    TTF_Font* open(const std::string& face, int size);

    bool ttf_ = false;
    std::unique_ptr<FontLibrary> own_;
    FontLibrary* library_ = nullptr;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
};

class SdlTextMeasurer : public TextMeasurer {
public:
    explicit SdlTextMeasurer(std::shared_ptr<SdlFonts> fonts) : fonts_(std::move(fonts)) {}
    float advance(std::string_view font, int size, char32_t codePoint) const override;
    float lineHeight(std::string_view font, int size) const override;
    const std::shared_ptr<SdlFonts>& fonts() const { return fonts_; }

private:
    std::shared_ptr<SdlFonts> fonts_;
};

// The fonts the platform lays its text out with, for the renderer or window that draws it: the
// build's fonts, installed as the platform's measurer when they are usable (else the headless
// metrics stay). A second call returns the fonts already installed. Call it before the first
// frame that lays text out; the sizes of layouts made earlier are not revisited.
std::shared_ptr<SdlFonts> layOutWithSdlFonts(Platform& platform);

}  // namespace m3::plat

/*
 * Keeps TTF fonts open by face and size and picks one for each character: fontFor walks the
 * family's chain and open() supplies each font, from its cache where it can. SdlTextMeasurer asks
 * the same fontFor and falls back to the base class's figures when no font serves. The fonts read
 * the library's bytes in place, so the library must outlive this object.
 */
#include "platform/sdl/SdlFonts.h"

#include "platform/Platform.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>

#include <iostream>

namespace m3::plat {

// own_ is declared before library_, so it is built by the time library_ takes its pointer. A
// families table that fails to load is only reported; ok() tells whether a face can be used.
SdlFonts::SdlFonts()
    : ttf_(TTF_WasInit() || TTF_Init() == 0),
      own_(std::make_unique<FontLibrary>(nullptr, M3_FONT_DIR,
                                         [](const std::string& why) { std::cerr << why << "\n"; })),
      library_(own_.get()) {
    if (Result<> r = own_->loadFamiliesFile(std::filesystem::path(M3_FONT_DIR) / "families.json"); !r)
        std::cerr << r.error() << "\n";
}

SdlFonts::SdlFonts(FontLibrary& library) : ttf_(TTF_WasInit() || TTF_Init() == 0), library_(&library) {}

SdlFonts::~SdlFonts() {
    // Runs before own_ is destroyed, while the bytes the fonts read still exist. Entries of fonts
    // that failed to open are null.
    for (auto& [key, font] : open_) {
        if (font) TTF_CloseFont(font);
    }
}

bool SdlFonts::ok() const {
    if (!ttf_) return false;
    for (const std::string& face : library_->chain("")) {
        if (library_->face(face)) return true;
    }
    return false;
}

TTF_Font* SdlFonts::open(const std::string& face, int size) {
    const auto key = std::make_pair(face, size);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = nullptr;
    // The library keeps the bytes for as long as it lives, which is longer than the fonts.
    if (const std::shared_ptr<const std::string> bytes = ttf_ ? library_->face(face) : nullptr;
        bytes && bytes->size() <= static_cast<std::size_t>(INT32_MAX)) {
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())))
            font = TTF_OpenFontRW(rw, 1, size);
    }
    // A failure is stored too, as null, so the same face and size is not tried again.
    open_[key] = font;
    return font;
}

TTF_Font* SdlFonts::fontFor(std::string_view family, int size, char32_t codePoint) {
    // Sizes are held to 1..512: 0 opens as 1 and 900 as 512.
    if (size < 1) size = 1;
    if (size > 512) size = 512;
    TTF_Font* first = nullptr;
    for (const std::string& face : library_->chain(family)) {
        TTF_Font* f = open(face, size);
        if (!f) continue;
        if (!first) first = f;
        if (TTF_GlyphIsProvided32(f, static_cast<Uint32>(codePoint))) return f;
    }
    return first;
}

std::shared_ptr<SdlFonts> layOutWithSdlFonts(Platform& platform) {
    if (const auto* installed = dynamic_cast<const SdlTextMeasurer*>(&platform.ui().measurer()))
        return installed->fonts();
    auto fonts = std::make_shared<SdlFonts>();
    // Fonts that cannot be used are returned but not installed, so a later call builds a new set.
    if (fonts->ok()) platform.ui().setMeasurer(std::make_unique<SdlTextMeasurer>(fonts));
    return fonts;
}

float SdlTextMeasurer::advance(std::string_view font, int size, char32_t codePoint) const {
    TTF_Font* f = fonts_->fontFor(font, size, codePoint);
    int adv = 0;
    if (!f || TTF_GlyphMetrics32(f, static_cast<Uint32>(codePoint), nullptr, nullptr, nullptr, nullptr,
                                 &adv) != 0) {
        return TextMeasurer::advance(font, size, codePoint);
    }
    return static_cast<float>(adv);
}

float SdlTextMeasurer::lineHeight(std::string_view font, int size) const {
    // The font that serves 'A' sets the height, even for a line whose other characters come from
    // later faces.
    TTF_Font* f = fonts_->fontFor(font, size, U'A');
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : TextMeasurer::lineHeight(font, size);
}

}  // namespace m3::plat

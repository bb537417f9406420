#include "platform/sdl/SdlFonts.h"

#include <system_error>

namespace m3::plat {

namespace {
const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::filesystem::path kDejaVuBoldOblique =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf";
const std::filesystem::path kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
}  // namespace

SdlFonts::SdlFonts() {
    std::error_code ec;
    ok_ = (TTF_WasInit() || TTF_Init() == 0) &&
          (std::filesystem::is_regular_file(kDejaVu, ec) || std::filesystem::is_regular_file(kDroid, ec));
}

SdlFonts::~SdlFonts() {
    for (auto& [key, font] : open_) {
        if (font) TTF_CloseFont(font);
    }
}

std::vector<std::filesystem::path> SdlFonts::chain(std::string_view name) const {
    if (name == "FZY4JW") return {kDroid, kDejaVu};
    if (name == "FiraSans-BlackItalic") return {kDejaVuBoldOblique, kDejaVu, kDroid};
    return {kDejaVu, kDroid};
}

TTF_Font* SdlFonts::open(const std::filesystem::path& file, int size) {
    const auto key = std::make_pair(file.string(), size);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = ok_ ? TTF_OpenFont(file.c_str(), size) : nullptr;
    open_[key] = font;
    return font;
}

TTF_Font* SdlFonts::fontFor(std::string_view name, int size, char32_t codePoint) {
    if (size < 1) size = 1;
    if (size > 512) size = 512;
    TTF_Font* first = nullptr;
    for (const auto& file : chain(name)) {
        TTF_Font* f = open(file, size);
        if (!f) continue;
        if (!first) first = f;
        if (TTF_GlyphIsProvided32(f, static_cast<Uint32>(codePoint))) return f;
    }
    return first;
}

float SdlTextMeasurer::advance(std::string_view font, int size, char32_t codePoint) const {
    TTF_Font* f = fonts_.fontFor(font, size, codePoint);
    int adv = 0;
    if (!f || TTF_GlyphMetrics32(f, static_cast<Uint32>(codePoint), nullptr, nullptr, nullptr, nullptr,
                                 &adv) != 0) {
        return TextMeasurer::advance(font, size, codePoint);
    }
    return static_cast<float>(adv);
}

float SdlTextMeasurer::lineHeight(std::string_view font, int size) const {
    TTF_Font* f = fonts_.fontFor(font, size, U'A');
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : TextMeasurer::lineHeight(font, size);
}

}  // namespace m3::plat

#pragma once

// Sprite: a rectangle of a texture image with its pivot, pixels per unit and nine-slice border.
// The texture is its image file, or the file's bytes in memory (a sprite from a resource bundle);
// the SDL front end loads it, headless code only reads sizes.

#include "platform/base/Math.h"
#include "platform/base/Result.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace m3::plat {

struct SpriteBorder {
    float left = 0.0f;  // pixels
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    bool isZero() const { return left == 0.0f && bottom == 0.0f && right == 0.0f && top == 0.0f; }
};

struct Sprite {
    std::string name;
    std::filesystem::path texturePath;                // the image file
    std::shared_ptr<const std::string> textureBytes;  // or the file's bytes, preferred when set
    int textureWidth = 0;                             // pixels
    int textureHeight = 0;
    Rect rect;  // pixels within the texture, origin bottom-left
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    SpriteBorder border;

    // A whole image file as one sprite: width and height from the PNG header; an optional
    // "<name>.border.json" beside it, {"left":..,"bottom":..,"right":..,"top":..}, gives the
    // border. A missing, non-regular or damaged file gives nothing.
    static std::shared_ptr<const Sprite> fromPng(const std::filesystem::path& file);
    // The same, or what is wrong with the file (missing, not a regular file, not a PNG...).
    static Result<std::shared_ptr<const Sprite>> loadPng(const std::filesystem::path& file);
    // The same after checking the whole image decodes (checkPngFile below), as drawing needs.
    static Result<std::shared_ptr<const Sprite>> loadWholePng(const std::filesystem::path& file);
};

// The sprite's rect in 0..1 of its texture; the whole texture for none or unknown sizes.
inline Rect spriteUv(const Sprite* sprite) {
    if (!sprite || sprite->textureWidth <= 0 || sprite->textureHeight <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float tw = static_cast<float>(sprite->textureWidth);
    const float th = static_cast<float>(sprite->textureHeight);
    return {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
}

// Width and height from a PNG file's header, or nothing when the file is not a PNG.
std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file);
// The same, or what is wrong with the file.
Result<std::pair<int, int>> readPngSize(const std::filesystem::path& file);

// Whether a whole PNG decodes: every chunk in bounds with its checksum, the header first, image
// data present and inflating to exactly the size the header gives, the end chunk last. Says what
// is wrong ("truncated in chunk IDAT", "bad checksum in chunk IHDR", ...). Work and memory stay
// bounded by the file and the header's size.
Result<> checkPng(std::string_view bytes);
// The same for a file (at most 256 MiB), its name in the error.
Result<> checkPngFile(const std::filesystem::path& file);

}  // namespace m3::plat

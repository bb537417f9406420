#pragma once

// Materials and render textures as data. A material names its shader and carries keywords,
// named vectors and named textures that shaders read; the front end honours only the colour
// texture file, the grey flag and clip areas. GraphicsSettings holds what every material sees
// (global textures and vectors) and which render-texture formats the device can make.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    friend bool operator==(const Vec4& a, const Vec4& b) = default;
};

enum class RenderTextureFormat : uint8_t { ARGB32 = 0, ARGBHalf = 1 };

// An off-screen image: its size, colour format and depth-buffer bits. Nothing draws into it
// here; it is data that materials and cameras name.
struct RenderTexture {
    int width = 0;
    int height = 0;
    int depthBits = 0;
    RenderTextureFormat format = RenderTextureFormat::ARGB32;
    bool released = false;

    void release() { released = true; }
};

struct Material {
    std::string name;
    std::string shader;
    bool grey = false;                // draw in greyscale
    std::filesystem::path mainImage;  // the colour texture file the front end draws with; empty: none
    std::vector<std::string> keywords;
    std::map<std::string, Vec4, std::less<>> vectors;
    std::map<std::string, std::shared_ptr<RenderTexture>, std::less<>> textures;

    void setVector(std::string_view key, Vec4 v) { vectors.insert_or_assign(std::string(key), v); }
    std::optional<Vec4> vector(std::string_view key) const;
    void setTexture(std::string_view key, std::shared_ptr<RenderTexture> t) {
        textures.insert_or_assign(std::string(key), std::move(t));
    }
    std::shared_ptr<RenderTexture> texture(std::string_view key) const;
    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;
};

class GraphicsSettings {
public:
    // Every format is supported until a test or the device says otherwise.
    bool supportsRenderTextureFormat(RenderTextureFormat format) const {
        return supported_[static_cast<std::size_t>(format)];
    }
    void setRenderTextureFormatSupport(RenderTextureFormat format, bool supported) {
        supported_[static_cast<std::size_t>(format)] = supported;
    }

    void setGlobalTexture(std::string_view key, std::shared_ptr<RenderTexture> t) {
        globalTextures_.insert_or_assign(std::string(key), std::move(t));
    }
    std::shared_ptr<RenderTexture> globalTexture(std::string_view key) const;
    void setGlobalVector(std::string_view key, Vec4 v) {
        globalVectors_.insert_or_assign(std::string(key), v);
    }
    std::optional<Vec4> globalVector(std::string_view key) const;

    // A flush of the graphics API's command queue asked for (a driver workaround); the window
    // front end flushes after the frame in which the count grew.
    void requestFlush() { ++flushRequests_; }
    std::uint64_t flushRequests() const { return flushRequests_; }

private:
    std::uint64_t flushRequests_ = 0;
    std::array<bool, 2> supported_{true, true};
    std::map<std::string, std::shared_ptr<RenderTexture>, std::less<>> globalTextures_;
    std::map<std::string, Vec4, std::less<>> globalVectors_;
};

}  // namespace m3::plat

/*
 * Looks up named vectors, textures and keywords, on one material or among the global settings. The
 * maps compare with std::less<>, so a string_view key is searched without building a string.
 */
#include "platform/scene/Material.h"

#include <algorithm>

namespace m3::plat {

std::optional<Vec4> Material::vector(std::string_view key) const {
    if (auto it = vectors.find(key); it != vectors.end()) return it->second;
    return std::nullopt;
}

// Null means either that the key is absent or that a null texture was stored under it.
std::shared_ptr<RenderTexture> Material::texture(std::string_view key) const {
    if (auto it = textures.find(key); it != textures.end()) return it->second;
    return nullptr;
}

void Material::enableKeyword(std::string_view keyword) {
    // Checking first keeps the list free of repeats when keywords are added this way.
    if (!isKeywordEnabled(keyword)) keywords.emplace_back(keyword);
}

void Material::disableKeyword(std::string_view keyword) {
    // Removes every equal entry, and does nothing when there is none.
    std::erase(keywords, std::string(keyword));
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

std::shared_ptr<RenderTexture> GraphicsSettings::globalTexture(std::string_view key) const {
    if (auto it = globalTextures_.find(key); it != globalTextures_.end()) return it->second;
    return nullptr;
}

std::optional<Vec4> GraphicsSettings::globalVector(std::string_view key) const {
    if (auto it = globalVectors_.find(key); it != globalVectors_.end()) return it->second;
    return std::nullopt;
}

}  // namespace m3::plat

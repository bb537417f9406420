#include "platform/res/Asset.h"

#include "platform/scene/Node.h"
#include "platform/ui/Sprite.h"

#include <array>
#include <utility>

namespace m3::plat {

namespace {

constexpr std::array<std::string_view, 13> kKindNames = {
    "Template", "SceneAsset", "Sprite",    "Texture",      "Font",
    "Material", "AudioClip",  "TextAsset", "SkeletonData", "AnimatorController",
    "ClipSet",  "DataAsset",  "Manifest",
};

constexpr std::array<std::string_view, 3> kCompoundEndings = {".tmpl.json", ".scene.json", ".skel.json"};

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

std::optional<AssetKind> assetKindFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == name) return static_cast<AssetKind>(i);
    }
    return std::nullopt;
}

std::string_view assetKindName(AssetKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    return i < kKindNames.size() ? kKindNames[i] : std::string_view("?");
}

AssetKind assetKindOfFile(std::string_view fileName) {
    if (endsWith(fileName, ".tmpl.json")) return AssetKind::Template;
    if (endsWith(fileName, ".scene.json")) return AssetKind::SceneAsset;
    if (endsWith(fileName, ".skel.json")) return AssetKind::SkeletonData;
    if (endsWith(fileName, "_Controller.json")) return AssetKind::AnimatorController;
    if (endsWith(fileName, ".png")) return AssetKind::Sprite;
    if (endsWith(fileName, ".ttf") || endsWith(fileName, ".otf")) return AssetKind::Font;
    if (endsWith(fileName, ".wav") || endsWith(fileName, ".ogg") || endsWith(fileName, ".mp3"))
        return AssetKind::AudioClip;
    return AssetKind::TextAsset;
}

std::string assetNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (std::string_view ending : kCompoundEndings) {
        if (endsWith(file, ending) && file.size() > ending.size())
            return std::string(file.substr(0, file.size() - ending.size()));
    }
    const std::size_t dot = file.rfind('.');
    if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
    return std::string(file);
}

void Asset::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    onDestroy();
}

TemplateAsset::TemplateAsset(std::string name, Node& holder, Node& root)
    : Asset(std::move(name), AssetKind::Template), holder_(holder), root_(root) {}

TemplateAsset::~TemplateAsset() {
    onDestroy();
}

Node* TemplateAsset::root() const {
    return isDestroyed() ? nullptr : root_.get();
}

void TemplateAsset::onDestroy() {
    if (Node* holder = holder_.get()) holder->destroy();
    holder_ = {};
    root_ = {};
}

SpriteAsset::SpriteAsset(std::string name, std::shared_ptr<const Sprite> sprite, std::string png)
    : Asset(std::move(name), AssetKind::Sprite), sprite_(std::move(sprite)), png_(std::move(png)) {}

}  // namespace m3::plat

#pragma once

// Asset: one loaded resource, shared by everyone who holds it. A bundle or the built-in store
// hands assets out as std::shared_ptr; closing the bundle drops only its own hold, so a page or
// image that still holds an asset keeps it (no use-after-free). destroy() frees what an asset
// keeps in the scene (a template's node tree) at once; holders then see isDestroyed().
//
// Kinds: the name is what bundle.json and builtin.index.json write. Texture, Font, Material,
// AudioClip, SkeletonData, AnimatorController and ClipSet are kept as their bytes (BinaryAsset)
// for the modules that read them.

#include "platform/base/Ref.h"
#include "platform/base/Result.h"
#include "platform/res/BundleManifest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

class Node;
struct Sprite;

enum class AssetKind : uint8_t {
    Template = 0,
    SceneAsset = 1,
    Sprite = 2,
    Texture = 3,
    Font = 4,
    Material = 5,
    AudioClip = 6,
    TextAsset = 7,
    SkeletonData = 8,
    AnimatorController = 9,
    ClipSet = 10,
    DataAsset = 11,
    Manifest = 12,
};
std::optional<AssetKind> assetKindFromName(std::string_view name);
std::string_view assetKindName(AssetKind kind);
// The kind a file name stands for by its ending (".tmpl.json" a template, ".png" a sprite, ...).
AssetKind assetKindOfFile(std::string_view fileName);
// The name callers ask for: the file name without folders and without its ending (the compound
// endings ".tmpl.json", ".scene.json" and ".skel.json" count as one).
std::string assetNameOf(std::string_view path);

class Asset {
public:
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& name() const { return name_; }
    AssetKind kind() const { return kind_; }
    bool isDestroyed() const { return destroyed_; }
    void destroy();

protected:
    Asset(std::string name, AssetKind kind) : name_(std::move(name)), kind_(kind) {}
    virtual void onDestroy() {}

private:
    std::string name_;
    AssetKind kind_;
    bool destroyed_ = false;
};

using AssetPtr = std::shared_ptr<Asset>;

// Text, data and the kinds kept as bytes.
class TextAsset final : public Asset {
public:
    TextAsset(std::string name, AssetKind kind, std::string bytes)
        : Asset(std::move(name), kind), bytes_(std::move(bytes)) {}
    const std::string& bytes() const { return bytes_; }
    const std::string& text() const { return bytes_; }

private:
    std::string bytes_;
};

// A template: its node tree lives in the template store (it runs no hooks); copies are made
// with SceneManager::instantiate. The tree is freed when the asset is destroyed or released.
class TemplateAsset final : public Asset {
public:
    TemplateAsset(std::string name, Node& holder, Node& root);
    ~TemplateAsset() override;
    Node* root() const;  // null once destroyed

protected:
    void onDestroy() override;

private:
    Ref<Node> holder_;
    Ref<Node> root_;
};

// A scene: the template documents of its roots, built when the scene loads.
class SceneAsset final : public Asset {
public:
    SceneAsset(std::string name, std::vector<std::string> roots)
        : Asset(std::move(name), AssetKind::SceneAsset), roots_(std::move(roots)) {}
    const std::vector<std::string>& roots() const { return roots_; }  // each {"format":1,"root":...}

private:
    std::vector<std::string> roots_;
};

class SpriteAsset final : public Asset {
public:
    SpriteAsset(std::string name, std::shared_ptr<const Sprite> sprite, std::string png);
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    const std::string& png() const { return png_; }  // the image file's bytes

private:
    std::shared_ptr<const Sprite> sprite_;
    std::string png_;
};

class ManifestAsset final : public Asset {
public:
    ManifestAsset(std::string name, BundleManifest manifest)
        : Asset(std::move(name), AssetKind::Manifest), manifest_(std::move(manifest)) {}
    const BundleManifest& manifest() const { return manifest_; }

private:
    BundleManifest manifest_;
};

}  // namespace m3::plat

#pragma once

// TemplateLoader: builds scene objects from a template file (*.tmpl.json):
//   {"format": 1, "root": NODE}
//   NODE: {"name", "active", "tag", "rect": {anchorMin, anchorMax, pivot, anchoredPosition,
//          sizeDelta, offsetMin, offsetMax}, "transform": {position, rotation (Euler degrees),
//          scale}, "components": [{"type": T, property: value...}], "children": [NODE...]}
//   or {"instance": "Other", ...}: the template Other.tmpl.json from the same folder, changed by
//   the fields given: name, active flag, tag, rect and transform set on its root; a component of
//   a type the root has changes that one (another type is added); each child {"name": PATH, ...}
//   is an override of the node at PATH inside the instance, changed the same way, its own
//   children overriding further down. An override naming no node is an error with its path.
// A component's "type" is a platform class (ComponentTypes) or a game component class registered
// by name in the type registry, with the fields its entry lists. Controllers, skeletons and clips
// are named and found through the data lookups below.
// A bad file (not JSON, unknown type or property, wrong value, a missing reference or instance,
// an instance cycle, brackets nested over 200 deep, nodes over 64 levels deep or over 100000
// nodes) loads nothing and says what and where. The nesting is checked on the text before it is
// parsed, on every path (files, texts from bundles, instances). Components are added before
// children, so a built tree runs its hooks as objects appear.

#include "platform/base/Result.h"
#include "platform/ui/ComponentTypes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace m3::plat {

class AnimatorController;
class AudioClip;
class Node;
class Services;
class SkeletonData;

// Data a template names besides sprites.
enum class TemplateDataKind : uint8_t {
    Controller = 0,  // "<name>.json", an AnimatorController
    Skeleton = 1,    // "<name>.skel.json", a SkeletonData
    Clip = 2,        // "<name>.wav", an AudioClip
};

class TemplateLoader {
public:
    // Bracket nesting of one text: 64 node levels take about 135 (a node, its children list, a
    // component and its values); deeper text is refused before it is parsed.
    static constexpr int kMaxJsonDepth = 200;

    // UTF-16 units all the texts of one template lay out together at most (the rest are cut, one
    // warning naming the template): a template of many long texts cannot cost gigabytes of glyphs.
    static constexpr std::size_t kDefaultTextBudget = 65536;

    explicit TemplateLoader(Services& platform) : platform_(platform) {}
    std::size_t textBudget() const { return textBudget_; }
    void setTextBudget(std::size_t units) { textBudget_ = units < 1 ? 1 : units; }
    ComponentTypes& types() { return types_; }

    // Builds the template as the last child of parent, or as a root of the active scene.
    Result<Node*> load(const std::filesystem::path& file, Node* parent);
    // The same from text; instances are looked up in folder.
    Result<Node*> loadText(const std::string& text, const std::filesystem::path& folder, Node* parent,
                           const std::string& origin = "template");

    // Whether every image the tree shows decodes (the sprites of images and sprite renderers, the
    // textures of raw images), each file checked once; else the first that does not, with the
    // node that shows it. For whoever draws a tree: a broken image is an error, not a blank box.
    static Result<> checkImages(const Node& root);

    // Animation and sound data by name, each read once and shared: first the resolver's bytes
    // (the resource service, once it runs; nothing when it has no such data, an error when it has
    // and cannot read it), else the file in the data folder. A name with a path separator or "..",
    // a missing file and damaged data each give an error naming the file.
    using DataResolver =
        std::function<std::optional<Result<std::string>>(std::string_view name, TemplateDataKind kind)>;
    void setDataResolver(DataResolver resolver) { resolver_ = std::move(resolver); }
    void setDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }
    Result<std::shared_ptr<const AnimatorController>> controller(std::string_view name);
    Result<std::shared_ptr<const SkeletonData>> skeletonData(std::string_view name);
    Result<std::shared_ptr<const AudioClip>> audioClip(std::string_view name);

private:
    Result<std::string> dataBytes(std::string_view name, TemplateDataKind kind, std::string& origin);

    Services& platform_;
    ComponentTypes types_;
    // Cuts the tree's texts to the text budget, in tree order.
    void capTexts(Node& root, const std::string& origin);

    DataResolver resolver_;
    std::filesystem::path dataFolder_;
    std::size_t textBudget_ = kDefaultTextBudget;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> skeletons_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace m3::plat

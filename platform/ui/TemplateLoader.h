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
// A bad file (not JSON, unknown type or property, wrong value, a missing reference or instance,
// an instance cycle, brackets nested over 200 deep, nodes over 64 levels deep or over 100000
// nodes) loads nothing and says what and where. The nesting is checked on the text before it is
// parsed, on every path (files, texts from bundles, instances). Components are added before
// children, so a built tree runs its hooks as objects appear.

#include "platform/base/Result.h"
#include "platform/ui/ComponentTypes.h"

#include <filesystem>
#include <string>

namespace m3::plat {

class Node;
class Platform;

class TemplateLoader {
public:
    // Bracket nesting of one text: 64 node levels take about 135 (a node, its children list, a
    // component and its values); deeper text is refused before it is parsed.
    static constexpr int kMaxJsonDepth = 200;

    explicit TemplateLoader(Platform& platform) : platform_(platform) {}
    ComponentTypes& types() { return types_; }

    // Builds the template as the last child of parent, or as a root of the active scene.
    Result<Node*> load(const std::filesystem::path& file, Node* parent);
    // The same from text; instances are looked up in folder.
    Result<Node*> loadText(const std::string& text, const std::filesystem::path& folder, Node* parent,
                           const std::string& origin = "template");

private:
    Platform& platform_;
    ComponentTypes types_;
};

}  // namespace m3::plat

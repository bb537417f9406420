#pragma once

// TemplateLoader: builds scene objects from a template file (*.tmpl.json):
//   {"format": 1, "root": NODE}
//   NODE: {"name", "active", "tag", "rect": {anchorMin, anchorMax, pivot, anchoredPosition,
//          sizeDelta, offsetMin, offsetMax}, "transform": {position, rotation (Euler degrees),
//          scale}, "components": [{"type": T, property: value...}], "children": [NODE...]}
//   or {"instance": "Other", ...}: the template Other.tmpl.json from the same folder, its root's
//   name, active flag, tag and rect overridden by the fields given, its children extended.
// A bad file (not JSON, unknown type or property, wrong value, a missing reference or instance,
// an instance cycle, over 64 levels deep or over 100000 nodes) loads nothing and says what and
// where. Components are added before children, so a built tree runs its hooks as objects appear.

#include "platform/base/Result.h"
#include "platform/ui/ComponentTypes.h"

#include <filesystem>
#include <string>

namespace m3::plat {

class Node;
class Services;

class TemplateLoader {
public:
    explicit TemplateLoader(Services& platform) : platform_(platform) {}
    ComponentTypes& types() { return types_; }

    // Builds the template as the last child of parent, or as a root of the active scene.
    Result<Node*> load(const std::filesystem::path& file, Node* parent);
    // The same from text; instances are looked up in folder.
    Result<Node*> loadText(const std::string& text, const std::filesystem::path& folder, Node* parent,
                           const std::string& origin = "template");

private:
    Services& platform_;
    ComponentTypes types_;
};

}  // namespace m3::plat

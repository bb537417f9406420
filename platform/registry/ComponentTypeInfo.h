#pragma once

// The template side of a component class: a JSON setter per field a template may give, and the
// references set once the whole tree exists. A template naming a field the table lacks is an
// error. Platform classes keep theirs in ComponentTypes; game classes keep theirs on their entry
// in the type registry, so a template names them by their registered name.

#include "platform/base/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace m3::plat {

class Component;
class Node;
class UiSystem;

// What a setter may ask while a template loads.
struct TemplateContext {
    UiSystem& ui;
    Node& root;  // the template's root, where references start
};

using PropertySetter = std::function<Result<>(Component&, const nlohmann::json&, TemplateContext&)>;

struct ComponentProperties {
    std::map<std::string, PropertySetter, std::less<>> properties;
    std::map<std::string, PropertySetter, std::less<>> references;  // set after the tree is built
    std::vector<std::string> first;  // properties set before the others (the data they check)
};

}  // namespace m3::plat

#pragma once

// ComponentTypes: the component classes a template may name, each with a factory and a property
// table (a JSON setter per property). A template naming an unknown type or property is an error.
// References ({"ref": path from the template root, "component": type}) are handed to the setter
// once the whole tree exists, through TemplateRefs.

#include "platform/base/Result.h"
#include "platform/registry/ComponentTypeInfo.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

class Component;
class Node;
class UiSystem;

// How a type's components are made and found on a node.
struct ComponentHooks {
    std::function<Component&(Node&)> add;       // adds the component (or finds the one a node keeps)
    std::function<Component*(Node&)> existing;  // the node's first of exactly this class, or null
};

struct ComponentType : ComponentProperties {
    std::string name;
    std::function<Component&(Node&)> add;
    std::function<Component*(Node&)> existing;  // empty: an instance's copy cannot be changed
};

class ComponentTypes {
public:
    ComponentTypes();  // with every platform UI, animation and audio component
    ComponentType& add(std::string name, ComponentHooks hooks);
    ComponentType& add(std::string name, std::function<Component&(Node&)> add);
    const ComponentType* find(std::string_view name) const;

private:
    std::map<std::string, ComponentType, std::less<>> types_;
};

// The node a reference names: {"ref": "a/b"} from the template root ("" is the root), or an error.
Result<Node*> resolveRef(const nlohmann::json& value, TemplateContext& ctx);

}  // namespace m3::plat

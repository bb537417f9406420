#pragma once

// Builders of property-table entries (ComponentTypes): a setter from a value reader and an apply
// step, a setter choosing one of named values, a reference to a component on another node, and
// the hooks that add and find a component class.

#include "platform/scene/Node.h"
#include "platform/ui/ComponentTypes.h"
#include "platform/ui/TemplateJson.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>
#include <typeinfo>

namespace m3::plat::tp {

template <class T, class V, class F>
PropertySetter prop(Result<V> (*read)(const nlohmann::json&), F apply) {
    return [read, apply](Component& c, const nlohmann::json& j, TemplateContext&) -> Result<> {
        Result<V> v = read(j);
        if (!v) return makeError(v.error());
        apply(static_cast<T&>(c), v.value());
        return {};
    };
}

template <class T, std::size_t N, class F>
PropertySetter pick(const std::string_view (&names)[N], F apply) {
    return [&names, apply](Component& c, const nlohmann::json& j, TemplateContext&) -> Result<> {
        Result<int> v = tj::choice(j, names);
        if (!v) return makeError(v.error());
        apply(static_cast<T&>(c), v.value());
        return {};
    };
}

// A reference to a component of class C on the node the path names.
template <class T, class C, class F>
PropertySetter refTo(F apply) {
    return [apply](Component& c, const nlohmann::json& j, TemplateContext& ctx) -> Result<> {
        Result<Node*> n = resolveRef(j, ctx);
        if (!n) return makeError(n.error());
        C* target = n.value()->getComponent<C>();
        if (!target) return makeError("'" + n.value()->name() + "' has no such component");
        return apply(static_cast<T&>(c), target);
    };
}

template <class T>
ComponentHooks adder() {
    return {[](Node& n) -> Component& { return n.addComponent<T>(); },
            [](Node& n) -> Component* {
                for (Component* c : n.getComponents<Component>()) {
                    if (typeid(*c) == typeid(T)) return c;
                }
                return nullptr;
            }};
}

}  // namespace m3::plat::tp

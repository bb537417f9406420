#pragma once

// TypeRegistry: the classes the program knows by name: find a class by name, list the subclasses
// of a base, list the classes carrying a marker, make an instance. Each library registers its
// classes once at start-up, bases before their subclasses, from a registerTypes(TypeRegistry&)
// function called in a fixed order.
//
// Order: every list comes back in registration order (the order of the add calls), never sorted
// by name, so "the first subclass found" is the first one registered. Callers that need another
// order sort the list themselves, stably.

#include "platform/registry/ComponentTypeInfo.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace m3::plat {

class Log;
class Node;

// A creation marker on a class (for example "made at game start"), with its options.
struct TypeMarker {
    std::string name;
    int priority = 0;
    bool ignoreInRelease = false;
};

struct TypeFlags {
    bool generic = false;  // a template instantiation: left out of subclass searches like abstract ones
};

class TypeInfo {
public:
    const std::string& fullName() const { return fullName_; }
    const TypeInfo* base() const { return base_; }  // null for a root class
    bool isAbstract() const { return abstract_; }
    bool isGeneric() const { return generic_; }
    bool isComponent() const { return component_; }
    bool canCreate() const { return static_cast<bool>(factory_); }  // a concrete component
    std::size_t order() const { return order_; }                    // registration order
    const std::vector<TypeMarker>& markers() const { return markers_; }
    const TypeMarker* marker(std::string_view name) const;  // null when it has none
    bool derivesFrom(const TypeInfo& ancestor) const;       // directly or not; not itself
    std::type_index type() const { return type_; }

    // A component class's template fields (empty until its library fills them in).
    const ComponentProperties& properties() const { return properties_; }
    ComponentProperties& properties() { return properties_; }

private:
    friend class TypeRegistry;

    std::type_index type_{typeid(void)};
    ComponentProperties properties_;
    std::string fullName_;
    const TypeInfo* base_ = nullptr;
    bool abstract_ = false;
    bool generic_ = false;
    bool component_ = false;
    std::size_t order_ = 0;
    std::vector<TypeMarker> markers_;
    std::function<std::unique_ptr<Component>()> factory_;
};

class TypeRegistry {
public:
    explicit TypeRegistry(Log& log) : log_(log) {}
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Registers T under fullName with Base (already registered, or void) as its parent class.
    // A name or class registered twice is a mistake: it is logged and the first entry stays.
    template <class T, class Base = void>
    TypeInfo& add(std::string fullName, std::vector<TypeMarker> markers = {}, TypeFlags flags = {}) {
        static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>, "Base must be a base class of T");
        std::function<std::unique_ptr<Component>()> factory;
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>) {
            factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        const std::type_index* base = nullptr;
        std::type_index baseIndex = typeid(void);
        if constexpr (!std::is_void_v<Base>) {
            baseIndex = typeid(Base);
            base = &baseIndex;
        }
        return addEntry(typeid(T), base, std::move(fullName), std::move(markers), flags,
                        std::is_abstract_v<T>, std::is_base_of_v<Component, T>, std::move(factory));
    }

    template <class T>
    const TypeInfo* find() const {
        return find(typeid(T));
    }
    const TypeInfo* find(std::type_index type) const;
    const TypeInfo* byName(std::string_view fullName) const;
    const std::vector<const TypeInfo*>& all() const { return ordered_; }

    // Every registered class deriving from base, directly or not, base itself excluded; abstract
    // and generic classes only when asked. Registration order: the first is the one that wins.
    std::vector<const TypeInfo*> subclassesOf(const TypeInfo& base, bool includeAbstract = false) const;
    // Every class carrying the marker itself (a subclass does not inherit it), registration order.
    std::vector<const TypeInfo*> withMarker(std::string_view marker) const;

    // Adds a new component of the class to node (its awake/onEnable run inside when the node is
    // active). A class that is not a concrete, default-constructible component is logged: null.
    Component* create(const TypeInfo& type, Node& node) const;

private:
    TypeInfo& addEntry(std::type_index type, const std::type_index* base, std::string fullName,
                       std::vector<TypeMarker> markers, TypeFlags flags, bool abstract, bool component,
                       std::function<std::unique_ptr<Component>()> factory);

    Log& log_;
    std::vector<std::unique_ptr<TypeInfo>> owned_;
    std::vector<const TypeInfo*> ordered_;
    std::map<std::string, const TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace m3::plat

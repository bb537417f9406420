#include "platform/registry/TypeRegistry.h"

#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace m3::plat {

const TypeMarker* TypeInfo::marker(std::string_view name) const {
    for (const TypeMarker& m : markers_) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

bool TypeInfo::derivesFrom(const TypeInfo& ancestor) const {
    for (const TypeInfo* b = base_; b; b = b->base_) {
        if (b == &ancestor) return true;
    }
    return false;
}

TypeInfo& TypeRegistry::addEntry(std::type_index type, const std::type_index* base, std::string fullName,
                                 std::vector<TypeMarker> markers, TypeFlags flags, bool abstract,
                                 bool component, std::function<std::unique_ptr<Component>()> factory) {
    if (const TypeInfo* existing = byName(fullName)) {
        log_.error("type registry: '" + fullName + "' is registered twice; the first registration stays");
        return const_cast<TypeInfo&>(*existing);  // every entry is the registry's own
    }
    if (const TypeInfo* existing = find(type)) {
        log_.error("type registry: the class of '" + fullName + "' is already registered as '" +
                   existing->fullName() + "'; the first registration stays");
        return const_cast<TypeInfo&>(*existing);
    }
    auto info = std::make_unique<TypeInfo>();
    info->fullName_ = std::move(fullName);
    if (base) {
        info->base_ = find(*base);
        if (!info->base_) {
            log_.error("type registry: the base class of '" + info->fullName_ +
                       "' is not registered yet; register bases first");
        }
    }
    info->abstract_ = abstract;
    info->generic_ = flags.generic;
    info->component_ = component;
    info->order_ = ordered_.size();
    info->markers_ = std::move(markers);
    info->factory_ = std::move(factory);
    info->type_ = type;
    TypeInfo& added = *info;
    byName_[added.fullName_] = &added;
    byType_[type] = &added;
    ordered_.push_back(&added);
    owned_.push_back(std::move(info));
    return added;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    const auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::byName(std::string_view fullName) const {
    const auto it = byName_.find(fullName);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::subclassesOf(const TypeInfo& base, bool includeAbstract) const {
    std::vector<const TypeInfo*> found;
    for (const TypeInfo* t : ordered_) {
        if (!t->derivesFrom(base)) continue;
        if (!includeAbstract && (t->isAbstract() || t->isGeneric())) continue;
        found.push_back(t);
    }
    return found;
}

std::vector<const TypeInfo*> TypeRegistry::withMarker(std::string_view marker) const {
    std::vector<const TypeInfo*> found;
    for (const TypeInfo* t : ordered_) {
        if (t->marker(marker)) found.push_back(t);
    }
    return found;
}

Component* TypeRegistry::create(const TypeInfo& type, Node& node) const {
    if (!type.isComponent()) {
        log_.error("type registry: '" + type.fullName() + "' is not a component class; nothing added to '" +
                   node.path() + "'");
        return nullptr;
    }
    if (!type.canCreate()) {
        log_.error("type registry: '" + type.fullName() +
                   "' is abstract or has no default constructor; nothing added to '" + node.path() + "'");
        return nullptr;
    }
    return &node.addComponent(type.factory_());
}

}  // namespace m3::plat

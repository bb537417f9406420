/*
 * Connects effect templates to ParticleEntity: one function teaches the UI's template system to
 * fill the component from JSON, the other copies a named effect, re-bases its draw order and
 * starts it. Plain properties are written straight to the entity's fields, while references are
 * first resolved to nodes and then to components on them. Each setter checks its whole input
 * before it writes, so a rejected value leaves the component as it was. Orders and renderers
 * arrive through separate keys and are paired by index later, so a template must list both in the
 * same sequence.
 */
#include "ui/effects/EffectLoader.h"

#include "resources/ResourceManager.h"
#include "ui/effects/ParticleEntity.h"

#include "core/log/LogUtil.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/ComponentTypes.h"
#include "platform/ui/UiSystem.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace m3 {

namespace {

using nlohmann::json;

// Components of class C on the nodes a list of references names.
template <class C>
plat::Result<std::vector<C*>> refsTo(const json& list, plat::TemplateContext& ctx) {
    // Stops at the first bad entry, so the caller gets the full list in JSON order or an error. A
    // shortened list would shift the index that pairs a renderer with its order.
    if (!list.is_array()) return plat::makeError("a list of references is expected");
    std::vector<C*> out;
    for (const json& item : list) {
        plat::Result<plat::Node*> node = plat::resolveRef(item, ctx);
        if (!node) return plat::makeError(node.error());
        C* target = node.value()->getComponent<C>();
        if (!target) return plat::makeError("'" + node.value()->name() + "' has no such component");
        out.push_back(target);
    }
    return out;
}

}  // namespace

void RegisterEffectTemplateTypes(plat::UiSystem& ui) {
    plat::ComponentType& t = ui.templates().types().add(
        "ParticleEntity", [](plat::Node& n) -> plat::Component& { return n.addComponent<ParticleEntity>(); });
    // The static_cast here and in the setters below relies on the factory above, which makes a
    // ParticleEntity for this type name.
    t.properties["isLoop"] = [](plat::Component& c, const json& j, plat::TemplateContext&) -> plat::Result<> {
        if (!j.is_boolean()) return plat::makeError("true or false is expected");
        static_cast<ParticleEntity&>(c)._isLoop = j.get<bool>();
        return {};
    };
    t.properties["maxDuration"] = [](plat::Component& c, const json& j,
                                     plat::TemplateContext&) -> plat::Result<> {
        // Zero is accepted: a non-looping effect that destroys itself on completion then goes at
        // once, since Destroy only schedules delays above zero.
        if (!j.is_number() || j.get<double>() < 0.0 || j.get<double>() > 1e6)
            return plat::makeError("a duration of 0 to 1000000 s is expected");
        static_cast<ParticleEntity&>(c)._maxDuration = j.get<float>();
        return {};
    };
    t.properties["sortingOrders"] = [](plat::Component& c, const json& j,
                                       plat::TemplateContext&) -> plat::Result<> {
        if (!j.is_array() || j.size() > 4096)
            return plat::makeError("a list of up to 4096 orders is expected");
        std::vector<std::int32_t> orders;
        for (const json& v : j) {
            // The range is tested in 64 bits before narrowing, so 3000000000 is refused rather
            // than wrapped to a negative order.
            if (!v.is_number_integer() || v.get<std::int64_t>() < INT32_MIN ||
                v.get<std::int64_t>() > INT32_MAX)
                return plat::makeError("orders are 32-bit integers");
            orders.push_back(v.get<std::int32_t>());
        }
        static_cast<ParticleEntity&>(c)._sortingOrders = std::move(orders);
        return {};
    };
    t.references["particleSystems"] = [](plat::Component& c, const json& j,
                                         plat::TemplateContext& ctx) -> plat::Result<> {
        plat::Result<std::vector<plat::ParticleSystem*>> systems = refsTo<plat::ParticleSystem>(j, ctx);
        if (!systems) return plat::makeError(systems.error());
        static_cast<ParticleEntity&>(c).SetParticleSystems(systems.value());
        return {};
    };
    t.references["renderers"] = [](plat::Component& c, const json& j,
                                   plat::TemplateContext& ctx) -> plat::Result<> {
        plat::Result<std::vector<plat::Renderer*>> renderers = refsTo<plat::Renderer>(j, ctx);
        if (!renderers) return plat::makeError(renderers.error());
        static_cast<ParticleEntity&>(c).SetRenderers(renderers.value());
        return {};
    };
}

ParticleEntity* LoadEffect(ResourceManager& resources, const std::string& effectName, plat::Node* parent,
                           std::int32_t sortingOrder, bool setMinimum, plat::Vec3 position,
                           const std::string& group, bool permanent) {
    plat::Node* copy = resources.LoadGameObject(effectName, parent, position, group, permanent);
    if (!copy) {
        LogUtil::LogError("LoadEffect failed," + effectName + " is not exist!");
        return nullptr;
    }
    ParticleEntity* entity = copy->getComponent<ParticleEntity>();
    if (!entity) {
        LogUtil::LogError("LoadEffect failed," + effectName + " do not have component ParticleEntity!");
        return nullptr;
    }
    // The int32 minimum means "keep the template's orders", so it cannot be requested as a real
    // order.
    if (sortingOrder != std::numeric_limits<std::int32_t>::min()) {
        // With recorded offsets 0 and 2 and an order of 10, the first branch gives 10 and 12, so
        // the effect starts at the order. The second keeps the effect below it.
        if (setMinimum)
            entity->SetSortingOrder(sortingOrder);
        else
            entity->SetMaxSortingOrder(sortingOrder);
    }
    // Passing false means the entity schedules no destruction of its own, even when it does not
    // loop; whoever receives the pointer decides when the effect ends.
    entity->PlayParticleSystem(false);
    return entity;
}

}  // namespace m3

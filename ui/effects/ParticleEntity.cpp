/*
 * Plays, orders, scales and destroys an effect as one unit, working on lists of particle systems
 * and renderers. SetData reads those lists to record whether the effect loops, how long it lasts
 * and each renderer's order as an offset; the sorting methods later add a base to these offsets by
 * index. The lists must therefore be filled before SetData, and changing the renderers calls for
 * new offsets. Destruction, immediate or delayed, ends in DestroySelf, which a flag limits to one
 * run.
 */
#include "ui/effects/ParticleEntity.h"

#include "core/util/DisplayUtil.h"

#include "platform/Platform.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SortingGroup.h"

#include <algorithm>
#include <limits>

namespace m3 {

namespace {

// A mesh renderer is ordered through the sorting group on its object.
plat::SortingGroup* groupOf(const plat::Renderer& r) {
    if (!dynamic_cast<const plat::MeshRenderer*>(&r)) return nullptr;
    return r.node().getComponent<plat::SortingGroup>();
}

// Orders are summed in 64 bits and cut to the int32 range here, so an extreme base sticks at the
// limit instead of wrapping round.
int32_t clampOrder(int64_t order) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(order, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void ParticleEntity::SetParticleSystems(std::vector<plat::ParticleSystem*> systems) {
    _particleSystems.clear();
    for (plat::ParticleSystem* p : systems) {
        _particleSystems.push_back(p ? plat::Ref<plat::ParticleSystem>(*p)
                                     : plat::Ref<plat::ParticleSystem>());
    }
}

void ParticleEntity::SetRenderers(std::vector<plat::Renderer*> renderers) {
    _renderers.clear();
    for (plat::Renderer* r : renderers) {
        // A null entry keeps its slot as an empty reference, so later renderers stay lined up with
        // their offsets.
        _renderers.push_back(r ? plat::Ref<plat::Renderer>(*r) : plat::Ref<plat::Renderer>());
    }
}

void ParticleEntity::SetData() {
    if (!_particleSystems.empty()) {
        bool loops = false;
        // If nothing loops and no system emits, this value is kept as the duration; being
        // negative, it makes Destroy act without a delay.
        float longest = std::numeric_limits<float>::lowest();
        for (const auto& ref : _particleSystems) {
            const plat::ParticleSystem* p = ref.get();
            if (!p) continue;
            if (p->loop) {
                loops = true;
                // One looping system makes the whole effect endless, so the remaining durations no
                // longer matter and _maxDuration keeps its earlier value.
                break;
            }
            // The last particle may be born as emission ends: a delay of 0.5, a duration of 2 and
            // a lifetime of 1 give 3.5 s.
            if (p->emissionEnabled)
                longest = std::max(longest, p->startDelay + p->duration + p->startLifetime);
        }
        _isLoop = loops;
        if (!loops) _maxDuration = longest;
    }
    if (!_renderers.empty()) {
        _sortingOrders.clear();
        for (const auto& ref : _renderers) {
            const plat::Renderer* r = ref.get();
            if (r && dynamic_cast<const plat::MeshRenderer*>(r)) {
                const plat::SortingGroup* group = groupOf(*r);
                if (!group) {
                    platform().log().error("particle " + node().name() + " - " + r->node().name() +
                                           " dose not have SortingGroup");
                }
                // Zero stands in for a missing group so that the list still has one entry per
                // renderer.
                _sortingOrders.push_back(group ? group->sortingOrder() : 0);
                continue;
            }
            _sortingOrders.push_back(r ? r->sortingOrder() : 0);
        }
    }
}

void ParticleEntity::SetSortingOrder(int32_t base) {
    for (std::size_t i = 0; i < _renderers.size(); ++i) {
        plat::Renderer* r = _renderers[i].get();
        if (!r) continue;
        // Offsets are added to the new base, not to the current order, so repeated calls do not
        // accumulate. A renderer without a recorded offset gets the base itself.
        const int64_t offset = i < _sortingOrders.size() ? _sortingOrders[i] : 0;
        const int32_t order = clampOrder(static_cast<int64_t>(base) + offset);
        if (dynamic_cast<const plat::MeshRenderer*>(r)) {
            if (plat::SortingGroup* group = groupOf(*r)) group->setSortingOrder(order);
            continue;
        }
        r->setSortingOrder(order);
    }
}

int32_t ParticleEntity::MaxSortingOrder() const {
    bool any = false;
    int32_t highest = std::numeric_limits<int32_t>::min();
    for (const auto& ref : _renderers) {
        if (const plat::Renderer* r = ref.get()) {
            highest = std::max(highest, r->sortingOrder());
            any = true;
        }
    }
    return any ? highest : 0;
}

void ParticleEntity::SetMaxSortingOrder(int32_t order) {
    if (_renderers.empty()) return;
    int32_t highest = std::numeric_limits<int32_t>::min();
    for (const auto& ref : _renderers) {
        if (const plat::Renderer* r = ref.get()) highest = std::max(highest, r->sortingOrder());
    }
    // The extra 1 keeps the top renderer below the given order. With renderers at their recorded
    // offsets and a highest of 2, order 10 gives base 7, and the top one lands on 9. The 64-bit
    // subtraction matters when all references are empty and highest is still the int32 minimum.
    SetSortingOrder(clampOrder(static_cast<int64_t>(order) - highest - 1));
}

void ParticleEntity::PlayParticleSystem(bool destroyOnComplete) {
    for (const auto& ref : _particleSystems) {
        if (plat::ParticleSystem* p = ref.get()) p->play();
    }
    // A looping effect ignores the request, as it has no end to wait for.
    if (destroyOnComplete && !_isLoop) Destroy(_maxDuration);
}

void ParticleEntity::SetLocalScale(float scale, bool includeChildren) {
    SetLocalScale(plat::Vec3{scale, scale, scale}, includeChildren);
}

void ParticleEntity::SetLocalScale(plat::Vec3 scale, bool includeChildren) {
    if (!includeChildren) {
        node().transform().setLocalScale(scale);
        return;
    }
    // Scales the renderers' own nodes and leaves this node alone unless a renderer sits on it.
    // These are local scales, so a renderer nested under another is scaled by both.
    for (const auto& ref : _renderers) {
        if (plat::Renderer* r = ref.get()) r->node().transform().setLocalScale(scale);
    }
}

void ParticleEntity::Destroy(float delay) {
    if (_isBeenDestroy) return;
    if (delay > 0.0f) {
        // The wait follows scaled time, so slowing the game also delays the destruction. The flag
        // is not set yet, so a later Destroy(0) still acts at once.
        plat::Tweens::of(platform())
            .delayedCall(
                *this, delay, [this] { DestroySelf(); }, plat::TimeBase::Scaled);
        return;
    }
    DestroySelf();
}

void ParticleEntity::DestroySelf() {
    // Several delayed calls may be pending; the first to arrive wins and the others stop here.
    if (_isBeenDestroy) return;
    // Set before the object is destroyed, so a call back into Destroy during teardown does
    // nothing.
    _isBeenDestroy = true;
    DisplayUtil::DestroyGameObject(&node());
}

void ParticleEntity::remapReferences(const plat::RefRemap& remap) {
    // Both lists are remapped slot by slot, which keeps the order that pairs renderers with their
    // offsets.
    for (auto& p : _particleSystems) p = remap(p);
    for (auto& r : _renderers) r = remap(r);
}

}  // namespace m3

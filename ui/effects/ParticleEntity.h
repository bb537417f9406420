#pragma once

// ParticleEntity: one effect template's emitters and renderers, placed in the draw order with one
// number. The authoring step (SetData) records each renderer's order as its offset from a base,
// whether an emitter loops and how long a one-shot lasts; at run time the effect is re-based
// (SetSortingOrder: base + offset), placed just below an order (SetMaxSortingOrder: its topmost
// renderer ends at order - 1), played, scaled and destroyed. A mesh renderer is ordered through
// the sorting group on its object (one without a group is reported when the data is derived and
// left alone after). Orders that would leave the int32 range are clamped to it. Main thread only.

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace m3 {

namespace plat {
class ParticleSystem;
class Renderer;
}  // namespace plat

class ParticleEntity : public plat::Cloneable<ParticleEntity> {
public:
    std::vector<plat::Ref<plat::ParticleSystem>> _particleSystems;
    std::vector<plat::Ref<plat::Renderer>> _renderers;
    std::vector<int32_t> _sortingOrders;
    bool _isLoop = false;
    float _maxDuration = 0.0f;

    void SetParticleSystems(std::vector<plat::ParticleSystem*> systems);
    void SetRenderers(std::vector<plat::Renderer*> renderers);
    void SetData();  // authoring: loop flag, one-shot length and the renderers' offsets

    void SetSortingOrder(int32_t base);
    void SetMaxSortingOrder(int32_t order);
    int32_t MaxSortingOrder() const;  // 0 without renderers
    bool IsLoop() const { return _isLoop; }
    float MaxDuration() const { return _maxDuration; }

    void PlayParticleSystem(bool destroyOnComplete = false);
    void SetLocalScale(float scale, bool includeChildren = true);
    void SetLocalScale(plat::Vec3 scale, bool includeChildren = true);
    void Destroy(float delay = 0.0f);
    void DestroySelf();
    bool isBeenDestroy() const { return _isBeenDestroy; }

protected:
    void onDestroy() override { _isBeenDestroy = true; }
    void remapReferences(const plat::RefRemap& remap) override;

private:
    bool _isBeenDestroy = false;
};

}  // namespace m3

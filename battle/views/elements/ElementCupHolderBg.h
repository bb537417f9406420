#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/anim/Animator.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <vector>

namespace m3 {

// ElementCupHolderBg: a group's tray; never bound to an engine item. Its mount point sits at its
// own origin, so the floor tiles and cups hung under it keep their board places.
class ElementCupHolderBg : public plat::Cloneable<ElementCupHolderBg, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -485;  // CupHolder_Down

    plat::Ref<plat::Animator> _animator;
    plat::Ref<plat::Node> MountPoint;

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* /*item*/) override {}
    void LoadBreathState();
    void Destroy(const std::vector<plat::Vec3>& cupPosList);
    plat::Node* Mount() { return MountPoint.get() != nullptr ? MountPoint.get() : &node(); }

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3

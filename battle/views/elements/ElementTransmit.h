#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <cstdint>
#include <string>

namespace m3 {

struct CoordinateInt;

// ElementTransmit: a portal door, an entry or an exit, turned by the way the pieces move there.
class ElementTransmit : public plat::Cloneable<ElementTransmit, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -290;  // Door

    plat::Ref<plat::SpriteRenderer> _sprite;
    plat::Ref<plat::Animator> _animator;

    std::int32_t _sortingOrder() const override { return kLayer; }
    void HandleOnInitData(const ItemBase* item) override;
    void OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) override;

    struct Door {
        plat::Vec3 offset;
        float rotationZ;
        std::string clip;  // empty for a type that is neither
    };
    // type: 1 entry, 2 exit; the move direction as a cell step.
    static Door DoorFor(std::int32_t type, CoordinateInt move, float halfWidth, float halfHeight);

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3

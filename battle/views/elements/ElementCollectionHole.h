#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/MeshRenderer.h"

#include <cstdint>

namespace m3 {

// ElementCollectionHole: the hole at the board's edge that collectables drop into, turned to face
// its tile's drop direction.
class ElementCollectionHole : public plat::Cloneable<ElementCollectionHole, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -316;  // Spine_CollectionHole

    plat::Ref<plat::MeshRenderer> _spineRenderer_1;
    plat::Ref<plat::MeshRenderer> _spineRenderer_2;

    std::int32_t _sortingOrder() const override { return kLayer; }
    void HandleOnInitData(const ItemBase* item) override;
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3

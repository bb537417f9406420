#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Renderer.h"

#include <array>
#include <cstdint>

namespace m3 {

// ElementJellyCake: a two-by-two cake of eight pieces, two per corner; each hit takes one, and the
// cake explodes when the engine says so.
class ElementJellyCake : public plat::Cloneable<ElementJellyCake, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -338;       // JellyCake
    static constexpr std::int32_t kSpineLayer = -276;  // Spine_Chess_JellCake
    static constexpr float kBombVibrateSeconds = 1.7f;

    plat::Ref<plat::Animator> _bgAnimator;
    plat::Ref<plat::Node> _piecesParent;
    std::array<plat::Ref<plat::SpriteRenderer>, 2> _sprites;
    plat::Ref<plat::SkeletonAnimation> _spine;
    plat::Ref<plat::MeshRenderer> _spineRenderer;

    // JellyCake's layer, though the view places its renderers itself.
    std::int32_t _sortingOrder() const override { return -338; }
    void HandleOnInitData(const ItemBase* item) override;
    void OnSetSortingOrder(std::int32_t /*sortingOrder*/, bool /*multiplication*/) override {}  // its own
    void HandleOnResetData() override;
    void OnCreate() override;

    void Clear(const ItemBase& cell);
    void Bomb();
    // The piece a hit on this corner takes: 0, 2, 4, 6 by corner, +1 once the cell is at 0.
    static std::int32_t GetIndex(std::int32_t corner, std::int32_t level);

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3

/*
 * Starts one animator state when its item arrives and draws itself on a fixed layer, so there is
 * no per-item state to keep in step here.
 */
#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/anim/Animator.h"
#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <array>
#include <cstdint>

namespace m3 {

// ElementChocolateMachine: a machine that makes chocolate; it only animates.
class ElementChocolateMachine : public plat::Cloneable<ElementChocolateMachine, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -345;  // ChocolateMachine

    std::array<plat::Ref<plat::SpriteRenderer>, 2> _sprites;
    plat::Ref<plat::Animator> _animator;

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    // The item is ignored: the view looks the same whatever data it gets, and restarting the one
    // state is all the set-up it needs.
    void HandleOnInitData(const ItemBase* /*item*/) override { LoadBreathState(); }
    void LoadBreathState() { PlayState(_animator.get(), "Controller_controller_chocolatemachine"); }
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void ChocolateSpread() {}

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3

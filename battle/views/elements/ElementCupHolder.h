#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/anim/Animator.h"
#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <array>
#include <cstdint>

namespace m3 {

namespace plat {
class Random;
}

// ElementCupHolder: one cup on its group's tray; breathes in one of three ways, breaks at its hit.
class ElementCupHolder : public plat::Cloneable<ElementCupHolder, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -333;  // CupHolder

    std::array<plat::Ref<plat::SpriteRenderer>, 2> _sprites;
    plat::Ref<plat::Animator> _animator;

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* /*item*/) override {}
    void LoadBreathState();  // a breath drawn from the general random source
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void OnClick() override { LoadBreathState(); }
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3

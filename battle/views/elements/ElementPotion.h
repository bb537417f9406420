#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/MeshRenderer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace m3 {

enum class PiecesType : std::int32_t;

// ElementPotion: a two-by-two rack of coloured bottles; a bottle empties when the engine reports
// its slot empty, and the rack breaks at level 0.
class ElementPotion : public plat::Cloneable<ElementPotion, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -291;  // Potion
    static constexpr std::size_t kSlots = 4;

    std::array<plat::Ref<plat::MeshRenderer>, kSlots> _bottleRenderers;
    plat::Ref<plat::SkeletonAnimation> _background;
    plat::Ref<plat::MeshRenderer> _backgroundRenderer;
    std::array<plat::Ref<plat::SkeletonAnimation>, kSlots> _potionList;
    std::array<plat::Ref<plat::Node>, kSlots> _potionPosList;
    std::vector<PiecesType> _oldPiecesTypes;  // the colours shown; empty while pooled
    bool _isBlockClick = false;

    std::int32_t _sortingOrder() const override { return kLayer; }
    void HandleOnInitData(const ItemBase* item) override;
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void OnClick() override;
    void HandleOnResetData() override;
    void OnCreate() override;

    std::size_t SlotCount() const;  // the template's slots, in order, up to the first missing one
    static std::string SkinFor(std::int32_t colour);  // "a" .. "f"; empty otherwise
    static BattleObjectType BreakParticleFor(std::int32_t colour);

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3

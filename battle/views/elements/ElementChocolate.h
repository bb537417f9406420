#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include <cstdint>

namespace m3 {

// ElementChocolate: a chocolate; spreading over a piece, it takes the piece's view off the board.
class ElementChocolate : public plat::Cloneable<ElementChocolate, ElementSignleSpineBase> {
public:
    static constexpr std::int32_t kLayer = -347;  // Chocolate_Black

    bool _isBlockClick = false;

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* /*item*/) override { LoadBreathState(); }
    void LoadBreathState() { PlaySpine("breath", true); }
    void Spread(std::uint64_t coveredPieceId, bool isMission, MissionTypeEnum missionType);
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void OnClick() override;
    void HandleOnResetData() override { _isBlockClick = false; }
};

}  // namespace m3

#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include <cstdint>
#include <string>

namespace m3 {

// ElementWhiteChoc: a white chocolate; it breathes by its level, grows, and spreading over a piece
// takes that piece's view off the board when the spread ends.
class ElementWhiteChoc : public plat::Cloneable<ElementWhiteChoc, ElementSignleSpineBase> {
public:
    static constexpr std::int32_t kLayer = -346;  // Chocolate_White_Up

    bool _isBlockClick = false;

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* /*item*/) override { LoadBreathState(); }
    void LoadBreathState();
    void Grow();
    // covered: the view of the piece spread over, taken off when the spread ends while it is still
    // the use coveredUse of its pool (0: none).
    void Spread(plat::Ref<BattlePieceBase> covered, std::uint64_t coveredUse);
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void OnClick() override;
    void HandleOnResetData() override { _isBlockClick = false; }

private:
    std::string withLevel(const char* prefix) const;
};

}  // namespace m3

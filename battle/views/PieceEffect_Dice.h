#pragma once

#include "battle/views/BasicNormalPiece.h"

#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include "engine/core/PiecesType.h"

#include <array>
#include <cstdint>
#include <map>

namespace m3 {

namespace plat {
class SkeletonAnimation;
}

// The dice: six skeletons, one per colour, of which one shows. Each hit steps its level down and
// turns it into another colour, the old colour fading out as the new one fades in; at level 0 it
// opens out and bursts (or flies to its target when the level counts dice).
class PieceEffect_Dice : public plat::Cloneable<PieceEffect_Dice, BasicNormalPiece> {
public:
    static constexpr double kCrossFadeSeconds = 0.4;

    std::array<plat::Ref<plat::SkeletonAnimation>, 6> _dice;  // _dice_A .. _dice_F
    std::array<plat::Ref<plat::SpriteRenderer>, 6> _outGlow;  // _outGlow_A .. _outGlow_F
    std::array<plat::Ref<plat::SpriteRenderer>, 6> _outline;  // _outline_A .. _outline_F

    void HandleOnInitData(Pieces* pieces) override;
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void ShowOuterGlow(bool isTrue) override;
    void ShowOutline(bool isTrue) override;
    void OnClear(const PieceClearData& data, std::int32_t realLevel,
                 std::int32_t recordCurrentLevel) override;

    void SetType(PiecesType colour, std::int32_t level);
    void Change(PiecesType oldColour, PiecesType newColour, std::int32_t level);
    void Collect(bool isFromMatchChain);
    void Burst();

    std::int32_t CurLevel() const { return _curLevel; }
    plat::SkeletonAnimation* Dice(PiecesType colour) const;  // from the colour's map entry

protected:
    void remapReferences(const plat::RefRemap& remap) override;

private:
    PiecesType colour() const;
    void hideAll();
    bool alive(std::uint64_t id) const { return BlockId() == id; }

    std::map<PiecesType, plat::Ref<plat::SkeletonAnimation>> _dices;
    std::map<PiecesType, plat::Ref<plat::SpriteRenderer>> _outGlows;
    std::map<PiecesType, plat::Ref<plat::SpriteRenderer>> _outlines;
    std::int32_t _curLevel = 0;
};

}  // namespace m3

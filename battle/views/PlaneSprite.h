#pragma once

#include "battle/BattleViewContext.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include "engine/blocks/Pieces.h"

#include <cstddef>
#include <string>
#include <vector>

namespace m3 {

class ParticleEntity;
namespace plat {
class Node;
}

// PlaneSprite: the plane that brings the win-streak boosters onto the board. It shows one prop
// icon per booster; the icons grow and pulse, then each flies to the piece the engine turned into
// a special piece for it, where the piece's view changes and a burst plays. One InitProps allows
// one flight, started by InitPieces or by the template's call, whichever comes first.
class PlaneSprite : public plat::Cloneable<PlaneSprite, plat::Component>, public BattleViewContextUser {
public:
    static constexpr double kIntoTime = 0.8;
    static constexpr double kMoveTime = 0.8;
    static constexpr double kStartDelay = 1.0;  // real seconds before the icons appear

    void Init();
    void InitProps(const std::vector<std::string>& propList);
    void InitPieces(const std::vector<Pieces*>& piecesList);
    void DoCheckAwardPropFly();  // the template's animation calls it by name
    void PlayAwardPropFly();

    // Where icon i of n spreads to from the group's centre.
    static plat::Vec3 IconOffset(std::size_t index, std::size_t count);

    // ---- Queries (tests) ----
    bool IsInPieceFly() const { return _isInPieceFly; }
    std::size_t IconCount() const { return _awardPropList.size(); }
    plat::Node* Icon(std::size_t index) const;
    plat::Node* AwardPar() const { return _awardParTran.get(); }
    plat::Node* FxPar() const { return _fxParTran.get(); }

private:
    std::vector<PiecesRef> _piecesList;
    std::vector<plat::Ref<plat::Node>> _awardPropList;
    plat::Ref<plat::Node> _awardParTran;
    plat::Ref<plat::Node> _fxParTran;
    bool _isInPieceFly = false;
    plat::Ref<ParticleEntity> _fxGo;
};

}  // namespace m3

#pragma once

#include "engine/blocks/BlockBase.h"
#include "engine/blocks/BlockRef.h"
#include "engine/blocks/MyElement.h"
#include "engine/core/MatchTypeEnum.h"
#include "engine/core/PiecesType.h"

#include <cstdint>
#include <vector>

namespace m3 {

class Pieces;
using PiecesRef = BlockRef<Pieces>;  // checked reference to a piece that may be deleted

// Pieces: a coloured or special piece on a cell. Adds to the block its type, the effect it
// carries, the flags of its part in matches, swaps and collections, and three lock counters
// (each rule that takes a lock releases what it took; a lock holds while its counter is > 0).
// Rules that depend on the engine settings read them from the calling thread's engine context.
class Pieces : public BlockBase {
public:
    explicit Pieces(MatchUUIDCreator& uuidCreator);

    // ElementType of a piece follows from its type: the collectable and obstacle types have
    // their own element code, every other piece (colours, balloon, colour type) Ele_None.
    MyElement ElementType() const override;
    void reset() override;  // also resets the piece fields; keeps the swap and effect-match locks

    // ---- Type rules ----
    bool isBaseColorTypePieces() const;   // A-F
    bool isCouldNormalMatchType() const;  // A-F or Balloon
    bool isCollectionTypePieces() const;  // CollectA, CollectB
    bool isObstaclePieces() const;        // Liquorice, Walnut, Shell, JadeRock
    bool isBreakJamSpread() const;        // the same obstacle types stop jam

    // ---- Effect ----
    // Collectable and obstacle types (and Coin) never carry an effect. A colour bomb loses its
    // colour; with Cof_EffectWithColor 2 every fish, line and bomb piece loses it too.
    void changePiecesEffect(PiecesEffectType effectType);
    // Sets the level of obstacle pieces and dice pieces; ignored for every other piece.
    void changePiecesLevel(std::int32_t level);
    void setUUID(MatchUUIDCreator& uuidCreator);  // a fresh object id after a change

    PiecesEffectType EffectType() const { return effectType_; }
    PiecesEffectType getEffectType() const { return effectType_; }
    bool isEffectNone() const;
    bool couldBeCombine() const;                    // None or Chameleon: may receive a created effect
    bool couldSwapMatchDirectly() const;            // Fish, Vertical, Horizontal, Bomb, Color
    bool isNormalEffectPieces() const;              // Fish, Vertical, Horizontal, Bomb
    bool isNormalOrColorPieces() const;             // A-F or Balloon, or a colour bomb
    MatchTypeEnum getMatchTypeWhenStriked() const;  // the match the piece sets off when hit

    // ---- Match questions ----
    bool couldMatchByEffect() const;      // not a collectable, not combining, not swapping
    bool isFishFirstMatchTarget() const;  // Liquorice or Walnut at rest
    bool needEffectRoundMatch(MatchTypeEnum matchType) const;
    float piecesMatchNeedTime() const;  // Cof_PiecesMatchNeedTime
    void piecesIntoCombining();         // starts the combine phase when Cof_NeedCombineProcess

    // ---- Locks ----
    void increaseDropLock(std::int32_t n) { dropLockedTimes += n; }
    void decreaseDropLock(std::int32_t n) { dropLockedTimes -= n; }
    bool isMoveLocked() const { return dropLockedTimes > 0; }  // does not move, cannot be swapped
    void increaseSwapLock() { ++beSwapLockedTimes; }
    void decreaseSwapLock() { --beSwapLockedTimes; }
    bool isSwapLocked() const { return beSwapLockedTimes > 0; }  // no swap, no double tap
    void increaseBeEffectMatchLock() { ++beEffectMatchLockedTimes; }
    void decreaseBeEffectMatchLock() { --beEffectMatchLockedTimes; }
    bool isBeEffectMatchLocked() const { return beEffectMatchLockedTimes > 0; }  // not a target

    // ---- Fields ----
    // Tracked (see BoardRevision.h): the board scans that keep their last answer read these.
    Tracked<m3::PiecesType, BoardChannel::PieceTypes> PiecesType{PiecesType::PiecesType_None};
    Tracked<bool> NormalMatchEnable{true};  // cleared while another rule has claimed the piece
    bool CombineFirst = false;              // moved by the player's swap; gets a created effect first
    bool MovedOverJust = false;             // just finished a move (directional drop model)
    Tracked<bool> BeInSwapping{false};
    StateField<bool> BeInCombining{this, false};
    float CombineRemainTime = 0.0f;   // seconds left in the combine phase
    PiecesRef MirroringPieces;        // copy shown at the far end of a transmitter
    bool ChainMatchBeResist = false;  // a top item absorbed the piece's normal match
    bool MatchCompleteMission = false;
    bool MatchCompleteSkillCollect = false;
    MyElement CompleteElementCollectType = MyElement::Ele_None;  // element that collects the piece
    std::uint64_t CompleteElementCollectID = 0;                  // its object id; 0 none
    bool BeColorEffectHit = false;
    bool WillBeCollect = false;                                   // about to be taken by a collection hole
    m3::PiecesType DiceChangeType = PiecesType::PiecesType_None;  // a dice's colour after its reaction
    std::int32_t dropLockedTimes = 0;
    std::int32_t beSwapLockedTimes = 0;         // kept by reset
    std::int32_t beEffectMatchLockedTimes = 0;  // kept by reset
    std::vector<m3::PiecesType>
        chameleonTypeList;  // colours a chameleon has had, oldest first; kept by reset

private:
    void resetPiecesFields();

    PiecesEffectType effectType_ = PiecesEffectType::PiecesEffect_None;
};

}  // namespace m3

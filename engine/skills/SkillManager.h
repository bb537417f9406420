#pragma once

#include "engine/core/BaseControl.h"
#include "engine/core/PiecesType.h"

#include <cstdint>

namespace m3 {

class MatchChain;
class MatchDataPool;
class Pieces;

// SkillManager: holds the level's skill handlers in the order they were added and lets them act
// once per settled turn (skillHandle), then undo their temporary effects (skillRestore).
// Step-charged handlers charge on consumed steps, collect-charged ones on collected pieces.
//
// The add operations keep no handler, so nothing acts, nothing restores and the collect count
// is 0.
class SkillManager : public BaseControl {
public:
    explicit SkillManager(MatchDataPool& level);

    void deleteData() override;
    void happenConsumeStep() override;

    // Every handler acts in list order; needTime becomes the longest time an acting handler needs.
    // True if any acted; false with needTime 0 when there are no handlers or none acted.
    bool skillHandle(float& needTime);
    // Every handler undoes its temporary effects; true if any did, needTime as above.
    bool skillRestore(float& needTime);
    void completePiecesCollect(Pieces& pieces);                    // one collected piece to every handler
    void completePiecesCollectWithChain(const MatchChain& chain);  // a matched chain to every handler
    void setCollectProgress(std::int32_t count);  // collecting handlers: min(count, the count they need)
    std::int32_t getPiecesCollectCount() const;   // the first handler's collected count; 0 without

    // ---- Step-charged handlers: each acts every fixedHandleStep steps ----
    void increaseSkillHandlerVine(std::int32_t fixedHandleStep, std::int32_t maxCreateCount);
    void increaseSkillHandlerSnow(std::int32_t fixedHandleStep, std::int32_t maxCreateCount,
                                  std::int32_t maxUpgradeLevel);
    void increaseSkillHandlerIceBrick(std::int32_t fixedHandleStep, std::int32_t maxCreateCount,
                                      std::int32_t maxUpgradeLevel);
    void increaseSkillHandlerHoney(std::int32_t fixedHandleStep, std::int32_t maxCreateCount,
                                   std::int32_t maxUpgradeLevel);
    void increaseSkillHandlerChocolate(std::int32_t fixedHandleStep, std::int32_t maxCreateCount);
    void increaseSkillHandlerColourStone(std::int32_t fixedHandleStep, std::int32_t maxCreateCount);
    void increaseSkillHandlerMushroom(std::int32_t fixedHandleStep, std::int32_t maxAffectCount);
    void increaseSkillHandlerHardStone(std::int32_t fixedHandleStep, std::int32_t maxAffectCount);
    void increaseSkillHandlerStealPieces(std::int32_t fixedHandleStep, std::int32_t maxAffectCount);
    void increaseSkillHandlerFence(std::int32_t fixedHandleStep, std::int32_t maxAffectCount);
    void increaseSkillHandlerEgg(std::int32_t fixedHandleStep, std::int32_t maxAffectCount,
                                 std::int32_t freezeRound);
    void increaseSkillHandlerLamp(std::int32_t fixedHandleStep, std::int32_t maxAffectCount);
    void increaseSkillHandlerJam(std::int32_t fixedHandleStep);
    void increaseSkillHandlerSwapCollection(std::int32_t fixedHandleStep, std::int32_t maxAffectCount,
                                            std::int32_t distance);

    // ---- Collect-charged handlers: each acts after collectPiecesCount pieces of the type ----
    void increaseSkillHandlerCreateHorVerEffect(PiecesType collectPiecesType,
                                                std::int32_t collectPiecesCount);
    void increaseSkillHandlerCreateBombEffect(PiecesType collectPiecesType, std::int32_t collectPiecesCount);
    void increaseSkillHandlerCreateColorEffect(PiecesType collectPiecesType, std::int32_t collectPiecesCount);
    void increaseSkillHandlerCreateBombLineEffect(PiecesType collectPiecesType,
                                                  std::int32_t collectPiecesCount);
    void increaseSkillHandlerCreateFishEffect(PiecesType collectPiecesType, std::int32_t collectPiecesCount);

protected:
    MatchDataPool& level;
};

}  // namespace m3

#pragma once

#include "engine/core/BaseControl.h"
#include "engine/core/PiecesType.h"
#include "engine/skills/SkillHandlerBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace m3 {

class MatchChain;
class MatchDataPool;
class Pieces;

// SkillManager: holds the level's skill handlers in the order they were added and lets them act
// once per settled turn (skillHandle), then undo their temporary effects (skillRestore).
// Step-charged handlers charge on consumed steps, collect-charged ones on collected pieces.
//
// The add operations answer the new handler, or null when the charge they were given could
// never be met (a step or collect count of 0 or below) or a kind's own number is out of range
// (an upgrade level below 1, a freeze round or distance below 0): such a skill is refused
// rather than firing at every pass.
class SkillManager : public BaseControl {
public:
    explicit SkillManager(MatchDataPool& level);
    ~SkillManager() override;

    void deleteData() override;
    void happenConsumeStep() override;

    // Every handler acts in list order; needTime becomes the longest time an acting handler needs.
    // True if any acted (then one progress message follows); false with needTime untouched when
    // there are no handlers, 0 when none acted.
    bool skillHandle(float& needTime);
    // Every handler undoes its temporary effects; true if any did, needTime as above.
    bool skillRestore(float& needTime);
    void completePiecesCollect(Pieces& pieces);                    // one collected piece to every handler
    void completePiecesCollectWithChain(const MatchChain& chain);  // a matched chain to every handler
    void setCollectProgress(std::int32_t count);  // collecting handlers: min(count, the count they need)
    std::int32_t getPiecesCollectCount() const;   // the first handler's collected count; 0 without
    float getSkillProgress() const;               // the largest handler ratio; 0 without handlers
    const std::vector<std::unique_ptr<SkillHandlerBase>>& getSkillHandlerList() const {
        return skillHandlerList;
    }

    // ---- Step-charged handlers: each acts every fixedHandleStep steps ----
    SkillHandlerBase* increaseSkillHandlerVine(std::int32_t fixedHandleStep, std::int32_t maxCreateCount);
    SkillHandlerBase* increaseSkillHandlerSnow(std::int32_t fixedHandleStep, std::int32_t maxCreateCount,
                                               std::int32_t maxUpgradeLevel);
    SkillHandlerBase* increaseSkillHandlerIceBrick(std::int32_t fixedHandleStep, std::int32_t maxCreateCount,
                                                   std::int32_t maxUpgradeLevel);
    SkillHandlerBase* increaseSkillHandlerHoney(std::int32_t fixedHandleStep, std::int32_t maxCreateCount,
                                                std::int32_t maxUpgradeLevel);
    SkillHandlerBase* increaseSkillHandlerChocolate(std::int32_t fixedHandleStep,
                                                    std::int32_t maxCreateCount);
    SkillHandlerBase* increaseSkillHandlerColourStone(std::int32_t fixedHandleStep,
                                                      std::int32_t maxCreateCount);
    SkillHandlerBase* increaseSkillHandlerMushroom(std::int32_t fixedHandleStep, std::int32_t maxAffectCount);
    SkillHandlerBase* increaseSkillHandlerHardStone(std::int32_t fixedHandleStep,
                                                    std::int32_t maxAffectCount);
    SkillHandlerBase* increaseSkillHandlerStealPieces(std::int32_t fixedHandleStep,
                                                      std::int32_t maxAffectCount);
    SkillHandlerBase* increaseSkillHandlerFence(std::int32_t fixedHandleStep, std::int32_t maxAffectCount);
    SkillHandlerBase* increaseSkillHandlerEgg(std::int32_t fixedHandleStep, std::int32_t maxAffectCount,
                                              std::int32_t freezeRound);
    SkillHandlerBase* increaseSkillHandlerLamp(std::int32_t fixedHandleStep, std::int32_t maxAffectCount);
    SkillHandlerBase* increaseSkillHandlerJam(std::int32_t fixedHandleStep);
    SkillHandlerBase* increaseSkillHandlerSwapCollection(std::int32_t fixedHandleStep,
                                                         std::int32_t maxAffectCount, std::int32_t distance);

    // ---- Collect-charged handlers: each acts after collectPiecesCount pieces of the type ----
    SkillHandlerBase* increaseSkillHandlerCreateHorVerEffect(PiecesType collectPiecesType,
                                                             std::int32_t collectPiecesCount);
    SkillHandlerBase* increaseSkillHandlerCreateBombEffect(PiecesType collectPiecesType,
                                                           std::int32_t collectPiecesCount);
    SkillHandlerBase* increaseSkillHandlerCreateColorEffect(PiecesType collectPiecesType,
                                                            std::int32_t collectPiecesCount);
    SkillHandlerBase* increaseSkillHandlerCreateBombLineEffect(PiecesType collectPiecesType,
                                                               std::int32_t collectPiecesCount);
    SkillHandlerBase* increaseSkillHandlerCreateFishEffect(PiecesType collectPiecesType,
                                                           std::int32_t collectPiecesCount);

protected:
    MatchDataPool& level;

private:
    SkillHandlerBase* append(std::unique_ptr<SkillHandlerBase> handler);
    void postProgress();

    std::vector<std::unique_ptr<SkillHandlerBase>> skillHandlerList;
};

}  // namespace m3

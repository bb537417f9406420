#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/core/PiecesType.h"
#include "engine/skills/SkillTypeEnum.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchChain;
class MatchDataPool;
class Pieces;

// How a skill charges: never, by the player's steps, or by collected pieces of one colour.
enum class SkillChargeTypeEnum : std::int32_t {
    SkillChargeType_None = 0,
    SkillChargeType_ConsumeStep = 1,
    SkillChargeType_CollectPieces = 2,
};

// SkillHandlerBase: one level skill: its kind, its charge counters and the random picks every
// kind shares. A kind overrides skillHandle, which starts with this base's charge test.
// The board is shared with the manager and outlives the handler.
class SkillHandlerBase {
public:
    // Step-charged: due every fixedHandleStep steps.
    SkillHandlerBase(SkillTypeEnum type, MatchDataPool& level, std::int32_t fixedHandleStep);
    // Collect-charged: due after collectPiecesCount pieces of collectPiecesType.
    SkillHandlerBase(SkillTypeEnum type, MatchDataPool& level, PiecesType collectPiecesType,
                     std::int32_t collectPiecesCount);
    virtual ~SkillHandlerBase() = default;
    SkillHandlerBase(const SkillHandlerBase&) = delete;
    SkillHandlerBase& operator=(const SkillHandlerBase&) = delete;

    // The charge test: true when due, and the charge starts again. needTime is left alone here;
    // a kind sets it when it fired.
    virtual bool skillHandle(float& needTime);
    // Undoes timed effects; false and needTime untouched unless a kind has any.
    virtual bool skillRestore(float& needTime);
    // One player step: a step-charged handler counts it down (no lower bound) and answers true.
    virtual bool consumeStep();

    // Step-charged: the share of steps spent; collect-charged: the share still to collect.
    float getSkillProgress() const;
    // Counts a collected piece of the handler's colour (not a gift) and marks it as flown to
    // the skill; true when the piece was taken.
    bool completeCollect(Pieces* pieces);
    void completeCollectWithChain(const MatchChain& chain);
    void setCollectProgress(std::int32_t count);  // collect-charged only: min(count, target)

    // Random scans of the board stream: a start index, then the first usable entry going round.
    // A used cell is (-1, -1), a used piece null; the answer is -1 when nothing is usable.
    std::int32_t randomGetPos(const std::vector<CoordinateInt>& cells);
    std::int32_t randomGetPieces(const std::vector<Pieces*>& pieces);

    SkillTypeEnum SkillType;
    SkillChargeTypeEnum SkillChargeType = SkillChargeTypeEnum::SkillChargeType_None;
    std::int32_t FixedHandleStep = 0;
    std::int32_t RemainHandleStep = 0;
    std::int32_t FixedCollectPiecesCount = 0;
    PiecesType FixedCollectPiecesType = PiecesType::PiecesType_None;
    std::int32_t HadCollectPiecesCount = 0;

protected:
    // A scan that takes the chosen entry out of the list; null (no draw) when it is empty.
    template <class T>
    T* randomTakeOut(std::vector<T*>& candidates) {
        const std::int32_t index = randomIndex(candidates.size());
        if (index < 0) {
            return nullptr;
        }
        T* chosen = candidates[static_cast<std::size_t>(index)];
        candidates.erase(candidates.begin() + index);
        return chosen;
    }
    // RandomInt(0, count - 1); -1 without drawing when count is 0.
    std::int32_t randomIndex(std::size_t count);
    // The wait of a firing: the kind's own when it changed something, else the failed wait.
    float waitFor(bool success, float successWait) const;

    MatchDataPool& level;
};

}  // namespace m3

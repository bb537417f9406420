#pragma once

#include "engine/blocks/BlockMemory.h"
#include "engine/blocks/MatchInfoDef.h"
#include "engine/core/CoordinateInt.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace m3 {

class MatchControl;
class MatchUUIDCreator;

// DelayMatchTypeEnum: the kind of a timed effect record, as tests and tools name it; the record's
// own class steps it. No kind has the value 0.
enum class DelayMatchTypeEnum : std::int32_t {
    DelayMatch_Single = 1,
    DelayMatch_Fish = 2,
    DelayMatch_FishRound = 3,
    DelayMatch_Vertical = 4,
    DelayMatch_Horizontal = 5,
    DelayMatch_Bomb = 6,
    DelayMatch_LineWithLine = 7,
    DelayMatch_BombWithLine = 8,
    DelayMatch_BombWithBomb = 9,
    DelayMatch_FishWithLine = 10,
    DelayMatch_FishWithFish = 11,
    DelayMatch_FishWithBomb = 12,
    DelayMatch_Color = 13,
    DelayMatch_ColorWithNormalEffect = 14,
    DelayMatch_ColorWithColor = 15,
    DelayMatch_JellyCakeBomb = 16,
    DelayMatch_JellyBombBomb = 17,
    DelayMatch_BalloonBomb = 18,
    DelayMatch_MagicStone = 19,
    DelayMatch_BombProp = 20,
    DelayMatch_RandomMatchProp = 21,
    DelayMatch_Drill = 22,  // lives in the drill control's own list, never the match control's
};

// MatchEffectDelay: one timed effect that strikes the board over later frames (a line, a bomb,
// a fish, a combination, an element or prop blast). Every kind derives from it and steps itself;
// the match control owns the running records and steps each once per frame, in queue order.
class MatchEffectDelay {
public:
    // matchInfo starts as a fresh hit (MatchType_None, MatchWay_Normal) with the next match id.
    MatchEffectDelay(std::int32_t column, std::int32_t row, float timeSet, DelayMatchTypeEnum type,
                     MatchUUIDCreator& uuidCreator);
    virtual ~MatchEffectDelay();
    MatchEffectDelay(const MatchEffectDelay&) = delete;
    MatchEffectDelay& operator=(const MatchEffectDelay&) = delete;

    // Records come and go every swap; their memory is recycled like the blocks'.
    static void* operator new(std::size_t size) { return allocateBlockMemory(size); }
    static void operator delete(void* memory, std::size_t size) { freeBlockMemory(memory, size); }

    // True for a kind that steps; the match control refuses to queue a record that does not, so
    // that no record can hold a turn open for ever. The base has no step.
    virtual bool hasStep() const { return false; }
    // One frame of the record, the kind's own rule acting through the match control: the wait
    // is lowered by dTime and at most one step runs. The base does nothing.
    virtual void step(MatchControl& control, float dTime);

    void refreshMatchUUID(MatchUUIDCreator& uuidCreator);  // a fresh match id for every later hit
    std::uint64_t getMatchUUID() const { return matchInfo.matchUUID; }
    void setMatchUUID(std::uint64_t id) { matchInfo.matchUUID = id; }  // share a starter's id
    BlockVector<CoordinateInt>& getNeedSkipPosList() { return needSkipPosList; }
    void addNeedSkipPos(CoordinateInt pos) { needSkipPosList.push_back(pos); }  // duplicates kept

    // ---- Fields ----
    std::int32_t OriginalColumn = -1;  // origin cell; (-1, -1) for kinds without one
    std::int32_t OriginalRow = -1;
    DelayMatchTypeEnum DelayMatchType;
    float DelayTime = 0.0f;                      // seconds left before the next step
    bool MatchComplete = false;                  // finished: leaves the running list in this pass
    MatchInfoDef matchInfo;                      // how every hit of the record describes itself
    BlockVector<CoordinateInt> needSkipPosList;  // cells a line effect must not hit (recycled memory)
};

}  // namespace m3

#pragma once

#include "engine/core/BaseControl.h"
#include "engine/core/EngineMessages.h"

#include <cstdint>
#include <functional>

namespace m3 {

class MatchChain;
class MatchDataPool;
class Pieces;

// Why a mark was collected.
enum class CustomMarkCollectTypeEnum : std::int32_t {
    CustomMarkCollect_None = 0,                // the cleared message
    CustomMarkCollect_ChainMatch = 1,          // a matched chain
    CustomMarkCollect_SingleMatch = 2,         // a single piece set off
    CustomMarkCollect_ChocoalteSwallow = 3,    // chocolate spread over the piece
    CustomMarkCollect_PutIntoBooster = 4,      // a booster gave the piece an effect
    CustomMarkCollect_StepChange = 5,          // a remaining step became an effect on the piece
    CustomMarkCollect_ColorEffectChange = 6,   // a colour bomb with a special piece changed it
    CustomMarkCollect_ChangeToCollection = 7,  // a collection creator made it a collectable
};

// The rate of new marks and the marks owed.
struct CustomMarkInfo {
    float createProbability = 0.0f;  // 0 to 1: the chance per spent step of owing one more mark
    std::int32_t needCreateNum = 0;  // marks owed to the next plain pieces that drop in
};

// CustomMarkControl: puts custom marks on newly dropped plain pieces at a configured rate and
// reports each mark when its piece is matched, set off or changed, so that the presentation
// can collect it. The director makes it on first use (setCustomMarkInfo) and appends it to its
// list; levels without marks have none and pay nothing.
//
// The draw that decides whether a spent step owes a mark is not the board stream's: it comes
// from the engine context's general-purpose generator, which the game seeds from the clock and
// tests and tools seed as they like. One MsgCustomMarkCollect is refilled for every report and
// stays filled until the next; receivers copy what they keep.
class CustomMarkControl : public BaseControl {
public:
    // The director's goal test: no marks are placed once it answers true.
    using GoalCheck = std::function<bool()>;

    explicit CustomMarkControl(MatchDataPool& level);

    void setGoalCheck(GoalCheck goalCheck) { goalCheck_ = std::move(goalCheck); }
    void setCustomMarkInfo(float createProbability);

    void happenConsumeStep() override;  // tryCreateMarkInPool

    void tryCreateMarkInPool();               // by chance, one more mark owed
    void tryAddMarkOnPieces(Pieces* pieces);  // marks a new plain piece while a mark is owed
    // Reports the mark of one piece (nothing when it has none or is null).
    void tryCollectMarkWithFixedPieces(Pieces* pieces, CustomMarkCollectTypeEnum type);
    // Reports the marks of a matched chain in one message (nothing when none is marked).
    void tryCollectMarkWithChainMatch(const MatchChain& chain);
    void resetMsgCustomMarkCollect();

    const CustomMarkInfo& getCustomMarkInfo() const { return customMarkInfo; }
    const MsgCustomMarkCollect& getMsgCustomMarkCollect() const { return msgCustomMarkCollect; }

private:
    MatchDataPool& level;  // the board model (not owned)
    CustomMarkInfo customMarkInfo;
    MsgCustomMarkCollect msgCustomMarkCollect;
    GoalCheck goalCheck_;
};

}  // namespace m3

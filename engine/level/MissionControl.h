#pragma once

#include "engine/board/StatisticTypeEnum.h"
#include "engine/core/BaseControl.h"
#include "engine/core/PiecesType.h"
#include "engine/core/RecordMission.h"

#include <cstdint>

namespace m3 {

class ItemBase;
class MatchChain;
class MatchDataPool;
class MissionControlHost;
class Pieces;

// MissionControl: credits the level's targets while the board resolves. Match resolution calls
// it for every matched piece and chain, fired special piece and swap combination; the element
// models call it for every item hit. Each credit raises the progress in the board model (never
// past the target), goes into a pooled RecordMission appended to the board model's
// missionRecordList, and holds the turn open for the kind's configured delay. Statistics are
// counted into statisticList whether or not the level targets the kind. The director sends and
// empties both lists at the end of every frame.
//
// Last entry of the director's control list: overrides update, handleComplete and
// readyBeforeInitChessBoard; the other hooks keep the base behaviour.
class MissionControl final : public BaseControl {
public:
    // host: the director, asked about mail boxes and dog food; null asks nobody.
    explicit MissionControl(MatchDataPool& level, MissionControlHost* host = nullptr);

    // ==== [SECTION] Control hooks ====

    void readyBeforeInitChessBoard() override;  // jam already on the board counts as progress
    void update(float dTime) override;          // lowers the completion delay, not below 0
    bool handleComplete() override;             // true once the completion delay is over
    bool isUpdateIdle() const override;         // the completion delay is over

    // ==== [SECTION] Progress and delay ====

    // Sets the progress of a kind the level targets; nothing for other kinds.
    void initMissionCompleteNum(MissionTypeEnum kind, std::int32_t num);
    // Credits up to completeNumber units, never past the target; returns the units credited
    // (0 for Mission_None, a kind the level does not target, a met target or a count below 1).
    std::int32_t tryCompleteMissionProgress(MissionTypeEnum kind, std::int32_t completeNumber);
    // Holds the turn open for the kind's delay; several credits keep the longest, not the sum.
    void completeMissionDelayTime(MissionTypeEnum kind);
    // Adds number to this frame's count of a statistic; Statistic_None is ignored.
    void increaseFixedTypeStatistic(StatisticTypeEnum type, std::int32_t number);

    // ==== [SECTION] Credits from match resolution and the element models ====

    // One matched piece. With record the unit goes into it, else into a new record of its own.
    // option_1 (the match way, when the caller has one) is copied into the unit unless 0.
    // True when a mission was credited. A gift piece credits and counts nothing.
    bool completeNormalPiecesCollectMission(Pieces& piece, RecordMission* record, std::int32_t option_1);
    // The pieces of a matched chain into one record; a chain that combines into a special piece
    // moves every unit to the combine piece's cell. An empty record goes back to the pool.
    void completeNormalPiecesCollectMissionWithChain(MatchChain& chain);
    // A fired line, bomb or colour bomb credits its special-piece mission, in its own record.
    void completeEffectPiecesCollectMission(PiecesEffectType effect, std::int32_t column, std::int32_t row);
    // One unit of a kind at a cell (swap combinations count their statistic first; jam).
    // Mission_None does nothing.
    void completeFixedTypeMission(MissionTypeEnum kind, std::int32_t column, std::int32_t row);
    // An item that lost decreaseLevel levels; its level is read after the hit.
    void completeItemMatchMission(ItemBase& item, std::int32_t column, std::int32_t row,
                                  std::int32_t decreaseLevel);

    // ==== [SECTION] Collectables on the board (collectCurrentList) ====

    // Counts one collectable put on the board. Only a collectable type whose collect mission the
    // level targets is counted; anything else changes nothing and answers false, so no entry is
    // ever made for Mission_None or for a kind without a target.
    static bool increaseCollectCurrentNum(MatchDataPool& level, PiecesType piecesType);
    // Counts one collectable taken off the board. The count never goes below 0 and a missing
    // entry is not created; false when nothing was counted.
    static bool decreaseCollectCurrentNum(MatchDataPool& level, PiecesType piecesType);

    // ==== [SECTION] Queries and mappings ====

    // The type's mission is a target of the level and not yet met.
    bool checkPiecesTypeInMission(PiecesType type) const;

    static MissionTypeEnum getMissionTypeWithPiecesType(PiecesType type);      // Mission_None if none
    static PiecesType getPiecesTypeWithMissionType(MissionTypeEnum kind);      // PiecesType_None if none
    static StatisticTypeEnum getStatisticTypeWithPiecesType(PiecesType type);  // Statistic_None if none

    float getMissionDelayTime() const { return missionDelayTime; }

private:
    // Puts one unit into a new pooled record appended to missionRecordList.
    void appendSingleUnitRecord(const MissionUnit& unit);
    // A credited mail box or dog food lets its element control (when the level has one) close
    // the mail boxes or clear the dog food once the mission is met.
    void askMailBoxControl();
    void askDogFoodControl();

    MatchDataPool& level;           // the board model (not owned)
    MissionControlHost* host;       // not owned; may be null
    float missionDelayTime = 0.0f;  // seconds the turn stays open after the latest credits
};

}  // namespace m3

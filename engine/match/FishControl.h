#pragma once

#include "engine/blocks/MyElement.h"
#include "engine/board/BoardGrid.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/PiecesType.h"
#include "engine/core/RecordMission.h"
#include "engine/match/FishFlyInfo.h"

#include <cstdint>
#include <map>
#include <vector>

namespace m3 {

class BlockBase;
class ItemMultiLink;
class MatchControlHost;
class MatchDataPool;

// FishControl: chooses the target cell of each flying fish (and of the random-strike booster).
// Owned by the match control, built on the same board model.
//
// A search tries, in this order, until one yields a cell: the fish's fixed target from the
// level (used once), the level's open missions (the level's priority mission first), curtains
// still collecting, the fixed element kinds, any occupied cell, any cell. Every step but the
// fixed target and the last one keeps off excluded cells (never-target cells, the caller's
// cells to avoid, the start cell, spent elements, curtains, free collectables) and off cells
// another fish already aims at (their ChessBoardState_SingleMatch counter).
//
// Randomness: every draw comes from the board stream (MatchDataPool::RandomInt) in a fixed
// order; an empty list draws nothing. "Random pick with scan": draw a start index, then visit
// the list cyclically from there, taking the first entry that passes.
//
// Allocation: the exclusion grid and the scratch lists are members, refilled per search.
class FishControl {
public:
    explicit FishControl(MatchDataPool& level);
    // The match control's host (null: none); a strike on a multi-cell target schedules the other
    // parts' marks on its task control.
    void setHost(MatchControlHost* host) { host_ = host; }

    // ==== [SECTION] Level set-up ====

    // Level start, before the first board: the never-target cells start afresh, so a reused
    // control keeps nothing of an earlier level.
    void initData();
    // Once the first board exists: reads the level's fixed fish targets (fish cell -> target
    // cell pairs; a later pair for the same fish replaces an earlier one). The never-target
    // cells are kept.
    void readyAfterInitChessBoard();
    // Cells no fish may target for the rest of the level (duplicates allowed; never emptied
    // during the level).
    void increasePosNeverBeFishTarget(const std::vector<CoordinateInt>& posList);

    // ==== [SECTION] Choosing and marking targets ====

    // Chooses a target for the flight, writes it into targetColumn / targetRow (and the mission
    // it serves into targetForMission) and returns it. (-1, -1) only when the match zone has no
    // cell with a tile and no piece-layer item; a caller then launches nothing.
    CoordinateInt findTargetPos(FishFlyInfo& fishFlyInfo, const std::vector<CoordinateInt>& excludePosList);
    // Marks a chosen target as taken (its ChessBoardState_SingleMatch counter; the landing lowers
    // it). A part of a jelly bomb, safe box, collection creator or bowling marks the element's
    // other parts too, lowered again by a task after duration seconds. Nothing off the board.
    void strikeTargetPos(std::int32_t column, std::int32_t row, float duration);

    // ==== [SECTION] The finders (each answers (-1, -1) when it finds nothing) ====

    CoordinateInt findTargetPosWithMission(FishFlyInfo& fishFlyInfo);  // sets targetForMission
    CoordinateInt findTargetPosWithMission(MissionTypeEnum missionType);
    CoordinateInt findTargetPosWithPiecesType(PiecesType piecesType);
    CoordinateInt findTargetPosWithPiecesEffectType(PiecesEffectType effectType);
    // Piece kinds (colours, liquorice, walnut, balloon, shell, coin, jade rock) go to the piece
    // search, every other kind to findTargetPosWithElement.
    CoordinateInt findTargetPosWithElementType(MyElement eleType);
    CoordinateInt findTargetPosWithElement(MyElement eleType);
    CoordinateInt findTargetPosWithMissionCollect();
    CoordinateInt findTargetPosWithNoneJam();
    CoordinateInt randomTargetPosWhole();
    CoordinateInt forceRandomNotEmptyTargetPos();
    // The diagonal exit of a collectable standing on a move line's end cell.
    CoordinateInt findValidSlatMoveTargetPos(std::int32_t column, std::int32_t row);
    // A part of a multi-part element may be a target (spent parts may not).
    static bool isItemMultiLinkBeTargetEnable(const ItemMultiLink& itemMultiLink);

    // ==== [SECTION] Queries (tests, tools) ====

    bool isExcludedPos(std::int32_t column, std::int32_t row) const;  // in the current search
    const std::vector<std::int32_t>& getNeverBeTargetPosList() const { return neverBeTargetPosList; }
    const std::map<std::int64_t, std::int32_t>& getFishFixedTargetInfoMap() const {
        return fishFixedTargetInfoMap;
    }

private:
    // A mission with its fish priority (lower goes first).
    struct MissionPriority {
        MissionTypeEnum mission;
        std::int32_t priority;
        friend bool operator==(const MissionPriority&, const MissionPriority&) = default;
    };

    void prepareSearch(const FishFlyInfo& fishFlyInfo, const std::vector<CoordinateInt>& excludePosList);
    void firstSearchPrepare();
    void excludePos(std::int32_t column, std::int32_t row);
    void excludeElementCells(MyElement eleType, std::int32_t onlyLevel);
    bool isSingleMatchPos(std::int32_t column, std::int32_t row) const;
    bool isFreeTargetPos(CoordinateInt pos) const;  // not excluded, not already aimed at
    // Random pick with scan over cells: the first free cell, or (-1, -1).
    CoordinateInt pickFreePos(const std::vector<CoordinateInt>& cells);
    CoordinateInt findTargetPosWithCurtain();
    CoordinateInt findTargetPosWithFixedOtherElement();
    bool isElementCandidatePass(const BlockBase& candidate) const;
    void collectElementCandidates(MyElement eleType);
    // Walks a collectable's way down, sorting the cells on it into first and second choices.
    void walkCollectPath(CoordinateInt start);
    void walkCellForCollect(CoordinateInt pos);

    MatchDataPool& level;
    MatchControlHost* host_ = nullptr;                            // not owned
    std::map<std::int64_t, std::int32_t> fishFixedTargetInfoMap;  // fish piece id -> encoded target cell
    std::vector<std::int32_t> neverBeTargetPosList;               // encoded cells; duplicates allowed
    BoardGrid<std::uint8_t> currentNotBeTargetPosList;            // per cell: excluded from this search
    std::vector<const BlockBase*> elementInMatchZoneList;         // element search scratch; emptied after use
    bool prepareFlag = false;                                     // the first search's preparation is done

    // Reused scratch lists of one search.
    std::vector<MissionPriority> missionScratch_;
    std::vector<MissionPriority> missionOrder_;
    std::vector<MyElement> kindScratch_;
    std::vector<CoordinateInt> cellScratch_;
    std::vector<CoordinateInt> coveredScratch_;
    std::vector<CoordinateInt> collectScratch_;
    std::vector<CoordinateInt> firstChoiceScratch_;
    std::vector<CoordinateInt> secondChoiceScratch_;
};

}  // namespace m3

#pragma once

#include "engine/blocks/MyElement.h"
#include "engine/core/BaseControl.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/PiecesType.h"
#include "engine/core/RecordMission.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {

class BlockBase;
class MatchDataPool;

// PropHintControl: with how many single-cell booster uses (one hit each) the player could
// finish every open mission: 1 to HintMaxNum cells, or 0 when the missions cannot be finished
// that way or need more. Each open mission's kind has a finder that gathers the cells to hit;
// a kind without one, or a finder that fails, answers 0. The cells are not handed out.
//
// A colour or balloon mission is looked for from a random start cell drawn from the board
// stream, so asking changes the board's later random draws. Owned by the director for the whole
// level, outside its list of per-turn controls.
class PropHintControl : public BaseControl {
public:
    static constexpr std::int32_t HintMaxNum = 4;

    explicit PropHintControl(MatchDataPool& level);

    std::int32_t findPosToCompleteMission();  // 1 to 4 uses, or 0 when not that way

private:
    // Each finder empties the working list first (unless told to add to it) and answers whether
    // it succeeded; the cells it found are in completeMissionNeedMatchList.
    bool runFinder(MissionTypeEnum mission, std::int32_t remaining);
    bool findAllOfKind(MyElement kind, bool checkBlockedPieces, bool keepList = false,
                       bool skipEmptyCups = false);
    using Qualifies = bool (PropHintControl::*)(const BlockBase&) const;
    bool findCounted(MyElement kind, std::int32_t need, Qualifies qualifies);
    bool findColour(PiecesType piecesType, std::int32_t need);
    bool findBears();
    bool findHoneyBears();
    bool findFruitDish(std::int32_t remaining);
    bool findCollect();

    bool hasTopCover(std::int32_t column, std::int32_t row) const;
    bool isPiecesBlocked(std::int32_t column, std::int32_t row) const;
    bool noTopCover(const BlockBase& element) const;
    bool walnutQualifies(const BlockBase& element) const;
    bool reachableUncovered(const BlockBase& element) const;
    void addCell(std::int32_t column, std::int32_t row);

    MatchDataPool& level;
    std::vector<std::int32_t> completeMissionNeedMatchList;  // encoded cells found for one mission
    // Kinds counted by the single cell they need: only alone and with one unit left.
    std::vector<MissionTypeEnum> onlyExistOnePosTipsMissionList;
    std::vector<MissionTypeEnum> onlyExistOneTypeTipsMissionList;  // kinds that must be the only one open
    std::vector<std::pair<MissionTypeEnum, std::int32_t>> notCompleteMissionList;  // open, in board order
    std::vector<CoordinateInt> workCells_;                                         // reused by the finders
};

}  // namespace m3

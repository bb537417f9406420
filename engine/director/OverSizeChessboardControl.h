#pragma once

#include "engine/blocks/MyElement.h"
#include "engine/board/OrderedMap.h"
#include "engine/core/BaseControl.h"
#include "engine/core/RecordMission.h"

#include <cstdint>

namespace m3 {

class GameDirector;
class MatchDataPool;

// OverSizeChessboardControl: plays a board larger than one screen section by section; the
// director creates it only for a level with focus points and appends it last to its list.
//
// Each focus point is the centre of one section; only the current section is the match zone.
// The section is done when the level's progress reaches the section's targets (cumulative over
// the sections, since progress counts for the whole level) and no collectable waits in a part
// of the zone the next section leaves behind. A done section holds the board's swap lock until
// the director, at the next rest of the board, lets the zone move on.
//
// On the last section nothing follows, so the lock is taken only once the level's goal is met;
// a lock taken earlier would leave a step level without swaps for good.
//
// A level target raised during play (new chocolate on a clear-all level) raises the current
// section's target by as much, whether the raise came through the director or straight from an
// element control: update picks up the raises it has not seen.
class OverSizeChessboardControl : public BaseControl {
public:
    explicit OverSizeChessboardControl(MatchDataPool& level);

    // The director whose goal test decides the last section; without one the board model's
    // mission test does.
    void setDirector(GameDirector* director) { director_ = director; }

    void initData() override;                  // section 0 becomes the match zone
    void readyAfterInitChessBoard() override;  // section 0's targets, with its starting pieces
    void update(float dTime) override;         // marks the section done and takes the swap lock
    bool handleComplete() override { return true; }

    // The current section is done and another section follows.
    bool isWillChangeFocus() const;
    // Moves the match zone to the next section; false (nothing done) when not waiting to move.
    bool checkMoveChessboardFocus();
    // Raises the current section's target of a mission the level has; other missions nothing.
    // Called after the level target was raised by the same count.
    void addMissionTargetNum(MissionTypeEnum eleType, std::int32_t count);

    // The steps of the section rules (public for tests).
    void setCurrentMissionTarget();
    bool isCurrentMissionComplete() const;
    bool isCurrentMissionDropCollectComplete() const;
    // Over the elements of the kind in the match zone: 1 each, or its level with multiLevel;
    // fixedLevel 0 or more counts only elements of that level.
    std::int32_t getElementCountInChessboard(MyElement eleType, bool multiLevel,
                                             std::int32_t fixedLevel) const;
    std::int32_t getCurrentMissionJamCount() const;
    std::int32_t getFruitDishCount() const;
    bool checkIsCreateNew(MyElement eleType) const;

    std::int32_t getFocusIndex() const { return focusIndex; }
    bool isWaitIntoNextZoneSet() const { return isWaitIntoNextZone; }
    const OrderedMap<MissionTypeEnum, std::int32_t>& getCurrentTargetList() const {
        return currentTargetList;
    }

private:
    bool isLastSection() const;
    void setFocusData();
    void syncLevelTargetRaises();  // adds the level-target raises made since the last look

    MatchDataPool& level;  // the board model (not owned)
    GameDirector* director_ = nullptr;
    std::int32_t focusIndex = 0;
    bool isWaitIntoNextZone = false;
    OrderedMap<MissionTypeEnum, std::int32_t> currentTargetList;
    OrderedMap<MissionTypeEnum, std::int32_t> seenLevelTargets_;  // the level targets last looked at
};

}  // namespace m3

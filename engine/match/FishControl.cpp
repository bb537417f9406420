#include "engine/match/FishControl.h"

#include "engine/board/MatchDataPool.h"

namespace m3 {

// Target choice is being filled in; until then every finder answers (-1, -1).
FishControl::FishControl(MatchDataPool& level_) : level(level_) {}

void FishControl::readyAfterInitChessBoard() {}
void FishControl::increasePosNeverBeFishTarget(const std::vector<CoordinateInt>&) {}
CoordinateInt FishControl::findTargetPos(FishFlyInfo&, const std::vector<CoordinateInt>&) { return {}; }
void FishControl::strikeTargetPos(std::int32_t, std::int32_t, float) {}
CoordinateInt FishControl::findTargetPosWithMission(FishFlyInfo&) { return {}; }
CoordinateInt FishControl::findTargetPosWithMission(MissionTypeEnum) { return {}; }
CoordinateInt FishControl::findTargetPosWithPiecesType(PiecesType) { return {}; }
CoordinateInt FishControl::findTargetPosWithPiecesEffectType(PiecesEffectType) { return {}; }
CoordinateInt FishControl::findTargetPosWithElementType(MyElement) { return {}; }
CoordinateInt FishControl::findTargetPosWithElement(MyElement) { return {}; }
CoordinateInt FishControl::findTargetPosWithMissionCollect() { return {}; }
CoordinateInt FishControl::findTargetPosWithNoneJam() { return {}; }
CoordinateInt FishControl::randomTargetPosWhole() { return {}; }
CoordinateInt FishControl::forceRandomNotEmptyTargetPos() { return {}; }
CoordinateInt FishControl::findValidSlatMoveTargetPos(std::int32_t, std::int32_t) { return {}; }
bool FishControl::isItemMultiLinkBeTargetEnable(const ItemMultiLink&) { return false; }
bool FishControl::isExcludedPos(std::int32_t, std::int32_t) const { return false; }

}  // namespace m3

#include "engine/refill/DropControlV2.h"

#include "engine/board/MatchDataPool.h"
#include "engine/elements/ItemPiecesCreate.h"

namespace m3 {

DropControlV2::DropControlV2(MatchDataPool& level, DropControlHost* host) : DropControlBase(level, host) {
    DropVersionCode = 2;
}

DropControlV2::~DropControlV2() = default;

void DropControlV2::initData() { DropControlBase::initData(); }
void DropControlV2::update(float /*dTime*/) {}
bool DropControlV2::handleComplete() { return true; }
void DropControlV2::piecesStartingMove(Pieces& /*pieces*/, CoordinateInt /*moveDirection*/) {}
void DropControlV2::increaseMovePosLock(CoordinateInt /*lockPos*/) {}
void DropControlV2::updateMovePosUnlock(float /*dTime*/) {}
void DropControlV2::updatePiecesMove(float /*dTime*/) {}
bool DropControlV2::checkMovingPiecesArriveTargetPos(Pieces* /*pieces*/, float /*moveDis*/) { return false; }
void DropControlV2::checkPiecesOverMove(float /*dTime*/) {}
void DropControlV2::resumePiecesMovedOverJust() {}
void DropControlV2::checkPiecesMove() {}
void DropControlV2::checkPiecesCreate() {}
bool DropControlV2::checkPiecesSlatMove(const std::vector<CoordinateInt>& /*linePosList*/, std::int32_t /*startIdx*/,
                                        std::int32_t /*endIdx*/) {
    return false;
}
void DropControlV2::piecesIntoTransmit(Pieces& /*transPieces*/) {}
void DropControlV2::updateTransmitCopyPiecesMove() {}
bool DropControlV2::checkMoveAtSourcePosBlockByFence(std::int32_t /*sourceColumn*/, std::int32_t /*sourceRow*/) const {
    return false;
}
bool DropControlV2::isNeedFillColumnRow(std::int32_t /*column*/, std::int32_t /*row*/) const { return false; }
bool DropControlV2::isCouldPassPieces(std::int32_t /*column*/, std::int32_t /*row*/) const { return false; }
bool DropControlV2::piecesCouldDropDown(const Pieces& /*pieces*/) const { return false; }
bool DropControlV2::isInWindow(std::int32_t /*column*/, std::int32_t /*row*/) const { return false; }
void DropControlV2::movePiecesOnBoard(Pieces& /*pieces*/, CoordinateInt /*target*/) {}
void DropControlV2::postTransmitStart(CoordinateInt /*entrance*/, CoordinateInt /*exit*/) {}

}  // namespace m3

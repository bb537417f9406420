#include "engine/level/CollectPiecesControl.h"

namespace m3 {

CollectPiecesControl::CollectPiecesControl(MatchDataPool& level) : level(level) {}

void CollectPiecesControl::update(float /*dTime*/) {}

bool CollectPiecesControl::handleComplete() {
    return true;
}

void CollectPiecesControl::checkCollect() {}

}  // namespace m3

#include "engine/level/ProfitItemControl.h"

namespace m3 {

ProfitItemControl::ProfitItemControl(MatchDataPool& level) : level(level) {}

void ProfitItemControl::handleProfitItemPutIn() {}

}  // namespace m3

/*
 * Builds the control around the board model reference it is given.
 */
#include "engine/director/TimeControl.h"

namespace m3 {

TimeControl::TimeControl(MatchDataPool& level) : level(level) {}

}  // namespace m3

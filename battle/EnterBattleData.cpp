/*
 * Builds the log text for a battle's start data, returning early when logging is off; the level
 * type prints as its number.
 */
#include "battle/EnterBattleData.h"

#include "core/log/LogUtil.h"

namespace m3 {

std::string EnterBattleData::ToString() const {
    if (!LogUtil::CanShowLog()) return {};
    return "LevelId = " + std::to_string(LevelId) + " \n" +
           "LevelType = " + std::to_string(static_cast<std::int32_t>(LevelType)) + " \n" +
           "OffsetStep = " + std::to_string(OffsetStep) + " \n";
}

}  // namespace m3

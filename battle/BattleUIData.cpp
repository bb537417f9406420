/*
 * Looks up the target icon for a mission kind and treats a missing entry and a dead handle alike:
 * log, then return null.
 */
#include "battle/BattleUIData.h"

#include "core/log/LogUtil.h"

namespace m3 {

plat::Node* BattleUIData::GetMissionObj(MissionTypeEnum type) const {
    const auto found = MissionDic.find(type);
    plat::Node* icon = found == MissionDic.end() ? nullptr : found->second.get();
    if (icon == nullptr) LogUtil::LogError("GetMissionObj失败!");
    return icon;
}

}  // namespace m3

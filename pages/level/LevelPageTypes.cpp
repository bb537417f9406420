#include "pages/level/LevelPageTypes.h"

#include "pages/level/Page_BattleLevelStart.h"
#include "pages/level/Page_BattleMissionComplete.h"
#include "pages/level/Page_ContinuousFailure.h"
#include "pages/level/PropObj.h"
#include "pages/level/Sol_Award_Reborn.h"
#include "pages/level/Sol_Continue.h"
#include "pages/level/Sol_FireBalloon.h"
#include "pages/level/Sol_GoldStage.h"
#include "pages/level/Sol_Target_LevelStart.h"
#include "pages/level/Sol_Target_Resurgence.h"

#include "platform/registry/TypeRegistry.h"

namespace m3 {

void registerLevelPageTypes(plat::TypeRegistry& types) {
    types.add<PropObj>("PropObj");
    types.add<Page_BattleLevelStart, MyUIBase>("Page_BattleLevelStart");
    types.add<Sol_Target_LevelStart>("Sol_Target_LevelStart");
    types.add<Page_BattleMissionComplete, MyUIBase>("Page_BattleMissionComplete");
    types.add<Sol_GoldStage>("Sol_GoldStage");
    types.add<Sol_Continue>("Sol_Continue");
    types.add<Page_ContinuousFailure, MyUIBase>("Page_ContinuousFailure");
    types.add<Sol_Target_Resurgence>("Sol_Target_Resurgence");
    types.add<Sol_FireBalloon>("Sol_FireBalloon");
    types.add<Sol_Award_Reborn>("Sol_Award_Reborn");
}

}  // namespace m3

#include "pages/level/LevelPageTypes.h"

#include "pages/level/Page_Battle.h"
#include "pages/level/PropObj.h"
#include "pages/level/Sol_Prop_BattleMain.h"
#include "pages/level/Sol_Target_BattleMain.h"

#include "ui/framework/MyUIBase.h"

#include "platform/registry/TypeRegistry.h"

namespace m3 {

void registerLevelWidgetTypes(plat::TypeRegistry& types) {
    types.add<PropObj>("PropObj");
    types.add<Sol_Prop_BattleMain, PropObj>("Sol_Prop_BattleMain");
    types.add<Sol_Target_BattleMain>("Sol_Target_BattleMain");
}

void registerLevelPageTypes(plat::TypeRegistry& types) {
    registerLevelWidgetTypes(types);
    types.add<Page_Battle, MyUIBase>("Page_Battle");
}

}  // namespace m3

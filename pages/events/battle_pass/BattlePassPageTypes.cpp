/*
 * Adds the battle pass widgets and pages to the type registry, then declares the main page's
 * pooled assets.
 */
#include "pages/events/battle_pass/BattlePassPageTypes.h"

#include "pages/events/battle_pass/LoopList_BattlePass.h"
#include "pages/events/battle_pass/Page_BattlePassActivity.h"
#include "pages/events/battle_pass/Page_BattlePassActivityActivate.h"
#include "pages/events/battle_pass/Sol_Award_BattlePass.h"
#include "pages/events/battle_pass/Sol_BattlePassItem.h"

#include "resources/ResourceManager.h"

#include "platform/registry/TypeRegistry.h"

namespace m3::events {

void registerBattlePassPageTypes(plat::TypeRegistry& types) {
    // One type stands for the whole set: once it is registered, a repeated call adds and declares
    // nothing.
    if (types.find<Sol_BattlePassItem>()) return;
    types.add<Sol_Award_BattlePass>("Sol_Award_BattlePass");
    types.add<Sol_BattlePassItem>(Sol_BattlePassItem::kTemplate);
    types.add<LoopList_BattlePass>("LoopList_BattlePass");
    types.add<Page_BattlePassActivity, MyUIBase>(Page_BattlePassActivity::kPageName);
    types.add<Page_BattlePassActivityActivate, MyUIBase>(Page_BattlePassActivityActivate::kPageName);
    // The ResourceManager must exist by the first call, because later calls return above and never
    // reach this declaration.
    if (ResourceManager* resources = ResourceManager::instance())
        resources->DeclarePoolAssets(Page_BattlePassActivity::kPageName,
                                     Page_BattlePassActivity::PoolAssets());
}

}  // namespace m3::events

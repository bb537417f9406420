/*
 * Ties the name strings used by UI templates to the C++ classes behind them, in one type registry
 * the caller passes in. The widget function can run alone, while the page function calls it first
 * and then adds the pages and the guide managers, so a caller needs just one of the two. A type
 * given a second template argument names its base, and that base has to be in the registry before
 * it. The strings are the lookup keys: renaming a class must leave its string alone unless the
 * templates change with it.
 */
#include "pages/level/LevelPageTypes.h"

#include "pages/level/CustomGuideManager.h"
#include "pages/level/GuideManager.h"
#include "pages/level/NewbieGuideManager.h"
#include "pages/level/Page_AllLevelPassed.h"
#include "pages/level/Page_Battle.h"
#include "pages/level/Page_BattleLevelStart.h"
#include "pages/level/Page_BattleMissionComplete.h"
#include "pages/level/Page_BattlePause.h"
#include "pages/level/Page_BattleResurgence.h"
#include "pages/level/Page_BattleSuccess.h"
#include "pages/level/Page_ContinuousFailure.h"
#include "pages/level/Page_CustomGuide.h"
#include "pages/level/Page_GiveUpConfirm.h"
#include "pages/level/Page_Guide.h"
#include "pages/level/Page_LevelDetail.h"
#include "pages/level/Page_NewbieGuide.h"
#include "pages/level/Page_SystemUnlock.h"
#include "pages/level/Sol_BattleInGiftAds_Ball.h"
#include "pages/level/Sol_FireBalloon.h"
#include "pages/level/Sol_GiveUpTips.h"
#include "pages/level/Sol_Prop_BattleMain.h"
#include "pages/level/Sol_Prop_LevelDetail.h"
#include "pages/level/Sol_Target_BattleMain.h"
#include "pages/level/Sol_Target_LevelDetail.h"
#include "pages/level/Sol_Target_LevelStart.h"
#include "pages/level/Sol_Target_Resurgence.h"
#include "pages/rewards/PropObj.h"
#include "pages/rewards/RewardWidgetTypes.h"
#include "pages/rewards/Sol_Award_Reborn.h"
#include "pages/rewards/Sol_CommonGold.h"
#include "pages/rewards/Sol_Continue.h"
#include "pages/rewards/Sol_GoldStage.h"

#include "ui/framework/MyUIBase.h"

#include "core/app/AutoCreateAttributes.h"

#include "platform/anim/SelfAnimationCurve.h"
#include "platform/registry/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace m3 {

void registerLevelWidgetTypes(plat::TypeRegistry& types) {
    // Has to stay above the two booster widgets further down, which name PropObj as their base.
    types.add<PropObj>("PropObj");
    types.add<Sol_Prop_BattleMain, PropObj>("Sol_Prop_BattleMain");
    types.add<Sol_Target_BattleMain>("Sol_Target_BattleMain");
    types.add<Sol_Target_LevelStart>("Sol_Target_LevelStart");
    types.add<Sol_GoldStage>("Sol_GoldStage");
    types.add<Sol_Continue>("Sol_Continue");
    types.add<Sol_Target_Resurgence>("Sol_Target_Resurgence");
    types.add<Sol_FireBalloon>("Sol_FireBalloon");
    types.add<Sol_Award_Reborn>("Sol_Award_Reborn");
    types.add<Sol_BattleInGiftAds_Ball>("Sol_BattleInGiftAds_Ball");
    // Goes through a helper because the curve type comes from the platform's animation code, not
    // from a level widget class; without it the gift box template would have no type for its
    // curves.
    registerTemplateCurveType(types);  // the gift box's curves
    types.add<Sol_Prop_LevelDetail, PropObj>("Sol_Prop_LevelDetail");
    types.add<Sol_Target_LevelDetail>("Sol_Target_LevelDetail");
    types.add<Sol_GiveUpTips>("Sol_GiveUpTips");
    types.add<Sol_CommonGold>("Sol_CommonGold");
}

void registerLevelPageTypes(plat::TypeRegistry& types) {
    // Runs before any page is added, so the widget names are already known when a page's template
    // refers to them. A caller of this function should not also call the widget one, which would
    // add the same names a second time.
    registerLevelWidgetTypes(types);
    types.add<Page_Battle, MyUIBase>("Page_Battle");
    types.add<Page_BattleLevelStart, MyUIBase>("Page_BattleLevelStart");
    types.add<Page_BattleMissionComplete, MyUIBase>("Page_BattleMissionComplete");
    types.add<Page_ContinuousFailure, MyUIBase>("Page_ContinuousFailure");
    types.add<Page_LevelDetail, MyUIBase>("Page_LevelDetail");
    types.add<Page_BattlePause, MyUIBase>("Page_BattlePause");
    types.add<Page_GiveUpConfirm, MyUIBase>("Page_GiveUpConfirm");
    types.add<Page_BattleResurgence, MyUIBase>("Page_BattleResurgence");
    types.add<Page_BattleSuccess, MyUIBase>("Page_BattleSuccess");
    types.add<Page_AllLevelPassed, MyUIBase>("Page_AllLevelPassed");
    types.add<Page_SystemUnlock, MyUIBase>("Page_SystemUnlock");
    types.add<Page_Guide, MyUIBase>("Page_Guide");
    types.add<GuideManager>("GuideManager");
    types.add<Page_CustomGuide, MyUIBase>("Page_CustomGuide");
    types.add<Page_NewbieGuide, MyUIBase>("Page_NewbieGuide");
    // The attribute marks this manager for creation at game start, so its instance does not wait
    // for a page to ask for it.
    types.add<CustomGuideManager>("CustomGuideManager", {AutoCreateOnGameStartAttribute()});
    // Made by whoever needs the story guide's queries: no creation mark.
    types.add<NewbieGuideManager>("NewbieGuideManager");
}

}  // namespace m3

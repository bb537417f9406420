/*
 * Fills a type registry with the award widgets and pages, each under a string equal to its class
 * name. The curve type goes in first through its own function, which checks whether the registry
 * already has it. The other adds run without such a check, so registerRewardWidgetTypes counts on
 * being called once for a registry.
 */
#include "pages/rewards/RewardWidgetTypes.h"

#include "pages/rewards/BadgeWidgets.h"
#include "pages/rewards/FloatTips.h"
#include "pages/rewards/PackAwardWidgets.h"
#include "pages/rewards/Page_Award.h"
#include "pages/rewards/Page_AwardBoxOpen.h"
#include "pages/rewards/Page_AwardGeneral.h"
#include "pages/rewards/Page_Award_GoldStage.h"
#include "pages/rewards/Page_PurchaseSuccessAward.h"
#include "pages/rewards/Page_SignIn.h"
#include "pages/rewards/Page_Wheel.h"
#include "pages/rewards/Sol_Award.h"
#include "pages/rewards/Sol_SignDay.h"
#include "pages/rewards/Sol_Spine_Ribbon.h"
#include "pages/rewards/Sol_WheelPiece.h"
#include "pages/rewards/SpinWheelHandler.h"
#include "pages/rewards/TeamWidgets.h"

#include "platform/anim/SelfAnimationCurve.h"
#include "platform/registry/ComponentTypeInfo.h"
#include "platform/registry/TypeRegistry.h"

namespace m3 {

// Can be called again on the same registry: when the curve type is already there, the function
// returns at once and leaves the existing entry and its property setters as they are.
void registerTemplateCurveType(plat::TypeRegistry& types) {
    if (types.find<plat::SelfAnimationCurve>()) return;
    plat::TypeInfo& curves = types.add<plat::SelfAnimationCurve>("SelfAnimationCurve");
    // The setter sits on the entry of SelfAnimationCurve itself, which is what lets the unchecked
    // static_cast inside rely on the component's type. Moved to another type's entry, the cast
    // would be undefined behaviour.
    curves.properties().properties["data"] = [](plat::Component& c, const nlohmann::json& j,
                                                plat::TemplateContext&) -> plat::Result<> {
        // The value arrives as parsed JSON while load takes text, so dump writes it back out
        // first. The Result of load is returned as it is, which lets the code applying the
        // property see a failed load.
        return static_cast<plat::SelfAnimationCurve&>(c).load(j.dump());
    };
}

// The strings are the lookup keys, so renaming one here also means changing each template that
// carries the old name. The class and its string are written separately, and the compiler does not
// notice when they differ.
void registerRewardWidgetTypes(plat::TypeRegistry& types) {
    registerTemplateCurveType(types);
    // A widget can also work without a row here: SolWidget::Initialization adds the component when
    // the made template has none, and Sol_CommonGold, for one, is not in this list.
    types.add<Sol_Award>("Sol_Award");
    types.add<Sol_Award_DailyLimitPack>("Sol_Award_DailyLimitPack");
    types.add<Sol_Award_EndlessAds>("Sol_Award_EndlessAds");
    types.add<Sol_Award_EndlessMode>("Sol_Award_EndlessMode");
    types.add<Sol_Award_EndlessTreasure>("Sol_Award_EndlessTreasure");
    types.add<Sol_Award_GemSweeperGift>("Sol_Award_GemSweeperGift");
    types.add<Sol_Award_GoldStore_DailyLimitPack>("Sol_Award_GoldStore_DailyLimitPack");
    types.add<Sol_Award_GoldStore_NooblimitPack>("Sol_Award_GoldStore_NooblimitPack");
    types.add<Sol_Award_NoobLimitPack>("Sol_Award_NoobLimitPack");
    types.add<Sol_Award_Polling_DailyLimitPack>("Sol_Award_Polling_DailyLimitPack");
    types.add<Sol_Award_Polling_NoobLimitPack>("Sol_Award_Polling_NoobLimitPack");
    types.add<Sol_Award_Polling_WelcomeGift>("Sol_Award_Polling_WelcomeGift");
    types.add<Sol_Award_TeamCollection>("Sol_Award_TeamCollection");
    types.add<Sol_Award_WelcomeGift>("Sol_Award_WelcomeGift");
    types.add<Sol_Clock_Yellow>("Sol_Clock_Yellow");
    types.add<Sol_LevelTag>("Sol_LevelTag");
    types.add<Sol_DoubleBuff>("Sol_DoubleBuff");
    types.add<Sol_Spine_Ribbon>("Sol_Spine_Ribbon");
    types.add<Sol_TeamInfoTips>("Sol_TeamInfoTips");
    types.add<Sol_City_Wheel>("Sol_City_Wheel");
    types.add<Sol_Comingsoon>("Sol_Comingsoon");
    types.add<Sol_Loading>("Sol_Loading");
    types.add<Sol_IntervalItem>("Sol_IntervalItem");
    types.add<Sol_ClaimAward_Float>("Sol_ClaimAward_Float");
    types.add<Sol_GetGold_FloatTip>("Sol_GetGold_FloatTip");
    // The pages name MyUIBase as a second type where the widgets name only themselves; a page
    // added to this list takes the same form.
    types.add<Page_AwardGeneral, MyUIBase>("Page_AwardGeneral");
    types.add<Page_Award, MyUIBase>("Page_Award");
    types.add<Page_PurchaseSuccessAward, MyUIBase>("Page_PurchaseSuccessAward");
    types.add<Page_Award_GoldStage, MyUIBase>("Page_Award_GoldStage");
    types.add<Page_AwardBoxOpen, MyUIBase>("Page_AwardBoxOpen");
    types.add<Sol_SignDay>("Sol_SignDay");
    types.add<Sol_Award_Sign>("Sol_Award_Sign");
    types.add<Page_SignIn, MyUIBase>("Page_SignIn");
    types.add<SpinWheelHandler>("SpinWheelHandler");
    types.add<Sol_WheelPiece>("Sol_WheelPiece");
    types.add<Page_Wheel, MyUIBase>("Page_Wheel");
}

}  // namespace m3

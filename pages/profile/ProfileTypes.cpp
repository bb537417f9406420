/*
 * Registers the profile pages and their row and item classes with the type registry, each under a
 * string equal to its class name. The head types come first through their own function, and the
 * rest follow in one flat list. Pages are added with MyUIBase as their base, while the Sol_ types
 * name no base.
 */
#include "pages/profile/ProfileTypes.h"

#include "pages/profile/CompliancePages.h"
#include "pages/profile/Page_DeleteAccount.h"
#include "pages/profile/Page_EditInformation.h"
#include "pages/profile/Page_EditName.h"
#include "pages/profile/Page_Email.h"
#include "pages/profile/Page_EmailContent.h"
#include "pages/profile/Page_Rank.h"
#include "pages/profile/Page_Rate.h"
#include "pages/profile/Page_Settings.h"
#include "pages/profile/PromptPages.h"
#include "pages/profile/RankRows.h"
#include "pages/profile/Sol_Email.h"
#include "pages/profile/Sol_Prop_Head.h"

#include "ui/framework/MyUIBase.h"

#include "platform/registry/TypeRegistry.h"

namespace m3 {

void registerProfileTypes(plat::TypeRegistry& types) {
    registerProfileHeadTypes(types);
    // The strings must stay in step with their users: Page_Settings, for one, opens
    // "Page_EditInformation", "Page_NotificationTip" and "Page_DeleteAccount" by these exact
    // names, and the compiler does not check that they match.
    types.add<Page_EditInformation, MyUIBase>("Page_EditInformation");
    types.add<Page_EditName, MyUIBase>("Page_EditName");
    types.add<Page_Settings, MyUIBase>("Page_Settings");
    types.add<Page_Rate, MyUIBase>("Page_Rate");
    types.add<Page_Rank, MyUIBase>("Page_Rank");
    types.add<Page_DeleteAccount, MyUIBase>("Page_DeleteAccount");
    types.add<Page_Age_AppropriateTips, MyUIBase>("Page_Age_AppropriateTips");
    types.add<Page_AntiAddictionGift, MyUIBase>("Page_AntiAddictionGift");
    types.add<Page_Notification, MyUIBase>("Page_Notification");
    types.add<Page_NotificationTip, MyUIBase>("Page_NotificationTip");
    types.add<Page_NewVersion, MyUIBase>("Page_NewVersion");
    types.add<Page_DlcTips, MyUIBase>("Page_DlcTips");
    types.add<Page_ComingSoon, MyUIBase>("Page_ComingSoon");
    types.add<Page_EndlessModeUpdate, MyUIBase>("Page_EndlessModeUpdate");
    // These are pieces shown inside pages, not windows, so they are added without the page base.
    types.add<Sol_RankLevel>("Sol_RankLevel");
    types.add<Sol_RankFriend>("Sol_RankFriend");
    types.add<Sol_RankStar>("Sol_RankStar");
    types.add<Page_Email, MyUIBase>("Page_Email");
    types.add<Sol_Email>("Sol_Email");
    types.add<Page_EmailContent, MyUIBase>("Page_EmailContent");
    types.add<Sol_Award_Email>("Sol_Award_Email");
}

}  // namespace m3

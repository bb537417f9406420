/*
 * Shows who sent a life and passes a claim on to the page. InitData must run first, as it binds
 * the views and stores both the gift and the callback that OnClaimBtnClick later calls.
 */
#include "team/pages/Sol_TeamEnergyItem.h"

#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"

#include "data/UserDataManager.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3::team {

void Sol_TeamEnergyItem::DeclareViews(std::vector<plat::ViewField>& views) {
    View(views, "Btn_All", "Btn_All", Btn_All);
    View(views, "Img_Icon", "Btn_All/Img_Icon", Img_Icon);
    View(views, "Txt_From", "Btn_All/Txt_From", Txt_From);
    View(views, "Btn_Claim", "Btn_All/Btn_Claim", Btn_Claim);
}

void Sol_TeamEnergyItem::OnLoadedUIObj() {
    BindClick(Btn_Claim, *this, &Sol_TeamEnergyItem::OnClaimBtnClick);
}

void Sol_TeamEnergyItem::InitData(const EnergyData& data, CallBack callBack) {
    // Binding comes first, since Txt_From is written below.
    InitializeUI();
    Data = data;
    _callBack = std::move(callBack);
    chat_text::SetLiteral(Txt_From.get(), data.helper_name);
}

// The callback is run from a local copy, so the function stays alive even if the row is destroyed
// during the call. Without a user manager the fullness check is skipped and the claim goes ahead.
void Sol_TeamEnergyItem::OnClaimBtnClick() {
    const UserDataManager* user = UserDataManager::instance();
    if (user && user->IsEnergyFull()) {
        TeamRowLooks::CenterToast("Team_EnergyFull", TeamRowLooks::Localized("life_use_tips05"),
                                  "Sol_TeamEnergyItem");
        return;
    }
    // The callback may rebuild the list this row belongs to.
    if (CallBack callBack = _callBack) callBack(*this);
}

}  // namespace m3::team

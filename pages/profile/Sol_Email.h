#pragma once

// Sol_Email: one row of the mail list, one layout per mail kind. The row claims in place (extra
// energy, award-sync entries, device-made mails, friend energy, the join-team award) or opens a
// system or operation mail on its content page. A row leaves through "DELETE_EMAIL" with itself
// as the data. A server claim's button is off while its request runs and back on if it failed.
//
// Main thread only.

#include "pages/profile/MailRules.h"
#include "pages/rewards/SolWidget.h"

#include "net/api/EmailInfo.h"
#include "net/api/ProtoArchive.h"

#include "platform/base/Ref.h"

#include <string>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Email : public plat::Cloneable<Sol_Email, SolComponent> {
public:
    static constexpr std::int32_t kMailAwardSource = 26;
    static constexpr std::int32_t kFriendEnergyReceivedRecord = 135;

    Sol_Email() = default;
    Sol_Email(const Sol_Email& other) : plat::Cloneable<Sol_Email, SolComponent>(other) {}

    static Sol_Email* Initialization(const std::string& assetName, plat::Node* parent,
                                     bool setDefaultTransformInfo, bool active, bool isReferenceByParent,
                                     const std::string& groupName, bool isPermanent) {
        return SolWidget::Initialization<Sol_Email>(assetName, parent, setDefaultTransformInfo, active,
                                                    isReferenceByParent, groupName, isPermanent);
    }

    void InitializeUI() override;
    void HideAll();

    void LoadFreeEnergyInfo();
    void LoadSystemEmail(EEmailType emailType, const EmailInfo& info);
    void LoadReceiveFriendEnergyEmail(EEmailType emailType, const EmailInfo& info);
    void LoadReceiveJoinTeamAwardEmail(EEmailType emailType, const EmailInfo& info);
    void LoadAwardSyncEmail(const AwardSyncRespData& data);
    void LoadClientAwardEmail(const ClientAwardEmail& data);

    void OnClaimFreeEnergyBtnClick();
    void OnClaimFreeEnergyDisableBtnClick();
    void OnOpenSystemEmailBtnClick();
    void OnClaimFriendEnergyBtnClick();
    void OnClaimJoinTeamAwardBtnClick();
    void OnClaimAwardCompensationBtnClick();
    void OnClaimClientBtnClick();

    static std::int32_t GetFirstJoinTeamAwardGold();

    EEmailType EmailType = EEmailType::SystemEmail;
    AwardSyncRespData AwardSyncData;
    EmailInfo TargetEmailInfo;
    ClientAwardEmail ClientAward;

    plat::Ref<plat::Node> Img_IconBg;
    plat::Ref<plat::Node> Tran_FreeEnergy;
    plat::Ref<plat::Text> Txt_Title_FreeEnergy;
    plat::Ref<plat::Text> Txt_Des_FreeEnergy;
    plat::Ref<plat::Button> Btn_ClaimFreeEnergy;
    plat::Ref<plat::Button> Btn_FreeEnergy_Disable;
    plat::Ref<plat::Node> Tran_SystemEmail;
    plat::Ref<plat::Image> Img_Icon_System;
    plat::Ref<plat::Text> Txt_SystemEmailTitle;
    plat::Ref<plat::Text> Txt_Des_SystemEmail;
    plat::Ref<plat::Button> Btn_OpenSystemEmail;
    plat::Ref<plat::Node> Tran_FriendGiven;
    plat::Ref<plat::Image> Img_Icon_FriendGiven;
    plat::Ref<plat::Text> Txt_FriendName_FriendGiven;
    plat::Ref<plat::Text> Txt_FriendGivenEnergy;
    plat::Ref<plat::Button> Btn_CliamFriendEnergy;
    plat::Ref<plat::Node> Tran_JoinTeamAward;
    plat::Ref<plat::Image> Img_Icon_JoinTeamAward;
    plat::Ref<plat::Text> Txt_JoinTeamAward;
    plat::Ref<plat::Button> Btn_ClaimJoinTeamAward;
    plat::Ref<plat::Node> Tran_AwardSync;
    plat::Ref<plat::Text> Txt_Title_AwardSync;
    plat::Ref<plat::Text> Txt_Des_AwardSync;
    plat::Ref<plat::Button> Btn_ClaimAwardSync;
    plat::Ref<plat::Node> Tran_ClientAward;
    plat::Ref<plat::Text> Txt_Title_ClientAward;
    plat::Ref<plat::Button> Btn_ClaimClientAward;
    plat::Ref<plat::Node> Tran_FriendDemand;

private:
    void SendDelete();
    // Opens the row's server mail; the button stays off until the answer. An opened mail records
    // recordOnOpen when it is not 0.
    void OpenServerMail(const plat::Ref<plat::Button>& button, std::int32_t recordOnOpen);

    bool _hasLoadUI = false;
};

}  // namespace m3

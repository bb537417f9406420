#pragma once

// Page_Email: the mail pop-up: extra energy, the server's mails (sorted by kind, mails with awards
// first), award-sync entries and device-made mails, read once when it opens; a row leaves by
// "DELETE_EMAIL" (a server mail's record or the row itself). The header shows the energy and
// its recovery countdown.
//
// Main thread only.

#include "pages/profile/MailRules.h"

#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"

#include "platform/base/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {
class Button;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Email;

class Page_Email : public MyUIBase {
public:
    static constexpr const char* kRowAsset = "Sol_Email";

    Page_Email();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override;

    void LoadEmailList();
    void LoadEnergyInfo();
    void DoEmailEmptyCheck();
    void OnReceiveEmailDeleteMsg(const IMessage& message);
    void OnReceiveEnergyChanged(const IMessage& message);
    static EEmailType GetEmailType(std::int32_t serverType) { return mail_rules::KindOf(serverType); }

    const std::vector<Sol_Email*>& Emails() const { return _emails; }

    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Node> Tran_NoEmail;
    plat::Ref<plat::Node> Tran_HaveEmail;
    plat::Ref<plat::Node> Tran_EmailList;
    plat::Ref<plat::Node> Tran_Energy;
    plat::Ref<plat::Node> Img_InfiniteEnergy;
    plat::Ref<plat::Text> Txt_Energy;
    plat::Ref<plat::Text> Txt_EnergeMax;
    plat::Ref<plat::Text> Txt_EnergeCountdown;

private:
    Sol_Email* GetEmailSol();
    void RemoveRow(Sol_Email* row);
    // Shows the energy manager's countdown of that name; a later call replaces the listener.
    void FollowEnergyTimer(std::string_view flag);
    void DropEnergyTimer();

    std::vector<Sol_Email*> _emails;
    bool _bound = false;
    bool _listening = false;
    std::string _energyTimer;  // the countdown followed, none when empty
};

}  // namespace m3

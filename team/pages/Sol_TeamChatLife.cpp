/*
 * Shows a request for lives, with a help button on a team mate's request and progress alone on the
 * player's own. A click on help just sends the request through Services; the button's look changes
 * when ShowGetGoldWithHelp or a refresh runs. ShowGetGoldWithHelp plays the reward: it switches
 * the button, plays a gold spine, schedules the removal of a filled request and sends the gold
 * float message.
 */
#include "team/pages/Sol_TeamChatLife.h"

#include "resources/ResourceManager.h"

#include "core/app/DispatcherName.h"
#include "core/app/GetGoldFloatTipData.h"
#include "core/app/MessageDispatcher.h"

#include "platform/anim/AnimationState.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace m3::team {

namespace {
constexpr const char* kContent = "Center/Tran_Ani/bg/Content/";

// 3 of 5 sets the slider to 0.6 and the text to "3/5". The casts avoid integer division, and a
// maximum of zero gives an empty slider instead of a division by zero.
void showProgress(plat::Slider* slider, plat::Text* text, const EnergyRequestData& d) {
    if (slider)
        slider->setValue(d.max_count > 0 ? static_cast<float>(d.count) / static_cast<float>(d.max_count)
                                         : 0.0f);
    chat_text::SetLiteral(text, std::to_string(d.count) + "/" + std::to_string(d.max_count));
}
}  // namespace

void Sol_TeamChatLife::DeclareViews(std::vector<plat::ViewField>& v) {
    // The prefix is a std::string so that each path can be joined to it: c + "Txt_Name" becomes
    // "Center/Tran_Ani/bg/Content/Txt_Name".
    const std::string c = kContent;
    View(v, "Tran_Ani", "Center/Tran_Ani", Tran_Ani);
    v.push_back(plat::bindView("Txt_Name", c + "Txt_Name", Txt_Name));
    v.push_back(plat::bindView("Tran_OtherLife", c + "Tran_OtherLife", Tran_OtherLife));
    v.push_back(plat::bindView("Tran_MyLife", c + "Tran_MyLife", Tran_MyLife));
    v.push_back(plat::bindView("Btn_Help", c + "Tran_OtherLife/Btn_Help", Btn_Help));
    v.push_back(plat::bindView("Tran_HelpCan", c + "Tran_OtherLife/Btn_Help/Tran_HelpCan", Tran_HelpCan));
    v.push_back(
        plat::bindView("Tran_HelpCancel", c + "Tran_OtherLife/Btn_Help/Tran_HelpCancel", Tran_HelpCancel));
    v.push_back(plat::bindView("Tran_Spine_Gold", c + "Tran_OtherLife/Tran_Spine_Gold", Tran_Spine_Gold));
    v.push_back(plat::bindView("Sld_OtherLifeProgress", c + "Tran_OtherLife/Sld_OtherLifeProgress",
                               Sld_OtherLifeProgress));
    v.push_back(plat::bindView("Txt_OtherLifeProgress",
                               c + "Tran_OtherLife/Sld_OtherLifeProgress/Txt_OtherLifeProgress",
                               Txt_OtherLifeProgress));
    v.push_back(
        plat::bindView("Sld_MyLifeProgress", c + "Tran_MyLife/Sld_MyLifeProgress", Sld_MyLifeProgress));
    v.push_back(plat::bindView("Txt_MyLifeProgress", c + "Tran_MyLife/Sld_MyLifeProgress/Txt_MyLifeProgress",
                               Txt_MyLifeProgress));
}

void Sol_TeamChatLife::OnLoadedUIObj() {
    Listen(DispatcherName::BROADCAST_MEMBERINFO_CHANGE, [this](const IMessage&) { UpdateUI(); });
    if (Btn_Help.alive())
        Btn_Help->onClick().add(plat::Delegate<>::bind(*this, &Sol_TeamChatLife::OnOtherHelpBtnClick));
}

void Sol_TeamChatLife::UpdateData(std::shared_ptr<EnergyRequestData> data) {
    Data = std::move(data);
    UpdateUI();
}

void Sol_TeamChatLife::UpdateUI() {
    // Both sides go off first, so a reused row cannot show the former request's side beside the
    // new one.
    chat_text::Show(Tran_MyLife, false);
    chat_text::Show(Tran_OtherLife, false);
    if (!Data || !Services) return;
    const EnergyRequestData& d = *Data;
    if (d.UserType == TeamChatDataUserType::Other) {
        chat_text::Show(Tran_OtherLife, true);
        showProgress(Sld_OtherLifeProgress.get(), Txt_OtherLifeProgress.get(), d);
        // The two nodes are faces of the same button. It is not disabled after helping, so the
        // click handler has to deal with a second press itself.
        const bool helped = d.IsHelped(Services->MyMemberId());
        chat_text::Show(Tran_HelpCan, !helped);
        chat_text::Show(Tran_HelpCancel, helped);
        chat_text::SetName(Txt_Name.get(), Services->MemberName(d.from_id, d.from_name), d.user_tag,
                           chat_text::kNameColor);
    } else if (d.UserType == TeamChatDataUserType::My) {
        chat_text::Show(Tran_MyLife, true);
        showProgress(Sld_MyLifeProgress.get(), Txt_MyLifeProgress.get(), d);
        // Here the localised "team_me" takes the place that the record's sender name has on the
        // other side.
        chat_text::SetName(Txt_Name.get(), Services->MemberName(d.from_id, chat_text::Localized("team_me")),
                           d.user_tag, chat_text::kNameColor);
    }
}

void Sol_TeamChatLife::OnOtherHelpBtnClick() {
    if (!Data || !Services) return;
    // Recorded before the helped check, so presses that end in the toast are counted as well.
    Services->RecordFunctionBtnClick(kHelpButton);
    if (Data->IsHelped(Services->MyMemberId())) {
        Services->ShowCenterToast("life_use_tips02");
        return;
    }
    Services->RequestSendEnergy(Data->from_id);
    Services->RecordSundry(kSendLifeEvent);
}

// Works from the request passed in, which need not be the one in Data. The button is switched
// directly, without waiting for the record to be refreshed.
void Sol_TeamChatLife::ShowGetGoldWithHelp(std::shared_ptr<EnergyRequestData> data) {
    if (!data) return;
    chat_text::Show(Tran_HelpCan, false);
    chat_text::Show(Tran_HelpCancel, true);
    plat::Tweens& tweens = plat::Tweens::of(platform());
    if (Tran_HelpCancel.alive()) {
        ResourceManager* resources = ResourceManager::instance();
        // The spine is optional: without the resource manager or the prefab, the removal and the
        // gold message below still run.
        plat::Node* spine =
            resources ? resources->LoadGameObject(kGoldSpine, Tran_HelpCancel.get()) : nullptr;
        if (spine) {
            spine->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
            // The state is checked as well as the component, since the skeleton may have none yet.
            // The animation plays once, without looping.
            if (auto* graphic = spine->getComponent<plat::SkeletonGraphic>(); graphic && graphic->state())
                graphic->state()->setAnimation(0, kGoldAnimation, false);
            // The spine hangs under the button and may be destroyed with it before the timer
            // fires, so the timer holds a checked reference. Unscaled time lets the clean-up run
            // even while the game's time scale is zero.
            const plat::Ref<plat::Node> made(*spine);
            tweens.delayedCall(
                *this, kSpineSeconds,
                [made] {
                    if (made.alive()) made->destroy();
                },
                plat::TimeBase::Unscaled);
        }
    }
    // A request that has reached its maximum, such as 5 of 5, is removed after a delay and not at
    // once, which leaves the row on screen for the animation. The lambda keeps the request itself,
    // so a new record in this row does not change which one is removed.
    if (data->count >= data->max_count) {
        tweens.delayedCall(
            *this, kRemoveSeconds,
            [this, data] {
                if (Services) Services->RemoveEnergyRequest(data);
            },
            plat::TimeBase::Unscaled);
    }
    // The gold floats from the helped face of the button, or from the origin if that node is gone.
    // Without Services the amount is 0.
    const plat::Vec3 at = Tran_HelpCancel.alive() ? Tran_HelpCancel->transform().position() : plat::Vec3{};
    MessageDispatcher::SendMessage(
        this, DispatcherName::GET_GOLD_FLOAT_TIP,
        GetGoldFloatTipData{kFloatTag, at, Services ? Services->HelpLiftGold() : 0});
}

}  // namespace m3::team

// The lives button: the count, the full mark, or the infinite-lives icon, with the countdown to
// the next life or to the end of infinite lives.

#include "pages/city/Page_City.h"
#include "shell/PageHelpers.h"

#include "data/EnergyDataManager.h"
#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"
#include "core/storage/TimeKeys.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace m3 {

namespace {

// Redraws the lives button as one of three looks: infinite lives, full lives, or a count that is
// recovering. Each redraw starts by hiding all the parts and then shows those of the chosen look,
// so nothing stays behind from the one before. Infinite and recovering lives share one countdown
// label and differ in the timer they listen to and in the label's width. The start and end of
// infinite lives both lead to the same redraw.
constexpr std::string_view kEnergyMessages[] = {"INFINITE_ENERGE_START", "INFINITE_ENERGE_END"};
constexpr float kInfiniteCountdownWidth = 260.0f;
constexpr float kRecoverCountdownWidth = 197.0f;

void show(plat::Node* node, bool on) {
    if (node) node->setActive(on);
}
// Turns a held component into its node, and an unset one into null, which show skips.
template <class T>
plat::Node* nodeOf(const plat::Ref<T>& ref) {
    T* t = ref.get();
    return t ? &t->node() : nullptr;
}

}  // namespace

void Page_City::InitEnergyPanel() {
    BindClick(Buttons[0], *this, &Page_City::OnEnergyBtnClick);
    for (std::string_view name : kEnergyMessages)
        ListenPanel(name, [this](const IMessage&) { LoadEnergyInfo(); });
}

void Page_City::ReleaseEnergyPanelMsg() {
    for (std::string_view name : kEnergyMessages) UnlistenPanel(name);
    DropEnergyCountdown();
}

void Page_City::LoadEnergyInfo() {
    LogUtil::Log("LoadEnergyInfo!!!");
    plat::Node* count = View("Txt_Energy");
    plat::Node* infinite = View("Img_InfiniteEnergy");
    plat::Node* countdown = nodeOf(Txt_EnergeCountdown);
    for (plat::Node* n : {infinite, count, nodeOf(Txt_EnergeMax), countdown, View("Img_EmailEnergy")})
        show(n, false);
    const UserDataManager* user = UserDataManager::instance();
    std::string flag;
    float width = kRecoverCountdownWidth;
    // Asked before the full test, so a player whose lives are full still sees the infinite icon
    // while infinite lives last.
    if (user && user->IsDuringInfiniteEnergy()) {
        LogUtil::Log("LoadEnergyInfo--无限体力");
        show(infinite, true);
        show(countdown, true);
        flag = std::string(UserDataManager::kInfiniteEnergyId);
        width = kInfiniteCountdownWidth;
    } else {
        LogUtil::Log("LoadEnergyInfo--正常体力");
        show(count, true);
        if (plat::Text* text = count ? count->getComponent<plat::Text>() : nullptr)
            DisplayExtensions::SetSimpleStr(*text, std::to_string(user ? user->GetEnergyCount() : 0));
        // A missing user is drawn as a count of 0 with the full mark. Nothing is left to count
        // down in this look, so the listener of an earlier look is dropped; otherwise it would go
        // on ticking for a hidden label.
        if (!user || user->IsEnergyFull()) {
            show(nodeOf(Txt_EnergeMax), true);
            DropEnergyCountdown();
            return;
        }
        show(countdown, true);
        // Lives over the limit are only logged here and do not change the count shown.
        if (const std::int32_t over = TimeKeys::GetOverstepEnergy(); over > 0)
            LogUtil::LogFormat("overstepEnergy = {0}", over);
        flag = std::string(EnergyToolTimerFlag::ENERGY_RECOVERY_TIMER);
    }
    ListenEnergyCountdown(flag);
    // Only the width changes and the height is kept: a label of 260 by 40 becomes 197 by 40 once
    // infinite lives give way to recovery.
    if (plat::RectTransform* rect = countdown ? countdown->getComponent<plat::RectTransform>() : nullptr)
        rect->setSizeDelta({width, rect->sizeDelta().y});
}

void Page_City::OnEnergyBtnClick() {
    LogUtil::Log("OnEnergyBtnClick!!!");
    const UserDataManager* user = UserDataManager::instance();
    if (!Services.OpenPage) return;
    // The store opens only when lives are missing and not infinite. The other cases, a missing
    // user among them, go to the team page.
    if (!user || user->IsEnergyFull() || user->IsDuringInfiniteEnergy()) {
        Services.OpenPage("Page_TeamEnergy", {});
        return;
    }
    Services.OpenPage("Page_EnergyStore", {std::any(false)});
}

}  // namespace m3

/*
 * Connects the ranking-event pages to the shell by filling one shared hook table and registering a
 * head filler. The hooks capture no manager. Each one finds its manager when the page calls it, so
 * only the callbacks of a running purchase are held on to.
 */
#include "shell/ShellEventPages.h"

#include "pages/events/EventPageHooks.h"
#include "pages/events/RankingRowLook.h"
#include "pages/profile/Sol_Prop_Head.h"
#include "pages/store/PaySDKManager.h"
#include "shell/ShellWiring.h"
#include "shell/UIController.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"

namespace m3 {

namespace {

// False means the node carries no Sol_Prop_Head and was left untouched. InitializeUI runs before
// InitData so that the head data lands on a widget that has been set up.
bool fillHead(plat::Node& widget, const events::RankingHead& head) {
    Sol_Prop_Head* shown = widget.getComponent<Sol_Prop_Head>();
    if (!shown) return false;
    shown->InitializeUI();
    shown->InitData(head.HeadId, head.Scale, head.Frame);
    return true;
}

}  // namespace

void InstallShellEventPages() {
    events::EventPageHooks& hooks = events::EventPageHooks::Current();
    hooks.ShowLevelDetail = [] {
        if (UIController* ui = UIController::instance()) ui->ShowLevelDetail();
    };
    hooks.CheckShowNameEditPage = [] {
        if (UIController* ui = UIController::instance()) ui->CheckShowNameEditPage(false, {});
    };
    hooks.Countdowns = []() -> CustomTimer* {
        const ShellWiring* wiring = ShellWiring::instance();
        return wiring ? wiring->Countdowns() : nullptr;
    };
    hooks.GetPrice = [](const ShopInfo& item) -> std::string {
        const PaySDKManager* pay = PaySDKManager::instance();
        // A missing manager and an item without a price end the same way: the page gets an empty
        // string, never an error.
        const std::optional<std::string> price = pay ? pay->GetPrice(item.identifier) : std::nullopt;
        return price.value_or(std::string());
    };
    hooks.StartPay = [](const ShopInfo& item, std::function<void()> success,
                        std::function<void(std::int32_t)> failed) {
        const PaySDKManager* pay = PaySDKManager::instance();
        ShopFront* front = pay ? pay->Front() : nullptr;
        // The failure is reported before this call returns, so a page must have its own state
        // ready before it asks for a purchase.
        if (!front) {
            LogUtil::LogWarning("event pages: no purchase front; the purchase fails");
            if (failed) failed(static_cast<std::int32_t>(plat::sdk::PurchaseErrorCode::Unknown));
            return;
        }
        front->StartPay(
            0, item,
            [success](const plat::sdk::PurchaseOrder&) {
                if (success) success();
            },
            [failed](plat::sdk::PurchaseErrorCode code) {
                if (failed) failed(static_cast<std::int32_t>(code));
            },
            true);
    };
    events::RankingRowLook::InstallHeadFiller(&fillHead);
}

}  // namespace m3

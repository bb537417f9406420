/*
 * Fills the battle pass page hooks with lambdas that capture nothing and look up their manager on
 * each call, so installation doesn't depend on those managers existing yet.
 */
#include "shell/ShellBattlePassPages.h"

#include "pages/events/battle_pass/BattlePassPageHooks.h"
#include "pages/level/CustomGuideManager.h"

#include "data/UserDataManager.h"

namespace m3 {

void InstallShellBattlePassPages() {
    events::BattlePassPageHooks& hooks = events::BattlePassPageHooks::Current();
    hooks.ShowGuide = [](const events::BattlePassGuideRequest& request) {
        CustomGuideManager* guides = CustomGuideManager::instance();
        if (!guides) return;
        CustomGuideData data;
        data.Id = request.Id;
        data.SelectGo = request.SelectGo;
        data.Tips = request.Tips;
        // The direction crosses by number, not by name, so both enumerations must keep matching
        // values.
        data.ArrowDir = static_cast<ECustomGuideDataArrowDir>(request.ArrowDir);
        data.ArrowPos = request.ArrowPos;
        data.DialogPos = request.DialogPos;
        guides->ShowCustomGuide(std::move(data));
    };
    hooks.CloseGuide = [] {
        if (CustomGuideManager* guides = CustomGuideManager::instance()) guides->CloseCustomGuide("");
    };
    // The answer can be null, and a caller has to test it before use.
    hooks.Countdowns = []() -> CustomTimer* {
        const UserDataManager* player = UserDataManager::instance();
        return player ? player->CountdownTimer() : nullptr;
    };
}

}  // namespace m3

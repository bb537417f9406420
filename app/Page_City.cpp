/*
 * Shows the player's highest unlocked level and opens the level's detail screen from the start
 * button. The constructor declares both views by path, the click is bound once they are loaded,
 * and InitData fills in the number.
 */
#include "app/Page_City.h"

#include "shell/PageHelpers.h"
#include "shell/UIController.h"

#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/ui/Text.h"

#include <string>

namespace m3 {

Page_City::Page_City() {
    DeclareView("Txt_Level", "Tran_Level/Txt_Level", Txt_Level);
    DeclareView("Btn_Start", "Btn_Start", Btn_Start);
}

void Page_City::OnAutoLoadedUIObj() {
    BindClick(Btn_Start, *this, &Page_City::OnStartBtnClick);
}

void Page_City::InitData(const ui::WindowArgs& args) {
    (void)args;
    UserDataManager* user = UserDataManager::instance();
    // Without a user data manager the page shows level 1.
    const std::int32_t highest = user ? user->GetUserData().MaxUnlockLevelId() : 1;
    // The label is tested before use because its view may not be there.
    if (Txt_Level.alive()) DisplayExtensions::SetSimpleStr(*Txt_Level, std::to_string(highest));
}

void Page_City::OnStartBtnClick() {
    UIController* controller = UIController::instance();
    if (controller == nullptr) {
        LogUtil::LogError("Page_City: no UIController to open the level start screen");
        return;
    }
    controller->ShowLevelDetail();
}

namespace app {
void registerAppPages(plat::TypeRegistry& types) {
    types.add<Page_City, MyUIBase>("Page_City");
}
}  // namespace app

}  // namespace m3

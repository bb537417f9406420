/*
 * Fills a notice with the level at which teams unlock. InitData looks the level up in the
 * system-unlock table through UnlockLevel, puts it into the localized text and then refreshes the
 * layout of both tip groups. Closing goes to the base class's own handler.
 */
#include "team/pages/Page_TeamLockTIps.h"

#include "data/ConfigUtil.h"

#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace m3::team {

Page_TeamLockTIps::Page_TeamLockTIps() {
    IsCallSystemBack = true;
    IsShowShade = true;
    IsPlayCommonInAnimation = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Btn_Close", "SafePanel/Btn_Close", Btn_Close);
    DeclareView("Tran_Effect", "SafePanel/Center/Tran_Effect", Tran_Effect);
    DeclareView("Tran_Tips_1", "SafePanel/Center/Tran_Tips_1", Tran_Tips_1);
    DeclareView("Txt_Tips", "SafePanel/Center/Tran_Tips_1/Txt_Tips", Txt_Tips);
    DeclareView("Tran_Tips_2", "SafePanel/Center/Tran_Tips_2", Tran_Tips_2);
}

void Page_TeamLockTIps::OnLoadedUIObj() {
    // The alive() test comes first because the arrow would otherwise go through a dead reference.
    if (plat::Button* close = Btn_Close.alive() ? Btn_Close->getComponent<plat::Button>() : nullptr)
        close->onClick().add(
            plat::Delegate<>::bind(static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick));
}

std::int32_t Page_TeamLockTIps::UnlockLevel() {
    const ConfigSystemUnlock* row = ConfigUtil::ConfigSystemUnlockData().Find(std::string(kTeamSystem));
    // A missing row does not stop the page: the error is logged and InitData shows the text with
    // level 0.
    if (!row) {
        LogUtil::LogError("Page_TeamLockTIps: no unlock row Page_Team");
        return 0;
    }
    return row->UnlockLevelId;
}

void Page_TeamLockTIps::InitData(const ui::WindowArgs&) {
    if (plat::Text* tips = Txt_Tips.get())
        DisplayExtensions::SetStr(*tips, "team_uclock_text6", {UnlockLevel()});
    // Both groups fit the new text in this frame.
    DisplayUtil::RefreshImmediately(Tran_Tips_1.get());
    DisplayUtil::RefreshImmediately(Tran_Tips_2.get());
}

}  // namespace m3::team

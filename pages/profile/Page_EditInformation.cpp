/*
 * Shows the player's name and a grid of heads, and applies a head as soon as an unlocked one is
 * clicked. LoadHeadList fills the grid, reusing its child nodes, and gives each entry a handler
 * that leads to OnHeadClick. Clicks gather the ids of seen red dots in _selectedHeadId, and
 * SaveHeadFirstGetState writes them in one go when the page is left through OK or OnCloseBtnClick.
 * The name is read on opening and again on refocus.
 */
#include "pages/profile/Page_EditInformation.h"

#include "pages/profile/HeadOrder.h"
#include "pages/profile/ProfileSupport.h"
#include "pages/profile/Sol_Prop_Head.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>

namespace m3 {

namespace {

// The number of the game's last level ("MaxLevelId"); 0, logged, when it does not read.
std::int32_t maxLevelId() {
    const std::string text = ConfigUtil::GlobalValue("MaxLevelId");
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one non-negative number that fits: "120" gives 120, while "120a",
    // "-5", an empty text and an overflowing number all give 0. Checking end is what catches
    // "120a", as from_chars stops at the first non-digit without an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) {
        LogUtil::LogError("Page_EditInformation: MaxLevelId does not read: \"" +
                          LogUtil::ShortText(text, 40) + "\"");
        return 0;
    }
    return value;
}

}  // namespace

Page_EditInformation::Page_EditInformation() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsHandleShadeClick = true;
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Txt_UserName", "SafePanel/Name/Txt_UserName", Txt_UserName);
    DeclareView("Btn_EditName", "SafePanel/Name/Btn_EditName", Btn_EditName);
    DeclareView("Scrr_HeadList", "SafePanel/Head/Image/Mask/Scrr_HeadList", Scrr_HeadList);
    DeclareView("Tran_Head", "SafePanel/Head/Image/Mask/Scrr_HeadList/Tran_Head", Tran_Head);
    DeclareView("Btn_OK", "SafePanel/Btn_OK", Btn_OK);
}

void Page_EditInformation::OnLoadedUIObj() {
    if (_bound) return;
    _bound = true;
    if (plat::Button* b = Btn_Close.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_EditInformation::OnCloseBtnClick));
    if (plat::Button* b = Btn_EditName.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_EditInformation::OnEditNameBtnClick));
    if (plat::Button* b = Btn_OK.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_EditInformation::OnOKBtnClick));
}

void Page_EditInformation::InitData(const ui::WindowArgs&) {
    LoadUserName();
    LoadHeadList();
}

void Page_EditInformation::OnRefocus(const ui::WindowArgs*) {
    // Only the name is read again, since the name editor may have changed it; the head grid keeps
    // its entries and selection.
    LoadUserName();
}

void Page_EditInformation::LoadUserName() {
    const UserDataManager* user = UserDataManager::instance();
    profile::SetPlainText(Txt_UserName.get(),
                          user ? user->GetUserNameOrDefaultName() : UserDataManager::GetUserDefaultName());
}

void Page_EditInformation::LoadHeadList() {
    // The pointers are only borrowed from components on the grid's nodes, so the list is emptied
    // and rebuilt on each load.
    _headList.clear();
    plat::Node* grid = Tran_Head.get();
    if (!grid) return;
    UserDataManager* user = UserDataManager::instance();
    std::vector<const ConfigHead*> heads = head_order::Listed(ConfigUtil::ConfigHeadData(), maxLevelId());
    // Without user data each head counts as locked, and the default head is the one marked as
    // current.
    head_order::Sort(heads, [user](const ConfigHead& row) { return user && user->IsHeadUnlock(row.Id); });
    const std::string current = user ? user->GetUserHead() : UserDataManager::GetDefaultHead();
    for (std::size_t i = 0; i < heads.size(); ++i) {
        Sol_Prop_Head_Information* entry = nullptr;
        // Existing children are reused by position: for 10 heads and 8 children, entries 0 to 7
        // are reused and 2 are created. For 6 heads, the loop at the end hides children 6 and 7.
        if (i < grid->childCount()) {
            plat::Node& child = grid->child(i);
            entry = child.getComponent<Sol_Prop_Head_Information>();
            if (!entry) entry = &child.addComponent<Sol_Prop_Head_Information>();
            entry->InitializeUI();
            child.setActive(true);
        } else {
            entry =
                Sol_Prop_Head_Information::Initialization(kEntryAsset, grid, false, true, true, "", false);
        }
        // Only the creating branch can give null, and by then i has passed the last child, so no
        // surplus children are left to hide.
        if (!entry) return;  // no template: the entries so far stay usable
        entry->InitData(heads[i]->Id, SortingOrder);
        // Assigned rather than added, so a reused entry still has a single handler.
        entry->HandleClick = [this](Sol_Prop_Head_Information& clicked) { OnHeadClick(clicked); };
        _headList.push_back(entry);
        entry->SelectProp(entry->PropId == current);
    }
    // Entries left from a longer list are not this visit's.
    for (std::size_t i = heads.size(); i < grid->childCount(); ++i) grid->child(i).setActive(false);
}

void Page_EditInformation::OnHeadClick(Sol_Prop_Head_Information& entry) {
    // A locked head only gets a toast: the selection, the red dots and the current head stay as
    // they are.
    if (!entry.IsPropUnlock) {
        const ConfigHead* row = ConfigUtil::ConfigHeadData().Find(entry.PropId);
        if (!row) {
            LogUtil::LogError("Page_EditInformation: no head row " + LogUtil::ShortText(entry.PropId, 60));
            return;
        }
        // The level text names the level before the unlocking one: LevelUnlock 21 shows 20. The
        // event head has its own text without a number.
        profile::ShowCenterToast(row->EventUnlock == kEventHeadChristmas
                                     ? profile::Localized("setting_picture2")
                                     : profile::Localized("setting_picture1", {row->LevelUnlock - 1}));
        return;
    }
    for (Sol_Prop_Head_Information* other : _headList)
        if (other != &entry) other->SelectProp(false);
    if (plat::Node* dot = entry.RedDot()) {
        // An id is noted only while its dot is showing and only once, so clicking the same head
        // again adds nothing.
        if (dot->activeSelf() &&
            std::find(_selectedHeadId.begin(), _selectedHeadId.end(), entry.PropId) == _selectedHeadId.end())
            _selectedHeadId.push_back(entry.PropId);
        dot->setActive(false);
    }
    if (UserDataManager* user = UserDataManager::instance()) user->ChooseHead(entry.PropId);
}

void Page_EditInformation::OnOKBtnClick() {
    // The entries can be used without a null check, because LoadHeadList returns before it would
    // store a null. If none is selected, the current head is left alone.
    const auto selected = std::find_if(_headList.begin(), _headList.end(),
                                       [](const Sol_Prop_Head_Information* e) { return e->Selected; });
    if (selected != _headList.end())
        if (UserDataManager* user = UserDataManager::instance()) user->ChooseHead((*selected)->PropId);
    SaveHeadFirstGetState();
    // Goes straight to the base, as the override here would only call the save a second time.
    MyUIBase::OnCloseBtnClick();
}

void Page_EditInformation::OnCloseBtnClick() {
    SaveHeadFirstGetState();
    MyUIBase::OnCloseBtnClick();
}

void Page_EditInformation::OnEditNameBtnClick() {
    profile::OpenPage("Page_EditName");
}

void Page_EditInformation::SaveHeadFirstGetState() {
    // With nothing seen there is nothing to write; clearing the list below makes a repeated call
    // harmless.
    if (_selectedHeadId.empty()) return;
    if (UserDataManager* user = UserDataManager::instance())
        user->SetPropFirstGetState(_selectedHeadId, false);
    _selectedHeadId.clear();
}

}  // namespace m3

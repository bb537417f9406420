/*
 * Takes a typed name through change, end-edit and OK handlers that share _inputValue, then stores
 * it and closes the page. The change handler keeps the last acceptable text, the end-edit handler
 * takes whatever the field then holds, and the OK handler cleans and checks the result again
 * before storing it. Both ways out, a stored name and a permitted dismissal, meet in
 * CloseThenCallBack, so the opener's callback is run for either.
 */
#include "team/pages/Page_TeamCreateName.h"

#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"
#include "team/state/DirtyWordsManager.h"

#include "data/UserDataManager.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <any>
#include <cctype>

namespace m3::team {

Page_TeamCreateName::Page_TeamCreateName() {
    IsShowShade = true;
    IsHandleShadeClick = true;  // the shade tap is refused in HandleOnShadeClick while must-create
    DeclareView("Tran_Center", "SafePanel/Tran_Center", Tran_Center);
    DeclareView("Ipt_CreateName", "SafePanel/Tran_Center/Input/Ipt_CreateName", Ipt_CreateName);
    DeclareView("Txt_LastUserName", "SafePanel/Tran_Center/Input/Ipt_CreateName/Txt_Placeholder",
                Txt_LastUserName);
    DeclareView("Btn_Close", "SafePanel/Tran_Center/Btn_Close", Btn_Close);
    DeclareView("Btn_OkBtn", "SafePanel/Tran_Center/Btn_OkBtn", Btn_OkBtn);
    DeclareView("Tran_OkBtnGreen", "SafePanel/Tran_Center/Btn_OkBtn/Tran_OkBtnGreen", Tran_OkBtnGreen);
    DeclareView("Tran_OkBtnGray", "SafePanel/Tran_Center/Btn_OkBtn/Tran_OkBtnGray", Tran_OkBtnGray);
}

void Page_TeamCreateName::OnLoadedUIObj() {
    if (plat::InputField* field = Ipt_CreateName.get()) {
        field->onValueChanged().add(plat::Delegate<std::string>::bind(
            *this, "Ipt_CreateName.changed", [this](std::string value) { OnCreateNameValueChanged(value); }));
        field->onEndEdit().add(plat::Delegate<std::string>::bind(
            *this, "Ipt_CreateName.ended", [this](std::string value) { OnCreateNameEndEdit(value); }));
    }
    BindClick(Btn_OkBtn, *this, &Page_TeamCreateName::OnOkBtnClick);
    // Bound through the base class's virtual method, so the call lands in this page's override and
    // its must-create check.
    BindClick(Btn_Close, static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick);
    if (plat::Text* placeholder = Txt_LastUserName.get())
        DisplayExtensions::SetStr(*placeholder, "team_title_name");
}

void Page_TeamCreateName::InitData(const ui::WindowArgs& args) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The argument
    // must be exactly a bool: an int 1 is ignored and the page stays dismissible.
    if (!args.empty())
        if (const bool* must = std::any_cast<bool>(&args[0])) _isMustCreate = *must;
    if (plat::Node* close = Btn_Close.get()) close->setActive(!_isMustCreate);
    // Must hold a std::function<void()> itself; a bare lambda in the argument has another type and
    // would be ignored.
    if (args.size() > 1)
        if (const auto* callBack = std::any_cast<std::function<void()>>(&args[1])) _callBack = *callBack;
    CheckOkBtnState();
}

// Swaps the look only: the click stays bound while gray is shown, so OnOkBtnClick has to check the
// name for itself.
void Page_TeamCreateName::CheckOkBtnState() {
    if (plat::Node* green = Tran_OkBtnGreen.get()) green->setActive(!_inputValue.empty());
    if (plat::Node* gray = Tran_OkBtnGray.get()) gray->setActive(_inputValue.empty());
}

void Page_TeamCreateName::Toast(const std::string& key) {
    GameManager* game = GameManager::instance();
    LocalizeHandler* localize = game ? game->Localize() : nullptr;
    const std::string text = localize ? localize->GetLocalizeValue(key, {kShortestName}) : key;
    TeamRowLooks::FloatTip(text, Btn_OkBtn.get(), "Page_TeamCreateName");
}

void Page_TeamCreateName::ClearInput() {
    _inputValue.clear();
    // Set without notifying, or the empty text would come back through OnCreateNameValueChanged as
    // a new edit.
    if (plat::InputField* field = Ipt_CreateName.get()) field->setTextWithoutNotify("");
}

void Page_TeamCreateName::OnCreateNameValueChanged(const std::string& value) {
    // An emptied field counts as invalid too.
    if (DirtyWordsManager::IsEmojiAndLine(value) || DirtyWordsManager::IsRareWord(value)) {
        Toast("team_name_tips2");
        ClearInput();
        return;
    }
    const std::string clean = DirtyWordsManager::ClearRareWordR(DirtyWordsManager::ClearEmojiAndLine(value));
    // Measured on the cleaned text: 16 units are accepted, 17 put the previous value back into the
    // field and leave _inputValue as it was.
    if (Util::StrLength(clean) > kNameUnits) {
        if (plat::InputField* field = Ipt_CreateName.get()) field->setText(_inputValue);
        return;
    }
    _inputValue = clean;
}

void Page_TeamCreateName::OnCreateNameEndEdit(const std::string&) {
    // Takes the field's text as it stands, without the clean-up, so OnOkBtnClick repeats that.
    if (const plat::InputField* field = Ipt_CreateName.get()) _inputValue = field->text();
    CheckOkBtnState();
}

void Page_TeamCreateName::OnOkBtnClick() {
    _inputValue = DirtyWordsManager::ClearRareWordR(DirtyWordsManager::ClearEmojiAndLine(_inputValue));
    // Catches an empty string too, since all_of is true over no elements, and a run of spaces long
    // enough to pass the length check below. The unsigned char matters for non-ASCII names:
    // isspace is undefined for most negative values.
    const bool blank = std::all_of(_inputValue.begin(), _inputValue.end(),
                                   [](unsigned char c) { return std::isspace(c) != 0; });
    if (blank) {
        Toast("team_name_tips1");
        return;
    }
    // Three units are refused, four go on. The field is emptied here, while the blank case above
    // leaves it alone.
    if (Util::StrLength(_inputValue) < kShortestName) {
        Toast("team_name_tips1");
        ClearInput();
        return;
    }
    const DirtyWordsManager* words = DirtyWordsManager::instance();
    if (words && words->IsForbidden(_inputValue)) {
        Toast("team_name_tips2");
        ClearInput();
        return;
    }
    // Stored before closing, so the callback runs with the new name already handed over.
    if (UserDataManager* user = UserDataManager::instance()) user->SetUserName(_inputValue);
    CloseThenCallBack();
}

void Page_TeamCreateName::CloseThenCallBack() {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows) return;
    // The page is gone when its close completes: the callback is held by the handler's delegate.
    ReturnBack(1,
               plat::Delegate<>::bind(*windows, "Page_TeamCreateName.closed",
                                      [callBack = _callBack] {
                                          // An empty std::function throws when called, and the
                                          // callback argument is optional.
                                          if (callBack) callBack();
                                      }),
               true, false, nullptr);
}

// Dismissing stores no name but still runs the callback, so the opener cannot take the callback as
// proof of a new name.
void Page_TeamCreateName::OnCloseBtnClick() {
    if (!_isMustCreate) CloseThenCallBack();
}

void Page_TeamCreateName::HandleOnShadeClick() {
    if (!_isMustCreate) CloseThenCallBack();
}

}  // namespace m3::team

/*
 * Edits the player name, with _inputValue as the state that the field's events and the OK button
 * share. Each change passes through name_rules::OnTyped, which may send a corrected text back into
 * the field and so cause a further change event. OK cleans the value once more, judges it, and
 * then stores it, shows a toast or just closes.
 */
#include "pages/profile/Page_EditName.h"

#include "pages/profile/NameRules.h"
#include "pages/profile/ProfileSupport.h"
#include "team/state/DirtyWordsManager.h"

#include "data/UserData.h"
#include "data/UserDataManager.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace m3 {

Page_EditName::Page_EditName() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsHandleShadeClick = false;
    DeclareView("Ipt_CreateName", "SafePanel/Center/Input/Ipt_CreateName", Ipt_CreateName);
    DeclareView("Txt_LastUserName", "SafePanel/Center/Input/Ipt_CreateName/Txt_LastUserName",
                Txt_LastUserName);
    DeclareView("Btn_Ok", "SafePanel/Btn_Ok", Btn_Ok);
    DeclareView("Btn_Close", "SafePanel/Btn_Close", Btn_Close);
}

void Page_EditName::OnLoadedUIObj() {
    if (_bound) return;
    _bound = true;
    if (plat::Button* ok = Btn_Ok.get())
        ok->onClick().add(plat::Delegate<>::bind(*this, &Page_EditName::OnOkBtnClick));
    if (plat::Button* close = Btn_Close.get())
        close->onClick().add(plat::Delegate<>::bind(*this, &Page_EditName::OnCloseBtnClick));
    if (plat::InputField* field = Ipt_CreateName.get()) {
        field->onValueChanged().add(plat::Delegate<std::string>::bind(
            *this, "Ipt_CreateName.changed", [this](std::string value) { OnCreateNameValueChanged(value); }));
        field->onEndEdit().add(plat::Delegate<std::string>::bind(
            *this, "Ipt_CreateName.ended", [this](std::string value) { OnCreateNameEndEdit(value); }));
    }
}

void Page_EditName::InitData(const ui::WindowArgs&) {
    LoadUserName();
}

void Page_EditName::LoadUserName() {
    UserDataManager* user = UserDataManager::instance();
    // UserName is optional; an unset name is shown as empty text here, not as the default name
    // that the profile page shows.
    const std::optional<std::string>* name = user ? &user->GetUserData().UserName : nullptr;
    profile::SetPlainText(Txt_LastUserName.get(), name && name->has_value() ? **name : std::string());
}

void Page_EditName::OnAllComeInAnimationComplete() {
    // Selecting here rather than in InitData gives the field the focus only once the opening
    // animations are over.
    if (plat::InputField* field = Ipt_CreateName.get()) field->select();
}

void Page_EditName::OnCreateNameValueChanged(const std::string& value) {
    name_rules::Typed typed = name_rules::OnTyped(value, _inputValue);
    // Must happen before setText below: the nested change event runs this method again and reads
    // _inputValue. If "Anna" is accepted and a line break is added, the field is set back to
    // "Anna", and the nested call accepts that.
    _inputValue = std::move(typed.accepted);
    if (typed.badCharacterToast) profile::ShowCenterToast(profile::Localized(name_rules::kBadWordKey));
    // The field reports its new text again, which the rules then take as typed.
    if (typed.fieldText)
        if (plat::InputField* field = Ipt_CreateName.get()) field->setText(*typed.fieldText);
}

void Page_EditName::OnCreateNameEndEdit(const std::string& value) {
    // The final text is taken raw, without OnTyped, so _inputValue can hold uncleaned text from
    // here on.
    _inputValue = value;
}

void Page_EditName::OnOkBtnClick() {
    // Judge expects cleaned text, and the cleaned form is also the one that gets stored. After a
    // toast _inputValue keeps this form while the field's text is not touched.
    _inputValue = name_rules::Clean(_inputValue);
    const team::DirtyWordsManager* words = team::DirtyWordsManager::instance();
    switch (name_rules::Judge(_inputValue, words ? &words->Words() : nullptr)) {
        case name_rules::Verdict::GoBack: OnCloseBtnClick(); return;
        case name_rules::Verdict::TooShort:
            // The minimum is passed into the text, so the toast follows kMinUnits and shows 4.
            profile::ShowCenterToast(
                profile::Localized(name_rules::kTooShortKey, {std::to_string(name_rules::kMinUnits)}));
            return;
        case name_rules::Verdict::Forbidden:
            profile::ShowCenterToast(profile::Localized(name_rules::kBadWordKey));
            return;
        case name_rules::Verdict::Store:
            // Stored before closing, so that the profile page already reads the new name when it
            // gets the focus back.
            if (UserDataManager* user = UserDataManager::instance()) user->SetUserName(_inputValue);
            OnCloseBtnClick();
            return;
    }
}

}  // namespace m3

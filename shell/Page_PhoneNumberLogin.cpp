/*
 * Runs a two-step log-in on one page: _pageState picks the number or the code panel, and
 * FreshState redraws the page from it. A code request that succeeds moves the page to the code
 * panel; a full code starts the log-in request, whose success goes to the opener's HandleSuccess.
 * _codePending and _loginPending keep a second request from starting while one is open. Answers
 * may come after the page is released, so each checks the _alive flag it was started with before
 * touching the page.
 */
#include "shell/Page_PhoneNumberLogin.h"

#include "shell/PageHelpers.h"

#include "device/CustomTimer.h"
#include "ui/effects/TextColorHelper.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/app/GameManager.h"
#include "core/storage/SettingsKeys.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/scene/Node.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>

namespace m3 {

namespace {

// Borrowed and null until Install is called, so each use in this file checks it first.
PhoneNumberLoginServices* g_phoneServices = nullptr;

// An empty text counts as blank too, since all_of holds for an empty range. The cast is needed
// because isspace is undefined for negative char values, which bytes above 127 can be.
bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Falls back to the key itself when the game or its localisation is not there, so a toast still
// shows some text.
std::string localized(const char* key) {
    GameManager* game = GameManager::instance();
    return game && game->Localize() ? game->Localize()->GetLocalizeValue(key, {}) : std::string(key);
}

constexpr const char* kPath = "SafePanel/Frame/Img_FrameBg";

// Builds a view path below the frame: "Btn_Close" gives "SafePanel/Frame/Img_FrameBg/Btn_Close".
std::string at(const char* rest) {
    return std::string(kPath) + "/" + rest;
}

}  // namespace

void PhoneNumberLoginServices::Install(PhoneNumberLoginServices* services) {
    g_phoneServices = services;
}

PhoneNumberLoginServices* PhoneNumberLoginServices::Current() {
    return g_phoneServices;
}

Page_PhoneNumberLogin::Page_PhoneNumberLogin() {
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Img_FrameBg", kPath, Img_FrameBg);
    DeclareView("Img_Frame", at("Img_Frame"), Img_Frame);
    DeclareView("Btn_Close", at("Btn_Close"), Btn_Close);
    DeclareView("Tran_Phone", at("Tran_Phone"), Tran_Phone);
    DeclareView("Txt_PhoneNumberErrorTips", at("Tran_Phone/Txt_PhoneNumberErrorTips"),
                Txt_PhoneNumberErrorTips);
    DeclareView("Ipt_PhoneNumber", at("Tran_Phone/Ipt_PhoneNumber"), Ipt_PhoneNumber);
    DeclareView("Btn_PhoneGreen", at("Tran_Phone/Btn_PhoneGreen"), Btn_PhoneGreen);
    DeclareView("Btn_PhoneGray", at("Tran_Phone/Btn_PhoneGray"), Btn_PhoneGray);
    DeclareView("Tran_Code", at("Tran_Code"), Tran_Code);
    DeclareView("Txt_CodeErrorTips", at("Tran_Code/Txt_CodeErrorTips"), Txt_CodeErrorTips);
    DeclareView("Ipt_Code", at("Tran_Code/Ipt_Code"), Ipt_Code);
    DeclareView("Tran_CodeTxtPar", at("Tran_Code/Tran_CodeTxtPar"), Tran_CodeTxtPar);
    DeclareView("Tran_CodeSend", at("Tran_Code/Tran_CodeSend"), Tran_CodeSend);
    DeclareView("Btn_CodeSendGreen", at("Tran_Code/Tran_CodeSend/Btn_CodeSendGreen"), Btn_CodeSendGreen);
    DeclareView("Btn_CodeSendGray", at("Tran_Code/Tran_CodeSend/Btn_CodeSendGray"), Btn_CodeSendGray);
    DeclareView("Tran_CodeResend", at("Tran_Code/Tran_CodeResend"), Tran_CodeResend);
    DeclareView("Btn_CodeResendGreen", at("Tran_Code/Tran_CodeResend/Btn_CodeResendGreen"),
                Btn_CodeResendGreen);
    DeclareView("Btn_CodeResendGray", at("Tran_Code/Tran_CodeResend/Btn_CodeResendGray"), Btn_CodeResendGray);
    DeclareView("Txt_ResendTime", at("Tran_Code/Tran_CodeResend/Btn_CodeResendGray/Txt_ResendTime"),
                Txt_ResendTime);
}

void Page_PhoneNumberLogin::OnAutoLoadedUIObj() {
    BindClick(Btn_Close, *this, &Page_PhoneNumberLogin::OnCloseBtnClick);
    BindClick(Btn_PhoneGreen, *this, &Page_PhoneNumberLogin::OnPhoneGreenBtnClick);
    // Resending is the same request with the number already stored, so both buttons share one
    // handler.
    BindClick(Btn_CodeResendGreen, *this, &Page_PhoneNumberLogin::OnPhoneGreenBtnClick);
    if (Ipt_PhoneNumber.alive()) {
        Ipt_PhoneNumber->onValueChanged().add(plat::Delegate<std::string>::bind(
            *this, "Page_PhoneNumberLogin.OnPhoneNumberValueChanged",
            [this](std::string value) { OnPhoneNumberValueChanged(value); }));
        Ipt_PhoneNumber->onEndEdit().add(
            plat::Delegate<std::string>::bind(*this, "Page_PhoneNumberLogin.OnPhoneNumberEndEdit",
                                              [this](std::string value) { OnPhoneNumberEndEdit(value); }));
    }
    if (Ipt_Code.alive())
        Ipt_Code->onValueChanged().add(
            plat::Delegate<std::string>::bind(*this, "Page_PhoneNumberLogin.OnCodeValueChanged",
                                              [this](std::string value) { OnCodeValueChanged(value); }));
    // Emptied first, so that loading the views again does not list the boxes twice.
    _codeTxts.clear();
    if (Tran_CodeTxtPar.alive()) {
        const std::size_t count = Tran_CodeTxtPar->childCount();
        for (std::size_t i = 0; i < count; ++i) {
            plat::Node& box = Tran_CodeTxtPar->child(i);
            // Boxes beyond the code length are hidden: of eight children, those at index 6 and 7
            // are switched off and never join _codeTxts.
            if (i >= static_cast<std::size_t>(CODE_LENGTH)) {
                box.setActive(false);
                continue;
            }
            box.setActive(true);
            plat::Text* text = box.childCount() > 0 ? box.child(0).getComponent<plat::Text>() : nullptr;
            if (text != nullptr) {
                text->setText({});
                _codeTxts.emplace_back(*text);
            }
        }
    }
    // The code panel is reached only after a code was requested successfully, so it offers the
    // resend buttons and not the first-send ones.
    SetActive(Tran_CodeSend, false);
    SetActive(Tran_CodeResend, true);
    if (Ipt_PhoneNumber.alive()) DisplayExtensions::SetCurrentFont(Ipt_PhoneNumber->textComponent());
    if (Ipt_Code.alive()) DisplayExtensions::SetCurrentFont(Ipt_Code->textComponent());
}

void Page_PhoneNumberLogin::InitData(const ui::WindowArgs& args) {
    // Dropped before the cast, so that a missing or wrongly typed argument leaves no data from an
    // earlier opening. The log-in success path checks for null.
    _data.reset();
    if (!args.empty())
        if (const auto* data = std::any_cast<std::shared_ptr<PagePhoneNumberLoginData>>(&args[0]))
            _data = *data;
    _pageState = EPagePhoneNumberLoginState::PhoneNumber;
    FreshState();
}

void Page_PhoneNumberLogin::OnRelease() {
    *_alive = false;
    // Requests still open hold a weak pointer to the old flag, which is now false or gone, so
    // their answers return at once. The new flag serves requests made if this page object is
    // opened again.
    _alive = std::make_shared<bool>(true);
    // The dropped answers can no longer clear these, and a flag left true would block later
    // requests.
    _codePending = _loginPending = false;
    if (PhoneNumberLoginServices* services = PhoneNumberLoginServices::Current())
        if (CustomTimer* countdowns = services->Countdowns())
            countdowns->RemoveTimerListerner(kCountdown, kListenerKey);
    _codeTxts.clear();
}

// Hides both panels, then shows the one _pageState names with its error tip off. Code that wants
// an error tip visible must therefore switch it on after this call.
void Page_PhoneNumberLogin::FreshState() {
    SetActive(Tran_Phone, false);
    SetActive(Tran_Code, false);
    if (_pageState == EPagePhoneNumberLoginState::Code) {
        SetActive(Tran_Code, true);
        SetActive(Txt_CodeErrorTips, false);
        CheckCodeSendTime();
        return;
    }
    SetActive(Tran_Phone, true);
    SetActive(Txt_PhoneNumberErrorTips, false);
    CheckPhoneNumberLength();
}

void Page_PhoneNumberLogin::ShowSendButton(const plat::Ref<plat::Node>& green,
                                           const plat::Ref<plat::Node>& gray, bool ready) {
    SetActive(green, ready);
    SetActive(gray, !ready);
}

// Ready needs exactly the full length and no open code request, so pressing the button turns it
// grey until the answer comes.
void Page_PhoneNumberLogin::CheckPhoneNumberLength() {
    ShowSendButton(Btn_PhoneGreen, Btn_PhoneGray,
                   !_codePending && Util::StrLength(_phoneNumber) == PHONE_NUMBER_LENGTH);
}

void Page_PhoneNumberLogin::OnPhoneNumberValueChanged(const std::string& value) {
    if (Util::StrLength(value) > PHONE_NUMBER_LENGTH) {
        // A text that is too long is refused whole, and the field goes back to the last accepted
        // number. The silent setter keeps this from calling the handler again.
        if (Ipt_PhoneNumber.alive()) Ipt_PhoneNumber->setTextWithoutNotify(_phoneNumber);
    } else {
        _phoneNumber = value;
    }
    SetActive(Txt_PhoneNumberErrorTips, false);
}

void Page_PhoneNumberLogin::OnPhoneNumberEndEdit(const std::string& value) {
    // The field's own text is preferred, as the value handler may have put an earlier number back;
    // the passed value serves only when the field is gone.
    _phoneNumber = Ipt_PhoneNumber.alive() ? Ipt_PhoneNumber->text() : value;
    // Eleven spaces would pass the length check, so blank text is turned away before it.
    if (!_phoneNumber.empty() && !blank(_phoneNumber)) {
        CheckPhoneNumberLength();
        return;
    }
    ShowSendButton(Btn_PhoneGreen, Btn_PhoneGray, false);
}

void Page_PhoneNumberLogin::RestartCountdown() {
    PhoneNumberLoginServices* services = PhoneNumberLoginServices::Current();
    if (CustomTimer* countdowns = services ? services->Countdowns() : nullptr)
        countdowns->SetTimerListener(kCountdown, kWaitSeconds);
}

void Page_PhoneNumberLogin::Toast(const char* key) {
    ui::FloatTipsData tip;
    tip.Dir = ui::EFloatTipsDirType::Up;
    tip.Content = localized(key);
    if (ui::Permanent_FloatTips* tips = ui::Permanent_FloatTips::instance()) tips->ShowFloatTips(tip);
}

void Page_PhoneNumberLogin::OnPhoneGreenBtnClick() {
    PhoneNumberLoginServices* services = PhoneNumberLoginServices::Current();
    if (_codePending || services == nullptr) return;
    // Set before FreshState, which reads it to grey out the button of the panel now showing.
    _codePending = true;
    FreshState();
    const std::weak_ptr<bool> alive = _alive;
    services->RequestCode(
        _phoneNumber,
        [this, alive] {
            const auto held = alive.lock();
            if (!held || !*held) return;
            _codePending = false;
            // The countdown must be running before FreshState draws the code panel, or
            // CheckCodeSendTime would find no wait and offer the resend at once.
            RestartCountdown();
            _pageState = EPagePhoneNumberLoginState::Code;
            FreshState();
        },
        [this, alive](std::int32_t status) {
            const auto held = alive.lock();
            if (!held || !*held) return;
            _codePending = false;
            // Has to come before the switch: it hides the number's error tip, which status 3 then
            // shows.
            FreshState();
            switch (status) {
                case 3:
                    SetActive(Txt_PhoneNumberErrorTips, true);
                    Toast("fangchenmi_021");
                    break;
                case 2: Toast("fangchenmi_037"); break;
                case 1:
                    // This status starts the wait although the request failed, and the resend
                    // buttons are redrawn to match. The page stays on its present panel.
                    RestartCountdown();
                    CheckCodeSendTime();
                    Toast("fangchenmi_038");
                    break;
                default: Toast("fangchenmi_036"); break;
            }
        });
}

// Resending is open when less than one second is left and no code request is pending: 1 still
// waits, 0 does not. Without a countdown service there is no wait at all.
void Page_PhoneNumberLogin::CheckCodeSendTime() {
    PhoneNumberLoginServices* services = PhoneNumberLoginServices::Current();
    CustomTimer* countdowns = services ? services->Countdowns() : nullptr;
    const bool waiting = countdowns != nullptr && countdowns->GetLeftTime(kCountdown) >= 1;
    if (waiting) LoadLeftTimeInfo();
    ShowSendButton(Btn_CodeResendGreen, Btn_CodeResendGray, !waiting && !_codePending);
}

void Page_PhoneNumberLogin::LoadLeftTimeInfo() {
    PhoneNumberLoginServices* services = PhoneNumberLoginServices::Current();
    CustomTimer* countdowns = services ? services->Countdowns() : nullptr;
    if (countdowns == nullptr) return;
    // Written at once, so the label does not show an old value until the countdown next reports.
    if (Txt_ResendTime.alive())
        Txt_ResendTime->setText(std::to_string(countdowns->GetLeftTime(kCountdown)) + "s");
    countdowns->AddListenerToExistTimer(
        kCountdown, kListenerKey,
        plat::Delegate<std::int64_t>::bind(*this, "Page_PhoneNumberLogin.OnLeftTime",
                                           [this](std::int64_t left) {
                                               if (Txt_ResendTime.alive())
                                                   Txt_ResendTime->setText(std::to_string(left) + "s");
                                           }),
        plat::Delegate<>::bind(*this, "Page_PhoneNumberLogin.OnWaitOver", [this] { CheckCodeSendTime(); }));
}

void Page_PhoneNumberLogin::SetCodeTxtColor(std::string_view color) {
    const plat::Color colour = TextColorHelper::GetColorByHtml(color);
    for (const plat::Ref<plat::Text>& text : _codeTxts)
        if (plat::Text* box = text.get()) box->setColor(colour);
}

// Spreads the code over the boxes, one byte each. With "427" the first three show 4, 2 and 7, and
// the other three are emptied and hidden.
void Page_PhoneNumberLogin::RefreshCodeTxt() {
    for (std::size_t i = 0; i < _codeTxts.size(); ++i) {
        plat::Text* text = _codeTxts[i].get();
        if (text == nullptr) continue;
        const bool has = i < _code.size();
        text->setText(has ? std::string(1, _code[i]) : std::string());
        text->node().setActive(has);
    }
}

void Page_PhoneNumberLogin::OnCodeValueChanged(const std::string& value) {
    // _code still holds the text from before this change. A failed log-in leaves it empty, so the
    // first character typed afterwards hides the error tip.
    if (_code.empty() || blank(_code)) SetActive(Txt_CodeErrorTips, false);
    if (Util::StrLength(value) > CODE_LENGTH) {
        if (Ipt_Code.alive()) Ipt_Code->setTextWithoutNotify(_code);
    } else {
        _code = value;
    }
    RefreshCodeTxt();
    PhoneNumberLoginServices* services = PhoneNumberLoginServices::Current();
    // Sends by itself once the code is six bytes long, with no button to press. While a log-in is
    // pending, further changes update the boxes but send nothing.
    if (_code.empty() || blank(_code) || static_cast<int>(_code.size()) != CODE_LENGTH ||
        services == nullptr || _loginPending)
        return;
    _loginPending = true;
    const std::weak_ptr<bool> alive = _alive;
    services->RequestLogin(
        _phoneNumber, _code,
        [this, alive](std::string id, std::string credential) {
            const auto held = alive.lock();
            if (!held || !*held) return;
            _loginPending = false;
            SDKLoginResult result;
            result.IsLogin = true;
            result.UserId = std::move(id);
            result.Token = std::move(credential);
            // The number is stored before the opener hears of the success, so its handler can
            // already rely on it.
            SettingsKeys::BindPhoneNumber(_phoneNumber);
            if (_data && _data->HandleSuccess) _data->HandleSuccess(result);
        },
        [this, alive](std::int32_t) {
            const auto held = alive.lock();
            if (!held || !*held) return;
            _loginPending = false;
            SetActive(Txt_CodeErrorTips, true);
            // The silent setter does not run OnCodeValueChanged, so _code and the boxes are
            // cleared by hand below.
            if (Ipt_Code.alive()) Ipt_Code->setTextWithoutNotify({});
            _code.clear();
            RefreshCodeTxt();
        });
}

}  // namespace m3

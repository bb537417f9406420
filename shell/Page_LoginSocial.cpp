/*
 * Lets the player log in with a social account or, on the China channel, log out of the bound one.
 * InitData reads the opener's arguments and the item spacing, then RefreshFrame shows the rows
 * that fit the channel and binding and sizes the frame to them. Log-in buttons go through
 * DoSocialLoginCheck to RunSocialLogin, which opens Page_SocialLoginResult with the outcome and,
 * on success, runs the opener's callback. Log-out buttons go through OnLogoutClick, which
 * refreshes the frame. _isAgree, toggled by the rule's check box, gates log-in while the rule row
 * is active.
 */
#include "shell/Page_LoginSocial.h"

#include "shell/LoginPageServices.h"
#include "shell/PageHelpers.h"

#include "data/UserDataManager.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cctype>
#include <string>

namespace m3 {

namespace {

// Does no bounds check: the caller makes sure that at + count stays within the text. The cast
// matters because isdigit is undefined for negative values other than EOF, which a plain char can
// hold for non-ASCII bytes.
bool AllDigits(const std::string& text, std::size_t at, std::size_t count) {
    for (std::size_t i = at; i < at + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

}  // namespace

Page_LoginSocial::Page_LoginSocial() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsHandleShadeClick = true;
    DeclareView("Img_Frame", "Img_Frame", Img_Frame);
    DeclareView("Btn_Close", "Img_Frame/Btn_Close", Btn_Close);
    DeclareView("Tran_Items", "Img_Frame/Tran_Items", Tran_Items);
    DeclareView("Txt_LoginGlobalTips", "Img_Frame/Tran_Items/Txt_LoginGlobalTips", Txt_LoginGlobalTips);
    DeclareView("Txt_LoginChinaTips", "Img_Frame/Tran_Items/Txt_LoginChinaTips", Txt_LoginChinaTips);
    DeclareView("Txt_LoginSocialTips", "Img_Frame/Tran_Items/Txt_LoginSocialTips", Txt_LoginSocialTips);
    DeclareView("Txt_LoginSocialName", "Img_Frame/Tran_Items/Txt_LoginSocialName", Txt_LoginSocialName);
    DeclareView("Btn_LoginFB", "Img_Frame/Tran_Items/Btn_LoginFB", Btn_LoginFB);
    DeclareView("Tran_FirstLoginFB", "Img_Frame/Tran_Items/Btn_LoginFB/Tran_FirstLoginFB", Tran_FirstLoginFB);
    DeclareView("Txt_Gold", "Img_Frame/Tran_Items/Btn_LoginFB/Tran_FirstLoginFB/Txt_Gold", Txt_Gold);
    DeclareView("Btn_LoginApple", "Img_Frame/Tran_Items/Btn_LoginApple", Btn_LoginApple);
    DeclareView("Btn_LoginPhoneNumber", "Img_Frame/Tran_Items/Btn_LoginPhoneNumber", Btn_LoginPhoneNumber);
    DeclareView("Btn_LoginWX", "Img_Frame/Tran_Items/Btn_LoginWX", Btn_LoginWX);
    DeclareView("Btn_LogoutApple", "Img_Frame/Tran_Items/Btn_LogoutApple", Btn_LogoutApple);
    DeclareView("Btn_LogoutWechat", "Img_Frame/Tran_Items/Btn_LogoutWechat", Btn_LogoutWechat);
    DeclareView("Btn_LogoutPhoneNumber", "Img_Frame/Tran_Items/Btn_LogoutPhoneNumber", Btn_LogoutPhoneNumber);
    DeclareView("Tran_LoginChinaRule", "Img_Frame/Tran_Items/Tran_LoginChinaRule", Tran_LoginChinaRule);
    DeclareView("Btn_LoginChinaRule", "Img_Frame/Tran_Items/Tran_LoginChinaRule/Btn_LoginChinaRule",
                Btn_LoginChinaRule);
    DeclareView("Img_LoginChinaRuleCheck",
                "Img_Frame/Tran_Items/Tran_LoginChinaRule/Btn_LoginChinaRule/Img_LoginChinaRuleCheck",
                Img_LoginChinaRuleCheck);
    DeclareView("Btn_ServiceClause", "Img_Frame/Tran_Items/Tran_LoginChinaRule/Btn_ServiceClause",
                Btn_ServiceClause);
    DeclareView("Btn_PrivacyPolicy", "Img_Frame/Tran_Items/Tran_LoginChinaRule/Btn_PrivacyPolicy",
                Btn_PrivacyPolicy);
}

void Page_LoginSocial::OnAutoLoadedUIObj() {
    // One row per account button; login chooses between starting a log-in and a log-out. A new
    // account button also has to join the hide list in RefreshFrame, and its type needs a number
    // in RecordOf if log-in clicks are to be counted.
    const struct {
        plat::Ref<plat::Node>* button;
        const char* key;
        ESocialType type;
        bool login;
    } rows[] = {
        {&Btn_LoginFB, "LoginFB", ESocialType::facebook, true},
        {&Btn_LoginApple, "LoginApple", ESocialType::apple, true},
        {&Btn_LoginWX, "LoginWX", ESocialType::wechat, true},
        {&Btn_LoginPhoneNumber, "LoginPhoneNumber", ESocialType::PhoneNumber, true},
        {&Btn_LogoutApple, "LogoutApple", ESocialType::apple, false},
        {&Btn_LogoutWechat, "LogoutWechat", ESocialType::wechat, false},
        {&Btn_LogoutPhoneNumber, "LogoutPhoneNumber", ESocialType::PhoneNumber, false},
    };
    for (const auto& row : rows) {
        // Copied out because rows dies when this method returns, while the closures below are kept
        // for later clicks.
        const ESocialType type = row.type;
        if (row.login) {
            BindClick(*row.button, *this, row.key, [this, type] { DoSocialLoginCheck(type); });
        } else {
            BindClick(*row.button, *this, row.key, [this, type] { OnLogoutClick(type); });
        }
    }
    BindClick(Btn_LoginChinaRule, *this, &Page_LoginSocial::OnAgreeBtnClick);
    BindClick(Btn_Close, *this, &Page_LoginSocial::OnCloseBtnClick);
    BindClick(Btn_ServiceClause, *this, "ServiceClause", [] {
        LogUtil::Log("OnServiceBtnClick!!!");
        CommonHelper::JumpToService();
    });
    BindClick(Btn_PrivacyPolicy, *this, "PrivacyPolicy", [] {
        LogUtil::Log("OnPrivacyBtnClick!!!");
        CommonHelper::JumpToPrivacy();
    });
}

void Page_LoginSocial::InitData(const ui::WindowArgs& args) {
    LoginArgs login = ReadLoginArgs(args);
    _handleSuccess = std::move(login.onSuccess);
    _needLogin = login.needLogin;
    // A third argument of true makes a log-out also close the page. Page_Login passes two
    // arguments, so this is false from there. The pointer form of any_cast gives null for another
    // type instead of throwing.
    _fromSetting = args.size() > 2 && std::any_cast<bool>(&args[2]) && *std::any_cast<bool>(&args[2]);
    // The gold line shows only while the award is still to be had.
    const UserDataManager* user = UserDataManager::instance();
    const bool award = user && user->IsHaveSocialBindAward();
    SetActive(Tran_FirstLoginFB, award);
    if (award && Txt_Gold.alive())
        DisplayExtensions::SetSimpleStr(
            *Txt_Gold, "+" + std::to_string(LoginPageServices::GlobalInt("FirstBindFBGoldCount")));
    // Read before RefreshFrame, because ShowItem adds _itemDis to the frame height for each item
    // shown.
    if (const auto* list =
            Tran_Items.alive() ? Tran_Items->getComponent<plat::VerticalLayoutGroup>() : nullptr)
        _itemDis = list->spacing;
    RefreshFrame();
    if (Img_LoginChinaRuleCheck.alive()) Img_LoginChinaRuleCheck->node().setActive(_isAgree);
}

// Activates one item and adds its share of the frame: an item 120 high with _itemDis 20 adds 140.
// A null item adds nothing; an item without a RectTransform still adds the gap.
void Page_LoginSocial::ShowItem(plat::Node* item, float& height) {
    if (!item) return;
    item->setActive(true);
    const plat::RectTransform* rect = item->getComponent<plat::RectTransform>();
    height += (rect ? rect->sizeDelta().y : 0.0f) + _itemDis;
}

void Page_LoginSocial::SetSpacing(float spacing) {
    if (auto* list = Tran_Items.alive() ? Tran_Items->getComponent<plat::VerticalLayoutGroup>() : nullptr)
        list->spacing = spacing;
}

// Hides the optional rows first, then shows those for the channel, so it can run again after a
// log-out. The height starts at BASE_HEIGHT and grows with each ShowItem; a channel that matches
// neither branch keeps BASE_HEIGHT.
void Page_LoginSocial::RefreshFrame() {
    for (plat::Text* text : {Txt_LoginGlobalTips.get(), Txt_LoginChinaTips.get(), Txt_LoginSocialTips.get(),
                             Txt_LoginSocialName.get()})
        if (text) text->node().setActive(false);
    for (const plat::Ref<plat::Node>* button :
         {&Btn_LoginFB, &Btn_LoginApple, &Btn_LoginPhoneNumber, &Btn_LoginWX, &Btn_LogoutApple,
          &Btn_LogoutWechat, &Btn_LogoutPhoneNumber, &Tran_LoginChinaRule})
        SetActive(*button, false);
    LoginPageServices& sdk = LoginPageServices::Current();
    const bool apple = sdk.IsAppleAllowed();
    float height = BASE_HEIGHT;
    const EChannelType channel = LoginPageServices::ChannelType();
    if (channel == EChannelType::VRDA || channel == EChannelType::Amazon) {
        ShowItem(Txt_LoginGlobalTips.alive() ? &Txt_LoginGlobalTips->node() : nullptr, height);
        ShowItem(Btn_LoginFB.get(), height);
        if (apple) ShowItem(Btn_LoginApple.get(), height);
    } else if (channel == EChannelType::China) {
        const ESocialType bound = MemoryHelper::GetSocialType();
        if (bound != ESocialType::none) {
            SetSpacing(SPACING_BOUND);
            ShowItem(Txt_LoginSocialTips.alive() ? &Txt_LoginSocialTips->node() : nullptr, height);
            ShowItem(Txt_LoginSocialName.alive() ? &Txt_LoginSocialName->node() : nullptr, height);
            RefreshSocialInfo(bound);
            if (bound == ESocialType::PhoneNumber) ShowItem(Btn_LogoutPhoneNumber.get(), height);
            if (bound == ESocialType::wechat) ShowItem(Btn_LogoutWechat.get(), height);
            if (bound == ESocialType::apple) ShowItem(Btn_LogoutApple.get(), height);
        } else {
            SetSpacing(SPACING_UNBOUND);
            ShowItem(Btn_LoginPhoneNumber.get(), height);
            // The rule row is shown in this branch alone, and DoSocialLoginCheck asks for consent
            // just while it is active. VRDA and Amazon don't show it, so log-ins there need no
            // tick.
            ShowItem(Tran_LoginChinaRule.get(), height);
            if (apple) ShowItem(Btn_LoginApple.get(), height);
            if (sdk.IsWXLoginEnabled()) ShowItem(Btn_LoginWX.get(), height);
        }
    }
    frameHeight_ = height;
    if (Img_Frame.alive()) {
        if (plat::RectTransform* rect = Img_Frame->node().getComponent<plat::RectTransform>())
            rect->setSizeDelta({FRAME_WIDTH, height});
        // The frame's y is half its height, so a frame 900 high sits at 450 and the position
        // follows when rows come or go.
        SetLocalPosition(Img_Frame->node(), {0.0f, height * 0.5f, 0.0f});
    }
}

// Scans from the left and masks each block of 11 digits, keeping its first 3 and last 4:
// 12345678901 becomes 123****8901. Anything else is copied as it is, including shorter digit runs;
// 13 digits in a row give one masked block and then the last 2 unchanged.
std::string Page_LoginSocial::MaskPhoneNumber(const std::string& number) {
    std::string out;
    std::size_t i = 0;
    while (i < number.size()) {
        // The length test comes first, so AllDigits doesn't read past the end.
        if (i + 11 <= number.size() && AllDigits(number, i, 11)) {
            out += number.substr(i, 3) + "****" + number.substr(i + 7, 4);
            i += 11;
        } else {
            out += number[i++];
        }
    }
    return out;
}

// The caption is given as a text key and the account as ready text; a phone number is masked
// before it is shown. Types without a case leave both texts as they were.
void Page_LoginSocial::RefreshSocialInfo(ESocialType type) {
    std::string key;
    std::string name;
    switch (type) {
        case ESocialType::apple:
            key = "login_ios_text";
            name = MemoryHelper::GetSocialId();
            break;
        case ESocialType::wechat:
            key = "login_wechat_text";
            name = MemoryHelper::GetWXNickName().value_or("");
            break;
        case ESocialType::PhoneNumber:
            key = "login_handset_text";
            name = MaskPhoneNumber(MemoryHelper::GetPhoneNumber().value_or(""));
            break;
        default: return;
    }
    if (Txt_LoginSocialTips.alive()) DisplayExtensions::SetStr(*Txt_LoginSocialTips, key);
    if (Txt_LoginSocialName.alive()) DisplayExtensions::SetSimpleStr(*Txt_LoginSocialName, name);
}

// 0 means the type has no number; RunSocialLogin then records nothing.
std::int32_t Page_LoginSocial::RecordOf(ESocialType type) {
    switch (type) {
        case ESocialType::facebook: return 124;
        case ESocialType::apple: return 125;
        case ESocialType::wechat: return 126;
        case ESocialType::PhoneNumber: return 127;
        default: return 0;
    }
}

void Page_LoginSocial::DoSocialLoginCheck(ESocialType type) {
    // activeSelf reads the row's own flag, which RefreshFrame sets. With the row active and the
    // box unticked, the player gets a tip and no log-in starts; with the row hidden, _isAgree is
    // not looked at.
    if (Tran_LoginChinaRule.alive() && Tran_LoginChinaRule->activeSelf() && !_isAgree) {
        ui::FloatTipsData tip;
        if (GameManager* game = GameManager::instance(); game && game->Localize())
            tip.Content = game->Localize()->GetLocalizeValue("fangchenmi_041", {});
        tip.Dir = ui::EFloatTipsDirType::Up;
        if (ui::Permanent_FloatTips* tips = ui::Permanent_FloatTips::instance()) tips->ShowFloatTips(tip);
        return;
    }
    LoginSocialResult result;
    result.NeedSelfLogin = _needLogin;
    result.OnLoginSuccess = _handleSuccess;
    RunSocialLogin(type, std::move(result), _handleSuccess, _needLogin, "needLogin", _needLogin);
}

// Argument 0 has to hold exactly a std::function taking and returning nothing, and argument 1
// exactly a bool. Otherwise the callback stays empty and needLogin is false: an int 1 doesn't
// count as true.
Page_LoginSocial::LoginArgs Page_LoginSocial::ReadLoginArgs(const ui::WindowArgs& args) {
    LoginArgs out;
    if (!args.empty())
        if (const auto* action = std::any_cast<std::function<void()>>(&args[0])) out.onSuccess = *action;
    out.needLogin = args.size() > 1 && std::any_cast<bool>(&args[1]) && *std::any_cast<bool>(&args[1]);
    return out;
}

// The callbacks built here capture copies and no page, so the answer can be handled after the page
// has closed.
void Page_LoginSocial::RunSocialLogin(ESocialType type, LoginSocialResult result,
                                      const std::function<void()>& onSuccess, bool needLogin,
                                      const char* shownName, bool shownValue) {
    const std::string format =
        std::string("ShowResult,socialType = {0},success = {1},") + shownName + " = {2}";
    auto show = [type, result = std::move(result), format, shownValue](bool success) {
        LogUtil::LogFormat(format, static_cast<std::int32_t>(type), success, shownValue);
        // The closure's own result is const inside the call, so the type and outcome are written
        // to a copy.
        LoginSocialResult shown = result;
        shown.SocialType = type;
        shown.IsLoginSuccess = success;
        LoginPageServices::OpenPageIfExists("Page_SocialLoginResult", {shown});
    };
    LoginPageServices& sdk = LoginPageServices::Current();
    sdk.LoginSocial(
        type,
        [show, onSuccess] {
            // The result page is opened before the opener's callback runs. That callback may be
            // empty, and calling an empty std::function throws, hence the test.
            show(true);
            if (onSuccess) onSuccess();
        },
        [show] { show(false); }, needLogin);
    // Counts the click, whatever the log-in's outcome.
    if (const std::int32_t record = RecordOf(type)) sdk.RecordFuctionBtnClick(record);
}

void Page_LoginSocial::OnLogoutClick(ESocialType type) {
    // The answer may find the page gone: the refresh and the closing are then skipped, but LOG_OUT
    // is still sent.
    const plat::Ref<Page_LoginSocial> self(*this);
    LoginPageServices::Current().LogoutSocial(type, [self] {
        Page_LoginSocial* page = self.get();
        if (page) page->RefreshFrame();
        MessageDispatcher::SendMessage("LOG_OUT");
        if (page && page->_fromSetting) page->ReturnBack(1, {}, true, false, nullptr);
    });
}

void Page_LoginSocial::OnAgreeBtnClick() {
    // DoSocialLoginCheck reads this flag and not the image, so the tick has to change together
    // with it.
    _isAgree = !_isAgree;
    if (Img_LoginChinaRuleCheck.alive()) Img_LoginChinaRuleCheck->node().setActive(_isAgree);
}

}  // namespace m3

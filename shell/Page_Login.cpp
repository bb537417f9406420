/*
 * Runs the log-in page: the buttons and labels for the current channel, and the path from a tap on
 * start to the change of scene. The page stays hidden until OnSceneLoadComplete shows it and
 * LoadData fills it. A tap on start reaches DoLocalLoginAsync directly or through the channel's
 * check; that sends the log-in and calls ChangeScene. The social button logs out or opens a social
 * page, whose callback comes back to LoadData. Answers can arrive late, so callbacks that use the
 * page hold a Ref and test it first.
 */
#include "shell/Page_Login.h"

#include "shell/LoginPageServices.h"
#include "shell/MyWindowHandler.h"
#include "shell/PageHelpers.h"
#include "shell/SceneLoader.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "net/api/ProtoAccount.h"
#include "ui/overlays/Permanent_Tips.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

namespace m3 {

namespace {

bool Empty(const std::optional<std::string>& value) {
    return !value || value->empty();
}

}  // namespace

// Tran_Normal, Tran_FB and Tran_Apple sit below Tran_Social in these paths, so LoadBtn activates
// Tran_Social as well as the one it picks.
Page_Login::Page_Login() {
    DeclareView("Btn_Login", "Tran_Btns/Btn_Login", Btn_Login);
    DeclareView("Btn_Social", "Tran_Btns/Btn_Social", Btn_Social);
    DeclareView("Tran_NoSocial", "Tran_Btns/Btn_Social/Tran_NoSocial", Tran_NoSocial);
    DeclareView("Tran_Social", "Tran_Btns/Btn_Social/Tran_Social", Tran_Social);
    DeclareView("Tran_Normal", "Tran_Btns/Btn_Social/Tran_Social/Tran_Normal", Tran_Normal);
    DeclareView("Tran_FB", "Tran_Btns/Btn_Social/Tran_Social/Tran_FB", Tran_FB);
    DeclareView("Tran_Apple", "Tran_Btns/Btn_Social/Tran_Social/Tran_Apple", Tran_Apple);
    DeclareView("Tran_Gift", "Tran_Btns/Btn_Social/Tran_Gift", Tran_Gift);
    DeclareView("Tran_Btns", "Tran_Btns", Tran_Btns);
    DeclareView("Btn_AgeTips", "Btn_AgeTips", Btn_AgeTips);
    DeclareView("Tran_ISBN", "Tran_ISBN", Tran_ISBN);
    DeclareView("Txt_Version", "Txt_Version", Txt_Version);
}

void Page_Login::OnAutoLoadedUIObj() {
    BindClick(Btn_Login, *this, &Page_Login::OnLoginBtnClick);
    BindClick(Btn_Social, *this, &Page_Login::OnLoginFBBtnClick);
    BindClick(Btn_AgeTips, *this, &Page_Login::OnAgeTipsBtnClick);
    // Nothing of the page shows while its scene loads.
    node().setActive(false);
}

void Page_Login::InitData(const ui::WindowArgs& args) {
    (void)args;
    LoginPageServices::Current().DoAutoLoginCheck();
}

void Page_Login::OnSceneLoadComplete() {
    node().setActive(true);
    LoadData();
}

// Another page may have changed the social binding meanwhile, so the buttons are worked out again;
// the version line, the notice and the privacy check are not repeated.
void Page_Login::OnRefocus(const ui::WindowArgs* args) {
    (void)args;
    LoadBtn();
}

// Also the reload callback handed to the social pages, so it has to bear being run repeatedly. Off
// the regional channels, each run asks for Page_Privacy again until the privacy text is accepted.
void Page_Login::LoadData() {
    if (MyWindowHandler* windows = MyWindowHandler::Current()) windows->EnableAutoPopupWindow = true;
    LoadBtn();
    LoadIsbn();
    LoadVersion();
    DoPrivacyShowCheck();
}

void Page_Login::LoadBtn() {
    // Start with the markers hidden: the social branches below show the ones that apply and don't
    // hide the others, so a marker from an earlier binding would otherwise stay.
    for (const plat::Ref<plat::Node>* marker :
         {&Tran_NoSocial, &Tran_Social, &Tran_Gift, &Btn_AgeTips, &Tran_Normal, &Tran_FB, &Tran_Apple})
        SetActive(*marker, false);
    LoginPageServices& sdk = LoginPageServices::Current();
    SetActive(Btn_Social, sdk.IsShowSocialLogin());
    const bool regional = LoginPageServices::IsRegionalChannel();
    // Regional channels put the button group at y = -478, others at -640, which is 162 lower.
    if (Tran_Btns.alive()) SetLocalPosition(*Tran_Btns, {0.0f, regional ? BTNS_Y_REGIONAL : BTNS_Y, 0.0f});
    SetActive(Btn_AgeTips, regional);
    const ESocialType bound = MemoryHelper::GetSocialType();
    if (bound != ESocialType::none) {
        SetActive(Tran_Social, true);
        // Regional channels use one marker for any binding: an Apple account shows Tran_Normal
        // there and Tran_Apple elsewhere. Off those channels, a binding other than Apple or
        // Facebook shows Tran_Social with no inner marker.
        if (regional) {
            SetActive(Tran_Normal, true);
        } else if (bound == ESocialType::apple) {
            SetActive(Tran_Apple, true);
        } else if (bound == ESocialType::facebook) {
            SetActive(Tran_FB, true);
        }
        return;
    }
    SetActive(Tran_NoSocial, true);
    const UserDataManager* user = UserDataManager::instance();
    SetActive(Tran_Gift, user && user->IsHaveSocialBindAward());
}

void Page_Login::LoadIsbn() {
    SetActive(Tran_ISBN, LoginPageServices::IsRegionalChannel());
}

void Page_Login::LoadVersion() {
    if (!Txt_Version.alive()) return;
    std::string version = "version";
    if (GameManager* game = GameManager::instance(); game && game->Localize())
        version = game->Localize()->GetLocalizeValue("version", {});
    DisplayExtensions::SetSimpleStr(*Txt_Version, version + ": " + CommonHelper::GetAppVersion());
}

void Page_Login::DoPrivacyShowCheck() {
    if (LoginPageServices::IsRegionalChannel() || MemoryHelper::CheckWhetherAcceptPrivacyInfo()) return;
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->ShowWindow("Page_Privacy");
}

// Picks the check by channel: China goes through CheckAntiAddiction, WeChatMiniGame needs its
// account bound unless run in the editor, and other channels log in at once. The click is recorded
// after the branch, whether or not a log-in follows.
void Page_Login::OnLoginBtnClick() {
    LoginPageServices& sdk = LoginPageServices::Current();
    const EChannelType channel = LoginPageServices::ChannelType();
    if (channel == EChannelType::China) {
        CheckAntiAddiction();
    } else if (channel == EChannelType::WeChatMiniGame) {
        const bool bound = MemoryHelper::GetSocialType() == ESocialType::wechatMiniGame;
        LogUtil::LogFormat("OnLoginBtnClick--IsBindWeChatMiniGame = {0}", bound);
        if (sdk.IsEditor() || bound) {
            DoLocalLoginAsync();
        } else {
            const plat::Ref<Page_Login> self(*this);
            sdk.LoginSocial(
                ESocialType::wechatMiniGame,
                [self] {
                    LogUtil::Log("OnLoginBtnClick--Login wechatMiniGame success!");
                    // The answer may come after the page is gone; then the success is logged and
                    // nothing more happens.
                    if (self.alive()) self->DoLocalLoginAsync();
                },
                [] {
                    if (ui::Permanent_Tips* tips = ui::Permanent_Tips::instance())
                        tips->Show("登陆失败，请重试!", {}, "common_ok");
                },
                false);
        }
    } else {
        DoLocalLoginAsync();
    }
    sdk.RecordFuctionBtnClick(RECORD_START_GAME);
}

// Three gates in order. The editor skips the check. A missing user id or card sends a query to the
// server, and OnReceiveGetAntiAddctionMsg goes on from the answer. With both stored, an SDK that
// is not yet logged in is asked to log in first. Both requests return here without waiting, so the
// log-in continues from their callbacks.
void Page_Login::CheckAntiAddiction() {
    LoginPageServices& sdk = LoginPageServices::Current();
    if (sdk.IsEditor()) {
        DoLocalLoginAsync();
        return;
    }
    if (Empty(MemoryHelper::GetAntiAddictionUserID()) || Empty(MemoryHelper::GetAntiAddictionIDCard())) {
        HttpWrapper* http = HttpWrapper::instance();
        if (!http) {
            LogUtil::LogError("Page_Login CheckAntiAddiction: no server client");
            return;
        }
        HttpWrapper::SendFlags flags;  // as the request's row says
        const plat::Ref<Page_Login> self(*this);
        http->HttpRequest<Proto_GetAntiAddctionResp>(
            std::make_shared<Proto_GetAntiAddctionReq>(),
            [self](std::shared_ptr<Proto_GetAntiAddctionResp> resp) {
                if (self.alive() && resp) self->OnReceiveGetAntiAddctionMsg(*resp);
            },
            std::move(flags));
        return;
    }
    if (!sdk.AntiAddictionIsLogin()) {
        const plat::Ref<Page_Login> self(*this);
        sdk.AntiAddictionLogin(
            std::string(), [self](bool success, std::int32_t code, const std::string& msg) {
                if (success) {
                    if (self.alive()) self->DoLocalLoginAsync();
                    return;
                }
                LogUtil::LogError("实名登录失败，code=" + std::to_string(code));
                LogUtil::LogError(msg);
                // Code 5 opens Page_NoNetTips and leaves the stored id and card alone; other
                // failures show a tip whose callback resets both and opens the native
                // registration.
                if (code == 5) {
                    if (ui::WindowHandler* windows = ui::WindowHandler::Current())
                        windows->ShowWindow("Page_NoNetTips",
                                            {std::string("quest_net_fail"), std::string("quest_net_text"),
                                             std::string("common_ok")});
                    return;
                }
                if (ui::Permanent_Tips* tips = ui::Permanent_Tips::instance())
                    tips->Show(
                        "登录失败：code=" + std::to_string(code) + ", msg=" + msg,
                        [] {
                            MemoryHelper::SetAntiAddictionUserID("");
                            MemoryHelper::SetAntiAddictionIDCard("");
                            LoginPageServices::Current().ShowNativeRegisterUI();
                        },
                        "common_ok");
            });
        return;
    }
    LogUtil::Log("Page_Login CheckAntiAddiction AntiAddictionIsLogin true");
    DoLocalLoginAsync();
}

// The status is tested first: a non-zero one ends the attempt with just the log line. With status
// 0, an empty auth_id opens the native registration and a set one goes on to log in.
void Page_Login::OnReceiveGetAntiAddctionMsg(const Proto_GetAntiAddctionResp& resp) {
    // The real-name id itself stays out of the log.
    LogUtil::LogFormat("向服务器查询实名返回 status: {0}  auth_id: {1}", resp.status,
                       resp.auth_id.empty() ? "(none)" : "(set)");
    if (resp.status != 0) return;
    if (resp.auth_id.empty()) {
        LogUtil::Log("实名认证ID:  ");
        LoginPageServices::Current().ShowNativeRegisterUI();
        return;
    }
    DoLocalLoginAsync();
}

// Static, so DoLocalLoginAsync can hand it to the SDK without tying it to a page.
void Page_Login::ShowQuitTips() {
    if (ui::Permanent_Tips* tips = ui::Permanent_Tips::instance())
        tips->Show(
            "fangchenmi_026",
            [] {
                if (GameManager* game = GameManager::instance()) game->QuitGame();
            },
            "quit_name1");
}

void Page_Login::DoLocalLoginAsync() {
    LogUtil::Log("DoLocalLoginAsync!!!");
    LoginPageServices& sdk = LoginPageServices::Current();
    sdk.SetAntiAddctionForceQuit(&Page_Login::ShowQuitTips);
    if (LoginPageServices::ChannelType() == EChannelType::China) {
        const std::int32_t userType = sdk.GetAntiAddctionUserType();
        LogUtil::LogFormat("DoLocalLoginAsync userType:{0}", userType);
        // User type 0 skips the time limit. For other types, less than 1 left shows the quit
        // notice and sends no log-in: 0 stops here, 1 goes on.
        if (userType != 0) {
            const std::int64_t leftTime = sdk.GetAntiAddctionLeftTime();
            LogUtil::LogFormat("DoLocalLoginAsync leftTime:{0} ", leftTime);
            if (leftTime < 1) {
                ShowQuitTips();
                return;
            }
        }
    }
    if (HttpWrapper* http = HttpWrapper::instance()) {
        http->RequestLogin(nullptr, false);
    } else {
        LogUtil::LogError("DoLocalLoginAsync: no server client, the log-in is not sent");
    }
    // Doesn't wait for the answer to RequestLogin, and runs without a server client too.
    ChangeScene();
}

void Page_Login::ChangeScene() {
    UserDataManager* user = UserDataManager::instance();
    // The level is read for the log alone; without user data it prints 1.
    LogUtil::LogFormat("StartGame--ChangeScene!!! MaxUnlockLevelId = {0}",
                       user ? user->GetUserData().MaxUnlockLevelId() : 1);
    if (SceneLoader* loader = SceneLoader::instance()) {
        loader->LoginChangeScene();
    } else {
        LogUtil::LogError("StartGame--ChangeScene: no scene flow");
    }
}

void Page_Login::OnLoginFBBtnClick() {
    LoginPageServices& sdk = LoginPageServices::Current();
    const bool regional = LoginPageServices::IsRegionalChannel();
    const ESocialType bound = MemoryHelper::GetSocialType();
    const plat::Ref<Page_Login> self(*this);
    // Declared as a std::function and not with auto: Page_LoginSocial reads it back with any_cast,
    // which matches the exact type and would not find a bare lambda.
    const std::function<void()> reload = [self] {
        if (self.alive()) self->LoadData();
    };
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (bound != ESocialType::none) {
        if (!regional) {
            sdk.LogoutSocial(bound, [self] {
                // The refresh needs the page, but LOG_OUT goes out even when the page is gone.
                if (self.alive()) self->LoadBtn();
                MessageDispatcher::SendMessage("LOG_OUT");
            });
            return;
        }
        // The reload goes in twice: as the first argument, which Page_LoginSocial keeps as its
        // success callback, and as a delegate bound to this page. The second argument is that
        // page's needLogin. A log-out there doesn't run the success callback.
        if (windows)
            windows->ShowWindow("Page_LoginSocial", {reload, true}, {},
                                plat::Delegate<>::bind(*this, "Page_Login.LoadData", reload));
        return;
    }
    if (windows) windows->ShowWindow(regional ? "Page_LoginSocial" : "Page_LoginSocialId", {reload, true});
    sdk.RecordFuctionBtnClick(RECORD_SAVE_PROGRESS);
}

void Page_Login::OnAgeTipsBtnClick() {
    LoginPageServices::OpenPageIfExists("Page_Age_AppropriateTips");
}

}  // namespace m3

/*
 * Checks the log-in page, the pages reached from it and the notices around it, channel by channel,
 * against the real templates. A test sets the channel and the stored account data, scripts the
 * recorder's answers, then presses a button or calls the page's handler directly. Results are read
 * from visible nodes, open windows, recorded calls and counted log lines. Log and calls pile up
 * over a test, so loops take a count beforehand or clear the list, and close leftover notices
 * before the next case.
 */
#include "shell/Page_AccountClash.h"
#include "shell/Page_Login.h"
#include "shell/Page_LoginSocial.h"
#include "shell/Page_LoginSocialId.h"
#include "shell/Page_NoNetTips.h"
#include "shell/Page_Privacy.h"
#include "shell/Page_UpdateVersion.h"
#include "shell/tests/LoginPagesFixture.h"

#include "net/api/ProtoAccount.h"

#include "core/app/INetworkRequestHandler.h"
#include "core/storage/MemoryHelper.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace login_pages_test {

using ::testing::ElementsAre;
using RealName = test::RecordingLoginSdk::RealName;

// Adds the usual way into the log-in page; tests about the page's hidden phase call open directly
// instead.
class LoginPagesTest : public test::LoginPagesFixture {
protected:
    // Opening alone leaves the page hidden, so this also signals that the scene has loaded and
    // runs one frame. Returns null when the page did not open, which callers check before use.
    Page_Login* openLogin() {
        open("Page_Login");
        auto* login = page<Page_Login>("Page_Login");
        if (login) {
            windows->OnSceneLoadComplete();
            frames(1);
        }
        return login;
    }
    // Gives an empty text when the node or its text is missing, which cannot equal the expected
    // line starting with "Version: ".
    std::string versionText() {
        plat::Node* n = nodeOf("Page_Login", "Txt_Version");
        plat::Text* t = n ? n->getComponent<plat::Text>() : nullptr;
        return t ? t->text() : "";
    }
};

// ---- Every page finds every view it binds in its shipped template ----

class LoginPageViewsTest : public test::LoginPagesFixture,
                           public ::testing::WithParamInterface<const char*> {};

// Opening a page makes it bind its views, and a path it cannot find leaves a log line starting
// with "view ". A renamed node in a template or a mistyped path in code therefore fails here, with
// the whole log printed.
TEST_P(LoginPageViewsTest, EveryBoundPathIsInTheShippedTemplate) {
    const std::string name = GetParam();
    ASSERT_NE(open(name), nullptr) << name;
    ui::UIBase* opened = windows->GetWindow(name)->TargetUIBase.get();
    ASSERT_NE(opened, nullptr);
    // Pages are looked up by name, so the registered type has to carry the same full name.
    EXPECT_EQ(platform().types().byName(name)->fullName(), name);
    EXPECT_EQ(viewMisses(), 0u) << logText();
}

// A page added here also needs its template in loginPageFiles.
INSTANTIATE_TEST_SUITE_P(Pages, LoginPageViewsTest,
                         ::testing::Values("Page_Login", "Page_LoginSocial", "Page_LoginSocialId",
                                           "Page_AccountClash", "Page_LoginWrongTips",
                                           "Page_ArchieveConflict", "Page_Loading", "Page_NoNetTips",
                                           "Page_Privacy", "Page_UpdateVersion"));

// ---- The log-in page ----

TEST_F(LoginPagesTest, TheLogInPageStaysHiddenUntilItsSceneHasLoaded) {
    open("Page_Login");
    EXPECT_FALSE(shown("Page_Login", ""));
    // The automatic log-in check does not wait for the scene: it has run once while the page is
    // still hidden.
    EXPECT_THAT(sdk.named("DoAutoLoginCheck"), ElementsAre("DoAutoLoginCheck"));
    windows->OnSceneLoadComplete();
    EXPECT_TRUE(shown("Page_Login", ""));
    EXPECT_TRUE(windows->EnableAutoPopupWindow);
    EXPECT_EQ(versionText(), "Version: " + CommonHelper::GetAppVersion());
}

// Every case reuses one open page and calls LoadData, so leftovers of the case before show up as
// extra markers. Facebook bound on AllSDK gives Tran_Social with Tran_FB inside; on WeChatMiniGame
// the same account gives Tran_Normal instead.
TEST_F(LoginPagesTest, TheSocialMarkersFollowTheChannelAndTheBoundAccount) {
    const struct {
        const char* name;
        EChannelType channel;
        ESocialType bound;
        bool showSocial;
        std::set<std::string> markers;  // shown under Btn_Social
        // The button group sits at -478 on the two regional channels and at -640 elsewhere, 162
        // units apart.
        float btnsY;
        // True for China and WeChatMiniGame, where the age button and the ISBN line have to be
        // visible.
        bool regional;
    } cases[] = {
        {"AllSDK, none bound", EChannelType::AllSDK, ESocialType::none, true, {"Tran_NoSocial"}, -640, false},
        {"AllSDK, Facebook",
         EChannelType::AllSDK,
         ESocialType::facebook,
         true,
         {"Tran_Social", "Tran_FB"},
         -640,
         false},
        {"VRDA, Apple",
         EChannelType::VRDA,
         ESocialType::apple,
         true,
         {"Tran_Social", "Tran_Apple"},
         -640,
         false},
        {"Amazon, WeChat: no marker inside",
         EChannelType::Amazon,
         ESocialType::wechat,
         true,
         {"Tran_Social"},
         -640,
         false},
        {"China, phone",
         EChannelType::China,
         ESocialType::PhoneNumber,
         true,
         {"Tran_Social", "Tran_Normal"},
         -478,
         true},
        {"WeChatMiniGame, Facebook",
         EChannelType::WeChatMiniGame,
         ESocialType::facebook,
         true,
         {"Tran_Social", "Tran_Normal"},
         -478,
         true},
        {"China, none bound", EChannelType::China, ESocialType::none, true, {"Tran_NoSocial"}, -478, true},
        {"social log-in not offered", EChannelType::AllSDK, ESocialType::none, false, {}, -640, false},
    };
    const char* all[] = {"Tran_NoSocial", "Tran_Social", "Tran_Normal", "Tran_FB", "Tran_Apple", "Tran_Gift"};
    // Runs parallel to the array above: entry i here is the path of name i there, so both need the
    // same order.
    const char* paths[] = {"Tran_NoSocial",           "Tran_Social",
                           "Tran_Social/Tran_Normal", "Tran_Social/Tran_FB",
                           "Tran_Social/Tran_Apple",  "Tran_Gift"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setChannel(c.channel);
        MemoryHelper::SetSocialType(c.bound);
        sdk.showSocial = c.showSocial;
        // Opens the page for the first case only; later cases depend on the LoadData call below to
        // pick up the new channel and account.
        Page_Login* login = windows->ExistWindow("Page_Login") ? page<Page_Login>("Page_Login") : openLogin();
        ASSERT_NE(login, nullptr);
        login->LoadData();
        EXPECT_EQ(shown("Page_Login", "Tran_Btns/Btn_Social"), c.showSocial);
        std::set<std::string> markers;
        for (std::size_t i = 0; i < std::size(all); ++i) {
            plat::Node* n = nodeOf("Page_Login", std::string("Tran_Btns/Btn_Social/") + paths[i]);
            ASSERT_NE(n, nullptr) << paths[i];
            // A nested marker counts only when its parent is on as well: Tran_FB left active under
            // a hidden Tran_Social is not reported. Own flags are read so that a hidden page or
            // button does not empty the set.
            if (n->activeSelf() &&
                (std::string(paths[i]).find('/') == std::string::npos || n->parent()->activeSelf()))
                markers.insert(all[i]);
        }
        // With the whole button hidden, the state of the markers inside it does not matter and is
        // not compared.
        if (c.showSocial) {
            EXPECT_EQ(markers, c.markers);
        }
        EXPECT_FLOAT_EQ(
            nodeOf("Page_Login", "Tran_Btns")->getComponent<plat::RectTransform>()->anchoredPosition().y,
            c.btnsY);
        EXPECT_EQ(shown("Page_Login", "Btn_AgeTips"), c.regional);
        EXPECT_EQ(shown("Page_Login", "Tran_ISBN"), c.regional);
    }
}

TEST_F(LoginPagesTest, StartOnTheOpenChannelsSendsTheLogInAndChangesSceneAtOnce) {
    // Keeps the privacy page from opening over the log-in page on these channels.
    MemoryHelper::SetAcceptPrivacyInfo();
    for (EChannelType channel : {EChannelType::AllSDK, EChannelType::VRDA, EChannelType::Amazon}) {
        SCOPED_TRACE(static_cast<int>(channel));
        setChannel(channel);
        // Cleared per channel so that the exact match below sees this press only.
        sdk.calls.clear();
        // The log keeps the lines of the earlier channels, so the check is for one more line, not
        // for one in total.
        const std::size_t changes = countLogged("SceneLoader--LoginChangeScene!!!");
        Page_Login* login = windows->ExistWindow("Page_Login") ? page<Page_Login>("Page_Login") : openLogin();
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(press("Page_Login", "Tran_Btns/Btn_Login"));
        // No frame is played after the press, so the scene change has to start inside it. The two
        // empty lists below show that neither an account log-in nor a real-name check came in
        // between.
        EXPECT_EQ(countLogged("SceneLoader--LoginChangeScene!!!"), changes + 1);
        EXPECT_THAT(sdk.named("Record"), ElementsAre("Record 92"));
        EXPECT_TRUE(sdk.named("LoginSocial").empty());
        EXPECT_TRUE(sdk.named("AntiAddictionLogin").empty());
    }
}

// Only an unbound account goes through LoginSocial first. Its success leads to the local log-in,
// its failure to a notice and no local log-in; a bound account skips the request altogether.
TEST_F(LoginPagesTest, TheMiniGameChannelLogsTheAccountInFirstUnlessItIsBound) {
    setChannel(EChannelType::WeChatMiniGame);
    const struct {
        const char* name;
        ESocialType bound;
        std::optional<bool> answer;
        bool changesScene;
        bool failureTips;
    } cases[] = {
        {"bound: straight to the local log-in", ESocialType::wechatMiniGame, true, true, false},
        {"not bound, account log-in succeeds", ESocialType::none, true, true, false},
        {"not bound, account log-in fails", ESocialType::none, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryHelper::SetSocialType(c.bound);
        sdk.socialAnswer = c.answer;
        sdk.calls.clear();
        // A notice left from the case before would make the IsShow check below pass or fail for
        // the wrong reason.
        if (tips->IsShow()) tips->Close();
        Page_Login* login = windows->ExistWindow("Page_Login") ? page<Page_Login>("Page_Login") : openLogin();
        ASSERT_NE(login, nullptr);
        const std::size_t local = countLogged("DoLocalLoginAsync!!!");
        // The recorder answers inside the call, so all the results can be read right afterwards.
        login->OnLoginBtnClick();
        EXPECT_EQ(sdk.named("LoginSocial").size(), c.bound == ESocialType::none ? 1u : 0u);
        EXPECT_EQ(countLogged("DoLocalLoginAsync!!!"), local + (c.changesScene ? 1 : 0));
        EXPECT_EQ(tips->IsShow(), c.failureTips);
        // The press is recorded exactly once in each case, also when the account log-in fails.
        EXPECT_THAT(sdk.named("Record"), ElementsAre("Record 92"));
    }
}

// Follows the China path from the start button: first the real-name state, then the play time
// left. Code 5 opens the no-network page, code 7 shows a notice instead, and neither changes the
// scene.
TEST_F(LoginPagesTest, TheRealNameChecksOfChinaEndInTheLogInOrTheirNotice) {
    setChannel(EChannelType::China);
    const struct {
        const char* name;
        bool loggedIn;
        // None where the player is already logged in: a request made by mistake would get no
        // answer, and the expected scene change would not rest on it.
        std::optional<RealName> answer;
        std::int32_t userType;
        // Matters in the last case, where user type 1 with 0 left gets the notice although the
        // real-name log-in is already done.
        std::int64_t leftTime;
        bool localLogin;
        bool noNetPage;
        bool tips;
    } cases[] = {
        {"already logged in", true, std::nullopt, 0, 100, true, false, false},
        {"logs in now", false, RealName{true, 0, ""}, 0, 100, true, false, false},
        {"code 5: the no-network page", false, RealName{false, 5, "net"}, 0, 100, false, true, false},
        {"another code: the notice", false, RealName{false, 7, "bad"}, 0, 100, false, false, true},
        {"play time used up: the quit notice, no log-in", true, std::nullopt, 1, 0, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryHelper::SetAntiAddictionUserID("rn-user-1");
        MemoryHelper::SetAntiAddictionIDCard("110101199003077777");
        sdk.realNameLoggedIn = c.loggedIn;
        sdk.realNameAnswer = c.answer;
        sdk.userType = c.userType;
        sdk.leftTime = c.leftTime;
        if (tips->IsShow()) tips->Close();
        // Closes the no-network page of the code 5 case; otherwise the following case would find
        // it still open.
        if (windows->ExistWindow("Page_NoNetTips")) {
            windows->ReturnBack(1);
            frames(2);
        }
        Page_Login* login = windows->ExistWindow("Page_Login") ? page<Page_Login>("Page_Login") : openLogin();
        ASSERT_NE(login, nullptr);
        const std::size_t changes = countLogged("SceneLoader--LoginChangeScene!!!");
        login->OnLoginBtnClick();
        // Pages open over several frames, so this waits until nothing is loading or queued. The
        // cases that expect no page need the wait too, since a page still on its way would go
        // unnoticed.
        runUntil([&] { return !windows->IsLoadingWindow() && windows->WillOpenWindows().empty(); }, 60);
        EXPECT_EQ(countLogged("SceneLoader--LoginChangeScene!!!"), changes + (c.localLogin ? 1 : 0));
        EXPECT_EQ(windows->ExistWindow("Page_NoNetTips"), c.noNetPage);
        EXPECT_EQ(tips->IsShow(), c.tips);
    }
    // The notice of another code clears the stored real-name data and asks for registration.
    sdk.realNameLoggedIn = false;
    // 9 stands beside 7 as a second code other than 5, to show that the notice is not tied to one
    // number.
    sdk.realNameAnswer = RealName{false, 9, "again"};
    sdk.userType = 0;
    if (tips->IsShow()) tips->Close();
    page<Page_Login>("Page_Login")->OnLoginBtnClick();
    ASSERT_TRUE(tips->IsShow());
    // Presses the notice's middle button, which is what clears the data and asks for registration.
    tips->OnCenterBtnClick();
    // An absent value and an empty one both count as cleared.
    EXPECT_EQ(MemoryHelper::GetAntiAddictionUserID().value_or(""), "");
    EXPECT_EQ(MemoryHelper::GetAntiAddictionIDCard().value_or(""), "");
    // Only presence is checked, because calls from the cases above are still in the list.
    EXPECT_FALSE(sdk.named("ShowNativeRegisterUI").empty());
    // The card number and the user id never reach the log.
    EXPECT_EQ(countLogged("110101199003077777"), 0u);
}

TEST_F(LoginPagesTest, WithoutARealNameServiceStartGoesOnAtOnce) {
    // Replaces the fixture's recorder with nothing before the page opens, so the outcome has to be
    // read from the log and not from recorded calls.
    LoginPageServices::Install(nullptr);
    setChannel(EChannelType::China);
    MemoryHelper::SetAntiAddictionUserID("rn-user-1");
    MemoryHelper::SetAntiAddictionIDCard("110101199003077777");
    Page_Login* login = openLogin();
    ASSERT_NE(login, nullptr);
    const std::size_t changes = countLogged("SceneLoader--LoginChangeScene!!!");
    ASSERT_TRUE(press("Page_Login", "Tran_Btns/Btn_Login"));
    // The stored real-name data is enough to go on: the scene changes within the press, with no
    // service to answer.
    EXPECT_EQ(countLogged("SceneLoader--LoginChangeScene!!!"), changes + 1);
    EXPECT_EQ(countLogged("110101199003077777"), 0u);
}

// Gives three replies straight to the page's handler, without a network: refused, accepted without
// an id, and accepted with one. Only the third may change the scene.
TEST_F(LoginPagesTest, TheRealNameAnswerGoesOnOnlyWithAnIdAndNeverLogsIt) {
    setChannel(EChannelType::China);
    Page_Login* login = openLogin();
    ASSERT_NE(login, nullptr);
    const std::size_t changes = countLogged("SceneLoader--LoginChangeScene!!!");
    Proto_GetAntiAddctionResp refused;
    // The refused reply carries an id on purpose, so a handler that looked at the id before the
    // status would fail here.
    refused.status = 3;
    refused.auth_id = "auth-secret-4242";
    login->OnReceiveGetAntiAddctionMsg(refused);
    EXPECT_EQ(countLogged("SceneLoader--LoginChangeScene!!!"), changes);
    Proto_GetAntiAddctionResp empty;
    empty.status = 0;
    login->OnReceiveGetAntiAddctionMsg(empty);
    // Exactly one request for registration, which also shows that the refused reply before it
    // asked for none.
    EXPECT_THAT(sdk.named("ShowNativeRegisterUI"), ElementsAre("ShowNativeRegisterUI"));
    Proto_GetAntiAddctionResp known;
    known.status = 0;
    known.auth_id = "auth-secret-4242";
    login->OnReceiveGetAntiAddctionMsg(known);
    EXPECT_EQ(countLogged("SceneLoader--LoginChangeScene!!!"), changes + 1);
    // The id arrived in two of the replies, and no log line may contain it.
    EXPECT_EQ(countLogged("auth-secret-4242"), 0u);
}

TEST_F(LoginPagesTest, TheSocialButtonLogsABoundAccountOutOrOpensTheSocialPage) {
    // Collects the messages from this point on, so it has to come before the first press.
    auto& logOut = listen("LOG_OUT");
    setChannel(EChannelType::AllSDK);
    MemoryHelper::SetSocialType(ESocialType::facebook);
    ASSERT_NE(openLogin(), nullptr);
    EXPECT_TRUE(shown("Page_Login", "Tran_Btns/Btn_Social/Tran_Social/Tran_FB"));
    ASSERT_TRUE(press("Page_Login", "Tran_Btns/Btn_Social"));
    // The number is the account type passed along, here Facebook's.
    EXPECT_THAT(sdk.named("LogoutSocial"), ElementsAre("LogoutSocial 1"));
    EXPECT_EQ(logOut.size(), 1u);
    // The recorder unbinds the account before it reports success, so the page has to reload its
    // markers to show this.
    EXPECT_TRUE(shown("Page_Login", "Tran_Btns/Btn_Social/Tran_NoSocial"));
    EXPECT_FALSE(shown("Page_Login", "Tran_Btns/Btn_Social/Tran_Social"));
    // A failed log-out changes nothing and posts nothing.
    MemoryHelper::SetSocialType(ESocialType::apple);
    // Success never runs for this answer, so the message count has to stay at 1.
    sdk.logoutAnswer = false;
    ASSERT_TRUE(press("Page_Login", "Tran_Btns/Btn_Social"));
    EXPECT_EQ(logOut.size(), 1u);
    // Unbound: the save-progress page, with the record of the press.
    MemoryHelper::SetSocialType(ESocialType::none);
    // Drops the calls of the two earlier presses, leaving the one record of this press to compare.
    sdk.calls.clear();
    ASSERT_TRUE(press("Page_Login", "Tran_Btns/Btn_Social"));
    runUntil([&] { return windows->ExistWindow("Page_LoginSocialId"); }, 60);
    EXPECT_TRUE(windows->ExistWindow("Page_LoginSocialId"));
    EXPECT_THAT(sdk.named("Record"), ElementsAre("Record 93"));
}

// Uses the same button as the AllSDK test with the opposite result: a bound account on China is
// not logged out but led to the social page.
TEST_F(LoginPagesTest, OnTheRegionalChannelsTheSocialButtonOpensTheSocialPageAndReloadsOnClose) {
    setChannel(EChannelType::China);
    MemoryHelper::SetSocialType(ESocialType::PhoneNumber);
    ASSERT_NE(openLogin(), nullptr);
    ASSERT_TRUE(press("Page_Login", "Tran_Btns/Btn_Social"));
    runUntil([&] { return windows->ExistWindow("Page_LoginSocial"); }, 60);
    ASSERT_TRUE(windows->ExistWindow("Page_LoginSocial"));
    EXPECT_TRUE(sdk.named("LogoutSocial").empty());
    // The binding changes while the social page lies on top, so the log-in page shows it only if
    // it reloads when that page closes.
    MemoryHelper::SetSocialType(ESocialType::none);
    windows->ReturnBack(1);
    play(0.5);
    EXPECT_TRUE(shown("Page_Login", "Tran_Btns/Btn_Social/Tran_NoSocial"));
}

TEST_F(LoginPagesTest, ThePrivacyPageOpensOverTheLogInPageUntilAccepted) {
    const struct {
        EChannelType channel;
        bool accepted;
        bool opens;
    } cases[] = {{EChannelType::AllSDK, false, true},
                 {EChannelType::AllSDK, true, false},
                 {EChannelType::China, false, false},
                 {EChannelType::WeChatMiniGame, false, false}};
    for (const auto& c : cases) {
        // Puts channel and flag into one number: channel 3 with the flag set would read 31.
        SCOPED_TRACE(static_cast<int>(c.channel) * 10 + c.accepted);
        setChannel(c.channel);
        // The flag is stored, so an earlier case's acceptance has to be removed before this one
        // sets its own.
        MemoryHelper::DeleteKey("AcceptPrivacyInfo");
        if (c.accepted) MemoryHelper::SetAcceptPrivacyInfo();
        ASSERT_NE(openLogin(), nullptr);
        // Waits for queued pages, so that a false result means no page is coming and not that it
        // is late.
        runUntil([&] { return !windows->IsLoadingWindow() && windows->WillOpenWindows().empty(); }, 60);
        EXPECT_EQ(windows->ExistWindow("Page_Privacy"), c.opens);
        windows->ReturnBack("Page_Login");
        frames(2);
    }
}

TEST_F(LoginPagesTest, TheAgeButtonNamesAPageThatIsNotHereAndNothingOpens) {
    // The age button is visible only on the regional channels, hence China.
    setChannel(EChannelType::China);
    ASSERT_NE(openLogin(), nullptr);
    ASSERT_TRUE(press("Page_Login", "Btn_AgeTips"));
    // Gives a page time to appear before the stack is checked; the log line below shows that the
    // press did arrive.
    frames(5);
    EXPECT_THAT(stack(), ElementsAre("Page_Login"));
    EXPECT_EQ(countLogged("Page_Age_AppropriateTips is not in this build"), 1u);
}

// ---- The social pages ----

class LoginSocialTest : public LoginPagesTest {
protected:
    // The tests pass arguments by position: the opener's success action, a flag, and then whether
    // the settings page is the opener. Returns null if the page did not open.
    Page_LoginSocial* openSocial(ui::WindowArgs args = {}) {
        open("Page_LoginSocial", std::move(args));
        return page<Page_LoginSocial>("Page_LoginSocial");
    }
};

TEST_F(LoginSocialTest, TheFrameGrowsWithTheItemsOfTheChannel) {
    // Heights of the template: texts 90, buttons 130, the agreement row 80; 35 between items.
    const struct {
        const char* name;
        EChannelType channel;
        ESocialType bound;
        bool ios13;
        bool wx;
        // An empty frame is 375 high, and each item adds its own height plus 35: a text 125, a
        // button 165, the agreement row 115. VRDA with Apple has one text and two buttons: 375 +
        // 125 + 165 + 165 = 830. China unbound with WeChat on has three buttons and the row: 375 +
        // 3 * 165 + 115 = 985.
        float height;
        // The order does not matter, as both lists are sorted before they are compared.
        std::vector<const char*> items;
    } cases[] = {
        {"AllSDK: an empty frame", EChannelType::AllSDK, ESocialType::none, true, false, 375, {}},
        {"WeChatMiniGame: an empty frame",
         EChannelType::WeChatMiniGame,
         ESocialType::none,
         true,
         false,
         375,
         {}},
        {"VRDA with Apple",
         EChannelType::VRDA,
         ESocialType::none,
         true,
         false,
         375 + 125 + 165 + 165,
         {"Txt_LoginGlobalTips", "Btn_LoginFB", "Btn_LoginApple"}},
        {"Amazon without Apple",
         EChannelType::Amazon,
         ESocialType::none,
         false,
         false,
         375 + 125 + 165,
         {"Txt_LoginGlobalTips", "Btn_LoginFB"}},
        {"China unbound, WeChat on",
         EChannelType::China,
         ESocialType::none,
         true,
         true,
         375 + 165 + 115 + 165 + 165,
         {"Btn_LoginPhoneNumber", "Tran_LoginChinaRule", "Btn_LoginApple", "Btn_LoginWX"}},
        {"China bound by phone",
         EChannelType::China,
         ESocialType::PhoneNumber,
         true,
         false,
         375 + 125 + 125 + 165,
         {"Txt_LoginSocialTips", "Txt_LoginSocialName", "Btn_LogoutPhoneNumber"}},
        {"China bound by WeChat",
         EChannelType::China,
         ESocialType::wechat,
         true,
         false,
         375 + 125 + 125 + 165,
         {"Txt_LoginSocialTips", "Txt_LoginSocialName", "Btn_LogoutWechat"}},
    };
    // Includes items that no case expects, such as Txt_LoginChinaTips and Btn_LogoutApple, so one
    // that appears by mistake is caught too.
    const char* every[] = {"Txt_LoginGlobalTips",  "Txt_LoginChinaTips",    "Txt_LoginSocialTips",
                           "Txt_LoginSocialName",  "Btn_LoginFB",           "Btn_LoginApple",
                           "Btn_LoginPhoneNumber", "Btn_LoginWX",           "Btn_LogoutApple",
                           "Btn_LogoutWechat",     "Btn_LogoutPhoneNumber", "Tran_LoginChinaRule"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setChannel(c.channel);
        MemoryHelper::SetSocialType(c.bound);
        sdk.ios13 = c.ios13;
        sdk.wxEnabled = c.wx;
        Page_LoginSocial* social = openSocial();
        ASSERT_NE(social, nullptr);
        EXPECT_FLOAT_EQ(social->FrameHeight(), c.height);
        plat::Node* frame = nodeOf("Page_LoginSocial", "Img_Frame");
        EXPECT_FLOAT_EQ(frame->getComponent<plat::RectTransform>()->sizeDelta().x, 1010.0f);
        EXPECT_FLOAT_EQ(frame->getComponent<plat::RectTransform>()->sizeDelta().y, c.height);
        // The frame's position is half its height, 415 for a height of 830. With a centred pivot
        // the bottom edge then stays put and the frame grows upwards.
        EXPECT_FLOAT_EQ(frame->getComponent<plat::RectTransform>()->anchoredPosition().y, c.height * 0.5f);
        std::vector<std::string> shownItems;
        for (const char* item : every)
            if (shown("Page_LoginSocial", std::string("Img_Frame/Tran_Items/") + item))
                shownItems.push_back(item);
        std::vector<std::string> expected(c.items.begin(), c.items.end());
        std::sort(shownItems.begin(), shownItems.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shownItems, expected);
        windows->ReturnBack(1, {}, true, true);
        frames(2);
    }
}

// Four digits are hidden: 13812345678 keeps 138 and 5678. With +86 in front, the plus and 861
// stay, 3812 is hidden and 345678 stays, so a country prefix shifts which digits are masked. Seven
// digits or an empty text come back unchanged.
TEST_F(LoginSocialTest, APhoneNumberShowsOnlyItsFirstThreeAndLastFourDigits) {
    const struct {
        const char* number;
        const char* shown;
    } cases[] = {{"13812345678", "138****5678"},
                 {"+8613812345678", "+861****345678"},
                 {"1381234", "1381234"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(Page_LoginSocial::MaskPhoneNumber(c.number), c.shown) << c.number;
    setChannel(EChannelType::China);
    MemoryHelper::SetSocialType(ESocialType::PhoneNumber);
    MemoryHelper::BindPhoneNumber("13812345678");
    ASSERT_NE(openSocial(), nullptr);
    plat::Node* name = nodeOf("Page_LoginSocial", "Img_Frame/Tran_Items/Txt_LoginSocialName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getComponent<plat::Text>()->text(), "138****5678");
    // Showing the page must not write the full number to the log either.
    EXPECT_EQ(countLogged("13812345678"), 0u);
}

TEST_F(LoginSocialTest, TheAgreementMustBeTickedBeforeAnyChinaLogIn) {
    setChannel(EChannelType::China);
    MemoryHelper::SetSocialType(ESocialType::none);
    // A working success action is passed, so the refusal below can only come from the unticked
    // box.
    Page_LoginSocial* social = openSocial({std::function<void()>([] {}), true});
    ASSERT_NE(social, nullptr);
    EXPECT_FALSE(shown("Page_LoginSocial",
                       "Img_Frame/Tran_Items/Tran_LoginChinaRule/Btn_LoginChinaRule/"
                       "Img_LoginChinaRuleCheck"));
    ASSERT_TRUE(press("Page_LoginSocial", "Img_Frame/Tran_Items/Btn_LoginPhoneNumber"));
    // The press is answered with a floating tip instead of a log-in request.
    EXPECT_TRUE(sdk.named("LoginSocial").empty());
    EXPECT_TRUE(floatTips->IsShow());
    ASSERT_TRUE(press("Page_LoginSocial", "Img_Frame/Tran_Items/Tran_LoginChinaRule/Btn_LoginChinaRule"));
    EXPECT_TRUE(social->IsAgree());
    ASSERT_TRUE(press("Page_LoginSocial", "Img_Frame/Tran_Items/Btn_LoginPhoneNumber"));
    // Type 5 is the phone number account, and the ending shows that needLogin was passed as true.
    EXPECT_THAT(sdk.named("LoginSocial"), ElementsAre("LoginSocial 5 login"));
    // One record for two presses: the one refused for the missing tick is not recorded.
    EXPECT_THAT(sdk.named("Record"), ElementsAre("Record 127"));
}

// Presses the same button with a success, a failure and an unusable callback in turn, and counts
// how often the opener hears of it.
TEST_F(LoginSocialTest, ASuccessfulLogInCallsTheOpenerBackAndAFailedOneDoesNot) {
    setChannel(EChannelType::VRDA);
    int succeeded = 0;
    const std::function<void()> onSuccess = [&succeeded] { ++succeeded; };
    ASSERT_NE(openSocial({onSuccess, true}), nullptr);
    ASSERT_TRUE(press("Page_LoginSocial", "Img_Frame/Tran_Items/Btn_LoginFB"));
    EXPECT_EQ(succeeded, 1);
    sdk.socialAnswer = false;
    ASSERT_TRUE(press("Page_LoginSocial", "Img_Frame/Tran_Items/Btn_LoginFB"));
    EXPECT_EQ(succeeded, 1);
    // Both presses are recorded, whether or not the log-in then succeeds.
    EXPECT_THAT(sdk.named("Record"), ElementsAre("Record 124", "Record 124"));
    // The result page is not in this build: logged, nothing opens, the page stays.
    EXPECT_EQ(countLogged("Page_SocialLoginResult is not in this build"), 2u);
    EXPECT_TRUE(windows->ExistWindow("Page_LoginSocial"));
    // An opener's callback that is not a parameterless action counts as none.
    windows->ReturnBack(1, {}, true, true);
    frames(2);
    ASSERT_NE(openSocial({std::string("not an action"), true}), nullptr);
    sdk.socialAnswer = true;
    ASSERT_TRUE(press("Page_LoginSocial", "Img_Frame/Tran_Items/Btn_LoginFB"));
    // The log-in succeeds this time, yet the count stays at 1: the string is not called, and the
    // action given to the earlier page is not kept.
    EXPECT_EQ(succeeded, 1);
}

TEST_F(LoginSocialTest, ALogOutClosesThePageOnlyWhenOpenedFromTheSettings) {
    auto& logOut = listen("LOG_OUT");
    setChannel(EChannelType::China);
    open("Page_Full");
    // The case without the settings runs first and leaves its page open, so it is closed by hand
    // inside the loop; the other case closes its own.
    for (bool fromSetting : {false, true}) {
        SCOPED_TRACE(fromSetting);
        MemoryHelper::SetSocialType(ESocialType::wechat);
        ASSERT_NE(openSocial({std::function<void()>([] {}), true, fromSetting}), nullptr);
        ASSERT_TRUE(press("Page_LoginSocial", "Img_Frame/Tran_Items/Btn_LogoutWechat"));
        play(0.5);
        EXPECT_EQ(windows->ExistWindow("Page_LoginSocial"), !fromSetting);
        if (!fromSetting) {
            // The page that stays has reloaded for an unbound account: the log-out button has
            // given way to the log-in buttons.
            EXPECT_TRUE(shown("Page_LoginSocial", "Img_Frame/Tran_Items/Btn_LoginPhoneNumber"));
            windows->ReturnBack(1, {}, true, true);
            frames(2);
        }
    }
    // Each of the two log-outs posts the message once, wherever the page was opened from.
    EXPECT_EQ(logOut.size(), 2u);
}

TEST_F(LoginSocialTest, TheFirstBindingGoldLineShowsOnlyWhileThatAwardIsToBeHad) {
    // A player who never bound Facebook but has no such award to receive sees no gold line.
    setChannel(EChannelType::VRDA);
    // These two conditions make the case: a bind count of 0 alone looks like a first binding, but
    // with no award to receive the gold line has to stay hidden.
    ASSERT_EQ(user->GetSocialBindTimes(static_cast<std::int32_t>(ESocialType::facebook)), 0);
    ASSERT_FALSE(user->IsHaveSocialBindAward());
    ASSERT_NE(openSocial(), nullptr);
    EXPECT_FALSE(shown("Page_LoginSocial", "Img_Frame/Tran_Items/Btn_LoginFB/Tran_FirstLoginFB"));
    windows->ReturnBack(1, {}, true, true);
    frames(2);
    // The save-progress page follows the same rule and is checked in the same state.
    open("Page_LoginSocialId");
    auto* id = page<Page_LoginSocialId>("Page_LoginSocialId");
    ASSERT_NE(id, nullptr);
    EXPECT_FALSE(id->IsFirstBindFB());
    EXPECT_FALSE(shown("Page_LoginSocialId", "Tran_Frame/Btn_LoginFB/Tran_GiftWithFB"));
    EXPECT_FALSE(shown("Page_LoginSocialId", "Tran_Frame/Txt_Award"));
    // With the award line hidden, the tips text is expected at height 0.
    EXPECT_FLOAT_EQ(nodeOf("Page_LoginSocialId", "Tran_Frame/Txt_Tips")
                        ->getComponent<plat::RectTransform>()
                        ->anchoredPosition()
                        .y,
                    0.0f);
}

// Facebook depends on the channel and Apple on the device: Android on AllSDK loses Apple but keeps
// Facebook, while China without Android is the other way round.
TEST_F(LoginSocialTest, TheSaveProgressPageHidesFacebookOnTheRegionalChannelsAndAppleWhereNotAllowed) {
    const struct {
        EChannelType channel;
        bool android;
        bool fb;
        bool apple;
    } cases[] = {{EChannelType::AllSDK, false, true, true},
                 {EChannelType::AllSDK, true, true, false},
                 {EChannelType::China, false, false, true}};
    for (const auto& c : cases) {
        setChannel(c.channel);
        sdk.android = c.android;
        open("Page_LoginSocialId");
        EXPECT_EQ(shown("Page_LoginSocialId", "Tran_Frame/Btn_LoginFB"), c.fb);
        EXPECT_EQ(shown("Page_LoginSocialId", "Tran_Frame/Btn_LoginApple"), c.apple);
        windows->ReturnBack(1, {}, true, true);
        frames(2);
    }
}

// ---- The account-clash notice ----

struct FakeRequestHandler : INetworkRequestHandler {
    // Starts as true, so a false seen after opening has to come from the page.
    bool enabled = true;
    bool EnableHandleMsg() const override { return enabled; }
    void SetEnableHandleMsg(bool enable) override { enabled = enable; }
    void Add2RequestList() override {}
};

TEST_F(LoginPagesTest, TheAccountClashHoldsServerMessagesBackUntilItGoesWhicheverWayItCloses) {
    FakeRequestHandler handler;
    // Added before the page opens, since the page switches message handling off as it opens.
    game->AddRequestHandler(handler);
    open("Page_Full");
    // The first two are button paths; "socket" is no path but selects the message branch below,
    // where the page closes without a press.
    for (const char* way : {"Tran_Frame/Btn_Close", "Tran_Frame/Btn_Ok", "socket"}) {
        SCOPED_TRACE(way);
        ASSERT_NE(open("Page_AccountClash"), nullptr);
        EXPECT_FALSE(handler.enabled);
        if (std::string(way) == "socket") {
            MessageDispatcher::SendMessage("SOCKET_LOGIN_SUCCESS");
        } else {
            ASSERT_TRUE(press("Page_AccountClash", way));
        }
        play(0.5);
        EXPECT_FALSE(windows->ExistWindow("Page_AccountClash"));
        // Messages have to flow again after every way of closing, or the game would stay deaf to
        // the server.
        EXPECT_TRUE(handler.enabled);
    }
    // handler is local and the game belongs to the fixture, so it is taken off the list before it
    // goes out of scope.
    game->RemoveRequestHandler(handler);
}

// ---- Privacy and update ----

TEST_F(LoginPagesTest, AcceptingThePrivacyTermsAsTheOnlyPageClosesItAndStoresTheFlag) {
    bool closed = false;
    // Shown through the window manager itself, to attach a callback for the closing. Page_Full is
    // left out on purpose, so that this page is the only one on the stack.
    windows->ShowWindow("Page_Privacy", {}, {},
                        plat::Delegate<>::bind(*windows, "test.closed", [&closed] { closed = true; }));
    runUntil([&] { return windows->ExistWindow("Page_Privacy"); }, 60);
    ASSERT_THAT(stack(), ElementsAre("Page_Privacy"));
    // Neither the template's close button nor the back key lets it go.
    ASSERT_TRUE(press("Page_Privacy", "Tran_Frame/Btn_Close"));
    page<Page_Privacy>("Page_Privacy")->HandleSystemBack();
    // Time enough for a closing page to be gone, so its presence shows that both attempts were
    // refused.
    play(0.5);
    EXPECT_TRUE(windows->ExistWindow("Page_Privacy"));
    EXPECT_FALSE(MemoryHelper::CheckWhetherAcceptPrivacyInfo());
    ASSERT_TRUE(press("Page_Privacy", "Tran_Frame/Btn_Accept"));
    play(0.5);
    // Accepting may leave the stack empty, and the closing callback still has to run.
    EXPECT_TRUE(windows->Windows().empty());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(MemoryHelper::CheckWhetherAcceptPrivacyInfo());
    EXPECT_THAT(sdk.named("Record"), ElementsAre("Record 91"));
    // Closing the last window must not put a ReturnBack error into the log.
    EXPECT_EQ(countLogged("ReturnBack错误"), 0u);
}

TEST_F(LoginPagesTest, TheUpdateDialogStaysOpenAfterOkAndClosesByItsButton) {
    open("Page_Full");
    ASSERT_NE(open("Page_UpdateVersion"), nullptr);
    ASSERT_TRUE(press("Page_UpdateVersion", "Tran_Frame/Btn_Ok"));
    play(0.5);
    // OK does not close the dialog, so the player can come back to it; only the close button takes
    // it away.
    EXPECT_TRUE(windows->ExistWindow("Page_UpdateVersion"));
    ASSERT_TRUE(press("Page_UpdateVersion", "Tran_Frame/Btn_Close"));
    play(0.5);
    EXPECT_FALSE(windows->ExistWindow("Page_UpdateVersion"));
}

TEST_F(LoginPagesTest, TheWrongTipsNoticeClosesByEitherButton) {
    open("Page_Full");
    // The page is opened anew for each button, because the press before has closed it.
    for (const char* button : {"Tran_Frame/Btn_Ok", "Tran_Frame/Btn_Close"}) {
        ASSERT_NE(open("Page_LoginWrongTips"), nullptr);
        ASSERT_TRUE(press("Page_LoginWrongTips", button));
        play(0.5);
        EXPECT_FALSE(windows->ExistWindow("Page_LoginWrongTips")) << button;
    }
}

}  // namespace login_pages_test
}  // namespace m3

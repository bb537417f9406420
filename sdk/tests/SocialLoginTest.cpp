// Social log-in over the vendor stand-ins: binding and unbinding per kind, when the social button
// shows, the Facebook adapter's inconsistent states, log-ins that never answer or overlap, and the
// social platform layer's registry, start-up, profiles and friends.

#include "sdk/hub/SDKManager.h"
#include "sdk/login/AppleSignInPlatform.h"
#include "sdk/login/AppleSignInSDK.h"
#include "sdk/login/FacebookPlatform.h"
#include "sdk/login/FacebookSDK.h"
#include "sdk/login/LoginSDKManager.h"
#include "sdk/login/SocialPlatformHub.h"
#include "sdk/tests/SdkFixture.h"

#include "core/app/AppPlatform.h"
#include "core/storage/SettingsKeys.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace social_login_test {

using namespace m3;
using namespace m3::sdk_test;
using plat::sdk::LoginScript;

// Records what the log-in manager asks of the game and supplies the device facts it decides by.
// Nothing here calls back, so a test plays the outside world itself.
struct FakeLoginServices : LoginSDKServices {
    void ShowCircleLoadingMaxTime(float seconds) override { shown.push_back(seconds); }
    void CloseCircleLoading() override { ++closed; }
    void RecordBindSocialAccount(const std::string& socialType) override { recorded.push_back(socialType); }
    void BindSocialCount(ESocialType type) override { counted.push_back(type); }
    void RequestLogin(std::optional<std::string> credential) override {
        logins.push_back(std::move(credential));
    }
    void OpenPhoneNumberPage(std::shared_ptr<PagePhoneNumberLoginData> data) override {
        page = std::move(data);
    }
    EChannelType ChannelType() const override { return channel; }
    bool IsIPhone() const override { return iPhone; }
    bool IsIos13() const override { return ios13; }
    bool IsEditor() const override { return editor; }

    std::vector<float> shown;
    int closed = 0;
    std::vector<std::string> recorded;
    std::vector<ESocialType> counted;
    // The outer vector counts the requests; the inner optional tells a log-in carrying a
    // credential from one without.
    std::vector<std::optional<std::string>> logins;
    // Keeps the opened page's data, so a test can finish the phone log-in by calling HandleSuccess
    // as the page would.
    std::shared_ptr<PagePhoneNumberLoginData> page;
    EChannelType channel = EChannelType::VRDA;
    bool iPhone = false, ios13 = false, editor = false;
};

// Vectors instead of flags, so a callback that runs twice shows up as a second entry.
struct Outcome {
    std::vector<std::string> succeeded, failed;
};

class SocialLoginTest : public ::testing::Test {
protected:
    SocialLoginTest() : scope(runner.platform()), env(std::make_shared<FakeEnvironment>()) {
        // The services and the hub are registered as shared pointers before the manager component
        // is created, so it finds both from its first frame on.
        LoginSDKManager::SetServices(&services);
        env->Vendors().apple.setSupported(true);
        hub = std::make_unique<SDKManager>(env);
        SDKManager::SetInstance(hub.get());
        manager = &runner.platform()
                       .scenes()
                       .activeScene()
                       .createRoot("LoginSDKManager")
                       .addComponent<LoginSDKManager>();
        // Runs one frame, so the new component has been through an update before the test body
        // uses it.
        runner.advance(1, 0.01);
    }
    ~SocialLoginTest() override {
        // Both shared pointers refer to members of this fixture. They are cleared here because the
        // destructor's body runs before those members are destroyed.
        SDKManager::SetInstance(nullptr);
        LoginSDKManager::SetServices(nullptr);
    }
    plat::sdk::FacebookSdk& facebook() { return env->Vendors().facebook; }
    plat::sdk::AppleAuthSdk& apple() { return env->Vendors().apple; }
    // The hub hands out a base pointer, and the cast is unchecked: it holds only while the hub's
    // Facebook entry is a FacebookSDK.
    FacebookSDK& facebookAdapter() { return *static_cast<FacebookSDK*>(hub->FacebookSdk()); }
    // The callbacks keep a reference to the Outcome, so it has to live until the answer has been
    // delivered.
    void login(ESocialType type, Outcome& outcome, bool needSelfLogin = true) {
        manager->LoginSocial(
            type, [&](const std::string& id) { outcome.succeeded.push_back(id); },
            [&](const std::string& error) { outcome.failed.push_back(error); }, needSelfLogin);
    }
    // Vendor answers that are waiting arrive during the hub's update. A test that skips this sees
    // no result from a queued log-in.
    void pump() { hub->Update(); }

    // Declared first, so it is built before everything else and destroyed last: it also catches
    // lines logged during set-up and teardown.
    LogCapture log;
    plat::HeadlessRunner runner;
    AppPlatform::Scope scope;
    std::shared_ptr<FakeEnvironment> env;
    FakeLoginServices services;
    std::unique_ptr<SDKManager> hub;
    LoginSDKManager* manager = nullptr;
};

TEST_F(SocialLoginTest, ASuccessfulBindingStoresItsKindAndIdAndLogsInCarryingTheCredential) {
    struct Case {
        ESocialType type;
        const char* id;
        const char* credential;
    };
    const Case cases[] = {{ESocialType::facebook, "fb-1", "fb-cred-secret"},
                          {ESocialType::apple, "ap-1", "ap-cred-secret"},
                          {ESocialType::PhoneNumber, "13800138000", "phone-ticket-secret"}};
    facebook().scriptLogin(LoginScript::Success, "fb-1", "fb-cred-secret");
    apple().scriptLogin(LoginScript::Success, {true, "ap-1", "ap-cred-secret", "Ann", "ann@example.org"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.type)));
        // Assigning a new value empties the records in place. The object's address stays the same,
        // so the pointer registered with the manager remains valid.
        services = FakeLoginServices{};
        // Starts from a signed-out state, because an adapter that is already logged in answers
        // from the token it has instead of running the scripted log-in.
        if (c.type == ESocialType::facebook) facebook().logOut();
        Outcome outcome;
        login(c.type, outcome);
        if (c.type == ESocialType::PhoneNumber) {
            ASSERT_TRUE(services.page);
            // The phone log-in opens a page of its own and so does not raise the spinner.
            EXPECT_TRUE(services.shown.empty());
            // Stands in for the player completing the page. The number serves as the user id and
            // the ticket as the credential.
            services.page->HandleSuccess(SDKLoginResult{true, "", c.id, c.credential});
        }
        pump();
        EXPECT_EQ(outcome.succeeded, std::vector<std::string>{c.id});
        EXPECT_EQ(SettingsKeys::GetSocialType(), c.type);
        EXPECT_EQ(SettingsKeys::GetSocialId(), c.id);
        EXPECT_EQ(services.counted, std::vector<ESocialType>{c.type});
        EXPECT_EQ(services.recorded, std::vector<std::string>{std::string(NameOf(c.type))});
        ASSERT_EQ(services.logins.size(), 1U);
        // The id goes into the settings, while the credential travels only with the log-in
        // request.
        EXPECT_EQ(services.logins[0], std::optional<std::string>(c.credential));
        // The capture spans all cases so far, so a credential logged at any step would be found
        // here.
        EXPECT_FALSE(log.Contains(c.credential));
    }
    // The identity token is not kept.
    EXPECT_FALSE(SettingsKeys::GetAppleToken().has_value());
}

// The last argument of login() turns off the follow-up request. The binding is still stored and
// counted.
TEST_F(SocialLoginTest, WithoutSelfLoginTheBindingChangesButNothingIsSent) {
    facebook().scriptLogin(LoginScript::Success, "fb-2", "cred");
    Outcome outcome;
    login(ESocialType::facebook, outcome, false);
    EXPECT_EQ(SettingsKeys::GetSocialId(), "fb-2");
    EXPECT_EQ(services.counted.size(), 1U);
    EXPECT_TRUE(services.logins.empty());
}

TEST_F(SocialLoginTest, KindsWithoutARoadAnswerAsTheyShould) {
    Outcome mini;
    login(ESocialType::wechatMiniGame, mini);
    // Neither callback runs for this kind and no spinner appears, so the log line is the only
    // trace of the attempt.
    EXPECT_TRUE(mini.succeeded.empty() && mini.failed.empty());
    EXPECT_TRUE(services.shown.empty());
    EXPECT_TRUE(log.Contains("LoginSDKManager--Login error, error socialType,socialType = wechatMiniGame"));
    Outcome wechat;
    login(ESocialType::wechat, wechat);
    // WeChat does answer: it fails with empty text and closes the spinner, unlike the mini-game
    // kind above.
    EXPECT_EQ(wechat.failed, std::vector<std::string>{""});
    EXPECT_EQ(services.closed, 1);
    // Unscripted stand-ins fail on this platform.
    Outcome fb;
    login(ESocialType::facebook, fb);
    pump();
    EXPECT_EQ(fb.failed, std::vector<std::string>{"failed"});
    Outcome ap;
    login(ESocialType::apple, ap);
    pump();
    // The run of blanks belongs to the text being compared. Apple failures are put together from
    // parts, whereas the Facebook one passes the vendor's text through.
    EXPECT_EQ(ap.failed, std::vector<std::string>{"Failed     failed"});
    // After four attempts that bound nothing, the stored kind must still be empty.
    EXPECT_EQ(SettingsKeys::GetSocialTypeStr(), "");
}

TEST_F(SocialLoginTest, ALogInThatNeverAnswersLeavesTheSpinnerToItsTwentySeconds) {
    apple().scriptLogin(LoginScript::NoAnswer);
    Outcome outcome;
    login(ESocialType::apple, outcome);
    for (int i = 0; i < 10; ++i) pump();
    // Twenty seconds is the limit handed over when the spinner is shown. With no answer the
    // manager makes no closing call, so that limit is all that ends the spinner.
    EXPECT_EQ(services.shown, std::vector<float>{20.0F});
    EXPECT_EQ(services.closed, 0);
    EXPECT_TRUE(outcome.succeeded.empty() && outcome.failed.empty());
}

TEST_F(SocialLoginTest, TwoLogInsAtOnceEachGetTheirOwnAnswer) {
    apple().scriptLogin(LoginScript::Success, {true, "ap-9", "t", "", ""});
    Outcome first, second;
    login(ESocialType::apple, first);
    login(ESocialType::apple, second);
    // Both log-ins are in flight before the first answer arrives. A manager with a single slot for
    // callbacks would lose the first caller or answer the second one twice.
    EXPECT_EQ(apple().pendingAnswers(), 2U);
    pump();
    EXPECT_EQ(first.succeeded, std::vector<std::string>{"ap-9"});
    EXPECT_EQ(second.succeeded, std::vector<std::string>{"ap-9"});
    // Each answer closes the spinner once, so two overlapping log-ins give two closing calls.
    EXPECT_EQ(services.closed, 2);
}

TEST_F(SocialLoginTest, AnAppleCredentialOfAnotherKindIsNotReported) {
    // The leading false marks a credential that is not an Apple ID. It is dropped silently:
    // neither success nor failure is called, even after the pump.
    apple().scriptLogin(LoginScript::Success, {false, "pw-user", "", "", ""});
    Outcome outcome;
    login(ESocialType::apple, outcome);
    pump();
    EXPECT_TRUE(outcome.succeeded.empty() && outcome.failed.empty());
}

TEST_F(SocialLoginTest, LogOutPerKind) {
    struct Case {
        ESocialType type;
        std::optional<std::string> success;  // what logoutSuccess got; none: not called
        bool logsIn;
        bool editor;
    };
    const Case cases[] = {
        {ESocialType::facebook, "", true, false},
        {ESocialType::apple, "", true, false},
        {ESocialType::wechat, "", true, false},
        {ESocialType::PhoneNumber, "", true, false},
        {ESocialType::wechatMiniGame, std::nullopt, false, false},
        {ESocialType::none, std::nullopt, false, false},
        {ESocialType::wechatMiniGame, "logoutSuccess_Editor", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.type)) + (c.editor ? " in the editor" : ""));
        services = FakeLoginServices{};
        services.editor = c.editor;
        // Both bindings are made anew for every case, since the case before may have cleared them.
        // Binding the phone number second leaves the social id at "fb-5", as the case with kind
        // none shows.
        SettingsKeys::BindFB("fb-5");
        SettingsKeys::BindPhoneNumber("13800138000");
        std::optional<std::string> got;
        manager->LogoutSocial(
            c.type, [&](const std::string& text) { got = text; }, nullptr, "");
        EXPECT_EQ(got, c.success);
        EXPECT_EQ(services.logins.size(), c.logsIn ? 1U : 0U);
        // Unbinding does not depend on the callback: the mini-game kind outside the editor clears
        // the id yet neither reports success nor logs in. Only kind none leaves the binding alone.
        const bool unbound = c.type != ESocialType::none;
        EXPECT_EQ(SettingsKeys::GetSocialId(), unbound ? "" : "fb-5");
        // The phone number outlives every log-out, even that of the phone kind itself.
        EXPECT_EQ(SettingsKeys::GetPhoneNumber(), std::optional<std::string>("13800138000"));
    }
}

TEST_F(SocialLoginTest, TheSocialButtonShowsByChannelAndDevice) {
    struct Case {
        EChannelType channel;
        bool iPhone, ios13, editor;
        bool shown;
    };
    // The channel is looked at first: the mini game hides the button even with every device flag
    // set, and three channels show it with none. For AllSDK it takes an iPhone with iOS 13, or the
    // editor; an iPhone alone is not enough.
    const Case cases[] = {
        {EChannelType::WeChatMiniGame, true, true, true, false},
        {EChannelType::VRDA, false, false, false, true},
        {EChannelType::Amazon, false, false, false, true},
        {EChannelType::China, false, false, false, true},
        {EChannelType::AllSDK, false, false, false, false},
        {EChannelType::AllSDK, true, true, false, true},
        {EChannelType::AllSDK, true, false, false, false},
        {EChannelType::AllSDK, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        services.channel = c.channel;
        services.iPhone = c.iPhone;
        services.ios13 = c.ios13;
        services.editor = c.editor;
        EXPECT_EQ(manager->IsShowSocialLogin(), c.shown);
    }
}

TEST_F(SocialLoginTest, InconsistentFacebookStatesSignOutAndFail) {
    struct Case {
        const char* name;
        // The token is given separately from the logged-in state, so the two can be made to
        // contradict each other.
        std::optional<plat::sdk::FacebookAccessToken> token;
        std::optional<std::string> success;
        std::optional<std::string> error;
    };
    const std::vector<Case> cases = {
        {"a token without a user id", plat::sdk::FacebookAccessToken{"", "x"}, std::nullopt,
         "FBLogin state error,CurrentAccessToken is not null,but userId is null!"},
        {"logged in without a token", std::nullopt, std::nullopt,
         "FBLogin state error,CurrentAccessToken is null!"},
        {"already logged in", plat::sdk::FacebookAccessToken{"fb-7", "x"}, "fb-7", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        facebook().setLoggedIn(true, c.token);
        // Empties the record of calls, so the log-out count belongs to this case. The state set
        // just above has to survive it, or the third case would not find its user.
        facebook().clear();
        std::optional<std::string> ok, error;
        // No pump follows: all three states are settled from what the SDK already holds, before
        // Login returns.
        facebookAdapter().Login([&](const SDKLoginResult& r) { ok = r.UserId; },
                                [&](const SDKLoginResult& r) { error = r.Error; });
        EXPECT_EQ(ok, c.success);
        EXPECT_EQ(error, c.error);
        // A contradictory state is signed out exactly once, which leaves the next attempt a clean
        // start. A consistent one keeps its session.
        EXPECT_EQ(facebook().count("logOut"), c.error ? 1U : 0U);
    }
}

TEST_F(SocialLoginTest, FriendsAreFetchedOnceAndKeptAfterLogOut) {
    facebook().scriptGraph(
        "me/friends",
        {true, "", R"({"data":[{"id":"f1","name":"Bo","picture":{"data":{"url":"https://p/f1"}}},
                                               {"id":"f2","name":"Cy"}],"summary":{"total_count":2}})"});
    EXPECT_EQ(facebookAdapter().GetFirendPictureUrl("f1"), std::nullopt);
    std::vector<std::size_t> sizes;
    // A missing list is recorded as size 0, so the expected pair of twos shows that both calls
    // received the data.
    const auto got = [&](const std::optional<social::FacebookFriendsData>& d) {
        sizes.push_back(d ? d->data.size() : 0);
    };
    facebookAdapter().GetFriends(got, nullptr);
    // Null callbacks are allowed here. The log-out comes between the two fetches to show that it
    // does not drop the kept list.
    facebookAdapter().Logout(nullptr, nullptr, "");
    facebookAdapter().GetFriends(got, nullptr);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 2}));
    std::size_t friendQueries = 0;
    // Only calls whose sole argument is the friends path are counted, so other Graph queries by
    // the adapter do not disturb the result.
    for (const auto& call : facebook().callsTo("api"))
        if (call.args == std::vector<std::string>{"me/friends"}) ++friendQueries;
    EXPECT_EQ(friendQueries, 1U);
    EXPECT_EQ(facebookAdapter().GetFirendPictureUrl("f1"), std::optional<std::string>("https://p/f1"));
    // A friend without a picture gives nullopt, the same as an unknown id. Ids are matched by
    // exact case, so "F1" does not find "f1".
    EXPECT_EQ(facebookAdapter().GetFirendPictureUrl("f2"), std::nullopt);
    EXPECT_EQ(facebookAdapter().GetFirendPictureUrl("F1"), std::nullopt);
    // The service sends the total as a number; it is kept as text.
    EXPECT_EQ(facebookAdapter().FriendsData()->summary.total_count, "2");
    EXPECT_FALSE(log.Contains("Bo"));
}

TEST_F(SocialLoginTest, AnUnreadableFriendListIsAskedForAgain) {
    facebook().scriptGraph("me/friends", {true, "", R"({"data":"not a list"})"});
    int answers = 0;
    // A readable list would add 10 and a missing one adds 1, so the total of 2 means that both
    // callers were answered, each without a list.
    facebookAdapter().GetFriends([&](const auto& d) { answers += d ? 10 : 1; }, nullptr);
    facebookAdapter().GetFriends([&](const auto& d) { answers += d ? 10 : 1; }, nullptr);
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(facebookAdapter().FriendsData());
}

// ---- The platform layer ----

struct StubPlatform : social::ISocialPlatform {
    explicit StubPlatform(bool in) : loggedIn(in) {}
    social::ProfilePtr User() const override { return nullptr; }
    bool Enabled() const override { return true; }
    bool IsInitialized() const override { return starts > 0; }
    bool IsLoggedIn() const override { return loggedIn; }
    // Counts the start and calls neither callback. A hub that waited for one platform to finish
    // before starting the next would not get past the first stub.
    void Initialize(Done, Failed) override { ++starts; }
    void QuickSignIn(const std::any&, Done, Failed) override {}
    void SignIn(const std::any&, SignedIn, Failed) override {}
    void GetUserProfile(const std::any&, GotProfile, Failed) override {}
    void SignOut(Done) override {}
    bool loggedIn;
    int starts = 0;
};

TEST_F(SocialLoginTest, TheRegistryReplacesByNameAndFindsTheLoggedInPlatform) {
    StubPlatform a(false), b(false), c(true);
    social::SocialPlatformHub::AddSocialPlatform("stub", &a);
    // Using the same name again puts b in a's place instead of adding a second entry, so a is not
    // started further down.
    social::SocialPlatformHub::AddSocialPlatform("stub", &b);
    EXPECT_EQ(social::SocialPlatformHub::GetSocialPlatform("stub"), &b);
    EXPECT_EQ(social::SocialPlatformHub::GetSocialPlatform("nothing"), nullptr);
    EXPECT_EQ(social::SocialPlatformHub::GetSocialPlatform("facebook"), facebookAdapter().Platform());
    // The name is an output that must be cleared when no platform is logged in, so it starts with
    // a value that would show if left alone.
    std::string name = "stale";
    EXPECT_EQ(social::SocialPlatformHub::GetLoginedSocialPlatform(name), nullptr);
    EXPECT_EQ(name, "");
    social::SocialPlatformHub::AddSocialPlatform("stub2", &c);
    EXPECT_EQ(social::SocialPlatformHub::GetLoginedSocialPlatform(name), &c);
    EXPECT_EQ(name, "stub2");
    social::SocialPlatformHub::InitializeAllPlatforms();
    EXPECT_EQ(a.starts, 0);
    EXPECT_EQ(b.starts, 1);
    EXPECT_EQ(c.starts, 1);
    // The registry keeps plain pointers and these stubs live on the stack, so they have to be
    // taken out before the test returns. The first stub was already replaced.
    social::SocialPlatformHub::RemoveSocialPlatform(&b);
    social::SocialPlatformHub::RemoveSocialPlatform(&c);
}

// The fixture has initialized the platform already. The optional tells a failure reported with
// empty text from one not reported at all.
TEST_F(SocialLoginTest, ASecondInitializeReportsAFailureWithoutText) {
    social::FacebookPlatform& platform = *facebookAdapter().Platform();
    bool completed = false;
    std::optional<std::string> failed;
    platform.Initialize([&] { completed = true; }, [&](const std::string& text) { failed = text; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(failed, std::optional<std::string>(""));
}

TEST_F(SocialLoginTest, ProfilesReadWhatTheAnswerHolds) {
    struct Case {
        const char* raw;
        const char* id;
        const char* avatar;
        const char* email;
    };
    social::FacebookUserProfile::SetGraphHost("https://graph.example");
    const Case cases[] = {
        {R"({"id":"7","name":"Ann","email":"a@example.org"})", "7", "https://graph.example/7/picture",
         "a@example.org"},
        {R"({"id":"7","name":"Ann"})", "7", "https://graph.example/7/picture", ""},
        {R"({"name":"Ann","email":"a@example.org"})", "", "", "a@example.org"},
        {"[1,2]", "", "", ""},
        {"", "", "", ""},
        {"{not json", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        const social::FacebookUserProfile profile = social::FacebookUserProfile::FromJson(c.raw);
        EXPECT_EQ(profile.UserIdentifier(), c.id);
        EXPECT_EQ(profile.AvatarImageUrl(), c.avatar);
        EXPECT_EQ(profile.Email(), c.email);
    }
}

TEST_F(SocialLoginTest, AProfileFetchedForAnEarlierUserIsDropped) {
    const std::string query = "/me?fields=id,name,picture,email";
    facebook().scriptGraph("/me/permissions", {true, "", R"({"data":[]})"});
    facebook().scriptGraph(query, {true, "", R"({"id":"u1","name":"One","email":"one@example.org"})"});
    // Holding the answer keeps the request open, which leaves room to switch accounts before it
    // arrives.
    facebook().holdGraph(query);
    facebook().setLoggedIn(true, plat::sdk::FacebookAccessToken{"u1", "t1"});
    social::FacebookPlatform& platform = *facebookAdapter().Platform();
    platform.DoGetUserProfileCheck();
    ASSERT_EQ(facebook().heldGraphCount(), 1U);
    facebook().setLoggedIn(true, plat::sdk::FacebookAccessToken{"u2", "t2"});  // switched account meanwhile
    // The answer for u1 arrives while u2 is the current user. It must be compared with the present
    // token, or u2 would be shown another account's name and mail address.
    facebook().deliverGraph();
    EXPECT_EQ(platform.User(), nullptr);
    // The 5-s check asks again and keeps the current user's profile.
    facebook().scriptGraph(query, {true, "", R"({"id":"u2","name":"Two","email":"two@example.org"})"});
    // Six seconds is enough for the 5-second check to come round once, now with u2 as the scripted
    // answer.
    env->Advance(6.0);
    ASSERT_NE(platform.User(), nullptr);
    EXPECT_EQ(platform.User()->UserIdentifier(), "u2");
    EXPECT_EQ(facebookAdapter().Email(), std::optional<std::string>("two@example.org"));
    EXPECT_FALSE(log.Contains("two@example.org"));
}

TEST_F(SocialLoginTest, AStoredMockUserIsWrittenAtOnceAndClearingItIsToo) {
    plat::Prefs& prefs = runner.platform().prefs();
    // Storing comes before clearing, so the second round has something to remove.
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        m3::social::FacebookPlatform::SetMockUser(
            stored ? std::optional(m3::social::FacebookUserProfile::CreateMockUserData()) : std::nullopt);
        EXPECT_FALSE(prefs.isDirty());  // saved, not left for the frame's batch write
        EXPECT_EQ(m3::social::FacebookPlatform::MockUser().has_value(), stored);
    }
}

}  // namespace social_login_test

namespace social_login_test {

TEST_F(SocialLoginTest, TheApplePlatformOverTheMockClientCountsAStoredIdAsSignedIn) {
    // With no platform client set, the context falls back to its mock once the platform is
    // initialized.
    m3::social::ASAuthenticationContext::SetPlatformClient(nullptr);
    // The id is kept statically, outside any platform object, so it can be stored before one
    // exists, as an earlier run would have left it.
    m3::social::AppleSignInPlatform::SetAppleId("stored-apple");
    m3::social::AppleSignInPlatform platform;
    int completed = 0;
    std::vector<std::string> failures;
    const auto failed = [&](const std::string& text) { failures.push_back(text); };
    platform.Initialize([&] { ++completed; }, failed);
    EXPECT_TRUE(m3::social::ASAuthenticationContext::Instance().IsMock());
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(platform.IsLoggedIn());
    // A second Initialize does not complete again; it reports a failure with empty text.
    platform.Initialize([&] { ++completed; }, failed);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failures, std::vector<std::string>{""});
    // Signing out clears the stored id and does not call back.
    platform.SignOut([&] { ++completed; });
    // The count stays at 1, so a caller cannot rely on the callback to learn that signing out is
    // done; the state changes directly.
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(platform.IsLoggedIn());
    EXPECT_EQ(m3::social::AppleSignInPlatform::AppleId(), "");
    // The mock answers a sign-in without a credential: it fails with empty text.
    std::optional<std::string> signedIn;
    platform.SignIn(
        {}, [&](const std::string& id) { signedIn = id; }, failed);
    EXPECT_EQ(signedIn, std::nullopt);
    EXPECT_EQ(failures, (std::vector<std::string>{"", ""}));
    // After the sign-out there is no user to describe, so the request fails before the null
    // success callback could matter.
    platform.GetUserProfile({}, nullptr, failed);
    EXPECT_EQ(failures.back(), "Please sign in first!");
}

TEST_F(SocialLoginTest, TheApplePlatformOverThePlatformClientSignsInThroughThePump) {
    apple().scriptLogin(LoginScript::Success, {true, "ap-77", "tok", "Ann", "ann@example.org"});
    m3::social::ASAuthenticationContext::SetPlatformClient(&apple());
    // Clears any id kept from before, so the value checked at the end can only come from this
    // sign-in.
    m3::social::AppleSignInPlatform::SetAppleId("");
    m3::social::AppleSignInPlatform platform;
    platform.Initialize(nullptr, nullptr);
    EXPECT_FALSE(m3::social::ASAuthenticationContext::Instance().IsMock());
    std::optional<std::string> signedIn;
    platform.SignIn(
        m3::social::AppleLoginArgs{true, true, "", ""}, [&](const std::string& id) { signedIn = id; },
        nullptr);
    EXPECT_EQ(signedIn, std::nullopt);  // answers wait for the pump
    // This platform object is served by the shared context and not by the SDK hub, so the
    // context's own update delivers the answer.
    m3::social::ASAuthenticationContext::Instance().Update();
    EXPECT_EQ(signedIn, std::optional<std::string>("ap-77"));
    ASSERT_NE(platform.User(), nullptr);
    EXPECT_EQ(platform.User()->Email(), "ann@example.org");
    EXPECT_EQ(m3::social::AppleSignInPlatform::AppleId(), "ap-77");
    // The context outlives this test while the client belongs to the fixture. The pointer is
    // cleared first and the context initialized afterwards, in the same order as on the way in, so
    // later tests start over the mock.
    m3::social::ASAuthenticationContext::SetPlatformClient(nullptr);
    m3::social::ASAuthenticationContext::Instance().Initialize();
}

}  // namespace social_login_test

/*
 * Runs the support, consent and WeChat wrappers against fakes that record each vendor or native
 * call, then checks the recorded calls, the log and the answers. A FakeEnvironment supplies the
 * channel, the user, the vendors and the native bridge. UmpSDK and WeChatBridgeObject are used
 * through static calls, so their state can outlast a test; the consent tests therefore call
 * UmpSDK::Forget at both ends.
 */
#include "sdk/hub/AIHelpSDK.h"
#include "sdk/hub/SDKManager.h"
#include "sdk/hub/SdkComponents.h"
#include "sdk/hub/UmpSDK.h"
#include "sdk/hub/WeChatBridgeObject.h"
#include "sdk/tests/SdkFixture.h"

#include <gtest/gtest.h>

namespace m3 {
namespace support_consent_test {

using sdk_test::FakeEnvironment;
using sdk_test::LogCapture;

TEST(SupportConsentTest, CodesAndNames) {
    struct Case {
        std::int32_t value;
        const char* language;
    };
    // The casts let the table reach codes on both sides of the mapped ones: 9 gives "ko" and 11
    // gives "ru", while 12 and -3 fall back to "en", the answer for 0.
    for (const Case& c :
         {Case{9, "ko"}, Case{0, "en"}, Case{12, "en"}, Case{1, "zh_CN"}, Case{11, "ru"}, Case{-3, "en"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(AIHelpSDK::GetLanguageStr(static_cast<ELanguageType>(c.value)), c.language);
    }
    EXPECT_EQ(AIHelpSDK::GetPlatform(EChannelType::AllSDK), "_ANDROID");
    EXPECT_EQ(AIHelpSDK::GetPlatform(EChannelType::China), "China_ANDROID");
    EXPECT_EQ(AIHelpSDK::GetPlatform(static_cast<EChannelType>(9)), "_ANDROID");
    EXPECT_EQ(AIHelpSDK::GetServerTypeStr(EServerType::awstest), "AwsTest");
    EXPECT_EQ(AIHelpSDK::GetServerTypeStr(static_cast<EServerType>(4)), "");
}

TEST(SupportConsentTest, SupportSendsTheIdentityOnlyWhenOpenedAfterReady) {
    LogCapture log;
    auto env = std::make_shared<FakeEnvironment>();
    env->SetChannel(EChannelType::China);
    env->user.UserId = "player-42";
    env->user.UserName = "Mia";
    AIHelpSDK help;
    help.Attach(env);
    help.OnCreate();
    auto& sdk = env->Vendors().support;
    // The record shows "<set>" for the first three arguments, so the test proves they were
    // supplied without spelling them out; the fourth is the language code.
    EXPECT_EQ(sdk.callsTo("init").at(0).args, (std::vector<std::string>{"<set>", "<set>", "<set>", "en"}));
    help.CallFAQ();  // not ready yet
    EXPECT_EQ(sdk.count("updateUserInfo"), 0u);
    EXPECT_TRUE(log.Contains("AIHelpSDK--CheckInit,_isInitialized = false"));
    sdk.reportReady();
    // Becoming ready sends nothing by itself: the identity goes out with the next CallFAQ.
    EXPECT_EQ(sdk.count("updateUserInfo"), 0u);
    help.CallFAQ();
    EXPECT_EQ(sdk.callsTo("updateUserInfo").at(0).args,
              (std::vector<std::string>{"player-42", "Mia", "RELEASE", "China_ANDROID"}));
    // One opening after two CallFAQ calls shows that the early call was dropped, not queued until
    // ready.
    EXPECT_EQ(sdk.count("showAllFAQSections"), 1u);
    help.UpdateLanguage(ELanguageType::Ko);
    EXPECT_EQ(sdk.callsTo("setLanguage").at(0).args.at(0), "ko");
    // The capture was created before Attach, so this search covers the whole run, including the
    // start and the sending of the identity.
    for (const std::string& secret : sdk_test::SampleSecrets()) EXPECT_FALSE(log.Contains(secret)) << secret;
}

TEST(SupportConsentTest, MissingSupportSettingsStopTheStart) {
    LogCapture log;
    auto env = std::make_shared<FakeEnvironment>();
    // One blank setting is enough to stop the start, and it has to be blanked before OnCreate,
    // which makes the check.
    env->channel->AIHelp.Domain.clear();
    AIHelpSDK help;
    help.Attach(env);
    help.OnCreate();
    EXPECT_EQ(env->Vendors().support.count("init"), 0u);
    EXPECT_TRUE(log.Contains("AIHelpSDK--init error,the AIHelp settings are empty!"));
    // Switched off after OnCreate, so the expected message shows that the check is made at the
    // time of the call.
    env->mobile = false;
    help.CallRobot();
    EXPECT_TRUE(log.Contains("AIHelpSDK--CheckInit,Do not work in editor!"));
}

TEST(SupportConsentTest, ConsentCallsBeforeRequestInfoDoNothing) {
    UmpSDK::Forget();
    auto env = std::make_shared<FakeEnvironment>();
    SDKManager hub(env, {});
    plat::NativeBridge& bridge = env->bridge;
    // Drops whatever the hub's constructor called, so that the empty list expected below speaks
    // for the three UMP calls alone.
    bridge.clearCalls();
    hub.UMPPresentForm();
    hub.UMPReset();
    EXPECT_FALSE(hub.UMPGetAvailable());
    EXPECT_TRUE(bridge.calls().empty());

    // The native answer must be in place before the request. GetAvailable then turns from false to
    // true once RequestInfo has fetched the form object.
    bridge.define(std::string(UmpSDK::kNativeClass)).answer("GetAvailable", plat::NativeValue(true));
    hub.UMPRequestInfo();
    EXPECT_EQ(bridge.callsTo(UmpSDK::kNativeClass, "GetInstance").size(), 1u);
    const auto requests = bridge.callsTo(UmpSDK::kNativeClass, "RequestInfo");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].args.size(), 2u);
    EXPECT_TRUE(hub.UMPGetAvailable());
    hub.UMPPresentForm();
    EXPECT_EQ(bridge.callsTo(UmpSDK::kNativeClass, "PresentForm").size(), 1u);
    UmpSDK::Forget();
}

TEST(SupportConsentTest, WeChatResultsReachTheWaitingCallbackOnce) {
    struct Case {
        const char* response;
        std::vector<std::string> expected;
    };
    // The text splits at the semicolon into code and payload, so "0;code-abc" arrives as
    // "0|code-abc", and "-4" without a semicolon gets an empty payload. "-1;x" and the empty text
    // must not reach the callback, yet they still use it up, as the last check in the loop shows.
    const Case cases[] = {
        {"-2;", {"-2|"}}, {"0;code-abc", {"0|code-abc"}}, {"-4", {"-4|"}}, {"-1;x", {}}, {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.response);
        std::vector<std::string> got;
        // The callback holds a reference to this round's list, so it must be gone before the round
        // ends.
        WeChatBridgeObject::SetLoginCallBack([&](const std::string& code, const std::string& payload) {
            got.push_back(code + "|" + payload);
        });
        WeChatBridgeObject::WXLoginCallback(c.response);
        WeChatBridgeObject::WXLoginCallback(c.response);  // the second finds no callback
        EXPECT_EQ(got, c.expected);
        EXPECT_FALSE(WeChatBridgeObject::HasLoginCallBack());
    }
}

TEST(SupportConsentTest, ConsentNeedsThePrivacyPageAndOnVRDATheFormsYes) {
    using C = RecordManager::EConsent;
    struct Case {
        const char* name;
        EChannelType channel;
        bool privacy;
        bool requested;
        std::int32_t formStatus;
        C expected;
    };
    // The form's status counts only on VRDA, after a request and with privacy accepted: 0 waits, 1
    // grants, 2 refuses. China is granted with status 0 because the form is not consulted there,
    // and a form yes without the privacy page still waits.
    const Case cases[] = {
        {"no privacy acceptance", EChannelType::AllSDK, false, true, 1, C::Waiting},
        {"accepted, a channel without the form", EChannelType::China, true, false, 0, C::Granted},
        {"VRDA before the form object", EChannelType::VRDA, true, false, 1, C::Waiting},
        {"VRDA form unanswered", EChannelType::VRDA, true, true, 0, C::Waiting},
        {"VRDA form yes", EChannelType::VRDA, true, true, 1, C::Granted},
        {"VRDA form no", EChannelType::VRDA, true, true, 2, C::Refused},
        {"VRDA form yes, privacy not accepted", EChannelType::VRDA, false, true, 1, C::Waiting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the "VRDA before the form object" row would inherit the form object
        // requested by the first row and no longer test its absence.
        UmpSDK::Forget();
        FakeEnvironment env;
        env.bridge.define(std::string(UmpSDK::kNativeClass))
            .answer("GetConsentStatus", plat::NativeValue(c.formStatus));
        if (c.requested) UmpSDK::RequestInfo(&env.bridge);
        EXPECT_EQ(RecordManagerBehaviour::ReadConsent(c.channel, c.privacy, &env.bridge), c.expected);
    }
    UmpSDK::Forget();
}

}  // namespace support_consent_test
}  // namespace m3

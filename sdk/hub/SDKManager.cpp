/*
 * Builds the adapters from a table of factories, keeps them in table order and routes the game's
 * calls to them. Construction attaches the environment, runs the creation hook of those that need
 * no consent, and then looks up the few adapters that are called directly. Those lookups are plain
 * pointers into the owned list and stay null when the build has no such adapter, so each call
 * through them tests for null first.
 */
#include "sdk/hub/SDKManager.h"

#include "sdk/hub/ADJustSDK.h"
#include "sdk/hub/AIHelpSDK.h"
#include "sdk/hub/FireBaseSDK.h"
#include "sdk/hub/GASDK.h"
#include "sdk/hub/SelfSDK.h"
#include "sdk/hub/UmpSDK.h"
#include "sdk/login/AppleSignInSDK.h"
#include "sdk/login/FacebookSDK.h"

namespace m3 {

namespace {
SDKManager*& sharedHub() {
    static SDKManager* hub = nullptr;
    return hub;
}
}  // namespace

std::vector<SDKManager::AdapterEntry> SDKManager::BuildAdapters() {
    // Each entry pairs the class name with a factory, so nothing is constructed until InitSDKs
    // runs the list.
    return {
#define M3_SDK_ADAPTER(cls, header) {cls::kClassName, [] { return std::unique_ptr<SDKBase>(new cls()); }},
#include "sdk/hub/SdkAdapters.def"
#undef M3_SDK_ADAPTER
    };
}

SDKManager* SDKManager::Instance() {
    return sharedHub();
}
void SDKManager::SetInstance(SDKManager* hub) {
    sharedHub() = hub;
}

SDKManager::SDKManager(std::shared_ptr<SdkEnvironment> env, std::vector<AdapterEntry> adapters)
    : env_(std::move(env)) {
    InitSDKs(std::move(adapters));
}

SDKManager::~SDKManager() {
    // Withdrawn first, so code running during the teardown gets null from Instance(). The
    // comparison leaves another hub's registration in place.
    if (sharedHub() == this) sharedHub() = nullptr;
    env_->Vendors().analytics.join();  // its worker may still hold an adapter
    // Destruction hooks run in reverse creation order, while every adapter still exists; the list
    // itself is freed after this body. Adapters that were never started for lack of consent get
    // the hook too.
    for (auto it = sdkList_.rbegin(); it != sdkList_.rend(); ++it) (*it)->OnDestroyed();
}

void SDKManager::InitSDKs(std::vector<AdapterEntry> adapters) {
    for (AdapterEntry& entry : adapters) {
        // An entry without a factory, or whose factory returns null, is skipped, so the list holds
        // no null adapters and later loops need no test.
        if (!entry.make) continue;
        std::unique_ptr<SDKBase> sdk = entry.make();
        if (!sdk) continue;
        // Attached before OnCreate, because the creation hook may already use Env().
        sdk->Attach(env_);
        SDKBase* raw = sdk.get();
        sdkList_.push_back(std::move(sdk));
        if (!raw->NeedsConsent()) raw->OnCreate();
    }
    // Runs after the creation hooks, so the direct pointers are still null while those run. The
    // adapters used through their own interface are found by type, the others by ClassName(). If
    // two match, the later one wins.
    for (const auto& sdk : sdkList_) {
        const std::string_view name = sdk->ClassName();
        if (name == "AppleSignInSDK") apple_ = sdk.get();
        if (auto* adjust = dynamic_cast<ADJustSDK*>(sdk.get())) adjust_ = adjust;
        if (auto* aiHelp = dynamic_cast<AIHelpSDK*>(sdk.get())) aiHelp_ = aiHelp;
        if (name == "FacebookSDK") facebook_ = sdk.get();
        if (name == "SelfMaxSDK") max_ = sdk.get();
    }
}

void SDKManager::StartConsentedSDKs() {
    if (consentedStarted_) return;
    // Set before the loop, so a creation hook that calls back into this method does not start the
    // adapters twice.
    consentedStarted_ = true;
    for (const auto& sdk : sdkList_) {
        if (sdk->NeedsConsent()) sdk->OnCreate();
    }
}

// Reaches adapters still waiting for consent as well, so an override can run before that adapter's
// OnCreate.
void SDKManager::UpdateLanguage(ELanguageType t) {
    for (const auto& sdk : sdkList_) sdk->UpdateLanguage(t);
}

void SDKManager::Login(SDKBase* sdk, std::string_view what, LoginCallback loginSuccess,
                       LoginCallback loginFailed) {
    if (sdk == nullptr) {
        // The adapter is not in this build: the log-in fails at once rather than waiting forever.
        LogUtil::LogError(std::string("SDKManager--") + std::string(what) +
                          " error,the adapter is not in this build");
        if (loginFailed) loginFailed(SDKLoginResult{});
        return;
    }
    // The wrappers let an adapter call either callback without testing it, even when the caller
    // passed an empty one.
    sdk->Login(
        [loginSuccess](const SDKLoginResult& result) {
            if (loginSuccess) loginSuccess(result);
        },
        [loginFailed](const SDKLoginResult& result) {
            if (loginFailed) loginFailed(result);
        });
}

// The last argument is ignored here and in the other log-in calls.
void SDKManager::LoginFB(LoginCallback loginSuccess, LoginCallback loginFailed, bool) {
    Login(facebook_, "LoginFB", std::move(loginSuccess), std::move(loginFailed));
}

void SDKManager::LoginApple(LoginCallback loginSuccess, LoginCallback loginFailed, bool) {
    Login(apple_, "LoginApple", std::move(loginSuccess), std::move(loginFailed));
}

void SDKManager::LoginWX(LoginCallback, LoginCallback loginFailed, bool) {
    LogUtil::LogError("SDKManager--LoginWX error,No DEFINE_WXLOGIN");
    if (loginFailed) loginFailed(SDKLoginResult{});
}

void SDKManager::LogoutFacebook(TextCallback logoutSuccess, TextCallback logoutFailed,
                                const std::string& playerId) {
    // Without the adapter the failure callback runs at once, so the caller still gets an answer.
    if (facebook_ != nullptr) {
        facebook_->Logout(std::move(logoutSuccess), std::move(logoutFailed), playerId);
    } else if (logoutFailed) {
        logoutFailed("no adapter");
    }
}

void SDKManager::LogoutApple(TextCallback logoutSuccess, TextCallback logoutFailed,
                             const std::string& playerId) {
    if (apple_ != nullptr) {
        apple_->Logout(std::move(logoutSuccess), std::move(logoutFailed), playerId);
    } else if (logoutFailed) {
        logoutFailed("no adapter");
    }
}

// Returns an empty string when the adapter is absent; the other attribution getters do the same.
std::string SDKManager::GetAdjustADID() const {
    return adjust_ ? adjust_->ADID() : std::string();
}
std::string SDKManager::GetAdjustIDFA() const {
    return adjust_ ? adjust_->IDFA() : std::string();
}
std::string SDKManager::GetAdjustGPSADID() const {
    return adjust_ ? adjust_->GPSADID() : std::string();
}
std::string SDKManager::GetAdjustNetwork() const {
    return adjust_ ? adjust_->Network() : std::string();
}
std::string SDKManager::GetAdjustadgroup() const {
    return adjust_ ? adjust_->Adgroup() : std::string();
}
std::string SDKManager::GetAdjustCampaign() const {
    return adjust_ ? adjust_->Campaign() : std::string();
}

// The support calls do nothing when the adapter is absent, and the caller is not told.
void SDKManager::CallRobot() {
    if (aiHelp_) aiHelp_->CallRobot();
}
void SDKManager::CallManual() {
    if (aiHelp_) aiHelp_->CallManual();
}
void SDKManager::CallFAQ() {
    if (aiHelp_) aiHelp_->CallFAQ();
}
// The consent form goes straight through the environment's bridge, so these calls don't depend on
// the adapter list or on StartConsentedSDKs().
void SDKManager::UMPRequestInfo() {
    UmpSDK::RequestInfo(env_->Bridge());
}
bool SDKManager::UMPGetAvailable() {
    return UmpSDK::GetAvailable(env_->Bridge());
}
void SDKManager::UMPPresentForm() {
    UmpSDK::PresentForm(env_->Bridge());
}
void SDKManager::UMPReset() {
    UmpSDK::Reset(env_->Bridge());
}

}  // namespace m3

#include "sdk/login/ASAuthenticationContext.h"

#include "core/log/LogUtil.h"

namespace m3::social {

namespace {

plat::sdk::AppleAuthSdk* g_platformClient = nullptr;

// The platform's client behind the holder's contract.
class PlatformAppleAuthManager final : public IAppleAuthManager {
public:
    explicit PlatformAppleAuthManager(plat::sdk::AppleAuthSdk& client) : client_(client) {}
    void QuickLogin(const AppleQuickLoginArgs&, LoginDone onSuccess, ErrorDone onError) override {
        client_.quickLogin(std::move(onSuccess), std::move(onError));
    }
    void LoginWithAppleId(const AppleLoginArgs& args, LoginDone onSuccess, ErrorDone onError) override {
        client_.loginWithAppleId(args.fullName, args.email, std::move(onSuccess), std::move(onError));
    }
    void GetCredentialState(const std::string& userId, StateDone onState, ErrorDone onError) override {
        client_.getCredentialState(userId, std::move(onState), std::move(onError));
    }
    void SetCredentialsRevokedCallback(std::function<void(const std::string&)> callback) override {
        client_.setCredentialsRevokedCallback(std::move(callback));
    }
    void Update() override { client_.update(); }

private:
    plat::sdk::AppleAuthSdk& client_;
};

void deprecated(const char* call) {
    LogUtil::LogWarning(std::string("ASAuthenticationContext: ") + call +
                        " without an argument record is deprecated; pass one");
}

}  // namespace

ASAuthenticationContext& ASAuthenticationContext::Instance() {
    static ASAuthenticationContext context;
    return context;
}

void ASAuthenticationContext::SetPlatformClient(plat::sdk::AppleAuthSdk* client) {
    g_platformClient = client;
}

void ASAuthenticationContext::Initialize() {
    if (g_platformClient != nullptr && g_platformClient->isSupported())
        appleAuthManager = std::make_unique<PlatformAppleAuthManager>(*g_platformClient);
    else
        appleAuthManager = std::make_unique<MockAppleAuthManager>();
}

bool ASAuthenticationContext::IsMock() const {
    return dynamic_cast<const MockAppleAuthManager*>(appleAuthManager.get()) != nullptr;
}

void ASAuthenticationContext::QuickLogin(LoginDone onSuccess, ErrorDone onError) {
    deprecated("QuickLogin");
    QuickLogin(AppleQuickLoginArgs{}, std::move(onSuccess), std::move(onError));
}

void ASAuthenticationContext::QuickLogin(const AppleQuickLoginArgs& args, LoginDone onSuccess,
                                         ErrorDone onError) {
    if (appleAuthManager) appleAuthManager->QuickLogin(args, std::move(onSuccess), std::move(onError));
}

void ASAuthenticationContext::LoginWithAppleId(bool fullName, bool email, LoginDone onSuccess,
                                               ErrorDone onError) {
    deprecated("LoginWithAppleId");
    LoginWithAppleId(AppleLoginArgs{fullName, email, {}, {}}, std::move(onSuccess), std::move(onError));
}

void ASAuthenticationContext::LoginWithAppleId(const AppleLoginArgs& args, LoginDone onSuccess,
                                               ErrorDone onError) {
    if (appleAuthManager) appleAuthManager->LoginWithAppleId(args, std::move(onSuccess), std::move(onError));
}

void ASAuthenticationContext::GetCredentialState(const std::string& userId, StateDone onState,
                                                 ErrorDone onError) {
    if (appleAuthManager)
        appleAuthManager->GetCredentialState(userId, std::move(onState), std::move(onError));
}

void ASAuthenticationContext::SetCredentialsRevokedCallback(
    std::function<void(const std::string&)> callback) {
    if (appleAuthManager) appleAuthManager->SetCredentialsRevokedCallback(std::move(callback));
}

void ASAuthenticationContext::Update() {
    if (appleAuthManager) appleAuthManager->Update();
}

}  // namespace m3::social

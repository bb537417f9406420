#pragma once

// ASAuthenticationContext: the holder of the Sign in with Apple client, made on first use. Its
// Initialize takes the platform's client where the platform supports Sign in with Apple, else the
// mock; each later call replaces the client. Every other call forwards to the client when one is
// held; the calls without an argument record warn that they are deprecated. The per-frame pump
// lets the client deliver its answers. Main thread only.

#include "sdk/login/MockAppleAuthManager.h"

#include <memory>

namespace m3::social {

class IASAuthenticationContext {
public:
    virtual ~IASAuthenticationContext() = default;
    virtual void Initialize() = 0;
};

class ASAuthenticationContext final : public IASAuthenticationContext, public IAppleAuthManager {
public:
    static ASAuthenticationContext& Instance();
    // The platform's client, borrowed; none where the platform has none.
    static void SetPlatformClient(plat::sdk::AppleAuthSdk* client);

    void Initialize() override;
    void QuickLogin(LoginDone onSuccess, ErrorDone onError);  // deprecated form
    void QuickLogin(const AppleQuickLoginArgs& args, LoginDone onSuccess, ErrorDone onError) override;
    void LoginWithAppleId(bool fullName, bool email, LoginDone onSuccess,
                          ErrorDone onError);  // deprecated form
    void LoginWithAppleId(const AppleLoginArgs& args, LoginDone onSuccess, ErrorDone onError) override;
    void GetCredentialState(const std::string& userId, StateDone onState, ErrorDone onError) override;
    void SetCredentialsRevokedCallback(std::function<void(const std::string&)> callback) override;
    void Update() override;

    bool HasClient() const { return appleAuthManager != nullptr; }
    bool IsMock() const;

private:
    std::unique_ptr<IAppleAuthManager> appleAuthManager;
};

}  // namespace m3::social

#pragma once

// The Sign in with Apple client contract the holder forwards to, and MockAppleAuthManager, the
// client where the platform has none: every log-in succeeds without a credential, the credential
// state is Authorized, and the revoked listener and the pump do nothing.

#include "platform/sdk/SocialLoginSdk.h"

#include <functional>
#include <optional>
#include <string>

namespace m3::social {

struct AppleQuickLoginArgs {
    std::string nonce, state;
};

struct AppleLoginArgs {
    bool fullName = false, email = false;
    std::string nonce, state;
};

class IAppleAuthManager {
public:
    using LoginDone = plat::sdk::AppleAuthSdk::LoginDone;
    using ErrorDone = plat::sdk::AppleAuthSdk::ErrorDone;
    using StateDone = plat::sdk::AppleAuthSdk::StateDone;

    virtual ~IAppleAuthManager() = default;
    virtual void QuickLogin(const AppleQuickLoginArgs& args, LoginDone onSuccess, ErrorDone onError) = 0;
    virtual void LoginWithAppleId(const AppleLoginArgs& args, LoginDone onSuccess, ErrorDone onError) = 0;
    virtual void GetCredentialState(const std::string& userId, StateDone onState, ErrorDone onError) = 0;
    virtual void SetCredentialsRevokedCallback(std::function<void(const std::string&)> callback) = 0;
    virtual void Update() = 0;
};

class MockAppleAuthManager final : public IAppleAuthManager {
public:
    void QuickLogin(const AppleQuickLoginArgs&, LoginDone onSuccess, ErrorDone) override {
        if (onSuccess) onSuccess(std::nullopt);
    }
    void LoginWithAppleId(const AppleLoginArgs&, LoginDone onSuccess, ErrorDone) override {
        if (onSuccess) onSuccess(std::nullopt);
    }
    void GetCredentialState(const std::string&, StateDone onState, ErrorDone) override {
        if (onState) onState(plat::sdk::AppleCredentialState::Authorized);
    }
    void SetCredentialsRevokedCallback(std::function<void(const std::string&)>) override {}
    void Update() override {}
};

}  // namespace m3::social

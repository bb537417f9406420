#include "sdk/login/AppleSignInPlatform.h"

#include "core/storage/MemoryStore.h"

namespace m3::social {

namespace {

template <class F, class... Args>
void answer(const F& callback, Args&&... args) {
    if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace

std::string AppleSignInPlatform::AppleId() {
    return MemoryStore::GetValue<std::string>(AppleIdPrefsKey);
}

void AppleSignInPlatform::SetAppleId(std::string_view id) {
    if (AppleId() == id) return;
    MemoryStore::SetValue(AppleIdPrefsKey, id);
}

void AppleSignInPlatform::Initialize(Done completedCallback, Failed failedCallback) {
    if (initialized_) {
        answer(failedCallback, std::string());
        return;
    }
    ASAuthentication().Initialize();
    initialized_ = true;
    const std::string stored = AppleId();
    if (stored.empty()) {
        answer(completedCallback);
        return;
    }
    ASAuthentication().GetCredentialState(
        stored,
        [this, completedCallback](plat::sdk::AppleCredentialState state) {
            if (state == plat::sdk::AppleCredentialState::Authorized) loggedIn_ = true;
            answer(completedCallback);
        },
        [failedCallback](const plat::sdk::AppleError& error) {
            answer(failedCallback, error.localizedDescription);
        });
}

void AppleSignInPlatform::QuickSignIn(const std::any& parameters, Done completedCallback,
                                      Failed failedCallback) {
    const auto* args = std::any_cast<AppleQuickLoginArgs>(&parameters);
    ASAuthentication().QuickLogin(
        args != nullptr ? *args : AppleQuickLoginArgs{},
        [this, completedCallback,
         failedCallback](const std::optional<plat::sdk::AppleCredential>& credential) {
            if (!credential) {
                answer(failedCallback, std::string());
                return;
            }
            loggedIn_ = true;
            SetAppleId(credential->user);
            user_ = std::make_shared<AppleSignInUserProfile>(credential->user, std::string(), std::string());
            answer(completedCallback);
        },
        [failedCallback](const plat::sdk::AppleError& error) {
            answer(failedCallback, error.localizedDescription);
        });
}

void AppleSignInPlatform::SignIn(const std::any& parameters, SignedIn completedCallback,
                                 Failed failedCallback) {
    if (loggedIn_) {
        answer(completedCallback, user_ ? user_->UserIdentifier() : std::string());
        return;
    }
    const auto* args = std::any_cast<AppleLoginArgs>(&parameters);
    ASAuthentication().LoginWithAppleId(
        args != nullptr ? *args : AppleLoginArgs{},
        [this, completedCallback,
         failedCallback](const std::optional<plat::sdk::AppleCredential>& credential) {
            if (!credential || !credential->isAppleId) {
                answer(failedCallback, std::string());
                return;
            }
            SetAppleId(credential->user);
            user_ = std::make_shared<AppleSignInUserProfile>(credential->user, credential->nickname,
                                                             credential->email);
            loggedIn_ = true;
            answer(completedCallback, AppleId());
        },
        [failedCallback](const plat::sdk::AppleError& error) {
            answer(failedCallback, error.localizedDescription);
        });
}

void AppleSignInPlatform::GetUserProfile(const std::any&, GotProfile completedCallback,
                                         Failed failedCallback) {
    if (loggedIn_) {
        answer(completedCallback, user_);
        return;
    }
    answer(failedCallback, std::string("Please sign in first!"));
}

void AppleSignInPlatform::SignOut(Done) {
    loggedIn_ = false;
    SetAppleId("");
}

void AppleSignInPlatform::GetFriends(
    const std::any&, std::function<void(const std::optional<std::vector<ProfilePtr>>&)> completedCallback,
    Failed) {
    answer(completedCallback, std::nullopt);
}

}  // namespace m3::social

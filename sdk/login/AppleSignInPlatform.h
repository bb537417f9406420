#pragma once

// AppleSignInPlatform: Sign in with Apple behind the social platform contract, through the client
// holder. The signed-in Apple id is a stored setting; a stored id whose credential is Authorized
// counts as signed in after Initialize. The game registers none of it (its Apple adapter talks to
// the client directly). Main thread only.

#include "sdk/login/ASAuthenticationContext.h"
#include "sdk/login/ISocialPlatform.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::social {

class AppleSignInUserProfile final : public IUserProfile {
public:
    AppleSignInUserProfile(std::string id, std::string name, std::string email)
        : id_(std::move(id)), name_(std::move(name)), email_(std::move(email)) {}
    std::string UserIdentifier() const override { return id_; }
    std::string AvatarImageUrl() const override { return {}; }
    std::string UserName() const override { return name_; }
    std::string Email() const override { return email_; }

private:
    std::string id_, name_, email_;
};

class AppleSignInPlatform final : public ISocialPlatform {
public:
    static constexpr std::string_view Name = "AppleSignInPlatform";
    static constexpr std::string_view AppleIdPrefsKey = "AppleSignInPlatform.AppleID";

    static std::string AppleId();
    static void SetAppleId(std::string_view id);  // an equal value writes nothing

    ProfilePtr User() const override { return user_; }
    bool Enabled() const override { return false; }
    bool IsInitialized() const override { return initialized_; }
    bool IsLoggedIn() const override { return loggedIn_; }
    void Initialize(Done completedCallback, Failed failedCallback) override;
    // parameters: an AppleQuickLoginArgs, else empty arguments.
    void QuickSignIn(const std::any& parameters, Done completedCallback, Failed failedCallback) override;
    // parameters: an AppleLoginArgs, else an all-empty record.
    void SignIn(const std::any& parameters, SignedIn completedCallback, Failed failedCallback) override;
    void GetUserProfile(const std::any& parameters, GotProfile completedCallback,
                        Failed failedCallback) override;
    void SignOut(Done completedCallback) override;  // the completion is not called
    void GetFriends(const std::any& parameters,
                    std::function<void(const std::optional<std::vector<ProfilePtr>>&)> completedCallback,
                    Failed failedCallback);

    ASAuthenticationContext& ASAuthentication() { return ASAuthenticationContext::Instance(); }

private:
    ProfilePtr user_;
    bool initialized_ = false;
    bool loggedIn_ = false;
};

}  // namespace m3::social

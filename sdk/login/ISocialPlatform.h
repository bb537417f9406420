#pragma once

// The social platform layer's contract: one interface per social log-in service and the user
// profile it gives. parameters is whatever the platform names (a list of texts for Facebook).

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace m3::social {

class IUserProfile {
public:
    virtual ~IUserProfile() = default;
    virtual std::string UserIdentifier() const = 0;
    virtual std::string AvatarImageUrl() const = 0;  // empty: none
    virtual std::string UserName() const = 0;
    virtual std::string Email() const = 0;
};

using ProfilePtr = std::shared_ptr<const IUserProfile>;

class ISocialPlatform {
public:
    using Done = std::function<void()>;
    using Failed = std::function<void(const std::string&)>;
    using SignedIn = std::function<void(const std::string& userId)>;
    using GotProfile = std::function<void(const ProfilePtr&)>;

    virtual ~ISocialPlatform() = default;
    virtual ProfilePtr User() const = 0;
    virtual bool Enabled() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void Initialize(Done completedCallback, Failed failedCallback) = 0;
    virtual void QuickSignIn(const std::any& parameters, Done completedCallback, Failed failedCallback) = 0;
    virtual void SignIn(const std::any& parameters, SignedIn completedCallback, Failed failedCallback) = 0;
    virtual void GetUserProfile(const std::any& parameters, GotProfile completedCallback,
                                Failed failedCallback) = 0;
    virtual void SignOut(Done completedCallback) = 0;
};

}  // namespace m3::social

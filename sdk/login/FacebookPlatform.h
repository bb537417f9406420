#pragma once

// FacebookPlatform: the Facebook service behind the social platform contract: start-up, sign-in
// with read permissions, the signed-in user's profile (fetched once per sign-in, tried again every
// 5 s while it is missing), the friend list and the granted permissions, over the SDK stand-in
// and its Graph API. Answers are logged as a status and a count, never their text, a token or an
// e-mail. Main thread only.

#include "sdk/login/FacebookFriendsData.h"
#include "sdk/login/ISocialPlatform.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {
class SdkEnvironment;
namespace plat::sdk {
class FacebookSdk;
}
}  // namespace m3

namespace m3::social {

class FacebookUserProfile final : public IUserProfile {
public:
    FacebookUserProfile() = default;
    // From a profile answer's JSON text: "id", "name", "email"; anything else gives an empty profile.
    static FacebookUserProfile FromJson(std::string_view raw);
    // The fixed test profile of a mock user.
    static FacebookUserProfile CreateMockUserData();
    // The network's public picture address of a user id, under the Graph host (a deployment setting).
    static std::string UserAvatarImageUrlFormat(std::string_view userId);
    static void SetGraphHost(std::string host);

    std::string UserIdentifier() const override { return id_; }
    std::string AvatarImageUrl() const override { return picture_; }
    std::string UserName() const override { return name_; }
    std::string Email() const override { return email_; }
    std::string ToJson() const;

private:
    std::string id_, picture_, name_, email_;
};

class FacebookPlatform final : public ISocialPlatform {
public:
    static constexpr std::string_view Name = "FacebookPlatform";
    static constexpr std::string_view RequestPermissionsApiQuery = "/me/permissions";
    static constexpr std::string_view GetFriendsApiQuery = "me/friends";
    static constexpr std::string_view MockUserPrefsDataKey = "FacebookPlatform.mu";
    static constexpr double kFirstProfileCheckSeconds = 1.0;
    static constexpr double kProfileCheckSeconds = 5.0;
    using GotFriends = std::function<void(const std::optional<FacebookFriendsData>&)>;

    // Both borrowed for the platform's life; the profile check runs on the environment's timers.
    FacebookPlatform(plat::sdk::FacebookSdk& sdk, SdkEnvironment& env);
    ~FacebookPlatform() override;
    FacebookPlatform(const FacebookPlatform&) = delete;
    FacebookPlatform& operator=(const FacebookPlatform&) = delete;

    ProfilePtr User() const override { return user_; }
    bool Enabled() const override { return true; }
    bool IsInitialized() const override;
    bool IsLoggedIn() const override;
    void Initialize(Done completedCallback, Failed failedCallback) override;
    void QuickSignIn(const std::any& parameters, Done completedCallback, Failed failedCallback) override;
    void SignIn(const std::any& parameters, SignedIn completedCallback, Failed failedCallback) override;
    void GetUserProfile(const std::any& parameters, GotProfile completedCallback,
                        Failed failedCallback) override;
    void SignOut(Done completedCallback) override;

    void GetFriends(const std::any& parameters, GotFriends completedCallback, Failed failedCallback);
    void DoGetUserProfileCheck(Done success, Failed failed);
    void DoGetUserProfileCheck() { DoGetUserProfileCheck(nullptr, nullptr); }
    void RequestPermissions(Done completedCallback, Failed failedCallback);
    void FetchPermissions(std::function<void(const std::vector<std::string>&)> success, Failed fail);

    const std::string& UserIdentifier() const { return userIdentifier_; }
    // The stored mock user; none when the key is empty. Writing none deletes the key.
    static std::optional<FacebookUserProfile> MockUser();
    static void SetMockUser(const std::optional<FacebookUserProfile>& user);

private:
    void ScheduleCheck(double seconds);

    plat::sdk::FacebookSdk& sdk_;
    SdkEnvironment& env_;
    ProfilePtr user_;
    std::string userIdentifier_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace m3::social

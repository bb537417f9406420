/*
 * Runs Facebook sign-in for the hub by owning one FacebookPlatform and turning its callbacks into
 * SDKLoginResult reports. OnCreate has to run first, since it builds the platform that the other
 * calls check for before they use it. Login then picks between a fixed editor answer, a new
 * sign-in and the existing session, whose access token is read from the same vendor SDK the
 * platform was built on. GetFriends fills a cache that GetFirendPictureUrl reads but never fills
 * itself.
 */
#include "sdk/login/FacebookSDK.h"

#include "sdk/hub/SdkEnvironment.h"
#include "sdk/login/SocialPlatformHub.h"

#include "core/log/LogUtil.h"

#include "platform/sdk/SocialLoginSdk.h"

#include <vector>

namespace m3 {

namespace {

void report(const SDKBase::LoginCallback& callback, const SDKLoginResult& result) {
    if (callback) callback(result);
}

}  // namespace

// The registry holds a raw pointer to the platform, so the entry has to go before the unique_ptr
// member frees it.
FacebookSDK::~FacebookSDK() {
    if (_facebook) social::SocialPlatformHub::RemoveSocialPlatform(_facebook.get());
}

void FacebookSDK::OnCreate() {
    LogUtil::Log("FacebookSDK-init-start!!");
    _facebook = std::make_unique<social::FacebookPlatform>(Env().Vendors().facebook, Env());
    social::SocialPlatformHub::AddSocialPlatform(FB_NAME, _facebook.get());
    _facebook->Initialize([this] { InitComplete(); }, nullptr);
    _isInitialized = true;
}

// A session without an access token could give Login no credential to report, so it is ended here
// and a later Login can start a fresh sign-in.
void FacebookSDK::InitComplete() {
    LogUtil::Log("FacebookSDK-InitComplete!!");
    if (_facebook->IsLoggedIn() && !Env().Vendors().facebook.currentAccessToken()) {
        LogUtil::LogError("FacebookSDK-InitComplete: logged in without an access token, signing out");
        _facebook->SignOut(nullptr);
    }
}

void FacebookSDK::Login(LoginCallback loginSuccess, LoginCallback loginFailed) {
    SDKLoginResult result;
    if (!Env().IsMobileDevice()) {
        result.IsLogin = true;
        result.UserId = std::string(kEditorTestId);
        report(loginSuccess, result);
        return;
    }
    if (!_facebook) {
        result.IsLogin = false;
        result.Error = "FBLogin error,Facebook platform is not created!";
        report(loginFailed, result);
        return;
    }
    const auto& token = Env().Vendors().facebook.currentAccessToken();
    if (!_facebook->IsLoggedIn()) {
        _facebook->SignIn(
            std::vector<std::string>{"public_profile", "email", "gaming_profile", "gaming_user_picture"},
            [this, loginSuccess](const std::string& userId) {
                LogUtil::Log("OnLoginFBSuccess!!! userId = " + userId);
                SDKLoginResult ok;
                ok.IsLogin = true;
                ok.UserId = userId;
                // The credential the game server checks before it binds the account.
                const auto& now = Env().Vendors().facebook.currentAccessToken();
                // The token is fetched anew because this runs after sign-in, while the one looked
                // up at the start of Login dates from before it. Without one, Token stays empty
                // and the log-in still counts as successful.
                if (now) ok.Token = now->tokenString;
                report(loginSuccess, ok);
            },
            [loginFailed](const std::string& error) {
                LogUtil::Log("OnLoginFBFailed!!! error = " + LogUtil::ShortText(error, 200));
                SDKLoginResult failed;
                failed.IsLogin = false;
                failed.Error = error;
                report(loginFailed, failed);
            });
        return;
    }
    if (token) {
        LogUtil::LogError("FBLogin error,already logined!  userId :" + token->userId);
        // A token without a user id cannot name an account to bind, so the session is dropped and
        // a failure reported; the caller has to call Login again.
        if (token->userId.empty()) {
            Logout(nullptr, nullptr, {});
            result.IsLogin = false;
            result.Error = "FBLogin state error,CurrentAccessToken is not null,but userId is null!";
            report(loginFailed, result);
            return;
        }
        result.IsLogin = true;
        result.UserId = token->userId;
        result.Token = token->tokenString;
        report(loginSuccess, result);
        return;
    }
    Logout(nullptr, nullptr, {});
    result.IsLogin = false;
    result.Error = "FBLogin state error,CurrentAccessToken is null!";
    report(loginFailed, result);
}

// The success callback runs as soon as sign-out has been requested, without waiting for the
// platform, and the failure callback is never used.
void FacebookSDK::Logout(ErrorCallback logoutSuccess, ErrorCallback, const std::string&) {
    if (!Env().IsMobileDevice()) {
        if (logoutSuccess) logoutSuccess("logoutSuccess_Editor");
        return;
    }
    if (_facebook) _facebook->SignOut(nullptr);
    if (logoutSuccess) logoutSuccess(std::string());
}

// The profile is fetched apart from sign-in, so this can be empty while IsLogined is already true.
std::optional<std::string> FacebookSDK::Email() const {
    if (!_facebook || !_facebook->User()) return std::nullopt;
    return _facebook->User()->Email();
}

std::optional<std::string> FacebookSDK::Name() const {
    if (!_facebook || !_facebook->User()) return std::nullopt;
    return _facebook->User()->UserName();
}

void FacebookSDK::GetFriends(FriendsDone completedCallback, ErrorCallback failedCallback) {
    LogUtil::Log("GetFriends!!!");
    if (friendsData_) {
        if (completedCallback) completedCallback(friendsData_);
        return;
    }
    if (!_facebook) {
        if (failedCallback) failedCallback("FacebookSDK GetFriends fail, no platform");
        return;
    }
    _facebook->GetFriends(
        {},
        [this, completedCallback](const std::optional<social::FacebookFriendsData>& friends) {
            LogUtil::Log("FacebookSDK GetFriends success");
            // An empty answer leaves the cache empty, so the next GetFriends asks the platform
            // again.
            friendsData_ = friends;
            if (completedCallback) completedCallback(friends);
        },
        [failedCallback](const std::string& error) {
            LogUtil::Log("FacebookSDK GetFriends fail, str = " + LogUtil::ShortText(error, 200));
            if (failedCallback) failedCallback(error);
        });
}

std::optional<std::string> FacebookSDK::GetFirendPictureUrl(std::string_view id) const {
    if (!friendsData_) return std::nullopt;
    for (const social::FacebookFriendData& friendData : friendsData_->data) {
        if (friendData.id == id) {
            // A friend listed with an empty address gives the same answer as an unknown id, so
            // callers have one case to handle.
            if (friendData.picture.data.url.empty()) return std::nullopt;
            return friendData.picture.data.url;
        }
    }
    return std::nullopt;
}

}  // namespace m3

#include "sdk/login/FacebookPlatform.h"

#include "sdk/hub/SdkEnvironment.h"

#include "net/api/ReplyJson.h"

#include "core/app/AppPlatform.h"
#include "core/log/LogUtil.h"
#include "core/storage/MemoryStore.h"

#include "platform/base/Services.h"
#include "platform/sdk/SocialLoginSdk.h"
#include "platform/storage/Prefs.h"

#include <nlohmann/json.hpp>

namespace m3::social {

namespace {

std::string& graphHost() {
    static std::string host = "https://graph.facebook.com";
    return host;
}

std::string textOf(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

template <class F, class... Args>
void call(const F& callback, Args&&... args) {
    if (callback) callback(std::forward<Args>(args)...);
}

// A Graph answer without data or with an error, reported; false for an answer to read.
bool graphFailed(const plat::sdk::FacebookGraphResult& result, const ISocialPlatform::Failed& failed) {
    if (!result.hasResult) {
        call(failed, std::string("No response data!"));
        return true;
    }
    if (!result.error.empty()) {
        call(failed, result.error);
        return true;
    }
    return false;
}

}  // namespace

// ---- Profile ----

void FacebookUserProfile::SetGraphHost(std::string host) {
    graphHost() = std::move(host);
}

std::string FacebookUserProfile::UserAvatarImageUrlFormat(std::string_view userId) {
    return graphHost() + "/" + std::string(userId) + "/picture";
}

FacebookUserProfile FacebookUserProfile::FromJson(std::string_view raw) {
    FacebookUserProfile profile;
    if (raw.empty()) return profile;
    const nlohmann::json json = ReplyJson::Parse(raw);
    if (json.is_discarded() || !json.is_object()) return profile;
    profile.id_ = textOf(json, "id");
    if (!profile.id_.empty()) profile.picture_ = UserAvatarImageUrlFormat(profile.id_);
    profile.name_ = textOf(json, "name");
    profile.email_ = textOf(json, "email");
    return profile;
}

FacebookUserProfile FacebookUserProfile::CreateMockUserData() {
    FacebookUserProfile profile;
    profile.id_ = "100000000000001";
    profile.name_ = "Mock Player";
    profile.email_ = "mock.player@example.invalid";
    return profile;
}

std::string FacebookUserProfile::ToJson() const {
    return nlohmann::json{{"id", id_}, {"picture", picture_}, {"name", name_}, {"email", email_}}.dump();
}

// ---- Platform ----

FacebookPlatform::FacebookPlatform(plat::sdk::FacebookSdk& sdk, SdkEnvironment& env) : sdk_(sdk), env_(env) {
    ScheduleCheck(kFirstProfileCheckSeconds);
}

FacebookPlatform::~FacebookPlatform() {
    *alive_ = false;
}

void FacebookPlatform::ScheduleCheck(double seconds) {
    env_.After(seconds, [this, alive = std::weak_ptr<bool>(alive_)] {
        const auto held = alive.lock();
        if (!held || !*held) return;
        DoGetUserProfileCheck();
        ScheduleCheck(kProfileCheckSeconds);
    });
}

bool FacebookPlatform::IsInitialized() const {
    return sdk_.isInitialized();
}

bool FacebookPlatform::IsLoggedIn() const {
    return sdk_.isLoggedIn();
}

void FacebookPlatform::Initialize(Done completedCallback, Failed failedCallback) {
    if (sdk_.isInitialized()) {
        sdk_.activateApp();
        call(failedCallback, std::string());
        sdk_.setAdvertiserTracking(true);
        return;
    }
    sdk_.init([this, completedCallback = std::move(completedCallback)] {
        call(completedCallback);
        if (sdk_.isLoggedIn()) DoGetUserProfileCheck();
        sdk_.setAdvertiserTracking(true);
    });
}

void FacebookPlatform::QuickSignIn(const std::any&, Done completedCallback, Failed failedCallback) {
    const auto& token = sdk_.currentAccessToken();
    if (!token) {
        call(failedCallback,
             std::string("Facebook QuickSignIn Failure: Access Token could not be retrieved"));
        return;
    }
    userIdentifier_ = token->userId;
    GetUserProfile(
        std::vector<std::string>{"id", "name", "picture", "email"},
        [this, completedCallback](const ProfilePtr& profile) {
            user_ = profile;
            call(completedCallback);
        },
        failedCallback);
}

void FacebookPlatform::SignIn(const std::any& parameters, SignedIn completedCallback, Failed failedCallback) {
    LogUtil::Log("LogInWithReadPermissions,Start");
    if (!sdk_.isInitialized()) {
        LogUtil::Log("SignIn failed,Facebook sdk is not Initialized!");
        call(failedCallback, std::string("You should invoke method 'Initialized' first!"));
        return;
    }
    if (sdk_.isLoggedIn()) {
        LogUtil::Log("LogInWithReadPermissions,already logged in");
        const auto& token = sdk_.currentAccessToken();
        call(completedCallback, token ? token->userId : std::string());
        return;
    }
    const auto* permissions = std::any_cast<std::vector<std::string>>(&parameters);
    sdk_.logInWithReadPermissions(
        permissions != nullptr ? *permissions : std::vector<std::string>{},
        [this, completedCallback = std::move(completedCallback), failedCallback = std::move(failedCallback),
         granted = permissions != nullptr ? *permissions : std::vector<std::string>{}](
            const plat::sdk::FacebookLoginResult& result) {
            if (!result.hasResult) {
                LogUtil::LogError("LogInWithReadPermissions error,No response data for Facebook user login!");
                call(failedCallback, std::string("No response data for Facebook user login!"));
                return;
            }
            if (!result.error.empty()) {
                LogUtil::LogError("LogInWithReadPermissions error,error info = " +
                                  LogUtil::ShortText(result.error, 200));
                call(failedCallback, result.error);
                return;
            }
            if (sdk_.isLoggedIn()) {
                LogUtil::LogFormat("LogInWithReadPermissions success,IsLoggedIn = {0}", true);
                const auto& token = sdk_.currentAccessToken();
                call(completedCallback, token ? token->userId : std::string());
                DoGetUserProfileCheck();
                for (const std::string& permission : granted)
                    LogUtil::Log("LogInWithReadPermissions,Permissions =  " + permission);
                return;
            }
            LogUtil::LogFormat("LogInWithReadPermissions error,IsLoggedIn = {0}", false);
            call(failedCallback, std::string("Log in canceled!"));
        });
}

void FacebookPlatform::RequestPermissions(Done completedCallback, Failed failedCallback) {
    sdk_.api(std::string(RequestPermissionsApiQuery),
             [completedCallback = std::move(completedCallback),
              failedCallback = std::move(failedCallback)](const plat::sdk::FacebookGraphResult& result) {
                 if (!result.error.empty()) {
                     call(failedCallback, result.error);
                     return;
                 }
                 call(completedCallback);
             });
}

void FacebookPlatform::GetUserProfile(const std::any& parameters, GotProfile completedCallback,
                                      Failed failedCallback) {
    RequestPermissions(
        [this, parameters, completedCallback, failedCallback] {
            const auto* fields = std::any_cast<std::vector<std::string>>(&parameters);
            if (fields == nullptr) {
                call(failedCallback, std::string("Wrong format of parameters!"));
                return;
            }
            std::string joined;
            for (const std::string& f : *fields) joined += (joined.empty() ? "" : ",") + f;
            const std::string query = "/me?fields=" + joined;
            LogUtil::Log("FB.API,query = " + query);
            sdk_.api(query, [completedCallback,
                             failedCallback](const plat::sdk::FacebookGraphResult& result) {
                if (graphFailed(result, failedCallback)) return;
                auto profile =
                    std::make_shared<FacebookUserProfile>(FacebookUserProfile::FromJson(result.rawResult));
                LogUtil::LogFormat("FacebookPlatform GetUserProfile status = ok, has id = {0}",
                                   !profile->UserIdentifier().empty());
                call(completedCallback, ProfilePtr(profile));
            });
        },
        failedCallback);
}

void FacebookPlatform::DoGetUserProfileCheck(Done success, Failed failed) {
    if (sdk_.isLoggedIn() && user_) return;
    const auto& token = sdk_.currentAccessToken();
    if (!token) return;
    const std::string asked = token->userId;
    GetUserProfile(
        std::vector<std::string>{"id", "name", "picture", "email"},
        [this, asked, success, alive = std::weak_ptr<bool>(alive_)](const ProfilePtr& profile) {
            const auto held = alive.lock();
            if (!held || !*held) return;
            const auto& now = sdk_.currentAccessToken();
            // A profile of a user signed out meanwhile is not this one's.
            if (sdk_.isLoggedIn() && now && now->userId == asked) user_ = profile;
            call(success);
        },
        std::move(failed));
}

void FacebookPlatform::FetchPermissions(std::function<void(const std::vector<std::string>&)> success,
                                        Failed fail) {
    sdk_.api(std::string(RequestPermissionsApiQuery), [success = std::move(success), fail = std::move(fail)](
                                                          const plat::sdk::FacebookGraphResult& result) {
        if (!result.error.empty()) {
            call(fail, result.error);
            return;
        }
        std::vector<std::string> granted;
        const nlohmann::json json = ReplyJson::Parse(result.rawResult);
        const auto data = json.is_object() ? json.find("data") : json.end();
        if (json.is_object() && data != json.end() && data->is_array()) {
            for (const nlohmann::json& entry : *data)
                if (entry.is_object() && textOf(entry, "status") == "granted")
                    granted.push_back(textOf(entry, "permission"));
        }
        std::string joined;
        for (const std::string& name : granted) joined += (joined.empty() ? "" : ",") + name;
        LogUtil::Log("FacebookPlatform FetchPermissions: " + LogUtil::ShortText(joined, 400));
        call(success, granted);
    });
}

void FacebookPlatform::GetFriends(const std::any&, GotFriends completedCallback, Failed failedCallback) {
    FetchPermissions(nullptr, nullptr);
    sdk_.api(std::string(GetFriendsApiQuery),
             [completedCallback = std::move(completedCallback),
              failedCallback = std::move(failedCallback)](const plat::sdk::FacebookGraphResult& result) {
                 if (graphFailed(result, failedCallback)) return;
                 std::optional<FacebookFriendsData> friends = FacebookFriendsData::Parse(result.rawResult);
                 LogUtil::LogFormat("FacebookPlatform GetFriends result status = {0}, friends = {1}",
                                    friends ? "ok" : "unreadable", friends ? friends->data.size() : 0);
                 call(completedCallback, friends);
             });
}

void FacebookPlatform::SignOut(Done completedCallback) {
    if (sdk_.isLoggedIn()) {
        sdk_.logOut();
        user_.reset();
    }
    call(completedCallback);
}

std::optional<FacebookUserProfile> FacebookPlatform::MockUser() {
    const std::string stored = MemoryStore::GetValue<std::string>(MockUserPrefsDataKey);
    if (stored.empty()) return std::nullopt;
    return FacebookUserProfile::FromJson(stored);
}

void FacebookPlatform::SetMockUser(const std::optional<FacebookUserProfile>& user) {
    if (user) {
        MemoryStore::SetValue(MockUserPrefsDataKey, user->ToJson());
    } else {
        MemoryStore::DeleteKey(MockUserPrefsDataKey);
    }
    // Written at once: a stored mock user outlives a run that ends without its end-of-frame save.
    plat::Services* platform = AppPlatform::Current();
    if (platform != nullptr && platform->isMainThread()) {
        auto saved = platform->prefs().save();
        if (!saved) LogUtil::LogError("SetMockUser: the settings were not written: " + saved.error());
    }
}

}  // namespace m3::social

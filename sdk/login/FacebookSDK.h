#pragma once

// FacebookSDK: the hub's Facebook adapter. It makes the Facebook platform at creation, registers
// it in the social platform registry and starts it; log-in reports the user id and the credential
// the game server checks (never logged); friends are fetched once and kept for the run. Off a
// device (a test build's setting only) log-in answers a fixed test id. Main thread only.

#include "sdk/hub/SDKBase.h"
#include "sdk/login/FacebookFriendsData.h"
#include "sdk/login/FacebookPlatform.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace m3 {

class FacebookSDK : public SDKBase {
public:
    static constexpr std::string_view kClassName = "FacebookSDK";
    static constexpr std::string_view FB_NAME = "facebook";
    static constexpr std::string_view kEditorTestId = "editor-test-facebook";
    using FriendsDone = std::function<void(const std::optional<social::FacebookFriendsData>&)>;

    ~FacebookSDK() override;
    std::string_view ClassName() const override { return kClassName; }

    void OnCreate() override;
    bool IsLogined() const override { return _facebook && _facebook->IsLoggedIn(); }
    void Login(LoginCallback loginSuccess, LoginCallback loginFailed) override;
    void Logout(ErrorCallback logoutSuccess, ErrorCallback logoutFailed,
                const std::string& playerId) override;

    // The profile of the common request header; none without a known profile.
    std::optional<std::string> Email() const;
    std::optional<std::string> Name() const;
    std::string Gender() const { return {}; }
    std::int32_t Age() const { return 0; }

    void GetFriends(FriendsDone completedCallback, ErrorCallback failedCallback);
    std::optional<std::string> GetFirendPictureUrl(std::string_view id) const;
    const std::optional<social::FacebookFriendsData>& FriendsData() const { return friendsData_; }
    void SetFriendsData(std::optional<social::FacebookFriendsData> data) { friendsData_ = std::move(data); }

    social::FacebookPlatform* Platform() const { return _facebook.get(); }

private:
    void InitComplete();

    std::unique_ptr<social::FacebookPlatform> _facebook;
    std::optional<social::FacebookFriendsData> friendsData_;
};

}  // namespace m3

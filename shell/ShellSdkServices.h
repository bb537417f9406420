#pragma once

// ShellSdkServices: the analytics, attribution and consent answers of the shell's service slots
// (the level pages', the server client's and the log-in pages'), all reaching the SDK hub and the
// analytics recorder made by the start-up list. Before those exist every call does nothing.
// Main thread only.

#include "battle/BattleRecords.h"
#include "sdk/login/LoginSDKManager.h"
#include "shell/LoginPageServices.h"
#include "shell/Page_PhoneNumberLogin.h"

#include "data/PlayerServices.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace m3 {

class RecordManager;
class SDKManager;

namespace shell_sdk {

RecordManager* Recorder();
SDKManager* Hub();
// The attribution id the hub holds, none while it has none.
std::optional<std::string> Id(std::string (SDKManager::*read)() const);
// The social profile of the common header: none while no profile is known.
std::optional<std::string> SocialName();
std::optional<std::string> SocialEmail();
// The friend ids of the social account; never answers while the network gives none.
void SocialFriends(std::function<void(std::vector<std::string>)> onFriends);

}  // namespace shell_sdk

// The log-in pages' social slots reach the social log-in manager made by the start-up list.
class SdkLoginPageServices : public LoginPageServices {
public:
    void RecordFuctionBtnClick(std::int32_t sundryType) override;
    void UMPRequestInfo() override;
    bool IsShowSocialLogin() override;
    void DoAutoLoginCheck() override;
    void LoginSocial(ESocialType type, Done success, Done failure, bool needLogin) override;
    void LogoutSocial(ESocialType type, Done success) override;
};

// What the social log-in manager reaches in the running game: the spinner, the recorder, the
// player data's counters, the server log-in and the device answers of the log-in pages.
class ShellLoginSDKServices : public LoginSDKServices {
public:
    explicit ShellLoginSDKServices(LoginPageServices& pages) : pages_(pages) {}
    void ShowCircleLoadingMaxTime(float seconds) override;
    void CloseCircleLoading() override;
    void RecordBindSocialAccount(const std::string& socialType) override;
    void BindSocialCount(ESocialType type) override;
    void RequestLogin(std::optional<std::string> socialCredential) override;
    void OpenPhoneNumberPage(std::shared_ptr<PagePhoneNumberLoginData> data) override;
    EChannelType ChannelType() const override { return LoginPageServices::ChannelType(); }
    bool IsIPhone() const override { return !pages_.IsAndroid(); }
    bool IsIos13() const override { return pages_.IsIos13(); }
    bool IsEditor() const override { return pages_.IsEditor(); }

private:
    LoginPageServices& pages_;
};

// The phone page's requests through the server client; the countdowns are the shell's.
class ShellPhoneNumberLoginServices : public PhoneNumberLoginServices {
public:
    explicit ShellPhoneNumberLoginServices(std::function<CustomTimer*()> countdowns)
        : countdowns_(std::move(countdowns)) {}
    void RequestCode(const std::string& number, std::function<void()> onSuccess,
                     std::function<void(std::int32_t)> onError) override;
    void RequestLogin(const std::string& number, const std::string& code,
                      std::function<void(std::string, std::string)> onSuccess,
                      std::function<void(std::int32_t)> onError) override;
    CustomTimer* Countdowns() override { return countdowns_ ? countdowns_() : nullptr; }

private:
    std::function<CustomTimer*()> countdowns_;
};

// The player record's gold, item and lives reports, as the recorder's. The record's other
// services keep their defaults.
class SdkPlayerServices : public PlayerServices {
public:
    void RecordConsumeGold(std::int32_t source, std::int32_t amount, std::int32_t balance,
                           const std::string& itemId, std::int32_t count) override;
    void RecordGainGold(std::int32_t source, std::int32_t change, std::int32_t balance) override;
    void RecordGainProp(std::int32_t source, const std::string& id, double amount,
                        std::int64_t remainder) override;
    void RecordConsumeProp(std::int32_t source, const std::string& id, std::int64_t remainder,
                           double amount) override;
    void RecordPropChanged(std::int32_t source) override;
    void RecordEnergyChanged(std::int32_t source, std::int32_t own, std::int32_t change) override;
};

// The battle's analytics records, as the recorder's level reports.
class SdkBattleRecords : public BattleRecords {
public:
    void RecordLevelStart(const LevelStartRecord& record) override;
    void RecordReborn(std::int32_t levelId, std::int32_t rebornType, std::int32_t addStep) override;
    void RecordLevelEnd(const LevelEndRecord& record) override;
    void RecordOneStarError(std::int32_t levelId, std::int32_t oneStarScore, std::int32_t score) override;
    void RecordPropUse(std::int32_t levelId, const std::string& propId, std::int32_t remain,
                       std::int32_t count) override;
};

}  // namespace m3

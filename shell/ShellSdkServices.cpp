/*
 * Links the game's player data, login pages and battle to the analytics recorder, the SDK hub, the
 * login manager and the server client. The small lookups in shell_sdk come first and the service
 * classes build on them. Records are dropped while there is no recorder, and values wider than 32
 * bits are narrowed on the way. Login requests without their manager fall back to the base class
 * or report an error, depending on the service.
 */
#include "shell/ShellSdkServices.h"

#include "battle/BattleManager.h"
#include "sdk/hub/RecordManager.h"
#include "sdk/hub/SDKManager.h"
#include "sdk/login/FacebookSDK.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_CircleLoading.h"

#include "core/log/LogUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace m3 {

namespace shell_sdk {

RecordManager* Recorder() {
    return RecordManager::Instance();
}
SDKManager* Hub() {
    return SDKManager::Instance();
}

// Reads one string from the hub through a pointer to its getter, so one function serves every id.
// A missing hub and an empty string both come back as nullopt, so a caller never sees an empty id.
std::optional<std::string> Id(std::string (SDKManager::*read)() const) {
    const SDKManager* hub = Hub();
    if (hub == nullptr) return std::nullopt;
    std::string value = (hub->*read)();
    return value.empty() ? std::nullopt : std::optional<std::string>(std::move(value));
}

namespace {
FacebookSDK* facebook() {
    SDKManager* hub = Hub();
    // The cast gives null when the hub holds a different implementation or none at all, so callers
    // need just one null test.
    return hub ? dynamic_cast<FacebookSDK*>(hub->FacebookSdk()) : nullptr;
}
}  // namespace

std::optional<std::string> SocialName() {
    FacebookSDK* sdk = facebook();
    return sdk ? sdk->Name() : std::nullopt;
}

std::optional<std::string> SocialEmail() {
    FacebookSDK* sdk = facebook();
    return sdk ? sdk->Email() : std::nullopt;
}

// Delivers the friends' ids only if a list arrives. Without the SDK, or when the answer has no
// data, onFriends is never called, and no error handler is passed either. A caller must not block
// on it.
void SocialFriends(std::function<void(std::vector<std::string>)> onFriends) {
    FacebookSDK* sdk = facebook();
    if (sdk == nullptr) return;
    sdk->GetFriends(
        [onFriends = std::move(onFriends)](const std::optional<social::FacebookFriendsData>& friends) {
            // Tested before the ids are copied, so no work is done when nobody listens.
            if (!friends || !onFriends) return;
            std::vector<std::string> ids;
            ids.reserve(friends->data.size());
            for (const social::FacebookFriendData& one : friends->data) ids.push_back(one.id);
            onFriends(std::move(ids));
        },
        nullptr);
}

}  // namespace shell_sdk

namespace {
// The recorder's counts are 32-bit: an item's minutes or count beyond that is held at the edge.
std::int32_t Clamped(std::int64_t value) {
    // The limits are applied in 64 bits and the cast comes last. 3,000,000,000 becomes
    // 2,147,483,647, where casting first would give an unrelated number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
// The overload for fractional amounts, cutting toward zero: 2.9 becomes 2 and -2.9 becomes -2.
// Converting a double outside the integer range is undefined, so the limits must be applied before
// the cast.
std::int32_t Clamped(double value) {
    // NaN would pass through std::clamp unchanged, so it is caught here. Infinity becomes 0 as
    // well, not the nearest edge, whereas a finite 5e9 is held at 2,147,483,647.
    if (!std::isfinite(value)) return 0;
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), kLow, kHigh));
}
}  // namespace

void SdkPlayerServices::RecordConsumeGold(std::int32_t source, std::int32_t amount, std::int32_t balance,
                                          const std::string& itemId, std::int32_t count) {
    if (RecordManager* recorder = shell_sdk::Recorder())
        recorder->RecordConsumeGold(Reason(source), amount, balance, itemId, count);
}

void SdkPlayerServices::RecordGainGold(std::int32_t source, std::int32_t change, std::int32_t balance) {
    if (RecordManager* recorder = shell_sdk::Recorder())
        recorder->RecordGainGold(Reason(source), change, balance);
}

// The amount is a double and the remainder a 64-bit integer, so each picks its own Clamped
// overload. Here the amount comes before the remainder.
void SdkPlayerServices::RecordGainProp(std::int32_t source, const std::string& id, double amount,
                                       std::int64_t remainder) {
    if (RecordManager* recorder = shell_sdk::Recorder())
        recorder->RecordGainProp(Reason(source), id, Clamped(amount), Clamped(remainder));
}

// The remainder comes before the amount, the reverse of RecordGainProp. Both end up as 32-bit
// integers, so a mix-up in the recorder call would compile unnoticed.
void SdkPlayerServices::RecordConsumeProp(std::int32_t source, const std::string& id, std::int64_t remainder,
                                          double amount) {
    if (RecordManager* recorder = shell_sdk::Recorder())
        recorder->RecordConsumeProp(Reason(source), id, Clamped(remainder), Clamped(amount));
}

void SdkPlayerServices::RecordPropChanged(std::int32_t source) {
    if (RecordManager* recorder = shell_sdk::Recorder()) recorder->RecordPropChanged(Reason(source));
}

void SdkPlayerServices::RecordEnergyChanged(std::int32_t source, std::int32_t own, std::int32_t change) {
    if (RecordManager* recorder = shell_sdk::Recorder())
        recorder->RecordEnergyChanged(Reason(source), own, change);
}

void SdkLoginPageServices::RecordFuctionBtnClick(std::int32_t sundryType) {
    if (RecordManager* recorder = shell_sdk::Recorder())
        recorder->RecordFuctionBtnClick(Reason(sundryType), {});
}

void SdkLoginPageServices::UMPRequestInfo() {
    if (SDKManager* hub = shell_sdk::Hub()) hub->UMPRequestInfo();
}

bool SdkLoginPageServices::IsShowSocialLogin() {
    LoginSDKManager* manager = LoginSDKManager::instance();
    return manager != nullptr && manager->IsShowSocialLogin();
}

void SdkLoginPageServices::DoAutoLoginCheck() {
    if (LoginSDKManager* manager = LoginSDKManager::instance()) manager->DoAutoLoginCheck();
}

// Starts a social login and reduces the manager's callbacks to the page's plain ones, which take
// no text. Either callback may be empty.
void SdkLoginPageServices::LoginSocial(ESocialType type, Done success, Done failure, bool needLogin) {
    LoginSDKManager* manager = LoginSDKManager::instance();
    if (manager == nullptr) {
        // Without a manager the base class answers. The callbacks are moved away here, so the
        // return is needed before the code below moves them again.
        LoginPageServices::LoginSocial(type, std::move(success), std::move(failure), needLogin);
        return;
    }
    manager->LoginSocial(
        type,
        [success = std::move(success)](const std::string&) {
            if (success) success();
        },
        [failure = std::move(failure)](const std::string&) {
            if (failure) failure();
        },
        needLogin);
}

void SdkLoginPageServices::LogoutSocial(ESocialType type, Done success) {
    LoginSDKManager* manager = LoginSDKManager::instance();
    if (manager == nullptr) {
        LoginPageServices::LogoutSocial(type, std::move(success));
        return;
    }
    // Only success is reported. The failure handler is null, so a page hears nothing about a
    // logout that fails.
    manager->LogoutSocial(type,
                          [success = std::move(success)](const std::string&) {
                              if (success) success();
                          },
                          nullptr, {});
}

void ShellLoginSDKServices::ShowCircleLoadingMaxTime(float seconds) {
    if (ui::Permanent_CircleLoading* loading = ui::Permanent_CircleLoading::instance())
        loading->ShowMaxTime(seconds);
}

void ShellLoginSDKServices::CloseCircleLoading() {
    if (ui::Permanent_CircleLoading* loading = ui::Permanent_CircleLoading::instance()) loading->Close();
}

void ShellLoginSDKServices::RecordBindSocialAccount(const std::string& socialType) {
    if (RecordManager* recorder = shell_sdk::Recorder()) recorder->RecordBindSocialAccount(socialType);
}

void ShellLoginSDKServices::BindSocialCount(ESocialType type) {
    // The social type is stored by its number, so the values of ESocialType must stay stable.
    if (UserDataManager* player = UserDataManager::instance())
        player->BindSocial(static_cast<std::int32_t>(type));
}

// The credential is optional and is passed on as it came, including when it is absent. No callback
// goes with the request, so its outcome isn't reported here.
void ShellLoginSDKServices::RequestLogin(std::optional<std::string> socialCredential) {
    if (HttpWrapper* wrapper = HttpWrapper::instance())
        wrapper->RequestLogin(nullptr, false, std::move(socialCredential));
}

void ShellLoginSDKServices::OpenPhoneNumberPage(std::shared_ptr<PagePhoneNumberLoginData> data) {
    // The shared pointer itself is put into the std::any, so the page shares ownership of the
    // data. It has to be read back as exactly this shared_ptr type, or the cast fails.
    if (ui::WindowHandler* windows = ui::WindowHandler::Current())
        windows->ShowWindow("Page_PhoneNumberLogin", {std::any(std::move(data))});
}

void ShellPhoneNumberLoginServices::RequestCode(const std::string& number, std::function<void()> onSuccess,
                                                std::function<void(std::int32_t)> onError) {
    HttpWrapper* wrapper = HttpWrapper::instance();
    if (wrapper == nullptr) {
        // With no server client no request is made, but the page still gets an answer through its
        // normal error path, before this function returns.
        if (onError) onError(kMadeUpReplyStatus);
        return;
    }
    wrapper->RequestPhoneNumberVerifyCode(number, std::move(onSuccess), std::move(onError));
}

void ShellPhoneNumberLoginServices::RequestLogin(const std::string& number, const std::string& code,
                                                 std::function<void(std::string, std::string)> onSuccess,
                                                 std::function<void(std::int32_t)> onError) {
    HttpWrapper* wrapper = HttpWrapper::instance();
    if (wrapper == nullptr) {
        if (onError) onError(kMadeUpReplyStatus);
        return;
    }
    wrapper->RequestPhoneNumberLogin(number, code, std::move(onSuccess), std::move(onError));
}

// Level type is sent as 1 for endless and 0 otherwise, the same coding that the reborn and end
// records use.
void SdkBattleRecords::RecordLevelStart(const LevelStartRecord& record) {
    RecordManager* recorder = shell_sdk::Recorder();
    if (recorder == nullptr) return;
    // The lower limit is 0, not the smallest integer, so a remaining time that has already run
    // out, say -30, is recorded as 0.
    const auto infinite = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(record.remainInfiniteTime, 0, std::numeric_limits<std::int32_t>::max()));
    recorder->RecordLevelStart(record.endless ? 1 : 0, record.levelId, record.remainEnergy, infinite);
}

// The unnamed third argument is ignored; the count that is sent comes from the running battle.
// With no battle the record still goes out, marked as not endless and with a count of 0.
void SdkBattleRecords::RecordReborn(std::int32_t levelId, std::int32_t rebornType, std::int32_t) {
    RecordManager* recorder = shell_sdk::Recorder();
    if (recorder == nullptr) return;
    const BattleManager* battle = BattleManager::getInstance();
    const bool endless = battle && battle->BattleData.LevelType == ELevelType::EndlessMode;
    recorder->RecordLevelReborn(Reason(rebornType), endless ? 1 : 0, levelId,
                                battle ? battle->GoldRebornCount : 0);
}

// Copies the battle's result field by field into the recorder's report, with the end type passed
// through Reason and the endless flag turned into 1 or 0.
void SdkBattleRecords::RecordLevelEnd(const LevelEndRecord& record) {
    RecordManager* recorder = shell_sdk::Recorder();
    if (recorder == nullptr) return;
    LevelEndReport report;
    report.endType = Reason(record.endType);
    report.level_type = record.endless ? 1 : 0;
    report.level_id = record.levelId;
    report.star = record.star;
    report.use_time = record.useTime;
    report.use_step = record.useStep;
    report.score = record.score;
    report.remain_step = record.remainStep;
    report.used_helper_count = record.usedHelperCount;
    report.reborn_time = record.rebornTime;
    // Entries 0, 1 and 2 are read whatever the level's real number of targets, so the record must
    // always hold at least three.
    report.target1_complete = record.targets[0].complete, report.target1_total = record.targets[0].total;
    report.target2_complete = record.targets[1].complete, report.target2_total = record.targets[1].total;
    report.target3_complete = record.targets[2].complete, report.target3_total = record.targets[2].total;
    report.is_first_victory = record.isFirstVictory;
    report.create_time = record.createTime;
    recorder->RecordLevelEnd(report);
}

void SdkBattleRecords::RecordOneStarError(std::int32_t levelId, std::int32_t oneStarScore,
                                          std::int32_t score) {
    if (RecordManager* recorder = shell_sdk::Recorder())
        recorder->RecordOneStarError(levelId, oneStarScore, score);
}

void SdkBattleRecords::RecordPropUse(std::int32_t levelId, const std::string& propId, std::int32_t remain,
                                     std::int32_t count) {
    // Lands in the same recorder call as ShellLevelServices::RecordLevelUseProp, so reporting one
    // use through both would count it twice.
    if (RecordManager* recorder = shell_sdk::Recorder())
        recorder->RecordLevelUseProp(levelId, propId, remain, count);
}

}  // namespace m3

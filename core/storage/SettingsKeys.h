#pragma once

// SettingsKeys: the player's settings (sound, vibration, language, notifications), the device
// and account ids, consent answers and small caches of start-up and transport.
//
// Kept in the protected store, never in the plain settings and never logged: the Apple sign-in
// token, the log-in phone number and the identity-card number. Ids in log lines are masked to
// their last four characters; the cached request list is logged by count and size only.
// The stored device-id override is honoured on the debug server type only.

#include "core/config/AppEnums.h"
#include "core/storage/MemoryStore.h"
#include "core/util/EnumName.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace m3 {

// The bound social account kind.
enum class ESocialType : std::int32_t {
    none = 0,
    facebook = 1,
    apple = 2,
    wechatMiniGame = 3,
    wechat = 4,
    PhoneNumber = 5,
};
std::span<const EnumName<ESocialType>> EnumNames(ESocialType);

class SettingsKeys : public MemoryStore {
public:
    // ---- Settings ----
    static bool GetBgMusicState();  // true when missing
    static void SetBgMusicState(bool value);
    static bool GetEffectMusicState();  // true when missing
    static void SetEffectMusicState(bool value);
    static bool GetVibratorState();  // true when missing
    static void SetVibratorState(bool value);
    static void SetLanguageType(ELanguageType language);  // by name
    static bool IsSetLanguageType();
    static ELanguageType GetLanguageType();  // English when missing, empty or no member name
    static void SetIsOpenNotification(bool value);
    static bool GetIsOpenNotification();  // true when missing
    static void SetShowNotificationWindow(bool value);
    static bool GetShowNotificationWindow();
    static void SetGiveNotificationAwardTag(bool value);
    static bool GetGiveNotificationAwardTag();
    static void SetRateUsInfo(bool value);
    static bool GetRateUsInfo();
    static void SetShowRateUs(bool value);
    static bool GetShowRateUs();

    // Audio name to interval seconds. AudioConfigs is the cache, reloaded while it is empty.
    static const FloatMap& AudioConfigs();
    static FloatMap GetAudioConfig();                                            // the stored map
    static void SetAudioConfig(std::string_view audioName, float intervalTime);  // "" does nothing
    static void ResetAudioConfigs();                                             // the next use reloads

    // ---- Device, account and start-up ----
    static std::string GetSocialId();  // "" when missing
    static void SetSocialId(std::string_view id);
    static ESocialType GetSocialType();  // none when missing or no member name
    static void SetSocialType(ESocialType type);
    static std::string GetSocialTypeStr();  // "" for none, else the name
    static bool IsBindSocial();
    static bool IsBindFB();
    static bool IsBindApple();
    static bool IsBindWeChatMiniGame();
    static bool IsBindWX();
    static bool IsBindPhoneNumber();
    static void BindFB(std::string_view id);
    static void BindApple(std::string_view id);
    static void BindWeChatMiniGame(std::string_view id);
    static void BindWX(std::string_view id);
    static void BindPhoneNumberId(std::string_view id);
    static void UnbindSocialId();  // type "none", id ""

    static void SetAppleToken(std::string_view token);  // protected store
    static std::optional<std::string> GetAppleToken();
    static void SetWXNickName(std::string_view name);
    static std::optional<std::string> GetWXNickName();
    static void BindPhoneNumber(std::string_view PhoneNumber);  // protected store
    static std::optional<std::string> GetPhoneNumber();

    // The device-id override; on other server types than debug it reads as absent.
    static std::optional<std::string> GetTempDeviceId();
    static void SetTempDeviceId(const std::optional<std::string>& id);  // none is written as ""
    static bool ExistTempDeviceId();
    static void DeleteTempDeviceId();
    static bool ExistWxMiniGameDeviceId();
    static void SetWxMiniGameDeviceId(const std::optional<std::string>& id);  // none is written as ""
    static std::optional<std::string> GetWxMiniGameDeviceId();
    static void DeleteWxMiniGameDeviceId();

    static std::optional<std::string> GetServerURL();
    static void SetServerURL(const std::optional<std::string>& url);  // none writes nothing
    static void SetAcceptPrivacyInfo();                               // written only as true
    static bool CheckWhetherAcceptPrivacyInfo();                      // the key exists
    static void SetAntiAddictionUserID(std::string_view id);
    static std::optional<std::string> GetAntiAddictionUserID();
    static void SetAntiAddictionIDCard(std::string_view idCard);  // protected store
    static std::optional<std::string> GetAntiAddictionIDCard();
    static void SetForceUpdate(bool isTrue);
    static bool GetForceUpdate();
    static void SetForceUpdateAppVersion(std::string_view version);
    static std::optional<std::string> GetForceUpdateAppVersion();
    static void SetEnterGameTimes(std::int32_t times);
    static std::int32_t GetEnterGameTimes();
    static void SetCachedReqContent(std::string_view content);  // JSON list of cached requests
    static std::optional<std::string> GetCachedReqContent();

protected:
    // The raw device-id override, whatever the server type (the log-out keep-list).
    static std::optional<std::string> StoredTempDeviceId();

private:
    static void bind(std::string_view operation, ESocialType type, std::string_view id);
    // A protected entry; one an older version left in the plain settings is moved over first.
    static std::optional<std::string> protectedText(std::string_view key);
};

}  // namespace m3

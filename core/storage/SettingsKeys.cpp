#include "core/storage/SettingsKeys.h"

#include "core/log/LogUtil.h"

#include <nlohmann/json.hpp>

#include <array>

namespace m3 {

namespace {

constexpr std::string_view kAppleToken = "AppleToken";
constexpr std::string_view kPhoneNumber = "PhoneNumber";
constexpr std::string_view kIdCard = "AntiAddictionIDCard";

SettingsKeys::FloatMap& audioCache() {
    static SettingsKeys::FloatMap cache;
    return cache;
}

}  // namespace

std::span<const EnumName<ESocialType>> EnumNames(ESocialType) {
    using E = ESocialType;
    static constexpr std::array<EnumName<E>, 6> kNames{{
        {E::none, "none"},
        {E::facebook, "facebook"},
        {E::apple, "apple"},
        {E::wechatMiniGame, "wechatMiniGame"},
        {E::wechat, "wechat"},
        {E::PhoneNumber, "PhoneNumber"},
    }};
    return kNames;
}

// ---- Settings ----

bool SettingsKeys::GetBgMusicState() {
    return GetBool("BgMusicState", true);
}
void SettingsKeys::SetBgMusicState(bool value) {
    SetBool("BgMusicState", value);
}
bool SettingsKeys::GetEffectMusicState() {
    return GetBool("EffectMusicState", true);
}
void SettingsKeys::SetEffectMusicState(bool value) {
    SetBool("EffectMusicState", value);
}
bool SettingsKeys::GetVibratorState() {
    return GetBool("VibratorState", true);
}
void SettingsKeys::SetVibratorState(bool value) {
    SetBool("VibratorState", value);
}

void SettingsKeys::SetLanguageType(ELanguageType language) {
    SetText("LanguageType", NameOf(language));
}

bool SettingsKeys::IsSetLanguageType() {
    return HasKey("LanguageType");
}

ELanguageType SettingsKeys::GetLanguageType() {
    return EnumFromName<ELanguageType>(GetValue<std::string>("LanguageType"))
        .value_or(ELanguageType::English);
}

void SettingsKeys::SetIsOpenNotification(bool value) {
    SetBool("IsOpenNotification", value);
}
bool SettingsKeys::GetIsOpenNotification() {
    return GetBool("IsOpenNotification", true);
}

void SettingsKeys::SetShowNotificationWindow(bool value) {
    LogUtil::LogFormat("SetShowNotificationWindow,value = {0}", value);
    SetBool("ShowNotificationWindow", value);
}
bool SettingsKeys::GetShowNotificationWindow() {
    return GetBool("ShowNotificationWindow", false);
}

void SettingsKeys::SetGiveNotificationAwardTag(bool value) {
    LogUtil::LogFormat("SetGiveNotificationAwardTag,value = {0}", value);
    SetBool("GiveNotificationAwardTag", value);
}
bool SettingsKeys::GetGiveNotificationAwardTag() {
    return GetBool("GiveNotificationAwardTag", false);
}

void SettingsKeys::SetRateUsInfo(bool value) {
    SetBool("RateUsInfo", value);
}
bool SettingsKeys::GetRateUsInfo() {
    return GetBool("RateUsInfo", false);
}
void SettingsKeys::SetShowRateUs(bool value) {
    SetBool("ShowRateUs", value);
}
bool SettingsKeys::GetShowRateUs() {
    return GetBool("ShowRateUs", false);
}

const SettingsKeys::FloatMap& SettingsKeys::AudioConfigs() {
    FloatMap& cache = audioCache();
    if (cache.empty()) cache = GetAudioConfig();
    return cache;
}

SettingsKeys::FloatMap SettingsKeys::GetAudioConfig() {
    return GetFloatMap("AudioConfig");
}

void SettingsKeys::SetAudioConfig(std::string_view audioName, float intervalTime) {
    if (audioName.empty()) return;
    LogUtil::LogFormat("SetAudioConfig,{0}:{1}", audioName, intervalTime);
    FloatMap map = GetAudioConfig();
    bool replaced = false;
    for (auto& [name, interval] : map) {
        if (name == audioName) {
            interval = intervalTime;
            replaced = true;
        }
    }
    if (!replaced) map.emplace_back(std::string(audioName), intervalTime);
    SetFloatMap("AudioConfig", map);
    audioCache() = GetAudioConfig();  // what was stored: a refused name is not cached either
}

void SettingsKeys::ResetAudioConfigs() {
    audioCache().clear();
}

// ---- Device, account and start-up ----

std::string SettingsKeys::GetSocialId() {
    return GetValue<std::string>("SocialId");
}
void SettingsKeys::SetSocialId(std::string_view id) {
    SetText("SocialId", id);
}

ESocialType SettingsKeys::GetSocialType() {
    return EnumFromName<ESocialType>(GetValue<std::string>("SocialType")).value_or(ESocialType::none);
}
void SettingsKeys::SetSocialType(ESocialType type) {
    SetText("SocialType", NameOf(type));
}

std::string SettingsKeys::GetSocialTypeStr() {
    const ESocialType type = GetSocialType();
    return type == ESocialType::none ? std::string() : std::string(NameOf(type));
}

bool SettingsKeys::IsBindSocial() {
    return GetSocialType() != ESocialType::none;
}
bool SettingsKeys::IsBindFB() {
    return GetSocialType() == ESocialType::facebook;
}
bool SettingsKeys::IsBindApple() {
    return GetSocialType() == ESocialType::apple;
}
bool SettingsKeys::IsBindWeChatMiniGame() {
    return GetSocialType() == ESocialType::wechatMiniGame;
}
bool SettingsKeys::IsBindWX() {
    return GetSocialType() == ESocialType::wechat;
}
bool SettingsKeys::IsBindPhoneNumber() {
    return GetSocialType() == ESocialType::PhoneNumber;
}

void SettingsKeys::bind(std::string_view operation, ESocialType type, std::string_view id) {
    if (LogUtil::CanShowLog()) LogUtil::Log(std::string(operation) + ",id = " + MaskId(id));
    SetSocialType(type);
    SetSocialId(id);
}

void SettingsKeys::BindFB(std::string_view id) {
    bind("BindFB", ESocialType::facebook, id);
}
void SettingsKeys::BindApple(std::string_view id) {
    bind("BindApple", ESocialType::apple, id);
}
void SettingsKeys::BindWeChatMiniGame(std::string_view id) {
    bind("BindWeChatMiniGame", ESocialType::wechatMiniGame, id);
}
void SettingsKeys::BindWX(std::string_view id) {
    bind("BindWX", ESocialType::wechat, id);
}
void SettingsKeys::BindPhoneNumberId(std::string_view id) {
    bind("BindPhoneNumberId", ESocialType::PhoneNumber, id);
}

void SettingsKeys::UnbindSocialId() {
    SetText("SocialType", "none");
    SetText("SocialId", "");
}

std::optional<std::string> SettingsKeys::protectedText(std::string_view key) {
    if (HasKey(key)) {
        // The plain copy goes only once the protected one is safely written.
        if (!SecureGet(key)) SecureSet(key, GetValue<std::string>(key));
        if (SecureGet(key)) DeleteKey(key);
    }
    return SecureGet(key);
}

void SettingsKeys::SetAppleToken(std::string_view token) {
    SecureSet(kAppleToken, token);
}
std::optional<std::string> SettingsKeys::GetAppleToken() {
    return protectedText(kAppleToken);
}

void SettingsKeys::SetWXNickName(std::string_view name) {
    if (LogUtil::CanShowLog()) LogUtil::Log("SetWXNickName,nickname = " + std::string(name));
    SetText("WXNickName", name);
}
std::optional<std::string> SettingsKeys::GetWXNickName() {
    return GetText("WXNickName");
}

void SettingsKeys::BindPhoneNumber(std::string_view PhoneNumber) {
    DeleteKey(kPhoneNumber);  // never also in the plain settings
    SecureSet(kPhoneNumber, PhoneNumber);
}
std::optional<std::string> SettingsKeys::GetPhoneNumber() {
    return protectedText(kPhoneNumber);
}

std::optional<std::string> SettingsKeys::StoredTempDeviceId() {
    return GetText("TempDeviceId");
}

std::optional<std::string> SettingsKeys::GetTempDeviceId() {
    return IsDebugServer() ? StoredTempDeviceId() : std::nullopt;
}

void SettingsKeys::SetTempDeviceId(const std::optional<std::string>& id) {
    const std::string value = id.value_or("");
    if (LogUtil::CanShowLog()) LogUtil::Log("设置临时设备Id:" + MaskId(value));
    SetText("TempDeviceId", value);
}

bool SettingsKeys::ExistTempDeviceId() {
    return IsDebugServer() && HasKey("TempDeviceId");
}
void SettingsKeys::DeleteTempDeviceId() {
    DeleteKey("TempDeviceId");
}

bool SettingsKeys::ExistWxMiniGameDeviceId() {
    return HasKey("WxMiniGameDeviceId");
}

void SettingsKeys::SetWxMiniGameDeviceId(const std::optional<std::string>& id) {
    const std::string value = id.value_or("");
    if (LogUtil::CanShowLog()) LogUtil::Log("SetWxMiniGameDeviceId:" + MaskId(value));
    SetText("WxMiniGameDeviceId", value);
}

std::optional<std::string> SettingsKeys::GetWxMiniGameDeviceId() {
    return GetText("WxMiniGameDeviceId");
}
void SettingsKeys::DeleteWxMiniGameDeviceId() {
    DeleteKey("WxMiniGameDeviceId");
}

std::optional<std::string> SettingsKeys::GetServerURL() {
    return GetText("ServerURL");
}

void SettingsKeys::SetServerURL(const std::optional<std::string>& url) {
    if (LogUtil::CanShowLog()) LogUtil::Log("SetServerURL,value = " + url.value_or(""));
    SetValue("ServerURL", url);
}

void SettingsKeys::SetAcceptPrivacyInfo() {
    SetBool("AcceptPrivacyInfo", true);
}
bool SettingsKeys::CheckWhetherAcceptPrivacyInfo() {
    return HasKey("AcceptPrivacyInfo");
}

void SettingsKeys::SetAntiAddictionUserID(std::string_view id) {
    SetText("AntiAddictionUserID", id);
}
std::optional<std::string> SettingsKeys::GetAntiAddictionUserID() {
    return GetText("AntiAddictionUserID");
}

void SettingsKeys::SetAntiAddictionIDCard(std::string_view idCard) {
    DeleteKey(kIdCard);
    SecureSet(kIdCard, idCard);
}
std::optional<std::string> SettingsKeys::GetAntiAddictionIDCard() {
    return protectedText(kIdCard);
}

void SettingsKeys::SetForceUpdate(bool isTrue) {
    LogUtil::LogFormat("SetForceUpdate,isTrue = {0}", isTrue);
    SetBool("ForceUpdate", isTrue);
}
bool SettingsKeys::GetForceUpdate() {
    return GetBool("ForceUpdate", false);
}

void SettingsKeys::SetForceUpdateAppVersion(std::string_view version) {
    if (LogUtil::CanShowLog()) LogUtil::Log("SetForceUpdateAppVersion,value = " + std::string(version));
    SetText("ForceUpdateAppVersion", version);
}
std::optional<std::string> SettingsKeys::GetForceUpdateAppVersion() {
    return GetText("ForceUpdateAppVersion");
}

void SettingsKeys::SetEnterGameTimes(std::int32_t times) {
    LogUtil::LogFormat("SetEnterGameTimes,value = {0}", times);
    SetInt("EnterGameTimes", times);
}
std::int32_t SettingsKeys::GetEnterGameTimes() {
    return GetInt("EnterGameTimes", 0);
}

void SettingsKeys::SetCachedReqContent(std::string_view content) {
    if (LogUtil::CanShowLog()) {
        // The requests carry account data: only how many there are and how large they are.
        const nlohmann::json list = nlohmann::json::parse(content, nullptr, false);
        const std::string count = list.is_array() ? std::to_string(list.size()) : std::string("?");
        LogUtil::Log("SetCachedReqContent,count = " + count + ",size = " + std::to_string(content.size()));
    }
    SetText("CachedReqContent", content);
}
std::optional<std::string> SettingsKeys::GetCachedReqContent() {
    return GetText("CachedReqContent");
}

}  // namespace m3

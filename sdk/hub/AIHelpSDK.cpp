/*
 * Connects the game to the support SDK held in Env().Vendors(). OnCreate checks the device, the
 * channel and its keys before starting the SDK, and the ready callback later sets _isInitialized.
 * The calls that open a page pass CheckInit first and then UpdateUserInfo, so nothing opens until
 * that callback has run. The static helpers turn the game's enums into the text the SDK is given.
 */
#include "sdk/hub/AIHelpSDK.h"

#include "data/UserData.h"

#include "core/config/ChannelSettings.h"
#include "core/log/LogUtil.h"

namespace m3 {

// The enum counts from 1 and the table from 0, hence v - 1: value 1 gives "zh_CN" and 11 gives
// "ru". Zero or anything past 11 falls back to "en", so the table must keep the enum's order.
std::string AIHelpSDK::GetLanguageStr(ELanguageType t) {
    static constexpr const char* kCodes[] = {"zh_CN", "zh_TW", "en", "es", "ja", "fr",
                                             "de",    "it",    "ko", "pt", "ru"};
    const auto v = static_cast<std::int32_t>(t);
    return v >= 1 && v <= 11 ? kCodes[v - 1] : "en";
}

std::string AIHelpSDK::GetServerTypeStr(EServerType type) {
    static constexpr const char* kNames[] = {"DEBUG", "LOCAL", "AwsTest", "RELEASE"};
    const auto v = static_cast<std::int32_t>(type);
    return v >= 0 && v <= 3 ? kNames[v] : "";
}

std::string AIHelpSDK::GetPlatform(EChannelType type) {
    static constexpr const char* kNames[] = {"", "VRDA", "Amazon", "China", "WeChatMiniGame"};
    const auto v = static_cast<std::int32_t>(type);
    // Slot 0 is a placeholder: value 2 gives "Amazon_ANDROID", while 0 or an out-of-range value
    // leaves the bare "_ANDROID".
    return std::string(v >= 1 && v <= 4 ? kNames[v] : "") + "_ANDROID";
}

void AIHelpSDK::OnCreate() {
    LogUtil::Log("AIHelpSDK--init start");
    if (!IsMobileDevice()) {
        LogUtil::LogWarning("AIHelpSDK--init,the editor does not initialise AIHelp");
        return;
    }
    const Channel* channel = Env().CurrentChannel();
    if (channel == nullptr) {
        LogUtil::LogError("AIHelpSDK--init error,channel is null!");
        return;
    }
    const ChannelSDK_AIHelp& keys = channel->AIHelp;
    if (keys.AppKey.empty() || keys.Domain.empty() || keys.AndroidAppId.empty()) {
        LogUtil::LogError("AIHelpSDK--init error,the AIHelp settings are empty!");
        return;
    }
    auto& sdk = Env().Vendors().support;
    sdk.enableLogging(Env().ServerType() == EServerType::debug);
    sdk.init(keys.AppKey, keys.Domain, keys.AndroidAppId, GetLanguageStr(Env().Language()));
    // Readiness comes from this callback, not from init returning. It captures this, so the
    // adapter must still exist when it runs.
    sdk.setReadyCallback([this] { OnAIHelpInitializedCallback(); });
    LogUtil::Log("AIHelpSDK--init complete");
}

void AIHelpSDK::OnAIHelpInitializedCallback() {
    LogUtil::Log("AIHelpSDK--init success");
    _isInitialized = true;
}

bool AIHelpSDK::CheckInit() {
    if (!IsMobileDevice()) {
        LogUtil::LogWarning("AIHelpSDK--CheckInit,Do not work in editor!");
        return false;
    }
    if (_isInitialized) return true;
    LogUtil::LogError("AIHelpSDK--CheckInit,_isInitialized = false");
    return false;
}

void AIHelpSDK::UpdateLanguage(ELanguageType t) {
    LogUtil::Log("AIHelpSDK--UpdateLanguage,t = " + std::string(NameOf(t)));
    if (CheckInit()) Env().Vendors().support.setLanguage(GetLanguageStr(t));
}

// Does not test readiness itself; the callers run CheckInit first. With no user loaded, the server
// and platform are still sent.
void AIHelpSDK::UpdateUserInfo() {
    plat::sdk::SupportUser user;
    if (const UserData* data = Env().User()) {
        user.userId = data->UserId.value_or("");
        user.userName = data->UserName.value_or("");
    }
    user.serverId = GetServerTypeStr(Env().ServerType());
    user.customData = GetPlatform(Env().ChannelType());
    Env().Vendors().support.updateUserInfo(user);
}

void AIHelpSDK::CallRobot() {
    LogUtil::Log("AIHelpSDK--CallRobot!!!");
    if (!CheckInit()) return;
    UpdateUserInfo();
    Env().Vendors().support.showConversation("BOT_SUPPORT", true, "");
}

void AIHelpSDK::CallManual() {
    LogUtil::Log("AIHelpSDK--CallManual!!!");
    if (!CheckInit()) return;
    UpdateUserInfo();
    Env().Vendors().support.showConversation("HUMAN_SUPPORT", false, "");
}

void AIHelpSDK::CallFAQ() {
    LogUtil::Log("AIHelpSDK--CallFAQ!!!");
    if (!CheckInit()) return;
    UpdateUserInfo();
    Env().Vendors().support.showAllFAQSections("HUMAN_SUPPORT", true);
}

}  // namespace m3

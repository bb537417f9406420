/*
 * Forwards the settings page's questions and commands to the running services, looked up afresh on
 * each call. A question whose service is absent gets a default, false for the yes-or-no ones, and
 * a command without its service does nothing beyond a log line at most. Callers go through
 * Current, which prefers the object passed to Set over the built-in one.
 */
#include "pages/profile/SettingsEnvironment.h"

#include "sdk/hub/SDKManager.h"
#include "sdk/login/LoginSDKManager.h"

#include "device/PermissionManager.h"

#include "core/app/GameManager.h"
#include "core/app/VibratorHandler.h"
#include "core/log/LogUtil.h"
#include "core/util/Util.h"

namespace m3 {

namespace {

SettingsEnvironment*& chosenEnvironment() {
    static SettingsEnvironment* environment = nullptr;
    return environment;
}

}  // namespace

SettingsEnvironment& SettingsEnvironment::Current() {
    static SettingsEnvironment game;
    SettingsEnvironment* set = chosenEnvironment();
    return set ? *set : game;
}

void SettingsEnvironment::Set(SettingsEnvironment* environment) {
    chosenEnvironment() = environment;
}

EChannelType SettingsEnvironment::Channel() const {
    const ChannelSettings* settings = ChannelSettings::Instance();
    // Before the channel settings exist the page is treated as being on the AllSDK channel.
    return settings ? settings->CurrentChannelType : EChannelType::AllSDK;
}

bool SettingsEnvironment::IsIos() const {
    return Util::IsIos;
}

bool SettingsEnvironment::ShowsDeleteAccount() const {
    return Util::IsIos || Util::IsEditor();
}

bool SettingsEnvironment::IsIos13() const {
    const PermissionManager* permissions = PermissionManager::instance();
    return permissions && permissions->IsIos13();
}

bool SettingsEnvironment::CanVibrate() const {
    GameManager* game = GameManager::instance();
    // The handler is reached through GameManager, so either one may be missing; both cases count
    // as no vibration.
    VibratorHandler* vibrator = game ? game->Vibrator() : nullptr;
    return vibrator && vibrator->CanVibrator();
}

bool SettingsEnvironment::IsNotificationPermitted() const {
    PermissionManager* permissions = PermissionManager::instance();
    return permissions && permissions->IsNotificationEnabled();
}

bool SettingsEnvironment::IsConsentFormAvailable() const {
    SDKManager* sdk = SDKManager::Instance();
    return sdk && sdk->UMPGetAvailable();
}

bool SettingsEnvironment::IsShowSocialLogin() const {
    const LoginSDKManager* login = LoginSDKManager::instance();
    return login && login->IsShowSocialLogin();
}

void SettingsEnvironment::LogoutSocial(ESocialType type, std::function<void()> onSuccess) {
    LoginSDKManager* login = LoginSDKManager::instance();
    // The caller hears nothing back here: onSuccess is not run when no log-out was started.
    if (!login) {
        LogUtil::LogError("Page_Settings: no log-in service to log the social account out");
        return;
    }
    login->LogoutSocial(
        type,
        [done = std::move(onSuccess)](const std::string&) {
            // Calling an empty std::function throws, so a caller that passed none is skipped here.
            if (done) done();
        },
        {}, "");
}

void SettingsEnvironment::CallFaq() {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->CallFAQ();
}

void SettingsEnvironment::PresentConsentForm() {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->UMPPresentForm();
}

}  // namespace m3

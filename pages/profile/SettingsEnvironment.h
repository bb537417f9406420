#pragma once

// What the settings page asks of the device, the channel and the SDKs. The game's answers reach
// the running services; a test puts its own in their place.
//
// Main thread only.

#include "core/config/ChannelSettings.h"
#include "core/storage/SettingsKeys.h"

#include <functional>

namespace m3 {

class SettingsEnvironment {
public:
    virtual ~SettingsEnvironment() = default;

    // The one in use: the one set last, else the game's.
    static SettingsEnvironment& Current();
    static void Set(SettingsEnvironment* environment);  // borrowed; null: the game's again

    virtual EChannelType Channel() const;
    virtual bool IsIos() const;
    virtual bool ShowsDeleteAccount() const;  // on iOS and in the editor
    virtual bool IsIos13() const;
    virtual bool CanVibrate() const;
    virtual bool IsNotificationPermitted() const;
    virtual bool IsConsentFormAvailable() const;
    virtual bool IsShowSocialLogin() const;
    // Logs the bound social account out; onSuccess only when it went.
    virtual void LogoutSocial(ESocialType type, std::function<void()> onSuccess);
    virtual void CallFaq();
    virtual void PresentConsentForm();
};

}  // namespace m3

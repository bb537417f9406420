/*
 * Supplies the built-in answers of the log-in services and the static helpers for channel, config
 * numbers and opening pages. Current chooses on each call between the installed object and a
 * built-in one, so a change made by Install takes effect at the next Current. The helpers tolerate
 * missing managers by falling back to a default.
 */
#include "shell/LoginPageServices.h"

#include "data/ConfigUtil.h"
#include "device/PermissionManager.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/GameManager.h"
#include "core/config/ChannelSettings.h"
#include "core/log/LogUtil.h"

#include "platform/app/Application.h"
#include "platform/base/Services.h"
#include "platform/registry/TypeRegistry.h"

#include <charconv>
#include <system_error>

namespace m3 {

namespace {

// Returns a reference to the pointer itself so that Install can write through it; as a local
// static it is ready on first use.
LoginPageServices*& installed() {
    static LoginPageServices* services = nullptr;
    return services;
}

}  // namespace

LoginPageServices& LoginPageServices::Current() {
    static LoginPageServices builtIn;
    LoginPageServices* services = installed();
    return services ? *services : builtIn;
}

void LoginPageServices::Install(LoginPageServices* services) {
    // Just the pointer is kept, so the object must outlive its installation. Null brings the
    // built-in answers back.
    installed() = services;
}

void LoginPageServices::LoginSocial(ESocialType type, Done success, Done failure, bool needLogin) {
    (void)success;
    (void)needLogin;
    LogUtil::LogWarning("LoginSocial: no social log-in in this build, type = " +
                        std::to_string(static_cast<std::int32_t>(type)));
    // Runs inside the call, before LoginSocial returns, so the caller's state must be ready
    // beforehand.
    if (failure) failure();
}

void LoginPageServices::LogoutSocial(ESocialType type, Done success) {
    (void)success;
    LogUtil::LogWarning("LogoutSocial: no social log-in in this build, type = " +
                        std::to_string(static_cast<std::int32_t>(type)));
}

void LoginPageServices::AntiAddictionLogin(const std::string& userId, RealNameDone done) {
    (void)userId;
    // Without a real-name service there is nothing to wait for.
    if (done) done(true, 0, std::string());
}

bool LoginPageServices::IsAndroid() {
    const GameManager* game = GameManager::instance();
    // No game counts as Android, which makes IsAppleAllowed false outside the editor.
    return !game || game->platform().app().profile() == plat::DeviceProfile::Android;
}

bool LoginPageServices::IsIos13() {
    const PermissionManager* permissions = PermissionManager::instance();
    return permissions && permissions->IsIos13();
}

EChannelType LoginPageServices::ChannelType() {
    const ChannelSettings* channels = ChannelSettings::Instance();
    return channels ? channels->CurrentChannelType : EChannelType::AllSDK;
}

bool LoginPageServices::IsRegionalChannel() {
    const EChannelType channel = ChannelType();
    return channel == EChannelType::China || channel == EChannelType::WeChatMiniGame;
}

std::int32_t LoginPageServices::GlobalInt(std::string_view key) {
    const std::string text = ConfigUtil::GlobalValue(key);
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12a" parses as 12 but is refused for the leftover letter.
    // Negative numbers such as "-5" pass, and a result of 0 may be either a real value or a
    // failure.
    if (text.empty() || error != std::errc() || at != end) {
        LogUtil::LogError("ConfigGlobal " + std::string(key) + " is not a whole number: \"" + text + "\"");
        return 0;
    }
    return value;
}

bool LoginPageServices::OpenPageIfExists(std::string_view name, const std::vector<std::any>& args) {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows) {
        LogUtil::LogError("OpenPage: no window handler for " + std::string(name));
        return false;
    }
    // The name is checked against the type registry first, so an unknown page is never passed to
    // ShowWindow.
    if (!windows->platform().types().byName(name)) {
        LogUtil::LogWarning("OpenPage: " + std::string(name) + " is not in this build, nothing opens");
        return false;
    }
    windows->ShowWindow(std::string(name), args);
    // True means the window was requested, not that it is already visible.
    return true;
}

}  // namespace m3

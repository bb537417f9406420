/*
 * Answers the mini-game platform calls locally, with no host behind them. Log-in and modal
 * callbacks run inside the call that takes them, so a caller must have its own state ready before
 * calling.
 */
#include "shell/WebGamePlatform.h"

#include "core/app/AppPlatform.h"
#include "core/config/BuildTarget.h"
#include "core/files/PathTool.h"

#include "platform/base/Services.h"
#include "platform/device/SystemInfo.h"

namespace m3 {

// Created on first use and owned by the platform object, so the reference must not outlive it.
IFileSystem& WebGamePlatform::FS() {
    if (!fs) fs = std::make_unique<WebFileSystem>();
    return *fs;
}

// Empty until PathTool is initialized, so callers must not cache an early answer.
std::string WebGamePlatform::PersistentPath() {
    return PathTool::IsInitialized() ? PathTool::GamePersistentDataPath() : std::string();
}

std::string WebGamePlatform::Platform() {
    // The first matching flag wins, and "linuxplayer" is the fallback for all other targets.
    if (BuildTarget::IsAndroid) return "android";
    if (BuildTarget::IsIos) return "iphoneplayer";
    if (BuildTarget::IsWebGL || BuildTarget::IsWX_MINIGAME) return "webglplayer";
    return "linuxplayer";
}

void WebGamePlatform::Login(LoginCallback loginCallback) {
    if (loginCallback) loginCallback(true, std::string(kStandInLoginCode));
}

plat::Rect WebGamePlatform::GetSafeAreaRect(bool /*forceUpdate*/) {
    plat::Services* platform = AppPlatform::Current();
    return platform != nullptr ? platform->systemInfo().safeArea : plat::Rect{};
}

void WebGamePlatform::SetPreferredFramesPerSecond(int fps) {
    preferredFps_ = fps;
}

void WebGamePlatform::ShowModal(const std::string& /*title*/, const std::string& /*content*/,
                                const std::string& /*confirmText*/, bool /*showCancel*/,
                                const std::string& /*cancelText*/, ModalCallback onClick) {
    if (onClick) onClick(true);
}

}  // namespace m3

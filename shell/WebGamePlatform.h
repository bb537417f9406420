#pragma once

// WebGamePlatform: the mini-game platform of a plain web build, with no host. It answers at once:
// the log-in succeeds with the code "dummy_code", a modal is confirmed without being shown, the
// policy counts as agreed. These are stand-ins (IsStandIn), never a log-in or consent.

#include "shell/MiniGamePlatform.h"
#include "shell/WebFileSystem.h"

#include <string_view>

namespace m3 {

class WebGamePlatform final : public IMiniGamePlatform {
public:
    static constexpr std::string_view kStandInLoginCode = "dummy_code";

    WebGamePlatform() : isInited(true) {}

    IFileSystem& FS() override;
    std::string PersistentPath() override;
    // The running platform's own name in lower case ("android", "iphoneplayer", "linuxplayer").
    std::string Platform() override;
    void Login(LoginCallback loginCallback) override;
    plat::Rect GetSafeAreaRect(bool forceUpdate) override;
    // Kept for the front end, which has no frame-rate setting of its own yet.
    void SetPreferredFramesPerSecond(int fps) override;
    int PreferredFramesPerSecond() const { return preferredFps_; }
    void ShowModal(const std::string& title, const std::string& content, const std::string& confirmText,
                   bool showCancel, const std::string& cancelText, ModalCallback onClick) override;
    bool IsStandIn() const override { return true; }

    void ShowExitGame(const std::function<void()>& onConfirmExit) { (void)onConfirmExit; }
    bool IsAgreePolicy() const { return true; }  // a stand-in, not recorded consent
    void SetAgreePolicy(bool isAgree) { (void)isAgree; }
    void ShowLoading(bool isShow) { (void)isShow; }

    bool isInited = false;

private:
    std::unique_ptr<WebFileSystem> fs;
    int preferredFps_ = 0;
};

}  // namespace m3

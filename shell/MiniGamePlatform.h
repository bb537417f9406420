#pragma once

// MiniGamePlatform: the seam between the game and a mini-game host platform (the web build of
// the mini-game channel): file access, log-in, a modal dialog, the safe area and the frame rate,
// reached through one static access point whose implementation is made on first use as the plain
// web default (WebGamePlatform). No host implementation is part of the game.
//
// The default answers at once and positively, so its log-in code, its confirmations and its
// consent answer are stand-ins: IsStandIn() says so, and nothing may take them as a log-in, a
// player's choice or recorded consent. Main thread.

#include "platform/base/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    virtual std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& filePath) = 0;
    virtual bool WriteBytes(const std::string& filePath, const std::vector<std::uint8_t>& bytes) = 0;
    virtual void WriteBytesAsync(const std::string& filePath, std::vector<std::uint8_t> bytes) = 0;
    virtual bool IsExistsDir(const std::string& dirPath) = 0;
    virtual bool IsExistsFile(const std::string& filePath) = 0;
    virtual bool CopyFile(const std::string& srcPath, const std::string& destPath) = 0;
    virtual bool DeleteFile(const std::string& filePath) = 0;
    virtual bool DeleteDir(const std::string& dirPath) = 0;
    virtual bool MakeDir(const std::string& dirPath, bool recursive) = 0;
};

class IMiniGamePlatform {
public:
    using LoginCallback = std::function<void(bool success, const std::string& code)>;
    using ModalCallback = std::function<void(bool confirmed)>;

    virtual ~IMiniGamePlatform() = default;
    virtual IFileSystem& FS() = 0;
    virtual std::string PersistentPath() = 0;
    virtual std::string Platform() = 0;
    virtual void Login(LoginCallback loginCallback) = 0;
    virtual plat::Rect GetSafeAreaRect(bool forceUpdate) = 0;
    virtual void SetPreferredFramesPerSecond(int fps) = 0;
    virtual void ShowModal(const std::string& title, const std::string& content,
                           const std::string& confirmText, bool showCancel, const std::string& cancelText,
                           ModalCallback onClick) = 0;
    // The answers above come from no host: a stand-in's log-in code and confirmations mean nothing.
    virtual bool IsStandIn() const = 0;
};

class IInputService {
public:
    virtual ~IInputService() = default;
    virtual void ShowKeyboard() = 0;
    virtual void HideKeyboard() = 0;
};

class MiniGamePlatform {
public:
    MiniGamePlatform() = delete;

    static IMiniGamePlatform& impl();  // made on first use as a WebGamePlatform
    static void SetImpl(std::unique_ptr<IMiniGamePlatform> platform);  // null: the default again

    static IFileSystem& FS() { return impl().FS(); }
    static std::string MiniGamePersistentPath() { return impl().PersistentPath(); }
    static void Login(IMiniGamePlatform::LoginCallback callback) { impl().Login(std::move(callback)); }
    static void ShowModal(const std::string& title, const std::string& content,
                          const std::string& confirmText, bool showCancel, const std::string& cancelText,
                          IMiniGamePlatform::ModalCallback onClick) {
        impl().ShowModal(title, content, confirmText, showCancel, cancelText, std::move(onClick));
    }
    static plat::Rect GetSafeAreaRect(bool forceUpdate) { return impl().GetSafeAreaRect(forceUpdate); }
    static void SetPreferredFramesPerSecond(int fps) { impl().SetPreferredFramesPerSecond(fps); }
    static bool IsIOS() { return impl().Platform() == "ios"; }  // exact, case-sensitive
    static bool IsAndroid() { return impl().Platform() == "android"; }
};

}  // namespace m3

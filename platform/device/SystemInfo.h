#pragma once

// SystemInfo: the device the build poses as, one settable profile. Tests set the fields they
// need (a safe area with a notch, a weak GPU such as "GE8320"); the front end fills the screen
// from its window. The device id is stable for this machine and package (so it survives a wipe
// of the game's data) unless a test sets one.

#include "platform/base/Math.h"

#include <cstdint>
#include <string>

namespace m3::plat {

class SystemInfo {
public:
    static constexpr const char* kDefaultPackage = "com.kifa.didor3.free.games.android";

    int screenWidth = 1080;  // pixels
    int screenHeight = 1920;
    Rect safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};  // pixels, origin bottom-left
    float dpi = 420.0f;
    std::string deviceModel = "Linux Desktop";
    std::string deviceName = "desktop";
    std::string operatingSystem = "Android OS 13 / API-33";
    std::string graphicsDeviceName = "llvmpipe";
    int systemMemorySize = 8192;  // MiB
    int graphicsMemorySize = 2048;
    int graphicsDeviceID = 0;
    std::string graphicsDeviceType = "OpenGLES3";
    std::string graphicsDeviceVendor = "Mesa";
    int graphicsDeviceVendorID = 0;
    std::string graphicsDeviceVersion = "OpenGL ES 3.2 Mesa";
    bool graphicsMultiThreaded = false;
    int supportedRenderTargetCount = 8;
    std::string packageName = kDefaultPackage;

    // 32 hex digits: the start of SHA-256(machine id + package name), or the override.
    const std::string& deviceUniqueIdentifier();
    void setDeviceUniqueIdentifier(std::string id) { deviceId_ = std::move(id); }

    // What deviceUniqueIdentifier hashes: /etc/machine-id (or the D-Bus copy) and the package.
    static std::string computeDeviceId(const std::string& machineId, const std::string& package);

    // This process's memory as the system counts it, in MiB (0 where it cannot be read): what it may
    // map at most (its address-space limit, else the system's memory), what it holds resident, and
    // what of the former is left.
    struct Memory {
        std::int64_t maxMiB = 0;
        std::int64_t residentMiB = 0;
        std::int64_t restMiB = 0;
    };
    Memory processMemory() const;

private:
    std::string deviceId_;
};

}  // namespace m3::plat

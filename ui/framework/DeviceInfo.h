#pragma once

// DeviceInfo: a developer component that writes the device's facts to the platform log
// (ConsoleDeviceInfo) and holds the four memory texts the native side may set. The device's
// unique identifier is written only in debug builds: a release log never carries it.

#include "platform/scene/Component.h"

#include <string>
#include <utility>
#include <vector>

namespace m3::ui {

class DeviceInfo : public plat::Cloneable<DeviceInfo> {
public:
#ifdef NDEBUG
    static constexpr bool kLogsDeviceId = false;
#else
    static constexpr bool kLogsDeviceId = true;
#endif

    void ConsoleDeviceInfo();
    // Appends "caption:value" as a line, only for exactly two texts.
    void GetMessage(const std::vector<std::string>& pair);
    void SetAndroidMemoryInfo(std::string text) {
        _androidMemoryInfo = std::move(text);
    }
    void SetAppMaxAssignMemory(std::string text) {
        _appMaxAssignMemory = std::move(text);
    }
    void SetAppCurrentAssignMemory(std::string text) {
        _appCurrentAssignMemory = std::move(text);
    }
    void SetAppCurrentRestMemory(std::string text) {
        _appCurrentRestMemory = std::move(text);
    }

    std::string _deviceInfo;
    std::string _androidMemoryInfo = "android内存信息";
    std::string _appMaxAssignMemory = "分配给app的最大内存";
    std::string _appCurrentAssignMemory = "当前分配给app总内存";
    std::string _appCurrentRestMemory = "当前分配给app总内存中剩余的内存";
};

}  // namespace m3::ui

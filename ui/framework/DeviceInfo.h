#pragma once

// DeviceInfo: a developer component that writes the device's facts to the platform log
// (ConsoleDeviceInfo) and shows four memory texts in a column of the developer overlay, asking
// for them at once and then every second: on a device the activity's four memory methods are
// called and the native side answers through the setters; off a device the platform's own
// process figures fill them. The device's unique identifier is written only in debug builds: a
// release log never carries it.

#include "platform/device/NativeBridge.h"
#include "platform/loop/Task.h"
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

    static constexpr float kCaptionWidth = 160.0f;  // overlay pixels
    static constexpr double kMemoryPeriod = 1.0;    // seconds, real time

    void ConsoleDeviceInfo();
    void GetMemoryInfo();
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
    plat::NativeObject _jo;

protected:
    void start() override;
    void update() override;  // the overlay's column, given again each frame

private:
    plat::Task MemoryTimer();
};

}  // namespace m3::ui

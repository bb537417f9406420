/*
 * Builds a text of device facts for the log and keeps four memory texts up to date for the
 * overlay. start finds the activity and launches a timer task; the task refreshes the texts
 * through GetMemoryInfo, while update only draws what they hold at that moment. The two paths meet
 * solely in those four strings, so a late answer from the native side simply shows up in a later
 * frame.
 */
#include "ui/framework/DeviceInfo.h"

#include "core/app/MyAndroidHelper.h"

#include "platform/app/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/device/SystemInfo.h"
#include "platform/ui/DebugOverlay.h"
#include "platform/ui/UiSystem.h"

namespace m3::ui {

void DeviceInfo::GetMessage(const std::vector<std::string>& pair) {
    if (pair.size() != 2) return;
    _deviceInfo += pair[0] + ":" + pair[1] + "\n";
}

void DeviceInfo::ConsoleDeviceInfo() {
    plat::SystemInfo& info = platform().systemInfo();
    _deviceInfo += "设备与系统信息:\n";
    GetMessage({"设备模型", info.deviceModel});
    GetMessage({"设备名称", info.deviceName});
    GetMessage({"设备类型（PC电脑，掌上型）", platform().app().isMobileDevice() ? "Handheld" : "Desktop"});
    GetMessage({"系统内存大小MB", std::to_string(info.systemMemorySize)});
    GetMessage({"操作系统", info.operatingSystem});
    // With the flag false the identifier is not even read, so it never enters _deviceInfo.
    if constexpr (kLogsDeviceId) GetMessage({"设备唯一标识符", info.deviceUniqueIdentifier()});
    GetMessage({"显卡ID", std::to_string(info.graphicsDeviceID)});
    GetMessage({"显卡名称", info.graphicsDeviceName});
    GetMessage({"显卡类型", info.graphicsDeviceType});
    GetMessage({"显卡供应商", info.graphicsDeviceVendor});
    GetMessage({"显卡供应唯一ID", std::to_string(info.graphicsDeviceVendorID)});
    GetMessage({"显卡版本号", info.graphicsDeviceVersion});
    GetMessage({"显存大小MB", std::to_string(info.graphicsMemorySize)});
    GetMessage({"显卡是否支持多线程渲染", info.graphicsMultiThreaded ? "True" : "False"});
    GetMessage({"支持的渲染目标数量", std::to_string(info.supportedRenderTargetCount)});
    platform().log().info(_deviceInfo);
}

void DeviceInfo::start() {
    // The activity must be set before the task starts, because GetMemoryInfo chooses its source by
    // it.
    _jo = MyAndroidHelper::GetCurActivity(platform());
    startTask(MemoryTimer(), "MemoryTimer");
}

plat::Task DeviceInfo::MemoryTimer() {
    // Asking comes before waiting, so the first figures do not lag by a period. The wait also
    // hands control back; without it this loop would never let the frame end.
    for (;;) {
        GetMemoryInfo();
        co_await plat::realSeconds(kMemoryPeriod);
    }
}

void DeviceInfo::GetMemoryInfo() {
    if (_jo) {
        plat::NativeBridge& bridge = platform().bridge();
        for (const char* method :
             {"getAppMemoryInfo", "getMaxAssignMemory", "getTotalAssignMemory", "getFreeAssignMemory"})
            (void)bridge.call(_jo, method);
        return;
    }
    // No activity to ask: the platform's own figures stand in for the native side.
    const plat::SystemInfo& info = platform().systemInfo();
    // One reading serves all three process figures, so they belong to the same moment.
    const plat::SystemInfo::Memory m = info.processMemory();
    SetAndroidMemoryInfo(std::to_string(info.systemMemorySize) + " MB");
    SetAppMaxAssignMemory(std::to_string(m.maxMiB) + " MB");
    SetAppCurrentAssignMemory(std::to_string(m.residentMiB) + " MB");
    SetAppCurrentRestMemory(std::to_string(m.restMiB) + " MB");
}

void DeviceInfo::update() {
    struct Row {
        const char* caption;
        const std::string* text;
    };
    // The rows point at the member strings, so no text is copied to build the table.
    const Row rows[] = {{"安卓内存信息", &_androidMemoryInfo},
                        {"分配给app的最大内存", &_appMaxAssignMemory},
                        {"当前分配给app总内存", &_appCurrentAssignMemory},
                        {"当前分配给app总内存中剩余的内存", &_appCurrentRestMemory}};
    plat::DebugOverlay& overlay = platform().ui().debugOverlay();
    float y = 0.0f;
    for (const Row& row : rows) {
        (void)overlay.label({{0.0f, y, kCaptionWidth, 24.0f}, row.caption, plat::Color::white(), 14});
        (void)overlay.label({{kCaptionWidth, y, 400.0f, 24.0f}, *row.text, plat::Color::white(), 14});
        // Rows are 24 pixels high, so they start at y = 0, 24, 48 and 72.
        y += 24.0f;
    }
}

}  // namespace m3::ui

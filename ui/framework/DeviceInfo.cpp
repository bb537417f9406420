#include "ui/framework/DeviceInfo.h"

#include "platform/app/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/device/SystemInfo.h"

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
    if constexpr (kLogsDeviceId) GetMessage({"设备唯一标识符", info.deviceUniqueIdentifier()});
    GetMessage({"显卡名称", info.graphicsDeviceName});
    GetMessage({"显存大小MB", std::to_string(info.graphicsMemorySize)});
    platform().log().info(_deviceInfo);
}

}  // namespace m3::ui

#include "shell/ShellSdkServices.h"

#include "sdk/hub/RecordManager.h"
#include "sdk/hub/SDKManager.h"

namespace m3 {

namespace shell_sdk {

RecordManager* Recorder() {
    return RecordManager::Instance();
}
SDKManager* Hub() {
    return SDKManager::Instance();
}

std::optional<std::string> Id(std::string (SDKManager::*read)() const) {
    const SDKManager* hub = Hub();
    if (hub == nullptr) return std::nullopt;
    std::string value = (hub->*read)();
    return value.empty() ? std::nullopt : std::optional<std::string>(std::move(value));
}

}  // namespace shell_sdk

void SdkLoginPageServices::RecordFuctionBtnClick(std::int32_t sundryType) {
    if (RecordManager* recorder = shell_sdk::Recorder())
        recorder->RecordFuctionBtnClick(Reason(sundryType), {});
}

void SdkLoginPageServices::UMPRequestInfo() {
    if (SDKManager* hub = shell_sdk::Hub()) hub->UMPRequestInfo();
}

}  // namespace m3

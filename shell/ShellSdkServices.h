#pragma once

// ShellSdkServices: the analytics, attribution and consent answers of the shell's service slots
// (the level pages', the server client's and the log-in pages'), all reaching the SDK hub and the
// analytics recorder made by the start-up list. Before those exist every call does nothing.
// Main thread only.

#include "shell/LoginPageServices.h"

#include <cstdint>
#include <optional>
#include <string>

namespace m3 {

class RecordManager;
class SDKManager;

namespace shell_sdk {

RecordManager* Recorder();
SDKManager* Hub();
// The attribution id the hub holds, none while it has none.
std::optional<std::string> Id(std::string (SDKManager::*read)() const);

}  // namespace shell_sdk

class SdkLoginPageServices : public LoginPageServices {
public:
    void RecordFuctionBtnClick(std::int32_t sundryType) override;
    void UMPRequestInfo() override;
};

}  // namespace m3

#pragma once

// WeChatBridgeObject: the receiver of the WeChat log-in result from the platform bridge
// ("code;payload"). WeChat log-in is switched off here, so nothing creates it; it serves builds
// with WeChat log-in. Only the result code is logged. Main thread only.

#include <functional>
#include <string>

namespace m3 {

class WeChatBridgeObject {
public:
    using LoginAction = std::function<void(const std::string& code, const std::string& payload)>;

    static void SetLoginCallBack(LoginAction cb);
    static bool HasLoginCallBack();
    // The bridge's result: success (0), cancelled (-2) and denied (-4) reach the waiting callback;
    // any result clears it.
    static void WXLoginCallback(const std::string& response);
};

}  // namespace m3

#include "sdk/hub/WeChatBridgeObject.h"

#include "core/log/LogUtil.h"

namespace m3 {

namespace {
WeChatBridgeObject::LoginAction& waiting() {
    static WeChatBridgeObject::LoginAction action;
    return action;
}
}  // namespace

void WeChatBridgeObject::SetLoginCallBack(LoginAction cb) {
    waiting() = std::move(cb);
}
bool WeChatBridgeObject::HasLoginCallBack() {
    return static_cast<bool>(waiting());
}

void WeChatBridgeObject::WXLoginCallback(const std::string& response) {
    const std::size_t cut = response.find(';');
    const std::string code = response.substr(0, cut);
    std::string payload;
    if (cut != std::string::npos) {
        const std::size_t end = response.find(';', cut + 1);
        payload = response.substr(cut + 1, end == std::string::npos ? std::string::npos : end - cut - 1);
    }
    if (LogUtil::CanShowLog()) LogUtil::Log("wexin callback:" + LogUtil::ShortText(code, 16));
    LoginAction action = std::move(waiting());
    waiting() = nullptr;  // cleared before the call, so the callback may wait for the next result
    if ((code == "0" || code == "-2" || code == "-4") && action) action(code, payload);
}

}  // namespace m3

#pragma once

// HttpWrapper: the game's server client. It holds the address of every request id (from the
// router's reply), and its one send operation wraps a request record for the transport and turns
// whatever comes back into a reply record for the sender: the server's, or one made up with
// status 2147483647 when an attempt failed. Main thread.

#include "net/api/MyHttpClient.h"
#include "net/api/ProtoReqBase.h"
#include "net/api/ServerClientServices.h"

#include "core/app/SingletonBehaviour.h"
#include "core/log/LogUtil.h"

#include "platform/base/Ref.h"
#include "platform/loop/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace m3 {

struct Proto_GetRouterResp;

// How a request is sent (the transport's queue, spinner, failure page and must-deliver cache).
struct HttpSendFlags {
    bool enQueue = false;
    bool isShowLoading = false;
    bool isShowDefaultRequestFailedTips = false;
    std::function<void()> handleRequestFailedTipsConfirm;
    bool isCached = false;
};

// The reply type record of T, registered under T::kTypeName on first use.
template <class T>
const ResponseTypeInfo& ResponseTypeOf() {
    if constexpr (std::is_same_v<T, ProtoResponseBase>) {
        return ResponseTypes::Base();
    } else {
        static const ResponseTypeInfo& type = ResponseTypes::Add<T>(T::kTypeName);
        return type;
    }
}

class HttpWrapper : public SingletonBehaviour<HttpWrapper> {
public:
    static constexpr const char* PROTO_ID_ROUTER = "GetRouter";

    // Starts the client: the router address under "GetRouter", then the router request. Router
    // entries count only on the router's own host or one of extraHosts (https; wss for
    // "websocket"). Both borrowed for the component's life.
    void Init(MyHttpClient& client, ServerClientServices& services, std::string routerUrl,
              std::vector<std::string> extraHosts = {});

    void RequestRouter();
    // Replaces the map with these entries and "GetRouter"; an empty map is refused and the old
    // one stays.
    void SetProtoId2UrlDic(const std::map<std::string, std::string>& dic);
    std::optional<std::string> GetProtoUrl(std::string_view protoId) const;
    const std::map<std::string, std::string>& ProtoId2UrlDic() const { return protoId2UrlDic_; }
    // Whether a router entry's address may be used for this key.
    bool IsAllowedAddress(std::string_view key, std::string_view url) const;

    using SendFlags = HttpSendFlags;
    // T derives from ProtoResponseBase, names itself in T::kTypeName and reads itself with
    // from_json. resp runs once per delivered attempt; a null request sends nothing.
    template <class T>
    void HttpRequest(std::shared_ptr<ProtoReqBase> req, std::function<void(std::shared_ptr<T>)> resp,
                     SendFlags flags = {});
    void HttpRequest(std::shared_ptr<ProtoReqBase> req, SendFlags flags = {});
    void HttpRequest(const HttpClient::MsgPtr& msg);

    // ---- Plain GET downloads ----
    // The transport's GET with the spinner shown at once when asked; the task ends, and closes
    // the spinner, once the download has succeeded or failed. A null content is refused.
    plat::Task IDoGetRequest(std::string url, EGetResponseContentType contentType,
                             HttpClient::GetCallback success, HttpClient::GetCallback failed = nullptr,
                             ERequestRetryMode retryMode = ERequestRetryMode::Interval5,
                             bool showLoading = false);
    plat::Task IDoGetRequest(HttpClient::ContentPtr content, bool showLoading = false);

    bool HasNetwork() const;
    void ClearQueue();
    void Logout();  // the queue, then the log-in state; the map and the timers stay

private:
    std::shared_ptr<HttpRequestMsg> MakeMsg(const std::shared_ptr<ProtoReqBase>& req,
                                            const ResponseTypeInfo& type, SendFlags& flags);
    void HandleRouter(const Proto_GetRouterResp& resp);

    plat::Ref<MyHttpClient> client_;
    ServerClientServices* services_ = nullptr;
    std::string routerUrl_;
    std::vector<std::string> hosts_;  // lower case
    std::map<std::string, std::string> protoId2UrlDic_;
};

template <class T>
void HttpWrapper::HttpRequest(std::shared_ptr<ProtoReqBase> req, std::function<void(std::shared_ptr<T>)> resp,
                              SendFlags flags) {
    if (!req) {
        LogUtil::Log("发送http消息失败，不满足发送消息条件!");
        return;
    }
    auto msg = MakeMsg(req, ResponseTypeOf<T>(), flags);
    msg->HandleResponse = [resp = std::move(resp),
                           raw = msg.get()](std::shared_ptr<ProtoResponseBase> record) {
        if (!resp) return;
        std::shared_ptr<T> typed = std::static_pointer_cast<T>(std::move(record));
        if (!typed) {
            typed = std::make_shared<T>();
            typed->status = kMadeUpReplyStatus;
            typed->RequestResult = raw->ResultCode;
        }
        resp(std::move(typed));
    };
    HttpRequest(msg);
}

}  // namespace m3

#pragma once

// NetworkManager: the shop channel. It keeps a queue of requests and sends one at a time as a
// POST of the game server's envelope (TLS checked, 10 s a try), retries a try that failed 1 s
// later (at most three retries, none once 30 s have passed since the first try), throttles each
// protocol's requests and hands each decoded reply to its requester. HTTP 403, 404 and 5xx answer
// -2, -3 and -4 at once; a 200 whose body does not open or read as the protocol's reply answers
// -4; a request that cannot be sent answers -1 at once. The final failure of a request answers
// every queued request -1 too and empties the queue. Logs carry protocol names, ids and statuses,
// never a body or a common field. Times are on the platform clock; main thread only.

#include "sdk/shop/NetworkData.h"
#include "sdk/shop/Protocols.h"

#include "platform/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {
class WebRequest;
}

namespace m3::shop {

using NetworkResponse = std::function<void(const ResponseData& reply, const RequestData& request)>;

class NetworkManager : public plat::Component {
public:
    static constexpr int MAX_RETRY_COUNT = 3;
    static constexpr double MAX_RETRY_TIME = 30.0;
    static constexpr double WAITTING_START_TIME = 0.3;
    static constexpr double kRetryDelaySeconds = 1.0;
    static constexpr double kTryTimeoutSeconds = 10.0;
    static constexpr std::int64_t kMaxReplyBytes = std::int64_t{8} << 20;
    static constexpr std::size_t kMaxQueued = 256;  // past this a request is refused

    static NetworkManager* Instance() { return instance_; }

    void awake() override;
    void onDestroy() override;
    void update() override { Step(); }

    // The first address of a protocol wins; empty names or addresses are ignored.
    void AddProtocolUrl(std::string_view protocol, std::string_view url);
    // The request id, or -1 when refused (the callback, when given, then gets -1 at once).
    std::int32_t RequestWithUrl(std::string_view protocol, std::string_view url,
                                std::shared_ptr<RequestData> data, NetworkResponse response, bool silence);
    std::int32_t Request(std::string_view protocol, std::shared_ptr<RequestData> data,
                         NetworkResponse response, bool silence) {
        return RequestWithUrl(protocol, {}, std::move(data), std::move(response), silence);
    }
    bool HasNetwork();

    std::size_t QueuedCount() const { return m_requestQueue.size(); }
    bool Busy() const { return m_curRequestItem != nullptr || !m_requestQueue.empty(); }

private:
    struct RequestItem {
        std::uint32_t requestID = 0;
        const ProtocolCfg* protocol = nullptr;
        std::string url;
        std::shared_ptr<RequestData> data;
        NetworkResponse response;
        bool silence = false;
        std::int32_t numRetry = 0;
        double fristRequestTime = -1.0;
        double nextRequestTime = -1.0;
    };
    using ItemPtr = std::unique_ptr<RequestItem>;

    double Now();
    ItemPtr TakeItem();
    void Recycle(ItemPtr item);
    std::int32_t Refuse(ItemPtr item, const NetworkResponse& response);
    void Step();
    void StepOnce();
    void Send();
    void OnSendDone();
    void FailEverything();
    // Ends the current item: the callback (when still registered) gets the reply or the status.
    void Finish(std::int32_t result, const std::string& body);

    static inline NetworkManager* instance_ = nullptr;
    static inline std::uint32_t s_nextRequestID = 0;

    std::map<std::string, double, std::less<>> m_requestTimeDict;
    std::deque<ItemPtr> m_requestQueue;
    std::vector<ItemPtr> m_requestDataPool;
    std::map<std::string, std::string, std::less<>> m_urlDict;
    std::shared_ptr<plat::WebRequest> m_webRequest;
    ItemPtr m_curRequestItem;
    bool stepping_ = false;
};

}  // namespace m3::shop

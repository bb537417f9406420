/*
 * Carries requests from the caller to the network and back, one at a time. RequestWithUrl checks a
 * request, queues it and calls Step, which update also calls on later frames. StepOnce starts or
 * polls the current item, OnSendDone sorts the outcome into done, failed or retry, and Finish
 * decodes the reply and calls the requester. Two members hold the state: an item with a web
 * request is in flight, an item without one waits for its retry, and no item means the next in the
 * queue may start.
 */
#include "sdk/shop/NetworkManager.h"

#include "sdk/shop/GZip.h"

#include "net/api/MyHttpClient.h"
#include "net/api/ReplyJson.h"

#include "core/log/LogUtil.h"

#include "platform/base/Services.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace m3::shop {

namespace {

// Limits how much of a server's error text reaches the log.
constexpr std::size_t kMaxLoggedErrlog = 200;

}  // namespace

// The first manager to wake stays the instance; a later one leaves it in place, and its
// destruction does not clear it.
void NetworkManager::awake() {
    if (instance_ == nullptr) instance_ = this;
    Protocols::Setup();
}

// Drops the running request without calling its requester; the queued ones get no answer here
// either.
void NetworkManager::onDestroy() {
    if (instance_ == this) instance_ = nullptr;
    if (m_webRequest) m_webRequest->abort();
    m_webRequest.reset();
}

double NetworkManager::Now() {
    return platform().time().realtimeSinceStartup();
}

bool NetworkManager::HasNetwork() {
    return platform().net().reachability() != plat::NetworkReachability::NotReachable;
}

void NetworkManager::AddProtocolUrl(std::string_view protocol, std::string_view url) {
    if (protocol.empty() || url.empty() || m_urlDict.contains(protocol)) return;
    m_urlDict.emplace(std::string(protocol), std::string(url));
}

NetworkManager::ItemPtr NetworkManager::TakeItem() {
    if (m_requestDataPool.empty()) return std::make_unique<RequestItem>();
    ItemPtr item = std::move(m_requestDataPool.back());
    m_requestDataPool.pop_back();
    return item;
}

// Resetting the item releases its request data and callback at once, instead of keeping their
// captured objects alive in the pool. Items beyond kMaxQueued are freed.
void NetworkManager::Recycle(ItemPtr item) {
    *item = RequestItem{};
    if (m_requestDataPool.size() < kMaxQueued) m_requestDataPool.push_back(std::move(item));
}

// The data pointer is copied first because Recycle clears the item. The refused reply keeps
// requestID 0, although the request has used up a number.
std::int32_t NetworkManager::Refuse(ItemPtr item, const NetworkResponse& response) {
    const std::shared_ptr<RequestData> data = item->data ? item->data : std::make_shared<BlankRequestData>();
    Recycle(std::move(item));
    if (response) response(ResponseData(NetworkErrorCodes::TIME_OUT), *data);
    return -1;
}

std::int32_t NetworkManager::RequestWithUrl(std::string_view protocol, std::string_view url,
                                            std::shared_ptr<RequestData> data, NetworkResponse response,
                                            bool silence) {
    ItemPtr item = TakeItem();
    item->requestID = ++s_nextRequestID;
    const ProtocolCfg* row = Protocols::GetProtocol(protocol);
    item->protocol = row;
    item->url = std::string(url);
    LogUtil::Log("发起请求 " + std::string(protocol));
    // Null data becomes a blank request, so later code can dereference it without a check.
    item->data = data ? std::move(data) : std::make_shared<BlankRequestData>();
    item->silence = silence;
    if (!HasNetwork()) return Refuse(std::move(item), response);
    if (row == nullptr) {
        LogUtil::LogError("协议[" + std::string(protocol) + "]不存在!");
        return Refuse(std::move(item), response);
    }
    // A row that names a request type accepts only data whose TypeName matches it exactly; a row
    // without one accepts only a blank request.
    if (row->request) {
        if (item->data->TypeName() != *row->request) {
            LogUtil::LogError("协议[" + row->name + "]传入的请求类型错误!");
            return Refuse(std::move(item), response);
        }
    } else if (dynamic_cast<const BlankRequestData*>(item->data.get()) == nullptr) {
        LogUtil::LogError("协议[" + row->name + "]不能传递请求参数!");
        return Refuse(std::move(item), response);
    }
    // The request in flight is not counted. This check comes before the throttle, so a request
    // refused here records no time and does not block the next one.
    if (m_requestQueue.size() >= kMaxQueued) {
        LogUtil::LogWarning("协议[" + row->name + "] queue full");
        return Refuse(std::move(item), response);
    }
    // A block time of zero skips the single-request check as well. For a single protocol the entry
    // itself is the lock, whatever its age. For others it is the time of the last accepted
    // request: with a block time of 2 s and one accepted at 10.0, a request at 11.5 is refused
    // without moving the time, and one at 12.0 passes.
    if (row->blockTime != 0.0F) {
        const double now = Now();
        const auto recorded = m_requestTimeDict.find(row->name);
        if (recorded != m_requestTimeDict.end()) {
            if (row->IsSingle()) {
                LogUtil::LogWarning("协议[" + row->name + "]同一时间只能存在一个请求");
                return Refuse(std::move(item), response);
            }
            if (now - recorded->second < static_cast<double>(row->blockTime)) {
                LogUtil::LogWarning("协议[" + row->name + "]的连续请求被阻止!");
                return Refuse(std::move(item), response);
            }
            recorded->second = now;
        } else {
            m_requestTimeDict.emplace(row->name, now);
        }
    }
    // The callback moves into the item only now, because the refusals above still need it.
    item->response = std::move(response);
    // Taken before the item is moved into the queue. The mask keeps the id from being negative and
    // so from looking like a refusal: number 0x80000001 returns 1, while the reply carries the
    // full number.
    const auto id = static_cast<std::int32_t>(item->requestID & 0x7FFFFFFFU);
    LogUtil::Log("发起请求 加入到请求流程");
    m_requestQueue.push_back(std::move(item));
    // An idle channel sends at once instead of on the next frame. If no address is found, the
    // callback runs inside this call, before the caller has the id.
    Step();
    return id;
}

void NetworkManager::Step() {
    // A requester that asks again from its callback is queued; its send starts on a later step.
    if (stepping_) return;
    stepping_ = true;
    StepOnce();
    stepping_ = false;
}

void NetworkManager::StepOnce() {
    if (m_curRequestItem) {
        if (m_webRequest) {
            if (m_webRequest->isDone()) OnSendDone();
            return;
        }
        // The current item waits out its retry delay here, so it holds back the queue and requests
        // keep their order.
        if (Now() >= m_curRequestItem->nextRequestTime) Send();
        return;
    }
    if (m_requestQueue.empty()) return;
    m_curRequestItem = std::move(m_requestQueue.front());
    m_requestQueue.pop_front();
    Send();
}

void NetworkManager::Send() {
    RequestItem& item = *m_curRequestItem;
    const std::string json = item.data->ToJsonString();
    // An address given with the request wins over the registered one. The address found is stored
    // in the item, so a retry uses the same one.
    if (item.url.empty()) {
        if (const auto found = m_urlDict.find(item.protocol->name); found != m_urlDict.end())
            item.url = found->second;
    }
    if (item.url.empty()) {
        // Nothing can send it, now or later: its requester hears so at once.
        LogUtil::LogError("协议 " + item.protocol->name + " 的Url获取失败");
        Finish(NetworkErrorCodes::TIME_OUT, {});
        return;
    }
    // A negative time marks an item not yet sent. It is set once, so the retry limit counts from
    // the first try and the request is logged once.
    if (item.fristRequestTime < 0.0) {
        item.fristRequestTime = Now();
#ifndef NDEBUG
        LogUtil::Log("[[[ NETWORK REQUEST " + item.protocol->name + " URL=" + item.url + " :]]]\n" +
                     item.data->ToString(1));
#endif
    }
    auto request = std::make_shared<plat::WebRequest>(item.url, plat::WebMethod::Post);
    request->setHeader("Content-Type", "application/json;charset=utf-8");
    request->setTimeoutSeconds(kTryTimeoutSeconds);
    // A redirect that comes back as its 3xx code matches no case in OnSendDone and counts as a
    // failed try.
    request->setFollowRedirects(false);
    request->setMaxBodyBytes(kMaxReplyBytes);
    request->setBody(MyHttpClient::EnvelopeBody(json));
    m_webRequest = request;
    platform().net().send(request);
}

void NetworkManager::OnSendDone() {
    RequestItem& item = *m_curRequestItem;
    const plat::WebRequest& done = *m_webRequest;
    const long code = done.responseCode();
    // The value 1 is a local mark for a try that fits no case below, such as a lost connection or
    // a 400; it is replaced by TIME_OUT before anyone is told.
    std::int32_t result = 1;
    if (done.result() == plat::WebResult::Success && code == 200) {
        result = NetworkErrorCodes::NO_ERROR;
    } else if (done.result() == plat::WebResult::ProtocolError && code == 403) {
        result = NetworkErrorCodes::FORBIDDEN;
    } else if (done.result() == plat::WebResult::ProtocolError && code == 404) {
        result = NetworkErrorCodes::NOT_FOUND;
    } else if (done.result() == plat::WebResult::ProtocolError && code > 499) {
        result = NetworkErrorCodes::SERVER_ERROR;
    }
    if (result == 1) {
        // Quick failures get four tries, the first and three retries. If each try runs to its 10 s
        // timeout, they end at about 10, 21 and 32 s, so the time limit stops the request after
        // the third.
        const bool final = !HasNetwork() || item.numRetry > MAX_RETRY_COUNT - 1 ||
                           Now() - item.fristRequestTime >= MAX_RETRY_TIME;
        if (!final) {
            LogUtil::Log("retring [" + item.protocol->name + "] num " + std::to_string(item.numRetry));
            item.nextRequestTime = Now() + kRetryDelaySeconds;
            item.numRetry += 1;
            // Dropping the web request but keeping the item is what puts StepOnce into its waiting
            // state.
            m_webRequest.reset();
            return;
        }
        LogUtil::LogError("request [" + item.protocol->name + "] error");
        result = NetworkErrorCodes::TIME_OUT;
        // Queued requesters hear of the failure before the current one does, which is answered by
        // Finish below.
        FailEverything();
    }
    // The text is copied out before the reset, since done refers to the object that m_webRequest
    // holds.
    const std::string body = result == NetworkErrorCodes::NO_ERROR ? done.text() : std::string();
    m_webRequest.reset();
    Finish(result, body);
}

void NetworkManager::FailEverything() {
    // The queue is taken first: a requester that asks again from its callback starts afresh.
    std::deque<ItemPtr> waiting;
    waiting.swap(m_requestQueue);
    for (ItemPtr& queued : waiting) {
        if (queued->response) {
            LogUtil::Log("请求超时,取消请求 " + queued->protocol->name);
            const NetworkResponse response = std::move(queued->response);
            queued->response = nullptr;
            // The throttle entry goes before the callback, so the callback may ask for the same
            // protocol again at once.
            m_requestTimeDict.erase(queued->protocol->name);
            ResponseData reply(NetworkErrorCodes::TIME_OUT);
            reply.requestID = queued->requestID;
            response(reply, *queued->data);
        }
        Recycle(std::move(queued));
    }
}

void NetworkManager::Finish(std::int32_t result, const std::string& body) {
    // Taking the item out first frees the channel: a request made from the callback is queued, and
    // the next step can start it.
    ItemPtr item = std::move(m_curRequestItem);
    // The row belongs to the protocol table, not the item, so this reference outlives Recycle.
    const ProtocolCfg& row = *item->protocol;
    // Only a single protocol is unlocked here; the others keep their time so that the block period
    // goes on counting.
    if (row.IsSingle()) m_requestTimeDict.erase(row.name);
    const NetworkResponse response = std::move(item->response);
    item->response = nullptr;
    // Without a callback the body is never decoded, and an unreadable reply goes unnoticed.
    if (response) {
        std::unique_ptr<ResponseData> reply;
        if (result == NetworkErrorCodes::NO_ERROR) {
            std::string unquoted = body;
            // The body may arrive as a quoted string. The envelope's Base64 alphabet has no quote
            // character, so removing them loses no data.
            std::erase(unquoted, '"');
            const std::optional<std::string> opened = GZip::GZipDecompressString(unquoted);
            // Text that does not open and text that opens empty both become a discarded value,
            // which skips the parser and ends as SERVER_ERROR.
            const nlohmann::json json = opened && !opened->empty()
                                            ? ReplyJson::Parse(*opened)
                                            : nlohmann::json(nlohmann::json::value_t::discarded);
            if (!json.is_discarded()) reply = row.parse(json);
            if (reply) {
                LogUtil::Log("request [" + row.name + "] errorCode = " + std::to_string(reply->status) +
                             ": " + LogUtil::ShortText(reply->errlog, kMaxLoggedErrlog));
#ifndef NDEBUG
                LogUtil::Log("[[[NETWORK RESPONSE " + row.name + "\n" + reply->ToString(1));
#endif
            } else {
                LogUtil::LogError("request [" + row.name + "] answer does not read");
                result = NetworkErrorCodes::SERVER_ERROR;
            }
        }
        if (!reply) reply = std::make_unique<ResponseData>(result);
        // The channel's own number replaces any requestID the server sent.
        reply->requestID = item->requestID;
        // The data is held here because Recycle clears the item before the callback runs, and the
        // callback's own request may reuse that item.
        const std::shared_ptr<RequestData> data = item->data;
        Recycle(std::move(item));
        response(*reply, *data);
        return;
    }
    Recycle(std::move(item));
}

}  // namespace m3::shop

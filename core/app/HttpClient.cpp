/*
 * Carries a POST from Request to its answer and keeps two collections of messages: a queue of
 * which only the front is started, and a cached list mirrored in the stored settings. An attempt
 * passes through IDoRequest, OnRequestComplete, HandleOnRequestComplete and Deliver, and its end
 * calls LoopRequest, which repeats the front or starts the next one. ResultCode on the message
 * acts as the shared lock: while it is Requesting, neither LoopRequest nor a cached resend starts
 * that message again. The work steps given to RunWork touch no member; the flags and the two save
 * serials are read and changed in the follow-ups and in the other methods.
 */
#include "core/app/HttpClient.h"

#include "core/app/GameManager.h"
#include "core/app/Loom.h"
#include "core/config/GameConfig.h"
#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"

#include "platform/Platform.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace m3 {

namespace {

// A status that no retry can mend; a POST follows no redirect, so a 3xx stays one.
bool isFinalStatus(long code) {
    // For example 302 and 404 are final, while 408, 429, 500 and a code of 0 are not, so a queued
    // request meeting one of those is tried again.
    return (code >= 300 && code < 400) || (code >= 400 && code < 500 && code != 408 && code != 429);
}

}  // namespace

void HttpClient::SetAllowPlainHttp(bool allow) {
    plat::WebClient::setPlainHttpAllowed(allow);
}

bool HttpClient::AllowPlainHttp() {
    return plat::WebClient::plainHttpAllowed();
}

void HttpClient::Add2RequestList() {
    if (GameManager* manager = GameManager::instance()) manager->AddRequestHandler(*this);
}

void HttpClient::awake() {
    SetEnableHandleMsg(true);
    Add2RequestList();
    LoadCachedReqList();
}

// The follow-up runs even when the work threw, so callers have to recognise a failed step by its
// result: an empty list, a flag still false or a null record. Without a Loom both steps run inside
// this call, so whatever the follow-up reads must be set before RunWork is called.
void HttpClient::RunWork(std::function<void()> work, std::function<void()> then) {
    // Neither step may throw past here: a failed worker step would lose the follow-up, and with
    // it the one answer the caller waits for.
    auto guarded = [work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& e) {
            LogUtil::LogError(std::string("HttpClient work failed: ") + e.what());
        } catch (...) {
            LogUtil::LogError("HttpClient work failed");
        }
    };
    if (Loom* loom = Loom::Instance()) {
        loom->RunWorkThreadThenMainThread(*this, std::move(guarded), std::move(then));
    } else {
        guarded();
        then();
    }
}

// Static because it runs on a worker and must not reach the client's members. Parsing is told not
// to throw: unreadable text gives a discarded value, which is no array, and ends as an empty list.
// A single bad entry costs only itself, and the others keep their order.
std::vector<HttpClient::MsgPtr> HttpClient::ReadStoredList(const std::string& text) {
    std::vector<MsgPtr> loaded;
    if (text.empty()) return loaded;
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        LogUtil::LogError("HttpWrapper--CachedReqList does not read, size = " + std::to_string(text.size()));
        return loaded;
    }
    std::size_t dropped = 0;
    for (const nlohmann::json& entry : list) {
        if (MsgPtr msg = HttpRequestMsg::FromStored(entry)) {
            loaded.push_back(std::move(msg));
        } else {
            ++dropped;
        }
    }
    if (dropped > 0) LogUtil::LogError("HttpWrapper--CachedReqList dropped " + std::to_string(dropped));
    return loaded;
}

void HttpClient::LoadCachedReqList() {
    const std::string text = MemoryHelper::GetCachedReqContent().value_or(std::string());
    // The requests carry account data: only their size goes to the log.
    LogUtil::Log("HttpWrapper--CachedReqList size = " + std::to_string(text.size()));
    auto loaded = std::make_shared<std::vector<MsgPtr>>();
    RunWork([text, loaded] { *loaded = ReadStoredList(text); },
            [this, loaded] {
                if (discardStored_) loaded->clear();  // logged out before the list was read
                // Requests cached before the list was read stay, after the stored ones.
                for (MsgPtr& msg : cached_) loaded->push_back(std::move(msg));
                cached_ = std::move(*loaded);
                cachedLoaded_ = true;
                LogUtil::Log("HttpWrapper--CachedReqList count = " + std::to_string(cached_.size()));
                // A save asked for during the load was only noted. It is made now that cached_
                // holds the merged list, and cachedLoaded_ must already be true or the call would
                // merely be noted again.
                if (saveWanted_) {
                    saveWanted_ = false;
                    SaveCachedReqList();
                }
            });
}

void HttpClient::SaveCachedReqList() {
    LogUtil::Log("SaveCachedReqList!!!");
    // Until the stored list is read, a save would overwrite it with only the newer requests.
    if (!cachedLoaded_) {
        saveWanted_ = true;
        return;
    }
    auto copy = std::make_shared<std::vector<nlohmann::json>>();
    copy->reserve(cached_.size());
    // The messages are turned into JSON values here on the calling thread because requests in
    // flight go on changing them; the worker gets this snapshot and only has the text to build.
    for (const MsgPtr& msg : cached_) copy->push_back(msg->ToStored());
    auto text = std::make_shared<std::string>();
    auto done = std::make_shared<bool>(false);
    // With saves 1 and 2 under way and 2 ending first, storedSerial_ becomes 2, and save 1 is then
    // dropped because 1 <= 2.
    const std::uint64_t serial = ++saveSerial_;
    RunWork(
        [copy, text, done] {
            *text = nlohmann::json(*copy).dump();
            *done = true;
        },
        [this, text, done, serial] {
            // Saves may come back out of order; an older one never overwrites a newer one.
            if (!*done || serial <= storedSerial_) return;
            storedSerial_ = serial;
            MemoryHelper::SetCachedReqContent(*text);
        });
}

void HttpClient::onDestroy() {
    // A save still on a worker dies with this client (its follow-up is owned by it): a quit right
    // after a request must not lose it, so the list goes to the store now.
    if (!saveWanted_ && storedSerial_ >= saveSerial_) return;
    std::vector<MsgPtr> list;
    // If the stored list was never read, its entries are read here and put before the newer ones,
    // since the write below replaces everything stored. After a log-out they are left out, so only
    // requests cached since then are written.
    if (!cachedLoaded_ && !discardStored_)
        list = ReadStoredList(MemoryHelper::GetCachedReqContent().value_or(""));
    list.insert(list.end(), cached_.begin(), cached_.end());
    std::vector<nlohmann::json> stored;
    stored.reserve(list.size());
    for (const MsgPtr& msg : list) stored.push_back(msg->ToStored());
    storedSerial_ = saveSerial_;  // a save ending after this one is older
    saveWanted_ = false;
    MemoryHelper::SetCachedReqContent(nlohmann::json(stored).dump());
}

bool HttpClient::InQueue(const HttpRequestMsg* msg) const {
    return std::any_of(queue_.begin(), queue_.end(),
                       [msg](const MsgPtr& queued) { return queued.get() == msg; });
}

// Matches the message object itself, not its ProtoId, so two requests of the same kind stay apart.
// It changes memory only: a caller that gets true has to save the list.
bool HttpClient::RemoveCached(const HttpRequestMsg* msg) {
    const auto found =
        std::find_if(cached_.begin(), cached_.end(), [msg](const MsgPtr& held) { return held.get() == msg; });
    if (found == cached_.end()) return false;
    cached_.erase(found);
    return true;
}

// A null message is ignored. A cached message is put on the list and its save begun before it is
// sent, so a failed attempt leaves it there for a later resend.
void HttpClient::Request(const MsgPtr& msg) {
    if (!msg) return;
    if (msg->IsCached) {
        // A cached request waiting or running already answers once; a second send would post it
        // twice.
        if (InQueue(msg.get()) || msg->ResultCode == EHttpRequestResult::Requesting) {
            LogUtil::Log("HttpRequest--already pending, ProtoId = " + msg->ProtoId);
            return;
        }
        const bool held = std::any_of(cached_.begin(), cached_.end(),
                                      [&msg](const MsgPtr& cached) { return cached.get() == msg.get(); });
        if (!held) {
            // The owner is set only when the message first enters the list. A resend keeps it,
            // which is what lets HandleCachedReqList tell one player's requests from another's.
            msg->Owner = player_;
            cached_.push_back(msg);
            SaveCachedReqList();
        }
    }
    if (!msg->IsEnqueue) {
        startTask(IDoRequest(msg), "IDoRequest");
        return;
    }
    // NotRetry yields the largest float as its wait, which would leave a failed message at the
    // front and block everything behind it. Queued messages therefore get the doubling interval
    // instead.
    if (msg->RetryMode == ERequestRetryMode::NotRetry) msg->RetryMode = ERequestRetryMode::IntervalMultiply2;
    queue_.push_back(msg);
    LoopRequest();
}

void HttpClient::HandleCachedReqList() {
    if (cached_.empty()) return;
    // Iterates over a copy because RemoveCached erases from cached_ inside the loop. Only what
    // cached_ holds at this moment is seen, so stored requests take part once
    // CachedReqListLoaded() is true.
    const std::vector<MsgPtr> list = cached_;
    bool dropped = false;
    for (const MsgPtr& msg : list) {
        if (msg->Owner != player_) {
            // Made while another player was logged in: never sent on this player's session.
            RemoveCached(msg.get());
            dropped = true;
            continue;
        }
        LogUtil::Log("HandleCachedReqList,ProtoId = " + msg->ProtoId);
        Request(msg);
    }
    if (dropped) {
        LogUtil::Log("HandleCachedReqList dropped the requests of another player");
        SaveCachedReqList();
    }
}

bool HttpClient::ExistRequest(std::string_view protoId) const {
    return std::any_of(queue_.begin(), queue_.end(),
                       [protoId](const MsgPtr& msg) { return msg->ProtoId == protoId; });
}

void HttpClient::ClearQueue() {
    queue_.clear();
}

// With the stored list still unread, the save below is only noted; discardStored_ then makes the
// load's follow-up drop the stored entries before that save is made. A request already in flight
// still completes, but finds itself in neither the queue nor the cached list.
void HttpClient::Logout() {
    ClearQueue();
    if (!cachedLoaded_) discardStored_ = true;
    if (!cached_.empty() || !cachedLoaded_) {
        cached_.clear();
        SaveCachedReqList();
    }
    player_.clear();
}

// A missing configuration or a switched-off EnableNetwork counts as no network. The attempt then
// ends as NoInternet, which is not final, so a queued request keeps its place and tries again.
bool HttpClient::HasNetwork() const {
    const GameConfig* config = GameConfig::TryCurrent();
    if (config == nullptr || !config->EnableNetwork) return false;
    return const_cast<HttpClient*>(this)->platform().net().reachability() !=
           plat::NetworkReachability::NotReachable;
}

float HttpClient::GetAutoRetryInterval(ERequestRetryMode mode, std::int32_t retry) {
    switch (mode) {
        case ERequestRetryMode::NotRetry: return std::numeric_limits<float>::max();
        case ERequestRetryMode::IntervalNone: return 0.0F;
        case ERequestRetryMode::IntervalMultiply2:
            // Retries 1 to 5 wait 2, 4, 8, 16 and 32 seconds, and later ones stay at 32. A
            // negative count is treated as 0 and gives 1 second.
            return retry < 6 ? static_cast<float>(std::ldexp(1.0, std::max(retry, 0))) : 32.0F;
        case ERequestRetryMode::Interval1: return 1.0F;
        case ERequestRetryMode::Interval5: return 5.0F;
        case ERequestRetryMode::Interval30: return 30.0F;
    }
    return std::numeric_limits<float>::max();
}

// Can be called at any time: it does nothing on an empty queue or while the front is Requesting.
// That state also covers the retry wait, which is spent inside IDoRequest.
void HttpClient::LoopRequest() {
    if (queue_.empty() || queue_.front()->ResultCode == EHttpRequestResult::Requesting) return;
    startTask(IDoRequest(queue_.front()), "IDoRequest");
}

plat::Task HttpClient::HandleOnRequestStart(MsgPtr /*msg*/) {
    co_return;
}

// Takes its share of the message by value, so the message outlives ClearQueue and Logout across
// the waits. Each path out goes through OnRequestComplete exactly once; leaving without it would
// keep ResultCode at Requesting and stall the queue.
plat::Task HttpClient::IDoRequest(MsgPtr msg) {
    msg->ResultCode = EHttpRequestResult::Requesting;
    co_await HandleOnRequestStart(msg);
    if (msg->Delay > 0.0F) co_await plat::seconds(msg->Delay);
    if (!HasNetwork()) {
        OnRequestComplete(msg, EHttpRequestResult::NoInternet, {}, false);
        co_return;
    }
    // Tested after the start hook, which may fill in an empty Url. No retry is made for it, so the
    // message leaves the queue and the cached list.
    if (msg->Url.empty()) {
        LogUtil::LogError("DoRequeste error, " + msg->ProtoId + " url is empty!");
        OnRequestComplete(msg, EHttpRequestResult::NoURL, {}, true);
        co_return;
    }
    auto request = std::make_shared<plat::WebRequest>(msg->Url, plat::WebMethod::Post);
    request->setTimeoutSeconds(kPostTimeoutSeconds);
    request->setFollowRedirects(false);
    request->setMaxBodyBytes(kMaxPostAnswerBytes);
    request->setBody(std::string(msg->RequestDatas.begin(), msg->RequestDatas.end()));
    request->setHeader("Content-Type", "application/json");
    platform().net().send(request);
    // The condition holds no share of the request: the task's own one lives until its end.
    const plat::WebRequest* watched = request.get();
    co_await plat::until([watched] { return watched->isDone(); });
    if (!EnableHandleMsg()) co_await plat::nextFrame();
    LogUtil::Log("httpRequest.responseCode: " + std::to_string(request->responseCode()));
    if (request->result() == plat::WebResult::Success && request->responseCode() == 200) {
        LogUtil::Log("httpRequest answer size = " + std::to_string(request->text().size()));
        // The judge is handed the message, so the body has to be in it before the question is
        // asked. A refusal passes an empty text on, which clears it again.
        msg->ResponseStr = request->text();
        if (judge_ != nullptr && !judge_->AcceptReplyBody(*msg)) {
            // A body that does not open is a failed attempt: it keeps its place and its cache.
            LogUtil::LogError("httpRequest answer refused, ProtoId = " + msg->ProtoId);
            OnRequestComplete(msg, EHttpRequestResult::TimeOut, {}, false);
            co_return;
        }
        OnRequestComplete(msg, EHttpRequestResult::Success, request->text(), false);
        co_return;
    }
    LogUtil::LogError("httpRequest error,url = " + msg->Url + ",request.error:" + request->error());
    const EHttpRequestResult result =
        request->timedOut() ? EHttpRequestResult::TimeOut : EHttpRequestResult::Failed;
    // A refused address or redirect stays refused: no retry can mend it.
    OnRequestComplete(msg, result, {}, request->refused() || isFinalStatus(request->responseCode()));
}

// Settles the queue and the cache before the answer goes out. A caller that sends the same cached
// message again from its handler after a success or a final failure is then not turned away as
// already pending.
void HttpClient::OnRequestComplete(const MsgPtr& msg, EHttpRequestResult result, std::string text,
                                   bool final) {
    msg->ResultCode = result;
    // Copied before the text is moved away on the next line.
    msg->ResponseDatas.assign(text.begin(), text.end());
    msg->ResponseStr = std::move(text);
    if (msg->IsEnqueue) {
        // After ClearQueue another message may be at the front, or none; the comparison keeps a
        // late completion from popping a request that is not its own.
        const bool head = !queue_.empty() && queue_.front() == msg;
        if (result == EHttpRequestResult::Success || final) {
            if (head) queue_.pop_front();
        } else {
            msg->RetryTimes += 1;
            // The new wait is stored in the message and served by the next IDoRequest, so the
            // LoopRequest call below can start the retry at once.
            msg->Delay = GetAutoRetryInterval(msg->RetryMode, msg->RetryTimes);
            LogUtil::LogFormat("DoRequeste,Failed Retry,req.RetryTimes:{0},req.Delay:{1}", msg->RetryTimes,
                               msg->Delay);
        }
    }
    if (final) {
        LogUtil::LogError("HttpRequest--final failure, not retried, ProtoId = " + msg->ProtoId);
        if (msg->IsCached && RemoveCached(msg.get())) SaveCachedReqList();
    }
    HandleOnRequestComplete(msg);
    LoopRequest();
}

void HttpClient::HandleOnRequestComplete(MsgPtr msg) {
    const ResponseTypeInfo* type = msg->ResponseType != nullptr ? msg->ResponseType : &ResponseTypes::Base();
    // Kept by value for the follow-up, which may run after the message has changed.
    const EHttpRequestResult result = msg->ResultCode;
    auto mismatch = [this, msg, type] {
        LogUtil::LogError("消息返回错误,服务器返回的数据类型与客户端接收的数据类型不一致!" + msg->ProtoId +
                          "--" + type->name);
        Deliver(msg, nullptr);
    };
    // Without a text there is nothing to decode: the answer goes now, before a retry of the same
    // message can set it going again.
    if (msg->ResponseStr.empty()) {
        mismatch();
        return;
    }
    // The outer pointer is the slot shared by worker and follow-up; the inner one stays null when
    // the text does not parse, the decoder returns nothing or the work throws, and the follow-up
    // then reports a mismatch.
    auto record = std::make_shared<std::shared_ptr<ProtoResponseBase>>();
    RunWork(
        [type, record, text = msg->ResponseStr] {
            const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
            if (!json.is_discarded()) *record = type->decode(json);
        },
        [this, msg, record, result, mismatch] {
            if (!*record) {
                mismatch();
                return;
            }
            if ((*record)->status != 0)
                LogUtil::LogError("消息返回错误,ProtoId = " + msg->ProtoId +
                                  ",status = " + std::to_string((*record)->status));
            (*record)->RequestResult = result;
            Deliver(msg, *record);
        });
}

// The record may be null. A handler's std::exception is caught so that the clean-up of the cached
// list below still happens; a success leaves that list even when its answer could not be decoded,
// because the server has already replied with 200.
void HttpClient::Deliver(const MsgPtr& msg, std::shared_ptr<ProtoResponseBase> record) {
    try {
        msg->CallResponse(std::move(record));
    } catch (const std::exception& e) {
        LogUtil::LogError("HttpRequest--HandleResponse failed, ProtoId = " + msg->ProtoId + ", " + e.what());
    }
    if (LogUtil::CanShowLog()) LogUtil::Log("HttpRequest--HandleResponse,reqMsg = " + msg->ToString());
    if (msg->ResultCode == EHttpRequestResult::Success && msg->IsCached && RemoveCached(msg.get()))
        SaveCachedReqList();
}

}  // namespace m3

/*
 * Ties the game's requests to the transport: it keeps the map from protocol id to address, starts
 * the repeating requests and prepares messages. Init comes first; it stores the client and
 * services, seeds the map with the router's address and asks the router for the rest. HandleRouter
 * filters that reply by scheme and host before SetProtoId2UrlDic replaces the map. MakeMsg then
 * joins the address, the flags of the protocol table and the request's data. The downloads and
 * queue calls check that the client is still there before they use it.
 */
#include "net/api/HttpWrapper.h"

#include "data/UserDataManager.h"
#include "net/api/ProtoIds.h"
#include "net/api/ProtoRouter.h"

#include "core/app/GameManager.h"
#include "core/config/GameConfig.h"

#include "platform/base/Services.h"
#include "platform/loop/CallScheduler.h"
#include "platform/net/WebClient.h"

#include <algorithm>
#include <cctype>

namespace m3 {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct Address {
    std::string scheme;
    std::string host;  // lower case, without the port
};

// The scheme and host of an absolute address; none for anything else, or one with user
// information, which could make a host read as another.
std::optional<Address> parseAddress(std::string_view url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view rest = url.substr(colon + 3);
    // The authority ends at the first slash, question mark or hash; with none of them
    // find_first_of gives npos and substr takes the whole rest.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view host = authority;
    // A bracketed IPv6 host contains colons itself, so it is cut at its closing bracket; other
    // hosts are cut at the port's colon, "Host:443" becoming "host" at the end.
    if (host.front() == '[') {
        const std::size_t end = host.find(']');
        if (end == std::string_view::npos) return std::nullopt;
        host = host.substr(0, end + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return std::nullopt;
    // The whole address is searched, path included, so a space, control character or backslash
    // anywhere refuses it.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\\') return std::nullopt;
    return Address{lower(url.substr(0, colon)), lower(host)};
}

}  // namespace

void HttpWrapper::Init(MyHttpClient& client, ServerClientServices& services, std::string routerUrl,
                       std::vector<std::string> extraHosts) {
    client_ = plat::Ref<MyHttpClient>(client);
    // Borrowed: the services must live as long as this object uses them.
    services_ = &services;
    // The event list's own requests, unless a test put others in their slots.
    if (!slots_.RequestActivityList) slots_.RequestActivityList = [this] { RequestActivityList(); };
    if (!slots_.DoSaveActivityListCheck)
        slots_.DoSaveActivityListCheck = [this] { DoSaveActivityListCheck(); };
    routerUrl_ = std::move(routerUrl);
    // Emptied first, so a second Init does not keep hosts of the first.
    hosts_.clear();
    // A router address that does not parse adds no host; then only extraHosts are accepted.
    if (const auto router = parseAddress(routerUrl_)) hosts_.push_back(router->host);
    // Lowered because parseAddress gives lower-case hosts and IsAllowedAddress compares them
    // exactly.
    for (const std::string& host : extraHosts) hosts_.push_back(lower(host));
    client.SetServices(&services);
    client.SetUrlLookup([this](std::string_view id) { return GetProtoUrl(id).value_or(std::string()); });
    if (const GameConfig* config = GameConfig::TryCurrent();
        config != nullptr && !config->ServerCaFile.empty())
        platform().net().setCaFile(config->ServerCaFile);
    // InitPanels calls some of the slots at once, so they have to be filled before it.
    FillServiceSlots();
    InitPanels();
    // Must be in place before RequestRouter, since a message finds its address in this map by its
    // id.
    protoId2UrlDic_[PROTO_ID_ROUTER] = routerUrl_;
    RequestRouter();
}

void HttpWrapper::InitPanels() {
    InitEmailPanel();
    InitDailySignPanel();
    InitActivityPanel();
    InitUpdateUserPannel();
    InitShopSortingPanel();
    InitShopLevelPanel();
}

void HttpWrapper::InitEmailPanel() {
    Slot(slots_.InitEmailPanel);
}

void HttpWrapper::InitDailySignPanel() {
    Slot(slots_.InitDailySignPanel);
}

void HttpWrapper::InitActivityPanel() {
    // The first run also waits the full 600; TriggerIntegralPoint is the way to ask at once. The
    // slot is read at each run, so one replaced later takes effect at the next.
    Repeat("RequestActivityList", 600.0, 600.0, [this] { Slot(slots_.RequestActivityList); });
    Repeat("DoSaveActivityListCheck", 5.0, 5.0, [this] { Slot(slots_.DoSaveActivityListCheck); });
    if (GameManager* game = GameManager::instance()) {
        // Removed before it is added, so running this again leaves one subscription and
        // HandleOnResume is not called twice.
        game->RemoveHandleOnResume(plat::Delegate<>::bind(*this, &HttpWrapper::HandleOnResume));
        game->AddHandleOnResume(plat::Delegate<>::bind(*this, &HttpWrapper::HandleOnResume));
    }
    // The callback holds a Ref and not this, because the player data may ask after the wrapper has
    // gone; the answer is then false.
    if (UserDataManager* player = UserDataManager::instance())
        player->SetBattlePassActive([self = plat::Ref<HttpWrapper>(*this)] {
            const HttpWrapper* wrapper = self.get();
            return wrapper != nullptr && wrapper->IsBattlePassActivate();
        });
}

void HttpWrapper::InitUpdateUserPannel() {
    Repeat("RequestUpdateUserInfo", 10.0, 120.0, [this] { Slot(slots_.RequestUpdateUserInfo); });
}

void HttpWrapper::Repeat(std::string_view key, double first, double period, std::function<void()> call) {
    // Started again, a timer replaces its earlier run rather than doubling it.
    platform().calls().cancelInvoke(*this, key);
    platform().calls().invokeRepeating(*this, std::string(key), first, period, std::move(call));
}

void HttpWrapper::TriggerIntegralPoint() {
    LogUtil::Log("TriggerIntegralPoint!!!");
    Slot(slots_.RequestActivityList);
    Slot(slots_.RequestDailySignInfo);
}

void HttpWrapper::RequestRouter() {
    SendFlags flags;  // as the request's row says
    HttpRequest<Proto_GetRouterResp>(
        std::make_shared<Proto_GetRouterReq>(),
        [self = plat::Ref<HttpWrapper>(*this)](std::shared_ptr<Proto_GetRouterResp> resp) {
            if (HttpWrapper* wrapper = self.get()) wrapper->HandleRouter(*resp);
        },
        std::move(flags));
}

void HttpWrapper::HandleRouter(const Proto_GetRouterResp& resp) {
    // A refusal or a made-up reply says nothing about the addresses: the old map stays.
    if (resp.status == 0) {
        std::map<std::string, std::string> dic;
        std::size_t refused = 0;
        for (const auto& [key, url] : resp.router_list) {
            // Entries are refused one by one, so a bad address does not cost the good ones. If all
            // are refused, dic stays empty and SetProtoId2UrlDic keeps the old map.
            if (!IsAllowedAddress(key, url)) {
                ++refused;
                continue;
            }
            dic.emplace(key, url);  // a key given twice keeps its first address
        }
        if (refused > 0)
            LogUtil::LogError("SetProtoId2UrlDic refused " + std::to_string(refused) + " addresses");
        SetProtoId2UrlDic(dic);
    } else {
        LogUtil::LogError("GetRouter error,status = " + std::to_string(resp.status));
    }
    // Runs after a refusal too, so the services hear the address from whichever map is now in
    // force, or none if it has no such entry.
    if (services_ != nullptr) services_->SetWebSocketUrl(GetProtoUrl("websocket"));
}

// Accepts an absolute address only with the key's scheme, wss for "websocket" and https for other
// keys, and with a host equal to a listed one; a subdomain of a listed host does not match.
bool HttpWrapper::IsAllowedAddress(std::string_view key, std::string_view url) const {
    const auto address = parseAddress(url);
    if (!address) return false;
    const char* scheme = key == "websocket" ? "wss" : "https";
    if (address->scheme != scheme) return false;
    return std::find(hosts_.begin(), hosts_.end(), address->host) != hosts_.end();
}

void HttpWrapper::SetProtoId2UrlDic(const std::map<std::string, std::string>& dic) {
    LogUtil::Log("SetProtoId2UrlDic!!!");
    if (dic.empty()) {
        LogUtil::LogError("SetProtoId2UrlDic error,dic is empty!");
        return;
    }
    // The map is replaced, not merged: an id missing from the new list loses its address. The
    // router's entry is put back afterwards, so a reply can neither drop nor move it.
    protoId2UrlDic_ = dic;
    protoId2UrlDic_[PROTO_ID_ROUTER] = routerUrl_;
}

std::optional<std::string> HttpWrapper::GetProtoUrl(std::string_view protoId) const {
    const auto found = protoId2UrlDic_.find(std::string(protoId));
    if (found == protoId2UrlDic_.end()) return std::nullopt;
    return found->second;
}

// The protocol's row wins over the caller: Yes and No overwrite a flag, any other column value
// leaves it as asked. With Queued Yes and Spinner No, a caller asking for no queue and a spinner
// gets the queue and no spinner. isCached and the tips callback are not the row's to change.
HttpWrapper::SendFlags HttpWrapper::FlagsOfRow(std::string_view protoId, SendFlags asked) {
    const std::optional<ProtoIdInfo> row = FindProtoId(protoId);
    if (!row) return asked;
    const auto take = [](EProtoFlag column, bool& flag) {
        if (column == EProtoFlag::Yes) flag = true;
        if (column == EProtoFlag::No) flag = false;
    };
    take(row->Queued, asked.enQueue);
    take(row->Spinner, asked.isShowLoading);
    take(row->Tips, asked.isShowDefaultRequestFailedTips);
    return asked;
}

// Moves out of asked, so the caller must not rely on its contents afterwards. An id without an
// address still gives a message, with an empty Url.
std::shared_ptr<HttpRequestMsg> HttpWrapper::MakeMsg(const std::shared_ptr<ProtoReqBase>& req,
                                                     const ResponseTypeInfo& type, SendFlags& asked) {
    auto msg = std::make_shared<HttpRequestMsg>();
    msg->ProtoId = req->ProtoId();
    SendFlags flags = FlagsOfRow(msg->ProtoId, std::move(asked));
    msg->ResponseType = &type;
    msg->HandleRequestFailedTipsConfirm = std::move(flags.handleRequestFailedTipsConfirm);
    msg->IsShowLoading = flags.isShowLoading;
    msg->IsShowDefaultRequestFailedTips = flags.isShowDefaultRequestFailedTips;
    msg->IsEnqueue = flags.enQueue;
    msg->IsCached = flags.isCached;
    msg->Url = GetProtoUrl(msg->ProtoId).value_or(std::string());
    // A cached message carries its JSON from here on, while any other is tied to the request
    // record through the client, and without a client gets no data.
    if (flags.isCached) {
        // The stored copy keeps no personal member; they are filled in at each sending.
        msg->RequestData = ProtoReqBase::WithoutPersonalMembers(req->ToJson());
    } else if (MyHttpClient* client = client_.get()) {
        client->AttachRecord(msg, req);
    }
    return msg;
}

// For callers that need no answer: the reply is read as the plain base type and no callback is
// given.
void HttpWrapper::HttpRequest(std::shared_ptr<ProtoReqBase> req, SendFlags flags) {
    HttpRequest<ProtoResponseBase>(std::move(req), nullptr, std::move(flags));
}

// Without a client the message is only logged; no callback is run from here.
void HttpWrapper::HttpRequest(const HttpClient::MsgPtr& msg) {
    if (MyHttpClient* client = client_.get()) {
        client->Request(msg);
    } else {
        LogUtil::LogError("HttpWrapper: no transport, ProtoId = " + msg->ProtoId);
    }
}

// The arguments are taken by value, since the coroutine can still be running after the caller's
// own strings and callbacks are gone.
plat::Task HttpWrapper::IDoGetRequest(std::string url, EGetResponseContentType contentType,
                                      HttpClient::GetCallback success, HttpClient::GetCallback failed,
                                      ERequestRetryMode retryMode, bool showLoading) {
    co_await IDoGetRequest(HttpClient::MakeGetRequest(std::move(url), contentType, std::move(success),
                                                      std::move(failed), retryMode),
                           showLoading);
}

plat::Task HttpWrapper::IDoGetRequest(HttpClient::ContentPtr content, bool showLoading) {
    if (!content) {
        LogUtil::LogError("IDoGetRequest error,requestContent is null!");
        co_return;
    }
    MyHttpClient* client = client_.get();
    if (client == nullptr) {
        LogUtil::LogError("IDoGetRequest error,no transport");
        co_return;
    }
    // Opening and closing the spinner hang on the same condition, so the two calls stay paired.
    // The early returns above come before it is opened.
    if (showLoading && services_ != nullptr) services_->ShowCircleLoading(0.0F);
    // The transport's task ends after its last callback, failure as well as success, so the
    // spinner never stays up after a failed download.
    co_await client->IDoGetRequest(content);
    if (showLoading && services_ != nullptr) services_->CloseCircleLoading();
}

plat::Task HttpWrapper::IDoGetListRequest(std::vector<HttpClient::ContentPtr> list,
                                          std::function<void(std::uint64_t, std::uint64_t)> handleProgress,
                                          std::function<void(int, int)> handlePercentage,
                                          std::function<void()> onComplete) {
    // With no client none of the callbacks run, onComplete included, so a caller cannot count on
    // it as a sign that the task ended.
    MyHttpClient* client = client_.get();
    if (client == nullptr) {
        LogUtil::LogError("IDoGetListRequest error,no transport");
        co_return;
    }
    co_await client->IDoGetListRequest(std::move(list), std::move(handleProgress),
                                       std::move(handlePercentage), std::move(onComplete));
}

plat::Task HttpWrapper::IGetFileSize(std::string url, std::function<void(std::uint64_t)> handleSize,
                                     ERequestRetryMode retryMode, std::int32_t retryTimes) {
    // Here too a missing client ends the task without calling handleSize.
    MyHttpClient* client = client_.get();
    if (client == nullptr) {
        LogUtil::LogError("IGetFileSize error,no transport");
        co_return;
    }
    co_await client->IGetFileSize(std::move(url), std::move(handleSize), retryMode, retryTimes);
}

// A missing client counts as no network.
bool HttpWrapper::HasNetwork() const {
    const MyHttpClient* client = client_.get();
    return client != nullptr && client->HasNetwork();
}

void HttpWrapper::ClearQueue() {
    LogUtil::Log("HttpWrapper--ClearQueue");
    if (MyHttpClient* client = client_.get()) client->ClearQueue();
}

// Empties the queue before the login state is reset. Nothing in this method itself stops the
// repeating timers or clears the address map.
void HttpWrapper::Logout() {
    LogUtil::Log("HttpWrapper--Logout");
    ClearQueue();
    SetLoginState(ELoginState::None);
}

}  // namespace m3

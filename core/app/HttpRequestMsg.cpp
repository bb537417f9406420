/*
 * Turns cached requests into JSON and back, and keeps the table that maps answer type names to
 * decoders. ToStored writes the name of a request's answer type and FromStored looks it up again,
 * so a type must be added before a stored request that names it is read. The table and the index
 * counter are shared by the whole process; a mutex guards the first, and the second is atomic.
 */
#include "core/app/HttpRequestMsg.h"

#include "core/log/LogUtil.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace m3 {

namespace {

std::atomic<std::int32_t> nextIndex{1};

// Messages keep pointers to entries, so entries are added or updated here but not removed. A deque
// leaves existing elements in place when it grows at the end.
struct TypeTable {
    std::mutex mutex;
    std::deque<ResponseTypeInfo> entries;  // stable addresses
};

TypeTable& typeTable() {
    // Built on first use, so types can also be added while other globals are still being
    // initialised.
    static TypeTable table;
    return table;
}

const char* requestBoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

const char* ToString(EHttpRequestResult value) {
    switch (value) {
        case EHttpRequestResult::None: return "None";
        case EHttpRequestResult::Requesting: return "Requesting";
        case EHttpRequestResult::Failed: return "Failed";
        case EHttpRequestResult::Success: return "Success";
        case EHttpRequestResult::TimeOut: return "TimeOut";
        case EHttpRequestResult::NoURL: return "NoURL";
        case EHttpRequestResult::NoInternet: return "NoInternet";
        case EHttpRequestResult::Abort: return "Abort";
    }
    return "?";
}

const char* ToString(ERequestRetryMode value) {
    switch (value) {
        case ERequestRetryMode::NotRetry: return "NotRetry";
        case ERequestRetryMode::IntervalNone: return "IntervalNone";
        case ERequestRetryMode::IntervalMultiply2: return "IntervalMultiply2";
        case ERequestRetryMode::Interval1: return "Interval1";
        case ERequestRetryMode::Interval5: return "Interval5";
        case ERequestRetryMode::Interval30: return "Interval30";
    }
    return "?";
}

const char* ToString(EHttpRequestPriority value) {
    switch (value) {
        case EHttpRequestPriority::Router: return "Router";
        case EHttpRequestPriority::Login: return "Login";
        case EHttpRequestPriority::Normal: return "Normal";
        case EHttpRequestPriority::UpdateArchieve: return "UpdateArchieve";
    }
    return "?";
}

void from_json(const nlohmann::json& json, ProtoResponseBase& record) {
    const auto found = json.find("status");
    // A status of the wrong type throws here, and the decoder built by Add turns that into no
    // record.
    record.status = found == json.end() || found->is_null() ? -1 : found->get<std::int32_t>();
}

const ResponseTypeInfo& ResponseTypes::add(ResponseTypeInfo info) {
    TypeTable& table = typeTable();
    std::lock_guard lock(table.mutex);
    for (ResponseTypeInfo& entry : table.entries) {
        if (entry.name == info.name) {
            // Adding a known name swaps only the decoder, so pointers to the entry stay valid and
            // see the new one.
            entry.decode = std::move(info.decode);
            return entry;
        }
    }
    return table.entries.emplace_back(std::move(info));
}

const ResponseTypeInfo* ResponseTypes::Find(std::string_view name) {
    // Must come before the lock: on its first run Base() registers its type through add, which
    // takes the same non-recursive mutex.
    Base();
    TypeTable& table = typeTable();
    std::lock_guard lock(table.mutex);
    for (const ResponseTypeInfo& entry : table.entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

const ResponseTypeInfo& ResponseTypes::Base() {
    static const ResponseTypeInfo& base = Add<ProtoResponseBase>("ProtoResponseBase");
    return base;
}

// fetch_add returns the old value, so the first message gets 1. Messages rebuilt by FromStored
// take new numbers too.
HttpRequestMsg::HttpRequestMsg() : Index(nextIndex.fetch_add(1)) {}

void HttpRequestMsg::ResetIndexCounter() {
    nextIndex = 1;
}

void HttpRequestMsg::CallResponse(std::shared_ptr<ProtoResponseBase> value) const {
    // Calling an empty std::function would throw, so a message without a handler drops the value.
    if (HandleResponse) HandleResponse(std::move(value));
}

std::string HttpRequestMsg::ToString() const {
    if (!LogUtil::CanShowLog()) return {};
    std::string text = "\nProtoId = " + ProtoId + "\n";
    text += "Url = " + Url + "\n";
    text += std::string("IsEnqueue = ") + requestBoolText(IsEnqueue) + "\n";
    // The m3:: prefix is needed because the member ToString hides the free functions.
    text += std::string("Priority = ") + m3::ToString(Priority) + "\n";
    text += std::string("ResultCode = ") + m3::ToString(ResultCode) + "\n";
    text += std::string("IsCached = ") + requestBoolText(IsCached) + "\n";
    return text;
}

// The handler is not stored, so a message read back has none until one is set.
nlohmann::json HttpRequestMsg::ToStored() const {
    nlohmann::json entry = nlohmann::json::object();
    entry["ProtoId"] = ProtoId;
    entry["Url"] = Url;
    entry["RequestData"] = RequestData ? *RequestData : nlohmann::json(nullptr);
    entry["RequestDataStr"] = RequestDataStr ? nlohmann::json(*RequestDataStr) : nlohmann::json(nullptr);
    entry["ResponseType"] = ResponseType ? ResponseType->name : ResponseTypes::Base().name;
    entry["IsEnqueue"] = IsEnqueue;
    entry["IsCached"] = IsCached;
    entry["RetryMode"] = static_cast<std::int32_t>(RetryMode);
    entry["Owner"] = Owner;
    return entry;
}

std::shared_ptr<HttpRequestMsg> HttpRequestMsg::FromStored(const nlohmann::json& entry) {
    if (!entry.is_object()) return nullptr;
    auto msg = std::make_shared<HttpRequestMsg>();
    try {
        // A missing or null field keeps its default. A value of another type throws, and the catch
        // below rejects the whole entry.
        auto text = [&](const char* key, std::string& out) {
            const auto found = entry.find(key);
            if (found != entry.end() && !found->is_null()) out = found->get<std::string>();
        };
        auto flag = [&](const char* key, bool& out) {
            const auto found = entry.find(key);
            if (found != entry.end() && !found->is_null()) out = found->get<bool>();
        };
        text("ProtoId", msg->ProtoId);
        text("Url", msg->Url);
        text("Owner", msg->Owner);
        if (const auto data = entry.find("RequestData"); data != entry.end() && !data->is_null()) {
            if (!data->is_object()) return nullptr;
            msg->RequestData = *data;
        }
        if (const auto str = entry.find("RequestDataStr"); str != entry.end() && !str->is_null())
            msg->RequestDataStr = str->get<std::string>();
        std::string typeName = ResponseTypes::Base().name;
        text("ResponseType", typeName);
        msg->ResponseType = ResponseTypes::Find(typeName);
        if (msg->ResponseType == nullptr) return nullptr;
        flag("IsEnqueue", msg->IsEnqueue);
        flag("IsCached", msg->IsCached);
        if (const auto mode = entry.find("RetryMode"); mode != entry.end() && !mode->is_null()) {
            const auto value = mode->get<std::int32_t>();
            // Relies on the modes running from 0 without gaps up to Interval30, so 5 passes while
            // -1 and 6 are refused. A mode added behind it needs a new bound here.
            if (value < 0 || value > static_cast<std::int32_t>(ERequestRetryMode::Interval30)) return nullptr;
            msg->RetryMode = static_cast<ERequestRetryMode>(value);
        }
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    }
    return msg;
}

}  // namespace m3

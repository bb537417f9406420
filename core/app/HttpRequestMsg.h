#pragma once

// HttpRequestMsg: one request of the game server API with its retry and caching settings, and
// the answer record types a cached request may name. The body is opaque bytes, the answer text.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

enum class EHttpRequestResult : std::int32_t {
    None = 0,
    Requesting = 1,
    Failed = 2,
    Success = 3,
    TimeOut = 4,
    NoURL = 5,
    NoInternet = 6,
    Abort = 7
};

enum class ERequestRetryMode : std::int32_t {
    NotRetry = 0,
    IntervalNone = 1,
    IntervalMultiply2 = 2,
    Interval1 = 3,
    Interval5 = 4,
    Interval30 = 5
};

enum class EHttpRequestPriority : std::uint8_t { Router = 0, Login = 1, Normal = 2, UpdateArchieve = 3 };

const char* ToString(EHttpRequestResult value);
const char* ToString(ERequestRetryMode value);
const char* ToString(EHttpRequestPriority value);

// The base of every answer record.
struct ProtoResponseBase {
    virtual ~ProtoResponseBase() = default;
    std::int32_t status = -1;  // none sent
    EHttpRequestResult RequestResult = EHttpRequestResult::None;
};

// An answer record type by name. Stored cached requests name their type; only names in this
// fixed table map back to a type, so a stored text cannot pick an arbitrary decoder.
struct ResponseTypeInfo {
    std::string name;
    // Null when the JSON is not a record of this type.
    std::function<std::shared_ptr<ProtoResponseBase>(const nlohmann::json&)> decode;
};

class ResponseTypes {
public:
    // T derives from ProtoResponseBase and reads itself with from_json(json, T&); a JSON value
    // that does not read as T (wrong member types) decodes to no record.
    template <class T>
    static const ResponseTypeInfo& Add(std::string name);
    static const ResponseTypeInfo* Find(std::string_view name);
    static const ResponseTypeInfo& Base();  // "ProtoResponseBase": status only

private:
    static const ResponseTypeInfo& add(ResponseTypeInfo info);
};

void from_json(const nlohmann::json& json, ProtoResponseBase& record);  // status, -1 when absent or null

class HttpRequestMsg {
public:
    using ResponseHandler = std::function<void(std::shared_ptr<ProtoResponseBase>)>;

    HttpRequestMsg();  // takes the next Index

    std::string ProtoId;
    std::string Url;
    std::optional<nlohmann::json> RequestData;  // an object, or none
    std::optional<std::string> RequestDataStr;
    std::vector<std::uint8_t> RequestDatas;  // the body sent; filled by the start hook
    ResponseHandler HandleResponse;
    const ResponseTypeInfo* ResponseType = &ResponseTypes::Base();
    std::string ResponseStr;
    std::vector<std::uint8_t> ResponseDatas;
    EHttpRequestResult ResultCode = EHttpRequestResult::None;
    bool IsShowLoading = false;
    bool IsShowDefaultRequestFailedTips = false;
    std::function<void()> HandleRequestFailedTipsConfirm;
    bool IsEnqueue = false;
    bool IsCached = false;
    ERequestRetryMode RetryMode = ERequestRetryMode::NotRetry;
    float Delay = 0.0F;
    std::int32_t RetryTimes = 0;
    EHttpRequestPriority Priority = EHttpRequestPriority::Normal;
    std::int32_t Index = 0;
    std::string Owner;  // the player logged in when a cached request was made

    void CallResponse(std::shared_ptr<ProtoResponseBase> value) const;
    std::string ToString() const;  // empty while logging is off; never the body

    // The stored fields as one object of the cached list.
    nlohmann::json ToStored() const;
    // None when the entry is not an object or names an answer type outside the table.
    static std::shared_ptr<HttpRequestMsg> FromStored(const nlohmann::json& entry);

    static void ResetIndexCounter();  // tests
};

template <class T>
const ResponseTypeInfo& ResponseTypes::Add(std::string name) {
    return add(ResponseTypeInfo{std::move(name),
                                [](const nlohmann::json& json) -> std::shared_ptr<ProtoResponseBase> {
                                    if (!json.is_object()) return nullptr;
                                    auto record = std::make_shared<T>();
                                    try {
                                        from_json(json, *record);
                                    } catch (const nlohmann::json::exception&) {
                                        return nullptr;
                                    }
                                    return record;
                                }});
}

}  // namespace m3

#pragma once

// The shop channel's records: the request base with the common fields every request carries,
// the blank request, the reply base, the channel's status codes and the local-data provider that
// fills the common fields. Debug dumps write a record's own fields, four spaces a level; the
// common fields (ids, names, e-mail) are never dumped.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace m3::shop {

namespace NetworkErrorCodes {
inline constexpr std::int32_t NO_ERROR = 0;
inline constexpr std::int32_t UID_ERROR = 1;
inline constexpr std::int32_t TIME_OUT = -1;
inline constexpr std::int32_t FORBIDDEN = -2;
inline constexpr std::int32_t NOT_FOUND = -3;
inline constexpr std::int32_t SERVER_ERROR = -4;
inline constexpr std::int32_t NOT_INITED = -1000;
}  // namespace NetworkErrorCodes

// What the common request fields are filled from; the purchase service installs one.
class ILocalData {
public:
    virtual ~ILocalData() = default;
    virtual std::string UserID() const = 0;
    virtual std::string DeviceID() const = 0;
    virtual std::string PackageName() const = 0;
    virtual std::string AppVersion() const = 0;
    virtual std::string Platform() const = 0;
    virtual std::string PushID() const = 0;
    virtual std::string Channel() const = 0;
    virtual std::string AppName() const = 0;
    virtual std::string OnsignalPlayerid() const = 0;
    virtual std::string SystemVersion() const = 0;
    virtual std::string DeviceModle() const = 0;
    virtual std::string AdjustAdID() const = 0;
    virtual std::string AdjustGPsadID() const = 0;
    virtual std::string AdjustIDfa() const = 0;
    virtual std::string SocialType() const = 0;
    virtual std::string SocialID() const = 0;
    virtual std::string SocialName() const = 0;
    virtual std::string SocialEmail() const = 0;
    virtual std::string Country() const = 0;
    virtual std::int64_t TimezoneOffset() const = 0;
    virtual std::string Location() const = 0;
    // Seconds since 1970 of the local wall clock (Unix time plus the device's offset).
    virtual std::int64_t LocalTimestamp() const = 0;

    // Borrowed; the installer keeps it alive until it installs null.
    static void Install(const ILocalData* source);
    static const ILocalData* Current();
};

class NetworkData {
public:
    virtual ~NetworkData() = default;
    virtual std::string ToString(int offset) const;  // the base: the indentation only

    static std::string Indent(int offset);
    static std::string Line(int offset, std::string_view name, std::string_view value);
};

class RequestData : public NetworkData {
public:
    RequestData();  // the common fields from the installed provider; empty without one

    virtual std::string_view TypeName() const { return "RequestData"; }
    virtual void SetLogOpt(std::string logOpt) { log_opt = std::move(logOpt); }
    // The record as indented JSON: the common fields, then the record's own.
    virtual std::string ToJsonString() const;

    std::string user_id, device_id;
    std::int64_t client_time = 0;
    std::string packagename, appversion, platform, adjust_adid, adjust_gpsadid, adjust_idfa,
        onsignal_playerid, country, systemversion, devicemodle, social_id, social_type, fb_name, fb_email;
    std::optional<std::string> fb_gender;  // never set
    std::int32_t fb_age = 0;
    std::string push_id, channel, appname;
    std::int64_t timezone_offset = 0;
    std::optional<std::string> log_opt;
    std::string location;

protected:
    virtual void WriteOwn(nlohmann::json& out) const { (void)out; }
};

// A request without fields of its own.
class BlankRequestData final : public RequestData {
public:
    std::string_view TypeName() const override { return "BlankRequestData"; }
    std::string ToString(int offset) const override {
        (void)offset;
        return {};
    }
};

class ResponseData : public NetworkData {
public:
    ResponseData() = default;
    explicit ResponseData(std::int32_t code) : status(code) {}

    std::uint32_t requestID = 0;
    std::int32_t status = NetworkErrorCodes::NOT_INITED;
    std::string errlog;

    std::string ToString(int offset) const override;

    // Reads the base members; false when one is of the wrong type.
    bool ReadBase(const nlohmann::json& json);
};

// A reply's JSON read as a reply type; none when it is not an object or a member has the wrong
// type.
using ResponseParser = std::unique_ptr<ResponseData> (*)(const nlohmann::json& json);
std::unique_ptr<ResponseData> ParsePlainResponse(const nlohmann::json& json);

}  // namespace m3::shop

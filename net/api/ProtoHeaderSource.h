#pragma once

// ProtoHeaderSource: where the common header of every request record takes its values at the
// moment it is filled. The game installs one source at start-up (player data, device, build and
// SDK facts); tests install their own. Without one, every sourced member stays null.

#include <cstdint>
#include <optional>
#include <string>

namespace m3 {

// One reading of every sourced header member; none means "the source has no value" (JSON null).
struct ProtoHeaderValues {
    std::optional<std::string> user_id;  // none while no player data exists
    std::optional<std::string> device_id;
    std::optional<std::int64_t> client_time;  // Unix seconds
    std::optional<std::string> packagename;
    std::optional<std::string> appversion;
    std::optional<std::string> platform;  // "android", "ios", else empty
    std::optional<std::string> adjust_adid;
    std::optional<std::string> adjust_gpsadid;
    std::optional<std::string> adjust_idfa;
    std::optional<std::string> country;
    std::optional<std::string> systemversion;
    std::optional<std::string> devicemodle;
    // Both set only when the stored social id and type are non-empty and player data exists.
    std::optional<std::string> social_id;
    std::optional<std::string> social_type;
    std::optional<std::string> fb_name;
    std::optional<std::string> fb_email;
    std::optional<std::string> fb_gender;
    std::optional<std::int32_t> fb_age;
    std::optional<std::string> channel;
    std::optional<std::string> appname;
    std::optional<std::string> res_version;
    // The log-in's answer that the server checks on every request; none before the first log-in.
    std::optional<std::string> session_token;
};

class ProtoHeaderSource {
public:
    virtual ~ProtoHeaderSource() = default;
    virtual ProtoHeaderValues Read() const = 0;  // main thread

    // The source header fills read from; borrowed, the installer keeps it alive until it
    // installs null (application teardown, end of a test).
    static void Install(const ProtoHeaderSource* source);
    static const ProtoHeaderSource* Current();
};

}  // namespace m3

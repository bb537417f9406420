#pragma once

// ProtoReqBase: the base of every request record of the game server, with the common header
// that names the player, the device and the build. The record turns into the JSON text that the
// envelope carries: the header members beside the subclass's own, the request id never among
// them. ProtoResponseBase (the transport's) is the base of every reply.

#include "net/api/ProtoHeaderSource.h"

#include "core/app/HttpRequestMsg.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace m3 {

// The status of a reply made up when no reply could be read; the server never sends it.
inline constexpr std::int32_t kMadeUpReplyStatus = 2147483647;
// The status a reply record holds when the reply carried none (absent or null).
inline constexpr std::int32_t kNoReplyStatus = -1;

class ProtoReqBase {
public:
    // Header members that identify a person or a device: left out of every stored copy of a
    // request and of every log line, and filled again just before a stored copy is sent.
    static constexpr std::array<std::string_view, 12> kPersonalMembers = {
        "device_id", "adjust_adid", "adjust_gpsadid", "adjust_idfa", "social_id",     "social_type",
        "fb_name",   "fb_email",    "fb_gender",      "fb_age",      "session_token", "social_token"};

    ProtoReqBase();  // Priority Normal, then the header from the installed source
    virtual ~ProtoReqBase() = default;

    virtual std::string ProtoId() const = 0;  // the request id; chooses the address, never sent

    // Fills the header again, so a record built earlier carries the values of the moment of sending.
    void ReloadBasicInfo();

    // The record as the JSON object the envelope carries.
    nlohmann::json ToJson() const;

    // A JSON request without its personal members (the form a stored request keeps).
    static nlohmann::json WithoutPersonalMembers(nlohmann::json request);
    // Puts the source's current personal members and player id into a stored JSON request.
    static void RefillPersonalMembers(nlohmann::json& request, const ProtoHeaderValues& values);

    EHttpRequestPriority Priority = EHttpRequestPriority::Normal;  // always Normal
    ProtoHeaderValues Header;
    // Set: the header names this player whatever the source reads (a choice made for the token's
    // player while the device's archive still names another).
    std::optional<std::string> ActsFor;
    // Fixed members: the same on every device.
    static constexpr std::string_view kOnsignalPlayerId = "";
    static constexpr std::string_view kPushId = "";
    static constexpr std::string_view kPushType = "Firebase";
    static constexpr std::int64_t kTimezoneOffset = 28800;  // eight hours, whatever the device says

protected:
    // The subclass's own members, written beside the header.
    virtual void WriteMembers(nlohmann::json& json) const;

private:
    void InitProto();
};

}  // namespace m3

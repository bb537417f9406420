#pragma once

// SocketProtoReqBase: the base of every team socket request. A frame holds the record's own members
// in declaration order, then the common header's members that the record does not declare, then
// "action", "api_version" and "Priority". The session token is never among the header members:
// only the log-in request carries it.

#include "team/net/SocketJson.h"

#include "net/api/ProtoReqBase.h"

#include "core/json/JsonMember.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

namespace m3::team {

class SocketProtoReqBase : public ProtoReqBase {
public:
    // The common header in its frame order.
    static constexpr std::array<std::string_view, 25> kHeaderKeys = {
        "user_id",   "device_id",     "client_time",    "packagename",     "appversion",
        "platform",  "adjust_adid",   "adjust_gpsadid", "adjust_idfa",     "onsignal_playerid",
        "country",   "systemversion", "devicemodle",    "social_id",       "social_type",
        "fb_name",   "fb_email",      "fb_gender",      "fb_age",          "push_id",
        "push_type", "channel",       "appname",        "timezone_offset", "res_version"};

    std::string ProtoId() const override { return {}; }  // never written
    virtual std::string action() const = 0;
    virtual std::int32_t api_version() const { return 0; }

    // The frame as ordered JSON, with the header as it stands (the sender refreshes it first).
    Json ToFrame() const;
    // The frame with the token and the personal header members blanked, for debug logs.
    static Json Blanked(Json frame);

protected:
    virtual void WriteOwn(Json& /*json*/) const {}
    virtual bool Declares(std::string_view /*key*/) const { return false; }
};

// A request with members of its own: Self::JsonMembers() lists them once, and both the frame's
// members and the header members it leaves out come from that one list.
template <class Self>
class SocketRequest : public SocketProtoReqBase {
protected:
    void WriteOwn(Json& json) const override {
        const Self& self = static_cast<const Self&>(*this);
        std::apply(
            [&](const auto&... m) {
                ((json[std::string(m.name)] = SocketJson::Write(self.*(m.pointer))), ...);
            },
            Self::JsonMembers());
    }
    bool Declares(std::string_view key) const override {
        return std::apply([&](const auto&... m) { return ((m.name == key) || ...); }, Self::JsonMembers());
    }
};

}  // namespace m3::team

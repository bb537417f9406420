#pragma once

// SocketProtoRespBase: the base of every record the team server sends: answers, and (through
// SocketBroadcastProtoBase, which adds nothing) broadcasts and pushes. Each concrete record has the
// constant ACTION of the frames that carry it.

#include "team/net/TeamSocketData.h"

#include <optional>
#include <string>
#include <string_view>

namespace m3::team {

struct SocketProtoRespBase {
    virtual ~SocketProtoRespBase() = default;
    std::string action;
    bool isok = false;  // an answer without it counts as failed
    std::optional<ErrorInfo> error;

    virtual std::string_view Action() const = 0;
    virtual bool IsBroadcast() const { return false; }
    bool HasError() const { return error.has_value(); }
    std::int32_t ErrorCode() const { return error ? error->error_code : 0; }
};

struct SocketBroadcastProtoBase : SocketProtoRespBase {
    bool IsBroadcast() const override { return true; }
};

}  // namespace m3::team

#pragma once

// IReplyBodyJudge: asked by the transport once an attempt has a 200 answer, before a queued
// request leaves its queue or a cached one its cache. A refused body makes the attempt a failed
// one: the queued request stays at the head for its retry and the cached one stays cached.

#include "core/app/HttpRequestMsg.h"

namespace m3 {

class IReplyBodyJudge {
public:
    virtual ~IReplyBodyJudge() = default;
    // Main thread; msg.ResponseStr holds the answer. False: the body does not open.
    virtual bool AcceptReplyBody(HttpRequestMsg& msg) = 0;
};

}  // namespace m3

#pragma once

// HttpClient: the HTTP transport (request queue, retries, cached requests, downloads).
// Thin framework base, filled in by the transport layer; until then it holds only what the
// application object relies on: when first activated it allows delivery and registers itself as
// a request handler. The application object creates the first registered subclass in its place.

#include "core/app/INetworkRequestHandler.h"

#include "platform/scene/Component.h"

namespace m3 {

class HttpClient : public plat::Component, public INetworkRequestHandler {
public:
    bool EnableHandleMsg() const override { return enableHandleMsg_; }
    void SetEnableHandleMsg(bool enable) override { enableHandleMsg_ = enable; }
    void Add2RequestList() override;

    virtual void Logout() {}  // clears the request queue (none yet)

protected:
    void awake() override;  // EnableHandleMsg on, then Add2RequestList

private:
    bool enableHandleMsg_ = false;
};

}  // namespace m3

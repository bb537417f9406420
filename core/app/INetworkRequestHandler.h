#pragma once

// INetworkRequestHandler: a network request handler that the application object can hold back:
// while EnableHandleMsg is false it keeps received server answers and delivers them once it is
// true again (the scene switcher blocks them while a scene loads).

namespace m3 {

class INetworkRequestHandler {
public:
    virtual ~INetworkRequestHandler() = default;

    virtual bool EnableHandleMsg() const = 0;
    virtual void SetEnableHandleMsg(bool enable) = 0;
    virtual void Add2RequestList() = 0;  // registers itself with GameManager::AddRequestHandler
};

}  // namespace m3

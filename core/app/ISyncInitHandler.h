#pragma once

// ISyncInitHandler: a component the start-up pipeline initialises at once, right after making it.

namespace m3 {

class ISyncInitHandler {
public:
    virtual void SyncInit() = 0;

protected:
    ~ISyncInitHandler() = default;
};

}  // namespace m3

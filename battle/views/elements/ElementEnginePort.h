#pragma once

#include <cstdint>

namespace m3 {

// ElementEnginePort: the one way element views tell the engine something. The views otherwise only
// read it; a test or tool installs a port of its own to record or replay the calls.
class ElementEnginePort {
public:
    virtual ~ElementEnginePort() = default;
    virtual void completeCurtainDestroy(std::uint64_t curtainId) = 0;
    virtual void drillStartStrike(std::uint64_t drillId) = 0;

    // The installed port; the engine of the thread when none is (never null).
    static ElementEnginePort& Current();
    static void Install(ElementEnginePort* port);  // none: back to the engine
};

}  // namespace m3

#pragma once

// FrameLoop: the phases of one frame and a callback list per phase. Platform::runFrame walks the
// phases in this order; in each, the platform's own work runs first, then the phase's callback
// list:
//
//    1 Time        deltas, frame count + 1           9 Tweens
//    2 Pump        input state, focus/pause reports  10 Animation
//    3 Network                                        11 LateUpdate   components' lateUpdate
//    4 FixedStep   0..5 fixed steps (fixedUpdate)     12 Destroy      destroyed objects freed
//    5 EventSystem                                    13 Canvas
//    6 Start       start of newly enabled components  14 Render
//    7 Update      components' update                 15 EndOfFrame   endOfFrame() waits
//    8 Tasks       tasks, then scheduled calls        16 Flush        destroy, scene switch, settings
//
// A phase may also have one system (the tween driver of phase 9, for example), owned by the loop
// and run before the phase's callback list; it is made on first use and lives as long as the loop.
// The FixedStep list runs once per fixed step. Work created in a phase runs first in a later phase
// or frame, never twice in one phase. An exception escaping a callback is logged and the rest of
// that list still runs; the frame goes on.

#include "platform/base/CallbackList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace m3::plat {

class Log;

enum class Phase : uint8_t {
    None = 0,  // between frames
    Time = 1,
    Pump = 2,
    Network = 3,
    FixedStep = 4,
    EventSystem = 5,
    Start = 6,
    Update = 7,
    Tasks = 8,
    Tweens = 9,
    Animation = 10,
    LateUpdate = 11,
    Destroy = 12,
    Canvas = 13,
    Render = 14,
    EndOfFrame = 15,
    Flush = 16,
};

inline constexpr std::size_t kPhaseCount = 17;  // None and the 16 phases

std::string_view phaseName(Phase phase);

// Work a phase runs itself, before its callback list. It catches what its own callbacks throw.
class PhaseSystem {
public:
    virtual ~PhaseSystem() = default;
    virtual void runPhase() = 0;
};

class FrameLoop {
public:
    explicit FrameLoop(Log& log) : log_(log) {}

    CallbackList<>& callbacks(Phase phase) { return lists_[static_cast<std::size_t>(phase)]; }
    Phase currentPhase() const { return phase_; }
    bool inFrame() const { return phase_ != Phase::None; }

    // The phase's system, or null. install() refuses (false) when the phase already has one.
    PhaseSystem* system(Phase phase) const { return systems_[static_cast<std::size_t>(phase)].get(); }
    bool install(Phase phase, std::unique_ptr<PhaseSystem> system);

    // ---- Platform::runFrame only ----
    void enter(Phase phase) { phase_ = phase; }
    void runCallbacks(Phase phase);  // the phase's system, then its list, with failures logged
    void leave() { phase_ = Phase::None; }

private:
    Log& log_;
    std::array<CallbackList<>, kPhaseCount> lists_;
    std::array<std::unique_ptr<PhaseSystem>, kPhaseCount> systems_;
    Phase phase_ = Phase::None;
};

}  // namespace m3::plat

/*
 * Names phases for log lines, gives each phase its one optional system, and runs a phase's work so
 * that a throwing callback becomes a log entry.
 */
#include "platform/loop/FrameLoop.h"

#include "platform/base/Log.h"

#include <string>
#include <utility>

namespace m3::plat {

std::string_view phaseName(Phase phase) {
    switch (phase) {
        case Phase::None: return "none";
        case Phase::Time: return "time";
        case Phase::Pump: return "pump";
        case Phase::Network: return "network";
        case Phase::FixedStep: return "fixed step";
        case Phase::EventSystem: return "event system";
        case Phase::Start: return "start";
        case Phase::Update: return "update";
        case Phase::Tasks: return "tasks";
        case Phase::Tweens: return "tweens";
        case Phase::Animation: return "animation";
        case Phase::LateUpdate: return "late update";
        case Phase::Destroy: return "destroy";
        case Phase::Canvas: return "canvas";
        case Phase::Render: return "render";
        case Phase::EndOfFrame: return "end of frame";
        case Phase::Flush: return "flush";
    }
    // Only a value outside the enumeration gets here, since each enumerator returns above.
    return "?";
}

bool FrameLoop::install(Phase phase, std::unique_ptr<PhaseSystem> system) {
    auto& slot = systems_[static_cast<std::size_t>(phase)];
    // A refused system is destroyed with the parameter that owns it; the one already in the slot
    // stays.
    if (slot || !system) return false;
    slot = std::move(system);
    return true;
}

void FrameLoop::runCallbacks(Phase phase) {
    // The guard below covers the list only, so a system has to catch its own exceptions: one
    // escaping here would skip the phase's callbacks.
    if (PhaseSystem* system = this->system(phase)) system->runPhase();
    callbacks(phase).runGuarded([&](std::string_view what) {
        log_.error(std::string("frame phase '") + std::string(phaseName(phase)) +
                   "': a callback failed: " + std::string(what));
    });
}

}  // namespace m3::plat

#pragma once

// What the ranking-event pages ask of the game shell, which stands above them: the level page of a
// level, the name question after a room was shown and the game's countdowns. Filled by the shell; unset hooks
// do nothing.

#include <cstdint>
#include <functional>

namespace m3 {
class CustomTimer;
}

namespace m3::events {

struct EventPageHooks {
    // The level page for the highest unlocked level (the shell decides which page opens).
    std::function<void()> ShowLevelDetail;
    // Asks a player who never changed the default name to choose one.
    std::function<void()> CheckShowNameEditPage;
    // The game's named countdowns (the events' timers); none: the pages show no countdown.
    std::function<CustomTimer*()> Countdowns;

    static EventPageHooks& Current() {
        static EventPageHooks hooks;
        return hooks;
    }
    static CustomTimer* GameCountdowns() {
        const EventPageHooks& hooks = Current();
        return hooks.Countdowns ? hooks.Countdowns() : nullptr;
    }
};

}  // namespace m3::events

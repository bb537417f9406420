#pragma once

// What the ranking-event pages ask of the game shell, which stands above them: the level page of a
// level, the name question after a room was shown, the game's countdowns and the purchase front.
// Filled by the shell; unset hooks do nothing (an unset purchase fails).

#include <cstdint>
#include <functional>
#include <string>

namespace m3 {
class CustomTimer;
struct ShopInfo;
}  // namespace m3

namespace m3::events {

struct EventPageHooks {
    // The level page for the highest unlocked level (the shell decides which page opens).
    std::function<void()> ShowLevelDetail;
    // Asks a player who never changed the default name to choose one.
    std::function<void()> CheckShowNameEditPage;
    // The game's named countdowns (the events' timers); none: the pages show no countdown.
    std::function<CustomTimer*()> Countdowns;
    // The store item's display price; none: the price text stays as it is.
    std::function<std::string(const ShopInfo&)> GetPrice;
    // Buys the item through the shop rules, which grant its awards (and move the offers they own
    // on) before success runs; failed gets the purchase layer's error code.
    std::function<void(const ShopInfo&, std::function<void()> success,
                       std::function<void(std::int32_t)> failed)>
        StartPay;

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

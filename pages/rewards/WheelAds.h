#pragma once

// WheelAds: what the advert wheel page asks of the adverts and the game server: the wheel event's
// turn, the day's gates, the rewarded advert and the server's spin. The services that answer it
// install themselves; with none installed the page shows its template and draws nothing.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace m3 {

// One turn of the wheel event: its award items ("id=count" joined by "&") and their weights.
struct WheelTurn {
    std::string Award;
    std::string Weight;
};

// The server's answer to a spin: status 0 with the drawn award ("+"-joined items) and its answer id.
struct WheelSpinAnswer {
    std::int32_t Status = -1;
    std::string GetAwards;
    std::string ApId;
};

class WheelAds {
public:
    static constexpr std::int32_t kPlacement = 5;  // the wheel's advert placement

    virtual ~WheelAds() = default;

    virtual bool HasWheel() const = 0;           // the wheel event is served
    virtual bool IsCanShowWheel() = 0;           // unlocked, spins left today, below the pay limit
    virtual std::int32_t TurnCount() const = 0;  // spins made today
    virtual std::int32_t DayMaxCount() const = 0;
    virtual std::optional<WheelTurn> CurrentTurn() = 0;
    virtual bool IsRewardAdvertReady() const = 0;
    // closed(true) only for an advert watched to its reward; failed when it could not be shown.
    virtual void PlayRewardAdvert(std::function<void(bool watched)> closed, std::function<void()> failed) = 0;
    // Asks the server for a spin; answered at most once, none when refused or silent (a time-out).
    virtual void RequestSpin(std::function<void(std::optional<WheelSpinAnswer>)> answered) = 0;
    // The analytics: the wheel's advert button shown (the page opened), and tapped.
    virtual void RecordAdsBtnShow() {}
    virtual void RecordSpinClick() {}

    static void Install(WheelAds* ads);  // null: none
    static WheelAds* Current();
};

}  // namespace m3

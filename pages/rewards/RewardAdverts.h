#pragma once

// RewardAdverts: the rewarded adverts as the award pages ask for them (a placement, whether one is
// ready, playing one). The advert service installs itself; with none installed no advert is offered.
//
// Main thread only.

#include <cstdint>
#include <functional>

namespace m3 {

class RewardAdverts {
public:
    static constexpr std::int32_t kSignInPlacement = 6;  // the sign-in box's advert double

    virtual ~RewardAdverts() = default;

    virtual bool IsRewardAdvertReady(std::int32_t placement) const = 0;
    // closed(true) only for an advert watched to its reward; failed when it could not be shown.
    virtual void PlayRewardAdvert(std::int32_t placement, std::function<void(bool watched)> closed,
                                  std::function<void()> failed) = 0;

    static void Install(RewardAdverts* adverts);  // null: none
    static RewardAdverts* Current();
};

}  // namespace m3

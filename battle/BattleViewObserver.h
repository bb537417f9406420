#pragma once

#include "battle/BattleObjectType.h"

#include <cstdint>
#include <string_view>

namespace m3 {

enum class EBattleStatus : std::int32_t;

// BattleViewObserver: what the battle shows, as events, for a tool or a test that watches a
// battle without a screen. Every call is on the main thread, in the order things happen.
class BattleViewObserver {
public:
    virtual ~BattleViewObserver() = default;
    virtual void OnStatus(EBattleStatus status) = 0;
    virtual void OnSpawn(BattleObjectType type) = 0;
    virtual void OnDespawn(BattleObjectType type) = 0;
    virtual void OnSound(std::string_view audioName) = 0;
    virtual void OnVibrate(std::int32_t strength) = 0;
    // The board's own events; a watcher that does not care leaves them be.
    // A stand-in view came or went: what it stands for ("piece_TYPE_EFFECT", or an element's
    // engine kind as a number) and that object's id.
    virtual void OnNeutral(std::string_view /*item*/, std::uint64_t /*id*/, bool /*shown*/) {}
    // An accepted swap (to is the second cell) or double tap (to == from).
    virtual void OnMove(std::int32_t /*fromColumn*/, std::int32_t /*fromRow*/, std::int32_t /*toColumn*/,
                        std::int32_t /*toRow*/) {}
    virtual void OnSelect(std::int32_t /*column*/, std::int32_t /*row*/) {}  // -1, -1: dropped
    // The camera's tours: started ("tour", its cells) and ended.
    virtual void OnCamera(std::string_view /*what*/, std::string_view /*fields*/) {}
    // A view asked for an animation: kind "anim" (an animator state) or "spine" (a skeleton's).
    virtual void OnAnimation(std::string_view /*kind*/, std::string_view /*name*/) {}
    // A flight of a matched piece: "fly" when it starts (its kind and fields), "land" on arrival.
    virtual void OnFlight(std::string_view /*what*/, std::string_view /*fields*/) {}
    // The swap hint: "show" (its kind and cells) each time it plays, "clear" when it goes.
    virtual void OnHint(std::string_view /*what*/, std::string_view /*fields*/) {}
    // A booster: picked, applied, counted, deducted or placed without a touch.
    virtual void OnProp(std::string_view /*what*/, std::string_view /*fields*/) {}
    // What an element view did: "clear", "sprite", "order" or "click", with its fields (item=
    // engine kind, id= object id first).
    virtual void OnElement(std::string_view /*kind*/, std::string_view /*fields*/) {}
};

}  // namespace m3

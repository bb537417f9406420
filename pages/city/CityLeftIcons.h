#pragma once

// CityLeftIcons: how many event icons the city's left bar shows and which finished event to claim
// for the player: an event whose claim time has run out is claimed at once (and the check ends);
// with more icons than the bar holds, the first event with a reward waiting is claimed. At most
// one claim per check.
//
// Times are whole server seconds; sums saturate, so no server value can overflow them.

#include "net/api/Activity_AnHourPK.h"
#include "net/api/Activity_BalloonDog.h"
#include "net/api/Activity_EndlessMode.h"
#include "net/api/Activity_Medal.h"
#include "net/api/Activity_SpeedCompetition.h"
#include "net/api/Activity_TeamCollection.h"

#include <cstdint>

namespace m3 {

enum class ECityIconClaim : std::int32_t {
    None,
    Medal,
    TeamCollection,
    SpeedRace,
    AnHourPK,
    EndlessMode,
    BalloonDog
};

struct CityLeftIconState {
    std::int64_t now = 0;
    EMedalActivityTimeState medal = EMedalActivityTimeState::None;
    std::int64_t medalEnd = 0, medalClaimTime = 0;
    ETeamCollectionActivityTimeState team = ETeamCollectionActivityTimeState::None;
    bool teamCanClaim = false, teamButtonShown = false;
    std::int64_t teamEnd = 0, teamClaimTime = 0;
    ESpeedRaceActivityTimeState race = ESpeedRaceActivityTimeState::None;
    bool raceHasRoom = false;
    EAnHourPKActivityTimeState pk = EAnHourPKActivityTimeState::None;
    bool pkCanClaim = false;
    std::int64_t pkEnd = 0, pkClaimTime = 0;
    EEndlessModeActivityTimeState endless = EEndlessModeActivityTimeState::None;
    EBalloonDogActivityTimeState dog = EBalloonDogActivityTimeState::None;
    std::int64_t dogEnd = 0, dogClaimTime = 0;
    bool winStreak = false;
    bool wheelShown = false, wheelChannel = false;  // the wheel counts on China and the mini-game
};

struct CityLeftIconCheck {
    std::int32_t count = 0;
    ECityIconClaim claim = ECityIconClaim::None;
    bool expired = false;  // the claim is for a claim time run out
    bool teamPending = false;
};

CityLeftIconCheck CheckCityLeftIcons(const CityLeftIconState& state, std::int32_t maxCount);

}  // namespace m3

/*
 * Walks through the events in a fixed order, counting the icons they show and noting which have a
 * reward waiting. An event past its claim time ends the walk at once. Otherwise the pending list
 * is consulted at the end, and just when the icons outnumber the bar's places.
 */
#include "pages/city/CityLeftIcons.h"

#include "core/log/LogUtil.h"

#include <array>
#include <limits>

namespace m3 {

namespace {

// Adds two times and saturates at the ends of the 64-bit range. A sum overflows only when both
// operands have the same sign, so the sign of b tells which end was passed.
std::int64_t add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

}  // namespace

CityLeftIconCheck CheckCityLeftIcons(const CityLeftIconState& s, std::int32_t maxCount) {
    CityLeftIconCheck out;
    // Pending in claim order: medal, team collection, speed race, one-hour PK, endless mode, balloon dog.
    std::array<bool, 6> pending{};
    // Returns the result as it stands: the count covers the events looked at so far, and
    // teamPending is still false.
    const auto expire = [&out](ECityIconClaim claim) {
        out.claim = claim;
        out.expired = true;
        return out;
    };

    using Medal = EMedalActivityTimeState;
    switch (s.medal) {
        case Medal::ShowOpenPage:
        case Medal::ClientJoin:
        case Medal::ServerJoin:
        case Medal::Account:
        case Medal::Claimed: ++out.count; break;
        case Medal::CanClaim:
            LogUtil::LogFormat("CheckLeftIconState log now {0} medal endts {1}  maxtime {2}", s.now,
                               s.medalEnd, s.medalClaimTime);
            // The end time itself counts as expired: with medalEnd 1000 and medalClaimTime 600 the
            // claim is made from 1600 on.
            if (s.now >= add(s.medalEnd, s.medalClaimTime)) return expire(ECityIconClaim::Medal);
            ++out.count;
            pending[0] = true;
            break;
        default: break;
    }

    using Team = ETeamCollectionActivityTimeState;
    switch (s.team) {
        case Team::NoJoinTeam:
        case Team::NoShowOpenPage:
        case Team::NoScore:
        case Team::HaveScore: ++out.count; break;
        case Team::TimeOver:
        case Team::CanClaimFinalAward:
            // Counted before the claim test, so an expired result includes this icon. The medal
            // and balloon dog cases test first and leave theirs out.
            ++out.count;
            if (s.teamCanClaim) {
                LogUtil::LogFormat("CheckLeftIconState log now {0} teamcollect endts {1}  maxtime {2}", s.now,
                                   s.teamEnd, s.teamClaimTime);
                if (s.now >= add(s.teamEnd, s.teamClaimTime)) return expire(ECityIconClaim::TeamCollection);
                pending[1] = true;
            }
            break;
        case Team::CompleteOver:
            if (s.teamButtonShown) ++out.count;
            break;
        default: break;
    }

    if (s.race == ESpeedRaceActivityTimeState::Countdown) ++out.count;
    if (s.race == ESpeedRaceActivityTimeState::TimeOver) {
        ++out.count;
        // The race has no claim time here, so it is claimed only through the overflow rule at the
        // end.
        pending[2] = s.raceHasRoom;
    }

    if (s.pk == EAnHourPKActivityTimeState::Countdown) ++out.count;
    if (s.pk == EAnHourPKActivityTimeState::TimeOver) {
        ++out.count;
        if (s.pkCanClaim) {
            LogUtil::LogFormat("CheckLeftIconState log now {0} anhourpk endts {1}  maxtime {2}", s.now,
                               s.pkEnd, s.pkClaimTime);
            if (s.now >= add(add(s.pkEnd, s.pkClaimTime), 1000)) return expire(ECityIconClaim::AnHourPK);
            pending[3] = true;
        }
    }

    using Endless = EEndlessModeActivityTimeState;
    if (s.endless == Endless::Join || s.endless == Endless::Finish || s.endless == Endless::Claimed)
        ++out.count;
    if (s.endless == Endless::CanClaim) {
        ++out.count;
        pending[4] = true;
    }

    using Dog = EBalloonDogActivityTimeState;
    if (s.dog == Dog::Join || s.dog == Dog::CanClaim) ++out.count;
    if (s.dog == Dog::TimeOver) {
        if (s.now >= add(s.dogEnd, s.dogClaimTime)) return expire(ECityIconClaim::BalloonDog);
        ++out.count;
        pending[5] = true;
    }

    if (s.winStreak) ++out.count;
    if (s.wheelShown && s.wheelChannel) ++out.count;
    out.teamPending = pending[1];
    LogUtil::LogFormat("CheckLeftIconState log showIconCount {0} _leftIconMaxCount {1}  ", out.count,
                       maxCount);
    LogUtil::LogFormat("CheckLeftIconState log signGetAward {0} wheelShow {1} teamCollectionGetAward {2}",
                       false, s.wheelShown, pending[1]);
    // A bar that is exactly full claims nothing. With maxCount 5 and six icons, a waiting speed
    // race and a waiting endless mode give SpeedRace, as its index is lower.
    if (out.count <= maxCount) return out;
    // Has to keep the same sequence as the indices written into pending above, since entry i names
    // the claim for pending[i].
    constexpr ECityIconClaim order[] = {ECityIconClaim::Medal,       ECityIconClaim::TeamCollection,
                                        ECityIconClaim::SpeedRace,   ECityIconClaim::AnHourPK,
                                        ECityIconClaim::EndlessMode, ECityIconClaim::BalloonDog};
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (!pending[i]) continue;
        out.claim = order[i];
        break;
    }
    return out;
}

}  // namespace m3

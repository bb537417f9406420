#pragma once

// ENotificationType: the local notification kinds; each is also its notification's id, so a new
// plan of a kind replaces the old one.

#include <cstdint>

namespace m3 {

enum class ENotificationType : std::int32_t {
    energy = 10000,
    energyAddOne = 10001,
    online_3 = 10002,
    online_4 = 10003,
    online_5 = 10004,
    online_6 = 10005,
    online_7 = 10006,
    online_30 = 10007,
    continueActivity_Open = 10008,
    continueActivity_EndBefore = 10009,
    anHourActivity_Open = 10010,
    anHourActivity_End = 10011,
    speedRaceActivity_Open = 10012,
    speedRaceActivity_EndBefore = 10013,
    medalActivity_Open = 10014,
    medalActivity_EndBefore = 10015,
    teamcollectionActivity_Open = 10016,
    teamcollectionActivity_EndBefore = 10017,
    collectRedChessActivity_Open = 10018,
    collectRedChessActivity_EndBefore = 10019,
    collectFishActivity_Open = 10020,
    collectFishActivity_EndBefore = 10021,
    battlepassActivity_Open = 10022,
    battlepassActivity_End = 10023,
    test1 = 10024,
    test2 = 10025,
    test3 = 10026,
    test4 = 10027,
    test5 = 10028,
};

}  // namespace m3

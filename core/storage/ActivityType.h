#pragma once

// The live events that the stored settings name in their keys, by their member names.

#include "core/util/EnumName.h"

#include <cstdint>
#include <span>

namespace m3 {

enum class EActivityType : std::int32_t {
    ContinueVictory = 1,
    StarBox = 11,
    Medal = 26,
    BattlePass = 28,
    NoobLimitPack = 33,
    TeamCollection = 34,
    EndlessTreasure = 37,
    CollectionA = 38,
    SpeedRace = 40,
    WelcomeGift = 42,
    AnHourPK = 45,
    EndlessMode = 46,
    EndlessAds = 48,
    DailyLimitPack = 49,
    BalloonDog = 50,
    GemSweeper = 57,
    NoviceParty = 58,
};
std::span<const EnumName<EActivityType>> EnumNames(EActivityType);

}  // namespace m3

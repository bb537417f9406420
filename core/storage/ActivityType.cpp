#include "core/storage/ActivityType.h"

#include <array>

namespace m3 {

std::span<const EnumName<EActivityType>> EnumNames(EActivityType) {
    using E = EActivityType;
    static constexpr std::array<EnumName<E>, 17> kNames{{
        {E::ContinueVictory, "ContinueVictory"},
        {E::StarBox, "StarBox"},
        {E::Medal, "Medal"},
        {E::BattlePass, "BattlePass"},
        {E::NoobLimitPack, "NoobLimitPack"},
        {E::TeamCollection, "TeamCollection"},
        {E::EndlessTreasure, "EndlessTreasure"},
        {E::CollectionA, "CollectionA"},
        {E::SpeedRace, "SpeedRace"},
        {E::WelcomeGift, "WelcomeGift"},
        {E::AnHourPK, "AnHourPK"},
        {E::EndlessMode, "EndlessMode"},
        {E::EndlessAds, "EndlessAds"},
        {E::DailyLimitPack, "DailyLimitPack"},
        {E::BalloonDog, "BalloonDog"},
        {E::GemSweeper, "GemSweeper"},
        {E::NoviceParty, "NoviceParty"},
    }};
    return kNames;
}

}  // namespace m3

#pragma once

// MemoryHelper: the typed key-value store over the stored settings, through which every piece of
// local state outside the player archive is read and written by a named accessor. The accessors
// are grouped by area in the key catalogues it joins; this class adds the three bulk rules.
// Static only; main thread only (see MemoryStore).

#include "core/storage/AdvertKeys.h"
#include "core/storage/BattleKeys.h"
#include "core/storage/CityMarkKeys.h"
#include "core/storage/DeveloperSwitchKeys.h"
#include "core/storage/LiveEventKeys.h"
#include "core/storage/SettingsKeys.h"
#include "core/storage/SignInKeys.h"
#include "core/storage/TeamKeys.h"
#include "core/storage/TimeKeys.h"

namespace m3 {

class MemoryHelper final : public SettingsKeys,
                           public DeveloperSwitchKeys,
                           public TimeKeys,
                           public BattleKeys,
                           public CityMarkKeys,
                           public SignInKeys,
                           public AdvertKeys,
                           public LiveEventKeys,
                           public TeamKeys {
public:
    MemoryHelper() = delete;

    // Once at start: drops the level-button mark and, when the last run ended inside a level,
    // resets the win streak (the in-level mark itself stays).
    static void DoSomeThingOnGameStart();
    // On a new day: resets the daily counters and marks and moves the sign-in state on.
    static void DeleteMomoryDataWhenNewDay();
    // Deletes every stored setting and protected entry but the social id and type, the device-id
    // override and the server address, and marks the privacy terms accepted.
    static void Logout();
};

}  // namespace m3

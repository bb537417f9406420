#pragma once

// PlayerServices: what the player record's level, gold and item operations tell or ask of other
// systems (the game server's task counter and profile, the team, analytics records, lives and
// timed items, the device's notification permission). Each call does nothing by default (the
// server time's question asks the game's ServerTimeManager), so a build without one of those
// systems still keeps the record right.

#include <cstdint>
#include <string>
#include <string_view>

namespace m3 {

class PlayerServices {
public:
    virtual ~PlayerServices() = default;

    // Game server and team.
    virtual void UpdateTask(std::string_view flag, std::int32_t count) { (void)flag, (void)count; }
    virtual void OnNewLevelPassed() {}
    virtual void OnOldLevelInfoChanged(std::int32_t id, std::int32_t stars, std::int32_t score) {
        (void)id, (void)stars, (void)score;
    }
    virtual void OnUserInfoChanged() {}
    virtual void SetMyMemberInfo() {}

    // Whether the time server has answered (the advert wheel's day needs it); the game's one by default.
    virtual bool IsServerTimeAvailable();

    // Device.
    virtual bool IsNotificationEnabled() { return false; }

    // Lives and timed items.
    virtual void ChangeEnergy(std::int32_t change, std::int32_t sourceType, bool broadcast) {
        (void)change, (void)sourceType, (void)broadcast;
    }
    virtual void AddInfiniteEnergyTime(std::int64_t seconds) { (void)seconds; }
    virtual std::int64_t GetInfiniteEnergyLeftTime() { return 0; }
    virtual void AddInfiniteItemTime(const std::string& id, std::int64_t seconds) { (void)id, (void)seconds; }
    virtual std::int64_t GetInfiniteItemLeftTime(const std::string& id) {
        (void)id;
        return 0;
    }

    // Analytics records.
    virtual void RecordConsumeGold(std::int32_t source, std::int32_t amount, std::int32_t balance,
                                   const std::string& itemId, std::int32_t count) {
        (void)source, (void)amount, (void)balance, (void)itemId, (void)count;
    }
    virtual void RecordGainGold(std::int32_t source, std::int32_t change, std::int32_t balance) {
        (void)source, (void)change, (void)balance;
    }
    virtual void RecordGainProp(std::int32_t source, const std::string& id, double amount,
                                std::int64_t remainder) {
        (void)source, (void)id, (void)amount, (void)remainder;
    }
    virtual void RecordConsumeProp(std::int32_t source, const std::string& id, std::int64_t remainder,
                                   double amount) {
        (void)source, (void)id, (void)remainder, (void)amount;
    }
    virtual void RecordPropChanged(std::int32_t source) { (void)source; }
    // Every change the lives manager reports: the reason, the lives held after it, the signed change.
    virtual void RecordEnergyChanged(std::int32_t source, std::int32_t own, std::int32_t change) {
        (void)source, (void)own, (void)change;
    }
};

}  // namespace m3

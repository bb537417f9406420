#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace m3 {

// What the start of a level reports, in the order the records service sends it.
struct LevelStartRecord {
    bool endless = false;  // the level is an endless-mode level
    std::int32_t levelId = 0;
    std::int32_t remainEnergy = 0;
    std::int64_t remainInfiniteTime = 0;  // seconds of infinite energy left; 0 when none
};

// What the end of a level reports, in the order the records service sends it.
struct LevelEndRecord {
    std::int32_t endType = 0;  // 88 won, 89 lost (continue declined), 90 given up
    bool endless = false;
    std::int32_t levelId = 0;
    std::int32_t star = 0;
    std::int32_t useTime = 0;  // whole seconds since the level's start
    std::int32_t useStep = 0;
    std::int32_t score = 0;
    std::int32_t remainStep = 0;
    std::int32_t usedHelperCount = 0;  // boosters used in the battle
    std::int32_t rebornTime = 0;
    struct Target {
        std::int32_t complete = 0;
        std::int32_t total = 0;
    };
    std::array<Target, 3> targets{};  // the first three targets; missing ones 0
    bool isFirstVictory = false;
    std::int64_t createTime = 0;  // seconds since the account was made
};

// BattleRecords: the battle's analytics records. The analytics fan-out stands behind it; tests
// record the calls.
class BattleRecords {
public:
    virtual ~BattleRecords() = default;
    virtual void RecordLevelStart(const LevelStartRecord& /*record*/) {}
    // A continue: rebornType 81 gold, 82 advert, 83 continue pack, 84 battle pass.
    virtual void RecordReborn(std::int32_t levelId, std::int32_t rebornType, std::int32_t addStep) = 0;
    virtual void RecordLevelEnd(const LevelEndRecord& record) = 0;
    // A win below one star, sent before its end record.
    virtual void RecordOneStarError(std::int32_t /*levelId*/, std::int32_t /*oneStarScore*/,
                                    std::int32_t /*score*/) {}
    // One booster taken from the player's stock in a level, and what is left.
    virtual void RecordPropUse(std::int32_t /*levelId*/, const std::string& /*propId*/,
                               std::int32_t /*remain*/, std::int32_t /*count*/) {}
};

}  // namespace m3

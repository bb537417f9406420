#pragma once

#include <cstdint>

namespace m3 {

// BattleRecords: the battle's analytics records. The analytics fan-out stands behind it; tests
// record the calls.
class BattleRecords {
public:
    virtual ~BattleRecords() = default;
    virtual void RecordLevelStart(std::int32_t levelId) = 0;
    // A continue: rebornType 81 gold, 82 advert, 83 continue pack, 84 battle pass.
    virtual void RecordReborn(std::int32_t levelId, std::int32_t rebornType, std::int32_t addStep) = 0;
    // The level's end: endKind 88 a victory.
    virtual void RecordLevelEnd(std::int32_t levelId, std::int32_t endKind, std::int32_t star,
                                std::int32_t score, bool firstVictory) = 0;
};

}  // namespace m3

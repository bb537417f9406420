#pragma once

#include "engine/blocks/MyElement.h"
#include "engine/skills/SkillHandlerBase.h"

#include <cstdint>
#include <vector>

namespace m3 {

class ItemEgg;
class ItemFence;
class ItemHardStone;
class ItemLamp;
class ItemMushroom;
class MatchDataPool;
struct FenceRecord;

// 7: raises hard stones of level 4 or less by one; one stone may be raised again in the same
// firing (up to level 5) and is then listed once per raise.
class SkillHandlerHardStone final : public SkillHandlerBase {
public:
    SkillHandlerHardStone(MatchDataPool& level, std::int32_t fixedHandleStep, std::int32_t maxAffectCount);
    bool skillHandle(float& needTime) override;
    std::int32_t maxAffectCount;

private:
    void upgradeHardStone();
    ItemHardStone* randomEnableHardStone();
    std::vector<ItemHardStone*> upgradeHardStoneList;
};

// 6: raises mushrooms of level exactly 1 to level 2.
class SkillHandlerMushroom final : public SkillHandlerBase {
public:
    SkillHandlerMushroom(MatchDataPool& level, std::int32_t fixedHandleStep, std::int32_t maxAffectCount);
    bool skillHandle(float& needTime) override;
    std::int32_t maxAffectCount;

private:
    void upgradeMushroom();
    ItemMushroom* randomEnableMushroom();
    std::vector<ItemMushroom*> upgradeMushroomList;
};

// 12: raises lamps of level 1 or less by one and restarts their recover countdown.
class SkillHandlerLamp final : public SkillHandlerBase {
public:
    SkillHandlerLamp(MatchDataPool& level, std::int32_t fixedHandleStep, std::int32_t maxAffectCount);
    bool skillHandle(float& needTime) override;
    std::int32_t maxAffectCount;

private:
    void upgradeLamp();
    std::vector<ItemLamp*> candidates_;
    std::vector<ItemLamp*> upgradeLampList;
};

// 11: freezes eggs for freezeRound turns after the firing turn. Its restore step, run in every
// turn, counts every frozen egg down, whichever egg skill froze it.
class SkillHandlerEgg final : public SkillHandlerBase {
public:
    SkillHandlerEgg(MatchDataPool& level, std::int32_t fixedHandleStep, std::int32_t maxAffectCount,
                    std::int32_t freezeRound);
    bool skillHandle(float& needTime) override;
    bool skillRestore(float& needTime) override;
    std::int32_t maxAffectCount;
    std::int32_t freezeRound;

private:
    void freezeEgg();
    std::vector<ItemEgg*> candidates_;
    std::vector<ItemEgg*> freezeEggList;
    std::vector<ItemEgg*> restoreEggList;
};

// 10: rebuilds fences the level placed and the player broke, at level 1 on the same side,
// without recording them again.
class SkillHandlerFence final : public SkillHandlerBase {
public:
    SkillHandlerFence(MatchDataPool& level, std::int32_t fixedHandleStep, std::int32_t maxAffectCount);
    bool skillHandle(float& needTime) override;
    std::int32_t maxAffectCount;

private:
    void repairFence();
    std::vector<const FenceRecord*> candidates_;
    std::vector<ItemFence*> repairedFenceList;
};

}  // namespace m3

#pragma once

#include "battle/EnterBattleData.h"

#include "net/api/Activity_CollectionBase.h"

#include "engine/core/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace m3 {

class GameDirector;

// BattleEventHooks: the live events' side of a battle. The activity engine stands behind it; tests
// record the calls.
class BattleEventHooks {
public:
    virtual ~BattleEventHooks() = default;
    virtual std::int32_t HighestUnlockedLevel() const = 0;  // the player's, for the scoring flag
    // The level is in the engine (at the start and at each restart) and its views are not planned
    // yet: what is added here (a tool's level skills) gets its views made ready with the board's.
    // An error stops the load.
    virtual Result<> LevelInEngine(GameDirector& /*director*/) { return {}; }
    // At the level's start, once per play: every event's into-battle hook, in their fixed order.
    virtual void IntoBattle(const EnterBattleData& data, bool scoring, std::int32_t collectMultiplier) = 0;
    // The endless-mode event's time state is Join: the battle shows its own background.
    virtual bool IsEndlessModeJoined() const { return false; }
    // A first win of the level: the win streak (when its event is on), then the events' win
    // checks in their fixed order (novice party, battle pass, speed race; team collection,
    // endless mode and medal race with collectCount; the balloon dog when balloonDog; the gem
    // sweeper). The battle counts none of these itself.
    virtual void OnFirstWin(const EnterBattleData& data, std::int32_t collectCount, bool balloonDog) = 0;
    // The one-hour race counts points now: remaining moves turned into specials fly its items.
    virtual bool AnHourPKIsCanUpdateScore() const { return false; }
    // The collection event: whether its info is held, its cycle number and item kind (0 none,
    // 1 fish, 2 red chess), and whether items of that cycle may be counted in a battle now.
    virtual bool HasCollectActivity() const { return false; }
    virtual std::int32_t CollectActivityCycle() const { return 0; }
    virtual std::int32_t CollectActivityItemType() const { return 0; }
    virtual bool IsCanAddCollectionCountInBattle(std::int32_t /*cycle*/) const { return false; }
    // The collection event's award row that addCount more items of that cycle and kind would
    // complete; none when no row would.
    virtual std::optional<ActivityCollectionAwardConfigData> GetCollectionAwardClaimIsCompleteByAddCount(
        std::int32_t /*addCount*/, std::int32_t /*cycle*/, std::int32_t /*itemType*/) const {
        return std::nullopt;
    }
    // The win-streak event's props for the stored streak (one to three ids).
    virtual std::vector<std::string> ContinuousVictoryAwardProps() const { return {}; }
    // When the player's account was made, as the server gives it (milliseconds since 1970).
    virtual std::int64_t UserCreateTimeMs() const { return 0; }
};

}  // namespace m3

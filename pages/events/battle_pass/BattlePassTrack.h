#pragma once

// The battle pass track as the page draws it, kept apart from the scene so each rule reads on its
// own: the list entries and their sizes, a level row's look, the key bar, the safe-box row, the
// level line and selection, and the three guide tips. Nothing here touches stored data.

#include "net/api/ActivityStates.h"
#include "net/api/Activity_BattlePass.h"

#include "platform/base/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace m3::events {

enum class ESolBattlePassItemDataType : std::int32_t { First = 1, Award = 2, Fimal = 3 };

enum class ESolBattlePassItemClickType : std::int32_t {
    FreeItem = 0,
    FreeClaim = 1,
    PassItem = 2,
    PassClaim = 3,
    OpenPage = 4,
};

// One list entry: the header (index 0), level L (index L + 1) or the safe box (index n + 1).
struct SolBattlePassItemData {
    ESolBattlePassItemDataType Type = ESolBattlePassItemDataType::First;
    std::int32_t Index = 0;
    std::optional<ActivityBattlePassAwardConfigData> FreeAward;
    std::optional<ActivityBattlePassAwardConfigData> PassAward;
    std::optional<ActivityBattlePassAwardConfigData> FinalAward;

    // The list finds an entry by its place on the track.
    friend bool operator==(const SolBattlePassItemData& a, const SolBattlePassItemData& b) {
        return a.Type == b.Type && a.Index == b.Index;
    }
};

namespace battlepass {

inline constexpr const char* kBarDone = "cp_jindu2";
inline constexpr const char* kBarOpen = "cp_jindu1";
inline constexpr const char* kLevelDone = "#369105";
inline constexpr const char* kLevelOpen = "#0d5377";

// Header, one entry per level pair (a free level without its paid twin is left out), the safe box.
std::vector<SolBattlePassItemData> TrackEntries(const ActivityBattlePassAwardConfig& table);
plat::Vec2 EntrySize(ESolBattlePassItemDataType type);

// What a level row's look depends on.
struct LevelRowFacts {
    std::int32_t Count = 0;  // the keys the row is drawn for
    ActivityBattlePassAwardConfigData Free;
    ActivityBattlePassAwardConfigData Pass;
    bool FreeClaimed = false;
    bool PassClaimed = false;
    bool PassHeld = false;       // bought and its unlock already played
    bool FirstJoinMark = false;  // level 0 of a joined player whose guide cycle is not this one
};

struct LevelRowLook {
    bool Complete = false;
    bool FreeClaim = false;
    bool FreeCheck = false;
    bool PassOffer = false;  // level 0: the pass itself stands in the paid place
    bool PassClaim = false;
    bool PassCheck = false;
    bool PassLock = false;
    float Bar = 0.0f;
    const char* LevelSprite = kBarOpen;
    const char* LevelColor = kLevelOpen;
};

LevelRowLook LookOfLevelRow(const LevelRowFacts& facts);

// The key bar over the list for a key count.
struct KeyBar {
    enum class Kind { Level, Gold, Full } Shows = Kind::Level;
    std::int32_t Number = 0;  // the level, or the gold of one fill
    std::string Progress;     // "a/b"; empty for a full box (the page writes "key_finished")
    float Value = 0.0f;
};

KeyBar KeyBarOf(const ActivityBattlePassAwardConfig& table, const BattlePassAwardClaimDataAniItem& step);

// The safe-box row.
struct FinalRowLook {
    bool Slider = false;
    std::int32_t Gold = 0;
    float Bar = 0.0f;
    std::string Progress;
    float AwardY = 0.0f;
};

FinalRowLook LookOfFinalRow(const ActivityBattlePassAwardConfig& table, std::int32_t count);
// The fill the safe-box animation tweens between (0.95 of the box's share, no floor).
float SafeBoxFill(const ActivityBattlePassAwardConfig& table, std::int32_t count);

struct LineAndSelect {
    bool Line = false;
    bool Select = false;
};

// current: the level of the step being worked on; startLevel: the number of levels.
LineAndSelect LevelLine(std::int32_t level, std::int32_t current, std::int32_t startLevel, bool guideMark);
bool FinalLine(std::int32_t current, std::int32_t startLevel);

// The list entry the page centres on for a key count's step.
std::int32_t CurrentEntry(const ActivityBattlePassAwardConfig& table,
                          const BattlePassAwardClaimDataAniItem& step);

struct GuideTip {
    const char* Key = "";
    std::int32_t ArrowDir = 0;  // up 0, down 1, left 2, right 3
    plat::Vec3 ArrowPos;
    plat::Vec3 DialogPos;
};

// The tip of a guide step; none for other steps and for step 3 once the pass is held.
std::optional<GuideTip> GuideTipOf(std::int32_t step, bool passActive);

}  // namespace battlepass
}  // namespace m3::events

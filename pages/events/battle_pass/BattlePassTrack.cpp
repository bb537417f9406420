/*
 * Turns the battle pass table and the player's counts into plain values to draw: the list's
 * entries and sizes, the looks of the level rows and the final row, the key bar, the highlight
 * lines and the guide tips. It touches no node and keeps no state, so equal input gives equal
 * output. LookOfFinalRow and SafeBoxFill both go through trackEnd and goldFor, so they work from
 * the same gold amount. CurrentEntry relies on the order in which TrackEntries lays out the list.
 */
#include "pages/events/battle_pass/BattlePassTrack.h"

#include <algorithm>

namespace m3::events::battlepass {

namespace battle_pass_track {

constexpr const char* kGoldStep = "BattlePassGoldProgress";

std::string fraction(std::int64_t a, std::int64_t b) {
    return std::to_string(a) + "/" + std::to_string(b);
}

// A share that never divides by zero: a zero or negative whole draws an empty bar.
float share(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) return 0.0f;
    // A count past the whole draws a full bar: 12 of 10 gives 1.
    return std::clamp(static_cast<float>(part) / static_cast<float>(whole), 0.0f, 1.0f);
}

bool inSafeBox(const BattlePassAwardClaimDataAniItem& step) {
    return step.AwardData.award_type == kGoldStep;
}

// The gold in the box for a key count: whole gold steps past the last level, at most max_gold.
std::int64_t goldFor(const ActivityBattlePassAwardConfig& table, std::int64_t extra) {
    const auto& box = table.final_award;
    if (extra < 0 || box.cost_key <= 0) return 0;
    // The integer division drops an unfinished step. With cost_key 10, get_gold 100 and max_gold
    // 250, 25 extra keys give 200 and 39 give 250 instead of 300. The inner max keeps the upper
    // bound from falling below 0, which std::clamp does not allow.
    return std::clamp<std::int64_t>((extra / box.cost_key) * box.get_gold, 0, std::max(0, box.max_gold));
}

std::int64_t trackEnd(const ActivityBattlePassAwardConfig& table) {
    return table.battlepass_award_free.empty() ? 0 : table.battlepass_award_free.back().count_total;
}

}  // namespace battle_pass_track

using namespace battle_pass_track;

std::vector<SolBattlePassItemData> TrackEntries(const ActivityBattlePassAwardConfig& table) {
    // The shorter track sets the number of level rows, so each row has both awards. With 31 levels
    // on each track there are 33 entries: First at 0, the levels at 1 to 31 and the final one at
    // 32.
    const std::size_t n =
        std::min(table.battlepass_award_free.size(), table.battlepass_award_battlepass.size());
    std::vector<SolBattlePassItemData> entries;
    entries.reserve(n + 2);
    entries.push_back({ESolBattlePassItemDataType::First, 0, std::nullopt, std::nullopt, std::nullopt});
    for (std::size_t i = 0; i < n; ++i)
        entries.push_back({ESolBattlePassItemDataType::Award, static_cast<std::int32_t>(i + 1),
                           table.battlepass_award_free[i], table.battlepass_award_battlepass[i],
                           std::nullopt});
    entries.push_back({ESolBattlePassItemDataType::Fimal, static_cast<std::int32_t>(n + 1), std::nullopt,
                       std::nullopt, table.final_award});
    return entries;
}

plat::Vec2 EntrySize(ESolBattlePassItemDataType type) {
    switch (type) {
        case ESolBattlePassItemDataType::First: return {1080.0f, 215.0f};
        case ESolBattlePassItemDataType::Award: return {1080.0f, 362.0f};
        case ESolBattlePassItemDataType::Fimal: return {1080.0f, 572.0f};
    }
    return {0.0f, 0.0f};
}

LevelRowLook LookOfLevelRow(const LevelRowFacts& f) {
    LevelRowLook look;
    look.Complete = f.Count >= f.Free.count_total;
    const bool levelZero = f.Free.level == 0;
    // FirstJoinMark holds back the free claim on any level, while the bar below is held back only
    // on level 0.
    look.FreeClaim = !f.FreeClaimed && look.Complete && !f.FirstJoinMark;
    look.FreeCheck = f.FreeClaimed;
    // Level 0 of the joined intro stays open until its completion plays.
    const bool done = look.Complete && !(levelZero && f.FirstJoinMark && !f.FreeClaimed);
    look.Bar = done ? 1.0f : 0.0f;
    look.LevelSprite = done ? kBarDone : kBarOpen;
    look.LevelColor = done ? kLevelDone : kLevelOpen;
    look.PassLock = !f.PassHeld;
    if (!levelZero) {
        look.PassClaim = !f.PassClaimed && look.Complete && f.PassHeld;
        look.PassCheck = f.PassClaimed;
    } else {
        // The paid place of level 0 offers the pass itself, so it never shows a claim, and its
        // check means the pass is held. Complete is forced only here, after the bar and level
        // colours were taken from the count, so holding the pass does not change those.
        look.PassOffer = true;
        look.PassCheck = f.PassHeld;
        if (f.PassHeld) look.Complete = true;
    }
    return look;
}

KeyBar KeyBarOf(const ActivityBattlePassAwardConfig& table, const BattlePassAwardClaimDataAniItem& step) {
    KeyBar bar;
    const auto& box = table.final_award;
    if (inSafeBox(step)) {
        // With a FinalAwardStartLevel of 31 and a max_time of 10, steps from level 41 on show
        // Full, with no number or progress text set. The sum is made in 64 bits so that it cannot
        // overflow.
        if (std::int64_t{step.AwardData.level} >= std::int64_t{box.FinalAwardStartLevel} + box.max_time) {
            bar.Shows = KeyBar::Kind::Full;
            bar.Value = 1.0f;
            return bar;
        }
        bar.Shows = KeyBar::Kind::Gold;
        // In the box the number is the gold one step pays, not a level, and the progress counts
        // keys toward that step: 3 of 10 shows "3/10" and fills 0.3.
        bar.Number = box.get_gold;
        bar.Progress = fraction(step.EndCount, box.cost_key);
        bar.Value = share(step.EndCount, box.cost_key);
        return bar;
    }
    bar.Number = step.AwardData.level;
    bar.Progress = fraction(step.EndCount, step.AwardData.count);
    bar.Value = share(step.EndCount, step.AwardData.count);
    return bar;
}

FinalRowLook LookOfFinalRow(const ActivityBattlePassAwardConfig& table, std::int32_t count) {
    FinalRowLook look;
    const std::int64_t extra = std::int64_t{count} - trackEnd(table);
    // Before the track's end the row keeps its default look. Exactly at the end, extra is 0 and
    // the slider already shows, with no gold.
    if (table.battlepass_award_free.empty() || extra < 0) return look;
    look.Slider = true;
    look.AwardY = 38.0f;
    const std::int64_t gold = goldFor(table, extra);
    const float v = share(gold, table.final_award.max_gold);
    look.Gold = static_cast<std::int32_t>(gold);
    // Any gold at all starts the bar above 0.05, so a small amount stays visible: a share of 0.5
    // draws 0.525, 1 draws 1 and 0 stays empty.
    look.Bar = v > 0.0f ? 0.95f * v + 0.05f : v;
    look.Progress = fraction(gold, std::max(0, table.final_award.max_gold));
    return look;
}

float SafeBoxFill(const ActivityBattlePassAwardConfig& table, std::int32_t count) {
    const float v = share(goldFor(table, std::int64_t{count} - trackEnd(table)), table.final_award.max_gold);
    // Unlike the final row's bar, this one has no raised start and ends at 0.95: a share of 0.5
    // gives 0.475. Before the track's end goldFor returns 0, so the fill is empty.
    return v > 0.0f ? 0.95f * v : v;
}

LineAndSelect LevelLine(std::int32_t level, std::int32_t current, std::int32_t startLevel, bool guideMark) {
    // Level 0 follows the guide mark alone, whatever the current level is.
    if (level == 0) return {guideMark, guideMark};
    if (level == 2 && guideMark) return {};
    if (current >= startLevel) return {};
    // The line shows on the current level and the next, the selection on the current one only: at
    // current 5, levels 5 and 6 have the line and 5 is selected. The guide mark takes the
    // selection away but leaves the line.
    return {level == current + 1 || level == current, level == current && !guideMark};
}

bool FinalLine(std::int32_t current, std::int32_t startLevel) {
    // Starts one level before LevelLine stops: with startLevel 31 this is true from 30, while the
    // level rows lose their lines from 31.
    return std::int64_t{current} >= std::int64_t{startLevel} - 1;
}

std::int32_t CurrentEntry(const ActivityBattlePassAwardConfig& table,
                          const BattlePassAwardClaimDataAniItem& step) {
    // Positions count the First entry, so level 4 is at 5. A last level of 30 puts the final entry
    // at 32, which matches TrackEntries only while both tracks run from level 0 without gaps and
    // are equally long.
    if (inSafeBox(step) && !table.battlepass_award_free.empty())
        return 2 + table.battlepass_award_free.back().level;
    return 1 + std::max(0, step.AwardData.level);
}

std::optional<GuideTip> GuideTipOf(std::int32_t step, bool passActive) {
    switch (step) {
        case 1: return GuideTip{"puppypass_036", 2, {100, 0, 0}, {0, 500, 0}};
        case 2: return GuideTip{"puppypass_037", 0, {0, -100, 0}, {0, -500, 0}};
        // Step 3 has no tip once the pass is active, and a step outside 1 to 3 has none either, so
        // callers must handle an empty result.
        case 3:
            if (passActive) return std::nullopt;
            return GuideTip{"puppypass_038", 0, {0, -100, 0}, {0, 500, 0}};
        default: return std::nullopt;
    }
}

}  // namespace m3::events::battlepass

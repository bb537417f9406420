/*
 * Checks the battle pass rules that need no page: which rows the list has, how each row, the key
 * bar and the safe box look for a key count, which lines and marks are drawn, and which guide tip
 * belongs to a step. Every function gets its facts as arguments and returns a plain value, so a
 * small table built here is enough. `levelStep` and `boxStep` build the two kinds of progress that
 * the key bar and the centring take.
 */
#include "pages/events/battle_pass/BattlePassTrack.h"

#include <gtest/gtest.h>

#include <string>

namespace m3::events {
namespace battle_pass_track_test {

using namespace battlepass;

// Three levels of 10, 20 and 30 keys (totals 10, 30, 60); the safe box takes 5 keys per 100 gold
// up to 300 gold (three fills).
ActivityBattlePassAwardConfig table() {
    ActivityBattlePassAwardConfig t;
    std::int32_t total = 0;
    for (std::int32_t level = 0; level < 3; ++level) {
        ActivityBattlePassAwardConfigData free;
        free.level = level;
        free.count = 10 * (level + 1);
        total += free.count;
        free.count_total = total;
        free.award = "Gold=" + std::to_string(10 + level);
        // The paid entry starts as a copy, so both sides share level and key counts and differ
        // only in the award: level 1 gives 11 gold free and 101 paid.
        ActivityBattlePassAwardConfigData paid = free;
        paid.award = "Gold=" + std::to_string(100 + level);
        t.battlepass_award_free.push_back(free);
        t.battlepass_award_battlepass.push_back(paid);
    }
    t.final_award.cost_key = 5;
    t.final_award.get_gold = 100;
    t.final_award.max_gold = 300;
    t.final_award.max_time = 3;
    // The levels are 0 to 2, so 3 is the first number past them; box steps count their fills up
    // from it.
    t.final_award.FinalAwardStartLevel = 3;
    return t;
}

// `inside` is the number of keys already put into this level, out of the `count` it takes.
BattlePassAwardClaimDataAniItem levelStep(std::int32_t level, std::int32_t inside, std::int32_t count) {
    BattlePassAwardClaimDataAniItem step;
    step.AwardData.level = level;
    step.AwardData.count = count;
    step.EndCount = inside;
    step.TotalCount = count;
    return step;
}

// The level here is 3 plus the fills already made, and 5 matches the table's `cost_key`. The award
// type is what marks the step as a box step.
BattlePassAwardClaimDataAniItem boxStep(std::int32_t level, std::int32_t inside) {
    BattlePassAwardClaimDataAniItem step = levelStep(level, inside, 5);
    step.AwardData.award_type = "BattlePassGoldProgress";
    return step;
}

TEST(BattlePassTrackTest, TheListIsTheHeaderEachLevelPairAndTheSafeBoxWithTheirSizes) {
    const auto entries = TrackEntries(table());
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].Type, ESolBattlePassItemDataType::First);
    // The header takes entry 0, so level n sits at entry n + 1. That is also why the paid gold
    // reads 99 + i: entry 1 holds level 0 with 100.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].Type, ESolBattlePassItemDataType::Award);
        EXPECT_EQ(entries[i].Index, i);
        ASSERT_TRUE(entries[i].FreeAward && entries[i].PassAward);
        EXPECT_EQ(entries[i].FreeAward->level, i - 1);
        EXPECT_EQ(entries[i].PassAward->award, "Gold=" + std::to_string(99 + i));
    }
    EXPECT_EQ(entries[4].Type, ESolBattlePassItemDataType::Fimal);
    EXPECT_EQ(entries[4].Index, 4);
    EXPECT_TRUE(entries[4].FinalAward.has_value());
    EXPECT_EQ(EntrySize(ESolBattlePassItemDataType::First).y, 215.0f);
    EXPECT_EQ(EntrySize(ESolBattlePassItemDataType::Award).y, 362.0f);
    EXPECT_EQ(EntrySize(ESolBattlePassItemDataType::Fimal).y, 572.0f);
    // A value outside the enum gets height 0 rather than some other row's size.
    EXPECT_EQ(EntrySize(static_cast<ESolBattlePassItemDataType>(9)).y, 0.0f);
    // A free level without its paid twin is left out rather than drawn half.
    ActivityBattlePassAwardConfig lopsided = table();
    lopsided.battlepass_award_battlepass.pop_back();
    // The paid side of level 2 is gone, which leaves the header, two level pairs and the safe box.
    EXPECT_EQ(TrackEntries(lopsided).size(), 4u);
}

// The fields up to `firstJoin` are the row's state; those from `complete` on are the look expected
// for it.
struct RowCase {
    const char* name;
    std::int32_t level;
    std::int32_t count;
    bool freeClaimed, passClaimed, pass, firstJoin;
    bool complete, freeClaim, freeCheck, passClaim, passCheck, passLock, offer;
    float bar;
    const char* color;
};

TEST(BattlePassTrackTest, ALevelRowShowsItsClaimButtonsChecksAndLockByItsState) {
    // Reaching the exact total counts: 29 keys leave level 1 open and 30 complete it. A paid award
    // once claimed keeps its check after the pass is lost, but the lock comes back beside it.
    // Level 0 differs: it is complete even with 0 keys, carries the offer, and shows the paid
    // check as soon as the pass is held. In the joined intro its bar stays empty until the free
    // award is claimed, even with 10 keys.
    const RowCase cases[] = {
        // level 1 needs 30 keys in all
        {"below the level", 1, 29, false, false, true, false, false, false, false, false, false, false, false,
         0, kLevelOpen},
        {"exactly reached, free and pass open", 1, 30, false, false, true, false, true, true, false, true,
         false, false, false, 1, kLevelDone},
        {"reached without the pass", 1, 30, false, false, false, false, true, true, false, false, false, true,
         false, 1, kLevelDone},
        {"free claimed, paid locked", 1, 40, true, false, false, false, true, false, true, false, false, true,
         false, 1, kLevelDone},
        {"both claimed with the pass", 1, 40, true, true, true, false, true, false, true, false, true, false,
         false, 1, kLevelDone},
        {"paid claimed, pass since lost", 1, 40, true, true, false, false, true, false, true, false, true,
         true, false, 1, kLevelDone},
        {"level 0 without the pass", 0, 10, false, false, false, false, true, true, false, false, false, true,
         true, 1, kLevelDone},
        {"level 0 with the pass, keys short", 0, 0, false, false, true, false, true, false, false, false,
         true, false, true, 0, kLevelOpen},
        {"level 0 of the joined intro", 0, 10, false, false, false, true, true, false, false, false, false,
         true, true, 0, kLevelOpen},
        {"level 0 of the intro, claimed", 0, 10, true, false, false, true, true, false, true, false, false,
         true, true, 1, kLevelDone},
    };
    const ActivityBattlePassAwardConfig t = table();
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRowFacts f;
        f.Count = c.count;
        f.Free = t.battlepass_award_free[c.level];
        f.Pass = t.battlepass_award_battlepass[c.level];
        f.FreeClaimed = c.freeClaimed;
        f.PassClaimed = c.passClaimed;
        f.PassHeld = c.pass;
        f.FirstJoinMark = c.firstJoin;
        const LevelRowLook look = LookOfLevelRow(f);
        EXPECT_EQ(look.Complete, c.complete);
        EXPECT_EQ(look.FreeClaim, c.freeClaim);
        EXPECT_EQ(look.FreeCheck, c.freeCheck);
        EXPECT_EQ(look.PassClaim, c.passClaim);
        EXPECT_EQ(look.PassCheck, c.passCheck);
        EXPECT_EQ(look.PassLock, c.passLock);
        EXPECT_EQ(look.PassOffer, c.offer);
        EXPECT_EQ(look.Bar, c.bar);
        EXPECT_STREQ(look.LevelColor, c.color);
    }
}

TEST(BattlePassTrackTest, TheKeyBarShowsTheLevelTheGoldFillOrTheFinishedBox) {
    const ActivityBattlePassAwardConfig t = table();
    const KeyBar level = KeyBarOf(t, levelStep(1, 5, 20));
    EXPECT_EQ(level.Shows, KeyBar::Kind::Level);
    // On a level the number is the level itself; in the box phase below it is the gold of one
    // fill.
    EXPECT_EQ(level.Number, 1);
    EXPECT_EQ(level.Progress, "5/20");
    EXPECT_FLOAT_EQ(level.Value, 0.25f);
    const KeyBar gold = KeyBarOf(t, boxStep(4, 3));
    EXPECT_EQ(gold.Shows, KeyBar::Kind::Gold);
    EXPECT_EQ(gold.Number, 100);
    EXPECT_EQ(gold.Progress, "3/5");
    EXPECT_FLOAT_EQ(gold.Value, 0.6f);
    // Level 3 + 3 fills: the box is full.
    const KeyBar full = KeyBarOf(t, boxStep(6, 5));
    EXPECT_EQ(full.Shows, KeyBar::Kind::Full);
    // The full bar carries no text of its own; the kind tells the caller that the box is finished.
    EXPECT_TRUE(full.Progress.empty());
    EXPECT_EQ(full.Value, 1.0f);
}

TEST(BattlePassTrackTest, AZeroCountOrZeroMaxGoldDrawsAnEmptyBarWithoutDividing) {
    ActivityBattlePassAwardConfig t = table();
    const KeyBar level = KeyBarOf(t, levelStep(1, 0, 0));
    EXPECT_EQ(level.Value, 0.0f);
    EXPECT_EQ(level.Progress, "0/0");
    t.final_award.cost_key = 0;
    EXPECT_EQ(KeyBarOf(t, boxStep(3, 0)).Value, 0.0f);
    // A fresh table brings `cost_key` back, so `max_gold` is the only zero in what follows.
    t = table();
    t.final_award.max_gold = 0;
    const FinalRowLook box = LookOfFinalRow(t, 100);
    // The slider still appears, because 100 keys are past the track's 60; only its amounts are
    // zero.
    EXPECT_TRUE(box.Slider);
    EXPECT_EQ(box.Gold, 0);
    EXPECT_EQ(box.Bar, 0.0f);
    EXPECT_EQ(box.Progress, "0/0");
    EXPECT_EQ(SafeBoxFill(t, 100), 0.0f);
}

TEST(BattlePassTrackTest, TheSafeBoxRowRisesAtTheTracksEndAndFillsToFull) {
    const ActivityBattlePassAwardConfig t = table();
    // The track ends at 60 keys and a fill costs 5, so 64 pays nothing yet, 65 is one fill of 100
    // gold and 75 is the third and last. The bar for one fill is 0.95 * 100 / 300 + 0.05, about
    // 0.367, while at 0 gold it is 0 without the added 0.05. Keys beyond the last fill change
    // nothing.
    struct Case {
        std::int32_t count;
        bool slider;
        std::int32_t gold;
        float bar;
        const char* progress;
        float y;
    } cases[] = {
        {59, false, 0, 0.0f, "", 0.0f},       // the last level not reached
        {60, true, 0, 0.0f, "0/300", 38.0f},  // extra 0
        {64, true, 0, 0.0f, "0/300", 38.0f},  // a fill not yet whole
        {65, true, 100, 0.95f / 3 + 0.05f, "100/300", 38.0f},
        {75, true, 300, 1.0f, "300/300", 38.0f},         // full
        {1'000'000, true, 300, 1.0f, "300/300", 38.0f},  // far past full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const FinalRowLook look = LookOfFinalRow(t, c.count);
        EXPECT_EQ(look.Slider, c.slider);
        EXPECT_EQ(look.Gold, c.gold);
        EXPECT_FLOAT_EQ(look.Bar, c.bar);
        EXPECT_EQ(look.Progress, c.progress);
        EXPECT_EQ(look.AwardY, c.y);
    }
    // 70 keys are two whole fills, so 0.95 * 2 / 3, about 0.633. Unlike the row's bar, this value
    // has no 0.05 added.
    EXPECT_FLOAT_EQ(SafeBoxFill(t, 70), 0.95f * 2 / 3);
    EXPECT_EQ(SafeBoxFill(t, 20), 0.0f);
}

TEST(BattlePassTrackTest, TheLineJoinsTheCurrentLevelToTheNextAndTheSelectionMarksIt) {
    // Normally the line is drawn on the current level and the one after it, and the mark on the
    // current one alone. With the guide on, the marks move one level back: at current level 1,
    // level 0 is selected and levels 0 and 1 carry the line. A current level of 3 equals the level
    // count passed in, so no level row is marked.
    struct Case {
        std::int32_t level, current;
        bool guide, line, select;
    } cases[] = {
        {1, 1, false, true, true},   {2, 1, false, true, false},  {3, 1, false, false, false},
        {0, 1, false, false, false}, {0, 1, true, true, true},    {2, 1, true, false, false},
        {1, 1, true, true, false},   {1, 3, false, false, false},  // safe-box phase: no marks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " at " + std::to_string(c.current) +
                     (c.guide ? " guide" : ""));
        const LineAndSelect marks = LevelLine(c.level, c.current, 3, c.guide);
        EXPECT_EQ(marks.Line, c.line);
        EXPECT_EQ(marks.Select, c.select);
    }
    EXPECT_FALSE(FinalLine(1, 3));
    // Level 2 is the last level, so the row after it is the safe box and the line reaches it from
    // here on.
    EXPECT_TRUE(FinalLine(2, 3));
    EXPECT_TRUE(FinalLine(5, 3));
}

TEST(BattlePassTrackTest, ThePageCentresOnTheCurrentLevelRowOrTheSafeBoxRow) {
    const ActivityBattlePassAwardConfig t = table();
    EXPECT_EQ(CurrentEntry(t, levelStep(0, 0, 10)), 1);
    EXPECT_EQ(CurrentEntry(t, levelStep(2, 3, 30)), 3);
    // The safe box is a single row, so the fills counted in level 5 do not move the entry.
    EXPECT_EQ(CurrentEntry(t, boxStep(5, 1)), 4);
}

TEST(BattlePassTrackTest, TheGuideHasThreeTipsAndTheThirdIsSkippedWithThePass) {
    // A null key stands for a step with no tip: any step outside 1 to 3, and step 3 once the pass
    // is held.
    struct Case {
        std::int32_t step;
        bool pass;
        const char* key;
        std::int32_t arrow;
        float dialogY;
    } cases[] = {
        {1, false, "puppypass_036", 2, 500}, {2, false, "puppypass_037", 0, -500},
        {3, false, "puppypass_038", 0, 500}, {3, true, nullptr, 0, 0},
        {0, false, nullptr, 0, 0},           {-1, false, nullptr, 0, 0},
        {4, false, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const auto tip = GuideTipOf(c.step, c.pass);
        ASSERT_EQ(tip.has_value(), c.key != nullptr);
        // A case without a tip has been fully checked by now, and reading an empty optional would
        // be undefined.
        if (!tip) continue;
        EXPECT_STREQ(tip->Key, c.key);
        EXPECT_EQ(tip->ArrowDir, c.arrow);
        EXPECT_EQ(tip->DialogPos.y, c.dialogY);
    }
    EXPECT_EQ(GuideTipOf(1, false)->ArrowPos.x, 100.0f);
    EXPECT_EQ(GuideTipOf(2, false)->ArrowPos.y, -100.0f);
}

}  // namespace battle_pass_track_test
}  // namespace m3::events

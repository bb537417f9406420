/*
 * Stands in for three battle interfaces with one object that turns calls into short text lines, so
 * a test can compare a whole sequence of calls as strings. Where a line is too brief, the full
 * start or end record is kept beside it. Pages don't close by themselves: OpenPage stores the
 * callback, and the battle waits until the test calls closePages.
 */
#pragma once

// Recording fakes of the battle's services, all writing into one journal, in the order the
// battle calls them.

#include "battle/BattleEventHooks.h"
#include "battle/BattlePages.h"
#include "battle/BattleRecords.h"

#include "core/storage/BattleKeys.h"

#include <functional>
#include <string>
#include <vector>

namespace m3::test {

struct RecordingServices : BattlePages, BattleEventHooks, BattleRecords {
    using Log = std::vector<std::string>;
    // The journal is held by reference and must outlive this object. In the initializer the outer
    // name is the member and the inner one the parameter.
    explicit RecordingServices(Log& journal) : journal(journal) {}

    void OpenPage(std::string_view pageName, const std::vector<std::int32_t>& args,
                  std::function<void()> onClosed) override {
        // Page "Win" with arguments 3 and 1 gives "open Win 3 1".
        std::string line = "open " + std::string(pageName);
        for (std::int32_t arg : args) line += " " + std::to_string(arg);
        journal.push_back(line);
        // Empty callbacks are left out, because calling an empty std::function in closePages would
        // throw.
        if (onClosed) closers.push_back(std::move(onClosed));
    }
    void ReturnToPage(std::string_view pageName) override {
        journal.push_back("return " + std::string(pageName));
    }
    void BlockInput(bool blocked) override { journal.push_back(blocked ? "block" : "unblock"); }
    // A settable answer that leaves no line in the journal.
    std::int32_t HighestUnlockedLevel() const override { return highest; }
    void IntoBattle(const EnterBattleData& data, bool scoring, std::int32_t multiplier) override {
        journal.push_back("into " + std::to_string(data.LevelId) + " scoring=" + (scoring ? "1" : "0") +
                          " x" + std::to_string(multiplier));
    }
    // As the activity engine's victory entry does: the win streak first, when its event is on.
    void OnFirstWin(const EnterBattleData& data, std::int32_t count, bool balloonDog) override {
        // Raises the stored streak, not just a field here, and does so before the journal line.
        // With winStreakOn off only the line is written.
        if (winStreakOn)
            BattleKeys::SetContinuousVictoryTimes(BattleKeys::GetContinuousVictoryTimes() + 1, true);
        journal.push_back("first win " + std::to_string(data.LevelId) + " x" + std::to_string(count) +
                          (balloonDog ? " dog" : ""));
    }
    void RecordLevelStart(const LevelStartRecord& r) override {
        journal.push_back("start " + std::to_string(r.levelId));
        starts.push_back(r);
    }
    void RecordReborn(std::int32_t levelId, std::int32_t type, std::int32_t addStep) override {
        journal.push_back("reborn " + std::to_string(levelId) + " " + std::to_string(type) + " +" +
                          std::to_string(addStep));
    }
    void RecordLevelEnd(const LevelEndRecord& r) override {
        // Level 12 with end type 1, three stars and 4000 points on a first victory reads "end 12 1
        // star=3 score=4000 first".
        journal.push_back("end " + std::to_string(r.levelId) + " " + std::to_string(r.endType) +
                          " star=" + std::to_string(r.star) + " score=" + std::to_string(r.score) +
                          (r.isFirstVictory ? " first" : ""));
        ends.push_back(r);
    }
    void RecordOneStarError(std::int32_t levelId, std::int32_t oneStar, std::int32_t score) override {
        journal.push_back("one star error " + std::to_string(levelId) + " " + std::to_string(oneStar) + " " +
                          std::to_string(score));
    }
    void RecordPropUse(std::int32_t levelId, const std::string& propId, std::int32_t remain,
                       std::int32_t count) override {
        journal.push_back("prop " + std::to_string(levelId) + " " + propId +
                          " left=" + std::to_string(remain) + " x" + std::to_string(count));
    }
    // Closes the pages opened so far, oldest first.
    void closePages() {
        std::vector<std::function<void()>> now;
        // The list is emptied before the callbacks run. One that opens another page then adds to
        // closers without disturbing this loop, and the new page waits for the next call.
        now.swap(closers);
        for (auto& close : now) close();
    }

    Log& journal;
    std::int32_t highest = 1;
    bool winStreakOn = false;
    std::vector<std::function<void()>> closers;
    std::vector<LevelStartRecord> starts;
    std::vector<LevelEndRecord> ends;
};

}  // namespace m3::test

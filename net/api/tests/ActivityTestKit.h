/*
 * Sets up the world in which the event tests run: fakes that only record, builders that return
 * event elements as JSON, and a fixture that connects the wrapper to them. The wrapper reads the
 * time from the fixture's now, while the countdowns use the runner's virtual clock, and elapse
 * moves both by the same amount. Results of worker threads arrive only while frames run, so a test
 * calls settle after a save or a cached load and before it looks at the outcome.
 */
#pragma once

// A started headless game with the player data, the server client's event engine, its
// countdowns on the virtual clock, a settable server time, and recording fakes of the host, the
// reminders and the messages the events send. Elements of the event list are built here.

#include "data/UserDataManager.h"
#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"

#include "core/app/Loom.h"
#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"
#include "core/tests/AppTestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace m3::test {

struct RecordingHost : ActivityHost {
    std::vector<std::string> calls;
    std::vector<std::string> apk;  // handed-over package addresses
    void CheckExpiredBattlePassGift() override { calls.push_back("CheckExpiredBattlePassGift"); }
    void CheckBattlePassGift() override { calls.push_back("CheckBattlePassGift"); }
    // Keeps the address as read at the moment of the call, not the record itself.
    void SetApkDwonloadInfo(const Activity_NewVersion& record) override {
        apk.push_back(record.GetUpdateVersionUrl());
    }
    // Compares character by character, not number by number, so "1.10" sorts below "1.9". Versions
    // used in tests need parts of equal width to sort by number.
    int CompareVersionStr(std::string_view a, std::string_view b) override {
        return a == b ? 0 : (a > b ? 1 : -1);
    }
    // The key stays visible in the result, so a test can tell which text was asked for.
    std::string GetLocalizeValue(const std::string& key) override { return "text of " + key; }
    bool newPieces = false;
    bool IsUseNewPieces() override { return newPieces; }
};

struct Reminder {
    std::int32_t id;
    std::string title;
    std::string text;
    std::int64_t fireTime;
};

struct RecordingReminders : LocalNotificationScheduler {
    std::vector<Reminder> scheduled;
    // Appends in call order and replaces nothing: two calls with one id leave two reminders.
    void Schedule(std::int32_t id, const std::string& title, const std::string& text,
                  std::int64_t fireTime) override {
        scheduled.push_back({id, title, text, fireTime});
    }
};

// 2024-01-03, a Wednesday, 08:00 UTC.
inline constexpr std::int64_t kWednesday8 = 1704240000 + 8 * 3600;
// In seconds, the unit of kWednesday8 and of the start and end times built below.
inline constexpr std::int64_t kDay = 86400;

inline Json eventElement(int id, int cycling, std::int64_t start, std::int64_t end) {
    return {{"event_id", id}, {"cycling", cycling}, {"start_ts", start}, {"end_ts", end}, {"limit_level", 0}};
}

// A battle pass with these step key counts (levels 0, 1, ... on both tracks) and gold stretch.
inline Json battlePassElement(int cycling, std::int64_t start, std::int64_t end, std::vector<int> counts,
                              int costKey, int getGold, int maxGold) {
    Json free = Json::array();
    Json paid = Json::array();
    // Both tracks get the same counts and differ only in the award. With counts {0, 10, 10}, level
    // 2 needs 10 and gives Gold=3 on the free track and Prop_1=3 on the paid one.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        free.push_back({{"level", int(i)}, {"count", counts[i]}, {"award", "Gold=" + std::to_string(i + 1)}});
        paid.push_back(
            {{"level", int(i)}, {"count", counts[i]}, {"award", "Prop_1=" + std::to_string(i + 1)}});
    }
    Json element = eventElement(28, cycling, start, end);
    element["battlepass_config"] = {
        {"battlepass_award_free", free},
        {"battlepass_award_battlepass", paid},
        {"final_award", {{"cost_key", costKey}, {"get_gold", getGold}, {"max_gold", maxGold}}},
        {"price", 4.99}};
    return element;
}

inline Json collectionElement(int id, int cycling, std::int64_t start, std::int64_t end,
                              std::vector<int> needs) {
    // level counts from 1 and index from 0. With needs {5, 8}, the second target has level 2,
    // index 1, count 8 and award Gold=20.
    Json targets = Json::array();
    for (std::size_t i = 0; i < needs.size(); ++i)
        targets.push_back({{"collection_count", needs[i]},
                           {"level", int(i) + 1},
                           {"index", int(i)},
                           {"award", "Gold=" + std::to_string(10 * (i + 1))}});
    Json element = eventElement(id, cycling, start, end);
    element["collection_config"] = {{"collection_targets", targets}};
    return element;
}

inline Json streakElement(int cycling, std::int64_t start, std::int64_t end, std::vector<std::string> buff) {
    Json element = eventElement(1, cycling, start, end);
    element["buff"] = buff;
    return element;
}

class ActivityTest : public ::testing::Test {
protected:
    ActivityTest() {
        kit.startGame();
        plat::Node& root = kit.scene().createRoot("Server");
        player = &root.addComponent<UserDataManager>();
        // Set ahead of LoadUserData, so the start values are in place when the load runs.
        player->SetDefaultsProvider([] {
            NewPlayerDefaults d;
            d.initGold = "100";
            d.maxEnergy = "5";
            d.defaultName = "Player";
            d.initProps = std::vector<Award>{};
            d.heads = {{"h_1", 1, ""}};
            return d;
        });
        player->LoadUserData();
        player->GetUserData().MaxPassLevelId = 20;
        wrapper = &root.addComponent<HttpWrapper>();
        // Held in an optional because it is built here, once the game has started, from the kit's
        // clock and preferences.
        countdowns.emplace(kit.runner.clock(), kit.platform().prefs());
        wrapper->SetCountdowns(&*countdowns);
        wrapper->SetActivityHost(&host);
        wrapper->SetNotificationScheduler(&reminders);
        // Reads now through this on each call, so a test changes the server time just by assigning
        // the field.
        wrapper->SetActivityClock([this] { return now; });
        frames(2);
    }
    // Listeners hold references into heard. This body runs before the members are destroyed, so
    // they are gone before their buckets.
    ~ActivityTest() override { MessageDispatcher::Reset(); }

    void frames(int count, double seconds = 1.0 / 60) { kit.runner.advance(count, seconds); }
    // Frames until the workers' items have come back to the main thread.
    void settle() {
        // Bounded, so a stuck worker cannot hang the run: 4000 rounds with 500 microseconds of
        // sleep each come to at least 2 seconds, after which the loop ends without an error.
        for (int i = 0; i < 4000; ++i) {
            frames(1);
            const Loom* loom = Loom::Instance();
            if (loom == nullptr || (loom->RunningCount() == 0 && loom->QueuedCount() == 0)) break;
            // A real sleep, since the workers run on real threads that the virtual clock does not
            // drive.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // One more frame for items that came back just as the counts reached zero.
        frames(1);
    }
    // The countdowns run for these seconds of device time.
    void elapse(std::int64_t seconds) {
        // Clock and now move together before the timer is handled, so both tell the same time in
        // its callbacks. The timer is handled once for the whole span, not once per second.
        kit.runner.clock().advance(static_cast<double>(seconds));
        now += seconds;
        countdowns->HandleTimer();
    }
    // Goes through ReadList as raw JSON would; pass false for fromServer to act as the stored
    // copy.
    void install(const Json& list, bool fromServer = true) {
        wrapper->LoadActivityList(ActivityDataConverter::ReadList(list), fromServer);
    }
    std::vector<std::string>& listen(const std::string& name) {
        // Map references stay valid while other names are added, so the returned bucket can be
        // kept. Clearing heard ends that: reset the dispatcher first, then call listen again.
        auto& bucket = heard[name];
        MessageDispatcher::AddListener(
            name,
            MessageHandler::Keyed(this, name, [&bucket, name](const IMessage&) { bucket.push_back(name); }));
        return bucket;
    }
    // "(none)" means nothing is stored, which differs from a stored empty text.
    std::string stored() const { return MemoryHelper::GetActivityInfo().value_or("(none)"); }

    // Declared first and so destroyed last, after the countdowns that use its clock and
    // preferences.
    AppTestKit kit;
    UserDataManager* player = nullptr;
    HttpWrapper* wrapper = nullptr;
    std::optional<CustomTimer> countdowns;
    RecordingHost host;
    RecordingReminders reminders;
    std::int64_t now = kWednesday8;
    std::map<std::string, std::vector<std::string>> heard;
};

}  // namespace m3::test

#pragma once

// A running headless game for the key-value store's tests: settings and credentials in a
// persistent folder, the log captured, a game configuration of the chosen server type, and
// event records the test sets. Everything process-wide is put back at the end.

#include "core/app/AppPlatform.h"
#include "core/app/Loom.h"
#include "core/config/GameConfig.h"
#include "core/json/JsonMember.h"
#include "core/storage/ActivityCycleRecords.h"
#include "core/storage/MemoryHelper.h"
#include "core/tests/LogCapture.h"
#include "core/tests/TempFolder.h"

#include "platform/HeadlessRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>

namespace m3::test {

// Small records for the JSON-valued keys.
struct RankRecord {
    std::int32_t Score = 0;
    std::string Name;
    static auto JsonMembers() {
        return std::tuple{jsonMember("Score", &RankRecord::Score), jsonMember("Name", &RankRecord::Name)};
    }
    friend bool operator==(const RankRecord&, const RankRecord&) = default;
};

class StoreTest : public ::testing::Test {
protected:
    StoreTest() : runner(options(data)), playing(runner.platform()) {
        useServer("debug");
        ActivityCycleRecords::SetLookup([this](EActivityType type) -> std::optional<UserActivityCycle> {
            const auto it = records.find(type);
            if (it == records.end()) return std::nullopt;
            return it->second;
        });
    }
    ~StoreTest() override {
        GameConfig::ResetCurrent();
        ActivityCycleRecords::SetLookup({});
        MemoryHelper::ResetAudioConfigs();
    }

    static plat::PlatformOptions options(const TempFolder& folder) {
        plat::PlatformOptions o = plat::HeadlessRunner::testOptions();
        o.persistentDataPath = folder.path();
        return o;
    }

    void useServer(const std::string& name) {
        GameConfig::ResetCurrent();
        ASSERT_TRUE(GameConfig::LoadCurrent(R"({"ServerType": ")" + name + R"("})", "test").ok());
    }

    plat::Prefs& prefs() { return runner.platform().prefs(); }

    // Lets every worker item end and the main thread take their results.
    void settle() {
        Loom* loom = Loom::Instance();
        for (int frame = 0; frame < 3; ++frame) {
            while (loom && loom->RunningCount() > 0) std::this_thread::yield();
            runner.advance(1);
        }
    }

    // Every key the settings hold.
    std::set<std::string> storedKeys() {
        std::set<std::string> keys;
        const nlohmann::json root = nlohmann::json::parse(prefs().serialize());
        for (const char* section : {"strings", "ints", "floats"}) {
            for (const auto& [key, value] : root[section].items()) keys.insert(key);
        }
        return keys;
    }

    // Every line the log received, joined.
    std::string allLogText() const {
        std::string all;
        for (const auto& line : log.lines()) all += line.text + "\n";
        return all;
    }

    LogCapture log;
    TempFolder data;
    plat::HeadlessRunner runner;
    AppPlatform::Scope playing;
    std::map<EActivityType, UserActivityCycle> records;
};

}  // namespace m3::test

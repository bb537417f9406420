// The event list's install on the main thread: a 30-event list (the battle pass, a collection,
// the win streak, the new-version notice and 26 room events with 50-member rooms) handed to every
// event module, then its stored copy handed to a worker (each record copied). The list is read
// from JSON beforehand, as a worker reads it in the game; the copy's writing on the worker is not
// timed.

#include "data/UserDataManager.h"
#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"

#include "core/CoreTypes.h"
#include "core/app/AppPlatform.h"
#include "core/app/GameManager.h"
#include "core/app/Loom.h"
#include "core/app/MessageDispatcher.h"
#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace m3 {
namespace {

// Shared by the event windows and the wrapper's activity clock, so whenever the bench runs each
// event began a day ago and has six days left.
constexpr std::int64_t kNow = 1704268800;

Json room(int event) {
    Json members = Json::array();
    // User ids do not repeat between rooms: each room has a block of 100 and uses 50 of it, so
    // room 3 holds u-300 to u-349. Scores fall by 7 from 1000 to 657, which keeps them in step
    // with the rising rank.
    for (int i = 0; i < 50; ++i)
        members.push_back({{"user_id", "u-" + std::to_string(event * 100 + i)},
                           {"name", "Player " + std::to_string(i)},
                           {"head", "h_" + std::to_string(i % 9)},
                           {"score", 1000 - i * 7},
                           {"rank", i + 1},
                           {"award", "Gold=" + std::to_string(100 - i) + "+Prop_1=1"}});
    return {{"room_id", "room-" + std::to_string(event)}, {"members", members}};
}

Json eventList() {
    // The fields common to all events; left_time has to equal end_ts minus kNow, here six days in
    // seconds.
    const auto base = [](int id) {
        return Json{{"event_id", id},           {"cycling", 3},
                    {"start_ts", kNow - 86400}, {"end_ts", kNow + 86400 * 6},
                    {"limit_level", 0},         {"left_time", 86400 * 6}};
    };
    Json list = Json::array();
    Json pass = base(28);
    Json free = Json::array();
    // Level 0 costs nothing and the other 29 cost 10 each. The same 30 rows serve as both the free
    // and the paid track below.
    for (int level = 0; level < 30; ++level)
        free.push_back({{"level", level}, {"count", level == 0 ? 0 : 10}, {"award", "Gold=20"}});
    pass["battlepass_config"] = {{"battlepass_award_free", free},
                                 {"battlepass_award_battlepass", free},
                                 {"final_award", {{"cost_key", 10}, {"get_gold", 50}, {"max_gold", 500}}}};
    list.push_back(pass);
    Json fish = base(38);
    fish["collection_config"] = {
        {"collection_targets", Json::array({{{"collection_count", 5}}, {{"collection_count", 10}}})}};
    list.push_back(fish);
    Json streak = base(1);
    streak["buff"] = {"Prop_1=1", "Prop_1=1+Prop_3=1", "Prop_1=1+Prop_3=1+Prop_fly=1"};
    list.push_back(streak);
    Json version = base(44);
    version["config"] = {{"max_version", "1.0.0"}, {"url", ""}};
    list.push_back(version);
    const int rooms[] = {26, 34, 40, 45, 46};
    // Five ids are cycled over 26 events, so ids repeat: 26 comes six times (i = 0, 5, ... 25) and
    // the others five times each. The rooms still differ, being built from i. With the four events
    // above this makes 30.
    for (int i = 0; i < 26; ++i) {
        Json event = base(rooms[i % 5]);
        event["room_data"] = room(i);
        list.push_back(event);
    }
    return list;
}

namespace fs = std::filesystem;

// A started headless game in a folder of its own.
struct EventGame {
    EventGame() : runner(options()) {
        std::ifstream config(std::string(M3_SOURCE_DIR) + "/assets/config/gameconfig.json", std::ios::binary);
        fs::create_directories(shipped / "config");
        // The temporary stream closes at the end of this statement, so the config is wholly on
        // disk before PathTool is pointed at the folder and GameManager is created.
        std::ofstream(shipped / "config/gameconfig.json", std::ios::binary)
            << std::string(std::istreambuf_iterator<char>(config), {});
        (void)PathTool::Init(data.string(), shipped.string());
        registerCoreTypes(runner.platform().types());
        plat::Scene& scene = runner.platform().scenes().activeScene();
        plat::Node& canvas = scene.createRoot("RootCanvas");
        canvas.addComponent<plat::RectTransform>();
        canvas.addComponent<plat::Canvas>();
        scene.createRoot("GameManager").addComponent<GameManager>();
        runner.advance(2);
        LogUtil::SetLogLevelQuiet(E_LogLevel::Error);  // the modules' info lines are not timed
    }
    // The path and log settings are reached through static calls and outlive this object, so they
    // are reset here for whatever benchmark runs next in the process.
    ~EventGame() {
        PathTool::Reset();
        LogUtil::Reset();
        fs::remove_all(root);
    }
    plat::PlatformOptions options() {
        // mkdtemp writes the folder's final name over the X's, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/m3-bench-XXXXXX";
        root = ::mkdtemp(pattern);
        data = root / "data";
        shipped = root / "shipped";
        fs::create_directories(data);
        fs::create_directories(shipped);
        plat::PlatformOptions o = plat::HeadlessRunner::testOptions();
        o.persistentDataPath = data;
        o.streamingAssetsPath = shipped;
        return o;
    }

    // Declaration order matters: options() runs while runner is being initialised and assigns
    // these three paths, so they must be constructed before it. The scope comes last because it
    // refers to runner, and is therefore destroyed first.
    fs::path root, data, shipped;
    plat::HeadlessRunner runner;
    AppPlatform::Scope playing{runner.platform()};
};

void BM_ActivityListInstall(benchmark::State& state) {
    EventGame kit;
    plat::Node& root = kit.runner.platform().scenes().activeScene().createRoot("Server");
    auto& player = root.addComponent<UserDataManager>();
    // The data folder starts empty, so the defaults are supplied before LoadUserData is called.
    player.SetDefaultsProvider([] {
        NewPlayerDefaults d;
        d.initGold = "100";
        d.maxEnergy = "5";
        d.defaultName = "Player";
        d.initProps = std::vector<Award>{};
        d.heads = {{"h_1", 1, ""}};
        return d;
    });
    player.LoadUserData();
    auto& wrapper = root.addComponent<HttpWrapper>();
    CustomTimer countdowns(kit.runner.clock(), kit.runner.platform().prefs());
    wrapper.SetCountdowns(&countdowns);
    wrapper.SetActivityClock([] { return kNow; });
    kit.runner.advance(2);
    const ActivityInfoList list = ActivityDataConverter::ReadList(eventList());
    // Runs frames until Loom has no job running or queued, so one iteration's worker does not
    // compete with the next one's timing. The sleep gives the worker real time between frames; the
    // bound of 100000 passes, at least 5 seconds of sleeping, keeps a stuck job from hanging the
    // bench.
    const auto settle = [&kit] {
        for (int i = 0; i < 100000; ++i) {
            kit.runner.advance(1);
            const Loom* loom = Loom::Instance();
            if (loom == nullptr || (loom->RunningCount() == 0 && loom->QueuedCount() == 0)) break;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    };
    for (auto _ : state) {
        wrapper.LoadActivityList(list, true);
        wrapper.SaveActivity();
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    // Counts the records ReadList returned, not the JSON entries, so an event lost in conversion
    // would show as fewer than 30.
    state.counters["events"] = static_cast<double>(list.size());
    // Called while the game and its components are still alive, since the locals above are
    // destroyed only after it.
    MessageDispatcher::Reset();
}
BENCHMARK(BM_ActivityListInstall)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace m3

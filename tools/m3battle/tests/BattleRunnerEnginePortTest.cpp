#include "tools/m3battle/BattleRunner.h"

#include "battle/views/elements/ElementEnginePort.h"

#include "engine/director/GameDirector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace m3battle {
namespace battle_runner_engine_port_test {

// A port call of the element views, with the frame it came in.
struct PortCall {
    std::int64_t frame = 0;
    std::uint64_t id = 0;
    bool drill = false;  // else a curtain's
    bool operator==(const PortCall&) const = default;
};

void tellEngine(const PortCall& call) {
    if (call.drill)
        m3::GameDirector::getInstance().drillStartStrike(call.id);
    else
        m3::GameDirector::getInstance().completeCurtainDestroy(call.id);
}

// Tells the engine, as the default port does, and keeps each call with its frame.
struct RecordingPort : m3::ElementEnginePort {
    void completeCurtainDestroy(std::uint64_t curtainId) override { keep({frame, curtainId, false}); }
    void drillStartStrike(std::uint64_t drillId) override { keep({frame, drillId, true}); }
    void keep(const PortCall& call) {
        calls.push_back(call);
        tellEngine(call);
    }
    std::int64_t frame = 0;
    std::vector<PortCall> calls;
};

// Keeps the views from the engine: what they ask is dropped; the engine hears only the calls given
// to it, at the start of their frames.
struct ReplayingPort : m3::ElementEnginePort {
    void completeCurtainDestroy(std::uint64_t curtainId) override { dropped.push_back(curtainId); }
    void drillStartStrike(std::uint64_t drillId) override { dropped.push_back(drillId); }
    void frame(std::int64_t now) {
        for (; next < script.size() && script[next].frame <= now; ++next) tellEngine(script[next]);
    }
    std::vector<PortCall> script;
    std::size_t next = 0;
    std::vector<std::uint64_t> dropped;
};

struct PortRun {
    BattleOutcome outcome;
    std::string engineTrace;
};

template <class Port, class OnFrame>
PortRun play(const std::string& level, Port& port, OnFrame onFrame) {
    m3::Result<BattleOptions> parsed = BattleRunner::parseArguments(
        {std::string(M3_SOURCE_DIR) + "/assets/levels/" + level, "--player", "first", "--seed", "1"});
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? std::string() : parsed.error());
    BattleOptions options = parsed.ok() ? parsed.value() : BattleOptions{};
    options.onReady = [&port] { m3::ElementEnginePort::Install(&port); };
    options.onFrame = onFrame;
    std::ostringstream engine;
    PortRun run{BattleRunner::play(options, nullptr, &engine), {}};
    m3::ElementEnginePort::Install(nullptr);
    run.engineTrace = engine.str();
    return run;
}

class EnginePortTest : public testing::TestWithParam<const char*> {};

// The views change the engine only through their port: a run whose views are cut off from the
// engine, with their recorded calls replayed at their frames, gives the engine trace of the run
// with the views connected, byte for byte.
TEST_P(EnginePortTest, ReplayedPortCallsGiveTheSameEngineTrace) {
    RecordingPort recording;
    const PortRun live = play(GetParam(), recording, [&recording](std::int64_t f) { recording.frame = f; });
    ASSERT_EQ(live.outcome.exitCode, BattleRunner::kExitDone) << live.outcome.error;
    ASSERT_FALSE(recording.calls.empty()) << "the level's curtains open or its drills leave";

    ReplayingPort replaying;
    replaying.script = recording.calls;
    const PortRun replayed =
        play(GetParam(), replaying, [&replaying](std::int64_t f) { replaying.frame(f); });
    ASSERT_EQ(replayed.outcome.exitCode, BattleRunner::kExitDone) << replayed.outcome.error;
    EXPECT_EQ(replaying.next, recording.calls.size());
    EXPECT_EQ(replaying.dropped.size(), recording.calls.size()) << "the views asked the same";
    EXPECT_TRUE(replayed.engineTrace == live.engineTrace) << "the engine traces differ";
    EXPECT_EQ(replayed.outcome.report, live.outcome.report);
}

INSTANTIATE_TEST_SUITE_P(Levels, EnginePortTest,
                         testing::Values("elem_curtain_colours.json", "elem_curtain_wide.json",
                                         "elem_drill.json"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name(info.param);
                             name.resize(name.size() - 5);  // ".json"
                             return name;
                         });

}  // namespace battle_runner_engine_port_test
}  // namespace m3battle

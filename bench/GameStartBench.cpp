// The game's start against the development server in this process: from the game object's
// making, over the launcher's router and update check (answered by the server), to the first
// page a new player sees (the privacy terms), in the game's window (under Xvfb here), on the
// build's packed data. Wall time; the server's certificate and store are made once before
// timing; a fresh data folder each run.

#include "app/GameApp.h"
#include "tools/m3server/GameServer.h"

#include "ui/framework/WindowHandler.h"

#include "platform/Platform.h"
#include "platform/base/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kFrameLimit = 3000;

void BM_GameStartToFirstPageWithTheUpdateCheckAnswered(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under Xvfb");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("m3_bench_start_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    m3::GameServerOptions serverOptions;
    serverOptions.DataDir = dir / "server";
    serverOptions.RecordRequests = true;  // the check's answer is read from the server's record
    auto server = m3::GameServer::Open(serverOptions);
    if (!server || !server.value()->Start()) {
        state.SkipWithError("the server does not start");
        return;
    }
    std::int64_t framesRun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        m3::app::GameOptions options;
        // The window's way, on the system clock and paced at 60 frames a second (a headless run's
        // virtual clock would spend the check's time limit in a few hundred unpaced frames).
        options.headless = false;
        options.data = dir / "data";
        options.shipped = M3_PACKED_DIR;
        options.tables = M3_TABLE_DIR;
        options.router = server.value()->RouterUrl();
        options.caFile = server.value()->CaFile();
        options.frames = kFrameLimit;
        options.seed = 7;
        bool shown = false;
        bool answered = false;
        bool quiet = false;
        server.value()->ClearRequests();
        state.ResumeTiming();
        m3::app::GameApp app(options);
        const int code = app.run([&](m3::plat::Platform& platform, std::int64_t) {
            if (!quiet) {
                platform.log().setEcho(false);
                quiet = true;
            }
            const m3::ui::WindowHandler* windows = m3::ui::WindowHandler::Current();
            if (shown || windows == nullptr || windows->GetWindow("Page_Privacy") == nullptr) return;
            shown = true;
            // The launcher logs before the game's log exists: the server tells whether it answered.
            for (const m3::GameServerRequest& request : server.value()->Requests())
                answered = answered || (request.Id == "hot_update_check" && request.HttpStatus == 200);
            platform.app().quit();
        });
        state.PauseTiming();
        framesRun += app.framesRun();
        if (code != m3::app::kExitDone || !shown || !answered) {
            state.SkipWithError(shown ? "the first page came before the update check's answer"
                                      : "no first page");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(framesRun), benchmark::Counter::kAvgIterations);
    server.value()->Stop();
    fs::remove_all(dir);
}
BENCHMARK(BM_GameStartToFirstPageWithTheUpdateCheckAnswered)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

#pragma once

// A headless game for the application object's tests: a runner with a persistent and a shipped
// folder (the shipped game configuration copied in), the core types registered, and clean
// process-wide services before and after.

#include "core/CoreTypes.h"
#include "core/app/GameManager.h"
#include "core/config/GameConfig.h"
#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"
#include "core/log/StopwatchHelper.h"
#include "core/tests/TempFolder.h"

#include "platform/HeadlessRunner.h"
#include "platform/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace m3::test {

// The shipped game configuration with no time server: a test game asks nothing off this machine
// (a test that wants one points the query at a loopback server).
inline std::string shippedGameConfig() {
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/config/gameconfig.json", std::ios::binary);
    nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
    if (config.is_object()) config["NtpServer"] = "";
    return config.dump(2);
}

inline void resetCoreServices() {
    GameConfig::ResetCurrent();
    PathTool::Reset();
    StopwatchHelper::Reset();
    LogUtil::Reset();
}

class AppTestKit {
public:
    explicit AppTestKit(bool withShippedFolder = true) : runner(options(withShippedFolder)) {
        shipped.put("config/gameconfig.json", shippedGameConfig());
        registerCoreTypes(platform().types());
    }

    // The game over the folders of another process of the test, as they are.
    AppTestKit(const std::filesystem::path& dataFolder, const std::filesystem::path& shippedFolder)
        : data(dataFolder), shipped(shippedFolder), runner(options(true)) {
        registerCoreTypes(platform().types());
    }

    plat::Platform& platform() { return runner.platform(); }
    plat::Scene& scene() { return platform().scenes().activeScene(); }
    plat::Canvas& addRootCanvas() { return scene().createRoot("RootCanvas").addComponent<plat::Canvas>(); }
    GameManager& addGameManager() { return scene().createRoot("GameManager").addComponent<GameManager>(); }
    // The usual start: a root canvas, the application object, and the two frames its start takes.
    GameManager& startGame() {
        addRootCanvas();
        GameManager& manager = addGameManager();
        runner.advance(2);
        return manager;
    }
    std::size_t errorCount() { return platform().log().count(plat::LogLevel::Error); }

private:
    // Resets the process-wide services before the runner exists and after it is gone.
    struct CleanServices {
        CleanServices() { resetCoreServices(); }
        ~CleanServices() { resetCoreServices(); }
        CleanServices(const CleanServices&) = delete;
        CleanServices& operator=(const CleanServices&) = delete;
    };
    plat::PlatformOptions options(bool withShippedFolder) const {
        plat::PlatformOptions o = plat::HeadlessRunner::testOptions();
        o.persistentDataPath = data.path();
        if (withShippedFolder) o.streamingAssetsPath = shipped.path();
        return o;
    }

public:
    TempFolder data;
    TempFolder shipped;

private:
    CleanServices clean_;

public:
    plat::HeadlessRunner runner;
};

}  // namespace m3::test

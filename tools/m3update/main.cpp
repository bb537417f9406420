// m3update: the launcher's start-up up to the resource update, headless on the real clock with the
// network on, against the update server the router names.
//   m3update --shipped DIR --data DIR --router URL [--key-dir DIR] [--ca-file PEM] [--server-type NAME]
// DIR of --shipped is m3pack's output (Resources/ holds the built-in store, AssetBundles/ the
// bundles); --data is the persistent folder; --key-dir's PublicKey.xml replaces the shipped
// "PublicKey". Prints one JSON line: {"result": "success"|"failure", "resVersion": ..,
// "downloaded": [bundle names]}. Exit codes: 0 success, 1 failure, 2 bad arguments.

#include "launcher/HotfixStarter.h"
#include "launcher/ResourceUpdateManager.h"

#include "core/config/GameConfig.h"
#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"

#include "platform/Platform.h"
#include "platform/net/WebClient.h"
#include "platform/res/Asset.h"
#include "platform/res/AssetSystem.h"
#include "platform/res/BuiltinStore.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/FileReader.h"
#include "platform/time/ClockSource.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitBadArguments = 2;

constexpr const char* kUsage =
    "usage: m3update --shipped DIR --data DIR --router URL [--key-dir DIR] [--ca-file PEM]\n"
    "                [--server-type debug|local|awstest|release]\n"
    "  runs the launcher's start-up to the end of the resource update, on the real clock\n"
    "  --shipped      m3pack's output: Resources/ (the built-in store) and AssetBundles/\n"
    "  --data         the persistent folder (created when missing)\n"
    "  --router       the router's address (https; plain http to loopback in debug builds)\n"
    "  --key-dir      a key folder whose PublicKey.xml replaces the shipped \"PublicKey\"\n"
    "  --ca-file      the certificates that TLS trusts (default: the system's)\n"
    "  --server-type  replaces the shipped configuration's ServerType\n"
    "prints one JSON line (result, resVersion, downloaded)\n"
    "exit codes: 0 success, 1 failure, 2 bad arguments\n";

// Returns the exit code along with printing, so a caller can end with "return bad(...)". The
// message goes to standard error, which leaves standard output empty for a script that expects a
// result line there.
int bad(const std::string& message) {
    std::fprintf(stderr, "m3update: %s (m3update --help shows the usage)\n", message.c_str());
    return kExitBadArguments;
}

// A load that fails and an asset of another type both come back as nullopt, so the caller can't
// tell them apart. The text is copied into the result because the loaded asset's handle ends with
// this function.
std::optional<std::string> builtinText(m3::plat::AssetSystem& assets, std::string_view name) {
    auto asset = assets.builtin().load(name, m3::plat::AssetKind::TextAsset);
    if (!asset) return std::nullopt;
    const auto* text = dynamic_cast<const m3::plat::TextAsset*>(asset.value().get());
    if (text == nullptr) return std::nullopt;
    return text->text();
}

// Checks the arguments first, then builds the platform, then runs frames until the starter
// reports. Faults found before the frame loop return 2 through bad() and print no result line; a
// start-up that ran and failed returns 1 with one.
int run(const std::vector<std::string>& args) {
    std::map<std::string, std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Seen only where an option name is expected: "--data --help" takes "--help" as the
        // folder, and an unknown option standing before --help has already returned 2.
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(kUsage, stdout);
            return kExitSuccess;
        }
        static const char* kNames[] = {"--shipped", "--data",    "--router",
                                       "--key-dir", "--ca-file", "--server-type"};
        const bool known = std::find(std::begin(kNames), std::end(kNames), args[i]) != std::end(kNames);
        if (!known) return bad("unexpected argument \"" + args[i] + "\"");
        if (i + 1 >= args.size() || args[i + 1].empty()) return bad(args[i] + " needs a value");
        if (given.count(args[i])) return bad(args[i] + " given twice");
        given[args[i]] = args[i + 1];
        // Steps over the value just stored; the loop's own increment then lands on the next option
        // name.
        ++i;
    }
    for (const char* needed : {"--shipped", "--data", "--router"})
        if (!given.count(needed)) return bad(std::string(needed) + " is needed");
    std::optional<int> serverType;
    if (given.count("--server-type")) {
        const std::string& name = given["--server-type"];
        // The numbers are what the configuration's ServerType receives below: "--server-type
        // awstest" writes 2. Without the option the shipped value stays.
        const std::map<std::string, int> types = {{"debug", 0}, {"local", 1}, {"awstest", 2}, {"release", 3}};
        const auto found = types.find(name);
        if (found == types.end()) return bad("--server-type must be debug, local, awstest or release");
        serverType = found->second;
    }
    const std::filesystem::path shipped = given["--shipped"];
    const std::filesystem::path data = given["--data"];
    std::error_code error;
    if (!std::filesystem::is_directory(shipped / "Resources", error))
        return bad(shipped.string() + ": no Resources folder (m3pack's output is expected)");
    // A folder that exists already is no error here. The second check runs only when the first
    // found no error, and refuses a path that still isn't a folder.
    std::filesystem::create_directories(data, error);
    if (error || !std::filesystem::is_directory(data))
        return bad(data.string() + ": not a folder that can be made");
    // Stays empty without --key-dir, and it is passed to the starter in that state. A key file
    // that can't be read ends the run here instead of falling back to the shipped key.
    std::optional<std::string> publicKey;
    if (given.count("--key-dir")) {
        auto key = m3::plat::FileReader::read(std::filesystem::path(given["--key-dir"]) / "PublicKey.xml");
        if (!key) return bad(key.error());
        publicKey = key.value();
    }

    // Only errors reach standard error; the one result line goes to standard output.
    m3::LogUtil::SetLogLevelQuiet(m3::E_LogLevel::Error);
    // Declared before the platform it is handed to, so it is destroyed after it.
    m3::plat::SystemClock clock;
    m3::plat::PlatformOptions options;
    options.persistentDataPath = data;
    options.streamingAssetsPath = shipped;
    options.echoLog = false;
    m3::plat::Platform platform(clock, options);
    platform.net().setPollMillis(5);
    if (given.count("--ca-file")) platform.net().setCaFile(given["--ca-file"]);
    m3::plat::AssetSystem assets(platform, m3::plat::AssetSystemOptions{shipped / "Resources", {}, 1});

    std::optional<std::string> configText = builtinText(assets, "gameconfig");
    // The second name is tried only when the first gives no text. A first asset that loads but
    // holds broken JSON is not replaced by the second; it fails the object check below.
    if (!configText) configText = builtinText(assets, "config/gameconfig");
    // Parsing with exceptions off gives a discarded value for bad text, which is not an object and
    // so is refused. With no asset at all the configuration starts as an empty object and holds
    // just the keys set below.
    nlohmann::json config =
        configText ? nlohmann::json::parse(*configText, nullptr, false) : nlohmann::json::object();
    if (!config.is_object()) return bad("the shipped \"gameconfig\" does not read");
    // The overrides go in before the text is handed to GameConfig, so it sees the command line's
    // router and the network switched on whatever the shipped file says. Other shipped keys are
    // kept.
    config["RouterUrl"] = given["--router"];
    config["EnableNetwork"] = true;
    if (serverType) config["ServerType"] = *serverType;
    if (auto loaded = m3::GameConfig::LoadCurrent(config.dump(), "gameconfig"); !loaded)
        return bad(loaded.error());
    // Both folders are made absolute against the current directory: "--data out" run from /tmp
    // becomes /tmp/out.
    if (auto paths = m3::PathTool::Init(std::filesystem::absolute(data).string(),
                                        std::filesystem::absolute(shipped).string());
        !paths)
        return bad(paths.error());

    // Empty means still running. The loop below tests whether a value is present, not what it is,
    // so a reported false ends it just as true does.
    std::optional<bool> outcome;
    m3::plat::Node& root = platform.scenes().activeScene().createRoot("HotfixStarter");
    auto& starter = root.addComponent<m3::launcher::HotfixStarter>();
    // The callback writes to a local of this function through a reference, so it is valid only
    // while run() is active. Configuring comes before the first frame is run.
    starter.Configure({&assets, publicKey, [&outcome](bool ok) { outcome = ok; }});
    // Only the callback ends this loop, on success and on failure. The sleep gives the processor
    // away between frames while downloads are in progress.
    while (!outcome) {
        platform.runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Without a manager the line still has its three keys, with an empty version and an empty
    // list, so a reader needs no special case for an early failure.
    const auto* manager = m3::launcher::ResourceUpdateManager::Instance();
    const nlohmann::json line = {
        {"result", *outcome ? "success" : "failure"},
        {"resVersion", manager != nullptr ? manager->ResVersion() : std::string()},
        {"downloaded", manager != nullptr ? manager->DownloadedNames() : std::vector<std::string>()}};
    std::printf("%s\n", line.dump().c_str());
    return *outcome ? kExitSuccess : kExitFailure;
}

}  // namespace

// An exception that leaves run() becomes exit code 1 with a message on standard error; no result
// line is printed for it unless it was printed before the throw.
int main(int argc, char** argv) {
    try {
        const int code = run(std::vector<std::string>(argv + 1, argv + argc));
        std::fflush(stdout);
        return code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "m3update: internal error: %s\n", e.what());
        return kExitFailure;
    }
}

#pragma once

// GameOptions: what the game program is started with, read from its command line.
//   match3 [--headless] [--data DIR] [--shipped DIR] [--router URL] [--ca-file PEM] [--seed N]
//          [--fixed-step] [--frames N] [--screenshot FILE] [--sdk-keys FILE]

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace m3::app {

struct GameOptions {
    bool headless = false;               // frames on the virtual clock, no window
    std::filesystem::path data;          // the player's folder (settings, archive, downloads)
    std::filesystem::path shipped;       // m3pack's output: Resources/ and AssetBundles/
    std::string router;                  // empty: the shipped address and network setting
    std::filesystem::path caFile;        // the certificates TLS trusts; empty: the system's
    std::optional<std::uint64_t> seed;   // the engine's general draws
    bool fixedStep = false;              // every frame is 1/60 s of game time
    std::optional<std::int64_t> frames;  // quit after this many frames
    std::filesystem::path screenshot;    // the last frame as PNG
    std::filesystem::path sdkKeys;       // the vendor keys; empty: the data folder's sdk-keys.json, if any
    // Not on the command line: the build's encoded config tables and their key folder "keys".
    std::filesystem::path tables;
    // Not on the command line: with fixed steps a window still shows 60 frames a second for a person;
    // a test driving the window off sets this and runs its frames as fast as they draw.
    bool paced = true;
};

struct ParsedArgs {
    enum class Outcome { Run, Help, Bad } outcome = Outcome::Run;
    GameOptions options;
    std::string error;  // for Bad: one line naming the argument
};

// defaults: the folders used when --data or --shipped are not given.
ParsedArgs parseGameArgs(const std::vector<std::string>& args, const GameOptions& defaults);
const char* gameUsage();

}  // namespace m3::app

// m3battle play (LEVEL.json | --level N) [options]: a level played headless through the battle
// presentation to its end page; see BattleRunner::kUsage.

#include "tools/m3battle/BattleRunner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Returns the exit code as well as printing, so a caller can end with a single return statement.
int badInput(const std::string& message) {
    std::fprintf(stderr, "m3battle: %s\n", message.c_str());
    return m3battle::BattleRunner::kExitBadInput;
}

// A file the run writes must not be one it reads, nor lie among the shipped data it loads, nor be
// anything but a regular file.
std::string refusedOutput(const std::string& path, const std::vector<const std::string*>& inputs,
                          const std::vector<const std::string*>& inputFolders) {
    std::error_code error;
    // symlink_status looks at the link itself and not at its target, so a link is refused even
    // when it leads to a regular file. A path that doesn't exist yet passes.
    const auto status = std::filesystem::symlink_status(path, error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return path + ": not a regular file";
    for (const std::string* input : inputs) {
        // equivalent compares the files themselves, so another spelling of the input's path is
        // caught too. It gives false when the output doesn't exist yet.
        if (std::filesystem::equivalent(path, *input, error)) return path + ": is the input file " + *input;
    }
    // The output may not exist yet, and weakly_canonical resolves the part of the path that does,
    // which makes it comparable with the resolved folders.
    const std::filesystem::path written = std::filesystem::weakly_canonical(path, error);
    if (error) return path + ": " + error.message();
    for (const std::string* folder : inputFolders) {
        const std::filesystem::path root = std::filesystem::weakly_canonical(*folder, error);
        if (error || folder->empty()) continue;
        // With the root /data/x, the output /data/x/out.txt becomes out.txt and is refused, while
        // /data/y/out.txt becomes ../y/out.txt and passes on its leading "..".
        const std::filesystem::path inside = written.lexically_relative(root);
        if (!inside.empty() && *inside.begin() != "..")
            return path + ": lies in the data the run reads (" + *folder + ")";
    }
    return {};
}

int runPlay(const std::vector<std::string>& args) {
    const m3::Result<m3battle::BattleOptions> parsed = m3battle::BattleRunner::parseArguments(args);
    if (!parsed) return badInput(parsed.error() + " (m3battle --help shows the usage)");
    const m3battle::BattleOptions& options = parsed.value();
    // A level id takes precedence over a level path. The result joins the inputs, so no output may
    // overwrite the level being played.
    const std::string level =
        options.levelId ? m3battle::BattleRunner::levelFileOf(*options.levelId) : options.play.levelPath;
    const std::vector<const std::string*> inputs{&level, &options.play.configPath};
    const std::vector<const std::string*> inputFolders{&options.packedDir, &options.tablesDir};
    std::vector<std::string> outputs;
    if (!options.viewTracePath.empty()) outputs.push_back(options.viewTracePath);
    if (!options.play.tracePath.empty()) outputs.push_back(options.play.tracePath);
    for (const auto& shot : options.shots) outputs.push_back(shot.file);
    // All outputs are tested before the run starts, so a refused path costs no play and touches no
    // file. The inner loop looks back at earlier outputs only, which meets each pair once.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (std::string refused = refusedOutput(outputs[i], inputs, inputFolders); !refused.empty())
            return badInput(refused);
        for (std::size_t j = 0; j < i; ++j) {
            if (outputs[j] == outputs[i]) return badInput(outputs[i] + ": named for two outputs");
        }
    }
    // The traces are gathered in memory and written only for a run that ends: a run that cannot
    // start leaves an old trace as it was.
    std::ostringstream viewTrace;
    std::ostringstream engineTrace;
    // A null stream stands for a trace nobody asked for.
    const m3battle::BattleOutcome outcome =
        m3battle::BattleRunner::play(options, options.viewTracePath.empty() ? nullptr : &viewTrace,
                                     options.play.tracePath.empty() ? nullptr : &engineTrace);
    if (outcome.exitCode == m3battle::BattleRunner::kExitBadInput) return badInput(outcome.error);
    const std::pair<const std::string*, const std::ostringstream*> traces[] = {
        {&options.viewTracePath, &viewTrace}, {&options.play.tracePath, &engineTrace}};
    // The traces are written before the exit code is tested below, so a run that ended in failure
    // still leaves them to be read.
    for (const auto& [path, text] : traces) {
        if (path->empty()) continue;
        std::ofstream out(*path, std::ios::binary | std::ios::trunc);
        out << text->str();
        // Closing flushes the buffered text, so the stream is tested only afterwards, when a
        // failed last write shows as well.
        out.close();
        if (!out) return badInput(*path + ": cannot write the trace");
    }
    // The report goes to stdout for a finished run alone; errors go to stderr, which keeps stdout
    // fit for piping.
    if (outcome.exitCode != m3battle::BattleRunner::kExitDone) {
        std::fprintf(stderr, "m3battle: %s\n", outcome.error.c_str());
        return outcome.exitCode;
    }
    std::printf("%s\n", outcome.report.c_str());
    return m3battle::BattleRunner::kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return badInput("no command (m3battle --help shows the usage)");
    // The size test must come before args[1] is read, since "play" may stand alone.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help" ||
        (args[0] == "play" && args.size() >= 2 && (args[1] == "--help" || args[1] == "-h"))) {
        std::fputs("usage: ", stdout);
        std::fputs(m3battle::BattleRunner::kUsage, stdout);
        return m3battle::BattleRunner::kExitDone;
    }
    if (args[0] != "play")
        return badInput("unknown command \"" + args[0] + "\" (m3battle --help shows the usage)");
    return runPlay(std::vector<std::string>(args.begin() + 1, args.end()));
}

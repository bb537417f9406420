// m3sim: the headless runner of the match-3 engine.
//   m3sim config FILE.yaml   reads an engine configuration and prints what it holds
// Exit codes: 0 done, 2 bad input (one line on stderr naming the file and what is wrong).

#include "engine/core/EngineContext.h"
#include "engine/level/MatchConfig.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kExitDone = 0;
constexpr int kExitBadInput = 2;

constexpr const char* kUsage =
    "usage: m3sim config FILE.yaml   read an engine configuration and print a summary\n";

// The error goes out as one line, whatever the file name or the text held.
int badInput(std::string message) {
    for (char& c : message) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    std::fprintf(stderr, "m3sim: %s\n", message.c_str());
    return kExitBadInput;
}

std::string pairsText(const std::vector<int>& offsets) {
    std::string out;
    for (size_t i = 0; i + 1 < offsets.size(); i += 2) {
        if (!out.empty()) out += ' ';
        out += '(' + std::to_string(offsets[i]) + ',' + std::to_string(offsets[i + 1]) + ')';
    }
    return out.empty() ? "none" : out;
}

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string listText(const std::vector<int>& values) {
    std::string out;
    for (int v : values) out += (out.empty() ? "" : ", ") + std::to_string(v);
    return '[' + out + ']';
}

void printSummary(const std::string& path, const m3::MatchConfig& c) {
    std::printf("engine configuration %s\n", path.c_str());
    std::printf("  game model          %d (section \"%s\")\n", c.gameModel(), c.optionSectionName());
    std::printf("  drop model          %d (%s)\n", c.Cof_DropModel,
                c.Cof_DropModel == 1 ? "gravity" : "directional");
    std::printf("  drop speeds         start %g, up %g, max %g\n", c.Cof_VerticalDropSpeedStart,
                c.Cof_VerticalDropSpeedUp, c.Cof_VerticalDropMaxSpeed);
    if (c.Cof_DropModel == 1) {
        std::printf("  slant drop          speed %g, gap %g; transmitter start %g\n", c.Cof_SlantDropSpeed,
                    c.Cof_SlantDropGapWithNeighbor, c.Cof_TransDropSpeedStart);
    }
    std::printf("  board window        %d x %d cells, tile %g x %g\n", c.Cof_ColumnNum, c.Cof_RowNum,
                c.Cof_TileWidth, c.Cof_TileHeight);
    std::printf("  swap in matching    %s\n", c.Cof_SwapInMatching == 2 ? "yes" : "no");
    std::printf("  swap / back / force %g / %g / %g s\n", c.Cof_SwapPiecesTime, c.Cof_SwapBackPiecesTime,
                c.Cof_ForceSwapTime);
    std::printf("  match / combine     %g / %g s\n", c.Cof_PiecesMatchNeedTime, c.Cof_PiecesCombineTime);
    std::printf("  shuffle wait        %g s (booster %g s)\n", c.Cof_ShuffleWaitTime,
                c.Cof_UseItemShuffleWaitTime);
    std::printf("  mission default     %g s\n", c.Cof_CompleteMissionDefault);
    std::printf("  settings            %d scalar settings and 5 lists\n",
                m3::MatchConfig::scalarSettingCount);
    std::printf("  ExcludePiecesType   %s\n", listText(c.Cof_ExcludePiecesType).c_str());
    std::printf("  bomb range          %zu cells: %s\n", c.Cof_Match_Bomb_Range.size() / 2,
                pairsText(c.Cof_Match_Bomb_Range).c_str());
    std::printf("  bomb with bomb      %zu cells: %s\n", c.Cof_Match_BombWithBomb_Range.size() / 2,
                pairsText(c.Cof_Match_BombWithBomb_Range).c_str());
    std::string delays;
    for (const auto& [mission, seconds] : c.Cof_CompleteMissionDelayTimeInfo) {
        delays += (delays.empty() ? "" : ", ") + std::to_string(mission) + ": " + number(seconds) + " s";
    }
    std::printf("  mission delays      %s\n", delays.empty() ? "none" : delays.c_str());
    std::string weights;
    for (const auto& [effect, weight] : c.Cof_StepToEffectWeight) {
        weights += (weights.empty() ? "" : ", ") + std::to_string(effect) + " -> " + std::to_string(weight);
    }
    std::printf("  step effect weights %s (1 fish, 2 vertical, 3 horizontal, 4 bomb)\n", weights.c_str());
}

int runConfig(const std::string& path) {
    m3::EngineContext context;
    const m3::Result<> read = context.config().Cof_SetConfigData(path);
    if (!read) return badInput(read.error());
    printSummary(path, context.config());
    return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "config") return runConfig(std::string(args[1]));
    if (!args.empty() && args[0] != "config") {
        std::fprintf(stderr, "m3sim: unknown command \"%.*s\"\n", static_cast<int>(args[0].size()),
                     args[0].data());
    }
    std::fputs(kUsage, stderr);
    return kExitBadInput;
}

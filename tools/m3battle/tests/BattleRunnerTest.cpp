/*
 * Plays levels through BattleRunner and holds the results against the m3sim runner, checked-in
 * traces and fixed expectations. Most tests go one way: optionsFor turns command line words into
 * BattleOptions, BattleRunner::play returns an exit code, an error and a JSON report, and the view
 * trace goes to a stream the test can search. GoldenViewTraceTest plays levels to check the golden
 * files, and ElementTraceTest then reads some of those files without playing. Tests that must look
 * at pools or engine state do so in the onReady callback, while play is running. The last test
 * runs the built tool itself and sees only its exit code and the picture it writes.
 */
#include "tools/m3battle/BattleRunner.h"

#include "battle/BattleHelper.h"
#include "battle/BattlePoolHelper.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleUIData.h"

#include "resources/ComponentPoolManager.h"

#include "core/files/FileCodec.h"
#include "core/tests/TempFolder.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"

#include "engine/board/MatchDataPool.h"
#include "engine/director/GameDirector.h"
#include "engine/match/FishControl.h"
#include "engine/match/MatchControl.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace m3battle {
namespace battle_runner_test {

std::string levelPath(const std::string& name) {
    return std::string(M3_SOURCE_DIR) + "/assets/levels/" + name;
}

// Reads in binary so that golden comparisons see the bytes as stored. A file that does not open
// gives an empty string, not an error, so callers notice it by a failed comparison or by their own
// check for emptiness.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A refused command line is recorded as a failure, but the caller goes on with default options: a
// function that returns a value cannot use ASSERT, and this way the call can stand inside the call
// to play.
BattleOptions optionsFor(const std::vector<std::string>& args) {
    m3::Result<BattleOptions> parsed = BattleRunner::parseArguments(args);
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? std::string() : parsed.error());
    return parsed.ok() ? parsed.value() : BattleOptions{};
}

// The command's exit code and its standard output.
std::pair<int, std::string> runTool(const std::string& command) {
    // Text the command wrote to standard output is gathered here; its standard error is thrown
    // away by the shell redirection added to the command.
    std::string out;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return {-1, {}};
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    const int status = pclose(pipe);
    // A command that did not end by exiting gives -1. The exit code cases expect only 0, 1 or 2,
    // so a crash cannot pass for one of them.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// One game to play in both runners. The result is checked twice, against the m3sim report and
// against the literal here, so the two runners cannot drift together unseen; the end is known to
// the battle alone.
struct Agreement {
    const char* level;
    const char* player;
    const char* seed;
    const char* result;
    const char* end;
};

class AgreementTest : public testing::TestWithParam<Agreement> {};

// The battle drives the same engine as m3sim: the same moves, the same end.
TEST_P(AgreementTest, PlaysLikeM3simAndEndsAtItsPage) {
    const Agreement& c = GetParam();
    // Both runners parse these same words, so level, player and seed cannot differ between the two
    // games.
    const std::vector<std::string> args{levelPath(c.level), "--player", c.player, "--seed", c.seed};
    const m3sim::PlayOutcome sim = m3sim::LevelRunner::play(
        m3sim::LevelRunner::parsePlayArguments(args).value(), static_cast<std::ostream*>(nullptr));
    ASSERT_EQ(sim.exitCode, 0) << sim.error;
    // A campaign level is also played by its id, with its row of the level table.
    std::vector<std::string> battleArgs = args;
    const std::string_view file(c.level);
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // name begins with the prefix.
    const bool byId = file.rfind("Level_", 0) == 0;
    if (byId) {
        battleArgs.front() = std::string(file.substr(6, file.size() - 6 - 5));  // "Level_12.json": "12"
        // The id now stands first, so putting the option before it gives "--level 12 --player ai
        // --seed 3" for the first campaign row.
        battleArgs.insert(battleArgs.begin(), "--level");
    }
    const BattleOutcome battle = BattleRunner::play(optionsFor(battleArgs), nullptr, nullptr);
    ASSERT_EQ(battle.exitCode, 0) << battle.error;
    const nlohmann::json expected = nlohmann::json::parse(sim.report);
    const nlohmann::json got = nlohmann::json::parse(battle.report);
    // These are the fields both reports carry. The end page and the loose count are checked apart
    // below, against fixed values.
    for (const char* field : {"level", "result", "score", "stars", "steps_used", "swaps"}) {
        SCOPED_TRACE(field);
        // Played by id, the battle names its level without folder or suffix, so that field is
        // compared with the file name less its last 5 characters: "Level_12.json" gives
        // "Level_12". For the other levels both reports must name the level alike.
        if (byId && std::string_view(field) == "level")
            EXPECT_EQ(got[field], std::string(file.substr(0, file.size() - 5)));
        else
            EXPECT_EQ(got[field], expected[field]);
    }
    EXPECT_EQ(got["result"], c.result);
    EXPECT_EQ(got["end"], c.end);
    // This holds for lost games as well as won ones, so a level that stops with elements still on
    // the board must account for them too.
    EXPECT_EQ(got["loose"], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AgreementTest,
    testing::Values(Agreement{"plain_4colors.json", "first", "1", "win", "Page_BattleSuccess"},
                    Agreement{"mission_colors.json", "random", "3", "win", "Page_BattleSuccess"},
                    Agreement{"fences.json", "ai", "2", "win", "Page_BattleSuccess"},
                    Agreement{"collectables.json", "first", "1", "lose", "MISSION_FAILD"},
                    Agreement{"elem_gift.json", "first", "4", "win", "Page_BattleSuccess"},
                    Agreement{"mission_ice_snow.json", "random", "5", "lose", "MISSION_FAILD"},
                    Agreement{"mission_colour_stones.json", "first", "1", "lose", "MISSION_FAILD"},
                    // Lost with butter still down: its corner sprites are held by its control.
                    Agreement{"mission_bowling_butter.json", "first", "2", "lose", "MISSION_FAILD"},
                    Agreement{"Level_12.json", "ai", "3", "win", "Page_BattleSuccess"},
                    // A fish made by a merge goes off before its pop-in ends: no view stays for it.
                    Agreement{"Level_12.json", "ai", "7", "win", "Page_BattleSuccess"}),
    [](const testing::TestParamInfo<Agreement>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, and the
        // names of a suite must differ. The seed is part of it because two rows share a level and
        // a player: "Level_12.json", "ai", "7" becomes Level_12_json_ai_7.
        std::string name = std::string(info.param.level) + "_" + info.param.player + "_" + info.param.seed;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// One trace to keep. The seed is not part of a row, since the test plays them all with seed 1;
// changing that seed changes what every golden file must hold.
struct Golden {
    const char* level;
    const char* player;
    const char* file;  // under tools/m3battle/tests/golden
};

class GoldenViewTraceTest : public testing::TestWithParam<Golden> {};

// Two runs write the same bytes, and those are the checked-in ones (M3_UPDATE_GOLDEN=1 rewrites).
TEST_P(GoldenViewTraceTest, TwoRunsWriteTheCheckedInBytes) {
    const Golden& c = GetParam();
    const BattleOptions options = optionsFor({levelPath(c.level), "--player", c.player, "--seed", "1"});
    std::ostringstream first;
    std::ostringstream second;
    // The second argument of play receives the view trace and the third the engine trace, which is
    // not wanted here. Both runs use the same options object, so a difference between them comes
    // from the play, not from the setup.
    ASSERT_EQ(BattleRunner::play(options, &first, nullptr).exitCode, 0);
    ASSERT_EQ(BattleRunner::play(options, &second, nullptr).exitCode, 0);
    // Compared before the golden file is looked at, so a run that does not repeat itself is
    // reported apart from a golden that is merely out of date. The check does not stop the test,
    // and an update run still writes the first trace.
    EXPECT_EQ(first.str(), second.str());
    const std::filesystem::path golden =
        std::filesystem::path(M3_SOURCE_DIR) / "tools/m3battle/tests/golden" / c.file;
    // Only the exact value "1" rewrites; an unset variable or another value such as "0" leaves the
    // golden files alone.
    if (const char* update = std::getenv("M3_UPDATE_GOLDEN");
        update != nullptr && std::string(update) == "1") {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before the comparison below reads them back. In an update run that comparison therefore
        // checks that the writing worked.
        std::ofstream(golden, std::ios::binary | std::ios::trunc) << first.str();
    }
    EXPECT_EQ(first.str(), readAll(golden)) << "golden " << golden;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, GoldenViewTraceTest,
    testing::Values(Golden{"plain_4colors.json", "first", "plain_4colors.first.txt"},
                    Golden{"collectables.json", "first", "collectables.first.txt"},
                    Golden{"mission_colors.json", "ai", "mission_colors.ai.txt"},
                    Golden{"elem_black_candy.json", "first", "elem_black_candy.first.txt"},
                    Golden{"mission_wood_box_cups.json", "first", "elem_cup_holder.first.txt"},
                    Golden{"elem_chocolate.json", "first", "elem_chocolate.first.txt"},
                    Golden{"elem_bowling.json", "first", "elem_bowling.first.txt"},
                    Golden{"elem_marshmallow.json", "first", "elem_marshmallow.first.txt"},
                    Golden{"elem_drill.json", "first", "elem_drill.first.txt"},
                    Golden{"elem_ice_crusher.json", "first", "elem_ice_crusher.first.txt"},
                    Golden{"elem_jelly_cake.json", "first", "elem_jelly_cake.first.txt"},
                    Golden{"elem_passive_jam.json", "first", "elem_passive_jam.first.txt"}),
    [](const testing::TestParamInfo<Golden>& info) {
        // Named after the golden file and not the level, as the two can differ:
        // mission_wood_box_cups.json is kept in elem_cup_holder.first.txt. Two rows must not share
        // a file, or their names would collide and they would check the same bytes.
        std::string name = info.param.file;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// What an element level's golden trace is there to show.
struct Shows {
    const char* file;  // under tools/m3battle/tests/golden
    // Runs of line parts, each part found on a later line than the one before it.
    std::vector<std::vector<std::string>> inOrder;
    // Pairs of line parts found on as many lines as each other (at least one). A part matches
    // anywhere in a line: " spawn " is a spawn, "despawn " a despawn.
    std::vector<std::pair<std::string, std::string>> sameCount;
    // Line parts whose lines name each view (id=) once: it happens once per element.
    std::vector<std::string> oncePerView;
    // Line parts that no line of the trace may contain.
    std::vector<std::string> absent;
};

// The line ends are dropped and a final newline adds no empty line. Empty text gives no lines at
// all, which is how the element test notices a golden file that could not be read.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Counts lines, not occurrences: a line that holds the part twice counts once.
std::size_t countOf(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    }));
}

// Guards the meaning of the golden files where GoldenViewTraceTest guards their bytes. After a
// rewrite the bytes agree again by themselves, but a trace that has lost an effect its level
// exists for still fails here.
class ElementTraceTest : public testing::TestWithParam<Shows> {};

TEST_P(ElementTraceTest, TheGoldenTraceShowsWhatItsLevelIsFor) {
    const Shows& c = GetParam();
    const std::vector<std::string> lines =
        linesOf(readAll(std::filesystem::path(M3_SOURCE_DIR) / "tools/m3battle/tests/golden" / c.file));
    ASSERT_FALSE(lines.empty()) << c.file;
    for (const std::vector<std::string>& run : c.inOrder) {
        // The scan takes the earliest line for each part and moves on a line after every look, so
        // one line never serves two parts. Taking the earliest match is enough: it leaves the most
        // lines for the parts that follow. For a run of A, B over the lines B, A, B it finds A on
        // the second line and B on the third.
        std::size_t at = 0;
        std::size_t found = 0;
        for (; at < lines.size() && found < run.size(); ++at)
            if (lines[at].find(run[found]) != std::string::npos) ++found;
        // Fewer matches than parts means the file ended first, and the message names the part that
        // was missing and the one before it. The two conditions keep the indexes inside the run
        // when it was all found or when nothing was.
        EXPECT_EQ(found, run.size()) << "no \"" << (found < run.size() ? run[found] : "") << "\" after \""
                                     << (found > 0 ? run[found - 1] : "") << "\"";
    }
    for (const auto& [a, b] : c.sameCount) {
        // Without this, two parts that are both missing would agree at 0 and the pair would pass.
        EXPECT_GT(countOf(lines, a), 0U) << a;
        EXPECT_EQ(countOf(lines, a), countOf(lines, b)) << a << " / " << b;
    }
    for (const std::string& part : c.oncePerView) {
        std::vector<std::string> ids;
        for (const std::string& line : lines) {
            if (line.find(part) == std::string::npos) continue;
            // The position found is that of the space before the field, so the search for the
            // field's end starts one further on. In "12 out - item=50 id=7 x" the field starts at
            // 16 and the next space is at 21, which cuts out " id=7". When the field is the last
            // on the line no space is found, and the very large count that results is cut off by
            // substr at the line's end.
            const std::size_t id = line.find(" id=");
            ASSERT_NE(id, std::string::npos) << line;
            ids.push_back(line.substr(id, line.find(' ', id + 1) - id));
        }
        // A part that appears on no line has no repeated ids either, so its absence has to be a
        // failure of its own.
        EXPECT_FALSE(ids.empty()) << part;
        // Sorting brings equal ids next to each other, which is what adjacent_find needs to see a
        // repeat.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << part << " twice for one view";
    }
    for (const std::string& part : c.absent) EXPECT_EQ(countOf(lines, part), 0U) << part;
}

// Each row gives the file, the ordered runs, the equal counts, the once per view parts and the
// absent parts, in that order; empty braces mean the row claims nothing of that sort. Parts are
// plain substrings, so when adding one, mind the longer ones it also matches: "spine move" is
// found in "spine move_prepare" too.
INSTANTIATE_TEST_SUITE_P(
    Levels, ElementTraceTest,
    testing::Values(
        // Lumps spread four ways, drawn at Honey_Down while they spread and settle at
        // Spine_Marshmallow_Lump; nets grow over lumps, and a cleared net wakes its lump.
        Shows{"elem_marshmallow.first.txt",
              {{"spine spread_up"},
               {"spine spread_down"},
               {"spine spread_left"},
               {"spine spread_right"},
               {"sfx_Marshmallow_0-1_grow", "order=-486 x20", "spine spread_", "order=-487 x20"},
               {"spine in_net", "sfx_Marshmallow_1-2_grow"},
               {"spine out_net", "sfx_Marshmallow_2_Clear", "spine click", "spine breath_lump"}},
              {{" spawn ElementMarshmallow_Net", "spine breath_net"}},
              {},
              {}},
        // Each drill collects its pieces, prepares, moves off with its trail and is gone: once.
        Shows{"elem_drill.first.txt",
              {{"sound sfx_drill_collect", "spine click"},
               {"sound sfx_drill_move", "spine move_prepare", " spawn Effect_Drill_Fly_Trail", "spine move",
                "move - item=43", "despawn ElementDrill"}},
              {{" spawn ElementDrill", "spine move_prepare"},
               {"spine move_prepare", "move - item=43"},
               {"move - item=43", "despawn ElementDrill"}},
              {"move - item=43"},
              {}},
        // Each report shrinks a crusher's bar; at no ice left it finishes, once, and counts.
        Shows{"elem_ice_crusher.first.txt",
              {{"spine level", " spawn Effect_IceCrusher_Break", "size - item=50"},
               {"size=0", "spine out", " spawn Effect_IceCrusher_Out", "out - item=50"}},
              {{"size=0", "out - item=50"}, {" spawn ElementIceCrusher", "out - item=50"}},
              {"out - item=50"},
              {}},
        // Cakes lose a piece a hit, each bite its own animation; a finished cake explodes with the
        // long vibration and is gone.
        Shows{"elem_jelly_cake.first.txt",
              {{"clear - item=17", "piece - item=17", "spine cake_"},
               {"spine dish", "vibrate - strength=170", "despawn ElementJellyCake"}},
              {{"clear - item=17", "piece - item=17"},
               {"spine dish", "despawn ElementJellyCake"},
               {"spine dish", "vibrate - strength=170"}},
              {},
              {}},
        // Jam grows: a splash and a growth first, the cover only when the growth is over; the
        // growth goes back to its pool; a cover is never taken away.
        Shows{"elem_passive_jam.first.txt",
              {{" spawn Effect_Jam_Splash", " spawn Spine_Jam", "spine spread", "sound sfx_jam_grow",
                "despawn Spine_Jam", " spawn ElementJam", "name=Item_Jam"}},
              {{" spawn Spine_Jam", "despawn Spine_Jam"},
               {" spawn Spine_Jam", "spine spread"},
               {" spawn Spine_Jam", "sound sfx_jam_grow"}},
              {},
              {"despawn ElementJam"}}),
    [](const testing::TestParamInfo<Shows>& info) {
        std::string name = info.param.file;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A level to play twice, by direct moves and by touches. The flag says whether the trace must hold
// a camera tour, and a false one means that it must hold none.
struct TouchAgreement {
    const char* level;
    const char* player;
    bool oversize;
};

class TouchAgreementTest : public testing::TestWithParam<TouchAgreement> {};

// The player's moves as drags and double taps on the screen make the same game.
TEST_P(TouchAgreementTest, TouchesPlayTheSameGame) {
    const TouchAgreement& c = GetParam();
    const std::vector<std::string> args{levelPath(c.level), "--player", c.player, "--seed", "1"};
    // A copy of the plain arguments with one word added, so the way the moves arrive is the only
    // difference between the two games.
    std::vector<std::string> touched = args;
    touched.push_back("--touch");
    std::ostringstream trace;
    const BattleOutcome plain = BattleRunner::play(optionsFor(args), nullptr, nullptr);
    const BattleOutcome touch = BattleRunner::play(optionsFor(touched), &trace, nullptr);
    ASSERT_EQ(plain.exitCode, 0) << plain.error;
    ASSERT_EQ(touch.exitCode, 0) << touch.error;
    const nlohmann::json expected = nlohmann::json::parse(plain.report);
    const nlohmann::json got = nlohmann::json::parse(touch.report);
    for (const char* field : {"result", "score", "stars", "steps_used", "swaps", "end"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(got[field], expected[field]);
    }
    const std::string lines = trace.str();
    // Equal reports alone would not show that the screen was used. The trace of the touched run
    // must also hold a selected cell and a swap, which are the marks of a drag being taken up.
    EXPECT_NE(lines.find(" select - cell="), std::string::npos);
    EXPECT_NE(lines.find(" move swap from="), std::string::npos);
    // Compares two truths, so it fails both when an oversize level has no tour and when an
    // ordinary one has one.
    EXPECT_EQ(lines.find(" camera tour ") != std::string::npos, c.oversize);
}

INSTANTIATE_TEST_SUITE_P(Levels, TouchAgreementTest,
                         testing::Values(TouchAgreement{"plain_4colors.json", "first", false},
                                         TouchAgreement{"fences.json", "ai", false},
                                         TouchAgreement{"oversize_three_sections.json", "first", true}),
                         [](const testing::TestParamInfo<TouchAgreement>& info) {
                             std::string name = std::string(info.param.level) + "_" + info.param.player;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// A drag from (4, 0) to (5, 0) of the 9 x 9 board on the 1080 x 1920 screen (71-pixel tiles from
// (220.5, 640.5)).
constexpr const char* kDragScript = "# a drag\n2 press 540 676\n3 move 611 676\n\n4 release 611 676\n";

// The script's points are tile centres: 220.5 + 4 * 71 + 35.5 = 540 for column 4, 71 more for
// column 5, and 640.5 + 35.5 = 676 for row 0.
TEST(BattleRunnerTest, AnInputScriptPlaysItsEventsTheSameWayTwice) {
    m3::test::TempFolder folder;
    const std::string script = (folder.path() / "drag.txt").string();
    std::ofstream(script) << kDragScript;
    // A single swap leaves the level unfinished, so the run stops at its frame limit and both
    // plays are expected to end with kExitNoEnd.
    const BattleOptions options =
        optionsFor({levelPath("plain_4colors.json"), "--input", script, "--max-frames", "300"});
    std::ostringstream first;
    std::ostringstream second;
    EXPECT_EQ(BattleRunner::play(options, &first, nullptr).exitCode, BattleRunner::kExitNoEnd);
    EXPECT_EQ(BattleRunner::play(options, &second, nullptr).exitCode, BattleRunner::kExitNoEnd);
    EXPECT_EQ(first.str(), second.str());
    // The number that begins a trace line is the frame, so these two lines tie each effect to its
    // event: the cell is selected at the press in frame 2, and the swap starts at the move in
    // frame 3, before the release in frame 4.
    EXPECT_NE(first.str().find("2 select - cell=4,0\n"), std::string::npos) << first.str();
    EXPECT_NE(first.str().find("3 move swap from=4,0 to=5,0\n"), std::string::npos);
    // Looks for a second swap from one character past the first, so that the release is seen not
    // to make another move.
    EXPECT_EQ(first.str().find(" move swap from=", first.str().find(" move swap from=") + 1),
              std::string::npos);
}

TEST(BattleRunnerTest, ABadInputLineIsNamed) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"1 press 10\n", "line 1: not FRAME press|move|release X Y"},
        {"\n# note\n0 press 1 1\n", "line 3: the frame \"0\" is not a number above 0"},
        {"x press 1 1\n", "line 1: the frame \"x\""},
        {"1 poke 1 1\n", "line 1: \"poke\" is not press, move or release"},
        {"5 press 1 1\n4 release 1 1\n", "line 2: frame 4 comes after frame 5"},
        {"1 press nan 1\n", "line 1: X and Y must be numbers"},
        {"1 press 1 1e9\n", "line 1: X and Y must be numbers"},
        {"1 press 1 1 2\n", "line 1: not FRAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const m3::Result<std::vector<InputEvent>> parsed = BattleRunner::parseInput(c.script);
        ASSERT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error().find(c.error), std::string::npos) << parsed.error();
    }
    // One byte over the limit, the smallest text that must be refused for its size.
    const std::string huge(BattleRunner::kMaxInputBytes + 1, ' ');
    EXPECT_FALSE(BattleRunner::parseInput(huge).ok());
    // The script has five lines, but its comment and its empty line make no event, so three
    // remain: index 1 is the move and index 2 the release.
    const m3::Result<std::vector<InputEvent>> good = BattleRunner::parseInput(kDragScript);
    ASSERT_TRUE(good.ok());
    ASSERT_EQ(good.value().size(), 3U);
    EXPECT_EQ(good.value()[1].kind, InputEvent::Kind::Move);
    EXPECT_EQ(good.value()[2].frame, 4);
    EXPECT_FLOAT_EQ(good.value()[2].x, 611.0f);
}

// The templates come from the packed battle bundle: every row the level's plan asks for gets a
// pool exactly when its template ships, filled to the planned count before play begins.
TEST(BattleRunnerTest, ThePoolsFillFromThePackedBattleBundleBeforePlay) {
    BattleOptions options = optionsFor({levelPath("elem_gift.json"), "--max-frames", "1"});
    // Counted inside the callback and checked after play. An ASSERT that fails in the callback
    // leaves only the callback, so the count also shows that the loop was reached and met at least
    // one particle row with a template.
    std::size_t particles = 0;
    options.onReady = [&] {
        const m3::LevelRuntimeData* level = m3::BattleHelper::GetLevelRuntimeData(1);
        ASSERT_NE(level, nullptr);
        const m3::BattlePoolManager& pools = *m3::BattlePoolManager::getInstance();
        const m3::ComponentPoolManager& service = *m3::ComponentPoolManager::instance();
        const std::filesystem::path shipped = std::filesystem::path(M3_SOURCE_DIR) / "assets/battle";
        for (const m3::BattlePrefabPreloadData& entry :
             m3::BattlePoolManager::GetPreloadDatas(level->ElementDatas).entries) {
            SCOPED_TRACE(entry.AssetName);
            // A template may lie in any one of the three folders; one hit is enough to count the
            // row as shipped.
            bool ships = false;
            for (const char* folder : {"particles", "skeletons", "views"})
                ships = ships || std::filesystem::exists(shipped / folder / (entry.AssetName + ".tmpl.json"));
            // Checked both ways: a shipped template without a pool fails, and so does a pool for a
            // template that is not there. Rows without a template have nothing further to check
            // and are skipped.
            EXPECT_EQ(pools.HasPool(entry.ObjectType), ships);
            if (!ships) continue;
            const m3::ComponentPool* pool = service.FindPool(entry.AssetName);
            ASSERT_NE(pool, nullptr);
            EXPECT_EQ(pool->GetAllItemCount(), entry.PreloadCount);
            if (entry.ComponentType == m3::BattlePoolHelper::kParticleComponent) ++particles;
        }
        // One board: a full set of tiles and masks.
        for (const auto& [kind, count] : {std::pair{m3::EBattleComponentType::ChessBoardTileSprite, 243},
                                          std::pair{m3::EBattleComponentType::PieceMaskSprite, 81}}) {
            const m3::ComponentPool* pool = service.FindPool(
                m3::BattlePoolHelper::BattlePrefabs().at(m3::toBattleObjectType(kind)).AssetName);
            ASSERT_NE(pool, nullptr);
            EXPECT_EQ(pool->GetAllItemCount(), count);
        }
    };
    const BattleOutcome outcome = BattleRunner::play(options, nullptr, nullptr);
    EXPECT_EQ(outcome.exitCode, BattleRunner::kExitNoEnd) << outcome.error;
    EXPECT_GT(particles, 0u);
}

// A data file of the level table, encoded with a key set of its own under keys/.
void writeLevelTable(const std::filesystem::path& folder, const std::string& rows) {
    const std::string keys = (folder / "keys").string();
    // A failed ASSERT here returns from this helper only. The calling test goes on and fails
    // later, at the level table it then cannot load.
    ASSERT_TRUE(m3::FileEncoder::WriteKeyFolder(keys).ok());
    ASSERT_TRUE(m3::FileDecoder::LoadKeyFolder(keys).ok());
    ASSERT_TRUE(m3::FileEncoder::LoadKeyFolder(keys).ok());
    // The rows are pasted between the brackets as they are, so the caller joins several with
    // commas itself.
    const std::string json = R"({"TableName":"ConfigLevel_TableData","Datas":[)" + rows + "]}";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(json.data());
    const std::optional<m3::CodecBytes> coded = m3::FileEncoder::Encode(std::span(bytes, json.size()));
    // The key sets belong to the two classes, not to an object, so they outlast this function.
    // They are dropped before the result is checked, so that a failed encoding does not leave this
    // test's keys loaded for the tests after it.
    m3::FileEncoder::Reset();
    m3::FileDecoder::Reset();
    ASSERT_TRUE(coded.has_value());
    std::ofstream(folder / "ConfigLevel_TableData.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(coded->data()), static_cast<std::streamsize>(coded->size()));
}

// --level reads the level's row of the table: its never-a-fish cells reach the engine, and a
// level file played without --level reads no table.
TEST(BattleRunnerTest, ALevelsFishExceptionsFromTheTableReachTheEngine) {
    m3::test::TempFolder tables;
    writeLevelTable(tables.path(),
                    R"j({"Id":5,"FishExceptPos":"(1,2)+(3,4)"},{"Id":6,"FishExceptPos":"(7,7)"})j");
    // The last case plays the file of level 5, which does have a row in the table. Its empty list
    // therefore shows that the table was not consulted, and not merely that there was nothing to
    // find.
    const struct {
        std::vector<std::string> args;
        std::vector<m3::CoordinateInt> cells;
    } cases[] = {
        {{"--level", "5"}, {{1, 2}, {3, 4}}},
        {{"--level", "6"}, {{7, 7}}},
        {{"--level", "7"}, {}},  // no row: nothing
        {{levelPath("Level_5.json")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--max-frames", "1"});
        BattleOptions options = optionsFor(args);
        options.tablesDir = tables.path().string();
        std::vector<std::int32_t> got;
        std::vector<std::int32_t> expected;
        // The engine is read here because its state belongs to the running level. The expected
        // cells are encoded here too, by the same match data pool that the engine's own list goes
        // with.
        options.onReady = [&] {
            m3::GameDirector& director = m3::GameDirector::getInstance();
            got = director.getMatchControl()->getFishControl().getNeverBeTargetPosList();
            for (const m3::CoordinateInt& cell : c.cells)
                expected.push_back(director.getMatchDataPool().getEncodeColumnRow(cell.column, cell.row));
        };
        const BattleOutcome outcome = BattleRunner::play(options, nullptr, nullptr);
        EXPECT_EQ(outcome.exitCode, BattleRunner::kExitNoEnd) << outcome.error;
        // Only the expected list is sorted. The engine's list is compared as it comes, so it has
        // to be in ascending order already.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
}

// What the battle loads from must be there: a folder without packed assets, and with --level a
// table folder without its key set or without the level table, are bad input naming the folder.
TEST(BattleRunnerTest, MissingPackedAssetsOrLevelTableAreBadInput) {
    m3::test::TempFolder empty;
    m3::test::TempFolder keysOnly;
    // This folder gets keys but no table, so loading passes the key check and fails one step
    // later, at the table itself. The other folder stays empty and fails at the first thing looked
    // for in it.
    ASSERT_TRUE(m3::FileEncoder::WriteKeyFolder((keysOnly.path() / "keys").string()).ok());
    const struct {
        std::vector<std::string> args;
        std::string packedDir;  // empty: the build's
        std::string tablesDir;
        const char* error;
    } cases[] = {
        {{levelPath("fences.json")}, empty.path().string(), {}, "no packed assets"},
        {{"--level", "3"}, {}, empty.path().string(), "keys"},
        {{"--level", "3"}, {}, keysOnly.path().string(), "ConfigLevel_TableData did not load"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        BattleOptions options = optionsFor(c.args);
        if (!c.packedDir.empty()) options.packedDir = c.packedDir;
        if (!c.tablesDir.empty()) options.tablesDir = c.tablesDir;
        const BattleOutcome outcome = BattleRunner::play(options, nullptr, nullptr);
        EXPECT_EQ(outcome.exitCode, BattleRunner::kExitBadInput);
        EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
        // Each case sets exactly one of the two folders, and the error has to contain the path of
        // that one.
        EXPECT_NE(outcome.error.find(c.packedDir.empty() ? c.tablesDir : c.packedDir), std::string::npos)
            << outcome.error;
    }
}

// A skill the engine refuses (the snow skill without its upgrade level) stops the level before it
// is drawn: bad input naming the option and the engine's reason.
TEST(BattleRunnerTest, ASkillTheEngineRefusesIsBadInputNamingIt) {
    const BattleOutcome outcome =
        BattleRunner::play(optionsFor({levelPath("fences.json"), "--skill", "2,1,3"}), nullptr, nullptr);
    EXPECT_EQ(outcome.exitCode, BattleRunner::kExitBadInput);
    EXPECT_NE(outcome.error.find("--skill: "), std::string::npos) << outcome.error;
    // The refusal comes before any play, so there is no game to report on.
    EXPECT_TRUE(outcome.report.empty());
}

// The tile layer as the trace shows it: a corner sprite per corner touching a cell and a fill per
// cell (ChessBoardTileSprite), a mask per cell of the ring around the board and per hole.
TEST(BattleRunnerTest, TheTileAndMaskSpawnsMatchTheBoardsCells) {
    // The sums, worked out: a full 9 x 9 board has 10 * 10 corners and 81 fills, and its ring of
    // masks is 11 * 11 - 81 = 40. A row of 9 holes leaves two halves of 4 rows, each with 10 * 5
    // corners, so the corners come to 100 again, the fills to 72, and the masks to 40 + 9.
    const struct {
        const char* level;
        int tiles;
        int masks;
    } cases[] = {
        {"plain_4colors.json", 100 + 81, 40},     // 9 x 9 full: 10 x 10 corners
        {"transmitters.json", 100 + 72, 40 + 9},  // a row of holes splits it: two 10 x 5 corner sets
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        std::ostringstream trace;
        BattleRunner::play(optionsFor({levelPath(c.level), "--max-frames", "1"}), &trace, nullptr);
        int tiles = 0;
        int masks = 0;
        std::istringstream lines(trace.str());
        for (std::string line; std::getline(lines, line);) {
            // The whole line is compared, frame number included, so only sprites spawned in frame
            // 0 count; one that came later would be missing from the sum.
            tiles += line == "0 spawn ChessBoardTileSprite" ? 1 : 0;
            masks += line == "0 spawn PieceMaskSprite" ? 1 : 0;
        }
        EXPECT_EQ(tiles, c.tiles);
        EXPECT_EQ(masks, c.masks);
    }
}

// Every target kind a level can name has its counter on the stand-in screen, the last kinds
// (ice crusher 52, jade rock 53) too: flights and target lookups find where to go.
TEST(BattleRunnerTest, TheStandInScreenHasACounterForEveryTargetKind) {
    m3::plat::HeadlessRunner runner;
    const m3::BattleUIData hud = BattleRunner::hudAnchors(runner.platform().scenes().activeScene());
    EXPECT_NE(hud.StepObj.get(), nullptr);
    for (std::int32_t kind = 1; kind < m3::MissionTypeEnumCount; ++kind)
        EXPECT_NE(hud.GetMissionObj(static_cast<m3::MissionTypeEnum>(kind)), nullptr) << kind;
    // The loop has found a counter for each kind from 1 up to the last, so this size leaves no
    // room for an entry beyond those.
    EXPECT_EQ(hud.MissionDic.size(), static_cast<std::size_t>(m3::MissionTypeEnumCount - 1));
}

TEST(BattleRunnerTest, BadArgumentsAreOneLineErrors) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{}, "play needs a level file"},
        {{"--level", "0"}, "--level \"0\" is not a level id above 0"},
        {{"--level", "3", levelPath("fences.json")}, "unexpected argument"},
        {{levelPath("fences.json"), "--shot", "12"}, "is not FRAME:FILE.png"},
        {{levelPath("fences.json"), "--shot", "-1:a.png"}, "is not FRAME:FILE.png"},
        {{levelPath("fences.json"), "--size", "10x0"}, "is not WxH"},
        {{levelPath("fences.json"), "--player", "best"}, "--player \"best\""},
        {{levelPath("fences.json"), "--view-trace"}, "--view-trace needs a value"},
        {{levelPath("fences.json"), "--input"}, "--input needs a value"},
        {{levelPath("fences.json"), "--touch", "--input", "a.txt"}, "--touch and --input exclude each other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const m3::Result<BattleOptions> parsed = BattleRunner::parseArguments(c.args);
        // Stops at the first command line that is wrongly accepted, since the next check asks for
        // an error that would not exist.
        ASSERT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error().find(c.error), std::string::npos) << parsed.error();
    }
    // After the refusals, a command line that must be taken: the id is kept as a number and also
    // gives the level's name, "Level_7", with no folder or suffix.
    const BattleOptions level = optionsFor({"--level", "7", "--max-frames", "10"});
    EXPECT_EQ(level.levelId, 7);
    EXPECT_EQ(level.play.levelPath, "Level_7");
    EXPECT_EQ(level.play.maxFrames, 10);
}

TEST(BattleRunnerTest, ExitCodesOfTheTool) {
    m3::test::TempFolder folder;
    const std::string tool = M3BATTLE_PATH;
    const std::string shot = (folder.path() / "shot.png").string();
    const std::string broken = (folder.path() / "broken.json").string();
    // An array cut off in the middle: it is neither a level that can be parsed nor a valid input
    // script, and it is used below as both.
    std::ofstream(broken) << R"({"mission": [4, )";
    // 0 is a finished command, 1 a level that did not end within its frames and 2 bad input. The
    // order matters: the second case writes the picture that a later one names as the target of
    // both traces. Several cases aim a trace at something the run reads, such as the level itself,
    // the packed bundle or the tables folder, and these must be refused before anything is written
    // there.
    const struct {
        std::string args;
        int exit;
    } cases[] = {
        {"--help", 0},
        {"play " + levelPath("plain_4colors.json") + " --shot 30:" + shot + " --size 270x480", 0},
        {"play " + levelPath("plain_4colors.json") + " --max-frames 50", 1},
        {"play " + (folder.path() / "missing.json").string(), 2},
        {"play " + broken, 2},
        {"play " + levelPath("plain_4colors.json") + " --size 5000x10", 2},
        {"play --level 99999", 2},
        {"play " + levelPath("plain_4colors.json") + " --view-trace " + levelPath("plain_4colors.json"), 2},
        {"play " + levelPath("plain_4colors.json") + " --view-trace " + folder.path().string(), 2},
        {"play " + levelPath("plain_4colors.json") + " --view-trace " + shot + " --trace " + shot, 2},
        {"play " + levelPath("plain_4colors.json") + " --view-trace " + BattleRunner::defaultPackedDir() +
             "/AssetBundles/battle.ab",
         2},
        {"play --level 2 --trace " + BattleRunner::defaultTablesDir() + "/new.txt", 2},
        {"fly", 2},
        {"play " + levelPath("plain_4colors.json") + " --input " + (folder.path() / "none.txt").string(), 2},
        {"play " + levelPath("plain_4colors.json") + " --input " + broken, 2},
        {"play " + levelPath("plain_4colors.json") + " --input " + folder.path().string(), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(runTool(tool + " " + c.args).first, c.exit);
    }
    // Read after all the cases have run, so it also shows that the refused run which named this
    // file as its trace did not write over its beginning.
    const std::string png = readAll(shot);
    // These are the 8 bytes every PNG file starts with. If no picture was written the text is
    // empty, substr returns an empty string and the comparison fails without an exception.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

}  // namespace battle_runner_test
}  // namespace m3battle

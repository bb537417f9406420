// The skill levels of assets/levels: each level's file of --skill lines beside it declares its
// skills; every level plays to its game over with the first-move player and the random player
// on seeds 1..20, reruns give the same bytes, and the traces show every declared kind firing
// and changing the board at least once.
#include "tools/m3sim/LevelRunner.h"
#include "tools/m3sim/tests/LevelCorpus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace m3sim {
namespace skill_levels_test {

namespace fs = std::filesystem;

// The trace name of each kind's message.
const std::map<std::int32_t, std::string> kSkillMessages = {
    {1, "Msg_SkillVineHandle"},
    {2, "Msg_SkillSnowUpgradeHandle"},
    {3, "Msg_SkillIceBrickUpgradeHandle"},
    {4, "Msg_SkillChocolateCreateHandle"},
    {5, "Msg_SkillColourStoneCreatedHandle"},
    {6, "Msg_SkillMushroomUpgradeHandle"},
    {7, "Msg_SkillHardStoneUpgradeHandle"},
    {8, "Msg_SkillHoneyUpgradeHandle"},
    {9, "Msg_SkillStealPieces"},
    {10, "Msg_SkillRepairFence"},
    {11, "Msg_SkillFreezeEgg"},
    {12, "Msg_SkillLampUpgradeHandle"},
    {13, "Msg_SkillJamWipeOffHandle"},
    {14, "Msg_SkillCollectionSwap"},
    {100, "Msg_SkillCreateHorVerEffect"},
    {101, "Msg_SkillCreateBombEffect"},
    {102, "Msg_SkillCreateColorEffect"},
    {103, "Msg_SkillCreateBombLineEffect"},
    {104, "Msg_SkillCreateFishEffect"},
};

// Keeps the corpus levels that have a .skills file of the same stem beside them. gtest calls this
// to make the parameters before any test runs, so adding such a file is enough to add a level to
// the suite.
std::vector<std::string> skillLevels() {
    std::vector<std::string> levels;
    for (const std::string& level : tests::corpusLevels()) {
        if (fs::exists(fs::path(tests::levelPath(level)).replace_extension(".skills")))
            levels.push_back(level);
    }
    return levels;
}

// A file that cannot be read is recorded as a failure and yields an empty list, so the caller goes
// on. A fatal ASSERT is not possible in a function that returns a value.
std::vector<SkillDeclaration> skillsOf(const std::string& level) {
    const fs::path path = fs::path(tests::levelPath(level)).replace_extension(".skills");
    m3::Result<std::vector<SkillDeclaration>> skills = LevelRunner::readSkillsFile(path.string());
    EXPECT_TRUE(skills.ok()) << skills.error();
    return skills ? std::move(skills).value() : std::vector<SkillDeclaration>{};
}

// Collects the kinds over all levels together, so one level may cover several. A kind added to
// kSkillMessages fails here until some level declares it.
TEST(SkillLevelFilesTest, EveryKindHasALevelThatDeclaresIt) {
    std::set<std::int32_t> declared;
    for (const std::string& level : skillLevels()) {
        for (const SkillDeclaration& skill : skillsOf(level)) declared.insert(skill.kind);
    }
    for (const auto& [kind, message] : kSkillMessages)
        EXPECT_TRUE(declared.contains(kind)) << "kind " << kind;
}

TEST(SkillOptionTest, TheSkillOptionTakesKindStepOrColourCountAndAnOptionalNumber) {
    struct Case {
        const char* value;
        bool ok;
        // How many optional trailing fields were kept: "2,3,3,2" has a fourth field and gives 1,
        // "1,3,2" gives 0.
        std::size_t texts;
    };
    // The refused values cover too few and too many fields, kinds outside the table, text in place
    // of a number, and an empty last field. For kind 100 the second field is a colour, where 0 and
    // 7 are out of range. 99999999999 does not fit in 32 bits and must be refused, not wrapped.
    const Case cases[] = {
        {"1,3,2", true, 0},
        {"2,3,3,2", true, 1},
        {"101,1,6", true, 0},
        {"13,3,0", true, 0},
        {"1,3", false, 0},
        {"1,3,2,4,5", false, 0},
        {"15,3,2", false, 0},
        {"0,3,2", false, 0},
        {"x,3,2", false, 0},
        {"1,3,", false, 0},
        {"100,0,5", false, 0},
        {"100,7,5", false, 0},
        {"1,99999999999,2", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const m3::Result<SkillDeclaration> skill = LevelRunner::parseSkill(c.value);
        // Fatal, so value() below is reached only when the parse succeeded.
        ASSERT_EQ(skill.ok(), c.ok) << (skill ? "" : skill.error());
        if (c.ok) {
            EXPECT_EQ(skill.value().texts.size(), c.texts);
        }
    }
    // A repeated --skill adds to the list in the order given and does not replace the earlier one.
    const m3::Result<PlayOptions> options =
        LevelRunner::parsePlayArguments({"level.json", "--skill", "1,3,2", "--skill", "101,2,5"});
    ASSERT_TRUE(options.ok());
    ASSERT_EQ(options.value().skills.size(), 2u);
    EXPECT_EQ(options.value().skills[1].kind, 101);
    EXPECT_EQ(options.value().skills[1].stepOrType, 2);
}

// The declaration is put straight into the options without going through parseSkill, so the
// refusal has to come from play itself.
TEST(SkillOptionTest, ASkillTheEngineRefusesStopsThePlayAsBadInput) {
    PlayOptions options;
    options.levelPath = tests::levelPath("plain_5colors.json");
    options.configPath = LevelRunner::bundledConfigPath();
    options.skills.push_back({1, 0, 2, {}});  // every 0 steps: never to be met
    std::ostringstream trace;
    const PlayOutcome outcome = LevelRunner::play(options, &trace);
    EXPECT_EQ(outcome.exitCode, LevelRunner::kExitBadInput);
    EXPECT_NE(outcome.error.find("refused"), std::string::npos) << outcome.error;
}

// The good file mixes a comment, an empty line, a CRLF line end and a fourth field, and must give
// two skills. In the bad file the second line lacks the dashes, so the error must contain the path
// followed by ":2:".
TEST(SkillOptionTest, ASkillsFileSkipsCommentsAndNamesTheLineOfAFault) {
    const fs::path dir = fs::temp_directory_path() / ("m3sim_skills_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path good = dir / "good.skills";
    const fs::path bad = dir / "bad.skills";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(good) << "# vines\n\n--skill 1,3,2\r\n--skill 11,2,1,2\n";
    std::ofstream(bad) << "--skill 1,3,2\nskill 1,3,2\n";
    const m3::Result<std::vector<SkillDeclaration>> read = LevelRunner::readSkillsFile(good.string());
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read.value().size(), 2u);
    // The fourth field of "11,2,1,2" is kept as text, not as a number.
    EXPECT_EQ(read.value()[1].texts, (std::vector<std::string>{"2"}));
    const m3::Result<std::vector<SkillDeclaration>> refused = LevelRunner::readSkillsFile(bad.string());
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find(bad.string() + ":2:"), std::string::npos) << refused.error();
    fs::remove_all(dir);
}

// The parameter is a level's file name as skillLevels lists it.
class SkillLevelsTest : public testing::TestWithParam<std::string> {};

// Makes 21 different plays per level, each run twice with the same options. Every play must reach
// its game over, but a skill needs to change the board in just one of them.
TEST_P(SkillLevelsTest, PlaysToGameOverWithEveryPlayerAndTheSkillsFire) {
    const std::vector<SkillDeclaration> skills = skillsOf(GetParam());
    // Without skills the checks at the end would loop over nothing and pass.
    ASSERT_FALSE(skills.empty());
    std::set<std::int32_t> changedTheBoard;
    // Seed 0 stands for the first-move player with the default step; 1 to 20 are real seeds for
    // the random player, which also runs at 1/30 to cover a second step length.
    for (std::uint64_t seed = 0; seed <= 20; ++seed) {
        SCOPED_TRACE(seed == 0 ? "first" : "random seed " + std::to_string(seed));
        PlayOptions options;
        options.levelPath = tests::levelPath(GetParam());
        options.configPath = LevelRunner::bundledConfigPath();
        // Bounds a play that would never end: running out of frames gives an exit code other than
        // kExitDone.
        options.maxFrames = 20000;
        options.skills = skills;
        if (seed > 0) {
            options.player = PlayerKind::Random;
            options.seed = seed;
            options.dTime = 1.0f / 30.0f;
        }
        std::ostringstream trace;
        const PlayOutcome outcome = LevelRunner::play(options, &trace);
        ASSERT_EQ(outcome.exitCode, LevelRunner::kExitDone) << outcome.error;
        std::ostringstream again;
        // Runs in the same process, so state left behind by the first play would show up as a
        // difference.
        const PlayOutcome rerun = LevelRunner::play(options, &again);
        EXPECT_EQ(rerun.report, outcome.report);
        EXPECT_TRUE(again.str() == trace.str()) << "the trace differs on a rerun";

        std::istringstream lines(trace.str());
        for (std::string line; std::getline(lines, line);) {
            for (const SkillDeclaration& skill : skills) {
                // at() throws for a kind that the table lacks, so a new kind needs its message
                // name there first.
                const std::string& name = kSkillMessages.at(skill.kind);
                // A trace line starts with the frame, as in "17 Msg_SkillVineHandle ok=1", so the
                // spaces around the name match it as a whole word. A message without ok=1 does not
                // count.
                if (line.find(" " + name + " ok=1") != std::string::npos) changedTheBoard.insert(skill.kind);
            }
        }
    }
    for (const SkillDeclaration& skill : skills) {
        EXPECT_TRUE(changedTheBoard.contains(skill.kind))
            << "kind " << skill.kind << " never changed the board";
    }
}

// Turns "fences.json" into "fences". gtest accepts only letters, digits and underscores in these
// names and wants them unique, so the level files must be named accordingly.
std::string levelName(const testing::TestParamInfo<std::string>& info) {
    return fs::path(info.param).stem().string();
}

INSTANTIATE_TEST_SUITE_P(Levels, SkillLevelsTest, testing::ValuesIn(skillLevels()), levelName);

}  // namespace skill_levels_test
}  // namespace m3sim

/*
 * Table-driven checks of how guide table text becomes cells, vectors and step kinds. Each test
 * walks an array of cases, parses one text per pass and compares the result with the row's
 * expectation. The two converters keep what they can read and report the rest as error logs, so
 * their tests compare values and captured messages together. Step kinds report a bad name through
 * an empty optional instead.
 */
#include "pages/level/GuideFormats.h"

#include "pages/level/EGuideType.h"

#include "core/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace guide_formats_test {

using Cells = std::vector<CellPos>;

// An empty text is an error, while an empty item between separators is not. Bad items drop out
// without shifting the order of the good ones: "3_4|x_4|4_4" gives {3,4}, {4,4} and one message
// naming x_4.
TEST(GuideFormatsTest, CellListsKeepGoodItemsAndLogEachBadOne) {
    struct Case {
        const char* text;
        Cells cells;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"", {}, {"转换位置失败,posStr为空!"}},
        {"3_4|4_4", {{3, 4}, {4, 4}}, {}},
        {"3_4", {{3, 4}}, {}},
        {"|3_4||4_4|", {{3, 4}, {4, 4}}, {}},  // empty items are skipped quietly
        {"12_3", {{12, 3}}, {}},               // off the board is the board's question, not the text's
        {"3_4|x_4|4_4", {{3, 4}, {4, 4}}, {"转换位置失败,item = x_4!"}},
        {"3-4|4_", {}, {"转换位置失败,item = 3-4!", "转换位置失败,item = 4_!"}},
        {"3_4_5", {}, {"转换位置失败,item = 3_4_5!"}},
        {"(3,4)+(4,4)", {}, {"转换位置失败,item = (3,4)+(4,4)!"}},  // the old form
        {"99999999999_1", {}, {"转换位置失败,item = 99999999999_1!"}},
        {"-1_2", {{-1, 2}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared inside the loop and ahead of the call, so each row is compared with its own
        // messages only.
        test::LogCapture log;
        EXPECT_EQ(ConvertPos(c.text), c.cells);
        // Whole lists are compared, so an extra, missing or reordered message fails; an empty list
        // demands silence.
        EXPECT_EQ(log.texts(LogSeverity::Error), c.errors);
    }
}

// Unlike a cell list, an empty text gives zeros without an error. A bad part keeps its place:
// "(1,,3)" reads as 1, 0, 3. 1e40 is beyond float's range of about 3.4e38 and counts as zero, not
// infinity.
TEST(GuideFormatsTest, VectorsReadThreePartsAndABadPartCountsAsZero) {
    struct Case {
        const char* text;
        float x, y, z;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"", 0, 0, 0, {}},
        {"(1,2,3)", 1, 2, 3, {}},
        {"1,2,3", 1, 2, 3, {}},
        {"(0,-420.5,0)", 0, -420.5f, 0, {}},
        {"(a,2,3)", 0, 2, 3, {"转换引导坐标失败,poses[0] = a!"}},
        {"(1,,3)", 1, 0, 3, {"转换引导坐标失败,poses[1] = !"}},
        {"(1,2,nan)", 1, 2, 0, {"转换引导坐标失败,poses[2] = nan!"}},
        {"(1,2)", 1, 2, 0, {"转换引导坐标失败,poses[2] = !"}},  // missing: 0, not a crash
        {"(1,2,3,4)", 1, 2, 3, {"转换引导坐标失败,多余的部分 = 4!"}},
        {"(1e40,2,3)", 0, 2, 3, {"转换引导坐标失败,poses[0] = 1e40!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::LogCapture log;
        const plat::Vec3 v = ConvertV3(c.text);
        EXPECT_FLOAT_EQ(v.x, c.x);
        EXPECT_FLOAT_EQ(v.y, c.y);
        EXPECT_FLOAT_EQ(v.z, c.z);
        EXPECT_EQ(log.texts(LogSeverity::Error), c.errors);
    }
}

TEST(GuideFormatsTest, StepKindsParseByExactMemberNameAndBoardKindsAreAllButTwo) {
    struct Case {
        const char* name;
        std::optional<EGuideType> type;
        bool battle;
    };
    const Case cases[] = {
        {"BasicMatch", EGuideType::BasicMatch, true},
        {"BattleTarget", EGuideType::BattleTarget, true},
        {"BattleProp", EGuideType::BattleProp, true},
        {"BattleSkill", EGuideType::BattleSkill, true},
        {"LevelDetailProp", EGuideType::LevelDetailProp, false},
        {"BattleStep", EGuideType::BattleStep, true},
        // A step of no kind could never be left: not a kind a row may name.
        {"None", std::nullopt, false},
        {"battle", std::nullopt, false},
        {"first_swap", std::nullopt, false},
        {"basicmatch", std::nullopt, false},
        {"3", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseGuideType(c.name), c.type);
        // A refused name falls back to None here, so those rows also check that None is no board
        // kind.
        EXPECT_EQ(IsBattleGuideType(c.type.value_or(EGuideType::None)), c.battle);
        // Only an accepted name holds a value to dereference; its kind must give back the same
        // spelling.
        if (c.type) {
            EXPECT_STREQ(GuideTypeName(*c.type), c.name);
        }
    }
}

}  // namespace guide_formats_test
}  // namespace m3

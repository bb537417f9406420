/*
 * Checks the general helpers of Util: lenient and strict number parsing, near-equality, weighted
 * draws, text width and bytes, clipboard and disk calls, the choice of piece art, and the search
 * for registered subclasses. Most are pure functions driven by tables of inputs and expected
 * results. Only the tests of the middle part need a platform, so the fixture there builds a
 * headless one with a temporary data folder and a loaded server type. Random draws use a fixed
 * seed, so their counts repeat from run to run.
 */
#include "core/util/Util.h"

#include "core/app/AppPlatform.h"
#include "core/config/GameConfig.h"
#include "core/storage/MemoryHelper.h"
#include "core/tests/TempFolder.h"

#include "platform/HeadlessRunner.h"
#include "platform/registry/TypeRegistry.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <locale>
#include <map>
#include <string>
#include <vector>

namespace m3 {
namespace util_test {

// ---- Number parsing ----

struct ParseCase {
    const char* text;
    bool ok;
    // The expected number, which is also checked when parsing fails; it is 0 in those rows.
    double value;
};

TEST(UtilNumberTest, LenientParsingIsCultureInvariant) {
    // Commas are skipped once a digit has been seen and before the decimal point: 1,5 is 15 and
    // 1,,2 is 12, but a leading comma or one in the fraction fails. Parentheses negate, and they
    // cannot be combined with a sign or hold a space before the digit. A sign may stand on one
    // side only. The generic currency sign is accepted on either side, a dollar sign is not. Too
    // large a number fails, while too small a one succeeds as 0.
    const ParseCase cases[] = {
        {"1,5", true, 15},
        {"  1,234.5  ", true, 1234.5},
        {"(3)", true, -3},
        {"( 3)", false, 0},
        {"(3", false, 0},
        {"3)", false, 0},
        {"-2.5", true, -2.5},
        {"+2.5", true, 2.5},
        {"2.5-", true, -2.5},
        {"-2.5-", false, 0},
        {"(-3)", false, 0},
        {"1e3", true, 1000},
        {"1.5E-2", true, 0.015},
        {"1e", false, 0},
        {"1e+", false, 0},
        {".5", true, 0.5},
        {"5.", true, 5},
        {".", false, 0},
        {",5", false, 0},
        {"1.2,3", false, 0},
        {"1,,2", true, 12},
        {"\xC2\xA4"
         "12",
         true, 12},
        {"12\xC2\xA4", true, 12},
        {"$12", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"1 2", false, 0},
        {"0x10", false, 0},
        {"NaN", false, 0},
        {"Infinity", false, 0},
        {"inf", false, 0},
        {"1e400", false, 0},
        {"1e-400", true, 0},
        {"-1e-400", true, 0},
        {"0.0000000000000000000000000000000000000000000000000000001", true, 1e-55},
        {"1e99999999999999999999", false, 0},
        {"1e-99999999999999999999", true, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value no case expects, which shows that a failed parse also writes 0 instead
        // of leaving the variable alone.
        double d = 99;
        EXPECT_EQ(Util::DoubleTryParse(c.text, d), c.ok);
        EXPECT_DOUBLE_EQ(d, c.value);
    }
}

TEST(UtilNumberTest, FloatsOutOfRangeFailAndTinyOnesReadZero) {
    float f = 9;
    // 1e39 lies beyond the largest float, about 3.4e38, so it fails although it would fit a
    // double. The variable held 9 before and must read 0 afterwards.
    EXPECT_FALSE(Util::FloatTryParse("1e39", f));
    EXPECT_EQ(f, 0.0f);
    EXPECT_TRUE(Util::FloatTryParse("1e-50", f));
    EXPECT_EQ(f, 0.0f);
    EXPECT_TRUE(Util::FloatTryParse("3.4e38", f));
    EXPECT_FLOAT_EQ(f, 3.4e38f);
    EXPECT_TRUE(Util::FloatTryParse(" 1,234.5 ", f));
    EXPECT_EQ(f, 1234.5f);
}

// A process language whose decimal mark is "," and whose groups are ".".
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit: it means groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

TEST(UtilNumberTest, ParsingIgnoresTheProcessLocale) {
    // The new locale takes ownership of the facet, so it is not deleted here. The previous global
    // locale is kept to be restored below.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // The C library's locale too, where the machine has one with a decimal comma.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        // A null result means the machine lacks that locale. If none of the names exists, the test
        // still covers the C++ locale set above.
        if (std::setlocale(LC_ALL, name) != nullptr) break;
    }
    float f = 0, g = 0;
    // Results are stored and checked only after both locales are restored, so the checks and their
    // messages run under the usual ones. Read with a decimal comma, the first text would be 1.5
    // and not 15.
    const bool ok = Util::FloatTryParse("1,5", f);
    const bool ok2 = Util::FloatTryParse("2.25", g);
    std::setlocale(LC_ALL, "C");
    std::locale::global(previous);
    EXPECT_TRUE(ok);
    EXPECT_EQ(f, 15.0f);
    EXPECT_TRUE(ok2);
    EXPECT_EQ(g, 2.25f);
}

TEST(UtilNumberTest, StrictParsingTakesOnlyTheDefaultStyle) {
    // Outer spaces, a leading sign, digit groups and an exponent are allowed: -1,234.5e1 is
    // -1234.5 times 10. Parentheses, a trailing sign and the currency sign, which the lenient form
    // accepts, are refused.
    const ParseCase cases[] = {
        {" -1,234.5e1 ", true, -12345},
        {"(3)", false, 0},
        {"3-", false, 0},
        {"\xC2\xA4"
         "3",
         false, 0},
        {"x", false, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const plat::Result<double> d = Util::DoubleParse(c.text);
        const plat::Result<float> f = Util::FloatParse(c.text);
        EXPECT_EQ(d.ok(), c.ok);
        EXPECT_EQ(f.ok(), c.ok);
        // The value is read only on success; a failed result is asked for its error text instead.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(d.value(), c.value);
            EXPECT_FLOAT_EQ(f.value(), static_cast<float>(c.value));
        } else {
            EXPECT_NE(d.error().find("not a number"), std::string::npos);
        }
    }
}

TEST(UtilNumberTest, FloatEqualityIsWithinOneMillionth) {
    // Floats near 1 lie about 0.00000012 apart, so the first pair really differs by about
    // 0.00000095, just inside the limit. The second differs by about 0.000002.
    EXPECT_TRUE(Util::CheckFloatEquals(1.0f, 1.0000009f));
    EXPECT_FALSE(Util::CheckFloatEquals(1.0f, 1.000002f));
    EXPECT_TRUE(Util::CheckVector2Equals({1, 2}, {1, 2.0000005f}));
    // One component outside the limit is enough to make the vectors unequal.
    EXPECT_FALSE(Util::CheckVector2Equals({1, 2}, {1.00001f, 2}));
    EXPECT_TRUE(Util::CheckVector3Equals({1, 2, 3}, {1, 2, 3}));
    EXPECT_FALSE(Util::CheckVector3Equals({1, 2, 3}, {1, 2, 3.0001f}));
}

// ---- Weighted draw ----

// Counts the indices over many draws from a seeded generator.
std::map<int, int> drawCounts(const std::vector<std::int32_t>& weights, int draws) {
    // A new generator with the same seed on each call, so a list of weights gives the same counts
    // in each run.
    plat::Random random(42);
    std::map<int, int> counts;
    for (int i = 0; i < draws; ++i) ++counts[Util::WeightToRandom(weights, random)];
    return counts;
}

TEST(UtilWeightTest, OnlyPositiveWeightsAreChosenInProportion) {
    struct Case {
        std::vector<std::int32_t> weights;
        std::map<int, double> share;  // expected share of each index that can win
    };
    // A zero or negative weight takes no part: 2, -7, 2 splits evenly between the outer two, and
    // the -7 does not reduce the total. Two weights of 2147483647 add up to 4294967294, which no
    // longer fits 32 signed bits, and must still share evenly.
    const Case cases[] = {
        {{0, 0, 5}, {{2, 1.0}}},
        {{5, 0, 0}, {{0, 1.0}}},
        {{1, 3}, {{0, 0.25}, {1, 0.75}}},
        {{2, -7, 2}, {{0, 0.5}, {2, 0.5}}},
        {{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
         {{0, 0.5}, {1, 0.5}}},
    };
    const int draws = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.weights));
        const auto counts = drawCounts(c.weights, draws);
        for (const auto& [index, count] : counts) {
            // Must come before the next line, because at() throws for an index without an expected
            // share.
            ASSERT_TRUE(c.share.contains(index)) << "index " << index << " drawn";
            // For 20000 draws the standard deviation of a share is at most about 0.0035, so 0.02
            // leaves ample room while still catching a wrong proportion.
            EXPECT_NEAR(double(count) / draws, c.share.at(index), 0.02);
        }
    }
}

TEST(UtilWeightTest, NothingToChooseGivesMinusOne) {
    // An empty list, zeros only and negatives only have no index to win, so all 50 draws must give
    // -1.
    const std::vector<std::vector<std::int32_t>> lists = {{}, {0}, {0, 0}, {-1, -5}, {-3, 0}};
    for (const auto& weights : lists) {
        SCOPED_TRACE(::testing::PrintToString(weights));
        EXPECT_EQ(drawCounts(weights, 50), (std::map<int, int>{{-1, 50}}));
    }
}

// ---- Text ----

TEST(UtilTextTest, WidthCountsWideUnitsTwice) {
    struct Case {
        const char* text;
        int width;
    };
    // An ASCII letter counts 1 and each other 16-bit unit counts 2, even a narrow letter such as
    // é. So the mixed text gives 1 + 2 + 2 = 5.
    const Case cases[] = {
        {"", 0},
        {"ab", 2},
        {"中文", 4},
        {"é", 2},
        {"aé中", 5},
        {"\xF0\x9F\x98\x80", 4},  // beyond 16 bits: two wide units
        {"\xFF"
         "a",
         3},              // a malformed byte counts as one wide unit
        {"\xE4\xB8", 4},  // a cut letter: each byte on its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Util::StrLength(c.text), c.width);
    }
}

TEST(UtilTextTest, SpacesBecomeNoBreakSpacesAndEmptyTextsHaveNoBytes) {
    // The expected text is written in pieces because a and b are hex digits: directly after \xA0
    // they would be read as part of the escape.
    EXPECT_EQ(Util::ReplaceTextSpaceForbidLine(" a b  "),
              "\xC2\xA0"
              "a\xC2\xA0"
              "b\xC2\xA0\xC2\xA0");
    // Only the space character is replaced, a tab stays.
    EXPECT_EQ(Util::ReplaceTextSpaceForbidLine("ab\t"), "ab\t");
    // An empty text gives no value at all, which differs from an empty list of bytes.
    EXPECT_FALSE(Util::GetBytes("").has_value());
    EXPECT_EQ(Util::GetBytes("é"), (std::vector<std::uint8_t>{0xC3, 0xA9}));
}

TEST(UtilTextTest, IconsTakeTheNewArtSuffixOnlyForClearNames) {
    // The suffix needs both the flag and the lower-case prefix; Clear_red with a capital stays as
    // it is.
    EXPECT_EQ(Util::TransIconName("clear_red", true), "clear_red_new");
    EXPECT_EQ(Util::TransIconName("clear_red", false), "clear_red");
    EXPECT_EQ(Util::TransIconName("Clear_red", true), "Clear_red");
}

// ---- With a running game ----

class UtilGameTest : public ::testing::Test {
protected:
    // Needs data to be declared before runner, because the options take its path.
    UtilGameTest() : runner(options(data)), playing(runner.platform()) { useServer("release"); }
    ~UtilGameTest() override { GameConfig::ResetCurrent(); }
    static plat::PlatformOptions options(const test::TempFolder& folder) {
        plat::PlatformOptions o = plat::HeadlessRunner::testOptions();
        o.persistentDataPath = folder.path();
        return o;
    }
    // The old configuration is dropped before the new one is loaded, so a test may switch servers
    // as often as it likes.
    void useServer(const std::string& name) {
        GameConfig::ResetCurrent();
        ASSERT_TRUE(GameConfig::LoadCurrent(R"({"ServerType": ")" + name + R"("})", "test").ok());
    }
    test::TempFolder data;
    plat::HeadlessRunner runner;
    AppPlatform::Scope playing;
};

TEST_F(UtilGameTest, CopyPutsTheTextOnTheClipboardAndCallsOnlySuccess) {
    // Three separate counters, so that a call to the wrong callback or a repeated call shows up in
    // the comparison.
    int complete = 0, success = 0, fail = 0;
    Util::CopyUserIdBtnClick(
        "user-42", [&] { ++complete; }, [&] { ++success; }, [&] { ++fail; });
    EXPECT_EQ(runner.platform().app().clipboard(), "user-42");
    EXPECT_EQ((std::array<int, 3>{complete, success, fail}), (std::array<int, 3>{0, 1, 0}));
}

TEST_F(UtilGameTest, FreeSpaceIsWholeMebibytes) {
    const std::uint64_t free = Util::GetDiskLeftSize();
    EXPECT_GT(free, 0u);
    // The size is in bytes but rounded to a multiple of 1048576. The check above it needs at least
    // that much free space on the machine running the test.
    EXPECT_EQ(free % 1048576u, 0u);
}

TEST_F(UtilGameTest, PieceArtFollowsTheArchiveGroupAndTheDebugOverride) {
    struct Case {
        const char* server;
        std::int32_t stored;  // the developer override
        const char* group;
        bool newArt;
        const char* groupAfter;
        bool marked;
    };
    // Without an override, group B in either case means new art. Group A means old art, and an
    // empty or unknown group is rewritten to A and reported through the callback. On debug, 1
    // forces new art even for group A and -1 forces old art even for B; 0 leaves the choice to the
    // group. A known group keeps its spelling, so b stays b.
    const Case cases[] = {
        {"release", 1, "", false, "A", true},  // the override counts on debug only
        {"release", 0, "b", true, "b", false},  {"release", 0, "B", true, "B", false},
        {"release", 0, "a", false, "a", false}, {"release", 0, "C", false, "A", true},
        {"debug", 1, "A", true, "A", false},    {"debug", -1, "B", false, "B", false},
        {"debug", 0, "", false, "A", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server) + " " + std::to_string(c.stored) + " '" + c.group + "'");
        useServer("debug");
        // Removes the stored choice, then steps through the settings until the wanted one is
        // reached. This happens while the server is debug, before the case's own server is loaded.
        MemoryHelper::DeleteKey("UseNewPieces");
        while (MemoryHelper::GetUseNewPieces() != c.stored) MemoryHelper::ChangeUseNewPieces();
        useServer(c.server);
        // A separate copy, because the call may rewrite the group it is given.
        std::string group = c.group;
        bool marked = false;
        EXPECT_EQ(Util::IsUseNewPieces(group, [&] { marked = true; }), c.newArt);
        EXPECT_EQ(group, c.groupAfter);
        EXPECT_EQ(marked, c.marked);
    }
}

// ---- Class discovery ----

struct BaseThing {
    virtual ~BaseThing() = default;
};
// The pure virtual function makes this class abstract, so it can be found as a subclass but not
// created.
struct AbstractThing : BaseThing {
    virtual void f() = 0;
};
struct ConcreteThing : AbstractThing {
    void f() override {}
};
struct OtherThing : BaseThing {};

TEST(UtilClassTest, SubclassesComeInRegistrationOrderWithoutTheBase) {
    // Declared before the registry, which is built on it, and so destroyed after it.
    plat::Log log;
    plat::TypeRegistry types(log);
    const plat::TypeInfo& base = types.add<BaseThing>("BaseThing");
    types.add<AbstractThing, BaseThing>("AbstractThing");
    types.add<ConcreteThing, AbstractThing>("ConcreteThing", {{"Made"}});
    // Marked with a flag that keeps it out of the results unless the first switch of the search is
    // on.
    types.add<OtherThing, BaseThing>("OtherThing", {}, plat::TypeFlags{true});
    // Reads the list without testing it, so it may only be given a search that returned a value.
    auto names = [](const std::optional<std::vector<const plat::TypeInfo*>>& list) {
        std::vector<std::string> out;
        for (const plat::TypeInfo* t : *list) out.push_back(t->fullName());
        return out;
    };
    // A missing base class gives no value at all, not an empty list.
    EXPECT_FALSE(Util::GetChildClassList(types, nullptr, true, true).has_value());
    // ConcreteThing is found although it derives from the base only through AbstractThing. The
    // second switch adds abstract classes, the first adds the flagged one.
    EXPECT_EQ(names(Util::GetChildClassList(types, &base, false, false)),
              (std::vector<std::string>{"ConcreteThing"}));
    EXPECT_EQ(names(Util::GetChildClassList(types, &base, false, true)),
              (std::vector<std::string>{"AbstractThing", "ConcreteThing"}));
    EXPECT_EQ(names(Util::GetChildClassList(types, &base, true, false)),
              (std::vector<std::string>{"ConcreteThing", "OtherThing"}));
    EXPECT_EQ(names(Util::GetAttributeList(types, "Made")), (std::vector<std::string>{"ConcreteThing"}));
    // A name that no class carries gives an empty list, while an empty name gives no value.
    EXPECT_TRUE(Util::GetAttributeList(types, "None")->empty());
    EXPECT_FALSE(Util::GetAttributeList(types, "").has_value());
}

}  // namespace util_test
}  // namespace m3

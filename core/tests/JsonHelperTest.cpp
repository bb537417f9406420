/*
 * Pins down how JsonHelper turns records into JSON text and back: member order, nulls,
 * enumerations, number ranges, date-times, error wording and what may reach the log. Records take
 * part through a static JsonMembers() that pairs names with field pointers, and an enumeration
 * gains readable names through an EnumNames overload. The merge tests write a record into an
 * existing Json tree, where members unknown to the record survive. The last groups run the
 * callback and coroutine forms under a headless runner, stepping frames until the answers arrive,
 * and then without a running game.
 */
#include "core/json/JsonHelper.h"

#include "core/app/AppPlatform.h"
#include "core/tests/LogCapture.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace m3 {
namespace json_helper_test {

using test::LogCapture;

enum class Colour : std::int32_t { Red = 0, Green = 1, Blue = 2 };
constexpr EnumName<Colour> kColourNames[] = {
    {Colour::Red, "Red"}, {Colour::Green, "Green"}, {Colour::Blue, "Blue"}};
// The unnamed parameter only selects the overload by type. With it, Colour reads from "Blue" as
// well as from 2, while writing still gives the number.
std::span<const EnumName<Colour>> EnumNames(Colour) {
    return kColourNames;
}

// The one-byte underlying type bounds what can be read: 300 and -1 are both refused in the
// wrong-types test below.
enum class Plain : std::uint8_t { Zero = 0, One = 1 };  // no names: numbers only

struct Level {
    int Id = 0;
    int Stars = 0;
    static auto JsonMembers() {
        return std::tuple{jsonMember("Id", &Level::Id), jsonMember("Stars", &Level::Stars)};
    }
};

// Defaults such as Gold 100 and Mode One are not zero, so a test can tell a member left alone from
// one read as zero. The unique_ptr makes the record movable but not copyable.
struct Archive {
    std::string Name = "guest";
    int Gold = 100;
    float Ratio = 0.1f;
    bool Vip = false;
    Colour Favourite = Colour::Green;
    Plain Mode = Plain::One;
    std::optional<int> Bonus;
    std::unique_ptr<Level> Current;
    std::vector<Level> LevelDatas;
    std::map<std::string, int> Props;
    // Keys are numbers here but texts in JSON: 4 is written as "4", and a key such as "one" fails
    // the read.
    std::map<int, Level> ByChapter;
    Level Best;

    // The written text follows the order of this tuple, so moving an entry changes the exact
    // strings that the tests below compare.
    static auto JsonMembers() {
        return std::tuple{
            jsonMember("Name", &Archive::Name),
            jsonMember("Gold", &Archive::Gold),
            jsonMember("Ratio", &Archive::Ratio),
            jsonMember("Vip", &Archive::Vip),
            jsonMember("Favourite", &Archive::Favourite),
            jsonMember("Mode", &Archive::Mode),
            jsonMember("Bonus", &Archive::Bonus),
            jsonMember("Current", &Archive::Current),
            jsonMember("LevelDatas", &Archive::LevelDatas),
            jsonMember("Props", &Archive::Props),
            jsonMember("ByChapter", &Archive::ByChapter),
            jsonMember("Best", &Archive::Best),
        };
    }
};

// An empty optional is written as null rather than left out, which lets the merge tests show a
// null replacing an old value.
struct Pair {
    std::optional<int> A;
    std::optional<int> B;
    static auto JsonMembers() { return std::tuple{jsonMember("A", &Pair::A), jsonMember("B", &Pair::B)}; }
};

TEST(JsonHelperTest, WritesMembersInOrderWithNullsAndEnumNumbers) {
    Archive archive;
    archive.LevelDatas = {{1, 3}, {2, 1}};
    archive.Props = {{"hammer", 2}};
    archive.ByChapter[4] = {7, 2};
    // The float 0.1f must appear as 0.1, not as its widened double 0.10000000149011612. The empty
    // optional and the null pointer both give null, and Colour comes out as a number although it
    // has names.
    EXPECT_EQ(JsonHelper::SerializeObject(archive),
              R"({"Name":"guest","Gold":100,"Ratio":0.1,"Vip":false,"Favourite":1,"Mode":1,"Bonus":null,)"
              R"("Current":null,"LevelDatas":[{"Id":1,"Stars":3},{"Id":2,"Stars":1}],"Props":{"hammer":2},)"
              R"("ByChapter":{"4":{"Id":7,"Stars":2}},"Best":{"Id":0,"Stars":0}})");
}

TEST(JsonHelperTest, IndentedOutputAndNullObjects) {
    Level level{5, 2};
    EXPECT_EQ(JsonHelper::SerializeObject(level, JsonFormatting::Indented),
              "{\n  \"Id\": 5,\n  \"Stars\": 2\n}");
    // A missing top-level object gives empty text, where a missing member inside a record gives
    // null. An optional that holds a value is written just like the value itself.
    const Level* none = nullptr;
    EXPECT_EQ(JsonHelper::SerializeObject(none), "");
    EXPECT_EQ(JsonHelper::SerializeObject(std::unique_ptr<Level>()), "");
    EXPECT_EQ(JsonHelper::SerializeObject(std::optional<Level>(level)), R"({"Id":5,"Stars":2})");
}

TEST(JsonHelperTest, ReadingKeepsDefaultsForAbsentMembersAndIgnoresUnknownNames) {
    // The rules hold at depth too: Best carries only Stars, so its Id keeps the default 0, and the
    // unknown Extra is passed over without an error.
    const auto archive = JsonHelper::DeserializeObject<Archive>(
        R"({"Gold":7,"Unknown":{"deep":[1,2]},"Favourite":2,"Best":{"Stars":3,"Extra":1}})");
    ASSERT_TRUE(archive.has_value());
    EXPECT_EQ(archive->Gold, 7);
    EXPECT_EQ(archive->Name, "guest");
    EXPECT_FLOAT_EQ(archive->Ratio, 0.1f);
    EXPECT_EQ(archive->Favourite, Colour::Blue);
    EXPECT_EQ(archive->Mode, Plain::One);
    EXPECT_EQ(archive->Best.Stars, 3);
    EXPECT_EQ(archive->Best.Id, 0);
    EXPECT_FALSE(archive->Bonus.has_value());
}

TEST(JsonHelperTest, EnumerationsReadFromNumbersAndNames) {
    struct Case {
        const char* text;
        std::optional<Colour> expected;  // none: the read fails
    };
    // Names match in exact case, so "blue" fails where "Blue" reads. 9 belongs to no Colour, and
    // neither 1.5 nor true counts as a whole number.
    const Case cases[] = {
        {R"({"Favourite":0})", Colour::Red},    {R"({"Favourite":"Blue"})", Colour::Blue},
        {R"({"Favourite":9})", std::nullopt},   {R"({"Favourite":"blue"})", std::nullopt},
        {R"({"Favourite":1.5})", std::nullopt}, {R"({"Favourite":true})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Deserialize hands the reason for a failure back in its plat::Result, while
        // DeserializeObject gives only an empty optional and logs the reason.
        plat::Result<Archive> archive = JsonHelper::Deserialize<Archive>(std::string_view(c.text));
        ASSERT_EQ(archive.ok(), c.expected.has_value()) << (archive.ok() ? "" : archive.error());
        if (c.expected) {
            EXPECT_EQ(archive.value().Favourite, *c.expected);
        }
    }
}

TEST(JsonHelperTest, NullsAndContainersReadAsTheyAreWritten) {
    Archive original;
    original.Bonus = 4;
    original.Current = std::make_unique<Level>(Level{9, 1});
    original.LevelDatas = {{1, 3}};
    original.Props = {{"a", 1}, {"b", 2}};
    original.ByChapter[2] = {3, 3};
    const std::string text = JsonHelper::SerializeObject(original);
    const auto copy = JsonHelper::DeserializeObject<Archive>(text);
    ASSERT_TRUE(copy.has_value());
    // Archive defines no equality, so the round trip is judged by writing the copy again. std::map
    // keeps its keys sorted, which makes the two texts comparable.
    EXPECT_EQ(JsonHelper::SerializeObject(*copy), text);

    // A null is not the same as an absent member: Name becomes empty instead of keeping its
    // default "guest".
    const auto cleared =
        JsonHelper::DeserializeObject<Archive>(R"({"Bonus":null,"Current":null,"Name":null})");
    ASSERT_TRUE(cleared.has_value());
    EXPECT_FALSE(cleared->Bonus.has_value());
    EXPECT_EQ(cleared->Current, nullptr);
    EXPECT_EQ(cleared->Name, "");
}

TEST(JsonHelperTest, ContainersInTheTextReplaceTheDefaults) {
    struct WithList {
        // The default list tells replacing from appending: reading [9] must leave one item, not
        // four.
        std::vector<int> Items = {1, 2, 3};
        static auto JsonMembers() { return std::tuple{jsonMember("Items", &WithList::Items)}; }
    };
    const auto read = JsonHelper::DeserializeObject<WithList>(R"({"Items":[9]})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Items, std::vector<int>{9});
}

TEST(JsonHelperTest, WrongTypesFailTheReadNamingTheMember) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The path leads down to the failing element, with list positions counted from zero: the
    // second entry's Id is LevelDatas[1].Id. 99999999999 is whole but too large for an int, so it
    // gets the range error and not the kind error. 1e999 exceeds even a double and is refused as
    // invalid JSON, before any member is named.
    const Case cases[] = {
        {R"({"Gold":"many"})", "member \"Gold\": expected a whole number"},
        {R"({"Gold":1.5})", "member \"Gold\": expected a whole number"},
        {R"({"Gold":99999999999})", "member \"Gold\": expected a number in range"},
        {R"({"Vip":1})", "member \"Vip\": expected true or false"},
        {R"({"Name":5})", "member \"Name\": expected a text"},
        {R"({"LevelDatas":[{"Id":1},{"Id":"x"}]})", "member \"LevelDatas[1].Id\": expected a whole number"},
        {R"({"ByChapter":{"one":{}}})", "member \"ByChapter[\"one\"]\": expected a whole-number key"},
        {R"({"Mode":300})", "member \"Mode\": expected a value of its enumeration"},
        {R"({"Mode":-1})", "member \"Mode\": expected a value of its enumeration"},
        {R"([1,2])", "the value: expected an object"},
        {R"({"Gold":1,})", "not valid JSON at byte"},
        {R"({"Gold":1e999})", "not valid JSON: a number too large for its kind"},
        {R"({"Gold":-1e400})", "not valid JSON: a number too large for its kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        plat::Result<Archive> archive = JsonHelper::Deserialize<Archive>(std::string_view(c.text));
        ASSERT_FALSE(archive.ok());
        EXPECT_NE(archive.error().find(c.error), std::string::npos) << archive.error();
        // rfind with position 0 can match only at the start, so this demands that the message
        // begin with the full type name.
        EXPECT_EQ(archive.error().rfind("m3::json_helper_test::Archive: ", 0), 0u) << archive.error();
    }
}

TEST(JsonHelperTest, WholeNumbersWrittenAsFractionsReadOnlyInsideTheirType) {
    struct Wide {
        std::int64_t Id = 0;
        std::uint64_t Count = 0;
        std::int32_t Small = 0;
        static auto JsonMembers() {
            return std::tuple{jsonMember("Id", &Wide::Id), jsonMember("Count", &Wide::Count),
                              jsonMember("Small", &Wide::Small)};
        }
    };
    struct Case {
        const char* text;
        bool ok;
    };
    // A number written with a fraction part reads if it is whole and fits. 9223372036854775807 has
    // no exact double and rounds up to 2^63, so comparing against the rounded maximum with "not
    // greater" would let 2^63 through, and casting that double to std::int64_t is undefined
    // behaviour. The third row is -2^63 - 2048, the next double below the minimum.
    const Case cases[] = {
        {R"({"Id":-9223372036854775808.0})", true},  // -2^63: the smallest value
        {R"({"Id":9223372036854775808.0})", false},  // 2^63: one past the largest
        {R"({"Id":-9223372036854777856.0})", false},
        {R"({"Count":18446744073709551616.0})", false},  // 2^64
        {R"({"Count":0.0})", true},
        {R"({"Count":-1.0})", false},
        {R"({"Small":2147483647.0})", true},
        {R"({"Small":2147483648.0})", false},
        {R"({"Small":-2147483648.0})", true},
        {R"({"Small":-2147483649.0})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        plat::Result<Wide> wide = JsonHelper::Deserialize<Wide>(std::string_view(c.text));
        ASSERT_EQ(wide.ok(), c.ok) << (wide.ok() ? "read " + std::to_string(wide.value().Id) : wide.error());
        if (!c.ok) {
            EXPECT_NE(wide.error().find("expected a number in range"), std::string::npos) << wide.error();
        }
    }
}

TEST(JsonHelperTest, NonFiniteNumbersSurviveAWriteAndARead) {
    struct Measures {
        float Ratio = 0.0f;
        double Total = 0.0;
        static auto JsonMembers() {
            return std::tuple{jsonMember("Ratio", &Measures::Ratio), jsonMember("Total", &Measures::Total)};
        }
    };
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float ratio;
        double total;
    };
    const Case cases[] = {
        {kInf, -std::numeric_limits<double>::infinity()},
        {-kInf, std::numeric_limits<double>::quiet_NaN()},
        {std::numeric_limits<float>::quiet_NaN(), 2.5},
    };
    for (const Case& c : cases) {
        // JSON has no number literal for infinity or NaN, so the writer needs another form for
        // them. The test does not fix that form, only that the reader gives back the same value.
        const std::string text = JsonHelper::SerializeObject(Measures{c.ratio, c.total});
        SCOPED_TRACE(text);
        plat::Result<Measures> read = JsonHelper::Deserialize<Measures>(std::string_view(text));
        ASSERT_TRUE(read.ok()) << read.error();
        // NaN is unequal even to itself, so two NaNs have to be matched through isnan.
        const auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
        EXPECT_TRUE(same(read.value().Ratio, c.ratio));
        EXPECT_TRUE(same(read.value().Total, c.total));
    }
    // A float beyond its range reads as the infinity it becomes, and is written back readable.
    plat::Result<Measures> huge = JsonHelper::Deserialize<Measures>(std::string_view(R"({"Ratio":1e300})"));
    // 1e300 fits a double, so the parser accepts it, unlike 1e999 above. Only the conversion to
    // the float member goes beyond its range.
    ASSERT_TRUE(huge.ok()) << huge.error();
    EXPECT_TRUE(JsonHelper::Deserialize<Measures>(JsonHelper::SerializeObject(huge.value())).ok());
    // Other texts are still no number.
    EXPECT_FALSE(JsonHelper::Deserialize<Measures>(std::string_view(R"({"Total":"nan"})")).ok());
}

TEST(JsonHelperTest, ByteFormReadsUtf8AndReportsFailures) {
    const std::string text = "\xEF\xBB\xBF{\"Name\":\"\xE5\x90\x8D\"}";  // with a byte-order mark
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    plat::Result<Archive> archive = JsonHelper::Deserialize<Archive>(std::span<const std::uint8_t>(bytes));
    ASSERT_TRUE(archive.ok()) << archive.error();
    // The byte-order mark is skipped, and the three bytes of the name come through unchanged.
    EXPECT_EQ(archive.value().Name, "\xE5\x90\x8D");

    // The byte 0xff occurs in no valid UTF-8 text, so the read must fail even though the JSON
    // around it is well formed.
    const std::vector<std::uint8_t> broken = {'{', '"', 0xff, '"', ':', '1', '}'};
    LogCapture log;
    EXPECT_FALSE(JsonHelper::Deserialize<Archive>(std::span<const std::uint8_t>(broken)).ok());
    EXPECT_TRUE(log.lines().empty());  // the caller decides what to log
}

TEST(JsonHelperTest, EmptyTextGivesNoneWithoutLogging) {
    LogCapture log;
    // Empty text counts as nothing to read, not as a failed read: the caller gets none and no log
    // line, whereas the single "{" in the next test logs an error.
    EXPECT_FALSE(JsonHelper::DeserializeObject<Archive>("").has_value());
    EXPECT_TRUE(log.lines().empty());
}

TEST(JsonHelperTest, FailedReadLogsTypeLengthAndPrefixButNotTheText) {
    LogCapture log;
    EXPECT_FALSE(JsonHelper::DeserializeObject<Level>("{").has_value());
    // The text ends after one byte, so the failure is reported at byte 2, one past its end.
    EXPECT_EQ(
        log.texts(LogSeverity::Error),
        std::vector<std::string>{"DeserializeObject error,Exception = not valid JSON at byte 2, length = 1, "
                                 "content = {,type = m3::json_helper_test::Level"});

    log.clear();
    const std::string secret = "token-that-must-not-reach-the-log";
    // The spaces push the secret past the prefix that the log quotes. The text is valid JSON
    // holding a string where Stars needs a number, so this failure comes from reading the member
    // and not from the parser.
    const std::string text = R"({"Id":1,"Stars":"              )" + secret + R"("})";
    EXPECT_FALSE(JsonHelper::DeserializeObject<Level>(text).has_value());
    const auto errors = log.texts(LogSeverity::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find(secret), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("length = " + std::to_string(text.size())), std::string::npos);
    EXPECT_NE(errors[0].find("member \"Stars\": expected a whole number"), std::string::npos);

    // An unterminated text: the parser's own message would quote it.
    log.clear();
    EXPECT_FALSE(JsonHelper::DeserializeObject<Level>(R"({"Id":"          )" + secret).has_value());
    EXPECT_EQ(log.lines().at(0).text.find(secret), std::string::npos) << log.lines().at(0).text;
}

TEST(JsonHelperTest, IgnoredMembersAreLeftOutAtEveryDepth) {
    struct Inner {
        int LevelDatas = 1;
        int Keep = 2;
        static auto JsonMembers() {
            return std::tuple{jsonMember("LevelDatas", &Inner::LevelDatas), jsonMember("Keep", &Inner::Keep)};
        }
    };
    struct Outer {
        std::vector<int> LevelDatas = {1};
        Inner Child;
        std::map<std::string, int> Named = {{"LevelDatas", 5}};  // a key, not a member: kept
        static auto JsonMembers() {
            return std::tuple{jsonMember("LevelDatas", &Outer::LevelDatas),
                              jsonMember("Child", &Outer::Child), jsonMember("Named", &Outer::Named)};
        }
    };
    const std::vector<std::string> ignored = {"LevelDatas"};
    // Child loses its LevelDatas as well as Outer. The merging form further down applies its
    // ignored names to the top level only, so the same list can give different results in the two
    // calls.
    EXPECT_EQ(JsonHelper::SerializeObjectIgnoredWith(Outer{}, ignored),
              R"({"Child":{"Keep":2},"Named":{"LevelDatas":5}})");
}

TEST(JsonMergeTest, KnownMembersOverwriteIncludingNullsAndUnknownOnesStay) {
    Pair pair;
    pair.A = 1;
    Json old = Json::parse(R"({"B":2,"C":3})");
    ASSERT_TRUE(JsonHelper::ConvertObjectToJTokenWithOldJToken(pair, old));
    // B is empty, so null replaces the old 2 in its old place. A was not there before and goes to
    // the end, because Json objects keep insertion order. C is unknown to the record and stays.
    EXPECT_EQ(old.dump(), R"({"B":null,"C":3,"A":1})");
}

TEST(JsonMergeTest, NestedRecordsMergeIntoTheirOldObjects) {
    Archive archive;
    archive.Best = {4, 3};
    archive.Favourite = Colour::Blue;
    Json old = Json::parse(R"({"Best":{"Stars":1,"ServerOnly":"x"},"Favourite":"Green","Props":[1]})");
    ASSERT_TRUE(JsonHelper::ConvertObjectToJTokenWithOldJToken(archive, old));
    // Stars is overwritten where it stood, ServerOnly survives, and Id, which the old object
    // lacked, is appended.
    EXPECT_EQ(old["Best"].dump(), R"({"Stars":3,"ServerOnly":"x","Id":4})");
    EXPECT_EQ(old["Favourite"], 2);        // enumerations as numbers, as the writer does
    EXPECT_EQ(old["Props"].dump(), "{}");  // a map replaces what was there
    EXPECT_TRUE(old["Bonus"].is_null());
}

TEST(JsonMergeTest, ListsAreWrittenAnew) {
    Archive archive;
    archive.LevelDatas = {{1, 1}};
    Json old = Json::parse(R"({"LevelDatas":[{"Id":1,"Stars":3,"Extra":1},{"Id":2},{"Id":3}]})");
    ASSERT_TRUE(JsonHelper::ConvertObjectToJTokenWithOldJToken(archive, old));
    // Extra is lost although the Id matches: list elements are merged neither by position nor by
    // Id, and the three old items give way to the one in the record.
    EXPECT_EQ(old["LevelDatas"].dump(), R"([{"Id":1,"Stars":1}])");
}

TEST(JsonMergeTest, DictionariesKeepOnlyTheirKeysAndMergeEntries) {
    const std::map<std::string, int> simple = {{"x", 1}};
    const Json oldSimple = Json::parse(R"({"x":0,"y":5})");
    // The map decides which keys exist, so y is dropped. A record merge would have kept it as an
    // unknown member.
    EXPECT_EQ(JsonHelper::ConvertDictionaryToJsonObject(simple, &oldSimple).dump(), R"({"x":1})");

    const std::map<int, Level> records = {{1, {10, 2}}, {2, {20, 1}}};
    const Json oldRecords = Json::parse(R"({"1":{"Id":10,"Note":"kept"},"3":{"Id":30}})");
    // Entry 1 keeps Note from its old object and gains Stars, entry 2 has no old counterpart and
    // is written whole, and the old entry 3 goes because the map has no such key.
    EXPECT_EQ(JsonHelper::ConvertDictionaryToJsonObject(records, &oldRecords).dump(),
              R"({"1":{"Id":10,"Note":"kept","Stars":2},"2":{"Id":20,"Stars":1}})");
    // The old object is passed by pointer so that it can be left out. With null there is nothing
    // to merge from, and Note does not appear.
    EXPECT_EQ(JsonHelper::ConvertDictionaryToJsonObject(records, nullptr).dump(),
              R"({"1":{"Id":10,"Stars":2},"2":{"Id":20,"Stars":1}})");

    const std::map<std::string, std::optional<int>> nulls = {{"n", std::nullopt}};
    // An empty optional still keeps its key, with null as the value.
    EXPECT_EQ(JsonHelper::ConvertDictionaryToJsonObject(nulls, nullptr).dump(), R"({"n":null})");
}

TEST(JsonMergeTest, ArraysHoldOneElementPerItem) {
    const std::vector<std::optional<Level>> items = {Level{1, 2}, std::nullopt};
    // An empty item holds its place as null, so the positions in the array match those in the
    // list.
    EXPECT_EQ(JsonHelper::GetArrayJsonObject(items).dump(), R"([{"Id":1,"Stars":2},null])");
    const std::vector<Colour> colours = {Colour::Blue, Colour::Red};
    EXPECT_EQ(JsonHelper::GetArrayJsonObject(colours).dump(), "[2,0]");
}

TEST(JsonMergeTest, IgnoredNamesApplyToTheTopLevelOnly) {
    struct Outer {
        int Secret = 1;
        Pair Child;
        static auto JsonMembers() {
            return std::tuple{jsonMember("Secret", &Outer::Secret), jsonMember("Child", &Outer::Child)};
        }
    };
    Outer outer;
    outer.Child.A = 5;
    Json old = Json::parse(R"({"Secret":0})");
    // "A" is a member of Child and not of Outer, so naming it here leaves out nothing.
    const std::vector<std::string> ignored = {"Secret", "A"};
    ASSERT_TRUE(JsonHelper::ConvertObjectToJTokenWithOldJTokenIgnoredWith(outer, old, ignored));
    // The old Secret stays 0 although the record holds 1, since an ignored member is not touched
    // at all. Child is new to the target and is written in full, with A as 5 and B as null.
    EXPECT_EQ(old.dump(), R"({"Secret":0,"Child":{"A":5,"B":null}})");
}

TEST(JsonMergeTest, TargetThatIsNotAnObjectIsRefused) {
    LogCapture log;
    Json target;  // null
    // Neither a null nor an array can take members. Each refusal returns false and logs one error,
    // and the null target stays null, where writing through nlohmann's operator[] would have
    // turned it into an object.
    EXPECT_FALSE(JsonHelper::ConvertObjectToJTokenWithOldJToken(Pair{}, target));
    Json array = Json::array();
    EXPECT_FALSE(JsonHelper::ConvertObjectToJTokenWithOldJToken(Pair{}, array));
    EXPECT_EQ(log.texts(LogSeverity::Error).size(), 2u);
    EXPECT_TRUE(target.is_null());
}

}  // namespace json_helper_test
}  // namespace m3

// ---- Date-times, shapes, simple values, worker forms ----

namespace m3 {
namespace json_helper_test {

using Micros = std::chrono::sys_time<std::chrono::microseconds>;

struct Stamp {
    std::chrono::system_clock::time_point At{};
    static auto JsonMembers() { return std::tuple{jsonMember("At", &Stamp::At)}; }
};

TEST(JsonDateTimeTest, DateTimesAreIsoTextInUtcAndReadBack) {
    using namespace std::chrono;
    const Micros noon = sys_days(2024y / May / 1) + 12h + 30min;
    EXPECT_EQ(JsonConvert::DateTimeText(noon), "2024-05-01T12:30:00Z");
    // A fraction is written with six digits, and left out when it is zero: 1500 microseconds give
    // .001500.
    EXPECT_EQ(JsonConvert::DateTimeText(noon + 1500us), "2024-05-01T12:30:00.001500Z");
    // This moment lies 3600 seconds before the epoch, so its count is negative. The day has to be
    // found by rounding down, since rounding toward zero would give 1970-01-01.
    EXPECT_EQ(JsonConvert::DateTimeText(sys_days(1969y / December / 31) + 23h), "1969-12-31T23:00:00Z");

    // Text without a zone is taken as UTC, and an offset is subtracted: 14:30 at +02:00 is 12:30
    // UTC. Digits past the sixth are cut and not rounded, so .1234567 gives 123456 microseconds.
    // An impossible date, hour 24, a date alone, trailing text and a point without digits are all
    // refused.
    const struct {
        const char* text;
        std::optional<Micros> expected;
    } cases[] = {
        {"2024-05-01T12:30:00Z", noon},
        {"2024-05-01T12:30:00", noon},
        {"2024-05-01 12:30:00", noon},
        {"2024-05-01T14:30:00+02:00", noon},
        {"2024-05-01T12:30:00.0015Z", noon + 1500us},
        {"2024-05-01T12:30:00.1234567Z", noon + 123456us},
        {"2024-02-30T00:00:00Z", std::nullopt},
        {"2024-05-01T24:00:00Z", std::nullopt},
        {"2024-05-01", std::nullopt},
        {"2024-05-01T12:30:00Zjunk", std::nullopt},
        {"2024-05-01T12:30:00.Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonConvert::ParseDateTime(c.text), c.expected);
    }

    Stamp stamp;
    // The tick of system_clock differs between standard libraries, so the microsecond value is
    // cast to it. The text carries microseconds, which is why the value read back can be compared
    // for exact equality.
    stamp.At = time_point_cast<system_clock::duration>(noon + 1500us);
    const std::string text = JsonHelper::SerializeObject(stamp);
    EXPECT_EQ(text, R"({"At":"2024-05-01T12:30:00.001500Z"})");
    EXPECT_EQ(JsonHelper::DeserializeObject<Stamp>(text).value().At, stamp.At);
    LogCapture log;
    EXPECT_FALSE(JsonHelper::DeserializeObject<Stamp>(R"({"At": 5})").has_value());
    EXPECT_TRUE(log.contains("an ISO 8601 date-time text"));
}

TEST(JsonShapeTest, JTokenIsAnArrayForSequencesAndAnObjectOtherwise) {
    // The type argument alone decides between array and object; no value is passed in.
    EXPECT_TRUE(JsonHelper::GetJToken<std::vector<int>>().is_array());
    EXPECT_TRUE(JsonHelper::GetJToken<std::vector<Level>>().is_array());
    EXPECT_TRUE((JsonHelper::GetJToken<std::map<std::string, int>>().is_object()));
    // A fixed-size array does not count as a sequence here, unlike a vector. The extra parentheses
    // stop the macro from splitting its argument at the comma between the template arguments.
    EXPECT_TRUE((JsonHelper::GetJToken<std::array<int, 3>>().is_object()));
    EXPECT_TRUE(JsonHelper::GetJToken<Level>().is_object());
    EXPECT_TRUE(JsonHelper::GetJToken<int>().is_object());
    EXPECT_TRUE(JsonHelper::GetJToken<Level>().empty());
}

TEST(JsonShapeTest, SimpleValuesBecomeJsonValuesAndOthersNone) {
    LogCapture log;
    EXPECT_EQ(JsonHelper::GetSimpleTypeJsonValue(42).value(), Json(42));
    // 2^63 is one more than std::int64_t can hold, so this shows that a large unsigned value does
    // not pass through a signed one.
    EXPECT_EQ(JsonHelper::GetSimpleTypeJsonValue(std::uint64_t{1} << 63).value(),
              Json(std::uint64_t{1} << 63));
    EXPECT_EQ(JsonHelper::GetSimpleTypeJsonValue(true).value(), Json(true));
    // A char becomes a text of one letter, not its character code.
    EXPECT_EQ(JsonHelper::GetSimpleTypeJsonValue('x').value(), Json("x"));
    EXPECT_EQ(JsonHelper::GetSimpleTypeJsonValue(0.5).value(), Json(0.5));
    EXPECT_EQ(JsonHelper::GetSimpleTypeJsonValue(std::string("名字")).value(), Json("名字"));
    EXPECT_EQ(JsonHelper::GetSimpleTypeJsonValue(Micros{}).value(), Json("1970-01-01T00:00:00Z"));
    EXPECT_FALSE(JsonHelper::GetSimpleTypeJsonValue(Level{}).has_value());
    EXPECT_FALSE(JsonHelper::GetSimpleTypeJsonValue(std::vector<int>{1}).has_value());
    EXPECT_FALSE(JsonHelper::GetSimpleTypeJsonValue(Colour::Green).has_value());  // the game's own
    // A type that is not simple gives none without a log line. The empty optional and the null
    // pointer below are treated as errors and log one line each.
    EXPECT_TRUE(log.texts(LogSeverity::Error).empty());
    EXPECT_FALSE(JsonHelper::GetSimpleTypeJsonValue(std::optional<int>()).has_value());
    EXPECT_FALSE(JsonHelper::GetSimpleTypeJsonValue(static_cast<const int*>(nullptr)).has_value());
    EXPECT_EQ(log.texts(LogSeverity::Error),
              (std::vector<std::string>{"GetSimpleTypeJsonValue error,obj is null!",
                                        "GetSimpleTypeJsonValue error,obj is null!"}));
}

// Supplies the running game that the worker forms need: a headless platform, entered through
// AppPlatform::Scope, whose frames the tests advance by hand.
class JsonWorkerTest : public ::testing::Test {
protected:
    JsonWorkerTest() : playing(runner.platform()) {}
    int frame() { return static_cast<int>(runner.platform().time().frameCount()); }
    // Frames until pred holds (workers given time to end), at most 200.
    template <class P>
    void advanceUntil(P pred) {
        // Each round first waits for Loom's running workers and then steps one frame, so a slow
        // worker does not use up the 200 rounds. If pred never holds, the loop ends without
        // reporting it, so callers must check the outcome themselves.
        for (int i = 0; i < 200 && !pred(); ++i) {
            while (Loom::Instance()->RunningCount() > 0) std::this_thread::yield();
            runner.advance(1);
        }
    }

    LogCapture log;
    plat::HeadlessRunner runner;
    // Must stay declared after runner: members are built in declaration order, and this one is
    // given runner.platform(). It is also destroyed first, while the platform still exists.
    AppPlatform::Scope playing;
};

TEST_F(JsonWorkerTest, CallbacksComeOnceOnTheMainThreadAFrameOrMoreLaterFailuresIncluded) {
    const std::thread::id mainThread = std::this_thread::get_id();
    const int start = frame();
    struct Answer {
        std::string what;
        int frame;
        bool onMain;
    };
    std::vector<Answer> answers;
    // The callbacks below hold note by reference and run after the calls that take them have
    // returned, so note and answers must outlive the frames advanced further down.
    const auto note = [&](std::string what) {
        answers.push_back({std::move(what), frame(), std::this_thread::get_id() == mainThread});
    };

    JsonHelper::SerializeObjectWithCallback(Level{7, 3}, [&](std::string text) { note("text " + text); });
    JsonHelper::DeserializeObjectWithCallback<Level>(std::string(R"({"Id":5})"), [&](std::optional<Level> l) {
        note("level " + std::to_string(l ? l->Id : -1));
    });
    JsonHelper::DeserializeObjectWithCallback<Level>(
        std::string("{"), [&](std::optional<Level> l) { note(l ? "parsed" : "bad text"); });
    // The byte form passes a plat::Result to its callback, so the reason for a failure reaches the
    // caller. The text form above passes only an optional.
    JsonHelper::DeserializeObjectWithCallback<Level>(
        std::vector<std::uint8_t>{'[', '1', ']'},
        [&](plat::Result<Level> l) { note(l ? "parsed" : "bad bytes: " + l.error()); });
    // An empty object is a valid Level, because absent members keep their defaults.
    JsonHelper::DeserializeObjectWithCallback<Level>(
        std::vector<std::uint8_t>{'{', '}'}, [&](plat::Result<Level> l) { note(l ? "bytes ok" : "?"); });
    EXPECT_TRUE(answers.empty());  // none in the call
    advanceUntil([&] { return answers.size() >= 5; });
    // Three more frames give a callback that wrongly ran twice the time to show up as a sixth
    // answer.
    runner.advance(3);
    ASSERT_EQ(answers.size(), 5u);
    std::vector<std::string> whats;
    for (const Answer& a : answers) {
        whats.push_back(a.what);
        EXPECT_TRUE(a.onMain) << a.what;
        EXPECT_GT(a.frame, start) << a.what;
    }
    // Workers may finish in any order, so the answers are sorted before they are compared, and the
    // indexes below follow text order, not the order of the requests.
    std::sort(whats.begin(), whats.end());
    EXPECT_EQ(whats[0], "bad bytes: m3::json_helper_test::Level: the value: expected an object");
    EXPECT_EQ(whats[1], "bad text");
    EXPECT_EQ(whats[2], "bytes ok");
    EXPECT_EQ(whats[3], "level 5");
    EXPECT_EQ(whats[4], R"(text {"Id":7,"Stars":3})");
}

TEST_F(JsonWorkerTest, EmptyInputsAnswerAtOnce) {
    std::vector<std::string> answers;
    JsonHelper::SerializeObjectWithCallback(std::optional<Level>(),
                                            [&](std::string text) { answers.push_back("text:" + text); });
    JsonHelper::DeserializeObjectWithCallback<Level>(
        std::string(), [&](std::optional<Level> l) { answers.push_back(l ? "?" : "none"); });
    // No frame was advanced, so both callbacks ran inside the calls themselves. A caller must have
    // everything its callback touches ready before it calls.
    EXPECT_EQ(answers, (std::vector<std::string>{"text:", "none"}));
}

class AsyncParser : public plat::Component {
public:
    std::optional<Level> level;
    int endedInFrame = -1;
    // The text is taken by value so that the coroutine owns it: a reference to the caller's
    // temporary string would dangle once the coroutine is suspended.
    plat::Task parse(std::string text) {
        co_await JsonHelper::DeserializeObjectAsync<Level>(std::move(text),
                                                           [this](std::optional<Level> l) { level = l; });
        endedInFrame = static_cast<int>(platform().time().frameCount());
    }
};

TEST_F(JsonWorkerTest, FrameSteppedFormEndsAfterItsCallback) {
    AsyncParser& parser =
        runner.platform().scenes().activeScene().createRoot("P").addComponent<AsyncParser>();
    const plat::TaskHandle task = parser.startTask(parser.parse(R"({"Id":9})"));
    advanceUntil([&] { return task.status() == plat::TaskStatus::Finished; });
    EXPECT_EQ(task.status(), plat::TaskStatus::Finished);
    // The task finishes only after the awaited read has ended, and that read runs its callback
    // first, so level must be set by now.
    ASSERT_TRUE(parser.level.has_value());
    EXPECT_EQ(parser.level->Id, 9);
}

TEST(JsonNoGameTest, TextCallbackOutsideAGameLogsAndAnswersNoneAndBytesAnswerAtOnce) {
    LogCapture log;
    int calls = 0;
    // No AppPlatform::Scope is open in this plain test. The text form then refuses even valid
    // JSON, but still calls back with none so that its caller is not left waiting.
    JsonHelper::DeserializeObjectWithCallback<Level>(std::string(R"({"Id":1})"), [&](std::optional<Level> l) {
        ++calls;
        EXPECT_FALSE(l.has_value());
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("DeserializeObjectAsync失败，只有在运行时才能异步反序列化!"));
    // The byte form, and the writing form after it, need no running game: they do the work within
    // the call and deliver a real result.
    JsonHelper::DeserializeObjectWithCallback<Level>(std::vector<std::uint8_t>{'{', '}'},
                                                     [&](plat::Result<Level> l) {
                                                         ++calls;
                                                         EXPECT_TRUE(l.ok());
                                                     });
    JsonHelper::SerializeObjectWithCallback(Level{1, 2}, [&](std::string text) {
        ++calls;
        EXPECT_EQ(text, R"({"Id":1,"Stars":2})");
    });
    // With no frames to advance, a count of three proves that each callback ran once, before its
    // call returned.
    EXPECT_EQ(calls, 3);
}

}  // namespace json_helper_test
}  // namespace m3

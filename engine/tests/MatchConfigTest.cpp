/*
 * Checks how YAML text or a file becomes a MatchConfig, and that a refused read leaves the earlier
 * settings untouched. A text builder writes a complete configuration from the same settings list
 * the configuration uses; a test changes, drops or repeats one key, reads the result and compares
 * fields or the error message. Failure tests start from a configuration that was read and then
 * altered, and compare all its settings with a copy after each refused read. The last tests read
 * real files, among them the shipped configuration. The settings list is included several times
 * with different macros, which must be defined before each inclusion and undefined after it.
 */
#include "engine/core/MatchConfig.h"

#include "engine/core/EngineContext.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <type_traits>
#include <utility>
#include <vector>

namespace m3 {
namespace match_config_test {

// Says which part of the text a key belongs to: the top level or one of the two option sections.
// The same key names occur in both sections, so a key alone does not identify an entry.
enum class Where { Root, ModelA, ModelB };

// The section names double as the YAML keys and as the expected result of optionSectionName(), so
// they have to match both exactly.
const char* whereName(Where where) {
    switch (where) {
        case Where::ModelA: return "Option_Model_A";
        case Where::ModelB: return "Option_Model_B";
        default: return "root";
    }
}

// The yamlValue overloads are chosen by the static type of the setting, so callers have to pass
// the exact type.
std::string yamlValue(int v) {
    return std::to_string(v);
}
// Written as words because the reader takes 1 and 0 as unreadable for a boolean setting.
std::string yamlValue(bool v) {
    return v ? "true" : "false";
}
// Nine significant digits are enough to get the same float back when the text is read.
// std::to_string would keep six decimals and lose small values.
std::string yamlValue(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// A complete configuration text built from the settings list, so that a test can change or
// drop one key and see what the reader does with it. Values are YAML text.
class ConfigText {
public:
    // Every key at its initial value, except the bomb handle types at 1 (the only one built).
    ConfigText() : ConfigText(-1) {}

    // Every scalar key at a value of its own that differs from its initial value, from the
    // same key in the other section and from another salt's; containers differ by salt too.
    static ConfigText distinct(int salt) { return ConfigText(salt); }

    // Replaces the first entry with this key and keeps its place in the text; a key that is not
    // there yet goes to the end. Returning the builder lets changes be chained.
    ConfigText& set(Where where, const std::string& key, std::string value) {
        for (auto& entry : entries(where)) {
            if (entry.first == key) {
                entry.second = std::move(value);
                return *this;
            }
        }
        return append(where, key, std::move(value));
    }
    // Does not look for an existing entry, so it can write a key twice. The duplicate-key cases
    // depend on that.
    ConfigText& append(Where where, const std::string& key, std::string value) {
        entries(where).emplace_back(key, std::move(value));
        return *this;
    }
    // Removes all entries with the key. Erasing a section's key at the root drops the whole
    // section from the text, since str() writes a section where its root entry stands.
    ConfigText& erase(Where where, const std::string& key) {
        auto& list = entries(where);
        std::erase_if(list, [&](const auto& entry) { return entry.first == key; });
        return *this;
    }
    // A misspelt key is reported as a test failure, and the empty string returned afterwards
    // merely lets the caller continue.
    std::string value(Where where, const std::string& key) const {
        const Entries& list = where == Where::ModelA ? modelA_ : where == Where::ModelB ? modelB_ : root_;
        for (const auto& entry : list) {
            if (entry.first == key) return entry.second;
        }
        ADD_FAILURE() << "no key " << key << " in " << whereName(where);
        return {};
    }

    // Writes the root entries in order and puts a section's entries, indented by two spaces, where
    // its marker stands. If a test has replaced the marker, say by "[1, 2]", that value is written
    // and the section's entries are left out.
    std::string str() const {
        std::string out;
        for (const auto& [key, value] : root_) {
            out += key + ":";
            if (value == kSection) {
                out += "\n";
                for (const auto& [k, v] : key == "Option_Model_A" ? modelA_ : modelB_)
                    out += "  " + k + ": " + v + "\n";
            } else {
                // An empty value gives a bare "key:", which YAML reads as null. That is how the
                // cases with an empty value are made.
                out += (value.empty() ? "" : " " + value) + "\n";
            }
        }
        return out;
    }

private:
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Marks a root entry whose value is to be written as a nested section. It is compared by
    // content, so no setting may use this text as its value.
    static constexpr const char* kSection = "<section>";

    // A negative salt means initial values; zero and above give distinct ones. The build has two
    // stages: first the settings list fills all scalar keys, then keys with a narrow range are
    // overwritten and the containers are added.
    explicit ConfigText(int salt) {
        root_ = {{"Option_GameModel", "1"}, {"Option_Model_A", kSection}, {"Option_Model_B", kSection}};
        // Counts settings across the whole list and is captured by reference, so both lambdas see
        // its current value. It goes up once per setting, after both sections are filled, so a key
        // has the same index in A and in B.
        int index = 0;
        // With salt 0 and index 3 an int becomes 1003 in section A and 2003 in B; with salt 1 it
        // becomes 11003 and 12003. A value read from the wrong section or left from an earlier
        // text is therefore recognisable.
        const auto sectionValue = [&](Where where, auto initial) {
            using T = decltype(initial);
            const bool a = where == Where::ModelA;
            if (salt < 0) return yamlValue(initial);
            // A boolean has two values, so the sections take turns: with an even salt A gets the
            // opposite of the initial value and B keeps it, with an odd salt it is the other way
            // round.
            if constexpr (std::is_same_v<T, bool>)
                return yamlValue(a == (salt % 2 == 0) ? !initial : initial);
            if constexpr (std::is_same_v<T, int>) return yamlValue((a ? 1000 : 2000) + salt * 10000 + index);
            // Steps of 1/8 are exact in a float; every value stays inside the read's ranges.
            if constexpr (std::is_same_v<T, float>)
                return yamlValue((a ? 0.5f : 0.25f) + salt * 20 + index * 0.125f);
        };
        // Root integers stay small because some have tight limits, such as 64 for a window side.
        // Salt 0 gives 1 to 30 and salt 1 gives 31 to 60; salt 2 would reach 90 and be refused.
        // Keys 30 places apart share a value. Types other than int and float keep their initial
        // value.
        const auto rootValue = [&](auto initial) {
            using T = decltype(initial);
            if (salt < 0) return yamlValue(initial);
            if constexpr (std::is_same_v<T, int>) return yamlValue(1 + salt * 30 + index % 30);
            if constexpr (std::is_same_v<T, float>) return yamlValue(0.75f + salt * 20 + index * 0.125f);
            return yamlValue(initial);
        };
// type{initial} hands the lambda a value of the setting's exact type, which selects the branch
// there. Plain initial could be deduced as another type, for example double for a float setting.
#define M3_OPTION(name, type, initial, key)                                \
    modelA_.emplace_back(key, sectionValue(Where::ModelA, type{initial})); \
    modelB_.emplace_back(key, sectionValue(Where::ModelB, type{initial})); \
    ++index;
#define M3_DROP M3_OPTION
// Written to both sections here, although the reader takes these keys from section A alone.
// Section B thus holds values that must not show up in the configuration.
#define M3_DROP_MODEL_A M3_OPTION
#define M3_ROOT(name, type, initial, key)              \
    root_.emplace_back(key, rootValue(type{initial})); \
    ++index;
#include "engine/core/MatchConfig.def"
#undef M3_OPTION
#undef M3_DROP
#undef M3_DROP_MODEL_A
#undef M3_ROOT
        // The containers need a number that is not negative, so the builder with initial values
        // shares the container contents of salt 0.
        const int s = salt < 0 ? 0 : salt;
        // Runs after the macros because it replaces values they made: numbers such as 1003 are
        // outside what these keys accept, and the whole text would be refused.
        for (Entries* section : {&modelA_, &modelB_}) {
            const bool a = section == &modelA_;
            for (auto& [key, value] : *section) {
                if (key == "Option_BombMatchHandleType" || key == "Option_BombWithBombHandleType")
                    value = "1";
                if (salt >= 0 &&
                    (key == "Option_VerticalMatchUnlock" || key == "Option_BombPropMatchHandleType")) {
                    // Accepted values are 0 and 1, so the sections are told apart by swapping
                    // them: salt 0 gives A "0" and B "1", salt 1 gives A "1" and B "0".
                    value = (a == (s % 2 == 0)) ? "0" : "1";
                }
            }
        }
        // The salt goes into one item of each container, so that two salts never produce equal
        // ones. The ranges keep an even number of items, as they are read as pairs.
        const std::string n = std::to_string(s);
        root_.emplace_back("ExcludePiecesType", "[" + n + ", 2]");
        root_.emplace_back("Match_Bomb_Range", "[" + n + ", 1, 0, -1]");
        root_.emplace_back("Match_BombWithBomb_Range", "[1, " + n + ", -1, 0]");
        // This is the last line of the text. The truncation test needs it to stay a required key,
        // so that a prefix without its closing brace is refused.
        root_.emplace_back("CompleteMissionDelayTimeInfo", "{7: " + n + ".5}");
    }

    // Returns the list itself and not a copy, so set, append and erase change the builder in
    // place.
    Entries& entries(Where where) {
        return where == Where::ModelA ? modelA_ : where == Where::ModelB ? modelB_ : root_;
    }

    // Lists of pairs instead of maps: the order of the lines is kept, which error messages with
    // line numbers depend on, and a key can occur twice.
    Entries root_, modelA_, modelB_;
};

// Goes through the stream overload, so these tests need no file on disk.
Result<> read(MatchConfig& config, const std::string& text) {
    std::istringstream input(text);
    return config.Cof_SetConfigData(input);
}

// Names every setting that differs between two configurations.
std::vector<std::string> differences(const MatchConfig& a, const MatchConfig& b) {
    std::vector<std::string> out;
// All kinds of setting are sent to one macro that compares the field and records its name, so a
// failed comparison prints which settings differ instead of a bare mismatch.
#define M3_SETTING(name, type, initial, key) \
    if (a.name != b.name) out.push_back(#name);
#define M3_OPTION M3_SETTING
#define M3_ROOT M3_SETTING
#define M3_DROP M3_SETTING
#define M3_DROP_MODEL_A M3_SETTING
#include "engine/core/MatchConfig.def"
    // The containers and weights are added by hand. A container setting that is not named here
    // would not be compared, and a refused read that changes it would go unnoticed.
    M3_SETTING(Cof_ExcludePiecesType, , , )
    M3_SETTING(Cof_CompleteMissionDelayTimeInfo, , , )
    M3_SETTING(Cof_StepToEffectWeight, , , )
    M3_SETTING(Cof_Match_Bomb_Range, , , )
    M3_SETTING(Cof_Match_BombWithBomb_Range, , , )
#undef M3_SETTING
#undef M3_OPTION
#undef M3_ROOT
#undef M3_DROP
#undef M3_DROP_MODEL_A
    if (a.gameModel() != b.gameModel()) out.push_back("gameModel");
    return out;
}

// The field's type picks the overload and with it the parser for the expected text. Floats can be
// compared exactly, because the same text goes through the same conversion.
void expectSetting(int actual, const std::string& text, const char* key) {
    EXPECT_EQ(actual, MatchConfig::intParse(text)) << key;
}
void expectSetting(float actual, const std::string& text, const char* key) {
    EXPECT_EQ(actual, MatchConfig::floatParse(text)) << key;
}
void expectSetting(bool actual, const std::string& text, const char* key) {
    EXPECT_EQ(actual, MatchConfig::boolParse(text)) << key;
}

// M3_SOURCE_DIR has to be defined by the build as the source root, so the file is found whatever
// the working directory is.
std::string shippedPath() {
    return std::string(M3_SOURCE_DIR) + "/assets/engine/MatchThreeConfig.yaml";
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// callers have to check the content.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A configuration already read once and changed at run time: what a failed read must keep.
class MatchConfigFailureTest : public ::testing::Test {
protected:
    // The run-time weights matter: id 1 is changed to 77 and id 9 is added, so the state equals
    // neither the initial values nor what any read produces. A refused read that rebuilt the
    // weights would show.
    void SetUp() override {
        ASSERT_TRUE(read(config, ConfigText::distinct(0).str()).ok());
        config.Cof_SetEffectCreateRatio(1, 77);
        config.Cof_SetEffectCreateRatio(9, 99);
        before = config;
    }

    // The error has to contain the given fragment and stay on one line. An empty fragment is found
    // in any message, which suits texts whose exact error is left to the parser.
    void expectFailureChangingNothing(const std::string& text, const std::string& named) {
        const Result<> result = read(config, text);
        // Inside a helper a fatal assertion returns from the helper alone, so the calling loop
        // goes on with its next case.
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(named), std::string::npos) << result.error();
        EXPECT_EQ(result.error().find('\n'), std::string::npos) << result.error();
        // Compares with an empty list so that a failure prints the names of the settings that
        // changed.
        EXPECT_EQ(differences(before, config), std::vector<std::string>{});
    }

    // Target of the refused reads. It must still equal before when the next case starts, so reads
    // that are expected to succeed use another object.
    MatchConfig config;
    MatchConfig before;
};

// ---- Scalar rules ----

TEST(MatchConfigTest, IntParseAllowsWhiteSpaceAndSignOnly) {
    // Numbers out of range give 0 and are not clamped: 2147483647 is kept, 2147483648 becomes 0.
    // Leading zeros stay decimal, so "007" is 7. The lowest int is written as -2147483647 - 1
    // because 2147483648 does not fit an int literal.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {" 42 ", 42},
        {"\t-3\n", -3},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999", 0},
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"4 2", 0},
        {"1.5", 0},
        {"1e3", 0},
        {"0x10", 0},
        {"+-1", 0},
        {"- 1", 0},
        {"+", 0},
        {"12abc", 0},
        {"1,000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(MatchConfig::intParse(c.text), c.expected);
    }
}

TEST(MatchConfigTest, FloatParseAllowsDecimalPointAndExponent) {
    // The decimal comma is refused in all positions, so the result does not depend on regional
    // habits. Digits may be missing on one side of the point but not on both: ".5" and "5." read,
    // "." does not. Values beyond a float, such as 1e40, give 0 and not infinity.
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {"0.71", 0.71f}, {" -1.5e2 ", -150.0f}, {"1E-3", 0.001f},
        {"+2.5", 2.5f},  {".5", 0.5f},          {"5.", 5.0f},
        {"3", 3.0f},     {"2.5e+1", 25.0f},     {"\t0.049\r\n", 0.049f},
        {"", 0.0f},      {"abc", 0.0f},         {"0,71", 0.0f},
        {"1,5e2", 0.0f}, {".", 0.0f},           {"e5", 0.0f},
        {"1e", 0.0f},    {"1e+", 0.0f},         {"1.2.3", 0.0f},
        {"- 1", 0.0f},   {"inf", 0.0f},         {"-Infinity", 0.0f},
        {"nan", 0.0f},   {"0x1p3", 0.0f},       {"1e40", 0.0f},
        {"-1e39", 0.0f}, {"1.5f", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(MatchConfig::floatParse(c.text), c.expected);
    }
}

TEST(MatchConfigTest, BoolParseTakesTrueInAnyCaseOnly) {
    // Anything that is not the word true gives false, including "1" and "yes". The parser cannot
    // report a typo this way, so the configuration reader has to refuse such text itself.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"true", true},   {"TRUE", true},   {" True\t", true}, {"tRuE", true}, {"false", false},
        {"FALSE", false}, {"1", false},     {"yes", false},    {"on", false},  {"t", false},
        {"truex", false}, {"tr ue", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(MatchConfig::boolParse(c.text), c.expected);
    }
}

TEST(MatchConfigTest, ValuesReadAsTheirTypeWhateverTheirSpacingOrQuotes) {
    // One of the three member pointers is set per case and picks the field and its type. expected
    // is a double so that one column serves all of them: 1 and 0 stand for true and false, and
    // 2.94 is narrowed to float before it is compared.
    const struct {
        const char* key;
        const char* value;
        int MatchConfig::*intField;
        bool MatchConfig::*boolField;
        float MatchConfig::*floatField;
        double expected;
    } cases[] = {
        {"Option_DropModel", "\" 1 \"", &MatchConfig::Cof_DropModel, nullptr, nullptr, 1},
        {"Option_DropModel", "+2", &MatchConfig::Cof_DropModel, nullptr, nullptr, 2},
        {"Option_NormalMatchWaitDrop", "TRUE", nullptr, &MatchConfig::Cof_NormalMatchWaitDrop, nullptr, 1},
        {"Option_NormalMatchWaitDrop", "False", nullptr, &MatchConfig::Cof_NormalMatchWaitDrop, nullptr, 0},
        {"Base_VerticalDropSpeedStart", "2.94", nullptr, nullptr, &MatchConfig::Cof_VerticalDropSpeedStart,
         2.94},
        {"Base_SlantDropGapWithNeighbor", "1e-3", nullptr, nullptr,
         &MatchConfig::Cof_SlantDropGapWithNeighbor, 0.001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.value);
        MatchConfig config;
        // The builder's default text selects section A, so a value set there is the one that is
        // read. In "\" 1 \"" the YAML quotes keep the spaces, which then reach the integer rule.
        const Result<> result = read(config, ConfigText().set(Where::ModelA, c.key, c.value).str());
        ASSERT_TRUE(result.ok()) << result.error();
        if (c.intField) {
            EXPECT_EQ(config.*c.intField, static_cast<int>(c.expected));
        }
        if (c.boolField) {
            EXPECT_EQ(config.*c.boolField, c.expected != 0);
        }
        if (c.floatField) {
            EXPECT_EQ(config.*c.floatField, static_cast<float>(c.expected));
        }
    }
}

// Read as 0 these would turn a typo into a setting: each is refused with its key, its line and
// the text as written, and nothing of the read is kept.
TEST_F(MatchConfigFailureTest, UnreadableValuesAreRefusedWithTheKeyTheLineAndTheText) {
    // error is a fragment of the message. Option_GameModel is the first entry of the text, so its
    // line is known to be 1; for keys inside a section the fragment stops at "(line ", as the
    // number depends on the settings before it. List items are counted from 1, so the x in "[1,
    // x]" is item 2.
    const struct {
        Where where;
        const char* key;
        const char* value;
        const char* error;
    } cases[] = {
        {Where::Root, "Option_GameModel", ".nan",
         "key \"Option_GameModel\" is \".nan\" (line 1); it must be an integer"},
        {Where::Root, "Option_GameModel", "99999999999999999999",
         "key \"Option_GameModel\" is \"99999999999999999999\" (line 1)"},
        {Where::Root, "Option_GameModel", "abc", "\"Option_GameModel\" is \"abc\""},
        {Where::Root, "Option_GameModel", "1.5", "\"Option_GameModel\" is \"1.5\""},
        {Where::ModelA, "Option_DropModel", "abc",
         "key \"Option_DropModel\" in \"Option_Model_A\" is \"abc\" (line "},
        {Where::ModelA, "Option_DropModel", "", "\"Option_DropModel\" in \"Option_Model_A\" is \"\""},
        {Where::ModelA, "Option_DropModel", "2147483648",
         "\"Option_DropModel\" in \"Option_Model_A\" is \"2147483648\""},
        {Where::ModelA, "Option_NormalMatchWaitDrop", "1",
         "\"Option_NormalMatchWaitDrop\" in \"Option_Model_A\" is \"1\""},
        {Where::ModelA, "Option_NormalMatchWaitDrop", "yes", "it must be true or false"},
        {Where::ModelA, "Base_SlantDropGapWithNeighbor", "fast",
         "\"Base_SlantDropGapWithNeighbor\" in \"Option_Model_A\" is \"fast\""},
        {Where::ModelA, "Base_VerticalDropSpeedStart", "1e39",
         "\"Base_VerticalDropSpeedStart\" in \"Option_Model_A\" is \"1e39\""},
        {Where::Root, "Base_TileWidth", "0,71", "key \"Base_TileWidth\" is \"0,71\""},
        {Where::Root, "Time_SwapPieces", ".inf", "key \"Time_SwapPieces\" is \".inf\""},
        {Where::Root, "Time_SwapPieces", "-1e39", "key \"Time_SwapPieces\" is \"-1e39\""},
        {Where::Root, "Score_Common", "1e3", "key \"Score_Common\" is \"1e3\""},
        {Where::Root, "ExcludePiecesType", "[1, x]", "\"ExcludePiecesType\" item 2 is \"x\""},
        {Where::Root, "Match_Bomb_Range", "[0, 0.5]", "\"Match_Bomb_Range\" item 2 is \"0.5\""},
        {Where::Root, "CompleteMissionDelayTimeInfo", "{seven: 0.5}", "has the key \"seven\""},
        {Where::Root, "CompleteMissionDelayTimeInfo", "{7: .nan}", "gives mission type 7 \".nan\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.value);
        // Salt 1 differs from the salt 0 state of the fixture, so even one value applied before
        // the refusal would be noticed.
        expectFailureChangingNothing(ConfigText::distinct(1).set(c.where, c.key, c.value).str(), c.error);
    }
}

// A value that reads but cannot be used is named as the text wrote it, not as a float printed.
TEST_F(MatchConfigFailureTest, RefusedValuesAreQuotedAsWritten) {
    // These spellings are changed by parsing: "+02" becomes 2, which is outside 0 and 1, and 1e-50
    // is too small for a float. The message still has to show the original text, so that a user
    // can search the file for it.
    const struct {
        Where where;
        const char* key;
        const char* value;
        const char* error;
    } cases[] = {
        {Where::ModelA, "Base_VerticalDropSpeedStart", "1e-50", "is \"1e-50\" (line "},
        {Where::ModelA, "Base_VerticalDropMaxSpeed", "-0.0", "is \"-0.0\" (line "},
        {Where::Root, "Time_SwapPieces", "-2.5e1", "is \"-2.5e1\" (line "},
        {Where::ModelA, "Option_VerticalMatchUnlock", "+02", "is \"+02\" (line "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.value);
        expectFailureChangingNothing(ConfigText::distinct(1).set(c.where, c.key, c.value).str(), c.error);
    }
}

TEST_F(MatchConfigFailureTest, AnExclusionOfEveryColourIsRefused) {
    // What counts is whether one of the types 1 to 6 remains, not the length of the list. "[1, 1,
    // 2, 3, 4, 5, 6]" is refused in spite of the repeat, while "[2, 3, 4, 5, 6, 12]" has six items
    // but leaves type 1 and is accepted.
    const struct {
        const char* list;
        bool accepted;
    } cases[] = {
        {"[1, 2, 3, 4, 5, 6]", false}, {"[6, 5, 4, 3, 2, 1, 12]", false}, {"[1, 1, 2, 3, 4, 5, 6]", false},
        {"[1, 2, 3, 4, 5]", true},     {"[2, 3, 4, 5, 6, 12]", true},     {"[]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const std::string text = ConfigText::distinct(1).set(Where::Root, "ExcludePiecesType", c.list).str();
        if (c.accepted) {
            // An accepted text goes into a separate object. Read into the fixture's config, it
            // would differ from before and make the following refusals fail.
            MatchConfig fresh;
            const Result<> result = read(fresh, text);
            EXPECT_TRUE(result.ok()) << result.error();
        } else {
            expectFailureChangingNothing(text, "\"ExcludePiecesType\" leaves out every piece type 1..6");
        }
    }
}

// ---- Sections and keys ----

TEST(MatchConfigTest, EveryKeyReachesItsSettingFromTheSelectedSection) {
    for (const char* model : {"1", "2"}) {
        SCOPED_TRACE(std::string("Option_GameModel ") + model);
        // Both sections are complete and differ in their values, so changing this one key moves
        // all section settings to the other set.
        const ConfigText text = ConfigText::distinct(0).set(Where::Root, "Option_GameModel", model);
        const bool modelA = std::string(model) == "1";
        const Where section = modelA ? Where::ModelA : Where::ModelB;
        MatchConfig config;
        const Result<> result = read(config, text.str());
        ASSERT_TRUE(result.ok()) << result.error();
// Expands into one check per setting of the list, so a setting added to the list is covered here
// without further work.
#define M3_OPTION(name, type, initial, key) expectSetting(config.name, text.value(section, key), key);
#define M3_DROP M3_OPTION
#define M3_ROOT(name, type, initial, key) expectSetting(config.name, text.value(Where::Root, key), key);
// For section B the initial value is expected, although the text gives these keys there too. This
// works because config is new in each round and has no earlier read to keep values from.
#define M3_DROP_MODEL_A(name, type, initial, key)                  \
    if (modelA) {                                                  \
        expectSetting(config.name, text.value(section, key), key); \
    } else {                                                       \
        EXPECT_EQ(config.name, type{initial}) << key;              \
    }
#include "engine/core/MatchConfig.def"
#undef M3_OPTION
#undef M3_DROP
#undef M3_ROOT
#undef M3_DROP_MODEL_A
    }
}

TEST(MatchConfigTest, GameModelOneSelectsSectionAAndAnyOtherSectionB) {
    // The value is compared as a number, so "+1" with spaces around it selects section A as well.
    // Anything else selects B, including 0 and negative numbers; an unknown model is not an error.
    const struct {
        const char* gameModel;
        bool modelA;
    } cases[] = {
        {"1", true}, {" +1 ", true}, {"0", false}, {"2", false}, {"7", false}, {"-1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Option_GameModel ") + c.gameModel);
        const ConfigText text = ConfigText::distinct(0).set(Where::Root, "Option_GameModel", c.gameModel);
        const Where section = c.modelA ? Where::ModelA : Where::ModelB;
        MatchConfig config;
        const Result<> result = read(config, text.str());
        ASSERT_TRUE(result.ok()) << result.error();
        // optionSectionName() is compared as a C string, since comparing the two pointers would
        // say nothing about the text.
        EXPECT_STREQ(config.optionSectionName(), whereName(section));
        EXPECT_EQ(config.Cof_DropModel, MatchConfig::intParse(text.value(section, "Option_DropModel")));
        EXPECT_EQ(config.Cof_VerticalDropMaxSpeed,
                  MatchConfig::floatParse(text.value(section, "Base_VerticalDropMaxSpeed")));
        if (c.modelA) {
            EXPECT_EQ(config.Cof_SlantDropSpeed,
                      MatchConfig::floatParse(text.value(section, "Base_SlantDropSpeed")));
        } else {
            // Never read before: the slant and transmitter speeds stay at their initial values.
            EXPECT_EQ(config.Cof_SlantDropSpeed, 3.32f);
            EXPECT_EQ(config.Cof_SlantDropGapWithNeighbor, 0.1704f);
            EXPECT_EQ(config.Cof_TransDropSpeedStart, 0.0284f);
        }
    }
}

// Section B does not supply the slant and transmitter speeds, so reading it must leave them alone
// and not reset them. The configuration after such a read therefore depends on what was read
// before.
TEST(MatchConfigTest, SectionBKeepsSlantSpeedsOfAnEarlierRead) {
    MatchConfig config;
    const ConfigText first = ConfigText::distinct(0);
    ASSERT_TRUE(read(config, first.str()).ok());
    const float slant = config.Cof_SlantDropSpeed;
    // Makes sure that the first read really moved the speed away from its initial value; otherwise
    // the check after the second read could not tell kept from reset.
    ASSERT_NE(slant, 3.32f);

    const ConfigText second = ConfigText::distinct(1).set(Where::Root, "Option_GameModel", "2");
    ASSERT_TRUE(read(config, second.str()).ok());
    EXPECT_EQ(config.Cof_SlantDropSpeed, slant);
    EXPECT_EQ(config.Cof_SlantDropGapWithNeighbor,
              MatchConfig::floatParse(first.value(Where::ModelA, "Base_SlantDropGapWithNeighbor")));
    EXPECT_EQ(config.Cof_TransDropSpeedStart,
              MatchConfig::floatParse(first.value(Where::ModelA, "Base_TransDropSpeedStart")));
    // The counterpart: a speed that section B does supply comes from the second text.
    EXPECT_EQ(config.Cof_VerticalDropSpeedUp,
              MatchConfig::floatParse(second.value(Where::ModelB, "Base_VerticalDropSpeedUp")));
}

TEST(MatchConfigTest, SectionNotSelectedIsNotLookedAt) {
    // Errors in the unselected section must not block a read, whether it is missing, of the wrong
    // kind or holds a value that would be refused. Unknown keys are ignored in both places too,
    // even when their values are nested.
    const struct {
        const char* name;
        ConfigText text;
    } cases[] = {
        {"section A missing",
         ConfigText().set(Where::Root, "Option_GameModel", "2").erase(Where::Root, "Option_Model_A")},
        {"section A a list",
         ConfigText().set(Where::Root, "Option_GameModel", "2").set(Where::Root, "Option_Model_A", "[1, 2]")},
        {"section B missing", ConfigText().erase(Where::Root, "Option_Model_B")},
        {"section B with a refused value",
         ConfigText().set(Where::ModelB, "Option_BombMatchHandleType", "0")},
        {"section B without slant speeds", ConfigText()
                                               .set(Where::Root, "Option_GameModel", "2")
                                               .erase(Where::ModelB, "Base_SlantDropSpeed")
                                               .erase(Where::ModelB, "Base_SlantDropGapWithNeighbor")
                                               .erase(Where::ModelB, "Base_TransDropSpeedStart")},
        {"extra keys", ConfigText()
                           .append(Where::Root, "Unknown_Key", "[1, {a: 2}]")
                           .append(Where::ModelA, "Option_New", "{}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatchConfig config;
        const Result<> result = read(config, c.text.str());
        EXPECT_TRUE(result.ok()) << result.error();
    }
}

// ---- Failed reads change nothing ----

TEST_F(MatchConfigFailureTest, MissingKeyFailsNamingItAndChangesNothing) {
    // Takes keys from all parts of the text: containers, sections, root scalars and section
    // options. Erasing "Option_Model_A" at the root removes the whole selected section, and the
    // error must then name the section.
    const struct {
        Where where;
        const char* key;
    } cases[] = {
        {Where::Root, "Score_ItemCupHolder"},
        {Where::Root, "Match_Bomb_Range"},
        {Where::Root, "ExcludePiecesType"},
        {Where::Root, "Match_BombWithBomb_Range"},
        {Where::Root, "CompleteMissionDelayTimeInfo"},
        {Where::Root, "Option_GameModel"},
        {Where::Root, "Option_Model_A"},
        {Where::Root, "Base_TileWidth"},
        {Where::Root, "Time_CompleteMissionDefault"},
        {Where::Root, "Time_Skill_DelayWaitGameOver"},
        {Where::Root, "Score_Common"},
        {Where::ModelA, "Option_DropModel"},
        {Where::ModelA, "Option_StepToEffectFish"},
        {Where::ModelA, "Base_SlantDropSpeed"},
        {Where::ModelA, "Base_TransDropSpeedStart"},
        {Where::ModelA, "Base_VerticalDropMaxSpeed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + whereName(c.where));
        const ConfigText text = ConfigText::distinct(1).erase(c.where, c.key);
        // The quotes are part of the fragment, so a longer key that merely contains this name
        // would not satisfy the check.
        expectFailureChangingNothing(text.str(), std::string("\"") + c.key + "\"");
    }
}

// The same key still stands in section B. Without the section name in the message a user could
// look at that one and find nothing missing.
TEST_F(MatchConfigFailureTest, MissingKeyInTheSectionNamesTheSection) {
    const Result<> result =
        read(config, ConfigText::distinct(1).erase(Where::ModelA, "Option_MatchSquare").str());
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("\"Option_MatchSquare\" in \"Option_Model_A\""), std::string::npos)
        << result.error();
}

TEST_F(MatchConfigFailureTest, RefusedValuesFailNamingTheKeyAndChangeNothing) {
    // Most limits are tried on both sides: a time of 3600 passes and 3600.5 does not, a window
    // side or blast offset of 64 passes and 65 does not. The delays {1: 0.5, 01: 0.7} count as a
    // duplicate because both keys read as 1, although their texts differ.
    const struct {
        const char* name;
        Where where;
        const char* key;
        const char* value;
        bool duplicate;  // given a second time instead of replaced
        bool accepted;
    } cases[] = {
        // Only the blast-range handling of bombs is built.
        {"bomb handling 1", Where::ModelA, "Option_BombMatchHandleType", "1", false, true},
        {"bomb handling 0", Where::ModelA, "Option_BombMatchHandleType", "0", false, false},
        {"bomb handling 2", Where::ModelA, "Option_BombMatchHandleType", "2", false, false},
        {"bomb handling unreadable", Where::ModelA, "Option_BombMatchHandleType", "abc", false, false},
        {"bomb with bomb 1", Where::ModelA, "Option_BombWithBombHandleType", "1", false, true},
        {"bomb with bomb 0", Where::ModelA, "Option_BombWithBombHandleType", "0", false, false},
        {"vertical unlock 0", Where::ModelA, "Option_VerticalMatchUnlock", "0", false, true},
        {"vertical unlock 1", Where::ModelA, "Option_VerticalMatchUnlock", "1", false, true},
        {"vertical unlock 2", Where::ModelA, "Option_VerticalMatchUnlock", "2", false, false},
        {"vertical unlock -1", Where::ModelA, "Option_VerticalMatchUnlock", "-1", false, false},
        {"bomb prop 0", Where::ModelA, "Option_BombPropMatchHandleType", "0", false, true},
        {"bomb prop 3", Where::ModelA, "Option_BombPropMatchHandleType", "3", false, false},
        // Blast ranges are (column, row) pairs.
        {"bomb range pairs", Where::Root, "Match_Bomb_Range", "[0, 1, 0, -1]", false, true},
        {"bomb range empty", Where::Root, "Match_Bomb_Range", "[]", false, true},
        {"bomb range odd", Where::Root, "Match_Bomb_Range", "[0, 1, 0]", false, false},
        {"bomb with bomb range odd", Where::Root, "Match_BombWithBomb_Range", "[1]", false, false},
        // Offsets reach at most across the largest board; beyond, the blast sum could overflow.
        {"bomb range at the largest board", Where::Root, "Match_Bomb_Range", "[64, -64]", false, true},
        {"bomb range beyond the largest board", Where::Root, "Match_Bomb_Range", "[0, 65]", false, false},
        {"bomb range near the int maximum", Where::Root, "Match_Bomb_Range", "[2147483647, 0]", false, false},
        {"bomb with bomb range far", Where::Root, "Match_BombWithBomb_Range", "[-2147483648, 0]", false,
         false},
        // Drop speeds must be positive and finite, or the board never settles.
        {"drop speed", Where::ModelA, "Base_VerticalDropSpeedStart", "0.5", false, true},
        {"drop speed zero", Where::ModelA, "Base_VerticalDropSpeedStart", "0", false, false},
        {"drop speed negative", Where::ModelA, "Base_VerticalDropSpeedStart", "-0.5", false, false},
        {"drop speed unreadable", Where::ModelA, "Base_VerticalDropSpeedStart", "fast", false, false},
        {"drop speed beyond a float", Where::ModelA, "Base_VerticalDropSpeedStart", "1e39", false, false},
        {"max drop speed zero", Where::ModelA, "Base_VerticalDropMaxSpeed", "0", false, false},
        {"slant drop speed zero", Where::ModelA, "Base_SlantDropSpeed", "0", false, false},
        {"transmitter speed negative", Where::ModelA, "Base_TransDropSpeedStart", "-1", false, false},
        {"speed-up zero", Where::ModelA, "Base_VerticalDropSpeedUp", "0", false, true},
        {"speed-up negative", Where::ModelA, "Base_VerticalDropSpeedUp", "-0.1", false, false},
        // Times cannot be negative.
        {"time zero", Where::Root, "Time_SwapPieces", "0", false, true},
        {"time negative", Where::Root, "Time_SwapPieces", "-0.1", false, false},
        {"other time negative", Where::Root, "Time_JellyCakeBombMatchWait", "-1", false, false},
        {"delay negative", Where::Root, "CompleteMissionDelayTimeInfo", "{7: -0.5}", false, false},
        // A wait that never ends, a cell of no size, a window wider than any board, scores and
        // weights whose sums leave their type.
        {"time at the limit", Where::Root, "Time_CompleteMissionDefault", "3600", false, true},
        {"time beyond the limit", Where::Root, "Time_CompleteMissionDefault", "3600.5", false, false},
        {"time 1e30", Where::Root, "Time_CompleteMissionDefault", "1e30", false, false},
        {"delay 1e30", Where::Root, "CompleteMissionDelayTimeInfo", "{7: 1e30}", false, false},
        {"tile width", Where::Root, "Base_TileWidth", "0.5", false, true},
        {"tile width zero", Where::Root, "Base_TileWidth", "0", false, false},
        {"tile width negative", Where::Root, "Base_TileWidth", "-1", false, false},
        {"tile height zero", Where::Root, "Base_TileHeight", "0", false, false},
        {"tile height huge", Where::Root, "Base_TileHeight", "1e30", false, false},
        {"slant gap zero", Where::ModelA, "Base_SlantDropGapWithNeighbor", "0", false, true},
        {"slant gap negative", Where::ModelA, "Base_SlantDropGapWithNeighbor", "-0.1", false, false},
        {"window side zero", Where::Root, "Base_ColumnNum", "0", false, true},
        {"window side largest", Where::Root, "Base_RowNum", "64", false, true},
        {"window side negative", Where::Root, "Base_ColumnNum", "-1", false, false},
        {"window side beyond any board", Where::Root, "Base_RowNum", "65", false, false},
        {"drop speed huge", Where::ModelA, "Base_VerticalDropMaxSpeed", "1e30", false, false},
        {"speed-up huge", Where::ModelA, "Base_VerticalDropSpeedUp", "1e30", false, false},
        {"score negative", Where::Root, "Score_Common", "-100", false, false},
        {"score huge", Where::Root, "Score_ItemCat", "2000000000", false, false},
        {"weight negative", Where::ModelA, "Option_StepToEffectFish", "-1", false, false},
        {"weight huge", Where::ModelA, "Option_StepToEffectBomb", "2147483647", false, false},
        // Containers of the wrong kind.
        {"list as number", Where::Root, "ExcludePiecesType", "5", false, false},
        {"list as mapping", Where::Root, "ExcludePiecesType", "{1: 2}", false, false},
        {"list empty value", Where::Root, "ExcludePiecesType", "", false, false},
        {"list of lists", Where::Root, "Match_Bomb_Range", "[[0, 1], [0, -1]]", false, false},
        {"list with mapping", Where::Root, "ExcludePiecesType", "[1, {a: 1}]", false, false},
        {"delays as list", Where::Root, "CompleteMissionDelayTimeInfo", "[1, 2]", false, false},
        {"delays as number", Where::Root, "CompleteMissionDelayTimeInfo", "5", false, false},
        {"delay as list", Where::Root, "CompleteMissionDelayTimeInfo", "{1: [0.5]}", false, false},
        {"delay key as list", Where::Root, "CompleteMissionDelayTimeInfo", "{[1]: 0.5}", false, false},
        {"delay given twice", Where::Root, "CompleteMissionDelayTimeInfo", "{1: 0.5, 01: 0.7}", false, false},
        {"delays", Where::Root, "CompleteMissionDelayTimeInfo", "{7: 0.5, 8: 1.25}", false, true},
        // Sequences or mappings where one value is expected.
        {"option as list", Where::ModelA, "Option_DropModel", "[2]", false, false},
        {"option as mapping", Where::ModelA, "Option_DropModel", "{a: 1}", false, false},
        {"game model as list", Where::Root, "Option_GameModel", "[1]", false, false},
        {"time as mapping", Where::Root, "Time_SwapPieces", "{x: 1}", false, false},
        {"score as list", Where::Root, "Score_ItemCupHolder", "[100]", false, false},
        // Sections that are not mappings.
        {"section as number", Where::Root, "Option_Model_A", "5", false, false},
        {"section as list", Where::Root, "Option_Model_A", "[1, 2]", false, false},
        {"section empty", Where::Root, "Option_Model_A", "", false, false},
        // Keys given twice.
        {"option twice", Where::ModelA, "Option_DropModel", "1", true, false},
        {"score twice", Where::Root, "Score_Common", "5", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text selects section A, so the section cases are read. Rebuilding it per case keeps
        // one case's change out of the next.
        ConfigText text = ConfigText::distinct(1);
        if (c.duplicate) {
            // The builder's own valid entry stays in front, so the refusal comes from the
            // repetition and not from the value.
            text.append(c.where, c.key, c.value);
        } else {
            text.set(c.where, c.key, c.value);
        }
        if (c.accepted) {
            // The fixture's config has to stay equal to before for the later cases, so texts that
            // succeed are read elsewhere.
            MatchConfig fresh;
            const Result<> result = read(fresh, text.str());
            EXPECT_TRUE(result.ok()) << result.error();
        } else {
            expectFailureChangingNothing(text.str(), std::string("\"") + c.key + "\"");
        }
    }
}

TEST_F(MatchConfigFailureTest, BadYamlFailsAndChangesNothing) {
    // Nesting this deep could exhaust the stack of a parser that calls itself for each bracket.
    // The read has to end with an error instead, with or without the closing brackets.
    const std::string deep(5000, '[');
    // Covers text that is empty, not YAML, or YAML of the wrong shape, such as a list or a scalar
    // at the top. The string with raw bytes is built with an explicit length, because its first
    // byte is NUL and would end a plain C string at once.
    const std::string texts[] = {
        "",
        "   \n\n",
        "# only a comment\n",
        "Option_GameModel: [1, 2\n",
        "{Option_GameModel: 1",
        "- 1\n- 2\n",
        "just a scalar",
        "Option_GameModel: 1\n  Option_Model_A: 2\n bad: indent\n",
        "\"unterminated",
        "Option_GameModel: &a 1\nOption_Model_A: *missing\n",
        std::string("\x00\x01\xff\xfe\x80 garbage", 14),
        "\xef\xbb\xbf",
        "Option_GameModel:\n\t1\n",
        "--- just text\n--- Option_GameModel: 1\n",
        "? [complex, key]\n: value\n",
        deep,
        deep + std::string(5000, ']'),
        std::string(3000, '{'),
        "Option_GameModel: 1\nOption_Model_A: {" + std::string(2000, '-') + "\n",
    };
    for (const auto& text : texts) {
        // Some of these texts are thousands of characters long, so the trace shows their beginning
        // alone.
        SCOPED_TRACE(text.substr(0, 60));
        expectFailureChangingNothing(text, "");
    }
}

TEST_F(MatchConfigFailureTest, TruncatedTextFailsAndChangesNothing) {
    const std::string full = ConfigText::distinct(1).str();
    MatchConfig whole;
    // The uncut text must read first; otherwise the failures below could come from the text itself
    // and not from the cut.
    ASSERT_TRUE(read(whole, full).ok());
    // Every prefix lacks at least the last key.
    for (size_t cut = 0; cut < full.size() - 1; cut += 37) {
        // Steps of 37 characters land in the middle of keys, values and line ends. The cut at 0 is
        // the empty text.
        SCOPED_TRACE("cut at " + std::to_string(cut));
        expectFailureChangingNothing(full.substr(0, cut), "");
    }
}

TEST_F(MatchConfigFailureTest, MangledTextNeverCrashesAndFailsWithoutChanges) {
    const std::string full = ConfigText::distinct(1).str();
    // Mostly characters with a meaning in YAML or in numbers, since they are the likeliest to
    // change the structure and not just a word.
    const std::string noise = ":-[]{},#&*!|>'\"%@` \t\n?0123456789.eE+";
    // The fixed seed makes a given build repeat the same edits on each run, so a failing round can
    // be reproduced.
    std::mt19937 random(20240611);
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
        std::string text = full;
        // One to five edits, depending on the round: round 0 makes one and round 4 makes five.
        for (int edit = 0; edit < 1 + round % 5; ++edit) {
            // One edit removes at most 39 characters and there are at most five, so the text stays
            // far from empty and the modulo by its size is valid.
            const size_t at = random() % text.size();
            switch (random() % 3) {
                case 0: text[at] = noise[random() % noise.size()]; break;
                case 1: text.erase(at, random() % 40); break;
                // substr makes a copy before the insertion, so copying from the text into itself
                // is fine. Repeated pieces tend to give duplicate keys and broken indentation.
                default: text.insert(at, text.substr(random() % text.size(), random() % 40)); break;
            }
        }
        // A new copy per round, because a damaged text can still be valid and would then change
        // the configuration for the rounds after it.
        MatchConfig probe = before;
        const Result<> result = read(probe, text);
        // Success is allowed: an edit inside a number may leave a readable one. What is required
        // is that a refusal has a message on one line and changes nothing.
        if (!result.ok()) {
            ++failures;
            EXPECT_FALSE(result.error().empty());
            EXPECT_EQ(result.error().find('\n'), std::string::npos) << result.error();
            EXPECT_EQ(differences(before, probe), std::vector<std::string>{}) << result.error();
        }
    }
    // Shows that the edits did damage some texts, as the checks in the loop run for refused reads
    // alone.
    EXPECT_GT(failures, 0);
}

// ---- Containers ----

TEST(MatchConfigTest, ContainersAreReplacedByEachRead) {
    MatchConfig config;
    EXPECT_TRUE(config.Cof_ExcludePiecesType.empty());
    EXPECT_TRUE(config.Cof_StepToEffectWeight.empty());

    ConfigText text;
    // The items follow the scalar rules, so the quoted 5 and the signed 7 read as plain numbers.
    // The mapping key " 3 " reads as 3 and comes first in the result, since a std::map is ordered
    // by key.
    text.set(Where::Root, "ExcludePiecesType", "[3, \"5\", +7]")
        .set(Where::Root, "Match_Bomb_Range", "[0, 1, 0, -1]")
        .set(Where::Root, "Match_BombWithBomb_Range", "[1, 0, -1, 0, 2, 2]")
        .set(Where::Root, "CompleteMissionDelayTimeInfo", "{7: 0.5, 8: 1.25, \" 3 \": 0}");
    ASSERT_TRUE(read(config, text.str()).ok());
    EXPECT_EQ(config.Cof_ExcludePiecesType, (std::vector<int>{3, 5, 7}));
    // (0, 1) is the cell above the blast centre, (0, -1) the one below.
    EXPECT_EQ(config.Cof_Match_Bomb_Range, (std::vector<int>{0, 1, 0, -1}));
    EXPECT_EQ(config.Cof_Match_BombWithBomb_Range, (std::vector<int>{1, 0, -1, 0, 2, 2}));
    EXPECT_EQ(config.Cof_CompleteMissionDelayTimeInfo,
              (std::map<int, float>{{3, 0.0f}, {7, 0.5f}, {8, 1.25f}}));

    // The same builder is changed and read into the same config. Entries of the first read have to
    // disappear, and an empty list or mapping must clear the setting instead of being skipped.
    text.set(Where::Root, "ExcludePiecesType", "[]")
        .set(Where::Root, "Match_Bomb_Range", "[1, 1]")
        .set(Where::Root, "Match_BombWithBomb_Range", "[]")
        .set(Where::Root, "CompleteMissionDelayTimeInfo", "{}");
    ASSERT_TRUE(read(config, text.str()).ok());
    EXPECT_TRUE(config.Cof_ExcludePiecesType.empty());
    EXPECT_EQ(config.Cof_Match_Bomb_Range, (std::vector<int>{1, 1}));
    EXPECT_TRUE(config.Cof_Match_BombWithBomb_Range.empty());
    EXPECT_TRUE(config.Cof_CompleteMissionDelayTimeInfo.empty());
}

TEST(MatchConfigTest, StepToEffectWeightsAreRebuiltAfterEveryRead) {
    // Weights set before the read must not survive it: id 1 is replaced and id 5 disappears.
    MatchConfig config;
    config.Cof_SetEffectCreateRatio(1, 7);
    config.Cof_SetEffectCreateRatio(5, 2);
    ConfigText text;
    text.set(Where::ModelA, "Option_StepToEffectFish", "3")
        .set(Where::ModelA, "Option_StepToEffectVertical", "4")
        .set(Where::ModelA, "Option_StepToEffectHorizontal", "6")
        .set(Where::ModelA, "Option_StepToEffectBomb", "8");
    ASSERT_TRUE(read(config, text.str()).ok());
    using Weights = std::vector<std::pair<int, int>>;
    // The four options become the ids 1 to 4 in the order fish, vertical, horizontal, bomb. The
    // order is part of the check, as the weights are a list of pairs and not a map.
    EXPECT_EQ(config.Cof_StepToEffectWeight, (Weights{{1, 3}, {2, 4}, {3, 6}, {4, 8}}));

    config.Cof_SetEffectCreateRatio(2, 9);  // changed in place
    config.Cof_SetEffectCreateRatio(6, 1);  // added at the end
    EXPECT_EQ(config.Cof_StepToEffectWeight, (Weights{{1, 3}, {2, 9}, {3, 6}, {4, 8}, {6, 1}}));

    // Reading the unchanged text again undoes the run-time changes: id 2 goes back from 9 to 4 and
    // id 6 is gone.
    ASSERT_TRUE(read(config, text.str()).ok());
    EXPECT_EQ(config.Cof_StepToEffectWeight, (Weights{{1, 3}, {2, 4}, {3, 6}, {4, 8}}));
}

// ---- Files ----

TEST(MatchConfigTest, PathReadNamesTheFile) {
    // Works in a directory of its own under the temporary directory, so the removal at the end
    // cannot touch other files.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "MatchConfigTest";
    std::filesystem::create_directories(dir);
    // The streams writing these files are temporaries in a block, so each file is flushed and
    // closed before it is read.
    const std::string bad = (dir / "bad.yaml").string();
    { std::ofstream(bad) << ConfigText().erase(Where::Root, "Score_ItemCat").str(); }
    const std::string good = (dir / "good.yaml").string();
    { std::ofstream(good) << ConfigText().set(Where::Root, "Base_ColumnNum", "8").str(); }
    const std::string fifo = (dir / "fifo.yaml").string();
    // mkfifo fails if the name exists, so one left by an interrupted run has to go first. The same
    // holds for the symbolic link below.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // reading it would wait for a writer for ever
    const std::string huge = (dir / "huge.yaml").string();
    { std::ofstream(huge) << ""; }
    // One byte above the limit is the smallest size that must be refused, so this also pins down
    // that the limit itself is not exceeded by accident.
    std::filesystem::resize_file(huge, MatchConfig::kMaxConfigBytes + 1);  // sparse: no disk used
    const std::string loop = (dir / "loop.yaml").string();
    std::filesystem::remove(loop);
    // A link to itself cannot be resolved. Its expected fragment is empty, so apart from the path
    // prefix the wording of that error is left open.
    std::filesystem::create_symlink(loop, loop);
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {(dir / "missing.yaml").string(), "no such file"},
        {dir.string(), "directory"},
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {huge, "larger than the limit"},
        {loop, ""},
        {bad, "\"Score_ItemCat\""},
    };
    MatchConfig config;
    // A successful read comes first, so the failures have real settings they could damage.
    ASSERT_TRUE(config.Cof_SetConfigData(good).ok());
    const MatchConfig before = config;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Result<> result = config.Cof_SetConfigData(c.path);
        ASSERT_FALSE(result.ok());
        // rfind with position 0 finds the text at the very start or not at all, so this checks
        // that the message begins with the path.
        EXPECT_EQ(result.error().rfind(c.path + ": ", 0), 0u) << result.error();
        EXPECT_NE(result.error().find(c.expected), std::string::npos) << result.error();
        EXPECT_EQ(differences(before, config), std::vector<std::string>{});
    }
    // The 8 comes from the good file and is still there after all the refused reads.
    EXPECT_EQ(config.Cof_ColumnNum, 8);
    // Not reached when a fatal assertion returns earlier, in which case the files stay behind for
    // the next run to replace.
    std::filesystem::remove_all(dir);
}

TEST(MatchConfigTest, ShippedConfigurationLoadsWithTheDirectionalDropModel) {
    EngineContext context;
    MatchConfig& config = context.config();
    const Result<> result = config.Cof_SetConfigData(shippedPath());
    ASSERT_TRUE(result.ok()) << result.error();
    // Not 1 means that section B is in use, so the speeds checked below come from there.
    EXPECT_NE(config.gameModel(), 1);
    EXPECT_EQ(config.Cof_DropModel, 2);
    EXPECT_EQ(config.Cof_ColumnNum, 9);
    EXPECT_EQ(config.Cof_RowNum, 9);
    EXPECT_EQ(config.Cof_BombMatchHandleType, 1);
    EXPECT_EQ(config.Cof_BombWithBombHandleType, 1);
    // World units per second: 60 times the per-frame speeds of the gravity model.
    EXPECT_FLOAT_EQ(config.Cof_VerticalDropSpeedStart, 60 * 0.049f);
    EXPECT_FLOAT_EQ(config.Cof_VerticalDropSpeedUp, 60 * 0.284f);
    EXPECT_FLOAT_EQ(config.Cof_VerticalDropMaxSpeed, 60 * 0.1775f);

    // Turns the flat list of offsets into a set of (column, row) pairs, so the order in the file
    // does not matter. The bound i + 1 < size keeps the second access inside the list.
    const auto cells = [](const std::vector<int>& offsets) {
        std::set<std::pair<int, int>> out;
        for (size_t i = 0; i + 1 < offsets.size(); i += 2) out.emplace(offsets[i], offsets[i + 1]);
        return out;
    };
    // The square around the centre without the centre itself: (2 * radius + 1)² - 1 cells, which
    // is 8 for radius 1 and 24 for radius 2.
    const auto block = [](int radius) {
        std::set<std::pair<int, int>> out;
        for (int c = -radius; c <= radius; ++c) {
            for (int r = -radius; r <= radius; ++r) {
                if (c != 0 || r != 0) out.emplace(c, r);
            }
        }
        return out;
    };
    // 8 cells take 16 numbers and 24 cells take 48. The size is checked beside the set because a
    // set would hide an offset listed twice.
    EXPECT_EQ(config.Cof_Match_Bomb_Range.size(), 16u);
    EXPECT_EQ(cells(config.Cof_Match_Bomb_Range), block(1));
    EXPECT_EQ(config.Cof_Match_BombWithBomb_Range.size(), 48u);
    EXPECT_EQ(cells(config.Cof_Match_BombWithBomb_Range), block(2));
}

TEST(MatchConfigTest, ShippedConfigurationHoldsEveryKeyInBothSections) {
    const std::string text = fileText(shippedPath());
    // Parsed directly with yaml-cpp, since the configuration reader looks at the selected section
    // alone and would not notice a key missing in the other.
    const YAML::Node root = YAML::Load(text);
    ASSERT_TRUE(root.IsMap());
    for (const char* section : {"Option_Model_A", "Option_Model_B"}) {
        SCOPED_TRACE(section);
        ASSERT_TRUE(root[section].IsMap());
#define M3_OPTION(name, type, initial, key) EXPECT_TRUE(root[section][key].IsScalar()) << key;
#define M3_DROP M3_OPTION
// The speeds that are read from section A alone are still required in both sections of the shipped
// file, so the two stay alike in form.
#define M3_DROP_MODEL_A M3_OPTION
// Empty on purpose: root keys are not part of the sections, but the list still needs the macro to
// be defined.
#define M3_ROOT(name, type, initial, key)
#include "engine/core/MatchConfig.def"
#undef M3_OPTION
#undef M3_DROP
#undef M3_DROP_MODEL_A
#undef M3_ROOT
    }
    // The gravity section is complete too: switching to it reads, with per-frame speeds.
    std::string gravity = text;
    // The line breaks on both sides make the search match a whole line. It depends on the file's
    // layout: the key must not be on the first line, and nothing may follow the value.
    const std::string model = "\nOption_GameModel: " + root["Option_GameModel"].Scalar() + "\n";
    const size_t at = gravity.find(model);
    ASSERT_NE(at, std::string::npos);
    // Changes the text and not the parsed tree, so the rest of the shipped file goes through the
    // reader as it is.
    gravity.replace(at, model.size(), "\nOption_GameModel: 1\n");
    MatchConfig config;
    const Result<> result = read(config, gravity);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(config.Cof_DropModel, 1);
    // Per-frame speeds: multiplied by 60 they are the values expected from the other section, for
    // example 60 * 0.049 = 2.94.
    EXPECT_EQ(config.Cof_VerticalDropSpeedStart, 0.049f);
    EXPECT_EQ(config.Cof_VerticalDropSpeedUp, 0.284f);
    EXPECT_EQ(config.Cof_VerticalDropMaxSpeed, 0.1775f);
    EXPECT_EQ(config.Cof_SlantDropSpeed, 3.32f);
}

}  // namespace match_config_test
}  // namespace m3

#include "engine/core/MatchConfig.h"

#include "engine/core/BoardGlobals.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <type_traits>
#include <unordered_map>

namespace m3 {

namespace {

// The one error the reader throws; Cof_SetConfigData turns it into a Result.
struct ConfigReadError {
    std::string message;
};

[[noreturn]] void fail(std::string message) {
    throw ConfigReadError{std::move(message)};
}

std::string keyText(std::string_view key) {
    std::string out = "\"";
    for (char c : key) {
        // Keys come from outside; keep the error on one printable line.
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    }
    out += '"';
    return out;
}

std::string lineOf(const YAML::Node& node) {
    const YAML::Mark mark = node.Mark();
    if (mark.is_null()) return "";
    return " (line " + std::to_string(mark.line + 1) + ")";
}

const char* configKindOf(const YAML::Node& node) {
    switch (node.Type()) {
        case YAML::NodeType::Sequence: return "a sequence";
        case YAML::NodeType::Map: return "a mapping";
        case YAML::NodeType::Scalar: return "a single value";
        case YAML::NodeType::Null: return "empty";
        default: return "undefined";
    }
}

// A null value (`key:` or `key: ~`) is an empty scalar: it reads as 0, 0.0 or false like any
// other unreadable text, while sequences and mappings are refused.
bool isScalarLike(const YAML::Node& node) {
    return node.IsScalar() || node.IsNull();
}

std::string scalarText(const YAML::Node& node) {
    return node.IsScalar() ? node.Scalar() : std::string();
}

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The scalar rules, strict: nullopt where the text does not read as its type (a word, a
// fraction where an integer is asked, a number out of range, "nan", "inf", an empty value).
std::optional<int> strictInt(std::string_view text) {
    std::string_view s = trimmed(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    for (char c : s) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > kLimit) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<bool> strictBool(std::string_view text) {
    const std::string_view s = trimmed(text);
    const auto is = [&](std::string_view word) {
        if (s.size() != word.size()) return false;
        for (size_t i = 0; i < s.size(); ++i) {
            const char lower = (s[i] >= 'A' && s[i] <= 'Z') ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
            if (lower != word[i]) return false;
        }
        return true;
    };
    if (is("true")) return true;
    if (is("false")) return false;
    return std::nullopt;
}

std::optional<float> strictFloat(std::string_view text) {
    std::string_view s = trimmed(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Check the form first: from_chars would also take "inf", "nan" and hex forms.
    size_t i = 0;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;

    float value = 0.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // Out of the float range does not read; an infinite wait would never end.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

// A value from the text, quoted for an error as it was written (cut short, on one line).
// The ranges the read holds values to, each refused with its key: every "Time_" key and the
// mission delays 0..kMaxWaitSeconds; drop speeds above 0 up to kMaxDropSpeed (speed-ups from 0);
// the cell size above 0 and the slant gap from 0, up to kMaxBoardLength; the window sides
// 0..kMaxBoardSide; base scores 0..kMaxBaseScore; the step-to-effect weights 0..kMaxEffectWeight.
constexpr float kMaxWaitSeconds =
    3600.0f;  // an hour: the headless runner still warns about long turns below it
constexpr float kMaxDropSpeed = 1000.0f;
constexpr float kMaxBoardLength = 100.0f;
constexpr int kMaxBaseScore = 1000000;
constexpr int kMaxEffectWeight = 1000000;

template <class T>
std::string numberText(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    } else {
        return std::to_string(value);
    }
}

std::string writtenText(std::string_view text) {
    std::string shown(trimmed(text).substr(0, 40));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return "\"" + shown + (trimmed(text).size() > 40 ? "...\"" : "\"");
}

const char* expectedKind(int) {
    return "an integer";
}
const char* expectedKind(float) {
    return "a number";
}
const char* expectedKind(bool) {
    return "true or false";
}

std::optional<int> strictParse(std::string_view text, int) {
    return strictInt(text);
}
std::optional<float> strictParse(std::string_view text, float) {
    return strictFloat(text);
}
std::optional<bool> strictParse(std::string_view text, bool) {
    return strictBool(text);
}

// One mapping of the text with its keys indexed; a key given twice is refused, since which
// of the two wins would be a guess.
class Mapping {
public:
    // `where` names the mapping in errors: empty for the root, else the section's key.
    Mapping(const YAML::Node& node, std::string where) : where_(std::move(where)) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!it->first.IsScalar()) continue;  // cannot be one of our keys
            const std::string& key = it->first.Scalar();
            if (!entries_.emplace(key, it->second).second) {
                fail("key " + keyText(key) + " is given twice" + in() + lineOf(it->first));
            }
        }
    }

    const YAML::Node& require(const char* key) const {
        const auto it = entries_.find(key);
        if (it == entries_.end()) fail("missing key " + keyText(key) + in());
        return it->second;
    }

    std::string scalar(const char* key) const {
        const YAML::Node& node = require(key);
        if (!isScalarLike(node)) {
            fail("key " + keyText(key) + in() + " must be a single value, not " + configKindOf(node) +
                 lineOf(node));
        }
        return scalarText(node);
    }

    // A value that does not read as its type is refused with the key, the line and the text as
    // written: read as 0 it would turn a typo into a setting.
    template <class T>
    void read(const char* key, T& out) const {
        const std::string text = scalar(key);
        const std::optional<T> value = strictParse(text, T{});
        if (!value) {
            fail("key " + keyText(key) + in() + " is " + writtenText(text) + lineOf(require(key)) +
                 "; it must be " + expectedKind(T{}) +
                 (std::is_same_v<T, bool> ? "" : " in the range of its type"));
        }
        out = *value;
    }

    // The value as the text gives it, for errors about a value that read but cannot be used.
    std::string written(const char* key) const { return writtenText(scalar(key)); }

    // Refuses the values of an option whose other behaviours the engine does not build.
    void checkChoice(const char* key, int value, std::initializer_list<int> accepted) const {
        std::string allowed;
        for (int a : accepted) {
            if (value == a) return;
            allowed += allowed.empty() ? std::to_string(a) : " or " + std::to_string(a);
        }
        fail(keyText(key) + in() + " is " + written(key) + lineOf(require(key)) + "; it must be " + allowed);
    }

private:
    std::string in() const { return where_.empty() ? std::string() : " in " + keyText(where_); }

    std::unordered_map<std::string, YAML::Node> entries_;
    std::string where_;
};

Mapping sectionOf(const Mapping& root, const char* key) {
    const YAML::Node& node = root.require(key);
    if (!node.IsMap()) fail(keyText(key) + " must be a mapping, not " + configKindOf(node) + lineOf(node));
    return Mapping(node, key);
}

void readIntList(const Mapping& root, const char* key, std::vector<int>& out) {
    out.clear();
    const YAML::Node& node = root.require(key);
    if (!node.IsSequence())
        fail(keyText(key) + " must be a sequence, not " + configKindOf(node) + lineOf(node));
    for (const YAML::Node& item : node) {
        if (!isScalarLike(item)) {
            fail(keyText(key) + " item " + std::to_string(out.size() + 1) + " must be a number, not " +
                 configKindOf(item) + lineOf(item));
        }
        const std::optional<int> value = strictInt(scalarText(item));
        if (!value) {
            fail(keyText(key) + " item " + std::to_string(out.size() + 1) + " is " +
                 writtenText(scalarText(item)) + lineOf(item) + "; it must be an integer");
        }
        out.push_back(*value);
    }
}

// A blast range is read as (column, row) offset pairs; a stray number would shift every
// pair after it.
void readRange(const Mapping& root, const char* key, std::vector<int>& out) {
    readIntList(root, key, out);
    if (out.size() % 2 != 0) {
        fail(keyText(key) + " holds " + std::to_string(out.size()) + " numbers" + lineOf(root.require(key)) +
             "; it must hold (column, row) pairs, an even count");
    }
}

static_assert(MatchConfig::kMaxRangeOffset == kMaxBoardSide);

void checkRange(const Mapping& root, const char* key, const std::vector<int>& offsets) {
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] < -MatchConfig::kMaxRangeOffset || offsets[i] > MatchConfig::kMaxRangeOffset) {
            fail(keyText(key) + " item " + std::to_string(i + 1) + " is " + std::to_string(offsets[i]) +
                 lineOf(root.require(key)) + "; an offset must lie in -" +
                 std::to_string(MatchConfig::kMaxRangeOffset) + ".." +
                 std::to_string(MatchConfig::kMaxRangeOffset));
        }
    }
}

// A drop that never moves never settles the board; one faster than this crosses the largest
// board in a frame, where the models no longer see the pieces it passes.
void checkSpeed(const Mapping& mapping, const char* key, float value) {
    if (!(value > 0.0f) || !(value <= kMaxDropSpeed)) {
        fail(keyText(key) + " is " + mapping.written(key) + lineOf(mapping.require(key)) +
             "; a drop speed must be a positive number up to " + numberText(kMaxDropSpeed));
    }
}

// A value the engine counts down, divides by or adds up must lie in its range: a wait of
// 1e30 seconds never ends, a cell of width 0 puts every piece on one spot.
template <class T>
void checkBetween(const Mapping& mapping, const char* key, T value, T low, T high, bool lowIncluded,
                  const char* what) {
    const bool aboveLow = lowIncluded ? value >= low : value > low;
    if (!aboveLow || !(value <= high)) {
        fail(keyText(key) + " is " + mapping.written(key) + lineOf(mapping.require(key)) + "; " + what +
             (lowIncluded ? " must lie in " + numberText(low) + ".." + numberText(high)
                          : " must lie above " + numberText(low) + ", up to " + numberText(high)));
    }
}

template <class T>
void checkTime(const Mapping& mapping, const char* key, T value) {
    if constexpr (std::is_same_v<T, float>)
        checkBetween(mapping, key, value, 0.0f, kMaxWaitSeconds, true, "a time in seconds");
}

// The ranges of the settings that are not times or drop speeds, by key.
template <class T>
void checkSetting(const Mapping& mapping, std::string_view key, T value) {
    const std::string k(key);
    if constexpr (std::is_same_v<T, float>) {
        if (key == "Base_TileWidth" || key == "Base_TileHeight" || key == "Base_SlantDropGapWithNeighbor") {
            const bool gap = key == "Base_SlantDropGapWithNeighbor";
            checkBetween(mapping, k.c_str(), value, 0.0f, kMaxBoardLength, gap,
                         gap ? "a gap" : "a cell size");
        }
    } else if constexpr (std::is_same_v<T, int>) {
        if (key == "Base_ColumnNum" || key == "Base_RowNum") {
            checkBetween(mapping, k.c_str(), value, 0, kMaxBoardSide, true, "a window side in cells");
        } else if (key.substr(0, 6) == "Score_") {
            checkBetween(mapping, k.c_str(), value, 0, kMaxBaseScore, true, "a base score");
        } else if (key.substr(0, 19) == "Option_StepToEffect") {
            checkBetween(mapping, k.c_str(), value, 0, kMaxEffectWeight, true, "a weight");
        }
    }
}

// The end-of-level refills draw from the plain colours the list leaves: with none left they
// can only make pieces that match nothing or everything, and a large board cascades on.
void checkExclusions(const Mapping& root, const char* key, const std::vector<int>& excluded) {
    constexpr int kFirstColour = 1;  // PiecesType_A
    constexpr int kLastColour = 6;   // PiecesType_F
    for (int colour = kFirstColour; colour <= kLastColour; ++colour) {
        if (std::find(excluded.begin(), excluded.end(), colour) == excluded.end()) return;
    }
    fail(keyText(key) + " leaves out every piece type 1..6" + lineOf(root.require(key)) +
         "; at least one colour must stay");
}

bool isTimeKey(std::string_view key) {
    return key.substr(0, 5) == "Time_";
}

void readMissionDelays(const Mapping& root, const char* key, std::map<int, float>& out) {
    out.clear();
    const YAML::Node& node = root.require(key);
    if (!node.IsMap()) fail(keyText(key) + " must be a mapping, not " + configKindOf(node) + lineOf(node));
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!isScalarLike(it->first) || !isScalarLike(it->second)) {
            fail(keyText(key) + " must map mission types to seconds" + lineOf(it->first));
        }
        const std::optional<int> readType = strictInt(scalarText(it->first));
        if (!readType) {
            fail(keyText(key) + " has the key " + writtenText(scalarText(it->first)) + lineOf(it->first) +
                 "; a mission type is an integer");
        }
        const std::optional<float> readSeconds = strictFloat(scalarText(it->second));
        if (!readSeconds) {
            fail(keyText(key) + " gives mission type " + std::to_string(*readType) + " " +
                 writtenText(scalarText(it->second)) + lineOf(it->first) +
                 "; it must be a number of seconds");
        }
        const int missionType = *readType;
        const float seconds = *readSeconds;
        if (!(seconds >= 0.0f && seconds <= kMaxWaitSeconds)) {
            fail(keyText(key) + " gives mission type " + std::to_string(missionType) + " " +
                 writtenText(scalarText(it->second)) + " seconds" + lineOf(it->first) +
                 "; a time in seconds must lie in 0.." + numberText(kMaxWaitSeconds));
        }
        if (!out.emplace(missionType, seconds).second) {
            fail(keyText(key) + " gives mission type " + std::to_string(missionType) + " twice" +
                 lineOf(it->first));
        }
    }
}

void readInto(MatchConfig& staged, int& gameModel, const std::string& text) {
    YAML::Node document;
    try {
        document = YAML::Load(text);
    } catch (const YAML::DeepRecursion& e) {
        fail("YAML nesting too deep at line " + std::to_string(e.mark.line + 1));
    } catch (const YAML::Exception& e) {
        std::string where;
        if (!e.mark.is_null()) {
            where = " at line " + std::to_string(e.mark.line + 1) + ", column " +
                    std::to_string(e.mark.column + 1);
        }
        fail("YAML syntax error" + where + ": " + e.msg);
    }
    if (!document.IsMap()) {
        if (!document.IsDefined() || document.IsNull()) fail("the configuration is empty");
        fail(std::string("the configuration must be a mapping of keys, not ") + configKindOf(document));
    }

    const Mapping root(document, "");
    root.read("Option_GameModel", gameModel);
    const bool modelA = gameModel == 1;
    const char* sectionKey = modelA ? "Option_Model_A" : "Option_Model_B";
    const Mapping section = sectionOf(root, sectionKey);

    // The list is in read order, so the first problem in that order is the one reported.
#define M3_OPTION(name, type, initial, key) section.read(key, staged.name);
#define M3_ROOT(name, type, initial, key) root.read(key, staged.name);
#define M3_DROP_MODEL_A(name, type, initial, key) \
    if (modelA) section.read(key, staged.name);
#define M3_DROP(name, type, initial, key) section.read(key, staged.name);
#include "engine/core/MatchConfig.def"
#undef M3_OPTION
#undef M3_ROOT
#undef M3_DROP_MODEL_A
#undef M3_DROP

    // Values the engine cannot work with, in read order.
#define M3_OPTION(name, type, initial, key)                   \
    if (isTimeKey(key)) checkTime(section, key, staged.name); \
    checkSetting(section, key, staged.name);
#define M3_ROOT(name, type, initial, key)                  \
    if (isTimeKey(key)) checkTime(root, key, staged.name); \
    checkSetting(root, key, staged.name);
#define M3_DROP_MODEL_A(name, type, initial, key)                                  \
    if (modelA && std::string_view(key).find("Speed") != std::string_view::npos) { \
        checkSpeed(section, key, staged.name);                                     \
    } else if (modelA) {                                                           \
        checkSetting(section, key, staged.name);                                   \
    }
#define M3_DROP(name, type, initial, key)                                                 \
    if (std::string_view(key).find("SpeedUp") != std::string_view::npos) {                \
        checkBetween(section, key, staged.name, 0.0f, kMaxDropSpeed, true, "a speed-up"); \
    } else if (std::string_view(key).find("Speed") != std::string_view::npos) {           \
        checkSpeed(section, key, staged.name);                                            \
    }
#include "engine/core/MatchConfig.def"
#undef M3_OPTION
#undef M3_ROOT
#undef M3_DROP_MODEL_A
#undef M3_DROP

    // Only the blast-range handling is built for bombs; the other choices are on/off.
    section.checkChoice("Option_BombMatchHandleType", staged.Cof_BombMatchHandleType, {1});
    section.checkChoice("Option_BombWithBombHandleType", staged.Cof_BombWithBombHandleType, {1});
    section.checkChoice("Option_VerticalMatchUnlock", staged.Cof_VerticalMatchUnlockType, {0, 1});
    section.checkChoice("Option_BombPropMatchHandleType", staged.Cof_BombPropMatchHandleType, {0, 1});

    readIntList(root, "ExcludePiecesType", staged.Cof_ExcludePiecesType);
    checkExclusions(root, "ExcludePiecesType", staged.Cof_ExcludePiecesType);
    readRange(root, "Match_Bomb_Range", staged.Cof_Match_Bomb_Range);
    readRange(root, "Match_BombWithBomb_Range", staged.Cof_Match_BombWithBomb_Range);
    checkRange(root, "Match_Bomb_Range", staged.Cof_Match_Bomb_Range);
    checkRange(root, "Match_BombWithBomb_Range", staged.Cof_Match_BombWithBomb_Range);
    readMissionDelays(root, "CompleteMissionDelayTimeInfo", staged.Cof_CompleteMissionDelayTimeInfo);

    // Rebuilt after every read, dropping run-time changes; the end-of-level draw walks it in
    // this order.
    staged.Cof_StepToEffectWeight = {
        {1, staged.Cof_StepToEffectFish},        // PiecesEffect_Fish
        {2, staged.Cof_StepToEffectVertical},    // PiecesEffect_Vertical
        {3, staged.Cof_StepToEffectHorizontal},  // PiecesEffect_Horizontal
        {4, staged.Cof_StepToEffectBomb},        // PiecesEffect_Bomb
    };
}

}  // namespace

Result<> MatchConfig::Cof_SetConfigData(std::istream& input) {
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
        return makeError(std::string("cannot read the configuration: ") + e.what());
    }
    if (input.bad()) return makeError("cannot read the configuration: the stream failed");

    // Everything is read into a copy, so a failed read leaves every setting as it was.
    MatchConfig staged = *this;
    int gameModel = 0;
    try {
        readInto(staged, gameModel, text);
    } catch (const ConfigReadError& e) {
        return makeError(e.message);
    } catch (const std::exception& e) {
        return makeError(std::string("cannot read the configuration: ") + e.what());
    }
    staged.gameModel_ = gameModel;
    *this = std::move(staged);
    return {};
}

Result<> MatchConfig::Cof_SetConfigData(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return makeError(path + ": no such file");
    if (std::filesystem::is_directory(status)) return makeError(path + ": is a directory, not a file");
    // A pipe or a device would block the read or never end it.
    if (!std::filesystem::is_regular_file(status)) return makeError(path + ": is not a regular file");
    // The shipped file is a few kilobytes; a huge one is not a configuration.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return makeError(path + ": cannot read the file: " + ec.message());
    if (size > kMaxConfigBytes) {
        return makeError(path + ": larger than the limit of " + std::to_string(kMaxConfigBytes) +
                         " bytes; not read");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return makeError(path + ": cannot open the file");
    Result<> result = Cof_SetConfigData(file);
    if (!result) return makeError(path + ": " + result.error());
    return result;
}

void MatchConfig::Cof_SetEffectCreateRatio(int effectType, int weight) {
    for (auto& [type, w] : Cof_StepToEffectWeight) {
        if (type == effectType) {
            w = weight;
            return;
        }
    }
    Cof_StepToEffectWeight.emplace_back(effectType, weight);
}

int MatchConfig::intParse(std::string_view text) {
    return strictInt(text).value_or(0);
}

bool MatchConfig::boolParse(std::string_view text) {
    return strictBool(text).value_or(false);
}

float MatchConfig::floatParse(std::string_view text) {
    return strictFloat(text).value_or(0.0f);
}

const char* MatchConfig::optionSectionName() const {
    return gameModel_ == 1 ? "Option_Model_A" : "Option_Model_B";
}

}  // namespace m3

// Every language key the game shows is in the language table in Chinese and English: the keys the
// code passes to tips, notices and page texts (found in its sources at the calls that take one,
// and in its named key constants), the keys the config tables hand to those calls, and the keys
// the page templates name. A key built as a literal prefix and a number needs one key of that
// prefix.

#include "core/json/JsonMember.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3 {
namespace language_keys_test {

namespace fs = std::filesystem;

const fs::path kRoot = M3_SOURCE_DIR;

// The calls whose literal arguments are language keys.
constexpr std::string_view kCalls[] = {"GetLocalizeValue",  "LoadLanguage",  "Localized",  "localized",
                                       "OpenNoNetTips",     "SetKey",        "SetKeyText", "SetStr",
                                       "ShowFloatTip",      "ShowFloatTips", "ShowNotice", "ShowNoticeBox",
                                       "ShowPermanentTips", "ShowTips"};
// The folders of the game's own code (the engine and the platform show no texts).
constexpr const char* kCodeFolders[] = {"app", "battle", "core",      "data",  "device", "launcher",
                                        "net", "pages",  "resources", "shell", "team",   "ui"};
constexpr std::size_t kMaxCallLength = 4000;  // an argument list longer than this is not one
// The config table columns whose texts the code shows through the calls above.
constexpr std::pair<const char*, const char*> kTableKeys[] = {
    {"ConfigItem", "Name"},
    {"ConfigItem", "Desc"},
    {"ConfigGuide", "GuidDes"},
    {"ConfigNewbieGuide", "Dialog"},
    {"ConfigSystemUnlock", "LockTips"},
    {"ConfigSystemUnlock", "UnlockTips"},
};
// A named constant holding a key: NAME_KEY = "..." (the settings' keys are spelt kNameKey).
constexpr std::string_view kKeyConstant = "_KEY = \"";

struct Use {
    std::string key;
    bool prefix = false;  // followed by "+": the start of a built key
    std::string where;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool identifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool keyShaped(std::string_view text) {
    if (text.empty() || std::isalpha(static_cast<unsigned char>(text.front())) == 0) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return identifierChar(c) || c == ' '; });
}

char nextNonSpace(const std::string& s, std::size_t at) {
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at])) != 0) ++at;
    return at < s.size() ? s[at] : '\0';
}

char previousNonSpace(const std::string& s, std::size_t at) {
    while (at > 0 && std::isspace(static_cast<unsigned char>(s[at - 1])) != 0) --at;
    return at > 0 ? s[at - 1] : '\0';
}

// The key-shaped literals of the argument list that opens at s[open], its own arguments only (a
// nested call's are another call's: a table lookup's key, or one of the calls, scanned on its own).
void literalsOfCall(const std::string& s, std::size_t open, const std::string& where, std::vector<Use>& out) {
    int depth = 0;
    const std::size_t end = std::min(s.size(), open + kMaxCallLength);
    for (std::size_t i = open; i < end; ++i) {
        const char c = s[i];
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return;
        if (c == '\'') {  // a character literal: skipped whole
            for (++i; i < end && s[i] != '\''; ++i)
                if (s[i] == '\\') ++i;
            continue;
        }
        if (c != '"') continue;
        const std::size_t start = i + 1;
        std::string literal;
        for (++i; i < end && s[i] != '"'; ++i) {
            if (s[i] == '\\') ++i;
            literal.push_back(s[i]);
        }
        if (depth != 1 || previousNonSpace(s, start - 1) == '+') continue;  // the end of a built text
        if (keyShaped(literal)) out.push_back({literal, nextNonSpace(s, i + 1) == '+', where});
    }
}

// Where the code passes a literal key to one of the calls.
std::vector<Use> keysInCode() {
    std::vector<Use> uses;
    for (const char* folder : kCodeFolders) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(kRoot / folder, error), last; it != last;
             it.increment(error)) {
            if (error) break;
            const fs::path& path = it->path();
            const std::string relative = fs::relative(path, kRoot).string();
            if (relative.find("/tests/") != std::string::npos || !it->is_regular_file()) continue;
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            const std::string s = readFile(path);
            for (const std::string_view call : kCalls) {
                for (std::size_t at = s.find(call); at != std::string::npos; at = s.find(call, at + 1)) {
                    if (at > 0 && identifierChar(s[at - 1])) continue;
                    std::size_t open = at + call.size();
                    while (open < s.size() && s[open] == ' ') ++open;
                    if (open >= s.size() || s[open] != '(') continue;
                    const std::size_t line =
                        static_cast<std::size_t>(std::count(s.begin(), s.begin() + at, '\n')) + 1;
                    literalsOfCall(s, open, relative + ":" + std::to_string(line), uses);
                }
            }
        }
    }
    return uses;
}

// The keys held in named constants the code passes on.
std::vector<Use> keysInConstants() {
    std::vector<Use> uses;
    for (const char* folder : kCodeFolders) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(kRoot / folder, error), last; it != last;
             it.increment(error)) {
            if (error) break;
            const std::string relative = fs::relative(it->path(), kRoot).string();
            if (relative.find("/tests/") != std::string::npos || !it->is_regular_file()) continue;
            if (it->path().extension() != ".cpp" && it->path().extension() != ".h") continue;
            const std::string s = readFile(it->path());
            for (std::size_t at = s.find(kKeyConstant); at != std::string::npos;
                 at = s.find(kKeyConstant, at + 1)) {
                const std::size_t open = at + kKeyConstant.size();
                const std::size_t close = s.find('"', open);
                if (close == std::string::npos) break;
                const std::string key = s.substr(open, close - open);
                if (keyShaped(key)) uses.push_back({key, false, relative});
            }
        }
    }
    return uses;
}

Json tableRows(const std::string& table) {
    std::ifstream in(kRoot / "assets/tables" / (table + "_TableData.json"), std::ios::binary);
    const Json root = Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
    return root.is_object() && root.contains("Datas") && root["Datas"].is_array() ? root["Datas"]
                                                                                  : Json::array();
}

// The keys the config tables give the code to show.
std::vector<Use> keysInTables() {
    std::vector<Use> uses;
    for (const auto& [table, column] : kTableKeys) {
        for (const Json& row : tableRows(table)) {
            if (!row.contains(column) || !row[column].is_string()) continue;
            const std::string key = row[column].get<std::string>();
            if (!key.empty()) uses.push_back({key, false, std::string(table) + "." + column});
        }
    }
    return uses;
}

// The keys the templates and scenes name ("LocalizationKey").
std::vector<Use> keysInTemplates() {
    constexpr std::string_view kField = "\"LocalizationKey\"";
    std::vector<Use> uses;
    std::error_code error;
    for (fs::recursive_directory_iterator it(kRoot / "assets", error), last; it != last;
         it.increment(error)) {
        if (error) break;
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        const std::string s = readFile(it->path());
        for (std::size_t at = s.find(kField); at != std::string::npos; at = s.find(kField, at + 1)) {
            const std::size_t open = s.find('"', s.find(':', at + kField.size()));
            const std::size_t close = open == std::string::npos ? open : s.find('"', open + 1);
            if (close == std::string::npos) break;
            const std::string key = s.substr(open + 1, close - open - 1);
            if (!key.empty()) uses.push_back({key, false, fs::relative(it->path(), kRoot).string()});
        }
    }
    return uses;
}

std::map<std::string, Json> languageRows() {
    std::map<std::string, Json> rows;
    for (const Json& row : tableRows("ConfigLanguage"))
        if (row.contains("StringID") && row["StringID"].is_string())
            rows[row["StringID"].get<std::string>()] = row;
    return rows;
}

bool hasBothTexts(const Json& row) {
    for (const char* column : {"zhcn", "en"})
        if (!row.contains(column) || !row[column].is_string() || row[column].get<std::string>().empty())
            return false;
    return true;
}

TEST(LanguageKeysTest, EveryKeyTheCodeAndTheTemplatesShowHasChineseAndEnglishText) {
    const std::map<std::string, Json> language = languageRows();
    ASSERT_FALSE(language.empty());
    std::vector<Use> uses = keysInCode();
    const std::vector<Use> templates = keysInTemplates();
    // The scan itself works: it finds a call that passes its key on a line of its own.
    ASSERT_TRUE(std::any_of(uses.begin(), uses.end(), [](const Use& u) { return u.key == "quest_claimed"; }));
    // And the team socket's notice box, whose text key is its second argument.
    ASSERT_TRUE(std::any_of(uses.begin(), uses.end(), [](const Use& u) { return u.key == "team_exist"; }));
    ASSERT_FALSE(templates.empty());
    const std::vector<Use> constants = keysInConstants();
    ASSERT_TRUE(std::any_of(constants.begin(), constants.end(),
                            [](const Use& u) { return u.key == "level_taptoc"; }));
    const std::vector<Use> tables = keysInTables();
    ASSERT_FALSE(tables.empty());
    for (const std::vector<Use>* more : {&templates, &constants, &tables})
        uses.insert(uses.end(), more->begin(), more->end());
    std::set<std::string> missing;
    for (const Use& use : uses) {
        if (use.prefix) {
            const auto from = language.lower_bound(use.key);
            if (from == language.end() || from->first.compare(0, use.key.size(), use.key) != 0)
                missing.insert(use.key + "... (" + use.where + ")");
            continue;
        }
        const auto row = language.find(use.key);
        if (row == language.end())
            missing.insert(use.key + " (" + use.where + "): no row");
        else if (!hasBothTexts(row->second))
            missing.insert(use.key + " (" + use.where + "): no Chinese or no English text");
    }
    std::string report;
    for (const std::string& line : missing) report += "\n  " + line;
    EXPECT_TRUE(missing.empty()) << "keys the player would see raw:" << report;
}

}  // namespace language_keys_test
}  // namespace m3

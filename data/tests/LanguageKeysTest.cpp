// Every language key the game shows is in the language table in Chinese and English: the keys the
// code passes to tips, notices and page texts (found in its sources at the calls that take one)
// and the keys the page templates name. A key built as a literal prefix and a number needs one key
// of that prefix.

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
#include <vector>

namespace m3 {
namespace language_keys_test {

namespace fs = std::filesystem;

const fs::path kRoot = M3_SOURCE_DIR;

// The calls whose literal arguments are language keys.
constexpr std::string_view kCalls[] = {"GetLocalizeValue", "LoadLanguage", "Localized",         "localized",
                                       "OpenNoNetTips",    "SetKey",       "SetKeyText",        "SetStr",
                                       "ShowFloatTips",    "ShowNotice",   "ShowPermanentTips", "ShowTips"};
// The folders of the game's own code (the engine and the platform show no texts).
constexpr const char* kCodeFolders[] = {"app", "battle", "core",      "data",  "device", "launcher",
                                        "net", "pages",  "resources", "shell", "ui"};
constexpr std::size_t kMaxCallLength = 4000;  // an argument list longer than this is not one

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
    std::ifstream in(kRoot / "assets/tables/ConfigLanguage_TableData.json", std::ios::binary);
    const Json root = Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
    std::map<std::string, Json> rows;
    if (!root.is_object() || !root.contains("Datas")) return rows;
    for (const Json& row : root["Datas"])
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
    ASSERT_TRUE(
        std::any_of(uses.begin(), uses.end(), [](const Use& u) { return u.key == "login_newdata_text"; }));
    ASSERT_FALSE(templates.empty());
    uses.insert(uses.end(), templates.begin(), templates.end());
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

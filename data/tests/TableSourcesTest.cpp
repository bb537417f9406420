/*
 * Validates the JSON table sources on disk against the table list in ConfigTables.def. That list
 * is included twice with different macro definitions, once to yield the table names and once to
 * yield the columns of each, so a table added there is covered without editing the tests. The
 * tests then compare the file names with the list, parse each source into its record class while
 * capturing the log, and scan the rows for credential columns that hold a value.
 */
#include "data/ConfigTables.h"
#include "data/TableDataJsonConverter.h"

#include "core/json/JsonMember.h"
#include "core/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

// The config tables' JSON sources under assets/tables, as authored: one file per table, each
// reading as its own record class with only that class's columns, and no credential filled in.

namespace m3 {
namespace table_sources_test {

namespace fs = std::filesystem;

// Built from the M3_SOURCE_DIR macro, so the tests read the files in the source tree.
const fs::path kSources = fs::path(M3_SOURCE_DIR) / "assets/tables";

std::string readFile(const fs::path& path) {
    // Binary mode keeps the bytes as stored, without newline translation. A file that cannot be
    // opened yields an empty string, which then fails to parse.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> tableNames() {
    // Each M3_TABLE entry expands to one string with a trailing comma, and the other macros expand
    // to nothing, so the included list becomes the elements of this initializer.
    return {
#define M3_TABLE(Name, KeyKind, KeyColumn) std::string(Config##Name::kTableName),
#define M3_INT(Column)
#define M3_TEXT(Column)
#define M3_TABLE_END(Name)
#include "data/ConfigTables.def"
#undef M3_TABLE
#undef M3_INT
#undef M3_TEXT
#undef M3_TABLE_END
    };
}

// The column names of every table, by table name.
std::vector<std::pair<std::string, std::set<std::string>>> tableColumns() {
    std::vector<std::pair<std::string, std::set<std::string>>> tables;
// M3_TABLE starts a new entry, and the M3_INT and M3_TEXT lines after it add to tables.back().
// This relies on a table's columns following its own M3_TABLE line in the list.
#define M3_TABLE(Name, KeyKind, KeyColumn) tables.push_back({std::string(Config##Name::kTableName), {}});
#define M3_INT(Column) tables.back().second.insert(#Column);
#define M3_TEXT(Column) tables.back().second.insert(#Column);
#define M3_TABLE_END(Name)
#include "data/ConfigTables.def"
#undef M3_TABLE
#undef M3_INT
#undef M3_TEXT
#undef M3_TABLE_END
    return tables;
}

// A column that may hold a secret: it must stay empty in anything the game ships.
bool isCredentialColumn(std::string name) {
    // The name is a copy, so it can be lowered in place. Taking unsigned char matters because
    // tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* part : {"password", "passwd", "pwd", "phone", "secret", "token", "credential", "apikey",
                             "api_key", "privatekey"}) {
        // A match anywhere in the name is enough: user_Pwd becomes user_pwd and matches pwd. The
        // test is deliberately broad, so a harmless column with token in its name is also held to
        // be empty.
        if (name.find(part) != std::string::npos) return true;
    }
    return false;
}

// "<table> row <n> <column>" for every credential-like column that is not empty.
std::vector<std::string> filledCredentials(const std::string& table, const Json& json) {
    std::vector<std::string> found;
    const auto rows = json.find("Datas");
    // Without a Datas array there are no rows to report, so the result is empty.
    if (rows == json.end() || !rows->is_array()) return found;
    std::size_t index = 0;
    for (const Json& row : *rows) {
        for (const auto& [column, value] : row.items()) {
            // Null, an empty string and the number 0 count as empty. Other values, such as false
            // or a nested object, count as filled.
            const bool empty = value.is_null() || (value.is_string() && value.get<std::string>().empty()) ||
                               (value.is_number() && value.get<double>() == 0);
            if (isCredentialColumn(column) && !empty)
                found.push_back(table + " row " + std::to_string(index) + " " + column);
        }
        // Advances for rows without findings too, so the reported number is the row's zero-based
        // position in Datas.
        ++index;
    }
    return found;
}

TEST(TableSourcesTest, TheSourcesAreExactlyTheTables) {
    std::set<std::string> sources;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSources))
        sources.insert(entry.path().stem().string());
    // Comparing as sets catches both directions, a file without a table and a table without a
    // file, and makes the order of the directory listing irrelevant.
    const std::vector<std::string> names = tableNames();
    EXPECT_EQ(sources, std::set<std::string>(names.begin(), names.end()));
}

TEST(TableSourcesTest, EverySourceReadsAsItsOwnRecordWithOnlyItsColumns) {
    // Created before the first parse, so that errors logged while reading the sources reach the
    // check at the end.
    test::LogCapture log;
    for (const auto& [name, columns] : tableColumns()) {
        SCOPED_TRACE(name);
        const std::string text = readFile(kSources / (name + ".json"));
        const std::unique_ptr<TableDataBase> record = TableDataJsonConverter::Parse(text);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->TableName, name);
        // A result of the plain base type would mean that no record class was chosen for the table
        // name, even though parsing succeeded.
        EXPECT_NE(typeid(*record), typeid(TableDataBase));
        // A misspelt column would be dropped silently when read; here it is caught.
        const Json json = Json::parse(text);
        ASSERT_FALSE(json["Datas"].empty());
        // Only surplus columns fail; a row may leave out columns that its table declares.
        for (const Json& row : json["Datas"]) {
            for (const auto& [column, value] : row.items()) EXPECT_TRUE(columns.contains(column)) << column;
        }
    }
    EXPECT_EQ(log.texts(LogSeverity::Error), std::vector<std::string>{});
}

TEST(TableSourcesTest, NoSourceFillsACredentialColumn) {
    // The check itself, on a small fixture.
    const Json fixture = Json::parse(R"({"Datas":[{"Id":"a","PhoneNumber":"","Password":null},
        {"Id":"b","Name":"x","user_Pwd":"hunter2","AccessToken":"t","Count":3}]})");
    // Row 0 holds just an empty string and a null, so it reports nothing, and Count is no
    // credential column. The findings are expected in the order the row writes them, so the
    // comparison also depends on Json keeping member order.
    EXPECT_EQ(filledCredentials("Fixture", fixture),
              (std::vector<std::string>{"Fixture row 1 user_Pwd", "Fixture row 1 AccessToken"}));

    // Collects the matching columns whether filled or not, once per row. Without it the test could
    // pass simply because the name check matched nothing in the real tables.
    std::vector<std::string> checkedColumns;
    for (const std::string& name : tableNames()) {
        SCOPED_TRACE(name);
        const Json source = Json::parse(readFile(kSources / (name + ".json")));
        EXPECT_EQ(filledCredentials(name, source), std::vector<std::string>{});
        for (const Json& row : source["Datas"]) {
            for (const auto& [column, value] : row.items()) {
                if (isCredentialColumn(column)) checkedColumns.push_back(name + "." + column);
            }
        }
    }
    // The account table's columns are among those checked.
    EXPECT_NE(std::find(checkedColumns.begin(), checkedColumns.end(), "ConfigAccount_TableData.Password"),
              checkedColumns.end());
    EXPECT_NE(std::find(checkedColumns.begin(), checkedColumns.end(), "ConfigAccount_TableData.PhoneNumber"),
              checkedColumns.end());
}

}  // namespace table_sources_test
}  // namespace m3

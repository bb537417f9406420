/*
 * Picks a record class at run time from the JSON's "TableName", using kKinds, a list of create and
 * fill functions generated from ConfigTables.def. Parse turns text into JSON and hands it to Read,
 * which makes the record through Create, sets its name and then fills it. A JsonReadError thrown
 * on the way reaches Parse, which logs it and returns null.
 */
#include "data/TableDataJsonConverter.h"

#include "data/ConfigTables.h"

#include "core/json/JsonConvert.h"
#include "core/json/JsonHelper.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include <array>
#include <string>

namespace m3 {

namespace {

constexpr std::size_t kLoggedPrefix = 32;  // characters of a failed text shown in the log

// The two functions belong together: fill may only be given a record that the same entry's create
// made.
struct TableKind {
    std::string_view name;
    std::unique_ptr<TableDataBase> (*create)();
    void (*fill)(const Json& json, TableDataBase& record);
};

template <class Record>
TableKind kindOf(std::string_view name) {
    return {name, [] { return std::unique_ptr<TableDataBase>(std::make_unique<Record>()); },
            [](const Json& json, TableDataBase& record) {
                // The cast is unchecked; it holds because Read creates and fills from the same
                // JSON and so finds the same entry both times.
                JsonConvert::Read(json, static_cast<Record&>(record));
            }};
}

// Each M3_TABLE line in the .def file becomes one entry, and the column macros expand to nothing
// because only the table names matter here. A table added there is picked up without a change to
// this list.
const std::array kKinds = {
#define M3_TABLE(Name, KeyKind, KeyColumn) kindOf<Config##Name##_TableData>(Config##Name::kTableName),
#define M3_INT(Column)
#define M3_TEXT(Column)
#define M3_TABLE_END(Name)
#include "data/ConfigTables.def"
#undef M3_TABLE
#undef M3_INT
#undef M3_TEXT
#undef M3_TABLE_END
};

const TableKind* kindNamed(const Json& json) {
    if (!json.is_object()) return nullptr;
    const auto it = json.find("TableName");
    // The type test must precede get_ref, which throws when the value is not a string.
    if (it == json.end() || !it->is_string()) return nullptr;
    const std::string& name = it->get_ref<const std::string&>();
    for (const TableKind& kind : kKinds) {
        if (kind.name == name) return &kind;
    }
    return nullptr;
}

void logFailure(std::string_view reason, std::string_view text) {
    // Leaves early so that no strings are built when logging is off.
    if (!LogUtil::CanShowLog()) return;
    const std::array<std::string, 4> parts{std::string(reason), std::to_string(text.size()),
                                           LogUtil::ShortText(text, kLoggedPrefix), "m3::TableDataBase"};
    LogUtil::LogError(GString::Format(
        "DeserializeObject error,Exception = {0}, length = {1}, content = {2},type = {3}", parts));
}

}  // namespace

std::unique_ptr<TableDataBase> TableDataJsonConverter::Create(const Json& json) {
    const TableKind* kind = kindNamed(json);
    return kind != nullptr ? kind->create() : std::make_unique<TableDataBase>();
}

std::unique_ptr<TableDataBase> TableDataJsonConverter::Read(const Json& json) {
    if (!json.is_object()) throw JsonReadError("the value: expected an object");
    std::unique_ptr<TableDataBase> record = Create(json);
    // The name is read separately because the row tables list only "Datas" among their JSON
    // members. This also keeps an unknown name on the plain record.
    if (const auto it = json.find("TableName"); it != json.end()) JsonConvert::Read(*it, record->TableName);
    if (const TableKind* kind = kindNamed(json)) kind->fill(json, *record);
    return record;
}

std::unique_ptr<TableDataBase> TableDataJsonConverter::Parse(std::string_view text) {
    // The JSON reader logs text that does not parse.
    std::optional<Json> json = JsonHelper::DeserializeObject<Json>(text);
    if (!json) return nullptr;
    try {
        return Read(*json);
    } catch (const JsonReadError& e) {
        // The partly filled record has already been freed by its unique_ptr, so the caller gets a
        // complete record or null.
        logFailure(e.what(), text);
        return nullptr;
    }
}

}  // namespace m3

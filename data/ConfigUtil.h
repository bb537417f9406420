#pragma once

// ConfigUtil: the game's static design data. Each config table is a data file (signed and
// encrypted, holding {"TableName", "Datas"}) named after its record class, such as
// "ConfigLevel_TableData". Init decodes every table file in one batch at start-up; a table
// not decoded by then is decoded on its first lookup. Each lookup builds its table's dictionary
// once, from the file's rows (the first row of an id wins), and returns that same dictionary
// for the rest of the run. A table whose file is missing or does not decode gives an empty
// dictionary (the failure is logged). Main thread only.

#include "data/ConfigDictionary.h"
#include "data/ConfigTables.h"
#include "data/TableDataBase.h"
#include "data/TableSource.h"

#include "platform/loop/Task.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace m3 {

class ConfigUtil {
public:
    // A decoded table text beyond this is refused unread (the largest shipped table is far smaller).
    static constexpr std::size_t kMaxTableBytes = 16 * 1024 * 1024;

    // Where table files come from; set before Init and before the first lookup.
    static void SetSource(std::shared_ptr<TableSource> source);
    // Preloads every table file the source knows; a frame-stepped task, run once per run.
    static plat::Task Init();
    // The record preloaded under that asset name; null when none was stored.
    static const TableDataBase* StoredTable(std::string_view name);
    static void Reset();  // forgets the source, the records and every dictionary (tests)
    // The global table's value of a key; "" when there is no such row.
    static std::string GlobalValue(std::string_view key);

    // ---- Lookups: the table's rows by row id (ConfigLanguage: by StringID) ----
#define M3_TABLE(Name, KeyKind, KeyColumn) static const ConfigDictionary<Config##Name>& Config##Name##Data();
#define M3_INT(Column)
#define M3_TEXT(Column)
#define M3_TABLE_END(Name)
#include "data/ConfigTables.def"
#undef M3_TABLE
#undef M3_INT
#undef M3_TEXT
#undef M3_TABLE_END
};

}  // namespace m3

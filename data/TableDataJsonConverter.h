#pragma once

#include "data/TableDataBase.h"

#include "core/json/JsonMember.h"

#include "platform/base/Result.h"

#include <memory>
#include <string_view>

namespace m3 {

// TableDataJsonConverter: reads a table file's JSON into the record class its "TableName" names.
// It only reads; table files are written by the table tools from their sources.
class TableDataJsonConverter {
public:
    // A new, empty record of the class named by "TableName" (exact, case-sensitive); a plain
    // TableDataBase, which has no rows, for any other name or none.
    static std::unique_ptr<TableDataBase> Create(const Json& json);
    // Create, then filled from the same members. Throws JsonReadError (a member of the wrong type).
    static std::unique_ptr<TableDataBase> Read(const Json& json);
    // The text parsed and read; a failure is logged as the JSON reader logs one, and gives null.
    static std::unique_ptr<TableDataBase> Parse(std::string_view text);
};

}  // namespace m3

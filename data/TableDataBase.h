#pragma once

#include "core/json/JsonMember.h"

#include <string>
#include <tuple>
#include <vector>

namespace m3 {

// TableDataBase: a decoded table file. Its TableName is the record class the file names
// ("ConfigLevel_TableData"); a name that is none of the tables gives this plain record, no rows.
class TableDataBase {
public:
    virtual ~TableDataBase() = default;
    std::string TableName;
};

// ConfigTableData: a table file of Row rows, in file order. Absent or null "Datas": no rows.
template <class Row>
class ConfigTableData : public TableDataBase {
public:
    std::vector<Row> Datas;
    static auto JsonMembers() { return std::tuple{jsonMember("Datas", &ConfigTableData::Datas)}; }
};

}  // namespace m3

#pragma once

// The row classes of the config tables, Config<Name>, and their table records
// Config<Name>_TableData, all declared once in ConfigTables.def. Every column is a plain public
// field read from the row's member of the same name; an absent member keeps 0 or the empty text.

#include "data/TableDataBase.h"

#include "core/json/JsonMember.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

namespace m3 {

struct ConfigChapter;
struct ConfigChapterDetail;

// What a row offers beyond its columns; most offer nothing.
template <class Row>
struct ConfigRowExtra {};

template <>
struct ConfigRowExtra<ConfigChapter> {
    // The chapter's ConfigChapterDetail row (by ChapterDetailId), found on first use and then kept;
    // null while the detail table has no such row.
    const ConfigChapterDetail* ChapterDetail() const;

private:
    mutable const ConfigChapterDetail* chapterDetail_ = nullptr;
};

#define M3_KIND_Int std::int32_t
#define M3_KIND_Text std::string

#define M3_TABLE(Name, KeyKind, KeyColumn)                                          \
    struct Config##Name : ConfigRowExtra<Config##Name> {                            \
        using Key = M3_KIND_##KeyKind;                                              \
        static constexpr std::string_view kTableName = "Config" #Name "_TableData"; \
        const Key& RowId() const { return KeyColumn; }                              \
        static auto JsonMembers();
#define M3_INT(Column) std::int32_t Column = 0;
#define M3_TEXT(Column) std::string Column;
#define M3_TABLE_END(Name) \
    }                      \
    ;                      \
    using Config##Name##_TableData = ConfigTableData<Config##Name>;
#include "data/ConfigTables.def"
#undef M3_TABLE
#undef M3_INT
#undef M3_TEXT
#undef M3_TABLE_END

#define M3_TABLE(Name, KeyKind, KeyColumn)         \
    inline auto Config##Name::JsonMembers() {      \
        using Row [[maybe_unused]] = Config##Name; \
        return std::tuple_cat(
#define M3_INT(Column) std::tuple{jsonMember(#Column, &Row::Column)},
#define M3_TEXT(Column) std::tuple{jsonMember(#Column, &Row::Column)},
#define M3_TABLE_END(Name) \
    std::tuple<>{});       \
    }
#include "data/ConfigTables.def"
#undef M3_TABLE
#undef M3_INT
#undef M3_TEXT
#undef M3_TABLE_END

#undef M3_KIND_Int
#undef M3_KIND_Text

}  // namespace m3

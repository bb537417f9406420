/*
 * Turns encoded table files into typed rows and keeps them, with the source they come from, in one
 * shared State. Init fetches all the table files in one batch, and each is decoded, checked and
 * parsed into a record kept under its asset name. The first call of a table's accessor copies that
 * record's rows into a dictionary, or reads the file on the spot when no record was kept; later
 * calls return the same dictionary. The source has to be set before either path runs. Failures are
 * logged and end in an empty dictionary, so callers need no error path.
 */
#include "data/ConfigUtil.h"

#include "data/TableDataJsonConverter.h"

#include "core/files/FileCodec.h"
#include "core/json/JsonHelper.h"
#include "core/log/LogUtil.h"

#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace m3 {

namespace {

// One slot per table in ConfigTables.def. A null slot means the table has not been looked up yet,
// while an empty dictionary means it was looked up and gave no rows.
struct State {
    std::shared_ptr<TableSource> source;
    std::unordered_map<std::string, std::unique_ptr<TableDataBase>> tableData;
#define M3_TABLE(Name, KeyKind, KeyColumn) std::unique_ptr<ConfigDictionary<Config##Name>> Config##Name##Data;
#define M3_INT(Column)
#define M3_TEXT(Column)
#define M3_TABLE_END(Name)
#include "data/ConfigTables.def"
#undef M3_TABLE
#undef M3_INT
#undef M3_TEXT
#undef M3_TABLE_END
};

// Tables nest three deep; deeper text is refused before parsing (copying parsed JSON recurses).
constexpr int kMaxNesting = 32;

bool nestsTooDeep(std::string_view text) {
    return JsonHelper::NestsDeeperThan(text, kMaxNesting);
}

// A function-local static is built on its first use, so a caller does not depend on the
// initialization order of other source files.
State& state() {
    static State s;
    return s;
}

// The file's text, decoded; null (logged) when the file is too large or does not decode.
std::optional<std::string> decodeTable(const std::string& name, std::span<const std::uint8_t> bytes) {
    // Judged on the encoded bytes, before any decoding work. The signature and one AES block are
    // allowed on top, so a text just at the limit is not refused for its wrapping.
    if (bytes.size() >
        ConfigUtil::kMaxTableBytes + DataFileFormat::kSignatureBytes + DataFileFormat::kAesBlockBytes) {
        LogUtil::LogError("ConfigUtil: the table file " + name + " is too large (" +
                          std::to_string(bytes.size()) + " bytes)");
        return std::nullopt;
    }
    std::optional<std::string> text = FileDecoder::Decode2String(bytes);  // logs its failures
    if (!text) {
        LogUtil::LogError("ConfigUtil: the table file " + name + " does not decode");
        return std::nullopt;
    }
    if (nestsTooDeep(*text)) {
        LogUtil::LogError("ConfigUtil: the table file " + name + " nests deeper than " +
                          std::to_string(kMaxNesting) + " levels");
        return std::nullopt;
    }
    return text;
}

// A lookup's table read now, from the source, as its own record class.
template <class Row>
std::optional<ConfigTableData<Row>> loadNow(const std::string& name) {
    if (!state().source) {
        LogUtil::LogError("ConfigUtil: no table source, so " + name + " cannot be read");
        return std::nullopt;
    }
    const std::optional<TableBytes> bytes = state().source->LoadTableBytes(name);
    if (!bytes) {
        LogUtil::LogError("ConfigUtil: the table file " + name + " is missing");
        return std::nullopt;
    }
    const std::optional<std::string> text = decodeTable(name, *bytes);
    if (!text) return std::nullopt;
    std::optional<ConfigTableData<Row>> record = JsonHelper::DeserializeObject<ConfigTableData<Row>>(*text);
    if (record) record->TableName = std::string(Row::kTableName);
    return record;
}

// Every way out, failures included, leaves the slot filled. A table that failed once therefore
// stays empty, without another read, until Reset.
template <class Row>
const ConfigDictionary<Row>& lookup(std::unique_ptr<ConfigDictionary<Row>>& slot) {
    if (slot) return *slot;
    // Stored before it is filled, so a lookup of the same table while filling sees this one.
    slot = std::make_unique<ConfigDictionary<Row>>();
    ConfigDictionary<Row>& dictionary = *slot;
    const std::string name(Row::kTableName);
    // Declared out here because record may point into it until the rows are copied below.
    std::optional<ConfigTableData<Row>> loaded;
    const ConfigTableData<Row>* record = nullptr;
    if (const auto it = state().tableData.find(name); it != state().tableData.end()) {
        // The key comes from the asset name but the record's class comes from parsing the text, so
        // the two can disagree. The cast yields null unless the record really holds Row's table.
        record = dynamic_cast<const ConfigTableData<Row>*>(it->second.get());
        if (record == nullptr) {
            LogUtil::LogError("ConfigUtil: the file " + name + " holds the table \"" +
                              LogUtil::ShortText(it->second->TableName, 64) + "\"; its lookup is empty");
            return dictionary;
        }
    } else {
        loaded = loadNow<Row>(name);
        if (!loaded) {
            LogUtil::LogError("ConfigUtil: the table " + name + " could not be read; its lookup is empty");
            return dictionary;
        }
        record = &*loaded;
    }
    dictionary.Reserve(record->Datas.size());
    // Rows are copied, so the dictionary does not depend on the record afterwards. Rows with ids
    // 5, 7, 5 give a Count of 2, holding the first 5.
    for (const Row& row : record->Datas) dictionary.Add(row);
    return dictionary;
}

// A failure stores nothing under the name, so the table's first lookup finds no record and tries
// the file once more through loadNow.
void store(const std::string& name, std::span<const std::uint8_t> bytes) {
    const std::optional<std::string> text = decodeTable(name, bytes);
    if (!text) return;
    std::unique_ptr<TableDataBase> record = TableDataJsonConverter::Parse(*text);  // logs a failure
    if (!record) {
        LogUtil::LogError("ConfigUtil: the table file " + name + " does not read as a table");
        return;
    }
    state().tableData[name] = std::move(record);
}

}  // namespace

void ConfigUtil::SetSource(std::shared_ptr<TableSource> source) {
    state().source = std::move(source);
}

plat::Task ConfigUtil::Init() {
    // The task holds its own reference, so the source outlives a SetSource or Reset that happens
    // while the batch is pending.
    const std::shared_ptr<TableSource> source = state().source;
    const std::vector<std::string> names = source ? source->TableAssetNames() : std::vector<std::string>{};
    if (names.empty()) {
        LogUtil::LogError("ConfigUtil--Init error,tableNames is empty!");
        co_return;
    }
    using Loaded = std::vector<std::pair<std::string, TableBytes>>;
    // Shared with the callback, so the result slot lives as long as either side needs it. The
    // optional tells a batch that has not arrived from one that arrived empty.
    auto result = std::make_shared<std::optional<Loaded>>();
    source->LoadTableBytesBatch(names, [result](Loaded loaded) { *result = std::move(loaded); });
    while (!result->has_value()) co_await plat::nextFrame();
    for (const auto& [name, bytes] : **result) store(name, bytes);
    co_await plat::nextFrame();
}

const TableDataBase* ConfigUtil::StoredTable(std::string_view name) {
    const auto it = state().tableData.find(std::string(name));
    return it == state().tableData.end() ? nullptr : it->second.get();
}

// Dictionary references, row pointers and stored records handed out earlier dangle after this.
void ConfigUtil::Reset() {
    state() = State{};
}

// Each table's accessor is generated from the same list as its slot in State. The column macros
// expand to nothing because only the table names matter here.
#define M3_TABLE(Name, KeyKind, KeyColumn)                                   \
    const ConfigDictionary<Config##Name>& ConfigUtil::Config##Name##Data() { \
        return lookup(state().Config##Name##Data);                           \
    }
#define M3_INT(Column)
#define M3_TEXT(Column)
#define M3_TABLE_END(Name)
#include "data/ConfigTables.def"
#undef M3_TABLE
#undef M3_INT
#undef M3_TEXT
#undef M3_TABLE_END

// The downcast holds because this specialization serves as the base of ConfigChapter. Only a found
// row is kept; a missing one is searched for again on each call.
const ConfigChapterDetail* ConfigRowExtra<ConfigChapter>::ChapterDetail() const {
    if (chapterDetail_ == nullptr) {
        const auto& self = static_cast<const ConfigChapter&>(*this);
        chapterDetail_ = ConfigUtil::ConfigChapterDetailData().Find(self.ChapterDetailId);
    }
    return chapterDetail_;
}

// Returns a copy, and a missing row cannot be told from a row whose value is empty.
std::string ConfigUtil::GlobalValue(std::string_view key) {
    const ConfigGlobal* row = ConfigGlobalData().Find(std::string(key));
    return row ? row->Value : std::string();
}

}  // namespace m3

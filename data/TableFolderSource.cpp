/*
 * Lists one folder's table files and loads them by name, going back to disk for each call since
 * nothing is cached. Listing and loading use the same name check, so a listed name is one that
 * LoadTableBytes accepts. Failures are logged here and reach the caller as a missing name or an
 * empty optional.
 */
#include "data/TableFolderSource.h"

#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"

#include "platform/storage/FileReader.h"

#include <algorithm>
#include <system_error>

namespace m3 {

namespace {

// An asset name is one plain file name: no folders, no dots that could climb out.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 200) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::vector<std::string> TableFolderSource::TableAssetNames() {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder_, ec);
    if (ec) {
        LogUtil::LogError("TableFolderSource: cannot list " + folder_.string() + ": " + ec.message());
        return names;
    }
    // The increment takes an error code, so a failure partway ends the walk without throwing and
    // keeps the names found so far.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::filesystem::path& path = it->path();
        if (path.extension() != kExtension) continue;
        const std::string stem = path.stem().string();
        if (!endsWith(stem, PathTool::TableDataSuffix) || !isPlainName(stem)) continue;
        // Counted before sorting, so past the cap the names kept are those the walk met first, not
        // the first by name.
        if (names.size() >= kMaxTables) {
            LogUtil::LogError("TableFolderSource: " + folder_.string() + " holds more than " +
                              std::to_string(kMaxTables) + " tables; the rest are left out");
            break;
        }
        names.push_back(stem);
    }
    // Directory order is unspecified; sorting gives the same list on each run.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<TableBytes> TableFolderSource::LoadTableBytes(const std::string& name) {
    if (!isPlainName(name)) {
        LogUtil::LogError("TableFolderSource: not a table name: " + LogUtil::ShortText(name, 64));
        return std::nullopt;
    }
    const std::filesystem::path path = folder_ / (name + kExtension);
    // Refused before reading: the reader's own cap is far above what a table needs.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A failed size query skips this check and leaves the read below to report the problem. A file
    // of exactly 16777216 bytes still passes.
    if (!ec && size > kMaxFileBytes) {
        LogUtil::LogError("TableFolderSource: " + path.string() + ": larger than " +
                          std::to_string(kMaxFileBytes) + " bytes");
        return std::nullopt;
    }
    plat::Result<std::string> text = plat::FileReader::read(path, nullptr, folder_);
    if (!text) {
        LogUtil::LogError("TableFolderSource: " + text.error());
        return std::nullopt;
    }
    return TableBytes(text.value().begin(), text.value().end());
}

void TableFolderSource::LoadTableBytesBatch(std::vector<std::string> names, BatchDone done) {
    std::vector<std::pair<std::string, TableBytes>> loaded;
    for (std::string& name : names) {
        // A table that fails is left out and the rest still load, so done may get fewer pairs than
        // names, in the order asked.
        if (std::optional<TableBytes> bytes = LoadTableBytes(name))
            loaded.emplace_back(std::move(name), std::move(*bytes));
    }
    if (done) done(std::move(loaded));
}

}  // namespace m3

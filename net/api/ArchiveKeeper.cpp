/*
 * Stores archive texts as numbered files in one folder and prunes the oldest beyond a limit. Keep
 * scans the folder through copies, takes the number after the highest one found, writes the text
 * and then deletes from the front of the sorted names. KeepDeviceArchive feeds it the player's
 * archive and turns the outcome into a log line, and KeptCopies returns the same scan as paths.
 * Nothing is remembered between calls: the file names are the record, so writing and parsing must
 * agree on their format.
 */
#include "net/api/ArchiveKeeper.h"

#include "data/UserDataManager.h"

#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace m3 {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "UserData.";
constexpr std::string_view kSuffix = ".json";
// A fixed width with leading zeros makes text order equal number order: "0000000009" sorts before
// "0000000010", which "9" and "10" would not.
constexpr std::size_t kDigits = 10;

fs::path folder() {
    return fs::path(PathTool::GamePersistentDataPath()) / ArchiveKeeper::kFolderName;
}

// The number of a kept copy's name, none for any other file.
std::optional<std::uint64_t> numberOf(const std::string& name) {
    // The length is tested first: 9 + 10 + 5 = 24 characters leave exactly ten between prefix and
    // suffix, so the parse below stays inside the name.
    if (name.size() != kPrefix.size() + kDigits + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return std::nullopt;
    std::uint64_t number = 0;
    const char* begin = name.data() + kPrefix.size();
    const auto parsed = std::from_chars(begin, begin + kDigits, number);
    // from_chars stops at the first non-digit without an error, so the end pointer is checked too;
    // "12345abcde" is refused here.
    if (parsed.ec != std::errc() || parsed.ptr != begin + kDigits) return std::nullopt;
    return number;
}

// Regular files only, by number; the names carry the order. `highest` hears the highest number
// any entry's name carries, so a new copy never takes the name of something else there.
std::vector<std::string> copies(std::uint64_t* highest = nullptr) {
    std::vector<std::string> found;
    std::error_code ec;
    // The error-code forms do not throw: a folder that does not exist yet sets ec, the loop never
    // starts and the list is empty.
    for (fs::directory_iterator it(folder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<std::uint64_t> number = numberOf(name);
        if (!number) continue;
        // Raised before the file type is tested, so a folder or link named like a copy still uses
        // up its number.
        if (highest != nullptr) *highest = std::max(*highest, *number);
        // is_regular_file follows links, hence the separate link test.
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

plat::Result<std::string> ArchiveKeeper::Keep(const std::string& archiveText) {
    if (archiveText.empty()) return plat::makeError("ArchiveKeeper: no archive to keep");
    std::error_code ec;
    fs::create_directories(folder(), ec);
    // This test decides, not the error from create_directories. symlink_status does not follow a
    // link, so a link that leads to a folder is refused as well.
    if (!fs::is_directory(fs::symlink_status(folder(), ec)))
        return plat::makeError("ArchiveKeeper: " + folder().string() + " is not a folder");
    std::uint64_t highest = 0;
    std::vector<std::string> kept = copies(&highest);
    // An empty folder gives 1, so the first copy is "UserData.0000000001.json".
    const std::uint64_t next = highest + 1;
    char digits[kDigits + 1];
    // The remainder keeps the number to ten digits, which fit the buffer of eleven with its
    // terminator and match what numberOf accepts.
    std::snprintf(digits, sizeof digits, "%010llu", static_cast<unsigned long long>(next % 10000000000ULL));
    const std::string path = (folder() / (std::string(kPrefix) + digits + std::string(kSuffix))).string();
    if (auto written = FileHelper::WriteStringToFile(path, archiveText); !written)
        return plat::makeError(written.error());
    // Reached only after a successful write, so a failed one deletes no older copy. With eight
    // copies already there the list now has nine names and one goes.
    kept.push_back(fs::path(path).filename().string());
    // Bounded: the oldest go once more than kMaxKept are there.
    while (kept.size() > kMaxKept) {
        // A failed removal is ignored; the name leaves the list either way, so the loop ends, and
        // a file that stayed is counted again by the next scan.
        fs::remove(folder() / kept.front(), ec);
        kept.erase(kept.begin());
    }
    return path;
}

void ArchiveKeeper::KeepDeviceArchive(std::string_view why) {
    UserDataManager* player = UserDataManager::instance();
    if (player == nullptr) return;
    // An empty archive text comes back from Keep as an error and is logged below like a failed
    // write.
    auto kept = Keep(player->GetArchiveRealTime(true));
    if (!kept) {
        LogUtil::LogError("ArchiveKeeper--KeepDeviceArchive error," + kept.error());
        return;
    }
    LogUtil::Log("ArchiveKeeper--KeepDeviceArchive," + std::string(why) + ",kept in " + kept.value());
}

std::vector<std::string> ArchiveKeeper::KeptCopies() {
    std::vector<std::string> paths;
    for (const std::string& name : copies()) paths.push_back((folder() / name).string());
    return paths;
}

}  // namespace m3

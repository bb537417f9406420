/*
 * Keeps string secrets in a map and mirrors them to a JSON file of the form {"format": 1,
 * "entries": {...}}. load() fills the map from that file and replaces it only once the whole file
 * has passed its checks. A change goes the other way: it is applied to a copy of the map, write()
 * stores the copy, and the copy becomes current only if that worked. Memory therefore doesn't run
 * ahead of the disk. With an empty path the same code runs without touching a file.
 */
#include "platform/storage/Credentials.h"

#include "platform/base/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace m3::plat {

namespace {

using Json = nlohmann::json;

constexpr int kFormat = 1;

// Takes the errno value as an argument, so it is captured before the string building here can
// change it.
std::string failure(const std::filesystem::path& path, const char* what, int error) {
    return path.string() + ": " + what + ": " + std::strerror(error);
}

// Closes a descriptor on every way out.
struct FileHandle {
    int fd;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

Credentials::Credentials(Log& log) : log_(log) {}

Credentials::Credentials(Log& log, std::filesystem::path file) : log_(log), file_(std::move(file)) {}

Result<> Credentials::load() {
    if (file_.empty()) return {};
    // Runs before the file is looked at, so leftovers are cleared even when the file itself is
    // missing.
    Files::removeStaleTemporaries(file_);
    std::error_code ec;
    // symlink_status reports on a link itself, so a link is refused below as not regular. The
    // not_found test comes before the ec test because a missing file may set ec too, and that case
    // is an empty store, not an error.
    const std::filesystem::file_status status = std::filesystem::symlink_status(file_, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        values_.clear();
        return {};
    }
    if (ec) return makeError(file_.string() + ": cannot inspect: " + ec.message());
    if (status.type() != std::filesystem::file_type::regular) {
        return makeError(file_.string() + ": not a regular file; nothing loaded");
    }

    // The path may change after the check above, so O_NOFOLLOW refuses a link put there since, and
    // O_NONBLOCK keeps a pipe from stalling the open. The checks are then repeated on the
    // descriptor, which stays tied to one file.
    FileHandle in{::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)};
    if (in.fd < 0) return makeError(failure(file_, "cannot open", errno));
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) return makeError(failure(file_, "cannot inspect", errno));
    if (!S_ISREG(info.st_mode)) return makeError(file_.string() + ": not a regular file; nothing loaded");
    if (static_cast<std::size_t>(info.st_size) > kMaxFileBytes) {
        return makeError(file_.string() + ": larger than " + std::to_string(kMaxFileBytes) +
                         " bytes; nothing loaded");
    }
    // 077 masks the group and other bits: mode 0644 leaves 044 and is narrowed to 0600, while 0600
    // leaves 0 and passes.
    if ((info.st_mode & 077) != 0) {
        // Someone widened it; narrow it before anything is read from it.
        if (::fchmod(in.fd, S_IRUSR | S_IWUSR) != 0) return makeError(failure(file_, "cannot narrow", errno));
        log_.warning(file_.string() + ": was readable by others; narrowed to the user only");
    }

    std::string text;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return makeError(failure(file_, "cannot read", errno));
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // The size from fstat was only a snapshot, so the cap is applied again to the bytes really
        // read.
        if (text.size() > kMaxFileBytes)
            return makeError(file_.string() + ": grew while read; nothing loaded");
    }

    const std::string where = file_.string() + ": ";
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception&) {
        return makeError(where + "not valid JSON; nothing loaded");  // no excerpt: it holds secrets
    }
    if (!root.is_object()) return makeError(where + "the top level is not an object; nothing loaded");
    const auto format = root.find("format");
    // The order matters: get runs only on an integer, so "1" or 1.0 is refused here without a
    // conversion.
    if (format == root.end() || !format->is_number_integer() || format->get<int64_t>() != kFormat) {
        return makeError(where + "\"format\" is missing or not " + std::to_string(kFormat) +
                         "; nothing loaded");
    }
    // Filled apart from values_, so a bad entry halfway through leaves the current contents as
    // they were. A file without "entries" loads as an empty store.
    std::map<std::string, std::string, std::less<>> loaded;
    const auto entries = root.find("entries");
    if (entries != root.end()) {
        if (!entries->is_object()) return makeError(where + "\"entries\" is not an object; nothing loaded");
        for (const auto& [key, value] : entries->items()) {
            if (!value.is_string()) return makeError(where + "an entry is not a text; nothing loaded");
            loaded[key] = value.get<std::string>();
        }
    }
    values_ = std::move(loaded);
    return {};
}

std::optional<std::string> Credentials::secureGet(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

Result<> Credentials::secureSet(std::string_view key, std::string_view value) {
    auto next = values_;
    next.insert_or_assign(std::string(key), std::string(value));
    Result<> written = write(next);
    if (written) values_ = std::move(next);
    return written;
}

Result<> Credentials::secureDelete(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return {};
    auto next = values_;
    // The iterator found above belongs to values_, not to this copy, so the entry is erased by
    // key.
    next.erase(std::string(key));
    Result<> written = write(next);
    if (written) values_ = std::move(next);
    return written;
}

Result<> Credentials::secureDeleteAll() {
    if (values_.empty()) return {};
    // Stores a file with no entries rather than removing it; the next load() accepts it as an
    // empty store.
    Result<> written = write({});
    if (written) values_.clear();
    return written;
}

Result<> Credentials::write(const std::map<std::string, std::string, std::less<>>& values) {
    std::string text;
    try {
        // Starts as an object because a default Json is null, which an empty map would leave in
        // place and load() would refuse.
        Json entries = Json::object();
        for (const auto& [key, value] : values) entries[key] = value;
        text = Json{{"format", kFormat}, {"entries", entries}}.dump(1) + "\n";
    } catch (const Json::exception&) {
        return makeError("credentials: a key or value is not valid UTF-8; nothing stored");
    }
    // Placed after the dump, so a memory-only store refuses text that is not UTF-8 just as one
    // with a file does.
    if (file_.empty()) return {};
    // writeAtomic's temporary file is made with mode 0600 and renamed into place, so the file is
    // never readable by others, not even for a moment.
    return Files::writeAtomic(file_, text, hook_);
}

}  // namespace m3::plat

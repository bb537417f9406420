/*
 * Reads whole files and replaces them atomically. A write goes to a temporary file in the target's
 * folder, is flushed, then renamed over the target, so the target's name leads to either the old
 * bytes or the new ones. Errors met before the rename succeeds remove the temporary again. A
 * process that dies in between leaves it behind, and removeStaleTemporaries finds it by the prefix
 * that both sides share.
 */
#include "platform/storage/Files.h"

#include "platform/storage/FileReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace m3::plat {

namespace {

// For save/prefs.json this gives .prefs.json.tmp-, and writer and cleaner must both take the
// prefix from here, or leftovers are no longer recognised.
std::string temporaryPrefix(const std::filesystem::path& path) {
    // Built by appending: g++ 12 at -O3 warns falsely about "." + a temporary string.
    std::string prefix(".");
    prefix.append(path.filename().string()).append(".tmp-");
    return prefix;
}

std::string fileFailure(const std::filesystem::path& path, const char* what, int error) {
    return path.string() + ": " + what + ": " + std::strerror(error);
}

// Writes everything, resuming after short writes and signals.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

Result<std::string> Files::readText(const std::filesystem::path& path) {
    return FileReader::read(path);
}

Result<> Files::writeAtomic(const std::filesystem::path& path, std::string_view bytes, const StepHook& hook) {
    const std::filesystem::path folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return makeError(path.string() + ": cannot create its folder: " + ec.message());

    // mkostemp replaces the six X with characters that make the name unique. The same folder keeps
    // both names on one filesystem, which rename needs.
    std::string name = (folder / temporaryPrefix(path)).string() + "XXXXXX";
    // mkostemp edits its argument in place, so it needs a writable buffer ending in NUL;
    // afterwards the buffer holds the real name.
    std::vector<char> templ(name.begin(), name.end());
    templ.push_back('\0');
    const int fd = ::mkostemp(templ.data(), O_CLOEXEC);
    if (fd < 0) return makeError(fileFailure(path, "cannot create a temporary file", errno));
    const std::filesystem::path temporary(templ.data());
    // A file that is replaced keeps its mode; a new one is the owner's only.
    struct stat existing {};
    const bool keepMode = ::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    auto abandon = [&](const char* what) {
        // Saved first, since close and unlink may overwrite errno.
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return makeError(fileFailure(path, what, error));
    };
    // mkostemp creates the file with mode 0600. The mask drops the file type bits, so 0100644
    // becomes 0644.
    if (keepMode && ::fchmod(fd, existing.st_mode & 07777) != 0) return abandon("cannot set the mode");
    if (hook) hook(WriteStep::TempCreated);

    // Two parts let the hook run while the temporary is incomplete: 5 bytes go out as 2 and then
    // 3.
    const std::size_t half = bytes.size() / 2;
    if (!writeAll(fd, bytes.substr(0, half))) return abandon("cannot write");
    if (hook) hook(WriteStep::HalfWritten);
    if (!writeAll(fd, bytes.substr(half))) return abandon("cannot write");
    if (hook) hook(WriteStep::Written);
    // Must come before the rename, or after a crash the final name could lead to contents that
    // never reached the disk.
    if (::fsync(fd) != 0) return abandon("cannot flush to disk");
    if (hook) hook(WriteStep::Synced);
    // abandon would close the descriptor a second time, so from here on a failure unlinks the
    // temporary itself.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return makeError(fileFailure(path, "cannot close", error));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return makeError(fileFailure(path, "cannot replace", error));
    }
    if (hook) hook(WriteStep::Renamed);
    // The rename itself must reach the disk too.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

int Files::removeStaleTemporaries(const std::filesystem::path& path) {
    const std::filesystem::path folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    const std::string prefix = temporaryPrefix(path);
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        // Only what writeAtomic makes: a regular file of exactly that name (a link or a folder stays).
        if (file.size() == prefix.size() + 6 && file.compare(0, prefix.size(), prefix) == 0 &&
            entry.symlink_status(ec).type() == std::filesystem::file_type::regular &&
            std::filesystem::remove(entry.path(), ec)) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace m3::plat

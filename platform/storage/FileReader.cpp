/*
 * Reads regular files through one checked path, readChecked, which opens first and then examines
 * the open descriptor. read() collects the pieces into a string under the current cap, while
 * stream() passes them to the caller's sink without one. The cap and the test hook are
 * process-wide: the cap is an atomic, and the hook sits behind a mutex because a std::function
 * can't be swapped while another thread calls it.
 */
#include "platform/storage/FileReader.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace m3::plat {

namespace {

// A static inside a function is built on first use, so the cap is ready even for code that runs
// during static initialization. The two accessors below work the same way.
std::atomic<std::uint64_t>& cap() {
    static std::atomic<std::uint64_t> bytes{FileReader::kDefaultMaxBytes};
    return bytes;
}

std::mutex& hookMutex() {
    static std::mutex mutex;
    return mutex;
}

FileReader::FaultHook& hook() {
    static FileReader::FaultHook h;
    return h;
}

// The hook runs with the mutex held, so it must not call setFaultHook or read through FileReader
// itself: the mutex is not recursive and the thread would block on itself.
int injectedFault(const std::filesystem::path& path) {
    std::lock_guard lock(hookMutex());
    return hook() ? hook()(path) : 0;
}

// Owns the descriptor. Copying is deleted because two owners would close the same number twice,
// and the second close could hit a file opened in between.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// True when path equals root or lies below it (both canonical).
bool isWithin(const std::filesystem::path& root, const std::filesystem::path& path) {
    // Compares whole components, not characters: /data/ab is not within /data/a, though the text
    // begins alike. A trailing slash on root yields an empty last component, which is skipped.
    auto p = path.begin();
    for (const auto& part : root) {
        if (part.empty()) continue;
        if (p == path.end() || *p != part) return false;
        ++p;
    }
    return true;
}

}  // namespace

std::uint64_t FileReader::maxBytes() {
    return cap().load(std::memory_order_relaxed);
}

void FileReader::setMaxBytes(std::uint64_t bytes) {
    // Zero is replaced here, so maxBytes() never returns 0, the value readChecked takes as no cap.
    cap().store(bytes == 0 ? kDefaultMaxBytes : bytes, std::memory_order_relaxed);
}

void FileReader::setFaultHook(FaultHook h) {
    std::lock_guard lock(hookMutex());
    hook() = std::move(h);
}

namespace {

// Opens, checks and reads path, handing each piece to sink; limit 0 means no cap.
Result<> readChecked(const std::filesystem::path& path, ReadFault* fault, const std::filesystem::path& within,
                     std::uint64_t limit, const FileReader::Sink& sink) {
    const auto failed = [&](ReadFault why, const std::string& what) {
        if (fault) *fault = why;
        return makeError(path.string() + ": " + what);
    };
    if (fault) *fault = ReadFault::None;
    if (path.empty()) return failed(ReadFault::Missing, "no file named");

    // O_NONBLOCK: opening a pipe with no writer, or a device, must not wait.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        // Saved at once, since later calls may overwrite errno. ENOTDIR means a parent in the path
        // is not a folder, so it counts as missing too.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return failed(ReadFault::Missing, "no such file");
        return failed(ReadFault::Io, std::string("cannot open: ") + std::strerror(error));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return failed(ReadFault::Io, std::string("cannot read: ") + std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) return failed(ReadFault::NotRegular, "is a folder, not a file");
    if (!S_ISREG(info.st_mode)) {
        return failed(ReadFault::NotRegular, "is not a regular file (a pipe, a device or a socket)");
    }
    if (!within.empty()) {
        std::error_code ec;
        // weakly_canonical accepts a root that doesn't exist yet. The second lookup is skipped if
        // this one failed, because its success would clear ec and hide the error.
        const std::filesystem::path realRoot = std::filesystem::weakly_canonical(within, ec);
        const std::filesystem::path realPath =
            ec ? std::filesystem::path() : std::filesystem::canonical(path, ec);
        if (ec || !isWithin(realRoot, realPath)) {
            return failed(ReadFault::NotRegular, "leads outside " + within.string() + " through a link");
        }
    }
    const auto size = static_cast<std::uint64_t>(info.st_size < 0 ? 0 : info.st_size);
    const auto tooLarge = [&] {
        return failed(ReadFault::TooLarge,
                      "larger than the limit of " + std::to_string(limit) + " bytes; not read");
    };
    if (limit != 0 && size > limit) return tooLarge();

    std::uint64_t total = 0;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got;
        // Asked before every read, so a hook can let some pieces through and then fail. Its value
        // goes through errno and takes the same path as a real failure, including the retry on
        // EINTR.
        if (const int injected = injectedFault(path); injected != 0) {
            errno = injected;
            got = -1;
        } else {
            got = ::read(file.get(), buffer, sizeof buffer);
        }
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return failed(ReadFault::Io, std::string("cannot read: ") + std::strerror(errno));
        }
        // Counted before the sink is called, so a capped caller never receives bytes past the
        // limit. With a limit of 100000, pieces of 65536 and 34464 bytes pass, and one more byte
        // fails.
        total += static_cast<std::uint64_t>(got);
        if (limit != 0 && total > limit) return tooLarge();  // the file grew while it was read
        sink(buffer, static_cast<std::size_t>(got));
    }
    return {};
}

}  // namespace

Result<std::string> FileReader::read(const std::filesystem::path& path, ReadFault* fault,
                                     const std::filesystem::path& within) {
    std::string bytes;
    std::error_code ec;
    // This size only serves to reserve memory; readChecked makes its own checks and reports the
    // errors. A file over the cap reserves nothing.
    const std::uintmax_t size =
        std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    // Taken once, so a setMaxBytes call from another thread doesn't change the limit during this
    // read.
    const std::uint64_t limit = maxBytes();
    if (!ec && size <= limit) bytes.reserve(static_cast<std::size_t>(size));
    Result<> done = readChecked(path, fault, within, limit,
                                [&](const char* data, std::size_t n) { bytes.append(data, n); });
    if (!done) return makeError(done.error());
    return bytes;
}

Result<> FileReader::stream(const std::filesystem::path& path, const Sink& sink, ReadFault* fault) {
    // A failure partway comes after earlier pieces have reached the sink, so the caller must
    // discard them if the result is an error.
    return readChecked(path, fault, {}, 0, sink);
}

}  // namespace m3::plat

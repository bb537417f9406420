#include "core/files/FileHelper.h"

#include "core/files/PathUtil.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace m3 {

namespace fs = std::filesystem;

namespace {

plat::Error failure(std::string_view what, const std::string& path, const std::error_code& error) {
    return plat::makeError(GString::Concat(what, " \"", path, "\": " + error.message()));
}

plat::Error failure(std::string_view what, const std::string& path, int errnoValue) {
    return failure(what, path, std::error_code(errnoValue, std::generic_category()));
}

// A file descriptor that closes itself.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports the result (a delayed write error can show up here).
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Fills a temporary file beside target and renames it over target. fill writes the content
// and returns 0 or an errno value. The temporary file never outlives a failure.
plat::Result<> replaceAtomically(const std::string& target, std::optional<mode_t> mode,
                                 const std::function<int(int fd)>& fill) {
    const fs::path targetPath(target);
    if (target.empty() || !targetPath.has_filename()) {
        return plat::makeError(GString::Concat("cannot write \"", target, "\": not a file name"));
    }
    struct stat existing {};
    if (!mode && ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    }
    std::random_device random;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        const std::uint64_t tag = (std::uint64_t{random()} << 32) | random();
        temporary = (targetPath.parent_path() /
                     GString::Concat(".", targetPath.filename().string(), ".tmp-", GString::ToText(tag)))
                        .string();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return failure("cannot write", target, errno);
    FileDescriptor file(fd);
    const auto abandon = [&](int errnoValue) {
        ::unlink(temporary.c_str());
        return failure("cannot write", target, errnoValue);
    };
    if (mode && ::fchmod(file.get(), *mode) != 0) return abandon(errno);
    if (const int error = fill(file.get()); error != 0) return abandon(error);
    if (::fsync(file.get()) != 0) return abandon(errno);
    if (file.close() != 0) return abandon(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(errno);
    // Make the rename itself durable. The new content is already in place, so a folder that
    // cannot be synced is no reason to report the write as failed.
    const std::string folder = targetPath.has_parent_path() ? targetPath.parent_path().string() : ".";
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) ::fsync(directory.get());
    return {};
}

plat::Result<> copyFileAtomically(const std::string& source, const std::string& target) {
    FileDescriptor input(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!input.valid()) return failure("cannot read", source, errno);
    struct stat info {};
    if (::fstat(input.get(), &info) != 0) return failure("cannot read", source, errno);
    int readError = 0;
    plat::Result<> written = replaceAtomically(target, info.st_mode & 0777, [&](int fd) {
        std::uint8_t buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(input.get(), buffer, sizeof buffer);
            if (got == 0) return 0;
            if (got < 0) {
                if (errno == EINTR) continue;
                readError = errno;
                return errno;
            }
            if (!writeAll(fd, buffer, static_cast<std::size_t>(got))) return errno;
        }
    });
    if (readError != 0) return failure("cannot read", source, readError);
    return written;
}

// ".ab" for "a.ab"; "" when the name has no dot or ends in one.
std::string extensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return {};
    return name.substr(dot);
}

bool extensionAllowed(const std::vector<std::string>* extensions, const std::string& name) {
    if (extensions == nullptr) return true;
    return std::find(extensions->begin(), extensions->end(), extensionOf(name)) != extensions->end();
}

// "*" matches any run of characters; everything else matches itself.
bool matchesPattern(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Regular files (links to files count) of a folder, sorted; folder links are not followed.
plat::Result<std::vector<fs::path>> listFiles(const std::string& folder, SearchOption option) {
    std::vector<fs::path> files;
    std::error_code error;
    const auto visit = [&](const fs::directory_entry& entry) {
        std::error_code statusError;
        if (entry.is_regular_file(statusError)) files.push_back(entry.path());
    };
    if (option == SearchOption::AllDirectories) {
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            visit(*it);
        }
    } else {
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            visit(*it);
        }
    }
    if (error) return failure("cannot list", folder, error);
    std::sort(files.begin(), files.end());
    return files;
}

plat::Result<> deleteMatching(const std::string& path, const std::function<bool(const fs::path&)>& wanted) {
    if (!FileHelper::ExistDir(path)) return {};
    std::vector<fs::path> doomed;
    std::error_code error;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        if (!it->is_directory(statusError) || it->is_symlink(statusError)) {
            if (wanted(it->path())) doomed.push_back(it->path());
        }
    }
    if (error) return failure("cannot list", path, error);
    for (const fs::path& file : doomed) {
        if (!fs::remove(file, error) && error) return failure("cannot delete", file.string(), error);
    }
    return {};
}

plat::Result<> copyTree(const std::string& sourceRoot, const std::string& destinationRoot,
                        const fs::path& relative, const std::vector<std::string>* extensions,
                        SearchOption option) {
    const fs::path folder = relative.empty() ? fs::path(sourceRoot) : fs::path(sourceRoot) / relative;
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(*it);
    }
    if (error) return failure("cannot list", folder.string(), error);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const std::string rel = (relative / name).string();
        std::error_code statusError;
        const bool isFolder = entry.is_directory(statusError);
        if (isFolder && option == SearchOption::TopDirectoryOnly) continue;
        if (!isFolder && !entry.is_regular_file(statusError)) continue;
        if (!isFolder && !extensionAllowed(extensions, name)) continue;
        plat::Result<std::string> from = PathUtil::ResolveInside(sourceRoot, rel);
        if (!from) return plat::makeError(from.error());
        plat::Result<std::string> to = PathUtil::ResolveInside(destinationRoot, rel);
        if (!to) return plat::makeError(to.error());
        if (isFolder) {
            if (plat::Result<> made = FileHelper::DoDirectoryCreateCheck(to.value()); !made) return made;
            if (plat::Result<> copied = copyTree(sourceRoot, destinationRoot, relative / name, extensions,
                                                 SearchOption::AllDirectories);
                !copied) {
                return copied;
            }
        } else if (plat::Result<> copied = copyFileAtomically(from.value(), to.value()); !copied) {
            return copied;
        }
    }
    return {};
}

}  // namespace

bool FileHelper::ExistFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool FileHelper::ExistDir(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

plat::Result<> FileHelper::CreateDirectory(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return failure("cannot create folder", path, error);
    if (!ExistDir(path))
        return plat::makeError(GString::Concat("cannot create folder \"", path, "\": a file is in the way"));
    return {};
}

plat::Result<> FileHelper::DoDirectoryCreateCheck(const std::string& path) {
    if (ExistDir(path)) return {};
    return CreateDirectory(path);
}

plat::Result<> FileHelper::DeleteFile(const std::string& path) {
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(path, error))) {
        return plat::makeError(GString::Concat("cannot delete \"", path, "\": it is a folder"));
    }
    fs::remove(path, error);
    if (error) return failure("cannot delete", path, error);
    return {};
}

plat::Result<> FileHelper::DeleteDir(const std::string& path) {
    if (!ExistDir(path))
        return plat::makeError(GString::Concat("cannot delete folder \"", path, "\": not found"));
    return DeleteFolder(path);
}

plat::Result<> FileHelper::DeleteFolder(const std::string& path) {
    if (!ExistDir(path)) return {};
    std::error_code error;
    fs::remove_all(path, error);
    if (error) return failure("cannot delete folder", path, error);
    return {};
}

plat::Result<> FileHelper::DeleteFolderAllFiles(const std::string& path) {
    return deleteMatching(path, [](const fs::path&) { return true; });
}

plat::Result<> FileHelper::DeleteFolderFiles(const std::string& path, std::string_view pattern) {
    return deleteMatching(
        path, [pattern](const fs::path& file) { return matchesPattern(file.filename().string(), pattern); });
}

plat::Result<std::optional<Bytes>> FileHelper::ReadBytesFromFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) return failure("cannot read", path, errno);
        if (LogUtil::CanShowLog())
            LogUtil::Log(GString::Concat("ReadBytesFromFile失败,path = ", path, ",路径不存在"));
        return std::optional<Bytes>{};
    }
    if (S_ISDIR(info.st_mode))
        return plat::makeError(GString::Concat("cannot read \"", path, "\": it is a folder"));
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return failure("cannot read", path, errno);
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return failure("cannot read", path, errno);
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return std::optional<Bytes>(std::move(bytes));
}

plat::Result<std::optional<std::string>> FileHelper::ReadStringFromFile(const std::string& path) {
    plat::Result<std::optional<Bytes>> bytes = ReadBytesFromFile(path);
    if (!bytes) return plat::makeError(bytes.error());
    if (!bytes.value() || bytes.value()->empty()) return std::optional<std::string>{};
    const Bytes& data = *bytes.value();
    return std::optional<std::string>(std::string(data.begin(), data.end()));
}

plat::Result<> FileHelper::WriteBytesToFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    return replaceAtomically(
        path, std::nullopt, [bytes](int fd) { return writeAll(fd, bytes.data(), bytes.size()) ? 0 : errno; });
}

plat::Result<> FileHelper::WriteStringToFile(const std::string& path, std::string_view text) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return WriteBytesToFile(path, std::span<const std::uint8_t>(data, text.size()));
}

plat::Result<> FileHelper::CopyDirectory(const std::string& source, const std::string& destination,
                                         const std::vector<std::string>* extensions, SearchOption option) {
    if (!ExistDir(source)) return {};
    std::error_code error;
    if (fs::weakly_canonical(destination, error) == fs::weakly_canonical(source, error) ||
        PathUtil::IsInside(source, destination)) {
        // Copying a tree into itself would copy its own copies.
        return plat::makeError(GString::Concat("cannot copy \"", source, "\" into \"",
                                               destination + "\": the destination is inside the source"));
    }
    if (plat::Result<> made = DoDirectoryCreateCheck(destination); !made) return made;
    return copyTree(source, destination, fs::path(), extensions, option);
}

plat::Result<> FileHelper::DeleteDirectoryExtraFiles(const std::string& source,
                                                     const std::string& destination,
                                                     const std::vector<std::string>* extensions,
                                                     SearchOption option) {
    LogUtil::LogDirect(
        GString::Concat("DeleteDirectoryExtraFiles Start,srcPath = ", source, ",destPath = ", destination));
    // A missing source must not make every destination file look extra.
    if (!ExistDir(source))
        return plat::makeError(GString::Concat("cannot list \"", source, "\": folder not found"));
    if (!ExistDir(destination))
        return plat::makeError(GString::Concat("cannot list \"", destination, "\": folder not found"));
    plat::Result<std::vector<fs::path>> sourceFiles = listFiles(source, option);
    if (!sourceFiles) return plat::makeError(sourceFiles.error());
    plat::Result<std::vector<fs::path>> destinationFiles = listFiles(destination, option);
    if (!destinationFiles) return plat::makeError(destinationFiles.error());
    std::set<std::string> kept;
    for (const fs::path& file : sourceFiles.value()) {
        if (extensionAllowed(extensions, file.filename().string()))
            kept.insert(RelativeName(source, file.string()));
    }
    for (const fs::path& file : destinationFiles.value()) {
        if (!extensionAllowed(extensions, file.filename().string())) continue;
        const std::string relative = RelativeName(destination, file.string());
        if (kept.count(relative) != 0) continue;
        plat::Result<std::string> doomed = PathUtil::ResolveInside(destination, relative);
        if (!doomed) return plat::makeError(doomed.error());
        if (plat::Result<> deleted = DeleteFile(doomed.value()); !deleted) return deleted;
        LogUtil::LogDirect(GString::Concat("DeleteDirectoryExtraFiles,Delete File item = ", file.string()));
    }
    LogUtil::LogDirect("DeleteDirectoryExtraFiles Complete!");
    return {};
}

std::string FileHelper::RelativeName(const std::string& root, const std::string& path) {
    const fs::path normalRoot = fs::path(root).lexically_normal();
    const fs::path normalPath = fs::path(path).lexically_normal();
    auto r = normalRoot.begin();
    auto p = normalPath.begin();
    for (; r != normalRoot.end(); ++r) {
        if (r->empty()) continue;  // the trailing separator of "dir/"
        if (p == normalPath.end() || *r != *p) return path;
        ++p;
    }
    fs::path rest;
    for (; p != normalPath.end(); ++p) rest /= *p;
    return rest.string();
}

}  // namespace m3

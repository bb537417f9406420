/*
 * Carries out file operations on the local file system and turns each failure into a log line plus
 * false or nullopt. Reads, writes, folder creation and the two existence checks go through
 * FileHelper, while copying and deleting call std::filesystem with an error_code, so an error
 * comes back as a value instead of an exception. The class keeps no state between calls. The
 * outcome of a background write reaches the log only, never the caller.
 */
#include "shell/WebFileSystem.h"

#include "core/app/Loom.h"
#include "core/files/FileHelper.h"
#include "core/log/LogUtil.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace m3 {

namespace {

// Joins the parts without adding a colon after the operation, so callers end it with one: "IO web
// copy file:" and "a.bin" give "IO web copy file:a.bin error:not a regular file".
void logFailure(std::string_view what, const std::string& path, const std::string& why) {
    LogUtil::LogErrorDirect(std::string(what) + path + " error:" + why);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> WebFileSystem::ReadFileBytes(const std::string& filePath) {
    auto read = FileHelper::ReadBytesFromFile(filePath);
    // There are two layers to check: the outer result fails on a read error, and the inner value
    // is empty when there is no such file. Both become nullopt, and only the log tells them apart.
    if (!read) {
        logFailure("IO web ready bytes:", filePath, read.error());
        return std::nullopt;
    }
    if (!read.value()) {
        logFailure("IO web ready bytes:", filePath, "no such file");
        return std::nullopt;
    }
    return std::move(*read.value());
}

bool WebFileSystem::WriteBytes(const std::string& filePath, const std::vector<std::uint8_t>& bytes) {
    if (plat::Result<> written = FileHelper::WriteBytesToFile(filePath, bytes); !written) {
        logFailure("IO web write bytes:", filePath, written.error());
        return false;
    }
    return true;
}

void WebFileSystem::WriteBytesAsync(const std::string& filePath, std::vector<std::uint8_t> bytes) {
    Loom* loom = Loom::Instance();
    if (loom == nullptr) {
        logFailure("IO web write bytes async:", filePath, "no worker to write on");
        return;
    }
    // Shared ownership keeps the bytes alive until the worker has written them, and copying the
    // task doesn't copy the buffer. The path is captured by value for the same reason: the
    // caller's string may be gone by then.
    auto data = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    loom->RunWorkThread([filePath, data] {
        if (plat::Result<> written = FileHelper::WriteBytesToFile(filePath, *data); !written)
            logFailure("IO web write bytes:", filePath, written.error());
    });
}

bool WebFileSystem::IsExistsDir(const std::string& dirPath) {
    return FileHelper::ExistDir(dirPath);
}

bool WebFileSystem::IsExistsFile(const std::string& filePath) {
    return FileHelper::ExistFile(filePath);
}

bool WebFileSystem::CopyFile(const std::string& srcPath, const std::string& destPath) {
    std::error_code error;
    // This check follows links, so a link to a regular file can be copied, while a folder is
    // refused here.
    if (!std::filesystem::is_regular_file(srcPath, error)) {
        logFailure("IO web copy file:", srcPath, error ? error.message() : "not a regular file");
        return false;
    }
    // Without overwrite_existing, a destination that already exists would be an error. Copying a
    // file onto itself still fails.
    std::filesystem::copy_file(srcPath, destPath, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        logFailure("IO web copy file:", srcPath, error.message());
        return false;
    }
    return true;
}

bool WebFileSystem::DeleteFile(const std::string& filePath) {
    std::error_code error;
    // symlink_status looks at the link itself, so deleting a link removes the link and leaves its
    // target alone, and a link whose target is gone can still be deleted.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(filePath, error)) &&
        !std::filesystem::is_symlink(std::filesystem::symlink_status(filePath, error))) {
        logFailure("IO web delete file:", filePath, "not a file");
        return false;
    }
    if (!std::filesystem::remove(filePath, error) || error) {
        logFailure("IO web delete file:", filePath, error ? error.message() : "not removed");
        return false;
    }
    return true;
}

bool WebFileSystem::DeleteDir(const std::string& dirPath) {
    std::error_code error;
    // A link to a folder is refused, because its own status is that of a link and not of a
    // directory.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(dirPath, error))) {
        logFailure("IO web delete dir:", dirPath, "not a folder");
        return false;
    }
    // remove() takes an empty folder only: one that still holds files fails.
    if (!std::filesystem::remove(dirPath, error) || error) {
        logFailure("IO web delete dir:", dirPath, error ? error.message() : "not removed");
        return false;
    }
    return true;
}

bool WebFileSystem::MakeDir(const std::string& dirPath, bool /*recursive*/) {
    if (plat::Result<> made = FileHelper::CreateDirectory(dirPath); !made) {
        logFailure("IO web make dir:", dirPath, made.error());
        return false;
    }
    return true;
}

}  // namespace m3

#pragma once

// WebFileSystem: the mini-game file interface on the device's own file system. Every operation
// catches its failure, logs it ("IO web ... :{path} error:{why}") and answers the failure value.

#include "shell/MiniGamePlatform.h"

namespace m3 {

class WebFileSystem final : public IFileSystem {
public:
    std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& filePath) override;
    bool WriteBytes(const std::string& filePath,
                    const std::vector<std::uint8_t>& bytes) override;  // replaces
    // On a Loom worker; returns at once. Without a running game it writes before returning.
    void WriteBytesAsync(const std::string& filePath, std::vector<std::uint8_t> bytes) override;
    bool IsExistsDir(const std::string& dirPath) override;
    bool IsExistsFile(const std::string& filePath) override;
    bool CopyFile(const std::string& srcPath, const std::string& destPath) override;  // overwrites
    bool DeleteFile(const std::string& filePath) override;
    bool DeleteDir(const std::string& dirPath) override;                // an empty folder only
    bool MakeDir(const std::string& dirPath, bool recursive) override;  // always with its parents
};

}  // namespace m3

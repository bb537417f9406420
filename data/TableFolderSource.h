#pragma once

#include "data/TableSource.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace m3 {

// TableFolderSource: the data files of one folder, "<asset name>.bytes" each (what the build
// writes). Only regular files lying inside the folder are read, each up to kMaxFileBytes.
class TableFolderSource final : public TableSource {
public:
    static constexpr std::uint64_t kMaxFileBytes = 16ull * 1024 * 1024;
    static constexpr std::size_t kMaxTables = 4096;  // names listed from one folder
    static constexpr const char* kExtension = ".bytes";

    explicit TableFolderSource(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::vector<std::string> TableAssetNames() override;  // sorted by name
    std::optional<TableBytes> LoadTableBytes(const std::string& name) override;
    void LoadTableBytesBatch(std::vector<std::string> names, BatchDone done) override;  // calls done at once

private:
    std::filesystem::path folder_;
};

}  // namespace m3

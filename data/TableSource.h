#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace m3 {

using TableBytes = std::vector<std::uint8_t>;

// TableSource: where the config tables' data files come from, by asset name
// ("ConfigLevel_TableData"). Main thread only.
class TableSource {
public:
    using BatchDone = std::function<void(std::vector<std::pair<std::string, TableBytes>> loaded)>;

    virtual ~TableSource() = default;

    // The names of every known asset ending in "_TableData" (case-sensitive).
    virtual std::vector<std::string> TableAssetNames() = 0;
    // One asset's bytes at once; null when it cannot be had (the source logs why).
    virtual std::optional<TableBytes> LoadTableBytes(const std::string& name) = 0;
    // Loads the named assets; done gets those that loaded, on the main thread, now or later.
    virtual void LoadTableBytesBatch(std::vector<std::string> names, BatchDone done) = 0;
};

}  // namespace m3

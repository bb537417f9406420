#pragma once

// Paths: the game's two folders (persistent data and shipped data) and the one checked way to
// name a file inside them.
//
// Every path built from a name that may come from outside (a server answer, a configuration, a
// bundle manifest, a save) goes through resolveInside(), which refuses anything that would leave
// the folder: "..", absolute names, backslashes, NUL bytes, links (dangling ones too) that lead
// outside, link loops, and names that come back to the folder itself.

#include "platform/base/Result.h"

#include <filesystem>
#include <string_view>

namespace m3::plat {

class Paths {
public:
    Paths() = default;
    Paths(std::filesystem::path persistentDataPath, std::filesystem::path streamingAssetsPath);

    // $XDG_DATA_HOME/match3, else $HOME/.local/share/match3 (empty when neither is set).
    static std::filesystem::path defaultPersistentDataPath();

    const std::filesystem::path& persistentDataPath() const { return persistent_; }  // empty: none
    void setPersistentDataPath(std::filesystem::path path) { persistent_ = std::move(path); }
    const std::filesystem::path& streamingAssetsPath() const { return streaming_; }  // empty: none
    void setStreamingAssetsPath(std::filesystem::path path) { streaming_ = std::move(path); }

    // root/name when it stays inside root; "." and empty segments are dropped. The root need not
    // exist yet. The error names the refused name (control bytes shown as '?').
    static Result<std::filesystem::path> resolveInside(const std::filesystem::path& root,
                                                       std::string_view name);
    // Whether path, with its links followed (dangling ones too) as far as it exists, lies strictly
    // inside root.
    static bool isInside(const std::filesystem::path& root, const std::filesystem::path& path);

    Result<std::filesystem::path> persistentFile(std::string_view name) const {
        return resolveInside(persistent_, name);
    }
    Result<std::filesystem::path> streamingFile(std::string_view name) const {
        return resolveInside(streaming_, name);
    }

private:
    static bool isStrictlyWithin(const std::filesystem::path& realRoot,
                                 const std::filesystem::path& realPath);

    std::filesystem::path persistent_;
    std::filesystem::path streaming_;
};

}  // namespace m3::plat

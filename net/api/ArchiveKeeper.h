#pragma once

// ArchiveKeeper: before a server copy replaces the device's archive, the device's archive is copied
// into a folder of its own ("ArchiveKept" in the game's data folder) that no save rotates, so a
// replacement the player did not mean can be undone by hand. The newest kMaxKept copies stay.
// Main thread.

#include "platform/base/Result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

class ArchiveKeeper {
public:
    static constexpr std::string_view kFolderName = "ArchiveKept";
    static constexpr std::size_t kMaxKept = 8;

    // Writes the archive text as a new copy ("UserData.<ms>.json"); the path written.
    static plat::Result<std::string> Keep(const std::string& archiveText);
    // The device's current archive (UserDataManager's), when there is one; logged on failure.
    static void KeepDeviceArchive(std::string_view why);
    // The copies kept, oldest first.
    static std::vector<std::string> KeptCopies();
};

}  // namespace m3

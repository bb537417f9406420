#include "launcher/FileHelper.h"

#include "core/log/LogUtil.h"

#include <filesystem>
#include <system_error>

namespace m3::launcher {

plat::Result<> FileHelper::DeleteDirctory(const std::string& path, bool recursive) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::is_directory(status)) return {};
    if (recursive) {
        std::filesystem::remove_all(path, error);
    } else {
        std::filesystem::remove(path, error);
    }
    if (error) return plat::makeError("DeleteDirctory " + path + ": " + error.message());
    LogUtil::LogFormat("DeleteDirctory,dirPath:{0},recursive:{1}", path, recursive);
    return {};
}

}  // namespace m3::launcher

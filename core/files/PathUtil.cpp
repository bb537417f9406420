/*
 * Forwards both checks to plat::Paths and adds no rule of its own. ResolveInside converts between
 * strings and filesystem paths and, on a refusal, puts the name and the root in front of the
 * platform's reason.
 */
#include "core/files/PathUtil.h"

#include "core/log/LogUtil.h"

#include "platform/storage/Paths.h"

namespace m3 {

plat::Result<std::string> PathUtil::ResolveInside(std::string_view root, std::string_view relative) {
    plat::Result<std::filesystem::path> resolved =
        plat::Paths::resolveInside(std::filesystem::path(root), relative);
    if (!resolved) {
        return plat::makeError("refused path \"" + LogUtil::ShortText(relative, 80) + "\" under " +
                               std::string(root) + ": " + resolved.error());
    }
    return resolved.value().string();
}

bool PathUtil::IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
    return plat::Paths::isInside(root, path);
}

}  // namespace m3

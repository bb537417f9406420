#pragma once

#include "platform/base/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace m3 {

// PathUtil: the one check for paths built from a name that can come from outside (a bundle
// or pack name, a server answer, a listing of a downloaded folder). Every such path is made
// with ResolveInside; nothing joins an outside name to a folder by hand. A face over the
// platform's plat::Paths::resolveInside, whose rules it keeps; its errors start "refused path".
class PathUtil {
public:
    // root + "/" + relative, when that stays strictly inside root. Refused: an empty name, an
    // absolute name, any ".." segment, a backslash or NUL byte, and a name that reaches root
    // itself or leaves it through a link (links are followed as far as the path exists).
    static plat::Result<std::string> ResolveInside(std::string_view root, std::string_view relative);

    // Whether path, with its links followed as far as it exists, lies strictly inside root.
    static bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path);
};

}  // namespace m3

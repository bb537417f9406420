#include "core/files/PathUtil.h"

#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

namespace m3 {

namespace fs = std::filesystem;

namespace {

plat::Error refused(std::string_view root, std::string_view relative, std::string_view why) {
    return plat::makeError(GString::Concat("refused path \"", LogUtil::ShortText(relative, 80),
                                           "\" under " + std::string(root), ": " + std::string(why)));
}

constexpr int kMaxLinks = 40;  // links followed for one path before it counts as a loop

// The path with every link followed, dangling ones too (a dangling link is where a write
// would land); none for a link loop or an unreadable link.
std::optional<fs::path> followLinks(const fs::path& absolute, int& budget) {
    fs::path current = absolute.root_path();
    for (const fs::path& part : absolute.relative_path()) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current.parent_path();  // current holds no links, so this is exact
            continue;
        }
        const fs::path next = current / part;
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(next, error))) {
            current = next;
            continue;
        }
        if (--budget < 0) return std::nullopt;
        const fs::path target = fs::read_symlink(next, error);
        if (error) return std::nullopt;
        const std::optional<fs::path> resolved =
            followLinks(target.is_absolute() ? target : current / target, budget);
        if (!resolved) return std::nullopt;
        current = *resolved;
    }
    return current;
}

bool hasDotDotSegment(std::string_view relative) {
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

plat::Result<std::string> PathUtil::ResolveInside(std::string_view root, std::string_view relative) {
    if (root.empty()) return refused(root, relative, "no folder given");
    if (relative.empty()) return refused(root, relative, "empty name");
    if (relative.find('\0') != std::string_view::npos) return refused(root, relative, "NUL byte in the name");
    if (relative.find('\\') != std::string_view::npos)
        return refused(root, relative, "backslash in the name");
    if (relative.front() == '/') return refused(root, relative, "absolute name");
    if (hasDotDotSegment(relative)) return refused(root, relative, "\"..\" in the name");
    const fs::path joined = (fs::path(root) / fs::path(relative)).lexically_normal();
    if (!IsInside(fs::path(root), joined)) {
        return refused(root, relative, "the name leaves the folder or names the folder itself");
    }
    std::string text = joined.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

bool PathUtil::IsInside(const fs::path& root, const fs::path& path) {
    std::error_code error;
    const fs::path absoluteRoot = fs::absolute(root, error);
    if (error) return false;
    const fs::path absolutePath = fs::absolute(path, error);
    if (error) return false;
    int budget = kMaxLinks;
    const std::optional<fs::path> realRoot = followLinks(absoluteRoot, budget);
    budget = kMaxLinks;
    const std::optional<fs::path> realPath = followLinks(absolutePath, budget);
    if (!realRoot || !realPath) return false;
    const auto parts = [](const fs::path& p) {
        std::vector<fs::path> out;
        for (const fs::path& part : p) {
            if (!part.empty() && part != ".") out.push_back(part);
        }
        return out;
    };
    const std::vector<fs::path> rootParts = parts(*realRoot);
    const std::vector<fs::path> pathParts = parts(*realPath);
    // Strictly inside: the root's parts, then at least one more.
    if (pathParts.size() <= rootParts.size()) return false;
    return std::equal(rootParts.begin(), rootParts.end(), pathParts.begin());
}

}  // namespace m3

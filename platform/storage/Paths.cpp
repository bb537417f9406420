/*
 * Turns a name into a path under a given root, or into an error. resolveInside first refuses bad
 * names by their text alone, then joins the segments, follows the links of both root and result,
 * and compares the two part by part. followLinks walks the path by hand so that dangling links and
 * parts that do not exist yet still resolve, which a file about to be created needs.
 */
#include "platform/storage/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace m3::plat {

namespace {

// Long names are cut to 200 bytes. The cast keeps bytes from 0x80 up, which a signed char would
// make negative and so below 0x20.
std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 200)) {
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    return out;
}

constexpr int kMaxLinks = 40;  // links followed for one path before it counts as a loop

// The path with every link followed, dangling ones too (a dangling link is where a write would
// land); none for a link loop or an unreadable link.
std::optional<std::filesystem::path> followLinks(const std::filesystem::path& absolute, int& budget) {
    std::filesystem::path current = absolute.root_path();
    for (const std::filesystem::path& part : absolute.relative_path()) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current.parent_path();  // current holds no links, so this is exact
            continue;
        }
        const std::filesystem::path next = current / part;
        std::error_code error;
        // symlink_status looks at the link itself. A part that does not exist is no link either,
        // so it is appended as it stands.
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(next, error))) {
            current = next;
            continue;
        }
        // The budget is shared by reference with the recursive calls, so links reached through
        // other links count too: 40 are followed, the 41st ends the walk.
        if (--budget < 0) return std::nullopt;
        const std::filesystem::path target = std::filesystem::read_symlink(next, error);
        if (error) return std::nullopt;
        // A relative target starts at the folder holding the link: /data/x pointing to ../other is
        // walked as /data/../other and gives /other.
        const std::optional<std::filesystem::path> resolved =
            followLinks(target.is_absolute() ? target : current / target, budget);
        if (!resolved) return std::nullopt;
        current = *resolved;
    }
    return current;
}

std::optional<std::filesystem::path> realPath(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return std::nullopt;
    int budget = kMaxLinks;
    return followLinks(absolute, budget);
}

// The paths /data, /data/ and /data/. give the same two parts, / and data, so such spellings do
// not affect a comparison.
std::vector<std::filesystem::path> parts(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> out;
    for (const std::filesystem::path& part : path) {
        if (!part.empty() && part != ".") out.push_back(part);
    }
    return out;
}

}  // namespace

Paths::Paths(std::filesystem::path persistentDataPath, std::filesystem::path streamingAssetsPath)
    : persistent_(std::move(persistentDataPath)), streaming_(std::move(streamingAssetsPath)) {}

std::filesystem::path Paths::defaultPersistentDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "match3";
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "match3";
    }
    return {};
}

Result<std::filesystem::path> Paths::resolveInside(const std::filesystem::path& root, std::string_view name) {
    const std::string shown = printable(name);
    if (root.empty()) return makeError("path '" + shown + "': no folder is set");
    if (name.empty()) return makeError("path: the name is empty");
    // A system call would stop reading at the NUL and open a shorter name than the one checked.
    if (name.find('\0') != std::string_view::npos)
        return makeError("path '" + shown + "': contains a NUL byte");
    if (name.front() == '/') return makeError("path '" + shown + "': absolute names are refused");
    if (name.find('\\') != std::string_view::npos)
        return makeError("path '" + shown + "': backslashes are refused");

    std::filesystem::path joined = root;
    std::size_t start = 0;
    bool any = false;
    // Under /data the name a//./b gives /data/a/b. A trailing slash leaves an empty last segment,
    // which is dropped like the others.
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string_view segment =
            name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        // Refused even where it would stay inside, as in a/../b.
        if (segment == "..") return makeError("path '" + shown + "': '..' is refused");
        if (!segment.empty() && segment != ".") {
            // A segment holds no slash, so it cannot be absolute and replace what is joined so
            // far.
            joined /= std::string(segment);
            any = true;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (!any) return makeError("path '" + shown + "': names no file");

    // Links, dangling ones too, are followed to where they lead.
    const std::optional<std::filesystem::path> realRoot = realPath(root);
    if (!realRoot) return makeError("path '" + shown + "': cannot resolve the folder (a link loop?)");
    const std::optional<std::filesystem::path> real = realPath(joined);
    if (!real) return makeError("path '" + shown + "': cannot resolve it (a link loop?)");
    if (!isStrictlyWithin(*realRoot, *real)) {
        const bool itself = parts(*realRoot) == parts(*real);
        return makeError("path '" + shown +
                         (itself ? "': names its folder itself through a link"
                                 : "': leads outside its folder through a link"));
    }
    // The path handed back still has its links; the resolved form serves the check alone.
    return joined;
}

// Comparing whole parts keeps /database out of /data, which a text prefix would let in. The size
// test rejects the root itself and must come first, because std::equal reads as many parts from
// the path as the root has.
bool Paths::isStrictlyWithin(const std::filesystem::path& realRoot, const std::filesystem::path& realPath) {
    const std::vector<std::filesystem::path> rootParts = parts(realRoot);
    const std::vector<std::filesystem::path> pathParts = parts(realPath);
    return pathParts.size() > rootParts.size() &&
           std::equal(rootParts.begin(), rootParts.end(), pathParts.begin());
}

bool Paths::isInside(const std::filesystem::path& root, const std::filesystem::path& path) {
    const std::optional<std::filesystem::path> realRoot = realPath(root);
    const std::optional<std::filesystem::path> real = realPath(path);
    return realRoot && real && isStrictlyWithin(*realRoot, *real);
}

}  // namespace m3::plat

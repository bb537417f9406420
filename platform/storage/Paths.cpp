#include "platform/storage/Paths.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace m3::plat {

namespace {

std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 200)) {
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    return out;
}

// True when path equals root or lies below it (both already made absolute and normal).
bool isWithin(const std::filesystem::path& root, const std::filesystem::path& path) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // a trailing separator
        if (p == path.end() || *r != *p) return false;
    }
    return true;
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
    if (name.find('\0') != std::string_view::npos)
        return makeError("path '" + shown + "': contains a NUL byte");
    if (name.front() == '/') return makeError("path '" + shown + "': absolute names are refused");
    if (name.find('\\') != std::string_view::npos)
        return makeError("path '" + shown + "': backslashes are refused");

    std::filesystem::path joined = root;
    std::size_t start = 0;
    bool any = false;
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string_view segment =
            name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (segment == "..") return makeError("path '" + shown + "': '..' is refused");
        if (!segment.empty() && segment != ".") {
            joined /= std::string(segment);
            any = true;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (!any) return makeError("path '" + shown + "': names no file");

    // Links: resolve what exists of both paths and compare.
    std::error_code ec;
    const std::filesystem::path realRoot =
        std::filesystem::weakly_canonical(std::filesystem::absolute(root, ec), ec);
    if (ec) return makeError("path '" + shown + "': cannot resolve the folder: " + ec.message());
    const std::filesystem::path realPath =
        std::filesystem::weakly_canonical(std::filesystem::absolute(joined, ec), ec);
    if (ec) return makeError("path '" + shown + "': cannot resolve it: " + ec.message());
    if (!isWithin(realRoot, realPath))
        return makeError("path '" + shown + "': leads outside its folder through a link");
    return joined;
}

}  // namespace m3::plat

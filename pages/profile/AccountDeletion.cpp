#include "pages/profile/AccountDeletion.h"

#include <algorithm>
#include <filesystem>

namespace m3::account_deletion {

namespace {

// Letters A to Z only: other scripts compare as typed.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool IsConfirmed(std::string_view typed, std::string_view confirmWord) {
    if (typed.empty() || confirmWord.empty() || typed.size() != confirmWord.size()) return false;
    return std::equal(typed.begin(), typed.end(), confirmWord.begin(),
                      [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

bool IsWipeableFolder(const std::string& folder) {
    if (folder.empty()) return false;
    const std::filesystem::path path = std::filesystem::path(folder).lexically_normal();
    if (!path.is_absolute()) return false;
    // "/" (or "C:\") would be everything; "/x/.." normalises to it.
    return path.has_relative_path() && path.relative_path() != ".";
}

}  // namespace m3::account_deletion

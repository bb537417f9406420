#pragma once

// The account deletion's rules: the typed confirmation (the game's confirm word in any letter
// case) and the data folder the wipe may empty (absolute, neither empty nor a root).

#include <string>
#include <string_view>

namespace m3::account_deletion {

bool IsConfirmed(std::string_view typed, std::string_view confirmWord);
bool IsWipeableFolder(const std::string& folder);

}  // namespace m3::account_deletion

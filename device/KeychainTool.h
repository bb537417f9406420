#pragma once

// KeychainTool: the iOS keychain, inert on the devices this game ships to.

#include <string>
#include <string_view>

namespace m3 {

class KeychainTool {
public:
    KeychainTool() = delete;
    static std::string GetContentFromKeyChain(std::string_view) { return ""; }
    static bool SaveContentToKeyChain(std::string_view, std::string_view) { return false; }
    static bool RemoveContentFromKeyChain(std::string_view) { return false; }
};

}  // namespace m3

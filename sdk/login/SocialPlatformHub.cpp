/*
 * Keeps one process-wide list of named platform pointers, which the methods reach through
 * PlatformMap; the order of registration decides which logged-in platform is found first.
 */
#include "sdk/login/SocialPlatformHub.h"

#include <algorithm>

namespace m3::social {

std::vector<std::pair<std::string, ISocialPlatform*>>& SocialPlatformHub::PlatformMap() {
    static std::vector<std::pair<std::string, ISocialPlatform*>> map;
    return map;
}

void SocialPlatformHub::AddSocialPlatform(std::string_view name, ISocialPlatform* platform) {
    auto& map = PlatformMap();
    for (auto& [key, value] : map) {
        if (key == name) {
            // Replacing in place keeps one entry per name and its position, so a replaced first
            // entry is still checked first.
            value = platform;
            return;
        }
    }
    map.emplace_back(std::string(name), platform);
}

ISocialPlatform* SocialPlatformHub::GetSocialPlatform(std::string_view name) {
    for (const auto& [key, value] : PlatformMap())
        if (key == name) return value;
    return nullptr;
}

ISocialPlatform* SocialPlatformHub::GetLoginedSocialPlatform(std::string& platformName) {
    for (const auto& [key, value] : PlatformMap()) {
        if (value != nullptr && value->IsLoggedIn()) {
            platformName = key;
            return value;
        }
    }
    platformName.clear();
    return nullptr;
}

void SocialPlatformHub::InitializeAllPlatforms() {
    // A platform added during the loop is not started by this pass.
    const auto map = PlatformMap();  // a platform may register another while it starts
    for (const auto& [key, value] : map)
        if (value != nullptr) value->Initialize(nullptr, nullptr);
}

// Matches the pointer, not the name: if "facebook" now points to another platform, removing the
// old one leaves the newer entry alone.
void SocialPlatformHub::RemoveSocialPlatform(const ISocialPlatform* platform) {
    auto& map = PlatformMap();
    std::erase_if(map, [platform](const auto& entry) { return entry.second == platform; });
}

}  // namespace m3::social

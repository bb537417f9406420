#pragma once

// SocialPlatformHub: the name-keyed registry of social platforms, in registration order, for the
// whole run. Platforms are borrowed: whoever registers one keeps it alive (the Facebook adapter
// for the life of the hub) or registers a replacement first.

#include "sdk/login/ISocialPlatform.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3::social {

class SocialPlatformHub {
public:
    static void AddSocialPlatform(std::string_view name, ISocialPlatform* platform);  // adds or replaces
    static ISocialPlatform* GetSocialPlatform(std::string_view name);                 // none when unknown
    // The first logged-in platform and its name; none and an empty name without one.
    static ISocialPlatform* GetLoginedSocialPlatform(std::string& platformName);
    static void InitializeAllPlatforms();
    static void RemoveSocialPlatform(const ISocialPlatform* platform);  // its owner goes away

private:
    static std::vector<std::pair<std::string, ISocialPlatform*>>& PlatformMap();
};

}  // namespace m3::social

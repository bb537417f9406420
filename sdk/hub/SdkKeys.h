#pragma once

// SdkKeys: the deployment's vendor keys, tokens and advert-unit ids. They never live in the
// repository: the shipped channel settings carry them empty, and a deployment file
// "sdk-keys.json" (git-ignored; the data folder's, or the one --sdk-keys names) fills them at
// start-up. assets/config/sdk-keys.sample.json shows its shape with dummy values.
//
//   {"Channels": {"VRDA": {"Adjust": {"AppToken": ...}, "GameAnalytics": {...}, "AIHelp": {...},
//                          "Facebook": {...}, "MaxSDK": {...}}, ...},
//    "AdjustEventTokens": {"app_start": ..., ...}}
//
// Every value is a short text without control characters; an unknown name is an error, so a
// misspelt key is never silently ignored. Errors name the place, never a value. Nothing here
// logs a value.

#include "core/config/GameConfig.h"

#include "platform/base/Result.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

class Channel;
class ChannelSettings;

class SdkKeys {
public:
    static constexpr std::string_view kFileName = "sdk-keys.json";
    static constexpr std::size_t kMaxFileBytes = 256 * 1024;
    static constexpr std::size_t kMaxValueLength = 512;

    // "Section.Field" -> value, per channel name.
    std::map<std::string, std::map<std::string, std::string>> Channels;
    std::map<std::string, std::string> AdjustEventTokens;

    static plat::Result<SdkKeys> Parse(std::string_view text, std::string_view source);
    // A regular file of at most kMaxFileBytes.
    static plat::Result<SdkKeys> LoadFile(const std::string& path);

    // Fills the keys of every channel record the file names.
    void ApplyTo(ChannelSettings& settings) const;
    std::string EventToken(const std::string& key) const;
    // The values of every name a channel record holds ("Section.Field" -> value).
    static std::map<std::string, std::string> ValuesOf(Channel& channel);

    // The names a channel section may hold, "Section.Field".
    static const std::vector<std::string_view>& FieldNames();

    // The keys of the running game; none until installed.
    static const SdkKeys* Current();
    static void Install(std::shared_ptr<const SdkKeys> keys);
};

}  // namespace m3

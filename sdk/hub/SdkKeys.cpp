/*
 * Reads the deployment's key file into maps of checked texts and copies those texts into the
 * channel records by name. LoadFile checks the file and hands its bytes to Parse, which returns
 * either a complete SdkKeys or an error for the first problem met. ApplyTo then writes the values
 * through the same accessor table that supplies the names Parse accepts. The set in use is one
 * process-wide pointer, replaced by Install and read by Current.
 */
#include "sdk/hub/SdkKeys.h"

#include "core/config/ChannelSettings.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace m3 {

namespace {

using Field = std::function<std::string&(Channel&)>;

// Pairs each accepted name with an accessor that returns a reference into the given channel, so
// one table serves writing in ApplyTo, reading in ValuesOf and the name check in Parse. A new key
// needs a row here before Parse accepts it. The names are views of string literals and stay valid
// for the whole run.
const std::vector<std::pair<std::string_view, Field>>& Fields() {
    static const std::vector<std::pair<std::string_view, Field>> fields = {
        {"Adjust.AppToken", [](Channel& c) -> std::string& { return c.Adjust.AppToken; }},
        {"GameAnalytics.AndroidGameKey",
         [](Channel& c) -> std::string& { return c.GameAnalytics.AndroidGameKey; }},
        {"GameAnalytics.AndroidSecretKey",
         [](Channel& c) -> std::string& { return c.GameAnalytics.AndroidSecretKey; }},
        {"GameAnalytics.IOSGameKey", [](Channel& c) -> std::string& { return c.GameAnalytics.IOSGameKey; }},
        {"GameAnalytics.IOSSecretKey",
         [](Channel& c) -> std::string& { return c.GameAnalytics.IOSSecretKey; }},
        {"AIHelp.AppKey", [](Channel& c) -> std::string& { return c.AIHelp.AppKey; }},
        {"AIHelp.Domain", [](Channel& c) -> std::string& { return c.AIHelp.Domain; }},
        {"AIHelp.AndroidAppId", [](Channel& c) -> std::string& { return c.AIHelp.AndroidAppId; }},
        {"AIHelp.IOSAppId", [](Channel& c) -> std::string& { return c.AIHelp.IOSAppId; }},
        {"Facebook.AppId", [](Channel& c) -> std::string& { return c.Facebook.AppId; }},
        {"Facebook.ClientToken", [](Channel& c) -> std::string& { return c.Facebook.ClientToken; }},
        {"MaxSDK.AppLovinSDKKey", [](Channel& c) -> std::string& { return c.MaxSDK.AppLovinSDKKey; }},
        {"MaxSDK.AndroidRewardedAdUnit",
         [](Channel& c) -> std::string& { return c.MaxSDK.AndroidRewardedAdUnit; }},
        {"MaxSDK.AndroidInterstitialAdUnit",
         [](Channel& c) -> std::string& { return c.MaxSDK.AndroidInterstitialAdUnit; }},
        {"MaxSDK.IOSRewardedAdUnit", [](Channel& c) -> std::string& { return c.MaxSDK.IOSRewardedAdUnit; }},
        {"MaxSDK.IOSInterstitialAdUnit",
         [](Channel& c) -> std::string& { return c.MaxSDK.IOSInterstitialAdUnit; }},
        {"MaxSDK.AdMobAndroidAppId", [](Channel& c) -> std::string& { return c.MaxSDK.AdMobAndroidAppId; }},
        {"MaxSDK.AdMobIosAppId", [](Channel& c) -> std::string& { return c.MaxSDK.AdMobIosAppId; }},
    };
    return fields;
}

// Returns the reason a value is refused, or none when it is accepted, so a set result means
// failure. The reason is worded to follow the key's name, as in "AIHelp.Domain is too long". An
// empty text passes.
std::optional<std::string> CheckValue(const nlohmann::json& value) {
    if (!value.is_string()) return "is not a text";
    const std::string& text = value.get_ref<const std::string&>();
    // The length is in bytes, not characters: 512 bytes pass, 513 do not.
    if (text.size() > SdkKeys::kMaxValueLength) return "is too long";
    // The bytes are read as unsigned because a signed char would make UTF-8 bytes from 0x80 up
    // negative, and they would then fail the test against 0x20.
    for (unsigned char ch : text) {
        if (ch < 0x20 || ch == 0x7f) return "holds a control character";
    }
    return std::nullopt;
}

// Returns the pointer itself by reference, so that Install can replace it; it starts out null.
std::shared_ptr<const SdkKeys>& Installed() {
    static std::shared_ptr<const SdkKeys> keys;
    return keys;
}

}  // namespace

const std::vector<std::string_view>& SdkKeys::FieldNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& [name, field] : Fields()) out.push_back(name);
        return out;
    }();
    return names;
}

// The source only labels the errors. A failure drops everything gathered so far, so a caller does
// not get a half-filled set. An empty JSON object is valid and gives no keys.
plat::Result<SdkKeys> SdkKeys::Parse(std::string_view text, std::string_view source) {
    auto fail = [&](const std::string& why) { return plat::makeError(std::string(source) + ": " + why); };
    // The last argument turns exceptions off; malformed text then yields a discarded value, which
    // the next line tests.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
    SdkKeys keys;
    for (const auto& [top, value] : root.items()) {
        if (top == "Channels") {
            if (!value.is_object()) return fail("Channels is not an object");
            for (const auto& [channel, sections] : value.items()) {
                // The name must be one of EChannelType's, since ApplyTo finds the entry again by
                // the name of the channel's type.
                if (!EnumFromName<EChannelType>(channel)) return fail("unknown channel " + channel);
                if (!sections.is_object()) return fail(channel + " is not an object");
                auto& out = keys.Channels[channel];
                for (const auto& [section, fields] : sections.items()) {
                    if (!fields.is_object()) return fail(channel + "." + section + " is not an object");
                    for (const auto& [field, v] : fields.items()) {
                        // Section "Adjust" with field "AppToken" becomes "Adjust.AppToken", the
                        // form used in the accessor table.
                        const std::string name = section + "." + field;
                        const auto& known = FieldNames();
                        if (std::find(known.begin(), known.end(), name) == known.end())
                            return fail("unknown key " + channel + "." + name);
                        if (auto why = CheckValue(v)) return fail(channel + "." + name + " " + *why);
                        out[name] = v.get<std::string>();
                    }
                }
            }
        } else if (top == "AdjustEventTokens") {
            if (!value.is_object()) return fail("AdjustEventTokens is not an object");
            for (const auto& [key, v] : value.items()) {
                // Event keys are not held against a list as channel fields are; only their length
                // is limited, to 1 to 64 bytes.
                if (key.empty() || key.size() > 64)
                    return fail("an event key of AdjustEventTokens is malformed");
                if (auto why = CheckValue(v)) return fail("AdjustEventTokens." + key + " " + *why);
                keys.AdjustEventTokens[key] = v.get<std::string>();
            }
        } else {
            return fail("unknown key " + top);
        }
    }
    return keys;
}

plat::Result<SdkKeys> SdkKeys::LoadFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return plat::makeError(path + ": missing");
    // The status follows symbolic links, so a link to a regular file is accepted, while a folder
    // or a pipe is refused before it is opened.
    if (!std::filesystem::is_regular_file(status)) return plat::makeError(path + ": not a regular file");
    const auto size = std::filesystem::file_size(path, ec);
    // Checking the size before the buffer is made bounds the memory used: exactly 262144 bytes
    // pass, one more is refused.
    if (ec || size > kMaxFileBytes) return plat::makeError(path + ": larger than the limit or unreadable");
    std::ifstream in(path, std::ios::binary);
    if (!in) return plat::makeError(path + ": unreadable");
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken delivers fewer bytes and is refused instead of
    // being parsed with a tail of zero bytes.
    if (in.gcount() != static_cast<std::streamsize>(size)) return plat::makeError(path + ": unreadable");
    return Parse(text, path);
}

// Overwrites only the names the file gives for a channel; the others keep their present value. A
// name given with an empty text does clear the field.
void SdkKeys::ApplyTo(ChannelSettings& settings) const {
    for (Channel* channel : settings.ChannelDetails.ChannelList()) {
        if (channel == nullptr) continue;
        auto it = Channels.find(std::string(NameOf(channel->ChannelType())));
        if (it == Channels.end()) continue;
        for (const auto& [name, field] : Fields()) {
            auto value = it->second.find(std::string(name));
            if (value != it->second.end()) field(*channel) = value->second;
        }
    }
}

// The channel is not const because the accessors return writable references; the result holds
// copies, so changing it leaves the channel as it was.
std::map<std::string, std::string> SdkKeys::ValuesOf(Channel& channel) {
    std::map<std::string, std::string> values;
    for (const auto& [name, field] : Fields()) values[std::string(name)] = field(channel);
    return values;
}

// A key that is absent and a key stored with an empty text give the same empty answer.
std::string SdkKeys::EventToken(const std::string& key) const {
    auto it = AdjustEventTokens.find(key);
    return it == AdjustEventTokens.end() ? std::string() : it->second;
}

// The pointer does not keep the set alive: after a later Install it may dangle, so fetch it anew
// instead of storing it.
const SdkKeys* SdkKeys::Current() {
    return Installed().get();
}
// Installing null brings back the state in which Current returns none.
void SdkKeys::Install(std::shared_ptr<const SdkKeys> keys) {
    Installed() = std::move(keys);
}

}  // namespace m3

/*
 * Loads the channel settings and answers lookups on them. Instance asks the installed loader for
 * the asset's text, has Parse turn it into a ChannelSettings and keeps the result in the one
 * SharedState, so later calls return the same object. GetChannel searches that object's slots, and
 * an SDK record's SDKConfig goes back through Instance to find its build configuration. Parse only
 * returns its errors; Instance and the lookups log theirs and give back null or an empty string.
 */
#include "core/config/ChannelSettings.h"

#include "core/config/BuildTarget.h"
#include "core/files/FileHelper.h"
#include "core/files/PathUtil.h"
#include "core/json/JsonConvert.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include <exception>
#include <utility>

namespace m3 {

namespace {

// Expands the same list as the enum in the header, so a name cannot drift from its enumerator; the
// #undef lets the next table define the macro anew.
constexpr EnumName<ESDKType> kSDKTypeNames[] = {
#define M3_SDK_TYPE(member, value, configClass) {ESDKType::member, #member},
#include "core/config/ChannelEnums.def"
#undef M3_SDK_TYPE
};

// The build configuration's class of each SDK type, in the order of the type's values.
constexpr std::string_view kSDKConfigClassNames[] = {
#define M3_SDK_TYPE(member, value, configClass) #configClass,
#include "core/config/ChannelEnums.def"
#undef M3_SDK_TYPE
};

// The class table is read by a type's value: the list must hold the values 0, 1, 2, ... in order.
constexpr bool sdkTypesInValueOrder() {
    // The counter rises by one per entry: values 0, 1, 2 pass, while 0, 1, 3 fail at the third
    // entry (3 against 2) and stop the build. With a gap, ToString would index the wrong class
    // name.
    int expected = 0;
    for (const EnumName<ESDKType>& entry : kSDKTypeNames) {
        if (static_cast<int>(entry.value) != expected++) return false;
    }
    return true;
}
static_assert(sdkTypesInValueOrder(), "ChannelEnums.def lists the SDK types out of value order");

constexpr EnumName<EMaxSDKMediationType> kMaxNames[] = {
#define M3_MAX_MEDIATION(member, value) {EMaxSDKMediationType::member, #member},
#include "core/config/ChannelEnums.def"
#undef M3_MAX_MEDIATION
};
constexpr EnumName<EAdMobMediationType> kAdMobNames[] = {
#define M3_ADMOB_MEDIATION(member, value) {EAdMobMediationType::member, #member},
#include "core/config/ChannelEnums.def"
#undef M3_ADMOB_MEDIATION
};
constexpr EnumName<EToBidSDKMediationType> kToBidNames[] = {
#define M3_TOBID_MEDIATION(member, value) {EToBidSDKMediationType::member, #member},
#include "core/config/ChannelEnums.def"
#undef M3_TOBID_MEDIATION
};
constexpr EnumName<ETradplusMediationType> kTradplusNames[] = {
#define M3_TRADPLUS_MEDIATION(member, value) {ETradplusMediationType::member, #member},
#include "core/config/ChannelEnums.def"
#undef M3_TRADPLUS_MEDIATION
};

// The asset is a small hand-written file; anything far larger is not it.
constexpr std::size_t kMaxAssetBytes = 4u << 20;

struct SharedState {
    std::unique_ptr<ChannelSettings> instance;
    std::unique_ptr<ChannelSettingsLoader> loader;
};
// The function-local static is built on the first call, so code that runs during static start-up
// can already use it.
SharedState& shared() {
    static SharedState state;
    return state;
}

// Record must be the concrete channel class, because its static JsonMembers list is what names the
// fields and Channel itself has only OwnMembers. A missing or null entry leaves the slot empty.
// The record is filled before the slot takes it, so an exception from Read leaves the slot as it
// was.
template <class Record>
void readSlot(const Json& details, std::string_view name, std::unique_ptr<Channel>& slot) {
    const auto it = details.find(name);
    if (it == details.end() || it->is_null()) return;
    auto record = std::make_unique<Record>();
    JsonConvert::Read(*it, *record);
    slot = std::move(record);
}

}  // namespace

std::span<const EnumName<ESDKType>> EnumNames(ESDKType) {
    return kSDKTypeNames;
}
std::span<const EnumName<EMaxSDKMediationType>> EnumNames(EMaxSDKMediationType) {
    return kMaxNames;
}
std::span<const EnumName<EAdMobMediationType>> EnumNames(EAdMobMediationType) {
    return kAdMobNames;
}
std::span<const EnumName<EToBidSDKMediationType>> EnumNames(EToBidSDKMediationType) {
    return kToBidNames;
}
std::span<const EnumName<ETradplusMediationType>> EnumNames(ETradplusMediationType) {
    return kTradplusNames;
}

// ---- Records ----

std::string SDKConfigBase::ToString() const {
    // A value past the table falls back to the base class's name; a negative one would too, as the
    // cast makes it huge.
    const auto index = static_cast<std::size_t>(SDKType());
    std::string text(index < std::size(kSDKConfigClassNames) ? kSDKConfigClassNames[index] : "SDKConfigBase");
    text += GString::Concat("SDKType = ", NameOf(SDKType()), "\n");
    text += GString::Concat("DefineSymbol = ", DefineSymbol, "\n");
    return text;
}

// Keep the array size, this list and the fields in step. Too few entries for the size would leave
// null pointers at the end, and SDKConfig calls SDKType on each entry without a null check.
std::array<const SDKConfigBase*, 16> ChannelSDKConfig::SDKConfigList() const {
    return {&Adjust,        &GameAnalytics, &Aihelp,   &Facebook, &AppleSignIn, &MaxSDK,  &Firebase, &AdMob,
            &AntiAddiction, &WXLogin,       &Tradplus, &YunBu,    &ToBid,       &TouTiao, &Ump,      &OAID};
}

// The first call may load the whole asset, since it goes through Instance. Matching is by SDKType,
// not by field name. Only a hit is stored, so a null result searches and logs again next time.
const SDKConfigBase* ChannelSDKBase::SDKConfig() const {
    if (config_ != nullptr) return config_;
    if (const ChannelSettings* settings = ChannelSettings::Instance()) {
        for (const SDKConfigBase* config : settings->SDKConfig.SDKConfigList()) {
            if (config->SDKType() == SDKType()) {
                config_ = config;
                break;
            }
        }
    }
    if (config_ == nullptr) {
        LogUtil::LogDirect(
            GString::Concat("Get sdk Config from SDKConfigList failed! SDKType = ", NameOf(SDKType())));
    }
    return config_;
}

void ChannelSDK_Facebook::SetSDKArguments() {
    LogUtil::LogDirect("ChannelSDK_Facebook--SetSDKArguments Start!");
    LogUtil::LogDirect("ChannelSDK_Facebook--SetSDKArguments Start!");
}

std::vector<ChannelSDKBase*> Channel::GetAllSDK() {
    return {&Adjust,        &GameAnalytics, &AIHelp,   &Facebook, &AppleSignIn, &MaxSDK, &Firebase, &AdMob,
            &AntiAddiction, &WXLogin,       &Tradplus, &YunBu,    &ToBidSDK,    &UmpSDK, &OAID};
}

// The outer loop runs over the records, so the result follows field order and a repeated type
// counts once: ActiveSDKList {Firebase, Adjust, Adjust} gives Adjust, then Firebase. A type
// without a record here, such as TouTiao, adds nothing.
std::vector<ChannelSDKBase*> Channel::GetActivitySDKList() {
    std::vector<ChannelSDKBase*> active;
    for (ChannelSDKBase* sdk : GetAllSDK()) {
        for (const ESDKType type : ActiveSDKList) {
            if (type == sdk->SDKType()) {
                active.push_back(sdk);
                break;
            }
        }
    }
    return active;
}

std::array<Channel*, 5> ChannelDetails::ChannelList() const {
    return {AllSDK.get(), VRDA.get(), Amazon.get(), China.get(), WeChatMiniGame.get()};
}

// ---- Lookups ----

Channel* ChannelSettings::GetChannel(EChannelType channelType) const {
    // The search goes on after a hit so that duplicates are counted: two slots holding China
    // records give a count of 2 and null, rather than whichever came first.
    Channel* found = nullptr;
    int count = 0;
    for (Channel* channel : ChannelDetails.ChannelList()) {
        if (channel != nullptr && channel->ChannelType() == channelType) {
            found = channel;
            ++count;
        }
    }
    if (count == 0) {
        LogUtil::LogErrorDirect(GString::Concat(
            "ChannelSettings--GetChannel error,ChannelList do not exist channelType ", NameOf(channelType)));
        return nullptr;
    }
    if (count > 1) {
        LogUtil::LogErrorDirect(GString::Concat(
            "ChannelSettings--GetChannel error,ChannelList can only have one ", NameOf(channelType)));
        return nullptr;
    }
    return found;
}

std::string ChannelSettings::GetCurrentChannelName() const {
    const Channel* channel = GetCurrentChannel();
    if (channel == nullptr) {
        LogUtil::LogError("GetGetCurrentChannelName error,CurrentChannel is null");
        return {};
    }
    // Chosen at compile time from BuildTarget; with IsAndroid true this is the Android name.
    // Outside a template the discarded branches are still checked by the compiler, so their fields
    // must exist.
    if constexpr (BuildTarget::IsAndroid) {
        return channel->GameInfo.Android.ChannelName;
    } else if constexpr (BuildTarget::IsIos) {
        return channel->GameInfo.IOS.ChannelName;
    } else if constexpr (BuildTarget::IsWebGL) {
        return channel->GameInfo.WebGL.ChannelName;
    } else {
        LogUtil::LogError("GetGetCurrentChannelName error,Wrong platform!");
        return {};
    }
}

// ---- Reading ----

plat::Result<std::unique_ptr<ChannelSettings>> ChannelSettings::Parse(std::string_view text,
                                                                      std::string_view source) {
    auto fail = [&](std::string_view why) {
        return plat::makeError(GString::Concat("ChannelSettings error,path = ", source, ", ", why));
    };
    // The limit is 4 * 1,048,576 = 4,194,304 bytes, and text of exactly that length still passes.
    // Testing it first spares the parser an oversized input.
    if (text.size() > kMaxAssetBytes) return fail("the text is larger than 4 MiB");
    try {
        const Json root = Json::parse(text);
        if (!root.is_object()) return fail("the text is not a JSON object");
        auto settings = std::make_unique<ChannelSettings>();
        // Without this key the type keeps its in-class default, AllSDK.
        if (const auto it = root.find("CurrentChannelType"); it != root.end()) {
            JsonConvert::Read(*it, settings->CurrentChannelType);
        }
        if (const auto it = root.find("ChannelDetails"); it != root.end() && !it->is_null()) {
            if (!it->is_object()) return fail("ChannelDetails is not an object");
            ::m3::ChannelDetails& details = settings->ChannelDetails;
            // Each key is tied to its concrete class here, so a new channel needs a line of its
            // own besides its slot and its place in ChannelList.
            readSlot<Channel_AllSDK>(*it, "AllSDK", details.AllSDK);
            readSlot<Channel_VRDA>(*it, "VRDA", details.VRDA);
            readSlot<Channel_Amazon>(*it, "Amazon", details.Amazon);
            readSlot<Channel_China>(*it, "China", details.China);
            readSlot<Channel_WeChatMiniGame>(*it, "WeChatMiniGame", details.WeChatMiniGame);
        }
        if (const auto it = root.find("SDKConfig"); it != root.end())
            JsonConvert::Read(*it, settings->SDKConfig);
        return settings;
    } catch (const nlohmann::json::parse_error& error) {
        // The parser's own text quotes what it read last, which may be a setting's value.
        return fail(GString::Concat("not JSON near byte ", std::to_string(error.byte)));
    } catch (const JsonReadError& error) {
        return fail(error.what());  // names the member and the expected kind, never the value
    } catch (const std::exception&) {
        // Must stay the last handler, as it would also catch the exceptions named above. It drops
        // the message, so text that might quote a setting does not reach the log through Instance.
        return fail("unreadable");
    }
}

// ---- The shared instance ----

ChannelSettings* ChannelSettings::Instance() {
    // Failures are not remembered: each call without an instance asks the loader again. The
    // instance is set only after a successful parse, so a loader's LoadText must not call
    // Instance, or it would recurse without end.
    SharedState& state = shared();
    if (state.instance) return state.instance.get();
    if (!state.loader) {
        LogUtil::LogError("ChannelSettings error,no loader for the asset ChannelSettings");
        return nullptr;
    }
    const std::optional<std::string> text = state.loader->LoadText(kAssetName);
    if (!text) {
        LogUtil::LogError("ChannelSettings error,the asset ChannelSettings is missing");
        return nullptr;
    }
    plat::Result<std::unique_ptr<ChannelSettings>> parsed = Parse(*text, kAssetName);
    if (!parsed) {
        LogUtil::LogError(parsed.error());
        return nullptr;
    }
    state.instance = std::move(parsed).value();
    return state.instance.get();
}

std::optional<std::string> FileChannelSettingsLoader::LoadText(std::string_view name) {
    plat::Result<std::string> path = PathUtil::ResolveInside(folder_, GString::Concat(name, ".json"));
    if (!path) {
        LogUtil::LogError(path.error());
        return std::nullopt;
    }
    // Two layers: a failed Result is a read error and is logged here, while an empty optional is
    // passed on as it is. Instance reports both as a missing asset, so a read error gives two log
    // lines.
    plat::Result<std::optional<std::string>> text = FileHelper::ReadStringFromFile(path.value());
    if (!text) {
        LogUtil::LogError(text.error());
        return std::nullopt;
    }
    return std::move(text).value();
}

// Replaces the loader only. An instance already loaded stays in use, so to read another asset call
// ResetInstance first and SetLoader after it; the other order would drop the new loader.
void ChannelSettings::SetLoader(std::unique_ptr<ChannelSettingsLoader> loader) {
    shared().loader = std::move(loader);
}

// Ends the life of every record in the instance, so pointers obtained from Instance, GetChannel or
// SDKConfig must not be used afterwards.
void ChannelSettings::ResetInstance() {
    shared().instance.reset();
    shared().loader.reset();
}

}  // namespace m3

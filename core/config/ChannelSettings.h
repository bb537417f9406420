/*
 * Maps the JSON asset onto a tree of records: ChannelSettings holds up to five Channel objects and
 * one ChannelSDKConfig, and a Channel embeds its SDK records and platform information by value. A
 * concrete record lists its JSON fields in a static JsonMembers, with lists from a base class
 * rebound by membersOf; ChannelSettings and ChannelDetails have no such list and are read key by
 * key in Parse. Record types are template constants of the class, not data. A channel's SDK record
 * finds its build configuration by that type through the shared instance, so SetLoader has to run
 * before the first use of Instance or SDKConfig.
 */
#pragma once

// ChannelSettings: the per-channel data asset "ChannelSettings": for each distribution channel its
// game and package information, the vendor SDKs it uses and their settings, plus the build
// configuration of every SDK, and the channel of this build. It is JSON keyed by the field names
// below (enumerations as numbers or member names), read once through a ChannelSettingsLoader and
// kept; nothing changes it at run time.
//
// Credentials (object-storage id and key, signing passwords, vendor secret keys) belong to the
// authoring tools' copy: the shipped asset carries them empty, and nothing here prints them.
//
// Main thread only.

#include "core/config/GameConfig.h"
#include "core/json/JsonMember.h"
#include "core/util/EnumName.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace m3 {

// The enumerators come from ChannelEnums.def, which ChannelSettings.cpp expands again for the name
// and class tables. Values must run 0, 1, 2 and so on in list order, since the class table is
// indexed by value; a static_assert there stops the build otherwise.
enum class ESDKType : std::int32_t {
#define M3_SDK_TYPE(member, value, configClass) member = value,
#include "core/config/ChannelEnums.def"
#undef M3_SDK_TYPE
};
// The argument is a tag: its type picks the overload and its value is ignored. The span refers to
// a constant table that lives for the whole run.
std::span<const EnumName<ESDKType>> EnumNames(ESDKType);

// Mediation adapters (advert networks).
enum class EMaxSDKMediationType : std::int32_t {
// Unlike ESDKType, this and the three mediation enums below index no table, so their values need
// not be consecutive.
#define M3_MAX_MEDIATION(member, value) member = value,
#include "core/config/ChannelEnums.def"
#undef M3_MAX_MEDIATION
};
std::span<const EnumName<EMaxSDKMediationType>> EnumNames(EMaxSDKMediationType);

enum class EAdMobMediationType : std::int32_t {
#define M3_ADMOB_MEDIATION(member, value) member = value,
#include "core/config/ChannelEnums.def"
#undef M3_ADMOB_MEDIATION
};
std::span<const EnumName<EAdMobMediationType>> EnumNames(EAdMobMediationType);

enum class EToBidSDKMediationType : std::int32_t {
#define M3_TOBID_MEDIATION(member, value) member = value,
#include "core/config/ChannelEnums.def"
#undef M3_TOBID_MEDIATION
};
std::span<const EnumName<EToBidSDKMediationType>> EnumNames(EToBidSDKMediationType);

enum class ETradplusMediationType : std::int32_t {
#define M3_TRADPLUS_MEDIATION(member, value) member = value,
#include "core/config/ChannelEnums.def"
#undef M3_TRADPLUS_MEDIATION
};
std::span<const EnumName<ETradplusMediationType>> EnumNames(ETradplusMediationType);

// A base record's JSON members seen from a derived record, so each class lists its own fields once.
template <class D, class B, class V>
JsonMember<D, V> memberOf(const JsonMember<B, V>& m) {
    // A pointer to a base's member converts to a pointer to the same member of the derived class,
    // so D must derive from B. The name and unknownAs are carried over unchanged; losing unknownAs
    // would change how the field is read in derived records.
    return {m.name, static_cast<V D::*>(m.pointer), m.unknownAs};
}
// std::apply unpacks the base tuple, each entry is rebound to D, and the extra members follow. For
// ChannelAndroidInfo the 5 entries of the base and 5 of its own give a tuple of 10. The extra
// members must already be written for D, as only the base's entries are converted.
template <class D, class Tuple, class... More>
auto membersOf(const Tuple& base, More... more) {
    return std::apply([&](const auto&... m) { return std::tuple{memberOf<D>(m)..., more...}; }, base);
}

// The empty common base of the settings records.
class ChannelSettingEntity {
public:
    // Virtual because ChannelDetails holds its records as Channel pointers and deletes the derived
    // objects through them.
    virtual ~ChannelSettingEntity() = default;
};

// ---- Build configuration of each SDK ----

class SDKConfigBase : public ChannelSettingEntity {
public:
    // The only setting shared by all the build configurations; ToString prints it, so it belongs
    // in logs only as long as it holds no credential.
    std::string DefineSymbol;  // the build define that switches the SDK's code in
    virtual ESDKType SDKType() const = 0;
    // The record's class name, then "SDKType = <name>\n" and "DefineSymbol = <define>\n".
    std::string ToString() const;

    // Kept under a name other than JsonMembers because its entries are typed for this abstract
    // base. A concrete class passes them through membersOf to get a list typed for itself.
    static auto OwnMembers() { return std::tuple{jsonMember("DefineSymbol", &SDKConfigBase::DefineSymbol)}; }
};

// Gives an SDK without further build settings a complete record. The type is fixed by the template
// argument and is not read from JSON, so a record cannot claim another SDK's type, and the search
// in ChannelSDKBase::SDKConfig can rely on it.
template <ESDKType Type>
class SDKConfigOf : public SDKConfigBase {
public:
    ESDKType SDKType() const override { return Type; }
    // Static, so it is chosen by the class named at compile time and not by the object. A derived
    // class that adds fields must declare its own JsonMembers; otherwise this one is inherited and
    // the new fields are left out of the list.
    static auto JsonMembers() { return membersOf<SDKConfigOf>(OwnMembers()); }
};

using SDKConfig_Adjust = SDKConfigOf<ESDKType::Adjust>;
using SDKConfig_GameAnalytics = SDKConfigOf<ESDKType::GameAnalytics>;
using SDKConfig_Aihelp = SDKConfigOf<ESDKType::Aihelp>;
using SDKConfig_Facebook = SDKConfigOf<ESDKType::Facebook>;
using SDKConfig_AppleSignIn = SDKConfigOf<ESDKType::AppleSignIn>;
using SDKConfig_Firebase = SDKConfigOf<ESDKType::Firebase>;
using SDKConfig_AntiAddiction = SDKConfigOf<ESDKType::AntiAddiction>;
using SDKConfig_WXLogin = SDKConfigOf<ESDKType::WXLogin>;
using SDKConfig_YunBu = SDKConfigOf<ESDKType::YunBu>;
using SDKConfig_ToBid = SDKConfigOf<ESDKType::ToBidSDK>;
using SDKConfig_TouTiao = SDKConfigOf<ESDKType::TouTiao>;
using SDKConfig_Ump = SDKConfigOf<ESDKType::Ump>;
using SDKConfig_OAID = SDKConfigOf<ESDKType::OAID>;

// One adapter entry of the build configuration. It differs from MaxSDKMediation further down,
// which a channel uses and which carries the type without a path.
struct MaxSDKMediationConfig {
    // The initializer gives a new entry a defined value before anything is read into it.
    EMaxSDKMediationType MaxSDKMediationType = EMaxSDKMediationType::Facebook;
    std::string RelativePath;
    static auto JsonMembers() {
        return std::tuple{jsonMember("MaxSDKMediationType", &MaxSDKMediationConfig::MaxSDKMediationType),
                          jsonMember("RelativePath", &MaxSDKMediationConfig::RelativePath)};
    }
};
struct AdMobMediationConfig {
    EAdMobMediationType AdMobMediationType = EAdMobMediationType::AppLovin;
    std::string RelativePath;
    static auto JsonMembers() {
        return std::tuple{jsonMember("AdMobMediationType", &AdMobMediationConfig::AdMobMediationType),
                          jsonMember("RelativePath", &AdMobMediationConfig::RelativePath)};
    }
};
// The enum's JSON key is plain "MediationType" here, without the SDK's name that the Max and AdMob
// entries put in front, so entries cannot be copied between the lists unchanged.
struct TradplusMediationConfig {
    ETradplusMediationType MediationType = ETradplusMediationType::Tencent;
    std::string RelativePath;
    static auto JsonMembers() {
        return std::tuple{jsonMember("MediationType", &TradplusMediationConfig::MediationType),
                          jsonMember("RelativePath", &TradplusMediationConfig::RelativePath)};
    }
};

// Adds a list to the common fields, so its JsonMembers hides the one inherited from SDKConfigOf.
// The result has two entries: DefineSymbol from the base, then MediationConfigList.
class SDKConfig_Max : public SDKConfigOf<ESDKType::MaxSDK> {
public:
    std::vector<MaxSDKMediationConfig> MediationConfigList;
    static auto JsonMembers() {
        return membersOf<SDKConfig_Max>(
            OwnMembers(), jsonMember("MediationConfigList", &SDKConfig_Max::MediationConfigList));
    }
};
// Same shape as SDKConfig_Max, but its list takes the AdMob adapter enum, so the same number or
// name in the JSON may mean another network.
class SDKConfig_AdMob : public SDKConfigOf<ESDKType::AdMob> {
public:
    std::vector<AdMobMediationConfig> MediationConfigList;
    static auto JsonMembers() {
        return membersOf<SDKConfig_AdMob>(
            OwnMembers(), jsonMember("MediationConfigList", &SDKConfig_AdMob::MediationConfigList));
    }
};
class SDKConfig_Tradplus : public SDKConfigOf<ESDKType::Tradplus> {
public:
    std::vector<TradplusMediationConfig> MediationConfigList;
    static auto JsonMembers() {
        return membersOf<SDKConfig_Tradplus>(
            OwnMembers(), jsonMember("MediationConfigList", &SDKConfig_Tradplus::MediationConfigList));
    }
};

// The build configuration of every SDK.
class ChannelSDKConfig {
public:
    // Field names double as JSON keys, and three differ from those in Channel: Aihelp, ToBid and
    // Ump here are AIHelp, ToBidSDK and UmpSDK there. The two sides are paired by SDKType, so the
    // difference does no harm to the lookup, but the JSON has to use the right key in each place.
    SDKConfig_Adjust Adjust;
    SDKConfig_GameAnalytics GameAnalytics;
    SDKConfig_Aihelp Aihelp;
    SDKConfig_Facebook Facebook;
    SDKConfig_AppleSignIn AppleSignIn;
    SDKConfig_Max MaxSDK;
    SDKConfig_Firebase Firebase;
    SDKConfig_AdMob AdMob;
    SDKConfig_AntiAddiction AntiAddiction;
    SDKConfig_WXLogin WXLogin;
    SDKConfig_Tradplus Tradplus;
    SDKConfig_YunBu YunBu;
    SDKConfig_ToBid ToBid;
    // The one SDK with a build configuration but no record in Channel, which is why this class has
    // sixteen fields and Channel fifteen SDK records.
    SDKConfig_TouTiao TouTiao;
    SDKConfig_Ump Ump;
    SDKConfig_OAID OAID;

    // The sixteen in field order.
    std::array<const SDKConfigBase*, 16> SDKConfigList() const;

    // A new SDK needs an entry here as well as a field and a place in SDKConfigList. Without the
    // entry the field is not named to the JSON reader; without the place in the list SDKConfig
    // cannot find it.
    static auto JsonMembers() {
        using C = ChannelSDKConfig;
        return std::tuple{jsonMember("Adjust", &C::Adjust),
                          jsonMember("GameAnalytics", &C::GameAnalytics),
                          jsonMember("Aihelp", &C::Aihelp),
                          jsonMember("Facebook", &C::Facebook),
                          jsonMember("AppleSignIn", &C::AppleSignIn),
                          jsonMember("MaxSDK", &C::MaxSDK),
                          jsonMember("Firebase", &C::Firebase),
                          jsonMember("AdMob", &C::AdMob),
                          jsonMember("AntiAddiction", &C::AntiAddiction),
                          jsonMember("WXLogin", &C::WXLogin),
                          jsonMember("Tradplus", &C::Tradplus),
                          jsonMember("YunBu", &C::YunBu),
                          jsonMember("ToBid", &C::ToBid),
                          jsonMember("TouTiao", &C::TouTiao),
                          jsonMember("Ump", &C::Ump),
                          jsonMember("OAID", &C::OAID)};
    }
};

// ---- Per-channel SDK records ----

class ChannelSDKBase : public ChannelSettingEntity {
public:
    // Links a channel's record to its build configuration. The search uses the shared
    // ChannelSettings instance even when the record belongs to an object made separately by Parse.
    virtual ESDKType SDKType() const = 0;
    // The build configuration of the same SDK type in the shared settings, found once and kept;
    // a failed search (logged) is tried again on the next access.
    const SDKConfigBase* SDKConfig() const;
    // Does nothing unless overridden, so a caller can run it over the whole result of GetAllSDK or
    // GetActivitySDKList without asking for the type.
    virtual void SetSDKArguments() {}
    // The word class inside the parameter declares ChannelSettings on the spot, since its
    // definition comes only at the end and itself needs these records. The body does nothing; the
    // cast to void only silences the unused-parameter warning.
    void SaveAsset(const class ChannelSettings& asset) const { (void)asset; }  // authoring tools only

private:
    // Not owned: it points into the shared instance. It is mutable so that the const SDKConfig can
    // fill it, and ResetInstance does not clear it, so a record that outlives that instance must
    // not be asked for its configuration again.
    mutable const SDKConfigBase* config_ = nullptr;
};

// Serves SDKs that have no per-channel settings. Its member list is empty, since ChannelSDKBase
// has no JSON fields; records with fields declare their own list, which hides this one and needs
// no rebinding through membersOf.
template <ESDKType Type>
class ChannelSDKOf : public ChannelSDKBase {
public:
    ESDKType SDKType() const override { return Type; }
    static auto JsonMembers() { return std::tuple{}; }
};

// The pattern for the records below: a field is listed under its own name, so renaming the field
// and its string together also renames the JSON key and the asset has to follow.
class ChannelSDK_Adjust : public ChannelSDKOf<ESDKType::Adjust> {
public:
    std::string AppToken;
    static auto JsonMembers() { return std::tuple{jsonMember("AppToken", &ChannelSDK_Adjust::AppToken)}; }
};
class ChannelSDK_GameAnalytics : public ChannelSDKOf<ESDKType::GameAnalytics> {
public:
    // All four are listed for JSON, so secret keys present in the asset's text would be loaded
    // into memory; they have to be left empty in the shipped copy itself.
    std::string AndroidGameKey, AndroidSecretKey, IOSGameKey, IOSSecretKey;  // the secret keys: credentials
    static auto JsonMembers() {
        using C = ChannelSDK_GameAnalytics;
        return std::tuple{jsonMember("AndroidGameKey", &C::AndroidGameKey),
                          jsonMember("AndroidSecretKey", &C::AndroidSecretKey),
                          jsonMember("IOSGameKey", &C::IOSGameKey),
                          jsonMember("IOSSecretKey", &C::IOSSecretKey)};
    }
};
class ChannelSDK_AIHelp : public ChannelSDKOf<ESDKType::Aihelp> {
public:
    // Application ids are kept per platform, while AppKey and Domain are single values used for
    // both.
    std::string AppKey, Domain, AndroidAppId, IOSAppId;
    static auto JsonMembers() {
        using C = ChannelSDK_AIHelp;
        return std::tuple{jsonMember("AppKey", &C::AppKey), jsonMember("Domain", &C::Domain),
                          jsonMember("AndroidAppId", &C::AndroidAppId), jsonMember("IOSAppId", &C::IOSAppId)};
    }
};
// The one SDK record here that overrides SetSDKArguments.
class ChannelSDK_Facebook : public ChannelSDKOf<ESDKType::Facebook> {
public:
    std::string AppName, AppId, ClientToken;
    void SetSDKArguments() override;  // two info lines, nothing else
    static auto JsonMembers() {
        using C = ChannelSDK_Facebook;
        return std::tuple{jsonMember("AppName", &C::AppName), jsonMember("AppId", &C::AppId),
                          jsonMember("ClientToken", &C::ClientToken)};
    }
};

// A channel's choice of an adapter. It is a struct with one field and not a bare enum, so in the
// JSON each list element is an object with that key.
struct MaxSDKMediation {
    EMaxSDKMediationType MaxSDKMediationType = EMaxSDKMediationType::Facebook;
    static auto JsonMembers() {
        return std::tuple{jsonMember("MaxSDKMediationType", &MaxSDKMediation::MaxSDKMediationType)};
    }
};
struct AdMobMediation {
    EAdMobMediationType AdMobMediationType = EAdMobMediationType::AppLovin;
    static auto JsonMembers() {
        return std::tuple{jsonMember("AdMobMediationType", &AdMobMediation::AdMobMediationType)};
    }
};
struct TradplusMediation {
    ETradplusMediationType MediationType = ETradplusMediationType::Tencent;
    static auto JsonMembers() {
        return std::tuple{jsonMember("MediationType", &TradplusMediation::MediationType)};
    }
};
// Only a channel names ToBid adapters: SDKConfig_ToBid has no mediation list, so there is no
// counterpart with a path.
struct ToBidSDKMediation {
    EToBidSDKMediationType ToBidSDKMediationType = EToBidSDKMediationType::sigmob;
    static auto JsonMembers() {
        return std::tuple{jsonMember("ToBidSDKMediationType", &ToBidSDKMediation::ToBidSDKMediationType)};
    }
};

class ChannelSDK_MaxSDK : public ChannelSDKOf<ESDKType::MaxSDK> {
public:
    // Ad units and application ids are held for both platforms at once, and nothing here picks
    // between them; the reader of the record has to take the Android or the IOS field.
    std::string AppLovinSDKKey, AndroidRewardedAdUnit, AndroidInterstitialAdUnit, IOSRewardedAdUnit,
        IOSInterstitialAdUnit, AdMobAndroidAppId, AdMobIosAppId;
    std::vector<MaxSDKMediation> MaxSDKMediationList;
    static auto JsonMembers() {
        using C = ChannelSDK_MaxSDK;
        return std::tuple{jsonMember("AppLovinSDKKey", &C::AppLovinSDKKey),
                          jsonMember("AndroidRewardedAdUnit", &C::AndroidRewardedAdUnit),
                          jsonMember("AndroidInterstitialAdUnit", &C::AndroidInterstitialAdUnit),
                          jsonMember("IOSRewardedAdUnit", &C::IOSRewardedAdUnit),
                          jsonMember("IOSInterstitialAdUnit", &C::IOSInterstitialAdUnit),
                          jsonMember("AdMobAndroidAppId", &C::AdMobAndroidAppId),
                          jsonMember("AdMobIosAppId", &C::AdMobIosAppId),
                          jsonMember("MaxSDKMediationList", &C::MaxSDKMediationList)};
    }
};
class ChannelSDK_AdMob : public ChannelSDKOf<ESDKType::AdMob> {
public:
    // The two AdMob application ids also exist in ChannelSDK_MaxSDK. They are separate fields with
    // separate JSON entries, and nothing here compares them, so a change may be needed in both
    // records.
    std::string AdMobAndroidAppId, AdMobIosAppId, AndroidRewardedAdUnit, AndroidInterstitialAdUnit,
        IOSRewardedAdUnit, IOSInterstitialAdUnit;
    std::vector<AdMobMediation> AdMobMediationList;
    static auto JsonMembers() {
        using C = ChannelSDK_AdMob;
        return std::tuple{jsonMember("AdMobAndroidAppId", &C::AdMobAndroidAppId),
                          jsonMember("AdMobIosAppId", &C::AdMobIosAppId),
                          jsonMember("AndroidRewardedAdUnit", &C::AndroidRewardedAdUnit),
                          jsonMember("AndroidInterstitialAdUnit", &C::AndroidInterstitialAdUnit),
                          jsonMember("IOSRewardedAdUnit", &C::IOSRewardedAdUnit),
                          jsonMember("IOSInterstitialAdUnit", &C::IOSInterstitialAdUnit),
                          jsonMember("AdMobMediationList", &C::AdMobMediationList)};
    }
};
class ChannelSDK_Tradplus : public ChannelSDKOf<ESDKType::Tradplus> {
public:
    // One AppId serves both platforms here, whereas ChannelSDK_ToBidSDK has one for each.
    std::string AppId, AndroidRewardedAdUnit, AndroidInterstitialAdUnit, IOSRewardedAdUnit,
        IOSInterstitialAdUnit;
    std::vector<TradplusMediation> TradplusMediationList;
    static auto JsonMembers() {
        using C = ChannelSDK_Tradplus;
        return std::tuple{jsonMember("AppId", &C::AppId),
                          jsonMember("AndroidRewardedAdUnit", &C::AndroidRewardedAdUnit),
                          jsonMember("AndroidInterstitialAdUnit", &C::AndroidInterstitialAdUnit),
                          jsonMember("IOSRewardedAdUnit", &C::IOSRewardedAdUnit),
                          jsonMember("IOSInterstitialAdUnit", &C::IOSInterstitialAdUnit),
                          jsonMember("TradplusMediationList", &C::TradplusMediationList)};
    }
};
class ChannelSDK_ToBidSDK : public ChannelSDKOf<ESDKType::ToBidSDK> {
public:
    std::string AndroidAppId, AndroidRewardedAdUnit, AndroidInterstitialAdUnit, IOSAppId, IOSRewardedAdUnit,
        IOSInterstitialAdUnit;
    std::vector<ToBidSDKMediation> ToBidSDKMediationList;
    static auto JsonMembers() {
        using C = ChannelSDK_ToBidSDK;
        return std::tuple{jsonMember("AndroidAppId", &C::AndroidAppId),
                          jsonMember("AndroidRewardedAdUnit", &C::AndroidRewardedAdUnit),
                          jsonMember("AndroidInterstitialAdUnit", &C::AndroidInterstitialAdUnit),
                          jsonMember("IOSAppId", &C::IOSAppId),
                          jsonMember("IOSRewardedAdUnit", &C::IOSRewardedAdUnit),
                          jsonMember("IOSInterstitialAdUnit", &C::IOSInterstitialAdUnit),
                          jsonMember("ToBidSDKMediationList", &C::ToBidSDKMediationList)};
    }
};
class ChannelSDK_YunBu : public ChannelSDKOf<ESDKType::YunBu> {
public:
    // Inside this class the name Channel means this string and not the class Channel defined
    // below, which would have to be written ::m3::Channel.
    std::string YunbuPathName, YunbuAppId, Channel;
    static auto JsonMembers() {
        using C = ChannelSDK_YunBu;
        return std::tuple{jsonMember("YunbuPathName", &C::YunbuPathName),
                          jsonMember("YunbuAppId", &C::YunbuAppId), jsonMember("Channel", &C::Channel)};
    }
};
using ChannelSDK_AppleSignIn = ChannelSDKOf<ESDKType::AppleSignIn>;
using ChannelSDK_Firebase = ChannelSDKOf<ESDKType::Firebase>;
using ChannelSDK_AntiAddiction = ChannelSDKOf<ESDKType::AntiAddiction>;
using ChannelSDK_WXLogin = ChannelSDKOf<ESDKType::WXLogin>;
using ChannelSDK_TouTiao = ChannelSDKOf<ESDKType::TouTiao>;
using ChannelSDK_Ump = ChannelSDKOf<ESDKType::Ump>;
using ChannelSDK_OAID = ChannelSDKOf<ESDKType::OAID>;

// ---- Game and package information ----

class ChannelPlatformInfoBase : public ChannelSettingEntity {
public:
    // ChannelName exists once per platform record, so one channel can carry different names on
    // Android, IOS and WebGL; GetCurrentChannelName returns the one for the build's platform.
    std::string ChannelName, AppName, PackageName, IconPath, SplashPath;
    static auto OwnMembers() {
        using C = ChannelPlatformInfoBase;
        return std::tuple{jsonMember("ChannelName", &C::ChannelName), jsonMember("AppName", &C::AppName),
                          jsonMember("PackageName", &C::PackageName), jsonMember("IconPath", &C::IconPath),
                          jsonMember("SplashPath", &C::SplashPath)};
    }
};
// The Chinese field names are also the JSON keys, character for character. The source must keep
// its encoding, or the strings in the list would no longer match the keys in the asset.
class ChannelAndroidInfo : public ChannelPlatformInfoBase {
public:
    std::string Android签名路径;
    std::string Android签名密码;  // credential
    std::string Android签名别名;
    std::string Android签名别名密码;  // credential
    std::string DownloadedSDKAARSPath;
    static auto JsonMembers() {
        using C = ChannelAndroidInfo;
        return membersOf<C>(OwnMembers(), jsonMember("Android签名路径", &C::Android签名路径),
                            jsonMember("Android签名密码", &C::Android签名密码),
                            jsonMember("Android签名别名", &C::Android签名别名),
                            jsonMember("Android签名别名密码", &C::Android签名别名密码),
                            jsonMember("DownloadedSDKAARSPath", &C::DownloadedSDKAARSPath));
    }
};
class ChannelIOSInfo : public ChannelPlatformInfoBase {
public:
    // The three export option paths are independent fields; the record itself does not say which
    // one applies to a build.
    std::string PlistPath, AppleDeveloperTeamID, ExportOptionsPath_AppStore, ExportOptionsPath_Adhoc,
        ExportOptionsPath_Development;
    // Initialized because a bool has no default value of its own, unlike the strings around it,
    // which start empty.
    bool EnableAutomaticSigning = false;
    std::string IOSManualProvisioningProfileID, XcodeConfigPath;
    std::vector<std::string> Applinks;
    static auto JsonMembers() {
        using C = ChannelIOSInfo;
        return membersOf<C>(OwnMembers(), jsonMember("PlistPath", &C::PlistPath),
                            jsonMember("AppleDeveloperTeamID", &C::AppleDeveloperTeamID),
                            jsonMember("ExportOptionsPath_AppStore", &C::ExportOptionsPath_AppStore),
                            jsonMember("ExportOptionsPath_Adhoc", &C::ExportOptionsPath_Adhoc),
                            jsonMember("ExportOptionsPath_Development", &C::ExportOptionsPath_Development),
                            jsonMember("EnableAutomaticSigning", &C::EnableAutomaticSigning),
                            jsonMember("IOSManualProvisioningProfileID", &C::IOSManualProvisioningProfileID),
                            jsonMember("XcodeConfigPath", &C::XcodeConfigPath),
                            jsonMember("Applinks", &C::Applinks));
    }
};
// Adds no field, but still declares JsonMembers, because the base offers only OwnMembers and its
// entries are typed for the base.
class ChannelWebGLInfo : public ChannelPlatformInfoBase {
public:
    static auto JsonMembers() { return membersOf<ChannelWebGLInfo>(OwnMembers()); }
};

// Carries the records of all three platforms by value, whichever platform is built, so reading a
// field of another platform gives that platform's data or empty strings, not an error.
struct ChannelGameInfo {
    std::string Http外网正式服;
    std::string WebSocket外网正式服;
    std::string 配置表路径;
    ChannelAndroidInfo Android;
    ChannelIOSInfo IOS;
    ChannelWebGLInfo WebGL;
    static auto JsonMembers() {
        using C = ChannelGameInfo;
        return std::tuple{jsonMember("Http外网正式服", &C::Http外网正式服),
                          jsonMember("WebSocket外网正式服", &C::WebSocket外网正式服),
                          jsonMember("配置表路径", &C::配置表路径),
                          jsonMember("Android", &C::Android),
                          jsonMember("IOS", &C::IOS),
                          jsonMember("WebGL", &C::WebGL)};
    }
};

// ---- Channels ----

class Channel : public ChannelSettingEntity {
public:
    // The channel's own define, separate from the DefineSymbol in each SDK's build configuration.
    std::string DefineSymbol;
    std::string S3Name;
    std::string S3ID;   // credential
    std::string S3KEY;  // credential
    std::string S3HotFixReleaseRemote, S3DLCReleaseRemote;
    ChannelGameInfo GameInfo;
    // Only a selection: the SDK records below exist in every channel whether listed or not. Order
    // and repeats in this list do not affect GetActivitySDKList, which walks the records and tests
    // each against it.
    std::vector<ESDKType> ActiveSDKList;
    // Held by value, so the pointers from GetAllSDK and GetActivitySDKList point into this object.
    // They are valid while the channel lives, and the caller must not delete them.
    ChannelSDK_Adjust Adjust;
    ChannelSDK_GameAnalytics GameAnalytics;
    ChannelSDK_AIHelp AIHelp;
    ChannelSDK_Facebook Facebook;
    ChannelSDK_AppleSignIn AppleSignIn;
    ChannelSDK_MaxSDK MaxSDK;
    ChannelSDK_Firebase Firebase;
    ChannelSDK_AdMob AdMob;
    ChannelSDK_AntiAddiction AntiAddiction;
    ChannelSDK_WXLogin WXLogin;
    ChannelSDK_Tradplus Tradplus;
    ChannelSDK_YunBu YunBu;
    ChannelSDK_ToBidSDK ToBidSDK;
    ChannelSDK_Ump UmpSDK;
    ChannelSDK_OAID OAID;

    // Answered by the concrete class and not stored, so GetChannel compares the record's real type
    // and does not depend on the slot it was found in.
    virtual EChannelType ChannelType() const = 0;

    std::vector<ChannelSDKBase*> GetAllSDK();           // the fifteen, in field order
    std::vector<ChannelSDKBase*> GetActivitySDKList();  // those named in ActiveSDKList, in that order

    // Holds 23 entries: 8 for the channel's own data and 15 for the SDK records. A new SDK record
    // needs a field, an entry here and a place in GetAllSDK; left out of the last, it can never
    // show up as active.
    static auto OwnMembers() {
        using D = Channel;
        return std::tuple{jsonMember("DefineSymbol", &D::DefineSymbol),
                          jsonMember("S3Name", &D::S3Name),
                          jsonMember("S3ID", &D::S3ID),
                          jsonMember("S3KEY", &D::S3KEY),
                          jsonMember("S3HotFixReleaseRemote", &D::S3HotFixReleaseRemote),
                          jsonMember("S3DLCReleaseRemote", &D::S3DLCReleaseRemote),
                          jsonMember("GameInfo", &D::GameInfo),
                          jsonMember("ActiveSDKList", &D::ActiveSDKList),
                          jsonMember("Adjust", &D::Adjust),
                          jsonMember("GameAnalytics", &D::GameAnalytics),
                          jsonMember("AIHelp", &D::AIHelp),
                          jsonMember("Facebook", &D::Facebook),
                          jsonMember("AppleSignIn", &D::AppleSignIn),
                          jsonMember("MaxSDK", &D::MaxSDK),
                          jsonMember("Firebase", &D::Firebase),
                          jsonMember("AdMob", &D::AdMob),
                          jsonMember("AntiAddiction", &D::AntiAddiction),
                          jsonMember("WXLogin", &D::WXLogin),
                          jsonMember("Tradplus", &D::Tradplus),
                          jsonMember("YunBu", &D::YunBu),
                          jsonMember("ToBidSDK", &D::ToBidSDK),
                          jsonMember("UmpSDK", &D::UmpSDK),
                          jsonMember("OAID", &D::OAID)};
    }
};

// Supplies the type only and leaves the class without JsonMembers, so each concrete channel below
// has to declare its list.
template <EChannelType Type>
class ChannelOf : public Channel {
public:
    EChannelType ChannelType() const override { return Type; }
};

// Has no fields of its own; the list is rebound so that its entries are typed for this class,
// which is what readSlot reads into. The next three classes work the same way.
class Channel_AllSDK : public ChannelOf<EChannelType::AllSDK> {
public:
    static auto JsonMembers() { return membersOf<Channel_AllSDK>(OwnMembers()); }
};
class Channel_VRDA : public ChannelOf<EChannelType::VRDA> {
public:
    static auto JsonMembers() { return membersOf<Channel_VRDA>(OwnMembers()); }
};
class Channel_Amazon : public ChannelOf<EChannelType::Amazon> {
public:
    static auto JsonMembers() { return membersOf<Channel_Amazon>(OwnMembers()); }
};
class Channel_China : public ChannelOf<EChannelType::China> {
public:
    static auto JsonMembers() { return membersOf<Channel_China>(OwnMembers()); }
};
// The one channel with extra fields. They stand in the same JSON object as the common ones, so its
// list has 23 + 7 = 30 entries, and a new field must not reuse a common key.
class Channel_WeChatMiniGame : public ChannelOf<EChannelType::WeChatMiniGame> {
public:
    std::string AppId, MidasAppId, CDN_Debug, CDN_Release;
    // Starts at 0, as an uninitialized integer would hold an indeterminate value; the class gives
    // 0 no special meaning.
    std::int32_t MemorySize = 0;
    std::string RewardedAdUnit, InterstitialAdUnit;
    static auto JsonMembers() {
        using C = Channel_WeChatMiniGame;
        return membersOf<C>(
            OwnMembers(), jsonMember("AppId", &C::AppId), jsonMember("MidasAppId", &C::MidasAppId),
            jsonMember("CDN_Debug", &C::CDN_Debug), jsonMember("CDN_Release", &C::CDN_Release),
            jsonMember("MemorySize", &C::MemorySize), jsonMember("RewardedAdUnit", &C::RewardedAdUnit),
            jsonMember("InterstitialAdUnit", &C::InterstitialAdUnit));
    }
};

// One record per channel slot; a slot may be empty, and may hold any channel's record (the
// lookup checks each record's own type).
class ChannelDetails {
public:
    // A null slot means that the asset has no such channel. The unique_ptr members make this
    // class, and ChannelSettings with it, impossible to copy, so pointers to channels refer to one
    // owner.
    std::unique_ptr<Channel> AllSDK, VRDA, Amazon, China, WeChatMiniGame;
    // Empty slots come back as null entries, so test each pointer before use, as GetChannel does.
    // The pointers stay owned by the slots.
    std::array<Channel*, 5> ChannelList() const;  // the five slots in that order
};

// Where the asset's text comes from (the resource manager in the game, a string in tests).
class ChannelSettingsLoader {
public:
    // Virtual because the installed loader is owned, and in the end deleted, through a pointer to
    // this base.
    virtual ~ChannelSettingsLoader() = default;
    // The text of the asset of that name; none when it is missing.
    virtual std::optional<std::string> LoadText(std::string_view name) = 0;
};

// Reads "<folder>/<name>.json" through the checked path join: the shipped config folder, until
// the resource manager serves the asset.
class FileChannelSettingsLoader : public ChannelSettingsLoader {
public:
    // Only stores the folder. Nothing is opened or checked until LoadText runs, so a wrong folder
    // shows up at the first use of the settings.
    explicit FileChannelSettingsLoader(std::string folder) : folder_(std::move(folder)) {}
    // With folder "config" and name "ChannelSettings" it reads "config/ChannelSettings.json"; pass
    // the name without the extension. A rejected path or a failed read is logged and also ends as
    // none, so the caller cannot tell it from a missing file.
    std::optional<std::string> LoadText(std::string_view name) override;

private:
    std::string folder_;
};

// Can be had in two ways: Parse returns an independent object owned by the caller, and Instance
// returns the shared one, owned here. Parsing neither reads nor changes the shared state, which
// makes it fit for checking a text on its own.
class ChannelSettings {
public:
    // Used both as the name given to the loader and as the source named in Parse's errors.
    // FileChannelSettingsLoader builds its file name from it, so changing it changes which file is
    // read.
    static constexpr std::string_view kAssetName = "ChannelSettings";

    // Names a type and not a slot, so the asset may name a channel it has no record for; this
    // shows only when GetChannel returns null. The next member shares its class's name, hence the
    // ::m3:: in front of the type.
    EChannelType CurrentChannelType = EChannelType::AllSDK;
    ::m3::ChannelDetails ChannelDetails;
    ::m3::ChannelSDKConfig SDKConfig;

    // The record of that type; null (logged) when no slot or several hold one.
    Channel* GetChannel(EChannelType channelType) const;
    // Searches anew on each call and may return null, so keep the result instead of calling twice.
    // The method is const, yet the Channel it returns is not: constness does not pass through the
    // slots' unique_ptr.
    Channel* GetCurrentChannel() const { return GetChannel(CurrentChannelType); }
    // The current channel's ChannelName for the build's platform; "" (logged) without a channel.
    std::string GetCurrentChannelName() const;

    // ---- Reading ----
    // source names the text in errors.
    static plat::Result<std::unique_ptr<ChannelSettings>> Parse(std::string_view text,
                                                                std::string_view source);

    // ---- The shared instance ----
    // Loaded on first use through the installed loader and kept; null (logged once per try)
    // while there is no loader or the asset is missing or unreadable.
    static ChannelSettings* Instance();
    // Takes ownership and replaces an earlier loader. It has no visible effect once an instance is
    // loaded; passing null leaves Instance without a source.
    static void SetLoader(std::unique_ptr<ChannelSettingsLoader> loader);
    // A new loader must be set after this before Instance can work again.
    static void ResetInstance();  // drops the instance and the loader (tests, application teardown)
};

}  // namespace m3

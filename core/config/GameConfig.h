#pragma once

#include "core/json/JsonMember.h"
#include "core/util/EnumName.h"

#include "platform/base/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

namespace m3 {

// The distribution channel.
enum class EChannelType : std::int32_t {
    AllSDK = 0,
    VRDA = 1,
    Amazon = 2,
    China = 3,
    WeChatMiniGame = 4,
};
std::span<const EnumName<EChannelType>> EnumNames(EChannelType);

// The build's package kind.
enum class EBuildPlatform : std::int32_t {
    apk = 0,
    aab = 1,
    ipa = 2,
    exe = 3,
    app = 4,
    wxMinigame = 5,
};
std::span<const EnumName<EBuildPlatform>> EnumNames(EBuildPlatform);

// The server environment the build targets. Only debug lets stored developer overrides
// (the log level, developer switches) take effect.
enum class EServerType : std::int32_t {
    debug = 0,
    local = 1,
    awstest = 2,
    release = 3,
};
std::span<const EnumName<EServerType>> EnumNames(EServerType);

// GameConfig: the build's configuration, read once at start-up from the shipped JSON text
// "gameconfig" and read everywhere through GameConfig::Current(). Keys are the member names;
// an absent key keeps its default, unknown keys are ignored, enumerations are numbers or
// member names. Empty texts stand for absent values.
class GameConfig {
public:
    std::string VersionName = "1.0.0";
    std::string VersionCode = "100000";  // decimal digits
    std::string PackageName;
    std::string LogLevel;  // a log level name; a stored override applies on debug servers only
    std::string RouterUrl;
    std::string WebSocketUrl;
    bool EnableAds = false;
    bool EnableNetwork = false;
    bool EnableGoldenFinger = false;  // the developer cheat panel
    std::string Channel;
    EChannelType ChannelType = EChannelType::AllSDK;
    std::string AppName;
    EBuildPlatform Platform = EBuildPlatform::apk;
    // Absent, null or unknown: release, so a configuration that says nothing clear gets the
    // production rules, never the developer ones.
    EServerType ServerType = EServerType::release;
    // The time server's host name; empty asks none and the device clock is used.
    std::string NtpServer;
    // A CA file (PEM) that the game server's certificate is checked against instead of the
    // system's store, for a development server with its own certificate; empty: the system's.
    std::string ServerCaFile;
    // Seconds the whole resource update may take before the game starts on the bundles it has;
    // never shorter than the check's own limit.
    std::int32_t UpdateDeadline = 20;

    static auto JsonMembers() {
        return std::tuple{
            jsonMember("VersionName", &GameConfig::VersionName),
            jsonMember("VersionCode", &GameConfig::VersionCode),
            jsonMember("PackageName", &GameConfig::PackageName),
            jsonMember("LogLevel", &GameConfig::LogLevel),
            jsonMember("RouterUrl", &GameConfig::RouterUrl),
            jsonMember("WebSocketUrl", &GameConfig::WebSocketUrl),
            jsonMember("EnableAds", &GameConfig::EnableAds),
            jsonMember("EnableNetwork", &GameConfig::EnableNetwork),
            jsonMember("EnableGoldenFinger", &GameConfig::EnableGoldenFinger),
            jsonMember("Channel", &GameConfig::Channel),
            jsonMember("ChannelType", &GameConfig::ChannelType),
            jsonMember("AppName", &GameConfig::AppName),
            jsonMember("Platform", &GameConfig::Platform),
            jsonMember("ServerType", &GameConfig::ServerType, EServerType::release),
            jsonMember("NtpServer", &GameConfig::NtpServer),
            jsonMember("ServerCaFile", &GameConfig::ServerCaFile),
            jsonMember("UpdateDeadline", &GameConfig::UpdateDeadline),
        };
    }

    // One "Key = value \n" line per key in declaration order (booleans True/False,
    // enumerations by name); "" while logging is off, without building anything.
    std::string ToString() const;

    bool IsDebugServer() const { return ServerType == EServerType::debug; }

    // The log level name chosen: the stored "LogLevel" setting when it is not empty, else this
    // configuration's LogLevel (a view of one of the two).
    std::string_view LogLevelName(std::string_view storedLogLevel) const;
    // Sets the logger's level: the stored name over the configured one, never hiding errors the
    // configured level shows (LogUtil::LevelWithOverride); the start-up's first step.
    void ApplyLogLevel(std::string_view storedLogLevel) const;

    // ---- Reading ----
    // source names the text in errors (a path or the resource name).
    static plat::Result<GameConfig> Parse(std::string_view text, std::string_view source);

    // ---- The shared instance ----
    // Reads and installs the shared instance. A failure is logged once and returned; start-up
    // stops on it, and nothing retries behind its back. With an instance installed already,
    // nothing is read (the instance never changes while the game runs).
    static plat::Result<> LoadCurrent(std::string_view text, std::string_view source);
    static plat::Result<> LoadCurrentFromFile(const std::string& path);
    // The installed instance; using it before a successful load is a bug that stops the
    // program with a message.
    static const GameConfig& Current();
    static const GameConfig* TryCurrent();  // null before a successful load
    static void ResetCurrent();             // drops the instance (tests, application teardown)
};

}  // namespace m3

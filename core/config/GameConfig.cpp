/*
 * Loads the JSON configuration text into a GameConfig and keeps one instance of it for the whole
 * process. LoadCurrentFromFile reads the file and passes its text to LoadCurrent, which parses it,
 * stores the object and then publishes its address through an atomic pointer. TryCurrent reads
 * that pointer and Current builds on it, so a load must have succeeded before Current is called.
 * The tables at the top give the enumerations their text names.
 */
#include "core/config/GameConfig.h"

#include "core/files/FileHelper.h"
#include "core/json/JsonHelper.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace m3 {

namespace {

constexpr EnumName<EChannelType> kChannelTypeNames[] = {
    {EChannelType::AllSDK, "AllSDK"},
    {EChannelType::VRDA, "VRDA"},
    {EChannelType::Amazon, "Amazon"},
    {EChannelType::China, "China"},
    {EChannelType::WeChatMiniGame, "WeChatMiniGame"},
};

constexpr EnumName<EBuildPlatform> kBuildPlatformNames[] = {
    {EBuildPlatform::apk, "apk"}, {EBuildPlatform::aab, "aab"}, {EBuildPlatform::ipa, "ipa"},
    {EBuildPlatform::exe, "exe"}, {EBuildPlatform::app, "app"}, {EBuildPlatform::wxMinigame, "wxMinigame"},
};

constexpr EnumName<EServerType> kServerTypeNames[] = {
    {EServerType::debug, "debug"},
    {EServerType::local, "local"},
    {EServerType::awstest, "awstest"},
    {EServerType::release, "release"},
};

constexpr std::string_view kMissingMessage =
    "获取GameConfig错误,GameConfig为空,请先在编辑器模式下创建GameConfig";

// The shared instance: owned here, published through an atomic pointer so that any thread
// may read it once start-up has loaded it.
struct ConfigState {
    std::unique_ptr<const GameConfig> owned;
    std::atomic<const GameConfig*> current{nullptr};
};

// Being a function-local static, the state is built on the first call, which C++ makes
// thread-safe, whichever function comes first.
ConfigState& configState() {
    static ConfigState s;
    return s;
}

plat::Result<> failStartUp(std::string message) {
    LogUtil::LogError(message);
    return plat::makeError(std::move(message));
}

}  // namespace

// The unnamed parameter only selects the overload by its type. The span stays valid because the
// table has static storage.
std::span<const EnumName<EChannelType>> EnumNames(EChannelType) {
    return kChannelTypeNames;
}
std::span<const EnumName<EBuildPlatform>> EnumNames(EBuildPlatform) {
    return kBuildPlatformNames;
}
std::span<const EnumName<EServerType>> EnumNames(EServerType) {
    return kServerTypeNames;
}

// std::apply unpacks the JsonMembers tuple and the comma fold runs left to right, so a member
// added to that tuple appears here without further change.
std::string GameConfig::ToString() const {
    if (!LogUtil::CanShowLog()) return {};
    std::string text;
    std::apply(
        [&](const auto&... member) {
            ((text += GString::Concat(member.name, " = ", GString::ToText(this->*(member.pointer)), " \n")),
             ...);
        },
        JsonMembers());
    return text;
}

// The view borrows from the caller's text or from this object and must not outlive its source.
std::string_view GameConfig::LogLevelName(std::string_view storedLogLevel) const {
    return storedLogLevel.empty() ? std::string_view(LogLevel) : storedLogLevel;
}

void GameConfig::ApplyLogLevel(std::string_view storedLogLevel) const {
    LogUtil::SetLogLevel(LogLevel, storedLogLevel);
}

plat::Result<GameConfig> GameConfig::Parse(std::string_view text, std::string_view source) {
    plat::Result<GameConfig> config = JsonHelper::Deserialize<GameConfig>(text);
    if (!config) {
        return plat::makeError(GString::Concat("GameConfig error,path = ", source, ", ", config.error()));
    }
    return config;
}

plat::Result<> GameConfig::LoadCurrent(std::string_view text, std::string_view source) {
    // A repeated load reports success without looking at its text, even when that text is empty or
    // malformed.
    if (TryCurrent() != nullptr) return {};
    if (text.empty()) return failStartUp(GString::Concat(kMissingMessage, ",path = ", source));
    plat::Result<GameConfig> config = Parse(text, source);
    if (!config) return failStartUp(config.error());
    // The object is owned and complete before the release store, which pairs with the acquire load
    // in TryCurrent: a thread that sees the pointer also sees the finished fields.
    configState().owned = std::make_unique<const GameConfig>(std::move(config).value());
    configState().current.store(configState().owned.get(), std::memory_order_release);
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("GameConfig _instance = {0}", configState().owned->ToString());
    return {};
}

plat::Result<> GameConfig::LoadCurrentFromFile(const std::string& path) {
    if (TryCurrent() != nullptr) return {};
    plat::Result<std::optional<std::string>> text = FileHelper::ReadStringFromFile(path);
    if (!text) return failStartUp(GString::Concat(kMissingMessage, ",path = ", path, ", " + text.error()));
    // A read that succeeds without a text becomes "", which LoadCurrent reports as missing. It
    // logs its own failures, so nothing is logged here.
    return LoadCurrent(text.value().value_or(std::string()), path);
}

const GameConfig& GameConfig::Current() {
    const GameConfig* config = TryCurrent();
    if (config == nullptr) {
        std::fputs("GameConfig::Current used before the game configuration was loaded\n", stderr);
        std::abort();
    }
    return *config;
}

const GameConfig* GameConfig::TryCurrent() {
    return configState().current.load(std::memory_order_acquire);
}

void GameConfig::ResetCurrent() {
    // The pointer is cleared before the object is destroyed, so later readers get null. References
    // taken earlier from Current end here.
    configState().current.store(nullptr, std::memory_order_release);
    configState().owned.reset();
}

}  // namespace m3

#include "core/util/CommonHelper.h"

#include "core/app/AppPlatform.h"
#include "core/app/GameManager.h"
#include "core/config/ChannelSettings.h"
#include "core/config/GameConfig.h"
#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/Util.h"

#include "platform/Platform.h"

#include <openssl/rand.h>

#include <chrono>
#include <random>

namespace m3 {

namespace {

struct IdentityCache {
    std::string appVersion, channelName, platform;
    CommonHelper::PolicyLinks links;
};
IdentityCache& cache() {
    static IdentityCache state;
    return state;
}

std::string platformDeviceId() {
    plat::Platform* platform = AppPlatform::Current();
    return platform != nullptr ? platform->systemInfo().deviceUniqueIdentifier() : std::string();
}

EChannelType currentChannel() {
    const ChannelSettings* settings = ChannelSettings::Instance();
    return settings != nullptr ? settings->CurrentChannelType : EChannelType::AllSDK;
}

void openPage(const std::string& url) {
    plat::Platform* platform = AppPlatform::Current();
    if (platform == nullptr || url.empty()) return;
    (void)platform->app().openURL(url);  // refuses (and logs) anything but http(s)
}

// 100-nanosecond intervals since 1601-01-01 00:00 UTC.
std::int64_t utcFileTime() {
    using namespace std::chrono;
    plat::Platform* platform = AppPlatform::Current();
    const sys_time<milliseconds> now = platform != nullptr
                                           ? platform->time().clock().utcNow()
                                           : time_point_cast<milliseconds>(system_clock::now());
    constexpr std::int64_t kEpochDifference = 116444736000000000;  // 1601 to 1970, in 100 ns
    return kEpochDifference + now.time_since_epoch().count() * 10000;
}

}  // namespace

// ---- Reward strings ----

std::optional<CommonHelper::ParsedItem> CommonHelper::ParseAwardItem(std::string_view item,
                                                                     const ItemCatalog& items) {
    if (item.empty()) return std::nullopt;
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos || item.find('=', eq + 1) != std::string_view::npos) {
        LogUtil::LogError(GString::Concat("转换奖品失败,奖励串错误,item = ", item));
        return std::nullopt;
    }
    const std::string_view id = item.substr(0, eq);
    const std::string_view countText = item.substr(eq + 1);
    if (!items.FindItem(id)) {
        LogUtil::LogError(GString::Concat("转换奖品失败,无对应道具,item = ", item));
        return std::nullopt;
    }
    float count = 0.0f;
    if (!Util::FloatTryParse(countText, count)) {
        const std::string_view parts[] = {"转换奖品失败,数量不是float,count = ", countText,
                                          ",awardStr = ", item};
        LogUtil::LogError(GString::Concat(parts));
        return std::nullopt;
    }
    return ParsedItem{std::string(id), count};
}

std::string CommonHelper::CountText(float count) {
    std::string text = GString::ToText(count);
    // "+" separates items, so a large count's exponent is written without its sign.
    if (const std::size_t plus = text.find("e+"); plus != std::string::npos) text.erase(plus + 1, 1);
    return text;
}

// ---- App identity ----

std::string CommonHelper::GetAppVersion() {
    std::string& cached = cache().appVersion;
    if (cached.empty()) cached = GameConfig::Current().VersionName;
    return cached;
}

std::string CommonHelper::GetPackageName() {
    return GameConfig::Current().PackageName;
}

std::string CommonHelper::GetChannel() {
    std::string& cached = cache().channelName;
    if (cached.empty()) cached = GameConfig::Current().Channel;
    return cached;
}

std::string CommonHelper::GetProtoPlatform() {
    std::string& cached = cache().platform;
    if (!cached.empty()) return cached;
    if constexpr (Util::IsAndroid) {
        cached = "android";
    } else if constexpr (Util::IsIos) {
        cached = "ios";
    } else if constexpr (!Util::IsWX_MINIGAME) {
        LogUtil::LogError("Wrong platform!");
    }
    return cached;
}

std::string CommonHelper::GetDeviceId() {
    if (std::optional<std::string> temp = MemoryHelper::GetTempDeviceId(); temp && !temp->empty())
        return *temp;
    if (currentChannel() != EChannelType::WeChatMiniGame) return platformDeviceId();
    if (!MemoryHelper::ExistWxMiniGameDeviceId()) MemoryHelper::SetWxMiniGameDeviceId(GenerateDeviceID());
    return MemoryHelper::GetWxMiniGameDeviceId().value_or(std::string());
}

std::string CommonHelper::GenerateDeviceID() {
    const std::string id = platformDeviceId();
    if (!id.empty() && id.find("0000-0000") == std::string::npos && id != "n/a") return id;
    return id + "-" + RandomGetString(32) + "-" + std::to_string(utcFileTime());
}

std::string CommonHelper::RandomGetString(int length) {
    std::string letters;
    if (length <= 0) return letters;
    letters.reserve(static_cast<std::size_t>(length));
    unsigned char buffer[64];
    std::random_device fallback;  // the kernel's source too, used only if the library's fails
    while (letters.size() < static_cast<std::size_t>(length)) {
        if (RAND_bytes(buffer, sizeof buffer) != 1) {
            for (unsigned char& b : buffer) b = static_cast<unsigned char>(fallback());
        }
        for (const unsigned char b : buffer) {
            // 234 = 9 * 26: bytes above it are dropped so every letter is equally likely.
            if (b < 234 && letters.size() < static_cast<std::size_t>(length)) {
                letters += static_cast<char>('A' + b % 26);
            }
        }
    }
    return letters;
}

// ---- Outside pages ----

void CommonHelper::SetPolicyLinks(PolicyLinks links) {
    cache().links = std::move(links);
}

void CommonHelper::JumpToApplicationStore() {
    LogUtil::Log("JumpToApplicationStore!!!");
    const PolicyLinks& links = cache().links;
    switch (currentChannel()) {
        case EChannelType::VRDA:
            if constexpr (Util::IsAndroid) {
                openPage(links.AndroidStore);
            } else if constexpr (Util::IsIos) {
                openPage(links.IosStore);
            }
            break;
        case EChannelType::China:
            if constexpr (Util::IsIos) openPage(links.ChinaIosStore);
            break;
        default: break;
    }
}

void CommonHelper::JumpToService() {
    LogUtil::Log("JumpToService!!!");
    const EChannelType channel = currentChannel();
    if (channel == EChannelType::VRDA) openPage(cache().links.Terms);
    if (channel == EChannelType::China) openPage(cache().links.ChinaTerms);
}

void CommonHelper::JumpToPrivacy() {
    LogUtil::Log("JumpToPrivacy!!!");
    const EChannelType channel = currentChannel();
    if (channel == EChannelType::VRDA) openPage(cache().links.Privacy);
    if (channel == EChannelType::China) openPage(cache().links.ChinaPrivacy);
}

// ---- Data wipe ----

void CommonHelper::DeleteUserData(bool isQuitGame) {
    if (PathTool::IsInitialized()) {
        if (plat::Result<> deleted = FileHelper::DeleteFolderAllFiles(PathTool::GamePersistentDataPath());
            !deleted) {
            LogUtil::LogError(GString::Concat("DeleteUserData error,", deleted.error()));
        }
    }
    MemoryHelper::DeleteAll();
    if (isQuitGame && AppPlatform::IsPlaying()) {
        if (GameManager* manager = GameManager::instance()) manager->QuitGame();
    }
}

void CommonHelper::ResetCaches() {
    cache() = IdentityCache{};
}

}  // namespace m3

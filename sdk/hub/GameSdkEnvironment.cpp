/*
 * Answers the SDK adapters by asking the game's shared objects afresh on each call, so an answer
 * follows the current state. Its own state is process-wide: the off-device flag and the level
 * query. Pointers to shared objects are checked before use, and an absent one gives a neutral
 * answer such as null, 0, an empty optional or the release server, while a write without its
 * target is dropped. Adapters can therefore ask before the game has finished loading.
 */
#include "sdk/hub/GameSdkEnvironment.h"

#include "sdk/hub/SdkKeys.h"

#include "data/ConfigUtil.h"
#include "data/ServerTimeManager.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "net/api/ProtoRecordBaseReq.h"

#include "core/app/AppPlatform.h"
#include "core/app/GameManager.h"
#include "core/config/ChannelSettings.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/CommonHelper.h"

#include "platform/base/Services.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace m3 {

namespace {
// A function-local static is created on first use, so it does not depend on the order in which
// globals in other files are initialised.
std::atomic<bool>& OffDevice() {
    static std::atomic<bool> offDevice{false};
    return offDevice;
}
std::function<bool()>& InLevelQuery() {
    static std::function<bool()> query;
    return query;
}
// The first entry with the identifier wins. The result points into the server client's list and
// holds only until that list changes, so callers copy the title or name out at once.
const ShopInfo* FindShopInfo(const std::string& productId) {
    const HttpWrapper* http = HttpWrapper::instance();
    if (http == nullptr) return nullptr;
    for (const ShopInfo& info : http->ShopInfos) {
        if (info.identifier == productId) return &info;
    }
    return nullptr;
}
}  // namespace

bool GameSdkEnvironment::IsMobileDevice() const {
    return !OffDevice().load();
}
void GameSdkEnvironment::SetOffDeviceForTests(bool offDevice) {
    OffDevice().store(offDevice);
}

std::int64_t GameSdkEnvironment::NowSeconds() const {
    return ServerTimeManager::NowSeconds();
}

double GameSdkEnvironment::MonotonicSeconds() const {
    plat::Services* platform = AppPlatform::Current();
    // 0.0 here stands for "no platform" and is not a moment to measure from.
    return platform ? platform->time().unscaledTime() : 0.0;
}

EChannelType GameSdkEnvironment::ChannelType() const {
    const ChannelSettings* settings = ChannelSettings::Instance();
    return settings ? settings->CurrentChannelType : EChannelType::AllSDK;
}

const Channel* GameSdkEnvironment::CurrentChannel() const {
    const ChannelSettings* settings = ChannelSettings::Instance();
    return settings ? settings->GetCurrentChannel() : nullptr;
}

EServerType GameSdkEnvironment::ServerType() const {
    const GameConfig* config = GameConfig::TryCurrent();
    // Code that asks before a configuration exists is treated as running on the release server.
    return config ? config->ServerType : EServerType::release;
}

ELanguageType GameSdkEnvironment::Language() const {
    const GameManager* game = GameManager::instance();
    return game ? game->LanguageType() : ELanguageType::None;
}

// The manager keeps ownership of the data. After changing a field through this pointer, call
// MarkUserChanged, as RecordManager::FirstDayPass does.
UserData* GameSdkEnvironment::User() {
    UserDataManager* manager = UserDataManager::instance();
    return manager ? &manager->GetUserData() : nullptr;
}

void GameSdkEnvironment::MarkUserChanged() {
    if (UserDataManager* manager = UserDataManager::instance()) manager->SetUserDataDirtyBase();
}

bool GameSdkEnvironment::LastChallengeIsNew() const {
    const UserDataManager* manager = UserDataManager::instance();
    return manager && manager->CheckLastChallengeIsNew();
}

std::int32_t GameSdkEnvironment::SignInDays() const {
    return MemoryHelper::GetDailySignContinueDays();
}
std::int32_t GameSdkEnvironment::GameEnterCount() const {
    return MemoryHelper::GetEnterGameTimes();
}

std::optional<std::int32_t> GameSdkEnvironment::WinStreakCount() const {
    const HttpWrapper* http = HttpWrapper::instance();
    // Empty means that no streak event is running or there is no server client, which callers can
    // tell apart from a running event with a count of 0.
    if (http == nullptr || !http->IsContinuousVictoryActivityEnable()) return std::nullopt;
    return MemoryHelper::GetContinuousVictoryTimes();
}

bool GameSdkEnvironment::InLevel() const {
    const std::function<bool()>& query = InLevelQuery();
    // Calling an empty std::function throws, so it is tested first.
    return query && query();
}
void GameSdkEnvironment::SetInLevelQuery(std::function<bool()> query) {
    InLevelQuery() = std::move(query);
}

std::optional<std::string> GameSdkEnvironment::ProductTitle(const std::string& productId) const {
    const ShopInfo* info = FindShopInfo(productId);
    // An untitled product would send a bare "start"/"finish" that names nothing.
    if (info == nullptr || info->title.empty()) return std::nullopt;
    return info->title;
}

std::optional<std::string> GameSdkEnvironment::ShopProductName(const std::string& productId) const {
    const ShopInfo* info = FindShopInfo(productId);
    // Only an unknown product gives an empty optional; unlike ProductTitle, this passes an empty
    // name on.
    if (info == nullptr) return std::nullopt;
    return info->name;
}

std::optional<std::string> GameSdkEnvironment::BoosterStoreRowProp(std::int32_t configId) const {
    const ConfigPropStore* row = ConfigUtil::ConfigPropStoreData().Find(configId);
    if (row == nullptr) return std::nullopt;
    return row->PropID;
}

std::int32_t GameSdkEnvironment::LevelVersion() const {
    const std::string text = CommonHelper::GetLevelVersion();
    std::int32_t value = 0;
    // from_chars reads the leading digits and leaves value alone on failure: "12.3" gives 12,
    // while empty or non-numeric text gives 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double GameSdkEnvironment::StoredDouble(const std::string& key) const {
    plat::Services* platform = AppPlatform::Current();
    if (platform == nullptr) return 0.0;
    const std::string text = platform->prefs().getString(key, "0");
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // end equals the start of the text when no number was read. With the isfinite test, junk, inf,
    // nan and overflowing numbers all become 0.0; text after a valid number is ignored, so "2.5x"
    // gives 2.5.
    return end != text.c_str() && std::isfinite(value) ? value : 0.0;
}

void GameSdkEnvironment::StoreDouble(const std::string& key, double value) {
    if (plat::Services* platform = AppPlatform::Current())
        platform->prefs().setString(key, GString::ToText(value));
}

void GameSdkEnvironment::SendRecord(std::shared_ptr<ProtoRecordBaseReq> record) {
    HttpWrapper* http = HttpWrapper::instance();
    // Without a server client the record is dropped here and not kept for later.
    if (http == nullptr) return;
    HttpWrapper::SendFlags flags;
    flags.enQueue = true;
    flags.isCached = true;
    http->HttpRequest(std::move(record), std::move(flags));
}

plat::NativeBridge* GameSdkEnvironment::Bridge() {
    plat::Services* platform = AppPlatform::Current();
    return platform ? &platform->bridge() : nullptr;
}

std::string GameSdkEnvironment::AdjustEventToken(const std::string& key) const {
    const SdkKeys* keys = SdkKeys::Current();
    // Empty when no keys are loaded, so a caller should check the token before using it.
    return keys ? keys->EventToken(key) : std::string();
}

}  // namespace m3

/*
 * Answers app-wide questions about reward texts, device identity, channel pages, downloadable
 * chapters and boosters. One cache holds the policy links, borrowed pointers to fact objects, and
 * texts and numbers already read; the setters fill it and ResetCaches empties all of it. The facts
 * have to be set before the lookups that need them, which otherwise fall back to a default answer,
 * some with a logged error. Chapter checks build on a start and a look-ahead number read from
 * global rows, and booster checks on the active booster table.
 */
#include "core/util/CommonHelper.h"

#include "core/app/AppPlatform.h"
#include "core/app/GameManager.h"
#include "core/config/ChannelSettings.h"
#include "core/config/GameConfig.h"
#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"
#include "core/files/PathUtil.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/BoosterKinds.h"
#include "core/util/Util.h"

#include "platform/Platform.h"
#include "platform/ui/Text.h"

#include <openssl/rand.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>

namespace m3 {

namespace {

constexpr std::int32_t kNotRead = std::numeric_limits<std::int32_t>::min();

// The fact pointers are borrowed: whoever sets them keeps the objects alive until they are
// replaced or ResetCaches runs. An empty text or kNotRead means the value is fetched on the next
// request.
struct IdentityCache {
    std::string appVersion, channelName, platform;
    CommonHelper::PolicyLinks links;
    const GlobalTableFacts* global = nullptr;
    DlcChapterFacts* dlc = nullptr;
    const BoosterFacts* boosters = nullptr;
    std::int32_t chapterDlcStart = kNotRead;
    std::int32_t chapterDlcReady = kNotRead;
};
IdentityCache& cache() {
    static IdentityCache state;
    return state;
}

std::string platformDeviceId() {
    plat::Services* platform = AppPlatform::Current();
    return platform != nullptr ? platform->systemInfo().deviceUniqueIdentifier() : std::string();
}

// Without settings the channel counts as AllSDK, for which the store, terms and privacy calls open
// no page.
EChannelType currentChannel() {
    const ChannelSettings* settings = ChannelSettings::Instance();
    return settings != nullptr ? settings->CurrentChannelType : EChannelType::AllSDK;
}

void openPage(const std::string& url) {
    plat::Services* platform = AppPlatform::Current();
    if (platform == nullptr || url.empty()) return;
    (void)platform->app().openURL(url);  // refuses (and logs) anything but http(s)
}

// 100-nanosecond intervals since 1601-01-01 00:00 UTC.
std::int64_t utcFileTime() {
    using namespace std::chrono;
    plat::Services* platform = AppPlatform::Current();
    const sys_time<milliseconds> now = platform != nullptr
                                           ? platform->time().clock().utcNow()
                                           : time_point_cast<milliseconds>(system_clock::now());
    constexpr std::int64_t kEpochDifference = 116444736000000000;  // 1601 to 1970, in 100 ns
    // A millisecond holds 10000 intervals of 100 ns, so one second past 1970 adds 10,000,000 to
    // the difference.
    return kEpochDifference + now.time_since_epoch().count() * 10000;
}

// A global row read as a decimal integer, cached in slot; none (logged) when it does not read.
std::optional<std::int32_t> globalNumber(std::string_view row, std::int32_t& slot) {
    // Only a successful read fills slot, so a missing or malformed row is looked up and logged
    // again on every call.
    if (slot != kNotRead) return slot;
    const DlcChapterFacts* facts = cache().dlc;
    const std::optional<std::string> text = facts != nullptr ? facts->GlobalValue(row) : std::nullopt;
    std::int32_t value = 0;
    if (text) {
        const char* first = text->data();
        const char* last = first + text->size();
        const auto [end, ec] = std::from_chars(first, last, value);
        // Requiring end == last refuses trailing text: "12" reads as 12, but "12a" and "12.5" do
        // not. The smallest 32-bit number is refused because it marks an unread slot.
        if (ec == std::errc{} && end == last && value != kNotRead) {
            slot = value;
            return value;
        }
    }
    LogUtil::LogError(GString::Concat("the global row ", row, " is missing or not a whole number"));
    return std::nullopt;
}

// Dots, slashes and non-ASCII bytes fail, so a name that passes stays a single path segment in
// GetDlcLocalFilePath.
bool isNameText(std::string_view text, bool allowUnderscore) {
    if (text.empty()) return false;
    for (const char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        (allowUnderscore && c == '_');
        if (!ok) return false;
    }
    return true;
}

bool isBundleMode() {
    const GameManager* manager = GameManager::instance();
    return manager != nullptr && manager->ResourceLoadType == EResourceLoadType::AssetBundle;
}

}  // namespace

// ---- Reward strings ----

std::optional<CommonHelper::ParsedItem> CommonHelper::ParseAwardItem(std::string_view item,
                                                                     const ItemCatalog& items) {
    if (item.empty()) return std::nullopt;
    const std::size_t eq = item.find('=');
    // Exactly one '=' must be present: "Gold=100" splits into Gold and 100, while "Gold" and
    // "Gold=1=2" are refused.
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

// Timed items get hours or minutes, Gold a bare count, the rest an "x" prefix: a count of 3 gives
// "3" for Gold and "x3" for another untimed item. None means that an id needing a row has none, or
// that no facts are set.
std::optional<std::string> CommonHelper::GetPropStr(std::string_view id, float count) {
    const BoosterFacts* facts = cache().boosters;
    // These two ids count as timed without a row, so they get a text even with no facts set, only
    // with an empty unit.
    bool timed = id == "InfiniteEnergy" || id == "InfiniteDoubleBuff";
    if (!timed) {
        const std::optional<ItemRowView> row = facts != nullptr ? facts->Items().FindItem(id) : std::nullopt;
        if (!row) return std::nullopt;
        timed = row->IsInfiniteProp == 1;
    }
    if (!timed) return id == "Gold" ? CountText(count) : "x" + CountText(count);
    auto unit = [&](std::string_view key) {
        return facts != nullptr ? facts->GetLocalizeValue(key) : std::string();
    };
    // From one hour up the count stays in hours, fraction included: 1.5 is not turned into 90
    // minutes.
    if (count >= 1.0f) return CountText(count) + unit("key_hour");
    // Below one hour the fraction of a minute is dropped: 0.5 gives 30, and 0.33 gives 19 (from
    // 19.8).
    double minutes = std::trunc(double(count) * 60.0);                 // toward zero
    // The comparison is negated so that NaN enters too and becomes 0. The clamp must come before
    // the cast, since converting a double outside the 64-bit range is undefined; the upper side
    // needs none because minutes are below 60 here.
    if (!(minutes >= -9.0e18)) minutes = minutes < 0 ? -9.0e18 : 0.0;  // a huge negative or NaN count
    return std::to_string(static_cast<std::int64_t>(minutes)) + unit("key_minute");
}

void CommonHelper::SetPropStr(plat::Text& text, std::string_view id, float count) {
    if (std::optional<std::string> amount = GetPropStr(id, count)) text.setText(std::move(*amount));
}

// ---- App identity ----

std::string CommonHelper::GetAppVersion() {
    std::string& cached = cache().appVersion;
    // An empty version does not count as read, so the config is asked again next time. Once
    // filled, a changed config shows only after ResetCaches.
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
    // The id is stored and then read back, because a generated one can hold random and time parts
    // and would differ the next time.
    if (!MemoryHelper::ExistWxMiniGameDeviceId()) MemoryHelper::SetWxMiniGameDeviceId(GenerateDeviceID());
    return MemoryHelper::GetWxMiniGameDeviceId().value_or(std::string());
}

std::string CommonHelper::GenerateDeviceID() {
    const std::string id = platformDeviceId();
    // An empty id, "n/a" or one containing "0000-0000" gets 32 random letters and the time
    // appended; any other passes unchanged. The rejected text stays in front, so an empty one
    // yields a result starting with "-".
    if (!id.empty() && id.find("0000-0000") == std::string::npos && id != "n/a") return id;
    return id + "-" + RandomGetString(32) + "-" + std::to_string(utcFileTime());
}

// Gives letters A to Z; a length of zero or less gives an empty text. Each round draws 64 bytes
// and the loop goes on until enough of them pass the filter.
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
                // 256 is nine times 26 with 22 left over, so without the cut at 234 the letters A
                // to V would come up more often. Byte 27 gives B.
                letters += static_cast<char>('A' + b % 26);
            }
        }
    }
    return letters;
}

std::string CommonHelper::GetLevelVersion() {
    const GlobalTableFacts* facts = cache().global;
    std::optional<std::string> value = facts != nullptr ? facts->GlobalValue("LevelVersion") : std::nullopt;
    if (!value) {
        LogUtil::LogError("GetLevelVersion error,the global row LevelVersion is missing!");
        return {};
    }
    return std::move(*value);
}

void CommonHelper::SetGlobalTableFacts(const GlobalTableFacts* facts) {
    cache().global = facts;
}

const GlobalTableFacts* CommonHelper::GetGlobalTableFacts() {
    return cache().global;
}

// ---- Outside pages ----

void CommonHelper::SetPolicyLinks(PolicyLinks links) {
    cache().links = std::move(links);
}

// The page depends on channel and build platform: VRDA has a store link on Android and iOS, China
// on iOS alone. In any other combination the call only writes its log line.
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
    // A folder that cannot be emptied is logged and does not stop the wipe of the stored values.
    // Quitting comes last, so both steps have run before the app is told to close.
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

// ---- Downloadable chapters ----

void CommonHelper::SetDlcChapterFacts(DlcChapterFacts* facts) {
    // Chapter numbers already read through former facts stay cached. ResetCaches drops them but
    // clears this pointer too, so it has to run before this call, not after.
    cache().dlc = facts;
}

DlcChapterFacts* CommonHelper::GetDlcChapterFacts() {
    return cache().dlc;
}

// An unreadable row gives the largest 32-bit number, so that practically no chapter counts as
// downloadable.
std::int32_t CommonHelper::ChapterDlcStart() {
    return globalNumber("ChapterDlcStart", cache().chapterDlcStart)
        .value_or(std::numeric_limits<std::int32_t>::max());
}

std::int32_t CommonHelper::ChapterDlcReady() {
    return globalNumber("ChapterDlcReady", cache().chapterDlcReady).value_or(0);
}

std::string CommonHelper::GetDlcName(std::int32_t chapterId) {
    return "DLC_Chapter_" + std::to_string(chapterId);
}

// Both ends are included: with a start of 15 and the last level in chapter 40, chapters 15 to 40
// pass.
bool CommonHelper::CheckDlcRes(std::int32_t chapterId) {
    const DlcChapterFacts* facts = cache().dlc;
    if (facts == nullptr) return false;
    return ChapterDlcStart() <= chapterId && chapterId <= facts->GetChapterId(facts->MaxLevelId());
}

bool CommonHelper::CheckDlcEnable(std::int32_t chapterId) {
    if (!isBundleMode()) return true;
    // CheckDlcRes is true only with facts set, which is why the pointer is used here without a
    // null check.
    if (CheckDlcRes(chapterId)) return cache().dlc->CheckIsDLCAvailable(GetDlcName(chapterId));
    LogUtil::LogError(GString::Concat("CheckDlcEnable -- 章节", std::to_string(chapterId), " 不为dlc资源 "));
    return false;
}

// Needs facts, the download setting and bundle mode, else it does nothing. With start 15, the
// highest unlocked level in chapter 20 and a look-ahead of 2, the listed chapters from 15 to 22
// are requested unless already available.
void CommonHelper::TryLoadDlcChapter() {
    DlcChapterFacts* facts = cache().dlc;
    if (facts == nullptr || !MemoryHelper::GetDlcDownload() || !isBundleMode()) return;
    const std::int64_t start = ChapterDlcStart();
    // 64-bit: the table's look-ahead can be any 32-bit number.
    const std::int64_t last =
        std::int64_t{facts->GetChapterId(facts->MaxUnlockLevelId())} + ChapterDlcReady();
    for (const std::int32_t chapterId : facts->ChapterIds()) {
        if (chapterId < start || chapterId > last) continue;
        const std::string name = GetDlcName(chapterId);
        if (!facts->CheckIsDLCAvailable(name)) facts->CheckDownloadDlc(name);
    }
}

std::string CommonHelper::GetDlcLocalFilePath(std::string_view name, std::string_view endWith) {
    const std::size_t firstCut = name.find('_');
    const std::string_view head = name.substr(0, firstCut);
    if (head != "chapter" && head != "vague") return {};
    // With no underscore rfind gives npos, and adding 1 wraps to 0, so number is the whole name;
    // the npos test below then refuses it.
    const std::string_view number = name.substr(name.rfind('_') + 1);
    // The name becomes part of a path: only plain names and numbers pass.
    if (firstCut == std::string_view::npos || !isNameText(name, true) || !isNameText(endWith, false) ||
        number.find_first_not_of("0123456789") != std::string_view::npos || number.empty()) {
        LogUtil::LogError(
            GString::Concat("GetDlcLocalFilePath error,refused name = ", LogUtil::ShortText(name, 64)));
        return {};
    }
    plat::Services* platform = AppPlatform::Current();
    if (platform == nullptr || platform->paths().streamingAssetsPath().empty()) return {};
    // For chapter_12 and png this gives ArtRes/DlcRes/Chapters/Chapter_12/Bg/chapter_12.png,
    // resolved under the streaming assets folder.
    const std::string relative = GString::Concat("ArtRes/DlcRes/Chapters/Chapter_", number, "/Bg/") +
                                 GString::Concat(name, ".", endWith);
    plat::Result<std::string> path =
        PathUtil::ResolveInside(platform->paths().streamingAssetsPath().string(), relative);
    if (!path) {
        LogUtil::LogError(path.error());
        return {};
    }
    return std::move(path).value();
}

// ---- Boosters and levels ----

std::string CommonHelper::GetNormalProp2InfiniteProp(std::string_view normalPropId) {
    if (normalPropId.empty()) {
        LogUtil::LogError("GetNormalProp2InfiniteProp error,normalPropId is empty!");
        return {};
    }
    if (const BoosterKind* kind = FindNormalBoosterKind(normalPropId); kind && !kind->twin.empty())
        return std::string(kind->twin);
    LogUtil::LogError(
        GString::Concat("GetNormalProp2InfiniteProp error,", normalPropId, " do not have infinite prop!"));
    return {};
}

std::string CommonHelper::GetInfiniteProp2NormalProp(std::string_view infinitePropId) {
    if (infinitePropId.empty()) {
        LogUtil::LogError("GetInfiniteProp2NormalProp error,infinitePropId is empty!");
        return {};
    }
    // The lookup matches either id, so the twin test is what refuses a normal id.
    if (const BoosterKind* kind = FindBoosterKind(infinitePropId); kind && kind->twin == infinitePropId)
        return std::string(kind->id);
    LogUtil::LogError(
        GString::Concat("GetInfiniteProp2NormalProp error,", infinitePropId, " do not have normal prop!"));
    return {};
}

void CommonHelper::SetBoosterFacts(const BoosterFacts* facts) {
    cache().boosters = facts;
}

const BoosterFacts* CommonHelper::GetBoosterFacts() {
    return cache().boosters;
}

bool CommonHelper::HasPreLevelProp() {
    const BoosterFacts* facts = cache().boosters;
    if (facts == nullptr) return false;
    for (const BoosterKind& kind : ActiveBoosterKinds()) {
        if (kind.onStartScreen() && facts->GetItemCount(kind.id) > 0) return true;
    }
    return false;
}

bool CommonHelper::HasInfinitePreLevelProp(std::int32_t levelId) {
    const BoosterFacts* facts = cache().boosters;
    if (facts == nullptr) return false;
    for (const BoosterKind& kind : ActiveBoosterKinds()) {
        // The empty-twin test keeps a booster without an unlimited form from being asked about
        // under an empty id.
        if (kind.onStartScreen() && !kind.twin.empty() && facts->IsInfinitePorpActive(kind.twin, levelId))
            return true;
    }
    return false;
}

bool CommonHelper::IsPropFirstUnlockInTargetLevel(std::string_view propId, std::int32_t levelId) {
    const BoosterFacts* facts = cache().boosters;
    const std::optional<ItemRowView> row = facts != nullptr ? facts->Items().FindItem(propId) : std::nullopt;
    if (!row) {
        const std::string args[] = {std::string(propId), std::to_string(levelId)};
        LogUtil::LogError(GString::Format(
            "IsPropFirstUnlockInTargetLevel error,prop is not exist!propId = {0},levelId = {1}", args));
        return false;
    }
    const std::string normal =
        row->IsInfiniteProp == 1 ? GetInfiniteProp2NormalProp(propId) : std::string(row->Id);
    // One form's animation having played is enough for false, so an unlimited booster is not a
    // first unlock once its normal form was shown. When no normal id is found, only propId is
    // checked.
    if (!normal.empty() && facts->HasPlayedUnlockAnimation(normal)) return false;
    if (facts->HasPlayedUnlockAnimation(propId)) return false;
    // The level must match exactly: with a LevelLimit of 12, level 12 gives true and level 13
    // false.
    return levelId == row->LevelLimit;
}

std::string CommonHelper::GetPropName(std::string_view itemId) {
    const BoosterFacts* facts = cache().boosters;
    if (facts == nullptr) return {};
    const std::optional<ItemRowView> row = facts->Items().FindItem(itemId);
    return row ? facts->GetLocalizeValue(row->Name) : std::string();
}

std::int32_t CommonHelper::GetLevelType(std::int32_t levelId) {
    const BoosterFacts* facts = cache().boosters;
    return facts != nullptr ? facts->HardLevel(levelId) : 0;
}

// Type 0, which GetLevelType also returns without facts, falls to the default of 1.
std::int32_t CommonHelper::GetCollectItemCount(std::int32_t levelId) {
    switch (GetLevelType(levelId)) {
        case 2: return 5;
        case 1: return 3;
        default: return 1;
    }
}

// The fact pointers and policy links go too, so the setters have to be called again afterwards;
// the fact objects themselves are not deleted.
void CommonHelper::ResetCaches() {
    cache() = IdentityCache{};
}

}  // namespace m3

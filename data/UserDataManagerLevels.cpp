// The level, star, chapter and continue bookkeeping of the live record.

#include "data/ActivityRecordOps.h"
#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"

#include "core/app/MessageDispatcher.h"
#include "core/config/GameConfig.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace m3 {

namespace {

// Each argument is turned into text first, so a single call can mix numbers and strings; the array
// size follows the argument count, and entry 0 belongs to placeholder {0}.
template <class... Args>
void logError(std::string_view format, const Args&... args) {
    const std::array<std::string, sizeof...(Args)> texts{GString::ToText(args)...};
    LogUtil::LogError(GString::Format(format, texts));
}

// The result stays 0 when the setting is empty, does not start with a number or does not fit in 32
// bits, because from_chars leaves the value untouched on failure. Trailing text is ignored, so
// "12abc" reads as 12. Callers that divide by the result must check for 0 first.
std::int32_t globalInt(const char* key) {
    const std::string text = ConfigUtil::GlobalValue(key);
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Gate for the test setters, which call it before they touch the record. A missing configuration
// counts as a refusal, just like a server that is not the debug one.
bool cheatsAllowed() {
    const GameConfig* config = GameConfig::TryCurrent();
    if (config && config->IsDebugServer()) return true;
    LogUtil::LogError("level test setters exist only on the debug server");
    return false;
}

}  // namespace

// Falls back to one shared default object while no services are attached, so callers in this class
// use the reference without a null check.
PlayerServices& UserDataManager::Services() const {
    static PlayerServices none;
    return services_ ? *services_ : none;
}

// Read from the settings on every call. A missing value gives 0, and IsLevelLegal then rejects
// every id.
std::int32_t UserDataManager::MaxLevelId() {
    return globalInt("MaxLevelId");
}

// Both ends of a chapter's range are inclusive and the first matching row wins. 0 means that no
// chapter holds the level; OnNewLevelPassed relies on this being lower than real chapter ids.
std::int32_t UserDataManager::GetChapterId(std::int32_t levelId) {
    for (const ConfigChapter& row : ConfigUtil::ConfigChapterData())
        if (row.StartLevel <= levelId && levelId <= row.EndLevel) return row.Id;
    return 0;
}

// The pointer leads into LevelDatas itself, so it must not be kept across SetMaxPassedLevelId,
// which clears the map.
const LevelData* UserDataManager::GetLevelData(std::int32_t levelId) const {
    auto it = userData_.LevelDatas.find(levelId);
    return it == userData_.LevelDatas.end() ? nullptr : &it->second;
}

// Includes the frontier, the level that is open but not yet passed. There is no lower bound, so an
// id of 0 or less also passes when the frontier is at 1.
bool UserDataManager::CheckIsLevelUnlock(std::int32_t levelId) const {
    return userData_.MaxUnlockLevelId() >= levelId;
}

// Stricter than CheckIsLevelUnlock: the level must already be passed, so the frontier does not
// count, and ids below 1 are refused.
bool UserDataManager::CheckIsLevelValiData(std::int32_t levelId) const {
    return levelId >= 1 && userData_.MaxPassLevelId >= levelId;
}

bool UserDataManager::IsLevelLegal(std::int32_t levelId) const {
    return levelId >= 1 && levelId <= MaxLevelId();
}

bool UserDataManager::IsPassedMaxLevel() const {
    return userData_.MaxPassLevelId >= MaxLevelId();
}

// After the last level is passed the frontier lies beyond the configured levels and would find no
// chapter. With 100 levels and a frontier of 101, the lookup uses 100.
std::int32_t UserDataManager::GetMaxUnlockChapterId() const {
    return GetChapterId(std::min(MaxLevelId(), userData_.MaxUnlockLevelId()));
}

std::int32_t UserDataManager::GetTotalStarCount() const {
    std::int64_t sum = 0;  // an edited archive may hold huge star counts
    // Sums every entry, whatever its id, whereas GetChapterStarCount stops at MaxLevelId. Two
    // entries of 2,000,000,000 stars add up to 4,000,000,000 in 64 bits and come back as
    // 2,147,483,647.
    for (const auto& [id, level] : userData_.LevelDatas) sum += level.StarCount;
    return std::int32_t(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

std::int32_t UserDataManager::GetLevelLossCount(std::int32_t levelId) const {
    const LevelData* level = GetLevelData(levelId);
    // -1 marks a level without a record, which keeps it apart from a level that was never lost.
    if (!level) return -1;
    // SetNewChallengeLevel counts the running attempt as a loss in advance, so that one is left
    // out here. After two real losses a third attempt stores 3, and this still reports 2.
    return levelId == NewChallengeLevel_ ? activity::SaturatedAdd(level->LossCount, -1) : level->LossCount;
}

bool UserDataManager::IsSystemUnlock(std::string_view sysId) const {
    if (sysId.empty()) {
        LogUtil::LogError("检测系统解锁错误，sysId 为空!");
        return false;
    }
    const ConfigSystemUnlock* row = ConfigUtil::ConfigSystemUnlockData().Find(std::string(sysId));
    // A system without a row has no level condition and counts as unlocked. Passing exactly
    // UnlockLevelId is enough.
    return !row || userData_.MaxPassLevelId >= row->UnlockLevelId;
}

bool UserDataManager::IsSystemOpen(std::string_view sysId) const {
    if (sysId.empty()) {
        LogUtil::LogError("检测系统Open错误，sysId 为空!");
        return false;
    }
    const ConfigSystemUnlock* row = ConfigUtil::ConfigSystemUnlockData().Find(std::string(sysId));
    // Unlike in IsSystemUnlock, a missing row is an error here and means closed.
    if (!row) {
        LogUtil::LogError("检测系统解锁错误，sysId = " + std::string(sysId));
        return false;
    }
    // Strictly less, so a system opens one level later than it unlocks: with UnlockLevelId 10,
    // passing level 10 makes IsSystemUnlock true, but this turns true only at 11.
    return row->UnlockLevelId < userData_.MaxPassLevelId;
}

std::int32_t UserDataManager::GetShopMaxLevel() {
    // 0 stands for "not set yet". The first read stores the current maximum, which is why this
    // getter is not const and can mark the record dirty. Later reads return the stored number even
    // if the configured maximum has changed.
    if (userData_.Shop_Max_Level == 0) {
        userData_.Shop_Max_Level = MaxLevelId();
        SetUserDataDirtyBase();
    }
    return userData_.Shop_Max_Level;
}

void UserDataManager::SetShopMaxLevel(std::int32_t maxLevel) {
    userData_.Shop_Max_Level = maxLevel;
    // Sent after the new value is stored, so a listener that reads it back sees the new maximum.
    MessageDispatcher::SendMessage("UPDATE_SHOP_MAX_LEVEL");
    SetUserDataDirtyBase();
}

bool UserDataManager::IsCanUpdateNewPackage() {
    // True once every level of this configuration is passed and the shop has a higher one. When no
    // shop value was set, GetShopMaxLevel fills in the current maximum, the two are equal and the
    // answer is false.
    return IsPassedMaxLevel() && MaxLevelId() < GetShopMaxLevel();
}

// 0 covers both a missing record and a level not yet passed; use GetLevelData to tell them apart.
std::int32_t UserDataManager::GetStarCount(std::int32_t levelId) const {
    const LevelData* level = GetLevelData(levelId);
    return level ? level->StarCount : 0;
}

std::int32_t UserDataManager::GetChapterStarCount(std::int32_t chapterId) const {
    const ConfigChapter* chapter = ConfigUtil::ConfigChapterData().Find(chapterId);
    if (!chapter) {
        logError("获取目标章节星星数量失败,章节{0}不存在!", chapterId);
        return 0;
    }
    // A chapter may reach past the configured levels. For a chapter of levels 21 to 40 with a
    // maximum of 30, only 21 to 30 are summed.
    const std::int32_t last = std::min(chapter->EndLevel, MaxLevelId());
    std::int64_t sum = 0;
    // The map is ordered by level id, so the walk starts at the chapter's first stored level and
    // ends at the first id past its range; gaps do no harm.
    for (auto it = userData_.LevelDatas.lower_bound(chapter->StartLevel);
         it != userData_.LevelDatas.end() && it->first <= last; ++it)
        sum += it->second.StarCount;
    return std::int32_t(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

// ---- Attempts ----

void UserDataManager::SetNewChallengeLevel(std::int32_t levelId) {
    auto it = userData_.LevelDatas.find(levelId);
    if (it == userData_.LevelDatas.end()) {
        logError("SetNewChallengeLevel 挑战关卡数据错误! levelId={0}", levelId);
        return;
    }
    // A level that already has stars is a replay, and replays do not count losses. Clearing the
    // marker also keeps a leftover earlier attempt from being settled by this one.
    if (it->second.StarCount != 0) {
        NewChallengeLevel_ = 0;
        return;
    }
    NewChallengeLevel_ = levelId;
    // The loss is booked at the start of the attempt, so an attempt that never reports back stays
    // counted. RecoredNewChallengeLevelSuccess takes it back after a win.
    it->second.LossCount = activity::SaturatedAdd(it->second.LossCount, 1);
    SetUserDataDirtyOnlyLevelDatas({levelId});
}

void UserDataManager::RecoredNewChallengeLevelSuccess(std::int32_t levelId) {
    // Only the marked attempt was charged a loss, so a call for another level has nothing to take
    // back.
    if (levelId != NewChallengeLevel_) {
        LogUtil::LogFormat(
            "RecoredNewChallengeLevelSuccess 与标记关卡不匹配! NewChallengeLevel={0}, levelId={1}",
            NewChallengeLevel_, levelId);
        return;
    }
    auto it = userData_.LevelDatas.find(levelId);
    if (it == userData_.LevelDatas.end()) {
        logError("RecoredNewChallengeLevelSuccess 挑战关卡数据错误! levelId={0}", levelId);
        return;
    }
    // Taken back once: a second call for the same win must not erase an earlier loss.
    NewChallengeLevel_ = 0;
    it->second.LossCount = std::max(0, it->second.LossCount - 1);
    SetUserDataDirtyOnlyLevelDatas({levelId});
}

// Ends the attempt without a win: the marker goes and the loss booked at the start stays, so no
// level data changes and nothing is marked dirty.
void UserDataManager::DeleteNewChallengeLevel(std::int32_t levelId) {
    if (levelId != NewChallengeLevel_) {
        LogUtil::LogFormat("DeleteNewChallengeLevel 与标记关卡不匹配! NewChallengeLevel={0}, levelId={1}",
                           NewChallengeLevel_, levelId);
        return;
    }
    // A missing record is only logged; the marker is still cleared below.
    if (!GetLevelData(levelId)) logError("DeleteNewChallengeLevel 挑战关卡数据错误! levelId={0}", levelId);
    NewChallengeLevel_ = 0;
}

void UserDataManager::SetLastChallengeLevelId(std::int32_t levelId) {
    LastChallengeLevelId_ = levelId;
    // Decided now and remembered, because a win moves the frontier and the same comparison would
    // then give false.
    LastChallengeIsNew_ = levelId == userData_.MaxUnlockLevelId();
}

// Resets only the attempt fields outside the saved record, so nothing is marked dirty. The empty
// value is 0 for the marker but -1 for the last challenged level.
void UserDataManager::ResetAllGlobalData() {
    NewChallengeLevel_ = 0;
    LastChallengeLevelId_ = -1;
    LastChallengeIsNew_ = false;
}

// ---- Passing a level ----

void UserDataManager::UpdateLevelData(std::int32_t passedLevelId, std::int32_t score, std::int32_t star,
                                      ELevelType levelType) {
    LogUtil::LogFormat("更新关卡信息,passedLevelId = {0},score = {1},star = {2}", passedLevelId, score, star);
    // Bonus levels are exempt from the range check, but they still need an entry in the map below.
    if (levelType != ELevelType::Bonus && !IsLevelLegal(passedLevelId)) {
        LogUtil::LogError("更新关卡信息失败,关卡Id不合法!");
        return;
    }
    // The entry must already exist: passing level n creates the one for n + 1, so a level that was
    // never opened is turned away here.
    auto it = userData_.LevelDatas.find(passedLevelId);
    if (it == userData_.LevelDatas.end()) {
        logError("更新关卡错误,新通过关卡不是最大解锁关卡! maxUnlockLevelId = {0}, passedLevelId = {1}",
                 userData_.MaxUnlockLevelId(), passedLevelId);
        return;
    }
    // Other level types, Bonus among them, leave the record as it is.
    if (levelType != ELevelType::Normal && levelType != ELevelType::Difficult &&
        levelType != ELevelType::SuperHard)
        return;
    // Stars outside 1..3 would break the record check on the next load.
    star = std::clamp(star, 1, 3);
    LevelData& record = it->second;
    // Stars are the mark of a passed level: non-zero means a replay that can only improve the
    // record, zero means a first pass.
    if (record.StarCount != 0) {
        LogUtil::LogFormat("OnOldLevelPassed,Id = {0},score = {1},star = {2}", record.Id, score, star);
        bool changed = false;
        if (star > record.StarCount) {
            // Only the gain is reported, since the earlier stars were already counted: going from
            // 2 to 3 stars adds 1.
            Services().UpdateTask("GetStarCount", star - record.StarCount);
            record.StarCount = star;
            changed = true;
        }
        // Compared apart from the stars, so the best score and the best star count may come from
        // different runs.
        if (score > record.Score) {
            record.Score = score;
            changed = true;
        }
        if (changed) {
            Services().OnOldLevelInfoChanged(record.Id, record.StarCount, record.Score);
            SetUserDataDirtyOnlyLevelDatas({record.Id});
        }
    } else {
        if (passedLevelId != userData_.MaxUnlockLevelId()) {
            // Only the frontier is unpassed in a sound record; anything else would move the frontier back.
            logError("更新关卡错误,新通过关卡不是最大解锁关卡! maxUnlockLevelId = {0}, passedLevelId = {1}",
                     userData_.MaxUnlockLevelId(), passedLevelId);
            return;
        }
        LogUtil::LogFormat("添加新关卡数据, levelId={0}, score={1}, star={2}", passedLevelId, score, star);
        record.StarCount = star;
        record.Score = score;
        const std::int32_t next = passedLevelId + 1;
        // Opens the next level with 0 stars and makes it the new frontier. This and MaxPassLevelId
        // come before the calls below, because OnNewLevelPassed checks system unlocks against the
        // updated progress.
        userData_.LevelDatas[next] = LevelData{next, 0, 0, 0};
        userData_.MaxPassLevelId = passedLevelId;
        Services().SetMyMemberInfo();
        Services().UpdateTask("PassLevelCount", 1);
        OnNewLevelPassed(passedLevelId, star);
        for (const ConfigHead& head : ConfigUtil::ConfigHeadData()) {
            // Heads tied to an event are not granted here. LevelUnlock is compared with the level
            // just opened, so passing level 9 grants the heads set to 10.
            if (!head.EventUnlock.empty() || head.LevelUnlock != next) continue;
            LogUtil::LogFormat("来源_关卡解锁  {0}", head.Id);
            ChangePropCount(head.Id, 1.0f, 52, true);
        }
        SetUserDataDirtyOnlyLevelDatas({passedLevelId, next});
    }
    // Runs after replays too, even when nothing improved.
    OnLevelChanged();
    SetUserDataDirtyBase();
}

// Follow-up of a first pass; UpdateLevelData calls it after moving the progress on. Most results
// are flags left in MemoryHelper, while awards are paid out at once.
void UserDataManager::OnNewLevelPassed(std::int32_t newPassedLevelId, std::int32_t star) {
    const std::int32_t maxLevel = MaxLevelId();
    Services().UpdateTask("GetStarCount", star);
    if (newPassedLevelId < maxLevel) MemoryHelper::SetCityLevelBtnAniTag(true);
    if (newPassedLevelId > 1) MemoryHelper::SetOpenLevelDetailTag(true);
    MemoryHelper::SetLevelBoxTag(true);
    Services().OnNewLevelPassed();
    if (newPassedLevelId < maxLevel)
        NeedMoveHeadFlag_ = true;
    else
        MemoryHelper::SetAllLevelPassedTag(true);
    // The next level lies in a later chapter. If chapter 1 ends at 20, passing 20 compares 2 with
    // 1. Behind the last chapter the lookup gives 0, so no new chapter is announced.
    if (newPassedLevelId <= maxLevel && GetChapterId(newPassedLevelId + 1) > GetChapterId(newPassedLevelId)) {
        MemoryHelper::SetUnlockNewChapterTag(true);
        MemoryHelper::SetChangeCityBgTag(true);
        if (IsSystemUnlock("Page_Pet")) {
            MemoryHelper::SetUnlockNewPetRoomTag(true);
            MemoryHelper::SetUnlockNewPetPiecesTag(true);
        }
    }
    // Stage awards are keyed by the level just opened, not by the one passed: passing 9 pays the
    // row with id 10.
    if (const ConfigStageAward* award = ConfigUtil::ConfigStageAwardData().Find(newPassedLevelId + 1))
        ChangePropCount(std::string_view(award->Award), 1, true);
    for (const ConfigSystemUnlock& row : ConfigUtil::ConfigSystemUnlockData()) {
        if (row.UnlockLevelId != newPassedLevelId) continue;
        MemoryHelper::SetSystemUnlockTag(row.Id);
        // Only the first matching system in table order gets a tag, even if several unlock at this
        // level.
        break;
    }
    if (!MemoryHelper::GetRateUsInfo()) {
        const std::int32_t start = globalInt("RateLevel_Start");
        const std::int32_t loop = globalInt("RateLevel_Loop");
        // Asks once at the start level and again at every multiple of the loop: with 8 and 20 that
        // is 8, 20, 40 and so on. The test for loop > 0 prevents a division by zero when the
        // setting is missing.
        if (newPassedLevelId == start || (loop > 0 && newPassedLevelId % loop == 0))
            MemoryHelper::SetShowRateUs(true);
    }
    const std::int32_t popup = globalInt("PopupNotificationWindow");
    if (popup > 0 && newPassedLevelId % popup == 0 && !Services().IsNotificationEnabled())
        MemoryHelper::SetShowNotificationWindow(true);
}

void UserDataManager::OnLevelChanged() {
    for (auto& [id, prop] : userData_.PropData.Props) {
        const ConfigItem* item = ConfigUtil::ConfigItemData().Find(id);
        // Converts only infinite props that the player holds and whose level limit is reached;
        // others wait in the record for a later call.
        if (!item || item->IsInfiniteProp != 1 || item->LevelLimit > userData_.MaxPassLevelId ||
            prop.Count < 1)
            continue;
        LogUtil::LogFormat("解锁无限道具，item.Id = {0},item.Count = {1}", id, prop.Count);
        const std::int64_t seconds = prop.Count;
        // The count is a duration in seconds. It is copied and zeroed before the time is credited,
        // so the same amount cannot be converted twice: a count of 1800 becomes 1800 seconds and
        // leaves 0.
        prop.Count = 0;
        SetUserDataDirtyBase();
        Services().AddInfiniteItemTime(id, seconds);
    }
}

// ---- Continues ----

void UserDataManager::SyncResurgence() {
    // The continue counter belongs to the frontier level alone. It is reset lazily, on the next
    // read or increment after the frontier has moved: 3 continues on level 12 become 0 on level
    // 13.
    if (userData_.ResurgenceLevelId == userData_.MaxUnlockLevelId()) return;
    userData_.ResurgenceLevelId = userData_.MaxUnlockLevelId();
    userData_.ResurgenceLevelCount = 0;
    SetUserDataDirtyBase();
}

std::int32_t UserDataManager::GetResurgenceLevelCount(std::int32_t levelId) {
    SyncResurgence();
    // -1 means the level is not the frontier and has no count, as opposed to 0 continues used.
    return levelId == userData_.ResurgenceLevelId ? userData_.ResurgenceLevelCount : -1;
}

void UserDataManager::AddResurgenceLevelCount(std::int32_t levelId) {
    SyncResurgence();
    if (levelId != userData_.ResurgenceLevelId) return;
    userData_.ResurgenceLevelCount = activity::SaturatedAdd(userData_.ResurgenceLevelCount, 1);
    SetUserDataDirtyBase();
}

std::int32_t UserDataManager::GetResurgenceLevelSteps(std::int32_t levelId) {
    const std::int32_t k = GetResurgenceLevelCount(levelId);
    if (k < 0) return 0;
    // The table is keyed by the number of continues used, and an exact row wins. Otherwise the
    // scan finds the lowest and highest ids whatever the row order. With rows 0 to 3, a count of 7
    // gets the steps of row 3.
    const auto& table = ConfigUtil::ConfigRebornStepsExData();
    if (const ConfigRebornStepsEx* row = table.Find(k)) return row->StepsEx;
    const ConfigRebornStepsEx* first = nullptr;
    const ConfigRebornStepsEx* last = nullptr;
    for (const ConfigRebornStepsEx& row : table) {
        if (!first || row.Id < first->Id) first = &row;
        if (!last || row.Id > last->Id) last = &row;
    }
    // An empty table leaves both pointers null, so this test also protects the use of last below.
    if (!first || k < first->Id) return 0;
    if (k > last->Id) return last->StepsEx;
    // Reached only when the count falls in a gap between existing rows.
    LogUtil::LogError("复活额外步数数据加载失败，rebornConfig = ");
    return 0;
}

// ---- Developer test setters ----

void UserDataManager::SetMaxPassedLevelId(std::int32_t maxPassedLevelId) {
    if (!cheatsAllowed()) return;
    // The inner max keeps the upper bound from falling below 0, since std::clamp needs ordered
    // bounds.
    const std::int32_t m = std::clamp(maxPassedLevelId, 0, std::max(0, MaxLevelId()));
    std::uniform_int_distribution<std::int32_t> stars(1, 3);
    std::uniform_int_distribution<std::int32_t> scores(10000, 99999);
    userData_.LevelDatas.clear();
    for (std::int32_t id = 1; id <= m; ++id)
        userData_.LevelDatas[id] = LevelData{id, stars(cheatRng_), scores(cheatRng_), 0};
    // The frontier needs its own entry without stars, or UpdateLevelData could not pass it. With m
    // = 0 the record holds just level 1.
    userData_.LevelDatas[m + 1] = LevelData{m + 1, 0, 0, 0};
    userData_.MaxPassLevelId = m;
    Services().SetMyMemberInfo();
    OnLevelChanged();
    // Only the service is told. The manager's own OnNewLevelPassed is skipped, so the jump pays no
    // stage awards and sets no popup flags.
    Services().OnNewLevelPassed();
    SetUserDataDirtyAll();
}

// The frontier keeps 0 stars: with stars it would count as passed and never advance.
void UserDataManager::SetAllLevelStarMax() {
    if (!cheatsAllowed()) return;
    for (auto& [id, level] : userData_.LevelDatas)
        if (id < userData_.MaxUnlockLevelId()) level.StarCount = 3;
    SetUserDataDirtyAll();
}

void UserDataManager::SetAllLevelStarRandom() {
    if (!cheatsAllowed()) return;
    // Starts at 1 because a passed level with 0 stars would be taken for an unpassed one.
    std::uniform_int_distribution<std::int32_t> stars(1, 3);
    for (auto& [id, level] : userData_.LevelDatas)
        if (id < userData_.MaxUnlockLevelId()) level.StarCount = stars(cheatRng_);
    SetUserDataDirtyAll();
}

}  // namespace m3

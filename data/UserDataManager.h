#pragma once

// UserDataManager: owns the live player record. It loads the archive file at start-up (or makes a
// new player), adopts a record handed over by the log-in flow, takes change marks, writes the
// archive at the end of any frame in which it changed, and uploads it at most once a minute
// while the player is logged in.
//
// The file is written safely: each save goes to a temporary file that is flushed and renamed over
// the archive, after the previous archive was kept as "UserData.bak". An archive that does not
// parse is moved aside under a fresh name ("UserData.unreadable-<time>", never over an earlier
// one), the log says where, and the backup is tried. A read error is never a missing file: an
// archive the reader refuses (a disk error that outlasts a few tries, a folder in its place, a
// file over the reader's size limit) is held: it is left untouched and never rotated out of the
// backup, the run goes on in memory, saves and uploads stop, and the error is logged once. A
// failed save keeps the change mark and is retried a second later. A pause, a quit and the
// manager's teardown write a pending change at once, after a save under way. Uploads are decided
// by a change counter and stamped only when the server acknowledges them.
//
// Main thread only; texts are made and files written on a worker from a copy of the record.

#include "data/ActivityServices.h"
#include "data/EnergyDataManager.h"
#include "data/GemSweeperLayout.h"
#include "data/PlayerServices.h"
#include "data/UserData.h"

#include "core/app/IAsyncInitHandler.h"
#include "core/app/SingletonBehaviour.h"
#include "core/util/CommonHelper.h"

#include "platform/loop/Task.h"
#include "platform/storage/FileReader.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

namespace event_record_detail {
template <EActivityType K>
struct Of;
#define M3_ACTIVITY_KIND(name, id, record, playerRecord, listAt, step, startAt, winAt) \
    template <>                                                                        \
    struct Of<EActivityType::name> {                                                   \
        using type = playerRecord;                                                     \
    };
#include "core/storage/ActivityKinds.def"
#undef M3_ACTIVITY_KIND
}  // namespace event_record_detail

// The player-record class of an event kind: its row's column.
template <EActivityType K>
using EventRecordOf = typename event_record_detail::Of<K>::type;

class CustomTimer;

// The game server's side of the archive: whether a player is logged in, and the upload request.
class ArchiveUploader {
public:
    virtual ~ArchiveUploader() = default;
    virtual bool IsLogin() const = 0;
    virtual std::string ServerUserId() const = 0;
    // done(true) once the server has acknowledged the archive, done(false) on any failure.
    virtual void RequestUploadArchive(const std::string& archive, std::function<void(bool)> done) = 0;
};

// Why the archive on disk is left alone this run.
enum class EArchiveHold : std::uint8_t {
    None = 0,
    Unreadable = 1,     // the disk failed every read
    NotAFile = 2,       // a folder, a device or a pipe stands at the archive's path
    TooLarge = 3,       // over the reader's size limit (also a save that would be)
    NotMovedAside = 4,  // an archive that does not parse could not be moved out of the way
};

// What one read of an archive file found. Missing covers an empty file.
struct ArchiveRead {
    enum class Kind : std::uint8_t { Text, Missing, Fault } kind = Kind::Missing;
    std::string text;
    plat::ReadFault fault = plat::ReadFault::None;
    std::string error;
};

// How one write of the archive ended; hold is set when the file on disk must be left alone.
struct ArchiveSave {
    bool ok = true;
    EArchiveHold hold = EArchiveHold::None;
    std::string error;
};

// The start-up pipeline awaits AsyncInit, so the archive is read before anything asks for it.
class UserDataManager : public SingletonBehaviour<UserDataManager>, public IAsyncInitHandler {
public:
    using DefaultsProvider = std::function<NewPlayerDefaults()>;
    using AfterLoadStep = std::function<void(UserData&)>;

    UserData& GetUserData() { return userData_; }

    plat::Task AsyncInit() override;
    void LoadUserData();  // synchronous reload from the file
    void LoadUserData(std::optional<UserData> record, bool save);
    void CreateNewUserData(const std::string& userId);
    void SetUserDataDirtyBase() { SetUserDataDirtyAll(); }
    void SetUserDataDirtyOnlyLevelDatas(const std::vector<std::int32_t>& levels) {
        (void)levels;
        SetUserDataDirtyAll();
    }
    void SetUserDataDirtyAll();
    std::string GetArchiveRealTime(bool forceConvert = false);
    void SetUserId(const std::string& userId);
    void SetServerUserDataJsonObject(const std::string& archive);
    void DeleteArchive();                    // developer switches only
    void DeleteArchiveAndUseServerUserId();  // developer switches only
    void DoArchieveSaveCheck() { SaveIfDirty(); }
    // Writes a pending change now, on the calling thread, after a save under way (pause, quit,
    // teardown). Nothing while the archive is held.
    void SaveNow();
    EArchiveHold GetArchiveHold() const { return hold_; }
    bool IsArchiveHeld() const { return hold_ != EArchiveHold::None; }  // for the start-up pages
    // The one size limit of every archive read and save: the file reader's.
    static std::uint64_t MaxArchiveBytes() { return plat::FileReader::maxBytes(); }
    // The archive file as the reader finds it; the write that keeps the old one as the backup.
    static ArchiveRead ReadArchive(const std::string& path);
    static ArchiveSave WriteArchive(const std::string& path, const std::string& text);
    void InitPropPanel() {}
    void InitNotificationPanel() {}
    void OnActivityListLoaded();

    // ---- Event records ----
    UserActivityInfo* GetUserActivityInfo(std::int32_t type) const;
    UserActivityInfo* GetUserActivityInfo(std::int32_t type, std::int32_t cycling) const;
    void SetUserActivityInfo(std::int32_t type, std::unique_ptr<UserActivityInfo> info);

    // One kind's record, of its row's player-record class; a record of another class stored under
    // its id reads as none. Each event's named accessors below forward here.
    template <EActivityType K>
    EventRecordOf<K>* EventRecord() const {
        return dynamic_cast<EventRecordOf<K>*>(GetUserActivityInfo(EventId(K)));
    }
    template <EActivityType K>
    EventRecordOf<K>* EventRecordOfCycle(std::int32_t cycling) const {
        EventRecordOf<K>* info = EventRecord<K>();
        return info && info->cycling == cycling ? info : nullptr;
    }
    // The stored record, or a new one that fill completes, stored under the kind's id (which marks
    // the archive).
    template <EActivityType K, class Fill>
    EventRecordOf<K>* EventRecordOrNew(Fill fill) {
        if (EventRecordOf<K>* info = EventRecord<K>()) return info;
        auto fresh = std::make_unique<EventRecordOf<K>>();
        fill(*fresh);
        EventRecordOf<K>* kept = fresh.get();
        SetUserActivityInfo(EventId(K), std::move(fresh));
        return kept;
    }
    // Stores a record under the kind's id; an empty one is refused with a log naming the setter.
    template <EActivityType K>
    void SetEventRecord(std::unique_ptr<EventRecordOf<K>> info, std::string_view setter) {
        if (!info) {
            LogMissingEventRecord(setter);
            return;
        }
        SetUserActivityInfo(EventId(K), std::move(info));
    }
    static void LogMissingEventRecord(std::string_view setter);

    // Shuffles in place: for each i, j uniform in [i, n - 1], swap i and j.
    template <class T, class Rng>
    static void Shuffle(std::vector<T>& items, Rng& rng) {
        for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            const std::size_t j = i + std::size_t(rng() % (items.size() - i));
            std::swap(items[i], items[j]);
        }
    }

    // ---- Levels, stars and chapters ----
    enum class ELevelType : std::int32_t {
        Normal = 0,
        Difficult = 1,
        SuperHard = 2,
        Bonus = 10,
        EndlessMode = 11
    };
    static std::int32_t MaxLevelId();                        // the global value "MaxLevelId"
    static std::int32_t GetChapterId(std::int32_t levelId);  // 0: no chapter holds it
    const LevelData* GetLevelData(std::int32_t levelId) const;
    bool CheckIsLevelUnlock(std::int32_t levelId) const;
    bool CheckIsLevelValiData(std::int32_t levelId) const;
    bool IsLevelLegal(std::int32_t levelId) const;
    bool IsPassedMaxLevel() const;
    bool CheckIsAllLevelPassed() const { return IsPassedMaxLevel(); }
    std::int32_t GetMaxUnlockChapterId() const;
    std::int32_t GetTotalStarCount() const;
    std::int32_t GetLevelLossCount(std::int32_t levelId) const;
    bool CheckNewChallengeLeve(std::int32_t levelId) const { return levelId == NewChallengeLevel_; }
    bool IsSystemUnlock(std::string_view sysId) const;
    bool IsSystemOpen(std::string_view sysId) const;
    std::int32_t GetShopMaxLevel();
    void SetShopMaxLevel(std::int32_t maxLevel);
    bool IsCanUpdateNewPackage();
    std::int32_t GetResurgenceLevelCount(std::int32_t levelId);
    std::int32_t GetResurgenceLevelSteps(std::int32_t levelId);
    void AddResurgenceLevelCount(std::int32_t levelId);
    bool CheckIsLevelPass(std::int32_t levelId) const { return userData_.MaxPassLevelId >= levelId; }
    std::int32_t GetStarCount(std::int32_t levelId) const;
    std::int32_t GetChapterStarCount(std::int32_t chapterId) const;
    bool GetNeedMoveHeadFlag() const { return NeedMoveHeadFlag_; }
    void SetNeedMoveHeadFlag(bool value) { NeedMoveHeadFlag_ = value; }
    std::int32_t GetLastChallengeLevelId() const { return LastChallengeLevelId_; }
    bool CheckLastChallengeIsNew() const { return LastChallengeIsNew_; }
    void SetNewChallengeLevel(std::int32_t levelId);
    void DeleteNewChallengeLevel(std::int32_t levelId);
    void RecoredNewChallengeLevelSuccess(std::int32_t levelId);
    void SetLastChallengeLevelId(std::int32_t levelId);
    void ResetAllGlobalData();
    void RestNewChallengeLevel() { NewChallengeLevel_ = 0; }
    void RestIsNewLevel() {
        LastChallengeLevelId_ = -1;
        LastChallengeIsNew_ = false;
    }
    void UpdateLevelData(std::int32_t passedLevelId, std::int32_t score, std::int32_t star,
                         ELevelType levelType);
    void OnLevelChanged();  // releases banked infinite-item seconds
    // Developer switches only.
    void SetMaxPassedLevelId(std::int32_t maxPassedLevelId);
    void SetAllLevelStarMax();
    void SetAllLevelStarRandom();

    // ---- Gold, props and profile ----
    bool IsGoldEnough(std::int32_t gold) const { return userData_.Gold >= gold; }
    void ChangeGold(std::int32_t change, std::int32_t sourceType, const std::string& itemId,
                    std::int32_t count, bool broadcastMessage);
    void ChangeGold(std::int32_t change, std::int32_t sourceType, bool broadcastMessage) {
        ChangeGold(change, sourceType, "", 0, broadcastMessage);
    }
    std::int32_t GetItemCount(std::string_view itemId) const;
    void AddProp(const Prop* prop);
    static bool IsPropUnlock(std::string_view propId, std::int32_t curLevel);
    static bool IsInfiniteProp(std::string_view propId);
    bool IsInfinitePorpActive(std::string_view propId, std::int32_t curLevel) const;
    // Seconds left of an unlimited item's period, 0 when it is not running.
    std::int64_t GetInfiniteItemLeftTime(std::string_view itemId) const {
        return Services().GetInfiniteItemLeftTime(std::string(itemId));
    }
    void SetPropFirstUnlock(std::string_view propId);
    void SetPropFirstGetState(const std::vector<std::string>& ids, bool state);
    bool IsHavePropFirstGetByType(std::int32_t type) const;
    void ChangePropCount(const std::vector<Award>* list, std::int32_t sourceType, bool isBroadcastMessage);
    void ChangePropCount(const Award& award, std::int32_t sourceType, bool isBroadcastMessage);
    void ChangePropCount(const std::string& propId, float count, std::int32_t sourceType,
                         bool isBroadcastMessage);
    void ChangePropCount(std::string_view propStr, std::int32_t sourceType, bool isBroadcastMessage);
    void ChooseHead(const std::string& id);
    bool IsHeadUnlock(std::string_view headId) const;
    static std::string GetDefaultHead();
    std::string GetUserHead() const;
    static std::string GetUserDefaultName();
    std::string GetUserNameOrDefaultName() const;
    void SetUserName(const std::string& name);
    void CheckNotificationGoldGive();
    void DoNameCreateCheck();
    void PurchasedVIP();
    enum class ESocialType : std::int32_t { facebook = 1, apple = 2, wechat = 4, PhoneNumber = 5 };
    void BindSocial(std::int32_t type);
    std::int32_t GetSocialBindTimes(std::int32_t type) const;
    bool IsHaveSocialBindAward() const { return false; }
    void OnSocialIdLogin();
    void BindFacebook();
    std::int32_t GetBindFacebookTimes() const { return userData_.SocialData.BindFacebookTimes; }
    void SetDefaultHeadInfo();
    void SetChargeState(bool isTrue);
    void SetRewardAdsState(bool isTrue);
    void SetTotalPaid(double price);
    float GetTotalPaid() const;
    void AddRewardAdsShowTime();
    void AddIntoShopTime() { SetUserDataDirtyBase(); }
    void AddFirstDayOnlineTime(std::int32_t seconds);
    void SetRecordFirstDayOnlineTime(std::int32_t seconds);
    void SetUserLoginDayData();
    void SetWheelTurnCount();
    void SetWheelOpenLast();
    void ResetWheelData(std::int32_t day, float totalPaid);
    // Runs the notification-gold and default-name checks on every adopted record.
    void AddRecordChecksAfterLoad();

    void SetPlayerServices(std::shared_ptr<PlayerServices> services) { services_ = std::move(services); }

    // ---- Wiring ----
    // What a new player starts with: by default the global, item and avatar tables.
    void SetDefaultsProvider(DefaultsProvider provider) { defaults_ = std::move(provider); }
    static NewPlayerDefaults DefaultsFromTables();
    static constexpr std::string_view kRegionalDefaultName = "玩家";
    void SetUploader(std::shared_ptr<ArchiveUploader> uploader) { uploader_ = std::move(uploader); }
    void AddAfterLoadStep(AfterLoadStep step) { afterLoad_.push_back(std::move(step)); }
    void SetServerNow(std::function<std::int64_t()> now) { serverNow_ = std::move(now); }

    // ---- Lives ----
    struct EnergyParameters {
        std::int32_t defaultMaxEnergy = 0;
        std::int32_t recoverCd = 0;  // seconds
    };
    // Takes the lives manager the game uses, reads the lives parameters (none given: the global
    // table, with the stored interval override on developer servers only) and registers the
    // hand-over as the first of the after-load steps.
    void InstallEnergy(EnergyDataManager& energy, std::optional<EnergyParameters> parameters = std::nullopt);
    EnergyDataManager* Energy() const { return energy_; }  // the installed one, none before
    static EnergyParameters EnergyParametersFromTables();
    // Item rows for the infinite items (none set: the item table).
    void SetItemCatalog(std::shared_ptr<const ItemCatalog> catalog) { itemCatalog_ = std::move(catalog); }
    void SetBattlePassActive(std::function<bool()> active) { battlePassActive_ = std::move(active); }
    // Message-bus sender: a name and its data as text ("" for none).
    using MessageSender = std::function<void(std::string_view, const std::string&)>;
    void SetMessageSender(MessageSender send) { sendMessage_ = std::move(send); }

    static constexpr std::int32_t kBattlePassMaxEnergy = 8;
    static constexpr std::string_view kInfiniteEnergyId = "InfiniteEnergy";
    std::int32_t GetEnergyCount() const;
    bool HasEnergy() const { return GetEnergyCount() > 0; }
    bool IsEnergyFull() const;
    std::int32_t MaxEnergy() const;
    void ChangeEnergy(std::int32_t change, std::int32_t type, bool broadcastMessage);
    void FillEnergy(std::int32_t type, bool broadcastMessage);
    void SetEnergyRecoverMax();
    std::int32_t EnergyRecoverCd() const { return energyRecoverCd_; }
    void SetEnergyRecoverCd(std::int32_t value) { energyRecoverCd_ = value; }
    std::int64_t GetInfiniteEnergyCountdown() const;
    bool IsDuringInfiniteEnergy() const;
    void AddInfiniteEnergyLeftTime(std::int64_t leftTime);
    void SetInfiniteEnergyLeftTime(std::int64_t leftTime);
    void StartInfiniteEnergy() { SetInfiniteEnergyLeftTime(_infiniteEnergyPeriod); }
    void StopInfiniteEnergy() { SetInfiniteEnergyLeftTime(0); }
    // A life a level of an earlier run staked ("BattleEnergyFlag") and never settled: the run was
    // killed or closed mid-level. Taken at the first record this run adopts; the flag is cleared
    // and written first, so a kill in between costs nothing rather than two lives.
    void TakeStaleBattleLife();
    static constexpr std::int32_t kReasonStaleBattleLife = 73;  // as a lost level
    bool RecordBattleEnergyCost();
    void DeleteBattleEnergyCostRecord();
    bool ExistConsumeEnergyRecord() const;
    Prop* GetProp(std::string_view itemId);
    void SetEnergyDataManagerData();

    // ---- Star advert gifts ----
    // The count of star adverts watched, which decides their gifts. It lives in the archive with
    // the gifts, so one save holds both; a count an older version kept in the settings is taken
    // (the larger wins) at the first load and dropped from the settings once the archive holds it.
    std::int32_t GetBattleAddStarAdsGiftIndex() const { return userData_.BattleAddStarAdsGiftIndex; }
    void SetBattleAddStarAdsGiftIndex(std::int32_t index);
    std::vector<EnergyToolInfiniteItem> GetInfiniteItems();

    // ---- Gem sweeper ----
    struct GemSweeperTables {
        std::vector<GemSweeperMapShape> maps;  // map ids 1 ... N in order
        std::map<std::int32_t, GemSize> gems;  // by gem type
    };
    struct GemSweeperEventConfig {
        std::int32_t first_hummer = 0;
        std::int32_t second_hummer = 0;
        std::vector<std::string> awards;  // the box award text of each map, in map order
    };
    static constexpr std::int32_t kGemSweeperType = EventId(EActivityType::GemSweeper);
    static constexpr std::int32_t kGemSweeperClaimReason = 55;
    using AwardGranter = std::function<void(const std::string& award, std::int32_t reason, bool broadcast)>;
    // None set: the map and gem tables; no event configuration; no award granter (a claim is refused).
    void SetGemSweeperTables(std::function<GemSweeperTables()> tables) { gemTables_ = std::move(tables); }
    void SetGemSweeperEventConfig(std::function<std::optional<GemSweeperEventConfig>()> config) {
        gemEventConfig_ = std::move(config);
    }
    void SetAwardGranter(AwardGranter granter) { awardGranter_ = std::move(granter); }
    void SetGemSweeperRandom(std::function<std::uint32_t()> random) { gemRandom_ = std::move(random); }

    UserActivityInfo_GemSweeper* GetGemSweeperActivityData() const;
    void SetGemSweeperActivityData(std::unique_ptr<UserActivityInfo_GemSweeper> info);
    void SetGemSweeperActivityDataDefault(std::int32_t cycling);
    std::vector<std::int32_t> RandGemPosList(std::int32_t mapId);
    void RecordGemSweeperFirstCycling();
    std::int32_t GetGemSweeperFirstCycling() const { return userData_.GemSweeperFirstCycling; }
    void AddGemSweeperActivityCount(std::int32_t hummerCount);
    void ClearGemSweeperActivityCount();
    CellPair GetGemSweeperGemPos(std::int32_t type) const;
    bool CheckGemSweeperTileBreak(std::int32_t mapId) const;
    bool CheckGemSweeperTileCanBreak(std::int32_t mapId, std::int32_t x, std::int32_t y) const;
    void BreakGemSweeperTile(std::int32_t mapId, std::int32_t x, std::int32_t y);
    std::int32_t GetGemSweeperResidueTile(std::int32_t mapId) const;
    bool CheckGemSweeperTileCanBreak(std::int32_t mapId) const;
    void BreakGemSweeperTile(std::int32_t mapId);
    void BreakGemSweeperTileWithoutHummer(std::int32_t mapId);
    std::int32_t GetGemSweeperResidueTile() const;
    bool CheckGemSweeperHummerFull() const;
    std::vector<std::int32_t> CheckGemSweeperUnlock(const std::vector<std::int32_t>& gemList) const;
    bool CheckGemSweeperUpgrade() const;
    void GemSweeperUpgrade();
    bool CheckGemSweeperClaim(std::int32_t index) const;
    bool ClaimGemSweeper(std::int32_t index);  // false when it cannot be claimed
    void RefreshGemPos(std::int32_t mapId);
    std::int32_t GetGemSweeperMapCount() const;  // rows of the map table
    // The gem types placed on that map, in the order of its GemPosList entry; none outside the table.
    std::vector<std::int32_t> GetGemSweeperMapGemTypes(std::int32_t mapId) const;

    // ---- Event records: medal and battle pass ----
    static constexpr std::int32_t kBattlePassFillReason = 72;
    UserActivityInfo_Medal* GetMedalActivityData(std::int32_t cycling);  // creates when missing
    UserActivityInfo_Medal* GetMedalActivityData() const;
    UserActivityInfo_Medal* GetMedalActivityDataIgnoreNull(std::int32_t cycling) const;
    void SetMedalActivityData(std::unique_ptr<UserActivityInfo_Medal> info);
    void SetMedalRank(std::int32_t rank);
    std::int32_t GetMedalRank() const;
    void SetMedalCount(std::int32_t count);
    void AddMedalCount(std::int32_t count);
    std::int32_t GetMedalCount() const;
    void ClaimMedalEnergyAward();
    bool IsClaimedMedalEnergyAward() const;
    void ClaimMedalFinalAward();
    bool IsClaimedMedalFinalAward() const;
    void SetMedalRoomId(const std::string& roomId);

    UserActivityInfo_BattlePass* GetBattlePassActivityData(std::int32_t cycling);  // creates when missing
    UserActivityInfo_BattlePass* GetBattlePassActivityData() const;
    UserActivityInfo_BattlePass* GetBattlePassActivityDataIgnoreNull(std::int32_t cycling) const;
    void SetBattlePassActivityData(std::unique_ptr<UserActivityInfo_BattlePass> info);
    void ClaimBattlePassFinalAward();
    bool GetClaimBattlePassFinalAwardState() const;
    void SetShowBattlePassBuyAwardAni(bool show);
    bool IsCanShowBattlePassBuyAwardAni() const;
    void AddBattlePassActivityCount(std::int32_t count);
    void SetBattlePassActivityCount(std::int32_t count);
    void BattlePassActivityCountClaimed();
    std::int32_t GetBattlePassActivityCurCount(std::int32_t cycling) const;
    void SetBattlePassActivityPassState(bool isPass);
    bool GetBattlePassActivityPassState() const;
    bool ClaimBattlePassProgressAward(std::int32_t level, bool isFree);
    void JoinBattlePassActivity();

    // ---- Event records: the other families ----
    // Without a record, setters, adders and claims do nothing and getters give their fallback.
    // Lists come back as copies: a caller changes them only through the operations that mark.
    void SetActivityServices(std::shared_ptr<ActivityServices> services) {
        activityServices_ = std::move(services);
    }

    UserActivityInfo_TeamCollection* GetTeamCollectionActivityData(std::int32_t cycling);  // creates
    UserActivityInfo_TeamCollection* GetTeamCollectionActivityData() const;
    UserActivityInfo_TeamCollection* GetTeamCollectionActivityDataIgnoreNull(std::int32_t cycling) const;
    void SetTeamCollectionActivityData(std::unique_ptr<UserActivityInfo_TeamCollection> info);
    void SetTeamCollectionActivityScore(std::int32_t score);
    void AddTeamCollectionActivityScore(std::int32_t score);
    std::int32_t GetTeamCollectionActivityScore() const;
    void SetTeamCollectBoxAwardProgress(std::int32_t value);  // once per box
    std::vector<std::int32_t> GetTeamCollectBoxAwardProgress() const;
    bool CheckTeamCollectBoxAwardProgressIsClaimed(std::int32_t value) const;
    void SetTeamCollectTeamID(const std::string& teamId);
    std::string GetTeamCollectTeamID() const;
    void SetTeamCollectIsCliamedFinalAwards(bool claimed);  // IsClaimedPersonalAward
    bool GetTeamCollectIsCliamedFinalAwards() const;
    void SetTeamCollectIsBlack(bool value);
    bool GetTeamCollectIsBlack() const;
    void SetTeamCollectIsCompleteOver(bool value);
    bool GetTeamCollectIsCompleteOver() const;
    void SetTeamCollectIsShowedTimeOverRedRot(bool value);
    bool GetTeamCollectIsShowedTimeOverRedRot() const;
    void SetTeamCollectionActivityLastTeamScore(std::int32_t score);
    std::int32_t GetTeamCollectionActivityLastTeamScore() const;

    UserActivityInfo_EndlessTreasure* GetEndlessTreasureActivityData(std::int32_t cycling);  // creates
    UserActivityInfo_EndlessTreasure* GetEndlessTreasureActivityData() const;
    UserActivityInfo_EndlessTreasure* GetEndlessTreasureActivityDataIgnoreNull(std::int32_t cycling) const;
    void SetEndlessTreasureActivityData(std::unique_ptr<UserActivityInfo_EndlessTreasure> info);
    void SetEndlessTreasureProgress(std::int32_t progress);
    void AddEndlessTreasureProgress(std::int32_t progress);
    std::int32_t GetEndlessTreasureProgress() const;
    void SetEndlessTreasureCurrentIapId(const std::string& iapId);

    // Collection events (types 38 and 39): the type is the last argument.
    UserActivityInfo_CollectionBase* GetCollectionActivityData(std::int32_t cycling, std::int32_t type);
    UserActivityInfo_CollectionBase* GetCollectionActivityData(std::int32_t type) const;
    void SetCollectionActivityData(std::unique_ptr<UserActivityInfo_CollectionBase> info);  // its event_id
    void SetCollectionCollectionCount(std::int32_t count, std::int32_t type);
    void AddCollectionCollectionCount(std::int32_t count, std::int32_t type);
    std::int32_t GetCollectionCollectionCount(std::int32_t type) const;
    void SetCollectionCollectionAdd(std::int32_t count, std::int32_t type);
    void AddCollectionCollectionAdd(std::int32_t count, std::int32_t type);
    std::int32_t GetCollectionCollectionAdd(std::int32_t type) const;

    UserActivityInfo_SpeedRace* GetSpeedRaceActivityData(std::int32_t cycling);  // creates
    UserActivityInfo_SpeedRace* GetSpeedRaceActivityData() const;
    void SetSpeedRaceActivityData(std::unique_ptr<UserActivityInfo_SpeedRace> info);  // its event_id
    void SetSpeedRaceScore(std::int32_t score);
    void AddSpeedRaceScore(std::int32_t score);
    std::int32_t GetSpeedRaceScore() const;
    void SetSpeedRaceRoomData(const Json& room);  // stored when it differs
    const Json* GetSpeedRaceRoomData() const;
    void SetSpeedRaceIsOpenedPage(bool value);
    bool GetSpeedRaceIsOpenedPage() const;
    void SetSpeedRaceSpeedRaceIsClaimedRoomAward(bool value);  // IsMarkLeaveRoom
    bool GetSpeedRaceSpeedRaceIsMarkLeaveRoom() const;
    void SetSpeedRaceSpeedRaceIsShowPageOnRoomEnd(bool value);
    bool GetSpeedRaceSpeedRaceIsShowPageOnRoomEnd() const;
    void SetSpeedRaceLastRank(std::int32_t rank);
    std::int32_t GetSpeedRaceLastRank() const;

    UserActivityInfo_AnHourPK* GetAnHourPKActivityData(std::int32_t cycling);  // creates
    UserActivityInfo_AnHourPK* GetAnHourPKActivityData() const;
    void SetAnHourPKActivityData(std::unique_ptr<UserActivityInfo_AnHourPK> info);  // its event_id
    void SetAnHourPKRank(std::int32_t rank);
    std::int32_t GetAnHourPKRank() const;
    void SetAnHourPKRoomData(const Json& room);
    const Json* GetAnHourPKRoomData() const;
    void SetAnHourPKScore(std::int32_t score);
    void AddAnHourPKScore(std::int32_t score);
    std::int32_t GetAnHourPKScore() const;
    void SetAnHourPKIsClaimedRoomAward(bool value);  // IsMarkLeaveRoom
    bool GetAnHourPKIsMarkLeaveRoom() const;
    void SetAnHourPKIsClaimedEneryAward(bool value);
    bool GetAnHourPKIsClaimedEneryAward() const;

    UserActivityInfo_EndlessMode* GetEndlessModeActivityData(std::int32_t cycling);  // creates
    UserActivityInfo_EndlessMode* GetEndlessModeActivityData() const;
    void SetEndlessModeActivityData(std::unique_ptr<UserActivityInfo_EndlessMode> info);  // its event_id
    void SetEndlessModeRank(std::int32_t rank);
    std::int32_t GetEndlessModeRank() const;
    void SetEndlessModeRoomData(const Json& room);
    const Json* GetEndlessModeRoomData() const;
    void SetEndlessModeScore(std::int32_t score);
    void AddEndlessModeScore(std::int32_t score);
    std::int32_t GetEndlessModeScore() const;
    void SetEndlessModeLv(std::int32_t lv);
    void AddEndlessModeLV(std::int32_t lv);
    std::int32_t GetEndlessModeLv() const;
    void SetEndlessModeIsClaimedRoomAward(bool value);  // IsMarkLeaveRoom
    bool GetEndlessModeIsMarkLeaveRoom() const;

    UserActivityInfo_EndlessAds* GetEndlessAdsActivityData(std::int32_t cycling);  // creates
    UserActivityInfo_EndlessAds* GetEndlessAdsActivityData() const;
    UserActivityInfo_EndlessAds* GetEndlessAdsActivityDataIgnoreNull(std::int32_t cycling) const;
    void SetEndlessAdsActivityData(std::unique_ptr<UserActivityInfo_EndlessAds> info);
    void SetEndlessAdsProgress(std::int32_t progress);
    void AddEndlessAdsProgress(std::int32_t progress);
    std::int32_t GetEndlessAdsProgress() const;
    void SetEndlessAdsDay(std::int32_t day);
    std::int32_t GetEndlessAdsDay() const;

    UserActivityInfo_DailyLimitPack* GetDailyLimitPackActivityData(std::int32_t cycling);  // creates
    UserActivityInfo_DailyLimitPack* GetDailyLimitPackActivityData() const;
    UserActivityInfo_DailyLimitPack* GetDailyLimitPackActivityDataIgnoreNull(std::int32_t cycling) const;
    void SetDailyLimitPackActivityData(std::unique_ptr<UserActivityInfo_DailyLimitPack> info);
    void AddDailyLimitPackPurchasedName(const std::string& name);  // once per name
    void SetDailyLimitPackProgress(const std::vector<std::string>& names);
    std::vector<std::string> GetDailyLimitPackProgress() const;
    void SetDailyLimitPackGetActivityTime(std::int64_t time);
    std::int64_t SetDailyLimitPackGetActivityTime() const;  // gives GetActivityTime

    static constexpr std::int32_t kBalloonDogJoinReason = 146;
    static constexpr std::int32_t kBalloonDogClaimReason = 147;
    UserActivityInfo_BalloonDog* GetBalloonDogActivityData(std::int32_t cycling);  // creates; cycle unused
    UserActivityInfo_BalloonDog* GetBalloonDogActivityData() const;
    void SetBalloonDogActivityData(std::unique_ptr<UserActivityInfo_BalloonDog> info);
    void SetBalloonDogActivtyProgress(std::int32_t progress);
    void AddBalloonDogActivtyProgress(std::int32_t progress);
    std::int32_t GetBalloonDogActivtyProgress() const;
    void SetBalloonDogActivtyLastOpenProgress(std::int32_t progress);
    std::int32_t GetBalloonDogActivtyLastOpenProgress() const;
    void SetBalloonDogActivtyLastOpenBalloonCount(std::int32_t count);
    std::int32_t GetBalloonDogActivtyLastOpenBalloonCount() const;
    void SetBalloonDogActivtyBalloonCount(std::int32_t count);
    void AddBalloonDogActivtyBalloonCount(std::int32_t count);
    std::int32_t GetBalloonDogActivtyBalloonCount() const;
    void SetBalloonDogActivityRank(std::int32_t rank);
    std::int32_t GetBalloonDogActivityRank() const;
    void SetBalloonDogActivityStage(std::int32_t stage);
    std::int32_t GetBalloonDogActivityStage() const;  // 1 without a record
    void SetBalloonDogActivityLastOpenStage(std::int32_t stage);
    std::int32_t GetBalloonDogActivityLastOpenStage() const;  // 1 without a record
    void SetBalloonDogActivityLevelChangeFlag(std::int32_t flag);
    std::int32_t GetBalloonDogActivityLevelChangeFlag() const;
    void SetBalloonDogActivityIsOpenPage(bool value);
    bool GetBalloonDogActivityIsOpenPage() const;
    void SetBalloonDogActivityIsViewRewards(bool value);
    bool GetBalloonDogActivityIsViewRewards() const;
    void SetBalloonDogActivityIsJoined(bool isJoin);
    bool GetBalloonDogActivityIsJoined() const;
    void SetBalloonDogActivityClaimAward(std::int32_t stage, bool isClaim);  // a stage the map holds
    void SetBalloonDogActivityClaimAllAward();  // marks every reached stage claimed; grants nothing
    const std::map<std::int32_t, bool>* GetBalloonDogActivityClaimAward() const;

    UserActivityInfo_NoviceParty* GetNovicePartyActivityData(std::int32_t cycling);  // creates
    UserActivityInfo_NoviceParty* GetNovicePartyActivityData() const;
    void SetNovicePartyActivityData(std::unique_ptr<UserActivityInfo_NoviceParty> info);
    void SetNovicePartyCoinCount(std::int32_t coin);
    void AddNovicePartyCoinCount(std::int32_t coin);
    std::int32_t GetNovicePartyCoinCount() const;
    void SetNovicePartyIsPurchased(bool value);
    bool GetNovicePartyIsPurchased() const;
    void SetNovicePartyIsAutoOpened(bool value);
    bool GetNovicePartyIsAutoOpened() const;
    void SetNovicePartyStartTime(std::int64_t time);
    std::int64_t GetNovicePartyStartTime() const;
    void SetNovicePartyEndTime(std::int64_t time);
    std::int64_t GetNovicePartyEndTime() const;
    void SetNovicePartyIsOpenedEndUI(bool value);
    bool GetNovicePartyIsOpenedEndUI() const;
    void SetNovicePartySpinCount(std::int32_t count);
    void AddNovicePartySpinCount(std::int32_t count);
    std::int32_t GetNovicePartySpinCount() const;

    // ---- Archive flags and team joins ----
    bool GetIsClaimedAntiAddictionGift() const { return userData_.IsClaimedAntiAddictionGift; }
    void SetClaimedAntiAddictionGift(bool isClaimed);
    void OpenNotificationPermission();
    void DoJoinTeamTimesCheck();  // after each team log-in: the server's count, when it has one
    void OnJoinTeamSuccess();

    // ---- The double-reward buff: a named countdown, kept by the countdown timers ----
    static constexpr std::string_view kInfiniteDoubleBuffTimer = "INFINITE_DOUBLEBUFF_RECOVERY_TIMER";
    // The countdowns the buff lives in; borrowed, and cleared (null) before they go.
    void SetCountdownTimer(CustomTimer* timer) { countdowns_ = timer; }
    CustomTimer* CountdownTimer() const { return countdowns_; }
    std::int64_t GetInfiniteDoubleBuffCountdown() const;
    bool IsDuringInfiniteDoubleBuff() const { return GetInfiniteDoubleBuffCountdown() > 0; }
    void SetInfiniteDoubleBuffLeftTime(std::int64_t leftTime);
    void AddInfiniteDoubleBuffLeftTime(std::int64_t leftTime);
    void DoInfiniteDoubleBuffCheck() { SetInfiniteDoubleBuffLeftTime(GetInfiniteDoubleBuffCountdown()); }

    // ---- State, for tests and the panels ----
    bool IsDirty() const { return _userDataDirtyAll; }
    bool IsSaving() const { return saving_; }
    std::uint64_t ChangeCount() const { return changeCount_; }
    std::uint64_t UploadedChangeCount() const { return uploadedChange_; }
    std::int64_t LastChangeTimeStamp() const { return _lastArchieveChangeTimeStamp; }
    std::int64_t LastUploadTimeStamp() const { return _lastArchieveUploadTimeStamp; }
    static constexpr double kSaveRetrySeconds = 1.0;
    static constexpr int kArchiveReadAttempts = 3;  // one a frame, before an error read is held

protected:
    void awake() override;
    void lateUpdate() override;  // the save step
    void onDestroy() override;   // writes a pending change

private:
    void SaveIfDirty();
    void AutoUpload();
    struct ArchiveWriter {
        std::mutex mutex;
        std::uint64_t written = 0;  // the sequence of the copy on disk
    };
    static ArchiveSave WriteCopy(ArchiveWriter& writer, const std::string& path, const UserData& copy,
                                 std::uint64_t sequence);
    void AfterSave(const ArchiveSave& save);
    void RemoveKilledSaves();  // temporaries of archive writes an earlier run did not finish
    void HoldArchive(EArchiveHold hold, const std::string& why);
    std::string MoveAside(const std::string& path);  // the new name; empty (and held) on failure
    std::optional<UserData> ParseOrMoveAside(const std::string& path, const ArchiveRead& read);
    void AdoptLoaded(std::optional<UserData> record, const ArchiveRead& main, bool startUp);
    NewPlayerDefaults Defaults() const;
    std::int64_t ServerNow() const;
    void UploadNow();

    UserData userData_;
    bool _userDataDirtyAll = false;
    std::int64_t _lastArchieveChangeTimeStamp = 0;
    std::int64_t _lastArchieveUploadTimeStamp = 0;
    std::uint64_t changeCount_ = 0;     // grows with every change mark
    std::uint64_t uploadedChange_ = 0;  // the count the server has acknowledged
    bool uploading_ = false;
    bool saving_ = false;
    double retryAt_ = -1.0;
    std::string archivePath_;  // taken at load: the path services may be gone at teardown
    EArchiveHold hold_ = EArchiveHold::None;
    int unreadSaves_ = 0;  // saves in a row that found the old archive unreadable
    std::shared_ptr<ArchiveWriter> writer_ = std::make_shared<ArchiveWriter>();
    std::uint64_t saveSequence_ = 0;
    std::shared_ptr<const UserData> inFlight_;  // the copy the running save writes
    std::uint64_t inFlightSequence_ = 0;
    DefaultsProvider defaults_;
    std::shared_ptr<ArchiveUploader> uploader_;
    std::vector<AfterLoadStep> afterLoad_;
    std::function<std::int64_t()> serverNow_;
    bool firstRecordSettled_ = false;
    bool starGiftIndexTaken_ = false;  // the settings' count, adopted; dropped there after a save
    void TakeSettingsStarGiftIndex();

    PlayerServices& Services() const;
    void SyncResurgence();
    void OnNewLevelPassed(std::int32_t newPassedLevelId, std::int32_t star);
    std::shared_ptr<PlayerServices> services_;
    std::int32_t NewChallengeLevel_ = 0;
    std::int32_t LastChallengeLevelId_ = -1;
    bool LastChallengeIsNew_ = false;
    bool NeedMoveHeadFlag_ = false;
    std::mt19937 cheatRng_{std::random_device{}()};
    // Lives
    std::optional<ItemRowView> FindItemRow(std::string_view id) const;
    void Send(std::string_view name, const std::string& data = {}) const {
        if (sendMessage_) sendMessage_(name, data);
    }
    void HandleOnEnergyRecoverStart(std::int64_t start);
    void HandleOnEnergyCountChanged(std::int32_t type, std::int32_t change, bool broadcastMessage);
    void HandleOnInfiniteItemStart(const EnergyToolInfiniteItem& item);
    void HandleOnInfiniteItemAdd(const EnergyToolInfiniteItem& item, std::int64_t addSeconds);
    void HandleOnInfiniteItemEnd(const EnergyToolInfiniteItem& item);
    EnergyDataManager* energy_ = nullptr;
    std::int32_t _defaultMaxEnergy = 0;
    std::int32_t energyRecoverCd_ = 0;
    std::int32_t _infiniteEnergyPeriod = 30;
    std::shared_ptr<const ItemCatalog> itemCatalog_;
    std::function<bool()> battlePassActive_;
    MessageSender sendMessage_;

    // Gem sweeper
    GemSweeperTables GemTables() const;
    bool GemMapValid(std::int32_t mapId) const;
    void DropMisshapenGemSweeper();  // on load: a record that does not fit the maps is refused
    bool GemFound(UserActivityInfo_GemSweeper& info, const GemSweeperTables& tables, std::size_t map,
                  std::size_t gem) const;
    void BreakAll(std::int32_t mapId, bool spend);
    std::function<GemSweeperTables()> gemTables_;
    std::function<std::optional<GemSweeperEventConfig>()> gemEventConfig_;
    AwardGranter awardGranter_;
    std::function<std::uint32_t()> gemRandom_;

    // Event records
    ActivityServices& ActivityHooks() const;
    std::shared_ptr<ActivityServices> activityServices_;
    CustomTimer* countdowns_ = nullptr;
};

}  // namespace m3

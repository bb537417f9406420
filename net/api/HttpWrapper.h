#pragma once

// HttpWrapper: the game's server client. It holds the address of every request id (from the
// router's reply), and its one send operation wraps a request record for the transport and turns
// whatever comes back into a reply record for the sender: the server's, or one made up with
// status 2147483647 when an attempt failed. On that core it logs the player in and settles which
// archive wins, uploads the archive, reports granted awards and asks the server's time.
//
// What a made-up reply means here: nothing about the server. It never changes the address map,
// the archive, the stored award ids, the awards offered or the clock.
//
// Main thread.

#include "data/ActivityServices.h"
#include "data/UserActivityInfo.h"
#include "data/UserData.h"
#include "net/api/ActivityDataConverter.h"
#include "net/api/ActivityHost.h"
#include "net/api/ActivityKinds.h"
#include "net/api/ActivityStates.h"
#include "net/api/Activity_AnHourPK.h"
#include "net/api/Activity_BalloonDog.h"
#include "net/api/Activity_BattleAddStarAds.h"
#include "net/api/Activity_BattleInGiftAds.h"
#include "net/api/Activity_BattlePass.h"
#include "net/api/Activity_CollectionBase.h"
#include "net/api/Activity_ContinueVictory.h"
#include "net/api/Activity_DailyLimitPack.h"
#include "net/api/Activity_EndlessAds.h"
#include "net/api/Activity_EndlessMode.h"
#include "net/api/Activity_EndlessTreasure.h"
#include "net/api/Activity_EnergyStoreAds.h"
#include "net/api/Activity_FreeGift.h"
#include "net/api/Activity_GemSweeper.h"
#include "net/api/Activity_InterstitialAds.h"
#include "net/api/Activity_Medal.h"
#include "net/api/Activity_NewVersion.h"
#include "net/api/Activity_NoobLimitPack.h"
#include "net/api/Activity_NoviceParty.h"
#include "net/api/Activity_PreBattleAds.h"
#include "net/api/Activity_RebornAds.h"
#include "net/api/Activity_RebornGift.h"
#include "net/api/Activity_ShopSorting.h"
#include "net/api/Activity_SpeedCompetition.h"
#include "net/api/Activity_Task.h"
#include "net/api/Activity_TeamCollection.h"
#include "net/api/Activity_WelcomeGift.h"
#include "net/api/Activity_Wheel.h"
#include "net/api/AdGateHost.h"
#include "net/api/EmailInfo.h"
#include "net/api/LocalNotificationScheduler.h"
#include "net/api/MyHttpClient.h"
#include "net/api/PayChannel.h"
#include "net/api/ProtoAccount.h"
#include "net/api/ProtoActivity.h"
#include "net/api/ProtoAdsAward.h"
#include "net/api/ProtoArchive.h"
#include "net/api/ProtoDailySign.h"
#include "net/api/ProtoLogin.h"
#include "net/api/ProtoReqBase.h"
#include "net/api/ProtoRoomEvents.h"
#include "net/api/ProtoShop.h"
#include "net/api/ProtoWheel.h"
#include "net/api/RankData.h"
#include "net/api/ServerClientServices.h"
#include "net/api/ServerFeatureSlots.h"
#include "net/api/ShopInfo.h"

#include "core/app/SingletonBehaviour.h"
#include "core/log/LogUtil.h"
#include "core/storage/ActivityType.h"
#include "core/util/CommonHelper.h"

#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/loop/Task.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace m3 {

struct Proto_GetRouterResp;
class CustomTimer;

// The log-in state every request that needs a log-in checks.
enum class ELoginState : std::uint8_t {
    None = 0,
    Loging = 1,
    ArchieveDeletedAndRelogin = 2,  // the server refused the account (status 500)
    ArchieveReplace = 3,
    ArchieveConflict = 4,
    LoginSuccess = 5,
    LoginFailed = 6,
};
const char* ToString(ELoginState state);

// How a request is sent (the transport's queue, spinner, failure page and must-deliver cache).
struct HttpSendFlags {
    bool enQueue = false;
    bool isShowLoading = false;
    bool isShowDefaultRequestFailedTips = false;
    std::function<void()> handleRequestFailedTipsConfirm;
    bool isCached = false;
};

// The reply type record of T, registered under T::kTypeName on first use.
template <class T>
const ResponseTypeInfo& ResponseTypeOf() {
    if constexpr (std::is_same_v<T, ProtoResponseBase>) {
        return ResponseTypes::Base();
    } else {
        static const ResponseTypeInfo& type = ResponseTypes::Add<T>(T::kTypeName);
        return type;
    }
}

class HttpWrapper : public SingletonBehaviour<HttpWrapper> {
public:
    HttpWrapper();
    ~HttpWrapper() override;
    static constexpr const char* PROTO_ID_ROUTER = "GetRouter";
    static constexpr const char* SPECIAL_OFFER = "special_offer";
    static constexpr const char* LIMITPACK_SHOP_TYPE = "special_offer";
    static constexpr double kLimitPackPaidThreshold = 0.99;
    // Stored award ids: those waiting to be reported, and the last ones granted (at most
    // kMaxGrantedAwardIds), so that an answer given again never offers an award twice.
    static constexpr std::string_view kAwardIdListKey = "AwardIdList";
    static constexpr std::string_view kGrantedAwardIdListKey = "GrantedAwardIdList";
    static constexpr std::size_t kMaxGrantedAwardIds = 512;
    static constexpr std::size_t kMaxSyncAwards = 500;  // records kept from one answer
    static constexpr std::size_t kMaxAwardIdBytes = 128;
    // Where a refused account's archives are kept, inside the persistent-data folder.
    static constexpr std::string_view kArchiveBackupFolder = "ArchiveBackups";
    static constexpr float kABReLoginDelaySeconds = 1.0F;
    static constexpr float kChangeSceneSeconds = 1.5F;

    // ---- Start-up ----
    // Before Init. Empty slots do nothing.
    void SetFeatureSlots(ServerFeatureSlots slots) { slots_ = std::move(slots); }
    // Where the server's time goes (the clock's SetServerTimestamp, whole seconds).
    void SetServerTimeSink(std::function<void(std::int64_t)> sink) { serverTime_ = std::move(sink); }
    // The folder a refused account's data is wiped from; empty: the game's persistent folder.
    void SetPersistentDataPath(std::string path) { persistentPath_ = std::move(path); }

    // Starts the client: InitPanels, the router address under "GetRouter", then the router
    // request. Router entries count only on the router's own host or one of extraHosts (https;
    // wss for "websocket"). A configured ServerCaFile becomes the CA the transport trusts. Both
    // borrowed for the component's life.
    void Init(MyHttpClient& client, ServerClientServices& services, std::string routerUrl,
              std::vector<std::string> extraHosts = {});
    void InitPanels();
    void InitLoginPanel() {}
    void InitEmailPanel();
    void InitDailySignPanel();
    void InitActivityPanel();     // the event list every 600 s, its save check every 5 s
    void InitUpdateUserPannel();  // the profile update 10 s after start, then every 120 s
    void InitShopSortingPanel();  // the built-in fallback ordering
    void InitShopLevelPanel();    // a resume asks the game switch again
    void InitMedalPanel() {}
    void InitTaskPanel() {}
    void InitCDKeyPanel() {}
    void InitShopPanel() {}

    // ---- Router ----
    void RequestRouter();
    // Replaces the map with these entries and "GetRouter"; an empty map is refused and the old
    // one stays.
    void SetProtoId2UrlDic(const std::map<std::string, std::string>& dic);
    std::optional<std::string> GetProtoUrl(std::string_view protoId) const;
    const std::map<std::string, std::string>& ProtoId2UrlDic() const { return protoId2UrlDic_; }
    // Whether a router entry's address may be used for this key.
    bool IsAllowedAddress(std::string_view key, std::string_view url) const;

    // ---- Sending ----
    using SendFlags = HttpSendFlags;
    // The flags a request goes with: its ProtoIds row's where the row fixes them, the sender's where
    // the row leaves them to it (or for an id outside the table).
    static SendFlags FlagsOfRow(std::string_view protoId, SendFlags asked);
    // T derives from ProtoResponseBase, names itself in T::kTypeName and reads itself with
    // from_json. resp runs once per delivered attempt; a null request sends nothing.
    template <class T>
    void HttpRequest(std::shared_ptr<ProtoReqBase> req, std::function<void(std::shared_ptr<T>)> resp,
                     SendFlags flags = {});
    void HttpRequest(std::shared_ptr<ProtoReqBase> req, SendFlags flags = {});
    void HttpRequest(const HttpClient::MsgPtr& msg);

    // ---- Plain GET downloads ----
    // The transport's GET with the spinner shown at once when asked; the task ends, and closes
    // the spinner, once the download has succeeded or failed. A null content is refused.
    plat::Task IDoGetRequest(std::string url, EGetResponseContentType contentType,
                             HttpClient::GetCallback success, HttpClient::GetCallback failed = nullptr,
                             ERequestRetryMode retryMode = ERequestRetryMode::Interval5,
                             bool showLoading = false);
    plat::Task IDoGetRequest(HttpClient::ContentPtr content, bool showLoading = false);
    // The transport's tasks of the same names; each ends with it.
    plat::Task IDoGetListRequest(std::vector<HttpClient::ContentPtr> list,
                                 std::function<void(std::uint64_t, std::uint64_t)> handleProgress = nullptr,
                                 std::function<void(int, int)> handlePercentage = nullptr,
                                 std::function<void()> onComplete = nullptr);
    plat::Task IGetFileSize(std::string url, std::function<void(std::uint64_t)> handleSize,
                            ERequestRetryMode retryMode = ERequestRetryMode::NotRetry,
                            std::int32_t retryTimes = 0);

    bool HasNetwork() const;
    void ClearQueue();
    void Logout();  // the queue, then the log-in state; the map and the timers stay

    // ---- Clock hooks ----
    void OnNewDayStart() {}
    void TriggerIntegralPoint();  // the clock's hourly call: the event list and the sign-in info

    // ---- Shop rules (HttpWrapperShop.cpp) ----
    // The unbought special offers of a player who has paid less than 0.99 in all; none when
    // there are none or the player has paid that much.
    std::optional<std::vector<ShopInfo>> GetLimitPack() const;
    bool IsBuyLimitPack() const { return GetLimitPack().has_value(); }
    static bool IsLimitPack(const ShopInfo& info);
    std::vector<ShopInfo> ShopInfos;
    const std::vector<std::string>& PurchasedShopList() const { return _purchasedShopList; }
    static constexpr std::string_view kShopLocalConfigResource = "ShopLocalConfig";
    static constexpr double kShopMaxLevelFirstSeconds = 3.0;
    static constexpr double kShopMaxLevelPeriodSeconds = 600.0;
    // Where the built-in fallback ordering is read from (by resource name); none: no fallback.
    void SetTextLoader(std::function<std::optional<std::string>(std::string_view)> loader) {
        textLoader_ = std::move(loader);
    }
    void SetShopSortingActivity(bool fromServer);
    const ActivityShopSortingConfig& GetActivityShopSortingConfig() const;
    void EnableShopMaxLevelCheck();
    void RequestShopMaxLevelInfo();
    void OnReceiveGetShopLevelInfoMsg(const Proto_ShopMaxLevelResp& resp);
    void HandleOnResume_ShopMaxLevel() { RequestShopMaxLevelInfo(); }
    bool IsUpdateShopMaxLevel() const { return _ShopMaxLevelResp.has_value(); }
    void SetPurchasedItemList(const std::vector<std::string>& list);
    void CheckUserState(std::int32_t tag);
    bool HasPurchased(const std::string& identifier) const;
    void AddItemToPurchasedShopList(const std::string& identifier);
    bool IsShopItemEnable() const { return !ShopInfos.empty(); }
    void RemoveShopItem(const std::string& identifier);
    std::optional<ShopInfo> GetCurrentLimitPack() const { return std::nullopt; }
    static bool IsVip(const ShopInfo& info) { return info.type == "vip"; }
    const ShopInfo* FindShopInfo(const std::string& identifier) const;
    // ---- Purchases (HttpWrapperPurchase.cpp) ----
    // Every completed purchase is checked by the server ("verify_purchase") before anything is
    // granted; the grant and its order id are saved together, and only then is the store told to
    // finish the transaction. An order already granted is finished without a grant.
    static constexpr std::int32_t kPatchRecordType = 59;  // late deliveries' award source
    static constexpr std::size_t kMaxWaitingCompletions = 64;
    // Borrowed; none: purchases fail with Unknown.
    void SetPayChannel(PayChannel* channel) { payChannel_ = channel; }
    PayChannel* GetPayChannel() const { return payChannel_; }
    // The catalogue made into store items; completions that waited for it go on.
    void SetShopInfos(std::vector<ShopInfo> infos);
    bool CheckPay(std::int32_t priceCents) const;
    using PaySuccess = std::function<void(const PayOrderResult&)>;
    using PayFailed = std::function<void(std::int32_t code)>;
    void StartPay(std::int32_t type, const ShopInfo& info, PaySuccess success, PayFailed failed,
                  bool isBroadcastMessage);
    void OnPaySuccess(const PayOrderResult& result, std::int32_t type, PaySuccess success,
                      bool isBroadcastMessage);
    void OnPayFailed(std::int32_t errorCode, const std::string& identifier, const PayFailed& failed);
    // A late delivery from the store (no caller waits for it).
    void OnLatePurchase(const PayOrderResult& result) {
        OnPaySuccess(result, kPatchRecordType, nullptr, false);
    }
    static bool IsProcessedOrder(const std::string& orderId);
    std::size_t WaitingCompletions() const { return waitingCompletions_.size(); }

    // ---- VIP (HttpWrapperVip.cpp) ----
    static constexpr std::int32_t kVipPurchaseRecordType = 57;
    static constexpr std::int32_t kVipAwardRecordType = 35;
    static constexpr std::string_view kVipAwardDayKey = "VipAwardClaimedDay";
    static constexpr std::string_view kVipSubscriptionKey = "VipSubscriptionOrderId";
    bool IsVipEnable() const { return false; }  // not offered
    bool IsVipSystemUnlock() const { return false; }
    bool IsVip() const;
    // Today's award was claimed: the server record's flag, else a claim stored on this server day.
    bool IsClaimedVipAward() const;
    bool CanClaimedVipAward() const { return IsVip() && !IsClaimedVipAward(); }
    std::optional<ShopInfo> GetVipShopInfo() const;
    std::string GetVIPPrice() const;
    void BuyVip(PaySuccess success);
    void RequestCliameVipAward(std::function<void(const std::string&)> onComplete);
    void RequestVipInfo() {}
    std::string VipSubscriptionOrderId() const;
    std::optional<Proto_GetSubscriptionResp> VIPInfo;  // never filled here

    ActivityShopSortingConfig LocalActivityShopSortingConfig;  // the built-in fallback
    std::shared_ptr<Activity_ShopSorting> ShopSortingInfo;

    // ---- Log-in ----
    using LoginCallback = std::function<void(std::shared_ptr<Proto_LoginResp>)>;
    // Sends the log-in, queued; resp runs after an accepted reply, after a refusal (any status
    // but 0 and 500, which sets LoginFailed) and after a failure the queue gives up on.
    // socialCredential: the proof of a binding just made, sent with this log-in only.
    void RequestLogin(LoginCallback resp = nullptr, bool showLoading = false,
                      std::optional<std::string> socialCredential = std::nullopt);
    void OnReceiveLoginResp(const Proto_LoginResp& resp);
    void OnLoginSuccess(const Proto_LoginResp& resp);
    void SetLoginState(ELoginState state);
    ELoginState LoginState() const { return loginState_; }
    bool IsLogin() const { return loginState_ == ELoginState::LoginSuccess; }
    const std::string& ServerUserId() const { return serverUserId_; }
    void SetServerUserId(std::string id) { serverUserId_ = std::move(id); }
    std::int64_t UserCreateTime() const { return userCreateTime_; }
    void SetUserCreateTime(std::int64_t time) { userCreateTime_ = time; }
    bool ReLoginWithAB() const { return reLoginWithAB_; }
    // The conflict page's report of the player's choice; onComplete after the upload that follows.
    void RequestResolveConflict(const std::string& userId, std::function<void()> onComplete = nullptr);
    // The choice alone, unqueued with the spinner and the failure page; `answered` runs with every
    // answer. Until one is accepted, no archive is uploaded in the conflict state; after it, only an
    // archive naming the player of the token (the one the server acts for) is.
    using ResolveCallback = std::function<void(std::shared_ptr<Proto_ResolveConflictResp>)>;
    void SendConflictChoice(const std::string& userId, ResolveCallback answered);
    bool ConflictChosen() const { return conflictChosen_; }
    void DoFirstBindSocialCheck(const Proto_LoginResp& /*resp*/) {}

    // ---- Archive upload, award sync, server time ----
    using UploadCallback = std::function<void(std::shared_ptr<Proto_UploadArchiveResp>)>;
    bool RequestUploadArchiveRealTime(UploadCallback resp = nullptr, bool enqueue = false,
                                      bool showLoading = false, bool showTipws = false);
    // False (and no callback) when the player id is empty or no player data exists, and in the
    // conflict state until the player's choice is accepted (then only for the token's player).
    bool RequestUploadArchive(const std::string& archive, UploadCallback resp = nullptr, bool enqueue = false,
                              bool showLoading = false, bool showTipws = false);
    // The conflict page's upload of the chosen archive, unqueued with the spinner and the failure
    // page, its header naming `userId`; in the conflict state only once the choice is accepted and
    // only for the token's player. False (and no callback) when refused.
    bool RequestUploadChosenArchive(const std::string& userId, const std::string& archive,
                                    UploadCallback resp);
    // Stores a granted award's id, then reports the stored ones.
    void RequestAwardSync(const std::string& id);
    void DoRequestAwardSync();
    void EnableCommonCheck();  // the server time at once, then every 600 s
    void RequestServerTime();
    // The awards of the last answered sync the client has not received yet.
    std::vector<AwardSyncRespData> NotGetSyncAwards;
    // Whether an award payback id has been granted already (an answer given again grants nothing).
    static bool IsGrantedAwardId(std::string_view id);

    // ---- Mail and announcements ----
    // Fills the feature slots this client answers itself (mail, sign-in, profile) where empty.
    void FillServiceSlots();
    void EnableEmailCheck();  // the mailbox 3 s from now, then every 60 s
    void RequestGetEmail();
    static std::string GetLanguageStr();  // "zh_cn" or "en"
    // A refused or made-up reply keeps the last mailbox and announcement lists.
    void OnGetEmailResp(const std::shared_ptr<Proto_GetEmailResp>& proto);
    using OpenEmailCallback = std::function<void(std::shared_ptr<Proto_OpenemailResp>)>;
    void RequestOpenEmail(const std::vector<OpenEmailInfo>& ls, OpenEmailCallback resp = nullptr,
                          bool isAwardWindow = true);
    void OpenAnnounceEmail(const AnnounceInfo* info);
    void AddClientAwardEmail(const ClientAwardEmail& data);
    void RemoveClientAwardEmail(const ClientAwardEmail& data);
    void SaveClientAwardEmail();
    // Whether an announcement link may be kept: https on the router's or a configured host, or
    // the game's own link scheme (its package name).
    bool IsAllowedJumpUrl(std::string_view url) const;
    bool GetIsPopupedAnnounceEmail() const { return IsPopupedAnnounceEmail; }
    void SetIsPopupedAnnounceEmail(bool popuped) { IsPopupedAnnounceEmail = popuped; }
    std::shared_ptr<Proto_GetEmailResp> EmailData;  // the mailbox the pages show; none before a fetch
    std::vector<AnnounceInfo> OpendAnnouceEmailList;
    std::vector<AnnounceInfo> TodayPopupedAnnouceEmailList;
    std::vector<ClientAwardEmail> ClientAwardEmails;
    bool IsPopupedAnnounceEmail = false;

    // ---- Level ranks ----
    void RequestGetGlobalRank();
    void RequestGetFacebookFriendRank();
    void RequestGetFriendRank(const std::string& socialType, const std::vector<std::string>& friends);
    // A refused or made-up reply keeps the lists it would fill.
    void OnGetGlobalRankResp(const RankListData& reply);
    void OnGetFriendRankResp(const RankListData& reply);
    void RefreshMyRank(ERankType rankType);
    std::optional<std::vector<RankData>>* GetRankDatas(ERankType rankType);
    void EnableGlobalRankCheck() {}
    void RefreshRankOnLevelInfoChanged();
    void RefreshRankOnLevelInfoChanged(ERankType rankType);
    std::optional<std::vector<RankData>> RankLevelListData;  // none until a reply fills it
    std::optional<std::vector<RankData>> RankStarListData;
    std::optional<std::vector<RankData>> RankTeamListData;
    std::optional<std::vector<RankData>> RankFriendListData;

    // ---- Daily sign-in ----
    void RequestDailySignInfo();
    void OnReceiveDailySignInfoMsg(const Proto_GetDailySignResp& resp);
    void RequestDailySignAward(std::int64_t timeStamp, std::int32_t continueDay);
    void OnReceiveDailySignAwardMsg(const Proto_GetDailySignAwardResp& resp);
    void DoLastDailySignAwardCheck();
    void TestSignin(std::int32_t dayIndex);
    const std::vector<Awards>& DailySignAwards() const { return _dailySignAwards; }
    // The server's accepted claim of this run; none before one (or after a refusal only).
    const std::optional<DailySignClaim>& DailySignClaimOfThisRun() const { return _dailySignClaim; }

    // ---- Advert wheel ----
    // One spin drawn by the server; answered once per delivered attempt (a made-up status when the
    // request failed or the player is not logged in).
    void RequestWheelSpin(std::function<void(const Proto_GetWheelAwardResp&)> answered);

    // ---- Gift codes, profile, phone log-in ----
    // The code is trimmed; one longer than kMaxCDKeyBytes is not sent. Neither it, the phone
    // number nor the verification code ever reaches a log.
    void RequestExchangeCDKey(const std::string& key, std::function<void()> onSuccess = nullptr);
    void OnReceiveExchangeCDKeyCallback(const Proto_ExchangeCDKeyResp& resp, std::function<void()> onSuccess);
    void RequestUpdateUserInfo();
    void OnUserInfoChanged() { RequestUpdateUserInfo(); }
    void RequestPhoneNumberVerifyCode(const std::string& number, std::function<void()> onSuccess,
                                      std::function<void(std::int32_t)> onError);
    // onSuccess gets the account id the server returned and the number's credential.
    void RequestPhoneNumberLogin(const std::string& number, const std::string& code,
                                 std::function<void(std::string id, std::string credential)> onSuccess,
                                 std::function<void(std::int32_t)> onError);

    // ---- Live events: the list (HttpWrapperActivity.cpp) ----
    // Each kind of ActivityKinds with a module is dispatched, asked for its list entry and told of
    // levels through it; a kind without one is left out. The wrapper's own events (win streak,
    // collection, battle pass, new version) and the host's offer and advert events hold theirs from
    // the start; the others are registered by their Use...Modules calls.
    void RegisterActivityModule(std::int32_t kind, std::unique_ptr<IActivityModule> module);
    void RegisterActivityModule(EActivityType kind, std::unique_ptr<IActivityModule> module) {
        RegisterActivityModule(static_cast<std::int32_t>(kind), std::move(module));
    }
    IActivityModule* FindActivityModule(std::int32_t kind) const;
    // The tips' states and the team weekday of the events that land later; an empty slot
    // answers none.
    struct ActivitySlots {
        // The held team-collection event's opening weekday (0 Sunday); none without one.
        std::function<std::optional<std::int32_t>()> TeamCollectionOpenWeekday;
        std::function<bool()> IsCanUploadMedalActivityData, IsCanUploadTeamCollectionActivityData,
            AnHourPKIsCanUpdateSocre, IsEndlessModeActivityCanAddScore, IsInGemSweeperActivityPlaying;
    };
    static constexpr double kActivityListPeriodSeconds = 600.0;
    static constexpr double kActivitySaveCheckSeconds = 5.0;
    static constexpr std::int32_t ENDLESSMODE_LEVEL_RANGE = 100;
    // Before Init; all borrowed for the component's life. None: nothing is asked or scheduled.
    void SetActivitySlots(ActivitySlots slots) { activitySlots_ = std::move(slots); }
    ActivitySlots& GetActivitySlots() { return activitySlots_; }
    const ActivitySlots& GetActivitySlots() const { return activitySlots_; }
    void SetActivityHost(ActivityHost* host) { activityHost_ = host; }
    void SetNotificationScheduler(LocalNotificationScheduler* scheduler) { notifications_ = scheduler; }
    void SetCountdowns(CustomTimer* countdowns) { countdowns_ = countdowns; }
    void SetActivityServices(std::shared_ptr<ActivityServices> services) {
        activityServices_ = std::move(services);
    }
    void SetItemCatalog(std::shared_ptr<const ItemCatalog> items) { itemCatalog_ = std::move(items); }
    // The server time the events run on, in seconds; none set: the server-time service's.
    void SetActivityClock(std::function<std::int64_t()> now) { activityClock_ = std::move(now); }

    void RequestActivityList();  // refused in the battle, before log-in and with the switch off
    std::shared_ptr<Proto_ActivityListReq> MakeActivityListReq() const;
    void OnReceiveActivityList(const Proto_ActivityListResp& resp);
    void LoadActivityList(ActivityInfoList list, bool fromServer);
    void LoadActivity(bool fromServer);  // the fixed order of the event modules
    // The names of the dispatch's calls, in order (the last is the player data's).
    static std::vector<std::string_view> ActivityDispatchOrder();
    void SetActivityDirty() { _isActivityDirty = true; }
    bool IsActivityDirty() const { return _isActivityDirty; }
    void DoSaveActivityListCheck();
    void SaveActivity();
    void LoadActivityFromCache();
    std::int64_t GetCurrentTime() const;
    std::int64_t GetActivityLeftTime(const ActivityInfo& info) const;
    std::int64_t GetActivityTime(const std::string& activityFlag, std::int64_t time, bool fromServer) const;
    void SetActivityTimer(const std::string& flag, std::int64_t leftTime, std::function<void()> onComplete,
                          std::function<void(std::int64_t)> onTimeChanged = nullptr);
    void HandleOnResume();
    // The first element of the event, as its record class; none when missing, of another class
    // or invalid (logged): only the first element of an event counts.
    template <class R>
    std::shared_ptr<R> FindActivity(std::int32_t eventId) const {
        return std::dynamic_pointer_cast<R>(FirstActivity(eventId));
    }
    std::shared_ptr<ActivityInfo> FirstActivity(std::int32_t eventId) const;
    ActivityHost& ActivityHostOrNone() const;  // the host, or one that does nothing
    ActivityInfoList ActivityList;

    // Level hooks, called by the battle: counts when the level is the highest unlocked one or
    // an endless-mode level (at victory: it had no stars before, or endless mode); add is the
    // level's item count (1, 3 or 5 by difficulty, 1 in endless mode).
    void OnActivityLevelStart(bool counts, std::int32_t add);
    void OnActivityMissionComplete(std::int32_t count, CollectionItemType itemType);
    void OnActivityVictory(bool counts, std::int32_t add);
    void OnActivityLevelGivenUp();  // given up, lost, or the city found the flag still set
    // The level record's hooks (the player data's services): each ends in the rank refresh.
    void OnNewLevelPassed();
    void OnOldLevelInfoChanged(std::int32_t levelId, std::int32_t star, std::int32_t score);

    // ---- Advert records (HttpWrapperAdsData.cpp) ----
    // Holds the advert records of the installed list by event id: a later entry replaces an
    // earlier one, an entry that does not read as its record is held as none, and an id the list
    // lacks keeps its earlier record.
    void SetAdsData();
    std::shared_ptr<Activity_FreeGift> FreeGiftAds;
    std::shared_ptr<Activity_RebornAds> RebornAds;
    std::shared_ptr<Activity_PreBattleAds> PreBattleAds;
    std::shared_ptr<Activity_BattleAddStarAds> BattleAddStarAds;
    std::shared_ptr<Activity_BattleInGiftAds> BattleInGiftAds;
    std::shared_ptr<Activity_InterstitialAds> InterstitialAds;
    std::shared_ptr<Activity_EnergyStoreAds> EnergyStoreAds;
    std::shared_ptr<Activity_Wheel> WheelAds;

    // ---- Advert placement gates (HttpWrapperAdGates.cpp) ----
    // Each answers whether a page may offer its advert now; none plays one. Refusals are logged.
    void SetAdGateHost(AdGateHost* host) { adGateHost_ = host; }  // borrowed; null: none
    AdGateHost& AdGateHostOrNone() const;
    void SeedAdvertDraws(std::uint64_t seed) { advertDraws_.setSeed(seed); }
    bool IsFreeGiftAdsEnable() const;
    bool IsCanShowWheel();
    const SpinConfig* GetCurrentTurnSpineItems() const;
    bool IsShowPreLevelAds(std::int32_t level);
    const ActivityDetailInfo* GetPreAdsInfo() const;
    std::optional<std::string> GetPreAdsAward();
    bool IsShowInterstitialAds(std::int32_t ads);
    const ActivityDetailInfo* GetInterstitialAdsDetail(std::int32_t level) const;
    bool IsHaveInterstitialAds() const;
    bool IsShowRebornAds(std::int32_t level);
    const ActivityDetailInfo* GetRebornAdsInfo(std::int32_t level) const;
    bool IsShowEnergyStoreAds(std::int32_t ads) const;
    bool IsShowBattleAddStarAds(std::int32_t level, std::int32_t star) const;
    const ActivityDetailInfo* GetBattleAddStarAdsInfo(std::int32_t level) const;
    std::string GetBattleAddStarAdsAward(std::int32_t level);
    bool IsShowBattleInGiftAds(std::int32_t level, std::int32_t step);
    const ActivityDetailInfo* GetBattleInGiftAdsInfo(std::int32_t level) const;
    std::string GetBattleInGiftAdsAward();
    // The in-level gift's pick for a draw c in [0, 99] over weights adding up to 100.
    static std::string PickInGiftAward(const std::vector<BattleInGiftAdsWeight>& weights, int c);
    void LoadRewardVedio();
    // The free gift's award after a watched advert ("get_gold", "get_energy"), drawn and counted by
    // the server; onComplete gets the granted award text. A refusal or an answer already paid (its
    // award id granted before) changes nothing and calls nothing (HttpWrapperAdsAward.cpp).
    void RequestAdsAwardGet(const std::string& action, std::function<void(const std::string&)> onComplete);

    // ---- The endless offer and the advert ladder (HttpWrapperEndlessLadders.cpp) ----
    // Both ladders' state, shared: None 1, Countdown 2, TimeOver 3, CompleteOver 4.
    enum class ELadderState : std::int32_t { None = 1, Countdown = 2, TimeOver = 3, CompleteOver = 4 };
    static constexpr const char* kEndlessTreasureCountdown = "ENDLESSTREASURE_END_COUNTDOWN";
    static constexpr const char* kEndlessAdsCountdown = "ENDLESSADS_END_COUNTDOWN";
    std::shared_ptr<Activity_EndlessTreasure> EndlessTreasureActivityInfo;
    std::shared_ptr<Activity_EndlessAds> EndlessAdsActivityInfo;
    void SetEndlessTreasureActivity(bool fromServer);
    void CheckEndlessTreasureActivityCache(const std::shared_ptr<Activity_EndlessTreasure>& activity);
    void ClearEndlessTreasureActivityLocalData(bool isClear);
    void OnEndlessTreasureActivityTimeEnd();
    ELadderState GetEndlessTreasureActivityTimeState() const;
    const ShopInfo* GetEndlessTreasureShopInfoByIapName(const std::string& iapName) const;
    void CheckEndlessTreasureItemByPurchasPatche(const std::string& productId);
    void SetEndlessAdsActivity(bool fromServer);
    void CheckEndlessAdsActivityCache(const std::shared_ptr<Activity_EndlessAds>& activity);
    void ClearEndlessAdsActivityLocalData(bool isClear);
    void EndlessAdsCheckNextDay();
    std::int64_t GetTodayRemainTime() const;  // to 16:00 UTC; zero or less after it
    void OnEndlessAdsActivityTimeEnd();
    ELadderState GetEndlessAdsActivityTimeState() const;
    const ShopInfo* GetEndlessAdsShopInfoByIap(const std::string& iap) const;

    // ---- Limited packs (HttpWrapperLimitPacks.cpp) ----
    static constexpr const char* REBORN_TYPE_1 = "activity_4_1";
    static constexpr const char* REBORN_TYPE_2 = "activity_4_2";
    static constexpr const char* NOOB_LIMIT_PACK_TYPE = "activity_3";
    static constexpr const char* kNoobLimitPackCountdown = "NOOB_LIMIT_PACK_FLAG";
    static constexpr const char* kDailyLimitPackCountdown = "DAILY_LIMIT_PACK_FLAG";
    static constexpr const char* kWelcomeGiftCountdown = "WELCOME_GIFT_FLAG";
    void SetRebornActivity(bool fromServer);
    void ClearRebornActivityInfo();
    bool IsRebornActivityEnable() const;
    std::optional<ShopInfo> GetRebornShopInfo() const;
    static bool IsRebornShopInfo(const ShopInfo* info);
    std::string GetRebornDiscountStr() const;
    void OnRebornPurchased();
    void SetNoobLimitPackActivity(bool fromServer);
    void ClearNoobLimitPackActivityInfo(bool removeTimer);
    void OnNoobLimitPackActivityTimeOver();
    bool IsNoobLimitPackEnable() const;
    std::optional<ShopInfo> GetNoobLimitPackShopInfo() const;
    bool IsNoobLimitPackShopInfo(const ShopInfo& info) const;
    std::string GetNoobLimitPackDiscountStr() const;
    void OnNoobLimitPackPurchased();
    void SetDailyLimitPackActivity(bool fromServer);
    void CheckDailyLimitPackActivityCache(const std::shared_ptr<Activity_DailyLimitPack>& activity);
    void ClearDailyLimitPackActivityLocalData(bool isClear);
    void ClearDailyLimitPackActivityInfo(bool removeTimer);
    void OnDailyLimitPackActivityTimeOver();
    bool IsDailyLimitPackEnable() const;
    std::vector<DailyLimitPackConfigItem> GetDailyLimitPackConfigItems() const;
    std::optional<DailyLimitPackConfigItem> GetDailyLimitPackConfigItemByName(const std::string& name) const;
    std::int32_t GetDailyLimitPackConfigItemLevelByName(const std::string& name) const;
    std::vector<ShopInfo> GetDailyLimitPackShopInfos() const;
    std::optional<ShopInfo> GetDailyLimitPackShopInfo(const std::string& name) const;
    bool IsDailyLimitPackShopInfo(const ShopInfo& info) const;
    static std::string GetDailyLimitPackDiscountStr(float discount);
    void OnDailyLimitPackPurchased(const std::string& name);
    void SetWelcomeGiftActivity(bool fromServer);
    void ClearWelcomeGiftActivityInfo(bool removeTimer);
    void OnWelcomeGiftActivityTimeOver();
    bool IsWelcomeGiftEnable() const;
    std::optional<ShopInfo> GetWelcomeGiftShopInfo() const;
    bool IsWelcomeGiftShopInfo(const ShopInfo* info) const;
    std::string GetWelcomeGiftDiscountStr() const;
    std::string GetWelcomeGiftOldPrice() const;
    void OnWelcomeGiftPurchased(const std::string& name);
    // The discount as shown: tenths of the price paid in Chinese (20 off: "8"), else the whole
    // percentage off.
    static std::string FormatDiscount(float discount);
    std::shared_ptr<Activity_RebornGift> RebornActivityInfo;
    std::shared_ptr<Activity_NoobLimitPack> NoobLimitPack;
    std::shared_ptr<Activity_DailyLimitPack> DailyLimitPack;
    std::shared_ptr<Activity_WelcomeGift> WelcomeGift;

    // ---- Battle pass (HttpWrapperBattlePass.cpp) ----
    static constexpr const char* BATTLEPASS_SHOP_TYPE = "pass";
    static constexpr const char* kBattlePassCountdown = "BATTLEPASS_END_COUNTDOWN";
    void SetBattlePassActivity(bool fromServer);
    void CheckBattlePassActivityCache(const std::shared_ptr<Activity_BattlePass>& activity);
    void ClearBattlePassActivityLocalData(bool isClear);
    void InitBattlePassAwardConfig_Client(const ActivityBattlePassAwardConfig& config);
    EBattlePassActivityTimeState GetBattlePassActivityTimeState() const;
    bool IsInBattlePassActivityPlaying() const;
    void CheckBattlePassAcitvityIntoBattle(std::int32_t add, bool isCanAddScore);
    void CheckBattlePassAcitvityWinBattle();
    BattlePassAwardClaimDataAniItem GetLevelDataByCount(std::int32_t curCount) const;
    std::vector<BattlePassAwardClaimDataAniItem> GetBattlePassAwardDataAniItems(std::int32_t start,
                                                                                std::int32_t end) const;
    std::optional<ActivityBattlePassAwardConfigData> CheckPassLevelHaveAwardCanClaim() const;
    std::vector<std::int32_t> GetCanClaimAwardByUserInfoAndType(const UserActivityInfo_BattlePass& info,
                                                                bool isFree, bool isCur) const;
    BattlePassFinalAwardTotal GetBattlePassFinalAwardTotal(bool isCur) const;
    std::int32_t GetBattlePassFinalAwardTotalCount(bool isCur) const;
    bool ClaimBattlePassProgressAward(std::int32_t level, bool isFree);
    void ClaimBattlePassFinalAward();
    void CheckBattlePassEndRecord();
    void AddBattlePassActivityCountByDouble(std::int32_t add);
    bool IsBattlePassActivate() const;
    std::optional<ShopInfo> GetBattlePassShopInfo() const;
    static bool IsBattlePassProduction(const ShopInfo& info) { return info.type == BATTLEPASS_SHOP_TYPE; }
    bool IsBattlePassProduction(std::string_view identifier) const;
    bool IsCanBuyBattlePassInShop() const;
    void OnBattlePassPurchased();
    void UpLoadBattlePassData();
    void ReqBattlePassState();
    void OnBattlePassActivityTimeEnd();
    std::shared_ptr<BattlePassActivityUserData> GetBattlePassActivityListReqData() const;
    std::shared_ptr<Activity_BattlePass> BattlePassActivityInfo;
    ActivityBattlePassAwardConfig BattlePassAward_Client;
    std::int32_t BattlePassActivityNeedScroe = 0;
    bool IsNeedShowBattlePassUnlockAni = false;
    bool IsCloseBattlePassPageAddScoreAni = false;
    // Developer panel.
    void ChangeBattlePassAddCount(std::int32_t count) { _testBattlePassAddCount = std::clamp(count, 0, 10); }
    std::int32_t TestBattlePassAddCount() const { return _testBattlePassAddCount; }

    // ---- Collection events (HttpWrapperCollection.cpp) ----
    static constexpr const char* kCollectionCountdown = "COLLECTION_END_COUNTDOWN";
    void SetCollectionActivity(bool fromServer);
    void CheckCollectionActivityCache(const std::shared_ptr<Activity_CollectionBase>& activity);
    void ClearCollectionActivityLocalData();
    void InitCollectionAwardConfig_Client(const ActivityCollectionAwardConfig& config, std::int32_t cycling,
                                          std::int32_t type);
    ECollectionActivityTimeState GetCollectionActivityTimeState() const;
    bool IsInCollectionActivityPlaying() const;
    bool IsCanAddCollectionCountInBattle(std::int32_t cycling) const;
    CollectionItemType GetCollectionItemType() const;
    bool IsShowCollectionInCity() const;
    void CheckCollectionAcitvityIntoBattle(bool isCanAddScore);
    void AddCollectionItemCount(std::int32_t count, CollectionItemType collectionType);
    std::int32_t GetCollectionActivityCollectionCount() const;
    std::int32_t GetCollectionActivityCollectionAdd() const;
    bool IsClaimAllCollectionAward() const;
    std::int32_t GetCollectionActivityAwardLvByCount(std::int32_t count) const;
    std::vector<std::int32_t> GetCollectionProgressByLvAndCount(std::int32_t lv, std::int32_t count) const;
    std::vector<CollectionAwardClaimDataAniItem> GetCollectionAwardClaimDataAniItems(std::int32_t start,
                                                                                     std::int32_t end) const;
    std::optional<ActivityCollectionAwardConfigData> GetCollectionAwardClaimIsCompleteByAddCount(
        std::int32_t addCount, std::int32_t cycling, CollectionItemType collectionType) const;
    void OnCollectionActivityTimeEnd() {}
    // Whether the level being played is the highest unlocked one or an endless-mode level.
    void SetPlayingLevelCounts(bool counts) { playingLevelCounts_ = counts; }
    std::shared_ptr<Activity_CollectionBase> CollectionActivityInfo;
    ActivityCollectionAwardConfig CollectionTargets_Client;
    bool IsShowedCollectOpenPage = false;
    void ChangeCollectionAddCount(std::int32_t count) { _testCollectionAddCount = count; }

    // ---- Win streak, new version, holiday gift (HttpWrapperSmallEvents.cpp) ----
    static constexpr const char* kContinuousVictoryCountdown = "CONTINUOUS_VICTORY_FLAG";
    void SetContinuousVictoryActivity(bool fromServer);
    void ClearContinuousVictoryInfo();
    void DeleteContinuousVictoryMemoryData();
    bool IsContinuousVictoryActivityEnable() const;
    bool IsJoinedContinuousVictoryActivity() const;
    bool ExistContinuousVictoryAwardProp() const;
    std::optional<std::vector<std::string>> GetContinuousVictoryAwardProp() const;
    std::shared_ptr<Activity_ContinueVictory> ContinuousVictoryActivity;
    bool HasAutoShownContinuousVictoryWindow = false;
    void SetNewVersionActivity(bool fromServer);
    std::shared_ptr<Activity_NewVersion> GetNewVersionActivity() const { return NewVersionInfo; }
    bool IsHaveNewVersion() const;
    std::shared_ptr<Activity_NewVersion> NewVersionInfo;
    bool IsShowedUpdateVersionPage = false;

    // ---- Balloon dog (HttpWrapperBalloonDog.cpp) ----
    static constexpr const char* kBalloonDogCountdown = "BALLOONDOG_END_COUNTDOWN";
    void SetBalloonDogActivity(bool fromServer);
    void CheckBalloonDogActivityCache(const std::shared_ptr<Activity_BalloonDog>& activity);
    void ClearBalloonDogActivityLocalData(bool isClear);
    EBalloonDogActivityTimeState GetBalloonDogActivityTimeState() const;
    bool IsBalloonDogJoinOrCanClaim() const;
    std::int32_t GetBalloonDogNextStage(std::int32_t stage) const;
    std::int32_t GetBalloonDogLastStage(std::int32_t stage) const;
    std::int32_t GetBalloonDogStageLevelCount(std::int32_t stage) const;
    std::int32_t GetBalloonDogDiffentStage(std::int32_t stage1, std::int32_t stage2) const;
    void UpdateBalloonDogProgress(bool isVectory);
    void SetBalloonDogIsCanUpLevelInNextCycling();
    bool BalloonDogIsTwoConfirm() const;
    const std::vector<BalloonDogAwards>* GetBalloonDogAwardConfig() const;
    std::optional<std::string> GetAwardForStage(std::int32_t stage) const;
    std::vector<Award> GetBalloonDogFinalAwardTotal() const;
    std::optional<std::vector<std::int32_t>> BalloonDogRewardLevels(std::int32_t rank) const;
    void OnBalloonDogActivityTimeEnd();
    void ResetData();
    std::shared_ptr<ActivityUserData> GetBalloonDogActivityListReqData() const;
    // Registers the balloon dog's module.
    void UseBalloonDogModules();
    std::shared_ptr<Activity_BalloonDog> BalloonDogActivityInfo;

    // ---- Gem sweeper (HttpWrapperGemSweeper.cpp) ----
    static constexpr const char* GEMSWEEPER_SHOP_TYPE = "Hidden_Treasure";
    static constexpr const char* kGemSweeperCountdown = "GEMSWEEPER_END_COUNTDOWN";
    void SetGemSweeperActivity(bool fromServer);
    void CheckGemSweeperActivityCache(const std::shared_ptr<Activity_GemSweeper>& activity);
    void ClearGemSweeperActivityLocalData();
    bool CheckGemSweeperActivityFinish() const;
    EGemSweeperActivityTimeState GetGemSweeperActivityTimeState() const;
    std::int32_t GetGemSweeperClaimBoxCount() const;
    bool IsInGemSweeperActivityPlaying() const;
    void CheckGemSweeperAcitvityIntoBattle(std::int32_t add, bool isCanAddScore);
    void CheckGemSweeperAcitvityWinBattle();
    std::optional<ShopInfo> GetGemSweeperShopInfo() const;
    bool IsGetGemSweeperShopInfoEnable() const;
    void CheckBuyGemSweeperShopInfoSuccess(const ShopInfo& item);
    void OnGemSweeperActivityTimeEnd();
    // The maps of the held cycle: the fewer of its box list and the map table.
    std::int32_t GetGemSweeperMapCount() const;
    std::shared_ptr<ActivityUserData> GetGemSweeperActivityListReqData() const;
    // Registers the gem sweeper's module and its tips slot, and points the player data's event
    // configuration at the held record.
    void UseGemSweeperModules();
    std::shared_ptr<Activity_GemSweeper> GemSweeperActivityInfo;

    // ---- Novice party (HttpWrapperNoviceParty.cpp) ----
    static constexpr const char* NOVICEPARTY_SHOP_TYPE = "party";
    static constexpr const char* kNovicePartyCountdown = "NOVICEPARTY_END_COUNTDOWN";
    static constexpr std::int64_t kNovicePartyWindowSeconds = 864000;  // ten days
    void SetNovicePartyActivity(bool fromServer);
    void CheckNovicePartyActivityCache(const std::shared_ptr<Activity_NoviceParty>& activity);
    void ClearNovicePartyActivityLocalData(bool isClear);
    // Opens the player's window at the first query on a known server time.
    ENovicePartyActivityTimeState GetNovicePartyActivityTimeState();
    std::int64_t GetNovicePartyActivityLeftTime() const;
    bool NovicePartyIsCanSpinWheel() const;
    std::int32_t GetResidualNeedCoinsNumber() const;
    std::vector<Award> GetResidualRewards() const;
    std::optional<ShopInfo> GetNovicePartyShopInfo() const;
    static bool IsNovicePartyProduction(const ShopInfo& info) { return info.type == NOVICEPARTY_SHOP_TYPE; }
    void CheckBuyNovicePartyShopInfoSuccess(const ShopInfo& item);
    void CheckNovicePartyActivityWinBattle();
    void OnNovicePartyActivityTimeEnd();
    std::int64_t NovicePartyWindowSeconds() const;
    // Whether the server time the events run on is known (not the device clock); none set: the
    // time service has answered.
    void SetServerTimeKnown(std::function<bool()> known) { serverTimeKnown_ = std::move(known); }
    bool IsServerTimeKnown() const;
    // Registers the novice party's module.
    void UseNovicePartyModules();
    std::shared_ptr<Activity_NoviceParty> NovicePartyActivityInfo;

    // ---- Room events (HttpWrapperRoomEvents.cpp and one file per event) ----
    // Registers the modules of the five room events and their tips and weekday slots.
    void UseRoomEventModules();

    // Medal race (HttpWrapperMedal.cpp)
    static constexpr const char* kMedalCountdown = "MEDAL_END_COUNTDOWN";
    static constexpr std::int32_t MEDAL_CLAIM_LOCAL_DELAY = 5;
    static constexpr const char* JOIN_MEDALACTIVITY_AWARD = "InfiniteEnergy=0.5";
    void SetMedalActivity(bool fromServer);
    void CheckMedalActivityCache(const std::shared_ptr<Activity_Medal>& record);
    void ClearMedalActivityLocalData(bool isClear);
    void ServerClearMedalActivity();
    void OnMedalActivityTimeEnd();
    void ReqMedalRoomState();
    void UpLoadMedalData(bool IsSendMessage);
    void OnReceiveMedalActivityUpDateRespMsg(const Proto_MedalActivityResp& reply, bool IsSendMessage);
    void UpdateMedalActivityRoomRankData();
    void CheckMedalRank();
    EMedalActivityTimeState GetMedalActivityTimeState() const;
    bool IsCanUploadMedalActivityData() const;
    void CheckMedalAcitvityIntoBattle(bool isCanAddScore);
    void ResetMedalAcitvityIntoBattle();
    void CheckMedalAcitvityWinBattle(std::int32_t gain);
    void AddMedalActivityCountByDouble(std::int32_t count);
    std::int32_t MedalActivityAccountTime() const;
    void ClaimMedalFinalAward();
    ActivityNewMedalAwardConfigItem GetMedalActivityRankAwardData(std::int32_t place) const;
    std::shared_ptr<MedalActivityUserData> GetMedalActivityListReqData() const;
    std::shared_ptr<Activity_Medal> MedalActivityInfo;
    bool IsShowedMedalOpenPage = false;

    // Speed race (HttpWrapperSpeedRace.cpp)
    static constexpr const char* kSpeedRaceCountdown = "SPEEDRACE_END_COUNTDOWN";
    void SetSpeedRaceActivity(bool fromServer);
    void CheckSpeedRaceActivityCache(const std::shared_ptr<Activity_SpeedCompetition>& record);
    void ClearSpeedRaceActivityLocalData();
    void OnSpeedRaceActivityTimeEnd();
    void SpeedRaceJoinRoom();
    void UpdateSpeedRaceData();
    void OnReceiveSpeedRaceJoinRoomRespMsg(const Proto_SpeedRaceActivityResp& reply);
    void OnReceiveUpdateSpeedRaceDataRespMsg(const Proto_SpeedRaceActivityResp& reply);
    ESpeedRaceActivityTimeState GetSpeedRaceActivityTimeState() const;
    bool SpeedRaceIsCanAddScore() const;
    void CheckSpeedRaceActivityWinBattle();
    bool SpeedRaceIsCanClaimAward() const;
    bool SpeedRaceIsHaveRoom() const;
    void SetSpeedRaceTestData(std::int32_t score) { _testSpeedRaceAddScore = score; }
    std::shared_ptr<SpeedRaceUserData> GetSpeedRaceListReqData() const;
    std::shared_ptr<Activity_SpeedCompetition> SpeedRaceActivityInfo;

    // One-hour PK (HttpWrapperAnHourPK.cpp)
    static constexpr const char* kAnHourPKCountdown = "ANHOURPK_END_COUNTDOWN";
    static constexpr const char* JOIN_ANHOURPK_ACTIVITY_AWARD = "InfiniteEnergy=1";
    void SetAnHourPKActivity(bool fromServer);
    void CheckAnHourPKActivityCache(const std::shared_ptr<Activity_AnHourPK>& record);
    void ClearAnHourPKActivityLocalData();
    std::int64_t GetAnHourPKActivityLeftTime(const Activity_AnHourPK& record) const;
    void ResetAnHourPKLeftTime();
    void OnAnHourPKActivityTimeEnd();
    bool AnHourPKIsHaveRoom() const;
    bool AnHourPKIsCanUpdateSocre() const;
    void AnHourPKJoinRoom();
    void UpdateAnHourPKData();
    void ResetAnHourPKData();
    void OnReceiveAnHourPKJoinRoomRespMsg(const Proto_AnHourPKActivityResp& reply);
    void OnReceiveUpdateAnHourPKDataRespMsg(const Proto_AnHourPKActivityResp& reply);
    EAnHourPKActivityTimeState GetAnHourPKActivityTimeState() const;
    bool GetAnHourPKActivityIsCanClaimedAward() const;
    // pkCount: the battle's one-hour PK count at game over.
    void CheckAnHourPKActivityWinBattle(std::int32_t pkCount);
    void SetAnHourPKTestData(std::int32_t score) { _testAnHourPKAddScore = score; }
    std::shared_ptr<AnHourPKActivityUserData> GetAnHourPKListReqData() const;
    std::shared_ptr<Activity_AnHourPK> AnHourPKActivityInfo;
    bool IsClaimedAward = false;
    bool IsClickedAnHourPKRedPoint = false;

    // Endless-mode race (HttpWrapperEndlessMode.cpp)
    static constexpr const char* kEndlessModeCountdown = "ENDLESSMODE_END_COUNTDOWN";
    static std::string EndlessModeLvRange(std::int32_t lv);  // "7-107"
    void SetEndlessModeActivity(bool fromServer);
    void CheckEndlessModeActivityCache(const std::shared_ptr<Activity_EndlessMode>& record);
    void ClearEndlessModeActivityLocalData(bool isClear);
    void JoinEndlessModeRoom();
    void UpLoadEndlessModeData(bool IsSendMessage);
    void OnEndlessModeActivityTimeEnd();
    void OnReceiveEndlessModeActivityUpDateRespMsg(const Proto_EndlessModeActivityResp& reply,
                                                   bool IsSendMessage);
    void UpdateEndlessModeActivityRoomRankData();
    void CheckEndlessModeRank();
    EEndlessModeActivityTimeState GetEndlessModeActivityTimeState() const;
    bool IsEndlessModeActivityCanAddScore() const;
    void CheckEndlessModeAcitvityIntoBattle() {}
    void CheckEndlessModeActivityWinBattle();
    void AddEndlessModeScore(std::int32_t score);
    void ClaimEndlessModeFinalAward();
    ActivityEndlessModeAwardConfigItem GetEndlessModeActivityRankAwardData(std::int32_t place) const;
    std::optional<EndlessModeLevelData> GetEndlessModeLevelDataByLv(std::int32_t lv) const;
    std::int32_t GetEndlessModeLevelDataOffsetStepByLevelId(std::int32_t levelId) const;
    void SetEndlessModeTestData(std::int32_t score) { _testEndlessModeAddScore = score; }
    std::shared_ptr<EndlessModeActivityUserData> GetEndlessModeActivityListReqData() const;
    std::shared_ptr<Activity_EndlessMode> EndlessModeActivityInfo;

    // Team collection (HttpWrapperTeamCollection.cpp)
    static constexpr const char* kTeamCollectionCountdown = "TEAM_COLLECT_END_COUNTDOWN";
    void SetTeamCollectionActivity(bool fromServer);
    void CheckTeamCollectionActivityCache(const std::shared_ptr<Activity_TeamCollection>& record);
    void ClearTeamCollectionActivityLocalData(bool isClear);
    // The teams feature's report: true after joining, creating or changing a team, false after quitting.
    void TeamCollectDataUpdate(bool isJoinTeam);
    void UpLoadTeamCollectionData();
    void QueryTeamCollectActivityStatus();
    void OnReceiveTeamCollectionActivityUpDateRespMsg(const Proto_TeamCollectionActivityResp& reply,
                                                      const std::function<void()>& callback);
    void OnreceiveTeamCollectActivityQueryRespMsg(const Proto_TeamCollectionActivityResp& reply,
                                                  const std::function<void()>& callback);
    void OnTeamCollectionActivityTimeEnd();
    // Not const: a room without the player asks the server for the room again.
    ETeamCollectionActivityTimeState GetTeamCollectionActivityTimeState();
    bool IsCanUploadTeamCollectionActivityData();
    void CheckTeamCollectAcitvityIntoBattle(bool isCanAddScore);
    void CheckTeamCollectionActivityWinBattle(std::int32_t gain);
    bool IsFullTeamCollectTeamScore() const;
    void AddTeamCollectScore(std::int32_t score);
    std::int32_t GetTeamCollectScoreProgress() const;
    std::int32_t GetTeamCollectMyScore(bool isFormServer) const;
    bool IsCanGetTeamCollectTeamAwards() const;
    bool IsClaimedTeamCollectAllBoxAwards() const;
    bool IsCanGetTeamCollectRankAwards();
    bool IsCanGetTeamCollectAnyAwards();
    std::vector<Award> GetTeamCollectionRankAward(std::int32_t place) const;
    void ClaimTeamCollectFinalAwards();
    void SetTeamCollectTestData(std::int32_t score) { _testTeamCollectAddScore = score; }
    std::shared_ptr<TeamCollectionActivityUserData> GetTeamCollectionActivityListReqData() const;
    std::optional<std::int32_t> TeamCollectionOpenWeekdayOfHeld() const;  // 0 Sunday, in the device's zone
    std::shared_ptr<Activity_TeamCollection> TeamCollectionActivityInfo;
    bool IsNeedShowIconNormal2OpenAni = false;
    // Where the teams feature, the award page and the battle's counts are asked; Init sets it too.
    void SetClientServices(ServerClientServices* services) { services_ = services; }
    ServerClientServices* ClientServices() const { return services_; }
    // ---- Daily tasks (HttpWrapperTask.cpp) ----
    static constexpr const char* kTaskCountdown = "DAILY_TASK_REFRESH_LEFT_TIME";
    static constexpr double kTaskListRetrySeconds = 5.0;
    void SetTaskActivity(bool fromServer);
    void OnTaskOver();  // drops the set; the event list is asked for again 5 s later
    // Claims the daily award `id`; complete gets the award string once it is granted. Nothing is
    // sent without a task set.
    void RequestAwardsClaim(std::int32_t id, std::function<void(const std::string&)> complete = nullptr);
    void OnAdsAwardResp(const Proto_AdsAwardResp& resp, const std::string& action,
                        const std::function<void(const std::string&)>& onComplete);
    void OnAwardsClaimResp(const Proto_ClaimAwardResp& resp, std::int32_t id,
                           const std::function<void(const std::string&)>& complete);
    std::int32_t GetTaskTotalActiveness() const;  // the done tasks' activeness; 0 without a set
    std::int32_t GetTotalTaskScore() const { return GetTaskTotalActiveness(); }
    std::vector<UpdateTaskData> GetUpdateTaskData() const;
    // Takes the other record's targets and the larger counts; true when any count differed.
    bool MergeTaskActivity(const Activity_Task& activity);
    std::int64_t GetTaskLeftTime() const;
    bool ExistTaskData() const { return TaskActivity != nullptr; }
    bool IsTaskSystemUnlock() const { return false; }
    bool IsTaskAwardCanGet() const { return false; }
    bool IsTaskReady() const { return false; }
    // Progress reports from the player data, the adverts and the level pages: not kept.
    void UpdateTask(const std::string& flag, std::int32_t count, bool isForceUpload = true);
    void UpdateTask(const std::vector<TaskCountData>& taskList, bool isForceUpload = true);
    void UpdateBattleTask(const std::vector<std::string>& flags, std::int32_t count);
    void RequestUpdateTaskInfo() {}
    void UpdateTaskInfoCallBack(const Proto_UpdateTaskResp& /*resp*/) {}
    void OnTaskComplete(TaskData& data);  // data: a task of the held set
    // Registers the task event's module.
    void UseTaskModules();
    std::shared_ptr<Activity_Task> TaskActivity;
    std::shared_ptr<m3::TaskInfo> TaskInfo;  // TaskActivity's info
    std::vector<std::string> FinishTask;     // ids of the tasks completed this run

private:
    std::shared_ptr<HttpRequestMsg> MakeMsg(const std::shared_ptr<ProtoReqBase>& req,
                                            const ResponseTypeInfo& type, SendFlags& flags);
    void HandleRouter(const Proto_GetRouterResp& resp);
    void Slot(const std::function<void()>& slot) const {
        if (slot) slot();
    }
    void Repeat(std::string_view key, double first, double period, std::function<void()> call);
    // Log-in
    void HandleLoginResp(const std::shared_ptr<Proto_LoginResp>& resp, const LoginCallback& callback);
    void KeepLocalArchive(const Proto_LoginResp& resp);
    plat::Task ReplaceLocalArchieveWithServerArcheve(UserData server, std::string serverUserId);
    plat::Task ShowResolveConflictWindow(UserData server, std::string serverUserId);
    plat::Task DeleteArchiveAndRelogin();
    plat::Task ABReLogin();
    plat::Task WaitForCity();
    void LoadServerArchive(UserData server, const std::string& serverUserId);
    bool BackUpRefusedArchives(const Proto_LoginResp& resp);
    void WipeRefusedAccount();
    std::string PersistentPath() const;
    // Award sync
    void HandleAwardSync(const Proto_AwardSyncResp& resp, const std::vector<std::string>& carried);

    plat::Ref<MyHttpClient> client_;
    ServerClientServices* services_ = nullptr;
    std::string routerUrl_;
    std::vector<std::string> hosts_;  // lower case
    std::map<std::string, std::string> protoId2UrlDic_;
    ServerFeatureSlots slots_;
    std::function<void(std::int64_t)> serverTime_;
    std::string persistentPath_;
    std::vector<std::string> _purchasedShopList;
    std::optional<Proto_ShopMaxLevelResp> _ShopMaxLevelResp;
    // Purchases
    struct WaitingCompletion {
        PayOrderResult result;
        std::int32_t type = 0;
        PaySuccess success;
        bool isBroadcastMessage = false;
    };
    void VerifyPurchase(const ShopInfo& info, WaitingCompletion completion);
    void OnVerifyPurchase(const Proto_VerifyPurchaseResp& resp, const WaitingCompletion& completion);
    void GrantPurchase(const ShopInfo& info, const Proto_VerifyPurchaseResp& resp,
                       const WaitingCompletion& completion);
    void FinishOrder(const std::string& orderId);
    void OnVipAwardResp(const Proto_GetSubscriptionResp& resp,
                        const std::function<void(const std::string&)>& onComplete);
    std::int32_t ServerDay() const;
    PayChannel* payChannel_ = nullptr;
    std::vector<WaitingCompletion> waitingCompletions_;  // before the catalogue is ready
    std::set<std::string> verifyingOrders_;              // sent, not yet answered
    std::function<std::optional<std::string>(std::string_view)> textLoader_;
    ELoginState loginState_ = ELoginState::None;
    std::string serverUserId_;
    std::int64_t userCreateTime_ = 0;
    bool reLoginWithAB_ = false;
    bool conflictChosen_ = false;   // the server accepted the player's choice of archive
    bool deletingArchive_ = false;  // a refused account waits for the city to be wiped

    // Live events
    void InstallActivityList(ActivityInfoList list, bool fromServer);
    // Takes the record out of the list (marked for saving); false when the list does not hold it.
    bool RemoveActivityEntry(const std::shared_ptr<ActivityInfo>& entry);
    const ShopInfo* FindShopInfoByName(const std::string& name) const;
    const ShopInfo* FindShopInfoByType(std::string_view type) const;
    void DropOffer(std::shared_ptr<ActivityInfo> held, const char* log, const char* countdown,
                   bool removeTimer, const char* closeMessage);
    std::string StoredCopyText() const;
    bool IsActivitySwitchOn(EActivityType type) const;
    std::int32_t MaxUnlockLevel() const;
    ActivitySlots activitySlots_;
    std::map<std::int32_t, std::unique_ptr<IActivityModule>> activityModules_;
    // The wrapper's and the host's events, from the constructor.
    void UseOwnModules();
    void UseHostModules();
    void UseSmallEventModules();
    void UseCollectionModules();
    void UseBattlePassModules();
    ActivityHost* activityHost_ = nullptr;
    AdGateHost* adGateHost_ = nullptr;
    plat::Random advertDraws_{0x5EEDAD5ull};
    LocalNotificationScheduler* notifications_ = nullptr;
    CustomTimer* countdowns_ = nullptr;
    std::shared_ptr<ActivityServices> activityServices_;
    std::shared_ptr<const ItemCatalog> itemCatalog_;
    std::function<std::int64_t()> activityClock_;
    std::function<bool()> serverTimeKnown_;
    bool _isActivityDirty = false;
    std::uint64_t activitySaveSequence_ = 0;     // numbers each save started
    std::uint64_t activityStoredSequence_ = 0;   // the save whose text is stored
    std::uint64_t activityInstallSequence_ = 0;  // numbers each install; a stale cached read is dropped
    bool playingLevelCounts_ = false;
    bool inLevel_ = false;  // between a level's start hook and its end
    // Battle pass
    void SendBattlePassReq(const std::string& action, bool isStatus);
    bool _battlePassActivityIntoBattleIsInMatch = false;
    std::int32_t _testBattlePassAddCount = 0;
    // Collection
    void ScheduleCollectionReminder(CollectionItemType type);
    bool _collectionActivityIntoBattleIsInMatch = false;
    std::int32_t _testCollectionAddCount = 0;
    // Mail, sign-in
    void LoadClientAwardEmails();
    void InitDailySign();
    void SendDailySignAward(std::int64_t timeStamp, std::int32_t continueDay, bool claimedToday);
    void HandleDailySignAward(const Proto_GetDailySignAwardResp& resp, bool claimedToday);
    bool IsDailySignClaimedToday() const;
    void HandleOpenEmail(const Proto_OpenemailResp& resp, const std::vector<OpenEmailInfo>& ls,
                         bool isAwardWindow);
    std::set<std::string> lifeEmailIds_;  // life mails handed on, kept while the server lists them
    std::vector<Awards> _dailySignAwards;
    std::optional<DailySignClaim> _dailySignClaim;
    // Room events
    // Queued, no spinner, no failure tips, not cached; handle runs once per delivered attempt.
    template <class Resp, class Req, class Handle>
    void SendRoomReq(std::shared_ptr<Req> req, Handle handle);
    bool ListHoldsInvalidEvent(std::int32_t eventId) const;  // an element of the event that does not read
    std::int64_t RoomCountdownLeft(const char* flag) const;
    std::int32_t LocalWeekday(std::int64_t serverSeconds) const;  // 0 Sunday, in the device's zone
    std::int64_t WeekDayDelay(std::int32_t weekDay, const char* clock) const;
    bool TeamCollectionOpensOn(std::int32_t weekDay) const;
    void ScheduleRoomReminder(std::int32_t id, const char* textKey, std::int64_t delaySeconds);
    bool _medalActivityIntoBattleIsInMatch = false;
    std::optional<std::int32_t> medalResentTotal_;  // the total sent again after a lower reply
    std::int32_t _testSpeedRaceAddScore = -1;
    std::int32_t _testAnHourPKAddScore = -1;
    std::optional<std::int32_t> endlessResentScore_;  // the score sent again after a lower reply
    std::int32_t _testEndlessModeAddScore = -1;
    std::int64_t LocalClockOn(std::int64_t serverSeconds, const char* clock) const;  // that local day
    bool _teamCollectActivityIntoBattleIsInMatch = false;
    bool teamStatusAsked_ = false;  // a room without the player asked again, until an answer
    std::int32_t _testTeamCollectAddScore = -1;
};

// The base of the modules whose calls are the wrapper's own methods.
class HttpWrapperModule : public IActivityModule {
public:
    explicit HttpWrapperModule(HttpWrapper& wrapper) : wrapper_(wrapper) {}

protected:
    HttpWrapper& wrapper_;
};

template <class Resp, class Req, class Handle>
void HttpWrapper::SendRoomReq(std::shared_ptr<Req> req, Handle handle) {
    SendFlags flags;  // as the request's row says
    HttpRequest<Resp>(
        std::move(req),
        [self = plat::Ref<HttpWrapper>(*this), handle = std::move(handle)](std::shared_ptr<Resp> resp) {
            if (HttpWrapper* wrapper = self.get()) handle(*wrapper, *resp);
        },
        std::move(flags));
}

template <class T>
void HttpWrapper::HttpRequest(std::shared_ptr<ProtoReqBase> req, std::function<void(std::shared_ptr<T>)> resp,
                              SendFlags flags) {
    if (!req) {
        LogUtil::Log("发送http消息失败，不满足发送消息条件!");
        return;
    }
    auto msg = MakeMsg(req, ResponseTypeOf<T>(), flags);
    msg->HandleResponse = [resp = std::move(resp),
                           raw = msg.get()](std::shared_ptr<ProtoResponseBase> record) {
        if (!resp) return;
        std::shared_ptr<T> typed = std::static_pointer_cast<T>(std::move(record));
        if (!typed) {
            typed = std::make_shared<T>();
            typed->status = kMadeUpReplyStatus;
            typed->RequestResult = raw->ResultCode;
        }
        resp(std::move(typed));
    };
    HttpRequest(msg);
}

}  // namespace m3

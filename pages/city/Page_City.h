#pragma once

// Page_City: the city, the base page of the city scene: the chapter map, four bars of entry
// buttons with their badges, and the action queue that runs pop-ups, score animations and the
// head's walk one at a time. Its set-up, loads, releases and the activity hub's reloads are fixed
// tables of named steps; a step whose panel the game does not have yet is a named no-op.
//
// The page owns every wait it starts (the input block's lifts, the queue's delayed completions,
// the collection bar's move): its release drops them and gives input back.
//
// Main thread only.

#include "pages/city/CityActionQueue.h"
#include "pages/city/CityLeftIcons.h"
#include "pages/city/ICityMapHost.h"
#include "pages/city/Sol_CityEndlessMode.h"
#include "pages/city/panels/CityPanelServices.h"

#include "net/api/AnnounceInfo.h"
#include "ui/framework/MyUIBase.h"

#include "core/app/MessageHandler.h"

#include "platform/base/Ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3::plat {
class Node;
class ScrollRect;
class Slider;
class Text;
class TypeRegistry;
}  // namespace m3::plat

namespace m3 {

class CityMap;
class Sol_City_DotPar;
class Sol_City_EndlessAds;
class Sol_City_Wheel;

// What the city asks of the game beyond the windows; by default the game's own managers. Tests
// replace single answers.
struct CityPageServices {
    std::function<double()> RealTime;        // seconds since start, running while paused
    std::function<bool()> IsShowCollection;  // the collection event's bar belongs in the city
    std::function<bool()> IsChinaChannel;
    std::function<bool()> IsMiniGameChannel;
    std::function<void(const std::string&, const ui::WindowArgs&)> OpenPage;  // a tap's page
    std::function<CityLeftIconState()> LeftIcons;  // the events' states for the left bar
    // Claims a finished event's reward for the player; by default logged until the event icons land.
    std::function<void(ECityIconClaim)> ForceClaim;
};

class Page_City : public MyUIBase, public ICityMapHost {
public:
    static constexpr float EDGE_BAR_POS_Y_1 = -180.0f;
    static constexpr float EDGE_BAR_POS_Y_2 = -340.0f;
    static constexpr float TIME_ANI = 0.3f;
    static constexpr float kUnblockAfterPopUps = 0.8f;
    static constexpr float kUnblockTimer = 1.0f;
    static constexpr float kHiddenOffset = 5000.0f;
    static constexpr std::size_t kButtonCount = 27;
    static constexpr std::int32_t kAntiAddictionRedFrom = 15;
    static constexpr float kMiniGameBarWidth = 1080.0f;  // the canvas the mini-game's top bar is placed for
    static constexpr std::size_t kBadgeParentCount = 21;
    static constexpr std::size_t kPanelViewCount = 28;

    struct Step {
        const char* name;
        void (Page_City::*run)();  // null: the panel is not in the game yet
    };
    static std::span<const Step> SetUps();
    static std::span<const Step> Loads();
    static std::span<const Step> Releases();
    static std::span<const Step> HubReloads();
    static std::span<const char* const> ButtonNames();
    static std::span<const char* const> CachedAssetNames();
    // The fields the panels and the map read by name: the map's layers, the panels' texts and
    // icons, the badge parents. View answers the bound node, null before binding or after release.
    static std::vector<std::string> ViewNames();
    plat::Node* View(std::string_view field) const;

    Page_City();
    ~Page_City() override;

    ui::EWindowType WindowType() const override { return ui::EWindowType::SceneBaseWindow; }
    void OnAutoLoadedUIObj() override;
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnSceneLoadComplete() override;
    void OnRelease() override;
    void OnAutoRelease() override;
    void OnRefocus(const ui::WindowArgs* args) override;

    // ---- The map host ----
    int SortingOrder() const override { return MyUIBase::SortingOrder; }
    plat::Vec2 RootCanvasSize() const override;
    bool IsCollectionBarShown() const override { return _isShowCollection; }
    plat::Node* LoadingMask() override { return RImg_LoadingMask.get(); }
    double RealTime() const override;
    bool AddCityAction(CityActionData data) override;
    void CompleteCityAction(CityActionData& data) override;

    // ---- The queue ----
    void UpdateCityAction();
    void RemoveCityAction(ECityActionId id);
    void ClearActions(std::span<const ECityActionId> ids);
    void RemoveOpenWindowCityActionCheck(const std::string& windowName);
    bool ExistAction(ECityActionId id) const;
    bool IsActionExcuting(ECityActionId id) const;
    bool IsExistAddScoreAction() const;
    bool IsExistOpenWindowAction() const;
    // Opens a page for an action and completes the action when the page closes, or at once (logged)
    // when it cannot open: no such page, no template, a failed or timed-out load.
    // afterClosed runs once the page has closed (not when it could not open), after the completion.
    void OpenWindowForAction(const CityActionData& action, const std::string& windowName,
                             ui::WindowArgs args = {}, std::function<void()> afterClosed = {});
    CityActionQueue* Queue() const { return _queue.get(); }
    CityMap* Map() const { return _map.get(); }
    void LoadBgFromDiskByData(LoadBgFromDiskData data);

    // ---- The frame ----
    void UpdateCityBlock(bool isBlock);
    void ResetTransformPos();
    void LoadGoldInfo();
    void UpdateRedDotInfo();
    void AdjustTopUi();
    void RefreshData();
    static float GetItemFlyTime(std::int32_t itemCount, bool isDouble);
    bool IsPlayingFlyAnimation() const { return false; }
    void OnGoldBtnClick();
    void OnChapterBtnClick();
    void OnSettingsBtnClick();
    void OnRankBtnClick();
    void OnTeamBtnClick();
    void ReceiveOpenWindowCompleteMsg(const std::string& windowName);
    void ReceiveReleaseWindowCompleteMsg(const std::string& windowName);
    // The level the map opens on: the last played, or the highest unlocked after a win or on a
    // first start, kept inside the game's levels and out of content packs not installed.
    static std::int32_t ChooseFocusLevel(std::int32_t lastChallenge, bool& needMoveHead,
                                         std::int32_t maxLevel, std::int32_t maxUnlock,
                                         const std::function<bool(std::int32_t)>& chapterUnavailable);
    std::int32_t FocusLevelId() const { return _focusLevelId; }
    bool IsInCityBlock() const { return _isInCityBlock; }
    const std::string& FirstOpenFullWindowName() const { return _firstOpenFullWindowName; }
    const std::vector<std::string>& OpenedWindows() const { return _openedWindows; }
    std::size_t PendingWaits() const { return _timers.size() + _opening.size() + (_barMove ? 1 : 0); }

    // ---- The map's steps ----
    void InitAllDotPar();
    void InitLevelPanel();
    void LoadLevelInfo();
    void RefreshAllHeads();
    void ReleaseLevelPanelMsg();
    void UpdateMapUpAndDownUI();

    // ---- The bars ----
    void InitBtnSortingPanel();
    void LoadGameBtnSortingInfo();
    void LoadActivityBtnSortingInfo();
    void UpdateBtnsScale();
    static float CalculateBtnsScale(const plat::Node& bar);
    void LoadBtnBarPos();
    void ShowCollectionBar();
    void HideCollectionBar();
    void RefreshBtnsPosWithCollection(bool isShow);
    void LoadBtnBarPosAni();
    void InitAntiAddctionPanel();
    void LoadAntiAddictionInfo();
    void LoadAntiAddictionRedDotInfo();
    void OnBtnAntiAddictionClick();
    void ReleaseAntiAddctionMsg();
    plat::Node* Button(std::string_view name) const;
    bool _isInCollectionAni = false;  // the collection event's animation runs
    float CollectionOutAniTime() const { return _collectionOutAniTime; }

    // ---- The hub ----
    void InitActivityPanel();
    void ReleaseActivityPanel();
    void OnReceiveActivityList();
    void ReceiveActivityClearMsg(std::int32_t activityType);
    void CheckLeftIconState();
    std::int32_t IconMaxCount() const { return _iconMaxCount; }

    // ---- The side-bar widgets of the wheel and the endless-ads offer ----
    void InitWheelPanel();
    void InitEndlessAdsActivityPanel();
    void OnWheelBtnClick();
    void OnEndlessAdsActivityBtnClick();
    Sol_City_Wheel* SolWheel() const { return _solWheel; }
    Sol_City_EndlessAds* SolEndlessAds() const { return _solEndlessAds; }

    // ---- The panels of the home buttons and the notices (pages/city/panels/) ----
    void InitEnergyPanel();
    void LoadEnergyInfo();
    void OnEnergyBtnClick();
    void ReleaseEnergyPanelMsg();
    void InitEmailPanel();
    void LoadEmailInfo();
    std::int32_t GetHintEmailCount() const;
    void OnEmailBtnClick();
    void ReleaseEmailMsg();
    // Queues the announcements marked to pop up by themselves that have not popped up today.
    void LoadPopupAnnounceInfo();
    std::vector<AnnounceInfo> PopupAnnounces() const;
    void InitTeamPanel();
    void UpdateTeamRedOrGreenDot();
    void ReleaseTeamPanel();
    void LoadRankInfo();
    void InitSingInPanel();
    void LoadSignInInfo();
    void ReleaseSingInPanel();
    // The no-ads page: once a day, after an interstitial advert closed (CityNoads.cpp).
    void InitNoadsPanel();
    void LoadNoadsInfo();
    void ReleaseNoadsPanel();
    void LoadRateInfo();
    void LoadNotificationInfo();
    void LoadSystemUnlockInfo();
    void DoSystemUnlockAction(const std::string& sysId);
    void InitUpdateVersionPanel();
    void LoadUpdateVersionInfo();
    void ReleaseUpdateVersionPanel();
    void InitNewVersionPanel();
    void LoadNewVersionInfo();
    void OnNewVersionBtnClick();
    void ReleaseNewVersionMsg();
    void InitNoobLimitPack();
    void LoadNoobLimitPackInfo();
    void DoShowNoobLimitPackPageCheck();
    void LoadNoobLimitPackRedDotInfo();
    void OnNoobLimitPackBtnClick();
    void ReleaseNoobLimitPack();
    void InitWelcomeGift();
    void LoadWelcomeGiftInfo();
    void LoadWelcomeGiftRedDotInfo();
    void OnWelcomeGiftBtnClick();
    void ReleaseWelcomeGift();
    void InitDailyLimitPackPanel();
    void LoadDailyLimitPackInfo();
    void LoadDailyLimitPackIcon();
    void OnDailyLimitPackBtnClick();
    void ReleaseDailyLimitPack();
    void InitVIPPanel();
    void LoadVIPInfo();
    void LoadVIPBtnInfo();
    void OnVipBtnClick();
    void ReleaseVIPMsg();
    void InitContinuousVictoryPanel();
    void LoadContinuousVictoryInfo();
    void UpadteContinuousVictoryIcon(std::int32_t times);
    void OnContinuousVictoryActivityTimeChanged(std::int64_t left);
    void OnContinuousVictoryBtnClick();
    bool IsContinuousVictoryIconLocked() const;
    void InitEndlessTreasureActivityPanel();
    void LoadEndlessTreasureActivityInfo();
    void InitEndlessTreasureActivityUI();
    void LoadEndlessTreasureActivityTime();
    void LoadEndlessTreasureRedDotInfo();
    void OnEndlessTreasureActivityBtnClick();
    void ReleaseEndlessTreasureActivityMsg();
    void LoadEndlessAdsActivityInfo();
    void InitEndlessAdsActivityUI();
    void LoadEndlessAdsActivityTime();
    void LoadEndlessAdsRedDotInfo();
    void OnReceivePurchaseSuccessMsg();
    void ReleaseEndlessAdsActivityMsg();
    void LoadWheelInfo();
    void DoWheelCheck();
    void CheckWheelInfo();
    void LoadWheelRedDotInfo();
    void ReleaseWheelPanel();
    static const char* const kEndlessCountdownKey;
    // The key the page's countdown listeners stand under.
    std::string CountdownKey() const { return node().name(); }
    std::size_t PanelListenerCount() const { return _panelListens.size(); }
    std::shared_ptr<CityPanelServices> Panels;
    // Makes each new page's panel services; empty: the game's own (tests).
    static inline std::function<std::shared_ptr<CityPanelServices>()> MakePanelServices;

    // The badge of a feature: the names of the template's badge parents, and "Wheel", "EndlessAds".
    Sol_City_DotPar* Badge(std::string_view feature) const;
    // The badge widget on the parent's first child, bound; null (logged) when there is none.
    static Sol_City_DotPar* GetDotPar(plat::Node* parent);

    CityPageServices Services;
    // Sees each table step by name as it runs, on every city page (tests).
    static inline std::function<void(std::string_view)> StepRecorder;

    plat::Ref<plat::Node> Tran_Hide, Tran_UpBtnBar, Tran_RightBtnBar, Tran_LeftBtnBar, Tran_DownBtnBar;
    plat::Ref<plat::Node> Tran_CollectionTop, Tran_HeadMine, Tran_HeadFriends, Tran_MaxPassedLevel;
    plat::Ref<plat::Node> Img_Hint_Settings, Img_AddEnergy, Image_Add, RImg_LoadingMask;
    plat::Ref<plat::Text> Txt_Gold, Txt_EnergeCountdown, Txt_EnergeMax;
    std::array<plat::Ref<plat::Node>, kButtonCount> Buttons;  // in ButtonNames order
    plat::Ref<plat::ScrollRect> Scrr_Map;
    plat::Ref<plat::Slider> Sld_Progress;  // the collection bar's progress

private:
    struct Timer {
        double at;
        std::function<void()> run;
    };
    struct Opening {
        std::string name;
        double deadline;
        std::shared_ptr<bool> finished;
        std::function<void()> finish;
    };
    struct BarMove {
        CityActionData action;
        bool show;
        double start;
    };

    void update() override;
    void WatchActionPages();
    bool IsPageType(const std::string& windowName) const;
    // Runs onEnd once, when the page has closed or failed to open (or after its load time); the
    // answer is the once-only call to hand the page as its closed call.
    std::function<void()> WatchPage(const std::string& windowName, std::function<void()> onEnd);
    void RunSteps(std::span<const Step> steps);
    void After(double seconds, std::function<void()> run);
    void Subscribe(bool on);
    void QueueBarMove(bool show);
    void StepBarMove();
    void SetSideBarsTop(float top);
    void OrderBar(const char* table, plat::Node* bar);
    double Now() const;

    std::unique_ptr<CityActionQueue> _queue;
    std::unique_ptr<CityMap> _map;
    std::vector<std::string> _openedWindows;
    bool _isInCityBlock = false;
    std::string _firstOpenFullWindowName;
    std::map<std::string, plat::Node*, std::less<>> _allBtns;
    std::map<std::string, plat::Node*, std::less<>> _gameBtns, _activityBtns;
    std::map<std::string, Sol_City_DotPar*, std::less<>> _dotPars;
    bool _isShowCollection = false;
    float _collectionOutAniTime = 2.0f;
    std::int32_t _iconMaxCount = 5;
    std::int32_t _focusLevelId = 1;
    std::array<plat::Ref<plat::Node>, kPanelViewCount + kBadgeParentCount> _views;  // in ViewNames order
    Sol_City_Wheel* _solWheel = nullptr;
    Sol_City_EndlessAds* _solEndlessAds = nullptr;
    std::vector<Timer> _timers;
    std::unique_ptr<BarMove> _barMove;
    std::vector<Opening> _opening;
    double _lastFrame = -1.0;
    bool _subscribed = false;
    bool _hubListening = false;
    bool _antiAddictionListening = false;
    // The panels' subscriptions and countdown listeners: every one goes with the page.
    void ListenPanel(std::string_view message, std::function<void(const IMessage&)> handler);
    void UnlistenPanel(std::string_view message);
    void ListenEnergyCountdown(const std::string& flag);
    void DropEnergyCountdown();
    // A pack's countdown on the game's countdowns, written into text; every one goes with the page.
    void ListenPackCountdown(const std::string& flag, plat::Text* text);
    void DropPackCountdowns();
    std::vector<std::string> _packCountdowns;
    // An event's countdown on the game's countdowns under its own key; every one goes with the page.
    void ListenEventCountdown(const std::string& flag, const std::string& key,
                              std::function<void(std::int64_t)> changed, std::function<void()> complete);
    void DropEventCountdowns();
    // An endless event's timer or finished label by its state; the countdown's end runs reload.
    void ShowEventTime(plat::Node* timer, plat::Node* finish, ECityEventState state, const char* countdown,
                       const char* finishedKey, void (Page_City::*reload)());
    void ListenEndlessAdsActivity();
    void ListenWheelPanel();
    std::vector<std::pair<std::string, std::string>> _eventCountdowns;  // flag, key
    std::set<std::string> _poppedAnnounces;  // announcements this page has popped up
    std::vector<std::string> _panelListens;
    std::string _energyCountdown;  // the energy countdown the lives panel listens to, empty when none
};

void registerCityPage(plat::TypeRegistry& types);

}  // namespace m3

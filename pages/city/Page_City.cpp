/*
 * Runs the city page, the frame that owns the map, the action queue, the buttons, their badges and
 * the side bars. Tables of named steps drive its life: OnLoadedUIObj runs the set-ups, InitData
 * picks the focus level and runs the loads, OnRelease runs the releases, and a new activity list
 * runs the hub reloads. update() fires due timers, ticks the map, watches pages opened for queued
 * actions, moves the collection bar, advances the queue and rescales the side bars. Whatever
 * starts a queued action must also see that CompleteCityAction ends it.
 */
#include "pages/city/Page_City.h"

#include "pages/city/CityMap.h"
#include "pages/city/Page_Announcement.h"
#include "pages/city/Page_Chapter.h"
#include "pages/city/Page_InputCDK.h"
#include "pages/city/Sol_City_DotPar.h"
#include "pages/city/Sol_City_EndlessAds.h"
#include "pages/rewards/TeamWidgets.h"
#include "shell/ChapterHelper.h"
#include "shell/LoginPageServices.h"
#include "shell/PageHelpers.h"
#include "shell/UIController.h"

#include "data/ConfigUtil.h"
#include "data/ServerTimeManager.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/SceneHandler.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_CircleLoading.h"
#include "ui/overlays/Permanent_Tips.h"

#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/config/ChannelSettings.h"
#include "core/log/LogUtil.h"
#include "core/log/StopwatchHelper.h"
#include "core/storage/TimeKeys.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/Platform.h"
#include "platform/anim/Animator.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace m3 {

namespace {

using P = Page_City;

// The order is fixed: Buttons[i] is the button named here, other code uses bare indices (1 gold, 2
// settings, 5 anti-addiction, 23 to 26 the down bar), and templateBarOf cuts the list into bars by
// position. Inserting a name in the middle shifts all of these.
constexpr const char* kButtonNames[Page_City::kButtonCount] = {"Btn_Energy",
                                                               "Btn_Gold",
                                                               "Btn_Settings",
                                                               "Btn_Collection",
                                                               "Btn_BattlePassActivity",
                                                               "Btn_AntiAddiction",
                                                               "Btn_Email",
                                                               "Btn_EndlessTreasure",
                                                               "Btn_NoobLimitPack",
                                                               "Btn_DailyLimitPack",
                                                               "Btn_WelcomeGift",
                                                               "Btn_GemSweeperGift",
                                                               "Btn_NoviceParty",
                                                               "Btn_MedalActivity",
                                                               "Btn_VIP",
                                                               "Btn_ContinuousVictory",
                                                               "Btn_TeamCollectActivity",
                                                               "Btn_SpeedRaceActivity",
                                                               "Btn_AnHourPKActivity",
                                                               "Btn_BalloonDogActivity",
                                                               "Btn_EndlessModeActivity",
                                                               "Btn_NewVersion",
                                                               "Btn_GemSweeperActivity",
                                                               "Btn_Chapter",
                                                               "Btn_Rank",
                                                               "Btn_Team",
                                                               "Btn_Shop"};

// The bar each button stands in by the template: the path prefix of its view.
const char* templateBarOf(std::size_t i) {
    // Index ranges of kButtonNames: 0-2 stand directly in the up bar, 3 inside its collection
    // part, 4-12 right, 13-22 left, 23-26 down. Btn_VIP at 14, for example, is looked up under the
    // left bar. This is the place in the template; OrderBar may move a button to another bar
    // later.
    if (i < 3) return "SafePanel/Tran_Hide/Tran_UpBtnBar/";
    if (i == 3) return "SafePanel/Tran_Hide/Tran_UpBtnBar/Tran_CollectionTop/";
    if (i < 13) return "SafePanel/Tran_Hide/Tran_RightBtnBar/";
    if (i < 23) return "SafePanel/Tran_Hide/Tran_LeftBtnBar/";
    return "SafePanel/Tran_Hide/Tran_DownBtnBar/";
}

// Badge parent, its button.
struct BadgeRow {
    // Gives the badge node its name, "Tran_" + feature + "_DotPar", and is the key in _dotPars, so
    // its spelling must match both the template and the callers of Badge().
    const char* feature;
    // Must be one of kButtonNames: the constructor finds the bar by this name, and an unknown one
    // would be looked for under the down bar.
    const char* button;
};
// The order decides the view index: row i is stored in _views at kPanelViewCount + i.
constexpr BadgeRow kBadges[] = {
    {"AntiAddction", "Btn_AntiAddiction"},
    {"EndlessMode", "Btn_EndlessModeActivity"},
    {"EndlessTreasure", "Btn_EndlessTreasure"},
    {"NewVersion", "Btn_NewVersion"},
    {"NoobLimitPack", "Btn_NoobLimitPack"},
    {"WelcomeGift", "Btn_WelcomeGift"},
    {"ContinuousVictory", "Btn_ContinuousVictory"},
    {"Medal", "Btn_MedalActivity"},
    {"VIP", "Btn_VIP"},
    {"BattlePass", "Btn_BattlePassActivity"},
    {"Email", "Btn_Email"},
    {"Chapter", "Btn_Chapter"},
    {"Rank", "Btn_Rank"},
    {"Team", "Btn_Team"},
    {"Shop", "Btn_Shop"},
    {"TeamCollect", "Btn_TeamCollectActivity"},
    {"SpeedRace", "Btn_SpeedRaceActivity"},
    {"AnHourPK", "Btn_AnHourPKActivity"},
    {"BalloonDog", "Btn_BalloonDogActivity"},
    {"GemSweeperActivity", "Btn_GemSweeperActivity"},
    {"NoviceParty", "Btn_NoviceParty"},
};

constexpr const char* kMapLayer = "SafePanel/Tran_Map/Scrr_Map/Viewport/Tran_MapContent/Tran_MapLayer/";
constexpr const char* kUp = "SafePanel/Tran_Hide/Tran_UpBtnBar/";
constexpr const char* kRight = "SafePanel/Tran_Hide/Tran_RightBtnBar/";
constexpr const char* kLeft = "SafePanel/Tran_Hide/Tran_LeftBtnBar/";
constexpr const char* kDown = "SafePanel/Tran_Hide/Tran_DownBtnBar/";

// Field, its parent's path; the field's node is the parent's child of the field's name.
struct ViewRow {
    const char* field;
    const char* prefix;
    const char* under;
};
// The full path is prefix + under + field. Txt_Energy, for example, becomes
// "SafePanel/Tran_Hide/Tran_UpBtnBar/Btn_Energy/Txt_Energy". The row's position is also its index
// in _views.
constexpr ViewRow kPanelViews[] = {
    {"Tran_Map", "SafePanel/", ""},
    {"Tran_MapContent", "SafePanel/Tran_Map/Scrr_Map/Viewport/", ""},
    {"Tran_MapLayer", "SafePanel/Tran_Map/Scrr_Map/Viewport/Tran_MapContent/", ""},
    {"Tran_MapBg", kMapLayer, ""},
    {"Tran_MapSpine", kMapLayer, ""},
    {"Tran_MapLevel", kMapLayer, ""},
    {"Tran_EndlessMode", kMapLayer, ""},
    {"Tran_JumpBtns", kMapLayer, ""},
    {"Txt_Energy", kUp, "Btn_Energy/"},
    {"Img_InfiniteEnergy", kUp, "Btn_Energy/"},
    {"Img_EmailEnergy", kUp, "Btn_Energy/"},
    {"Img_ContinuousVictoryIcon1", kLeft, "Btn_ContinuousVictory/"},
    {"Img_ContinuousVictoryIcon2", kLeft, "Btn_ContinuousVictory/"},
    {"Img_ContinuousVictoryIcon3", kLeft, "Btn_ContinuousVictory/"},
    {"Txt_ContinuousVictoryLeftTime", kLeft, "Btn_ContinuousVictory/"},
    {"Txt_EndlessTreasureTimer", kRight, "Btn_EndlessTreasure/"},
    {"Txt_EndlessTreasureFinish", kRight, "Btn_EndlessTreasure/"},
    {"Txt_NoobLimitPackLeftTime", kRight, "Btn_NoobLimitPack/"},
    {"Img_DailyLimitPackIcon", kRight, "Btn_DailyLimitPack/"},
    {"Txt_DailyLimitPackTime", kRight, "Btn_DailyLimitPack/"},
    {"Txt_WelcomeGiftLeftTime", kRight, "Btn_WelcomeGift/"},
    {"Txt_NewVersion", kLeft, "Btn_NewVersion/"},
    {"Txt_Email", kRight, "Btn_Email/"},
    {"Txt_AntiAddiction", kRight, "Btn_AntiAddiction/"},
    {"Txt_Chapter", kDown, "Btn_Chapter/"},
    {"Txt_Rank", kDown, "Btn_Rank/"},
    {"Txt_Team", kDown, "Btn_Team/"},
    {"Txt_Shop", kDown, "Btn_Shop/"},
};
// The header's counts bound the constructor's loops over these tables, so a row added here without
// changing its count stops the build instead of leaving a view undeclared.
static_assert(std::size(kPanelViews) == Page_City::kPanelViewCount);
static_assert(std::size(kBadges) == Page_City::kBadgeParentCount);

constexpr const char* kCachedAssets[] = {"Sol_City_DotPar",
                                         "Sol_City_Wheel",
                                         "Sol_DoubleBuff",
                                         "Sol_CityMapBg",
                                         "Sol_Clock_Yellow",
                                         "Sol_Award_Collection",
                                         "Sol_City_EndlessAds",
                                         "Sol_CityEndlessMode",
                                         "Sol_Comingsoon",
                                         "Sol_JumpChapter",
                                         "Sol_CityMap",
                                         "Sol_CityMapSpine",
                                         "Sol_CityLevel",
                                         "Sol_Prop_Head_City",
                                         "Sol_Prop_Head",
                                         "spine_ui_airplane_icon",
                                         "spine_chapter_gamemap_chocalatemountains_bg",
                                         "spine_ui_guankalibaodaiji",
                                         "spine_ui_commonboxtype1",
                                         "spine_ui_noviceparty_icon",
                                         "fx_common_feedback_light01",
                                         "fx_common_award_light_In",
                                         "fx_common_award_light",
                                         "fx_btn_unlock",
                                         "fx_touxiang_in",
                                         "fx_fly_gold_fankui",
                                         "fx_Endlesslevel_crown_star",
                                         "fx_ui_Endlessleve_button_star",
                                         "fx_ui_button",
                                         "fx_ui_chuansongmen",
                                         "fx_pass_reward_WhiteLight",
                                         "fx_Endlesslevel_coin_star",
                                         "spine_ui_balloondog_icon"};

// Run from top to bottom by OnLoadedUIObj. InitAllDotPar has to come before the wheel and
// endless-ads set-ups: it clears _dotPars, and would wipe the "Wheel" and "EndlessAds" badges they
// add. A null entry keeps a step's name and place in the order without running anything.
constexpr P::Step kSetUps[] = {
    {"InitAllDotPar", &P::InitAllDotPar},
    {"InitEmailPanel", &P::InitEmailPanel},
    {"InitBtnSortingPanel", &P::InitBtnSortingPanel},
    {"InitEnergyPanel", &P::InitEnergyPanel},
    {"InitLevelPanel", &P::InitLevelPanel},
    {"InitWheelPanel", &P::InitWheelPanel},
    {"InitTeamPanel", &P::InitTeamPanel},
    {"InitSingInPanel", &P::InitSingInPanel},
    {"InitMedalActivityPanel", nullptr},
    {"InitBattlePassActivityPanel", nullptr},
    {"InitCollectionActivityPanel", nullptr},
    {"InitGemSweeperActivityPanel", nullptr},
    {"InitNovicePartyActivityPanel", nullptr},
    {"InitActivityPanel", &P::InitActivityPanel},
    {"InitContinuousVictoryPanel", &P::InitContinuousVictoryPanel},
    {"InitNoobLimitPack", &P::InitNoobLimitPack},
    {"InitEndlessTreasureActivityPanel", &P::InitEndlessTreasureActivityPanel},
    {"InitTeamCollectionActivityPanel", nullptr},
    {"InitSpeedRaceActivityPanel", nullptr},
    {"InitAnHourPKActivityPanel", nullptr},
    {"InitNoadsPanel", &P::InitNoadsPanel},
    {"InitEndlessAdsActivityPanel", &P::InitEndlessAdsActivityPanel},
    {"InitEndlessModeActivityPanel", nullptr},
    {"InitAntiAddctionPanel", &P::InitAntiAddctionPanel},
    {"InitUpdateVersionPanel", &P::InitUpdateVersionPanel},
    {"InitDailyLimitPackPanel", &P::InitDailyLimitPackPanel},
    {"InitWelcomeGift", &P::InitWelcomeGift},
    {"InitNewVersionPanel", &P::InitNewVersionPanel},
    {"InitBalloonDogActivityPanel", nullptr},
    {"InitVIPPanel", &P::InitVIPPanel},
    {"CheckLeftIconState", &P::CheckLeftIconState},
};

// Run by InitData once _focusLevelId is chosen, because LoadLevelInfo passes that level to the
// map. The two sorting steps also rely on InitBtnSortingPanel having filled the button maps during
// set-up.
constexpr P::Step kLoads[] = {
    {"LoadGoldInfo", &P::LoadGoldInfo},
    {"LoadEnergyInfo", &P::LoadEnergyInfo},
    {"LoadGameBtnSortingInfo", &P::LoadGameBtnSortingInfo},
    {"LoadActivityBtnSortingInfo", &P::LoadActivityBtnSortingInfo},
    {"LoadLevelInfo", &P::LoadLevelInfo},
    {"RefreshAllHeads", &P::RefreshAllHeads},
    {"LoadEmailInfo", &P::LoadEmailInfo},
    {"LoadRankInfo", &P::LoadRankInfo},
    {"LoadSystemUnlockInfo", &P::LoadSystemUnlockInfo},
    {"LoadVIPInfo", &P::LoadVIPInfo},
    {"LoadWheelInfo", &P::LoadWheelInfo},
    {"LoadSignInInfo", &P::LoadSignInInfo},
    {"UpdateTeamRedOrGreenDot", &P::UpdateTeamRedOrGreenDot},
    {"LoadRateInfo", &P::LoadRateInfo},
    {"LoadNotificationInfo", &P::LoadNotificationInfo},
    {"LoadPopupAnnounceInfo", &P::LoadPopupAnnounceInfo},
    {"LoadMedalActivityInfo", nullptr},
    {"LoadBattlePassActivityInfo", nullptr},
    {"LoadCollectionActivityInfo", nullptr},
    {"LoadContinuousVictoryInfo", &P::LoadContinuousVictoryInfo},
    {"LoadNoobLimitPackInfo", &P::LoadNoobLimitPackInfo},
    {"LoadEndlessTreasureActivityInfo", &P::LoadEndlessTreasureActivityInfo},
    {"LoadEndlessAdsActivityInfo", &P::LoadEndlessAdsActivityInfo},
    {"LoadTeamCollectionActivityInfo", nullptr},
    {"LoadBtnBarPos", &P::LoadBtnBarPos},
    {"LoadSpeedRaceActivityInfo", nullptr},
    {"LoadAnHourPKActivityInfo", nullptr},
    {"LoadNoadsInfo", &P::LoadNoadsInfo},
    {"UpdateRedDotInfo", &P::UpdateRedDotInfo},
    {"LoadEndlessModeionActivityInfo", nullptr},
    {"LoadUpdateVersionInfo", &P::LoadUpdateVersionInfo},
    {"LoadDailyLimitPackInfo", &P::LoadDailyLimitPackInfo},
    {"LoadWelcomeGiftInfo", &P::LoadWelcomeGiftInfo},
    {"LoadAntiAddictionInfo", &P::LoadAntiAddictionInfo},
    {"LoadNewVersionInfo", &P::LoadNewVersionInfo},
    {"LoadBalloonDogActivityInfo", nullptr},
    {"LoadGemSweeperActivityInfo", nullptr},
    {"LoadNovicePartyActivityInfo", nullptr},
};

// Run by OnRelease while the map and the queue still exist. A set-up that adds a listener needs
// its counterpart here.
constexpr P::Step kReleases[] = {
    {"ReleaseEmailMsg", &P::ReleaseEmailMsg},
    {"ReleaseEnergyPanelMsg", &P::ReleaseEnergyPanelMsg},
    {"ReleaseLevelPanelMsg", &P::ReleaseLevelPanelMsg},
    {"ReleaseWheelPanel", &P::ReleaseWheelPanel},
    {"ReleaseActivityPanel", &P::ReleaseActivityPanel},
    {"ReleaseTeamPanel", &P::ReleaseTeamPanel},
    {"ReleaseSingInPanel", &P::ReleaseSingInPanel},
    {"ReleaseMedalActivityMsg", nullptr},
    {"ReleaseBattlePassActivityMsg", nullptr},
    {"ReleaseCollectionActivityMsg", nullptr},
    {"ReleaseNoobLimitPack", &P::ReleaseNoobLimitPack},
    {"ReleaseEndlessTreasureActivityMsg", &P::ReleaseEndlessTreasureActivityMsg},
    {"ReleaseTeamCollectActivityMsg", nullptr},
    {"ReleaseSpeedRaceActivityMsg", nullptr},
    {"ReleaseAnHourPKActivityMsg", nullptr},
    {"ReleaseNoadsPanel", &P::ReleaseNoadsPanel},
    {"ReleaseEndlessAdsActivityMsg", &P::ReleaseEndlessAdsActivityMsg},
    {"ReleaseEndlessModeActivityMsg", nullptr},
    {"ReleaseAntiAddctionMsg", &P::ReleaseAntiAddctionMsg},
    {"ReleaseUpdateVersionPanel", &P::ReleaseUpdateVersionPanel},
    {"ReleaseDailyLimitPack", &P::ReleaseDailyLimitPack},
    {"ReleaseWelcomeGift", &P::ReleaseWelcomeGift},
    {"ReleaseNewVersionMsg", &P::ReleaseNewVersionMsg},
    {"ReleaseBalloonDogActivityMsg", nullptr},
    {"ReleaseGemSweeperActivityMsg", nullptr},
    {"ReleaseNovicePartyActivityMsg", nullptr},
    {"ReleaseVIPMsg", &P::ReleaseVIPMsg},
};

// The part of the loads that depends on the activity list, run again when GET_ACTIVITY_LIST
// arrives. CheckLeftIconState stands after LoadWheelInfo, as its input includes whether the wheel
// is showing.
constexpr P::Step kHubReloads[] = {
    {"LoadVIPInfo", &P::LoadVIPInfo},
    {"LoadWheelInfo", &P::LoadWheelInfo},
    {"LoadMedalActivityInfo", nullptr},
    {"LoadBattlePassActivityInfo", nullptr},
    {"LoadBtnBarPos", &P::LoadBtnBarPos},
    {"LoadCollectionActivityInfo", nullptr},
    {"LoadContinuousVictoryInfo", &P::LoadContinuousVictoryInfo},
    {"LoadNoobLimitPackInfo", &P::LoadNoobLimitPackInfo},
    {"LoadEndlessTreasureActivityInfo", &P::LoadEndlessTreasureActivityInfo},
    {"LoadTeamCollectionActivityInfo", nullptr},
    {"LoadSpeedRaceActivityInfo", nullptr},
    {"LoadAnHourPKActivityInfo", nullptr},
    {"LoadEndlessAdsActivityInfo", &P::LoadEndlessAdsActivityInfo},
    {"CheckLeftIconState", &P::CheckLeftIconState},
    {"UpdateMapUpAndDownUI", &P::UpdateMapUpAndDownUI},
    {"LoadEndlessModeionActivityInfo", nullptr},
    {"LoadDailyLimitPackInfo", &P::LoadDailyLimitPackInfo},
    {"LoadWelcomeGiftInfo", &P::LoadWelcomeGiftInfo},
    {"LoadNewVersionInfo", &P::LoadNewVersionInfo},
    {"LoadBalloonDogActivityInfo", nullptr},
    {"LoadGemSweeperActivityInfo", nullptr},
    {"LoadNovicePartyActivityInfo", nullptr},
};

// The frame's own messages. The map listens to the friend ranking and log-out itself.
constexpr std::string_view kFrameMessages[] = {"LOGIN_SUCCESS",
                                               "GOLD_CHANGE",
                                               "PRODUCTION_LIST_READY",
                                               "PRELOAD_REWARD_ADS_SUCCESS",
                                               DispatcherName::ENERGE_CHANGE,
                                               "OPEN_WINDOW_COMPLETE",
                                               "RELEASE_WINDOW_COMPLETE"};
constexpr std::string_view kHubMessages[] = {"GET_ACTIVITY_LIST", "SERVER_ACTIVITY_CLEAR",
                                             "UPDATE_CITY_HOME_BTNPOS"};
constexpr std::string_view kAntiAddictionMessage = "CLAIMED_REALNAME_GIFT";

constexpr const char* kAwardPage = "Page_Award";
constexpr const char* kTeamPage = "Page_Team";
constexpr std::int32_t kRecordTeamTap = 114;  // the team button tapped once the team is open
// Activity types as SERVER_ACTIVITY_CLEAR carries them; ReceiveActivityClearMsg picks the queued
// actions to drop by these values.
constexpr std::int32_t kActivityMedal = 26;
constexpr std::int32_t kActivityBattlePass = 28;

const ui::SceneHandler* scenes() {
    // Null both without a game manager and when the current scene is not a SceneHandler; the
    // caller then treats the scene as not loading.
    const GameManager* game = GameManager::instance();
    return game ? dynamic_cast<const ui::SceneHandler*>(game->Scene()) : nullptr;
}

template <class T>
bool overlayShown() {
    // An overlay that was never created counts as not shown, so it cannot hold up the action
    // queue.
    const T* overlay = T::instance();
    return overlay != nullptr && overlay->IsShow();
}

std::string textOf(const IMessage& m) {
    // Senders may pass the name as a std::string or as a C string. Any other payload, and a null C
    // string, gives an empty text, which the window handlers treat as a message without a page.
    if (const auto* s = std::any_cast<std::string>(&m.Data)) return *s;
    if (const auto* c = std::any_cast<const char*>(&m.Data)) return *c ? *c : "";
    return {};
}

// Ease-out with an overshoot: 0 at t = 0, exactly 1 at t = 1, and above 1 on the way. At t = 0.5,
// u is -0.5 and the result is 1 - 0.338 + 0.425, about 1.088. Callers must accept values past the
// target.
float outBack(float t) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

}  // namespace

// The spans returned by these accessors point at constant tables with static storage, so they stay
// valid without an owner.
std::span<const Page_City::Step> Page_City::SetUps() {
    return kSetUps;
}
std::span<const Page_City::Step> Page_City::Loads() {
    return kLoads;
}
std::span<const Page_City::Step> Page_City::Releases() {
    return kReleases;
}
std::span<const Page_City::Step> Page_City::HubReloads() {
    return kHubReloads;
}
std::span<const char* const> Page_City::ButtonNames() {
    return kButtonNames;
}
std::span<const char* const> Page_City::CachedAssetNames() {
    return kCachedAssets;
}

// Panel fields first, then badge parents, in the same order as _views: with 28 panel views, index
// 28 is "Tran_AntiAddction_DotPar". The constructor and View() both depend on this order.
std::vector<std::string> Page_City::ViewNames() {
    std::vector<std::string> names;
    for (const ViewRow& row : kPanelViews) names.emplace_back(row.field);
    for (const BadgeRow& row : kBadges) names.push_back(std::string("Tran_") + row.feature + "_DotPar");
    return names;
}

plat::Node* Page_City::View(std::string_view field) const {
    // Built once and shared by all pages, which works because the names come from constant tables
    // alone.
    static const std::vector<std::string> names = ViewNames();
    const auto it = std::find(names.begin(), names.end(), field);
    // Null means either an unknown field name or a view whose node is not there, so a misspelt
    // name looks just like a missing node.
    return it == names.end() ? nullptr : _views[static_cast<std::size_t>(it - names.begin())].get();
}

// Declares the views and fills Services with the game's own functions. Nothing of the template is
// touched yet: the nodes are first used in OnAutoLoadedUIObj. The code that calls a service checks
// it first, so an entry may be left empty or replaced after construction.
Page_City::Page_City() {
    CacheAssets.assign(std::begin(kCachedAssets), std::end(kCachedAssets));
    CacheRepeat = true;
    DeclareView("Tran_Hide", "SafePanel/Tran_Hide", Tran_Hide);
    DeclareView("Tran_UpBtnBar", "SafePanel/Tran_Hide/Tran_UpBtnBar", Tran_UpBtnBar);
    DeclareView("Tran_RightBtnBar", "SafePanel/Tran_Hide/Tran_RightBtnBar", Tran_RightBtnBar);
    DeclareView("Tran_LeftBtnBar", "SafePanel/Tran_Hide/Tran_LeftBtnBar", Tran_LeftBtnBar);
    DeclareView("Tran_DownBtnBar", "SafePanel/Tran_Hide/Tran_DownBtnBar", Tran_DownBtnBar);
    DeclareView("Tran_CollectionTop", "SafePanel/Tran_Hide/Tran_UpBtnBar/Tran_CollectionTop",
                Tran_CollectionTop);
    DeclareView("Tran_HeadMine",
                "SafePanel/Tran_Map/Scrr_Map/Viewport/Tran_MapContent/Tran_MapLayer/Tran_HeadMine",
                Tran_HeadMine);
    DeclareView("Tran_HeadFriends",
                "SafePanel/Tran_Map/Scrr_Map/Viewport/Tran_MapContent/Tran_MapLayer/Tran_HeadFriends",
                Tran_HeadFriends);
    DeclareView("Tran_MaxPassedLevel", "SafePanel/Tran_Map/Tran_MaxPassedLevel", Tran_MaxPassedLevel);
    DeclareView("Img_Hint_Settings", "SafePanel/Tran_Hide/Tran_UpBtnBar/Btn_Settings/Img_Hint_Settings",
                Img_Hint_Settings);
    DeclareView("Img_AddEnergy", "SafePanel/Tran_Hide/Tran_UpBtnBar/Btn_Energy/Img_AddEnergy", Img_AddEnergy);
    DeclareView("Image_Add", "SafePanel/Tran_Hide/Tran_UpBtnBar/Btn_Gold/Image_Add", Image_Add);
    DeclareView("Txt_Gold", "SafePanel/Tran_Hide/Tran_UpBtnBar/Btn_Gold/Txt_Gold", Txt_Gold);
    DeclareView("Txt_EnergeCountdown", "SafePanel/Tran_Hide/Tran_UpBtnBar/Btn_Energy/Txt_EnergeCountdown",
                Txt_EnergeCountdown);
    DeclareView("Txt_EnergeMax", "SafePanel/Tran_Hide/Tran_UpBtnBar/Btn_Energy/Txt_EnergeMax", Txt_EnergeMax);
    DeclareView("RImg_LoadingMask", "RImg_LoadingMask", RImg_LoadingMask);
    for (std::size_t i = 0; i < kButtonCount; ++i)
        DeclareView(kButtonNames[i], std::string(templateBarOf(i)) + kButtonNames[i], Buttons[i]);
    DeclareView("Scrr_Map", "SafePanel/Tran_Map/Scrr_Map", Scrr_Map);
    DeclareView("Sld_Progress", std::string(kUp) + "Tran_CollectionTop/Btn_Collection/Sld_Progress",
                Sld_Progress);
    // The same list names the views here and in View(), so one index serves the name, the table
    // row and the slot in _views.
    const std::vector<std::string> views = ViewNames();
    for (std::size_t i = 0; i < kPanelViewCount; ++i)
        DeclareView(views[i], std::string(kPanelViews[i].prefix) + kPanelViews[i].under + views[i],
                    _views[i]);
    for (std::size_t i = 0; i < kBadgeParentCount; ++i) {
        // The badge hangs under its button, so its path needs the button's bar, and that follows
        // from the button's index. "Email" leads to Btn_Email at index 6, the right bar, and
        // "SafePanel/Tran_Hide/Tran_RightBtnBar/Btn_Email/Tran_Email_DotPar".
        const auto* name = std::find_if(std::begin(kButtonNames), std::end(kButtonNames), [i](const char* b) {
            return std::string_view(b) == kBadges[i].button;
        });
        const std::string bar = templateBarOf(static_cast<std::size_t>(name - std::begin(kButtonNames)));
        const std::string& field = views[kPanelViewCount + i];
        DeclareView(field, bar + kBadges[i].button + "/" + field, _views[kPanelViewCount + i]);
    }
    Services.RealTime = [this] { return platform().time().realtimeSinceStartup(); };
    Services.IsShowCollection = [] {
        const HttpWrapper* http = HttpWrapper::instance();
        return http && http->IsShowCollectionInCity();
    };
    Services.IsChinaChannel = [] {
        const ChannelSettings* settings = ChannelSettings::Instance();
        return settings && settings->CurrentChannelType == EChannelType::China;
    };
    Services.IsMiniGameChannel = [] {
        const ChannelSettings* settings = ChannelSettings::Instance();
        return settings && settings->CurrentChannelType == EChannelType::WeChatMiniGame;
    };
    // Collects a fresh snapshot at each call, so CheckCityLeftIcons can decide from plain values.
    // Clock and wheel fields are filled first; without HttpWrapper the rest keep their defaults.
    Services.LeftIcons = [this] {
        CityLeftIconState s;
        s.now = ServerTimeManager::NowSeconds();
        s.wheelShown = _solWheel && _solWheel->node().activeSelf();
        s.wheelChannel = (Services.IsChinaChannel && Services.IsChinaChannel()) ||
                         (Services.IsMiniGameChannel && Services.IsMiniGameChannel());
        HttpWrapper* http = HttpWrapper::instance();
        if (!http) return s;
        s.medal = http->GetMedalActivityTimeState();
        // An activity whose info has not arrived keeps the default end and claim times, while its
        // time state is still filled in.
        if (const auto& medal = http->MedalActivityInfo) {
            s.medalEnd = medal->end_ts;
            s.medalClaimTime = medal->new_medal_award_config.max_claim_time;
        }
        s.team = http->GetTeamCollectionActivityTimeState();
        s.teamCanClaim = http->IsCanGetTeamCollectAnyAwards();
        if (const auto& team = http->TeamCollectionActivityInfo) {
            s.teamEnd = team->end_ts;
            s.teamClaimTime = team->config.max_claim_time;
        }
        // Reads the button as it is now, so the check's result depends on when it runs relative to
        // whatever shows or hides that button.
        const plat::Node* teamButton = Button("Btn_TeamCollectActivity");
        s.teamButtonShown = teamButton && teamButton->activeSelf();
        s.race = http->GetSpeedRaceActivityTimeState();
        s.raceHasRoom = http->SpeedRaceIsHaveRoom();
        s.pk = http->GetAnHourPKActivityTimeState();
        s.pkCanClaim = http->GetAnHourPKActivityIsCanClaimedAward();
        if (const auto& pk = http->AnHourPKActivityInfo) {
            s.pkEnd = pk->end_ts;
            s.pkClaimTime = pk->config.max_claim_time;
        }
        s.endless = http->GetEndlessModeActivityTimeState();
        s.dog = http->GetBalloonDogActivityTimeState();
        if (const auto& dog = http->BalloonDogActivityInfo) {
            s.dogEnd = dog->end_ts;
            s.dogClaimTime = dog->max_claim_time;
        }
        s.winStreak = http->IsContinuousVictoryActivityEnable();
        return s;
    };
    Services.ForceClaim = [](ECityIconClaim claim) {
        LogUtil::LogWarning("Page_City: no claim operation for event " +
                            std::to_string(static_cast<std::int32_t>(claim)) + " in this game yet");
    };
    Services.OpenPage = [](const std::string& name, const ui::WindowArgs& args) {
        if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->ShowWindow(name, args);
    };
    // A factory set beforehand supplies the panels' services; otherwise the game's own set is
    // used.
    Panels = MakePanelServices ? MakePanelServices() : CityPanelServices::Game();
}

Page_City::~Page_City() {
    // A page destroyed without its release leaves no listener behind.
    Subscribe(false);
    // These flags are cleared by the release methods, so after a normal OnRelease the calls are
    // skipped. The loop below ends only because UnlistenPanel takes the name off _panelListens; it
    // is given a copy, as the stored name goes away during the call.
    if (_hubListening) ReleaseActivityPanel();
    if (_antiAddictionListening) ReleaseAntiAddctionMsg();
    while (!_panelListens.empty()) UnlistenPanel(std::string(_panelListens.back()));
    DropEnergyCountdown();
    DropPackCountdowns();
    DropEventCountdowns();
}

double Page_City::Now() const {
    // Without a clock, time stands at 0: delays above zero do not run out and the bar move does
    // not advance.
    return Services.RealTime ? Services.RealTime() : 0.0;
}

double Page_City::RealTime() const {
    return Now();
}

plat::Vec2 Page_City::RootCanvasSize() const {
    const plat::Node* parent = node().parent();
    const plat::RectTransform* rect = parent ? parent->getComponent<plat::RectTransform>() : nullptr;
    // Used when the page has no parent or the parent has no rect, so the map still has a size to
    // lay out with.
    if (!rect) return {1080.0f, 1920.0f};
    const plat::Rect r = rect->rect();
    return {r.width, r.height};
}

void Page_City::RunSteps(std::span<const Step> steps) {
    for (const Step& step : steps) {
        // The recorder hears of null steps too, so what it sees is the full order of the table and
        // not just the work done.
        if (StepRecorder) StepRecorder(step.name);
        if (step.run) (this->*step.run)();
    }
}

void Page_City::After(double seconds, std::function<void()> run) {
    // Stores the moment, not the delay. The callback runs from update(), so it needs the page to
    // get frames, and OnRelease drops those still waiting.
    _timers.push_back({Now() + seconds, std::move(run)});
}

// ---- Life cycle ----

void Page_City::OnAutoLoadedUIObj() {
    // Name lookup for Button(). It must be filled before the set-ups run, since the badge and
    // sorting steps find their buttons through it. Buttons absent from the template are left out,
    // so Button() gives null for them.
    _allBtns.clear();
    for (std::size_t i = 0; i < kButtonCount; ++i)
        if (plat::Node* button = Buttons[i].get()) _allBtns[kButtonNames[i]] = button;
    // What the queue may ask of its surroundings. The lambdas capture the page, so the queue must
    // not outlive it; OnAutoRelease drops the queue.
    CityActionGates gates;
    gates.IsFocus = [this] { return IsFocusWindow; };
    gates.IsLoadingScene = [] {
        const ui::SceneHandler* s = scenes();
        return s && s->IsLoadingScene;
    };
    gates.IsSpinnerShown = [] { return overlayShown<ui::Permanent_CircleLoading>(); };
    gates.IsTipsShown = [] { return overlayShown<ui::Permanent_Tips>(); };
    gates.IsCityBlocked = [this] { return _isInCityBlock; };
    // Goes straight to the window handler and leaves _isInCityBlock alone, so a block by the queue
    // is not mistaken for the city's own.
    gates.BlockInteract = [](bool on) {
        if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(on);
    };
    gates.RealTime = [this] { return Now(); };
    _queue = std::make_unique<CityActionQueue>(std::move(gates));
    // The map gets this page as its host and reaches the queue through AddCityAction and
    // CompleteCityAction.
    _map = std::make_unique<CityMap>(*this, node());
    // The award page ends its action however it goes: closed, or never opened.
    _map->ShowAward = [this, open = _map->ShowAward](const std::string& award, const std::string& icon,
                                                     std::function<void()> onClosed) {
        // With no such page type there would be no close to wait for, so the callback runs at once
        // and the map's action can end.
        if (!IsPageType(kAwardPage)) {
            LogUtil::LogError(std::string("Page_City: no ") + kAwardPage +
                              " in this game, the award goes on");
            onClosed();
            return;
        }
        // The returned function runs onClosed once at most. It is given to the opener and also
        // kept by WatchActionPages, so whichever comes first ends the action and the other has no
        // effect.
        std::function<void()> once = WatchPage(kAwardPage, std::move(onClosed));
        if (open) open(award, icon, once);
    };
}

void Page_City::OnLoadedUIObj() {
    StopwatchHelper::StartStopwatch("OnLoadedUIObj---page_city");
    // Indices follow kButtonNames. Gold (1) and shop (26) share one handler, so both open the gold
    // store.
    BindClick(Buttons[1], *this, &Page_City::OnGoldBtnClick);
    BindClick(Buttons[26], *this, &Page_City::OnGoldBtnClick);
    BindClick(Buttons[2], *this, &Page_City::OnSettingsBtnClick);
    BindClick(Buttons[23], *this, &Page_City::OnChapterBtnClick);
    BindClick(Buttons[24], *this, &Page_City::OnRankBtnClick);
    BindClick(Buttons[25], *this, &Page_City::OnTeamBtnClick);
    // Subscribed before the set-ups, so a message sent while they run already reaches the page.
    Subscribe(true);
    RunSteps(kSetUps);
    StopwatchHelper::StopStopwatch("OnLoadedUIObj---page_city");
    for (plat::Node* layer : {Tran_HeadMine.get(), Tran_HeadFriends.get()})
        if (layer) DisplayUtil::SetCanvasSortingOrder(layer, MyUIBase::SortingOrder - 42);
    AdjustTopUi();
    TimeKeys::RecordGameStartTimeStamp(false);
}

void Page_City::Subscribe(bool on) {
    // A repeated call with the same value does nothing, so OnRelease and the destructor can both
    // unsubscribe without keeping track of each other.
    if (on == _subscribed) return;
    _subscribed = on;
    for (std::string_view name : kFrameMessages) {
        // Removal builds the handler again, so it has to be matched by owner and key; both must
        // stay the same for adding and removing. Capturing the name as a view is enough, because
        // it points into a constant table.
        MessageHandler handler = MessageHandler::Keyed(
            this, std::string("Page_City.") + std::string(name), [this, name](const IMessage& m) {
                if (name == "LOGIN_SUCCESS") {
                    RefreshAllHeads();
                } else if (name == "GOLD_CHANGE") {
                    LoadGoldInfo();
                } else if (name == "PRODUCTION_LIST_READY") {
                    LogUtil::Log("OnReceiveProductionListReadyMsg!!!");
                } else if (name == "PRELOAD_REWARD_ADS_SUCCESS") {
                    LogUtil::Log("OnReceivePreloadRewardAdsSuccessMsg!!!");
                    LoadWheelRedDotInfo();
                } else if (name == DispatcherName::ENERGE_CHANGE) {
                    LogUtil::Log("OnReceiveEnergyChangeMsg!!!");
                    LoadEnergyInfo();
                    LoadEmailInfo();
                } else if (name == "OPEN_WINDOW_COMPLETE") {
                    ReceiveOpenWindowCompleteMsg(textOf(m));
                } else {
                    // RELEASE_WINDOW_COMPLETE is handled as the remaining case. A name added to
                    // kFrameMessages needs its own branch above, or it would be taken for a closed
                    // window.
                    ReceiveReleaseWindowCompleteMsg(textOf(m));
                }
            });
        if (on) {
            MessageDispatcher::AddListener(name, std::move(handler));
        } else {
            MessageDispatcher::RemoveListener(name, handler);
        }
    }
}

std::int32_t Page_City::ChooseFocusLevel(std::int32_t lastChallenge, bool& needMoveHead,
                                         std::int32_t maxLevel, std::int32_t maxUnlock,
                                         const std::function<bool(std::int32_t)>& chapterUnavailable) {
    // At least 1, which keeps the bounds of the clamp below in order even when no levels are
    // loaded.
    const std::int32_t last = std::max<std::int32_t>(maxLevel, 1);
    std::int32_t focus = lastChallenge;
    // Without a last challenge, or with the head about to move on, the newest unlocked level is
    // used, held to the last one: with 100 levels and 101 unlocked, the focus is 100.
    if (focus < 1 || needMoveHead) focus = std::min(last, maxUnlock);
    // An endless level's id lies past the last level: it has no chapter of its own.
    focus = std::clamp<std::int32_t>(focus, 1, last);
    // The head must not move into a chapter that cannot be shown. If level 41 opens such a
    // chapter, the focus goes back to 40 and the flag is cleared, so the head stays. If 40 is
    // unavailable too, or no move was due, level 1 is used.
    if (chapterUnavailable && chapterUnavailable(focus)) {
        if (needMoveHead) {
            focus = std::max<std::int32_t>(focus - 1, 1);
            needMoveHead = false;
        }
        if (chapterUnavailable(focus)) focus = 1;
    }
    return focus;
}

void Page_City::InitData(const ui::WindowArgs& args) {
    (void)args;
    StopwatchHelper::StartStopwatch("InitData---page_city");
    UserDataManager* user = UserDataManager::instance();
    if (user) {
        // Passed by reference: ChooseFocusLevel may clear it, and the result is stored back below
        // so the cancelled move is remembered.
        bool needMove = user->GetNeedMoveHeadFlag();
        _focusLevelId = ChooseFocusLevel(
            user->GetLastChallengeLevelId(), needMove, ChapterHelper::MaxLevelId(),
            user->GetUserData().MaxUnlockLevelId(), [](std::int32_t level) {
                const std::int32_t chapter = ChapterHelper::GetChapterId(level);
                // Unavailable means that CheckDlcRes holds for the level's chapter while
                // CheckDlcEnable does not.
                return CommonHelper::CheckDlcRes(chapter) && !CommonHelper::CheckDlcEnable(chapter);
            });
        user->SetNeedMoveHeadFlag(needMove);
    } else {
        _focusLevelId = 1;
    }
    LogUtil::LogFormat("_focusLevelId = {0}", _focusLevelId);
    RunSteps(kLoads);
    StopwatchHelper::StopStopwatch("InitData---page_city");
    // Blocks input once the loads are done. OnSceneLoadComplete or the timer below lifts it, and
    // OnRefocus and OnRelease lift a block that is still on. The queue sees the same flag through
    // its IsCityBlocked gate.
    UpdateCityBlock(true);
    // The scene's own call reaches only the top page: with a page above the city, this lifts the block.
    After(kUnblockTimer, [this] { UpdateCityBlock(false); });
}

void Page_City::OnSceneLoadComplete() {
    if (_map) _map->TryMoveMyHead();
    // With a score action queued, or no page waiting to open, input returns at once. If only pages
    // wait, the block stays for kUnblockAfterPopUps, so taps cannot slip in before the first one
    // opens. A score action wins when both are queued.
    if (IsExistAddScoreAction() || !IsExistOpenWindowAction()) {
        UpdateCityBlock(false);
    } else {
        After(kUnblockAfterPopUps, [this] { UpdateCityBlock(false); });
    }
}

void Page_City::OnRefocus(const ui::WindowArgs* args) {
    (void)args;
    // Brings the page back from the far-off position it was given when a full-screen window
    // opened.
    ResetTransformPos();
    RefreshData();
    UpdateRedDotInfo();
    if (_map) _map->LoadMyHead();
    // A block still on (its lifts were missed under another page) goes with the refocus.
    if (_isInCityBlock) UpdateCityBlock(false);
}

// The order matters: listeners go first so no message restarts work, the release steps still find
// the map, and then timers, bar move and page watches are dropped before the queue is released, so
// none of them can complete an action in it later.
void Page_City::OnRelease() {
    Subscribe(false);
    RunSteps(kReleases);
    DropEventCountdowns();
    _timers.clear();
    _barMove.reset();
    _opening.clear();
    if (_queue) _queue->Release();
    // The block sits on the window handler, which is shared with other pages; leaving it on would
    // block input after the city is gone.
    if (_isInCityBlock) UpdateCityBlock(false);
}

// The map goes before the queue, since it works through this page's queue methods. After that the
// forwarding methods find null and do nothing. The raw pointers in the button and badge maps, and
// to the two side widgets, must be cleared too, as nothing else tells that their nodes are gone.
void Page_City::OnAutoRelease() {
    _map.reset();
    _queue.reset();
    _allBtns.clear();
    _gameBtns.clear();
    _activityBtns.clear();
    _dotPars.clear();
    _solWheel = nullptr;
    _solEndlessAds = nullptr;
    for (auto& button : Buttons) button = {};
    for (auto& view : _views) view = {};
    Scrr_Map = {};
    Sld_Progress = {};
    Tran_Hide = Tran_UpBtnBar = Tran_RightBtnBar = Tran_LeftBtnBar = Tran_DownBtnBar = {};
    Tran_CollectionTop = Tran_HeadMine = Tran_HeadFriends = Tran_MaxPassedLevel = {};
    Img_Hint_Settings = Img_AddEnergy = Image_Add = RImg_LoadingMask = {};
    Txt_Gold = Txt_EnergeCountdown = Txt_EnergeMax = {};
}

void Page_City::update() {
    const double now = Now();
    // The first frame has no predecessor and gets 0, and a clock that steps back also gives 0, so
    // the map is never ticked by a negative time.
    const double dt = _lastFrame < 0.0 ? 0.0 : std::max(0.0, now - _lastFrame);
    _lastFrame = now;
    if (!_timers.empty()) {
        // Due timers are moved out before any of them runs, because a callback may call After()
        // and change _timers. A timer added that way waits for the next frame even with a delay of
        // 0. Timers due together run in the order they were added, not by due time.
        std::vector<Timer> due;
        for (auto it = _timers.begin(); it != _timers.end();) {
            if (it->at <= now) {
                due.push_back(std::move(*it));
                it = _timers.erase(it);
            } else {
                ++it;
            }
        }
        for (Timer& t : due) t.run();
    }
    if (_map) _map->Tick(dt);
    // Both this and StepBarMove may complete an action, and they run before UpdateCityAction so
    // the queue learns of it in the same frame. The scaling comes last and so measures the bars as
    // this frame's work left them.
    WatchActionPages();
    StepBarMove();
    UpdateCityAction();
    UpdateBtnsScale();
}

// ---- Queue ----

bool Page_City::AddCityAction(CityActionData data) {
    // False also when there is no queue, before the template is loaded or after release. A caller
    // that gets false must not wait for the action to run.
    return _queue && _queue->AddCityAction(std::move(data));
}
void Page_City::CompleteCityAction(CityActionData& data) {
    if (_queue) _queue->CompleteCityAction(data);
}
void Page_City::UpdateCityAction() {
    if (_queue) _queue->UpdateCityAction();
}
void Page_City::RemoveCityAction(ECityActionId id) {
    if (_queue) _queue->RemoveCityAction(id);
}
void Page_City::ClearActions(std::span<const ECityActionId> ids) {
    if (_queue) _queue->ClearActions(ids);
}
void Page_City::RemoveOpenWindowCityActionCheck(const std::string& windowName) {
    if (_queue) _queue->RemoveOpenWindowCityActionCheck(windowName);
}
bool Page_City::ExistAction(ECityActionId id) const {
    return _queue && _queue->ExistAction(id);
}
bool Page_City::IsActionExcuting(ECityActionId id) const {
    return _queue && _queue->IsActionExcuting(id);
}
bool Page_City::IsExistAddScoreAction() const {
    return _queue && _queue->IsExistAddScoreAction();
}
bool Page_City::IsExistOpenWindowAction() const {
    return _queue && _queue->IsExistOpenWindowAction();
}
void Page_City::LoadBgFromDiskByData(LoadBgFromDiskData data) {
    if (_map) _map->LoadBgFromDiskByData(std::move(data));
}

bool Page_City::IsPageType(const std::string& windowName) const {
    const plat::TypeInfo* type = platform().types().byName(windowName);
    const plat::TypeInfo* base = platform().types().find<ui::UIBase>();
    // A registered name is not enough: the type must derive from UIBase, so the name of a widget
    // is refused as well.
    return type && base && type->derivesFrom(*base);
}

std::function<void()> Page_City::WatchPage(const std::string& windowName, std::function<void()> onEnd) {
    // Shared between the returned function and its entry in _opening. Whichever is called first
    // sets the flag, and the other then does nothing.
    auto finished = std::make_shared<bool>(false);
    std::function<void()> once = [finished, onEnd = std::move(onEnd)] {
        // The flag is set before onEnd runs, so a callback that leads back here cannot end the
        // action twice.
        if (*finished) return;
        *finished = true;
        if (onEnd) onEnd();
    };
    // The deadline limits how long the page may stay pending; once it is open, WatchActionPages no
    // longer looks at the time.
    _opening.push_back({windowName, Now() + static_cast<double>(CacheTimeout), finished, once});
    return once;
}

void Page_City::OpenWindowForAction(const CityActionData& action, const std::string& windowName,
                                    ui::WindowArgs args, std::function<void()> afterClosed) {
    // A copy, because the page closes long after the caller's reference may have gone.
    CityActionData done = action;
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    // The action is completed here so the queue goes on without the page. afterClosed is not
    // called in this case, as nothing was closed.
    if (!windows || !IsPageType(windowName)) {
        LogUtil::LogError("Page_City: " + windowName + " cannot open, its action goes on");
        CompleteCityAction(done);
        return;
    }
    std::function<void()> finish =
        WatchPage(windowName, [this, done]() mutable { CompleteCityAction(done); });
    // Finishing comes before afterClosed, so the action has ended when the follow-up runs. When
    // WatchActionPages ends the action instead, it calls finish alone, without the follow-up.
    std::function<void()> closed = finish;
    if (afterClosed)
        closed = [finish, afterClosed = std::move(afterClosed)] {
            finish();
            afterClosed();
        };
    // The action's index is part of the callback's key, which keeps the callbacks of two actions
    // opening the same page apart.
    windows->ShowWindow(
        windowName, std::move(args), {},
        ui::WindowCallback::bind(node(), "Page_City.ActionPageClosed." + std::to_string(done.Index), closed));
}

void Page_City::WatchActionPages() {
    // A load that fails, times out or is refused leaves neither a window nor a pending entry; a
    // page that goes without its closed call goes the same way.
    const double now = Now();
    const ui::WindowHandler* windows = ui::WindowHandler::Current();
    for (std::size_t i = 0; i < _opening.size();) {
        Opening& o = _opening[i];
        const bool open = windows && windows->ExistWindow(o.name);
        const bool pending = windows && windows->IsPendingWindow(o.name);
        // An entry is kept while its page is open, for however long, or while it is pending and
        // within the deadline. A page that is neither is given up at once, without waiting for the
        // deadline.
        if (!*o.finished && (open || (pending && now < o.deadline))) {
            ++i;
            continue;
        }
        if (!*o.finished) {
            LogUtil::LogError("Page_City: " + o.name +
                              " did not open or went without closing, its action goes on");
            // The function is moved out and the entry erased before the call: finishing can open
            // another page, and the push into _opening could leave the reference o dangling. The
            // index stays, because the next entry has moved into this place.
            std::function<void()> finish = std::move(o.finish);
            _opening.erase(_opening.begin() + static_cast<long>(i));
            finish();
            continue;
        }
        _opening.erase(_opening.begin() + static_cast<long>(i));
    }
}

// ---- Frame ----

void Page_City::UpdateCityBlock(bool isBlock) {
    // The flag is set even when there is no window handler, so the queue's gate and the later
    // lifts still agree on the state.
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(isBlock);
    _isInCityBlock = isBlock;
}

void Page_City::ResetTransformPos() {
    plat::RectTransform* rect = node().getComponent<plat::RectTransform>();
    if (!rect) return;
    // Stretches the page over its parent with no margins. Setting both offsets to zero fixes
    // position and size together, which also undoes the shift to kHiddenOffset.
    rect->setAnchorMin({0.0f, 0.0f});
    rect->setAnchorMax({1.0f, 1.0f});
    rect->setOffsetMin({0.0f, 0.0f});
    rect->setOffsetMax({0.0f, 0.0f});
}

void Page_City::LoadGoldInfo() {
    UserDataManager* user = UserDataManager::instance();
    if (plat::Text* text = Txt_Gold.get())
        DisplayExtensions::SetSimpleStr(*text, std::to_string(user ? user->GetUserData().Gold : 0));
}

void Page_City::UpdateRedDotInfo() {
    UserDataManager* user = UserDataManager::instance();
    if (plat::Node* hint = Img_Hint_Settings.get())
        hint->setActive(user && user->IsHavePropFirstGetByType(7));
    LoadAntiAddictionRedDotInfo();
}

void Page_City::RefreshData() {
    LogUtil::Log("UpdateInfo!!!");
    UpdateTeamRedOrGreenDot();
}

float Page_City::GetItemFlyTime(std::int32_t itemCount, bool isDouble) {
    // One item takes 1.0 s, three 1.5 s, five 2.0 s, and doubling adds 0.5 s, so three doubled
    // items take 2.0 s. Any other count has a base of 0: two items give 0, or 0.5 when doubled.
    float time = 0.0f;
    if (itemCount == 1) time = 1.0f;
    if (itemCount == 3) time = 1.5f;
    if (itemCount == 5) time = 2.0f;
    return time + (isDouble ? 0.5f : 0.0f);
}

void Page_City::AdjustTopUi() {
    if (!Services.IsMiniGameChannel || !Services.IsMiniGameChannel()) return;
    // The places are a 1080-wide canvas's; a narrower one (a tall notched screen's 864) takes the
    // row shrunk, places and buttons alike, so lives, gold and settings never overlap.
    const plat::RectTransform* bar =
        Tran_UpBtnBar.get() ? Tran_UpBtnBar->getComponent<plat::RectTransform>() : nullptr;
    // A bar without a rect or with no width yet counts as full size, so the row is not shrunk to
    // nothing. On an 864-wide bar k is 864 / 1080 = 0.8, which puts energy at 144, gold at -456
    // and settings at -280, with the three buttons scaled by 0.8.
    const float width = bar ? bar->rect().width : 0.0f;
    const float k = width > 0.0f && width < kMiniGameBarWidth ? width / kMiniGameBarWidth : 1.0f;
    // An empty optional leaves that property as the template has it, and a missing node is
    // skipped. The width changes only x of the size; the height is kept.
    const auto place = [](plat::Node* node, std::optional<plat::Vec2> pos, std::optional<float> width,
                          std::optional<float> scale) {
        plat::RectTransform* rect = node ? node->getComponent<plat::RectTransform>() : nullptr;
        if (!rect) return;
        if (pos) rect->setAnchoredPosition(*pos);
        if (width) rect->setSizeDelta({*width, rect->sizeDelta().y});
        if (scale) node->transform().setLocalScale({*scale, *scale, *scale});
    };
    // Puts the text's right edge 20 units inside its right anchor and leaves the top edge alone.
    const auto rightEdge = [](plat::Node* node) {
        plat::RectTransform* rect = node ? node->getComponent<plat::RectTransform>() : nullptr;
        if (rect) rect->setOffsetMax({-20.0f, rect->offsetMax().y});
    };
    // Empty at full size, so the buttons keep the scale the template gave them instead of being
    // forced to 1.
    const std::optional<float> rowScale = k < 1.0f ? std::optional<float>(k) : std::nullopt;
    place(Buttons[0].get(), plat::Vec2{180.0f * k, -76.0f}, 300.0f, rowScale);
    place(Img_AddEnergy.get(), plat::Vec2{-240.0f, -30.0f}, std::nullopt, 0.5f);
    rightEdge(Txt_EnergeCountdown.get() ? &Txt_EnergeCountdown->node() : nullptr);
    rightEdge(Txt_EnergeMax.get() ? &Txt_EnergeMax->node() : nullptr);
    place(Buttons[1].get(), plat::Vec2{-570.0f * k, -76.0f}, 300.0f, rowScale);
    place(Image_Add.get(), plat::Vec2{-240.0f, -30.0f}, std::nullopt, 0.5f);
    rightEdge(Txt_Gold.get() ? &Txt_Gold->node() : nullptr);
    place(Buttons[2].get(), plat::Vec2{-350.0f * k, -76.0f}, std::nullopt, rowScale);
}

void Page_City::OnGoldBtnClick() {
    if (UIController* controller = UIController::instance())
        controller->ShowGoldStoreWindow(ELevelType::Normal, 2);
}

void Page_City::OnChapterBtnClick() {
    const ConfigChapter* chapter = _map ? _map->Chapter() : nullptr;
    // The id has to travel as std::int32_t, the type Page_Chapter::InitData casts to. Before a
    // chapter is on the map the list opens at 1.
    if (Services.OpenPage) Services.OpenPage("Page_Chapter", {std::any(chapter ? chapter->Id : 1)});
}

void Page_City::OnSettingsBtnClick() {
    LoginPageServices::Current().RecordFuctionBtnClick(105);
    if (Services.OpenPage) Services.OpenPage("Page_Settings", {});
}

void Page_City::OnRankBtnClick() {
    if (Services.OpenPage) Services.OpenPage("Page_Rank", {});
}

void Page_City::OnTeamBtnClick() {
    const UserDataManager* user = UserDataManager::instance();
    // Without user data the team counts as locked, and the tap is not recorded; only a tap that
    // opens the team page is.
    if (!user || !user->IsSystemUnlock(kTeamPage)) {
        if (Services.OpenPage) Services.OpenPage("Page_TeamLockTIps", {});
        return;
    }
    LoginPageServices::Current().RecordFuctionBtnClick(kRecordTeamTap);
    if (Services.OpenPage) Services.OpenPage(kTeamPage, {});
}

void Page_City::ReceiveOpenWindowCompleteMsg(const std::string& windowName) {
    LogUtil::Log("ReceiveOpenWindowCompleteMsg,windowName = " + windowName);
    if (windowName.empty()) return;  // a message without its page's name
    if (windowName == "Page_NoobLimitPack") LoadNoobLimitPackRedDotInfo();
    if (windowName == "Page_WelcomeGift") LoadWelcomeGiftRedDotInfo();
    const ui::WindowHandler* windows = ui::WindowHandler::Current();
    const ui::UIWindow* window = windows ? windows->GetWindow(windowName) : nullptr;
    // Just the first full-screen window moves the city away and is remembered. If A opens and then
    // B above it, closing B leaves the city out of view, and closing A brings it back.
    if (window && window->WindowType == ui::EWindowType::FullScreen && _firstOpenFullWindowName.empty()) {
        _firstOpenFullWindowName = windowName;
        // Moved, not hidden: the city keeps its state, timers and frame work out of view.
        if (plat::RectTransform* rect = node().getComponent<plat::RectTransform>()) {
            rect->setAnchoredPosition({kHiddenOffset, kHiddenOffset});
        } else {
            node().transform().setLocalPosition({kHiddenOffset, kHiddenOffset, 0.0f});
        }
    }
    // Past this point a name is handled once: the queue is asked to drop its waiting open action
    // when the window is first seen, not on each later opening.
    if (std::find(_openedWindows.begin(), _openedWindows.end(), windowName) != _openedWindows.end()) return;
    LogUtil::Log("ReceiveOpenWindowCompleteMsg,添加打开过的窗口 " + windowName);
    _openedWindows.push_back(windowName);
    RemoveOpenWindowCityActionCheck(windowName);
}

void Page_City::ReceiveReleaseWindowCompleteMsg(const std::string& windowName) {
    LogUtil::Log("ReceiveReleaseWindowCompleteMsg,windowName = " + windowName);
    // Matches the remembered window only; closing a popup or a second full-screen page must not
    // bring the city back under the first one.
    if (_firstOpenFullWindowName.empty() || _firstOpenFullWindowName != windowName) return;
    _firstOpenFullWindowName.clear();
    ResetTransformPos();
}

Sol_City_DotPar* Page_City::GetDotPar(plat::Node* parent) {
    // The badge is the parent's first child, so nothing may be placed before it in the template. A
    // missing component is added, and an empty or missing parent gives null.
    if (!parent || parent->childCount() == 0) return nullptr;
    plat::Node& first = parent->child(0);
    Sol_City_DotPar* badge = first.getComponent<Sol_City_DotPar>();
    if (!badge) badge = &first.addComponent<Sol_City_DotPar>();
    badge->InitializeUI();
    return badge;
}

void Page_City::InitAllDotPar() {
    _dotPars.clear();
    for (const BadgeRow& row : kBadges) {
        // A missing button and a missing badge end the same way: one log line and a null entry,
        // which Badge() returns just like an unknown feature.
        plat::Node* button = Button(row.button);
        Sol_City_DotPar* badge =
            GetDotPar(button ? button->find(std::string("Tran_") + row.feature + "_DotPar") : nullptr);
        if (!badge)
            LogUtil::LogError(std::string("Page_City: no badge under Tran_") + row.feature + "_DotPar");
        _dotPars[row.feature] = badge;
    }
}

Sol_City_DotPar* Page_City::Badge(std::string_view feature) const {
    const auto it = _dotPars.find(feature);
    return it == _dotPars.end() ? nullptr : it->second;
}

// ---- The wheel and the endless-ads offer ----

namespace {

// China and the mini-game carry these widgets on the left bar, badge to the right; the others on
// the right bar, badge to the left, so the badge never leaves the screen.
template <class Widget>
Widget* placeSideWidget(Page_City& page, const char* asset) {
    const bool left = (page.Services.IsChinaChannel && page.Services.IsChinaChannel()) ||
                      (page.Services.IsMiniGameChannel && page.Services.IsMiniGameChannel());
    plat::Node* bar = left ? page.Tran_LeftBtnBar.get() : page.Tran_RightBtnBar.get();
    Widget* widget = bar ? Widget::Initialization(asset, bar, false, true, true) : nullptr;
    if (!widget) {
        LogUtil::LogError(std::string("Page_City: no ") + asset + " on the side bar");
        return nullptr;
    }
    widget->SetDotPosX(left ? 72.0f : -72.0f);
    return widget;
}

template <class Widget>
void bindTap(Widget* widget, plat::Button* button, Page_City& page, void (Page_City::*handler)()) {
    // No log here, as placeSideWidget has already reported the missing widget.
    if (!widget) return;
    if (!button) {
        LogUtil::LogError(widget->node().name() + ": its button is missing");
        return;
    }
    button->onClick().add(plat::Delegate<>::bind(page, handler));
}

}  // namespace

void Page_City::InitWheelPanel() {
    // Listening starts even if the widget cannot be placed, so handlers of these messages must
    // cope with _solWheel being null.
    ListenWheelPanel();
    _solWheel = placeSideWidget<Sol_City_Wheel>(*this, "Sol_City_Wheel");
    if (!_solWheel) return;
    _dotPars["Wheel"] = GetDotPar(_solWheel->Tran_DotPar.get());
    bindTap(_solWheel, _solWheel->Btn_Wheel.get(), *this, &Page_City::OnWheelBtnClick);
    // Starts hidden, so the wheel does not count as shown for CheckLeftIconState until something
    // activates it.
    _solWheel->node().setActive(false);
}

void Page_City::InitEndlessAdsActivityPanel() {
    ListenEndlessAdsActivity();
    _solEndlessAds = placeSideWidget<Sol_City_EndlessAds>(*this, "Sol_City_EndlessAds");
    if (!_solEndlessAds) return;
    // Entered by hand because this badge belongs to a widget created at run time and has no row in
    // kBadges.
    _dotPars["EndlessAds"] = GetDotPar(_solEndlessAds->Tran_DotPar.get());
    bindTap(_solEndlessAds, _solEndlessAds->Btn_EndlessAds.get(), *this,
            &Page_City::OnEndlessAdsActivityBtnClick);
    // Its load shows it while the offer runs; until then an offer nobody runs stays out of the bar.
    _solEndlessAds->node().setActive(false);
}

void Page_City::OnWheelBtnClick() {
    if (Services.OpenPage) Services.OpenPage("Page_Wheel", {});
}

void Page_City::OnEndlessAdsActivityBtnClick() {
    if (Services.OpenPage) Services.OpenPage("Page_EndlessAds", {});
}

void Page_City::InitLevelPanel() {
    if (_map) _map->InitLevelPanel();
}
void Page_City::LoadLevelInfo() {
    // Uses the level InitData chose, so this step must not run before InitData has set it.
    if (_map) _map->LoadLevelInfo(_focusLevelId);
}
void Page_City::RefreshAllHeads() {
    if (_map) _map->RefreshAllHeads();
}
void Page_City::ReleaseLevelPanelMsg() {
    if (_map) _map->ReleaseLevelPanelMsg();
}
void Page_City::UpdateMapUpAndDownUI() {
    if (_map) _map->UpdateMapUpAndDownUI(false);
}

// ---- Bars ----

plat::Node* Page_City::Button(std::string_view name) const {
    const auto it = _allBtns.find(name);
    return it == _allBtns.end() ? nullptr : it->second;
}

void Page_City::InitBtnSortingPanel() {
    // One generic lambda serves both tables, as their row types share Id and BtnName. Rows naming
    // an unknown button are logged and left out, and for a repeated name the first entry stays.
    const auto pick = [this](auto rows, std::map<std::string, plat::Node*, std::less<>>& into) {
        into.clear();
        for (const auto& row : rows) {
            plat::Node* button = Button(row.BtnName);
            if (!button) {
                LogUtil::LogError("Page_City: the order row " + std::to_string(row.Id) +
                                  " names no button: " + LogUtil::ShortText(row.BtnName, 60));
                continue;
            }
            into.emplace(row.BtnName, button);
        }
    };
    pick(ConfigUtil::ConfigGameBtnOrderData(), _gameBtns);
    pick(ConfigUtil::ConfigActivityBtnOrderData(), _activityBtns);
}

void Page_City::OrderBar(const char* table, plat::Node* bar) {
    if (!bar) return;
    // Any text other than "game" selects the activity table.
    const bool game = std::string_view(table) == "game";
    std::vector<std::pair<std::int32_t, std::string>> rows;
    if (game) {
        for (const ConfigGameBtnOrder& row : ConfigUtil::ConfigGameBtnOrderData())
            rows.emplace_back(row.Order, row.BtnName);
    } else {
        for (const ConfigActivityBtnOrder& row : ConfigUtil::ConfigActivityBtnOrderData())
            rows.emplace_back(row.Order, row.BtnName);
    }
    // Stable, so rows with equal Order keep their order in the table and the bar looks the same
    // each time.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto& buttons = game ? _gameBtns : _activityBtns;
    for (const auto& [order, name] : rows) {
        const auto it = buttons.find(name);
        if (it == buttons.end()) continue;
        // The table decides the bar, not the template: a listed button standing elsewhere is moved
        // here first.
        if (it->second->parent() != bar) it->second->setParent(bar, false);
        // Sending each button to the end in sorted order leaves the bar sorted. With A 3, B 1 and
        // C 2, the calls run B, C, A and the children end up in that order. Children not in the
        // table stay in front of them.
        it->second->setAsLastSibling();
    }
}

void Page_City::LoadGameBtnSortingInfo() {
    OrderBar("game", Tran_RightBtnBar.get());
}

void Page_City::LoadActivityBtnSortingInfo() {
    OrderBar("activity", Tran_LeftBtnBar.get());
}

float Page_City::CalculateBtnsScale(const plat::Node& bar) {
    const plat::RectTransform* rect = bar.getComponent<plat::RectTransform>();
    // Infinity stands for "no limit from this bar"; UpdateBtnsScale skips values that are not
    // finite.
    if (!rect) return std::numeric_limits<float>::infinity();
    float children = 0.0f;
    for (std::size_t i = 0; i < bar.childCount(); ++i) {
        const plat::Node& child = bar.child(i);
        if (!child.activeSelf()) continue;
        if (const plat::RectTransform* r = child.getComponent<plat::RectTransform>())
            children += r->rect().height;
    }
    // The share of the buttons' height that fits: a bar of 1000 with active children adding up to
    // 1250 gives 0.8. With no active child the division by 0 gives infinity, or NaN for a bar of
    // height 0, and the caller ignores both.
    return rect->rect().height / children;
}

void Page_City::UpdateBtnsScale() {
    // Both bars get the smaller of the two scales, so left and right buttons keep the same size,
    // and starting from 1 means they are never enlarged. Left 0.8 and right 1.3 give 0.8 for both.
    float scale = 1.0f;
    for (plat::Node* bar : {Tran_LeftBtnBar.get(), Tran_RightBtnBar.get()}) {
        if (!bar) continue;
        const float s = CalculateBtnsScale(*bar);
        if (std::isfinite(s) && s < scale) scale = s;
    }
    for (plat::Node* bar : {Tran_LeftBtnBar.get(), Tran_RightBtnBar.get()}) {
        if (!bar) continue;
        const plat::Vec3 now = bar->transform().localScale();
        // This runs every frame, so the scale is written only when it changed.
        if (now.x != scale || now.y != scale) bar->transform().setLocalScale({scale, scale, scale});
    }
}

void Page_City::SetSideBarsTop(float top) {
    for (plat::Node* bar : {Tran_LeftBtnBar.get(), Tran_RightBtnBar.get()}) {
        plat::RectTransform* rect = bar ? bar->getComponent<plat::RectTransform>() : nullptr;
        // Moves just the top edge; the right edge keeps its x value and the bottom stays put, so
        // the bar's height changes.
        if (rect) rect->setOffsetMax({rect->offsetMax().x, top});
    }
}

void Page_City::LoadBtnBarPos() {
    const bool show = Services.IsShowCollection && Services.IsShowCollection();
    // StepBarMove scales this node itself, and a running animator could write its own values over
    // that.
    if (plat::Node* top = Tran_CollectionTop.get())
        if (auto* animator = top->getComponent<plat::Animator>()) animator->setEnabled(false);
    if (!show) {
        HideCollectionBar();
        return;
    }
    ShowCollectionBar();
    // Makes LoadBtnBarPosAni wait 2 seconds before its next relayout. It is set here even when the
    // bar was already showing.
    _collectionOutAniTime = 2.0f;
}

void Page_City::QueueBarMove(bool show) {
    // A move still waiting is replaced by the newest wish. One already running is left alone, and
    // StepBarMove compares its result with the wanted state when it ends.
    if (!IsActionExcuting(ECityActionId::ChangeCollectActivityBtnBar))
        RemoveCityAction(ECityActionId::ChangeCollectActivityBtnBar);
    AddCityAction(CityActionData(
        ECityActionId::ChangeCollectActivityBtnBar, ECityActionType::Normal,
        [this, show](CityActionData& action) {
            // Only starts the move. The action is copied into _barMove and stays open until
            // StepBarMove completes it, and the start time is taken when the action runs, not when
            // it was queued.
            _barMove = std::make_unique<BarMove>(BarMove{action, show, Now()});
            if (plat::Node* top = Tran_CollectionTop.get()) {
                top->setActive(show);
                if (show) top->transform().setLocalScale({0.75f, 0.75f, 0.75f});
            }
            // Puts the side bars at the starting edge of the move: position 1 before showing,
            // position 2 before hiding.
            SetSideBarsTop(show ? EDGE_BAR_POS_Y_1 : EDGE_BAR_POS_Y_2);
        },
        true, {}, false, false, 0.2f));
}

void Page_City::StepBarMove() {
    if (!_barMove) return;
    // Progress comes from elapsed time, so a slow frame shortens the steps and not the result; the
    // clamp makes the last step land exactly on 1.
    const float t = std::clamp(static_cast<float>((Now() - _barMove->start) / TIME_ANI), 0.0f, 1.0f);
    const bool show = _barMove->show;
    // Showing overshoots and settles, hiding is linear. Halfway through showing, eased is about
    // 1.088, so the side bars are a little past their target and the collection bar's scale is
    // 0.75 + 0.25 * 1.088 = 1.022.
    const float eased = show ? outBack(t) : t;
    const float from = show ? EDGE_BAR_POS_Y_1 : EDGE_BAR_POS_Y_2;
    const float to = show ? EDGE_BAR_POS_Y_2 : EDGE_BAR_POS_Y_1;
    SetSideBarsTop(from + (to - from) * eased);
    if (show)
        if (plat::Node* top = Tran_CollectionTop.get()) {
            const float s = 0.75f + 0.25f * eased;
            top->transform().setLocalScale({s, s, s});
        }
    if (t < 1.0f) return;
    // Copied out and reset before completing, so the finished move is gone by the time the queue
    // is told and cannot be stepped or completed again.
    CityActionData done = _barMove->action;
    _barMove.reset();
    CompleteCityAction(done);
    RefreshBtnsPosWithCollection(show);
    // The wish may have changed while the bar was moving. RefreshBtnsPosWithCollection has just
    // set _isShowCollection to what the move achieved, so the call below does not return early and
    // queues the opposite move.
    const bool wanted = Services.IsShowCollection && Services.IsShowCollection();
    if (show && !wanted) HideCollectionBar();
    if (!show && wanted) ShowCollectionBar();
}

void Page_City::ShowCollectionBar() {
    if (_isShowCollection) return;
    // Holds the wanted state and changes before the move has run, so repeated calls queue a single
    // move.
    _isShowCollection = true;
    QueueBarMove(true);
}

void Page_City::HideCollectionBar() {
    if (!_isShowCollection) return;
    _isShowCollection = false;
    QueueBarMove(false);
}

void Page_City::RefreshBtnsPosWithCollection(bool isShow) {
    // Sets the flag along with the nodes, since a call made during the move may have flipped it
    // away from what is now on screen.
    _isShowCollection = isShow;
    if (plat::Node* top = Tran_CollectionTop.get()) {
        top->setActive(isShow);
        top->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    }
    // Position 2 is the side bars' top edge with the collection bar shown, position 1 without it;
    // both ends must agree with from and to in StepBarMove.
    SetSideBarsTop(isShow ? EDGE_BAR_POS_Y_2 : EDGE_BAR_POS_Y_1);
}

void Page_City::LoadBtnBarPosAni() {
    if (_isInCollectionAni) return;
    const auto relayout = [this] {
        LoadBtnBarPos();
        CheckLeftIconState();
    };
    // Soon after the collection bar was laid out the relayout waits out that time. It is reset to
    // 0 in the callback before the relayout, but if the collection bar is still wanted
    // LoadBtnBarPos sets it to 2 again.
    if (_collectionOutAniTime > 0.0f) {
        After(_collectionOutAniTime, [this, relayout] {
            _collectionOutAniTime = 0.0f;
            relayout();
        });
        return;
    }
    relayout();
}

void Page_City::InitAntiAddctionPanel() {
    BindClick(Buttons[5], *this, &Page_City::OnBtnAntiAddictionClick);
    _antiAddictionListening = true;
    MessageDispatcher::AddListener(
        kAntiAddictionMessage, MessageHandler::Keyed(this, "Page_City.RealNameGift", [this](const IMessage&) {
            // Once the gift is claimed the button goes at once, without waiting for the next
            // LoadAntiAddictionInfo.
            if (plat::Node* button = Buttons[5].get()) button->setActive(false);
        }));
}

void Page_City::ReleaseAntiAddctionMsg() {
    _antiAddictionListening = false;
    // The empty function is never run: the listener is found by its owner and key, which must
    // equal those used in InitAntiAddctionPanel.
    MessageDispatcher::RemoveListener(
        kAntiAddictionMessage, MessageHandler::Keyed(this, "Page_City.RealNameGift", [](const IMessage&) {}));
}

void Page_City::LoadAntiAddictionInfo() {
    plat::Node* button = Buttons[5].get();
    if (!button) return;
    const bool china = Services.IsChinaChannel && Services.IsChinaChannel();
    UserDataManager* user = UserDataManager::instance();
    // Without user data the gift counts as unclaimed, so on the China channel the button still
    // shows.
    const bool claimed = user && user->GetIsClaimedAntiAddictionGift();
    button->setActive(china && !claimed);
    if (china && !claimed) LoadAntiAddictionRedDotInfo();
}

void Page_City::LoadAntiAddictionRedDotInfo() {
    Sol_City_DotPar* badge = Badge("AntiAddction");
    if (!badge) return;
    UserDataManager* user = UserDataManager::instance();
    // Passing the level kAntiAddictionRedFrom is enough for the dot. UpdateRedDotInfo calls this
    // too, whether or not the button is showing.
    if (user && user->GetUserData().MaxPassLevelId >= kAntiAddictionRedFrom) {
        badge->ShowRedDotTip();
    } else {
        badge->HideDot();
    }
}

void Page_City::OnBtnAntiAddictionClick() {
    if (Services.OpenPage) Services.OpenPage("Page_AntiAddictionGift", {});
}

// ---- Hub ----

void Page_City::InitActivityPanel() {
    _hubListening = true;
    for (std::string_view name : kHubMessages)
        MessageDispatcher::AddListener(
            name, MessageHandler::Keyed(
                      this, std::string("Page_City.") + std::string(name), [this, name](const IMessage& m) {
                          if (name == "GET_ACTIVITY_LIST") {
                              OnReceiveActivityList();
                          } else if (name == "SERVER_ACTIVITY_CLEAR") {
                              // The sender must store the type as std::int32_t; anything else is
                              // logged and clears nothing.
                              const auto* type = std::any_cast<std::int32_t>(&m.Data);
                              if (!type) {
                                  LogUtil::LogError("Page_City: an activity clear without its type");
                                  return;
                              }
                              ReceiveActivityClearMsg(*type);
                          } else {
                              LoadBtnBarPos();
                          }
                      }));
}

void Page_City::ReleaseActivityPanel() {
    _hubListening = false;
    // Names and keys must match InitActivityPanel, as the handlers given here serve only to
    // identify the listeners.
    for (std::string_view name : kHubMessages)
        MessageDispatcher::RemoveListener(
            name, MessageHandler::Keyed(this, std::string("Page_City.") + std::string(name),
                                        [](const IMessage&) {}));
}

void Page_City::OnReceiveActivityList() {
    RunSteps(kHubReloads);
}

void Page_City::ReceiveActivityClearMsg(std::int32_t activityType) {
    // Actions queued for an activity that has just been cleared would show pages or animations for
    // something that is over, so they are dropped by id. Types other than the two below leave the
    // queue as it is.
    static constexpr ECityActionId kMedal[] = {ECityActionId::ShowMedalActivityOpen,
                                               ECityActionId::ShowMedalActivityAni,
                                               ECityActionId::ShowMedalActivityEnergyClaim};
    static constexpr ECityActionId kPass[] = {
        ECityActionId::BattlePassActivitFirstJoinGuide, ECityActionId::BattlePassActivityGuide,
        ECityActionId::BattlePassActivityActivate, ECityActionId::ShowBattlePassActivityAni,
        ECityActionId::BattlePassActivityClaimFinal};
    if (activityType == kActivityMedal) ClearActions(kMedal);
    if (activityType == kActivityBattlePass) ClearActions(kPass);
}

void Page_City::CheckLeftIconState() {
    if (!Services.LeftIcons) return;
    // The decision is made from a snapshot of plain values, and _iconMaxCount is passed along with
    // it. A claim is handed on only when the check names one.
    const CityLeftIconCheck check = CheckCityLeftIcons(Services.LeftIcons(), _iconMaxCount);
    if (check.claim != ECityIconClaim::None && Services.ForceClaim) Services.ForceClaim(check.claim);
}

void registerCityPage(plat::TypeRegistry& types) {
    // The three page registrations guard themselves and so come before the early return, which
    // speaks for Page_City alone.
    registerCityPageTypes(types);
    registerInputCDKPage(types);
    registerAnnouncementPage(types);
    if (types.find<Page_City>()) return;
    types.add<Page_City, MyUIBase>("Page_City");
}

}  // namespace m3

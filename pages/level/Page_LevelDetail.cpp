/*
 * Runs the level start screen, which also serves as the retry screen after a failed level.
 * InitData takes the LevelDetailData argument and redraws the page from it: frame colours, stars,
 * targets, booster widgets and event panels. Booster clicks, purchases and expiry messages then
 * update the same widgets, which hold the selection until the start. The start button passes a row
 * of checks and a one-time latch, optionally goes through an advert page, and ends in DoGotoCheck.
 * That deducts the chosen boosters and either changes to the battle scene or sends the running
 * battle a restart. Listeners and raw widget pointers last from OnLoadedUIObj to OnRelease.
 */
#include "pages/level/Page_LevelDetail.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "pages/level/LevelAdverts.h"
#include "pages/level/LevelFlowServices.h"
#include "pages/level/LevelLook.h"
#include "pages/level/LevelStoreFront.h"
#include "pages/level/LevelWidgets.h"
#include "pages/level/Sol_Target_LevelDetail.h"

#include "data/ConfigTables.h"
#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/app/AudioHandler.h"
#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/AnimationHelper.h"
#include "core/util/BoosterKinds.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/anim/Animator.h"
#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace m3 {

namespace {

// Sprite names and colours for one frame style, read by LoadFrame. With a null diffKey the two
// diff colours are not read, so they may stay empty.
struct DetailLook {
    std::array<const char*, 4> frames;  // Img_Frame1 .. Img_Frame4 (Img_Frame5 as Img_Frame4)
    const char* starOff;
    const char* close;
    const char* diffKey;  // null: Txt_LevelDiff hidden
    const char* diffColor;
    const char* diffShadow;
    const char* idColor;
    const char* idShadow;
    const char* streakBar;
    const char* streakColor;
    const char* streakShadow;
};
// LevelLook::Of gives the row number and LoadFrame uses it unchecked, so the row order is part of
// the contract and Of must stay within 0 to 2. Adding a look means adding a row here at the same
// position.
constexpr std::array<DetailLook, 3> kDetailLooks{{
    {{"frame_com1_bg2", "frame_com1_bg4", "frame_com2_bg1", "frame_com2_bg2"},
     "common_star_off",
     "common_button_close",
     nullptr,
     "",
     "",
     "#f3e8ab",
     "#2e4dac",
     "balloon_bottom_bar_b",
     "#f3e8ac",
     "#2e4dac"},
    {{"frame_hard_com1_bg2", "frame_hard_com1_bg4", "frame_hard_com2_bg1", "frame_hard_com2_bg2"},
     "hardlevels_hard_star_off",
     "hardlevels_button_close",
     "level_hardlevel",
     "#51d5f1",
     "#6d0fcd",
     "#ffe3e3",
     "#6d0fcd",
     "balloon_bottom_bar_p",
     "#ffe3e3",
     "#6d0fcd"},
    {{"frame_superhard_com1_bg2", "frame_superhard_com1_bg4", "frame_superhard_com2_bg1",
      "frame_superhard_com2_bg2"},
     "superhard_levels_star_off",
     "superhard_levels_frame_btn_close",
     "level_superhardlevel",
     "#bf7aff",
     "#730033",
     "#ffcde1",
     "#730033",
     "balloon_bottom_bar_r",
     "#ffcde1",
     "#730033"},
}};

// Both prefixes end in a slash so a child name can be appended directly. They are built at
// start-up of this translation unit, so a page must not be constructed from another unit's static
// initialiser.
const std::string kAni = "SafePanel/Tran_Ani/";
const std::string kSafe = "SafePanel/";

// Turns a view reference into its node, or null when the view is gone, so callers need not test
// alive() before using the component's node.
template <class T>
plat::Node* detailNodeOf(const plat::Ref<T>& ref) {
    return ref.alive() ? &ref->node() : nullptr;
}

// A text the template lacks is passed over, so the callers can hand in get() directly.
void setKey(plat::Text* text, std::string_view key, const LocalizeParams& params = {}) {
    if (text) DisplayExtensions::SetStr(*text, key, params);
}

// Falls back to the key itself when the game or its localize handler is absent, so the tip still
// has some text to show.
std::string localized(std::string_view key) {
    GameManager* game = GameManager::instance();
    LocalizeHandler* localize = game ? game->Localize() : nullptr;
    return localize ? localize->GetLocalizeValue(key, {}) : std::string(key);
}

// Adds a handler without checking for an earlier one. Calling it twice for the same node would run
// the handler twice per click, which is why OnAutoLoadedUIObj guards it.
void bindClick(const plat::Ref<plat::Node>& node, Page_LevelDetail& page,
               void (Page_LevelDetail::*handler)()) {
    plat::Button* button = node.alive() ? node->getComponent<plat::Button>() : nullptr;
    if (button) button->onClick().add(plat::Delegate<>::bind(page, handler));
}

// The k-th child of a holder as a widget of that class, bound once; none past the children.
template <class W>
W* reuseChild(plat::Node* holder, std::size_t k) {
    // Null tells the caller to create a widget from its asset instead, so the children already
    // under the holder are used up before new ones are made.
    if (!holder || k >= holder->childCount()) return nullptr;
    plat::Node& child = holder->child(k);
    W* widget = child.getComponent<W>();
    if (!widget) widget = &child.addComponent<W>();
    widget->InitializeUI();
    // Needed because LoadTargets switches every row off before it fills the list again.
    child.setActive(true);
    return widget;
}

// Accepts a value only if the whole text is one int32. "12" gives 12, while "12a", " 12", an empty
// text or a number too large for the type gives 0, so a bad setting turns the gift amount into
// zero.
std::int32_t detailGlobalInt(std::string_view key) {
    const std::string text = ConfigUtil::GlobalValue(key);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

}  // namespace

// Sets the window options and maps each view member to its path in the page template. A path has
// to match the template's node tree, so moving a node there means changing its string here.
Page_LevelDetail::Page_LevelDetail() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    // The enum values are combined as bits, which marks the page for both the city scene, where a
    // level is first opened, and the battle scene, where it is retried.
    LoadScene = static_cast<ESceneType>(static_cast<std::int32_t>(ESceneType::CityScene) |
                                        static_cast<std::int32_t>(ESceneType::BattleScene));
    // The widgets it makes; the skeletons come with the template.
    CacheAssets = {TARGET_ASSET, PROP_ASSET, PK_ROW_ASSET, RACE_ROW_ASSET};
    DeclareView("Btn_Mask", "Btn_Mask", Btn_Mask);
    DeclareView("Tran_Ani", "SafePanel/Tran_Ani", Tran_Ani);
    // The path is built from the view name, so this list suits only direct children of Tran_Ani
    // whose node name equals the declared name. Deeper nodes need their own call, as Img_Frame5
    // does below.
    for (auto [name, slot] : {std::pair{"Img_Frame1", &Img_Frame1},
                              {"Img_Frame2", &Img_Frame2},
                              {"Img_Frame3", &Img_Frame3},
                              {"Img_Frame4", &Img_Frame4},
                              {"Img_Hard1", &Img_Hard1}})
        DeclareView(name, kAni + name, *slot);
    DeclareView("Txt_LevelDiff", kAni + "Txt_LevelDiff", Txt_LevelDiff);
    DeclareView("Txt_LevelId", kAni + "Txt_LevelId", Txt_LevelId);
    DeclareView("Tran_Star", kAni + "Tran_Star", Tran_Star);
    // The plain stars are the empty ones that LoadFrame gives the look's sprite; those ending in
    // _2 are the earned ones that LoadStars switches on.
    for (auto [name, slot] : {std::pair{"Img_Star_1", &Img_Star_1},
                              {"Img_Star_2", &Img_Star_2},
                              {"Img_Star_3", &Img_Star_3},
                              {"Img_Star_1_2", &Img_Star_1_2},
                              {"Img_Star_2_2", &Img_Star_2_2},
                              {"Img_Star_3_2", &Img_Star_3_2}})
        DeclareView(name, kAni + "Tran_Star/" + name, *slot);
    DeclareView("Tran_PropDes", kAni + "Tran_PropDes", Tran_PropDes);
    DeclareView("Img_Frame5", kAni + "Tran_PropDes/Img_Frame5", Img_Frame5);
    DeclareView("Txt_PropDes", kAni + "Tran_PropDes/Txt_PropDes", Txt_PropDes);
    DeclareView("Img_PropIcon", kAni + "Tran_PropDes/Img_PropIcon", Img_PropIcon);
    DeclareView("Tran_Props", kAni + "Tran_Props", Tran_Props);
    DeclareView("Tran_Prop_0", kAni + "Tran_Props/Tran_Prop_0", Tran_Prop_0);
    DeclareView("Tran_Prop_1", kAni + "Tran_Props/Tran_Prop_1", Tran_Prop_1);
    DeclareView("Tran_Prop_2", kAni + "Tran_Props/Tran_Prop_2", Tran_Prop_2);
    DeclareView("Tran_Target", kAni + "Tran_Target", Tran_Target);
    DeclareView("Tran_TargetList", kAni + "Tran_Target/Tran_TargetList", Tran_TargetList);
    DeclareView("Btn_StartGame", kAni + "Btn_StartGame", Btn_StartGame);
    DeclareView("Txt_StartGame", kAni + "Btn_StartGame/Txt_StartGame", Txt_StartGame);
    DeclareView("Btn_Close", kAni + "Btn_Close", Btn_Close);
    DeclareView("Tran_InfinitePropTips", kAni + "Tran_InfinitePropTips", Tran_InfinitePropTips);
    DeclareView("Img_Direction", kAni + "Tran_InfinitePropTips/Img_Direction", Img_Direction);
    DeclareView("Tran_LevelTag", kAni + "Tran_LevelTag", Tran_LevelTag);
    DeclareView("Tran_Retry", kSafe + "Tran_Retry", Tran_Retry);
    DeclareView("Tran_Girl", kSafe + "Tran_Retry/Tran_Girl", Tran_Girl);
    DeclareView("Tran_Bubble", kSafe + "Tran_Retry/Tran_Bubble", Tran_Bubble);
    DeclareView("Tran_Heart", kSafe + "Tran_Retry/Tran_Heart", Tran_Heart);
    // Win streak.
    const std::string streak = kSafe + "Tran_ContinueVictoryTips/";
    DeclareView("Tran_ContinueVictoryTips", kSafe + "Tran_ContinueVictoryTips", Tran_ContinueVictoryTips);
    DeclareView("Img_ContinueVictoryBg", streak + "Img_ContinueVictoryBg", Img_ContinueVictoryBg);
    DeclareView("Img_Progress", streak + "Progress/Mask/Img_Progress", Img_Progress);
    DeclareView("Txt_ContinueVictoryTips", streak + "Txt_ContinueVictoryTips", Txt_ContinueVictoryTips);
    DeclareView("Txt_Progress", streak + "Txt_Progress", Txt_Progress);
    for (auto [name, slot] : {std::pair{"Tran_ContinueVictory1", &Tran_ContinueVictory1},
                              {"Tran_ContinueVictory2", &Tran_ContinueVictory2},
                              {"Tran_ContinueVictory3", &Tran_ContinueVictory3},
                              {"Tran_ContinueVictory1_shadow", &Tran_ContinueVictory1_shadow},
                              {"Tran_ContinueVictory2_shadow", &Tran_ContinueVictory2_shadow},
                              {"Tran_ContinueVictory3_shadow", &Tran_ContinueVictory3_shadow}})
        DeclareView(name, streak + name, *slot);
    // Speed race.
    const std::string race = kSafe + "Tran_SpeedRaceTips/";
    DeclareView("Tran_SpeedRaceTips", kSafe + "Tran_SpeedRaceTips", Tran_SpeedRaceTips);
    DeclareView("Tran_NoRoom", race + "Tran_NoRoom", Tran_NoRoom);
    DeclareView("Tran_Moto", race + "Tran_NoRoom/Tran_Moto", Tran_Moto);
    DeclareView("Btn_JoinSpeedRaceRoom", race + "Tran_NoRoom/Btn_JoinSpeedRaceRoom", Btn_JoinSpeedRaceRoom);
    DeclareView("Tran_Loading", race + "Tran_NoRoom/Tran_Loading", Tran_Loading);
    DeclareView("Tran_ClaimRoom", race + "Tran_ClaimRoom", Tran_ClaimRoom);
    DeclareView("Tran_ClaimBox", race + "Tran_ClaimRoom/Tran_ClaimBox", Tran_ClaimBox);
    DeclareView("Txt_ClaimRank", race + "Tran_ClaimRoom/Txt_ClaimRank", Txt_ClaimRank);
    DeclareView("Btn_SpeedRaceClaim", race + "Tran_ClaimRoom/Btn_SpeedRaceClaim", Btn_SpeedRaceClaim);
    DeclareView("Tran_HaveRoom", race + "Tran_HaveRoom", Tran_HaveRoom);
    // One-hour PK.
    const std::string pk = kSafe + "Tran_AnHourPKTips/";
    DeclareView("Tran_AnHourPKTips", kSafe + "Tran_AnHourPKTips", Tran_AnHourPKTips);
    DeclareView("Tran_AnHourPKNoRoom", pk + "Tran_AnHourPKNoRoom", Tran_AnHourPKNoRoom);
    DeclareView("Btn_JoinAnHourPKRoom", pk + "Tran_AnHourPKNoRoom/Btn_JoinAnHourPKRoom",
                Btn_JoinAnHourPKRoom);
    DeclareView("Tran_AnHourPKLoading", pk + "Tran_AnHourPKNoRoom/Tran_AnHourPKLoading",
                Tran_AnHourPKLoading);
    DeclareView("Tran_AnHourPKClaimRoom", pk + "Tran_AnHourPKClaimRoom", Tran_AnHourPKClaimRoom);
    DeclareView("Tran_AnHourPKClaimBox", pk + "Tran_AnHourPKClaimRoom/Tran_AnHourPKClaimBox",
                Tran_AnHourPKClaimBox);
    DeclareView("Txt_AnHourPKClaim", pk + "Tran_AnHourPKClaimRoom/Txt_AnHourPKClaim", Txt_AnHourPKClaim);
    DeclareView("Btn_AnHourPKClaim", pk + "Tran_AnHourPKClaimRoom/Btn_AnHourPKClaim", Btn_AnHourPKClaim);
    DeclareView("Tran_AnHourPKLeftTime", pk + "Tran_AnHourPKLeftTime", Tran_AnHourPKLeftTime);
    DeclareView("Tran_AnHourPKClock", pk + "Tran_AnHourPKLeftTime/Tran_AnHourPKClock", Tran_AnHourPKClock);
    DeclareView("Txt_AnHourPKLeftTime", pk + "Tran_AnHourPKLeftTime/Txt_AnHourPKLeftTime",
                Txt_AnHourPKLeftTime);
    DeclareView("Tran_AnHourPKHaveRoom", pk + "Tran_AnHourPKHaveRoom", Tran_AnHourPKHaveRoom);
}

// ---- Set-up ----

void Page_LevelDetail::Listen(std::string_view event, void (Page_LevelDetail::*handler)(const IMessage&)) {
    // The same bound handler goes to the dispatcher and into _listened, because OnRelease needs
    // the event and handler pair to unregister it. A listener added without this method would
    // outlast the release.
    MessageHandler bound(this, handler);
    MessageDispatcher::AddListener(event, bound);
    _listened.emplace_back(std::string(event), std::move(bound));
}

// The buttons keep their handlers across a release, since OnRelease leaves _bound set. A later
// call therefore returns at once instead of adding a second handler to each button.
void Page_LevelDetail::OnAutoLoadedUIObj() {
    if (_bound) return;
    _bound = true;
    bindClick(Btn_StartGame, *this, &Page_LevelDetail::OnStartGameBtnClick);
    bindClick(Btn_Close, *this, &Page_LevelDetail::OnCloseBtnClick);
    bindClick(Btn_Mask, *this, &Page_LevelDetail::OnMaskBtnClick);
    bindClick(Btn_JoinAnHourPKRoom, *this, &Page_LevelDetail::OnAddAnHourPKRoomBtnClick);
    bindClick(Btn_AnHourPKClaim, *this, &Page_LevelDetail::OnAnHourPKClaimBtnClick);
    bindClick(Btn_JoinSpeedRaceRoom, *this, &Page_LevelDetail::OnAddSpeedRaceRoomBtnClick);
    bindClick(Btn_SpeedRaceClaim, *this, &Page_LevelDetail::OnSpeedRaceClaimBtnClick);
}

// Registers the message handlers and puts the panels in their starting state. OnRelease is the
// counterpart that undoes the registrations, so each load must be followed by a release before the
// next one.
void Page_LevelDetail::OnLoadedUIObj() {
    Listen(DispatcherName::BUY_GOLD_COMPLETE, &Page_LevelDetail::OnBuyGoldCallback);
    Listen(DispatcherName::BUY_PROP_COMPLETE, &Page_LevelDetail::OnBuyPropCallback);
    Listen(DispatcherName::INFINITE_PROP_TIME_END, &Page_LevelDetail::OnReceivePropInfiniteEnd);
    Listen(DispatcherName::SELECT_LEVELDETAIL_ALL_PROP, &Page_LevelDetail::OnSelectAllPropCallback);
    Listen(DispatcherName::PREBATTLE_ADS_2_BATTLE, &Page_LevelDetail::OnReceiveAds2Battle);
    Listen(DispatcherName::CONTINUOUS_VICTORY_ACTIVITY_UPDATE, &Page_LevelDetail::OnContinuousVictoryUpdate);
    Listen(DispatcherName::SPEEDRACE_ADDROOM_STATE, &Page_LevelDetail::OnSpeedRaceAddRoom);
    Listen(DispatcherName::ANHOURPK_ADDROOM_STATE, &Page_LevelDetail::OnAnHourPKAddRoom);
    levelview::Show(Tran_Target.get(), true);
    levelview::Show(Tran_Star.get(), true);
    for (plat::Node* n :
         {Tran_PropDes.get(), Tran_InfinitePropTips.get(), Tran_Bubble.get(), Tran_Heart.get()})
        levelview::Show(n, false);
    {
        // Pairs each slot with the booster configured for it. A slot with no booster is left out,
        // so the list can be shorter than kStartScreenSlots. It stores the address of the member
        // reference, not the node, and LoadPropInfo looks the node up when it needs it.
        plat::Ref<plat::Node>* slots[kStartScreenSlots] = {&Tran_Prop_0, &Tran_Prop_1, &Tran_Prop_2};
        _propNodeNamePairs.clear();
        for (std::int32_t i = 0; i < kStartScreenSlots; ++i)
            if (const BoosterKind* kind = BoosterOnSlot(false, i))
                _propNodeNamePairs.emplace_back(slots[i], std::string(kind->id));
    }
    // Must be read before LoadFrame moves the text, because this position is the base from which
    // the lift is measured.
    if (plat::RectTransform* rect =
            Txt_LevelId.alive() ? Txt_LevelId->node().getComponent<plat::RectTransform>() : nullptr)
        _levelIdPosition = rect->anchoredPosition();
}

// Drops everything that could call back into the page or dangle after it: listeners, the
// countdown, the two tweens and the raw widget pointers. _clickProp points to one of the
// _levelProps widgets, so the two are cleared together.
void Page_LevelDetail::OnRelease() {
    for (const auto& [event, handler] : _listened) MessageDispatcher::RemoveListener(event, handler);
    _listened.clear();
    LevelFlowServices::Current().StopAnHourPKCountdown();
    _retryCall.kill();
    _streakShrink.kill();
    _levelProps.clear();
    _clickProp = nullptr;
    _propNodeNamePairs.clear();
}

// Redraws the page for one opening and resets the state of the previous one. A missing argument,
// or one of another type, makes the any_cast yield null; the page then goes on with default data
// and logs the error.
void Page_LevelDetail::InitData(const ui::WindowArgs& args) {
    const LevelDetailData* data = args.empty() ? nullptr : std::any_cast<LevelDetailData>(&args[0]);
    if (!data) {
        LogUtil::LogError("Page_LevelDetail: 没有关卡数据参数");
        _levelDetailData = {};
    } else {
        _levelDetailData = *data;
    }
    // Reopens the start latch and forgets the last advert award. Without this, a page shown a
    // second time would ignore its start button.
    _startTaken = false;
    _adsAwardPropId.reset();
    _clickProp = nullptr;
    LoadFrame();
    setKey(Txt_StartGame.get(), _levelDetailData.IsRetry ? "level_retry" : "level_play");
    if (_levelDetailData.IsRetry) levelview::PlaySound("sfx_battleFailed");
    LoadStars();
    LoadTargets();
    LoadPropInfo();
    LoadRetryScene();
    LoadActivityTips(true);
    // Endless mode shows the player's endless count plus one: a count of 7 shows level 8, and with
    // no user data it shows 1. Only the label changes; targets, boosters and the start still use
    // LevelId.
    std::int32_t shownId = _levelDetailData.LevelId;
    if (_levelDetailData.LevelType == ELevelType::EndlessMode) {
        const UserDataManager* user = UserDataManager::instance();
        shownId = (user ? user->GetEndlessModeLv() : 0) + 1;
    }
    setKey(Txt_LevelId.get(), "level_id", {LocalizeArg(std::to_string(shownId))});
    LoadLevelTag();
    // An interstitial belongs to a retry reached from one of two pages, and each has its own
    // placement. Any other origin leaves the placement empty and shows nothing.
    if (_levelDetailData.IsRetry) {
        std::optional<std::int32_t> placement;
        if (_levelDetailData.FromPage == "Page_BattleResurgence") placement = INTERSTITIAL_AFTER_CONTINUE;
        if (_levelDetailData.FromPage == "Page_GiveUpConfirm") placement = INTERSTITIAL_AFTER_GIVE_UP;
        LevelAdverts& adverts = LevelAdverts::Current();
        if (placement && adverts.CanShowInterstitial(*placement)) adverts.ShowInterstitial(*placement);
    }
}

// Without user data the first level counts as the highest, so callers get a usable id in that case
// too.
std::int32_t Page_LevelDetail::HighestLevel() const {
    UserDataManager* user = UserDataManager::instance();
    return user ? user->GetUserData().MaxUnlockLevelId() : 1;
}

// True for the player's highest unlocked level and for endless mode; replaying a lower level does
// not count.
bool Page_LevelDetail::EventsConsidered() const {
    return _levelDetailData.LevelId == HighestLevel() ||
           _levelDetailData.LevelType == ELevelType::EndlessMode;
}

// Applies the row of kDetailLooks for the level type. A type without a look returns early and
// leaves the sprites, colours and label position as they are.
void Page_LevelDetail::LoadFrame() {
    const std::optional<std::int32_t> look = LevelLook::Of(_levelDetailData.LevelType);
    if (!look) return;
    const DetailLook& l = kDetailLooks[static_cast<std::size_t>(*look)];
    const std::array<plat::Image*, 4> frames{Img_Frame1.get(), Img_Frame2.get(), Img_Frame3.get(),
                                             Img_Frame4.get()};
    for (std::size_t i = 0; i < frames.size(); ++i) LevelLook::SetSprite(frames[i], l.frames[i]);
    LevelLook::SetSprite(Img_Frame5.get(), l.frames[3]);
    for (plat::Image* star : {Img_Star_1.get(), Img_Star_2.get(), Img_Star_3.get()})
        LevelLook::SetSprite(star, l.starOff);
    if (Btn_Close.alive()) LevelLook::SetSprite(Btn_Close->getComponent<plat::Image>(), l.close);
    // Endless mode takes the super-hard frame without its difficulty line.
    const char* diffKey = _levelDetailData.LevelType == ELevelType::EndlessMode ? nullptr : l.diffKey;
    // The local diffKey decides from here on, not the table's. Endless mode overrides it with
    // null, so the line is hidden and the level label is moved as it is for a plain level.
    levelview::Show(detailNodeOf(Txt_LevelDiff), diffKey != nullptr);
    if (diffKey) {
        setKey(Txt_LevelDiff.get(), l.diffKey);
        LevelLook::Paint(Txt_LevelDiff.get(), l.diffColor, l.diffShadow);
    }
    // Measured from the template's place, so a page opened again does not keep climbing.
    if (plat::RectTransform* rect =
            Txt_LevelId.alive() ? Txt_LevelId->node().getComponent<plat::RectTransform>() : nullptr;
        rect && _levelIdPosition) {
        // With no difficulty line the label is shifted by LEVEL_ID_LIFT; with one it goes back to
        // the template position. Both cases write the position, so switching from one look to the
        // other leaves no old offset behind.
        plat::Vec2 at = *_levelIdPosition;
        if (!diffKey) at.y += LEVEL_ID_LIFT;
        rect->setAnchoredPosition(at);
    }
    LevelLook::Paint(Txt_LevelId.get(), l.idColor, l.idShadow);
    LevelLook::SetSprite(Img_ContinueVictoryBg.get(), l.streakBar);
    LevelLook::Paint(Txt_ContinueVictoryTips.get(), l.streakColor, l.streakShadow);
    LevelLook::Paint(Txt_Progress.get(), l.streakColor, l.streakShadow);
}

// Sets each earned star by comparing with the count, so 2 stars turn the first two on and the
// third off. Endless mode, a missing user and a level without a record all give 0.
void Page_LevelDetail::LoadStars() {
    std::int32_t stars = 0;
    if (_levelDetailData.LevelType != ELevelType::EndlessMode) {
        const UserDataManager* user = UserDataManager::instance();
        const LevelData* record = user ? user->GetLevelData(_levelDetailData.LevelId) : nullptr;
        stars = record ? record->StarCount : 0;
    }
    levelview::Show(detailNodeOf(Img_Star_1_2), stars >= 1);
    levelview::Show(detailNodeOf(Img_Star_2_2), stars >= 2);
    levelview::Show(detailNodeOf(Img_Star_3_2), stars >= 3);
}

// Fills the target list with one row per mission, reusing the rows already there. Hiding them all
// first keeps old rows out of sight: after a level with 4 missions, one with 2 shows rows 0 and 1
// again while rows 2 and 3 stay hidden.
void Page_LevelDetail::LoadTargets() {
    plat::Node* list = Tran_TargetList.get();
    if (list)
        for (std::size_t i = 0; i < list->childCount(); ++i) list->child(i).setActive(false);
    const LevelRuntimeData* level = BattleHelper::GetLevelRuntimeData(_levelDetailData.LevelId);
    // Requires both the runtime data and the config row. It is set before the early returns, since
    // OnStartGameBtnClick relies on it to refuse a level that cannot be played.
    _hasLevelData =
        level != nullptr && ConfigUtil::ConfigLevelData().Find(_levelDetailData.LevelId) != nullptr;
    if (!level) {
        LogUtil::LogError("Page_LevelDetail: 没有关卡数据, levelId = " +
                          std::to_string(_levelDetailData.LevelId));
        return;
    }
    if (!list) return;
    std::size_t k = 0;
    for (const auto& [missionType, count] : level->MissionDatas) {
        Sol_Target_LevelDetail* target = reuseChild<Sol_Target_LevelDetail>(list, k);
        // Reached once k has passed the last child; the new row is created under the same list and
        // can be reused at the next opening.
        if (!target) target = Sol_Target_LevelDetail::Initialization(TARGET_ASSET, list);
        ++k;
        if (target)
            target->InitData(missionType, count, _levelDetailData.LevelId, _levelDetailData.LevelType);
    }
}

// ---- Boosters ----

void Page_LevelDetail::LoadPropInfo() {
    // Hides the widgets of the last fill; each one is switched on again below when its slot is
    // filled.
    for (Sol_Prop_LevelDetail* widget : _levelProps) widget->node().setActive(false);
    const UserDataManager* user = UserDataManager::instance();
    for (std::size_t k = 0; k < _propNodeNamePairs.size(); ++k) {
        const auto& [slot, normalId] = _propNodeNamePairs[k];
        // While the infinite twin of a booster is active for this level, the widget shows the
        // twin's id in place of the normal one. Later code therefore has to expect either id in
        // PropId.
        const std::string twin = CommonHelper::GetNormalProp2InfiniteProp(normalId);
        const bool infinite =
            user && !twin.empty() && user->IsInfinitePorpActive(twin, _levelDetailData.LevelId);
        const std::string shownId = infinite ? twin : normalId;
        // Widgets are kept in slot order, so a second fill finds the one made for slot k. After a
        // release the list is empty, and reuseChild picks up the widget still under the holder.
        Sol_Prop_LevelDetail* widget = k < _levelProps.size() ? _levelProps[k] : nullptr;
        if (!widget) {
            plat::Node* holder = slot->get();
            widget = reuseChild<Sol_Prop_LevelDetail>(holder, 0);
            if (!widget) widget = Sol_Prop_LevelDetail::Initialization(PROP_ASSET, holder);
            if (!widget) continue;  // logged by the factory
            // Set when the widget joins _levelProps. It captures the page, so the widget must not
            // deliver clicks once the page is destroyed.
            widget->HandleClick = [this](PropObj& w) { OnPropClick(w); };
            _levelProps.push_back(widget);
        }
        widget->node().setActive(true);
        widget->InitData(shownId, _levelDetailData.LevelId, user ? user->GetItemCount(shownId) : 0);
        const auto& preselected = _levelDetailData.InitSelectedProps;
        // The preselected ids are compared with the id on show. A normal id in the list thus does
        // not click a widget that currently shows the infinite twin.
        if (std::find(preselected.begin(), preselected.end(), shownId) != preselected.end())
            widget->ManuallyClick();
    }
}

// Waits for the entry animation, then opens the page to input, gives the gift for boosters first
// unlocked at this level and starts a guide if one is due.
void Page_LevelDetail::OnAllComeInAnimationComplete() {
    BlockInteract(false);
    UserDataManager* user = UserDataManager::instance();
    for (Sol_Prop_LevelDetail* widget : _levelProps) {
        if (!user || !CommonHelper::IsPropFirstUnlockInTargetLevel(widget->PropId, _levelDetailData.LevelId))
            continue;
        // The gift goes to the normal booster even when the widget shows its infinite twin, and
        // the first-unlock mark is stored under that same normal id.
        const std::string id = widget->HasConfig && widget->Config.IsInfiniteProp == 1
                                   ? CommonHelper::GetInfiniteProp2NormalProp(widget->PropId)
                                   : widget->PropId;
        user->ChangePropCount(id, static_cast<float>(detailGlobalInt("PropUnlockGiveCount")),
                              RECORD_GUIDE_GIFT, false);
        user->SetPropFirstUnlock(id);
        // Reads the count again after the grant; the widget would otherwise keep showing the
        // amount from before the gift.
        widget->InitData(widget->PropId, _levelDetailData.LevelId, user->GetItemCount(widget->PropId));
    }
    // Comes after the gifts, so the counts on the widgets are already up to date when a guide
    // opens over them.
    LevelFlowServices& flow = LevelFlowServices::Current();
    if (flow.IsTriggerGuideByLevelId(_levelDetailData.LevelId, GUIDE_TAG))
        flow.StartGuide(_levelDetailData.LevelId, GUIDE_TAG);
}

// Handles a click by the widget's state: a locked one does nothing more, an infinite one toggles
// the balloon, one in stock shows its description, and one with no stock opens the store. The
// guide is moved on first, so even a click on a locked booster ends a step that waits for it.
void Page_LevelDetail::OnPropClick(PropObj& widget) {
    LevelFlowServices& flow = LevelFlowServices::Current();
    if (flow.CurrentGuideType() == GUIDE_TYPE_LEVEL_DETAIL_PROP && flow.IsGuidePageActive())
        flow.ContinueGuide();
    if (!widget.IsPropUnlock) return;
    if (widget.HasConfig && widget.Config.IsInfiniteProp == 1) {
        plat::Node* tips = Tran_InfinitePropTips.get();
        bool shown = true;
        // A first click on a widget shows the balloon and a second click on the same one hides it.
        // If a click on the mask hid it in between, the second click finds it inactive and shows
        // it again.
        if (_clickProp != &widget) {
            _clickProp = &widget;
        } else {
            _clickProp = nullptr;
            shown = tips && !tips->activeSelf();
        }
        levelview::Show(tips, shown);
        if (!shown) return;
        if (plat::Node* pointer = detailNodeOf(Img_Direction)) {
            plat::Vec3 at = pointer->transform().position();
            // Only x follows the clicked widget, so the pointer slides along the balloon and keeps
            // its own height and depth.
            at.x = widget.node().transform().position().x;
            pointer->transform().setPosition(at);
        }
        return;
    }
    HideInfiniteTips();
    if (widget.Count > 0) {
        _clickProp = &widget;
        ShowPropDes(widget);
        return;
    }
    LevelStoreFront::Current().OpenPropStore(widget.PropId, _levelDetailData.LevelType);
}

// The description takes the place of the targets and stars while the booster is selected, and
// deselecting brings them back. It reads Selected, so the widget's state must be updated before
// the call.
void Page_LevelDetail::ShowPropDes(PropObj& widget) {
    levelview::Show(Tran_Target.get(), !widget.Selected);
    levelview::Show(Tran_Star.get(), !widget.Selected);
    levelview::Show(Tran_PropDes.get(), widget.Selected);
    if (!widget.HasConfig) return;
    setKey(Txt_PropDes.get(), widget.Config.Desc);
    LevelLook::SetSprite(Img_PropIcon.get(), Util::TransIconName(widget.Config.Icon, false));
}

void Page_LevelDetail::HideInfiniteTips() {
    levelview::Show(Tran_InfinitePropTips.get(), false);
}

void Page_LevelDetail::OnMaskBtnClick() {
    HideInfiniteTips();
}

// Finds a booster's slot by its normal id. The name with "Infinite" in front matches too, so the
// lookup still works while the infinite twin is on show. It returns the parent holder, not the
// widget itself; any other type gives null.
plat::Node* Page_LevelDetail::DoGetGameObject(std::string_view type, std::string_view objName) {
    if (type != "Prop") return nullptr;
    for (Sol_Prop_LevelDetail* widget : _levelProps)
        if (widget->PropId == objName || widget->PropId == "Infinite" + std::string(objName))
            return widget->node().parent();
    return nullptr;
}

// ---- Refreshes ----

void Page_LevelDetail::OnBuyGoldCallback(const IMessage&) {
    // Re-initialises each widget with the id it already shows, so the booster on show stays the
    // same and its count is read afresh.
    const UserDataManager* user = UserDataManager::instance();
    for (Sol_Prop_LevelDetail* widget : _levelProps)
        widget->InitData(widget->PropId, _levelDetailData.LevelId,
                         user ? user->GetItemCount(widget->PropId) : 0);
}

// The message may carry either a store row or a plain booster id, and both are reduced to the id.
// The first widget showing it gets its new count before it is selected, because the selection
// depends on having stock.
void Page_LevelDetail::OnBuyPropCallback(const IMessage& m) {
    std::string bought;
    if (const auto* row = std::any_cast<ConfigPropStore>(&m.Data))
        bought = row->PropID;
    else if (const auto* text = std::any_cast<std::string>(&m.Data))
        bought = *text;
    const UserDataManager* user = UserDataManager::instance();
    for (Sol_Prop_LevelDetail* widget : _levelProps) {
        if (widget->PropId != bought) continue;
        widget->InitData(widget->PropId, _levelDetailData.LevelId,
                         user ? user->GetItemCount(widget->PropId) : 0);
        widget->OnPropSelected();
        return;
    }
    LogUtil::Log("道具不存在");
}

// The message names the infinite booster that ran out. Its widget falls back to the normal twin
// with that one's own count; an id without a normal twin is ignored.
void Page_LevelDetail::OnReceivePropInfiniteEnd(const IMessage& m) {
    const std::string* expired = std::any_cast<std::string>(&m.Data);
    if (!expired) return;
    const std::string normal = CommonHelper::GetInfiniteProp2NormalProp(*expired);
    if (normal.empty()) return;
    const UserDataManager* user = UserDataManager::instance();
    for (Sol_Prop_LevelDetail* widget : _levelProps)
        if (widget->PropId == *expired)
            widget->InitData(normal, _levelDetailData.LevelId, user ? user->GetItemCount(normal) : 0);
    // Compared with the normal id because the loop above has just given the widget that id. It
    // closes the balloon that described the expired booster.
    if (_clickProp && _clickProp->PropId == normal) HideInfiniteTips();
}

// Selects every widget, but the page has room for one description, so the last widget becomes the
// clicked one and its text is shown.
void Page_LevelDetail::OnSelectAllPropCallback(const IMessage&) {
    for (Sol_Prop_LevelDetail* widget : _levelProps) widget->SelectProp(true);
    if (_levelProps.empty()) return;
    _clickProp = _levelProps.back();
    ShowPropDes(*_clickProp);
}

// ---- Start and close ----

void Page_LevelDetail::OnStartGameBtnClick() {
    // One hand-over per opening: a second press, or one while the advert page or the scene change
    // is pending, would deduct the boosters and count the entry twice.
    if (_startTaken) {
        LogUtil::Log("Page_LevelDetail: 已经开始, 忽略再次点击");
        return;
    }
    LevelFlowServices& flow = LevelFlowServices::Current();
    const std::int32_t levelId = _levelDetailData.LevelId;
    // Closes this page before opening the tips page and leaves the latch open, since nothing has
    // been started or charged yet.
    if (flow.IsLevelPackMissing(levelId)) {
        ReturnBack(1, {}, true, true, nullptr);
        flow.OpenPage("Page_DlcTips", {});
        return;
    }
    if (!_hasLevelData) {
        LogUtil::LogError("Page_LevelDetail: 关卡数据缺失, 不能开始, levelId = " + std::to_string(levelId));
        if (ui::Permanent_FloatTips* tips = ui::Permanent_FloatTips::instance())
            tips->ShowFloatTips({localized("level_data_missing"), {}, {}});
        return;
    }
    UserDataManager* user = UserDataManager::instance();
    // Infinite energy skips both the energy check and the flag below. Without user data it counts
    // as not infinite, and the next test then sends the player to the energy store.
    const bool infiniteEnergy = user && user->IsDuringInfiniteEnergy();
    if (!infiniteEnergy) {
        if (!user || !user->HasEnergy()) {
            LevelStoreFront::Current().OpenEnergyStore(_levelDetailData.IsRetry);
            return;
        }
        MemoryHelper::SetBattleEnergyFlag(true);
    }
    // Set after the last check that can refuse, so a press that ended in a tip or the energy store
    // can be repeated. From here on the start is counted.
    _startTaken = true;
    if (levelId == HighestLevel()) MemoryHelper::SetEnterBattleFlag();
    MemoryHelper::AddEnterBattleTimes();
    // The advert page gets the chosen ids, but no booster is deducted yet. That happens in
    // DoGotoCheck once OnReceiveAds2Battle runs. Infinite boosters are included without being
    // selected.
    if (flow.IsShowPreLevelAds(levelId)) {
        std::vector<std::string> chosen;
        for (Sol_Prop_LevelDetail* widget : _levelProps)
            if (widget->Selected || (widget->HasConfig && widget->Config.IsInfiniteProp == 1))
                chosen.push_back(widget->PropId);
        flow.OpenLevelPreAds(chosen, _levelDetailData);
        return;
    }
    DoGotoCheck();
}

void Page_LevelDetail::OnReceiveAds2Battle(const IMessage& m) {
    // Only the advert page this opening asked for hands over, and only once.
    if (!_startTaken || _adsAwardPropId) return;
    const std::string* won = std::any_cast<std::string>(&m.Data);
    // An empty string records that the advert page answered without an award. The optional then
    // has a value either way, and the test above turns a second message down.
    _adsAwardPropId = won ? *won : std::string();
    DoGotoCheck();
}

// Makes the final hand-over: collects the boosters, deducts them, adds the free ones and starts or
// restarts the level. It has no guard of its own, so callers must hold _startTaken, or the
// boosters would be deducted again.
void Page_LevelDetail::DoGotoCheck() {
    LevelFlowServices& flow = LevelFlowServices::Current();
    UserDataManager* user = UserDataManager::instance();
    const std::int32_t levelId = _levelDetailData.LevelId;
    std::vector<std::string> props;
    for (Sol_Prop_LevelDetail* widget : _levelProps)
        if (widget->Selected || (widget->HasConfig && widget->Config.IsInfiniteProp == 1))
            props.push_back(widget->PropId);
    if (!props.empty()) {
        for (const std::string& id : props) {
            // Infinite boosters still go into battle but cost nothing. With one normal and one
            // infinite booster chosen, one unit is deducted while the task below advances by 2.
            if (UserDataManager::IsInfiniteProp(id) || !user) continue;
            user->ChangePropCount(id, -1.0f, RECORD_PRE_LEVEL_PROP, true);
            // The count is read after the deduction, so the record holds what the player has left.
            flow.RecordLevelUseProp(levelId, id, user->GetItemCount(id), 1);
        }
        if (!_levelDetailData.IsRetry)
            flow.UpdateTask(TASK_PRE_LEVEL_PROP, static_cast<std::int32_t>(props.size()));
    }
    // The award and the VIP booster are added after the deduction loop and the task update. They
    // are therefore neither taken from the player's stock nor counted as used.
    if (_adsAwardPropId && !_adsAwardPropId->empty()) props.push_back(*_adsAwardPropId);
    if (flow.IsVipBonusStep()) props.push_back(VIP_PROP);
    EnterBattleData data;
    data.LevelId = levelId;
    data.LevelType = _levelDetailData.LevelType;
    data.PreLevelProps = std::move(props);
    data.OffsetStep = _levelDetailData.OffsetStep;
    // A first entry loads the battle scene. On a retry the battle page is still open below, so the
    // code returns to it and sends the restart message instead.
    if (!_levelDetailData.IsRetry) {
        flow.ChangeScene2Battle(data);
        return;
    }
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows) {
        LogUtil::LogError("Page_LevelDetail: 没有窗口管理, 不能重新开始");
        return;
    }
    // The handler outlives this page, which the return closes.
    windows->ReturnBack(std::string("Page_Battle"),
                        ui::WindowCallback::bind(*windows, "Page_LevelDetail.Restart",
                                                 [data] {
                                                     // The callback holds its own copy of data, so the
                                                     // message does not depend on this function's locals
                                                     // or the page's members.
                                                     MessageDispatcher::SendMessage(
                                                         nullptr, DispatcherName::RESTART_GAME,
                                                         std::any(data));
                                                 }),
                        true, true, nullptr);
}

// Before a first entry, closing just goes back to the city. On a retry a battle is still behind
// the page, so its entry flag is deleted and the game is quit before the scene changes.
void Page_LevelDetail::OnCloseBtnClick() {
    LevelFlowServices& flow = LevelFlowServices::Current();
    if (!_levelDetailData.IsRetry) {
        flow.ReturnToCity({});
        return;
    }
    MemoryHelper::DeleteEnterBattleFlag();
    if (BattleManager* battle = BattleManager::getInstance()) battle->QuitGame();
    flow.ChangeScene2City(1.5f);
}

}  // namespace m3

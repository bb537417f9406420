/*
 * Offers the player a way to go on after a lost battle: pay gold, watch an advert, or give up.
 * InitData picks the price row from the number of gold continues so far, then fills the page step
 * by step, and later steps use what earlier ones stored. Both ways of continuing end in Continue,
 * which revives the battle and closes the page; giving up settles the loss and moves on to another
 * window. _settled and _advertOpen are shared by the button handlers, so that one opening leads to
 * one outcome. The flying extra-moves number blocks input while it runs, and OnRelease undoes the
 * block and the message listeners.
 */
#include "pages/level/Page_BattleResurgence.h"

#include "battle/BattleManager.h"
#include "battle/BattlePropUseControl.h"
#include "pages/level/LevelAdverts.h"
#include "pages/level/LevelFlowServices.h"
#include "pages/level/LevelLook.h"
#include "pages/level/LevelStoreFront.h"
#include "pages/level/LevelWidgets.h"
#include "pages/level/Sol_GiveUpTips.h"
#include "pages/rewards/Sol_CommonGold.h"

#include "data/ConfigUtil.h"
#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "resources/ResourceManager.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/AudioHandler.h"
#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/config/AppEnums.h"
#include "core/log/LogUtil.h"
#include "core/storage/AdvertKeys.h"
#include "core/storage/BattleKeys.h"
#include "core/storage/DeveloperSwitchKeys.h"
#include "core/util/BoosterKinds.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Animation.h"
#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <any>
#include <array>

namespace m3 {

namespace {

// One row per look, picked by the look's number. The frames go to Img_Frame1, Img_Frame2 and
// Img_Frame3 in that order, and the two colour strings are the ones handed to LevelLook::Paint for
// the title.
struct OfferLook {
    std::array<const char*, 3> frames;
    const char* close;
    const char* title;
    const char* titleEffect;
    EPermanentGoldType gold;
};
constexpr std::array<OfferLook, 3> kLooks{{
    {{"frame_com1_bg2", "frame_com2_bg1", "frame_com2_bg2"},
     "common_button_close",
     "#f3e8ab",
     "#2e4dac",
     EPermanentGoldType::Normal},
    {{"frame_hard_com1_bg2", "frame_hard_com2_bg1", "frame_hard_com2_bg2"},
     "hardlevels_button_close",
     "#ffe3e3",
     "#6d0fcd",
     EPermanentGoldType::Hard},
    {{"frame_superhard_com1_bg2", "frame_superhard_com2_bg1", "frame_superhard_com2_bg2"},
     "superhard_levels_frame_btn_close",
     "#ffcde1",
     "#730033",
     EPermanentGoldType::SuperHard},
}};

constexpr const char* kUp = "SafePanel/Tran_Up/";

// Keeps just the id of each award, in the order of the text; nothing else of the award reaches the
// battle.
std::vector<std::string> PropIds(const std::string& awardText) {
    std::vector<std::string> ids;
    for (const Award& award : CommonHelper::ConvertAwards<Award>(awardText, TableItemCatalog()))
        ids.push_back(award.Id);
    return ids;
}

void PlaceAt(const plat::Ref<plat::Node>& node, plat::Vec2 position) {
    if (plat::Node* n = node.get())
        if (auto* rect = n->getComponent<plat::RectTransform>()) rect->setAnchoredPosition(position);
}

void SizeOf(const plat::Ref<plat::Text>& text, plat::Vec2 size) {
    if (plat::Text* t = text.get())
        if (auto* rect = t->node().getComponent<plat::RectTransform>()) rect->setSizeDelta(size);
}

}  // namespace

// Row ids count from the first gold continue: 0 continues looks up id 1, 2 looks up id 3. With ids
// 1 to 5 and 7 continues, id 8 is not found and the scan settles on row 5. Only an empty table
// gives no row, and callers must handle that.
std::optional<Page_BattleResurgence::RebornRow> Page_BattleResurgence::RebornRowFor(
    std::int32_t goldContinues) {
    const auto& table = ConfigUtil::ConfigRebornData();
    const ConfigReborn* row = table.Find(goldContinues + 1);
    if (!row) {
        // Past the last row the price stays at the last step.
        for (const auto& candidate : table)
            if (!row || candidate.Id > row->Id) row = &candidate;
    }
    if (!row) return std::nullopt;
    return RebornRow{row->Id, row->SpendGold, row->AwardItem, row->AdAwardItem};
}

Page_BattleResurgence::Page_BattleResurgence() {
    CacheRepeat = true;
    CacheAssets = {"Sol_Target_Resurgence",
                   "Sol_GiveUpTips",
                   "Sol_Polling",
                   "Sol_PollingTab",
                   "Sol_Polling_BattlePassPack",
                   "Sol_Polling_DailyLimitPack",
                   "Sol_Polling_GiftBox",
                   "Sol_Polling_NoobLimitPack",
                   "Sol_Polling_RebornPack",
                   "Sol_Polling_WelcomeGift",
                   "Sol_Award_Polling_DailyLimitPack",
                   "Sol_Award_Polling_NoobLimitPack",
                   "Sol_Award_Polling_WelcomeGift",
                   "Sol_CommonGold",
                   "Sol_FireBalloon",
                   "Sol_GoldStage",
                   "Sol_Award_Reborn",
                   "Sol_Award_BattlePass",
                   "Sol_Award_Collection",
                   "fx_ui_itembackglow",
                   "fx_itemstars",
                   "fx_common_feedback_light01",
                   "fx_common_feedback_light02",
                   "fx_common_award_light02"};
    LoadScene = ESceneType::BattleScene;
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsPlayLeftTopCornerInAnimation = true;
    const std::string up = kUp;
    DeclareView("Tran_Up", "SafePanel/Tran_Up", Tran_Up);
    DeclareView("Img_Frame1", up + "Frame/Img_Frame1", Img_Frame1);
    DeclareView("Img_Frame2", up + "Frame/Img_Frame2", Img_Frame2);
    DeclareView("Img_Frame3", up + "Frame/Img_Frame3", Img_Frame3);
    DeclareView("Txt_Title", up + "Frame/Txt_Title", Txt_Title);
    DeclareView("Btn_Close", up + "Frame/Btn_Close", Btn_Close);
    DeclareView("Tran_AwardPropList", up + "Frame/Tran_AwardPropList", Tran_AwardPropList);
    DeclareView("Tran_GiveUpTips", up + "Tran_GiveUpTips", Tran_GiveUpTips);
    DeclareView("Txt_Steps", up + "Txt_Steps", Txt_Steps);
    DeclareView("Txt_StepsDst", up + "Txt_StepsDst", Txt_StepsDst);
    DeclareView("Tran_SingleBtn", up + "Tran_SingleBtn", Tran_SingleBtn);
    DeclareView("Btn_Resurgence", up + "Tran_SingleBtn/Btn_Resurgence", Btn_Resurgence);
    DeclareView("Tran_Resurgence_Content", up + "Tran_SingleBtn/Btn_Resurgence/Tran_Resurgence_Content",
                Tran_Resurgence_Content);
    DeclareView("Txt_CostGold", up + "Tran_SingleBtn/Btn_Resurgence/Tran_Resurgence_Content/Txt_CostGold",
                Txt_CostGold);
    DeclareView("Tran_RebornAwards_Single", up + "Tran_SingleBtn/Tran_RebornAwards_Single",
                Tran_RebornAwards_Single);
    DeclareView("Tran_DoubleBtn", up + "Tran_DoubleBtn", Tran_DoubleBtn);
    DeclareView("Btn_ResurgenceDouble", up + "Tran_DoubleBtn/Btn_ResurgenceDouble", Btn_ResurgenceDouble);
    DeclareView("Tran_ResurgenceDouble_Content",
                up + "Tran_DoubleBtn/Btn_ResurgenceDouble/Tran_ResurgenceDouble_Content",
                Tran_ResurgenceDouble_Content);
    DeclareView("Txt_CostGoldDouble",
                up + "Tran_DoubleBtn/Btn_ResurgenceDouble/Tran_ResurgenceDouble_Content/Txt_CostGoldDouble",
                Txt_CostGoldDouble);
    DeclareView("Btn_Ads", up + "Tran_DoubleBtn/Btn_Ads", Btn_Ads);
    DeclareView("Tran_Award_Continue_Double", up + "Tran_DoubleBtn/Tran_Award_Continue_Double",
                Tran_Award_Continue_Double);
    DeclareView("Tran_Award_Continue_Ads", up + "Tran_DoubleBtn/Tran_Award_Continue_Ads",
                Tran_Award_Continue_Ads);
    DeclareView("Tran_Down", "SafePanel/Tran_Down", Tran_Down);
    DeclareView("Tran_Gold", "SafePanel/Tran_Gold", Tran_Gold);
}

// ---- Loading ----

void Page_BattleResurgence::OnLoadedUIObj() {
    // Binds once per page object; a second set of handlers would run every press twice. The single
    // and the double layout share one gold handler, so the same checks and the same price apply to
    // both.
    if (!_clicksBound) {
        _clicksBound = true;
        const auto bind = [this](const plat::Ref<plat::Button>& button,
                                 void (Page_BattleResurgence::*handler)()) {
            if (plat::Button* b = button.get()) b->onClick().add(plat::Delegate<>::bind(*this, handler));
        };
        bind(Btn_Close, &Page_BattleResurgence::OnCloseBtnClick);
        bind(Btn_Resurgence, &Page_BattleResurgence::OnResurgenceBtnClick);
        bind(Btn_ResurgenceDouble, &Page_BattleResurgence::OnResurgenceBtnClick);
        OnLoadedUIAds();
    }
    InitDownPanel();
    // Both numbers stay hidden until CheckShowExSteps has extra moves to show.
    levelview::Show(Txt_Steps.alive() ? &Txt_Steps->node() : nullptr, false);
    levelview::Show(Txt_StepsDst.alive() ? &Txt_StepsDst->node() : nullptr, false);
}

// Has no guard of its own: it relies on being called inside the _clicksBound block, or the advert
// handler would be added twice.
void Page_BattleResurgence::OnLoadedUIAds() {
    if (plat::Button* ads = Btn_Ads.get())
        ads->onClick().add(plat::Delegate<>::bind(*this, &Page_BattleResurgence::OnAdsClick));
}

void Page_BattleResurgence::InitDownPanel() {
    levelview::Show(Tran_Down.get(), false);
    // A filled list means the listeners are already registered. OnRelease empties it, so a load
    // after a release registers them again.
    if (!_listened.empty()) return;
    for (std::string_view event :
         {DispatcherName::REBORN_ACTIVITY_UPDATE, DispatcherName::UPDATE_BATTLEPASSACTIVITY_DATA,
          DispatcherName::BATTLEPASSACTIVITY_END, DispatcherName::NOOB_LIMIT_PACK_UPDATE}) {
        MessageHandler handler(this, &Page_BattleResurgence::OnReceiveDownMsg);
        MessageDispatcher::AddListener(event, handler);
        // The event name is copied and the handler kept, because ReleaseDownActivityPanel has to
        // pass the same pair to RemoveListener.
        _listened.emplace_back(std::string(event), std::move(handler));
    }
}

void Page_BattleResurgence::InitData(const ui::WindowArgs& args) {
    // Cleared on every opening; a value left from the last one would make the buttons ignore all
    // presses.
    _settled = false;
    _advertOpen = false;
    BattleManager* battle = BattleManager::getInstance();
    // The type is compared first because any_cast throws on a mismatch. With a missing or wrong
    // argument the page falls back to the running battle's data, or to default data without a
    // battle.
    if (!args.empty() && args[0].type() == typeid(EnterBattleData)) {
        _pageBattleData = std::any_cast<EnterBattleData>(args[0]);
    } else {
        LogUtil::LogError("Page_BattleResurgence: 打开参数不是 EnterBattleData");
        _pageBattleData = battle ? battle->BattleData : EnterBattleData{};
    }
    const std::int32_t goldContinues = battle ? battle->GoldRebornCount : 0;
    // Only gold continues move the price along; an advert continue leaves the row unchanged.
    _rebornConfig = RebornRowFor(goldContinues);
    UserDataManager* user = UserDataManager::instance();
    _stepsCountEx = user ? user->GetResurgenceLevelSteps(LevelLook::BattleLevelId()) : 0;
    // Has to run before LoadFrameWithLevelType, which recolours the gold bar through the _gold
    // reference set here.
    LoadGoldInfo();
    LoadFrameWithLevelType();
    if (!_rebornConfig) {
        // Nothing to price a continue with: both continues hidden; giving up still works.
        LogUtil::LogError("复活数据加载失败，rebornCount = " + std::to_string(goldContinues));
        levelview::Show(Tran_SingleBtn.get(), false);
        levelview::Show(Tran_DoubleBtn.get(), false);
        levelview::Show(Tran_AwardPropList.get(), false);
        LoadGiveUpTips();
        return;
    }
    LoadButtonContent();
    // Must come before CheckShowExSteps: it stores the steps icon and the step count that the
    // animation starts from.
    LoadGiveUpTips();
    LoadCostInfo();
    LoadAdsInfo();
    LoadDown();
    CheckShowExSteps();
}

void Page_BattleResurgence::LoadGoldInfo() {
    plat::Node* holder = Tran_Gold.get();
    if (!holder || holder->childCount() == 0) return;
    plat::Node& first = holder->child(0);
    Sol_CommonGold* gold = first.getComponent<Sol_CommonGold>();
    // Reuses the component if the node has one, so opening the page again does not stack a second
    // gold bar on the same node.
    if (!gold) gold = &first.addComponent<Sol_CommonGold>();
    gold->InitializeUI();
    gold->InitData();
    _gold = plat::Ref<Sol_CommonGold>(*gold);
}

void Page_BattleResurgence::LoadFrameWithLevelType() {
    const std::optional<std::int32_t> look = LevelLook::Of(_pageBattleData.LevelType);
    // Without a look for this level type the frame, title and gold bar keep their present
    // appearance.
    if (!look) return;
    const OfferLook& l = kLooks[static_cast<std::size_t>(*look)];
    LevelLook::SetSprite(Img_Frame1.get(), l.frames[0]);
    LevelLook::SetSprite(Img_Frame2.get(), l.frames[1]);
    LevelLook::SetSprite(Img_Frame3.get(), l.frames[2]);
    if (plat::Button* close = Btn_Close.get())
        LevelLook::SetSprite(close->node().getComponent<plat::Image>(), l.close);
    LevelLook::Paint(Txt_Title.get(), l.title, l.titleEffect);
    if (Sol_CommonGold* gold = _gold.get()) gold->ResetBgType(l.gold);
}

void Page_BattleResurgence::LoadButtonContent() {
    GameManager* game = GameManager::instance();
    const ELanguageType language = game ? game->LanguageType() : ELanguageType::None;
    // In Chinese the contents of both buttons move left, by 90 and 54, and the price texts get
    // fixed box sizes. Other languages put the contents back at the anchor and leave the box sizes
    // alone.
    if (language == ELanguageType::Zh_cn || language == ELanguageType::Zh_tw) {
        PlaceAt(Tran_Resurgence_Content, {-90.0f, 0.0f});
        PlaceAt(Tran_ResurgenceDouble_Content, {-54.0f, 0.0f});
        SizeOf(Txt_CostGold, {180.0f, 120.0f});
        SizeOf(Txt_CostGoldDouble, {140.0f, 100.0f});
    } else {
        PlaceAt(Tran_Resurgence_Content, {0.0f, 0.0f});
        PlaceAt(Tran_ResurgenceDouble_Content, {0.0f, 0.0f});
    }
}

void Page_BattleResurgence::LoadGiveUpTips() {
    plat::Node* holder = Tran_GiveUpTips.get();
    if (!holder || holder->childCount() == 0) {
        LogUtil::LogError("Page_BattleResurgence: Tran_GiveUpTips 下没有 Sol_GiveUpTips");
        return;
    }
    plat::Node& first = holder->child(0);
    Sol_GiveUpTips* tips = first.getComponent<Sol_GiveUpTips>();
    if (!tips) tips = &first.addComponent<Sol_GiveUpTips>();
    first.setActive(true);
    SolGiveUpTipsData data{"Page_BattleResurgence", {}};
    // Without a price row the award list stays empty, yet the tips are still set up, since
    // OnCloseBtnClick asks them before giving up.
    if (_rebornConfig)
        data.BattleResurgenceAwards =
            CommonHelper::ConvertAwards<Award>(_rebornConfig->AwardItem, TableItemCatalog());
    tips->InitData(data);
    _giveUpTips = plat::Ref<Sol_GiveUpTips>(*tips);
    plat::Image* stepsImage = tips->GetStepsImage();
    _stepsImage = stepsImage ? plat::Ref<plat::Image>(*stepsImage) : plat::Ref<plat::Image>();
    // Icon and count are read after InitData has filled the tips, and kept for CheckShowExSteps.
    // The icon may be missing, which gives an empty reference.
    _stepsCount = tips->GetStepsCount();
}

void Page_BattleResurgence::LoadCostInfo() {
    const std::int32_t price = _rebornConfig ? _rebornConfig->SpendGold : 0;
    // Longer prices get a smaller font. 900 and 1000 are drawn at 74 and 68, while 1900 is drawn
    // at 58 and 52.
    const bool small = price <= 1000;
    if (plat::Text* single = Txt_CostGold.get()) {
        DisplayExtensions::SetSimpleStr(*single, std::to_string(price));
        single->setFontSize(small ? 74 : 58);
    }
    if (plat::Text* both = Txt_CostGoldDouble.get()) {
        DisplayExtensions::SetSimpleStr(*both, std::to_string(price));
        both->setFontSize(small ? 68 : 52);
    }
    ShowPayable();
}

// A store counts as being able to pay, because OnResurgenceBtnClick then opens it instead of
// refusing. Without user data the answer depends on the store alone.
bool Page_BattleResurgence::CanPayGold() const {
    UserDataManager* user = UserDataManager::instance();
    const std::int32_t price = _rebornConfig ? _rebornConfig->SpendGold : 0;
    return (user && user->GetUserData().Gold >= price) || LevelStoreFront::Current().HasGoldStore();
}

void Page_BattleResurgence::ShowPayable() {
    // Greyed with a red price while the gold is short and no store can top it up.
    const bool payable = CanPayGold();
    plat::Button* const buttons[2] = {Btn_Resurgence.get(), Btn_ResurgenceDouble.get()};
    for (std::size_t i = 0; i < 2; ++i) {
        plat::Image* face = buttons[i] ? buttons[i]->node().getComponent<plat::Image>() : nullptr;
        if (!face) continue;
        // The original colour is saved once, before the first tint. Saving it on each call would
        // take the grey for the original after one unpayable pass, and the button could never turn
        // back.
        if (!_faceColours[i]) _faceColours[i] = face->color();
        face->setColor(payable ? *_faceColours[i] : UNPAYABLE_FACE);
    }
    for (plat::Text* cost : {Txt_CostGold.get(), Txt_CostGoldDouble.get()}) {
        if (!cost) continue;
        // One saved colour serves both price texts: it comes from the first one found and is later
        // applied to both.
        if (!_costColour) _costColour = cost->color();
        cost->setColor(payable ? *_costColour : UNPAYABLE_PRICE);
    }
}

void Page_BattleResurgence::LoadAdsInfo() {
    BattleManager* battle = BattleManager::getInstance();
    // Offered only before any continue of this battle, whatever the gate says.
    const bool firstOffer = !battle || (battle->GoldRebornCount == 0 && battle->AdsRebornCount == 0);
    const bool advert = LevelAdverts::Current().IsShowRebornAds(LevelLook::BattleLevelId()) && firstOffer;
    // Exactly one of the two button layouts is shown, and the award list goes with the single one.
    // Safe to repeat, as HandleAdsClosed does after an advert without reward.
    levelview::Show(Tran_DoubleBtn.get(), advert);
    levelview::Show(Tran_SingleBtn.get(), !advert);
    levelview::Show(Tran_AwardPropList.get(), !advert);
}

// The reborn pack is offered only while the player cannot afford the first gold continue. With a
// price of 900, 500 gold allows it and 900 gold does not; after one gold continue it is no longer
// offered.
bool Page_BattleResurgence::IsRebornActivityEnable() const {
    const BattleManager* battle = BattleManager::getInstance();
    UserDataManager* user = UserDataManager::instance();
    const std::int32_t price = _rebornConfig ? _rebornConfig->SpendGold : 0;
    return LevelStoreFront::Current().IsRebornPackOnSale() && (!battle || battle->GoldRebornCount == 0) &&
           user && user->GetUserData().Gold < price;
}

void Page_BattleResurgence::LoadDown() {
    // Hidden first, so that when an event arrives after the last offer has ended, the early return
    // leaves the panel closed.
    levelview::Show(Tran_Down.get(), false);
    LevelStoreFront& store = LevelStoreFront::Current();
    if (!(IsRebornActivityEnable() || store.IsBattlePassPackOnSale() || store.IsNoobLimitPackOnSale()))
        return;
    plat::Node* down = Tran_Down.get();
    if (!down) return;
    down->setActive(true);
    // The carousel node is looked up once and kept, so later updates refill the same node.
    if (!_pollingSol.alive() && down->childCount() > 0) _pollingSol = plat::Ref<plat::Node>(down->child(0));
    if (plat::Node* carousel = _pollingSol.get()) {
        carousel->setActive(true);
        store.FillOfferCarousel(carousel, 0, SortingOrder);
    }
}

// All four events lead here, and the message is not read: the panel is worked out again from the
// current state of the store.
void Page_BattleResurgence::OnReceiveDownMsg(const IMessage&) {
    LoadDown();
}

void Page_BattleResurgence::ReleaseDownActivityPanel() {
    // The handlers point to this page, so they have to be gone before it is; clearing the list
    // lets InitDownPanel register anew.
    for (const auto& [event, handler] : _listened) MessageDispatcher::RemoveListener(event, handler);
    _listened.clear();
}

// ---- The extra moves ----

void Page_BattleResurgence::BlockInput(bool on) {
    // Makes repeated calls harmless. The end of the animation, its kill callback and OnRelease may
    // all lift the block, but the window handler hears of it once, which keeps each block matched
    // by one release.
    if (_inputBlocked == on) return;
    _inputBlocked = on;
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(on);
}

// Shows the extra moves flying onto the steps icon and being added there. With 5 steps and 2
// extra, the icon reads +5, a +2 flies in, and the number becomes +7. It is display only: the
// moves themselves are granted in OnResurgenceBtnClick. Nothing happens with 0 extra moves or when
// either text is missing.
void Page_BattleResurgence::CheckShowExSteps() {
    const std::int32_t extra = _stepsCountEx;
    if (extra == 0) return;
    const std::int32_t steps = _stepsCount;
    plat::Text* moving = Txt_Steps.get();
    plat::Text* target = Txt_StepsDst.get();
    if (!moving || !target) return;
    DisplayExtensions::SetSimpleStr(*moving, "+" + std::to_string(extra));
    target->node().setActive(true);
    DisplayExtensions::SetSimpleStr(*target, "+" + std::to_string(steps));
    if (plat::Image* image = _stepsImage.get()) {
        // Hung under the icon, the number follows it and is placed relative to it.
        target->node().setParent(&image->node(), false);
        if (auto* rect = target->node().getComponent<plat::RectTransform>())
            rect->setAnchoredPosition({0.0f, 20.0f});
        const float start = steps < 10 ? 1.28f : 1.0f;
        target->node().transform().setLocalScale({start, start, start});
        LevelLook::SetSprite(image, "prop_add0_big");
    }
    // One-digit totals are drawn larger, and the size is chosen separately for start and end. 8
    // steps start at 1.28, but with 3 extra the total of 11 ends at 1.0.
    const float final = steps + extra < 10 ? 1.28f : 1.0f;

    plat::Tweens& tweens = plat::Tweens::of(platform());
    // The callbacks run later, when the page or its widgets may be gone. They hold references and
    // look each object up again instead of keeping raw pointers.
    const plat::Ref<Page_BattleResurgence> self(*this);
    const plat::Ref<plat::Text> from = Txt_Steps;
    const plat::Ref<plat::Text> to = Txt_StepsDst;
    const plat::Ref<plat::Image> icon = _stepsImage;
    // Kill before blocking: the old sequence's kill callback lifts the block, so the other order
    // would undo the block just set.
    _stepsSeq.kill();
    BlockInput(true);
    _stepsSeq = tweens.sequence();
    _stepsSeq.setTarget(*this);
    // Killed before its end (the page released, the sequence dropped): the block still ends.
    _stepsSeq.onKill([self] {
        if (Page_BattleResurgence* page = self.get()) page->BlockInput(false);
    });
    // After 0.3 s the extra number appears, on its own canvas one order above its glow effects, so
    // they stay behind the digits.
    _stepsSeq.appendInterval(0.3).appendCallback([self, from] {
        Page_BattleResurgence* page = self.get();
        plat::Text* text = from.get();
        if (!page || !text) return;
        text->node().setActive(true);
        if (auto* clips = text->node().getComponent<plat::Animation>())
            clips->play("Page_BattleResurgence_Txt_Steps_in_Anim");
        levelview::OwnCanvas(&text->node(), true, page->SortingOrder + 6);
        if (ResourceManager* resources = ResourceManager::instance()) {
            LoadEffect(*resources, "fx_common_feedback_light01", &text->node(), page->SortingOrder + 5, true);
            LoadEffect(*resources, "fx_common_award_light02", &text->node(), page->SortingOrder + 5, true);
        }
    });
    // The jump is started here but is not part of the sequence. Its 0.55 s match the two scales
    // appended next, 0.45 s and 0.1 s, so the number lands just as the following callback runs.
    // Change one and the other has to follow.
    _stepsSeq.appendInterval(0.4).appendCallback([from, to] {
        plat::Text* text = from.get();
        plat::Text* dst = to.get();
        if (!text || !dst) return;
        plat::Tweens& t = plat::Tweens::of(text->platform());
        t.jump(text->node(), dst->node().transform().position(), 4.0f, 1, 0.55);
        // With the clip player removed, the opening clip can no longer write to the text while the
        // tweens move it.
        if (auto* clips = text->node().getComponent<plat::Animation>()) clips->destroy();
    });
    _stepsSeq.append(tweens.scale(moving->node(), 1.4f, 0.45));
    _stepsSeq.append(tweens.scale(moving->node(), 1.0f, 0.1));
    // The landing, 1.25 s after the start (0.3 + 0.4 + 0.55). The flying number fades and shrinks
    // over 0.5 s beside the sequence, while the number on the icon changes to the sum.
    _stepsSeq.appendCallback([self, from, to, icon, steps, extra, final] {
        Page_BattleResurgence* page = self.get();
        plat::Text* text = from.get();
        plat::Text* dst = to.get();
        if (!page || !text || !dst) return;
        plat::Tweens& t = plat::Tweens::of(text->platform());
        text->setColor({1.0f, 1.0f, 1.0f, text->color().a});
        t.fade(*text, 0.01f, 0.5);
        t.scale(text->node(), 0.0f, 0.5);
        DisplayExtensions::SetSimpleStr(*dst, "+" + std::to_string(steps + extra));
        const float base = icon.alive() ? icon->node().transform().localScale().x : 1.0f;
        dst->node().transform().setLocalScale({base * final, base * final, base * final});
        levelview::OwnCanvas(&dst->node(), true, page->SortingOrder + 6);
        if (ResourceManager* resources = ResourceManager::instance(); resources && icon.alive()) {
            if (ParticleEntity* fx = LoadEffect(*resources, "fx_common_feedback_light02", &icon->node(),
                                                page->SortingOrder + 5, true)) {
                // The effect sits under the icon and takes on its scale, so the inverse cancels
                // it: an icon at 0.8 gives 1.25, and 0.8 times 1.25 is 1. An icon scale of 0 would
                // divide by zero, hence the fallback to 1.
                const float inverse = base != 0.0f ? 1.0f / base : 1.0f;
                fx->node().transform().setLocalScale({inverse, inverse, inverse});
            }
        }
        if (GameManager* game = GameManager::instance(); game && game->Audio())
            game->Audio()->PlayAudio("sfx_stepAdd");
    });
    // The sum bounces and settles in 0.3 s. For a final scale of 1.28 it passes through 1.664,
    // 1.152 and 1.344 before it rests at 1.28.
    for (const auto& [scale, seconds] : std::array<std::pair<float, double>, 4>{
             {{final * 1.3f, 0.07}, {final * 0.9f, 0.07}, {final * 1.05f, 0.08}, {final, 0.08}}})
        _stepsSeq.append(tweens.scale(target->node(), scale, seconds));
    // The normal end, about 1.55 s after the start: input returns here, without waiting for the
    // sequence to be killed.
    _stepsSeq.appendCallback([self] {
        if (Page_BattleResurgence* page = self.get()) page->BlockInput(false);
    });
}

// ---- Continues ----

void Page_BattleResurgence::Continue(std::int32_t reason, bool gold, std::vector<std::string> props) {
    _settled = true;
    BattleManager* battle = BattleManager::getInstance();
    std::function<void()> place;
    if (DeveloperSwitchKeys::GetResurgencePropState()) {
        if (battle) battle->Reborn(reason, 0, gold, !gold);
        // The list is moved into the action, which must own it because it runs after this method
        // has returned.
        place = [props = std::move(props)] {
            if (BattlePropUseControl* control = BattlePropUseControl::getInstance())
                control->UsePropBeforeLevel(props);
            // Boosters without a move cannot resume play: the level is lost again.
            if (BattleManager* now = BattleManager::getInstance()) now->SettleContinue();
        };
    } else if (battle) {
        battle->Reborn(reason, PLAIN_CONTINUE_STEPS, gold, !gold);
    }
    ui::WindowCallback done;
    // Not owned by the page: the return releases the page before it runs the completion, and the
    // action touches nothing of the page.
    if (place) done = ui::WindowCallback::bindUnowned(this, "Page_BattleResurgence.Place", std::move(place));
    // Without boosters to place, the completion is empty and the page simply closes.
    ReturnBack(1, std::move(done), true, false, nullptr);
}

void Page_BattleResurgence::OnResurgenceBtnClick() {
    // _settled stops a second tap from paying twice, _advertOpen stops a gold continue while an
    // advert is playing, and without a row there is no price to charge.
    if (_settled || _advertOpen || !_rebornConfig) return;
    LogUtil::Log("点击复活按钮");
    const std::int32_t price = _rebornConfig->SpendGold;
    UserDataManager* user = UserDataManager::instance();
    // Missing user data is treated like too little gold. Exactly the price is enough: 900 gold
    // pays for 900.
    if (!user || user->GetUserData().Gold < price) {
        if (!LevelStoreFront::Current().HasGoldStore()) {
            // No store to buy gold in: the press would do nothing at all.
            LevelFlowServices::Current().ShowFloatTips(GOLD_SHORT_TIP, price);
            return;
        }
        // The page stays open and unsettled behind the store, so the player can press again once
        // the gold is there.
        LevelStoreFront::Current().OpenGoldStore(_pageBattleData.LevelType, GOLD_STORE_PAGE);
        return;
    }
    // Every check is behind us here, so the gold is taken only when the continue really follows.
    user->ChangeGold(-price, RECORD_GOLD_SPENT, true);
    std::vector<std::string> props = PropIds(_rebornConfig->AwardItem);
    LevelFlowServices::Current().ReportDailyTask("Revive_Gold", price, true);
    // The extra moves travel in the booster list as a text entry, for example StepCountEx=3 for
    // three moves, next to the plain booster ids.
    if (_stepsCountEx > 0) props.push_back("StepCountEx=" + std::to_string(_stepsCountEx));
    Continue(RECORD_GOLD_CONTINUE, true, std::move(props));
}

void Page_BattleResurgence::OnAdsClick() {
    if (_settled || _advertOpen || !_rebornConfig) return;
    // Set before the advert is requested. If a callback came back at once, setting it afterwards
    // would leave it true and the page would ignore every button.
    _advertOpen = true;
    // The page may be gone by the time the advert ends; the reference then gives null and the
    // result is dropped.
    const plat::Ref<Page_BattleResurgence> self(*this);
    LevelAdverts::PlayForReward(
        ADVERT_PLACEMENT,
        [self] {
            if (Page_BattleResurgence* page = self.get()) page->HandleAdsClosed(true);
        },
        [self] {
            if (Page_BattleResurgence* page = self.get()) page->HandleAdsClosed(false);
        });
}

void Page_BattleResurgence::HandleAdsClosed(bool isSuccess) {
    // Cleared before anything can return, so the buttons work again whatever the outcome.
    _advertOpen = false;
    if (_settled || !_rebornConfig) return;
    if (!isSuccess) {
        // No reward, no continue: the page stays open and the layout is chosen again, since the
        // advert gate may answer differently now.
        LoadAdsInfo();
        return;
    }
    // The play count and the battle's flag are written only for a rewarded advert, and before
    // Continue revives the battle and closes the page.
    AdvertKeys::SetRebornAdsPlayTimes(AdvertKeys::GetRebornAdsPlayTimes() + 1);
    if (BattleManager* battle = BattleManager::getInstance()) battle->HasPlayRebornRewardAds = true;
    // The advert continue places its boosters but never the extra moves.
    Continue(RECORD_ADVERT_CONTINUE, false, PropIds(_rebornConfig->AdAwardItem));
}

// ---- Giving up ----

bool Page_BattleResurgence::IsShowContinuousFailureWindow() const {
    UserDataManager* user = UserDataManager::instance();
    if (!user || user->GetEnergyCount() != 1) return false;
    const std::int32_t level = LevelLook::BattleLevelId();
    bool held = false;
    for (const BoosterKind& kind : ActiveBoosterKinds()) {
        if (!kind.onStartScreen()) continue;
        held = held || user->GetItemCount(std::string(kind.id)) >= 1;
        // One active twin settles the answer as no, even if a held booster was already found, so
        // the loop must not stop at the first one held.
        if (user->IsInfinitePorpActive(std::string(kind.twin), level)) return false;
    }
    return held;
}

void Page_BattleResurgence::OnCloseBtnClick() {
    if (_settled || _advertOpen) return;
    // When the tips open their panel, this press is used up by it. _settled is still false, so a
    // later press can go through with giving up.
    if (Sol_GiveUpTips* tips = _giveUpTips.get(); tips && tips->ShowGiveUpTipsPanel()) return;
    _settled = true;
    BattleManager* battle = BattleManager::getInstance();
    UserDataManager* user = UserDataManager::instance();
    LevelFlowServices& flow = LevelFlowServices::Current();
    const std::int32_t level = LevelLook::BattleLevelId();
    const bool endless = LevelLook::BattleLevelType() == ELevelType::EndlessMode;
    if (battle) battle->DoGameOverRecord(BattleManager::kEndLost, false);
    // The flag is removed together with the charge, so the life is taken once for each time it was
    // set. Without the flag no energy is taken.
    if (BattleKeys::GetBattleEnergyFlag()) {
        BattleKeys::DeleteBattleEnergyFlag();
        if (user) {
            user->ChangeEnergy(-1, RECORD_LIFE, true);
            if (!endless) user->DeleteNewChallengeLevel(level);
            flow.RecordEnergyChanged(RECORD_LIFE, user->GetEnergyCount(), -1);
        }
    }
    // The winning streak ends only in endless mode or on the highest unlocked level. With level 40
    // unlocked, losing a replay of level 12 leaves it alone.
    if (endless || (user && level == user->GetUserData().MaxUnlockLevelId())) {
        BattleKeys::SetContinuousVictoryTimes(0, true);
        BattleKeys::SetIsPlayContinuousVictoryAniFlag(true);
        flow.UpdateBalloonDogProgress(false);
    }
    if (user) user->AddResurgenceLevelCount(level);
    // Has to follow the energy change above, because the check looks at what is left. On this path
    // the method stops here, so neither the game-over status nor the level detail below is
    // reached.
    if (IsShowContinuousFailureWindow()) {
        if (ui::WindowHandler* windows = ui::WindowHandler::Current())
            windows->ShowWindow("Page_ContinuousFailure");
        return;
    }
    // The battle is marked as over before the level detail opens on top of it.
    if (battle) battle->SetBattleStatus(EBattleStatus::BattleStatus_GameOver);
    flow.ShowLevelDetail(level, true, {}, _pageBattleData.LevelType == ELevelType::EndlessMode,
                         "Page_BattleResurgence");
}

void Page_BattleResurgence::OnRelease() {
    ReleaseDownActivityPanel();
    // The kill callback normally lifts the block; the direct call after it covers a callback that
    // no longer finds the page, and does nothing if the block is already gone.
    _stepsSeq.kill();
    BlockInput(false);
}

}  // namespace m3

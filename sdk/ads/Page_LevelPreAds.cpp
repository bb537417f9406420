/*
 * Offers a rewarded advert before a level and shows the gift it brings, then returns and passes
 * the prize on. InitData reads the chosen props and level type and dresses the frames; the buttons
 * follow whether an advert is loaded. A tap on the claim button plays one through AdsSDKManager,
 * and a rewarded close draws the prize, opens the box, flies the icon out and leaves after a
 * delay. The close button and that delay both end in GoToPlay, which sends the prize id once the
 * page has closed. OnRelease stops pending waits and resets the state.
 */
#include "sdk/ads/Page_LevelPreAds.h"

#include "sdk/ads/AdsSDKManager.h"

#include "data/ConfigUtil.h"
#include "net/api/HttpWrapper.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteLoader.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/AudioHandler.h"
#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/storage/AdvertKeys.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/anim/Ease.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

namespace m3 {

namespace {

// One draw function shared by all pages; while it is empty, drawAward asks the HTTP wrapper
// instead.
Page_LevelPreAds::AwardDraw& awardDraw() {
    static Page_LevelPreAds::AwardDraw draw;
    return draw;
}

// An empty result means no prize, which is also what comes back when there is no HTTP wrapper.
std::optional<std::string> drawAward() {
    if (awardDraw()) return awardDraw()();
    HttpWrapper* http = HttpWrapper::instance();
    return http != nullptr ? http->GetPreAdsAward() : std::nullopt;
}

void show(plat::Node* node, bool on) {
    if (node != nullptr) node->setActive(on);
}

void setSprite(plat::Image* image, const char* name) {
    SpriteLoader* sprites = SpriteLoader::instance();
    if (image == nullptr || sprites == nullptr) return;
    // A sprite that cannot be found leaves the image as it is instead of blanking it.
    if (std::shared_ptr<const plat::Sprite> sprite = sprites->GetSprite(name, image))
        image->setSprite(std::move(sprite));
}

// Sprite names for the three frames and the close button, then the title's colour and its outline
// colour as HTML strings.
struct FrameLook {
    const char* frame1;
    const char* frame2;
    const char* frame3;
    const char* close;
    const char* title;
    const char* effect;
};

// The frames by level type; the bonus level keeps the template's.
const FrameLook* lookOf(ELevelType type) {
    static const FrameLook normal{"frame_com1_bg2",      "frame_com1_bg4", "frame_com2_bg1",
                                  "common_button_close", "#f3e8ab",        "#2e4dac"};
    static const FrameLook hard{"frame_hard_com1_bg2",
                                "frame_hard_com1_bg4",
                                "frame_hard_com2_bg1",
                                "hardlevels_button_close",
                                "#ffe3e3",
                                "#6d0fcd"};
    static const FrameLook superHard{"frame_superhard_com1_bg2",
                                     "frame_superhard_com1_bg4",
                                     "frame_superhard_com2_bg1",
                                     "superhard_levels_frame_btn_close",
                                     "#ffcde1",
                                     "#730033"};
    // Null tells ApplyFrames to change nothing. Endless mode has no look of its own and shares the
    // super hard one.
    switch (type) {
        case ELevelType::Normal: return &normal;
        case ELevelType::Difficult: return &hard;
        case ELevelType::SuperHard:
        case ELevelType::EndlessMode: return &superHard;
        case ELevelType::Bonus: break;
    }
    return nullptr;
}

}  // namespace

void Page_LevelPreAds::SetAwardDraw(AwardDraw draw) {
    awardDraw() = std::move(draw);
}

Page_LevelPreAds::Page_LevelPreAds() {
    IsShowShade = true;
    IsPlayCommonInAnimation = true;
    IsPlayCommonOutAnimation = true;
    IsPlayShadeInAnimation = true;
    IsPlayShadeOutAnimation = true;
    // The same template that OnLoadedUIObj copies into Tran_Box.
    CacheAssets = {kBox};
    // Each path must match the node tree of the page's template. Views can still be absent later,
    // so the code below checks them before use.
    DeclareView("Img_Frame1", "SafePanel/Frame/Img_Frame1", Img_Frame1);
    DeclareView("Img_Frame3", "SafePanel/Frame/Img_Frame3", Img_Frame3);
    DeclareView("Txt_Title", "SafePanel/Frame/Txt_Title", Txt_Title);
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Tran_Ads", "SafePanel/Tran_Ads", Tran_Ads);
    DeclareView("Tran_Box", "SafePanel/Tran_Ads/Tran_Box", Tran_Box);
    DeclareView("Img_AdsAward", "SafePanel/Tran_Ads/Img_AdsAward", Img_AdsAward);
    DeclareView("Tran_Btns", "SafePanel/Tran_Btns", Tran_Btns);
    DeclareView("Img_Frame2", "SafePanel/Tran_Btns/Img_Frame2", Img_Frame2);
    DeclareView("Btn_Load", "SafePanel/Tran_Btns/Btn_Load", Btn_Load);
    DeclareView("Btn_Claim", "SafePanel/Tran_Btns/Btn_Claim", Btn_Claim);
}

plat::SkeletonGraphic* Page_LevelPreAds::Box() const {
    return _box.get();
}

// Hooks up the buttons and the preload message, then puts a copy of the gift box under Tran_Box.
// The page also works without the box: _box stays empty, OpenBox does nothing, and the prize is
// still drawn and sent.
void Page_LevelPreAds::OnLoadedUIObj() {
    if (plat::Button* close = Btn_Close.get())
        close->onClick().add(plat::Delegate<>::bind(*this, &Page_LevelPreAds::GoToPlay));
    if (plat::Button* claim = Btn_Claim.get())
        claim->onClick().add(plat::Delegate<>::bind(*this, &Page_LevelPreAds::OnWatchClick));
    MessageDispatcher::AddListener(DispatcherName::PRELOAD_REWARD_ADS_SUCCESS,
                                   MessageHandler(this, &Page_LevelPreAds::OnPreloadRewardAdsSuccess));
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* made =
        resources != nullptr && Tran_Box.alive() ? resources->LoadGameObject(kBox, Tran_Box.get()) : nullptr;
    if (plat::SkeletonGraphic* box =
            made != nullptr ? made->getComponent<plat::SkeletonGraphic>() : nullptr) {
        _box = plat::Ref<plat::SkeletonGraphic>(*box);
        AnimationHelper::SetSkeletonGraphicSkin(box, "box_4");
        AnimationHelper::PlayGraphicSpine(box, "remind", true);
    } else {
        // A copy without a skeleton is never stored in _box, so OnRelease would not destroy it; it
        // has to go here.
        if (made != nullptr) made->destroy();
        LogUtil::LogError(std::string("Page_LevelPreAds: no gift box ") + kBox);
    }
    show(Tran_Btns.get(), true);
}

// Expects the chosen props first and the level type second, both optional. The pointer form of
// any_cast gives null for another type instead of throwing, so a missing or unexpected argument
// leaves the defaults set here: no props and a normal level.
void Page_LevelPreAds::InitData(const ui::WindowArgs& args) {
    _chosenProps.clear();
    _levelType = ELevelType::Normal;
    if (!args.empty())
        if (const auto* chosen = std::any_cast<std::vector<std::string>>(&args[0])) _chosenProps = *chosen;
    if (args.size() > 1) {
        if (const auto* type = std::any_cast<ELevelType>(&args[1])) _levelType = *type;
    }
    show(Img_AdsAward.alive() ? &Img_AdsAward->node() : nullptr, false);
    ApplyFrames();
    RefreshButtons();
}

void Page_LevelPreAds::ApplyFrames() {
    const FrameLook* look = lookOf(_levelType);
    if (look == nullptr) return;
    setSprite(Img_Frame1.get(), look->frame1);
    setSprite(Img_Frame2.get(), look->frame2);
    setSprite(Img_Frame3.get(), look->frame3);
    if (Btn_Close.alive()) setSprite(Btn_Close->node().getComponent<plat::Image>(), look->close);
    if (plat::Text* title = Txt_Title.get()) {
        // A title colour that cannot be parsed leaves the text's own colour in place.
        if (std::optional<plat::Color> c = plat::colorFromHtml(look->title)) title->setColor(*c);
        DisplayUtil::SetTextOutLineColor(*title, look->effect);
    }
}

// Shows one of the two: claim when an advert is loaded, otherwise the loading sign, which also
// stands when there is no advert manager.
void Page_LevelPreAds::RefreshButtons() {
    const AdsSDKManager* ads = AdsSDKManager::Instance();
    const bool ready = ads != nullptr && ads->IsPreloadRewardAds();
    show(Btn_Claim.alive() ? &Btn_Claim->node() : nullptr, ready);
    show(Btn_Load.get(), !ready);
}

void Page_LevelPreAds::OnPreloadRewardAdsSuccess(const IMessage&) {
    // Once the advert shows, the manager preloads the next one; the success message of that
    // preload must not bring the claim button back on a page whose advert has been used.
    if (!_isPlayAdsSuccess) RefreshButtons();
}

void Page_LevelPreAds::OnWatchClick() {
    // Hidden at once, so a second tap cannot request another play while this one starts.
    show(Btn_Claim.alive() ? &Btn_Claim->node() : nullptr, false);
    show(Btn_Load.get(), true);
    AdsSDKManager* ads = AdsSDKManager::Instance();
    if (ads == nullptr) return;
    // The advert can outlast the page, so the callbacks hold this ref and look the page up each
    // time instead of capturing `this`.
    const plat::Ref<Page_LevelPreAds> self(*this);
    ads->PlayRewardAds(
        Placement(kPlacement),
        [self] {
            Page_LevelPreAds* page = self.get();
            if (page == nullptr) return;
            const std::int32_t times = AdvertKeys::GetPreLevelAdsPlayTimes();
            // Stops at the largest value, because adding one more would overflow a signed integer:
            // 2147483646 becomes 2147483647 and then stays there.
            if (times < std::numeric_limits<std::int32_t>::max())
                AdvertKeys::SetPreLevelAdsPlayTimes(times + 1);
            page->_isPlayAdsSuccess = true;
            show(page->Tran_Btns.get(), false);
        },
        [self](const std::string&) {
            if (Page_LevelPreAds* page = self.get()) page->RefreshButtons();
        },
        [self](bool couldReward) {
            if (Page_LevelPreAds* page = self.get()) page->OnAdvertClosed(couldReward);
        });
}

// Draws the prize and plays its show. The order matters: input is blocked before the waits begin,
// so the player cannot press the close button halfway through.
void Page_LevelPreAds::OnAdvertClosed(bool couldReward) {
    if (!couldReward) {
        RefreshButtons();
        return;
    }
    // One prize per opening, and none once the page is on its way out.
    if (_isGetAdsAward || _leaving) return;
    _isGetAdsAward = true;
    _adsAwardPropId = drawAward();
    LogUtil::Log("获得关前广告礼包奖励:" + _adsAwardPropId.value_or("null"));
    // An id that is not in the item table gets no show, but it stays in _adsAwardPropId, so
    // GoToPlay still sends it.
    const ConfigItem* item = _adsAwardPropId ? ConfigUtil::ConfigItemData().Find(*_adsAwardPropId) : nullptr;
    if (item == nullptr) return;  // nothing to show: the page waits for the close button
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(true);
    _blocking = true;
    OpenBox();
    plat::Tweens& tweens = plat::Tweens::of(platform());
    const std::string icon =
        Util::TransIconName(item->Icon, HttpWrapper::instance() != nullptr &&
                                            HttpWrapper::instance()->ActivityHostOrNone().IsUseNewPieces());
    // The waits run on unscaled time, so a paused or slowed game does not hold them up. Their
    // handles go into _waits for OnRelease to kill, since the callbacks use `this`.
    _waits.push_back(tweens.delayedCall(
        *this, kIconSeconds, [this, icon] { FlyIcon(icon); }, plat::TimeBase::Unscaled));
    _waits.push_back(tweens.delayedCall(
        *this, kCloseSeconds,
        [this] {
            // Lifts the input block before leaving, as GoToPlay does not do it.
            Unblock();
            GoToPlay();
        },
        plat::TimeBase::Unscaled));
}

void Page_LevelPreAds::OpenBox() {
    plat::SkeletonGraphic* box = _box.get();
    if (box == nullptr) return;
    const plat::SkeletonAnimationData* open =
        box->skeletonData() ? box->skeletonData()->findAnimation("open") : nullptr;
    AnimationHelper::PlayGraphicSpine(box, "open", false);
    // Without an "open" animation the length is 0, so "open_breath" follows with no delay.
    const double length = open != nullptr ? open->duration : 0.0;
    _waits.push_back(plat::Tweens::of(platform())
                         .delayedCall(
                             *this, length,
                             [this] {
                                 if (plat::SkeletonGraphic* b = _box.get())
                                     AnimationHelper::PlayGraphicSpine(b, "open_breath", false);
                             },
                             plat::TimeBase::Unscaled));
}

// Pops the icon out of the box: it starts 120 above the box at a tenth of its size and reaches 320
// above it at full size in 0.4 s. With the box at y = -100 it moves from 20 to 220, and OutBack
// carries it slightly past the end before it settles.
void Page_LevelPreAds::FlyIcon(const std::string& icon) {
    plat::Image* image = Img_AdsAward.get();
    if (image == nullptr) return;
    setSprite(image, icon.c_str());
    plat::Node& node = image->node();
    node.setActive(true);
    // One above the page's own order, so the icon is drawn over the box and frames.
    if (plat::Canvas* canvas = node.getComponent<plat::Canvas>()) canvas->setSortingOrder(SortingOrder + 1);
    // The box's local position can be used for the icon because both nodes are children of
    // Tran_Ads.
    const plat::Vec3 boxAt = Tran_Box.alive() ? Tran_Box->transform().localPosition() : plat::Vec3{0, 0, 0};
    node.transform().setLocalPosition({boxAt.x, boxAt.y + 120.0f, boxAt.z});
    node.transform().setLocalScale({0.1f, 0.1f, 1.0f});
    plat::Tweens& tweens = plat::Tweens::of(platform());
    tweens.localMove(node, {boxAt.x, boxAt.y + 320.0f, boxAt.z}, 0.4).setEase(plat::Ease::OutBack);
    tweens.scale(node, plat::Vec3{1.0f, 1.0f, 1.0f}, 0.4).setEase(plat::Ease::OutBack);
    if (GameManager* game = GameManager::instance(); game != nullptr && game->Audio() != nullptr)
        game->Audio()->PlayAudio(kAwardSound, 0.0f, false, 1.0f, 0.0f, 0.1f);
}

// Acts only if this page set the block, and only once, so it can be called from both the timed
// close and OnRelease.
void Page_LevelPreAds::Unblock() {
    if (!_blocking) return;
    _blocking = false;
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(false);
}

void Page_LevelPreAds::GoToPlay() {
    // The close button and the timed close can both get here; only the first may return and send
    // the message.
    if (_leaving) return;
    _leaving = true;
    // Copied because OnRelease clears the member. The callback captures this copy and not the
    // page, so it can run after the page is gone. Without a prize the message carries an empty
    // value.
    std::optional<std::string> won = _adsAwardPropId;
    ReturnBack(1,
               ui::WindowCallback::bindUnowned(nullptr, "Page_LevelPreAds.Closed",
                                               [won] {
                                                   MessageDispatcher::SendMessage(
                                                       nullptr, DispatcherName::PREBATTLE_ADS_2_BATTLE,
                                                       won ? std::any(*won) : std::any());
                                               }),
               true, false, nullptr);
}

// Undoes what loading and the prize show set up. The listener is removed with a handler built from
// the same object and method as the one added.
void Page_LevelPreAds::OnRelease() {
    MessageDispatcher::RemoveListener(DispatcherName::PRELOAD_REWARD_ADS_SUCCESS,
                                      MessageHandler(this, &Page_LevelPreAds::OnPreloadRewardAdsSuccess));
    // Killed first, so no wait can open the box, fly the icon or call GoToPlay on a released page.
    for (const plat::TweenHandle& wait : _waits) wait.kill();
    _waits.clear();
    // Needed when the page goes away before the timed close, which would otherwise leave input
    // blocked for the windows after it.
    Unblock();
    if (plat::SkeletonGraphic* box = _box.get()) box->node().destroy();
    _box = {};
    // Cleared so that, if the same object is opened again, it can draw a new prize and leave
    // again.
    _isGetAdsAward = false;
    _adsAwardPropId.reset();
    _isPlayAdsSuccess = false;
    _leaving = false;
}

}  // namespace m3

/*
 * Shows the result of a won level and takes the player on from there. InitData reads the score
 * from the battle engine while the battle still exists, turns it into a star count, then sets up
 * either the endless panel or the normal one. On the normal panel input stays blocked until the
 * title clip's star event, or a fallback timer, reaches OnStarsOpened, which brings the continue
 * prompt and perhaps the star advert. A watched advert stores one more star, moves the gift
 * counter and plays the title's transition clip. Leaving runs HandleOnShadeClick, LeaveWindow, the
 * board fade and AfterLeaveFade, in that order, and only the last step quits the battle.
 */
#include "pages/level/Page_BattleSuccess.h"

#include "battle/BattleEngineQueries.h"
#include "battle/BattleManager.h"
#include "pages/level/LevelAdverts.h"
#include "pages/level/LevelFlowServices.h"
#include "pages/level/LevelWidgets.h"
#include "pages/rewards/SolWidget.h"
#include "pages/rewards/Sol_Continue.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "resources/ResourceManager.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/storage/AdvertKeys.h"
#include "core/storage/BattleKeys.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/TweenTargets.h"
#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <any>
#include <limits>

namespace m3 {

namespace {

// These prefixes end with a slash because the constructor appends node names to them directly.
constexpr const char* kNormal = "SafePanel/Tran_Normal/";
constexpr const char* kWords = "SafePanel/Tran_Normal/Tran_Content/Victory/Tran_words/";
constexpr const char* kEndless = "SafePanel/Tran_EndlessMode/";
constexpr double kNoTitleWait = 0.05;  // seconds: a title without its clip still lets the page go on

AudioHandler* winAudio() {
    GameManager* game = GameManager::instance();
    return game ? game->Audio() : nullptr;
}

// Replaces the first {0} and leaves a pattern without one as it is; 3 is the length of the
// placeholder.
std::string Format(std::string pattern, const std::string& a) {
    const auto at = pattern.find("{0}");
    if (at != std::string::npos) pattern.replace(at, 3, a);
    return pattern;
}

// Fills {0} first and then looks for {1} in the result, so "{0}_{1}" with 2 and 3 becomes "2_3",
// the form of the title's transition clip names.
std::string Format(std::string pattern, const std::string& a, const std::string& b) {
    pattern = Format(std::move(pattern), a);
    const auto at = pattern.find("{1}");
    if (at != std::string::npos) pattern.replace(at, 3, b);
    return pattern;
}

// A missing manager, holder, prefab or skeleton component ends in one logged error and an empty
// Ref. The page carries on without that skeleton, so users of the result must test it.
plat::Ref<plat::SkeletonGraphic> LoadWinSkeleton(const char* asset, plat::Node* holder) {
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* made = resources && holder ? resources->LoadGameObject(asset, holder) : nullptr;
    plat::SkeletonGraphic* skeleton = made ? made->getComponent<plat::SkeletonGraphic>() : nullptr;
    if (!skeleton) {
        LogUtil::LogError(std::string("Page_BattleSuccess: 没有骨骼动画 ") + asset);
        return {};
    }
    SolWidget::SetLocalPosition(*made, {0.0f, 0.0f, 0.0f});
    skeleton->initialize();
    return plat::Ref<plat::SkeletonGraphic>(*skeleton);
}

// Seconds of the skeleton's animation of that name; none when it has no such animation.
std::optional<float> ClipLength(const plat::SkeletonGraphic* skeleton, const std::string& name) {
    const auto& data = skeleton ? skeleton->skeletonData() : nullptr;
    const plat::SkeletonAnimationData* animation = data ? data->findAnimation(name) : nullptr;
    return animation ? std::optional<float>(animation->duration) : std::nullopt;
}

// A missing node, component or clip gives just a warning. No step of the page waits for these
// clips to end, so the flow goes on without them.
void PlayClip(plat::Node* node, const std::string& clip) {
    plat::Animation* clips = node ? node->getComponent<plat::Animation>() : nullptr;
    if (!clips || !clips->play(clip)) LogUtil::LogWarning("Page_BattleSuccess: 没有动画 " + clip);
}

// The battle is the victory: its star advert is watched once, whichever page shows it.
bool StarAdvertTaken() {
    const BattleManager* battle = BattleManager::getInstance();
    return battle && battle->HasPlayAddStarAds;
}

}  // namespace

// The higher threshold is tested first, and the lowest result is 1 because the level has been won.
// With thresholds 2000 and 3000, a score of 900 gives 1, 2500 gives 2 and 3000 gives 3.
std::int32_t Page_BattleSuccess::GetCurStar(std::int32_t score, std::int32_t twoStar,
                                            std::int32_t threeStar) {
    if (score >= threeStar) return 3;
    if (score >= twoStar) return 2;
    return 1;
}

// Returns the list entry earned by the advert numbered index, or an empty string when that advert
// earns none. With 5 adverts per gift and the list "a,b,c", adverts 1 to 4 give nothing, 5 gives
// "b", 10 gives "c" and 15 wraps round to "a".
std::string Page_BattleSuccess::StarGiftFor(std::int64_t index, std::int32_t adsPerGift,
                                            const std::string& list) {
    if (adsPerGift <= 0 || index <= 0 || index % adsPerGift != 0) return {};
    std::vector<std::string> entries;
    std::size_t start = 0;
    // The bound includes list.size() so that a trailing comma still yields its empty last entry.
    // Empty entries keep their place in the rotation and come back as no gift.
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        const std::size_t end = comma == std::string::npos ? list.size() : comma;
        entries.push_back(list.substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (list.empty() || entries.empty()) return {};
    const std::int64_t at = (index / adsPerGift) % static_cast<std::int64_t>(entries.size());
    return entries[static_cast<std::size_t>(at)];
}

// Gives the part of the way to the next gift, from 0 up to but not including 1, or nothing when no
// gift count is set. The second modulo brings a negative index into range: with 5 adverts per
// gift, 3 gives 0.6, 5 gives 0 and -1 gives 0.8.
std::optional<float> Page_BattleSuccess::SliderFill(std::int64_t giftIndex, std::int32_t adsPerGift) {
    if (adsPerGift <= 0) return std::nullopt;
    const std::int64_t into = ((giftIndex % adsPerGift) + adsPerGift) % adsPerGift;
    return static_cast<float>(into) / static_cast<float>(adsPerGift);
}

Page_BattleSuccess::Page_BattleSuccess() {
    CacheRepeat = true;
    // These are the names that LoadWinSkeleton and LoadEffect ask for further down; keep the list
    // in step with those calls.
    CacheAssets = {
        TITLE_ASSET,        TITLE_UP_ASSET, ENDLESS_ASSET, ROLE_ASSET, "fx_ui_victoryglow_star_ring",
        "fx_ui_victoryglow"};
    LoadScene = ESceneType::BattleScene;
    IsHideAllFormerWindow = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsHandleShadeClick = true;
    const std::string normal = kNormal;
    const std::string words = kWords;
    const std::string endless = kEndless;
    DeclareView("Tran_Normal", "SafePanel/Tran_Normal", Tran_Normal);
    DeclareView("Tran_Content", normal + "Tran_Content", Tran_Content);
    DeclareView("Tran_SuccessEffect", normal + "Tran_Content/Tran_SuccessEffect", Tran_SuccessEffect);
    DeclareView("Tran_words", normal + "Tran_Content/Victory/Tran_words", Tran_words);
    DeclareView("Tran_Title", words + "Tran_Title", Tran_Title);
    DeclareView("Tran_TitleUp", words + "Tran_TitleUp", Tran_TitleUp);
    DeclareView("Txt_Score", words + "Txt_Score", Txt_Score);
    DeclareView("Txt_LevelId", words + "Txt_LevelId", Txt_LevelId);
    DeclareView("Img_Words", words + "Img_Words", Img_Words);
    // The stars are siblings of Tran_words, not children, so their paths start from the normal
    // prefix, and the canvas StartTitle puts on Tran_words does not hold them.
    DeclareView("Tran_star_1", normal + "Tran_Content/Victory/Tran_star_1", Tran_star_1);
    DeclareView("Tran_star_2", normal + "Tran_Content/Victory/Tran_star_2", Tran_star_2);
    DeclareView("Tran_star_3", normal + "Tran_Content/Victory/Tran_star_3", Tran_star_3);
    DeclareView("Tran_Charactor", normal + "Charactor/Tran_Charactor", Tran_Charactor);
    DeclareView("Tran_Continue", normal + "Tran_Continue", Tran_Continue);
    DeclareView("Tran_StarAds", normal + "Tran_StarAds", Tran_StarAds);
    DeclareView("Btn_Ad", normal + "Tran_StarAds/Btn_Ad", Btn_Ad);
    DeclareView("Tran_AdGray", normal + "Tran_StarAds/Tran_AdGray", Tran_AdGray);
    DeclareView("Tran_Gift", normal + "Tran_StarAds/Tran_Gift", Tran_Gift);
    DeclareView("Img_SliderStarAds", normal + "Tran_StarAds/Tran_Gift/Img_SliderStarAds", Img_SliderStarAds);
    DeclareView("Tran_EndlessMode", "SafePanel/Tran_EndlessMode", Tran_EndlessMode);
    DeclareView("Img_Frame2", endless + "frame/Img_Frame2", Img_Frame2);
    DeclareView("Img_Frame3", endless + "frame/Img_Frame3", Img_Frame3);
    DeclareView("Txt_EndlessModeLevel", endless + "Txt_EndlessModeLevel", Txt_EndlessModeLevel);
    DeclareView("Tran_EndlessModeCenter", endless + "Tran_EndlessModeCenter", Tran_EndlessModeCenter);
    DeclareView("Tran_EndlessSpine", endless + "Tran_EndlessModeCenter/Tran_EndlessSpine", Tran_EndlessSpine);
    DeclareView("Btn_EndlessMode", endless + "Tran_EndlessModeCenter/Btn_EndlessMode", Btn_EndlessMode);
}

// Only Tran_Content is handed over. The character, the continue prompt and the advert offer sit
// beside it in the tree and are moved by clips of their own.
plat::Node* Page_BattleSuccess::PlayCommonAnimationObj() const {
    return Tran_Content.get();
}

// Does the setup that does not depend on the level: click handlers, skeletons and the ties between
// views and title bones. InitData plays the skeletons made here, so this has to run before it.
void Page_BattleSuccess::OnLoadedUIObj() {
    if (plat::Button* ad = Btn_Ad.get())
        ad->onClick().add(plat::Delegate<>::bind(*this, &Page_BattleSuccess::OnAdsBntClick));
    if (plat::Button* endless = Btn_EndlessMode.get())
        endless->onClick().add(plat::Delegate<>::bind(*this, &Page_BattleSuccess::HandleOnShadeClick));
    _isClickShaded = false;
    // Silence comes first: InitData starts the success sound later, and stopping the audio after
    // that would cut it off.
    if (AudioHandler* audio = winAudio()) audio->StopAllAudio();
    levelview::Show(Tran_StarAds.get(), false);
    _starObjList = {Tran_star_1, Tran_star_2, Tran_star_3};
    for (std::size_t i = 0; i < _starObjList.size(); ++i) {
        if (plat::Node* star = _starObjList[i].get()) {
            // OnStarsOpened copies this scale and rotation to the star rings. They are read here,
            // before the stars are tied to the title's bones below, so later movement of the bones
            // does not affect them.
            _starScaleList[i] = star->transform().localScale();
            _starAnglesList[i] = plat::eulerAnglesOf(*star).get();  // world, degrees
        }
    }
    _victoryWordsSkeleton = LoadWinSkeleton(TITLE_ASSET, Tran_Title.get());
    _victorySkeletonUp = LoadWinSkeleton(TITLE_UP_ASSET, Tran_TitleUp.get());
    _endlessModeSkeleton = LoadWinSkeleton(ENDLESS_ASSET, Tran_EndlessSpine.get());
    if (plat::SkeletonGraphic* endless = _endlessModeSkeleton.get())
        AnimationHelper::SetSkeletonGraphicSkin(endless, Util::GetLocalSkinName());
    _characterSkeleton = LoadWinSkeleton(ROLE_ASSET, Tran_Charactor.get());
    if (plat::Image* words = Img_Words.get())
        DisplayExtensions::SetLocalizeImg(*words, "battle_level_txt_sl");
    // The words, score, level number and stars ride on bones of the title skeleton. If that
    // skeleton failed to load they stay where the layout put them and no title event arrives,
    // which leaves the timer in StartTitle to open the page.
    if (plat::SkeletonGraphic* title = _victoryWordsSkeleton.get()) {
        const std::pair<plat::Node*, const char*> followers[] = {
            {Img_Words.alive() ? &Img_Words->node() : nullptr, "control_victory"},
            {Txt_Score.alive() ? &Txt_Score->node() : nullptr, "control_score"},
            {Txt_LevelId.alive() ? &Txt_LevelId->node() : nullptr, "control_lv"},
            {Tran_star_1.get(), "control_xingxing_1"},
            {Tran_star_2.get(), "control_xingxing_2"},
            {Tran_star_3.get(), "control_xingxing_3"}};
        for (const auto& [target, bone] : followers)
            if (target) AnimationHelper::SetBoneFollowerGraphic(target, title, bone, true, false, false);
        // The listener sits on the animation state, not on one clip, so events of the entry clip
        // and of the later star transition both reach OnTitleEvent.
        if (plat::AnimationState* state = title->state()) {
            state->Event.add(plat::Delegate<plat::TrackEntry&, const plat::SkeletonEvent&>::bind(
                *this, "Page_BattleSuccess.TitleEvent",
                [this](plat::TrackEntry&, const plat::SkeletonEvent& e) { OnTitleEvent(e.name); }));
        }
    }
    // The prompt stays hidden until OnStarsOpened, when input is released as well.
    levelview::Show(Tran_Continue.get(), false);
}

// Resets what belongs to one showing, then fills the panel for the level type. The first argument
// says whether the level is new and may be a bool or an int32; with another type or no arguments
// it counts as not new, which rules out the star advert.
void Page_BattleSuccess::InitData(const ui::WindowArgs& args) {
    _isNewLevel = false;
    if (!args.empty()) {
        if (args[0].type() == typeid(bool)) _isNewLevel = std::any_cast<bool>(args[0]);
        if (args[0].type() == typeid(std::int32_t)) _isNewLevel = std::any_cast<std::int32_t>(args[0]) != 0;
    }
    BattleManager* battle = BattleManager::getInstance();
    _levelType = battle ? battle->BattleData.LevelType : ELevelType::Normal;
    // Taken once and kept, since leaving quits the battle. An advert star does not change
    // _starCount: it remains the result of play, and the later steps work with _starCount + 1.
    _starCount = GetCurStar(BattleEngineQueries::CurrentScore(), BattleEngineQueries::TwoStarScore(),
                            BattleEngineQueries::ThreeStarScore());
    _isLeavingWindow = false;
    _isClickShaded = false;
    _opened = false;
    _advertOpen = false;
    // What the victory changed reaches the disk before anything else can go wrong.
    if (UserDataManager* user = UserDataManager::instance()) user->SaveNow();
    // Rings left from an earlier showing would otherwise remain beside the new ones.
    DestroyStarEffects();
    // The endless branch blocks no input and starts no title, so it has no stars, continue prompt
    // or advert offer; its own button leads straight to HandleOnShadeClick.
    const bool endless = _levelType == ELevelType::EndlessMode;
    levelview::Show(Tran_EndlessMode.get(), endless);
    levelview::Show(Tran_Normal.get(), !endless);
    if (endless) {
        LoadEndlessModeInfo();
    } else {
        LoadStarInfo();
        LoadSuccessEffectInfo();
        StartCharacter();
    }
    PlayAudio();
    LevelAdverts& adverts = LevelAdverts::Current();
    // One interstitial at most: the three star placement is asked only when the win placement may
    // not show.
    if (adverts.CanShowInterstitial(WIN_INTERSTITIAL)) {
        adverts.ShowInterstitial(WIN_INTERSTITIAL);
    } else if (adverts.CanShowInterstitial(THREE_STAR_INTERSTITIAL)) {
        adverts.ShowInterstitial(THREE_STAR_INTERSTITIAL);
    }
}

void Page_BattleSuccess::LoadEndlessModeInfo() {
    if (plat::SkeletonGraphic* endless = _endlessModeSkeleton.get()) {
        // The callback keeps a Ref and asks it again instead of using the raw pointer, because the
        // skeleton may be gone by the time the "in" clip ends.
        const plat::Ref<plat::SkeletonGraphic> held = _endlessModeSkeleton;
        AnimationHelper::PlayGraphicSpine(endless, "in", false, [held] {
            if (plat::SkeletonGraphic* s = held.get()) AnimationHelper::PlayGraphicSpine(s, "breath", true);
        });
    }
    const BattleManager* battle = BattleManager::getInstance();
    if (plat::Text* text = Txt_EndlessModeLevel.get())
        DisplayExtensions::SetStr(*text, "level_id", {battle ? battle->CurrentLevelId : 0});
}

void Page_BattleSuccess::LoadStarInfo() {
    GameManager* game = GameManager::instance();
    LocalizeHandler* localize = game ? game->Localize() : nullptr;
    // Without a localize handler, or with an empty translation, the key itself is shown, so a
    // score of 1200 reads "level_score_2 1200".
    const std::string scoreWord =
        localize ? localize->GetLocalizeValue("level_score_2", {}) : "level_score_2";
    if (plat::Text* score = Txt_Score.get())
        DisplayExtensions::SetSimpleStr(*score,
                                        Format("{0} {1}", scoreWord.empty() ? "level_score_2" : scoreWord,
                                               std::to_string(BattleEngineQueries::CurrentScore())));
    const BattleManager* battle = BattleManager::getInstance();
    if (plat::Text* level = Txt_LevelId.get())
        DisplayExtensions::SetStr(*level, "level_id_2", {battle ? battle->CurrentLevelId : 0});
    // Must come before StartTitle, whose event or timer leads to the matching release in
    // OnStarsOpened. If the page goes away first, OnRelease lifts the block.
    BlockInput(true);
    StartTitle();
}

void Page_BattleSuccess::StartTitle() {
    // Puts the words above the star rings and the continue prompt, which use SortingOrder + 1, and
    // above the glow at SortingOrder - 1.
    levelview::OwnCanvas(Tran_words.get(), true, SortingOrder + 3);
    // The star count picks the clips: two stars play "in_2" and then "breath_2".
    const std::string in = Format("in_{0}", std::to_string(_starCount));
    const std::string breath = Format("breath_{0}", std::to_string(_starCount));
    plat::SkeletonGraphic* title = _victoryWordsSkeleton.get();
    if (title) {
        const plat::Ref<plat::SkeletonGraphic> held = _victoryWordsSkeleton;
        AnimationHelper::PlayGraphicSpine(title, in, false, [held, breath] {
            if (plat::SkeletonGraphic* s = held.get()) AnimationHelper::PlayGraphicSpine(s, breath, false);
        });
    }
    if (plat::SkeletonGraphic* up = _victorySkeletonUp.get())
        AnimationHelper::PlayGraphicSpine(up, in, false);
    // The stars' event is awaited no longer than the title clip runs: data without it (or
    // without the clip) must not hold the page's input for ever.
    const double wait = ClipLength(title, in).value_or(static_cast<float>(kNoTitleWait)) + kNoTitleWait;
    // Stops a wait from an earlier showing, so that one timer at most is pending. A 1.8 second
    // clip gives a wait of 1.85 seconds; without the clip it is 0.05 + 0.05 = 0.1 seconds.
    _titleWait.kill();
    const plat::Ref<Page_BattleSuccess> self(*this);
    _titleWait =
        plat::Tweens::of(platform())
            .delayedCall(
                *this, wait,
                [self] {
                    // The page may have been released or already opened by the clip's event, and
                    // in both cases the timer does nothing.
                    Page_BattleSuccess* page = self.get();
                    if (page && !page->_opened) {
                        LogUtil::LogWarning("Page_BattleSuccess: 标题动画没有星星事件, 按事件已到处理");
                        page->OnStarsOpened();
                    }
                },
                plat::TimeBase::Scaled);
}

// Places the glow one order behind the page and ties it to a title bone. If the title skeleton is
// missing the glow still appears, but does not follow anything.
void Page_BattleSuccess::LoadSuccessEffectInfo() {
    ResourceManager* resources = ResourceManager::instance();
    if (!resources || !Tran_SuccessEffect.alive()) return;
    ParticleEntity* glow =
        LoadEffect(*resources, "fx_ui_victoryglow", Tran_SuccessEffect.get(), SortingOrder - 1, false);
    if (glow && _victoryWordsSkeleton.alive())
        AnimationHelper::SetBoneFollowerGraphic(&glow->node(), _victoryWordsSkeleton.get(), "control_texiao",
                                                true, false, false);
}

void Page_BattleSuccess::StartCharacter() {
    if (plat::SkeletonGraphic* role = _characterSkeleton.get())
        AnimationHelper::PlayGraphicSpine(role, "deyi", true);
    PlayClip(Tran_Charactor.get(), "Common_LeftAnimation_In_Ani");
}

void Page_BattleSuccess::PlayAudio() {
    if (AudioHandler* audio = winAudio()) audio->PlayAudio("sfx_success");
}

// Plays the sound of each opened star and reacts to two of the events. After a win with two stars,
// "open_2" opens the page, and "open_3", sent by the transition after an advert, lights the ring
// at index 2. With three stars the next event would be "open_4", whose index 3 lies beyond the
// rings.
void Page_BattleSuccess::OnTitleEvent(const std::string& name) {
    LogUtil::Log("Page_BattleSuccess 标题事件: " + name);
    // Once the page is leaving, a title clip that is still running makes no more star sounds.
    if (!_isLeavingWindow) {
        for (int k = 1; k <= 3; ++k)
            if (name == "open_" + std::to_string(k))
                if (AudioHandler* audio = winAudio())
                    audio->PlayAudio("sfx_battleSuccessStar_" + std::to_string(k));
    }
    if (name == "open_" + std::to_string(_starCount)) {
        // The timer may have opened the page before a late event arrives; opening twice would
        // rebuild the rings and start the prompt again.
        if (!_opened) OnStarsOpened();
    } else if (name == "open_" + std::to_string(_starCount + 1)) {
        const auto index = static_cast<std::size_t>(_starCount);
        if (index < _starEffect.size())
            if (ParticleEntity* ring = _starEffect[index].get()) ring->node().setActive(true);
    }
}

// The one place where the title's event and the fallback timer meet. Setting _opened and stopping
// the timer come first, so neither source can open the page a second time.
void Page_BattleSuccess::OnStarsOpened() {
    _opened = true;
    _titleWait.kill();
    DestroyStarEffects();
    if (ResourceManager* resources = ResourceManager::instance()) {
        // A ring is made for each star, earned or not, and those not earned stay inactive. With
        // two stars, rings 0 and 1 show and ring 2 waits for the advert star.
        for (std::size_t i = 0; i < _starObjList.size(); ++i) {
            plat::Node* star = _starObjList[i].get();
            // The rings are loaded without a holder at the star's world position, which is why the
            // world rotation saved earlier is applied. DestroyStarEffects has to remove them
            // explicitly.
            ParticleEntity* ring =
                LoadEffect(*resources, "fx_ui_victoryglow_star_ring", nullptr, SortingOrder + 1, true,
                           star ? star->transform().position() : plat::Vec3{});
            if (!ring) continue;
            ring->node().transform().setLocalScale(_starScaleList[i]);
            ring->node().transform().setRotation(plat::Quat::fromEuler(_starAnglesList[i]));
            ring->node().setActive(static_cast<std::int32_t>(i) < _starCount);
            _starEffect.emplace_back(*ring);
        }
    }
    LoadContinueEffectInfo();
    LoadContinueAnimation(true);
    // Input returns after the prompt has its click handler, so the first tap already has somewhere
    // to go.
    BlockInput(false);
    LoadStarAds();
}

// Uses the first child of the holder as the prompt and adds the Sol_Continue component if it is
// not there yet, so a repeated showing reuses it. Its click ends in the same handler as the shade.
void Page_BattleSuccess::LoadContinueEffectInfo() {
    plat::Node* holder = Tran_Continue.get();
    if (!holder) return;
    holder->setActive(true);
    if (holder->childCount() == 0) return;
    plat::Node& first = holder->child(0);
    Sol_Continue* prompt = first.getComponent<Sol_Continue>();
    if (!prompt) prompt = &first.addComponent<Sol_Continue>();
    prompt->InitializeUI();
    first.setActive(true);
    prompt->InitData(SortingOrder + 1, true);
    const plat::Ref<Page_BattleSuccess> self(*this);
    prompt->SetHandleClick([self] {
        if (Page_BattleSuccess* page = self.get()) page->HandleOnShadeClick();
    });
    if (plat::Text* text = prompt->Txt_Continue.get()) DisplayExtensions::SetStr(*text, "level_taptoc");
}

// Switches the holder on for the out clip too: LeaveWindow hides it just before this call, and a
// hidden node would not show the clip.
void Page_BattleSuccess::LoadContinueAnimation(bool isIn) {
    plat::Node* holder = Tran_Continue.get();
    if (!holder) return;
    holder->setActive(true);
    PlayClip(holder, isIn ? "Continue_Button_In_Anim" : "Continue_Button_Out_Anim");
}

// Offers one more star for an advert on a new, non-endless level whose battle has not used the
// offer, and only if the advert gate accepts this level and star count.
void Page_BattleSuccess::LoadStarAds() {
    if (_levelType == ELevelType::EndlessMode || !_isNewLevel || StarAdvertTaken()) return;
    LevelAdverts& adverts = LevelAdverts::Current();
    const BattleManager* battle = BattleManager::getInstance();
    const std::int32_t level = battle ? battle->CurrentLevelId : 0;
    if (!adverts.IsShowBattleAddStarAds(level, _starCount)) return;
    levelview::Show(Tran_StarAds.get(), true);
    if (plat::Button* ad = Btn_Ad.get()) ad->node().setActive(true);
    levelview::Show(Tran_AdGray.get(), false);
    const UserDataManager* user = UserDataManager::instance();
    const std::optional<float> fill =
        SliderFill(user ? user->GetBattleAddStarAdsGiftIndex() : 0, adverts.BattleAddStarGiftAdCount());
    levelview::Show(Tran_Gift.get(), fill.has_value());  // no gift count: no gift to show
    if (plat::Image* slider = Img_SliderStarAds.get(); slider && fill) slider->setFillAmount(*fill);
    plat::Button* ad = Btn_Ad.get();
    // The button takes no press until the offer's entry clip has run. Without a clip the delay is
    // 0, so a missing animation cannot leave it disabled.
    if (ad) ad->setInteractable(false);
    plat::Node* offer = Tran_StarAds.get();
    plat::Animation* clips = offer ? offer->getComponent<plat::Animation>() : nullptr;
    const plat::AnimatorStateData* clip =
        clips ? clips->clip("Page_BattleSuccess_Tran_StarAds_Controller") : nullptr;
    if (clip) clips->play(clip->name);
    const plat::Ref<plat::Button> button = Btn_Ad;
    plat::Tweens::of(platform())
        .delayedCall(
            *this, clip ? clip->length : 0.0,
            [button] {
                if (plat::Button* b = button.get()) b->setInteractable(true);
            },
            plat::TimeBase::Scaled);
}

void Page_BattleSuccess::OnAdsBntClick() {
    // Refuses a press when the star has been claimed, while an advert is open, or once leaving has
    // begun.
    if (StarAdvertTaken() || _advertOpen || _isClickShaded) return;
    LevelAdverts& adverts = LevelAdverts::Current();
    // When no advert is ready _advertOpen stays false, so the player can press again after the
    // tip.
    if (!adverts.IsRewardedReady(STAR_ADVERT)) {
        LevelFlowServices::Current().ShowFloatTips("common_loading", 4);
        return;
    }
    // Set before the call because both callbacks clear it in OnClaimStars. If one ran inside
    // PlayForReward, setting the flag afterwards would leave the button dead.
    _advertOpen = true;
    const plat::Ref<Page_BattleSuccess> self(*this);
    LevelAdverts::PlayForReward(
        STAR_ADVERT,
        [self] {
            if (Page_BattleSuccess* page = self.get()) page->OnClaimStars(true);
        },
        [self] {
            if (Page_BattleSuccess* page = self.get()) page->OnClaimStars(false);
        });
}

// Handles both advert outcomes. A failed advert just clears the flag, so it can be tried again. A
// success marks the battle, saves the count and any gift, and then updates the view, so the reward
// does not depend on the animations finishing.
void Page_BattleSuccess::OnClaimStars(bool success) {
    _advertOpen = false;
    if (!success || StarAdvertTaken()) return;
    LevelAdverts& adverts = LevelAdverts::Current();
    BattleManager* battle = BattleManager::getInstance();
    // Marked before anything is granted: StarAdvertTaken then turns away a second claim for the
    // same battle.
    if (battle) battle->HasPlayAddStarAds = true;
    const std::int32_t level = battle ? battle->CurrentLevelId : 0;
    AdvertKeys::SetBattleAddStarAdsPlayTimes(AdvertKeys::GetBattleAddStarAdsPlayTimes() + 1);
    UserDataManager* user = UserDataManager::instance();
    const std::int64_t before = user ? user->GetBattleAddStarAdsGiftIndex() : 0;
    // The sum is made in 64 bits and capped, so the cast to int32 below cannot overflow at the top
    // of the range.
    const std::int64_t index = std::min<std::int64_t>(before + 1, std::numeric_limits<std::int32_t>::max());
    const std::int32_t perGift = adverts.BattleAddStarGiftAdCount();
    const std::string gift = StarGiftFor(index, perGift, adverts.BattleAddStarGiftList(level));
    if (user) {
        // The count and the gift it earns go to disk in one archive write: no kill can make the
        // same gift due twice, or spend the count without the gift.
        user->SetBattleAddStarAdsGiftIndex(static_cast<std::int32_t>(index));
        if (!gift.empty()) user->ChangePropCount(std::string_view(gift), RECORD_STAR_GIFT, true);
        user->SaveNow();
    }
    if (plat::Button* ad = Btn_Ad.get()) ad->node().setActive(false);
    levelview::Show(Tran_AdGray.get(), true);
    // The slider starts from the count before this advert, because the new count would show 0 when
    // a gift falls due. With 5 adverts per gift and 4 watched before, it runs from 0.8 to 1.0,
    // whereas SliderFill(5, 5) is 0. A value in from also proves perGift is above 0, so the
    // division holds.
    if (const std::optional<float> from = SliderFill(before, perGift); from && Img_SliderStarAds.alive()) {
        plat::Image* slider = Img_SliderStarAds.get();
        slider->setFillAmount(*from);
        const float to = std::min(1.0f, *from + 1.0f / static_cast<float>(perGift));
        plat::Tweens::of(platform()).to<float>(plat::fillAmountOf(*slider), to, 0.2);
    }
    // The gift has already been added and saved above; what waits for the star animation is its
    // award window.
    AddStar([gift] {
        if (!gift.empty()) LevelFlowServices::Current().ShowAwardWindow(gift);
    });
}

// Writes the extra star to the level's record, then plays the transition. onComplete runs after
// the transition and breath clips, or sooner when a clip or the skeleton is missing, so the award
// window does not depend on them.
void Page_BattleSuccess::AddStar(std::function<void()> onComplete) {
    const BattleManager* battle = BattleManager::getInstance();
    const std::int32_t level = battle ? battle->CurrentLevelId : 0;
    if (UserDataManager* user = UserDataManager::instance()) {
        auto& records = user->GetUserData().LevelDatas;
        // A level without a record is left alone, and no record is created here.
        if (auto it = records.find(level); it != records.end()) {
            // Replaces the stored count without comparing the two, which fits an offer made only
            // on a new level. Two stars become 3, and the cap keeps it at 3.
            it->second.StarCount = std::min(3, _starCount + 1);
            // Marked changed, so the next save (this one, now) writes it.
            user->SetUserDataDirtyOnlyLevelDatas({level});
            user->SaveNow();
        }
    }
    // Two stars give "2_3" for the transition and "breath_3" after it.
    const std::string change = Format("{0}_{1}", std::to_string(_starCount), std::to_string(_starCount + 1));
    const std::string breath = Format("breath_{0}", std::to_string(_starCount + 1));
    plat::SkeletonGraphic* title = _victoryWordsSkeleton.get();
    if (title && ClipLength(title, change)) {
        const plat::Ref<plat::SkeletonGraphic> held = _victoryWordsSkeleton;
        AnimationHelper::PlayGraphicSpine(title, change, false, [held, breath, onComplete] {
            // If the skeleton has gone or has no such breath clip, onComplete is called directly,
            // so the gift window still follows.
            plat::SkeletonGraphic* s = held.get();
            if (s && ClipLength(s, breath)) {
                AnimationHelper::PlayGraphicSpine(s, breath, false, onComplete);
            } else if (onComplete) {
                onComplete();
            }
        });
    } else if (onComplete) {
        onComplete();  // no transition to play: the gift is still shown
    }
    if (plat::SkeletonGraphic* up = _victorySkeletonUp.get())
        AnimationHelper::PlayGraphicSpine(up, change, false);
}

// ---- Leaving ----

void Page_BattleSuccess::HandleOnShadeClick() {
    // The shade, the prompt and the endless button share this handler, and the flag lets one press
    // through per showing; InitData clears it.
    if (_isClickShaded) return;
    _isClickShaded = true;
    LeaveWindow();
}

// Plays the page out and hands over to the board fade. The change of scene waits for the fade's
// callback; without a battle there is nothing to fade and AfterLeaveFade runs at once.
void Page_BattleSuccess::LeaveWindow() {
    _isLeavingWindow = true;
    levelview::Show(Tran_Continue.get(), false);
    PlayClip(Tran_Charactor.get(), "Common_LeftAnimation_Out_Ani");
    LoadContinueAnimation(false);
    const plat::Ref<Page_BattleSuccess> self(*this);
    BattleManager* battle = BattleManager::getInstance();
    if (!battle) {
        AfterLeaveFade();
        return;
    }
    // SortingOrder + 10 lies above the orders the page gives its own parts, the highest of which
    // is + 3.
    battle->DoBoardAlphaAnimation(SortingOrder + 10, [self] {
        if (Page_BattleSuccess* page = self.get()) page->AfterLeaveFade();
    });
}

void Page_BattleSuccess::AfterLeaveFade() {
    BattleManager* battle = BattleManager::getInstance();
    UserDataManager* user = UserDataManager::instance();
    LevelFlowServices& flow = LevelFlowServices::Current();
    // The level id is copied before QuitGame, since the choice of the next scene below still needs
    // it.
    const std::int32_t level = battle ? battle->CurrentLevelId : 0;
    const bool endless = _levelType == ELevelType::EndlessMode;
    if (battle) battle->QuitGame();
    const std::string limitText = ConfigUtil::GlobalValue("MaxGotoBattleLevelId");
    std::int32_t limit = 0;
    // An empty, non-numeric or out of range setting leaves the limit at 0, so a positive level id
    // leads to the city and not to a next level.
    try {
        limit = limitText.empty() ? 0 : std::stoi(limitText);
    } catch (const std::exception&) {
        LogUtil::LogError("MaxGotoBattleLevelId 不是整数: " + limitText);
    }
    // Endless levels return to the city with the last challenge set to -1. Otherwise the limit is
    // the last level that can be entered this way: with a limit of 500, level 499 goes on to 500,
    // while 500 returns to the city and leaves the last challenge as it was.
    if (endless) {
        if (user) user->SetLastChallengeLevelId(-1);
        flow.ChangeScene2City(LEAVE_LOADING_TIME);
    } else if (level < limit) {
        // Recorded before the scene refresh, which is then asked for the same level.
        if (user) user->SetLastChallengeLevelId(level + 1);
        flow.RefreshBattleScene(level + 1, LEAVE_LOADING_TIME);
    } else {
        flow.ChangeScene2City(LEAVE_LOADING_TIME);
    }
}

// Passes on changes alone, so this page sends one release for each block. That lets OnRelease call
// it with false whether or not OnStarsOpened has already done so.
void Page_BattleSuccess::BlockInput(bool on) {
    if (_inputBlocked == on) return;
    _inputBlocked = on;
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(on);
}

void Page_BattleSuccess::DestroyStarEffects() {
    // A ring may already be gone with its scene, so each Ref is asked before its node is
    // destroyed.
    for (const plat::Ref<ParticleEntity>& ring : _starEffect)
        if (ParticleEntity* r = ring.get()) r->node().destroy();
    _starEffect.clear();
}

// Undoes what could outlast the page: rings that are not its children, the title timer, and the
// input block if the page closes while the title is still playing.
void Page_BattleSuccess::OnRelease() {
    DestroyStarEffects();
    _titleWait.kill();
    BlockInput(false);
}

}  // namespace m3

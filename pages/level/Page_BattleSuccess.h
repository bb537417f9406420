#pragma once

// Page_BattleSuccess: the win page. The victory title plays with one to three stars, the score
// and the level; a ring lights behind each earned star; then the tap-to-continue prompt and,
// for a first win with one or two stars, the add-star advert with its gift slider. Leaving fades
// the board cover in and goes to the next level (early levels) or the city. Endless-mode levels
// show the well-done layout instead.
//
// The victory's record is already in the archive when the page opens; the page saves it to disk
// at once so a game killed on the win page keeps it. Input waits for the title's star event, at
// most as long as the title clip runs. One star advert (and gift) per victory, also when the
// cached page is opened again for it. A gift count of 0 or less gives no gift and no slider.
//
// Main thread only.

#include "battle/EnterBattleData.h"

#include "ui/framework/MyUIBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3::plat {
class Button;
class Image;
class Node;
class SkeletonGraphic;
class Text;
}  // namespace m3::plat

namespace m3 {

class ParticleEntity;

class Page_BattleSuccess : public MyUIBase {
public:
    static constexpr std::int32_t STAR_ADVERT = 12;
    static constexpr std::int32_t WIN_INTERSTITIAL = 16;
    static constexpr std::int32_t THREE_STAR_INTERSTITIAL = 17;
    static constexpr std::int32_t RECORD_STAR_GIFT = 16;
    static constexpr float LEAVE_LOADING_TIME = 1.5f;
    static constexpr const char* TITLE_ASSET = "spine_ui_victory_words";
    static constexpr const char* TITLE_UP_ASSET = "spine_ui_victory_words_up";
    static constexpr const char* ROLE_ASSET = "spine_ui_victory_role";
    static constexpr const char* ENDLESS_ASSET = "spine_ui_endless_welldone";

    // 3 at or above the three-star score, 2 at or above the two-star one, else 1.
    static std::int32_t GetCurStar(std::int32_t score, std::int32_t twoStar, std::int32_t threeStar);
    // The gift the watched advert number `index` (G + 1) brings: entry (index / C) mod L of the
    // comma-separated list when index is a multiple of C > 0; empty otherwise.
    static std::string StarGiftFor(std::int64_t index, std::int32_t adsPerGift, const std::string& list);
    // The slider's fill before the advert: (G mod C) / C; none for C of 0 or less.
    static std::optional<float> SliderFill(std::int64_t giftIndex, std::int32_t adsPerGift);

    Page_BattleSuccess();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    plat::Node* PlayCommonAnimationObj() const override;
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // [isNewLevel]
    void HandleOnShadeClick() override;
    void OnRelease() override;
    void OnAutoRelease() override { OnRelease(); }

    void OnAdsBntClick();
    void OnClaimStars(bool success);

    std::int32_t StarCount() const { return _starCount; }
    bool IsInputBlocked() const { return _inputBlocked; }
    bool IsLeaving() const { return _isClickShaded; }
    const std::vector<plat::Ref<ParticleEntity>>& StarEffects() const { return _starEffect; }

    plat::Ref<plat::Node> Tran_Normal;
    plat::Ref<plat::Node> Tran_Content;
    plat::Ref<plat::Node> Tran_SuccessEffect;
    plat::Ref<plat::Node> Tran_words;
    plat::Ref<plat::Node> Tran_Title;    // the title skeleton's holder
    plat::Ref<plat::Node> Tran_TitleUp;  // the upper title's holder
    plat::Ref<plat::Text> Txt_Score;
    plat::Ref<plat::Text> Txt_LevelId;
    plat::Ref<plat::Image> Img_Words;
    plat::Ref<plat::Node> Tran_star_1;
    plat::Ref<plat::Node> Tran_star_2;
    plat::Ref<plat::Node> Tran_star_3;
    plat::Ref<plat::Node> Tran_Charactor;  // the character's holder
    plat::Ref<plat::Node> Tran_Continue;
    plat::Ref<plat::Node> Tran_StarAds;
    plat::Ref<plat::Button> Btn_Ad;
    plat::Ref<plat::Node> Tran_AdGray;
    plat::Ref<plat::Node> Tran_Gift;
    plat::Ref<plat::Image> Img_SliderStarAds;
    plat::Ref<plat::Node> Tran_EndlessMode;
    plat::Ref<plat::Image> Img_Frame2;
    plat::Ref<plat::Image> Img_Frame3;
    plat::Ref<plat::Text> Txt_EndlessModeLevel;
    plat::Ref<plat::Node> Tran_EndlessModeCenter;
    plat::Ref<plat::Node> Tran_EndlessSpine;  // the well-done skeleton's holder
    plat::Ref<plat::Button> Btn_EndlessMode;

private:
    void LoadEndlessModeInfo();
    void LoadStarInfo();
    void LoadSuccessEffectInfo();
    void PlayAudio();
    void LoadContinueEffectInfo();
    void LoadContinueAnimation(bool isIn);
    void LoadStarAds();
    void StartCharacter();
    void StartTitle();
    void AddStar(std::function<void()> onComplete);
    void LeaveWindow();
    void AfterLeaveFade();
    void OnTitleEvent(const std::string& name);
    void OnStarsOpened();
    void BlockInput(bool on);
    void DestroyStarEffects();

    plat::Ref<plat::SkeletonGraphic> _victoryWordsSkeleton;
    plat::Ref<plat::SkeletonGraphic> _victorySkeletonUp;
    plat::Ref<plat::SkeletonGraphic> _endlessModeSkeleton;
    plat::Ref<plat::SkeletonGraphic> _characterSkeleton;
    std::vector<plat::Ref<ParticleEntity>> _starEffect;
    std::array<plat::Ref<plat::Node>, 3> _starObjList;
    std::array<plat::Vec3, 3> _starScaleList{};
    std::array<plat::Vec3, 3> _starAnglesList{};
    plat::TweenHandle _titleWait;
    bool _isLeavingWindow = false;
    bool _isNewLevel = false;
    std::int32_t _starCount = 1;
    bool _isClickShaded = false;
    ELevelType _levelType = ELevelType::Normal;
    bool _opened = false;  // the stars' event came (or its wait ran out)
    bool _inputBlocked = false;
    bool _advertOpen = false;
    bool _loaded = false;
};

}  // namespace m3

#pragma once

// Page_LevelPreAds: the gift box offered before a level for a watched rewarded advert. The watch
// button shows while an advert is loaded, the loading button while none is (it does nothing). A
// watched advert opens the box and, when the won booster has an item row, flies its icon out with
// input blocked for 2.2 s of real time; then the page closes itself. Closing in any state hands the
// won booster (none: no data) back to the level start screen with "PREBATTLE_ADS_2_BATTLE" once
// the page has closed.
//
// Arguments: [0] the boosters chosen on the start screen (kept), [1] the level's type (ELevelType),
// which picks the frames. The booster is drawn by the server client's weighted table unless a
// draw is set (tests).
//
// Main thread only.

#include "data/ELevelType.h"
#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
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

class Page_LevelPreAds : public MyUIBase {
public:
    static constexpr std::int32_t kPlacement = 3;
    static constexpr double kIconSeconds = 1.2;   // real time after the reward
    static constexpr double kCloseSeconds = 2.2;  // real time after the reward
    static constexpr const char* kBox = "spine_ui_common_giftbox";
    static constexpr const char* kAwardSound = "sfx_PrebattleAdsAwardGet";

    // The won booster's draw; empty: the server client's weighted table.
    using AwardDraw = std::function<std::optional<std::string>()>;
    static void SetAwardDraw(AwardDraw draw);

    Page_LevelPreAds();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnCloseBtnClick() override { GoToPlay(); }
    void OnRelease() override;

    void OnWatchClick();
    void GoToPlay();
    void RefreshButtons();

    bool IsGetAdsAward() const { return _isGetAdsAward; }
    const std::optional<std::string>& AdsAwardPropId() const { return _adsAwardPropId; }
    bool IsPlayAdsSuccess() const { return _isPlayAdsSuccess; }
    ELevelType LevelType() const { return _levelType; }
    const std::vector<std::string>& ChosenProps() const { return _chosenProps; }
    plat::SkeletonGraphic* Box() const;

    plat::Ref<plat::Image> Img_Frame1;
    plat::Ref<plat::Image> Img_Frame3;
    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Node> Tran_Ads;
    plat::Ref<plat::Node> Tran_Box;
    plat::Ref<plat::Image> Img_AdsAward;
    plat::Ref<plat::Node> Tran_Btns;
    plat::Ref<plat::Image> Img_Frame2;
    plat::Ref<plat::Node> Btn_Load;
    plat::Ref<plat::Button> Btn_Claim;

private:
    void ApplyFrames();
    void OnAdvertClosed(bool couldReward);
    void OpenBox();
    void FlyIcon(const std::string& icon);
    void OnPreloadRewardAdsSuccess(const IMessage& message);
    void Unblock();

    std::vector<std::string> _chosenProps;
    ELevelType _levelType = ELevelType::Normal;
    bool _isGetAdsAward = false;
    std::optional<std::string> _adsAwardPropId;
    bool _isPlayAdsSuccess = false;
    bool _blocking = false;
    bool _leaving = false;
    plat::Ref<plat::SkeletonGraphic> _box;
    std::vector<plat::TweenHandle> _waits;
};

}  // namespace m3

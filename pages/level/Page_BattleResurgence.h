#pragma once

// Page_BattleResurgence: the continue offer when a level's moves run out and the engine allows
// going on. A gold continue (extra moves and boosters placed on the board), an advert continue
// when the advert gate allows it, or giving up through the tips panel (the life at stake taken,
// the streak ended on the highest or an endless level, then the failure page or the retry). Below
// it the offer carousel and a gold counter. One continue per offer: a second press while the page
// returns pays nothing. Without any price row both continues are hidden and giving up remains.
//
// Main thread only.

#include "battle/EnterBattleData.h"

#include "ui/framework/MyUIBase.h"

#include "core/app/MessageHandler.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_CommonGold;
class Sol_GiveUpTips;

class Page_BattleResurgence : public MyUIBase {
public:
    static constexpr std::int32_t RECORD_GOLD_SPENT = 76;
    static constexpr std::int32_t RECORD_GOLD_CONTINUE = 81;
    static constexpr std::int32_t RECORD_ADVERT_CONTINUE = 82;
    static constexpr std::int32_t RECORD_LIFE = 73;
    static constexpr std::int32_t ADVERT_PLACEMENT = 2;
    static constexpr std::int32_t GOLD_STORE_PAGE = 2;
    static constexpr const char* GOLD_SHORT_TIP = "battle_reborn_gold_short";  // too little, no store
    static constexpr plat::Color UNPAYABLE_FACE{0.55f, 0.55f, 0.55f, 1.0f};
    static constexpr plat::Color UNPAYABLE_PRICE{1.0f, 0.35f, 0.3f, 1.0f};
    static constexpr std::int32_t PLAIN_CONTINUE_STEPS = 5;  // with boosters switched off
    static constexpr double STEPS_SEQUENCE_TIME = 0.3 + 0.4 + 0.45 + 0.1 + 0.07 + 0.07 + 0.08 + 0.08;

    // The price row of the gold continue after `goldContinues` of them: row n + 1, else the last.
    struct RebornRow {
        std::int32_t Id = 0;
        std::int32_t SpendGold = 0;
        std::string AwardItem;
        std::string AdAwardItem;
    };
    static std::optional<RebornRow> RebornRowFor(std::int32_t goldContinues);

    Page_BattleResurgence();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // [EnterBattleData]
    void OnCloseBtnClick() override;                     // give up
    void OnRelease() override;
    void OnAutoRelease() override { OnRelease(); }

    void OnResurgenceBtnClick();
    void OnAdsClick();
    void HandleAdsClosed(bool isSuccess);

    bool IsRebornActivityEnable() const;
    // The player's gold covers the price, or a gold store can top it up.
    bool CanPayGold() const;
    bool IsShowContinuousFailureWindow() const;
    const std::optional<RebornRow>& RebornConfig() const { return _rebornConfig; }
    std::int32_t StepsCountEx() const { return _stepsCountEx; }
    bool IsInputBlocked() const { return _inputBlocked; }

    plat::Ref<plat::Node> Tran_Up;
    plat::Ref<plat::Image> Img_Frame1;
    plat::Ref<plat::Image> Img_Frame2;
    plat::Ref<plat::Image> Img_Frame3;
    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Node> Tran_AwardPropList;
    plat::Ref<plat::Node> Tran_GiveUpTips;
    plat::Ref<plat::Text> Txt_Steps;
    plat::Ref<plat::Text> Txt_StepsDst;
    plat::Ref<plat::Node> Tran_SingleBtn;
    plat::Ref<plat::Button> Btn_Resurgence;
    plat::Ref<plat::Node> Tran_Resurgence_Content;
    plat::Ref<plat::Text> Txt_CostGold;
    plat::Ref<plat::Node> Tran_RebornAwards_Single;
    plat::Ref<plat::Node> Tran_DoubleBtn;
    plat::Ref<plat::Button> Btn_ResurgenceDouble;
    plat::Ref<plat::Node> Tran_ResurgenceDouble_Content;
    plat::Ref<plat::Text> Txt_CostGoldDouble;
    plat::Ref<plat::Button> Btn_Ads;
    plat::Ref<plat::Node> Tran_Award_Continue_Double;
    plat::Ref<plat::Node> Tran_Award_Continue_Ads;
    plat::Ref<plat::Node> Tran_Down;
    plat::Ref<plat::Node> Tran_Gold;

private:
    void ShowPayable();
    void OnLoadedUIAds();
    void InitDownPanel();
    void LoadGoldInfo();
    void LoadFrameWithLevelType();
    void LoadButtonContent();
    void LoadGiveUpTips();
    void LoadCostInfo();
    void LoadAdsInfo();
    void LoadDown();
    void CheckShowExSteps();
    void ReleaseDownActivityPanel();
    void OnReceiveDownMsg(const IMessage& message);
    // Continues the battle once: the reason, the moves added, which count grows, and the boosters
    // placed after the page has returned (none: no placement).
    void Continue(std::int32_t reason, bool gold, std::vector<std::string> props);
    void BlockInput(bool on);

    EnterBattleData _pageBattleData;
    std::optional<RebornRow> _rebornConfig;
    std::int32_t _stepsCountEx = 0;
    plat::Ref<Sol_GiveUpTips> _giveUpTips;
    plat::Ref<plat::Image> _stepsImage;
    std::int32_t _stepsCount = 0;
    plat::Ref<Sol_CommonGold> _gold;
    plat::Ref<plat::Node> _pollingSol;
    plat::SequenceHandle _stepsSeq;
    std::vector<std::pair<std::string, MessageHandler>> _listened;
    bool _clicksBound = false;
    std::optional<plat::Color> _costColour;      // the template's price colour
    std::optional<plat::Color> _faceColours[2];  // the template's colours of the two pay buttons
    bool _settled = false;                       // continued or given up: this offer takes nothing more
    bool _advertOpen = false;                    // a continue advert is showing
    bool _inputBlocked = false;
};

}  // namespace m3

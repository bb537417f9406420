#pragma once

// Page_BattlePassActivity: the battle pass: the top bar (close, rules, buy and owned buttons, the
// safe box's lights), the key bar of the current level or the safe-box fill, the countdown and the
// track of levels, each with a free and a paid award. Claims are granted once and saved before the
// float awards fly; a first visit plays the three-step guide. A countdown's end closes this page
// back to the city.
//
// Main thread only.

#include "pages/events/battle_pass/BattlePassTrack.h"
#include "pages/events/battle_pass/LoopList_BattlePass.h"
#include "pages/rewards/BadgeWidgets.h"

#include "resources/UIPrefabPoolEntity.h"
#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <vector>

namespace m3::plat {
class Button;
class Image;
class Node;
class Slider;
class Text;
}  // namespace m3::plat

namespace m3::events {

class Page_BattlePassActivity : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_BattlePassActivity";
    static constexpr const char* kBuyPage = "Page_BattlePassActivityBuy";
    static constexpr const char* kRulesPage = "Page_BattlePassActivityPlayDes";
    static constexpr const char* kCityPage = "Page_City";
    static constexpr const char* kUpdateMessage = "UPDATE_BATTLEPASSACTIVITY_DATA";
    static constexpr const char* kCountdown = "BATTLEPASS_END_COUNTDOWN";
    static constexpr const char* kGuideId = "BattlePass";
    static constexpr const char* kInAni = "Page_BattlePassActivity_Tran_Ani_In_Anim";
    static constexpr float kDesignWidth = 1080.0f;

    static std::vector<UIPrefabPoolEntity> PoolAssets();

    Page_BattlePassActivity();
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override;
    void OnCloseBtnClick() override;

    void LoadProgress(std::int32_t curCount);
    void OnItemBtnClick(Sol_BattlePassItem& item, ESolBattlePassItemClickType type);
    void OnSliderBtnClick();
    void OnActivateBtnClick();
    void OnInfoBtnClick();
    void ShowGuide(plat::Node* go, std::int32_t step);
    void CloseGuide();

    std::int32_t GuideStep() const { return _firstJoinActivityGuideStep; }
    LoopList_BattlePass* List() const { return _loopList.get(); }
    const std::vector<SolBattlePassItemData>& Entries() const { return _loopListData; }
    const battlepass::KeyBar& Bar() const { return _bar; }
    bool IsBlocking() const { return _blocking; }
    bool IsProgressRunning() const { return _progressRunning; }
    // The shown row of a level, or none.
    Sol_BattlePassItem* RowOfLevel(std::int32_t level) const;

    plat::Ref<plat::Node> Tran_Ani, Scrr_PassItems, Tran_Top, Tran_SpineSearchlight, Tran_SpineBoxLight,
        Tran_SliderAni, Tran_SliderFx, Tran_Award, Tran_Clock, Tran_FloatAward, Tran_FlyEndPos;
    plat::Ref<plat::Button> Btn_Info, Btn_Close, Btn_Activate, Btn_Activated, Btn_Slider;
    plat::Ref<plat::Slider> Sld_Progress;
    plat::Ref<plat::Image> Img_AwardGold, Img_AwardLevel, Img_Target;
    plat::Ref<plat::Text> Txt_AwardGold, Txt_AwardLevel, Txt_Progress, Txt_LeftTime;

private:
    void FitToWidth();
    void LoadLeftTimeInfo();
    void OnTick(std::int64_t left);
    void LoadList();
    void LoadUI();
    void FirstVisit();
    void ShowOwnedButton();
    void MarkKeysSeen();
    // The gain since the last visit, step by step: the key bar first, then the rows.
    void StartProgress();
    void KeyStep(std::size_t i);
    void LevelStep(std::size_t i);
    void FinishProgress();
    void ShowBarText(std::int32_t shown, std::int32_t total);
    void Claim(Sol_BattlePassItem& item, bool isFree);
    void OnRulesClosed();
    void Block(bool on);
    void SetScrollable(bool on);
    // fn runs after seconds unless this page is gone.
    void After(double seconds, std::function<void(Page_BattlePassActivity&)> fn);

    plat::Ref<LoopList_BattlePass> _loopList;
    plat::Ref<Sol_Clock_Yellow> _clockSol;
    std::vector<SolBattlePassItemData> _loopListData;
    battlepass::KeyBar _bar;
    std::int32_t _firstJoinActivityGuideStep = 0;
    bool _isNeedSendMsg = false;
    bool _isJoinedActivity = false;
    bool _blocking = false;
    bool _progressRunning = false;
    std::vector<BattlePassAwardClaimDataAniItem> _steps;
    std::int32_t _keyCurCount = 0;
};

}  // namespace m3::events

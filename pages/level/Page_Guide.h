#pragma once

// Page_Guide: the overlay that plays a tutorial guide one step at a time above the level start
// screen or the in-level screen. It keeps the queue of the guide's remaining rows; for the step on
// show it dims the screen (or darkens the board but the step's cells and outlines them), raises a
// UI object of the page below, shows the dialog, the pointing hand and the tap-to-continue prompt,
// limits which cells take a touch, and grants the step's reward the first time it shows. The
// player's action (OK, a tap anywhere, the swap, the booster) moves it on; the last step, or skip,
// completes the guide: every row id goes to the archive's completed list, "MATCH_GUIDE_COMPLETE"
// goes out and the page closes.
//
// Every way out frees what a step holds: the window handler's input block, the board's locks,
// touch and clipping, the raised object. A step whose kind is unknown, whose cells the running
// board lacks, whose selected object is missing or that the player has no way to end, is left
// (logged) rather than shown, and so is a guided swap the board takes back; a restart of the level ends the
// guide without completing it, so it starts again from its first step. A level that ends while a board step
// is on show (the guided move itself may win it, or use the last move) completes its guide and closes the
// page before the end pages open.
//
// Main thread only.

#include "battle/BattleManager.h"
#include "pages/level/EGuideType.h"

#include "data/ConfigTables.h"
#include "ui/framework/MyUIBase.h"

#include "core/app/MessageDispatcher.h"
#include "core/util/BoosterKinds.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace m3::plat {
class Animator;
class Button;
class Image;
class Node;
class SkeletonGraphic;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Continue;

class Page_Guide : public MyUIBase {
public:
    static constexpr const char* HAND_ASSET = "spine_ui_hand";
    static constexpr const char* GIRL_ASSET = "spine_ui_girl";
    static constexpr const char* GIRL_IDLE = "deyi_1";
    static constexpr const char* PROP_EFFECT = "fx_guide02";
    static constexpr const char* CLICK_EFFECT = "fx_guide01";
    static constexpr const char* SKILL_EFFECT = "fx_ui_guide_skill";
    static constexpr const char* GUIDE_BG = "Image_GuideBg";
    static constexpr const char* NO_CELL_EFFECT_PROP =
        BoosterIdOf(BoosterOp::ForceSwap, kBoosterKinds).data();
    static constexpr const char* TAP_TO_CONTINUE_KEY = "level_taptoc";
    static constexpr std::int32_t SORTING_ORDER_ADD_RAISED = 5;
    static constexpr std::int32_t SORTING_ORDER_ADD_EFFECT = 6;
    static constexpr std::int32_t SORTING_ORDER_ADD_HAND = 7;
    static constexpr std::int32_t SORTING_ORDER_ADD_CELL_EFFECT = 2;
    static constexpr std::int32_t SORTING_ORDER_ADD_CLIP = -1;
    static constexpr std::int32_t RECORD_SKIP_BUTTON = 100;
    static constexpr std::int32_t REWARD_SOURCE = 13;  // the guide-reward source of the records
    static constexpr float DIALOG_WIDTH = 1018.0f;
    static constexpr float DIALOG_TEXT_MARGIN = 200.0f;
    static constexpr float DIALOG_MIN_HEIGHT = 350.0f;
    static constexpr float CONTINUE_BELOW_DIALOG = 260.0f;
    static constexpr double PROMPT_DELAY = 0.4;  // seconds, unscaled

    Page_Guide();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Guide; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override { (void)args; }  // no arguments
    void OnRelease() override;
    void OnSystemBack() override {}  // the back key does nothing over a guide
    void OnCloseBtnClick() override {}

    // ---- Sequencing ----
    // False (logged) when refused: a step on show, or no open rows for the level and tag.
    bool StartGuide(std::int32_t levelId, const std::string& triggerTag);
    void DoGuide();
    void ContinueGuide();
    void CompleteGuide();
    void RecordGuide(const ConfigGuide& row);
    bool IsRealTimeGuided(std::int32_t guideId) const;
    bool IsGuiding() const { return _currentConfig.has_value(); }
    bool IsBattleGuiding() const { return IsGuiding() && IsBattleGuideType(_currentType); }
    EGuideType CurrentGuideType() const { return _currentType; }
    const ConfigGuide* CurrentGuideConfig() const { return _currentConfig ? &*_currentConfig : nullptr; }
    std::int32_t StepId() const { return _stepId; }

    // ---- Step display ----
    void LoadDataByConfig(const ConfigGuide& row);
    void ResetGuideData();
    void HideAll();
    void ShowAll(bool on);
    void HideMask();
    void DoGuideOutAni(std::function<void()> onComplete);
    void OnContinueTrigger();
    void SetClipInfo(const std::vector<CellPos>& cells, bool drawHintLine);
    void PlayHandAnimation(plat::Vec3 worldPosition, const std::string& action);

    // ---- Handlers ----
    void OnOkBtnClick();
    void OnSkipBtnClick();
    void OnShadeClick();
    void OnReceiveSwapPieceSuccessMsg(const IMessage& msg);
    void OnReceiveSingleMatchCompleteMsg(const IMessage& msg);
    void OnRestartGame(const IMessage& msg);
    // The level on the board is over (won, or out of moves): a battle guide ends as completed and
    // its page closes before the end pages open; the steps left cannot be played on that level.
    void EndWithLevel();

    // What the step shows, for the page's callers and checks.
    const std::string& HandAnimation() const { return _handAnimation; }  // empty: no hand
    bool IsPlayingAnimation() const { return _isPlayingAnimation; }
    plat::SkeletonGraphic* Hand() const;
    plat::Node* RaisedObject() const { return _raised.get(); }

    // ---- Views ----
    plat::Ref<plat::Node> Tran_Main;
    plat::Ref<plat::Node> Img_Node;
    plat::Ref<plat::Node> Tran_Stencils;
    plat::Ref<plat::Image> Img_Mask;
    plat::Ref<plat::Button> Img_Click;
    plat::Ref<plat::Node> Tran_Dialog;
    plat::Ref<plat::Animator> Tran_DialogContent;
    plat::Ref<plat::Node> Tran_Girl_Match;
    plat::Ref<plat::Image> Img_Bg;
    plat::Ref<plat::Node> Tran_GirlSpine;
    plat::Ref<plat::Image> Img_Frame;
    plat::Ref<plat::Text> Txt_Des;
    plat::Ref<plat::Button> Btn_OK;
    plat::Ref<plat::Node> Tran_Pos_Up;
    plat::Ref<plat::Node> Tran_Pos_Middle;
    plat::Ref<plat::Node> Tran_Pos_Down;
    plat::Ref<plat::Button> Btn_Skip;
    plat::Ref<plat::Node> Tran_Hand;
    plat::Ref<plat::Node> Tran_ContinueEffect;

protected:
    void update() override;  // a guided swap the board took back

private:
    void Listen(std::string_view event, void (Page_Guide::*handler)(const IMessage&));
    void LoadDialog(const ConfigGuide& row);
    void LoadReward(const ConfigGuide& row);
    void LoadContinuePrompt(const ConfigGuide& row);
    void LoadBoardHighlight(const ConfigGuide& row);
    void LoadHand(const ConfigGuide& row);
    void LoadTouchAndLocks(const ConfigGuide& row);
    void LoadSelectedGameObject(const ConfigGuide& row);
    void LoadBattleExtras(const ConfigGuide& row);
    // Every cell of the row's lists lies on the running board (logged when not).
    bool CellsOnBoard(const ConfigGuide& row) const;
    // The step can be ended by the player: its selected object is there and it has a way on (for a
    // booster step without OK, tap or skip: the bar holds the booster, open, with one to use).
    bool CanGoOn(const ConfigGuide& row) const;
    // Ends a step that cannot be shown: the next step, or completion after the last.
    void SkipBadStep();
    // The completed guide's rows into the archive, "MATCH_GUIDE_COMPLETE" out, the display reset.
    void FinishGuide();
    bool IsBattleStepOnShow() const;
    plat::Node* FindSelectedObject(const ConfigGuide& row) const;
    plat::Node* LoadEffect(const char* name, plat::Node* parent, plat::Vec3 local, std::int32_t order);
    void HideHand();
    void Block(bool on);
    void DestroyEffect(plat::Ref<plat::Node>& effect);

    std::deque<ConfigGuide> _guideConfig;  // the guide's rows still to show
    std::int32_t _levelId = 0;
    std::int32_t _stepId = 0;
    EGuideType _currentType = EGuideType::None;
    std::optional<ConfigGuide> _currentConfig;

    bool _isPiecesMatching = false;
    bool _matchingSeen = false;  // the board left waiting after the guided swap
    int _refusedFrames = 0;      // frames the guided swap has been back with no resolve
    bool _isPlayingAnimation = false;
    bool _isShowContinue = false;
    bool _blockHeld = false;  // this page holds the window handler's input block
    bool _listening = false;
    std::string _handAnimation;
    plat::Ref<plat::SkeletonGraphic> _hand;
    plat::Ref<plat::SkeletonGraphic> _girl;
    plat::Ref<Sol_Continue> _continueSol;
    plat::Ref<plat::Node> _raised;  // the selected object raised above the dimming
    plat::Ref<plat::Node> _propEffect;
    plat::Ref<plat::Node> _clickEffect;
    plat::Ref<plat::Node> _dogCircleEffect;
    plat::TweenHandle _promptDelay;
    plat::TweenHandle _dialogSizing;
    std::vector<std::pair<std::string, MessageHandler>> _listened;
};

}  // namespace m3

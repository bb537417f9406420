/*
 * Declares the page class that stands between the battle and its widgets, and holds the gift box
 * helper as a member. Level data arrives through InitData, and the end of the scene load calls
 * StartGame. Battle events come in through private handlers that share one signature, so Listen
 * can register them by member pointer. The panel methods and handlers share the state at the end
 * of the class: config, booster buttons, target widgets. Page_BattleGiftBox is a friend and works
 * on that state directly, so a change to it has to be checked in both classes.
 */
#pragma once

// Page_Battle: the page over the board for the whole of a level: the head-up display (level
// number, targets, moves, score with its star bar, the character), the booster bar, the pause and
// skip buttons, and the hand-offs to the level-start banner, the guides, the continue offer, the
// level start screen and the mission-complete banner. It holds no rules: the engine and the
// battle controller own the level; the page reads their state and reacts to the message bus.
//
// Main thread only.

#include "battle/EnterBattleData.h"
#include "pages/level/Page_BattleGiftBox.h"
#include "pages/level/Sol_Prop_BattleMain.h"
#include "pages/level/Sol_Target_BattleMain.h"

#include "data/ConfigTables.h"
#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"
#include "core/app/MessageHandler.h"
#include "core/util/BoosterKinds.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace m3 {

// Delayed work such as tween ends and advert results should hold a plat::Ref to the page and test
// it before touching members, as the gift box callbacks do; the page may be gone by the time they
// run.
class Page_Battle : public MyUIBase {
public:
    // The three ids are looked up by operation at compile time, so they follow the booster table.
    // data() passes on just the pointer, so the id text has to be null-terminated and static, as
    // string literals are.
    static constexpr const char* FLY_PROP_ID = BoosterIdOf(BoosterOp::DoubleFish, kBoosterKinds).data();
    static constexpr const char* HINT_PROP_ID = BoosterIdOf(BoosterOp::Hammer, kBoosterKinds).data();
    static constexpr const char* SHUFFLE_PROP_ID = BoosterIdOf(BoosterOp::Shuffle, kBoosterKinds).data();
    static constexpr const char* GUIDE_TAG = "Battle";
    static constexpr std::int32_t LEVEL_START_GUIDE_FIRST = 1002100;  // guides shown after the banner
    static constexpr std::int32_t LEVEL_START_GUIDE_LAST = 1002199;
    static constexpr std::int32_t GUIDE_TYPE_BATTLE_PROP = 3;
    static constexpr std::int32_t LIFE_RECORD_TYPE = 73;
    static constexpr float BANNER_DELAY = 0.2f;  // real seconds
    static constexpr int MAX_HINT_MOVES = 3;
    static constexpr int MAX_HINT_TARGETS = 3;
    static constexpr int MAX_WARNING_MOVES = 5;

    Page_Battle();

    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void OnAutoLoadedUIObj() override;
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    // StartGame runs straight from this hook, so whatever it reads has to be in place before the
    // scene load ends.
    void OnSceneLoadComplete() override { StartGame(); }
    void OnLoseFocus() override;
    // Takes a pointer where InitData takes a reference, so an override has to allow for null
    // arguments.
    void OnRefocus(const ui::WindowArgs* args) override;
    void OnRelease() override;
    plat::Node* DoGetGameObject(std::string_view type, std::string_view objName) override;

    // ---- Flow ----
    void ReadyToStartGame();
    void StartGame();
    void DoGuideCheck();
    void DoPreBattlePropUseCheck();
    void OnPauseClick();
    void OnSkipClick();

    // ---- Boosters ----
    void OnPropClick(Sol_Prop_BattleMain& button);
    void ReleaseClickProp(float delay, bool used);
    void CheckPropNotice();
    void ClearPropNotice();
    // An empty result means that there is no normal id to map to; normalIdOf in the gift box then
    // keeps the id it was given.
    static std::string InfiniteToNormal(const std::string& infiniteId);

    // ---- Targets ----
    void UpdateTarget(MissionTypeEnum kind, std::int32_t delta, bool fly);

    // ---- State a caller may read ----
    const EnterBattleData& BattleData() const { return _battleData; }
    bool HasLevelConfig() const { return _levelConfig.has_value(); }
    // Hands out the page's own list, not a copy: a reference kept by the caller sees later
    // changes, and iterators may not survive a reload.
    const std::vector<Sol_Prop_BattleMain*>& LevelProps() const { return _levelProps; }
    const std::vector<Sol_Target_BattleMain*>& RemainTargets() const { return _remainTargets; }
    Sol_Prop_BattleMain* CurrentClickProp() const { return _currentClickProp; }
    bool IsPlayingPropNotice() const { return _isPlayingPropNotice; }
    int StarsReached() const { return _starsReached; }
    const std::string& RoleAnimation() const { return _roleAnimName; }
    bool IsGoldStageBannerShown() const { return _goldStageShown; }
    Page_BattleGiftBox& GiftBox() { return _giftBox; }

    // Template nodes.
    plat::Ref<plat::Node> Tran_HideUI, Tran_Top, Tran_Target, Tran_TargetList_Top, Tran_Step, TopScore,
        Tran_StarEffect, Tran_Role, Tran_RoleAnim, Tran_MedalActivityFloat, Tran_GoldStageActivityFloat,
        Tran_GoldStageActivityStage, Bottom, Tran_PropDes, Tran_Props, Btn_Pause, Tran_BattleInGiftAds,
        Tran_BattleInGiftBall, Tran_Anim_BattleInGiftBox, Btn_BattleInGiftBox, Tran_SkipStep, Btn_SkipStep,
        Tran_SkipEffect, Tran_ContinousVictory, Tran_Shade_UI, Img_Mask, Tran_Shade_Board;
    // Like the other template nodes, a slot can be empty or its node destroyed, so test alive() or
    // get() before use.
    plat::Ref<plat::Node> Tran_Prop_0, Tran_Prop_1, Tran_Prop_2, Tran_Prop_3;
    plat::Ref<plat::Node> Tran_StarEffect0, Tran_StarEffect1, Tran_StarEffect2;
    plat::Ref<plat::Image> Img_ColorBg, Img_TopBg, Img_TopTargetBg, Image_GuideBg_Target, Img_TopStepBg,
        Image_GuideBg_Step, Img_StepFlag, Img_ScoreProgressBg, Img_ScoreMask, Img_ScoreProgress, Img_Star0,
        Img_Star1, Img_Star2, Img_HeadBg, Img_HeadBg2, Img_MedalActivityCanned, Img_Bottom;
    plat::Ref<plat::Text> Txt_Step, Txt_Step_Light, Txt_ScorePre, Txt_Score, Txt_LevelId,
        Txt_MedalActivityTips, Txt_GoldStageActivityTitle, Txt_GoldStageActivityTips, Txt_PropName,
        Txt_PropDes;

private:
    // The gift box walks _levelProps, calls ReloadProp, and reaches itself again through _giftBox
    // in its delayed callbacks.
    friend class Page_BattleGiftBox;

    void Listen(std::string_view event, void (Page_Battle::*handler)(const IMessage&));
    void OpenPage(const std::string& name, ui::WindowArgs args, std::function<void()> onClosed);
    void PlayBegins();
    void ApplyPreLevelProps();
    void RemoveFlyProp();

    // Handlers.
    void OnRestart(const IMessage& m);
    void OnStateChange(const IMessage& m);
    void OnGameOver(const IMessage& m);
    void OnCheckBattleUI(const IMessage& m);
    void OnMissionUpdate(const IMessage& m);
    void OnSingleMissionUpdate(const IMessage& m);
    void OnSingleMissionNoFly(const IMessage& m);
    void OnSingleMissionAdd(const IMessage& m);
    void OnReborn(const IMessage& m);
    void OnMissionComplete(const IMessage& m);
    void OnMissionFailed(const IMessage& m);
    void OnGuideComplete(const IMessage& m);
    void OnBuyGold(const IMessage& m);
    void OnBuyProp(const IMessage& m);
    void OnResetPropState(const IMessage& m);
    void OnInfiniteStart(const IMessage& m);
    void OnInfiniteEnd(const IMessage& m);
    void OnItemCountChanged(const IMessage& m);
    void OnScoreUpdate(const IMessage& m);
    void OnStepUpdate(const IMessage& m);
    void OnStepAdd(const IMessage& m);
    void OnStepUseUp(const IMessage& m);
    void OnUseBalloonProp(const IMessage& m);

    // Panels.
    void LoadTargets();
    void LoadPropInfo();
    // The id may be a reference to button.PropId itself, as in the gift box's ReloadProp(*p,
    // p->PropId), so assigning PropId in here also changes what id reads.
    void ReloadProp(Sol_Prop_BattleMain& button, const std::string& id);
    void SetDim(bool on);
    void ShowLevelId();
    void ShowScore(bool placeStars);
    void ShowStep();
    void ApplyLevelSkin();
    void PlayRole(const std::string& name, bool loop, float delay);
    void CheckGoldStage();
    void DebugHooks();

    EnterBattleData _battleData;
    // Empty until a config is stored; HasLevelConfig tells the two cases apart.
    std::optional<ConfigLevel> _levelConfig;
    plat::SequenceHandle _goldStageActivityFloatSeq;
    Sol_Prop_BattleMain* _currentClickProp = nullptr;
    bool _hasShownPropNotice = false;
    bool _isPlayingPropNotice = false;
    // Holds pointers to Ref objects rather than copies, so those Refs must stay at the same
    // address for as long as the list is used.
    std::vector<std::pair<plat::Ref<plat::Node>*, std::string>> _propNodeNamePairs;
    std::vector<Sol_Prop_BattleMain*> _levelProps;
    std::vector<Sol_Target_BattleMain*> _remainTargets;
    // Removing a listener takes both the event name and the handler it was added with, so the two
    // are kept together.
    std::vector<std::pair<std::string, MessageHandler>> _listened;
    plat::Ref<plat::Node> _stars[3];
    bool _starsMade[3] = {false, false, false};
    float _progressWidth = 0;
    int _starsReached = 0;
    std::string _roleAnimName;
    bool _goldStageShown = false;
    bool _stepWarning = false;
    // Receives the page while it is still being constructed, so its constructor may keep the
    // reference but not rely on a finished page. As the last member it is built after the fields
    // above and destroyed before them. The reference also ties it to this one page object.
    Page_BattleGiftBox _giftBox{*this};
};

}  // namespace m3

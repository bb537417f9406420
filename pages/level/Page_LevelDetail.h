#pragma once

// Page_LevelDetail: the level start screen between the city (or a failed level) and the battle:
// the level number and look, the stars earned, the targets, the three pre-level boosters and one
// event panel (the one-hour PK, the speed race, the win streak, or the retry scene). Start checks
// the content pack and the lives, marks the life at stake and the entry, may detour through the
// pre-level advert page, deducts the chosen boosters and hands the level over: into the battle,
// or, on a retry over the battle, back to the in-level screen with "RESTART_GAME". The hand-over
// happens once per opening; later presses are ignored. A level without its data shows its number
// and no targets, and its start is refused with a tip.
//
// Main thread only.

#include "pages/level/LevelDetailData.h"
#include "pages/level/Sol_Prop_LevelDetail.h"

#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"
#include "core/app/MessageHandler.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3 {

struct LevelEventMember;

// Which panel the start screen shows below the boosters.
enum class ELevelDetailPanel : std::int32_t {
    None = 0,
    AnHourPK = 1,
    SpeedRace = 2,
    ContinueVictory = 3,
    Retry = 4
};

class Page_LevelDetail : public MyUIBase {
public:
    static constexpr const char* GUIDE_TAG = "Page_LevelDetail";
    static constexpr const char* PROP_ASSET = "Sol_Prop_LevelDetail";
    static constexpr const char* TARGET_ASSET = "Sol_Target_LevelDetail";
    static constexpr const char* PK_ROW_ASSET = "Sol_AnHourPKLevelDetail";
    static constexpr const char* RACE_ROW_ASSET = "Sol_SpeedRaceLevelDetail";
    static constexpr const char* TASK_PRE_LEVEL_PROP = "UserProp_PreLevel";
    static constexpr const char* VIP_PROP = "Prop_8";
    static constexpr std::int32_t GUIDE_TYPE_LEVEL_DETAIL_PROP = 5;
    static constexpr std::int32_t RECORD_PRE_LEVEL_PROP = 63;
    static constexpr std::int32_t RECORD_GUIDE_GIFT = 13;
    static constexpr std::int32_t INTERSTITIAL_AFTER_CONTINUE = 20;
    static constexpr std::int32_t INTERSTITIAL_AFTER_GIVE_UP = 21;
    static constexpr float RETRY_SCENE_DELAY = 0.4f;   // seconds before the bubble and heart
    static constexpr float LEVEL_ID_LIFT = 15.0f;      // units Txt_LevelId moves up without Txt_LevelDiff
    static constexpr float STREAK_STEP = 122.666664f;  // bar units per win
    static constexpr float STREAK_SHRINK_TIME = 1.0f;  // seconds
    static constexpr std::int32_t STREAK_WINS = 3;

    Page_LevelDetail();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    plat::Node* PlayCommonAnimationObj() const override { return Tran_Ani.get(); }
    void OnAutoLoadedUIObj() override;
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // args[0]: LevelDetailData
    void OnAllComeInAnimationComplete() override;
    void OnRelease() override;
    void OnCloseBtnClick() override;
    plat::Node* DoGetGameObject(std::string_view type, std::string_view objName) override;

    // ---- Buttons ----
    void OnStartGameBtnClick();
    void OnMaskBtnClick();
    void OnPropClick(PropObj& widget);
    void OnAddAnHourPKRoomBtnClick();
    void OnAnHourPKClaimBtnClick();
    void OnAddSpeedRaceRoomBtnClick();
    void OnSpeedRaceClaimBtnClick();

    // ---- Fills ----
    void LoadPropInfo();
    void LoadActivityTips(bool isInto);

    // The PK's time left: minutes:seconds up to a day, days and hours above.
    static std::string LeftTimeText(std::int64_t seconds);
    // Local x of each speed-race row (finished players, the finish point, the others), w the
    // width of the root canvas; finished and unfinished are counts.
    static std::vector<float> SpeedRaceRowX(std::size_t finished, std::size_t unfinished, float w);

    // ---- State a caller may read ----
    const LevelDetailData& Data() const { return _levelDetailData; }
    const std::vector<Sol_Prop_LevelDetail*>& LevelProps() const { return _levelProps; }
    PropObj* ClickProp() const { return _clickProp; }
    ELevelDetailPanel Panel() const { return _panel; }
    bool HasLevelData() const { return _hasLevelData; }
    bool IsHandedOver() const { return _startTaken; }

    // Template nodes.
    plat::Ref<plat::Node> Btn_Mask, Tran_Ani, Tran_Star, Tran_PropDes, Tran_Props, Tran_Prop_0, Tran_Prop_1,
        Tran_Prop_2, Tran_Target, Tran_TargetList, Btn_StartGame, Btn_Close, Tran_InfinitePropTips,
        Tran_LevelTag, Tran_Retry, Tran_Girl, Tran_Bubble, Tran_Heart;
    plat::Ref<plat::Image> Img_Frame1, Img_Frame2, Img_Frame3, Img_Frame4, Img_Frame5, Img_Hard1, Img_Star_1,
        Img_Star_2, Img_Star_3, Img_Star_1_2, Img_Star_2_2, Img_Star_3_2, Img_PropIcon, Img_Direction;
    plat::Ref<plat::Text> Txt_LevelDiff, Txt_LevelId, Txt_PropDes, Txt_StartGame;
    // Win streak.
    plat::Ref<plat::Node> Tran_ContinueVictoryTips, Tran_ContinueVictory1, Tran_ContinueVictory2,
        Tran_ContinueVictory3, Tran_ContinueVictory1_shadow, Tran_ContinueVictory2_shadow,
        Tran_ContinueVictory3_shadow;
    plat::Ref<plat::Image> Img_ContinueVictoryBg, Img_Progress;
    plat::Ref<plat::Text> Txt_ContinueVictoryTips, Txt_Progress;
    // Speed race.
    plat::Ref<plat::Node> Tran_SpeedRaceTips, Tran_NoRoom, Tran_Moto, Btn_JoinSpeedRaceRoom, Tran_Loading,
        Tran_ClaimRoom, Tran_ClaimBox, Btn_SpeedRaceClaim, Tran_HaveRoom;
    plat::Ref<plat::Text> Txt_ClaimRank;
    // One-hour PK.
    plat::Ref<plat::Node> Tran_AnHourPKTips, Tran_AnHourPKNoRoom, Btn_JoinAnHourPKRoom, Tran_AnHourPKLoading,
        Tran_AnHourPKClaimRoom, Tran_AnHourPKClaimBox, Btn_AnHourPKClaim, Tran_AnHourPKLeftTime,
        Tran_AnHourPKClock, Tran_AnHourPKHaveRoom;
    plat::Ref<plat::Text> Txt_AnHourPKClaim, Txt_AnHourPKLeftTime;

private:
    void Listen(std::string_view event, void (Page_LevelDetail::*handler)(const IMessage&));
    void LoadFrame();
    void LoadStars();
    void LoadTargets();
    void LoadRetryScene();
    void LoadLevelTag();
    void ShowPropDes(PropObj& widget);
    void DoGotoCheck();
    void HideInfiniteTips();
    std::int32_t HighestLevel() const;
    bool EventsConsidered() const;

    void LoadAnHourPKInfo();
    void ShowAnHourPKLeft(std::int64_t secondsLeft);
    void ShowAnHourPKEnded();
    void LoadSpeedRaceInfo();
    void SortSpeedRaceLevelDetail(std::vector<LevelEventMember> members);
    void LoadContinuousVictoryInfo();
    void SetStreakBar(float width);

    void OnBuyGoldCallback(const IMessage& m);
    void OnBuyPropCallback(const IMessage& m);
    void OnReceivePropInfiniteEnd(const IMessage& m);
    void OnSelectAllPropCallback(const IMessage& m);
    void OnReceiveAds2Battle(const IMessage& m);
    void OnContinuousVictoryUpdate(const IMessage& m);
    void OnSpeedRaceAddRoom(const IMessage& m);
    void OnAnHourPKAddRoom(const IMessage& m);

    LevelDetailData _levelDetailData;
    std::vector<std::pair<plat::Ref<plat::Node>*, std::string>> _propNodeNamePairs;
    std::vector<Sol_Prop_LevelDetail*> _levelProps;
    PropObj* _clickProp = nullptr;
    std::optional<std::string> _adsAwardPropId;
    std::vector<std::pair<std::string, MessageHandler>> _listened;
    ELevelDetailPanel _panel = ELevelDetailPanel::None;
    std::optional<plat::Vec2> _levelIdPosition;  // the template's place of Txt_LevelId
    bool _hasLevelData = false;
    bool _startTaken = false;  // the hand-over of this opening has begun
    bool _bound = false;
    plat::TweenHandle _retryCall, _streakShrink;
};

}  // namespace m3

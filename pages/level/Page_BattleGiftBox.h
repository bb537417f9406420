#pragma once

// Page_BattleGiftBox: the in-level screen's advert gift box. A special piece made by merging may
// bring the box onto the screen (when the live-ops rules allow it); it jumps to its corner and
// breathes; a tap plays a rewarded advert, and a watched one opens the box: its gifts fly out on
// balls to the moves counter, to pieces on the board and to the booster bar, where bar gifts show
// as uses for this level only.
//
// The reward is asked for before the box is offered (no reward: no box), so a watched advert
// always grants something: the 3-moves gift when the reward yields nothing else. The box comes
// at most once per start.
//
// Part of Page_Battle (which owns it and calls SetUp, Reset, Release). Main thread only.

#include "core/app/Message.h"
#include "core/app/MessageHandler.h"

#include "platform/anim/AnimationCurve.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3 {

class Page_Battle;
class PropObj;
class Sol_BattleInGiftAds_Ball;

enum class EGiftBoxStatus : std::int32_t { DisAppear = 0, Moving = 1, Breath = 2, Claiming = 3, Claimed = 4 };
enum class EGiftType : std::int32_t { Steps = 0, Chess = 1, Item = 2 };

// What a reward text grants at a level, in reward order.
struct GiftPlan {
    std::int32_t Steps = 0;
    std::vector<std::pair<std::string, std::int32_t>> Chess;  // board boosters by id
    std::vector<std::pair<std::string, std::int32_t>> Items;  // bar boosters by id
};

class Page_BattleGiftBox {
public:
    static constexpr std::int32_t ADS_PLACEMENT = 11;
    static constexpr std::int32_t FALLBACK_STEPS = 3;
    static constexpr const char* BOX_TEMPLATE = "Anim_BattleInGiftBox";
    static constexpr const char* EFFECT_IN = "fx_guanneiguanggao_in";
    static constexpr const char* EFFECT_OUT = "fx_guanneiguanggao_out";
    static constexpr const char* EFFECT_ARRIVE = "fx_guanneiguanggao_in_1";
    static constexpr float ARRIVE_EFFECT_TIME = 1.0f;  // real seconds

    explicit Page_BattleGiftBox(Page_Battle& page) : _page(page) {}
    Page_BattleGiftBox(const Page_BattleGiftBox&) = delete;
    Page_BattleGiftBox& operator=(const Page_BattleGiftBox&) = delete;

    void SetUp();    // the page's template is loaded
    void Reset();    // every ready for a start
    void Release();  // the page is released

    // The reward text's gifts at a level: moves by a fixed number per occurrence, board and bar
    // boosters by count, locked bar boosters dropped, 3 moves when nothing else is left.
    static GiftPlan PlanGifts(std::string_view reward, std::int32_t levelId);
    // Moves a moves item adds; none for an item that is not a moves gift.
    static std::optional<std::int32_t> StepsOf(std::string_view id);
    static bool IsChessGift(std::string_view id);
    static bool IsItemGift(std::string_view id);

    // In-level uses of the booster a bar button holds (by its limited id).
    std::int32_t InLevelUses(const PropObj& button) const;
    // The button's look for its in-level uses: the uses mark over the count, or none.
    void ShowInLevelUses(PropObj& button) const;

    void OnGiftBoxClick();
    // The reward's gifts, shown once the board waits for a swap; dropped once the level is complete.
    void StartGiftTask(std::string reward);
    EGiftBoxStatus Status() const { return _eGiftBoxStatus; }
    const std::string& Reward() const { return _reward; }
    bool IsGiftTaskRunning() const { return _giftTaskRunning; }

    // Flight times (seconds), as the page carries them.
    float _boxFlySpeed = 0.05f;
    float _chessFlySpeed = 0.05f;
    float _waitTime = 1.0f;
    float _stepFlyTime = 0.7f;
    float _itemFlyFly = 0.6f;
    float _lightDelayTime = 0.2f;

private:
    void Listen(std::string_view event, void (Page_BattleGiftBox::*handler)(const IMessage&));
    void OnTryGiftBox(const IMessage& m);
    void OnChessBoard(const IMessage& m);
    void OnItemBar(const IMessage& m);
    void LoadOnce();
    void PlayBox(const std::string& animation, bool loop, std::function<void()> onComplete);
    void OnBoxIn();
    void ClaimGifts();
    void StopGiftTask();
    void GiftTaskStep();
    void AppearGifts(const std::string& reward);
    Sol_BattleInGiftAds_Ball* TakeBall();
    void Fly(Sol_BattleInGiftAds_Ball& ball, EGiftType type, plat::Vec3 end, float time,
             std::function<void()> onArrive);

    Page_Battle& _page;
    EGiftBoxStatus _eGiftBoxStatus = EGiftBoxStatus::DisAppear;
    plat::Ref<plat::Node> _animBattleInGiftAds;
    plat::Ref<plat::Node> _effectGiftBoxAds_In;
    plat::Ref<plat::Node> _effectGiftBoxAds_Out;
    plat::AnimationCurve _curveFlyBox, _curveFlyChess, _curveFlyItem;
    bool _loaded = false;
    bool _advertOpen = false;  // a rewarded play is showing
    std::string _reward;       // asked for when the box appears
    bool _giftTaskRunning = false;
    std::string _giftTaskReward;
    std::map<std::string, std::int32_t> _inLevelUses;  // last sent by the booster control
    std::vector<std::pair<std::string, MessageHandler>> _listened;
};

}  // namespace m3

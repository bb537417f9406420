/*
 * Runs the in-level gift box: it offers a box on the board, plays a rewarded advert when the box
 * is tapped, and grants the reward. A status drives it from DisAppear through Moving, Breath and
 * Claiming to Claimed, and Reset puts it back for a new start. After the claim a per-frame task
 * waits until the board is ready for a swap, then AppearGifts splits the reward into moves, pieces
 * and bar boosters. Balls carry the gifts, and the grant normally happens as a ball lands. The
 * box's animation callbacks find the page through a Ref and check the status again, because a
 * restart may have come between.
 */
#include "pages/level/Page_BattleGiftBox.h"

#include "battle/BattleEngineQueries.h"
#include "battle/BattleManager.h"
#include "battle/BattlePropUseControl.h"
#include "pages/level/LevelAdverts.h"
#include "pages/level/LevelWidgets.h"
#include "pages/level/Page_Battle.h"
#include "pages/level/Sol_BattleInGiftAds_Ball.h"
#include "pages/rewards/SolWidget.h"

#include "data/TableItemCatalog.h"
#include "data/UserData.h"
#include "data/UserDataManager.h"
#include "resources/ResourceManager.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/app/AudioHandler.h"
#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/storage/AdvertKeys.h"
#include "core/util/AnimationHelper.h"
#include "core/util/BoosterKinds.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/anim/SelfAnimationCurve.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <any>
#include <climits>
#include <cmath>

namespace m3 {

namespace {

// StartGiftTask and StopGiftTask both build their delegate from the page and this key, so the two
// must use the same one.
constexpr const char* kTaskKey = "gift.task";

// Adds in 64 bits, so the sum cannot overflow before it is clamped: 2147483647 + 1 stays at
// 2147483647, and 3 + (-5) gives 0.
std::int32_t clampedSum(std::int64_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, 0, INT32_MAX));
}

// A count as a whole number of uses; NaN and negatives give none, huge ones the most there is.
std::int32_t wholeCount(float count) {
    // Infinity also counts as none, since this test comes before the upper limit.
    if (!std::isfinite(count) || count <= 0.0f) return 0;
    // INT32_MAX as a float rounds up to 2147483648, so the test has to be >=: that value no longer
    // fits the cast below. Smaller counts lose their fraction, so 2.9 gives 2 and 0.5 gives 0.
    if (count >= static_cast<float>(INT32_MAX)) return INT32_MAX;
    return static_cast<std::int32_t>(count);
}

void addTo(std::vector<std::pair<std::string, std::int32_t>>& gifts, const std::string& id, std::int32_t n) {
    // At most a handful of ids can be here (the placement table), so a scan stays cheap.
    auto it = std::find_if(gifts.begin(), gifts.end(), [&](const auto& e) { return e.first == id; });
    if (it == gifts.end())
        gifts.emplace_back(id, n);
    else
        it->second = clampedSum(it->second, n);
}

// Brings an infinite booster and its normal form to one key. Buttons, gifts and stored uses are
// compared by this key, so a button showing the infinite form still finds its gift.
std::string normalIdOf(const std::string& id) {
    const std::string normal = Page_Battle::InfiniteToNormal(id);
    return normal.empty() ? id : normal;
}

float worldDistance(plat::Vec3 a, plat::Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A curve without keys leaves the tween's own easing in place, which is what happens when the
// template did not supply the curve. The result refers to the handle passed in, so the caller has
// to keep that handle in a variable.
plat::TweenHandle& eased(plat::TweenHandle& tween, const plat::AnimationCurve& curve) {
    if (!curve.keys().empty()) tween.setEase(curve);
    return tween;
}

// Looks on the node first and then on its direct children, no deeper, so a template may carry the
// skeleton one level below its root.
plat::SkeletonGraphic* skeletonOf(const plat::Ref<plat::Node>& node) {
    if (!node.alive()) return nullptr;
    if (auto* s = node->getComponent<plat::SkeletonGraphic>()) return s;
    for (std::size_t i = 0; i < node->childCount(); ++i)
        if (auto* s = node->child(i).getComponent<plat::SkeletonGraphic>()) return s;
    return nullptr;
}

}  // namespace

// ---- The reward ----

std::optional<std::int32_t> Page_BattleGiftBox::StepsOf(std::string_view id) {
    // An empty result means "not a moves booster", which differs from a moves booster worth 0:
    // PlanGifts takes the latter into its moves branch.
    const BoosterKind* kind = FindNormalBoosterKind(id);
    if (kind == nullptr || kind->op != BoosterOp::Steps) return std::nullopt;
    return kind->steps;
}

bool Page_BattleGiftBox::IsChessGift(std::string_view id) {
    // A booster that puts pieces (or fish) on the board without a touch.
    const BoosterKind* kind = FindNormalBoosterKind(id);
    return kind != nullptr && kind->use == BoosterUse::BeforeLevel &&
           (kind->piecesPlaced() > 0 || kind->op == BoosterOp::DoubleFish);
}

bool Page_BattleGiftBox::IsItemGift(std::string_view id) {
    const BoosterKind* kind = FindNormalBoosterKind(id);
    return kind != nullptr && kind->onLevelBar();
}

// Sorts a reward text into moves, board pieces and bar boosters. The tests run in that order and
// the first match wins; an id that matches none is dropped. Repeated ids are merged, so the same
// bar booster with counts 1 and 2 becomes one entry of 3.
GiftPlan Page_BattleGiftBox::PlanGifts(std::string_view reward, std::int32_t levelId) {
    GiftPlan plan;
    const TableItemCatalog items;
    for (const Award& award : CommonHelper::ConvertAwards<Award>(reward, items)) {
        if (const std::optional<std::int32_t> steps = StepsOf(award.Id)) {
            // For a booster worth 5 moves, one award with count 3 adds 5, while two separate
            // awards add 10.
            plan.Steps = clampedSum(plan.Steps, *steps);  // per occurrence, whatever its count
        } else if (IsChessGift(award.Id)) {
            addTo(plan.Chess, award.Id, wholeCount(award.Count));
        } else if (IsItemGift(award.Id)) {
            addTo(plan.Items, award.Id, wholeCount(award.Count));
        }
    }
    // Entries are filtered after merging, because a count below 1 becomes 0 in wholeCount but is
    // still added to the list.
    std::erase_if(plan.Chess, [](const auto& e) { return e.second <= 0; });
    // Bar boosters also have to be unlocked at this level; board pieces are not tested for that.
    std::erase_if(plan.Items, [levelId](const auto& e) {
        return e.second <= 0 || !UserDataManager::IsPropUnlock(e.first, levelId);
    });
    // Runs after the filters, so a reward made up of locked boosters alone still turns into moves
    // and the plan is not empty.
    if (plan.Steps == 0 && plan.Chess.empty() && plan.Items.empty()) plan.Steps = FALLBACK_STEPS;
    return plan;
}

// ---- Set-up and reset ----

void Page_BattleGiftBox::Listen(std::string_view event,
                                void (Page_BattleGiftBox::*handler)(const IMessage&)) {
    // The key is built from the event name with its own prefix, which keeps it apart from a page
    // handler keyed by the plain event name. The bound handler is stored because Release needs it
    // to remove the listener.
    MessageHandler bound = MessageHandler::Keyed(_page, "gift." + std::string(event),
                                                 [this, handler](const IMessage& m) { (this->*handler)(m); });
    MessageDispatcher::AddListener(event, bound);
    _listened.emplace_back(std::string(event), std::move(bound));
}

// Hides the button until a box is offered and registers the listeners. Each call to Listen adds an
// entry, so SetUp should run once for each Release.
void Page_BattleGiftBox::SetUp() {
    if (plat::Node* button = _page.Btn_BattleInGiftBox.get()) {
        button->setActive(false);
        if (auto* b = button->getComponent<plat::Button>())
            b->onClick().add(plat::Delegate<>::bind(_page, "gift.click", [this] { OnGiftBoxClick(); }));
    }
    Listen(DispatcherName::BATTLE_IN_ADS_TRY_GIFT_BOX, &Page_BattleGiftBox::OnTryGiftBox);
    Listen(DispatcherName::BATTLE_IN_ADS_PROP_CHESS_BOARD, &Page_BattleGiftBox::OnChessBoard);
    Listen(DispatcherName::BATTLE_IN_ADS_PROP_ITEM_BAR, &Page_BattleGiftBox::OnItemBar);
}

// The listeners and the frame task capture this as a plain pointer, so both have to be removed
// before the gift box goes away.
void Page_BattleGiftBox::Release() {
    for (const auto& [event, handler] : _listened) MessageDispatcher::RemoveListener(event, handler);
    _listened.clear();
    StopGiftTask();
}

void Page_BattleGiftBox::LoadOnce() {
    if (_loaded) return;
    // Set before the work starts, so a load that stops early because of a missing anchor or
    // resource manager is not repeated at the next Reset.
    _loaded = true;
    plat::Node* anchor = _page.Tran_Anim_BattleInGiftBox.get();
    if (!anchor) return;
    if (const auto* curves = anchor->getComponent<plat::SelfAnimationCurve>()) {
        const std::pair<const char*, plat::AnimationCurve*> named[] = {
            {"boxJump", &_curveFlyBox}, {"chessJump", &_curveFlyChess}, {"itemJump", &_curveFlyItem}};
        // A curve that is not found is logged and its member keeps its value; flights then go on
        // with whatever easing eased() picks.
        for (const auto& [name, curve] : named) {
            if (const plat::AnimationCurve* found = curves->curve(name))
                *curve = *found;
            else
                LogUtil::LogWarning(std::string("Page_Battle: the gift box has no curve ") + name);
        }
    }
    anchor->setActive(true);
    if (plat::Node* box = SolWidget::LoadTemplate(BOX_TEMPLATE, anchor, "Page_Battle", false))
        _animBattleInGiftAds = plat::Ref<plat::Node>(*box);
    ResourceManager* resources = ResourceManager::instance();
    if (!resources) return;
    if (ParticleEntity* in = LoadEffect(*resources, EFFECT_IN, anchor, _page.SortingOrder + 1))
        _effectGiftBoxAds_In = plat::Ref<plat::Node>(in->node());
    // Sorted one step above the entry effect, so the opening burst draws over it.
    if (ParticleEntity* out =
            LoadEffect(*resources, EFFECT_OUT, _page.Tran_BattleInGiftAds.get(), _page.SortingOrder + 2))
        _effectGiftBoxAds_Out = plat::Ref<plat::Node>(out->node());
    if (plat::SkeletonGraphic* skeleton = skeletonOf(_animBattleInGiftAds)) {
        // The event callback captures a Ref to the effect node instead of this, so it finds null
        // and does nothing once the node is gone.
        const plat::Ref<plat::Node> out = _effectGiftBoxAds_Out;
        AnimationHelper::SetSkeletonGraphicEvent(
            skeleton, "open",
            [out] {
                if (plat::Node* n = out.get()) n->setActive(true);
            },
            false);
    }
}

// Brings the box back to its state before any offer. LoadOnce comes first because the nodes hidden
// below include the ones it makes, and the task is stopped so that a reward claimed before the
// restart is not granted after it.
void Page_BattleGiftBox::Reset() {
    LoadOnce();
    StopGiftTask();
    _eGiftBoxStatus = EGiftBoxStatus::DisAppear;
    _reward.clear();
    for (plat::Node* n : {_page.Tran_Anim_BattleInGiftBox.get(), _page.Btn_BattleInGiftBox.get(),
                          _effectGiftBoxAds_In.get(), _effectGiftBoxAds_Out.get()})
        levelview::Show(n, false);
    // Stops a jump still in progress, so the box does not keep moving towards the anchor in the
    // new start.
    if (plat::Node* box = _page.Tran_Anim_BattleInGiftBox.get())
        plat::Tweens::of(box->platform()).killTarget(*box);
    // Balls still in the air would land their gifts in the new start.
    if (plat::Node* balls = _page.Tran_BattleInGiftBall.get())
        for (std::size_t i = 0; i < balls->childCount(); ++i) balls->child(i).destroy();
    // Empties the granted boosters; its "BATTLE_IN_ADS_PROP_ITEM_BAR" reloads every button.
    if (BattlePropUseControl* props = BattlePropUseControl::getInstance()) {
        props->BattleInProp_Reset();
    } else {
        // Without the control there is no message to refresh the bar, so the uses are cleared here
        // and each button is reloaded by hand.
        _inLevelUses.clear();
        for (Sol_Prop_BattleMain* p : _page._levelProps) _page.ReloadProp(*p, p->PropId);
    }
}

// ---- The box ----

void Page_BattleGiftBox::PlayBox(const std::string& animation, bool loop, std::function<void()> onComplete) {
    // Either plays the clip or, if the skeleton, its data, the clip or an active node is missing,
    // calls onComplete before returning. Callers therefore set the status and show the node first:
    // OnTryGiftBox does both before playing "in".
    plat::SkeletonGraphic* skeleton = skeletonOf(_animBattleInGiftAds);
    const auto& data = skeleton ? skeleton->skeletonData() : nullptr;
    if (!skeleton || !data || !data->findAnimation(animation) || !skeleton->node().activeInHierarchy()) {
        // Without the clip the box moves on at once rather than waiting for an end that never comes.
        LogUtil::LogWarning("Page_Battle: the gift box cannot play " + animation);
        if (onComplete) onComplete();
        return;
    }
    AnimationHelper::PlayGraphicSpine(skeleton, animation, loop, std::move(onComplete));
}

// Offers the box at the board position in the message. The status test allows one offer per start,
// since in this code Reset alone returns it to DisAppear.
void Page_BattleGiftBox::OnTryGiftBox(const IMessage& m) {
    if (_eGiftBoxStatus != EGiftBoxStatus::DisAppear) return;
    const plat::Vec3* at = std::any_cast<plat::Vec3>(&m.Data);
    // A payload may hold a position by value or a pointer to one; any_cast gives null for the form
    // that is not there. A null pointer sent in the second form is caught by the test on at below.
    if (const auto* sent = std::any_cast<const plat::Vec3*>(&m.Data)) at = *sent;  // the battle's form
    BattleManager* battle = BattleManager::getInstance();
    if (!at || !battle || battle->IsMissionComplete) return;
    LevelAdverts& adverts = LevelAdverts::Current();
    // Whether a box opens depends on both the level and the moves used so far, so the same message
    // can be refused early in a level and accepted later.
    if (!adverts.IsInLevelGiftOpenAt(battle->CurrentLevelId, battle->ConsumeStep)) return;
    if (!_animBattleInGiftAds.alive()) return;
    // The reward first: a box that could grant nothing is never offered.
    std::string reward = adverts.InLevelGiftAwardText();
    if (reward.empty()) {
        LogUtil::LogError("BattleInGiftAds_ClaimGifts 获取奖励内容错误！");
        return;
    }
    // The text is kept from the offer until the box has opened, so the claim grants what was read
    // here and does not ask for it again.
    _reward = std::move(reward);
    _eGiftBoxStatus = EGiftBoxStatus::Moving;
    plat::Node* box = _page.Tran_Anim_BattleInGiftBox.get();
    levelview::Show(box, true);
    levelview::Show(_page.Btn_BattleInGiftBox.get(), true);
    if (box) box->transform().setPosition(*at);
    levelview::Show(_effectGiftBoxAds_In.get(), true);
    const plat::Ref<Page_Battle> self(_page);
    PlayBox("in", false, [self] {
        if (Page_Battle* page = self.get()) page->_giftBox.OnBoxIn();
    });
}

// Second stage: the box hops from the board to its anchor and then breathes. A Reset during the
// entry clip changes the status, and the test stops the late callback.
void Page_BattleGiftBox::OnBoxIn() {
    if (_eGiftBoxStatus != EGiftBoxStatus::Moving) return;
    levelview::Show(_effectGiftBoxAds_In.get(), false);
    PlayBox("move", false, {});
    plat::Node* box = _page.Tran_Anim_BattleInGiftBox.get();
    plat::Node* anchor = _page.Tran_BattleInGiftAds.get();
    const plat::Ref<Page_Battle> self(_page);
    // Entering Breath is what makes the box tappable. The page and the status are checked again
    // because this may run at the end of the jump, after a restart.
    auto breathe = [self] {
        Page_Battle* page = self.get();
        if (!page || page->_giftBox._eGiftBoxStatus != EGiftBoxStatus::Moving) return;
        page->_giftBox._eGiftBoxStatus = EGiftBoxStatus::Breath;
        page->_giftBox.PlayBox("breath", true, {});
    };
    // With nowhere to hop from or to, the box goes straight to Breath and can still be claimed.
    if (!box || !anchor) {
        breathe();
        return;
    }
    // The hop is authored in the anchor's units; the tween jumps in world units.
    const float unit = anchor->transform().lossyScale().y;
    // With a local y of 200 and a scale of 0.01 the height is (200 * 0.7 + 500) * 0.01 = 6.4 world
    // units, so a box that starts higher also jumps higher.
    const float power = (box->transform().localPosition().y * 0.7f + 500.0f) * unit;
    const plat::Vec3 end = anchor->transform().position();
    // The speed field is time per world unit, so a larger value is slower: 0.1 over a distance of
    // 5 gives a duration of 0.5.
    const double duration = _boxFlySpeed * worldDistance(box->transform().position(), end);
    plat::TweenHandle jump = plat::Tweens::of(box->platform()).jump(*box, end, power, 1, duration);
    eased(jump, _curveFlyBox).onComplete(breathe);
}

void Page_BattleGiftBox::OnGiftBoxClick() {
    // A tap counts while the box breathes and no advert is open; the second test covers the time
    // in which the status is still Breath but an advert is running.
    if (_eGiftBoxStatus != EGiftBoxStatus::Breath || _advertOpen) return;
    LevelAdverts& adverts = LevelAdverts::Current();
    // When no advert is ready the player gets a tip and the status stays at Breath, so the box can
    // be tapped again.
    if (!adverts.IsRewardedReady(ADS_PLACEMENT)) {
        ui::FloatTipsData tip;
        if (GameManager* game = GameManager::instance(); game && game->Localize())
            tip.Content = game->Localize()->GetLocalizeValue("common_loading", {4});
        tip.Dir = ui::EFloatTipsDirType::Up;
        if (ui::Permanent_FloatTips* tips = ui::Permanent_FloatTips::instance()) tips->ShowFloatTips(tip);
        return;
    }
    // Set before the call, so a callback that runs at once clears it and is not overwritten
    // afterwards. Both outcomes clear it; without that the box would ignore further taps.
    _advertOpen = true;
    const plat::Ref<Page_Battle> self(_page);
    LevelAdverts::PlayForReward(
        ADS_PLACEMENT,
        [self] {
            if (Page_Battle* page = self.get()) {
                page->_giftBox._advertOpen = false;
                page->_giftBox.ClaimGifts();
            }
        },
        [self] {
            if (Page_Battle* page = self.get()) page->_giftBox._advertOpen = false;
        });
}

// Runs after the advert has earned its reward. The status is tested again because a restart during
// the advert leaves no breathing box to claim.
void Page_BattleGiftBox::ClaimGifts() {
    if (_eGiftBoxStatus != EGiftBoxStatus::Breath) return;
    // Claiming from here on: a tap while the box opens starts no second advert.
    _eGiftBoxStatus = EGiftBoxStatus::Claiming;
    // The play count goes up at the claim, so an advert closed without a reward is not counted; at
    // the top of the range it stays put.
    AdvertKeys::SetBattleInGiftAdsPlayTimes(clampedSum(AdvertKeys::GetBattleInGiftAdsPlayTimes(), 1));
    const plat::Ref<Page_Battle> self(_page);
    PlayBox("open", false, [self] {
        Page_Battle* page = self.get();
        if (!page) return;
        Page_BattleGiftBox& gift = page->_giftBox;
        if (gift._eGiftBoxStatus != EGiftBoxStatus::Claiming) return;  // a restart came first
        // The task takes its own copy of the text, so _reward may be cleared later without
        // affecting it. If the board is already waiting for a swap, the gifts appear inside this
        // call, before the box is hidden.
        gift.StartGiftTask(gift._reward);
        levelview::Show(page->Tran_Anim_BattleInGiftBox.get(), false);
        levelview::Show(page->Btn_BattleInGiftBox.get(), false);
        gift._eGiftBoxStatus = EGiftBoxStatus::Claimed;
    });
}

// ---- The gift task: waits for the board to settle ----

void Page_BattleGiftBox::StartGiftTask(std::string reward) {
    // Ends a task that is still waiting, so at most one is registered; its reward is replaced, not
    // added to.
    StopGiftTask();
    GameManager* game = GameManager::instance();
    if (!game) {
        LogUtil::LogError("Page_Battle: no application object to run the gifts");
        return;
    }
    _giftTaskReward = std::move(reward);
    _giftTaskRunning = true;
    // Registered before the first step below, since that step may finish at once and StopGiftTask
    // then has to find the entry it removes.
    game->AddHandleUpdate(plat::Delegate<>::bind(_page, kTaskKey, [this] { GiftTaskStep(); }));
    GiftTaskStep();  // its first step inside the call, as tasks run
}

// Does nothing when no task runs, so Reset, Release and the task itself can call it freely.
void Page_BattleGiftBox::StopGiftTask() {
    if (!_giftTaskRunning) return;
    _giftTaskRunning = false;
    if (GameManager* game = GameManager::instance())
        game->RemoveHandleUpdate(plat::Delegate<>::bind(_page, kTaskKey, [] {}));
}

// Runs once per update until the board is ready. If the battle is gone or the mission is complete,
// the task ends and grants nothing.
void Page_BattleGiftBox::GiftTaskStep() {
    if (!_giftTaskRunning) return;
    BattleManager* battle = BattleManager::getInstance();
    if (!battle || battle->IsMissionComplete) {
        StopGiftTask();
        return;
    }
    if (!BattleEngineQueries::IsWaitSwap()) return;
    // The reward is copied and the task stopped before anything is granted, so a later update
    // cannot grant it twice and a new task started meanwhile cannot change the text in use.
    const std::string reward = _giftTaskReward;
    StopGiftTask();
    AppearGifts(reward);
}

// ---- The gifts ----

Sol_BattleInGiftAds_Ball* Page_BattleGiftBox::TakeBall() {
    // Hands out an inactive ball under the layer node, or makes a new one. The result can be null,
    // and callers then grant the gift without a flight.
    plat::Node* parent = _page.Tran_BattleInGiftBall.get();
    if (!parent) return nullptr;
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        plat::Node& idle = parent->child(i);
        // A ball destroyed by Reset or at the end of Fly may still be around for a while; it must
        // not be taken as idle.
        if (idle.activeSelf() || idle.isDestroying()) continue;
        auto* ball = idle.getComponent<Sol_BattleInGiftAds_Ball>();
        if (!ball) ball = &idle.addComponent<Sol_BattleInGiftAds_Ball>();
        ball->InitializeUI();
        idle.setActive(true);
        // A reused ball still sits where it last stopped, so it goes back to the layer's origin,
        // where the flights start.
        idle.transform().setLocalPosition({0, 0, 0});
        return ball;
    }
    return Sol_BattleInGiftAds_Ball::Initialization(parent, true, true);
}

// Sends one ball to end and runs onArrive on landing. Steps and Chess wait for 0.1 of time and
// travel for 0.8, so with time 1 they land at 0.9; Item travels for 0.7 and lands at 0.8.
void Page_BattleGiftBox::Fly(Sol_BattleInGiftAds_Ball& ball, EGiftType type, plat::Vec3 end, float time,
                             std::function<void()> onArrive) {
    plat::Node& node = ball.node();
    plat::Tweens& tweens = plat::Tweens::of(node.platform());
    // A negative time would give negative durations; at 0 the ball lands at once and the light
    // delay still follows.
    const double t = std::max(0.0f, time);
    plat::SequenceHandle seq = tweens.sequence();
    // Ties the sequence to the ball's node. Reset counts on this link: destroying a ball in the
    // air has to keep its gift from landing.
    seq.setTarget(node);
    if (type == EGiftType::Item) node.transform().setLocalScale({0.9f, 0.9f, 0.9f});
    seq.appendInterval(0.1 * t);
    switch (type) {
        case EGiftType::Steps: {
            plat::TweenHandle move = tweens.move(node, end, 0.8 * t);
            move.setEase(plat::Ease::OutQuad);
            seq.append(move);
            break;
        }
        case EGiftType::Chess: {
            plat::TweenHandle jump = tweens.jump(node, end, 2.0f, 1, 0.8 * t);
            seq.append(eased(jump, _curveFlyChess));
            break;
        }
        case EGiftType::Item: {
            plat::TweenHandle jump = tweens.jump(node, end, 4.0f, 1, 0.7 * t);
            seq.append(eased(jump, _curveFlyItem));
            // Inserted at time 0, not appended, so the growth from 0.9 to full size runs alongside
            // the pause and the jump: 0.1 + 0.7 = 0.8, and both end together.
            seq.insert(0, tweens.scale(node, 1.0f, 0.8 * t));
            break;
        }
    }
    const plat::Ref<Sol_BattleInGiftAds_Ball> held(ball);
    const double linger = 0.1 * t + _lightDelayTime;
    // The gift is granted first and does not depend on the ball still being alive. Then only the
    // icon is hidden, so the rest of the ball stays visible through the linger time.
    seq.appendCallback([held, onArrive = std::move(onArrive)] {
        if (onArrive) onArrive();
        if (Sol_BattleInGiftAds_Ball* b = held.get())
            if (b->Img_Icon.alive()) b->Img_Icon->node().setActive(false);
    });
    seq.appendInterval(linger);
    seq.appendCallback([held] {
        Sol_BattleInGiftAds_Ball* b = held.get();
        if (!b) return;
        plat::Node& n = b->node();
        // Detached from the layer first, so TakeBall does not meet this inactive ball in its scan.
        n.setParent(nullptr, true);
        n.setActive(false);
        n.destroy();
    });
}

// Grants the planned gifts: moves fly to the step counter, pieces go to BattlePropUseControl, and
// bar boosters fly to their buttons. The mission is checked again because nothing should be
// granted to a finished level.
void Page_BattleGiftBox::AppearGifts(const std::string& reward) {
    BattleManager* battle = BattleManager::getInstance();
    if (!battle || battle->IsMissionComplete) return;
    LogUtil::Log("BattleInGiftAds_AppearGifts--reward=" + reward + "!");
    const GiftPlan plan = PlanGifts(reward, battle->CurrentLevelId);
    BattlePropUseControl* props = BattlePropUseControl::getInstance();
    const int order = _page.SortingOrder + 1;
    const plat::Ref<Page_Battle> self(_page);
    if (plan.Steps > 0) {
        if (Sol_BattleInGiftAds_Ball* ball = TakeBall()) {
            ball->InitDataSteps(plan.Steps, order);
            const plat::Vec3 end =
                _page.Txt_Step.alive() ? _page.Txt_Step->node().transform().position() : plat::Vec3{};
            const std::int32_t steps = plan.Steps;
            // The control is looked up on landing instead of being captured, since it may be gone
            // by then.
            Fly(*ball, EGiftType::Steps, end, _stepFlyTime, [steps] {
                if (BattlePropUseControl* p = BattlePropUseControl::getInstance())
                    p->BattleInProp_AddSteps(steps);
            });
        } else if (props) {
            props->BattleInProp_AddSteps(plan.Steps);  // no ball to fly: the moves still count
        }
    }
    if (!plan.Chess.empty() && props) props->BattleInProp_AddChessBoardProp(plan.Chess);
    if (!plan.Items.empty()) {
        for (Sol_Prop_BattleMain* button : _page._levelProps) {
            // Gift ids are in normal form, so the button's id is converted before the search; a
            // button showing the infinite form would not match otherwise.
            const std::string id = normalIdOf(button->PropId);
            auto gift = std::find_if(plan.Items.begin(), plan.Items.end(),
                                     [&](const auto& e) { return e.first == id; });
            if (gift == plan.Items.end()) continue;
            const std::int32_t count = gift->second;
            const plat::Ref<Sol_Prop_BattleMain> target(*button);
            // The grant comes before the test on the button, so a button lost during the flight
            // costs the sound's companion effect but not the booster. The effect node is destroyed
            // after ARRIVE_EFFECT_TIME through a Ref, in case it went earlier.
            auto arrive = [id, count, target, order] {
                if (BattlePropUseControl* p = BattlePropUseControl::getInstance())
                    p->BattleInProp_AddIteamBarProp(id, count);
                if (GameManager* game = GameManager::instance(); game && game->Audio())
                    game->Audio()->PlayAudio("sfx_stepAdd", 0.0f, false, 1.0f, 0.0f, 0.1f);
                Sol_Prop_BattleMain* b = target.get();
                ResourceManager* resources = ResourceManager::instance();
                if (!b || !resources) return;
                ParticleEntity* fx = LoadEffect(*resources, EFFECT_ARRIVE, &b->node(), order);
                if (!fx) return;
                const plat::Ref<plat::Node> made(fx->node());
                plat::Tweens::of(b->platform()).delayedCall(*b, ARRIVE_EFFECT_TIME, [made] {
                    if (plat::Node* n = made.get()) n->destroy();
                });
            };
            Sol_BattleInGiftAds_Ball* ball = TakeBall();
            // Without a ball the same steps run at once, so the grant does not depend on the
            // flight.
            if (!ball) {
                arrive();
                continue;
            }
            ball->InitDataItem(Util::TransIconName(button->Config.Icon, false), order);
            Fly(*ball, EGiftType::Item, button->node().transform().position(), _itemFlyFly,
                std::move(arrive));
        }
    }
    // Input is held off for _waitTime counted from the launch, not from the last landing, so a
    // longer flight time calls for a look at _waitTime too. The battle is looked up again when the
    // time is over.
    battle->EnableTouchAndClick(false);
    plat::Tweens::of(_page.platform()).delayedCall(_page, _waitTime, [] {
        if (BattleManager* b = BattleManager::getInstance()) b->EnableTouchAndClick(true);
    });
}

// Flies one piece to the place given in the message. The payload has to be exactly
// BattleInAdsChessData; another type is ignored. The callback is copied out, as it runs on
// landing, after the message may be gone.
void Page_BattleGiftBox::OnChessBoard(const IMessage& m) {
    const auto* data = std::any_cast<BattleInAdsChessData>(&m.Data);
    if (!data) return;
    std::function<void()> arrive = data->callback;
    Sol_BattleInGiftAds_Ball* ball = TakeBall();
    if (!ball) {
        if (arrive) arrive();
        return;
    }
    ball->InitDataChess(data->pieceType, _page.SortingOrder + 1);
    // The distance is measured from the gift anchor and sets just the duration; the ball itself
    // starts at its layer's origin. As with the box, the speed is time per world unit, so far
    // cells take longer.
    const plat::Vec3 from = _page.Tran_BattleInGiftAds.alive()
                                ? _page.Tran_BattleInGiftAds->transform().position()
                                : plat::Vec3{};
    Fly(*ball, EGiftType::Chess, data->pos, _chessFlySpeed * worldDistance(from, data->pos),
        std::move(arrive));
}

// ---- In-level uses on the bar ----

std::int32_t Page_BattleGiftBox::InLevelUses(const PropObj& button) const {
    // Uses find instead of the map's index operator, which would add an entry for each id asked
    // about and does not work on a const map.
    auto it = _inLevelUses.find(normalIdOf(button.PropId));
    return it == _inLevelUses.end() ? 0 : it->second;
}

void Page_BattleGiftBox::ShowInLevelUses(PropObj& button) const {
    // The parameter is the base type, so other kinds of button may be passed; they have no
    // in-level badge and are left alone.
    auto* bar = dynamic_cast<Sol_Prop_BattleMain*>(&button);
    if (!bar) return;
    const std::int32_t uses = InLevelUses(button);
    // With no uses left, just the in-level badge is hidden. The other marks keep the state that
    // the caller gave them, so this has to run after they are set.
    if (uses < 1) {
        levelview::Show(bar->Tran_OnlyLevel.get(), false);
        return;
    }
    // The in-level count replaces the ordinary count, add, infinite and lock marks, so two of them
    // do not show at once.
    for (plat::Node* n :
         {bar->Tran_Count.get(), bar->Tran_Add.get(), bar->Tran_Infinite.get(), bar->Tran_Lock.get()})
        levelview::Show(n, false);
    levelview::Show(bar->Tran_OnlyLevel.get(), true);
    levelview::SetPlain(bar->Txt_OnlyLevelCount.get(), std::to_string(uses));
}

// Takes the full set of uses from the message and replaces the stored one, so an id missing from
// it drops to 0 and an empty map clears the bar. The payload has to be exactly this map type, or
// the message is ignored.
void Page_BattleGiftBox::OnItemBar(const IMessage& m) {
    const auto* uses = std::any_cast<std::map<std::string, std::int32_t>>(&m.Data);
    if (!uses) return;
    _inLevelUses.clear();
    for (const auto& [id, n] : *uses) _inLevelUses[normalIdOf(id)] = n;
    for (Sol_Prop_BattleMain* p : _page._levelProps) _page.ReloadProp(*p, p->PropId);  // shows the uses too
}

}  // namespace m3

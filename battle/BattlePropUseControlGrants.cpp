// BattlePropUseControl's props applied without a touch: the pre-level list, the fly prop, the
// win-streak props, the advert gifts and the engine's message 28 that places them.

#include "battle/BattleEventHooks.h"
#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattleObjectType.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattlePropUseControl.h"
#include "battle/BattleViewObserver.h"
#include "battle/effects/BezierUtils.h"
#include "battle/effects/MatchEffectSteps.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/BattleSpriteEntityBase.h"

#include "data/ConfigUtil.h"
#include "ui/effects/ParticleEntity.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/BoosterKinds.h"

#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"

#include "engine/blocks/Pieces.h"
#include "engine/director/GameDirector.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <string>

namespace m3 {
namespace {

// Also gives the length to cut off: the prefix has 12 characters, so the number starts at index
// 12.
constexpr std::string_view kStepCountEx = "StepCountEx=";
constexpr std::int32_t kEffectBattleInAdsChess = -258;

void reportGrantedProp(std::string_view what, const std::string& fields) {
    if (BattleViewObserver* observer = BattleManager::Services().observer) observer->OnProp(what, fields);
}

// Effects appear in logs and reports as the enum's numeric value.
std::string effectName(PiecesEffectType type) {
    return std::to_string(static_cast<std::int32_t>(type));
}

// Accepts a whole number and nothing around it. "12" gives 12; "12a" stops before the end, " 12"
// and "+12" do not start as a number, and a value too large for 32 bits reports an error, so all
// of those give none. A leading minus is accepted, and callers check the range.
std::optional<std::int32_t> parseInt(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Bezier point of any number of control points, by repeated interpolation.
plat::Vec3 bezierAt(const std::vector<plat::Vec3>& points, float t) {
    // Works on a copy, and each pass leaves one point fewer until the result stands in front.
    // Heights 0, 10, 0 at t 0.5 become 5, 5 and then 5. At t 0 the result is the first point and
    // at t 1 the last.
    std::vector<plat::Vec3> work = points;
    for (std::size_t n = work.size(); n > 1; --n)
        for (std::size_t i = 0; i + 1 < n; ++i) work[i] = work[i] + (work[i + 1] - work[i]) * t;
    return work.empty() ? plat::Vec3{} : work.front();
}

// Null when there is no battle or no camera; callers then leave their object under the parent it
// has.
plat::Node* mainCameraNode() {
    BattleManager* battle = BattleManager::getInstance();
    plat::Camera* camera = battle != nullptr ? battle->BattleCamera() : nullptr;
    return camera != nullptr ? &camera->node() : nullptr;
}

// A pooled effect back only while it is still the spawn it was.
void despawnIfSame(const plat::Ref<plat::Component>& held, std::uint64_t use) {
    // Takes the base component type, so the fish and its trail share it. An empty reference, as
    // for a trail that was never spawned, ends here without effect.
    plat::Component* live = held.get();
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    if (live != nullptr && pools != nullptr && pools->SpawnOrder(*live) == use)
        pools->DespawnComponent(live, false);
}

}  // namespace

std::string BattlePropUseControl::TwinOf(std::string_view propId) {
    return std::string(BoosterTwinOf(propId));
}

std::optional<CoordinateInt> BattlePropUseControl::ParseCell(std::string_view text) {
    // Five characters is the shortest cell, as in "(3,4)". That one leaves "3,4" inside, split at
    // the first comma into column 3 and row 4. "(3,4,5)" fails because "4,5" is no number, and
    // negative values are refused below.
    if (text.size() < 5 || text.front() != '(' || text.back() != ')') return std::nullopt;
    const std::string_view inner = text.substr(1, text.size() - 2);
    const std::size_t comma = inner.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<std::int32_t> column = parseInt(inner.substr(0, comma));
    const std::optional<std::int32_t> row = parseInt(inner.substr(comma + 1));
    if (!column || !row || *column < 0 || *row < 0) return std::nullopt;
    return CoordinateInt{*column, *row};
}

PiecesEffectType BattlePropUseControl::RandomLine() {
    // Each call draws from random_ and moves it on, so a seed set with SetRandomSeed repeats the
    // same directions only if the calls come in the same order.
    return random_.range(0, 2) == 0 ? PiecesEffectType::PiecesEffect_Vertical
                                    : PiecesEffectType::PiecesEffect_Horizontal;
}

// ---- Pre-level props ----

void BattlePropUseControl::UsePropBeforeLevel(const std::vector<std::string>& propList,
                                              const Callback& callback) {
    // Works in two passes. The first turns each id into steps, a fly or effect requests; the
    // second groups the requests by id and sends each group either to the level's own cells or to
    // random ones.
    LogUtil::Log("关前道具的使用!!!");
    if (propList.empty()) {
        LogUtil::Log("关前道具为空!!!");
        if (callback) callback();
        return;
    }
    // Both records restart together, so the retry in DoPrelevelPropContinueUseCheck covers the
    // latest non-empty list.
    _recordEffectList.clear();
    _alreadyUsedEffectList.clear();
    // One effect to place. An id that places two effects makes two requests with the same id,
    // which the second pass counts against the cells.
    struct Request {
        std::string id;
        PiecesEffectType effect;
    };
    std::vector<Request> requests;
    GameDirector& director = GameDirector::getInstance();
    // Turns true once a fly has taken over the callback; Done below then keeps quiet.
    bool flyAnswers = false;
    for (const std::string& id : propList) {
        if (id.find("StepCountEx") != std::string::npos) {
            // "StepCountEx=5" gives 5. The number is read from a fixed index, so the prefix has to
            // open the id. The bare prefix, zero and negative numbers are logged and skipped.
            const std::optional<std::int32_t> steps =
                id.size() > kStepCountEx.size() ? parseInt(std::string_view(id).substr(kStepCountEx.size()))
                                                : std::nullopt;
            if (!steps || *steps <= 0) {
                LogUtil::LogError("关前道具的使用失败,错误的步数:" + id);
                continue;
            }
            reportGrantedProp("steps", "add=" + std::to_string(*steps));
            AddStep(*steps, true);
            continue;  // extra steps are not a prop use
        }
        const BoosterKind* kind = FindBoosterKind(id);
        // A bar booster, or no booster at all, is not applied here.
        const BoosterOp op =
            kind != nullptr && kind->use == BoosterUse::BeforeLevel ? kind->op : BoosterOp::Hammer;
        switch (op) {
            case BoosterOp::ColorBomb: requests.push_back({id, PiecesEffectType::PiecesEffect_Color}); break;
            case BoosterOp::Steps:
                reportGrantedProp("steps", "add=" + std::to_string(kind->steps));
                AddStep(kind->steps, true);
                break;
            case BoosterOp::Bomb: requests.push_back({id, PiecesEffectType::PiecesEffect_Bomb}); break;
            case BoosterOp::BombAndLine:
                requests.push_back({id, PiecesEffectType::PiecesEffect_Bomb});
                // Bomb and line stay two requests, so this id needs two release cells to be placed
                // at fixed positions.
                requests.push_back({id, RandomLine()});
                break;
            case BoosterOp::Line: requests.push_back({id, RandomLine()}); break;
            case BoosterOp::DoubleFish:
                // The engine call and the flight are separate: the engine is asked here, while
                // UseFlyProp below only animates, locks touch and calls back.
                if (director.isLevelLoaded()) director.useDoubleFishProp();
                // The caller waits for the fly prop's animation (the first one's, when several).
                UseFlyProp(flyAnswers ? Callback{} : callback);
                flyAnswers = true;
                break;
            case BoosterOp::ForceSwap:
            case BoosterOp::Hammer:
            case BoosterOp::Cross:
            case BoosterOp::Shuffle: LogUtil::LogError("关前道具的使用失败,错误的道具Id:" + id); break;
        }
        // Passing false leaves the player's stock alone; the use is counted all the same.
        OnPropUseSuccess(id, false);
    }
    // The caller hears once, when the whole list is applied (after the fly's animation with one).
    struct Done {
        const Callback& callback;
        bool flyAnswers;
        // Runs on each way out from here on, including the early return when there are no
        // requests, so the placements have been asked for before the caller is told. Holding the
        // callback by reference works because the parameter outlives this local.
        ~Done() {
            if (!flyAnswers && callback) callback();
        }
    } done{callback, flyAnswers};
    if (requests.empty()) return;
    const std::map<std::string, std::vector<CoordinateInt>> limits = GetLimitPosList(propList);
    // Each id once, in the order first seen. An id listed twice becomes one group with twice the
    // requests, and GetLimitPosList likewise adds its cells once per listing, so the sizes still
    // match.
    std::vector<std::string> order;
    for (const Request& r : requests)
        if (std::find(order.begin(), order.end(), r.id) == order.end()) order.push_back(r.id);
    std::vector<std::string> fixedIds;
    EffectList fixedEffects;
    std::vector<CoordinateInt> fixedCells;
    EffectList randomEffects;
    for (const std::string& id : order) {
        EffectList mine;
        for (const Request& r : requests)
            if (r.id == id) mine.push_back({r.effect, 1});
        const auto cells = limits.find(id);
        // Both forms of a prop read the same release cells. If "Prop_1" has taken them,
        // "InfiniteProp_1" goes to a random cell instead of aiming at the same ones.
        const bool taken = std::any_of(fixedIds.begin(), fixedIds.end(),
                                       [&](const std::string& f) { return f == id || f == TwinOf(id); });
        // A cell for every request, or the id goes to a random cell (a short entry is not guessed at).
        if (cells != limits.end() && !taken && cells->second.size() == mine.size()) {
            fixedIds.push_back(id);
            // fixedEffects and fixedCells run in parallel: the effect at index i belongs to the
            // cell at index i. Appending both together after the size check keeps them aligned.
            fixedEffects.insert(fixedEffects.end(), mine.begin(), mine.end());
            fixedCells.insert(fixedCells.end(), cells->second.begin(), cells->second.end());
        } else {
            randomEffects.insert(randomEffects.end(), mine.begin(), mine.end());
        }
    }
    if (!fixedIds.empty() && director.isLevelLoaded()) {
        for (const std::string& id : fixedIds) LogUtil::Log("关前道具的使用--固定位置!!!" + id);
        reportGrantedProp("place", "fixed=" + std::to_string(fixedEffects.size()));
        director.fixedPosChangeToEffectPieces(fixedEffects, fixedCells);
    }
    if (!randomEffects.empty()) {
        for (const auto& [effect, count] : randomEffects)
            LogUtil::Log("关前道具的使用--随机位置!!!" + effectName(effect) + "--" + std::to_string(count));
        // Recorded before the engine is asked, because the handlers of its answer note a piece as
        // placed only when this list is not empty. Fixed placements are not recorded and so are
        // never retried. Each entry has count 1, so one entry stands for one piece.
        _recordEffectList.insert(_recordEffectList.end(), randomEffects.begin(), randomEffects.end());
        reportGrantedProp("place", "random=" + std::to_string(randomEffects.size()));
        if (director.isLevelLoaded()) director.randomChangeToEffectPieces(randomEffects, {});
    }
}

// Reads the level's ReleasePropInfo, entries joined by '+', each an id, '=' and cells joined by
// '|'. From "Prop_1=(3,4)|(5,6)+Prop_2=(0,7)" the first id gets two cells and the second one. An
// id without usable cells is left out of the result, which sends it to a random cell.
std::map<std::string, std::vector<CoordinateInt>> BattlePropUseControl::GetLimitPosList(
    const std::vector<std::string>& propList) {
    std::map<std::string, std::vector<CoordinateInt>> limits;
    const BattleManager* battle = BattleManager::getInstance();
    const std::int32_t levelId = battle != nullptr ? battle->CurrentLevelId : 0;
    const ConfigLevel* row = ConfigUtil::ConfigLevelData().Find(levelId);
    if (row == nullptr) {
        LogUtil::LogWarning("GetLimitPosList: level " + std::to_string(levelId) +
                            " has no config row; no release cells");
        return limits;
    }
    std::map<std::string, std::string> values;
    const std::string_view info = row->ReleasePropInfo;
    std::size_t begin = 0;
    while (begin < info.size()) {
        std::size_t end = info.find('+', begin);
        if (end == std::string_view::npos) end = info.size();
        const std::string_view entry = info.substr(begin, end - begin);
        // Steps over the '+'. For the last entry this passes the end of the text and stops the
        // loop, so a trailing '+' adds no empty entry.
        begin = end + 1;
        const std::size_t equals = entry.find('=');
        // An entry with no '=' or with nothing before it is dropped alone; the entries after it
        // are still read.
        if (equals == std::string_view::npos || equals == 0) {
            LogUtil::LogError("GetLimitPosList: \"" + std::string(entry) + "\" is not ID=VALUE; skipped");
            continue;
        }
        // emplace keeps the first entry when an id appears twice in the row.
        values.emplace(std::string(entry.substr(0, equals)), std::string(entry.substr(equals + 1)));
    }
    // Gives all the cells of an entry or none: one bad cell, or a count other than expected,
    // empties the result, so a prop is never placed on only part of its cells.
    auto cellsOf = [&values](const std::string& key, std::size_t expected) -> std::vector<CoordinateInt> {
        const auto found = values.find(key);
        if (found == values.end()) return {};
        std::vector<CoordinateInt> cells;
        std::string_view value = found->second;
        std::size_t begin = 0;
        // The loop also runs at the very end of the text, so an empty value or a trailing '|' is
        // seen as an empty cell and refused. "(3,4)|" is 6 characters long, and after the bar the
        // search starts at 6, which still enters the loop.
        while (begin <= value.size()) {
            std::size_t bar = value.find('|', begin);
            if (bar == std::string_view::npos) bar = value.size();
            const std::optional<CoordinateInt> cell = ParseCell(value.substr(begin, bar - begin));
            if (!cell) {
                LogUtil::LogError("GetLimitPosList: " + key + "=\"" + found->second +
                                  "\" is not a release cell; skipped");
                return {};
            }
            cells.push_back(*cell);
            begin = bar + 1;
        }
        if (cells.size() != expected) {
            LogUtil::LogError("GetLimitPosList: " + key + " needs " + std::to_string(expected) +
                              " cells; skipped");
            return {};
        }
        return cells;
    };
    for (const std::string& id : propList) {
        const BoosterKind* kind = FindBoosterKind(id);
        // Ids that place no pieces, such as extra steps, have no use for cells.
        if (kind == nullptr || kind->use != BoosterUse::BeforeLevel || kind->piecesPlaced() == 0) continue;
        // Both forms read the normal id's entry.
        const std::vector<CoordinateInt> cells =
            cellsOf(std::string(kind->id), static_cast<std::size_t>(kind->piecesPlaced()));
        if (cells.empty()) continue;
        // Keyed by the id as listed, not by the normal id, because UsePropBeforeLevel looks it up
        // under the listed form.
        std::vector<CoordinateInt>& mine = limits[id];
        mine.insert(mine.end(), cells.begin(), cells.end());
    }
    return limits;
}

void BattlePropUseControl::DoPrelevelPropContinueUseCheck() {
    // Progress is judged by number alone. With 3 effects recorded and 1 placed, the last 2 are
    // asked for again; once as many are placed as recorded, and also when nothing was recorded,
    // this returns at once.
    if (_alreadyUsedEffectList.size() >= _recordEffectList.size()) return;
    LogUtil::Log("DoPrelevelPropContinueUseCheck!!!");
    const EffectList rest(
        _recordEffectList.begin() + static_cast<std::ptrdiff_t>(_alreadyUsedEffectList.size()),
        _recordEffectList.end());
    GameDirector& director = GameDirector::getInstance();
    if (director.isLevelLoaded()) director.randomChangeToEffectPieces(rest, {});
}

// ---- The fly prop ----

void BattlePropUseControl::UseFlyProp(const Callback& callback) {
    BattleManager* battle = BattleManager::getInstance();
    if (battle == nullptr) return;
    reportGrantedProp("fly", {});
    // The points are positions in front of the camera. The first leg takes 1.0 second and ends at
    // (1.0, 1.5, 10.0); its callback shows the hit light there and sends two fish on from the same
    // point for another second, so one fish seems to split in two.
    DoSingleFlyMove(
        {{-9.2f, -10.8f, 10.0f}, {-5.4f, -10.5f, 10.0f}, {0.7f, -6.6f, 10.0f}, {1.0f, 1.5f, 10.0f}}, 1.0,
        true, [this] {
            // Fetched again, since the battle may have gone during the first leg; then neither
            // light nor second flights are started.
            BattleManager* live = BattleManager::getInstance();
            if (live == nullptr) return;
            const std::int32_t hud = live->CurrentBattleUIData.SortingOrder;
            // Drawn at 11 above the battle UI's order, over the fish at 10 and the trail at 9.
            if (plat::SkeletonAnimation* light =
                    match_effects::PlaySpineAt(toBattleObjectType(EBattleSpineType::Spine_Chess_Hit_Light),
                                               {1.0f, 1.5f, 10.0f}, hud + 11, "hit", false, true)) {
                if (plat::Node* camera = mainCameraNode()) {
                    light->node().setParent(camera, false);
                    light->node().transform().setLocalPosition({1.0f, 1.5f, 10.0f});
                }
            }
            DoSingleFlyMove(
                {{1.0f, 1.5f, 10.0f}, {6.19f, 3.55f, 10.0f}, {5.36f, 10.38f, 10.0f}, {-0.75f, 10.38f, 10.0f}},
                1.0, false, {});
            DoSingleFlyMove(
                {{1.0f, 1.5f, 10.0f}, {0.35f, 6.97f, 10.0f}, {-4.45f, 8.47f, 10.0f}, {-7.95f, 5.16f, 10.0f}},
                1.0, false, {});
        });
    // Switched off before the timer below is set, so that a step running at once for want of a
    // board root still ends with touch on.
    battle->EnableTouchAndClick(false);
    match_effects::PlaySound("sfx_prop_doubleFish");
    // The caller is answered by this timer and not by the flight. Its 2.0 seconds equal the two
    // legs of 1.0 each, and the answer comes even when no fish could be spawned.
    after(kFlyLockTime, [callback] {
        if (BattleManager* live = BattleManager::getInstance()) live->EnableTouchAndClick(true);
        if (callback) callback();
    });
}

// Flies one pooled fish along the Bezier curve through its control points, then returns fish and
// trail to the pool and calls back. The curve starts at the first point and ends at the last;
// those between only bend it.
void BattlePropUseControl::DoSingleFlyMove(std::vector<plat::Vec3> points, double duration, bool easeOut,
                                           Callback callback) {
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    BattleManager* battle = BattleManager::getInstance();
    auto* fish = pools != nullptr ? pools->SpawnComponent<BattleSpriteEntityBase>(
                                        toBattleObjectType(EBattleComponentType::FishFlySprite), true)
                                  : nullptr;
    if (fish == nullptr || battle == nullptr || points.empty()) {
        // No fish to fly: the flight ends at once, so what waits on it still comes.
        if (callback) callback();
        return;
    }
    const std::int32_t hud = battle->CurrentBattleUIData.SortingOrder;
    // Keeps no world position: the points set below are then local to the camera, and the flight
    // looks the same wherever the camera stands.
    if (plat::Node* camera = mainCameraNode()) fish->node().setParent(camera, false);
    BattleEntityBase::LoadSprite(fish->_sprite.get(), "Effect_Fish1A");
    if (plat::Animator* animator = fish->_animator.get())
        AnimationHelper::PlayAnimation(animator, "pieces_fish_fly_Anim");
    fish->SetSortingOrder(hud + 10, false);
    fish->node().transform().setLocalPosition(points.front());
    ParticleEntity* trail = pools->SpawnComponent<ParticleEntity>(
        toBattleObjectType(EBattleParticleType::Effect_Fish_Trail), true);
    if (trail != nullptr) {
        // As a child of the fish at its origin the trail follows by itself, so the tween moves
        // only one node.
        trail->node().setParent(&fish->node(), false);
        trail->node().transform().setLocalPosition({});
        trail->SetSortingOrder(hud + 9);
        trail->PlayParticleSystem();
    }
    const plat::Ref<plat::Component> heldFish(*fish);
    // The pool can hand the same object out again before the flight ends, so the number of this
    // spawn is kept for despawnIfSame.
    const std::uint64_t fishUse = pools->SpawnOrder(*fish);
    plat::Ref<plat::Component> heldTrail;
    std::uint64_t trailUse = 0;
    if (trail != nullptr) {
        heldTrail = plat::Ref<plat::Component>(*trail);
        trailUse = pools->SpawnOrder(*trail);
    }
    plat::Node& node = fish->node();
    // Shared by the getter and the setter of the tween, which are copied into it and outlive this
    // call.
    auto timer = std::make_shared<float>(0.0f);
    const float total = static_cast<float>(duration);
    plat::TweenProperty<float> property{
        plat::Ref<plat::Object>(node), [timer] { return *timer; },
        [timer, total, points, heldFish](const float& value) {
            *timer = value;
            // The tween runs from 0 to the duration, so dividing gives the curve's parameter: 0.5
            // of a 2 second flight is 0.25. The cap at 1 keeps an overshoot on the last point. A
            // fish that has gone is simply no longer moved.
            if (plat::Component* live = heldFish.get())
                live->node().transform().setLocalPosition(bezierAt(points, std::min(1.0f, value / total)));
        }};
    plat::Tweens::of(node.platform())
        .to(std::move(property), total, duration)
        .setEase(easeOut ? plat::Ease::OutQuad : plat::Ease::Linear)
        .onComplete([heldFish, fishUse, heldTrail, trailUse, callback = std::move(callback)] {
            // The trail goes back first, while the fish it hangs from is still out, and the
            // callback comes last, after both have been returned.
            despawnIfSame(heldTrail, trailUse);
            despawnIfSame(heldFish, fishUse);
            if (callback) callback();
        });
}

// ---- Win-streak props ----

void BattlePropUseControl::UseContinuousAwardProp(const Callback& callback) {
    LogUtil::Log("UseContinuousAwardProp!!!");
    // Set until the engine's placement message arrives. Both refusals here still run the callback,
    // so a caller waiting to go on is not left hanging.
    if (_isUsingContinuousProp) {
        LogUtil::LogError("UseContinuousAwardProp error,正在使用连胜道具!");
        if (callback) callback();
        return;
    }
    // One use per game: the flag stays set after the placement, until OnGameRestart clears it.
    if (HasUsedContinuousVictoryProp) {
        LogUtil::LogError("UseContinuousAwardProp error,当局游戏已经使用过连胜道具!");
        if (callback) callback();
        return;
    }
    // Must be set before UsePropBeforeLevel below: OnReceiveMsg chooses the streak handler by this
    // flag, and the engine's answer may arrive while that call is still running.
    _isUsingContinuousProp = true;
    HasUsedContinuousVictoryProp = true;
    BattleManager* battle = BattleManager::getInstance();
    if (battle != nullptr) battle->EnableTouchAndClick(false);
    // Touch and the callback wait a fixed 3.0 seconds, whether or not the pieces have been placed
    // by then.
    after(kContinuousLockTime, [callback] {
        if (BattleManager* live = BattleManager::getInstance()) live->EnableTouchAndClick(true);
        if (callback) callback();
    });
    const BattleEventHooks* hooks = BattleManager::Services().hooks;
    const std::vector<std::string> props =
        hooks != nullptr ? hooks->ContinuousVictoryAwardProps() : std::vector<std::string>{};
    reportGrantedProp("streak", "props=" + std::to_string(props.size()));
    if (battle != nullptr) battle->PlayContinuousPlaneIntoAni(props);
    // Called without the callback, since the timer above already answers the caller.
    UsePropBeforeLevel(props);
}

// ---- Message 28 ----

void BattlePropUseControl::RandomChangeContinuousToEffect(const std::vector<Pieces*>& pieces) {
    // Ends the streak use, so that a later placement goes to RandomChangeToEffect. The pieces are
    // handed to the plane's exit animation, and no view is updated here.
    _isUsingContinuousProp = false;
    LogUtil::Log("RandomChangeContinuousToEffect!!!");
    if (BattleManager* battle = BattleManager::getInstance()) battle->PlayContinuousPlaneOutAni(pieces);
    if (!_recordEffectList.empty())
        for (const Pieces* piece : pieces) _alreadyUsedEffectList.push_back({piece->EffectType(), 1});
}

void BattlePropUseControl::RandomChangeToEffect(const std::vector<Pieces*>& pieces) {
    LogUtil::Log("RandomChangeToEffect!!!");
    BattleManager* battle = BattleManager::getInstance();
    for (Pieces* piece : pieces) {
        // The throw effect plays where the piece is drawn at the moment; without a view the
        // position is worked out from its column and row.
        BattlePieceBase* view = battle != nullptr ? battle->GetElementObject(piece->ObjUUID()) : nullptr;
        PlayThrowAni(view != nullptr ? view->node().transform().position()
                                     : BattleHelper::GetPos(piece->Column.get(), piece->Row.get(), 0.0f));
        const PiecesRef ref(piece);
        // The new look appears 0.5 seconds later, after the throw effect has begun. The piece is
        // held through a reference and checked again, as it may be gone by then.
        after(kThrowTime, [ref] {
            Pieces* live = ref.get();
            BattleManager* owner = BattleManager::getInstance();
            if (live == nullptr || owner == nullptr) return;
            owner->UpdatePiece(live);
            match_effects::VibrateLight();
        });
        // Noted now and not after the delay, so a retry check during the throw does not ask for
        // this piece again.
        if (!_recordEffectList.empty()) _alreadyUsedEffectList.push_back({piece->EffectType(), 1});
    }
    // Once for the whole batch, while the throw effect and the light vibration come once per
    // piece.
    match_effects::PlaySound("sfx_guanqian_prop");
}

void BattlePropUseControl::PlayThrowAni(plat::Vec3 position) {
    if (BattleManager* battle = BattleManager::getInstance())
        battle->PlayParticle(position, toBattleObjectType(EBattleParticleType::Effect_PropThrow), {}, true,
                             0.0f, true);
}

// Hands each gift piece to the page and leaves its view unchanged until the page runs the
// callback. The result is true when at least one piece was a gift.
bool BattlePropUseControl::BattleInProp_RandomChangeEffectPieces(const std::vector<Pieces*>& pieces) {
    BattleManager* battle = BattleManager::getInstance();
    bool handled = false;
    for (Pieces* piece : pieces) {
        const PiecesEffectType kind = piece->EffectType();
        // Asked anew for each piece, because the line below that consumes the gift lowers the
        // count. With one bomb owed, a second bomb in the list is passed over.
        if (!BattleInProp_IsChessBoardProp(kind)) continue;
        LogUtil::Log("BattleInProp_RandomChangeEffectPieces!!!" + effectName(kind));
        BattlePieceBase* view = battle != nullptr ? battle->GetElementObject(piece->ObjUUID()) : nullptr;
        const plat::Vec3 at = view != nullptr
                                  ? view->node().transform().position()
                                  : BattleHelper::GetPos(piece->Column.get(), piece->Row.get(), 0.0f);
        BattleInProp_ConsumeChessBoardProp(kind);
        const PiecesRef ref(piece);
        // The callback may run much later, so it looks up the piece and the battle again. The
        // position is captured by value, so the effect plays at the place the gift was sent to.
        BattleInAdsChessData data{kind, at, [ref, at] {
                                      Pieces* live = ref.get();
                                      BattleManager* owner = BattleManager::getInstance();
                                      if (live == nullptr || owner == nullptr) return;
                                      owner->UpdatePiece(live);
                                      owner->PlayParticle(
                                          toBattleObjectType(EBattleParticleType::Effect_BattleInAdsChess),
                                          at, kEffectBattleInAdsChess, {}, true, 0.0f, true);
                                      match_effects::PlaySound("sfx_guanqian_prop");
                                      match_effects::VibrateLight();
                                  }};
        reportGrantedProp("ads_board", "effect=" + effectName(kind));
        // The message carries its own copy of the data, so the listener may keep the callback
        // after this loop has moved on.
        MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_IN_ADS_PROP_CHESS_BOARD,
                                       std::any(data));
        handled = true;
    }
    return handled;
}

// ---- Advert grants ----

void BattlePropUseControl::BattleInProp_Reset() {
    _battleInAdsChessBoardPropList.clear();
    _battleInAdsItemBarPropList.clear();
    // Sent after the clearing, so listeners receive the empty map and can drop what they showed.
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_IN_ADS_PROP_ITEM_BAR,
                                   std::any(_battleInAdsItemBarPropList));
}

BattlePropUseControl::EffectList BattlePropUseControl::BattleInProp_PropId2PiecesEffectType(
    const std::vector<std::pair<std::string, std::int32_t>>& props) {
    EffectList kinds;
    // Merges equal kinds into one entry and keeps the order in which they first appeared. The sum
    // is made in 64 bits and capped at INT32_MAX, so very large grants cannot wrap to a negative
    // count.
    auto add = [&kinds](PiecesEffectType type, std::int32_t count) {
        auto found =
            std::find_if(kinds.begin(), kinds.end(), [type](const auto& e) { return e.first == type; });
        if (found == kinds.end())
            kinds.push_back({type, count});
        else
            found->second = static_cast<std::int32_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(found->second) + count, INT32_MAX));
    };
    for (const auto& [id, count] : props) {
        if (count <= 0) continue;
        // Advert gifts name the normal id only.
        const BoosterKind* kind = FindNormalBoosterKind(id);
        if (kind == nullptr || kind->use != BoosterUse::BeforeLevel) continue;
        switch (kind->op) {
            case BoosterOp::ColorBomb: add(PiecesEffectType::PiecesEffect_Color, count); break;
            case BoosterOp::BombAndLine:
                add(PiecesEffectType::PiecesEffect_Bomb, count);
                // One draw covers the whole count: 3 of this id give three bombs and three lines
                // of the same direction. Another id may draw the other direction, which then gets
                // an entry of its own.
                add(RandomLine(), count);
                break;
            case BoosterOp::Bomb: add(PiecesEffectType::PiecesEffect_Bomb, count); break;
            case BoosterOp::Line: add(RandomLine(), count); break;
            // As an advert gift this booster becomes fish pieces on the board, not the flight that
            // UsePropBeforeLevel starts.
            case BoosterOp::DoubleFish: add(PiecesEffectType::PiecesEffect_Fish, count); break;
            // Boosters that only add steps have no effect kind to grant.
            default: break;
        }
    }
    return kinds;
}

void BattlePropUseControl::BattleInProp_AddChessBoardProp(
    const std::vector<std::pair<std::string, std::int32_t>>& props) {
    // Replaces the earlier gifts instead of adding to them. It is filled before the engine is
    // asked, because OnReceiveMsg compares the placed pieces with this list. Without a loaded
    // level the gifts are stored but nothing is requested.
    _battleInAdsChessBoardPropList = BattleInProp_PropId2PiecesEffectType(props);
    GameDirector& director = GameDirector::getInstance();
    if (!director.isLevelLoaded()) return;
    for (const auto& [kind, count] : _battleInAdsChessBoardPropList)
        director.randomChangeToEffectPieces({{kind, count}}, {});
}

bool BattlePropUseControl::BattleInProp_IsChessBoardProp(PiecesEffectType type) const {
    return std::any_of(_battleInAdsChessBoardPropList.begin(), _battleInAdsChessBoardPropList.end(),
                       [type](const auto& e) { return e.first == type && e.second > 0; });
}

void BattlePropUseControl::BattleInProp_ConsumeChessBoardProp(PiecesEffectType type) {
    auto found = std::find_if(_battleInAdsChessBoardPropList.begin(), _battleInAdsChessBoardPropList.end(),
                              [type](const auto& e) { return e.first == type; });
    if (found == _battleInAdsChessBoardPropList.end()) return;
    // The last use removes the entry, so an empty list means that no gift is owed, which is what
    // OnReceiveMsg tests.
    if (found->second <= 1)
        _battleInAdsChessBoardPropList.erase(found);
    else
        --found->second;
}

void BattlePropUseControl::BattleInProp_AddIteamBarProp(const std::string& propId, std::int32_t count) {
    if (count <= 0) return;
    // A new id starts at 0, so 2 uses and then 3 more make 5. The sum is capped at INT32_MAX as in
    // the kinds list.
    std::int32_t& uses = _battleInAdsItemBarPropList[propId];
    uses =
        static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(uses) + count, INT32_MAX));
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_IN_ADS_PROP_ITEM_BAR,
                                   std::any(_battleInAdsItemBarPropList));
}

bool BattlePropUseControl::BattleInProp_IsItemBarProp(const std::string& propId) const {
    // Being present is enough: counts of zero or less are refused when added, and the entry is
    // erased with its last use.
    return _battleInAdsItemBarPropList.contains(propId);
}

// Sends no message itself; BattleInProp_PropUseSuccess tells the bar after calling it.
void BattlePropUseControl::BattleInProp_ConsumeItemBarProp(const std::string& propId) {
    auto found = _battleInAdsItemBarPropList.find(propId);
    if (found == _battleInAdsItemBarPropList.end()) return;
    if (found->second <= 1)
        _battleInAdsItemBarPropList.erase(found);
    else
        --found->second;
}

// Pays for one use out of the advert grants. True makes OnPropUseSuccess stop before the player's
// stock: with 2 granted, the first use leaves 1, the second removes the entry, and the third gives
// false and falls to the stock.
bool BattlePropUseControl::BattleInProp_PropUseSuccess(const std::string& propId) {
    LogUtil::Log("BattleInProp_PropUseSuccess!!!");
    if (!BattleInProp_IsItemBarProp(propId)) return false;
    BattleInProp_ConsumeItemBarProp(propId);
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_IN_ADS_PROP_ITEM_BAR,
                                   std::any(_battleInAdsItemBarPropList));
    return true;
}

}  // namespace m3

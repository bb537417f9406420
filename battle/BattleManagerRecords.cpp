// BattleManager: the level's analytics records and the per-battle counts that live events pay
// out after it (collection items, one-hour PK items, bonus-level silver), with their counters on
// the board and the win-streak plane.

#include "battle/BattleEventHooks.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattlePropUseControl.h"
#include "battle/BattleRecords.h"
#include "battle/views/BattleCounterItems.h"
#include "battle/views/PlaneSprite.h"

#include "data/ConfigUtil.h"
#include "data/ServerTimeManager.h"
#include "data/UserDataManager.h"
#include "resources/ResourceManager.h"

#include "core/app/AppPlatform.h"
#include "core/log/LogUtil.h"

#include "platform/base/Services.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/time/Time.h"

#include "engine/blocks/Pieces.h"
#include "engine/director/GameDirector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace m3 {
namespace {

// Saturates a 64-bit sum or product at the 32-bit limits. Callers widen before they add or
// multiply, so 2147483647 + 5 stays 2147483647 instead of overflowing.
std::int32_t clampToInt(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Falls back to 0 without a platform. Only differences between two readings are used, so the
// fallback gives an elapsed time of 0 when it applies to both.
double realTimeNow() {
    plat::Services* platform = AppPlatform::Current();
    return platform != nullptr ? platform->time().realtimeSinceStartup() : 0.0;
}

// Gives 0 when no level is loaded or the director reports a negative count, so leftover steps can
// never lower an end-of-battle reward.
std::int32_t remainSteps() {
    GameDirector& director = GameDirector::getInstance();
    return director.isLevelLoaded() ? std::max(0, director.getRemainStep()) : 0;
}

}  // namespace

// The PK count is cleared before the early return, so it starts from 0 in each case. The
// collection fields are reset only when the event can supply new values.
void BattleManager::resetActivityCounts() {
    _anHourPKCount = 0;
    const BattleEventHooks* hooks = Services().hooks;
    // Without the event's info the values of the last battle stay, as the event left them.
    if (hooks == nullptr || !hooks->HasCollectActivity()) return;
    _collectItemCount = 0;
    // Counting is armed again here; the first move-to-effect item of a battle switches it off.
    _collectIsAddScore = true;
    // The cycle is kept for the whole battle. CheckIsInCollection and GetCollectionProgress pass
    // this stored value back to the hooks rather than asking for the current one.
    _collectActivityCyling = hooks->CollectActivityCycle();
    CollectItemType = hooks->CollectActivityItemType();
}

// An unknown level id, like an ordinary level, gives a factor of 1. The factor is applied when a
// count is read, not when it is added: 12 PK items on a SuperHard level read as 60.
std::int32_t BattleManager::LevelTypeMultiplier() const {
    const ConfigLevel* row = ConfigUtil::ConfigLevelData().Find(CurrentLevelId);
    if (row == nullptr) return 1;
    if (row->HardLevel == static_cast<std::int32_t>(ELevelType::SuperHard)) return 5;
    if (row->HardLevel == static_cast<std::int32_t>(ELevelType::Difficult)) return 3;
    return 1;
}

// ---- Records ----

void BattleManager::DoLevelStartRecord() {
    if (BattleRecords* records = Services().records) {
        LevelStartRecord record;
        record.endless = BattleData.LevelType == ELevelType::EndlessMode;
        record.levelId = CurrentLevelId;
        // Without user data the energy fields keep the defaults of LevelStartRecord, and the
        // record is still sent.
        if (const UserDataManager* user = UserDataManager::instance()) {
            record.remainEnergy = user->GetEnergyCount();
            record.remainInfiniteTime = std::max<std::int64_t>(0, user->GetInfiniteEnergyCountdown());
        }
        records->RecordLevelStart(record);
    }
    // Taken outside the records check, so the start time is set even when nobody receives the
    // record. DoGameOverRecord measures the play time from it.
    _gameStarTime = realTimeNow();
}

// Keeps the result for the DoGameOverRecord overload that takes no star or score. Call it first,
// since that overload reports whatever was cached last.
void BattleManager::CacheGameOverData(std::int32_t star, std::int32_t score) {
    _gameOverStar = star;
    _gameOverScore = score;
    LogUtil::Log("CacheGameOverData,star = " + std::to_string(star) + ",score = " + std::to_string(score));
}

void BattleManager::DoGameOverRecord(std::int32_t endType, bool isFirstVictory) {
    DoGameOverRecord(endType, _gameOverStar, _gameOverScore, isFirstVictory);
}

void BattleManager::DoGameOverRecord(std::int32_t endType, std::int32_t star, std::int32_t score,
                                     bool isFirstVictory) {
    BattleRecords* records = Services().records;
    if (records == nullptr) return;
    GameDirector& director = GameDirector::getInstance();
    const bool loaded = director.isLevelLoaded();
    // A win without a star is reported in addition to the normal end record. The one-star
    // threshold goes along so that it can be compared with the score reached.
    if (endType == kEndWon && star < 1)
        records->RecordOneStarError(CurrentLevelId, loaded ? director.getOneStarScore() : 0, score);
    LevelEndRecord record;
    record.endType = endType;
    record.endless = BattleData.LevelType == ELevelType::EndlessMode;
    record.levelId = CurrentLevelId;
    record.star = star;
    // The lower bound guards against a negative duration. The upper one stays below the 32-bit
    // maximum of 2147483647, which keeps the cast from floating point defined.
    record.useTime = static_cast<std::int32_t>(std::clamp(realTimeNow() - _gameStarTime, 0.0, 2.0e9));
    record.useStep = ConsumeStep;
    record.score = score;
    record.remainStep = RemainStep;
    const BattlePropUseControl* props = BattlePropUseControl::getInstance();
    record.usedHelperCount = props != nullptr ? props->PropUseCount : 0;
    record.rebornTime = GoldRebornCount;
    if (loaded) {
        const auto& progress = director.getMissionProgress();
        std::size_t index = 0;
        // Targets are copied in the director's order until the record's slots run out. Further
        // targets are dropped, and unused slots keep their defaults.
        for (const auto& [kind, total] : director.getMissionTarget()) {
            if (index >= record.targets.size()) break;
            record.targets[index].total = total;
            // A kind with no progress entry counts as 0 complete.
            const std::int32_t* done = progress.tryGet(kind);
            record.targets[index].complete = done != nullptr ? *done : 0;
            ++index;
        }
    }
    // The account's creation time comes from the server in milliseconds.
    const std::int64_t createdMs = Services().hooks != nullptr ? Services().hooks->UserCreateTimeMs() : 0;
    // The field receives the age of the account in seconds, not a point in time. With now at
    // 1700000000 and a creation value of 1699999000000 ms, it is 1700000000 - 1699999000 = 1000.
    record.createTime = ServerTimeManager::NowSeconds() - createdMs / 1000;
    record.isFirstVictory = isFirstVictory;
    records->RecordLevelEnd(record);
}

// ---- Collection event ----

bool BattleManager::CheckIsInCollection() const {
    const BattleEventHooks* hooks = Services().hooks;
    return hooks != nullptr && hooks->IsCanAddCollectionCountInBattle(_collectActivityCyling);
}

// Reduces a piece to its type, effect and board point, so the other overload needs no live piece.
// A null piece is ignored.
void BattleManager::CheckCollectActivityItemAnimation(const Pieces* piece, std::int32_t score,
                                                      bool isStepToEffect) {
    if (piece == nullptr) return;
    const MatchVec2 at = GameDirector::getInstance().pointForColumnRow(piece->Column.get(), piece->Row.get());
    CheckCollectActivityItemAnimation(piece->PiecesType.get(), piece->EffectType(), {at.X(), at.Y(), 0.0f},
                                      score, isStepToEffect);
}

void BattleManager::CheckCollectActivityItemAnimation(PiecesType piecesType, PiecesEffectType effectType,
                                                      plat::Vec3 position, std::int32_t score,
                                                      bool isStepToEffect) {
    if (!CheckIsInCollection() || CollectItemType == kCollectNone) return;
    // Ordinary items must match the event's kind and arrive while counting is open. Move-to-effect
    // items skip these checks and are not counted here; GetCollectItemCount accounts for leftover
    // steps at game over.
    if (!isStepToEffect) {
        if (CollectItemType == kCollectFish && effectType != PiecesEffectType::PiecesEffect_Fish) return;
        if (CollectItemType == kCollectRedChess && piecesType != PiecesType::PiecesType_A) return;
        GameDirector& director = GameDirector::getInstance();
        // Returning here skips the spawn as well, so once counting has closed or all missions are
        // complete, an ordinary item neither counts nor flies.
        if (!_collectIsAddScore || (director.isLevelLoaded() && director.isAllMissionHadComplete())) return;
        // A negative score adds nothing to the count, although the flying item is still given the
        // score as passed.
        _collectItemCount = clampToInt(static_cast<std::int64_t>(_collectItemCount) + std::max(0, score));
    } else {
        _collectIsAddScore = false;  // the first move-to-effect item ends the counting; it still flies
    }
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    auto* item = pools != nullptr ? pools->SpawnComponent<BattleCollectItem>(
                                        toBattleObjectType(EBattleComponentType::BattleCollectItem), true)
                                  : nullptr;
    // The count is already updated at this point, so a failed spawn costs only the animation.
    if (item == nullptr) return;
    if (plat::Node* root = ElementRootObject.get()) item->node().setParent(root, false);
    item->InitData(BattleCollectData{CollectItemType, score, position});
}

// During play this is the count times the level factor; at game over leftover steps are added
// before multiplying. On a Difficult level with 10 items and 4 steps left, play shows 3 * 10 = 30,
// red chess ends at 3 * (10 + 20) = 90 and fish at 3 * (10 + 4) = 42. Endless mode uses a factor
// of 1.
std::int32_t BattleManager::GetCollectItemCount(bool isGameOver) const {
    const std::int64_t multiplier =
        BattleData.LevelType == ELevelType::EndlessMode ? 1 : LevelTypeMultiplier();
    const std::int64_t count = _collectItemCount;
    if (!isGameOver) return clampToInt(multiplier * count);
    const std::int64_t remain = remainSteps();
    if (CollectItemType == kCollectRedChess) return clampToInt(multiplier * (count + remain * 5));
    if (CollectItemType == kCollectFish) return clampToInt(multiplier * (count + remain));
    return 0;
}

std::optional<ActivityCollectionAwardConfigData> BattleManager::GetCollectionProgress() const {
    const BattleEventHooks* hooks = Services().hooks;
    if (hooks == nullptr) return std::nullopt;
    // Progress is judged on the in-battle count, without the bonus for leftover steps.
    return hooks->GetCollectionAwardClaimIsCompleteByAddCount(GetCollectItemCount(false),
                                                              _collectActivityCyling, CollectItemType);
}

// ---- Bonus-level silver ----

void BattleManager::SetBonusLevelSilverCount(std::int32_t count) {
    // On other level types the call does nothing, and the stored count stays as it was.
    if (BattleData.LevelType == ELevelType::Bonus) BonusLevelSilverCount = count;
}

// Accumulates where SetBonusLevelSilverCount replaces. Both act on bonus levels only.
void BattleManager::AddBonusLevelSilverCount(std::int32_t count) {
    if (BattleData.LevelType == ELevelType::Bonus)
        BonusLevelSilverCount = clampToInt(static_cast<std::int64_t>(BonusLevelSilverCount) + count);
}

// ---- One-hour PK ----

void BattleManager::AddAnHourPKItemCount(std::int32_t count) {
    // Stores the raw count; the level factor comes in later through GetAnHourPKItemCount, so
    // callers must not multiply first.
    _anHourPKCount = clampToInt(static_cast<std::int64_t>(_anHourPKCount) + count);
}

// Each leftover step is worth 5 items at game over, before the factor. On a SuperHard level with 8
// items and 3 steps left, play shows 5 * 8 = 40 and the end gives 5 * (8 + 15) = 115.
std::int32_t BattleManager::GetAnHourPKItemCount(bool isGameOver) const {
    const std::int64_t multiplier = LevelTypeMultiplier();
    if (!isGameOver) return clampToInt(multiplier * _anHourPKCount);
    const std::int64_t remain = remainSteps();
    LogUtil::Log("战斗结束一小时活动收集的奖励 _anHourPKCount " + std::to_string(_anHourPKCount) +
                 " --GameDirector.getInstance().getRemainStep() " + std::to_string(remain));
    return clampToInt(multiplier * (static_cast<std::int64_t>(_anHourPKCount) + remain * 5));
}

// Only flies the item. The count changes separately through AddAnHourPKItemCount, and no event
// check is made here, so that decision lies with the caller.
void BattleManager::CheckAnHourPKActivityItemAnimation(plat::Vec3 position) {
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    auto* item = pools != nullptr ? pools->SpawnComponent<BattleAnHourPKItem>(
                                        toBattleObjectType(EBattleComponentType::BattleAnHourPKItem), true)
                                  : nullptr;
    if (item == nullptr) return;
    if (plat::Node* root = ElementRootObject.get()) item->node().setParent(root, false);
    item->InitData(position);
}

// ---- Win-streak plane ----

PlaneSprite* BattleManager::Plane() const {
    // Null until PlayContinuousPlaneIntoAni has built the plane successfully.
    return _planeSprite.get();
}

// The plane is built on the first call and reused afterwards, while the prop list is handed over
// on each call.
void BattleManager::PlayContinuousPlaneIntoAni(const std::vector<std::string>& propList) {
    if (_planeSprite.get() == nullptr) {
        plat::Camera* camera = BattleCamera();
        ResourceManager* resources = ResourceManager::instance();
        plat::Node* made =
            resources != nullptr
                ? resources->LoadGameObject("PlaneSprite", camera != nullptr ? &camera->node() : nullptr, {},
                                            "Page_Battle")
                : nullptr;
        PlaneSprite* plane = made != nullptr ? made->getComponent<PlaneSprite>() : nullptr;
        if (plane == nullptr) {
            LogUtil::LogError("PlayContinuousPlaneIntoAni: the PlaneSprite template cannot be had");
            return;
        }
        // The view context is set before Init so that it is already in place when Init runs.
        plane->SetViewContext(viewContext_);
        plane->Init();
        // With a battle camera as parent, this position is relative to the camera, so the plane
        // moves along with it.
        made->transform().setLocalPosition({0.0f, 0.0f, 10.0f});
        if (auto* renderer = made->getComponent<plat::SpriteRenderer>())
            renderer->setSortingOrder(CurrentBattleUIData.SortingOrder + 1);
        // Stored only once setup is finished. A failed load leaves the reference empty, and the
        // next call tries again.
        _planeSprite = plat::Ref<PlaneSprite>(*plane);
    }
    _planeSprite->InitProps(propList);
}

// Does not create a plane: without an earlier successful PlayContinuousPlaneIntoAni the pieces are
// ignored.
void BattleManager::PlayContinuousPlaneOutAni(const std::vector<Pieces*>& piecesList) {
    if (PlaneSprite* plane = _planeSprite.get()) plane->InitPieces(piecesList);
}

}  // namespace m3

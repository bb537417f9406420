#include "battle/BattlePoolManager.h"

#include "battle/BattlePoolHelper.h"

#include "core/log/LogUtil.h"

#include "engine/director/GameDirector.h"

#include <algorithm>
#include <string>

namespace m3 {
namespace {

constexpr BattleObjectType kTileSprite = toBattleObjectType(EBattleComponentType::ChessBoardTileSprite);
constexpr BattleObjectType kMaskSprite = toBattleObjectType(EBattleComponentType::PieceMaskSprite);
constexpr BattleObjectType kMoveLineTips = toBattleObjectType(EBattleComponentType::MoveLineTips);
constexpr std::int32_t kTilesPerBoard = 243;
constexpr std::int32_t kMasksPerBoard = 81;
constexpr std::int32_t kMoveLineTipsCount = 30;

}  // namespace

bool BattlePreloadPlan::contains(BattleObjectType type) const {
    return std::any_of(entries.begin(), entries.end(),
                       [type](const BattlePrefabPreloadData& entry) { return entry.ObjectType == type; });
}

std::int32_t BattlePreloadPlan::totalCount() const {
    std::int64_t total = 0;
    for (const BattlePrefabPreloadData& entry : entries) total += entry.PreloadCount;
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

bool BattlePoolManager::AddPreloadCountInfo(BattlePreloadPlan& plan, BattleObjectType type,
                                            std::int32_t count) {
    const auto& rows = BattlePoolHelper::BattlePrefabs();
    const auto found = rows.find(type);
    if (found == rows.end()) {
        LogUtil::LogError("AddPreloadCountInfo error," + std::to_string(type) +
                          " is not exist in BattlePoolHelper.BattlePrefabs!");
        return false;
    }
    return AddPreloadCountInfo(plan, type, found->second, count);
}

bool BattlePoolManager::AddPreloadCountInfo(BattlePreloadPlan& plan, BattleObjectType type,
                                            const BattlePrefabEntity& row, std::int32_t count) {
    // 64 bits: an element count from a level file times the row's multiple must not wrap.
    const std::int64_t wanted =
        row.FixedPreloadCount >= 1 ? row.FixedPreloadCount : static_cast<std::int64_t>(count) * row.Multiple;
    if (plan.contains(type)) {
        LogUtil::LogError("AddPreloadCountInfo error," + std::to_string(type) +
                          " already exist in preload pool");
        return false;
    }
    if (wanted <= 0) {
        LogUtil::LogError("AddPreloadCountInfo error," + std::to_string(type) + " preload count is " +
                          std::to_string(wanted));
        return false;
    }
    const std::int32_t copies = static_cast<std::int32_t>(std::min<std::int64_t>(wanted, INT32_MAX));
    plan.entries.emplace_back(row.AssetName, type, copies, row.ComponentType, row.IsStatic);
    return true;
}

BattlePreloadPlan BattlePoolManager::GetPreloadDatas(const OrderedMap<MyElement, std::int32_t>& elementCounts,
                                                     std::int32_t chessBoardCount,
                                                     bool moveWithMultiDirection) {
    const std::int32_t boards = chessBoardCount < 2 ? 1 : chessBoardCount;
    BattlePreloadPlan plan;
    for (const auto& [type, row] : BattlePoolHelper::BattlePrefabs()) {
        if (!row.IsFixedPreload) continue;
        std::int32_t count = row.FixedPreloadCount;
        // The board's tiles and masks: one full set per board of the level.
        if (type == kTileSprite || type == kMaskSprite) {
            BattlePrefabEntity perBoard = row;
            perBoard.SetFixedPreloadCount((type == kTileSprite ? kTilesPerBoard : kMasksPerBoard) * boards);
            AddPreloadCountInfo(plan, type, perBoard, count);
            continue;
        }
        AddPreloadCountInfo(plan, type, row, count);
    }
    const auto& sources = BattlePoolHelper::ElementSources();
    for (const auto& [element, count] : elementCounts) {
        if (LogUtil::CanShowLog()) {
            LogUtil::Log("GetPreloadDatas,item = " + std::to_string(static_cast<std::int32_t>(element)) +
                         ",count = " + std::to_string(count));
        }
        if (count <= 0) continue;
        const auto found = sources.find(element);
        if (found == sources.end()) continue;
        for (BattleObjectType type : found->second) AddPreloadCountInfo(plan, type, count);
    }
    if (moveWithMultiDirection) AddPreloadCountInfo(plan, kMoveLineTips, kMoveLineTipsCount);
    return plan;
}

BattlePreloadPlan BattlePoolManager::GetPreloadDatas(
    const OrderedMap<MyElement, std::int32_t>& elementCounts) {
    GameDirector& director = GameDirector::getInstance();
    const auto boards = static_cast<std::int32_t>(director.getOverSizeChessboardFocusData().size());
    LogUtil::Log("GetPreloadDatas,chessBoardCount = " + std::to_string(boards) +
                 ",tileCount = " + std::to_string(director.getCurChessboardTileCount()));
    return GetPreloadDatas(elementCounts, boards, director.isMoveWithMultiDirection());
}

}  // namespace m3

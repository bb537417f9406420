/*
 * Compares the views registered in the battle manager with the objects on the engine's board and
 * writes each mismatch down as a line of text. The check walks the board first and gathers the ids
 * it has accounted for, then walks the registry and reports active views whose id was not
 * gathered, so the two passes can't change places. Offsets of views drawn off their cell, fault
 * lines and counters last from one check to the next. The two free functions read the same
 * registry but keep nothing themselves: one counts leftover views, the other compares cells with a
 * record the caller owns.
 */
#include "tools/m3battle/ViewCheck.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolHelper.h"
#include "battle/BattlePoolManager.h"
#include "battle/views/BattleElementControlBase.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/NeutralPieceView.h"
#include "battle/views/NormalPieceBase.h"
#include "battle/views/elements/ElementEgg.h"
#include "battle/views/elements/ElementPieceBase.h"

#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemBearBottomIce.h"

#include <cmath>
#include <limits>
#include <unordered_set>

namespace m3battle {
namespace {

using m3::ItemTypeEnum;

// Kinds whose view stands off its cell's point by a rule of the kind (a side of the cell, the
// middle of a 2x2 block, the hold of a bear): such a view keeps the offset it was first seen
// with, so it must move with its cell.
bool drawnOffItsCell(ItemTypeEnum kind) {
    // A kind listed here gets a weaker position test, since its first sighting sets the offset and
    // can't fail. A kind left to the default must stand on its cell point from the start.
    switch (kind) {
        case ItemTypeEnum::ItemType_BearBottomIce:
        case ItemTypeEnum::ItemType_Bowling:
        case ItemTypeEnum::ItemType_CollectionCreator:
        case ItemTypeEnum::ItemType_CollectionHole:
        case ItemTypeEnum::ItemType_Curtain:
        case ItemTypeEnum::ItemType_Drill:
        case ItemTypeEnum::ItemType_Fence:
        case ItemTypeEnum::ItemType_FruitDish:
        case ItemTypeEnum::ItemType_IceCrusher:
        case ItemTypeEnum::ItemType_JellyCake:
        case ItemTypeEnum::ItemType_Potion:
        case ItemTypeEnum::ItemType_SafeBox:
        case ItemTypeEnum::ItemType_Transmit: return true;
        default: return false;
    }
}

std::string cellOf(std::int32_t column, std::int32_t row) {
    return std::to_string(column) + "," + std::to_string(row);
}

}  // namespace

void ViewCheck::fault(std::int64_t frame, std::int32_t column, std::int32_t row, const std::string& what) {
    // The count goes up before the cap is tested, so it can pass the number of stored lines: 405
    // faults leave 400 lines and a count of 405.
    ++count_;
    if (faults_.size() < kMaxFaults)
        faults_.push_back("frame " + std::to_string(frame) + " cell " + cellOf(column, row) + ": " + what);
}

void ViewCheck::check(std::int64_t frame, const m3::BattleManager& manager, m3::GameDirector& director) {
    // Leaving before the counter goes up means checks() counts just the passes that had a loaded
    // level to look at.
    if (!director.isLevelLoaded()) return;
    ++checks_;
    const m3::plat::Node* root = manager.ElementRootObject.get();
    const m3::BattlePoolManager* pools = m3::BattlePoolManager::getInstance();
    const m3::MatchDataPool& pool = director.getMatchDataPool();
    const std::int32_t columns = pool.boardGlobals().TotalNumColumns;
    const std::int32_t rows = pool.boardGlobals().TotalNumRows;
    // GetPos gives a point in the element root's space, while the views below are read by their
    // world position, so the point goes through the root's transform. With no root the local point
    // is used as it is.
    auto cellPoint = [root](std::int32_t column, std::int32_t row) {
        const m3::plat::Vec3 local = m3::BattleHelper::GetPos(column, row, 0.0f);
        return root != nullptr ? root->transform().transformPoint(local) : local;
    };
    // Ids the engine still accounts for. The item loop uses them to test an element over several
    // cells once, and the registry pass to tell which views are left over.
    std::unordered_set<std::uint64_t> held;
    // The view of one engine object: registered, active, a real view, on its point, in its state.
    auto expectView = [&](const m3::BlockBase& block, std::int32_t column, std::int32_t row,
                          const std::string& name, bool offCell) -> m3::BattlePieceBase* {
        // The id is entered before any test, so an object that fails one is not reported a second
        // time by the registry pass. The first three faults return null, which makes the callers
        // skip their kind and level tests; a view that is merely off its point is still returned.
        held.insert(block.ObjUUID());
        m3::BattlePieceBase* view = manager.GetElementObject(block.ObjUUID());
        if (view == nullptr) {
            fault(frame, column, row, name + " has no view");
            return nullptr;
        }
        if (dynamic_cast<const m3::NeutralPieceView*>(view) != nullptr) {
            fault(frame, column, row, name + " is drawn by a stand-in");
            return nullptr;
        }
        if (!view->node().activeInHierarchy()) {
            fault(frame, column, row, name + " has an inactive view");
            return nullptr;
        }
        const m3::plat::Vec3 at = view->node().transform().position();
        const m3::plat::Vec3 point = cellPoint(column, row);
        Offset expected;
        if (offCell) {
            // try_emplace stores the offset on the first sighting of an id and leaves a stored one
            // alone. A view first seen 0.5 right of its point is expected there from then on: 0.5
            // passes, while 0.6 gives dx = 0.1 and is a fault.
            const auto [entry, first] =
                offsets_.try_emplace(block.ObjUUID(), Offset{at.x - point.x, at.y - point.y});
            expected = entry->second;
            (void)first;
        }
        const float dx = at.x - point.x - expected.x;
        const float dy = at.y - point.y - expected.y;
        // Each axis is held to the tolerance by itself, and depth is not compared.
        if (std::fabs(dx) > kTolerance || std::fabs(dy) > kTolerance) {
            char offBy[64];
            std::snprintf(offBy, sizeof offBy, " (%.2f,%.2f)", static_cast<double>(dx),
                          static_cast<double>(dy));
            fault(frame, column, row, name + "'s view stands off its point by" + offBy);
        }
        return view;
    };

    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            if (const m3::Pieces* piece = director.piecesAtColumnRow(column, row)) {
                const std::string name = "piece " +
                                         std::to_string(static_cast<int>(piece->PiecesType.get())) + "_" +
                                         std::to_string(static_cast<int>(piece->EffectType())) + " id " +
                                         std::to_string(piece->ObjUUID());
                // The view type is compared only when a view came back and the pool manager
                // exists, as the pools are what know which type the view was spawned as.
                if (const m3::BattlePieceBase* view = expectView(*piece, column, row, name, false);
                    view != nullptr && pools != nullptr) {
                    const m3::BattleObjectType shown = pools->SpawnedType(*view);
                    const m3::BattleObjectType kind = m3::BattleManager::PieceViewType(*piece);
                    // A kind of 0 gives nothing to compare with, so the shown type is then
                    // accepted as it is.
                    if (kind != 0 && shown != kind)
                        fault(frame, column, row,
                              name + " is shown as view type " + std::to_string(shown) + ", not " +
                                  std::to_string(kind));
                }
            }
            const m3::MatchItem* items = director.itemsAtColumnRow(column, row);
            if (items == nullptr) continue;
            for (const m3::ItemBase* item : items->getWholeItems()) {
                // This skip and the HasNoView one below leave the id out of held, so an active
                // view registered for such an item still comes up in the registry pass.
                if (item == nullptr || item->ItemType == ItemTypeEnum::ItemType_PiecesCreate) continue;
                // The cast yields null for a missing control and for one of another class; in both
                // cases the item is expected to have a view.
                const auto* control = dynamic_cast<const m3::BattleElementControlBase*>(
                    manager.GetElementControl(item->ItemType));
                if (control != nullptr && control->HasNoView(*item)) continue;
                // One element over several cells (a bear) is listed in each: it stands at its own.
                if (held.contains(item->ObjUUID())) continue;
                // A spent element the engine still keeps (a broken cup waiting for its group, a bear
                // already found and on its way to the target) may have left the board already.
                const auto* bear = dynamic_cast<const m3::ItemBearBottomIce*>(item);
                if (item->ItemLevel() < 1 || (bear != nullptr && bear->beFound)) {
                    // Entering the id excuses whatever view is left: it is neither tested here nor
                    // reported as standing for a gone object.
                    held.insert(item->ObjUUID());
                    continue;
                }
                const std::string name = "item " + std::to_string(static_cast<int>(item->ItemType)) +
                                         " level " + std::to_string(item->ItemLevel()) + " id " +
                                         std::to_string(item->ObjUUID());
                // The position is tested at the item's own Column and Row, not at the loop's cell.
                // The level and freeze faults below name the loop's cell instead, which is the
                // first one that lists the item.
                const m3::BattlePieceBase* view =
                    expectView(*item, item->Column, item->Row, name, drawnOffItsCell(item->ItemType));
                // The freeze is looked at only once the level agrees, so one item gives at most
                // one of these two faults. An empty text from FreezeFault means no fault.
                if (view != nullptr && view->GetRecordCurrentLevel() != item->ItemLevel())
                    fault(frame, column, row,
                          name + " is shown at level " + std::to_string(view->GetRecordCurrentLevel()));
                else if (view != nullptr)
                    if (const std::string freeze = m3::ElementEgg::FreezeFault(*item, *view); !freeze.empty())
                        fault(frame, column, row, name + " " + freeze);
            }
        }
    }

    // No view may stand for an object the engine let go.
    for (const std::uint64_t id : manager.ElementObjectIds()) {
        if (held.contains(id)) continue;
        const m3::BattlePieceBase* view = manager.GetElementObject(id);
        // A hidden view of a gone object is no fault here, though viewsOfGoneObjects does count
        // it.
        if (view == nullptr || !view->node().activeInHierarchy()) continue;
        const m3::plat::Vec3 at = view->node().transform().position();
        std::int32_t nearColumn = -1;
        std::int32_t nearRow = -1;
        // The fault needs a cell to name and the object has none any more, so the nearest cell
        // point is taken. Squared distances order the cells just as well as true ones, and the
        // strict comparison keeps the first cell on a tie. A board without cells leaves -1,-1.
        float best = std::numeric_limits<float>::max();
        for (std::int32_t column = 0; column < columns; ++column) {
            for (std::int32_t row = 0; row < rows; ++row) {
                const m3::plat::Vec3 point = cellPoint(column, row);
                const float d = (at.x - point.x) * (at.x - point.x) + (at.y - point.y) * (at.y - point.y);
                if (d < best) {
                    best = d;
                    nearColumn = column;
                    nearRow = row;
                }
            }
        }
        const std::string_view type =
            pools != nullptr ? m3::BattlePoolHelper::TypeName(pools->SpawnedType(*view)) : std::string_view();
        fault(frame, nearColumn, nearRow,
              "a view (" + std::string(type.empty() ? "stand-in" : type) + ") stands for id " +
                  std::to_string(id) + ", which the engine no longer holds");
    }
}

std::size_t viewsOfGoneObjects(const m3::BattleManager& manager, m3::GameDirector& director) {
    // With no level loaded there is no board to hold anything, so each registered view counts as
    // gone.
    if (!director.isLevelLoaded()) return manager.ElementObjectIds().size();
    const m3::MatchDataPool& pool = director.getMatchDataPool();
    std::unordered_set<std::uint64_t> onBoard;
    for (std::int32_t column = 0; column < pool.boardGlobals().TotalNumColumns; ++column) {
        for (std::int32_t row = 0; row < pool.boardGlobals().TotalNumRows; ++row) {
            if (const m3::Pieces* piece = director.piecesAtColumnRow(column, row))
                onBoard.insert(piece->ObjUUID());
            // Unlike check, this takes in each listed item whatever its kind or level, so spent
            // elements and piece creators count as still on the board.
            if (const m3::MatchItem* items = director.itemsAtColumnRow(column, row))
                for (const m3::ItemBase* item : items->getWholeItems())
                    if (item != nullptr) onBoard.insert(item->ObjUUID());
        }
    }
    std::size_t gone = 0;
    for (const std::uint64_t id : manager.ElementObjectIds()) gone += onBoard.contains(id) ? 0 : 1;
    return gone;
}

std::string changedViewCells(const m3::BattleManager& manager, m3::GameDirector& director,
                             std::map<std::uint64_t, std::pair<std::int32_t, std::int32_t>>& last) {
    if (!director.isLevelLoaded()) return {};
    const m3::plat::Node* root = manager.ElementRootObject.get();
    const m3::plat::Vec3 origin = m3::BattleHelper::GetPos(0, 0, 0.0f);
    // One step along both axes gives the cell size with its sign, which lets the division below
    // undo GetPos even where an axis runs backwards. This relies on x depending on the column and
    // y on the row, in even steps.
    const m3::plat::Vec3 step = m3::BattleHelper::GetPos(1, 1, 0.0f) - origin;
    // A step of nearly zero can't be divided by, so nothing is reported and the record stays as it
    // was.
    if (std::fabs(step.x) < 1e-6f || std::fabs(step.y) < 1e-6f) return {};
    std::string out;
    for (const std::uint64_t id : manager.ElementObjectIds()) {
        const m3::BattlePieceBase* view = manager.GetElementObject(id);
        if (view == nullptr) continue;
        m3::plat::Vec3 at = view->node().transform().position();
        if (root != nullptr) at = root->transform().inverseTransformPoint(at);
        // Adding 0.5 before the floor rounds to the nearest cell, below zero too: 2.6 steps give 3
        // and -0.7 gives -1. The result is not clamped, so a view off the board gets a cell
        // outside it.
        const auto column = static_cast<std::int32_t>(std::floor((at.x - origin.x) / step.x + 0.5f));
        const auto row = static_cast<std::int32_t>(std::floor((at.y - origin.y) / step.y + 0.5f));
        // A new id is listed at once, a known one only when its rounded cell differs. Ids that
        // leave the registry keep their entry, so one that returns to the same cell is not listed
        // again.
        const auto [entry, added] = last.try_emplace(id, column, row);
        if (!added && entry->second == std::pair{column, row}) continue;
        entry->second = {column, row};
        if (!out.empty()) out += ' ';
        out += std::to_string(id) + "=" + cellOf(column, row);
    }
    return out;
}

}  // namespace m3battle

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/core/BoardRevision.h"
#include "engine/items/ItemTransmit.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace m3 {

namespace {

// Lines only branch where a cell has several feeders; without transmitters the feeders form a
// forest over the board, so a level has at most one line per cell and its lines hold at most
// about a quarter of the cells squared (a long handle with a broom of leaves: 262,144 cells on
// a 32 by 32 board). Transmitters can make the lines double at every pair; past these limits
// the level is refused instead.
constexpr std::size_t kMaxMoveLines = static_cast<std::size_t>(kMaxBoardSide) * kMaxBoardSide;
constexpr std::size_t kMaxMoveLineWork = std::size_t{1} << 19;  // cells of all lines plus cells visited

CoordinateInt opposite(CoordinateInt d) {
    return CoordinateInt(-d.column, -d.row);
}

std::string moveLinesCellText(CoordinateInt cell) {
    return "(" + std::to_string(cell.column) + ", " + std::to_string(cell.row) + ")";
}

std::uint64_t cellKey(CoordinateInt cell) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.column)) << 32) |
           static_cast<std::uint32_t>(cell.row);
}

}  // namespace

Result<> MatchDataPool::setTotalMoveLine() {
    board_revision::bump();  // scans that remember the lines must walk them again
    ++moveLineVersion;
    totalFinalPosList.clear();
    totalMoveLineList.clear();
    clearStartEndTagInMatchTile();
    setTansmitTagOnTile();
    findFinalPosList(totalFinalPosList);

    std::vector<std::vector<CoordinateInt>> lines;
    MoveLineBudget budget{kMaxMoveLines, kMaxMoveLineWork};
    for (const CoordinateInt& finalPos : totalFinalPosList) {
        lines.clear();
        if (Result<> built = growMoveLines(finalPos.column, finalPos.row, lines, budget); !built) {
            totalFinalPosList.clear();
            totalMoveLineList.clear();
            return built;
        }
        for (std::vector<CoordinateInt>& line : lines) {
            const auto index = static_cast<std::int32_t>(totalMoveLineList.size());
            for (const CoordinateInt& cell : line) {
                if (MatchTile* tile = getTileAtColumnRow(cell.column, cell.row)) {
                    tile->setBelongLineIndex(index);
                }
            }
            if (!line.empty()) {
                if (MatchTile* end = getTileAtColumnRow(line.front().column, line.front().row)) {
                    end->IsEndPosInLine = true;
                }
                if (MatchTile* start = getTileAtColumnRow(line.back().column, line.back().row)) {
                    start->IsStartPosInLine = true;
                }
            }
            totalMoveLineList.push_back(std::move(line));
        }
    }
    return {};
}

void MatchDataPool::clearStartEndTagInMatchTile() {
    ++tileRevision_;
    const BoardGlobals& g = *globals_;
    for (std::int32_t c = g.S_StartColumn; c <= g.S_EndColumn; ++c) {
        for (std::int32_t r = g.S_StartRow; r <= g.S_EndRow; ++r) {
            if (MatchTile* tile = getTileAtColumnRow(c, r)) {
                tile->IsStartPosInLine = false;
                tile->IsEndPosInLine = false;
                tile->ExistTransmitOut = false;
                tile->ExistTransmitIn = false;
            }
        }
    }
}

void MatchDataPool::setTansmitTagOnTile() {
    ++tileRevision_;
    const auto* exits = getElementList(MyElement::Ele_Transmit_Out);
    if (exits == nullptr) {
        return;
    }
    for (const auto& ref : *exits) {
        const BlockBase* block = ref.get();
        if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
            static_cast<const ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_Transmit) {
            continue;
        }
        const auto* exit = static_cast<const ItemTransmit*>(block);
        MatchTile* exitTile = getTileAtColumnRow(exit->Column, exit->Row);
        MatchTile* entranceTile = getTileAtColumnRow(exit->PartnerColumn, exit->PartnerRow);
        // An end off the board or on a hole would lead pieces nowhere: the pair is not marked
        // (validateLevel rejects such a level).
        if (exitTile == nullptr || entranceTile == nullptr) {
            continue;
        }
        exitTile->ExistTransmitOut = true;
        exitTile->PartnerTransmitInPos = CoordinateInt(exit->PartnerColumn, exit->PartnerRow);
        entranceTile->ExistTransmitIn = true;
        entranceTile->PartnerTransmitOutPos = CoordinateInt(exit->Column, exit->Row);
    }
}

void MatchDataPool::findFinalPosList(std::vector<CoordinateInt>& list) const {
    const BoardGlobals& g = *globals_;
    for (std::int32_t c = g.S_StartColumn; c <= g.S_EndColumn; ++c) {
        for (std::int32_t r = g.S_StartRow; r <= g.S_EndRow; ++r) {
            bool isFinal = false;
            const MatchItem* stack = getItemsAtColumnRow(c, r);
            if (stack != nullptr && stack->isHaveFixedItem(MyElement::Ele_RoadFinal)) {
                isFinal = true;
            } else if (const MatchTile* tile = getTileAtColumnRow(c, r);
                       tile != nullptr && !tile->ExistTransmitIn) {
                const CoordinateInt next(c + tile->TileDirection.column, r + tile->TileDirection.row);
                const MatchTile* nextTile = getTileAtColumnRow(next.column, next.row);
                // The end of the way: off the board, onto a hole, or facing a tile that faces back.
                isFinal = nextTile == nullptr || nextTile->TileDirection == opposite(tile->TileDirection);
            }
            if (isFinal && !isContainCoordinate(list, c, r)) {
                list.emplace_back(c, r);
            }
        }
    }
}

void MatchDataPool::findSourceColumnRow(std::int32_t fixedColumn, std::int32_t fixedRow,
                                        std::vector<CoordinateInt>& list) const {
    if (!isValidColumnRow(fixedColumn, fixedRow) || !_tiles.contains(fixedColumn, fixedRow)) {
        workOutSources(fixedColumn, fixedRow, list);
        return;
    }
    const SourceCacheKey key{moveLineVersion,       tileRevision_,    roadFinalRevision_,
                             scanBounds(*globals_), _tiles.columns(), _tiles.rows()};
    if (sourceCacheKey_ != key) {
        sourceCacheKey_ = key;
        sourceCache_.assign(
            static_cast<std::size_t>(_tiles.columns()) * static_cast<std::size_t>(_tiles.rows()),
            CellSources{});
    }
    CellSources& known = sourceCache_[_tiles.indexOf(fixedColumn, fixedRow)];
    if (!known.known) {
        workOutSources(fixedColumn, fixedRow, list);
        if (list.size() > kMaxSources) {
            return;  // cannot happen (one entrance and four sides); answered uncached
        }
        known.known = true;
        known.count = static_cast<std::uint8_t>(list.size());
        std::copy(list.begin(), list.end(), known.cells.begin());
        return;
    }
    list.assign(known.cells.begin(), known.cells.begin() + known.count);
}

void MatchDataPool::workOutSources(std::int32_t fixedColumn, std::int32_t fixedRow,
                                   std::vector<CoordinateInt>& list) const {
    list.clear();
    const MatchTile* tile = getTileAtColumnRow(fixedColumn, fixedRow);
    if (tile != nullptr && tile->ExistTransmitOut) {
        list.push_back(tile->PartnerTransmitInPos);
    }
    for (const CoordinateInt& d : MatchDefine::FourCoorDirectionList) {
        const CoordinateInt n(fixedColumn + d.column, fixedRow + d.row);
        const MatchItem* stack = getItemsAtColumnRow(n.column, n.row);
        const MatchTile* nTile = getTileAtColumnRow(n.column, n.row);
        if (stack == nullptr || stack->isHaveFixedItem(MyElement::Ele_RoadFinal) || nTile == nullptr) {
            continue;
        }
        // N points into this cell, and this cell does not point back into N.
        if (nTile->TileDirection == opposite(d) && (tile == nullptr || !(tile->TileDirection == d))) {
            list.push_back(n);
        }
    }
}

Result<> MatchDataPool::findMoveLine(std::int32_t fixedColumn, std::int32_t fixedRow,
                                     std::vector<std::vector<CoordinateInt>>& lines) const {
    MoveLineBudget budget{kMaxMoveLines, kMaxMoveLineWork};
    return growMoveLines(fixedColumn, fixedRow, lines, budget);
}

Result<> MatchDataPool::growMoveLines(std::int32_t fixedColumn, std::int32_t fixedRow,
                                      std::vector<std::vector<CoordinateInt>>& lines,
                                      MoveLineBudget& budget) const {
    const CoordinateInt root(fixedColumn, fixedRow);
    if (lines.empty()) {
        lines.push_back({root});
    }
    // The lines by their last cell, so a visit touches only the lines it extends. Within a
    // bucket the order does not matter: every line there gets the same cell, and the prefix a
    // branch copies is the one made last (the largest index).
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> endingAt;
    std::size_t work = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        work += lines[i].size();
        if (!lines[i].empty()) {
            endingAt[cellKey(lines[i].back())].push_back(i);
        }
    }
    const auto overBudget = [&]() -> Result<> {
        return makeError("move lines from " + moveLinesCellText(root) + " branch beyond " +
                         std::to_string(kMaxMoveLines) + " lines or " + std::to_string(kMaxMoveLineWork) +
                         " cells: too many transmitters feed one way");
    };
    const auto spend = [&](std::size_t cells) {
        if (cells > budget.cells - std::min(budget.cells, work)) {
            return false;
        }
        work += cells;
        return true;
    };
    if (work > budget.cells || lines.size() > budget.lines) {
        return overBudget();
    }

    // Depth first, as the recursive form: a cell's lines are extended when it is visited, then
    // its feeders are visited in order. The walk keeps the path from the root, so a feeder that
    // is already on the path (a cycle of directions and transmitters) ends it with an error.
    // A cell reached by several ways is visited once per way; the work count bounds that too.
    struct Visit {
        CoordinateInt cell;
        std::size_t depth;
    };
    std::vector<Visit> pending{{root, 0}};
    std::vector<CoordinateInt> path;
    BoardGrid<char> onPath;
    onPath.assign(globals_->TotalNumColumns, globals_->TotalNumRows);
    std::vector<CoordinateInt> sources;
    std::vector<std::size_t> extended;
    std::vector<CoordinateInt> prefix;  // the last line ending here, before its extension

    while (!pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        while (path.size() > visit.depth) {
            if (char* mark = onPath.at(path.back().column, path.back().row)) {
                *mark = 0;
            }
            path.pop_back();
        }
        char* mark = onPath.at(visit.cell.column, visit.cell.row);
        if (mark != nullptr && *mark != 0) {
            return makeError("move lines: the cell " + moveLinesCellText(visit.cell) +
                             " feeds itself through a cycle of directions or transmitters");
        }
        if (mark != nullptr) {
            *mark = 1;
        }
        path.push_back(visit.cell);
        if (!spend(1)) {
            return overBudget();
        }

        findSourceColumnRow(visit.cell.column, visit.cell.row, sources);
        if (sources.empty()) {
            continue;
        }
        extended.clear();
        if (auto found = endingAt.find(cellKey(visit.cell)); found != endingAt.end()) {
            extended.swap(found->second);
            endingAt.erase(found);
        }
        prefix.clear();
        if (sources.size() >= 2 && !extended.empty()) {
            prefix = lines[*std::max_element(extended.begin(), extended.end())];
        }
        if (!spend(extended.size())) {
            return overBudget();
        }
        std::vector<std::size_t>& first = endingAt[cellKey(sources[0])];
        for (const std::size_t index : extended) {
            lines[index].push_back(sources[0]);
            first.push_back(index);
        }
        for (std::size_t i = 1; i < sources.size(); ++i) {
            if (lines.size() >= budget.lines || !spend(prefix.size() + 1)) {
                return overBudget();
            }
            std::vector<CoordinateInt> branch;
            branch.reserve(prefix.size() + 1);
            branch = prefix;
            branch.push_back(sources[i]);
            endingAt[cellKey(sources[i])].push_back(lines.size());
            lines.push_back(std::move(branch));
        }
        for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
            pending.push_back({*it, visit.depth + 1});
        }
    }
    budget.cells -= std::min(budget.cells, work);
    budget.lines -= std::min(budget.lines, lines.size());
    return {};
}

void MatchDataPool::findSourceMoveLine(std::int32_t fixedColumn, std::int32_t fixedRow,
                                       std::vector<std::vector<CoordinateInt>>& list) const {
    const CoordinateInt fixed(fixedColumn, fixedRow);
    for (const std::vector<CoordinateInt>& line : totalMoveLineList) {
        auto it = std::find(line.begin(), line.end(), fixed);
        if (it == line.end()) {
            continue;
        }
        std::vector<CoordinateInt> upstream;
        for (; it != line.end(); ++it) {
            if (!isMatchZoneColumnRow(it->column, it->row, true)) {
                break;
            }
            upstream.push_back(*it);
        }
        list.push_back(std::move(upstream));
    }
}

bool MatchDataPool::findTargetColumnRow(std::int32_t fixedColumn, std::int32_t fixedRow,
                                        std::int32_t& targetColumn, std::int32_t& targetRow) const {
    const MatchTile* tile = getTileAtColumnRow(fixedColumn, fixedRow);
    if (tile == nullptr || tile->IsEndPosInLine) {
        return false;
    }
    const CoordinateInt next(fixedColumn + tile->TileDirection.column, fixedRow + tile->TileDirection.row);
    if (isExistTileAtColumnRow(next.column, next.row)) {
        targetColumn = next.column;
        targetRow = next.row;
        return true;
    }
    if (tile->ExistTransmitIn) {
        targetColumn = tile->PartnerTransmitOutPos.column;
        targetRow = tile->PartnerTransmitOutPos.row;
        return true;
    }
    return false;
}

}  // namespace m3

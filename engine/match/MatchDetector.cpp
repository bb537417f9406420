#include "engine/match/MatchDetector.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/ChessBoardStateEnum.h"
#include "engine/board/MatchChain.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/BoardGlobals.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <iterator>
#include <optional>
#include <type_traits>

namespace m3 {

namespace {

using CT = ChainType;
using PE = PiecesEffectType;

bool isLineChain(const MatchChain& chain) {
    return chain.ChainType == CT::ChainType_Horizontal || chain.ChainType == CT::ChainType_Vertical;
}

// Score cell order: higher row first, then smaller column.
bool scoreCellBefore(MatchChain& a, MatchChain& b) {
    const CoordinateInt pa = a.getShowScorePos();
    const CoordinateInt pb = b.getShowScorePos();
    if (pa.row != pb.row) {
        return pa.row > pb.row;
    }
    return pa.column < pb.column;
}

}  // namespace

MatchDetector::MatchDetector(MatchDataPool& level_, MatchDetectHost& host_) : level(level_), host(host_) {}

MatchDetector::~MatchDetector() = default;

void MatchDetector::initData() {
    returnChainsToPool();
    combieFirstPiecesRecord.clear();
    combieFirstKept_ = false;
    chainCheckIdle_ = false;
    shapeMemoKey_.reset();
    waitingMemoKey_.reset();
    zoneRead_.valid = false;
    // The working lists reach their size in the level's first turns: sized now, play does not
    // allocate for them.
    constexpr std::size_t kChains = 32;
    constexpr std::size_t kChainPieces = 16;
    while (chainPool_.size() < kChains) {
        auto& chain = chainPool_.emplace_back(std::make_unique<MatchChain>());
        chain->getPiecesList().reserve(kChainPieces);
        chain->getSamePiecesCombineOther().reserve(kChainPieces);
        chain->getPiecesPosList().reserve(kChainPieces);
    }
    for (std::vector<MatchChain*>* list :
         {&enableMatchChainList, &threeMatchChainList, &createEffectMatchChainList, &horizontalList_,
          &verticalList_, &squareList_}) {
        list->reserve(kChains);
    }
    combieFirstPiecesRecord.reserve(kChainPieces);
    chainPosList_.reserve(kChainPieces * 4);
    createRoundMatchList_.reserve(kChainPieces * 4);
    matchItemList_.reserve(kChainPieces * 4);
}

std::optional<MatchDetector::ShapeMemoKey> MatchDetector::shapeMemoKey() const {
    const auto* curtains = level.getElementList(MyElement::Ele_Curtain);
    if (curtains != nullptr && !curtains->empty()) {
        return std::nullopt;
    }
    const BoardGlobals& g = level.boardGlobals();
    const MatchConfig& config = level.config();
    return ShapeMemoKey{level.boardStamp(), scanBounds(g), config.Cof_MatchSquare,
                        config.Cof_NormalMatchWaitDrop, level.elementsRecorded()};
}

bool MatchDetector::memoStands(const std::optional<ShapeMemoKey>& memo) const {
    const EngineContext& context = level.context();
    if (!memo || !(memo->stamp == context.boardStamp()) ||
        memo->elementsRecorded != level.elementsRecorded()) {
        return false;
    }
    const MatchConfig& config = context.config();
    const bool stands = boundsAre(memo->bounds, level.boardGlobals()) &&
                        memo->matchSquare == config.Cof_MatchSquare &&
                        memo->waitDrop == config.Cof_NormalMatchWaitDrop;
    assert(stands == (shapeMemoKey() == memo));
    return stands;
}

MatchChain& MatchDetector::acquireChain() {
    if (chainPoolUsed_ == chainPool_.size()) {
        chainPool_.push_back(std::make_unique<MatchChain>());
    }
    chainCheckIdle_ = false;
    MatchChain& chain = *chainPool_[chainPoolUsed_++];
    chain.reset();
    return chain;
}

// ---- Matchability ----

bool MatchDetector::piecesCouldMatchByNormal(const Pieces* pieces, bool ignoreMove) const {
    if (pieces == nullptr || pieces->MatchState != MatchState::MatchState_None ||
        pieces->MatchRecoverState != MatchRecoverState::MatchRecover_None || pieces->BeInCombining ||
        pieces->BeInSwapping || !pieces->NormalMatchEnable || !pieces->isCouldNormalMatchType()) {
        return false;
    }
    if (!ignoreMove && pieces->DropState == DropState::DropState_Dropping) {
        return false;
    }
    // The piece's own stored cell selects the items and the curtain test.
    const MatchItem* items = level.getItemsAtColumnRow(pieces->Column, pieces->Row);
    if (items == nullptr) {
        return false;  // not on the board
    }
    return !items->isHaveForbidPiecesNormalMatch(true) &&
           level.isMatchValidAtColumnRow(pieces->Column, pieces->Row);
}

bool MatchDetector::isCouldIntoChain(std::int32_t column, std::int32_t row, PiecesType piecesType) const {
    if (!level.isMatchZoneColumnRow(column, row, true) || !level.isMatchValidAtColumnRow(column, row)) {
        return false;
    }
    const Pieces* pieces = level.getPiecesWithPos(column, row);
    return piecesCouldMatchByNormal(pieces, false) && pieces->PiecesType == piecesType;
}

// ---- Raw shapes ----

// ---- Zone snapshot ----

namespace {

constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

// The key of a piece type: the types a normal match can take (isCouldNormalMatchType) get
// 1..7, everything else 0. Keys stay below 8, so the byte sums below never carry.
constexpr std::array<std::uint8_t, 16> kMatchKeys = {0, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 7, 0, 0, 0};
static_assert(static_cast<int>(PiecesType::PiecesType_F) == 6 &&
              static_cast<int>(PiecesType::PiecesType_Balloon) == 12);
std::uint8_t matchKeyOf(PiecesType type) {
    const auto value = static_cast<std::uint32_t>(type);
    return value < kMatchKeys.size() ? kMatchKeys[value] : 0;
}

std::uint64_t loadBytes(const void* base, std::size_t offset) {
    std::uint64_t word = 0;
    std::memcpy(&word, static_cast<const unsigned char*>(base) + offset, sizeof word);
    return word;
}

// 0x80 in each byte where the two words' keys are equal.
std::uint64_t equalKeys(std::uint64_t a, std::uint64_t b) {
    return ~((a ^ b) + kLow7) & kHigh;
}

// The byte of the first flag in a word of 0x80 byte flags (bytes in memory order), and the
// word without it.
std::size_t firstFlaggedByte(std::uint64_t flags) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(flags)) / 8;
    }
}
std::uint64_t withoutFirstFlag(std::uint64_t flags) {
    if constexpr (std::endian::native == std::endian::little) {
        return flags & (flags - 1);
    } else {
        return flags & ~(std::uint64_t{1} << (63 - std::countl_zero(flags)));
    }
}

constexpr std::uint8_t kFoundVertical = 1;
constexpr std::uint8_t kFoundHorizontal = 2;
constexpr std::uint8_t kFoundSquare = 4;

}  // namespace

// The same bounds (so the same zone), no grid cell written, no block freed and no type given
// but to new pieces since the last read: every cell holds what was read.
[[gnu::always_inline]] inline bool MatchDetector::zoneReadHolds(BoardStamp now, std::uint64_t pieceTypes,
                                                                std::uint64_t newPieceTypes) const {
    const BoardGrid<PiecesRef, true>& grid = level._chessBoard;  // const: reading moves no revision
    return zoneRead_.valid && boundsAre(zoneRead_.bounds, level.boardGlobals()) &&
           zoneRead_.stamp.stray == now.stray && grid.lastWrittenAt() <= zoneRead_.stamp.context &&
           grid.wholeWrittenAt() <= zoneRead_.stamp.context &&
           zoneRead_.released == level.releasedObjectCount() && zoneRead_.gridColumns == grid.columns() &&
           zoneRead_.gridRows == grid.rows() && zoneRead_.gridCells == &grid.atIndex(0) &&
           pieceTypes - zoneRead_.pieceTypes == newPieceTypes - zoneRead_.newPieceTypes;
}

inline std::uint8_t MatchDetector::takeZoneSnapshot() const {
    return takeZoneSnapshot(!level.isElementListEmpty(MyElement::Ele_Curtain), level.boardStamp());
}

inline std::uint8_t MatchDetector::takeZoneSnapshot(bool curtains, BoardStamp now) const {
    assert(curtains == !level.isElementListEmpty(MyElement::Ele_Curtain) && now == level.boardStamp());
    const BoardGlobals& g = level.boardGlobals();
    // The matchability worked out for the last read is stale from here on.
    if (++zoneMatchableRead_ == kMatchableReadWrap) {
        std::fill(zoneMatchable_.begin(), zoneMatchable_.end(), 0U);
        zoneMatchableRead_ = 1;
    }
    zoneIgnoreMove_ = level.config().Cof_NormalMatchWaitDrop;
    zoneCurtains_ = curtains;
    // Nothing written since the last read (a zone move drops the read).
    if (zoneRead_.valid && zoneRead_.stamp == now && g.MZ_StartColumn == zoneStartColumn_ &&
        g.MZ_StartRow == zoneStartRow_ && g.MZ_EndColumn - g.MZ_StartColumn + 1 == zoneColumns_ &&
        g.MZ_EndRow - g.MZ_StartRow + 1 == zoneRows_) {
        return zoneFound_;
    }
    const std::uint64_t pieceTypes = level.context().pieceTypeStamp().context;
    // Types given to new pieces before they were filed touch no piece read last time.
    const std::uint64_t newPieceTypes = level.newPieceTypeWrites();
    if (zoneReadHolds(now, pieceTypes, newPieceTypes)) {
        zoneRead_.stamp = now;
        zoneRead_.pieceTypes = pieceTypes;
        zoneRead_.newPieceTypes = newPieceTypes;
        assert(zoneSnapshotIsBoard());
        return zoneFound_;
    }
    return readZoneSnapshot(now, pieceTypes, newPieceTypes);
}

std::uint8_t MatchDetector::readZoneSnapshot(BoardStamp now, std::uint64_t pieceTypes,
                                             std::uint64_t newPieceTypes) const {
    const BoardGlobals& g = level.boardGlobals();
    const BoardGrid<PiecesRef, true>& grid = level._chessBoard;
    const std::int32_t columns = std::max(0, g.MZ_EndColumn - g.MZ_StartColumn + 1);
    const std::int32_t rows = std::max(0, g.MZ_EndRow - g.MZ_StartRow + 1);
    const auto cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    const auto step = static_cast<std::size_t>(rows);
    const std::size_t words = (cells + 7) / 8;
    if (columns != zoneColumns_ || rows != zoneRows_ || g.MZ_StartColumn != zoneStartColumn_ ||
        g.MZ_StartRow != zoneStartRow_ || zonePieces_.size() != cells) {
        // New zone: the padding beyond the cells reads as zero keys and no flags.
        zoneStartColumn_ = g.MZ_StartColumn;
        zoneStartRow_ = g.MZ_StartRow;
        zoneColumns_ = columns;
        zoneRows_ = rows;
        zoneCells_ = cells;
        zonePieces_.assign(cells, nullptr);
        zoneTypes_.assign(cells, kNoPieces);
        zoneTypeFields_.assign(cells, &kEmptyCellType);
        zoneMatchable_.assign(cells, 0U);
        zoneKeys_.assign(words * 8 + step + 8, 0);
        const std::size_t flagWords = words + step / 8 + 2;
        for (std::vector<std::uint64_t>* flags :
             {&zoneSameDown_, &zoneSameRight_, &zoneVertical_, &zoneHorizontal_, &zoneSquare_}) {
            flags->assign(flagWords, 0);
        }
        std::vector<std::uint8_t> aboveLast(words * 8, 0);
        for (std::size_t i = 0; i < cells; ++i) {
            aboveLast[i] = i % step != step - 1 ? 0x80 : 0;
        }
        zoneRowMask_.assign(words, 0);
        for (std::size_t w = 0; w < words; ++w) {
            zoneRowMask_[w] = loadBytes(aboveLast.data(), w * 8);
        }
        for (ZoneWindows* windows : {&verticalWindows_, &horizontalWindows_, &squareWindows_}) {
            windows->positions.clear();
            windows->positions.reserve(cells);
        }
        ++zoneFlagsRead_;
        zoneRead_.valid = false;
        zoneFound_ = 0;
    }

    Pieces** pieces = zonePieces_.data();
    const TypeField** fields = zoneTypeFields_.data();
    const std::int32_t* types = zoneTypes_.data();
    KeyChanges changes;
    const ScanBounds bounds = scanBounds(g);
    // The zone lay on the board at the last read: it still does with the same bounds and grid.
    const bool onBoardAsRead = zoneRead_.valid && zoneRead_.gridColumns == grid.columns() &&
                               zoneRead_.gridRows == grid.rows() && sameScanBounds(zoneRead_.bounds, bounds);
    if (cells != 0 && (onBoardAsRead || (level.isValidColumnRow(g.MZ_StartColumn, g.MZ_StartRow) &&
                                         level.isValidColumnRow(g.MZ_EndColumn, g.MZ_EndRow) &&
                                         grid.contains(g.MZ_StartColumn, g.MZ_StartRow) &&
                                         grid.contains(g.MZ_EndColumn, g.MZ_EndRow)))) {
        // The zone lies on the board: each of its columns is a run of the grid's cells.
        const PiecesRef* first = &grid.atIndex(0);
        const bool keep = zoneRead_.valid && zoneRead_.stamp.stray == now.stray &&
                          zoneRead_.gridCells == first && zoneRead_.gridColumns == grid.columns() &&
                          zoneRead_.gridRows == grid.rows() &&
                          (zoneRead_.released == level.releasedObjectCount() ||
                           grid.cellLogCovers(zoneRead_.stamp.context)) &&
                          grid.wholeWrittenAt() <= zoneRead_.stamp.context;
        const bool columnsWritten = !keep || grid.lastWrittenAt() > zoneRead_.stamp.context;
        const bool typesKept =
            keep && pieceTypes - zoneRead_.pieceTypes == newPieceTypes - zoneRead_.newPieceTypes;
        if (columnsWritten && typesKept && grid.cellLogCovers(zoneRead_.stamp.context)) {
            // Only the cells written since: the others hold the pieces read, with their types.
            const std::uint64_t readAt = zoneRead_.stamp.context;
            const auto gridRows = static_cast<std::size_t>(grid.rows());
            const auto zoneColumn0 = static_cast<std::size_t>(g.MZ_StartColumn);
            const auto zoneRow0 = static_cast<std::size_t>(g.MZ_StartRow);
            const auto zoneColumns = static_cast<std::size_t>(columns);
            grid.forEachCellWrittenSince(readAt, [&](std::size_t position) {
                // Unsigned: a cell left of or above the zone wraps past its end.
                const std::size_t c = position / gridRows - zoneColumn0;
                const std::size_t r = position % gridRows - zoneRow0;
                if (c >= zoneColumns || r >= step) {
                    return;
                }
                const std::size_t i = c * step + r;
                if (Pieces* p = grid.atIndex(position).get(); p != pieces[i]) {
                    pieces[i] = p;
                    fields[i] = p != nullptr ? &p->PiecesType : &kEmptyCellType;
                    retypeZoneCell(i, changes);
                }
            });
        } else if (columnsWritten || !typesKept) {
            const PiecesRef* columns0 = first + grid.indexOf(g.MZ_StartColumn, g.MZ_StartRow);
            const auto gridRows = static_cast<std::size_t>(grid.rows());
            const std::uint64_t readAt = zoneRead_.stamp.context;
            const auto columnReread = [&](std::int32_t c) {
                return columnsWritten && (!keep || grid.columnWrittenAt(g.MZ_StartColumn + c) > readAt);
            };
            // The columns to read again, found first in a pass of their marks alone (a zone of up
            // to 64 columns); with the types kept only those are visited.
            constexpr std::int32_t kMaskColumns = 64;
            const bool masked = columns <= kMaskColumns;
            std::uint64_t rereadMask = 0;
            if (masked && !keep) {
                rereadMask = ~std::uint64_t{0} >> (kMaskColumns - columns);  // all, as read anew
            } else if (masked && columnsWritten) {
                for (std::int32_t c = 0; c < columns; ++c) {
                    rereadMask |=
                        static_cast<std::uint64_t>(grid.columnWrittenAt(g.MZ_StartColumn + c) > readAt) << c;
                }
            }
            const bool onlyMasked = masked && typesKept;
            std::uint64_t visit = rereadMask;
            for (std::int32_t c = 0; onlyMasked ? visit != 0 : c < columns; ++c) {
                if (onlyMasked) {
                    c = std::countr_zero(visit);
                    visit &= visit - 1;
                }
                const std::size_t i = static_cast<std::size_t>(c) * step;
                const PiecesRef* column = columns0 + static_cast<std::size_t>(c) * gridRows;
                const bool reread = masked ? ((rereadMask >> c) & 1) != 0 : columnReread(c);
                if (reread) {
                    // A cell whose piece is the one read last time has its type as read, unless
                    // some type changed since: then one pass tests both.
                    Pieces** cells = pieces + i;
                    const auto refile = [&](std::size_t r, Pieces* p) {
                        cells[r] = p;
                        fields[i + r] = p != nullptr ? &p->PiecesType : &kEmptyCellType;
                        retypeZoneCell(i + r, changes);
                    };
                    if (typesKept) {
                        for (std::size_t r = 0; r < step; ++r) {
                            if (Pieces* p = column[r].get(); p != cells[r]) {
                                refile(r, p);
                            }
                        }
                        continue;
                    }
                    for (std::size_t r = 0; r < step; ++r) {
                        if (Pieces* p = column[r].get(); p != cells[r]) {
                            refile(r, p);
                        } else if (static_cast<std::int32_t>(fields[i + r]->get()) != types[i + r]) {
                            retypeZoneCell(i + r, changes);
                        }
                    }
                    continue;
                }
                if (typesKept) {
                    continue;
                }
                // A column not written since the last read holds the same pieces, all alive.
                for (std::size_t k = i; k < i + step; ++k) {
                    if (static_cast<std::int32_t>(fields[k]->get()) != types[k]) {
                        retypeZoneCell(k, changes);
                    }
                }
            }
        }
        assert(zoneSnapshotIsBoard());
        zoneRead_ = ZoneReadKey{true,           now,           first,
                                grid.columns(), grid.rows(),   level.releasedObjectCount(),
                                pieceTypes,     newPieceTypes, bounds};
    } else {
        for (std::size_t i = 0; i < cells; ++i) {
            Pieces* p = level.getPiecesWithPos(zoneStartColumn_ + static_cast<std::int32_t>(i / step),
                                               zoneStartRow_ + static_cast<std::int32_t>(i % step));
            pieces[i] = p;
            fields[i] = p != nullptr ? &p->PiecesType : &kEmptyCellType;
            if (static_cast<std::int32_t>(fields[i]->get()) != types[i]) {
                retypeZoneCell(i, changes);
            }
        }
        zoneRead_.valid = false;
    }
    if (changes.first > changes.last) {
        return zoneFound_;  // the same keys give the same windows
    }

    // Neighbour tests eight cells at a time: the key of the cell below is one byte on, the key
    // of the cell on the right one column (rows bytes) on. A cell's neighbour flags read its
    // key and keys up to one column on, its window flags keys up to two columns on: only the
    // words from two columns before the first changed key to the last changed key can change.
    ++zoneFlagsRead_;
    const std::uint8_t* keys = zoneKeys_.data();
    std::uint64_t* down = zoneSameDown_.data();
    std::uint64_t* right = zoneSameRight_.data();
    const std::size_t lastWord = changes.last / 8;
    for (std::size_t w = changes.first >= step ? (changes.first - step) / 8 : 0; w <= lastWord; ++w) {
        const std::uint64_t k0 = loadBytes(keys, w * 8);
        const std::uint64_t present = (k0 + kLow7) & kHigh;
        down[w] = equalKeys(k0, loadBytes(keys, w * 8 + 1)) & present & zoneRowMask_[w];
        right[w] = equalKeys(k0, loadBytes(keys, w * 8 + step)) & present;
    }
    for (std::size_t w = changes.first >= 2 * step ? (changes.first - 2 * step) / 8 : 0; w <= lastWord; ++w) {
        const std::uint64_t d0 = down[w];
        const std::uint64_t r0 = right[w];
        zoneVertical_[w] = d0 & loadBytes(down, w * 8 + 1);
        zoneHorizontal_[w] = r0 & loadBytes(right, w * 8 + step);
        zoneSquare_[w] = d0 & r0 & loadBytes(right, w * 8 + 1);
    }
    std::uint64_t anyVertical = 0;
    std::uint64_t anyHorizontal = 0;
    std::uint64_t anySquare = 0;
    for (std::size_t w = 0; w < words; ++w) {
        anyVertical |= zoneVertical_[w];
        anyHorizontal |= zoneHorizontal_[w];
        anySquare |= zoneSquare_[w];
    }
    zoneFound_ = static_cast<std::uint8_t>((anyVertical != 0 ? kFoundVertical : 0) |
                                           (anyHorizontal != 0 ? kFoundHorizontal : 0) |
                                           (anySquare != 0 ? kFoundSquare : 0));
#ifndef NDEBUG
    // The partial pass leaves the flags a whole pass gives.
    for (std::size_t w = 0; w < words; ++w) {
        const std::uint64_t k0 = loadBytes(keys, w * 8);
        const std::uint64_t present = (k0 + kLow7) & kHigh;
        assert(down[w] == (equalKeys(k0, loadBytes(keys, w * 8 + 1)) & present & zoneRowMask_[w]));
        assert(right[w] == (equalKeys(k0, loadBytes(keys, w * 8 + step)) & present));
    }
    for (std::size_t w = 0; w < words; ++w) {
        assert(zoneVertical_[w] == (down[w] & loadBytes(down, w * 8 + 1)));
        assert(zoneHorizontal_[w] == (right[w] & loadBytes(right, w * 8 + step)));
        assert(zoneSquare_[w] == (down[w] & right[w] & loadBytes(right, w * 8 + 1)));
    }
#endif
    return zoneFound_;
}

static_assert(std::is_same_v<decltype(Pieces::PiecesType), Tracked<PiecesType, BoardChannel::PieceTypes>>);

bool MatchDetector::zoneSnapshotIsBoard() const {
    const auto step = static_cast<std::size_t>(zoneRows_);
    for (std::size_t i = 0; i < zoneCells_; ++i) {
        const Pieces* p = level.getPiecesWithPos(zoneStartColumn_ + static_cast<std::int32_t>(i / step),
                                                 zoneStartRow_ + static_cast<std::int32_t>(i % step));
        assert(zonePieces_[i] == p && "zone snapshot: a grid write left unmarked");
        assert(zoneTypes_[i] == (p != nullptr ? static_cast<std::int32_t>(p->PiecesType.get()) : kNoPieces) &&
               "zone snapshot: a type change left unseen");
        if (zonePieces_[i] != p) {
            return false;
        }
    }
    return true;
}

void MatchDetector::retypeZoneCell(std::size_t i, KeyChanges& changes) const {
    const PiecesType type = zoneTypeFields_[i]->get();
    zoneTypes_[i] = static_cast<std::int32_t>(type);
    const std::uint8_t key = zonePieces_[i] != nullptr ? matchKeyOf(type) : 0;
    if (key != zoneKeys_[i]) {
        zoneKeys_[i] = key;
        changes.first = std::min(changes.first, i);
        changes.last = std::max(changes.last, i);
    }
}

inline bool MatchDetector::zoneMatchableAt(std::size_t i) const {
    const std::uint32_t entry = zoneMatchable_[i];
    if ((entry >> 1) == zoneMatchableRead_) {
        return (entry & 1) != 0;
    }
    return workOutZoneMatchable(i);
}

bool MatchDetector::workOutZoneMatchable(std::size_t i) const {
    const bool matchable = zoneCellMatchable(i);
    assert(matchable == piecesCouldMatchByNormal(zonePieces_[i], zoneIgnoreMove_));
    zoneMatchable_[i] = (zoneMatchableRead_ << 1) | (matchable ? 1U : 0U);
    return matchable;
}

// piecesCouldMatchByNormal on a snapshot cell: the key stands for the type test (a live piece
// has a key only with a normal-match type) and the curtain list is looked up once per read.
bool MatchDetector::zoneCellMatchable(std::size_t i) const {
    const Pieces* pieces = zonePieces_[i];
    if (pieces == nullptr || zoneKeys_[i] == 0 || pieces->MatchState != MatchState::MatchState_None ||
        pieces->MatchRecoverState != MatchRecoverState::MatchRecover_None || pieces->BeInCombining ||
        pieces->BeInSwapping || !pieces->NormalMatchEnable) {
        return false;
    }
    if (!zoneIgnoreMove_ && pieces->DropState == DropState::DropState_Dropping) {
        return false;
    }
    const MatchItem* items = level.getItemsAtColumnRow(pieces->Column, pieces->Row);
    // Only a top item can forbid: most cells have none.
    if (items == nullptr || (items->isHaveTopOrderItem() && items->isHaveForbidPiecesNormalMatch(true))) {
        return false;
    }
    return !zoneCurtains_ || level.isMatchValidAtColumnRow(pieces->Column, pieces->Row);
}

bool MatchDetector::zoneWindowMatchable(std::size_t i, std::size_t step) const {
    return zoneMatchableAt(i) && zoneMatchableAt(i + step) && zoneMatchableAt(i + 2 * step);
}

bool MatchDetector::zoneSquareMatchable(std::size_t i) const {
    const auto rows = static_cast<std::size_t>(zoneRows_);
    return zoneMatchableAt(i) && zoneMatchableAt(i + rows) && zoneMatchableAt(i + 1) &&
           zoneMatchableAt(i + rows + 1);
}

const std::vector<std::uint32_t>& MatchDetector::collectZoneWindows(const std::vector<std::uint64_t>& flags,
                                                                    ZoneWindows& windows,
                                                                    bool rowMajor) const {
    std::vector<std::uint32_t>& list = windows.positions;
    const auto rows = static_cast<std::uint32_t>(zoneRows_);
    if (windows.flagsRead != zoneFlagsRead_) {
        list.clear();
        const std::size_t words = (zoneCells_ + 7) / 8;
        for (std::size_t w = 0; w < words; ++w) {
            for (std::uint64_t bits = flags[w]; bits != 0; bits = withoutFirstFlag(bits)) {
                list.push_back(static_cast<std::uint32_t>(w * 8 + firstFlaggedByte(bits)));
            }
        }
        if (rowMajor) {
            std::sort(list.begin(), list.end(), [rows](std::uint32_t a, std::uint32_t b) {
                return a % rows != b % rows ? a % rows < b % rows : a < b;
            });
        }
        windows.flagsRead = zoneFlagsRead_;
    }
#ifndef NDEBUG
    // The list as a walk of the flag bytes in its order finds it now.
    const auto* flagBytes = reinterpret_cast<const unsigned char*>(flags.data());
    const auto columns = static_cast<std::uint32_t>(zoneColumns_);
    std::size_t n = 0;
    for (std::uint32_t outer = 0; outer < (rowMajor ? rows : columns); ++outer) {
        for (std::uint32_t inner = 0; inner < (rowMajor ? columns : rows); ++inner) {
            const std::uint32_t i = rowMajor ? inner * rows + outer : outer * rows + inner;
            if ((flagBytes[i] & 0x80) != 0) {
                assert(n < list.size() && list[n] == i && "zone windows: a kept list out of date");
                ++n;
            }
        }
    }
    assert(n == list.size() && "zone windows: a kept list out of date");
#endif
    return list;
}

// ---- Raw shapes ----

void MatchDetector::detectLineMatches(std::vector<MatchChain*>& out, bool horizontal) {
    if ((takeZoneSnapshot() & (horizontal ? kFoundHorizontal : kFoundVertical)) != 0) {
        detectLineMatchesInSnapshot(out, horizontal);
    }
}

// Runs of three or more along rows (horizontal) or columns, in scan order: lines outer, cells
// inner. A run starts at the first window of three matchable cells and takes every matchable
// cell of its type after it; the windows it covers start no other run.
void MatchDetector::detectLineMatchesInSnapshot(std::vector<MatchChain*>& out, bool horizontal) {
    const std::vector<std::uint32_t>& windows =
        horizontal ? collectZoneWindows(zoneHorizontal_, horizontalWindows_, true)
                   : collectZoneWindows(zoneVertical_, verticalWindows_, false);
    const auto rows = static_cast<std::size_t>(zoneRows_);
    const auto columns = static_cast<std::size_t>(zoneColumns_);
    const std::size_t step = horizontal ? rows : 1;
    const std::size_t lineCells = horizontal ? columns : rows;
    // Scan position: (line, cell) as one number; a window before `free` lies inside the last run.
    std::size_t free = 0;
    for (const std::uint32_t window : windows) {
        const std::size_t i = window;
        const std::size_t line = horizontal ? i % rows : i / rows;
        const std::size_t start = horizontal ? i / rows : i % rows;
        const std::size_t at = line * lineCells + start;
        if (at < free || !zoneWindowMatchable(i, step)) {
            continue;
        }
        MatchChain& chain = acquireChain();
        chain.ChainType = horizontal ? CT::ChainType_Horizontal : CT::ChainType_Vertical;
        chain.ChainPiecesType = zonePieces_[i]->PiecesType;
        std::size_t cell = start;
        for (std::size_t j = i; cell < lineCells; ++cell, j += step) {
            Pieces* p = zonePieces_[j];
            if (!zoneMatchableAt(j) || p->PiecesType != chain.ChainPiecesType) {
                break;
            }
            chain.addPieces(*p);
        }
        free = line * lineCells + cell;
        out.push_back(&chain);
    }
}

void MatchDetector::detectHorizontalMatches(std::vector<MatchChain*>& out) {
    detectLineMatches(out, true);
}

void MatchDetector::detectVerticalMatches(std::vector<MatchChain*>& out) {
    detectLineMatches(out, false);
}

void MatchDetector::detectSquareMatches(std::vector<MatchChain*>& out) {
    if ((takeZoneSnapshot() & kFoundSquare) != 0) {
        detectSquareMatchesInSnapshot(out);
    }
}

// Every 2 x 2 of matchable cells of one type, overlapping ones each, rows outer, columns inner.
void MatchDetector::detectSquareMatchesInSnapshot(std::vector<MatchChain*>& out) {
    const std::vector<std::uint32_t>& windows = collectZoneWindows(zoneSquare_, squareWindows_, true);
    const auto rows = static_cast<std::size_t>(zoneRows_);
    for (const std::uint32_t window : windows) {
        const std::size_t i = window;
        if (!zoneSquareMatchable(i)) {
            continue;
        }
        Pieces* const cells[4] = {zonePieces_[i], zonePieces_[i + rows], zonePieces_[i + 1],
                                  zonePieces_[i + rows + 1]};
        MatchChain& chain = acquireChain();
        chain.ChainType = CT::ChainType_Square;
        chain.ChainPiecesType = cells[0]->PiecesType;
        for (Pieces* p : cells) {
            chain.addPieces(*p);
        }
        out.push_back(&chain);
    }
}

// ---- Merging and filtering ----

bool MatchDetector::combineChain(MatchChain& chainA, MatchChain& chainB) {
    std::vector<PiecesRef>& listA = chainA.getPiecesList();
    std::vector<PiecesRef>& listB = chainB.getPiecesList();
    const std::size_t a = listA.size();
    const std::size_t b = listB.size();
    if (a == 0) {
        return false;
    }
    bool shared = false;
    for (std::size_t i = 0; i < a; ++i) {
        Pieces* pieces = listA[i].get();
        if (pieces == nullptr) {
            continue;
        }
        // A chain holds each piece once: at most one match in B.
        const auto it = std::find_if(listB.begin(), listB.end(),
                                     [pieces](const PiecesRef& ref) { return ref == pieces; });
        if (it != listB.end()) {
            chainA.addSamePiecesCombineOther(*pieces);
            listB.erase(it);
            shared = true;
        }
    }
    if (!shared) {
        return false;
    }
    if (chainB.ChainType == CT::ChainType_Square) {
        if (!isLineChain(chainA) || a > 3) {
            return true;  // A keeps its shape; B only lost the shared pieces
        }
        chainA.ChainType = CT::ChainType_Square;  // a line of three touching a square: a fish
    } else if (a >= 5 && chainA.ChainType != CT::ChainType_T) {
        chainA.ChainType = CT::ChainType_TLine;
    } else {
        chainA.ChainType =
            (chainB.ChainType == CT::ChainType_T || b < 5) ? CT::ChainType_T : CT::ChainType_TLine;
    }
    for (const PiecesRef& ref : listB) {
        if (Pieces* pieces = ref.get()) {
            chainA.addPieces(*pieces);
        }
    }
    return true;
}

bool MatchDetector::checkSamePiecesWithChain(const MatchChain& chainA, const MatchChain& chainB) {
    for (const PiecesRef& ref : chainA.getPiecesList()) {
        const Pieces* pieces = ref.get();
        if (pieces != nullptr && chainB.isPiecesExist(*pieces)) {
            return true;
        }
    }
    return false;
}

bool MatchDetector::checkMatchChainNeedWait(const MatchChain& chain) const {
    const bool waitDrop = level.config().Cof_NormalMatchWaitDrop;
    for (const PiecesRef& ref : chain.getPiecesList()) {
        const Pieces* pieces = ref.get();
        if (pieces != nullptr && piecesHoldsChain(*pieces, waitDrop)) {
            return true;
        }
    }
    return false;
}

bool MatchDetector::piecesHoldsChain(const Pieces& pieces, bool waitDrop) const {
    if (waitDrop && pieces.DropState == DropState::DropState_Dropping) {
        return true;
    }
    // Any level, level 0 included: such a piece may match but its chain waits.
    const MatchItem* items = level.getItemsAtColumnRow(pieces.Column, pieces.Row);
    return items != nullptr && items->isHaveForbidPiecesNormalMatch(false);
}

bool MatchDetector::everyRawShapeWaits(std::uint8_t found, bool squares, bool& anyShape) const {
    // Each raw shape starts at a window of matchable cells of one key (a line's first three, a
    // square's four): when every such window holds a piece that makes a chain wait, every raw
    // shape does. The windows are taken in any order; a first piece already matching is tested
    // inline (it starts no shape), the rest in windowWaits.
    const bool waitDrop = level.config().Cof_NormalMatchWaitDrop;
    const auto rows = static_cast<std::size_t>(zoneRows_);
    // A flagged window's cells all hold a key, so each holds a piece.
    const auto startsNoShape = [this](std::size_t i) {
        return zonePieces_[i]->MatchState != MatchState::MatchState_None;
    };
    // The windows of one kind: the kept list while it stands, else the flags themselves.
    const auto allWindowsWait = [&](const std::vector<std::uint64_t>& flags, const ZoneWindows& windows,
                                    std::size_t step, bool square) {
        if (windows.flagsRead == zoneFlagsRead_) {
            for (const std::uint32_t i : windows.positions) {
                if (!startsNoShape(i) && !windowWaits(i, step, square, waitDrop, anyShape)) {
                    return false;
                }
            }
            return true;
        }
        const std::size_t words = (zoneCells_ + 7) / 8;
        for (std::size_t w = 0; w < words; ++w) {
            for (std::uint64_t bits = flags[w]; bits != 0; bits = withoutFirstFlag(bits)) {
                const std::size_t i = w * 8 + firstFlaggedByte(bits);
                if (!startsNoShape(i) && !windowWaits(i, step, square, waitDrop, anyShape)) {
                    return false;
                }
            }
        }
        return true;
    };
    return ((found & kFoundHorizontal) == 0 ||
            allWindowsWait(zoneHorizontal_, horizontalWindows_, rows, false)) &&
           ((found & kFoundVertical) == 0 || allWindowsWait(zoneVertical_, verticalWindows_, 1, false)) &&
           (!squares || (found & kFoundSquare) == 0 || allWindowsWait(zoneSquare_, squareWindows_, 0, true));
}

bool MatchDetector::windowWaits(std::size_t i, std::size_t step, bool square, bool waitDrop,
                                bool& anyShape) const {
    // A square's cells: i, i + 1, i + rows, i + rows + 1; a line's: i, i + step, i + 2 * step.
    // A dropping piece and then matchability are the cheaper tests, then the items.
    const auto rows = static_cast<std::size_t>(zoneRows_);
    const std::size_t second = square ? 1 : step;
    const std::size_t third = square ? rows : 2 * step;
    const auto dropping = [&](std::size_t k) {
        return waitDrop && zonePieces_[k]->DropState == DropState::DropState_Dropping;
    };
    const auto holds = [&](std::size_t k) { return piecesHoldsChain(*zonePieces_[k], waitDrop); };
    if (dropping(i) || dropping(i + second) || dropping(i + third) || (square && dropping(i + rows + 1))) {
        anyShape = anyShape || (square ? zoneSquareMatchable(i) : zoneWindowMatchable(i, step));
        return true;
    }
    if (!(square ? zoneSquareMatchable(i) : zoneWindowMatchable(i, step))) {
        return true;  // starts no shape
    }
    anyShape = true;
    return holds(i) || holds(i + second) || holds(i + third) || (square && holds(i + rows + 1));
}

void MatchDetector::returnChainsToPool() {
    enableMatchChainList.clear();
    threeMatchChainList.clear();
    createEffectMatchChainList.clear();
    horizontalList_.clear();
    verticalList_.clear();
    squareList_.clear();
    chainPoolUsed_ = 0;
}

std::vector<MatchChain*>& MatchDetector::checkEnableMatchChain() {
    // The chains of the last detection go back to the pool. The lists hold only chains taken
    // from it and are emptied whenever it is: with none taken they are empty already.
    if (chainPoolUsed_ != 0) {
        returnChainsToPool();
    }
    assert(enableMatchChainList.empty() && threeMatchChainList.empty() &&
           createEffectMatchChainList.empty() && horizontalList_.empty() && verticalList_.empty() &&
           squareList_.empty());
    // No raw shape last time and nothing they read changed: none now, and so no chain.
    chainCheckIdle_ = chainMemoStands();
    if (chainCheckIdle_) {
        return enableMatchChainList;
    }
    return detectEnableMatchChains();
}

bool MatchDetector::chainMemoStands() const {
    return (!shapeMemoFound_ && memoStands(shapeMemoKey_)) || memoStands(waitingMemoKey_) || noShapesStand();
}

bool MatchDetector::noShapesStand() const {
    const std::uint8_t kinds =
        kFoundHorizontal | kFoundVertical | (level.config().Cof_MatchSquare == 2 ? kFoundSquare : 0);
    if ((zoneFound_ & kinds) != 0) {
        return false;
    }
    const bool stands = zoneReadHolds(level.boardStamp(), level.context().pieceTypeStamp().context,
                                      level.newPieceTypeWrites());
    assert((!stands || !scanCouldMatchs()) && "kept keys without a window, yet a raw shape");
    return stands;
}

std::vector<MatchChain*>& MatchDetector::detectEnableMatchChains() {
    const bool squares = level.config().Cof_MatchSquare == 2;
    shapeMemoKey_ = shapeMemoKey();  // taken before the scan reads the board
    // The key holds what the snapshot reads first: no key only with curtains on the board.
    const std::uint8_t found =
        shapeMemoKey_ ? takeZoneSnapshot(false, shapeMemoKey_->stamp) : takeZoneSnapshot();
    // Every chain holds some raw shape whole (merging only adds pieces to a line, and a square
    // is dropped, joined or left whole), and a chain waits when one of its pieces does: when
    // every raw shape waits, no chain is enabled and none need be built.
    bool anyShape = false;
    const std::uint8_t kinds = kFoundHorizontal | kFoundVertical | (squares ? kFoundSquare : 0);
    if ((found & kinds) == 0 || everyRawShapeWaits(found, squares, anyShape)) {
        shapeMemoFound_ = anyShape;
        waitingMemoKey_.reset();
        if (anyShape) {
            waitingMemoKey_ = shapeMemoKey_;
        }
#ifndef NDEBUG
        // The whole detection finds the same: raw shapes as found, none enabled.
        detectRawShapes(found, squares);
        assert(anyShape == (!horizontalList_.empty() || !verticalList_.empty() || !squareList_.empty()));
        const std::optional<ShapeMemoKey> waitingKey = waitingMemoKey_;
        const bool noneEnabled = enableChainsOfShapes(squares).empty();
        assert(noneEnabled && "every raw shape waits, yet a chain is enabled");
        assert(waitingMemoKey_ == waitingKey && shapeMemoFound_ == anyShape);
        horizontalList_.clear();
        verticalList_.clear();
        squareList_.clear();
        chainPoolUsed_ = 0;
#endif
        return enableMatchChainList;
    }
    detectRawShapes(found, squares);
    return enableChainsOfShapes(squares);
}

void MatchDetector::detectRawShapes(std::uint8_t found, bool squares) {
    if ((found & kFoundHorizontal) != 0) {
        detectLineMatchesInSnapshot(horizontalList_, true);
    }
    if ((found & kFoundVertical) != 0) {
        detectLineMatchesInSnapshot(verticalList_, false);
    }
    if (squares && (found & kFoundSquare) != 0) {
        detectSquareMatchesInSnapshot(squareList_);
    }
}

std::vector<MatchChain*>& MatchDetector::enableChainsOfShapes(bool squares) {
    std::vector<MatchChain*>& H = horizontalList_;
    std::vector<MatchChain*>& V = verticalList_;
    std::vector<MatchChain*>& S = squareList_;
    shapeMemoFound_ = !H.empty() || !V.empty() || !S.empty();
    waitingMemoKey_.reset();
    if (!shapeMemoFound_) {
        // No raw shape: nothing to merge, hold back or order, and no chain.
        assert(enableMatchChainList.empty() && threeMatchChainList.empty() &&
               createEffectMatchChainList.empty());
        return enableMatchChainList;
    }

    // Crossing lines join the horizontal chain.
    for (MatchChain* h : H) {
        for (std::size_t j = 0; j < V.size();) {
            if (combineChain(*h, *V[j])) {
                V.erase(V.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                ++j;
            }
        }
    }
    // Two horizontal chains can now share pieces through an absorbed vertical one. A removal
    // before i shifts the chain i names; the pass keeps that order as it is.
    for (std::size_t i = 0; i < H.size(); ++i) {
        for (std::size_t j = 0; j < H.size();) {
            if (i >= H.size()) {
                break;
            }
            if (H[i] != H[j] && combineChain(*H[i], *H[j])) {
                H.erase(H.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                ++j;
            }
        }
    }

    H.insert(H.end(), V.begin(), V.end());
    for (MatchChain* chain : H) {
        (chain->getPiecesList().size() < 4 ? threeMatchChainList : createEffectMatchChainList)
            .push_back(chain);
    }

    if (squares) {
        // A square overlapping a line of four or more is dropped; the line goes alone.
        std::erase_if(S, [this](const MatchChain* q) {
            return std::any_of(createEffectMatchChainList.begin(), createEffectMatchChainList.end(),
                               [q](const MatchChain* e) { return checkSamePiecesWithChain(*q, *e); });
        });
        while (!S.empty()) {
            MatchChain* q = S.front();
            auto t = std::find_if(threeMatchChainList.begin(), threeMatchChainList.end(),
                                  [q](MatchChain* three) { return combineChain(*three, *q); });
            S.erase(S.begin());
            if (t == threeMatchChainList.end()) {
                createEffectMatchChainList.push_back(q);
                continue;
            }
            MatchChain* joined = *t;
            threeMatchChainList.erase(t);
            createEffectMatchChainList.push_back(joined);
            std::erase_if(S, [joined](const MatchChain* s) { return checkSamePiecesWithChain(*s, *joined); });
            std::erase_if(threeMatchChainList, [joined](const MatchChain* three) {
                return checkSamePiecesWithChain(*three, *joined);
            });
        }
    }

    for (MatchChain* chain : threeMatchChainList) {
        if (!checkMatchChainNeedWait(*chain)) {
            enableMatchChainList.push_back(chain);
        }
    }
    for (MatchChain* chain : createEffectMatchChainList) {
        if (!checkMatchChainNeedWait(*chain)) {
            enableMatchChainList.push_back(chain);
        }
    }
    threeMatchChainList.clear();
    createEffectMatchChainList.clear();

    // Stable insertion sort: few chains, and no buffer to allocate.
    for (std::size_t i = 1; i < enableMatchChainList.size(); ++i) {
        MatchChain* chain = enableMatchChainList[i];
        std::size_t j = i;
        while (j > 0 && scoreCellBefore(*chain, *enableMatchChainList[j - 1])) {
            enableMatchChainList[j] = enableMatchChainList[j - 1];
            --j;
        }
        enableMatchChainList[j] = chain;
    }
    if (enableMatchChainList.empty()) {
        waitingMemoKey_ = shapeMemoKey_;
    }
    return enableMatchChainList;
}

// ---- Special pieces ----

PiecesEffectType MatchDetector::getChainCreateEffect(const MatchChain& chain) {
    const std::size_t n = chain.getPiecesList().size();
    switch (chain.ChainType) {
        case CT::ChainType_Square: return PE::PiecesEffect_Fish;
        case CT::ChainType_Horizontal:
            // A horizontal four makes the vertical-line piece.
            return n >= 5 ? PE::PiecesEffect_Color
                          : (n == 4 ? PE::PiecesEffect_Vertical : PE::PiecesEffect_None);
        case CT::ChainType_Vertical:
            return n >= 5 ? PE::PiecesEffect_Color
                          : (n == 4 ? PE::PiecesEffect_Horizontal : PE::PiecesEffect_None);
        case CT::ChainType_T: return PE::PiecesEffect_Bomb;
        case CT::ChainType_TLine: return PE::PiecesEffect_Color;
        default: return PE::PiecesEffect_None;
    }
}

Pieces* MatchDetector::findCombieTargetPieces(MatchChain& chain) {
    const std::vector<PiecesRef>& list = chain.getPiecesList();
    const auto firstMarked = [&list](bool Pieces::*mark) -> Pieces* {
        for (const PiecesRef& ref : list) {
            Pieces* pieces = ref.get();
            if (pieces != nullptr && pieces->*mark) {
                return pieces;
            }
        }
        return nullptr;
    };
    const auto receives = [](const Pieces* pieces) { return pieces != nullptr && pieces->couldBeCombine(); };

    // The piece the player moved, then a piece that just came to rest.
    if (Pieces* pieces = firstMarked(&Pieces::CombineFirst); receives(pieces)) {
        return pieces;
    }
    if (Pieces* pieces = firstMarked(&Pieces::MovedOverJust); receives(pieces)) {
        return pieces;
    }
    Pieces* shaped = nullptr;
    switch (chain.ChainType) {
        case CT::ChainType_Square:
        case CT::ChainType_Horizontal:
        case CT::ChainType_Vertical: shaped = chain.getFarLeftBottomPieces(); break;
        case CT::ChainType_T:
        case CT::ChainType_TLine: {
            // A crossing: the piece the lines share.
            const std::vector<PiecesRef>& same = chain.getSamePiecesCombineOther();
            shaped = same.size() == 1 ? same.front().get() : chain.getFarLeftBottomPieces();
            break;
        }
        default: break;
    }
    if (receives(shaped)) {
        return shaped;
    }
    const auto n = static_cast<std::int32_t>(list.size());
    if (n == 0) {
        return nullptr;
    }
    const std::int32_t start = level.RandomInt(0, n - 1);
    for (std::int32_t k = 0; k < n; ++k) {
        Pieces* pieces = list[static_cast<std::size_t>((start + k) % n)].get();
        if (receives(pieces)) {
            return pieces;
        }
    }
    return nullptr;
}

void MatchDetector::increaseCombineStatistic(PiecesEffectType effectType, std::int32_t number) {
    StatisticTypeEnum type = StatisticTypeEnum::Statistic_None;
    switch (effectType) {
        case PE::PiecesEffect_Fish: type = StatisticTypeEnum::Statistic_CombieFish; break;
        case PE::PiecesEffect_Vertical:
        case PE::PiecesEffect_Horizontal: type = StatisticTypeEnum::Statistic_CombieLine; break;
        case PE::PiecesEffect_Bomb: type = StatisticTypeEnum::Statistic_CombieWrap; break;
        case PE::PiecesEffect_Color: type = StatisticTypeEnum::Statistic_CombieColor; break;
        default: break;
    }
    host.increaseFixedTypeStatistic(type, number);
}

// ---- Setting chains off ----

void MatchDetector::processMatchChains(const std::vector<MatchChain*>& chains) {
    if (host.getMatchBonus() != 0) {
        host.setIsFirstNormalMatch(false);
    }
    const bool combineProcess = level.config().Cof_NeedCombineProcess;
    const std::size_t count = chains.size();
    for (std::size_t index = 0; index < count; ++index) {
        MatchChain& chain = *chains[index];
        const std::vector<PiecesRef>& list = chain.getPiecesList();

        chainPosList_.clear();
        for (const PiecesRef& ref : list) {
            if (const Pieces* pieces = ref.get()) {
                chainPosList_.emplace_back(pieces->Column, pieces->Row);
            }
        }
        host.handleNormalMatchCreateJam(chainPosList_);

        const PiecesEffectType effect = getChainCreateEffect(chain);
        Pieces* target = nullptr;
        if (effect != PE::PiecesEffect_None) {
            target = findCombieTargetPieces(chain);
            if (target != nullptr) {
                target->piecesIntoCombining();
                chain.CombineEffectPieces = PiecesRef(target);
            }
        }

        const std::int32_t bonus = host.getMatchBonus() + 1;
        host.setMatchBonus(bonus);
        chain.MatchBouns = bonus;

        // The target must survive its own chain. The combine phase spares it; without that
        // phase it is shielded the same way for the length of this loop only, so the items of
        // its cell still take the hit.
        const bool shieldTarget = target != nullptr && !combineProcess;
        if (shieldTarget) {
            target->BeInCombining = true;
        }
        createRoundMatchList_.clear();
        matchItemList_.clear();
        for (const PiecesRef& ref : list) {
            Pieces* pieces = ref.get();
            if (pieces == nullptr) {
                continue;
            }
            ItemBase* hit = host.tryMakePiecesMatch(*pieces, MatchInfoDef(MatchTypeEnum::MatchType_Normal));
            if (hit != nullptr && hit->OrderType() == OrderTypeEnum::OrderType_Top) {
                pieces->ChainMatchBeResist = true;  // the cover took the hit
            } else {
                createRoundMatchList_.emplace_back(pieces->Column, pieces->Row, pieces->PiecesType);
            }
            if (hit != nullptr) {
                matchItemList_.push_back(hit);
            }
        }
        if (shieldTarget) {
            target->BeInCombining = false;
        }

        host.completeNormalPiecesCollectMissionWithChain(chain);
        host.completeMatchCollectPiecesWithChain(chain);
        host.tryCollectMarkWithChainMatch(chain);

        if (target != nullptr) {
            target->changePiecesEffect(effect);
            increaseCombineStatistic(effect, 1);
            if (host.getIntoFinalMatching()) {
                host.piecesIntoAutoMatch(*target);
            }
        }

        host.normalMatchGetScore(host.getMatchBonus(), chain, matchItemList_);
        host.handleChainRoundEliminate(createRoundMatchList_);
    }
}

void MatchDetector::processBalloonBombInMatchChains(const std::vector<MatchChain*>& chains) {
    const float delay = level.config().Cof_BalloonCombineToStartTime;
    for (MatchChain* chain : chains) {
        if (chain->ChainPiecesType != PiecesType::PiecesType_Balloon) {
            continue;
        }
        if (Pieces* balloon = chain->getTargetBalloonPieces()) {
            createBalloonBombMatch(*balloon, delay);
        }
    }
}

BalloonBombStart MatchDetector::createBalloonBombMatch(Pieces& balloonPieces, float delayTime) {
    BalloonBombStart start;
    start.column = balloonPieces.Column;
    start.row = balloonPieces.Row;
    start.position = balloonPieces.CurrentPos;
    start.delayTime = delayTime;
    level.increaseStateAtColumnRow(start.column, start.row, ChessBoardStateEnum::ChessBoardState_ForbidFill,
                                   1);
    if (!balloonPieces.isEffectNone()) {
        balloonPieces.increaseDropLock(1);
        start.lockDropPiecesID = balloonPieces.ObjUUID();
    }
    const MatchItem* items = level.getItemsAtColumnRow(start.column, start.row);
    start.attackJam = items != nullptr && items->isHaveFixedItem(MyElement::Ele_Jam);
    host.addBalloonBombDelay(start);
    return start;
}

void MatchDetector::handleNormalMatches() {
    std::vector<MatchChain*>& list = checkEnableMatchChain();
    if (!list.empty()) {
        setOffAndPostChains(list);
    }
}

void MatchDetector::setOffAndPostChains(std::vector<MatchChain*>& list) {
    processMatchChains(list);
    processBalloonBombInMatchChains(list);
    EngineContext& context = level.context();
    MsgPiecesNormalMatch& msg = context.objectCache().MsgPiecesNormalMatch_;
    msg.normalMatchList = &list;
    context.msgDispatch().postMsg(msg.MsgType, msg);
    msg.Reset();
    for (MatchChain* chain : list) {
        chain->clearPiecesStatus();
    }
    list.clear();
}

// ---- Queries ----

bool MatchDetector::isExistCouldMatchs() const {
    if (memoStands(shapeMemoKey_)) {
        return shapeMemoFound_;
    }
    if (noShapesStand()) {
        return false;
    }
    return rescanCouldMatchs();
}

bool MatchDetector::rescanCouldMatchs() const {
    const std::optional<ShapeMemoKey> key = shapeMemoKey();
    const bool found = scanCouldMatchs();
    shapeMemoKey_ = key;
    shapeMemoFound_ = found;
    return found;
}

bool MatchDetector::scanCouldMatchs() const {
    // The same tests as the detect* scans, without building chains; any order finds one.
    const std::uint8_t found = takeZoneSnapshot();
    const bool squares = level.config().Cof_MatchSquare == 2;
    if ((found & (kFoundVertical | kFoundHorizontal)) == 0 && (!squares || (found & kFoundSquare) == 0)) {
        return false;
    }
    const auto rows = static_cast<std::size_t>(zoneRows_);
    const std::size_t words = (zoneCells_ + 7) / 8;
    for (std::size_t w = 0; w < words; ++w) {
        for (std::uint64_t bits = zoneHorizontal_[w]; bits != 0; bits = withoutFirstFlag(bits)) {
            if (zoneWindowMatchable(w * 8 + firstFlaggedByte(bits), rows)) {
                return true;
            }
        }
        for (std::uint64_t bits = zoneVertical_[w]; bits != 0; bits = withoutFirstFlag(bits)) {
            if (zoneWindowMatchable(w * 8 + firstFlaggedByte(bits), 1)) {
                return true;
            }
        }
        if (!squares) {
            continue;
        }
        for (std::uint64_t bits = zoneSquare_[w]; bits != 0; bits = withoutFirstFlag(bits)) {
            if (zoneSquareMatchable(w * 8 + firstFlaggedByte(bits))) {
                return true;
            }
        }
    }
    return false;
}

bool MatchDetector::hasSquareAtColumnRow(std::int32_t column, std::int32_t row,
                                         SquareCornerTypeEnum type) const {
    const BoardGlobals& g = level.boardGlobals();
    CoordinateInt others[3];
    switch (type) {
        case SquareCornerTypeEnum::SquareCorner_LeftTop:
            if (column >= g.MZ_EndColumn || row <= g.MZ_StartRow) return false;
            others[0] = {column + 1, row};
            others[1] = {column + 1, row - 1};
            others[2] = {column, row - 1};
            break;
        case SquareCornerTypeEnum::SquareCorner_RightTop:
            if (column <= g.MZ_StartColumn || row <= g.MZ_StartRow) return false;
            others[0] = {column, row - 1};
            others[1] = {column - 1, row - 1};
            others[2] = {column - 1, row};
            break;
        case SquareCornerTypeEnum::SquareCorner_RightBottom:
            if (column <= g.MZ_StartColumn || row >= g.MZ_EndRow) return false;
            others[0] = {column - 1, row};
            others[1] = {column - 1, row + 1};
            others[2] = {column, row + 1};
            break;
        case SquareCornerTypeEnum::SquareCorner_LeftBottom:
            if (column >= g.MZ_EndColumn || row >= g.MZ_EndRow) return false;
            others[0] = {column, row + 1};
            others[1] = {column + 1, row + 1};
            others[2] = {column + 1, row};
            break;
        default: return false;
    }
    const Pieces* pieces = level.getPiecesWithPos(column, row);
    if (!piecesCouldMatchByNormal(pieces, false)) {
        return false;
    }
    return std::all_of(std::begin(others), std::end(others), [this, pieces](const CoordinateInt& cell) {
        return isCouldIntoChain(cell.column, cell.row, pieces->PiecesType);
    });
}

// ---- CombineFirst marks ----

void MatchDetector::setPiecesCombieFirst(Pieces* pieces) {
    if (pieces == nullptr) {
        return;
    }
    pieces->CombineFirst = true;
    combieFirstPiecesRecord.push_back(pieces->ObjUUID());
}

bool MatchDetector::combieFirstIdleNow() const {
    return combieFirstPiecesRecord.empty() ||
           (combieFirstKept_ && combieFirstPiecesRecord.size() == combieFirstSize_ &&
            level.context().matchStateStamp() == combieFirstStamp_);
}

void MatchDetector::resetCombieFirst() {
    if (combieFirstPiecesRecord.empty()) {
        return;  // no mark pending: the pass has nothing to clear
    }
    const BoardStamp now = level.context().matchStateStamp();
    if (combieFirstKept_ && now == combieFirstStamp_ && combieFirstPiecesRecord.size() == combieFirstSize_) {
#ifndef NDEBUG
        for (const std::uint64_t id : combieFirstPiecesRecord) {
            const Pieces* pieces = level.getPiecesWithID(id);
            assert(pieces == nullptr || !pieces->isMatchStateNone());
        }
#endif
        return;
    }
    clearRestedCombieFirst();
}

void MatchDetector::clearRestedCombieFirst() {
    // An id leaves the record once its piece is gone or has lost the mark, so the record holds
    // only marks still pending.
    std::erase_if(combieFirstPiecesRecord, [this](std::uint64_t id) {
        Pieces* pieces = level.getPiecesWithID(id);
        if (pieces == nullptr) {
            return true;
        }
        if (pieces->isMatchStateNone()) {
            pieces->CombineFirst = false;
            return true;
        }
        return false;
    });
    // Taken after the pass: clearing a mark is a plain write, not a match-state one.
    combieFirstStamp_ = level.matchStateStamp();
    combieFirstSize_ = combieFirstPiecesRecord.size();
    combieFirstKept_ = true;
}

// ---- Chameleon pieces ----

bool MatchDetector::picesChameleon() {
    chameleonList_.clear();
    const bool alternate = level.config().Cof_ChameleonType == 1;
#ifdef NDEBUG
    if (!zoneHoldsChameleon()) {
        return false;
    }
#else
    // The passes run anyway: one that changes something where the zone was seen without a
    // chameleon shows the test wrong.
    const bool holds = zoneHoldsChameleon();
#endif
    if (alternate) {
        piecesChameleonType_1(chameleonList_);
    } else {
        piecesChameleonType_2(chameleonList_);
    }
    assert((holds || chameleonList_.empty()) && "chameleon pass: a piece was visited in a zone seen without");
    if (chameleonList_.empty()) {
        return false;
    }
    if (alternate) {
        host.setMatchBonus(0);
    }
    MsgChameleonEffect msg;
    msg.chameleonList = &chameleonList_;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    return true;
}

bool MatchDetector::zoneHoldsChameleon() const {
    const BoardGlobals& g = level.boardGlobals();
    const auto& board = level._chessBoard;  // the const side: a read notes no write
    const std::int32_t firstRow = g.MZ_StartRow;
    const std::int32_t lastRow = g.MZ_EndRow;
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        // A column on the board and its grid is read by index (column-major grid), as
        // getPiecesWithPos would find each cell.
        const bool direct = firstRow <= lastRow && level.isValidColumnRow(c, firstRow) &&
                            level.isValidColumnRow(c, lastRow) && board.contains(c, firstRow) &&
                            board.contains(c, lastRow);
        if (direct) {
            const PiecesRef* cell = &board.atIndex(board.indexOf(c, firstRow));
            const PiecesRef* const end = cell + (lastRow - firstRow) + 1;
            for (; cell != end; ++cell) {
                const Pieces* pieces = cell->get();
                if (pieces != nullptr && pieces->getEffectType() == PE::PiecesEffect_Chameleon) {
                    return true;
                }
            }
            continue;
        }
        for (std::int32_t r = firstRow; r <= lastRow; ++r) {
            const Pieces* pieces = level.getPiecesWithPos(c, r);
            if (pieces != nullptr && pieces->getEffectType() == PE::PiecesEffect_Chameleon) {
                return true;
            }
        }
    }
    return false;
}

bool MatchDetector::hasOtherEnabledColour(PiecesType current) const {
    // The set randomGetPiecesType draws from without probability control.
    return std::any_of(level.NormalPiecesTypeOrder.begin(), level.NormalPiecesTypeOrder.end(),
                       [this, current](PiecesType type) {
                           const bool* enabled = level.normalPiecesTypeEnable.tryGet(type);
                           return type != current && enabled != nullptr && *enabled;
                       });
}

void MatchDetector::piecesChameleonType_1(std::vector<Pieces*>& out) {
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t r = g.MZ_EndRow; r >= g.MZ_StartRow; --r) {
        for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
            Pieces* pieces = level.getPiecesWithPos(c, r);
            if (pieces == nullptr || pieces->getEffectType() != PE::PiecesEffect_Chameleon ||
                level.isUnderCurtain(c, r)) {
                continue;
            }
            std::vector<PiecesType>& history = pieces->chameleonTypeList;
            if (history.empty()) {
                history.push_back(pieces->PiecesType);
            }
            PiecesType next = PiecesType::PiecesType_None;
            if (history.size() > 1) {
                next = history[history.size() - 2];  // swing back to the colour before
            } else {
                // A redraw "until it differs" would never end with one colour enabled.
                if (!hasOtherEnabledColour(pieces->PiecesType)) {
                    continue;
                }
                for (std::int32_t draw = 0; draw < kMaxChameleonRedraws; ++draw) {
                    const std::optional<PiecesType> drawn =
                        level.randomGetPiecesType(false, PiecesType::PiecesType_None);
                    if (!drawn) {
                        break;
                    }
                    if (*drawn != pieces->PiecesType) {
                        next = *drawn;
                        break;
                    }
                }
                if (next == PiecesType::PiecesType_None) {
                    continue;  // keeps its colour
                }
            }
            pieces->PiecesType = next;
            history.push_back(next);
            out.push_back(pieces);
        }
    }
}

void MatchDetector::piecesChameleonType_2(std::vector<Pieces*>& out) {
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t r = g.MZ_EndRow; r >= g.MZ_StartRow; --r) {
        for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
            Pieces* pieces = level.getPiecesWithPos(c, r);
            if (pieces == nullptr || pieces->getEffectType() != PE::PiecesEffect_Chameleon ||
                level.isUnderCurtain(c, r)) {
                continue;
            }
            chameleonCandidates_.clear();
            for (const PiecesType type : level.NormalPiecesTypeOrder) {
                const bool* enabled = level.normalPiecesTypeEnable.tryGet(type);
                if (type != PiecesType::PiecesType_Balloon && type != pieces->PiecesType &&
                    enabled != nullptr && *enabled) {
                    chameleonCandidates_.push_back(type);
                }
            }
            // Each candidate is tried once; when all make a line the last one tried stays.
            while (!chameleonCandidates_.empty()) {
                const std::int32_t k =
                    level.RandomInt(0, static_cast<std::int32_t>(chameleonCandidates_.size()) - 1);
                pieces->PiecesType = chameleonCandidates_[static_cast<std::size_t>(k)];
                if (!host.hasChainAtColumnRow(c, r)) {
                    break;
                }
                chameleonCandidates_.erase(chameleonCandidates_.begin() + k);
            }
            out.push_back(pieces);
        }
    }
}

}  // namespace m3

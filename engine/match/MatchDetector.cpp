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
#include <iterator>
#include <optional>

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
    enableMatchChainList.clear();
    threeMatchChainList.clear();
    createEffectMatchChainList.clear();
    combieFirstPiecesRecord.clear();
    chainPoolUsed_ = 0;
    shapeMemoKey_.reset();
    waitingMemoKey_.reset();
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
                        config.Cof_NormalMatchWaitDrop};
}

MatchChain& MatchDetector::acquireChain() {
    if (chainPoolUsed_ == chainPool_.size()) {
        chainPool_.push_back(std::make_unique<MatchChain>());
    }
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

void MatchDetector::takeZoneSnapshot() const {
    const BoardGlobals& g = level.boardGlobals();
    zoneStartColumn_ = g.MZ_StartColumn;
    zoneStartRow_ = g.MZ_StartRow;
    const std::int32_t columns = std::max(0, g.MZ_EndColumn - g.MZ_StartColumn + 1);
    zoneRows_ = std::max(0, g.MZ_EndRow - g.MZ_StartRow + 1);
    const auto cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(zoneRows_);
    zonePieces_.resize(cells);
    zoneTypes_.resize(cells);
    zoneMatchable_.assign(cells, -1);
    zoneIgnoreMove_ = level.config().Cof_NormalMatchWaitDrop;
    for (std::int32_t c = 0; c < columns; ++c) {
        level.readColumnPieces(
            zoneStartColumn_ + c, zoneStartRow_, g.MZ_EndRow,
            zonePieces_.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(zoneRows_));
    }
    for (std::size_t i = 0; i < cells; ++i) {
        const Pieces* pieces = zonePieces_[i];
        zoneTypes_[i] = pieces != nullptr ? static_cast<std::int64_t>(pieces->PiecesType.get()) : kNoPieces;
    }
}

bool MatchDetector::zoneSameType(std::int64_t t0, std::int64_t t1, std::int64_t t2) {
    return t0 != kNoPieces && t1 == t0 && t2 == t0;
}

Pieces* MatchDetector::zonePieces(std::int32_t column, std::int32_t row) const {
    return zonePieces_[static_cast<std::size_t>(column - zoneStartColumn_) *
                           static_cast<std::size_t>(zoneRows_) +
                       static_cast<std::size_t>(row - zoneStartRow_)];
}

bool MatchDetector::zoneMatchableAt(std::size_t i) const {
    std::int8_t& known = zoneMatchable_[i];
    if (known < 0) {
        known = piecesCouldMatchByNormal(zonePieces_[i], zoneIgnoreMove_) ? 1 : 0;
    }
    return known == 1;
}

// ---- Raw shapes ----

void MatchDetector::detectLineMatches(std::vector<MatchChain*>& out, bool horizontal) {
    takeZoneSnapshot();
    detectLineMatchesInSnapshot(out, horizontal);
}

// Runs of three or more along rows (horizontal) or columns, in scan order: lines outer, cells inner.
void MatchDetector::detectLineMatchesInSnapshot(std::vector<MatchChain*>& out, bool horizontal) {
    const BoardGlobals& g = level.boardGlobals();
    const std::int32_t lineStart = horizontal ? g.MZ_StartRow : g.MZ_StartColumn;
    const std::int32_t lineEnd = horizontal ? g.MZ_EndRow : g.MZ_EndColumn;
    const std::int32_t cellStart = horizontal ? g.MZ_StartColumn : g.MZ_StartRow;
    const std::int32_t cellEnd = horizontal ? g.MZ_EndColumn : g.MZ_EndRow;
    // Snapshot positions: a line's cells lie `step` apart from its first.
    const auto rows = static_cast<std::size_t>(zoneRows_);
    const std::size_t step = horizontal ? rows : 1;
    const std::int64_t* types = zoneTypes_.data();
    for (std::int32_t line = lineStart; line <= lineEnd; ++line) {
        std::int32_t cell = cellStart;
        std::size_t i = static_cast<std::size_t>(line - lineStart) * (horizontal ? 1 : rows);
        while (cell < cellEnd - 1) {
            if (!zoneSameType(types[i], types[i + step], types[i + 2 * step]) || !zoneMatchableAt(i) ||
                !zoneMatchableAt(i + step) || !zoneMatchableAt(i + 2 * step)) {
                ++cell;
                i += step;
                continue;
            }
            MatchChain& chain = acquireChain();
            chain.ChainType = horizontal ? CT::ChainType_Horizontal : CT::ChainType_Vertical;
            chain.ChainPiecesType = zonePieces_[i]->PiecesType;
            while (cell <= cellEnd) {
                Pieces* p = zonePieces_[i];
                if (!zoneMatchableAt(i) || p->PiecesType != chain.ChainPiecesType) {
                    break;
                }
                chain.addPieces(*p);
                ++cell;
                i += step;
            }
            out.push_back(&chain);
        }
    }
}

void MatchDetector::detectHorizontalMatches(std::vector<MatchChain*>& out) {
    detectLineMatches(out, true);
}

void MatchDetector::detectVerticalMatches(std::vector<MatchChain*>& out) {
    detectLineMatches(out, false);
}

void MatchDetector::detectSquareMatches(std::vector<MatchChain*>& out) {
    takeZoneSnapshot();
    detectSquareMatchesInSnapshot(out);
}

void MatchDetector::detectSquareMatchesInSnapshot(std::vector<MatchChain*>& out) {
    const BoardGlobals& g = level.boardGlobals();
    const auto rows = static_cast<std::size_t>(zoneRows_);
    const std::int64_t* types = zoneTypes_.data();
    for (std::int32_t r = g.MZ_StartRow; r < g.MZ_EndRow; ++r) {
        std::size_t i = static_cast<std::size_t>(r - g.MZ_StartRow);  // (c, r); (c + 1, r) is i + rows
        for (std::int32_t c = g.MZ_StartColumn; c < g.MZ_EndColumn; ++c, i += rows) {
            const std::int64_t t0 = types[i];
            const bool square = zoneSameType(t0, types[i + rows], types[i + 1]) &&
                                types[i + rows + 1] == t0 && zoneMatchableAt(i) &&
                                zoneMatchableAt(i + rows) && zoneMatchableAt(i + 1) &&
                                zoneMatchableAt(i + rows + 1);
            if (!square) {
                continue;  // overlapping squares are each reported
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
        if (pieces == nullptr) {
            continue;
        }
        if (waitDrop && pieces->DropState == DropState::DropState_Dropping) {
            return true;
        }
        // Any level, level 0 included: such a piece may match but its chain waits.
        const MatchItem* items = level.getItemsAtColumnRow(pieces->Column, pieces->Row);
        if (items != nullptr && items->isHaveForbidPiecesNormalMatch(false)) {
            return true;
        }
    }
    return false;
}

std::vector<MatchChain*>& MatchDetector::checkEnableMatchChain() {
    // The chains of the last detection go back to the pool.
    enableMatchChainList.clear();
    threeMatchChainList.clear();
    createEffectMatchChainList.clear();
    chainPoolUsed_ = 0;

    std::vector<MatchChain*>& H = horizontalList_;
    std::vector<MatchChain*>& V = verticalList_;
    std::vector<MatchChain*>& S = squareList_;
    H.clear();
    V.clear();
    S.clear();
    const bool squares = level.config().Cof_MatchSquare == 2;
    // No raw shape last time and nothing they read changed: none now, and so no chain.
    const std::optional<ShapeMemoKey> key = shapeMemoKey();
    if (key && ((key == shapeMemoKey_ && !shapeMemoFound_) || key == waitingMemoKey_)) {
        return enableMatchChainList;
    }
    takeZoneSnapshot();
    detectLineMatchesInSnapshot(H, true);
    detectLineMatchesInSnapshot(V, false);
    if (squares) {
        detectSquareMatchesInSnapshot(S);
    }
    shapeMemoKey_ = key;
    shapeMemoFound_ = !H.empty() || !V.empty() || !S.empty();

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
    waitingMemoKey_.reset();
    if (shapeMemoFound_ && enableMatchChainList.empty()) {
        waitingMemoKey_ = key;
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
    if (list.empty()) {
        return;
    }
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
    const std::optional<ShapeMemoKey> key = shapeMemoKey();
    if (key && key == shapeMemoKey_) {
        return shapeMemoFound_;
    }
    const bool found = scanCouldMatchs();
    shapeMemoKey_ = key;
    shapeMemoFound_ = found;
    return found;
}

bool MatchDetector::scanCouldMatchs() const {
    // The same tests as the detect* scans, without building chains.
    const BoardGlobals& g = level.boardGlobals();
    takeZoneSnapshot();
    const auto rows = static_cast<std::size_t>(zoneRows_);
    const std::int64_t* types = zoneTypes_.data();
    const auto line = [&](std::size_t i, std::size_t step) {
        return zoneSameType(types[i], types[i + step], types[i + 2 * step]) && zoneMatchableAt(i) &&
               zoneMatchableAt(i + step) && zoneMatchableAt(i + 2 * step);
    };
    for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
        std::size_t i = static_cast<std::size_t>(r - g.MZ_StartRow);
        for (std::int32_t c = g.MZ_StartColumn; c < g.MZ_EndColumn - 1; ++c, i += rows) {
            if (line(i, rows)) {
                return true;
            }
        }
    }
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        std::size_t i = static_cast<std::size_t>(c - g.MZ_StartColumn) * rows;
        for (std::int32_t r = g.MZ_StartRow; r < g.MZ_EndRow - 1; ++r, ++i) {
            if (line(i, 1)) {
                return true;
            }
        }
    }
    if (level.config().Cof_MatchSquare != 2) {
        return false;
    }
    for (std::int32_t r = g.MZ_StartRow; r < g.MZ_EndRow; ++r) {
        std::size_t i = static_cast<std::size_t>(r - g.MZ_StartRow);
        for (std::int32_t c = g.MZ_StartColumn; c < g.MZ_EndColumn; ++c, i += rows) {
            const std::int64_t t0 = types[i];
            if (types[i + rows + 1] == t0 && zoneSameType(t0, types[i + rows], types[i + 1]) &&
                zoneMatchableAt(i) && zoneMatchableAt(i + rows) && zoneMatchableAt(i + 1) &&
                zoneMatchableAt(i + rows + 1)) {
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

void MatchDetector::resetCombieFirst() {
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
}

// ---- Chameleon pieces ----

bool MatchDetector::picesChameleon() {
    chameleonList_.clear();
    const bool alternate = level.config().Cof_ChameleonType == 1;
    if (alternate) {
        piecesChameleonType_1(chameleonList_);
    } else {
        piecesChameleonType_2(chameleonList_);
    }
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

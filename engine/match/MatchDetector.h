#pragma once

#include "engine/blocks/MatchInfoDef.h"
#include "engine/board/StatisticTypeEnum.h"
#include "engine/core/BoardGlobals.h"
#include "engine/core/BoardRevision.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/MatchTypeEnum.h"
#include "engine/core/MatchVec2.h"
#include "engine/core/PiecesType.h"
#include "engine/match/CreateRoundMatch.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace m3 {

class ItemBase;
class MatchChain;
class MatchDataPool;
class Pieces;

// ============================================================================================
// MatchDetector: the normal-match half of the match control. Once per update it finds every
// straight line of three or more pieces of one colour (and, with Cof_MatchSquare 2, every 2 x 2
// square), merges crossing and touching shapes into chains, holds back chains that must wait,
// decides which special piece each chain creates and where, sets the chains off, advances the
// combo counter and posts the chains (Msg_NormalMatchChain). It also holds the per-turn
// recolouring of chameleon pieces and the CombineFirst marks of swapped pieces.
//
// How MatchControl uses it:
//   - MatchControl owns one MatchDetector, built in its constructor with (level, *this), and
//     implements MatchDetectHost (below): the turn state it keeps (matchBonus,
//     isFirstNormalMatch, intoFinalMatching) and the calls chain processing makes into it and
//     into the other controls.
//   - Every operation named here is also a MatchControl operation; MatchControl forwards
//     each with the same name and arguments (for example
//     `bool MatchControl::piecesCouldMatchByNormal(const Pieces* p, bool m) const
//      { return matchDetector.piecesCouldMatchByNormal(p, m); }`), or hands out the detector.
//     update() calls handleNormalMatches() (its step 6) and resetCombieFirst() (step 7);
//     handleComplete() asks isExistCouldMatchs(); tryMakePiecesMatch calls
//     createBalloonBombMatch(pieces, 0) for a balloon hit by anything but a normal match;
//     initData() calls initData() here.
//   - enableMatchChainList, threeMatchChainList, createEffectMatchChainList and
//     combieFirstPiecesRecord live here (MatchControl does not keep copies).
//
// Chains are pooled: detection reuses the same MatchChain objects every frame, so a frame at
// rest allocates nothing. A chain handed out (by the detect* calls or checkEnableMatchChain)
// stays valid until the next checkEnableMatchChain. Deterministic: the only draws are the
// combine-target fallback and the chameleon colours, all from the board stream.
// ============================================================================================

// What createBalloonBombMatch hands to the timed effects: the balloon blast to start.
struct BalloonBombStart {
    std::int32_t column = 0;  // the balloon's cell
    std::int32_t row = 0;
    MatchVec2 position;                  // the balloon piece's current position (world units)
    float delayTime = 0.0f;              // seconds before the blast
    std::uint64_t lockDropPiecesID = 0;  // a balloon with an effect: its id (it holds one drop lock); 0 none
    bool attackJam = false;              // the cell holds fixed jam: the blast carries jam
};

// MatchDetectHost: what the detector needs from the match control. MatchControl implements it;
// tests use a small fake. Each call names the control it forwards to.
class MatchDetectHost {
public:
    virtual ~MatchDetectHost() = default;

    // ---- Turn state kept by the match control ----
    virtual std::int32_t getMatchBonus() const = 0;  // matchBonus
    virtual void setMatchBonus(std::int32_t value) = 0;
    virtual void setIsFirstNormalMatch(bool value) = 0;  // isFirstNormalMatch (cleared here)
    virtual bool getIntoFinalMatching() const = 0;       // intoFinalMatching

    // ---- Match control operations ----
    // Sets a piece (and the items of its cell) off; the item that took the hit, or null.
    virtual ItemBase* tryMakePiecesMatch(Pieces& pieces, const MatchInfoDef& matchInfo) = 0;
    virtual bool piecesIntoAutoMatch(Pieces& pieces) = 0;  // queue for automatic matching
    // Jam spreading of normal matches: jam on one listed cell spreads to all of them.
    virtual bool handleNormalMatchCreateJam(const std::vector<CoordinateInt>& checkPosList) = 0;
    // Neighbour hits of one chain (EliminateChainRoundControl.handleChainRoundEliminate).
    virtual void handleChainRoundEliminate(const std::vector<CreateRoundMatch>& createRoundMatchList) = 0;
    // Appends the balloon blast to the running timed effects.
    virtual void addBalloonBombDelay(const BalloonBombStart& start) = 0;
    // The cell's piece is part of a line of three or more (the swap search's line test).
    virtual bool hasChainAtColumnRow(std::int32_t column, std::int32_t row) = 0;

    // ---- Other controls, reached through the match control ----
    virtual void completeNormalPiecesCollectMissionWithChain(MatchChain& chain) = 0;  // MissionControl
    virtual void increaseFixedTypeStatistic(StatisticTypeEnum type,
                                            std::int32_t number) = 0;         // MissionControl
    virtual void completeMatchCollectPiecesWithChain(MatchChain& chain) = 0;  // GameDirector
    // CustomMarkControl.tryCollectMarkWithChainMatch, only when the level has custom marks.
    virtual void tryCollectMarkWithChainMatch(MatchChain& chain) = 0;
    // The level's ScoreControl.normalMatchGetScore.
    virtual void normalMatchGetScore(std::int32_t matchBonus, MatchChain& chain,
                                     const std::vector<ItemBase*>& matchItems) = 0;
};

class MatchDetector {
public:
    MatchDetector(MatchDataPool& level, MatchDetectHost& host);
    ~MatchDetector();
    MatchDetector(const MatchDetector&) = delete;
    MatchDetector& operator=(const MatchDetector&) = delete;

    // Level start: empties the chain lists and the CombineFirst record.
    void initData();

    // ==== [SECTION] Matchability ====

    // The piece can join a normal match now: at rest, not recovering, combining or swapping,
    // NormalMatchEnable, a normal-match type, not dropping unless ignoreMove, no top item that
    // forbids normal matches at level 1 or more, not under a curtain. Null gives false.
    bool piecesCouldMatchByNormal(const Pieces* pieces, bool ignoreMove) const;
    // The cell (match zone, overlap allowed; not under a curtain) holds a normally matchable
    // piece (moving pieces excluded) of that type.
    bool isCouldIntoChain(std::int32_t column, std::int32_t row, PiecesType piecesType) const;

    // ==== [SECTION] Raw shapes (chains from the pool; valid until the next checkEnableMatchChain) ====

    void detectHorizontalMatches(std::vector<MatchChain*>& out);  // appends, scan order
    void detectVerticalMatches(std::vector<MatchChain*>& out);
    void detectLineMatches(std::vector<MatchChain*>& out, bool horizontal);  // both scans, one loop
    void detectSquareMatches(std::vector<MatchChain*>& out);                 // callers test Cof_MatchSquare

    // ==== [SECTION] Merging and filtering ====

    // Merges B into A when they share a piece (the shared pieces leave B); see the .cpp.
    static bool combineChain(MatchChain& chainA, MatchChain& chainB);
    static bool checkSamePiecesWithChain(const MatchChain& chainA, const MatchChain& chainB);
    // A piece is dropping while Cof_NormalMatchWaitDrop is set, or a piece's top item forbids
    // normal matches at any level.
    bool checkMatchChainNeedWait(const MatchChain& chain) const;
    // The full detection: merging, squares, waiting chains dropped, ordered by score cell
    // (higher row first, then smaller column). Returns enableMatchChainList.
    std::vector<MatchChain*>& checkEnableMatchChain();
    // The last checkEnableMatchChain was answered by its memo (no chain; the lists and the pool
    // cleared) and no chain has been taken from the pool since. Whether the memo still stands is
    // the caller's to know (it reads the board revision, bounds, curtain filings and two options).
    bool chainCheckIdle() const { return chainCheckIdle_; }
    bool chainMemoStands() const;  // checkEnableMatchChain's memo test as it stands now
    // resetCombieFirst would change nothing: no mark pending, or the record as its last pass left
    // it, provided the match-state stamp is still the one of that pass (the caller's to know).
    bool combieFirstIdle() const {
        return combieFirstPiecesRecord.empty() ||
               (combieFirstKept_ && combieFirstPiecesRecord.size() == combieFirstSize_);
    }
    bool combieFirstIdleNow() const;  // the same with the stamp tested, for checks

    // ==== [SECTION] Special pieces ====

    // The effect the chain creates: square fish, line of 4 the crossing line piece, 5 or more
    // a colour bomb, T bomb, TLine colour bomb; None otherwise.
    static PiecesEffectType getChainCreateEffect(const MatchChain& chain);
    // Where the created effect goes (CombineFirst, MovedOverJust, the shape's own rule, then a
    // drawn start index); null when no piece can receive it.
    Pieces* findCombieTargetPieces(MatchChain& chain);
    void increaseCombineStatistic(PiecesEffectType effectType, std::int32_t number);

    // ==== [SECTION] Setting chains off ====

    void processMatchChains(const std::vector<MatchChain*>& chains);
    void processBalloonBombInMatchChains(const std::vector<MatchChain*>& chains);
    // Locks the balloon's cell against refill, takes a drop lock on a balloon with an effect and
    // hands the blast to the host's timed effects; returns what it handed over.
    BalloonBombStart createBalloonBombMatch(Pieces& balloonPieces, float delayTime);
    // Step 6 of the match control's update: detect, process, post, clear.
    void handleNormalMatches();

    // ==== [SECTION] Queries of the swap search and completion test (allocate nothing) ====

    bool isExistCouldMatchs() const;  // a ready line (or square with Cof_MatchSquare 2)
    bool hasSquareAtColumnRow(std::int32_t column, std::int32_t row, SquareCornerTypeEnum type) const;

    // ==== [SECTION] CombineFirst marks ====

    void setPiecesCombieFirst(Pieces* pieces);  // null ignored; the swap input calls it
    void resetCombieFirst();                    // step 7 of update: at-rest pieces lose the mark

    // ==== [SECTION] Chameleon pieces ====

    // Once per turn with a consumed step (the director): Cof_ChameleonType 1 alternates
    // colours, otherwise a fresh colour that makes no line. True (and Msg_ChameleonEffect
    // posted) when any piece was visited into the list.
    bool picesChameleon();
    // Appends the changed pieces. A piece's first change redraws until the colour differs:
    // without another enabled colour it keeps its colour (and is not listed), and the redraw
    // stops after kMaxChameleonRedraws draws.
    void piecesChameleonType_1(std::vector<Pieces*>& out);
    static constexpr std::int32_t kMaxChameleonRedraws = 64;
    void piecesChameleonType_2(std::vector<Pieces*>& out);  // appends
    // Some cell of the match zone holds a chameleon piece (curtains aside): without one both
    // passes visit nothing, so they change, draw and list nothing.
    bool zoneHoldsChameleon() const;

    // ==== [SECTION] Fields ====

    std::vector<MatchChain*> enableMatchChainList;        // last detection's result, sorted
    std::vector<MatchChain*> threeMatchChainList;         // working: chains of fewer than 4
    std::vector<MatchChain*> createEffectMatchChainList;  // working: 4 or more, and squares
    std::vector<std::uint64_t> combieFirstPiecesRecord;   // ids given the CombineFirst mark

private:
    // The match zone's pieces read once per scan, with their matchability (piecesCouldMatchByNormal,
    // ignoring moves with Cof_NormalMatchWaitDrop, so that the chain waits for them) worked out
    // on first use. A scan reads the board without writing it, so one read of each
    // cell serves every window that covers it. Each scan brings the snapshot up to date first.
    //
    // The snapshot is kept from scan to scan. While the zone, the grid's storage and the freed
    // block count stay put, a column whose grid write mark is not after the board revision of
    // the last read holds the same live pieces: only their types are read again (a type change
    // moves the piece-type stamp), and not even those while that stamp has moved on only by the
    // types given to new pieces before they were filed (a cell that got one is in a column written). Columns
    // written since are read whole. Matchability is always worked out afresh.
    //
    // Each cell also gets a one-byte key: 1..7 for a type that can join a normal match (the six
    // colours and the balloon), 0 for an empty cell or any other type, which never matches. The
    // windows whose cells hold one key (three down a column, three along a row, two by two) are
    // found eight cells at a time; only those are tested for matchability and walked, in the
    // order of the plain window scans.
    //
    // takeZoneSnapshot tests inline whether the snapshot stands; readZoneSnapshot, out of line so
    // that a snapshot found standing costs no call, reads the board.
    [[gnu::noinline]] std::uint8_t readZoneSnapshot(BoardStamp now, std::uint64_t pieceTypes,
                                                    std::uint64_t newPieceTypes) const;
    // Every cell of the zone holds what the last read found (pieceTypes and newPieceTypes: the
    // type counters as they stand now).
    bool zoneReadHolds(BoardStamp now, std::uint64_t pieceTypes, std::uint64_t newPieceTypes) const;
    std::uint8_t takeZoneSnapshot() const;  // kinds found: bits 1 column, 2 row, 4 square
    // The same with the curtain test and the board revision as they stand now already read.
    std::uint8_t takeZoneSnapshot(bool curtains, BoardStamp now) const;
    bool zoneMatchableAt(std::size_t index) const;       // by snapshot position (column-major)
    bool zoneCellMatchable(std::size_t index) const;     // zoneMatchableAt's answer, worked out
    bool workOutZoneMatchable(std::size_t index) const;  // works it out for this read and keeps it
    // The three cells from index, step apart, are all matchable (their keys are already alike).
    bool zoneWindowMatchable(std::size_t index, std::size_t step) const;
    bool zoneSquareMatchable(std::size_t index) const;  // (c, r), (c + 1, r), (c, r + 1), (c + 1, r + 1)
    // The positions (column-major) of the flagged windows of one kind in ascending order, or, with
    // rowMajor, ordered by row and then column. The flags follow the keys alone: a list stands
    // until the next pass that sets them.
    struct ZoneWindows {
        std::vector<std::uint32_t> positions;
        std::uint64_t flagsRead = 0;  // zoneFlagsRead_ when listed; 0 never
    };
    const std::vector<std::uint32_t>& collectZoneWindows(const std::vector<std::uint64_t>& flags,
                                                         ZoneWindows& windows, bool rowMajor) const;
    bool zoneSnapshotIsBoard() const;  // every cell's piece and type as the board holds them now
    void detectLineMatchesInSnapshot(std::vector<MatchChain*>& out, bool horizontal);
    void detectSquareMatchesInSnapshot(std::vector<MatchChain*>& out);
    // The piece makes any chain holding it wait (checkMatchChainNeedWait's test of one piece).
    bool piecesHoldsChain(const Pieces& pieces, bool waitDrop) const;
    // Every raw shape of the snapshot (the kinds in found; squares only with the option) holds a
    // piece that makes its chain wait; true with no shape, and then anyShape tells whether there
    // is one. False may come even when every shape waits.
    bool everyRawShapeWaits(std::uint8_t found, bool squares, bool& anyShape) const;
    // One window whose first piece is not matching: it waits or starts no shape (anyShape set
    // when it starts one); false when it starts a shape that may not wait.
    [[gnu::noinline]] bool windowWaits(std::size_t i, std::size_t step, bool square, bool waitDrop,
                                       bool& anyShape) const;

    MatchChain& acquireChain();  // a reset chain from the pool
    // Every chain back to the pool: the lists that held them emptied, the pool count reset.
    void returnChainsToPool();
    // Some colour the board's colour draw can give differs from current.
    bool hasOtherEnabledColour(PiecesType current) const;

    MatchDataPool& level;
    MatchDetectHost& host;

    std::vector<std::unique_ptr<MatchChain>> chainPool_;  // reused every detection
    std::size_t chainPoolUsed_ = 0;
    // Scratch lists reused every frame.
    std::vector<MatchChain*> horizontalList_;
    std::vector<MatchChain*> verticalList_;
    std::vector<MatchChain*> squareList_;
    std::vector<CoordinateInt> chainPosList_;
    std::vector<CreateRoundMatch> createRoundMatchList_;
    std::vector<ItemBase*> matchItemList_;
    std::vector<Pieces*> chameleonList_;
    std::vector<PiecesType> chameleonCandidates_;
    // The zone snapshot (column-major from the zone's first cell).
    mutable std::vector<Pieces*> zonePieces_;
    mutable std::vector<std::int32_t> zoneTypes_;  // each piece's type as read; kNoPieces for none
    static constexpr std::int32_t kNoPieces = -1;
    // Where each cell's type is read again: its piece's field, or for an empty cell a constant
    // kNoPieces, so the check needs no test for an empty cell.
    using TypeField = Tracked<PiecesType, BoardChannel::PieceTypes>;  // the type of Pieces::PiecesType
    static constexpr TypeField kEmptyCellType{static_cast<PiecesType>(kNoPieces)};
    mutable std::vector<const TypeField*> zoneTypeFields_;
    // The positions of the first and last key a read changed (first > last: none).
    struct KeyChanges {
        std::size_t first = SIZE_MAX;
        std::size_t last = 0;
    };
    void retypeZoneCell(std::size_t index, KeyChanges& changes) const;  // a cell whose type moved
    mutable std::vector<std::uint8_t> zoneKeys_;  // padded with zeros for the shifted word reads
    // Per cell, the read it was worked out for (shifted up one bit) and the answer (low bit): an
    // entry of an earlier read is not known. Reads are counted from 1; before the count would
    // overflow the shift, every entry is cleared and the count starts again.
    mutable std::vector<std::uint32_t> zoneMatchable_;
    mutable std::uint32_t zoneMatchableRead_ = 0;
    static constexpr std::uint32_t kMatchableReadWrap = std::uint32_t{1} << 31;
    // Per eight cells, a 0x80 byte flag per cell: a key equal to the cell below (same column,
    // next row; never on the zone's last row) or to the cell on the right.
    mutable std::vector<std::uint64_t> zoneSameDown_;
    mutable std::vector<std::uint64_t> zoneSameRight_;
    mutable std::vector<std::uint64_t> zoneRowMask_;  // 0x80 on every cell above the last row
    // The windows starting at a cell whose keys are alike: column, row and square.
    mutable std::vector<std::uint64_t> zoneVertical_;
    mutable std::vector<std::uint64_t> zoneHorizontal_;
    mutable std::vector<std::uint64_t> zoneSquare_;
    // collectZoneWindows' lists, kept per kind; the count moves on at every pass that sets the flags.
    mutable ZoneWindows verticalWindows_;
    mutable ZoneWindows horizontalWindows_;
    mutable ZoneWindows squareWindows_;
    mutable std::uint64_t zoneFlagsRead_ = 1;
    mutable std::int32_t zoneStartColumn_ = 0;
    mutable std::int32_t zoneStartRow_ = 0;
    mutable std::int32_t zoneColumns_ = 0;
    mutable std::int32_t zoneRows_ = 0;
    mutable std::size_t zoneCells_ = 0;
    mutable bool zoneIgnoreMove_ = false;  // the snapshot's Cof_NormalMatchWaitDrop
    mutable bool zoneCurtains_ = true;     // some curtain was filed when the snapshot was taken
    // What the kept snapshot was read from: valid false forces a whole read.
    struct ZoneReadKey {
        bool valid = false;
        BoardStamp stamp;  // the board revision when last read
        const void* gridCells = nullptr;
        std::int32_t gridColumns = 0;
        std::int32_t gridRows = 0;
        std::uint64_t released = 0;       // level.releasedObjectCount()
        std::uint64_t pieceTypes = 0;     // the piece-type stamp's context count when last read
        std::uint64_t newPieceTypes = 0;  // level.newPieceTypeWrites() when last read
        ScanBounds bounds{};              // the board's and the zone's bounds when last read
    };
    mutable ZoneReadKey zoneRead_;
    mutable std::uint8_t zoneFound_ = 0;  // the kinds the flags hold

    // Whether the last scan for raw shapes (the line and square windows isExistCouldMatchs and
    // checkEnableMatchChain share) found one. The windows read what the cells hold and tracked
    // fields only (see BoardRevision.h), the two options and, through the curtain test, the
    // curtains: the memo serves only a board without curtains, with the same board revision,
    // bounds and options as when it was taken.
    struct ShapeMemoKey {
        BoardStamp stamp;
        ScanBounds bounds{};
        std::int32_t matchSquare = 0;
        bool waitDrop = false;
        // level.elementsRecorded(): while it stands no curtain has been filed since the key was
        // taken, so a memo taken without curtains still has none.
        std::uint64_t elementsRecorded = 0;
        friend bool operator==(const ShapeMemoKey&, const ShapeMemoKey&) = default;
    };
    // The key of a scan starting now; nullopt where no memo may serve (curtains on the board).
    std::optional<ShapeMemoKey> shapeMemoKey() const;
    // No raw shape, whatever the pieces' states: the last snapshot read holds no window of one key
    // of the kinds scanned (squares with the option only), and no grid write, freed block or type
    // change but new pieces' since leaves a cell holding other than what was read.
    bool noShapesStand() const;
    // The memo's key is the key of a scan starting now, tested without looking up the curtains.
    bool memoStands(const std::optional<ShapeMemoKey>& memo) const;
    mutable std::optional<ShapeMemoKey> shapeMemoKey_;  // empty: no memo
    mutable bool shapeMemoFound_ = false;
    // The key of the last detection when its shapes all waited (no chain enabled): with nothing
    // they read changed, they all wait again.
    std::optional<ShapeMemoKey> waitingMemoKey_;
    bool scanCouldMatchs() const;  // the isExistCouldMatchs scan itself
    // The memo's slow paths, kept out of line so that the memo tests of a quiet frame stay small.
    [[gnu::noinline]] bool rescanCouldMatchs() const;  // scans and keeps the answer
    [[gnu::noinline]] std::vector<MatchChain*>&
    detectEnableMatchChains();  // checkEnableMatchChain's detection
    // handleNormalMatches with chains found: sets them off, posts them and empties the list.
    [[gnu::noinline]] void setOffAndPostChains(std::vector<MatchChain*>& list);
    // Lists the snapshot's raw shapes of the kinds found into the scratch lists.
    void detectRawShapes(std::uint8_t found, bool squares);
    // Merges, filters and orders the raw shapes in the scratch lists into enableMatchChainList.
    std::vector<MatchChain*>& enableChainsOfShapes(bool squares);
    // resetCombieFirst's pass, out of line so that a record found standing costs a lean call.
    [[gnu::noinline]] void clearRestedCombieFirst();
    // After a resetCombieFirst pass every id left names a live piece that is matching. The pass
    // only acts on a piece whose match state became none (a tracked write) or on an id added since
    // (the record grows): with the match-state stamp and the record's size as they were, a pass
    // changes nothing (an id whose piece has gone since is dropped by a later pass).
    BoardStamp combieFirstStamp_;
    std::size_t combieFirstSize_ = 0;
    bool combieFirstKept_ = false;
    bool chainCheckIdle_ = false;  // see chainCheckIdle
};

}  // namespace m3

#pragma once

#include "engine/blocks/MatchInfoDef.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/BoardGrid.h"
#include "engine/board/MatchSwap.h"
#include "engine/board/OrderedMap.h"
#include "engine/core/BaseControl.h"
#include "engine/core/BoardGlobals.h"
#include "engine/core/BoardRevision.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/PiecesType.h"
#include "engine/core/Result.h"
#include "engine/match/CreateRoundMatch.h"
#include "engine/match/EffectRoundRecord.h"
#include "engine/match/FishFlyInfo.h"
#include "engine/match/MatchDetector.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace m3 {

class BombMatchDelay;
class BombPropMatchDelay;
class EliminateChainRoundControl;
class EliminateEffectRoundControl;
class EliminatePropUseControl;
class FishControl;
class FishMatchDelay;
class FishRoundMatchDelay;
class HorizontalMatchDelay;
class ItemBase;
class ItemJam;
class LineMatchDelay;
class MatchChain;
struct RecordColorMatch;
class MatchControlHost;
class MatchDataPool;
class ItemMagicStone;
class ItemRocketShell;
class MatchItem;
class VerticalMatchDelay;

// CBMatchTagEnum: bit flags of a cell's match tag in the current frame.
enum class CBMatchTagEnum : std::int32_t {
    CBMatchTag_None = 0,
    CBMatchTag_HadEffectMatch = 1,  // a special-piece effect hit the cell this frame
    CBMatchTag_HadPiecesRoundMatch = 2,
};

// MatchControl: resolves a turn on the board. One per level, fourth in the director's control
// list; while the engine is matching the director runs update(dTime) once per frame and then
// asks handleComplete. It also builds the first board, keeps the list of possible swaps and
// shuffles the board when none is left.
//
// Every hit on a piece and the items of its cell goes through tryMakePiecesMatch; every timed
// blast strikes a cell through fixedPosHappenEffectMatch. The special pieces' effects and their
// combinations live in one file per family (lines, bombs, colour bombs, fish); each timed blast
// is a record whose own step holds its rule, run once per frame here; the control keeps the
// turn's bookkeeping (queues, drop locks, match tags) that those steps call on.
//
// Randomness: every draw of the first board, the random effect pieces and the shuffle comes from
// the board stream (MatchDataPool::RandomInt) in a fixed order, so a seed gives one board. Only
// randomSwapOnce uses the engine context's injected general-purpose generator.
//
// Normal matches (lines, squares, chains, created special pieces, chameleons) are the owned
// MatchDetector's; the operations the rest of the engine calls are forwarded under their names.
//
// Allocation: the per-frame lists are members, cleared and refilled; a steady frame allocates
// nothing.
class MatchControl : public BaseControl, public MatchDetectHost {
public:
    using EffectCountList = std::vector<std::pair<PiecesEffectType, std::int32_t>>;  // (effect, count)

    // Builds the four owned sub-controls on the same board model (fish, chain rounds, effect
    // rounds, props, in that order). The board model outlives the control.
    explicit MatchControl(MatchDataPool& level);
    ~MatchControl() override;

    // ==== [SECTION] Control hooks ====

    void initData() override;           // level start: counters, flags, props, match tags
    void deleteData() override;         // level end: drops the queues and running effects
    void update(float dTime) override;  // one frame of turn resolution, in the fixed order
    bool handleComplete() override;     // nothing queued, running or ready, every cell at rest
    // Its ready-line scan is the costly part of the settle check.
    CompleteTest completeTest() const override { return CompleteTest::ReadOnlyCostly; }
    bool refusesCompleteAtOnce() override;  // something queued, or the kept cell test says busy

    FishControl& getFishControl() { return *fishControl; }
    EliminatePropUseControl& getEliminatePropUseControl() { return *eliminatePropUseControl; }
    EliminateChainRoundControl& getEliminateChainRoundControl() { return *eliminateChainRoundControl; }
    EliminateEffectRoundControl& getEliminateEffectRoundControl() { return *eliminateEffectRoundControl; }
    MatchDetector& getMatchDetector() { return matchDetector; }
    MatchDataPool& getLevel() { return level; }
    MatchControlHost* host() const { return host_; }  // null: nothing is credited or scored
    // The controls outside (missions, score, director); null: nothing is credited or scored.
    void setHost(MatchControlHost* host);  // also the fish control's host

    // ==== [SECTION] Properties ====

    bool IntoFinalMatching() const { return intoFinalMatching; }
    void setIntoFinalMatching(bool value) { intoFinalMatching = value; }
    std::int32_t MatchBonus() const { return matchBonus; }
    void setMatchBonus(std::int32_t value) override { matchBonus = value; }
    void setAutoMatchTimeGap(float seconds) { _autoMatchTimeGap = seconds; }  // pauses the auto queue

    // ==== [SECTION] Setting pieces and items off ====

    // Sets a piece (and the items on its cell) off. Null when refused (missing, busy, recovering
    // or effect-locked piece) or when no item took the hit; otherwise the item that took it.
    ItemBase* tryMakePiecesMatch(Pieces* pieces, const MatchInfoDef& matchInfo);
    ItemBase* tryMakePiecesMatch(Pieces& pieces, const MatchInfoDef& matchInfo) override;
    // Starts the match of one piece (a layered piece may only lose a level).
    void piecesIntoMatchStart(Pieces& pieces, const MatchInfoDef& matchInfo);
    // One hit on one item; the item may refuse it.
    void itemIntoMatchStart(ItemBase& item, const MatchInfoDef& matchInfo);
    // After a hit a magic stone took: when the hit armed it (NeedShowMagic), queues the strike of
    // its fan and announces the cells (Msg_MagicStoneBombStart); otherwise nothing.
    void checkMagicStoneShowMagic(ItemMagicStone& magicStone);
    // An effect strikes one cell; returns what it struck (item or piece), or null. The hit may
    // pick up or drop jam on the way (attackJam): pass the record's own matchInfo so that its
    // later cells see that. The const form strikes with a copy (one-off hits).
    BlockBase* fixedPosHappenEffectMatch(MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row,
                                         bool ignoreDrop);
    BlockBase* fixedPosHappenEffectMatch(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row,
                                         bool ignoreDrop);

    // ==== [SECTION] Double taps ====

    bool isPiecesCouldDoubleClickMatch(const Pieces* pieces) const;
    bool tryClickEffectPiecesMatch(Pieces* pieces);  // queues the tap; false (nothing changed) when refused
    void increaseEffectDoubleClickWaitMatch(Pieces& pieces);  // locks the piece and queues it

    // ==== [SECTION] Automatic matches of special pieces ====

    void checkCouldAutoMatchPiecesIntoWait();  // refills couldIntoAutoMatchList from the board
    // Queues every listed piece; false when the list was empty.
    bool startMatchCouldAutoMatchPieces(bool resetDelayTime);
    bool piecesIntoAutoMatch(Pieces& pieces) override;  // false when already queued
    // The end-of-level show runs: not on a time level; special pieces ready or steps left.
    bool checkNeedIntoShowTime();

    // ==== [SECTION] Queues filled by other rules ====

    void increaseEffectSwapWaitMatch(const MatchSwap& swap);  // two special pieces swapped together
    void increaseWaitBearBottomIceMatchPos(CoordinateInt pos);
    // Takes ownership of a running timed effect (appended after the running ones) and returns it.
    // A record whose kind has no step is refused with a warning on the engine context and
    // dropped: null.
    MatchEffectDelay* increaseDelayMatch(std::unique_ptr<MatchEffectDelay> matchDelay);

    // ==== [SECTION] Match tags of the current frame ====

    void setCBMatchTag(std::int32_t column, std::int32_t row, std::int32_t state);  // ORs the bits in
    bool getCBMatchTagExist(std::int32_t column, std::int32_t row, std::int32_t state) const;
    void clearCurrentCBMatchState();  // the match zone's tags become 0

    // ==== [SECTION] Turn start ====

    void prepareIntoNextTurn();  // combo counter, first-match flag, per-turn board flags

    // ==== [SECTION] First board ====

    // Fills the board so that no match is ready (and, with Cof_MustSolutionGameStart 2, a swap
    // exists), then places the level's fixed and random effect pieces. At most
    // kMaxInitPiecesAttempts attempts; the error says the level cannot start.
    Result<> initPieces();
    static constexpr std::int32_t kMaxInitPiecesAttempts = 1000;
    // One attempt at the random fill; the pieces made are appended to piecesList. False when a
    // cell kept making a line (the attempt is discarded).
    bool randomInitialChessBoard(std::vector<PiecesRef>& piecesList);
    // Turns random eligible pieces into the listed effects, avoiding the disabled cells (null:
    // none); consumes addEffectList; returns the changed pieces and rebuilds the possible swaps.
    std::vector<Pieces*> randomAddPiecesEffect(
        EffectCountList& addEffectList, const std::vector<CoordinateInt>* disableRandomEffectPiecesList);
    // The same for the pieces of the given cells, in order, without an eligibility test.
    std::vector<Pieces*> fixedPosAddPiecesEffect(EffectCountList& addEffectList,
                                                 const std::vector<CoordinateInt>& fixedPosList);
    bool isCouldAddPiecesEffect(std::int32_t column, std::int32_t row) const;
    std::int32_t getCouldAddPiecesCount() const;

    // ==== [SECTION] Possible swaps and shuffle ====

    // The cell's piece is part of a horizontal or vertical line of three or more (no squares).
    bool hasChainAtColumnRow(std::int32_t column, std::int32_t row) override;
    // Rebuilds possibleSwaps: by row, then column; per cell the double tap, the swap to the
    // right, the swap upwards.
    void detectPossibleSwaps();
    bool isExistCouldSwaps() const { return !possibleSwaps.empty(); }
    const std::vector<MatchSwap>& getAllSwapEnableData() const { return possibleSwaps; }
    // Permutes the plain pieces (up to kMaxShuffleTries tries) until no match is ready and a swap
    // exists. partakeShuffleList gets the pieces that took part. On failure every piece is back
    // on its own cell and the possible swaps describe that board.
    bool shuffle(std::vector<Pieces*>& partakeShuffleList);
    static constexpr std::int32_t kMaxShuffleTries = 10000;
    // Swap queries (copies of list entries; none when there is no such swap).
    // getMatchChainOfSwap: the chains the swap would make (performed, detected, undone); the
    // detector's list, valid until its next detection.
    std::optional<MatchSwap> randomSwapOnce();    // the context's injected generator
    std::optional<MatchSwap> randomSwapOnceAI();  // the auto-play stream
    std::optional<MatchSwap> fixedMatchSwap(std::int32_t columnA, std::int32_t rowA, std::int32_t columnB,
                                            std::int32_t rowB) const;
    std::vector<MatchChain*>& getMatchChainOfSwap(MatchSwap& swap);

    // ==== [SECTION] Normal matches (forwarded to the detector) ====

    bool piecesCouldMatchByNormal(const Pieces* pieces, bool ignoreMove) const {
        return matchDetector.piecesCouldMatchByNormal(pieces, ignoreMove);
    }
    bool isExistCouldMatchs() const { return matchDetector.isExistCouldMatchs(); }
    bool hasSquareAtColumnRow(std::int32_t column, std::int32_t row, SquareCornerTypeEnum type) const {
        return matchDetector.hasSquareAtColumnRow(column, row, type);
    }
    std::vector<MatchChain*>& checkEnableMatchChain() { return matchDetector.checkEnableMatchChain(); }
    void handleNormalMatches() { matchDetector.handleNormalMatches(); }
    void setPiecesCombieFirst(Pieces* pieces) { matchDetector.setPiecesCombieFirst(pieces); }
    void resetCombieFirst() { matchDetector.resetCombieFirst(); }
    bool picesChameleon() { return matchDetector.picesChameleon(); }

    // ==== [SECTION] What the detector asks of the match control ====

    std::int32_t getMatchBonus() const override { return matchBonus; }
    void setIsFirstNormalMatch(bool value) override { isFirstNormalMatch = value; }
    bool getIntoFinalMatching() const override { return intoFinalMatching; }
    bool handleNormalMatchCreateJam(const std::vector<CoordinateInt>& checkPosList) override;
    bool handleNormalMatchCreateJam(CoordinateInt first, CoordinateInt second);  // a swap's two cells
    void handleChainRoundEliminate(const std::vector<CreateRoundMatch>& createRoundMatchList) override;
    void addBalloonBombDelay(const BalloonBombStart& start) override;
    void completeNormalPiecesCollectMissionWithChain(MatchChain& chain) override;
    void increaseFixedTypeStatistic(StatisticTypeEnum type, std::int32_t number) override;
    void completeMatchCollectPiecesWithChain(MatchChain& chain) override;
    void tryCollectMarkWithChainMatch(MatchChain& chain) override;
    void normalMatchGetScore(std::int32_t matchBonus, MatchChain& chain,
                             const std::vector<ItemBase*>& matchItems) override;

    // ==== [SECTION] Special pieces going off ====

    bool handleEffectSwapMatches();            // fires queued swaps of special pieces; true when any
    void updateEffectDelayMatch(float dTime);  // steps every running timed effect, in queue order
    void handleEffectPiecesMatchRecord();      // fires the special pieces set off this frame
    // Each special piece's own effect: the timed record it appended (never null), which the
    // caller may still change in this frame (skip cells, ids, the spread gap).
    // effectSwapType / matchWay other than None go into both halves of a line; a line with a
    // swap kind, or fired by the cross or line prop, posts no announcing message.
    VerticalMatchDelay* effectVerticalPiecesMatch(std::int32_t beginColumn, std::int32_t beginRow,
                                                  EffectSwapEnum effectSwapType, MatchWayEnum matchWay);
    HorizontalMatchDelay* effectHorizontalPiecesMatch(std::int32_t beginColumn, std::int32_t beginRow,
                                                      EffectSwapEnum effectSwapType, MatchWayEnum matchWay);
    BombMatchDelay* effectBombPiecesMatch(std::int32_t beginColumn, std::int32_t beginRow);
    void effectFishPiecesMatch(PiecesType piecesType, std::int32_t beginColumn, std::int32_t beginRow,
                               std::uint64_t piecesID);
    MatchEffectDelay* effectColorPiecesMatch(Pieces& colorPieces, PiecesType piecesType);
    // The colour a colour bomb aims at; none while no colour qualifies.
    PiecesType getColorAimPiecesType(bool excludeMission, bool onlyBaseColorType);
    // A colour bomb may take the piece: at rest, free, unlocked, a normal type, not covered.
    bool isPiecesCouldAimedByColorEffect(const Pieces* pieces) const;
    // Strikes the fly of a cell, if any; returns it.
    ItemBase* tryMatchFlyAtColumnRow(std::int32_t column, std::int32_t row, const MatchInfoDef& matchInfo);
    // Sets a piece off as one of two swapped special pieces.
    void piecesIntoMatchOfSwapEffect(Pieces& pieces, MatchTypeEnum matchType, EffectSwapEnum effectSwapType);

    // ==== [SECTION] Timed blasts: what the records' own steps call on ====

    // Jam at a line's start cell with the first half's hit, copied to the second half.
    void handleHorVerMatchStart(std::int32_t column, std::int32_t row, LineMatchDelay& line);
    // ---- Shared steps of the timed blasts ----
    void lockDropAtColumnRow(std::int32_t column, std::int32_t row);            // ForbidFill counter + 1
    void unlockDropAtColumnRow(std::int32_t column, std::int32_t row);          // ForbidFill counter - 1
    void releaseSingleMatchAtColumnRow(std::int32_t column, std::int32_t row);  // SingleMatch counter - 1
    // Posts the pooled Msg_MatchPosHighLight for the cell.
    void highLightMatchPos(std::int32_t column, std::int32_t row, MatchTypeEnum matchType);
    // Strikes the fence on one side of the cell / on its four sides (top, bottom, left, right),
    // through the host's fence control; nothing without one.
    void matchItemFence(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row,
                        CoordinateInt direction);
    void sweepItemFences(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row);

    // ==== [SECTION] Swap combinations (two special pieces swapped onto each other) ====

    // Chooses and runs the combination of one queued swap (A the moved piece, on its new cell).
    void effectPiecesSwapToMatch(MatchSwap& swap);
    void swap_effectHorWithVerMatch(Pieces& piecesA, Pieces& piecesB, Pieces& centerPieces);
    void swap_effectBombWithHorVerMatch(Pieces& bombPieces, Pieces& otherPieces, Pieces& centerPieces);
    void swap_effectFishWithHorVerMatch(Pieces& finshPieces, Pieces& linePieces, Pieces& centerPieces);
    void swap_effectBombWithBombMatch(Pieces& piecesA, Pieces& piecesB);
    void swap_effectFishWithBombMatch(Pieces& finshPieces, Pieces& bombPieces, Pieces& centerPieces);
    void swap_effectFishWithFishMatch(Pieces& finshPiecesA, Pieces& finshPiecesB, Pieces& centerPieces);
    void swap_effectColorWithNormalMatch(Pieces& colorPieces, Pieces& normalPieces, PiecesType aimPiecesType);
    void swap_effectColorWithEffectMatch(Pieces& colorPieces, Pieces& otherPieces, PiecesType aimPiecesType);
    void swap_effectColorWithEffectColorMatch(Pieces& piecesA, Pieces& piecesB);

    // ==== [SECTION] Jam ====

    // Puts jam on one cell; with checkCondition the cell must be able to take it (in the zone,
    // valid, no jam-stopping piece, a tile, no jam yet, no jam-stopping item). Counts Mission_Jam
    // and posts one MsgCreateJam.
    void tryCreateJamAtColumnRow(std::int32_t column, std::int32_t row, bool checkCondition);
    // Jam on every listed cell that can take it, in list order; one MsgCreateJam for all, none
    // when nothing was created.
    void tryCreateJamWithPos(const std::vector<CoordinateInt>& checkPosList);
    // The rule for an effect entering a cell: a jam-carrying hit jams the cell; a line or drill
    // passing a jammed cell picks jam up; a line stopped by an obstacle loses it (attackJam).
    // ignoreObstaclePieces: an obstacle piece on the cell does not stop the jam (cross prop start).
    void handleEffectMatchCreateJam(std::int32_t column, std::int32_t row, MatchInfoDef& matchInfo,
                                    bool ignoreObstaclePieces);

    // ==== [SECTION] Fish ====

    // The hit around a fish: a FishRoundMatchDelay listing the four (eight with FishMix_FishFish)
    // neighbours in the zone with a tile, which are locked against refilling with the start cell.
    // Appended to the running effects; returned.
    FishRoundMatchDelay& fishRoundMatch(std::int32_t startColumn, std::int32_t startRow,
                                        FishMixType fishMixType);
    // Launches the flights of one fish effect (after its fishRoundMatch): one FishMatchDelay
    // whose flights each got a target (a flight with no target is dropped), posted as
    // MsgFishStartFly. Appended to the running effects; returned.
    FishMatchDelay& strikeFishFly(const std::vector<FishFlyInfo>& fishFlyList,
                                  const FishRoundMatchDelay& fishRoundMatchDelay);
    // An empty list for a combination's flights, kept between uses: fill it and hand it to
    // strikeFishFly at once.
    std::vector<FishFlyInfo>& comboFlightList() {
        comboFlights_.clear();
        return comboFlights_;
    }

    // ==== [SECTION] Element strikes and blasts ====

    // A magic box's strike: one single hit of MatchType_MagicBox per (cell, piece id) entry,
    // in order, each after Cof_MagicBoxHandleMatchTime; a named piece on the board is held
    // drop-locked until its hit lands.
    void eleStrikeMatch_MagicBox(const std::vector<std::pair<CoordinateInt, std::uint64_t>>& targetPosList);
    // A rocket shell fires the line of its PlaceType from its cell, spreading one cell per
    // Cof_RocketGapTimeEachSpread; Place_None fires nothing. The line record, or null.
    LineMatchDelay* eleStrikeMatch_RocketShell(ItemRocketShell& rocketShell);
    // The bomb prop's blast of the 5 x 5 square around the cell (Cof_BombPropMatchHandleType 1:
    // all at once; 0: centre, inner ring, outer ring). The record, already queued.
    BombPropMatchDelay* effectBombPropMatch(std::int32_t beginColumn, std::int32_t beginRow);

    // ==== [SECTION] Fields (read by the rules of the turn, the director and tests) ====

    std::vector<MatchSwap> possibleSwaps;                   // swaps that would make a match
    BoardGrid<std::int32_t> chessBoardMatchTag;             // CBMatchTagEnum bits per cell
    std::vector<MatchSwap> effectSwapWaitMatchList;         // swaps of special pieces waiting to go off
    std::vector<PiecesRef> effectDoubleClickWaitMatchList;  // special pieces double-tapped
    bool isFirstNormalMatch = true;                         // first normal-match pass of the turn
    std::vector<EffectRoundRecord> effectRoundRecordList;   // this frame's effect hits
    OrderedMap<PiecesType, std::int32_t> colorAimPiecesCount;
    bool intoFinalMatching = false;  // the end-of-level show is running
    std::int32_t matchBonus = 0;     // combo counter of the turn
    float _autoMatchTimeGap = 0.0f;  // seconds before the next automatic match
    std::vector<std::unique_ptr<MatchEffectDelay>> _effectMatchDelayList;  // running timed effects
    std::vector<PiecesRef> _autoMatchList;               // special pieces queued to go off by themselves
    std::vector<PiecesRef> couldIntoAutoMatchList;       // special pieces found ready for that
    std::vector<PiecesRef> effectPiecesMatchRecordList;  // special pieces set off this frame
    std::vector<std::uint64_t> combieFirstPiecesRecord;  // ids given the CombineFirst mark
    std::vector<CoordinateInt> _waitBearBottomIceMatchPosList;

private:
    // ---- Turn update parts ----
    void updateElementMatchState(float dTime);  // update tests idleTimersMemo_ first
    bool updatePiecesMatchState(Pieces& pieces, float dTime);
    // A cell's items bottom, pieces-layer and top (any may be null), read before any step.
    static constexpr std::size_t kItemLayers = 3;
    bool updateItemMatchState(ItemBase* const (&layers)[kItemLayers], float dTime);
    void updatePiecesCombineState(float dTime);  // update tests idleCombineMemo_ first
    bool handleEffectDoubleClickMatches();
    void handleWaitBearBottomIceMatch();
    void updateWaitMatchPieces(float dTime);

    // ---- Timed blast helpers ----
    // Queues a record of a kind the control makes itself; those kinds all step.
    MatchEffectDelay& queueDelayMatch(std::unique_ptr<MatchEffectDelay> matchDelay);
    // The start both line kinds share: queued, origin locked, swap kind and way on both halves,
    // jam at the start cell.
    LineMatchDelay& startLinePiecesMatch(std::unique_ptr<LineMatchDelay> made, EffectSwapEnum effectSwapType,
                                         MatchWayEnum matchWay);
    // ---- First board and shuffle helpers ----
    void placeStartingCollectables();
    // Gives the piece the effect of the list's head pair and consumes one from it.
    void consumeEffectInto(Pieces& pieces, EffectCountList& addEffectList);
    // The swap search's view of the match zone, read once per search (column-major from the
    // zone's first cell, with a border of kSwapZoneBorder empty cells on every side, so a run or
    // square test near the edge reads the border instead of testing bounds). A piece's
    // matchability depends on the piece and its stored cell only, so a swap tried in place just
    // exchanges two entries of swapColour_.
    static constexpr std::int32_t kSwapZoneBorder = 2;
    struct SwapZone {
        std::int32_t startColumn = 0;
        std::int32_t startRow = 0;
        std::int32_t columns = 0;
        std::int32_t rows = 0;
        std::size_t stride = 0;  // entries per column, border included
        std::size_t index(std::int32_t c, std::int32_t r) const {
            return static_cast<std::size_t>(c - startColumn + kSwapZoneBorder) * stride +
                   static_cast<std::size_t>(r - startRow + kSwapZoneBorder);
        }
    };
    // What a swappable piece brings to a swap, read once per search.
    enum SwapKind : std::uint8_t {
        kSwapDirect = 1,      // couldSwapMatchDirectly
        kSwapColorBomb = 2,   // a colour bomb
        kSwapNormalType = 4,  // isCouldNormalMatchType
    };
    void takeSwapZone();
    // Whether swapping the pieces of cells a and b makes a match (hasChainAtColumnRow and,
    // with squares, hasSquareAtColumnRow on the view).
    bool zoneSwapCounts(std::size_t a, std::size_t b, bool horizontal, bool squares);
    SwapZone swapZone_;
    std::vector<std::int32_t> swapColour_;  // the type of a normally matchable piece; -1 none
    std::vector<std::uint8_t> swapOpen_;    // the cell takes a square's corner (no curtain)
    std::vector<Pieces*> swapPieces_;       // the cell's piece when it could swap; null otherwise
    std::vector<std::uint8_t> swapKind_;    // SwapKind bits of the cell's swappable piece
    // 1 << swapColour_ (0 for none), and the same where swapOpen_ is set (0 elsewhere).
    std::vector<std::uint16_t> swapColourBit_;
    std::vector<std::uint16_t> swapCornerBit_;
    void takeSwapCellBits(std::size_t i);  // from entry i of swapColour_ and swapOpen_
    // Per cell, the colour bits that make a line (or, with squares, a square) through the cell
    // when they arrive there by a swap with its left, right, lower or upper neighbour, read from
    // the cells other than that neighbour: a swap of two different colours is two ANDs.
    enum SwapArrival : std::size_t { kFromLeft, kFromRight, kFromBelow, kFromAbove, kSwapArrivals };
    std::vector<std::uint16_t> swapArrival_[kSwapArrivals];
    // From swapColourBit_ and swapCornerBit_; then swapDirects_ and swapLines_ from them and swapKind_.
    void takeSwapArrivals(bool squares);
    // Per cell, whether exchanging its entry with the cell on its right (or above) makes a
    // match, worked out for every cell from the zone's first to its last in one pass, whether
    // or not both hold a piece: the search reads it where both do. It does when the direct bit
    // is set or a line's colour is.
    enum SwapPair : std::size_t { kPairRight, kPairUp, kSwapPairs };
    std::vector<std::uint8_t> swapDirects_[kSwapPairs];
    std::vector<std::uint16_t> swapLines_[kSwapPairs];
    // Reads one cell's piece into the view the slow way: every query asked as it stands.
    void takeSwapCellQueried(std::size_t i, std::int32_t column, std::int32_t row);
    // Puts every taken piece back on its own stored cell.
    void restoreShuffleCells();

    MatchDataPool& level;
    MatchControlHost* host_ = nullptr;
    MatchDetector matchDetector;
    std::unique_ptr<FishControl> fishControl;
    std::unique_ptr<EliminateChainRoundControl> eliminateChainRoundControl;
    std::unique_ptr<EliminateEffectRoundControl> eliminateEffectRoundControl;
    std::unique_ptr<EliminatePropUseControl> eliminatePropUseControl;

    // Reused working buffers (first board, random effects, shuffle, auto queue).
    std::vector<PiecesRef> initPiecesList_;
    std::vector<CoordinateInt> candidateCells_;
    std::vector<Pieces*> candidatePieces_;
    std::vector<Pieces*> shufflePieces_;       // the taken pieces, in scan order
    std::vector<CoordinateInt> shuffleCells_;  // their stored cells
    std::vector<std::int32_t> shuffleOrder_;   // the working permutation (indices)
    std::vector<FishFlyInfo> fishFlyBuffer_;   // the flights of one fish going off
    // The lists of finished fish and bomb records, handed to the next ones so they allocate nothing.
    std::vector<std::vector<CoordinateInt>> spareCellLists_;
    std::vector<std::vector<FishFlyInfo>> spareFishFlights_;
    // The same for colour bombs: their aimed pieces and the ids they clear.
    std::vector<std::vector<RecordColorMatch>> spareColorTargets_;
    std::vector<std::vector<std::uint64_t>> spareIdLists_;
    static constexpr std::size_t kSpareLists = 16;  // more fish than this are seldom in the air at once
    static constexpr std::size_t kSpareListCells = 32;
    static constexpr std::size_t kSpareColorLists = 4;  // colour bombs going off at once, mostly
    std::vector<CoordinateInt> fishAvoidCells_;         // the cells one fish's flights keep off
    std::vector<CoordinateInt> jamPair_;                // a swap's two cells, for the jam test
    // The storage of the jam, bomb and colour-bomb messages, moved into each and back after the
    // post (a post inside a post finds it empty and takes its own).
    std::vector<ItemJam*> jamMsgList_;
    std::vector<CoordinateInt> bombMsgList_;
    std::vector<RecordColorMatch> colorMsgList_;
    std::vector<FishFlyInfo> comboFlights_;             // see comboFlightList
    bool matchTagsMayBeSet_ = false;                    // a cell's match tag was set since the last clear
    void recycleRecordLists(MatchEffectDelay& record);  // a finished record's lists to the spares
    // The completion test's scan starts at the cell the last one found busy: a cell busy in one
    // frame is mostly busy in the next, so a board in play is answered at its first look.
    std::size_t completeScanStart_ = 0;
    bool isCellAtRest(std::int32_t column, std::int32_t row) const;  // piece and items not matching
    // The cell test of the completion test, answered again into atRestAnswer_ and its memo.
    [[gnu::noinline]] void refreshAtRest(const BoardGlobals& g, const BoardStamp& now);

    // The scans below read only the match states (match, recover, BeInCombining) and what the
    // cells hold (see BoardRevision.h): their memos keep the match-state stamp.
    ScanMemo idleTimersMemo_;   // the last timer pass found nothing to step
    ScanMemo idleCombineMemo_;  // the last combine pass found no piece combining
    ScanMemo atRestMemo_;       // the last completion scan's cell test and its answer
    bool atRestAnswer_ = false;
    void forgetScanMemos();  // a new level: no last run

    // The timer, combine and at-rest passes visit only the cells of the context's woken blocks
    // (see BoardCounters) once a whole-board pass has listed every running timer, and while no
    // write went past the context (the stray count is unchanged).
    bool wokenListServes() const;
    bool wokenListServes(const BoardStamp& now) const;  // now: the match-state stamp read this moment
    void trustWokenList();  // after a whole-board pass has woken every block it saw running
    // The zone cells (column-major keys) of the live woken blocks, sorted, each once;
    // combiningOnly keeps the pieces in the combine phase only. True when every listed block
    // lives and runs; with combiningOnly, when some live woken piece combines, on a zone cell
    // or not.
    bool collectWokenCells(bool combiningOnly);
    bool wokenCellOf(const BlockBase& block, std::size_t& cell) const;
    void pruneWokenBlocks();  // forgets the blocks gone or idle
    // What the timer pass read on one cell: its piece and its item layers (bottom, pieces, top),
    // whether the piece's step runs and the countdown it runs (null: none), whether a layer's
    // step runs. All follow from tracked fields and the cell's contents.
    struct TimerCell {
        Pieces* pieces = nullptr;
        ItemBase* layers[kItemLayers] = {};
        float* pieceTimer = nullptr;
        bool pieceSteps = false;
        bool itemsRun = false;
    };
    // What a cell's steps may have written besides countdowns: nothing, its piece's fields
    // alone (a state ended, the piece taken off its own cell), or an item's. PieceOver: the
    // piece's Matching countdown ran out, its only write, so it stays on its cell, alive and
    // running, and the read names the countdown it runs now.
    enum class TimerWrite : std::uint8_t { None, PieceOver, Piece, Items };
    // One cell of the timer pass; true when a timer ran there. With useRead, read holds what
    // the cell holds; else the cell is read into it.
    bool stepCellTimers(std::int32_t column, std::int32_t row, float dTime, TimerCell& read, bool useRead,
                        TimerWrite& wrote);
    // The debug check of a read cell: what it holds and what its steps would run, read afresh.
    bool timerCellReadHolds(std::int32_t column, std::int32_t row, const TimerCell& read);
    // The TimerWrite of a piece step that wrote, with the read kept holding for PieceOver.
    static TimerWrite pieceWriteOf(TimerCell& read);
    bool wokenTrusted_ = false;
    std::uint64_t wokenStray_ = 0;
    std::vector<std::size_t> wokenCells_;
    // wokenCells_ still holds what collectWokenCells(false) would list: it was collected (or
    // kept) by a timer pass that changed nothing tracked but Matching states running out (see
    // TimerWrite::PieceOver), and since then the board stamp (every tracked write: a state
    // change, which wakes its block, a move, a death) and the woken list's length are as
    // recorded. The whole-board pass drops it.
    ScanMemo timerCellsMemo_;
    std::size_t timerCellsWoken_ = 0;
    // Entry k: what the pass read on cell wokenCells_[k]. While timerCellsMemo_ stands, each
    // entry is what the cell holds now: the last pass read them all (moving a read on past a
    // Matching state it ran out) and wrote nothing else tracked, and every change of a cell's
    // piece or item layers (a level's new grids included) moves the board stamp on.
    std::vector<TimerCell> timerCellBlocks_;
    // The same collect into another list: the combine pass keeps its cells apart, so the timer
    // pass's list and memo outlive it (its steps write only tracked fields, which the memo sees).
    bool collectWokenCells(bool combiningOnly, std::vector<std::size_t>& cells);
    template <bool kCombiningOnly>
    bool collectWokenCellsOf(std::vector<std::size_t>& cells);
    std::vector<std::size_t> combineCells_;
    // The pieces whose step wrote in one pass that the pass keeps count of; past these, it
    // reads every later cell afresh.
    static constexpr std::size_t kTouchedPieces = 8;
    // combineCells_ still holds what collectWokenCells(true) would list: the combine pass that
    // collected (or kept) it wrote nothing tracked, and the board stamp and the woken list's
    // length are as recorded since (the key of timerCellsMemo_; the filter reads BlockType,
    // fixed, and BeInCombining, a state field). A level start and a whole-board pass drop it.
    ScanMemo combineCellsMemo_;
    std::size_t combineCellsWoken_ = 0;
    // A combine pass over a serving woken list found no live piece combining anywhere, and the
    // context's combine-start stamp is as recorded since: no piece has entered the phase (new
    // pieces start outside it), so every pass steps nothing. A level start drops it.
    bool noneCombining_ = false;
    BoardStamp noneCombiningStamp_;

    // ---- The quiet frame ----
    // What the memos of the frame's passes read besides their queues:
    // the board revision (every tracked write), the bounds, the curtain filings (through
    // elementsRecorded) and the two detection options.
    struct QuietKey {
        bool valid = false;
        BoardStamp stamp;
        std::uint64_t boundWords[4] = {};  // the ScanBounds, as words
        std::uint64_t elementsRecorded = 0;
        std::int32_t matchSquare = 0;
        bool waitDrop = false;
        ScanBounds bounds() const {
            ScanBounds b{};
            std::memcpy(b.data(), boundWords, sizeof boundWords);
            return b;
        }
    };
    bool quietKeyHolds(const QuietKey& key, const BoardStamp& now) const;
    void takeQuietKey(QuietKey& key, const BoardStamp& now) const;
    // The queues the steps before the timed effects act on are empty and the last chain check
    // was answered by its memo (lists cleared since): with quietFrame_ holding, those steps are idle.
    bool frameQueuesIdle() const;
    // Nothing for the steps after the timed effects: no automatic match queued or waiting, no
    // effect hit or special piece recorded, no end-of-level show, no match tag set.
    bool restStepsIdle() const;
    // The update past its idle quiet end: start, the board stamp at its start; quiet, its quiet test.
    [[gnu::noinline]] void updateFrom(float dTime, BoardStamp start, bool quiet);
    // The steps from the swapped special pieces to the timed effects, in the frame's order.
    void updateEffectsAndMatches(float dTime);
    // The last update ended with the key of quietFrame_ (nothing tracked written in it, no curtain
    // filed) after a chain check answered by its memo: with the key unchanged the chain memo
    // still stands. The flags say which of the timer, combine and timer-cell memos stood then;
    // each keeps standing while the key does.
    QuietKey quietFrame_;
    // Moves on with every entry queued on the swap, double-tap, bear-ice and timed-effect lists
    // (the only ways they fill): with it and the props' aim count as kept, the lists found empty
    // then are empty still.
    std::uint64_t queueWrites_ = 0;
    std::uint64_t quietQueueWrites_ = 0;
    std::uint64_t quietAims_ = 0;
    bool quietTimersIdle_ = false;
    bool quietCombineIdle_ = false;
    // Whether the timer-cell memo stood with the woken list serving and the leading run covering
    // every cell; worked out in the first quiet frame that needs it.
    enum class QuietTimerCells : std::uint8_t { Unknown, Kept, NotKept };
    QuietTimerCells quietTimerCells_ = QuietTimerCells::Unknown;
    bool keptTimerCellsServe(const BoardStamp& now);
    // With the timer-cell memo standing, the pass's leading run covers every cell when each only
    // counts a piece down without reaching zero: that run alone, else false with nothing written.
    bool stepKeptTimerCells(float dTime);
    // The countdowns of the kept cells' pieces, in the pass's order, into timers; false when a
    // cell's items run or its piece runs no countdown (the pass's leading run stops there).
    bool keptTimersOnlyCount(std::vector<float*>& timers) const;
    std::vector<float*> quietTimers_;     // while Kept: the kept cells' countdowns
    std::vector<float> quietTimerSaved_;  // their values before a run, to undo one cut short
};

}  // namespace m3

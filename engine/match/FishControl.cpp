/*
 * Chooses the cell a fish flies to and marks it so that later fish look elsewhere. A search
 * rebuilds a grid of excluded cells and then tries its sources in turn: a fixed target, the
 * missions, the curtains, the level's list of other elements, a random filled cell and at last a
 * forced one. The first source that gives a cell ends the search. Choosing does not mark:
 * strikeTargetPos has to follow before the next search. The choices draw on the level's random
 * numbers, so adding, dropping or reordering a draw can change later results. The scratch lists
 * are shared between searches and hold nothing of use once a search is over.
 */
#include "engine/match/FishControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/board/MatchItem.h"
#include "engine/board/TaskControl.h"
#include "engine/core/EngineContext.h"
#include "engine/items/ItemBearBottomIce.h"
#include "engine/items/ItemCatNest.h"
#include "engine/items/ItemCollectionCreator.h"
#include "engine/items/ItemCurtain.h"
#include "engine/items/ItemEgg.h"
#include "engine/items/ItemMultiLink.h"
#include "engine/items/ItemPotion.h"
#include "engine/match/MatchControlHost.h"
#include "engine/match/MatchControlInternal.h"

#include <algorithm>
#include <array>

namespace m3 {

namespace {

using M = MissionTypeEnum;
using PT = PiecesType;
using PE = PiecesEffectType;
using E = MyElement;

// The board state that serves as the mark of an aimed-at cell: strikeTargetPos raises it and
// isSingleMatchPos reads it.
constexpr auto kFishSingleMatch = ChessBoardStateEnum::ChessBoardState_SingleMatch;
constexpr CoordinateInt kNoPos{-1, -1};

// One negative coordinate is enough for none, so (-1, 4) counts as no cell here.
bool isNoPos(CoordinateInt pos) {
    return pos.column < 0 || pos.row < 0;
}

using match_internal::holdsJam;

// The piece type an element kind stands for, or none for kinds that are items.
PT piecesTypeOfElement(E kind) {
    // The answer picks the search in findTargetPosWithElementType: kinds with a piece type are
    // looked for among the pieces, the rest in the element lists.
    switch (kind) {
        case E::Ele_ColorA: return PT::PiecesType_A;
        case E::Ele_ColorB: return PT::PiecesType_B;
        case E::Ele_ColorC: return PT::PiecesType_C;
        case E::Ele_ColorD: return PT::PiecesType_D;
        case E::Ele_ColorE: return PT::PiecesType_E;
        case E::Ele_ColorF: return PT::PiecesType_F;
        case E::Ele_Liquorice: return PT::PiecesType_Liquorice;
        case E::Ele_Waltnut: return PT::PiecesType_Walnut;
        case E::Ele_Balloon: return PT::PiecesType_Balloon;
        case E::Ele_Shell: return PT::PiecesType_Shell;
        case E::Ele_Coin: return PT::PiecesType_Coin;
        case E::Ele_JadeRock: return PT::PiecesType_JadeRock;
        default: return PT::PiecesType_None;
    }
}

// Lower goes first: the level's priority mission, then the element missions, collectables,
// colours, and jam last.
std::int32_t missionPriority(M mission, M maxPriority) {
    // Stands before the switch so that the level's choice beats the fixed ranks. With jam as the
    // priority mission, jam gets 0, ice 1, CollectA 2 and ColorA 3; without it jam gets 4 and goes
    // last.
    if (mission == maxPriority) {
        return 0;
    }
    switch (mission) {
        case M::Mission_ColorA:
        case M::Mission_ColorB:
        case M::Mission_ColorC:
        case M::Mission_ColorD:
        case M::Mission_ColorE:
        case M::Mission_ColorF: return 3;
        case M::Mission_CollectA:
        case M::Mission_CollectB: return 2;
        case M::Mission_Jam: return 4;
        default: return 1;
    }
}

// A piece a fish may aim at: at rest and not effect-locked.
bool isAimablePieces(const Pieces& pieces) {
    return pieces.MatchState == MatchState::MatchState_None && !pieces.isBeEffectMatchLocked();
}

// Elements whose other parts are marked with the target, so that one fish takes the element.
bool marksAllParts(E kind) {
    return kind == E::Ele_JellyBomb || kind == E::Ele_SafeBox || kind == E::Ele_CollectionCreator ||
           kind == E::Ele_Bowling;
}

}  // namespace

FishControl::FishControl(MatchDataPool& level_) : level(level_) {}

// ---- Level set-up ----

void FishControl::initData() {
    // The never-target cells of an earlier level described another board.
    neverBeTargetPosList.clear();
    // Makes the next search run firstSearchPrepare again, which puts the machines' cells back on
    // the list emptied above.
    prepareFlag = false;
}

// Has to run once the pieces are on the board: a fixed target is stored under the id of the fish
// that stands on the configured cell at this moment.
void FishControl::readyAfterInitChessBoard() {
    // The fixed targets and the exclusion grid of an earlier level described another board.
    fishFixedTargetInfoMap.clear();
    // Searches then run on lists sized for the whole board.
    const BoardGlobals& g = level.boardGlobals();
    // The clamp to 0 matters because a negative count turned into size_t would ask for a huge
    // reservation.
    const auto cells = static_cast<std::size_t>(std::max(0, g.TotalNumColumns) * std::max(0, g.TotalNumRows));
    for (std::vector<CoordinateInt>* list :
         {&cellScratch_, &coveredScratch_, &collectScratch_, &firstChoiceScratch_, &secondChoiceScratch_}) {
        list->reserve(cells);
    }
    constexpr std::size_t kMissionKinds = 64;  // more than the kinds there are
    // Capacity only. A level with more missions than the constant still gets enough room through
    // the max.
    missionScratch_.reserve(std::max(kMissionKinds, level.missionTargetList.size()));
    neverBeTargetPosList.reserve(cells);  // the machines' cells, listed at the first fish
    missionOrder_.reserve(std::max(kMissionKinds, level.missionTargetList.size()));
    currentNotBeTargetPosList.assign(g.TotalNumColumns, g.TotalNumRows);
    for (const auto& [fishCell, targetCell] : level.fishFixedTargetConfigList) {
        std::int32_t column = -1;
        std::int32_t row = -1;
        level.getDecodeColumnRow(fishCell, column, row);
        const Pieces* pieces = level.getPiecesWithPos(column, row);
        // An entry whose cell holds no fish is dropped silently, and no fixed target comes of it.
        if (pieces != nullptr && pieces->EffectType() == PE::PiecesEffect_Fish) {
            // Keyed by the piece and not by its cell, so the target stays with the fish when the
            // piece moves.
            fishFixedTargetInfoMap[static_cast<std::int64_t>(pieces->ObjUUID())] = targetCell;
        }
    }
}

void FishControl::increasePosNeverBeFishTarget(const std::vector<CoordinateInt>& posList) {
    for (const CoordinateInt& pos : posList) {
        // A cell off the board would encode onto some other cell of it.
        if (level.isValidColumnRow(pos.column, pos.row)) {
            neverBeTargetPosList.push_back(level.getEncodeColumnRow(pos.column, pos.row));
        }
    }
    // Each cell once: asked turn after turn with the same cells, the list (walked by every fish
    // search) would otherwise grow without end.
    std::sort(neverBeTargetPosList.begin(), neverBeTargetPosList.end());
    // unique removes only equal neighbours, hence the sort before it: {7, 3, 7} becomes {3, 7, 7}
    // and then {3, 7}. The new order does no harm, since the list is only used to set flags in the
    // grid.
    neverBeTargetPosList.erase(std::unique(neverBeTargetPosList.begin(), neverBeTargetPosList.end()),
                               neverBeTargetPosList.end());
}

// ---- Choosing and marking targets ----

CoordinateInt FishControl::findTargetPos(FishFlyInfo& fishFlyInfo,
                                         const std::vector<CoordinateInt>& excludePosList) {
    // Has to come first: it wipes what the previous search excluded, and the stages below read the
    // grid it fills.
    prepareSearch(fishFlyInfo, excludePosList);

    CoordinateInt target = kNoPos;
    // A fixed target is used once, and only its place is checked: it may share a cell with
    // another fish and ignores the exclusions.
    if (fishFlyInfo.fishPiecesID >= 0) {
        // A negative id means there is no fish piece to look up, so such a search goes straight on
        // to the missions.
        auto it = fishFixedTargetInfoMap.find(fishFlyInfo.fishPiecesID);
        if (it != fishFixedTargetInfoMap.end()) {
            std::int32_t column = -1;
            std::int32_t row = -1;
            level.getDecodeColumnRow(it->second, column, row);
            // The target is decoded before this line because erase makes the iterator invalid. The
            // entry is used up even if its cell fails the test below; the fish then goes on to the
            // ordinary search.
            fishFixedTargetInfoMap.erase(it);
            if (level.isMatchZoneColumnRow(column, row, true) && level.isMatchValidAtColumnRow(column, row)) {
                target = CoordinateInt(column, row);
            }
        }
    }
    // From here on a stage runs only while there is no target, so a search that succeeds early
    // makes none of the later stages' draws.
    if (isNoPos(target)) {
        target = findTargetPosWithMission(fishFlyInfo);
    }
    if (isNoPos(target)) {
        target = findTargetPosWithCurtain();
    }
    if (isNoPos(target)) {
        target = findTargetPosWithFixedOtherElement();
    }
    if (isNoPos(target)) {
        target = randomTargetPosWhole();
    }
    // Reached when the zone has no filled cell that is free of exclusions.
    if (isNoPos(target)) {
        target = forceRandomNotEmptyTargetPos();
    }
    // Brings every form of no cell to exactly (-1, -1). Callers may test for that exact pair, as
    // the random strike does, and would take (-1, 4) for a real cell.
    if (isNoPos(target)) {
        target = kNoPos;
    }
    // Written for a failed search too, so no old target stays in the info. The mission field, by
    // contrast, is set only by the mission search.
    fishFlyInfo.targetColumn = target.column;
    fishFlyInfo.targetRow = target.row;
    return target;
}

// Raises the mark on the target and, for elements that one fish takes whole, on their other parts.
// duration is how long those extra marks last, so it should be the time until the strike lands;
// the mark on the target itself is not lowered here.
void FishControl::strikeTargetPos(std::int32_t column, std::int32_t row, float duration) {
    if (!level.isValidColumnRow(column, row)) {
        return;  // no target: nothing to mark
    }
    level.increaseStateAtColumnRow(column, row, kFishSingleMatch, 1);
    const MatchItem* items = level.getItemsAtColumnRow(column, row);
    ItemBase* middle = items != nullptr ? items->getPiecesOrderItem() : nullptr;
    // The order of the tests counts: the null test guards the reads, and IsMultiLinkItem makes the
    // cast below valid.
    if (middle == nullptr || !middle->IsMultiLinkItem || !marksAllParts(middle->ElementType())) {
        return;
    }
    TaskControl* tasks = host_ != nullptr ? host_->getTaskControl() : nullptr;
    const auto& part = static_cast<const ItemMultiLink&>(*middle);
    for (const ItemMultiLinkRef& ref : part.getAllObject()) {
        const ItemMultiLink* other = ref.get();
        // The target's own part is skipped because its cell was marked above; marking it again
        // would raise the state twice for one fish.
        if (other == nullptr || other == middle) {
            continue;
        }
        // The landing lowers only the target; each other part's mark goes after the flight.
        level.increaseStateAtColumnRow(other->Column, other->Row, kFishSingleMatch, 1);
        if (tasks != nullptr) {
            tasks->addTaskChangeState(duration, other->Column, other->Row, kFishSingleMatch, true);
        }
    }
}

// ---- Preparing a search ----

void FishControl::firstSearchPrepare() {
    // Set once per level, until initData clears it. The machines' cells are therefore read a
    // single time: a machine that left its cell later would still be excluded at the old one.
    prepareFlag = true;
    const BoardGlobals& g = level.boardGlobals();
    currentNotBeTargetPosList.assign(g.TotalNumColumns, g.TotalNumRows);
    for (const E kind : {E::Ele_ChocMachine, E::Ele_MagicBox, E::Ele_RocketShell}) {
        if (const auto* list = level.getElementList(kind)) {
            for (const auto& ref : *list) {
                if (const BlockBase* element = ref.get()) {
                    // No test for duplicates is needed, because excluding a cell twice is the same
                    // as excluding it once.
                    neverBeTargetPosList.push_back(level.getEncodeColumnRow(element->Column, element->Row));
                }
            }
        }
    }
}

void FishControl::excludePos(std::int32_t column, std::int32_t row) {
    // A cell outside the grid gives null and is ignored, so callers may pass positions without
    // checking them first.
    if (std::uint8_t* cell = currentNotBeTargetPosList.at(column, row)) {
        *cell = 1;
    }
}

void FishControl::excludeElementCells(MyElement eleType, std::int32_t onlyLevel) {
    if (const auto* list = level.getElementList(eleType)) {
        for (const auto& ref : *list) {
            const BlockBase* element = ref.get();
            // The level must match exactly: with onlyLevel 1, an element of level 2 stays a
            // possible target.
            if (element != nullptr && element->ItemLevel() == onlyLevel) {
                excludePos(element->Column, element->Row);
            }
        }
    }
}

// Builds the grid from nothing for this one search. The sources below only ever set flags, so
// their order does not matter and a cell named by several of them is simply excluded.
void FishControl::prepareSearch(const FishFlyInfo& fishFlyInfo,
                                const std::vector<CoordinateInt>& excludePosList) {
    const BoardGlobals& g = level.boardGlobals();
    if (!prepareFlag) {
        firstSearchPrepare();
    }
    // Keeps the grid the size of the board, which the exclusions and the later lookups rely on.
    if (currentNotBeTargetPosList.columns() != g.TotalNumColumns ||
        currentNotBeTargetPosList.rows() != g.TotalNumRows) {
        currentNotBeTargetPosList.assign(g.TotalNumColumns, g.TotalNumRows);
    }
    // The loops keep to the grid's own extent, which is why the pointer from at() is used without
    // a null test here, unlike in excludePos.
    for (std::int32_t column = 0; column < currentNotBeTargetPosList.columns(); ++column) {
        for (std::int32_t row = 0; row < currentNotBeTargetPosList.rows(); ++row) {
            *currentNotBeTargetPosList.at(column, row) = 0;
        }
    }

    for (const std::int32_t encoded : neverBeTargetPosList) {
        std::int32_t column = -1;
        std::int32_t row = -1;
        level.getDecodeColumnRow(encoded, column, row);
        excludePos(column, row);
    }
    for (const CoordinateInt& pos : excludePosList) {
        excludePos(pos.column, pos.row);
    }
    // Keeps the fish from choosing the cell it starts from. A start with a -1 in it stands for no
    // cell, and nothing is excluded.
    if (fishFlyInfo.startColumn != -1 && fishFlyInfo.startRow != -1) {
        excludePos(fishFlyInfo.startColumn, fishFlyInfo.startRow);
    }
    excludeElementCells(E::Ele_Mushroom, 1);   // ripe: its control takes it
    excludeElementCells(E::Ele_CupHolder, 0);  // empty holders wait for their group
    if (const auto* cakes = level.getElementList(E::Ele_JellyCake)) {
        for (const auto& ref : *cakes) {
            const BlockBase* cake = ref.get();
            // Each test makes the next step valid: the block must be an item before it is read as
            // one, and a multi-link item before its parts are asked for.
            if (cake == nullptr || cake->BlockType != BlockTypeEnum::Block_Item ||
                !static_cast<const ItemBase*>(cake)->IsMultiLinkItem) {
                continue;
            }
            for (const ItemMultiLinkRef& partRef : static_cast<const ItemMultiLink*>(cake)->getAllObject()) {
                const ItemMultiLink* part = partRef.get();
                // Only finished parts are excluded; a cake with parts above level 0 can still be
                // aimed at through those.
                if (part != nullptr && part->ItemLevel() == 0) {
                    excludePos(part->Column, part->Row);
                }
            }
        }
    }
    if (const auto* curtains = level.getElementList(E::Ele_Curtain)) {
        for (const auto& ref : *curtains) {
            const BlockBase* block = ref.get();
            if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
                static_cast<const ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_Curtain) {
                continue;
            }
            const auto* curtain = static_cast<const ItemCurtain*>(block);
            // Column is the left edge and Row the highest row covered. A curtain at (4, 6) with
            // width 3 and height 2 excludes columns 4 to 6 in rows 5 and 6.
            for (std::int32_t column = curtain->Column; column <= curtain->Column + curtain->Width - 1;
                 ++column) {
                for (std::int32_t row = curtain->Row - curtain->Height + 1; row <= curtain->Row; ++row) {
                    excludePos(column, row);
                }
            }
        }
    }
    // A free collectable needs no help; one under a top item is served by the collect search.
    for (const E kind : {E::Ele_CollectA, E::Ele_CollectB}) {
        if (const auto* list = level.getElementList(kind)) {
            for (const auto& ref : *list) {
                const BlockBase* pieces = ref.get();
                if (pieces == nullptr) {
                    continue;
                }
                const MatchItem* items = level.getItemsAtColumnRow(pieces->Column, pieces->Row);
                // A cell without an item stack counts as uncovered as well.
                if (items == nullptr || !items->isHaveTopOrderItem()) {
                    excludePos(pieces->Column, pieces->Row);
                }
            }
        }
    }
}

// A cell outside the grid reads as not excluded, so this is no test of whether a cell is on the
// board.
bool FishControl::isExcludedPos(std::int32_t column, std::int32_t row) const {
    const std::uint8_t* cell = currentNotBeTargetPosList.at(column, row);
    return cell != nullptr && *cell != 0;
}

bool FishControl::isSingleMatchPos(std::int32_t column, std::int32_t row) const {
    return level.getExistStateAtColumnRow(column, row, kFishSingleMatch);
}

bool FishControl::isFreeTargetPos(CoordinateInt pos) const {
    return !isSingleMatchPos(pos.column, pos.row) && !isExcludedPos(pos.column, pos.row);
}

// Makes one draw for the starting index and walks on from there, wrapping round, so a free cell is
// found if the list has one. With 5 cells and start 3 the order is 3, 4, 0, 1, 2. The chances are
// not even: with 4 cells of which 0 and 3 are free, starts 1, 2 and 3 all end at 3. An empty list
// makes no draw.
CoordinateInt FishControl::pickFreePos(const std::vector<CoordinateInt>& cells) {
    const auto n = static_cast<std::int32_t>(cells.size());
    if (n == 0) {
        return kNoPos;
    }
    const std::int32_t start = level.RandomInt(0, n - 1);
    for (std::int32_t i = 0; i < n; ++i) {
        const CoordinateInt pos = cells[static_cast<std::size_t>((start + i) % n)];
        if (isFreeTargetPos(pos)) {
            return pos;
        }
    }
    return kNoPos;
}

// ---- Missions ----

CoordinateInt FishControl::findTargetPosWithMission(FishFlyInfo& fishFlyInfo) {
    if (level.CoinLevel) {
        // On a coin level the mission list is not looked at, and the mission is recorded even when
        // no coin is found.
        fishFlyInfo.targetForMission = M::Mission_Coin;
        return findTargetPosWithMission(M::Mission_Coin);
    }
    missionScratch_.clear();
    for (const auto& [mission, target] : level.missionTargetList) {
        const std::int32_t* progress = level.missionProgressList.tryGet(mission);
        // A mission without a progress entry counts as open.
        if (progress != nullptr && *progress >= target) {
            continue;  // already met
        }
        if (mission == M::Mission_Jam && !fishFlyInfo.attachJam) {
            continue;  // only a fish that carries jam can spread it
        }
        missionScratch_.push_back(
            MissionPriority{mission, missionPriority(mission, level.MissionMaxPriority)});
    }
    // A random order, then a stable sort: missions of equal priority keep the random order.
    // The draws are GetRandomList's, made on reused lists.
    std::vector<MissionPriority>& ordered = missionOrder_;
    ordered.clear();
    // Takes missions out one at a time at random positions until none is left. RandomInt is called
    // even for the last one, where just one index is possible; leaving that call out could shift
    // later draws.
    while (!missionScratch_.empty()) {
        const auto k = level.RandomInt(0, static_cast<std::int32_t>(missionScratch_.size()) - 1);
        const MissionPriority picked = missionScratch_[static_cast<std::size_t>(k)];
        // Removes by value: the first entry equal to the pick goes, and equal entries are
        // interchangeable.
        missionScratch_.erase(std::find(missionScratch_.begin(), missionScratch_.end(), picked));
        ordered.push_back(picked);
    }
    // Stable insertion by priority: the lists are a few missions long, and stable_sort would
    // take a buffer from the heap.
    for (std::size_t i = 1; i < ordered.size(); ++i) {
        const MissionPriority entry = ordered[i];
        std::size_t j = i;
        // The strict comparison stops at an equal priority, which keeps the random order among
        // equals; with <= they would swap. Ice 1, ColorA 3, Snow 1, CollectA 2 ends as Ice, Snow,
        // CollectA, ColorA: Snow passes ColorA but stops behind Ice, then CollectA passes ColorA
        // alone.
        for (; j > 0 && entry.priority < ordered[j - 1].priority; --j) {
            ordered[j] = ordered[j - 1];
        }
        ordered[j] = entry;
    }
    // A mission without a reachable target does not end the search; the next one in order gets its
    // turn.
    for (const MissionPriority& entry : ordered) {
        const CoordinateInt pos = findTargetPosWithMission(entry.mission);
        if (!isNoPos(pos)) {
            fishFlyInfo.targetForMission = entry.mission;
            return pos;
        }
    }
    return kNoPos;
}

CoordinateInt FishControl::findTargetPosWithMission(MissionTypeEnum missionType) {
    // Missions about pieces search the pieces in the zone, most others the element lists. A
    // mission added without a case here falls to the default, and fish will not aim for it.
    switch (missionType) {
        case M::Mission_ColorA: return findTargetPosWithPiecesType(PT::PiecesType_A);
        case M::Mission_ColorB: {
            const CoordinateInt pos = findTargetPosWithPiecesType(PT::PiecesType_B);
            // Eggs are the fallback for this colour, looked at only when no piece of it is free.
            return isNoPos(pos) ? findTargetPosWithElement(E::Ele_Egg) : pos;
        }
        case M::Mission_ColorC: return findTargetPosWithPiecesType(PT::PiecesType_C);
        case M::Mission_ColorD: return findTargetPosWithPiecesType(PT::PiecesType_D);
        case M::Mission_ColorE: return findTargetPosWithPiecesType(PT::PiecesType_E);
        case M::Mission_ColorF: return findTargetPosWithPiecesType(PT::PiecesType_F);
        case M::Mission_CollectA:
        // Both collectable missions share one search, which does not tell the two kinds apart.
        case M::Mission_CollectB: return findTargetPosWithMissionCollect();
        case M::Mission_Ice: return findTargetPosWithElementType(E::Ele_Ice);
        case M::Mission_Snow: return findTargetPosWithElementType(E::Ele_Snow);
        case M::Mission_Chocolate: {
            constexpr std::array<E, 2> kinds{E::Ele_Chocolate, E::Ele_WhiteChoc};
            // The draw decides which of the two kinds is tried first, and the other is the
            // fallback. With start 1 the order is index 1, then (1 + 1) % 2 = 0.
            const std::int32_t start = level.RandomInt(0, 1);
            for (std::int32_t i = 0; i < 2; ++i) {
                const CoordinateInt pos =
                    findTargetPosWithElementType(kinds[static_cast<std::size_t>((start + i) % 2)]);
                if (!isNoPos(pos)) {
                    return pos;
                }
            }
            return kNoPos;
        }
        case M::Mission_SecondLevelFly: return findTargetPosWithElementType(E::Ele_Fly);
        case M::Mission_ColourStone: return findTargetPosWithElementType(E::Ele_ColourStone);
        case M::Mission_BearBottomIce: return findTargetPosWithElementType(E::Ele_BearBottomIce);
        case M::Mission_Jam: return findTargetPosWithNoneJam();
        case M::Mission_Marshmallow: return findTargetPosWithElementType(E::Ele_Marshmallow_Lump);
        case M::Mission_PoppingCandy: return findTargetPosWithElementType(E::Ele_PoppingCandy);
        case M::Mission_BearInHoney: return findTargetPosWithElementType(E::Ele_BearInHoney);
        case M::Mission_HardStone: return findTargetPosWithElementType(E::Ele_HardStone);
        case M::Mission_Liquorice: return findTargetPosWithPiecesType(PT::PiecesType_Liquorice);
        case M::Mission_Walnut: return findTargetPosWithPiecesType(PT::PiecesType_Walnut);
        case M::Mission_Lamp: return findTargetPosWithElementType(E::Ele_Lamp);
        case M::Mission_FruitDish: return findTargetPosWithElementType(E::Ele_FruitDish);
        case M::Mission_Balloon: return findTargetPosWithPiecesType(PT::PiecesType_Balloon);
        case M::Mission_Cat: return findTargetPosWithElementType(E::Ele_CatNest);
        case M::Mission_Mail: return findTargetPosWithElementType(E::Ele_MailBox);
        case M::Mission_Pearl: return findTargetPosWithPiecesType(PT::PiecesType_Shell);
        case M::Mission_SafeBox: return findTargetPosWithElementType(E::Ele_SafeBox);
        case M::Mission_Potion: return findTargetPosWithElementType(E::Ele_Potion);
        case M::Mission_Coin: return findTargetPosWithPiecesType(PT::PiecesType_Coin);
        case M::Mission_WoodBox: return findTargetPosWithElementType(E::Ele_WoodBox);
        case M::Mission_Cup: return findTargetPosWithElementType(E::Ele_CupHolder);
        case M::Mission_Bowling: return findTargetPosWithElementType(E::Ele_Bowling);
        case M::Mission_Butter: return findTargetPosWithElementType(E::Ele_Butter);
        case M::Mission_CeramicTile: return findTargetPosWithElementType(E::Ele_CeramicTile);
        case M::Mission_DogFood: return findTargetPosWithElementType(E::Ele_DogFood);
        case M::Mission_Dice: return findTargetPosWithPiecesEffectType(PE::PiecesEffect_Dice);
        case M::Mission_IceCrusher: return findTargetPosWithElementType(E::Ele_IceCrusher);
        case M::Mission_JadeRock: return findTargetPosWithPiecesType(PT::PiecesType_JadeRock);
        // No cell here sends the caller on to its next mission.
        default: return kNoPos;  // special-piece and swap missions, first-level flies
    }
}

// ---- Pieces ----

CoordinateInt FishControl::findTargetPosWithPiecesType(PiecesType piecesType) {
    // Lists every fitting cell of the zone before drawing, so the cell does not depend on the scan
    // direction alone. Pieces that carry the gift or dice effect are passed over even when their
    // type fits.
    const BoardGlobals& g = level.boardGlobals();
    // The list is shared with the other searches, so its contents must not be relied on after
    // another search has been called.
    cellScratch_.clear();
    for (std::int32_t column = g.MZ_StartColumn; column <= g.MZ_EndColumn; ++column) {
        for (std::int32_t row = g.MZ_StartRow; row <= g.MZ_EndRow; ++row) {
            const Pieces* pieces = level.getPiecesWithPos(column, row);
            if (pieces != nullptr && pieces->PiecesType == piecesType && isAimablePieces(*pieces) &&
                pieces->EffectType() != PE::PiecesEffect_Gift &&
                pieces->EffectType() != PE::PiecesEffect_Dice) {
                cellScratch_.emplace_back(column, row);
            }
        }
    }
    return pickFreePos(cellScratch_);
}

CoordinateInt FishControl::findTargetPosWithPiecesEffectType(PiecesEffectType effectType) {
    // The same scan by effect instead of type. It has no exception for gift and dice, which is how
    // the dice mission can find its pieces.
    const BoardGlobals& g = level.boardGlobals();
    cellScratch_.clear();
    for (std::int32_t column = g.MZ_StartColumn; column <= g.MZ_EndColumn; ++column) {
        for (std::int32_t row = g.MZ_StartRow; row <= g.MZ_EndRow; ++row) {
            const Pieces* pieces = level.getPiecesWithPos(column, row);
            if (pieces != nullptr && pieces->EffectType() == effectType && isAimablePieces(*pieces)) {
                cellScratch_.emplace_back(column, row);
            }
        }
    }
    return pickFreePos(cellScratch_);
}

// ---- Elements ----

CoordinateInt FishControl::findTargetPosWithElementType(MyElement eleType) {
    const PT piecesType = piecesTypeOfElement(eleType);
    return piecesType != PT::PiecesType_None ? findTargetPosWithPiecesType(piecesType)
                                             : findTargetPosWithElement(eleType);
}

// Judges a single part, not the whole element, so one element can have parts that are targets
// beside parts that are not.
bool FishControl::isItemMultiLinkBeTargetEnable(const ItemMultiLink& itemMultiLink) {
    switch (itemMultiLink.ElementType()) {
        case E::Ele_JellyCake:
        case E::Ele_FruitDish:
        case E::Ele_JellyBomb:
        case E::Ele_SafeBox:
        case E::Ele_Bowling: return itemMultiLink.ItemLevel() > 0;
        case E::Ele_Potion: {
            const auto& potion = static_cast<const ItemPotion&>(itemMultiLink);
            const auto& bottles = potion.getPotionTypeList();
            // The index is checked at both ends before it is used. With 4 bottles, a SortIndex of
            // -1 or 4 refuses the part, and so does a slot whose type is none.
            return potion.SortIndex >= 0 && potion.SortIndex < static_cast<std::int32_t>(bottles.size()) &&
                   bottles[static_cast<std::size_t>(potion.SortIndex)] != PT::PiecesType_None;
        }
        case E::Ele_CollectionCreator:
            // A creator with nothing left to create is no longer worth a fish.
            return static_cast<const ItemCollectionCreator&>(itemMultiLink).getRemainCollectionCreateNum() >
                   0;
        case E::Ele_IceCrusher:
            // A level above 0 is not enough for this kind: it must also be neither matching nor
            // recovering at the moment.
            return itemMultiLink.isMatchStateNone() && itemMultiLink.isMatchRecoverStateNone() &&
                   itemMultiLink.ItemLevel() > 0;
        // Other kinds have no condition at this stage; isElementCandidatePass still tests them
        // later.
        default: return true;
    }
}

// Appends to elementInMatchZoneList and leaves the clearing to the caller. Marks and exclusions
// are not looked at here, since isElementCandidatePass does that for one candidate at a time.
void FishControl::collectElementCandidates(MyElement eleType) {
    const auto* list = level.getElementList(eleType);
    if (list == nullptr) {
        return;
    }
    for (const auto& ref : *list) {
        const BlockBase* element = ref.get();
        if (element == nullptr) {
            continue;
        }
        if (eleType == E::Ele_BearBottomIce) {
            // The ice over the bear is what a fish can break.
            const auto* bear = static_cast<const ItemBearBottomIce*>(element);
            // The bear itself does not become a candidate. Each cell it holds is looked at
            // separately, and one without ice adds nothing.
            for (const CoordinateInt& pos : bear->holdPositionList) {
                if (!level.isMatchZoneColumnRow(pos.column, pos.row, true) ||
                    !level.isMatchValidAtColumnRow(pos.column, pos.row)) {
                    continue;
                }
                const MatchItem* items = level.getItemsAtColumnRow(pos.column, pos.row);
                if (const ItemBase* ice = items != nullptr ? items->getFixedTypeItem(E::Ele_Ice) : nullptr) {
                    elementInMatchZoneList.push_back(ice);
                }
            }
            continue;
        }
        // Tests the cell of the listed element. The parts of a multi-link element added below are
        // not tested against the zone one by one.
        if (!level.isMatchZoneColumnRow(element->Column, element->Row, true) ||
            !level.isMatchValidAtColumnRow(element->Column, element->Row)) {
            continue;
        }
        // The block type is tested first because only an item may be read as ItemBase; a block of
        // another type goes on the list as it is.
        const bool isItem = element->BlockType == BlockTypeEnum::Block_Item;
        if (isItem && static_cast<const ItemBase*>(element)->IsMultiLinkItem) {
            for (const ItemMultiLinkRef& partRef :
                 static_cast<const ItemMultiLink*>(element)->getAllObject()) {
                const ItemMultiLink* part = partRef.get();
                if (part != nullptr && isItemMultiLinkBeTargetEnable(*part)) {
                    elementInMatchZoneList.push_back(part);
                }
            }
        } else {
            elementInMatchZoneList.push_back(element);
        }
    }
}

// Tests whether the candidate can use a hit now, then whether its cell is free. Candidates that
// are not items skip the first half.
bool FishControl::isElementCandidatePass(const BlockBase& candidate) const {
    if (candidate.BlockType == BlockTypeEnum::Block_Item) {
        const auto* item = static_cast<const ItemBase*>(&candidate);
        switch (item->ElementType()) {
            case E::Ele_Egg:
                // An egg with freeze rounds left is passed over.
                if (static_cast<const ItemEgg*>(item)->FreezeRound > 0) {
                    return false;
                }
                break;
            case E::Ele_BearInHoney: {
                // The bear is freed through the honey over it.
                const MatchItem* items = level.getItemsAtColumnRow(item->Column, item->Row);
                // From here on item is the honey and no longer the bear, so the need test after
                // the switch is made on the honey. The cell tested at the end is still the
                // candidate's own.
                item = items != nullptr ? items->getFixedTypeItem(E::Ele_Honey) : nullptr;
                if (item == nullptr) {
                    return false;
                }
                break;
            }
            case E::Ele_Mushroom:
                // Level 1 is also excluded through the grid; this test turns away level 0 as well.
                if (item->ItemLevel() < 2) {
                    return false;
                }
                break;
            case E::Ele_CatNest:
                // A nest without its cat has nothing for the fish.
                if (!static_cast<const ItemCatNest*>(item)->ExistCat) {
                    return false;
                }
                break;
            default: break;
        }
        if (!item->itemNeedEffectMatch()) {
            return false;
        }
    }
    return isFreeTargetPos(CoordinateInt(candidate.Column, candidate.Row));
}

CoordinateInt FishControl::findTargetPosWithElement(MyElement eleType) {
    // Leaves before the lists are touched and before a draw is made.
    if (level.getElementCount(eleType) == 0) {
        return kNoPos;
    }
    elementInMatchZoneList.clear();
    collectElementCandidates(eleType);
    CoordinateInt found = kNoPos;
    const auto n = static_cast<std::int32_t>(elementInMatchZoneList.size());
    if (n > 0) {
        // The same wrapped walk as in pickFreePos, but over elements, because their own state has
        // to be tested along with their cells.
        const std::int32_t start = level.RandomInt(0, n - 1);
        for (std::int32_t i = 0; i < n; ++i) {
            const BlockBase* candidate = elementInMatchZoneList[static_cast<std::size_t>((start + i) % n)];
            if (isElementCandidatePass(*candidate)) {
                found = CoordinateInt(candidate->Column, candidate->Row);
                break;
            }
        }
    }
    // The list holds bare pointers to board elements. Emptying it here keeps them from outliving
    // the search, after which an element may be gone.
    elementInMatchZoneList.clear();
    return found;
}

// Aims at pieces of the type a curtain still has to collect. The curtains are tried in list order,
// without a draw between them, and the first that yields a free piece wins.
CoordinateInt FishControl::findTargetPosWithCurtain() {
    const auto* curtains = level.getElementList(E::Ele_Curtain);
    if (curtains == nullptr) {
        return kNoPos;
    }
    for (const auto& ref : *curtains) {
        const BlockBase* block = ref.get();
        if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
            static_cast<const ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_Curtain) {
            continue;
        }
        const auto* curtain = static_cast<const ItemCurtain*>(block);
        // A curtain with nothing left to collect is passed over.
        if (curtain->CollectCount > 0) {
            const CoordinateInt pos = findTargetPosWithPiecesType(curtain->CollectType);
            if (!isNoPos(pos)) {
                return pos;
            }
        }
    }
    return kNoPos;
}

// Drops the kinds that are not on the board before drawing, so the random start falls on a kind
// that is present. It needs a list of its own, because the searches called in the loop reuse the
// cell and element lists.
CoordinateInt FishControl::findTargetPosWithFixedOtherElement() {
    kindScratch_.clear();
    for (const E kind : level.findTargetFixedOtherElementList) {
        if (level.getElementCount(kind) > 0) {
            kindScratch_.push_back(kind);
        }
    }
    const auto n = static_cast<std::int32_t>(kindScratch_.size());
    if (n == 0) {
        return kNoPos;
    }
    const std::int32_t start = level.RandomInt(0, n - 1);
    for (std::int32_t i = 0; i < n; ++i) {
        const CoordinateInt pos =
            findTargetPosWithElementType(kindScratch_[static_cast<std::size_t>((start + i) % n)]);
        // A present kind may still have no free target; the walk then goes on to the next kind.
        if (!isNoPos(pos)) {
            return pos;
        }
    }
    return kNoPos;
}

// ---- Collectables ----

CoordinateInt FishControl::findTargetPosWithMissionCollect() {
    // Creators are served before the collectables on the board, and the rest is looked at only if
    // none of them can be hit.
    if (level.getElementCountInMatchZone(E::Ele_CollectionCreator) > 0) {
        const CoordinateInt pos = findTargetPosWithElement(E::Ele_CollectionCreator);
        if (!isNoPos(pos)) {
            return pos;
        }
    }
    const BoardGlobals& g = level.boardGlobals();
    coveredScratch_.clear();
    collectScratch_.clear();
    for (std::int32_t column = g.MZ_StartColumn; column <= g.MZ_EndColumn; ++column) {
        for (std::int32_t row = g.MZ_StartRow; row <= g.MZ_EndRow; ++row) {
            const Pieces* pieces = level.getPiecesWithPos(column, row);
            // Collectables already in a match are left out, both as targets and as starts of a
            // path.
            if (pieces == nullptr || !pieces->isCollectionTypePieces() ||
                pieces->MatchState != MatchState::MatchState_None) {
                continue;
            }
            // This list takes in both covered and free collectables, for the path search below;
            // the other list holds only the covered ones.
            collectScratch_.emplace_back(column, row);
            const MatchItem* items = level.getItemsAtColumnRow(column, row);
            if (items != nullptr && items->isHaveTopOrderItem()) {
                coveredScratch_.emplace_back(column, row);
            } else {
                // The flag stays set for the rest of this search, so later missions and stages
                // will not aim at the collectable itself either.
                excludePos(column, row);
            }
        }
    }
    // Free the collectables first.
    const CoordinateInt covered = pickFreePos(coveredScratch_);
    if (!isNoPos(covered)) {
        return covered;
    }
    // Then clear their way down.
    const auto n = static_cast<std::int32_t>(collectScratch_.size());
    if (n == 0) {
        return kNoPos;
    }
    const std::int32_t start = level.RandomInt(0, n - 1);
    for (std::int32_t i = 0; i < n; ++i) {
        // Emptied for each collectable, so that the choice below is made among the cells of one
        // path and not across several.
        firstChoiceScratch_.clear();
        secondChoiceScratch_.clear();
        walkCollectPath(collectScratch_[static_cast<std::size_t>((start + i) % n)]);
        // A first-choice cell wins wherever it lies on the path. Only when none of them is free
        // does the draw go to the second choices.
        CoordinateInt pos = pickFreePos(firstChoiceScratch_);
        if (isNoPos(pos)) {
            pos = pickFreePos(secondChoiceScratch_);
        }
        if (!isNoPos(pos)) {
            return pos;
        }
    }
    return kNoPos;
}

// Sorts one cell of the path into the first or the second choices. A cell with no piece and no
// item that an effect could hit goes into neither, as there is nothing to clear.
void FishControl::walkCellForCollect(CoordinateInt pos) {
    const MatchItem* items = level.getItemsAtColumnRow(pos.column, pos.row);
    const Pieces* pieces = level.getPiecesWithPos(pos.column, pos.row);
    if ((items != nullptr && items->isHaveFishFirstMatchTarget()) ||
        (pieces != nullptr && pieces->isFishFirstMatchTarget())) {
        firstChoiceScratch_.push_back(pos);
    } else if (pieces != nullptr || (items != nullptr && items->isHaveNeedEffectMatchItem())) {
        secondChoiceScratch_.push_back(pos);
    }
}

// Follows the move line from a collectable and sorts the cells it would pass. The start is not
// listed, because the target has to be what lies in the way.
void FishControl::walkCollectPath(CoordinateInt start) {
    // At the end of a line there is no next cell to follow, so just one slanting neighbour is
    // looked at.
    if (level.isEndPosInMoveLine(start.column, start.row)) {
        const CoordinateInt exit = findValidSlatMoveTargetPos(start.column, start.row);
        if (!isNoPos(exit)) {
            walkCellForCollect(exit);
        }
        return;
    }
    // A way longer than the board has cells goes round in a loop: stop there.
    const BoardGlobals& g = level.boardGlobals();
    // Multiplied in 64 bits so that the product cannot overflow. A board of 9 by 9 allows 81
    // steps.
    const std::int64_t maxSteps =
        static_cast<std::int64_t>(std::max(0, g.TotalNumColumns)) * std::max(0, g.TotalNumRows);
    CoordinateInt current = start;
    for (std::int64_t step = 0; step < maxSteps; ++step) {
        std::int32_t column = -1;
        std::int32_t row = -1;
        // The walk ends quietly when there is no next cell or the next one is unusable; what has
        // been listed so far stays.
        if (!level.findTargetColumnRow(current.column, current.row, column, row) ||
            !level.isMatchZoneColumnRow(column, row, true) || !level.isMatchValidAtColumnRow(column, row)) {
            return;
        }
        current = CoordinateInt(column, row);
        walkCellForCollect(current);
        // Tested after the cell has been sorted, so the last cell of the line is among the
        // choices.
        if (level.isEndPosInMoveLine(column, row)) {
            return;
        }
    }
}

// Looks for a slanting neighbour that lies ahead in the direction of movement, starting at a
// random slant so that neither side is preferred.
CoordinateInt FishControl::findValidSlatMoveTargetPos(std::int32_t column, std::int32_t row) {
    const CoordinateInt direction = level.getMoveDirection(column, row);
    const auto& slants = MatchDefine::FourSlatDirectionList;
    const auto n = static_cast<std::int32_t>(slants.size());
    const std::int32_t start = level.RandomInt(0, n - 1);
    for (std::int32_t i = 0; i < n; ++i) {
        const CoordinateInt offset = slants[static_cast<std::size_t>((start + i) % n)];
        const std::int32_t c = column + offset.column;
        const std::int32_t r = row + offset.row;
        if (!level.isMatchZoneColumnRow(c, r, true) || !level.isMatchValidAtColumnRow(c, r) ||
            !level.isExistTileAtColumnRow(c, r)) {
            continue;
        }
        const CoordinateInt next = level.getMoveDirection(c, r);
        // With direction (0, -1) here, a neighbour whose direction is (0, 1) is skipped.
        if (next.column == -direction.column && next.row == -direction.row) {
            continue;  // flows straight back
        }
        // The dot product tells ahead from behind. For direction (0, -1) the offset (1, -1) gives
        // 1 and is taken, while (1, 1) gives -1 and is not. A direction of (0, 0) gives 0 for
        // every offset, so no cell is found.
        if (offset.column * direction.column + offset.row * direction.row == 1) {
            return CoordinateInt(c, r);
        }
    }
    return kNoPos;
}

// ---- Last resorts ----

CoordinateInt FishControl::findTargetPosWithNoneJam() {
    const BoardGlobals& g = level.boardGlobals();
    cellScratch_.clear();          // cells where jam can spread on
    secondChoiceScratch_.clear();  // cells whose piece or items stop jam
    for (std::int32_t column = g.MZ_StartColumn; column <= g.MZ_EndColumn; ++column) {
        for (std::int32_t row = g.MZ_StartRow; row <= g.MZ_EndRow; ++row) {
            const MatchItem* items = level.getItemsAtColumnRow(column, row);
            // Marked and excluded cells are dropped while gathering, so a single plain draw is
            // enough below and no wrapped walk is needed. A tile without a piece is a valid target
            // here.
            if (!level.isExistTileAtColumnRow(column, row) || holdsJam(items) ||
                !isFreeTargetPos({column, row})) {
                continue;
            }
            const Pieces* pieces = level.getPiecesWithPos(column, row);
            const bool stopsJam = (pieces != nullptr && pieces->isBreakJamSpread()) ||
                                  (items != nullptr && items->isHaveBreakJamSpread());
            (stopsJam ? secondChoiceScratch_ : cellScratch_).emplace_back(column, row);
        }
    }
    // The cells where jam can spread on are used up first: the second list is drawn from only when
    // the first is empty.
    for (const std::vector<CoordinateInt>* list : {&cellScratch_, &secondChoiceScratch_}) {
        if (!list->empty()) {
            return (*list)[static_cast<std::size_t>(
                level.RandomInt(0, static_cast<std::int32_t>(list->size()) - 1))];
        }
    }
    return kNoPos;
}

CoordinateInt FishControl::randomTargetPosWhole() {
    const BoardGlobals& g = level.boardGlobals();
    cellScratch_.clear();
    for (std::int32_t column = g.MZ_StartColumn; column <= g.MZ_EndColumn; ++column) {
        for (std::int32_t row = g.MZ_StartRow; row <= g.MZ_EndRow; ++row) {
            // Excluded cells are left out, but cells already aimed at stay in, since they serve as
            // the fallback below.
            if (!level.isExistTileAtColumnRow(column, row) || isExcludedPos(column, row)) {
                continue;
            }
            const MatchItem* items = level.getItemsAtColumnRow(column, row);
            const bool occupied =
                level.getPiecesWithPos(column, row) != nullptr ||
                (items != nullptr && (items->isHaveTopOrderItem() || items->isHavePiecesOrderItem() ||
                                      items->isHaveBottomOrderItem()));
            if (occupied) {
                cellScratch_.emplace_back(column, row);
            }
        }
    }
    const auto n = static_cast<std::int32_t>(cellScratch_.size());
    if (n == 0) {
        return kNoPos;
    }
    // When every candidate is already aimed at, the last one visited is taken.
    const std::int32_t start = level.RandomInt(0, n - 1);
    CoordinateInt last = kNoPos;
    for (std::int32_t i = 0; i < n; ++i) {
        // Remembered on every step for the case that no cell is unmarked. With 3 cells and start 1
        // the walk goes 1, 2, 0, so cell 0 is returned if all are marked.
        last = cellScratch_[static_cast<std::size_t>((start + i) % n)];
        if (!isSingleMatchPos(last.column, last.row)) {
            return last;
        }
    }
    return last;
}

// The final stage ignores both marks and exclusions. It asks only for a tile without a
// pieces-layer item, so the cell may turn out to have no piece on it.
CoordinateInt FishControl::forceRandomNotEmptyTargetPos() {
    const BoardGlobals& g = level.boardGlobals();
    const std::int32_t first = level.getEncodeColumnRow(g.MZ_StartColumn, g.MZ_StartRow);
    const std::int32_t last = level.getEncodeColumnRow(g.MZ_EndColumn, g.MZ_EndRow);
    // Without this test an empty zone would hand RandomInt a range that runs backwards.
    if (last < first) {
        return kNoPos;
    }
    const std::int32_t n = last - first + 1;
    const std::int32_t start = level.RandomInt(0, last - first);
    for (std::int32_t k = 0; k < n; ++k) {
        std::int32_t column = -1;
        std::int32_t row = -1;
        // Walks the encoded numbers between the two zone corners, wrapping at the end: with first
        // 20, last 24 and start 3 the order is 23, 24, 20, 21, 22.
        level.getDecodeColumnRow(first + (start + k) % n, column, row);
        const MatchItem* items = level.getItemsAtColumnRow(column, row);
        if (level.isExistTileAtColumnRow(column, row) &&
            (items == nullptr || !items->isHavePiecesOrderItem())) {
            return CoordinateInt(column, row);
        }
    }
    return kNoPos;
}

}  // namespace m3

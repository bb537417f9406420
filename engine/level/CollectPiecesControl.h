#pragma once

#include "engine/blocks/MyElement.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/BaseControl.h"

#include <cassert>
#include <cstdint>
#include <functional>
#include <vector>

namespace m3 {

class MatchDataPool;
struct MatchInfoDef;

// CollectPiecesControl: takes collectables off the board when they come to rest on a
// collection hole, and tops up the number of collectables the refill still owes. In the
// director's list after the item control; the drop models ask it to check every frame.
//
// A collectable marked by a check (drop and swap locked, so it stays on the hole) is moved to
// the handling list by the next update and set off by the update after, so handleComplete keeps
// the turn open until it is gone. Both lists hold checked references: a marked piece that
// something else removes meanwhile is skipped.
class CollectPiecesControl : public BaseControl {
public:
    // Sets a piece off as a match of the given kind: the match control's piecesIntoMatchStart.
    using MatchStart = std::function<void(Pieces&, const MatchInfoDef&)>;

    explicit CollectPiecesControl(MatchDataPool& level);

    // Without it (tests, tools) a taken collectable is only counted and reported.
    void setMatchStart(MatchStart matchStart) { matchStart_ = std::move(matchStart); }

    void update(float dTime) override;   // handleCollect
    bool handleComplete() override;      // nothing marked or waiting
    bool isUpdateIdle() const override;  // nothing marked or waiting
    void initData() override;            // a new level starts with nothing marked
    void deleteData() override;

    // Marks the collectables that may be taken now. Inline: the drop model asks every frame.
    void checkCollect() {
        // The list is not emptied here: it is handed on by the next update, and a second check in
        // the same frame would otherwise lose the pieces the first one locked.
        if (noCollectablesKey_ != level.elementsRecorded()) {
            markCollectables();
        }
        assert(noCollectablesKey_ != level.elementsRecorded() || filesNoCollectable());
    }
    void handleCollect();  // takes the ones marked by the previous frames

    const std::vector<PiecesRef>& getWillBeCollectedPiecesList() const { return willBeCollectedPiecesList; }
    const std::vector<PiecesRef>& getHandleCollectedPiecesList() const { return handleCollectedPiecesList; }

private:
    bool couldBeCollected(const Pieces& pieces) const;
    // checkCollect's walk, out of line so that the usual early return costs no register saves.
    [[gnu::noinline]] void markCollectables();
#ifndef NDEBUG
    bool filesNoCollectable() const;  // the debug check of the skip: no collectable is filed
#endif

    MatchDataPool& level;  // the board model (not owned)
    std::vector<MyElement> needBeCollectedEleList{MyElement::Ele_CollectA, MyElement::Ele_CollectB};
    std::vector<PiecesRef> willBeCollectedPiecesList;
    std::vector<PiecesRef> handleCollectedPiecesList;
    MatchStart matchStart_;
    // No collectable filed: the registry's count then (kUnknown: not known so). A list gains an
    // entry only by a filing, which moves the count on; a level load starts unknown.
    static constexpr std::uint64_t kUnknown = UINT64_MAX;  // a count the registry never reaches
    std::uint64_t noCollectablesKey_ = kUnknown;
};

}  // namespace m3

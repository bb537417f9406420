#pragma once

#include "engine/core/CoordinateInt.h"

#include <cassert>
#include <cstdint>
#include <vector>

namespace m3 {

class MatchControl;
class MatchDataPool;

// EliminatePropUseControl: the board props the player aims between moves. It answers which
// cells a prop may target, keeps the chosen cell of each prop until the next update of the match
// control and then sets the prop off through the match control's effects: the hammer hits one
// cell, the cross its cell and a line each way, the bomb the 5 by 5 square around its cell, the
// line props a whole row or column, the random strike four cells chosen as fish choose.
// Owned by the match control; the director accepts a prop only while waiting for a swap.
//
// Pending props go off in the order hammer, cross, bomb, random strike, horizontal, vertical.
class EliminatePropUseControl {
public:
    // Both outlive the control (the match control owns it).
    EliminatePropUseControl(MatchDataPool& level, MatchControl& matchControl);

    void initData();  // level start: nothing pending
    // Sets off whatever is pending, hammer first; sets existMatch when anything went off.
    void handleEliminate(bool& existMatch);
    // Something is pending: without it handleEliminate does nothing.
    [[gnu::always_inline]] bool hasPending() const {
        // Only aiming makes a prop pending, and it moves aims_ on: found idle at this count, idle still.
        if (aims_ == idleAims_) {
            assert(!pendingNow());
            return false;
        }
        if (pendingNow()) {
            return true;
        }
        idleAims_ = aims_;
        return false;
    }
    // The same, read from the positions and the list.
    bool pendingNow() const {
        // A position is pending unless both its coordinates are -1: the AND of all of them is
        // -1 (every bit set) exactly when none is pending.
        const std::int32_t none = hammerMatchPos.column & hammerMatchPos.row & crossMatchPos.column &
                                  crossMatchPos.row & bombPropMatchPos.column & bombPropMatchPos.row &
                                  horPropMatchPos.column & horPropMatchPos.row & verPropMatchPos.column &
                                  verPropMatchPos.row;
        return none != -1 || !randomMatchPosList.empty();
    }

    // ---- Targets ----
    // A cell a prop may strike: in the zone, not under a curtain, and holding something an
    // effect hits (the top item, else the pieces-layer item, else a piece that is not a
    // collectable, else the bottom item decides).
    bool checkEffectEnableAtColumnRow(std::int32_t column, std::int32_t row) const;
    bool checkHammerEnableAtColumnRow(std::int32_t column, std::int32_t row) const;
    bool checkCrossMatchEnableAtColumnRow(std::int32_t column, std::int32_t row) const;
    bool checkBombPropEnableAtColumnRow(std::int32_t column, std::int32_t row) const;
    bool checkHorPropEnalbeAtRow(std::int32_t row) const;        // any zone cell of the row
    bool checkVerPropEnalbeAtColumn(std::int32_t column) const;  // any zone cell of the column

    // ---- Aiming (the director checks the target first) ----
    void useHammerMatchAtColumnRow(std::int32_t column, std::int32_t row);
    void useCrossMatchAtColumnRow(std::int32_t column, std::int32_t row);
    void useBombPropAtColumnRow(std::int32_t column, std::int32_t row);
    void useHorPropAtRow(std::int32_t row);  // the blast starts at the row's first zone column
    // upward: the blast starts at the column's lowest zone row, else at its highest.
    void useVerPropAtColumn(std::int32_t column, bool upward);
    // Chooses up to four targets the way a fish does (from the board stream) and marks each
    // before the next choice, so no cell is chosen twice; a pick that finds nothing adds
    // nothing. Returns the chosen cells, which go off in the next update.
    const std::vector<CoordinateInt>& useRandomMatchProp();
    static constexpr std::int32_t kRandomPropTargets = 4;

    // Pending cells; (-1, -1) for none.
    CoordinateInt hammerMatchPos;
    CoordinateInt crossMatchPos;
    CoordinateInt bombPropMatchPos;
    CoordinateInt horPropMatchPos;
    CoordinateInt verPropMatchPos;
    std::vector<CoordinateInt> randomMatchPosList;  // pending random-strike targets
    // Moves on with every cell aimed at (the only way a prop becomes pending): while it stands,
    // a control that found nothing pending still finds nothing.
    std::uint64_t aimCount() const { return aims_; }

protected:
    MatchDataPool& level;
    MatchControl& matchControl;

private:
    std::uint64_t aims_ = 0;
    mutable std::uint64_t idleAims_ = ~std::uint64_t{0};  // aims_ when last found with nothing pending
    void handleHammerMatch();
    void handleCrossMatch();
    void handleBombPropMatch();
    void handleRandomPropMatch();
    void handleHorPropMatch();
    void handleVerPropMatch();
};

}  // namespace m3

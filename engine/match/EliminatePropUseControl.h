#pragma once

#include "engine/core/CoordinateInt.h"

#include <cstdint>

namespace m3 {

class MatchControl;
class MatchDataPool;

// EliminatePropUseControl: the board props the player aims between moves. It answers which
// cells a prop may target, keeps the chosen cell of each prop until the next update of the match
// control and then sets the prop off through the match control's effects: the hammer hits one
// cell, the cross its cell and a line each way, the line props a whole row or column.
// Owned by the match control; the director accepts a prop only while waiting for a swap.
//
// The bomb prop and the random strike come with their own blasts; until then nothing here
// stores them.
class EliminatePropUseControl {
public:
    // Both outlive the control (the match control owns it).
    EliminatePropUseControl(MatchDataPool& level, MatchControl& matchControl);

    void initData();  // level start: nothing pending
    // Sets off whatever is pending, hammer first; sets existMatch when anything went off.
    void handleEliminate(bool& existMatch);

    // ---- Targets ----
    // A cell a prop may strike: in the zone, not under a curtain, and holding something an
    // effect hits (the top item, else the pieces-layer item, else a piece that is not a
    // collectable, else the bottom item decides).
    bool checkEffectEnableAtColumnRow(std::int32_t column, std::int32_t row) const;
    bool checkHammerEnableAtColumnRow(std::int32_t column, std::int32_t row) const;
    bool checkCrossMatchEnableAtColumnRow(std::int32_t column, std::int32_t row) const;
    bool checkHorPropEnalbeAtRow(std::int32_t row) const;        // any zone cell of the row
    bool checkVerPropEnalbeAtColumn(std::int32_t column) const;  // any zone cell of the column

    // ---- Aiming (the director checks the target first) ----
    void useHammerMatchAtColumnRow(std::int32_t column, std::int32_t row);
    void useCrossMatchAtColumnRow(std::int32_t column, std::int32_t row);
    void useHorPropAtRow(std::int32_t row);  // the blast starts at the row's first zone column
    // upward: the blast starts at the column's lowest zone row, else at its highest.
    void useVerPropAtColumn(std::int32_t column, bool upward);

    // Pending cells; (-1, -1) for none.
    CoordinateInt hammerMatchPos;
    CoordinateInt crossMatchPos;
    CoordinateInt horPropMatchPos;
    CoordinateInt verPropMatchPos;

protected:
    MatchDataPool& level;
    MatchControl& matchControl;

private:
    void handleHammerMatch();
    void handleCrossMatch();
    void handleHorPropMatch();
    void handleVerPropMatch();
};

}  // namespace m3

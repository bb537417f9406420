#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/core/PiecesType.h"

#include <array>
#include <vector>

namespace m3 {

// MatchDefine: the fixed constants of the engine: piece-type counts and the direction vectors,
// as (column, row) steps with rows growing upward. Users walk the direction lists in the order
// given here.
struct MatchDefine {
    static constexpr int MachineRunLimitStep = 60;
    static constexpr int BaseTinctPiecesType = 6;  // the six plain colours
    static constexpr int NumPiecesType = 7;        // six colours and the balloon: the colour table's size

    static constexpr CoordinateInt CoorDirection_Top{0, 1};
    static constexpr CoordinateInt CoorDirection_Bottom{0, -1};
    static constexpr CoordinateInt CoorDirection_Left{-1, 0};
    static constexpr CoordinateInt CoorDirection_Right{1, 0};
    static constexpr CoordinateInt CoorDirection_TopLeft{-1, 1};
    static constexpr CoordinateInt CoorDirection_TopRight{1, 1};
    static constexpr CoordinateInt CoorDirection_BottomLeft{-1, -1};
    static constexpr CoordinateInt CoorDirection_BottomRight{1, -1};

    static constexpr std::array<CoordinateInt, 4> FourCoorDirectionList{
        CoorDirection_Top, CoorDirection_Bottom, CoorDirection_Left, CoorDirection_Right};
    static constexpr std::array<CoordinateInt, 8> EightCoorDirectionList{
        CoorDirection_Top,     CoorDirection_Bottom,   CoorDirection_Left,       CoorDirection_Right,
        CoorDirection_TopLeft, CoorDirection_TopRight, CoorDirection_BottomLeft, CoorDirection_BottomRight};
    static constexpr std::array<CoordinateInt, 4> FourSlatDirectionList{
        CoorDirection_TopLeft, CoorDirection_TopRight, CoorDirection_BottomLeft, CoorDirection_BottomRight};

    // Per instance and empty: the colour order the engine uses is the board model's.
    std::vector<PiecesType> NormalPiecesTypeOrder;
};

}  // namespace m3

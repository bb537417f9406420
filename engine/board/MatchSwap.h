#pragma once

#include "engine/blocks/BlockMemory.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/PiecesType.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace m3 {

// MatchSwap: one exchange of two cells, from the player's swap or from the list of possible
// swaps, with the questions the engine asks about its two pieces. A piece deleted during the
// swap reads as absent.
class MatchSwap {
public:
    MatchSwap() = default;
    MatchSwap(Pieces* piecesA, Pieces* piecesB, std::int32_t fromColumn, std::int32_t fromRow,
              std::int32_t toColumn, std::int32_t toRow);

    // A new swap of the same two pieces and cells; every other field starts at its default.
    // (Copy construction copies everything, like any value.)
    static MatchSwap copyOf(const MatchSwap& other);

    // A swap in progress is made on every move: its memory is recycled like a block's.
    static void* operator new(std::size_t size) { return allocateBlockMemory(size); }
    static void operator delete(void* memory, std::size_t size) { freeBlockMemory(memory, size); }

    bool isSamePiecesType() const;               // both present, same type and same effect
    bool isBothEffectPiecesSwapMatch() const;    // both present, both Fish/line/Bomb/Color
    bool isDoubleClickEffect() const;            // exactly one present, carrying Fish/line/Bomb
    bool isContainColorPieces() const;           // either carries Color
    bool isColorEffectWithNormalEffect() const;  // Color with Fish/line/Bomb, either order
    bool isColorEffectWithNormalPieces() const;  // Color with an A-F or Balloon type, either order
    bool isColorEffectWithColorEffect() const;   // both carry Color

    // ---- Fields ----
    // 0 while the pieces move to each other's cell, 1 while they move back after no match,
    // -1 when finished (the swap leaves the list of swaps in progress).
    std::int32_t swapStep = 0;
    float swapWaitTime = 0.0f;  // seconds left in the current step
    PiecesRef PiecesA;          // started at posA
    PiecesRef PiecesB;          // started at posB; none for a move into an empty cell
    CoordinateInt posA{0, 0};
    CoordinateInt posB{0, 0};
    bool forceSwap = false;  // a booster's swap: no way back unless both pieces are alike
    bool effectPiecesSwapMatch = false;
    bool swapWithEmptyTile = false;
    bool clickMatch = false;  // a possible move that is a double tap, not a swap
    bool noneColorEffectSwapWithNormal = false;
    PiecesRef noneColorEffectPieces;  // the fish, line or bomb piece that goes off
    PiecesType colorPiecesAimPiecesType = PiecesType::PiecesType_None;
    BlockVector<std::uint64_t> colorPiecesAimLockSwapID;  // pieces the aiming colour bomb swap-locked
};

}  // namespace m3

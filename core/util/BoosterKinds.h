#pragma once

// BoosterKinds: what each booster is, from its row of BoosterKinds.def: its ids, how the player
// applies it, what it does, where its button stands, and its names and icon. Every switch on a
// booster reads this table, so an id is spelt once.

#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace m3 {

enum class BoosterUse : std::uint8_t { Board, AtOnce, BeforeLevel };

enum class BoosterOp : std::uint8_t {
    ForceSwap,    // swaps two cells, matching or not
    Hammer,       // strikes the touched cell
    Cross,        // strikes the touched cell and fires a row and a column through it
    Shuffle,      // shuffles the board
    ColorBomb,    // one colour-bomb piece
    BombAndLine,  // one bomb piece and one line piece
    Bomb,         // one bomb piece
    Line,         // one line piece
    DoubleFish,   // double fish for the level
    Steps,        // extra moves
};

struct BoosterKind {
    std::string_view id;
    std::string_view twin;  // the unlimited form; "" for none
    BoosterUse use;
    BoosterOp op;
    std::int32_t slot;   // its button on the in-level bar (Board, AtOnce) or the start screen; -1 none
    std::int32_t steps;  // the moves a Steps booster adds
    std::string_view nameKey;
    std::string_view descKey;
    std::string_view icon;

    bool onLevelBar() const { return use != BoosterUse::BeforeLevel && slot >= 0; }
    bool onStartScreen() const { return use == BoosterUse::BeforeLevel && slot >= 0; }
    // The pieces it puts on the board (the release cells a level gives it); 0 for the others.
    std::int32_t piecesPlaced() const {
        switch (op) {
            case BoosterOp::ColorBomb:
            case BoosterOp::Bomb:
            case BoosterOp::Line: return 1;
            case BoosterOp::BombAndLine: return 2;
            default: return 0;
        }
    }
};

// One row of the table's shape as a BoosterKind.
#define M3_BOOSTER_ROW(id, twin, use, op, slot, steps, nameKey, descKey, icon)                    \
    ::m3::BoosterKind {                                                                           \
        id, twin, ::m3::BoosterUse::use, ::m3::BoosterOp::op, slot, steps, nameKey, descKey, icon \
    }

inline constexpr BoosterKind kBoosterKinds[] = {
#define M3_BOOSTER(...) M3_BOOSTER_ROW(__VA_ARGS__),
#include "core/util/BoosterKinds.def"
#undef M3_BOOSTER
};

// The lookups below read the shipped table unless given another of the same shape.
using BoosterTable = std::span<const BoosterKind>;

// The row of a booster, found by either of its ids; null for any other id.
constexpr const BoosterKind* FindBoosterKind(std::string_view id, BoosterTable table = kBoosterKinds) {
    if (id.empty()) return nullptr;
    for (const BoosterKind& kind : table)
        if (kind.id == id || kind.twin == id) return &kind;
    return nullptr;
}

// The row of a booster by its normal id only (the unlimited form gives null).
constexpr const BoosterKind* FindNormalBoosterKind(std::string_view id, BoosterTable table = kBoosterKinds) {
    const BoosterKind* kind = FindBoosterKind(id, table);
    return kind != nullptr && kind->id == id ? kind : nullptr;
}

// The normal id of the booster that does op (the first row that does it); "" for none.
constexpr std::string_view BoosterIdOf(BoosterOp op, BoosterTable table = kBoosterKinds) {
    for (const BoosterKind& kind : table)
        if (kind.op == op) return kind.id;
    return {};
}

// The other form of a booster's id: the unlimited one for the normal one and back; "" for none.
constexpr std::string_view BoosterTwinOf(std::string_view id, BoosterTable table = kBoosterKinds) {
    const BoosterKind* kind = FindBoosterKind(id, table);
    if (kind == nullptr) return {};
    return kind->id == id ? kind->twin : kind->id;
}

// The booster on a slot of the in-level bar (onLevelBar) or the start screen; null for none.
constexpr const BoosterKind* BoosterOnSlot(bool levelBar, std::int32_t slot,
                                           BoosterTable table = kBoosterKinds) {
    for (const BoosterKind& kind : table)
        if (kind.slot == slot && (levelBar ? kind.onLevelBar() : kind.onStartScreen())) return &kind;
    return nullptr;
}

constexpr std::int32_t kLevelBarSlots = 4;
constexpr std::int32_t kStartScreenSlots = 3;

}  // namespace m3

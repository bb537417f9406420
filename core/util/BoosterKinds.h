#pragma once

// BoosterKinds: what each booster is, from its row of BoosterKinds.def: its ids, how the player
// applies it, what it does, where its button stands, and its names and icon. Every switch on a
// booster reads this table, so an id is spelt once.

#include <cstddef>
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

using BoosterTable = std::span<const BoosterKind>;

// At most this many rows are added beside the shipped ones at a time.
constexpr std::size_t kAddedBoosterRowLimit = 8;

// The table the game reads: the shipped rows, then the rows a ScopedBoosterRow added, in adding
// order. The span stays valid until the next row is added or removed. Main thread.
BoosterTable ActiveBoosterKinds();

// Adds one row to the active table for its own lifetime, so a booster is one row in one place.
// A row with an empty id, an id or twin some row already has, a bar slot some row already has,
// or past kAddedBoosterRowLimit is refused: added() is false and the table stays as it was. The
// row's texts must outlive it.
class ScopedBoosterRow {
public:
    explicit ScopedBoosterRow(const BoosterKind& kind);
    ~ScopedBoosterRow();
    ScopedBoosterRow(const ScopedBoosterRow&) = delete;
    ScopedBoosterRow& operator=(const ScopedBoosterRow&) = delete;
    bool added() const { return added_; }

private:
    std::string_view id_;
    bool added_ = false;
};

// The lookups below read the active table unless given another of the same shape (the shipped
// table gives answers at compile time).

// The row of a booster, found by either of its ids; null for any other id.
constexpr const BoosterKind* FindBoosterKind(std::string_view id, BoosterTable table = ActiveBoosterKinds()) {
    if (id.empty()) return nullptr;
    for (const BoosterKind& kind : table)
        if (kind.id == id || kind.twin == id) return &kind;
    return nullptr;
}

// The row of a booster by its normal id only (the unlimited form gives null).
constexpr const BoosterKind* FindNormalBoosterKind(std::string_view id,
                                                   BoosterTable table = ActiveBoosterKinds()) {
    const BoosterKind* kind = FindBoosterKind(id, table);
    return kind != nullptr && kind->id == id ? kind : nullptr;
}

// The normal id of the booster that does op (the first row that does it); "" for none.
constexpr std::string_view BoosterIdOf(BoosterOp op, BoosterTable table = ActiveBoosterKinds()) {
    for (const BoosterKind& kind : table)
        if (kind.op == op) return kind.id;
    return {};
}

// The other form of a booster's id: the unlimited one for the normal one and back; "" for none.
constexpr std::string_view BoosterTwinOf(std::string_view id, BoosterTable table = ActiveBoosterKinds()) {
    const BoosterKind* kind = FindBoosterKind(id, table);
    if (kind == nullptr) return {};
    return kind->id == id ? kind->twin : kind->id;
}

// The booster on a slot of the in-level bar (onLevelBar) or the start screen; null for none.
constexpr const BoosterKind* BoosterOnSlot(bool levelBar, std::int32_t slot,
                                           BoosterTable table = ActiveBoosterKinds()) {
    for (const BoosterKind& kind : table)
        if (kind.slot == slot && (levelBar ? kind.onLevelBar() : kind.onStartScreen())) return &kind;
    return nullptr;
}

constexpr std::int32_t kLevelBarSlots = 4;
constexpr std::int32_t kStartScreenSlots = 3;

}  // namespace m3

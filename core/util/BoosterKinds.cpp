/*
 * Holds one table of booster rows for the whole program, the shipped rows in front and up to eight
 * added ones behind. A ScopedBoosterRow tests its row against the table, appends a copy, and takes
 * it out by id when destroyed. An added row therefore never repeats an id or bar slot already
 * there.
 */
#include "core/util/BoosterKinds.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace m3 {
namespace {

constexpr std::size_t kShippedRows = std::size(kBoosterKinds);

// The shipped rows first, then the added ones; fixed size, so adding never allocates.
struct ActiveTable {
    std::array<BoosterKind, kShippedRows + kAddedBoosterRowLimit> rows{};
    std::size_t size = 0;

    ActiveTable() {
        std::copy(std::begin(kBoosterKinds), std::end(kBoosterKinds), rows.begin());
        size = kShippedRows;
    }
};

ActiveTable& active() {
    static ActiveTable table;
    return table;
}

// Slot -1 never clashes. Board and AtOnce rows share the level bar, so two of them at slot 2
// clash, while a BeforeLevel row at slot 2 does not.
bool sameBar(const BoosterKind& a, const BoosterKind& b) {
    return a.slot >= 0 && a.slot == b.slot && a.onLevelBar() == b.onLevelBar() &&
           a.onStartScreen() == b.onStartScreen();
}

// Whether kind can join table without two rows answering one id or one slot.
bool fits(const BoosterKind& kind, BoosterTable table) {
    if (kind.id.empty() || kind.id == kind.twin) return false;
    for (const BoosterKind& row : table) {
        for (std::string_view id : {kind.id, kind.twin})
            if (!id.empty() && (id == row.id || id == row.twin)) return false;
        if (sameBar(kind, row)) return false;
    }
    return true;
}

}  // namespace

BoosterTable ActiveBoosterKinds() {
    const ActiveTable& table = active();
    return BoosterTable(table.rows.data(), table.size);
}

ScopedBoosterRow::ScopedBoosterRow(const BoosterKind& kind) {
    ActiveTable& table = active();
    if (table.size >= table.rows.size() || !fits(kind, ActiveBoosterKinds())) return;
    table.rows[table.size++] = kind;
    id_ = kind.id;
    added_ = true;
}

ScopedBoosterRow::~ScopedBoosterRow() {
    if (!added_) return;
    ActiveTable& table = active();
    // The search starts past the shipped rows, so those cannot be removed, and goes by id because
    // an earlier removal shifts later rows.
    const auto begin = table.rows.begin() + static_cast<std::ptrdiff_t>(kShippedRows);
    const auto end = table.rows.begin() + static_cast<std::ptrdiff_t>(table.size);
    const auto found = std::find_if(begin, end, [this](const BoosterKind& row) { return row.id == id_; });
    if (found == end) return;
    // Later rows keep their order.
    std::move(found + 1, end, found);
    --table.size;
}

}  // namespace m3

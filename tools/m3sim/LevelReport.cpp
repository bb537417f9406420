/*
 * Turns a loaded level, held in a MatchDataPool, into the plain text report that m3sim prints. The
 * render method writes the sections in a fixed order: header, board, elements, missions, limits
 * and stars. For the board it asks cellToken for one short token per cell, and the small helpers
 * above supply the letters and labels. The pool is only read, so the report shows the state the
 * caller left it in. The help text is written by hand to match the tokens, so a change to a letter
 * or to the token order has to be made in both places.
 */
#include "tools/m3sim/LevelReport.h"

#include "engine/blocks/MyElement.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/RecordMission.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace m3sim {

namespace {

using m3::MyElement;
using m3::PiecesEffectType;
using m3::PiecesType;

// Letters repeat between pieces and effects, and only their position tells them apart: "b" alone
// is collectable B, while "Ab" is colour A with a bomb.
char piecesChar(PiecesType type) {
    switch (type) {
        case PiecesType::PiecesType_A: return 'A';
        case PiecesType::PiecesType_B: return 'B';
        case PiecesType::PiecesType_C: return 'C';
        case PiecesType::PiecesType_D: return 'D';
        case PiecesType::PiecesType_E: return 'E';
        case PiecesType::PiecesType_F: return 'F';
        case PiecesType::PiecesType_Balloon: return 'O';
        case PiecesType::PiecesType_Color: return '*';
        case PiecesType::PiecesType_CollectA: return 'a';
        case PiecesType::PiecesType_CollectB: return 'b';
        case PiecesType::PiecesType_Liquorice: return 'L';
        case PiecesType::PiecesType_Walnut: return 'W';
        case PiecesType::PiecesType_Shell: return 'S';
        case PiecesType::PiecesType_Coin: return '$';
        case PiecesType::PiecesType_JadeRock: return 'J';
        case PiecesType::PiecesType_None: return '_';
    }
    // Reached only by a value that matches no case. Leaving out a default label lets compilers
    // warn when a new piece type is not handled here.
    return '_';
}

// No effect and an unknown value both give an empty string rather than null, because cellToken
// appends the result directly.
const char* effectText(PiecesEffectType effect) {
    switch (effect) {
        case PiecesEffectType::PiecesEffect_Fish: return "f";
        case PiecesEffectType::PiecesEffect_Vertical: return "v";
        case PiecesEffectType::PiecesEffect_Horizontal: return "h";
        case PiecesEffectType::PiecesEffect_Bomb: return "b";
        case PiecesEffectType::PiecesEffect_Color: return "c";
        case PiecesEffectType::PiecesEffect_Chameleon: return "m";
        case PiecesEffectType::PiecesEffect_Gift: return "g";
        case PiecesEffectType::PiecesEffect_Dice: return "d";
        case PiecesEffectType::PiecesEffect_None: return "";
    }
    return "";
}

// Level 1 and below print nothing, which keeps tokens short: level 3 gives "3", level 1 gives "".
std::string levelText(std::int32_t level) {
    return level > 1 ? std::to_string(level) : "";
}

// The element a player sees on top of the cell: top layer, piece layer, bottom layer, then
// the first layerless item (fence, spawner, transmitter ...).
const m3::ItemBase* topItem(const m3::MatchItem& stack) {
    if (const m3::ItemBase* item = stack.getTopOrderItem()) return item;
    if (const m3::ItemBase* item = stack.getPiecesOrderItem()) return item;
    if (const m3::ItemBase* item = stack.getBottomOrderItem()) return item;
    for (const auto& ref : stack.otherOrderItemList) {
        if (const m3::ItemBase* item = ref.get()) return item;
    }
    // A stack may exist and still hold no item; null then tells cellToken to leave out the ":"
    // part.
    return nullptr;
}

// A code without a name still gets a readable label, such as "element 999", so no row of the
// report is dropped for an unknown number.
std::string elementLabel(MyElement element) {
    const char* name = m3::myElementName(element);
    return name != nullptr ? name : "element " + std::to_string(static_cast<std::int32_t>(element));
}

std::string missionLabel(m3::MissionTypeEnum mission) {
    const char* name = m3::missionTypeName(mission);
    return name != nullptr ? name : "mission " + std::to_string(static_cast<std::int32_t>(mission));
}

// The format must take a string and then two ints, in that order, since the compiler cannot check
// a format passed as a parameter. snprintf cuts a line at 159 characters, which would also lose
// its newline, so labels have to stay well below that.
void appendLine(std::string& out, const char* format, const std::string& label, std::int32_t code,
                std::int32_t count) {
    char line[160];
    std::snprintf(line, sizeof line, format, label.c_str(), code, count);
    out += line;
}

}  // namespace

// Describes what piecesChar, effectText, levelText and cellToken produce; nothing ties the two
// together, so they must be edited as one.
const char* const LevelReport::kTokenHelp =
    "Board lines (m3sim check): the top row first, one token per cell, columns from the left:\n"
    "  TOKEN   = PIECE [EFFECT] [LEVEL] [\":\" ELEMENT]\n"
    "  PIECE   . no piece: the first board fills the cell      # hole (no tile)\n"
    "          A B C D E F colours   O balloon   * colour-type piece   _ piece without colour\n"
    "          a b collectables A and B   L liquorice   W walnut   S shell   $ coin   J jade rock\n"
    "          ? a special piece the first board will colour (EFFECT and LEVEL follow)\n"
    "  EFFECT  h horizontal line   v vertical line   b bomb   c colour bomb   f fish\n"
    "          m chameleon   g gift   d dice\n"
    "  LEVEL   the level of an obstacle piece or a dice, when above 1\n"
    "  ELEMENT the code (as in the level file) of the element on top of the cell: the top layer,\n"
    "          else the piece layer, else the bottom layer, else the first layerless element\n"
    "          (fence, spawner, transmitter ...); the element list below names the codes\n";

std::string LevelReport::cellToken(const m3::MatchDataPool& pool, std::int32_t column, std::int32_t row,
                                   bool preset) {
    std::string token;
    const m3::Pieces* pieces = pool.getPiecesWithPos(column, row);
    // The first record for this position wins; a later one for the same cell is ignored.
    const m3::RecordPiecesEffect* coloured = nullptr;
    for (const m3::RecordPiecesEffect& record : pool.recordAddEffectList) {
        if (record.column == column && record.row == row) {
            coloured = &record;
            break;
        }
    }
    // The order of these tests decides the token. A hole hides any piece, and a cell waiting for a
    // coloured special shows "?" even when the pool already holds a piece there.
    if (!pool.isExistTileAtColumnRow(column, row)) {
        token = "#";
    } else if (coloured != nullptr) {
        token = std::string("?") + effectText(coloured->effectType) + levelText(coloured->level);
    } else if (pieces != nullptr && preset) {
        // Only a preset piece is spelled out. A piece the file did not set falls through to ".",
        // so the report does not present a drawn piece as level data.
        token += piecesChar(pieces->PiecesType);
        token += effectText(pieces->EffectType());
        token += levelText(pieces->ItemLevel());
    } else {
        token = ".";
    }
    // Stands outside the chain above, so any kind of cell can carry an element, even a hole. A
    // preset colour A with a bomb, under a top element of code 12, becomes "Ab:12".
    if (const m3::MatchItem* stack = pool.getItemsAtColumnRow(column, row)) {
        if (const m3::ItemBase* item = topItem(*stack)) {
            token += ":" + std::to_string(static_cast<std::int32_t>(item->ElementType()));
        }
    }
    return token;
}

std::string LevelReport::render(const std::string& levelName, const m3::MatchDataPool& pool,
                                std::int32_t dataVersion) {
    const m3::BoardGlobals& g = pool.boardGlobals();
    const std::int32_t columns = g.TotalNumColumns;
    const std::int32_t rows = g.TotalNumRows;
    std::string out = "level " + levelName + "\n";

    std::string colours;
    static constexpr const char* kColourNames[] = {"A", "B", "C", "D", "E", "F", "balloon"};
    // Names are paired with the pool's piece order by index, so the table must follow that order.
    // The loop stops at the shorter of the two, and a type with no entry in the enable map counts
    // as off.
    for (std::size_t i = 0; i < pool.NormalPiecesTypeOrder.size() && i < std::size(kColourNames); ++i) {
        const bool* on = pool.normalPiecesTypeEnable.tryGet(pool.NormalPiecesTypeOrder[i]);
        if (on != nullptr && *on) colours += std::string(" ") + kColourNames[i];
    }
    // The number in brackets is the pool's own colour total, not a count of the names listed
    // before it.
    out += "  format version " + std::to_string(dataVersion) + ", board " + std::to_string(columns) + " x " +
           std::to_string(rows) + ", colours" + colours + " (" + std::to_string(g.S_TotalColor) + ")\n";

    // ---- The board ----
    // The cells whose piece the file sets; the first board drew the others.
    std::vector<bool> preset(static_cast<std::size_t>(std::max(columns, 0)) *
                             static_cast<std::size_t>(std::max(rows, 0)));
    // Positions outside the board are skipped, as they would index past the vector. Cells are
    // stored row by row: with 9 columns, column 2 of row 3 is at 3 * 9 + 2 = 29.
    for (const m3::CoordinateInt& at : pool.recordWellSetPiecesPosList) {
        if (at.column >= 0 && at.column < columns && at.row >= 0 && at.row < rows) {
            preset[static_cast<std::size_t>(at.row) * static_cast<std::size_t>(columns) +
                   static_cast<std::size_t>(at.column)] = true;
        }
    }
    std::vector<std::vector<std::string>> tokens(static_cast<std::size_t>(rows));
    // Padding needs the widest token of the whole board, so all tokens are built first and printed
    // in a second pass.
    std::size_t width = 1;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
            const bool set = preset[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                                    static_cast<std::size_t>(c)];
            tokens[static_cast<std::size_t>(r)].push_back(cellToken(pool, c, r, set));
            width = std::max(width, tokens[static_cast<std::size_t>(r)].back().size());
        }
    }
    out += "board (top row first; m3sim --help explains the tokens):\n";
    // Row 0 is the bottom row, so the loop runs downwards to print the top row first.
    for (std::int32_t r = rows - 1; r >= 0; --r) {
        char label[16];
        std::snprintf(label, sizeof label, "  %2d |", r);
        std::string line = label;
        for (const std::string& token : tokens[static_cast<std::size_t>(r)]) {
            // The subtraction cannot wrap, because width is the maximum over these same tokens.
            line += ' ' + token + std::string(width - token.size(), ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    // Six spaces match the row label "  %2d |", which is six characters for rows up to 99.
    std::string footer = "      ";
    for (std::int32_t c = 0; c < columns; ++c) {
        const std::string number = std::to_string(c);
        // Column numbers did not take part in width, so they can be wider: column 10 with width 1
        // would wrap the unsigned subtraction without this test.
        footer += ' ' + number + std::string(width > number.size() ? width - number.size() : 0, ' ');
    }
    while (!footer.empty() && footer.back() == ' ') footer.pop_back();
    out += footer + "\n";

    // ---- Elements by kind ----
    out += "elements (name, code, count):\n";
    // Shared by the three groups of element rows below; "none" is printed only if all of them stay
    // empty.
    bool anyElement = false;
    for (const auto& [kind, list] : pool.recordElementMap) {
        // The lists can hold references whose item is gone. Only live ones count, and a kind with
        // none left gets no row.
        const auto count = static_cast<std::int32_t>(
            std::count_if(list.begin(), list.end(), [](const auto& ref) { return ref.get() != nullptr; }));
        if (count == 0) continue;
        appendLine(out, "  %-26s %4d %6d\n", elementLabel(kind), static_cast<std::int32_t>(kind), count);
        anyElement = true;
    }
    // Kinds the registry does not track, counted on the cells.
    std::map<std::int32_t, std::int32_t> untracked;
    std::int32_t holes = 0;
    std::int32_t roadLines = 0;
    for (std::int32_t c = 0; c < columns; ++c) {
        for (std::int32_t r = 0; r < rows; ++r) {
            const m3::MatchTile* tile = pool.getTileAtColumnRow(c, r);
            // The null test has to come first, as a hole has no tile to read a direction from. A
            // tile pointing anywhere but (0, -1) counts as a road line.
            if (tile == nullptr) {
                ++holes;
            } else if (tile->TileDirection != m3::CoordinateInt(0, -1)) {
                ++roadLines;
            }
            if (const m3::MatchItem* stack = pool.getItemsAtColumnRow(c, r)) {
                for (const m3::ItemBase* item : stack->getWholeItems()) {
                    // Tracked kinds were already listed from the registry above; counting them
                    // here would give them a second row.
                    if (!m3::MatchDataPool::isTrackedElement(item->ElementType())) {
                        ++untracked[static_cast<std::int32_t>(item->ElementType())];
                    }
                }
            }
        }
    }
    // The map is keyed by code, so these rows come out in ascending code order.
    for (const auto& [code, count] : untracked) {
        appendLine(out, "  %-26s %4d %6d\n", elementLabel(static_cast<MyElement>(code)), code, count);
        anyElement = true;
    }
    // Appends to the report and sets anyElement by reference, so every call must come before the
    // "none" check.
    const auto cellLine = [&](const char* label, MyElement code, std::size_t count) {
        if (count == 0) return;
        appendLine(out, "  %-26s %4d %6d\n", label, static_cast<std::int32_t>(code),
                   static_cast<std::int32_t>(count));
        anyElement = true;
    };
    cellLine("holes", MyElement::Ele_Hole, static_cast<std::size_t>(holes));
    cellLine("road lines", MyElement::Ele_RoadLine, static_cast<std::size_t>(roadLines));
    cellLine("empty cells", MyElement::Ele_Empty, pool.recordEmptyList.size());
    cellLine("random bear cells", MyElement::Ele_RandomBearPos, pool.couldRandomBearPosList.size());
    cellLine("random collectable cells", MyElement::Ele_CollectionCreatePos,
             pool.couldRandomCollectionCreatePosList ? pool.couldRandomCollectionCreatePosList->size() : 0);
    if (!anyElement) out += "  none\n";

    // ---- Missions, limits and stars ----
    out += "missions (kind, code, target):\n";
    for (const auto& [kind, target] : pool.missionTargetList) {
        appendLine(out, "  %-26s %4d %6d\n", missionLabel(kind), static_cast<std::int32_t>(kind), target);
    }
    if (pool.missionTargetList.empty()) out += "  none: the score decides\n";

    // Stays "no limit" for any limit type other than step or time.
    const char* governs = "no limit";
    switch (pool.MissionLimitType) {
        case m3::MissionLimitTypeEnum::MissionLimit_Step: governs = "a step level"; break;
        case m3::MissionLimitTypeEnum::MissionLimit_Time: governs = "a time level"; break;
        default: break;
    }
    // Both numbers are printed whatever the type; the text in brackets says which one applies.
    out += "limits: " + std::to_string(pool.StepLimit) + " steps, " + std::to_string(pool.TimeLimit) +
           " s (" + governs + ")\n";
    out += "stars: " + std::to_string(pool.OneStarScore) + " / " + std::to_string(pool.TwoStarScore) + " / " +
           std::to_string(pool.ThreeStarScore) + "\n";
    return out;
}

}  // namespace m3sim

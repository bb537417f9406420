#pragma once

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/match/MatchControl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {

// A live board model and its match control on their own engine context. Boards are drawn as
// text, top row first, one character per cell:
//   A-F  a plain piece of that colour     .  a tile without a piece     #  a hole
//   h v  horizontal / vertical line piece b  bomb    f  fish    *  colour bomb
//   o    coin    w  walnut (level 1)    k  collectable A
class MatchControlFixture : public testing::Test {
public:
    MatchControlFixture() { setBoard({"........."}); }

    MatchConfig& config() { return context_.config(); }
    const BoardGlobals& globals() { return context_.boardGlobals(); }

    // Sizing the board resets the colours: setBoard enables the first colourCount_ again.
    void enableColours(std::int32_t count) {
        colourCount_ = count;
        pool_.normalPiecesTypeEnable.clear();
        for (std::int32_t i = 0; i < count; ++i) {
            pool_.normalPiecesTypeEnable[pool_.NormalPiecesTypeOrder[static_cast<std::size_t>(i)]] = true;
        }
    }

    // Sizes the board to the drawing and places its pieces (the control's per-level data too).
    void setBoard(const std::vector<std::string>& rows) {
        const auto height = static_cast<std::int32_t>(rows.size());
        const auto width = static_cast<std::int32_t>(rows.front().size());
        ASSERT_TRUE(pool_.setBoardSize(width, height).ok());
        enableColours(colourCount_);
        control_.initData();
        for (std::int32_t line = 0; line < height; ++line) {
            const std::int32_t r = height - 1 - line;
            for (std::int32_t c = 0; c < width; ++c) {
                place(c, r, rows[static_cast<std::size_t>(line)][static_cast<std::size_t>(c)]);
            }
        }
    }

    Pieces* piece(std::int32_t c, std::int32_t r, PiecesType type,
                  PiecesEffectType effect = PiecesEffectType::PiecesEffect_None, std::int32_t level = 0) {
        return pool_.createPiecesAtColumnRow(c, r, type, effect, level);
    }
    Pieces* at(std::int32_t c, std::int32_t r) { return pool_.getPiecesWithPos(c, r); }
    ItemBase* element(std::int32_t c, std::int32_t r, MyElement type, std::int32_t level = 1,
                      std::int32_t o1 = 0) {
        return pool_.createElementAtColumnRow(c, r, type, level, o1, 0, 0, 0);
    }

    // The board as drawn by setBoard (plain colours, '.', '#'; anything else '?').
    std::vector<std::string> drawing() {
        std::vector<std::string> rows;
        const BoardGlobals& g = globals();
        for (std::int32_t r = g.TotalNumRows - 1; r >= 0; --r) {
            std::string line;
            for (std::int32_t c = 0; c < g.TotalNumColumns; ++c) {
                line += cellChar(c, r);
            }
            rows.push_back(line);
        }
        return rows;
    }

    // Every piece stands on the cell it records as its own.
    void expectPiecesOnOwnCells() {
        const BoardGlobals& g = globals();
        for (std::int32_t c = 0; c < g.TotalNumColumns; ++c) {
            for (std::int32_t r = 0; r < g.TotalNumRows; ++r) {
                if (const Pieces* p = at(c, r)) {
                    EXPECT_EQ(p->Column, c) << "cell " << c << ", " << r;
                    EXPECT_EQ(p->Row, r) << "cell " << c << ", " << r;
                }
            }
        }
    }

    // Runs updates of dTime until the control reports rest (at most maxFrames); the frames used.
    std::int32_t runToRest(float dTime = 0.05f, std::int32_t maxFrames = 200) {
        for (std::int32_t frame = 1; frame <= maxFrames; ++frame) {
            control_.update(dTime);
            pool_.releaseDeletedObjects();
            if (control_.handleComplete()) {
                return frame;
            }
        }
        return -1;
    }

    EngineContext context_;
    EngineContext::Scope scope_{context_};
    MatchDataPool pool_{context_};
    MatchControl control_{pool_};

private:
    std::int32_t colourCount_ = 5;

    void place(std::int32_t c, std::int32_t r, char ch) {
        using PT = PiecesType;
        using PE = PiecesEffectType;
        switch (ch) {
            case '.': return;
            case '#': pool_._tiles.at(c, r)->reset(); return;
            case 'h': piece(c, r, PT::PiecesType_A, PE::PiecesEffect_Horizontal); return;
            case 'v': piece(c, r, PT::PiecesType_A, PE::PiecesEffect_Vertical); return;
            case 'b': piece(c, r, PT::PiecesType_A, PE::PiecesEffect_Bomb); return;
            case 'f': piece(c, r, PT::PiecesType_A, PE::PiecesEffect_Fish); return;
            case '*': piece(c, r, PT::PiecesType_A, PE::PiecesEffect_Color); return;
            case 'o': piece(c, r, PT::PiecesType_Coin); return;
            case 'w': piece(c, r, PT::PiecesType_Walnut, PE::PiecesEffect_None, 1); return;
            case 'k': piece(c, r, PT::PiecesType_CollectA); return;
            default:
                ASSERT_TRUE(ch >= 'A' && ch <= 'F') << "unknown cell '" << ch << "'";
                piece(c, r, static_cast<PT>(ch - 'A' + 1));
        }
    }

    char cellChar(std::int32_t c, std::int32_t r) {
        if (!pool_.isExistTileAtColumnRow(c, r)) {
            return '#';
        }
        const Pieces* p = at(c, r);
        if (p == nullptr) {
            return '.';
        }
        if (p->isBaseColorTypePieces() && p->isEffectNone()) {
            return static_cast<char>('A' + static_cast<int>(p->PiecesType) - 1);
        }
        return '?';
    }
};

}  // namespace m3

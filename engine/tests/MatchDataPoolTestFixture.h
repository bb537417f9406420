#pragma once

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/items/ItemCurtain.h"
#include "engine/items/ItemTransmit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace m3 {

// A live board model on its own engine context, sized to a plain 9 by 9 board.
class MatchDataPoolFixture : public testing::Test {
public:  // case tables set the board up through these
    MatchDataPoolFixture() { EXPECT_TRUE(pool_.setBoardSize(9, 9).ok()); }

    MatchConfig& config() { return context_.config(); }
    BoardGlobals& globals() { return context_.boardGlobals(); }

    ItemBase* element(std::int32_t column, std::int32_t row, MyElement type, std::int32_t level = 1,
                      std::int32_t o1 = 0, std::int32_t o2 = 0, std::int32_t o3 = 0, std::int32_t o4 = 0) {
        return pool_.createElementAtColumnRow(column, row, type, level, o1, o2, o3, o4);
    }
    Pieces* piece(std::int32_t column, std::int32_t row, PiecesType type = PiecesType::PiecesType_A) {
        return pool_.createPiecesAtColumnRow(column, row, type, PiecesEffectType::PiecesEffect_None, 0);
    }
    // A transmitter pair as the level loader builds it: entrance at the source, exit at the target.
    void transmit(std::int32_t inColumn, std::int32_t inRow, std::int32_t outColumn, std::int32_t outRow) {
        auto* in = pool_.adopt(std::make_unique<ItemTransmit>(pool_.uuidCreator(), inColumn, inRow, outColumn,
                                                              outRow, ItemTransmitTypeEnum::TransmitType_In));
        auto* out = pool_.adopt(std::make_unique<ItemTransmit>(
            pool_.uuidCreator(), outColumn, outRow, inColumn, inRow, ItemTransmitTypeEnum::TransmitType_Out));
        pool_.addItemAtColumnRow(*in, inColumn, inRow);
        pool_.addItemAtColumnRow(*out, outColumn, outRow);
        pool_.recordElement(*in);
        pool_.recordElement(*out);
    }
    ItemCurtain* curtain(std::int32_t column, std::int32_t row, std::int32_t width, std::int32_t height) {
        auto* made =
            pool_.addNewItemAtColumnRow(std::make_unique<ItemCurtain>(pool_.uuidCreator(), column, row, width,
                                                                      height, PiecesType::PiecesType_A, 3),
                                        column, row);
        pool_.recordElement(*made);
        return made;
    }
    // Every item in the cell's stack.
    std::vector<ItemBase*> itemsAt(std::int32_t column, std::int32_t row) {
        const MatchItem* stack = pool_.getItemsAtColumnRow(column, row);
        if (stack == nullptr) {
            return {};
        }
        const BlockVector<ItemBase*> items = stack->getWholeItems();
        return {items.begin(), items.end()};
    }

    EngineContext context_;
    EngineContext::Scope scope_{context_};
    MatchDataPool pool_{context_};
};

}  // namespace m3

#pragma once

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"
#include "engine/elements/ItemControl.h"
#include "engine/items/ItemPiecesCreate.h"
#include "engine/items/ItemTransmit.h"
#include "engine/level/LevelDataLoader.h"
#include "engine/refill/DropControlHost.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace m3 {

// Records what the drop models post: each drop list (copied, with the frame it came in), the
// transmitter starts and the object ids of ended transmitter copies.
class DropMessageRecorder : public MsgDispatchDelegate {
public:
    struct DropPost {
        std::int32_t frame = 0;
        std::vector<Pieces*> pieces;
    };
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        switch (msgType) {
            case MsgDispatchType::Msg_PiecesDrop: {
                const auto& drop = static_cast<const MsgPiecesDrop&>(msgData);
                drops.push_back(
                    {frame, drop.piecesDropList != nullptr ? *drop.piecesDropList : std::vector<Pieces*>{}});
                break;
            }
            case MsgDispatchType::Msg_TransmitStart: {
                const auto& start = static_cast<const MsgTransmitStart&>(msgData);
                transmitStarts.emplace_back(start.itemTransmitIn, start.itemTransmitOut);
                transmitStartFrames.push_back(frame);
                break;
            }
            case MsgDispatchType::Msg_TransmitOver:
                transmitOvers.push_back(std::any_cast<std::uint64_t>(msgData.commonData));
                transmitOverFrames.push_back(frame);
                break;
            default: break;
        }
    }
    std::int32_t frame = 0;  // set by the test before each update
    std::vector<DropPost> drops;
    std::vector<std::pair<ItemTransmit*, ItemTransmit*>> transmitStarts;
    std::vector<std::int32_t> transmitStartFrames;
    std::vector<std::uint64_t> transmitOvers;
    std::vector<std::int32_t> transmitOverFrames;
};

// The director's services as a test scripts them.
class FakeDropHost : public DropControlHost {
public:
    bool checkAllMissionComplete() override { return missionsComplete; }
    void tryAddMarkOnPieces(Pieces& pieces) override { marked.push_back(&pieces); }
    void checkCollect() override { ++collectChecks; }

    bool missionsComplete = false;
    std::vector<Pieces*> marked;
    std::int32_t collectChecks = 0;
};

// A live board model on its own engine context with the bundled engine configuration (its
// directional section's speeds), the drop messages recorded.
class DropControlFixture : public testing::Test {
public:
    DropControlFixture() {
        const std::string path = std::string(M3_SOURCE_DIR) + "/assets/engine/MatchThreeConfig.yaml";
        const Result<> read = context_.config().Cof_SetConfigData(path);
        EXPECT_TRUE(read.ok()) << read.error();
        context_.msgDispatch().registMsgReceive(recorder_);
    }
    ~DropControlFixture() override { context_.msgDispatch().removeMsgReceive(recorder_); }

    MatchConfig& config() { return context_.config(); }
    BoardGlobals& globals() { return context_.boardGlobals(); }

    // A level file of the corpus, loaded and started (move lines built). No starting pieces.
    void loadLevel(const std::string& name) {
        std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/levels/" + name);
        ASSERT_TRUE(in) << name;
        std::stringstream text;
        text << in.rdbuf();
        loadLevelText(text.str());
    }
    void loadLevelText(const std::string& text) {
        LevelDataLoader loader(pool_);
        const Result<> loaded = loader.loadLevelFromDataString(text);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        const Result<> started = pool_.initGameStart();
        ASSERT_TRUE(started.ok()) << started.error();
    }

    // A plain board of the size with four colours enabled; the caller adds elements, then calls
    // startBoard() to build the move lines.
    void plainBoard(std::int32_t columns, std::int32_t rows) {
        ASSERT_TRUE(pool_.setBoardSize(columns, rows).ok());
        for (const PiecesType type : {PiecesType::PiecesType_A, PiecesType::PiecesType_B,
                                      PiecesType::PiecesType_C, PiecesType::PiecesType_D}) {
            pool_.normalPiecesTypeEnable[type] = true;
        }
    }
    void startBoard() { ASSERT_TRUE(pool_.initGameStart().ok()); }

    ItemBase* element(std::int32_t column, std::int32_t row, MyElement type, std::int32_t level = 1,
                      std::int32_t o1 = 0) {
        return pool_.createElementAtColumnRow(column, row, type, level, o1, 0, 0, 0);
    }
    ItemPiecesCreate* spawner(std::int32_t column, std::int32_t row, std::int32_t level = 1) {
        return static_cast<ItemPiecesCreate*>(element(column, row, MyElement::Ele_PiecesCreate, level));
    }
    Pieces* piece(std::int32_t column, std::int32_t row, PiecesType type = PiecesType::PiecesType_A) {
        return pool_.createPiecesAtColumnRow(column, row, type, PiecesEffectType::PiecesEffect_None, 1);
    }
    // Road line options: 1 up, 2 right, 3 down, 4 left.
    void road(std::int32_t column, std::int32_t row, std::int32_t option) {
        element(column, row, MyElement::Ele_RoadLine, 0, option);
    }
    // A transmitter pair as the level loader builds it.
    void transmit(std::int32_t inColumn, std::int32_t inRow, std::int32_t outColumn, std::int32_t outRow) {
        auto* in = pool_.addNewItemAtColumnRow(
            std::make_unique<ItemTransmit>(pool_.uuidCreator(), inColumn, inRow, outColumn, outRow,
                                           ItemTransmitTypeEnum::TransmitType_In),
            inColumn, inRow);
        auto* out = pool_.addNewItemAtColumnRow(
            std::make_unique<ItemTransmit>(pool_.uuidCreator(), outColumn, outRow, inColumn, inRow,
                                           ItemTransmitTypeEnum::TransmitType_Out),
            outColumn, outRow);
        pool_.recordElement(*in);
        pool_.recordElement(*out);
    }

    MatchVec2 centre(std::int32_t column, std::int32_t row) const {
        return pool_.pointForColumnRow(column, row);
    }
    bool locked(std::int32_t column, std::int32_t row) const {
        return pool_.getExistStateAtColumnRow(column, row, ChessBoardStateEnum::ChessBoardState_ForbidFill);
    }

    // A cell the refill must fill: on the board, with a tile, not under a curtain, not taken by
    // an element that fills the cell.
    bool canHoldPieces(std::int32_t column, std::int32_t row) const {
        const MatchItem* stack = pool_.getItemsAtColumnRow(column, row);
        return pool_.isExistTileAtColumnRow(column, row) && !pool_.isUnderCurtain(column, row) &&
               stack != nullptr && !stack->isHaveOccupyTerrain();
    }

    // The grid and the pieces agree: every piece on the grid sits in one cell only, that cell is
    // its Column / Row, and no two pieces share a point.
    void expectBoardConsistent() const {
        const BoardGlobals& g = pool_.boardGlobals();
        std::set<const Pieces*> seen;
        std::vector<const Pieces*> all;
        for (std::int32_t c = g.S_StartColumn; c <= g.S_EndColumn; ++c) {
            for (std::int32_t r = g.S_StartRow; r <= g.S_EndRow; ++r) {
                const Pieces* p = pool_.getPiecesWithPos(c, r);
                if (p == nullptr) {
                    continue;
                }
                EXPECT_TRUE(seen.insert(p).second) << "a piece in two cells, one is " << c << "," << r;
                EXPECT_EQ(p->Column, c);
                EXPECT_EQ(p->Row, r);
                all.push_back(p);
            }
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                EXPECT_GT(all[i]->CurrentPos.distance(all[j]->CurrentPos), 0.05f)
                    << "pieces of " << all[i]->Column << "," << all[i]->Row << " and " << all[j]->Column
                    << "," << all[j]->Row << " overlap";
            }
        }
    }

    // An item control that fell asleep on the board as it stands must be woken by the step,
    // which lists a transmitter copy.
    void expectListedCopyWakesSleepingItemControl(const std::function<void()>& step) {
        ItemControl items(pool_);
        items.update(1.0f / 60.0f);  // no fly, no ice box, no copy
        ASSERT_TRUE(items.sleepsThrough(pool_.elementsRecorded()));
        step();
        ASSERT_FALSE(pool_.transmitCopyList.empty());
        EXPECT_FALSE(items.isUpdateIdle());
        EXPECT_FALSE(items.sleepsThrough(pool_.elementsRecorded()));
    }

    EngineContext context_;
    EngineContext::Scope scope_{context_};
    MatchDataPool pool_{context_};
    DropMessageRecorder recorder_;
};

}  // namespace m3

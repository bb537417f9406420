#pragma once

#include "engine/blocks/ItemBase.h"
#include "engine/board/ChessBoardStateEnum.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/elements/ItemFenceControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace m3 {

// The board fixture as the host of its match control (with a fence control and a list of
// colours that still have collect missions), logging what the timed blasts post, each with
// the number of the frame it came in.
//
// Waits are exact binary fractions of the frame time 0.125 s: a first wait of one frame, a
// spreading gap of two frames and a release wait of four, so tests can name the frame of every
// step. Bombs blast their eight neighbours at once.
class EffectBlastFixture : public MatchControlFixture, public MsgDispatchDelegate, public MatchControlHost {
public:
    static constexpr float kFrame = 0.125f;

    struct Posted {
        MsgDispatchType type = MsgDispatchType::Msg_MatchSystem_Start;
        std::int32_t frame = 0;
        CoordinateInt cell;  // highlighted cell, started piece, hit item, stopped half, centre
        MatchTypeEnum matchType = MatchTypeEnum::MatchType_None;
        std::uint64_t id = 0;   // stopped half's id; a started piece's object id
        std::uint64_t id2 = 0;  // second half id of a line's announcement
        MatchWayEnum matchWay = MatchWayEnum::MatchWay_None;
        std::vector<CoordinateInt> cells;            // a bomb's or bomb prop's list
        std::vector<RecordColorMatch> colorTargets;  // a colour bomb's list
    };

    EffectBlastFixture() {
        MatchConfig& c = config();
        c.Cof_HorizontalMatchWaitTime_1 = kFrame;
        c.Cof_HorizontalMatchGapTime = 2 * kFrame;
        c.Cof_HorizontalMatchWaitTime_2 = 4 * kFrame;
        c.Cof_VerticalMatchWaitTime_1 = kFrame;
        c.Cof_VerticalMatchGapTime = 2 * kFrame;
        c.Cof_VerticalMatchWaitTime_2 = 4 * kFrame;
        c.Cof_BombMatchWaitTime_1 = kFrame;
        c.Cof_BombMatchWaitTime_2 = 4 * kFrame;
        c.Cof_BombMatchHandleType = 1;
        c.Cof_Match_Bomb_Range = {0, 1, 0, -1, -1, 0, 1, 0, -1, 1, 1, 1, -1, -1, 1, -1};
        control_.setHost(this);
        context_.msgDispatch().registMsgReceive(*this);
    }
    ~EffectBlastFixture() override {
        context_.msgDispatch().removeMsgReceive(*this);
        control_.setHost(nullptr);
    }

    // ---- Frames ----

    // One pass of the timed effects only (the rest of the turn stays still).
    void effectFrame(float dTime = kFrame) {
        ++frame_;
        control_.updateEffectDelayMatch(dTime);
    }
    // Passes until no timed effect is left (at most maxFrames); the frame that emptied the list.
    std::int32_t effectFramesToEnd(std::int32_t maxFrames = 100) {
        for (std::int32_t i = 0; i < maxFrames && !control_._effectMatchDelayList.empty(); ++i) {
            effectFrame();
        }
        return control_._effectMatchDelayList.empty() ? frame_ : -1;
    }
    std::int32_t frame() const { return frame_; }

    // ---- Board state ----

    std::int32_t stateCount(std::int32_t c, std::int32_t r, ChessBoardStateEnum state) {
        return pool_.getStateCountAtColumnRow(c, r, state);
    }
    std::int32_t fillLocks(std::int32_t c, std::int32_t r) {
        return stateCount(c, r, ChessBoardStateEnum::ChessBoardState_ForbidFill);
    }

    // ---- Log ----

    std::vector<Posted> postedOf(MsgDispatchType type) const {
        std::vector<Posted> out;
        for (const Posted& p : posted) {
            if (p.type == type) {
                out.push_back(p);
            }
        }
        return out;
    }
    // The cells whose piece started matching, in order, with their frames.
    std::vector<std::pair<CoordinateInt, std::int32_t>> piecesStarted() const {
        std::vector<std::pair<CoordinateInt, std::int32_t>> out;
        for (const Posted& p : postedOf(MsgDispatchType::Msg_PiecesMatch)) {
            out.emplace_back(p.cell, p.frame);
        }
        return out;
    }

    // ---- Host ----

    void tryMatchItemFence(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row,
                           std::span<const CoordinateInt> directions) override {
        fences_.tryMatchItemFence(matchInfo, column, row, directions);
    }
    void singlePiecesMatchGetScore(const MatchInfoDef& /*matchInfo*/, const Pieces& pieces) override {
        credits.push_back({Credit::PiecesScore, {pieces.Column, pieces.Row}, 0});
    }
    void itemMatchGetScore(const MatchInfoDef& /*matchInfo*/, const ItemBase& /*item*/, std::int32_t column,
                           std::int32_t row, std::int32_t levels) override {
        credits.push_back({Credit::ItemScore, {column, row}, levels});
    }
    void completeNormalPiecesCollectMission(Pieces& pieces, MatchWayEnum /*matchWay*/) override {
        credits.push_back({Credit::PiecesMission, {pieces.Column, pieces.Row}, 0});
    }
    void completeItemMatchMission(ItemBase& /*item*/, std::int32_t column, std::int32_t row,
                                  std::int32_t levels) override {
        credits.push_back({Credit::ItemMission, {column, row}, levels});
    }
    void completeMatchCollectPieces(Pieces& pieces) override {
        credits.push_back({Credit::PiecesCollected, {pieces.Column, pieces.Row}, 0});
    }
    bool checkPiecesTypeInMission(PiecesType type) override {
        for (PiecesType t : missionColours) {
            if (t == type) {
                return true;
            }
        }
        return false;
    }

    // ---- Messages ----

    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        Posted p;
        p.type = msgType;
        p.frame = frame_;
        switch (msgType) {
            case MsgDispatchType::Msg_MatchPosHighLight: {
                const auto& m = static_cast<const MsgMatchPosHighLight&>(msgData);
                p.cell = {m.column, m.row};
                p.matchType = m.matchType;
                break;
            }
            case MsgDispatchType::Msg_PiecesMatch: {
                const auto& m = static_cast<const MsgPiecesMatch&>(msgData);
                p.cell = {m.matchedPieces->Column, m.matchedPieces->Row};
                p.matchType = m.matchType;
                p.matchWay = m.matchWay;
                p.id = m.matchedPieces->ObjUUID();
                break;
            }
            case MsgDispatchType::Msg_ItemMatch: {
                const auto& m = static_cast<const MsgItemMatch&>(msgData);
                p.cell = {m.matchItem->Column, m.matchItem->Row};
                p.matchType = m.matchType;
                p.id = m.matchItem->ObjUUID();
                break;
            }
            case MsgDispatchType::Msg_LineMatchBroken: {
                const auto& m = static_cast<const MsgLineMatchBroken&>(msgData);
                p.cell = {m.column, m.row};
                p.id = m.matchId;
                break;
            }
            case MsgDispatchType::Msg_HorizontalMatch: {
                const auto& m = static_cast<const MsgHorizontalMatch&>(msgData);
                p.cell = {m.centerColumn, m.centerRow};
                p.id = m.left_id;
                p.id2 = m.right_id;
                p.matchWay = m.matchWay;
                break;
            }
            case MsgDispatchType::Msg_VerticalMatch: {
                const auto& m = static_cast<const MsgVerticalMatch&>(msgData);
                p.cell = {m.centerColumn, m.centerRow};
                p.id = m.top_id;
                p.id2 = m.bottom_id;
                p.matchWay = m.matchWay;
                break;
            }
            case MsgDispatchType::Msg_BombMatch: {
                const auto& m = static_cast<const MsgBombMatch&>(msgData);
                p.cell = {m.centerColumn, m.centerRow};
                p.cells = m.bombMatchList;
                break;
            }
            case MsgDispatchType::Msg_BombPropMatch: {
                const auto& m = static_cast<const MsgBombPropMatch&>(msgData);
                if (m.bombPropMatchPosList != nullptr) {
                    p.cells = *m.bombPropMatchPosList;
                }
                break;
            }
            case MsgDispatchType::Msg_ColorMatch: {
                const auto& m = static_cast<const MsgColorMatch&>(msgData);
                p.cell = {m.colorPieces->Column, m.colorPieces->Row};
                p.colorTargets = m.willMatchRecordList;
                p.id = static_cast<std::uint64_t>(m.targetPiecesType);
                break;
            }
            default: break;
        }
        posted.push_back(p);
    }

    struct Credit {
        enum Kind { PiecesScore, ItemScore, PiecesMission, ItemMission, PiecesCollected } kind;
        CoordinateInt cell;
        std::int32_t levels = 0;  // levels an item lost
        friend bool operator==(const Credit&, const Credit&) = default;
    };

    std::vector<Posted> posted;
    std::vector<Credit> credits;             // score and mission calls, in order
    std::vector<PiecesType> missionColours;  // colours the host reports as still collected
    ItemFenceControl fences_{pool_};

private:
    std::int32_t frame_ = 0;
};

}  // namespace m3

/*
 * Drives a board through swaps and match updates and records what the match control reports, so
 * that tests can assert on plain lists afterwards. On construction the fixture sets blast ranges
 * and hooks itself up as host and message receiver; on destruction it undoes both hooks. A test
 * places pieces, calls queueSwap, then steps control_.update, during which the callbacks append to
 * the public logs. Those logs run on for the whole test, so a test that plays several boards has
 * to clear the ones it compares.
 */
#pragma once

#include "engine/board/MatchSwap.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/RecordMission.h"
#include "engine/match/FishFlyInfo.h"
#include "engine/match/MatchControlHost.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {

// The board fixture as the host of its match control, logging the missions and scores it is
// credited with and the messages it posts. Special pieces carry their colour
// (Cof_EffectWithColor 1) and bombs blast their configured range, with short waits.
class ComboFixture : public MatchControlFixture, public MsgDispatchDelegate, public MatchControlHost {
public:
    struct Mission {
        MissionTypeEnum type;
        CoordinateInt cell;
    };
    // Keeps the pointers as they were passed in, without owning them; reading through one is valid
    // only while that piece still exists.
    struct Score {
        EffectSwapEnum type;
        const Pieces* piecesA;
        const Pieces* piecesB;
    };

    ComboFixture() {
        MatchConfig& c = config();
        c.Cof_EffectWithColor = 1;
        c.Cof_BombMatchHandleType = 1;
        c.Cof_BombWithBombHandleType = 1;
        // A flat list of offset pairs: (0, 1), (0, -1), (-1, 0), (1, 0), so the four direct
        // neighbours, with the centre not listed.
        c.Cof_Match_Bomb_Range = {0, 1, 0, -1, -1, 0, 1, 0};
        // Two rings around the first bomb, centre and partner included (the partner is left out).
        c.Cof_Match_BombWithBomb_Range.clear();
        // Same flat layout, column offset before row offset: from (-2, -2) to (2, 2), 25 pairs or
        // 50 numbers. The clear above is needed because push_back would otherwise extend whatever
        // range was already configured.
        for (int dc = -2; dc <= 2; ++dc) {
            for (int dr = -2; dr <= 2; ++dr) {
                c.Cof_Match_BombWithBomb_Range.push_back(dc);
                c.Cof_Match_BombWithBomb_Range.push_back(dr);
            }
        }
        control_.setHost(this);
        context_.msgDispatch().registMsgReceive(*this);
    }
    // Both hooks refer to this object, so they are released here, while the base class's control_
    // and context_ are still alive.
    ~ComboFixture() override {
        context_.msgDispatch().removeMsgReceive(*this);
        control_.setHost(nullptr);
    }

    // ---- Host ----
    void completeFixedTypeMission(MissionTypeEnum type, std::int32_t column, std::int32_t row) override {
        missions.push_back({type, {column, row}});
    }
    void swapEffectGetScore(EffectSwapEnum type, const Pieces* a, const Pieces* b) override {
        scores.push_back({type, a, b});
    }

    // ---- Messages ----
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        // Logged before the switch, so types without a case of their own are counted by
        // postedCount too.
        posted.push_back(msgType);
        switch (msgType) {
            case MsgDispatchType::Msg_ColorMatchEnd: {
                const auto* ids = static_cast<const MsgColorMatchEnd&>(msgData).targetPiecesIDList;
                // A null list is logged as an empty one, which keeps one entry per message; the
                // ids are copied and stay readable after the message is gone.
                colorMatchEndIds.push_back(ids != nullptr ? *ids : std::vector<std::uint64_t>{});
                break;
            }
            case MsgDispatchType::Msg_ColorMatch: {
                const auto& m = static_cast<const MsgColorMatch&>(msgData);
                // Both lists grow by one per message, so the same index in each belongs to the
                // same colour bomb.
                colorMatchAims.push_back(m.targetPiecesType);
                colorMatchTargetIds.emplace_back();
                for (const RecordColorMatch& target : m.willMatchRecordList) {
                    colorMatchTargetIds.back().push_back(target.piecesID);
                }
                break;
            }
            case MsgDispatchType::Msg_ColorMatchInProcess: {
                const auto& m = static_cast<const MsgColorMatchInProcess&>(msgData);
                // Takes the id now, since the piece may have left the board by the time a test
                // compares.
                colorInProcessIds.push_back(m.pieces->ObjUUID());
                colorInProcessLast.push_back(m.isTheLastOne);
                break;
            }
            case MsgDispatchType::Msg_ColorWithNormalEffectMatchInProcess: {
                const auto& m = static_cast<const MsgColorWithNormalEffectMatchInProcess&>(msgData);
                turnedIds.push_back(m.pieces->ObjUUID());
                turnedWillAutoMatch.push_back(m.willAutoMatch);
                break;
            }
            case MsgDispatchType::Msg_ColorWithNormalEffectMatch: {
                const auto& m = static_cast<const MsgColorWithNormalEffectMatch&>(msgData);
                // Holds the latest message only, unlike the appended logs. The cells are where the
                // pieces stand when the message arrives.
                colorWithEffectTargets.clear();
                for (const Pieces* p : m.piecesRecordList) {
                    colorWithEffectTargets.push_back({p->Column, p->Row});
                }
                break;
            }
            case MsgDispatchType::Msg_BombWithBombMatch:
                bombWithBombCells = static_cast<const MsgBombWithBombMatch&>(msgData).bombMatchList;
                break;
            case MsgDispatchType::Msg_LineWithLineMatch: {
                const auto& m = static_cast<const MsgLineWithLineMatch&>(msgData);
                // Shared with the bomb-with-line case below; whichever message came last sets it.
                messageCenter = {m.centerColumn, m.centerRow};
                break;
            }
            case MsgDispatchType::Msg_BombWithLineMatch: {
                const auto& m = static_cast<const MsgBombWithLineMatch&>(msgData);
                messageCenter = {m.centerColumn, m.centerRow};
                break;
            }
            case MsgDispatchType::Msg_FishStartFly: {
                const auto& m = static_cast<const MsgFishStartFly&>(msgData);
                if (m.fishList != nullptr) {
                    for (const FishFlyInfo& fish : *m.fishList) {
                        fishFlights.push_back(fish);
                    }
                }
                break;
            }
            case MsgDispatchType::Msg_FishWithLineMatch:
                // The three fish combinations write to one list, so steps of combinations running
                // together would mix. A single one gives {1} when it starts and {1, 2} once its
                // wait is over.
                fishSteps.push_back(static_cast<const MsgFishWithLineMatch&>(msgData).matchStep);
                break;
            case MsgDispatchType::Msg_FishWithFishMatch:
                fishSteps.push_back(static_cast<const MsgFishWithFishMatch&>(msgData).matchStep);
                break;
            case MsgDispatchType::Msg_FishWithBombMatch:
                fishSteps.push_back(static_cast<const MsgFishWithBombMatch&>(msgData).matchStep);
                break;
            default: break;
        }
    }
    std::int32_t postedCount(MsgDispatchType type) const {
        std::int32_t n = 0;
        for (MsgDispatchType t : posted) n += t == type ? 1 : 0;
        return n;
    }

    // ---- Swaps ----
    // Moves the piece at (fromC, fromR) onto (toC, toR) as the swap input does when the swap
    // sets special pieces off, and queues it. The aim colour of a colour bomb is the caller's.
    MatchSwap queueSwap(std::int32_t fromC, std::int32_t fromR, std::int32_t toC, std::int32_t toR,
                        PiecesType aim = PiecesType::PiecesType_None) {
        // Built before performSwap, because at() must still find both pieces on their old cells.
        // With (0, 0) to (1, 0), the first piece ends up on (1, 0).
        MatchSwap swap(at(fromC, fromR), at(toC, toR), fromC, fromR, toC, toR);
        pool_.performSwap(swap);
        swap.effectPiecesSwapMatch = true;
        swap.colorPiecesAimPiecesType = aim;
        if (aim != PiecesType::PiecesType_None) {
            // Marks the colour as aimed at before the bomb goes off; with PiecesType_None no mark
            // is set. The global swap lock is not taken here, so a test of two colour bombs raises
            // it itself first.
            pool_.normalPiecesTypeColorAim[aim] = true;
        }
        control_.increaseEffectSwapWaitMatch(swap);
        return swap;
    }

    // Kinds come in list order with repeats kept: three vertical lines running at once give three
    // entries, which lets a caller count them.
    std::vector<DelayMatchTypeEnum> runningKinds() const {
        std::vector<DelayMatchTypeEnum> kinds;
        for (const auto& record : control_._effectMatchDelayList) {
            kinds.push_back(record->DelayMatchType);
        }
        return kinds;
    }

    // The cell's ForbidFill counter (0 when it never had one).
    std::int32_t forbidFillAt(std::int32_t c, std::int32_t r) {
        return pool_.getStateCountAtColumnRow(c, r, ChessBoardStateEnum::ChessBoardState_ForbidFill);
    }
    // Every cell of the board has its ForbidFill counter back at 0.
    void expectNoForbidFillLeft() {
        for (std::int32_t c = 0; c < globals().TotalNumColumns; ++c) {
            for (std::int32_t r = 0; r < globals().TotalNumRows; ++r) {
                // EXPECT rather than ASSERT, so one run names all the cells that still hold a
                // count.
                EXPECT_EQ(forbidFillAt(c, r), 0) << "cell " << c << ", " << r;
            }
        }
    }

    std::vector<Mission> missions;
    std::vector<Score> scores;
    std::vector<MsgDispatchType> posted;
    std::vector<PiecesType> colorMatchAims;                       // per Msg_ColorMatch
    std::vector<std::vector<std::uint64_t>> colorMatchTargetIds;  // per Msg_ColorMatch
    std::vector<std::vector<std::uint64_t>> colorMatchEndIds;
    std::vector<std::uint64_t> colorInProcessIds;
    // Runs parallel to colorInProcessIds: with four targets marked it reads false, false, false,
    // true.
    std::vector<bool> colorInProcessLast;
    std::vector<std::uint64_t> turnedIds;
    // Runs parallel to turnedIds; false stands for a piece that was handed over but will not go
    // off by itself.
    std::vector<bool> turnedWillAutoMatch;
    std::vector<CoordinateInt> colorWithEffectTargets;
    std::vector<CoordinateInt> bombWithBombCells;
    std::vector<std::int32_t> fishSteps;
    std::vector<FishFlyInfo> fishFlights;  // every flight launched, with its target
    CoordinateInt messageCenter;
};

}  // namespace m3

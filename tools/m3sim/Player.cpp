/*
 * Picks and plays moves on a match-3 board and holds the steps around a run: seeding, skill
 * declaration, drill starts and the final report. A move comes either from the engine's own AI or
 * from the director's list of possible swaps, walked from the front or from a random start until
 * one is taken. The random start draws on the player's generator, while the engine draws from a
 * separate one, so neither shifts the other's sequence. Seeding comes before the level load and
 * skills before the game start.
 */
#include "tools/m3sim/Player.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/SystemRandom.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"
#include "engine/hints/AutoPlayAiControl.h"
#include "engine/items/ItemDrill.h"
#include "engine/skills/SkillTypeEnum.h"

#include <memory>

namespace m3sim {
namespace {

constexpr std::uint64_t kEngineDrawStream = 0x6D33'7369'6D00'0001ULL;  // keeps it apart from the player's

// The engine's general-purpose draws, from the runner's generator: libstdc++'s distributions
// are not the same on every standard library, this is.
class RunnerSystemRandom : public m3::SystemRandom {
public:
    explicit RunnerSystemRandom(std::uint64_t seed) : random_(seed) {}
    // The upper bound is excluded: for -2 and 3 the span is 5, below gives 0 to 4, and the result
    // is -2 to 2. An empty or reversed range gives minValue without using up a draw.
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue) override {
        if (maxValue <= minValue) return minValue;
        // Widened before subtracting, since a range over the whole of int32 has a span of
        // 4294967295, which overflows 32 bits.
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxValue) - minValue);
        return static_cast<std::int32_t>(minValue + static_cast<std::int64_t>(random_.below(span)));
    }

private:
    SplitMix64 random_;
};

std::optional<Move> moveOf(const m3::MatchSwap& swap) {
    const m3::Pieces* a = swap.PiecesA.get();
    if (a == nullptr) return std::nullopt;
    // Tested before PiecesB is looked at, so a tap needs no second piece.
    if (swap.clickMatch) return Move{a->Column, a->Row, -1, -1};
    const m3::Pieces* b = swap.PiecesB.get();
    if (b == nullptr) return std::nullopt;
    return Move{a->Column, a->Row, b->Column, b->Row};
}

}  // namespace

// move() does not check this itself, so the caller asks first.
bool Player::canMove(const m3::GameDirector& director) {
    return director.MatchState() == m3::GameState::GameState_WaitSwap &&
           director.isCurrrentSwapPiecesEnable() && !director.isCurrentSwapHandling();
}

// The empty take makes the overload below call the director directly.
std::optional<Move> Player::move(m3::GameDirector& director) {
    return move(director, {});
}

std::optional<Move> Player::move(m3::GameDirector& director, const std::function<bool(const Move&)>& take) {
    PlayerKind player = kind_;
    if (player == PlayerKind::Ai) {
        if (!take) {
            if (const std::optional<m3::OperateInfoStr> played = director.operateWithAI()) {
                return played->douleClickMatch
                           ? Move{played->startColumn, played->startRow, -1, -1}
                           : Move{played->startColumn, played->startRow, played->endColumn, played->endRow};
            }
        } else if (const std::optional<m3::OperateInfoStr> chosen = director.commendOperateWithAI()) {
            // Here the AI's choice is only a proposal: it counts as the move once take accepts it,
            // whereas operateWithAI above already reports a played one.
            const Move move = chosen->douleClickMatch ? Move{chosen->startColumn, chosen->startRow, -1, -1}
                                                      : Move{chosen->startColumn, chosen->startRow,
                                                             chosen->endColumn, chosen->endRow};
            if (take(move)) return move;
        }
        player = PlayerKind::First;  // refused: the run must still go on
    }
    std::vector<Move> candidates;
    for (const m3::MatchSwap& swap : director.getAllSwapEnableData()) {
        if (const std::optional<Move> move = moveOf(swap)) candidates.push_back(*move);
    }
    if (candidates.empty()) return std::nullopt;
    // The generator advances once per call that reaches this line with a kind other than First,
    // however many candidates are then refused.
    const std::size_t start =
        player == PlayerKind::First ? 0 : static_cast<std::size_t>(random_.below(candidates.size()));
    // Wraps round so that each candidate is tried at most once: with 5 candidates and start 3 the
    // order is 3, 4, 0, 1, 2.
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const Move& move = candidates[(start + k) % candidates.size()];
        const bool taken = take ? take(move)
                           : move.isTap()
                               ? director.tryClickEffectPiecesMatch(move.column0, move.row0)
                               : director.trySwapPieces(move.column0, move.row0, move.column1, move.row1);
        if (taken) return move;
    }
    return std::nullopt;
}

void seedEngine(m3::EngineContext& context, m3::GameDirector& director, std::optional<std::uint64_t> seed) {
    // Without a seed the general draws still start from a fixed state, that of seed 0; only the
    // board and auto-play seeds are left alone.
    context.setSystemRandom(std::make_unique<RunnerSystemRandom>(seed.value_or(0) ^ kEngineDrawStream));
    if (seed) {
        director.getMatchDataPool().setChessBoardSeed(*seed);
        director.getMatchDataPool().setMoveAiSeed(*seed);
    }
}

m3::Result<> declareSkills(m3::GameDirector& director, const std::vector<SkillDeclaration>& skills) {
    for (const SkillDeclaration& skill : skills) {
        const auto kind = static_cast<m3::SkillTypeEnum>(skill.kind);
        // The cast selects another overload: kind 100 with stepOrType 3 passes 3 as a piece type,
        // kind 99 passes it as a plain number. The first error ends the loop, and skills declared
        // before it stay declared.
        const m3::Result<> declared =
            skill.kind >= 100 ? director.increaseSkill(kind, static_cast<m3::PiecesType>(skill.stepOrType),
                                                       skill.count, skill.texts)
                              : director.increaseSkill(kind, skill.stepOrType, skill.count, skill.texts);
        if (!declared) return declared;
    }
    return {};
}

void startWaitingDrills(m3::GameDirector& director) {
    const m3::MatchDataPool& pool = director.getMatchDataPool();
    if (pool.config().Cof_Time_DrillWaitStrike > 0.0f) {
        return;
    }
    const auto* drills = pool.getElementList(m3::MyElement::Ele_Drill);
    if (drills == nullptr || drills->empty()) {
        return;
    }
    std::vector<std::uint64_t> full;  // a start takes the drill off the list
    for (const auto& ref : *drills) {
        // An unchecked cast, which relies on the Ele_Drill list holding nothing but ItemDrill
        // objects.
        const auto* drill = static_cast<const m3::ItemDrill*>(ref.get());
        // CollectCount is what is still to be collected, so 0 means full.
        if (drill != nullptr && drill->CollectCount == 0) {
            full.push_back(drill->ObjUUID());
        }
    }
    for (const std::uint64_t id : full) {
        director.drillStartStrike(id);
    }
}

nlohmann::ordered_json playReport(const std::string& levelPath, const m3::MsgGameOver& over,
                                  std::int64_t frames, const std::vector<Move>& moves) {
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // keys in the output.
    nlohmann::ordered_json report;
    report["level"] = levelPath;
    report["result"] = over.victory ? "win" : "lose";
    report["score"] = over.finalScore;
    report["stars"] = over.getStar;
    report["steps_used"] = over.useStep;
    report["frames"] = frames;
    nlohmann::ordered_json swaps = nlohmann::ordered_json::array();
    for (const Move& move : moves) {
        if (move.isTap()) {
            // The entry's length tells the kinds apart: a tap at (3,4) is [3,4], a swap with the
            // cell at (3,5) is [3,4,3,5].
            swaps.push_back({move.column0, move.row0});
        } else {
            swaps.push_back({move.column0, move.row0, move.column1, move.row1});
        }
    }
    report["swaps"] = std::move(swaps);
    return report;
}

std::string dumpReport(const nlohmann::ordered_json& report) {
    // Indent -1 keeps the output on one line. The default error handler would throw on invalid
    // UTF-8 and lose the report of a finished run.
    return report.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace m3sim

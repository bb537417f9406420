// The checks of the event records that have rules of their own.

#include "net/api/Activity_BattlePass.h"
#include "net/api/Activity_CollectionBase.h"

#include <cstdint>
#include <limits>

namespace m3 {

namespace {

constexpr std::int64_t kMaxTotal = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::string Activity_BattlePass::Check() const {
    const auto& config = battlepass_config;
    if (config.battlepass_award_free.empty()) return "battlepass_award_free is empty";
    if (config.battlepass_award_battlepass.size() < config.battlepass_award_free.size())
        return "battlepass_award_battlepass has fewer steps than battlepass_award_free";
    const auto& gold = config.final_award;
    if (gold.cost_key <= 0) return "final_award.cost_key is not positive";
    if (gold.get_gold <= 0) return "final_award.get_gold is not positive";
    if (gold.max_gold < 0) return "final_award.max_gold is negative";
    // Pages list the gold steps one by one.
    if (gold.max_gold / gold.get_gold > Activity_BattlePass::kMaxGoldSteps)
        return "the gold stretch has too many steps";
    std::int64_t total = 0;
    for (const auto& step : config.battlepass_award_free) {
        if (step.count < 0) return "a free step needs fewer than 0 keys";
        total += step.count;
        if (total > kMaxTotal) return "the free steps need too many keys";
    }
    // The whole gold stretch stays countable too.
    if (total + std::int64_t{gold.cost_key} * (gold.max_gold / gold.get_gold + 1) > kMaxTotal)
        return "the gold stretch needs too many keys";
    return {};
}

std::string Activity_CollectionBase::Check() const {
    const auto& targets = collection_config.collection_targets;
    if (targets.empty()) return "collection_targets is empty";
    std::int64_t total = 0;
    for (const auto& target : targets) {
        if (target.collection_count < 0) return "a target needs fewer than 0 items";
        total += target.collection_count;
        if (total > kMaxTotal) return "the targets need too many items";
    }
    return {};
}

}  // namespace m3

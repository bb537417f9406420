/*
 * Builds the strip in three steps: the paid track is split into boxes and parsed awards, the
 * awards are merged and ranked, and the boxes are set between the two groups of ranked awards.
 * PushRank puts types 1 and 2 last, which lets the final step cut the ranked list at a single
 * point.
 */
#include "pages/events/battle_pass/BattlePassPushStrip.h"

#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"

#include <algorithm>

namespace m3::events::battlepass {

// Tuples compare field by field, so negated fields put high values first. Type 10 gives {0, -10,
// 0}, type 3 {0, -3, 0}, type 9 {1, 0, 0} and type 2 with sub-type 5 {2, -5, -2}, which is also
// their order.
std::tuple<int, std::int32_t, std::int32_t> PushRank(ItemKind kind) {
    if (kind.Type <= 2) return {2, -kind.SubType, -kind.Type};
    if (kind.Type == 9) return {1, 0, 0};
    return {0, -kind.Type, 0};
}

std::vector<ActivityBattlePassAwardConfigData> PushStripEntries(
    const std::vector<ActivityBattlePassAwardConfigData>& paidTrack, std::int32_t level,
    const AwardParser& parse, const KindOf& kindOf) {
    std::vector<m3::Award> plain;
    std::vector<ActivityBattlePassAwardConfigData> boxes;
    // The level serves as a count of entries from the front: level 3 takes indexes 0 to 2. Zero or
    // less takes none, and testing it before the cast keeps a negative level from becoming a huge
    // size.
    const std::size_t below = level > 0 ? std::min(paidTrack.size(), static_cast<std::size_t>(level)) : 0;
    for (std::size_t i = 0; i < below; ++i) {
        const ActivityBattlePassAwardConfigData& entry = paidTrack[i];
        // A non-empty award_type marks a box, which is kept whole and takes no part in merging or
        // ranking.
        if (!entry.award_type.empty()) {
            boxes.push_back(entry);
        } else if (parse) {
            for (m3::Award& award : parse(entry.award)) plain.push_back(std::move(award));
        }
    }
    struct Ranked {
        m3::Award Award;
        ItemKind Kind;
    };
    std::vector<Ranked> ranked;
    for (const m3::Award& award : CommonHelper::MergeAwards(plain)) {
        const std::optional<ItemKind> kind = kindOf ? kindOf(award.Id) : std::nullopt;
        if (!kind) {
            LogUtil::LogError("battle pass offer: no item " + LogUtil::ShortText(award.Id, 60));
            continue;
        }
        ranked.push_back({award, *kind});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& a, const Ranked& b) { return PushRank(a.Kind) < PushRank(b.Kind); });
    const auto plainEntry = [](const m3::Award& award) {
        ActivityBattlePassAwardConfigData entry;
        entry.award = CommonHelper::ConvertAwardStr(std::vector<m3::Award>{award});
        return entry;
    };
    std::vector<ActivityBattlePassAwardConfigData> strip;
    strip.reserve(ranked.size() + boxes.size());
    std::size_t i = 0;
    // The index carries over to the loop after the boxes, so each ranked award is added once.
    for (; i < ranked.size() && ranked[i].Kind.Type > 2; ++i) strip.push_back(plainEntry(ranked[i].Award));
    strip.insert(strip.end(), boxes.begin(), boxes.end());
    for (; i < ranked.size(); ++i) strip.push_back(plainEntry(ranked[i].Award));
    return strip;
}

}  // namespace m3::events::battlepass

/*
 * Stateless rules: each answer depends on the arguments alone, so callers may ask again at any
 * time.
 */
#include "pages/profile/RankRules.h"

#include <algorithm>

namespace m3::rank_rules {

std::vector<ERankType> TabsFor(EChannelType channel) {
    if (channel == EChannelType::China || channel == EChannelType::WeChatMiniGame)
        return {ERankType::Level, ERankType::Team};
    return {ERankType::Level, ERankType::Team, ERankType::Friend};
}

TabPlace PlaceOfTab(float canvasWidth, std::size_t count, std::size_t index) {
    if (count == 0) return {};
    const float share = canvasWidth / static_cast<float>(count);
    // On a 1000-wide canvas with 2 tabs the share is 500: both are 505 wide, at x -250 and 250,
    // measured from the canvas centre.
    return {share + 5.0f, (share - canvasWidth) * 0.5f + share * static_cast<float>(index)};
}

bool IsPictureId(std::string_view socialId) {
    if (socialId.empty() || socialId.size() > 64) return false;
    return std::all_of(socialId.begin(), socialId.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
               c == '-';
    });
}

}  // namespace m3::rank_rules

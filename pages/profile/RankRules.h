#pragma once

// The leaderboard's rules: which tabs a channel offers, where each tab stands across the canvas,
// and which social ids may name a picture request.

#include "net/api/RankData.h"

#include "core/config/ChannelSettings.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace m3::rank_rules {

// Level and Team in the China and WeChat channels; Level, Team and Friend elsewhere. Never Star.
std::vector<ERankType> TabsFor(EChannelType channel);

struct TabPlace {
    float width = 0.0f;
    float x = 0.0f;
};
// Tab i of n across a canvas w wide: w/n + 5 wide (the tabs overlap a little), centred in its share.
TabPlace PlaceOfTab(float canvasWidth, std::size_t count, std::size_t index);

// A picture is asked for only by an id of 1 to 64 letters, digits, '_' or '-': the id reaches a
// cache file name and an address.
bool IsPictureId(std::string_view socialId);

}  // namespace m3::rank_rules

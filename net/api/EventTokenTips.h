#pragma once

// The event-token tips: one tip for each running event that takes tokens from a won level, in a
// fixed order, with the token count and the colours of the double-reward boost when it runs.

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {

class HttpWrapper;

// One tip: the event's icon and the token count, with its colours as HTML colour texts.
struct NotAwardObjData {
    std::string Icon;
    std::string Text;
    std::string TextColor;
    std::string ShadowColor;
    std::string OutlineColor;
};

// Empty when no event takes tokens. Callers pass 2 or the total they are about to show.
std::vector<NotAwardObjData> GetDoubleBuffTipsItem(const HttpWrapper& wrapper, std::int32_t count,
                                                   bool isDouble);

}  // namespace m3

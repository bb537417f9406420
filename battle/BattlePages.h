#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace m3 {

// BattlePages: what the battle asks of the page system. The app's window handler stands behind it;
// tests record the calls.
class BattlePages {
public:
    virtual ~BattlePages() = default;
    // args: the page's arguments in its own order ("Page_BattleSuccess": first win 0 or 1;
    // "Page_Award_GoldStage": level kind, level id). onClosed runs when the page closes.
    virtual void OpenPage(std::string_view pageName, const std::vector<std::int32_t>& args,
                          std::function<void()> onClosed) = 0;
    virtual void ReturnToPage(std::string_view pageName) = 0;  // closes every page above it
    virtual void BlockInput(bool blocked) = 0;                 // all page interaction off or on
};

}  // namespace m3

#pragma once

#include <functional>
#include <string_view>

namespace m3 {

// BattlePages: what the battle asks of the page system. The app's window handler stands behind it;
// tests record the calls.
class BattlePages {
public:
    virtual ~BattlePages() = default;
    virtual void OpenPage(std::string_view pageName, std::function<void()> onClosed) = 0;
    virtual void ReturnToPage(std::string_view pageName) = 0;  // closes every page above it
    virtual void BlockInput(bool blocked) = 0;                 // all page interaction off or on
};

}  // namespace m3

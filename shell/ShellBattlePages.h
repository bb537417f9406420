#pragma once

// ShellBattlePages: the battle's page requests answered by the game's window handler, so a won
// level opens its win page (and the gold-stage award before it) in the game.

#include "battle/BattlePages.h"

namespace m3 {

class ShellBattlePages final : public BattlePages {
public:
    // args reach the page as 32-bit integers, in order; onClosed runs when the page closes.
    void OpenPage(std::string_view pageName, const std::vector<std::int32_t>& args,
                  std::function<void()> onClosed) override;
    void ReturnToPage(std::string_view pageName) override;
    void BlockInput(bool blocked) override;
};

}  // namespace m3

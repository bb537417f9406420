#pragma once

#include "battle/BattleControlBase.h"
#include "battle/BattleViewContext.h"

#include "engine/blocks/MyElement.h"
#include "engine/skills/SkillTypeEnum.h"

#include <optional>
#include <vector>

namespace m3 {

class ItemBase;
class Pieces;
struct SwapPiecesInfo;

// MsgSkillHandleControl: what the level skills do to the board, shown. An element a skill places
// gets its view (a chocolate spreads over the piece it replaces), one it raises is redrawn at its
// new level, the pieces it replaces, steals or turns into special pieces lose or change their
// views, the jam it wipes off goes (and counts as needed again), eggs show their frost while
// frozen, and swapped collectables travel to their new cells. A skill
// that changed nothing shows nothing.
class MsgSkillHandleControl : public BattleControlBase, public BattleViewContextUser {
public:
    static constexpr float kSwapTime = 0.3f;  // within the engine's wait after the swap

    // The element a skill of the kind puts on the board; none for a kind that places nothing.
    static std::optional<MyElement> PlacedElement(SkillTypeEnum kind);

    // Placed or raised elements: a new view, or the one standing redrawn at its level.
    void ShowElements(const std::vector<ItemBase*>& items) const;
    // The views of pieces the engine takes off the board without a match.
    void DropPieceViews(const std::vector<Pieces*>& pieces) const;
    void ShowSwaps(const std::vector<SwapPiecesInfo>& swaps) const;
    // Frozen or thawed eggs: each shows the frost while the engine holds it frozen.
    void ShowFreeze(const std::vector<ItemBase*>& eggs) const;
    void ShowChocolates(const MsgBase& msg) const;  // the views of the chocolate skill's message

protected:
    void OnReceiveMsg(MsgDispatchType msgType, const MsgBase& msg) override;
};

}  // namespace m3

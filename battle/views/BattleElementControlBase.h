#pragma once

#include "battle/BattleControlBase.h"
#include "battle/BattleViewContext.h"

#include "engine/core/RecordMission.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

class BattlePieceBase;
class ItemBase;
class MsgItemMatch;
class PieceSprite;
namespace plat {
class Node;
}

// BattleElementControlBase: the base of the per-element-kind controls. Each serves one engine
// item kind: it makes the views of that kind's elements (Create registers them under the item's
// object id), clears them when the engine matches one (Clear, before every message reaches
// OnReceiveOtherMsg) and answers taps on them. Tiled kinds keep the corner sprites of their
// joined area in a grid one larger than the board each way. The battle hands each its context
// when it loads the controls.
class BattleElementControlBase : public BattleControlBase,
                                 public IBattleElementControl,
                                 public BattleViewContextUser {
public:
    virtual bool IsTiledElement() const { return false; }
    // DoCreate's view, registered under the item's object id; none registers nothing. (The
    // element views' own base comes with them; until then a view is its piece view base.)
    BattlePieceBase* Create(ItemBase* item);
    virtual void OnClick(ItemBase* /*item*/) {}
    // The item is drawn by no view of its own (a part of a multi-cell element, a cat in its nest):
    // no stand-in either.
    virtual bool HasNoView(const ItemBase& /*item*/) const { return false; }
    // The level's targets hold this kind's target kind.
    bool IsMission() const;
    MissionTypeEnum MissionType() const;  // the target kind that counts this control's elements

    // The corner sprites, [row][column], (rows + 1) x (columns + 1) of the board this control met
    // first; empty for a kind that is not tiled.
    std::vector<std::vector<PieceSprite*>>& TiledBlockArray();
    void SetDefaultPos(plat::Node& node, const ItemBase& item);  // the centre of the item's cell
    void ResetTile();  // every cell emptied; the sprites themselves are not despawned here
    void PlayAudio(std::string_view audioName);

protected:
    BattleElementControlBase() = default;

    virtual BattlePieceBase* DoCreate(ItemBase* /*item*/) { return nullptr; }
    virtual void DoGameRestart() {}
    virtual void OnReceiveOtherMsg(MsgDispatchType /*msgType*/, const MsgBase& /*msg*/) {}
    virtual void Clear(const MsgItemMatch& /*msg*/) {}

    void OnGameRestart() override;
    void OnReceiveMsg(MsgDispatchType msgType, const MsgBase& msg) override;

private:
    std::vector<std::vector<PieceSprite*>> tiles_;
    bool tilesMade_ = false;
};

}  // namespace m3

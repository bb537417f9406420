/*
 * Links one kind of engine item to its views on the board. Create makes and registers a view, and
 * OnReceiveMsg passes matches of the control's own kind to Clear. Tiled kinds also share a grid of
 * corner sprites, built on first request and emptied on restart.
 */
#include "battle/views/BattleElementControlBase.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/PieceSprite.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"

#include "platform/scene/Node.h"

#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/BoardGlobals.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"

#include <algorithm>

namespace m3 {

// Without a battle in the context the view is still returned, only unregistered. A null item never
// reaches DoCreate.
BattlePieceBase* BattleElementControlBase::Create(ItemBase* item) {
    BattlePieceBase* view = item != nullptr ? DoCreate(item) : nullptr;
    if (view == nullptr) return nullptr;
    if (BattleManager* battle = ViewContext().battle) battle->AddElementObject(item->ObjUUID(), view);
    return view;
}

MissionTypeEnum BattleElementControlBase::MissionType() const {
    // Read from the kind on each ask: a constructor cannot ask its subclass for its kind.
    return BattleHelper::GetPiecesMissionType(ItemType());
}

bool BattleElementControlBase::IsMission() const {
    return ViewContext().director().getMissionTarget().contains(MissionType());
}

// Cells meet at corners, so a 9 x 9 board needs a 10 x 10 grid. The size is fixed by the first
// call and stays when the board's dimensions change later. A negative dimension counts as 0 and
// gives one row or column.
std::vector<std::vector<PieceSprite*>>& BattleElementControlBase::TiledBlockArray() {
    if (!tilesMade_ && IsTiledElement()) {
        const BoardGlobals& board = ViewContext().director().getMatchDataPool().boardGlobals();
        const auto rows = static_cast<std::size_t>(std::max(board.TotalNumRows, 0) + 1);
        const auto columns = static_cast<std::size_t>(std::max(board.TotalNumColumns, 0) + 1);
        tiles_.assign(rows, std::vector<PieceSprite*>(columns, nullptr));
        tilesMade_ = true;
    }
    return tiles_;
}

void BattleElementControlBase::SetDefaultPos(plat::Node& node, const ItemBase& item) {
    node.transform().setLocalPosition(BattleHelper::GetPos(item.Column, item.Row, 0.0f));
}

void BattleElementControlBase::ResetTile() {
    for (std::vector<PieceSprite*>& row : tiles_) std::fill(row.begin(), row.end(), nullptr);
}

void BattleElementControlBase::PlayAudio(std::string_view audioName) {
    GameManager* game = GameManager::instance();
    AudioHandler* audio = game != nullptr ? game->Audio() : nullptr;
    if (audio != nullptr) audio->PlayAudio(audioName, 0.0f, false, 1.0f, 0.0f, 0.1f);
    BattleManager::ReportSound(audioName);
}

void BattleElementControlBase::OnGameRestart() {
    // The grid is emptied first, so DoGameRestart can no longer reach the old sprites through it.
    ResetTile();
    DoGameRestart();
}

void BattleElementControlBase::OnReceiveMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType == MsgDispatchType::Msg_ItemMatch) {
        const auto* match = dynamic_cast<const MsgItemMatch*>(&msg);
        // A match of another kind skips Clear but still goes on to OnReceiveOtherMsg.
        if (match != nullptr && match->matchItem != nullptr && match->matchItem->ItemType == ItemType())
            Clear(*match);
    }
    OnReceiveOtherMsg(msgType, msg);
}

}  // namespace m3

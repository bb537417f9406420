/*
 * Builds one tray and one patch of floor tiles for each group of cups, hangs the cups' views on
 * the tray, and takes it all down when the group breaks. Trays and floors are made before the
 * cups, and DoCreate then finds a cup's tray by its group id. A cup that breaks leaves its group's
 * list, and the tray and remaining cups restart their animation together. The tray itself goes
 * only on the group-broken message, with a burst at each recorded cup position.
 */
#include "battle/views/elements/ElementCupHolder.h"

#include "battle/BattleHelper.h"
#include "battle/BattlePoolManager.h"
#include "battle/views/PieceSprite.h"
#include "battle/views/elements/ElementCupHolderBg.h"
#include "battle/views/elements/ElementCupHolderControl.h"

#include "platform/scene/Node.h"

#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/BoardGlobals.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/elements/CupHolderControl.h"
#include "engine/items/ItemCupHolder.h"

#include <algorithm>
#include <string>

namespace m3 {

// ---- Control ----

void ElementCupHolderControl::OnReadyToDrawElement() {
    // The old records must go first, because CreateCupHolderBg skips the tray of a group that is
    // already listed. Cups have to be created after this: one whose group has no record gets no
    // tray.
    _cupParents.clear();
    _dicTiledBlockArray.clear();
    CreateCupHolderBg();
}

void ElementCupHolderControl::CreateCupHolderBg() {
    const GameDirector& director = ViewContext().director();
    if (!director.isLevelLoaded()) return;
    const auto* groups = director.getAllCupHolders();
    if (groups == nullptr || groups->empty()) return;
    BattleManager* battle = ViewContext().battle;
    BattlePoolManager* pools = ViewContext().pools;
    const BoardGlobals& board = director.getMatchDataPool().boardGlobals();
    for (const CupHolderControl::CupHolderGroup& group : *groups) {
        const std::int32_t g = group.groupID;
        // The group is recorded even when no tray could be spawned, so later steps test the tray
        // for null and still have the positions and the cup list.
        if (!_cupParents.contains(g)) {
            auto* tray = pools != nullptr
                             ? pools->SpawnComponent<ElementCupHolderBg>(
                                   toBattleObjectType(EBattleComponentType::ElementCupHolderBg), true)
                             : nullptr;
            CupHolderData data;
            if (tray != nullptr) data.Parent = plat::Ref<ElementCupHolderBg>(*tray);
            // Positions are stored now because the tray's bursts need them at the end, when the
            // cups' own views are gone.
            for (const auto& cup : group.cupHolders) {
                if (const ItemCupHolder* held = cup.get())
                    data.CupPosList.push_back(BattleHelper::GetPos(held->Column, held->Row, 0.0f));
            }
            _cupParents.emplace(g, std::move(data));
        }
        if (!_dicTiledBlockArray.contains(g)) {
            // One row and one column more than the board: 9 rows by 8 columns give 10 by 9 empty
            // slots. A negative count is taken as 0.
            _dicTiledBlockArray.emplace(
                g, BattleManager::BlockArray(static_cast<std::size_t>(std::max(board.TotalNumRows, 0) + 1),
                                             std::vector<PieceSprite*>(static_cast<std::size_t>(
                                                 std::max(board.TotalNumColumns, 0) + 1))));
        }
        if (battle == nullptr) continue;
        ElementCupHolderBg* tray = _cupParents[g].Parent.get();
        for (const auto& cup : group.cupHolders) {
            const ItemCupHolder* held = cup.get();
            if (held == nullptr) continue;
            // HandleExist is bound to this group's id, so cells of another group that touches this
            // one do not count as part of its floor.
            battle->GenerateNewBlock(
                held->Column, held->Row,
                [this](std::int32_t c, std::int32_t r, std::int32_t extra) {
                    return HandleExist(c, r, extra);
                },
                "Item_CupHolder_floor_", kFloorLayer, &_dicTiledBlockArray[g], g,
                tray != nullptr ? tray->Mount() : nullptr);
        }
    }
}

// Answers from the engine's groups and not from the views, so it works before any cup view exists.
// On a board 9 columns wide, columns 0 to 8 can match; anything outside is false, as is everything
// while no level is loaded.
bool ElementCupHolderControl::HandleExist(std::int32_t column, std::int32_t row, std::int32_t groupId) const {
    const GameDirector& director = ViewContext().director();
    if (!director.isLevelLoaded()) return false;
    const BoardGlobals& board = director.getMatchDataPool().boardGlobals();
    if (column < 0 || row < 0 || column >= board.TotalNumColumns || row >= board.TotalNumRows) return false;
    const auto* groups = director.getAllCupHolders();
    if (groups == nullptr) return false;
    for (const CupHolderControl::CupHolderGroup& group : *groups) {
        if (group.groupID != groupId) continue;
        for (const auto& cup : group.cupHolders) {
            const ItemCupHolder* held = cup.get();
            if (held != nullptr && held->Column == column && held->Row == row) return true;
        }
    }
    return false;
}

// The view made by the base is returned in each case. Joining the tray and the group's list is
// extra, and is skipped for an unknown group.
BattlePieceBase* ElementCupHolderControl::DoCreate(ItemBase* item) {
    BattlePieceBase* view = ElementKindControl::DoCreate(item);
    const auto* cup = dynamic_cast<const ItemCupHolder*>(item);
    auto* cupView = dynamic_cast<ElementCupHolder*>(view);
    if (cup == nullptr || cupView == nullptr) return view;
    const auto found = _cupParents.find(cup->GroupID);
    if (found == _cupParents.end()) return view;
    if (ElementCupHolderBg* tray = found->second.Parent.get()) cupView->node().setParent(tray->Mount(), true);
    found->second.CupHolderList.emplace_back(*cupView);
    return view;
}

// Gives the group's floor tiles back to the pool and empties each slot, so a second call finds
// nothing to return.
void ElementCupHolderControl::dropGroupTiles(std::int32_t groupId) {
    const auto found = _dicTiledBlockArray.find(groupId);
    if (found == _dicTiledBlockArray.end()) return;
    BattlePoolManager* pools = ViewContext().pools;
    for (auto& line : found->second) {
        for (PieceSprite*& tile : line) {
            // A spawn order of 0 means the pool does not count the tile as handed out, so it is
            // not returned again.
            if (tile != nullptr && pools != nullptr && pools->SpawnOrder(*tile) != 0)
                pools->DespawnComponent(tile, false);
            tile = nullptr;
        }
    }
}

void ElementCupHolderControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_CupHolderBroken) return;
    const auto* broken = dynamic_cast<const MsgCupHolderBroken*>(&msg);
    if (broken == nullptr) return;
    const auto found = _cupParents.find(broken->groupID);
    if (found == _cupParents.end()) return;
    // The floor goes back to its pool as the tray does, each once.
    dropGroupTiles(broken->groupID);
    // Uses the positions held in the record, so the record may be erased only afterwards. Once it
    // is gone, a repeated message for the same group stops at the lookup above.
    if (ElementCupHolderBg* tray = found->second.Parent.get()) tray->Destroy(found->second.CupPosList);
    _cupParents.erase(found);
}

// Lets the base play the hit, then updates the group if the cup broke. In a group of four, one
// break leaves three cups, which restart with the tray; a cup left at level 1 changes nothing in
// the group.
void ElementCupHolderControl::Clear(const MsgItemMatch& msg) {
    // Looked up before the base clear, during which a broken cup may despawn. Afterwards the
    // pointer is only compared, not used.
    auto* view = dynamic_cast<ElementCupHolder*>(ViewOf(msg.matchItem, "Msg_ItemMatch"));
    ElementKindControl::Clear(msg);
    const auto* cup = dynamic_cast<const ItemCupHolder*>(msg.matchItem);
    if (cup == nullptr || cup->ItemLevel() > 0) return;  // still on its tray
    const auto found = _cupParents.find(cup->GroupID);
    if (found == _cupParents.end()) return;
    auto& cups = found->second.CupHolderList;
    // Also drops references that have become empty, so the emptiness test below counts only cups
    // still in place.
    std::erase_if(cups, [view](const plat::Ref<ElementCupHolder>& held) {
        return held.get() == nullptr || held.get() == view;
    });
    if (cups.empty()) return;  // the tray waits for the group-broken message
    if (ElementCupHolderBg* tray = found->second.Parent.get()) tray->LoadBreathState();
    for (const auto& held : cups) {
        if (ElementCupHolder* other = held.get()) other->LoadBreathState();
    }
}

void ElementCupHolderControl::OnClick(ItemBase* item) {
    BattleManager* battle = ViewContext().battle;
    if (item == nullptr || battle == nullptr) return;
    if (auto* view = battle->GetElementObject<ElementCupHolder>(item->ObjUUID())) {
        view->ReportElement("click", "");
        view->OnClick();
    }
}

void ElementCupHolderControl::DoGameRestart() {
    // The pools take every tray and tile back on restart; only the records go here.
    _cupParents.clear();
    _dicTiledBlockArray.clear();
}

// ---- Cup ----

void ElementCupHolder::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    for (auto& s : _sprites) s = remap(s);
    _animator = remap(_animator);
}

void ElementCupHolder::LoadBreathState() {
    // The engine's general random source: the board's streams stay as the level text makes them.
    EngineContext* context = EngineContext::tryCurrent();
    // The upper bound is left out, so the way is 1, 2 or 3; without an engine context it is 1.
    const std::int32_t way = context != nullptr ? context->systemRandom().Next(1, 4) : 1;
    PlayState(_animator.get(), "ElementCupHolder_Ani_" + std::to_string(way) + "_anim");
}

void ElementCupHolder::OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    std::vector<plat::Renderer*> sprites;
    for (const auto& s : _sprites) sprites.push_back(s.get());
    SetRendererSortingOrder(sprites, sortingOrder, multiplication);
}

// Each hit sounds and bursts, but only the one that leaves no level reports to the mission and
// removes the view. A message without an item is handled as a break.
void ElementCupHolder::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                               std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    PlayAudio("sfx_cup_break");
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Cup_Holder), {}, true, 0.0f, true);
    // A cup of more levels stays on its tray, drawn at the level it is left with; the target
    // counts it when it breaks, as the engine does.
    if (msg.matchItem != nullptr && msg.matchItem->ItemLevel() > 0) {
        LoadBreathState();
        return;
    }
    if (isMission) SendMissionNoFly(missionType);
    Despawn(true);
}

// ---- Tray ----

void ElementCupHolderBg::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _animator = remap(_animator);
    MountPoint = remap(MountPoint);
}

void ElementCupHolderBg::LoadBreathState() {
    PlayState(_animator.get(), "ElementCupHolderBg_Ani_anim");
}

// Plays one burst for each position on the tray's own layer, then clears and despawns the tray.
// The positions come from the caller because the tray keeps no list of its cups.
void ElementCupHolderBg::Destroy(const std::vector<plat::Vec3>& cupPosList) {
    PlayAudio("sfx_cupholder_break");
    for (const plat::Vec3& at : cupPosList)
        PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Cup_Holder_Bg), at, kLayer, {}, true,
                     0.0f, true);
    BattlePieceBase::Clear();
    Despawn(true);
}

}  // namespace m3

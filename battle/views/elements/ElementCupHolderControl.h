#pragma once

#include "battle/BattleManager.h"
#include "battle/views/elements/ElementKindControl.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <map>
#include <vector>

namespace m3 {

class ElementCupHolder;
class ElementCupHolderBg;

// CupHolderData: a group's tray, its cups still on the board and where its cups stood.
struct CupHolderData {
    plat::Ref<ElementCupHolderBg> Parent;
    std::vector<plat::Ref<ElementCupHolder>> CupHolderList;
    std::vector<plat::Vec3> CupPosList;
};

// ElementCupHolderControl: builds each group's tray and floor before the board's views are drawn,
// files every cup under its group and breaks the tray when the engine reports the group broken.
class ElementCupHolderControl : public ElementKindControl {
public:
    static constexpr std::int32_t kFloorLayer = -485;  // CupHolder_Down

    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_CupHolder; }
    void CreateCupHolderBg();
    bool HandleExist(std::int32_t column, std::int32_t row, std::int32_t groupId) const;
    const std::map<std::int32_t, CupHolderData>& CupParents() const { return _cupParents; }
    const std::map<std::int32_t, BattleManager::BlockArray>& GroupTiles() const {
        return _dicTiledBlockArray;
    }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementCupHolder);
    }
    void OnReadyToDrawElement() override;
    BattlePieceBase* DoCreate(ItemBase* item) override;
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
    void Clear(const MsgItemMatch& msg) override;
    void OnClick(ItemBase* item) override;
    void DoGameRestart() override;

private:
    void dropGroupTiles(std::int32_t groupId);
    std::map<std::int32_t, CupHolderData> _cupParents;
    std::map<std::int32_t, BattleManager::BlockArray> _dicTiledBlockArray;
};

}  // namespace m3

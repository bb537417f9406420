/*
 * Lists the recipes for making the controls of a battle, in a fixed order, and makes none of them
 * itself. Two helper templates turn a class into a row: one hands out an instance that its class
 * keeps, the other allocates a new object and passes on its ownership. Both answer with the same
 * BattleControlMade, so whoever walks the table can treat the rows alike and needs only the owned
 * member to learn who destroys a control. Controls come into being when a row's make is called, so
 * the order of those calls is the order of construction.
 */
#include "battle/BattleControlTable.h"

#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattlePropUseControl.h"
#include "battle/MsgAllCompleteControl.h"
#include "battle/MsgChameleonEffectControl.h"
#include "battle/MsgChessBoardWillChangeControl.h"
#include "battle/MsgChessboardFocusChangeControl.h"
#include "battle/MsgGameOverControl.h"
#include "battle/MsgGameStateChangeControl.h"
#include "battle/MsgItemMoveControl.h"
#include "battle/MsgMatchPosHighLightControl.h"
#include "battle/MsgMissionUpdateControl.h"
#include "battle/MsgMoveLineTipsInfoControl.h"
#include "battle/MsgPiecesDropControl.h"
#include "battle/MsgPiecesSwapBeObstructControl.h"
#include "battle/MsgScoreUpdateControl.h"
#include "battle/MsgShuffleControl.h"
#include "battle/MsgStepConsumeControl.h"
#include "battle/MsgStepToEffectControl.h"
#include "battle/MsgSwapPiecesControl.h"
#include "battle/MsgSwapTipsInfoControl.h"
#include "battle/views/MsgSkillHandleControl.h"
#include "battle/views/PiecesMatchControl.h"
#include "battle/views/elements/ElementBearBottomIceControl.h"
#include "battle/views/elements/ElementBearInHoneyControl.h"
#include "battle/views/elements/ElementBlackCandyControl.h"
#include "battle/views/elements/ElementBowlingControl.h"
#include "battle/views/elements/ElementButterControl.h"
#include "battle/views/elements/ElementCatControl.h"
#include "battle/views/elements/ElementCatNestControl.h"
#include "battle/views/elements/ElementCeramicTileControl.h"
#include "battle/views/elements/ElementChocolateControl.h"
#include "battle/views/elements/ElementChocolateMachineControl.h"
#include "battle/views/elements/ElementCollectionCreatorControl.h"
#include "battle/views/elements/ElementCollectionHoleControl.h"
#include "battle/views/elements/ElementColorStoneControl.h"
#include "battle/views/elements/ElementCupHolderControl.h"
#include "battle/views/elements/ElementCurtainControl.h"
#include "battle/views/elements/ElementDogFoodControl.h"
#include "battle/views/elements/ElementDrillControl.h"
#include "battle/views/elements/ElementEggControl.h"
#include "battle/views/elements/ElementFenceControl.h"
#include "battle/views/elements/ElementFruitDishControl.h"
#include "battle/views/elements/ElementGiftControl.h"
#include "battle/views/elements/ElementHardStoneControl.h"
#include "battle/views/elements/ElementHoneyControl.h"
#include "battle/views/elements/ElementIceBoxControl.h"
#include "battle/views/elements/ElementIceBrickControl.h"
#include "battle/views/elements/ElementIceCakeControl.h"
#include "battle/views/elements/ElementIceCrusherControl.h"
#include "battle/views/elements/ElementJamControl.h"
#include "battle/views/elements/ElementJellyCakeControl.h"
#include "battle/views/elements/ElementLampControl.h"
#include "battle/views/elements/ElementLevelSpriteControl.h"
#include "battle/views/elements/ElementMailBoxControl.h"
#include "battle/views/elements/ElementMarshmallow_LumpControl.h"
#include "battle/views/elements/ElementMarshmallow_NetControl.h"
#include "battle/views/elements/ElementMushroomControl.h"
#include "battle/views/elements/ElementPoppingCandyControl.h"
#include "battle/views/elements/ElementPotionControl.h"
#include "battle/views/elements/ElementSafeBoxControl.h"
#include "battle/views/elements/ElementSnowControl.h"
#include "battle/views/elements/ElementTransmitControl.h"
#include "battle/views/elements/ElementVineControl.h"
#include "battle/views/elements/ElementWhiteChocControl.h"

namespace m3 {
namespace {

// A row for a class that keeps its own instance. The owned member stays null, which tells the
// caller not to delete the control: its lifetime is the business of its class. Use this helper
// only for classes with a CreateInstance that returns a reference to a lasting object, since just
// the address is kept.
template <class T>
BattleControlFactory single(const char* name) {
    // CreateInstance runs inside the lambda, thus at each make call and not while the table is
    // being built. The address of a reference is taken, so the control handed out here is not
    // null.
    return {name, [] { return BattleControlMade{&T::CreateInstance(), nullptr}; }};
}

// A row for a class without a shared instance. Each make call allocates a fresh,
// default-constructed object, so walking the table twice gives two separate sets of these
// controls, and the caller must hold on to owned for as long as it uses the control pointer.
template <class T>
BattleControlFactory made(const char* name) {
    // The class is fixed by the template argument, so the lambda has nothing to capture and the
    // row stays cheap to copy.
    return {name, [] {
                auto control = std::make_unique<T>();
                // Taken while the unique_ptr still holds the object; after the move below, get()
                // would give null. This is also where the pointer becomes an IBattleControl
                // pointer, so the class must derive from that interface.
                IBattleControl* raw = control.get();
                // The move turns the pointer's type into unique_ptr<IBattleControl>. Both members
                // now refer to the same object: control is for calling it, owned for destroying
                // it, and control dangles once owned is reset.
                return BattleControlMade{raw, std::move(control)};
            }};
}

}  // namespace

// The place of a row matters. A control built on BattleControlBase joins the message bus in its
// constructor, so moving its row changes when it registers relative to the others. A new control
// class needs its include above and a row at a chosen place, not simply at the end, which belongs
// to the swap hint.
const std::vector<BattleControlFactory>& BattleControlTable() {
    // Built once, at the first call, and kept until the program ends. The names are stored as bare
    // pointers, so they must be string literals or last as long. The vector copies its rows out of
    // the initializer list, so a row has to stay copyable; the move-only BattleControlMade is no
    // obstacle, being only what make returns. The level sprite rows share one class template and
    // differ by item type, hence the suffix in names such as ElementLevelSpriteControl_WoodBox,
    // which keeps them apart in the log.
    static const std::vector<BattleControlFactory> table = {
        single<BattleManager>("BattleManager"),
        single<BattlePoolManager>("BattlePoolManager"),
        single<BattlePropUseControl>("BattlePropUseControl"),
        single<PiecesMatchControl>("PiecesMatchControl"),
        made<ElementBearBottomIceControl>("ElementBearBottomIceControl"),
        made<ElementBearInHoneyControl>("ElementBearInHoneyControl"),
        made<ElementBlackCandyControl>("ElementBlackCandyControl"),
        made<ElementBowlingControl>("ElementBowlingControl"),
        made<ElementButterControl>("ElementButterControl"),
        made<ElementCatControl>("ElementCatControl"),
        made<ElementCatNestControl>("ElementCatNestControl"),
        made<ElementCeramicTileControl>("ElementCeramicTileControl"),
        made<ElementChocolateMachineControl>("ElementChocolateMachineControl"),
        made<ElementChocolateControl>("ElementChocolateControl"),
        made<ElementCollectionCreatorControl>("ElementCollectionCreatorControl"),
        made<ElementCollectionHoleControl>("ElementCollectionHoleControl"),
        made<ElementColorStoneControl>("ElementColorStoneControl"),
        made<ElementCupHolderControl>("ElementCupHolderControl"),
        made<ElementCurtainControl>("ElementCurtainControl"),
        made<ElementDogFoodControl>("ElementDogFoodControl"),
        made<ElementDrillControl>("ElementDrillControl"),
        made<ElementEggControl>("ElementEggControl"),
        made<ElementFenceControl>("ElementFenceControl"),
        made<ElementFruitDishControl>("ElementFruitDishControl"),
        made<ElementGiftControl>("ElementGiftControl"),
        made<ElementHardStoneControl>("ElementHardStoneControl"),
        made<ElementHoneyControl>("ElementHoneyControl"),
        made<ElementIceBoxControl>("ElementIceBoxControl"),
        made<ElementIceBrickControl>("ElementIceBrickControl"),
        made<ElementIceCakeControl>("ElementIceCakeControl"),
        made<ElementIceCrusherControl>("ElementIceCrusherControl"),
        made<ElementJamControl>("ElementJamControl"),
        made<ElementJellyCakeControl>("ElementJellyCakeControl"),
        made<ElementLampControl>("ElementLampControl"),
        made<ElementMailBoxControl>("ElementMailBoxControl"),
        made<ElementMarshmallow_LumpControl>("ElementMarshmallow_LumpControl"),
        made<ElementMarshmallow_NetControl>("ElementMarshmallow_NetControl"),
        made<ElementMushroomControl>("ElementMushroomControl"),
        made<ElementPoppingCandyControl>("ElementPoppingCandyControl"),
        made<ElementPotionControl>("ElementPotionControl"),
        made<ElementSafeBoxControl>("ElementSafeBoxControl"),
        made<ElementSnowControl>("ElementSnowControl"),
        made<ElementTransmitControl>("ElementTransmitControl"),
        made<ElementVineControl>("ElementVineControl"),
        made<ElementWhiteChocControl>("ElementWhiteChocControl"),
        made<ElementLevelSpriteControlOf<ItemTypeEnum::ItemType_WoodBox>>(
            "ElementLevelSpriteControl_WoodBox"),
        made<ElementLevelSpriteControlOf<ItemTypeEnum::ItemType_DoubleBox>>(
            "ElementLevelSpriteControl_DoubleBox"),
        made<ElementLevelSpriteControlOf<ItemTypeEnum::ItemType_MagicStone>>(
            "ElementLevelSpriteControl_MagicStone"),
        made<ElementLevelSpriteControlOf<ItemTypeEnum::ItemType_MagicBox>>(
            "ElementLevelSpriteControl_MagicBox"),
        made<ElementLevelSpriteControlOf<ItemTypeEnum::ItemType_RocketShell>>(
            "ElementLevelSpriteControl_RocketShell"),
        made<ElementLevelSpriteControlOf<ItemTypeEnum::ItemType_JellyBomb>>(
            "ElementLevelSpriteControl_JellyBomb"),
        made<ElementLevelSpriteControlOf<ItemTypeEnum::ItemType_Fly>>("ElementLevelSpriteControl_Fly"),
        made<ElementLevelSpriteControlOf<ItemTypeEnum::ItemType_TransBoard>>(
            "ElementLevelSpriteControl_TransBoard"),
        made<ElementLevelSpriteControlOf<ItemTypeEnum::ItemType_RoadFinal>>(
            "ElementLevelSpriteControl_RoadFinal"),
        made<MsgAllCompleteControl>("MsgAllCompleteControl"),
        made<MsgChameleonEffectControl>("MsgChameleonEffectControl"),
        made<MsgChessboardFocusChangeControl>("MsgChessboardFocusChangeControl"),
        made<MsgChessBoardWillChangeControl>("MsgChessBoardWillChangeControl"),
        made<MsgGameOverControl>("MsgGameOverControl"),
        made<MsgGameStateChangeControl>("MsgGameStateChangeControl"),
        made<MsgItemMoveControl>("MsgItemMoveControl"),
        made<MsgMatchPosHighLightControl>("MsgMatchPosHighLightControl"),
        made<MsgMissionUpdateControl>("MsgMissionUpdateControl"),
        made<MsgMoveLineTipsInfoControl>("MsgMoveLineTipsInfoControl"),
        made<MsgPiecesDropControl>("MsgPiecesDropControl"),
        made<MsgPiecesSwapBeObstructControl>("MsgPiecesSwapBeObstructControl"),
        made<MsgScoreUpdateControl>("MsgScoreUpdateControl"),
        made<MsgShuffleControl>("MsgShuffleControl"),
        made<MsgStepConsumeControl>("MsgStepConsumeControl"),
        made<MsgStepToEffectControl>("MsgStepToEffectControl"),
        made<MsgSwapPiecesControl>("MsgSwapPiecesControl"),
        made<MsgSkillHandleControl>("MsgSkillHandleControl"),
        single<MsgSwapTipsInfoControl>("MsgSwapTipsInfoControl"),
    };
    // Each call returns the same table by const reference, so callers can walk it and call make
    // without copying the rows.
    return table;
}

}  // namespace m3

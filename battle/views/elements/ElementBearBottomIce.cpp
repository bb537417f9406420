#include "battle/views/elements/ElementBearBottomIce.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/views/elements/ElementBearBottomIceControl.h"

#include "ui/effects/ParticleEntity.h"

#include "core/log/LogUtil.h"

#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/items/ItemBearBottomIce.h"

namespace m3 {
namespace {

plat::Vec2 tileSize() {
    const EngineContext* context = EngineContext::tryCurrent();
    return context != nullptr ? plat::Vec2{context->config().Cof_TileWidth, context->config().Cof_TileHeight}
                              : plat::Vec2{0.71f, 0.71f};
}

}  // namespace

void ElementBearBottomIceControl::Clear(const MsgItemMatch& msg) {
    const auto* bear = dynamic_cast<const ItemBearBottomIce*>(msg.matchItem);
    auto* view = dynamic_cast<ElementBearBottomIce*>(ViewOf(msg.matchItem, "Msg_ItemMatch"));
    if (bear == nullptr || view == nullptr) return;
    view->ReportElement("clear", "level=" + std::to_string(bear->ItemLevel()));
    view->ReadyToFly(*bear, IsMission(), MissionType());
}

void ElementBearBottomIce::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _animator = remap(_animator);
    _bearSprites = remap(_bearSprites);
    _lightSprites = remap(_lightSprites);
}

void ElementBearBottomIce::HandleOnInitData(const ItemBase* item) {
    const auto* bear = dynamic_cast<const ItemBearBottomIce*>(item);
    if (bear == nullptr) return;
    const plat::Vec2 tile = tileSize();
    const plat::Vec3 cell = BattleHelper::GetPos(bear->Column, bear->Row, 0.0f);
    SetLocalPosition(cell.x - tile.x / 2 + tile.x * static_cast<float>(bear->holdColumn) / 2,
                     cell.y + tile.y / 2 - tile.y * static_cast<float>(bear->holdRow) / 2, 0.0f);
    const float scale = static_cast<float>(bear->ItemLevel()) / 3.0f;
    SetLocalScale(scale, scale, 1.0f);
    PlayState(_animator.get(), bear->Rotate ? "penguin_x_breath" : "penguin_y_breath");
    // The placement above is final, so the shadow can follow it now.
    FormatShadePosition();
}

void ElementBearBottomIce::OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    SetRendererSortingOrder(_bearSprites.get(), sortingOrder, multiplication);
    SetRendererSortingOrder(_lightSprites.get(), sortingOrder, multiplication);
}

void ElementBearBottomIce::ReadyToFly(const ItemBearBottomIce& bear, bool isMission,
                                      MissionTypeEnum missionType) {
    PlayAudio("sfx_bearbottomFloat");
    BattleManager* battle = ViewContext().battle;
    const std::int32_t screen = battle != nullptr ? battle->CurrentBattleUIData.SortingOrder : 0;
    SetSortingOrder(screen + 10, false);
    SetShadeSortingOrder(screen + 10, false);
    if (ParticleEntity* light = PlayParticle(toBattleObjectType(EBattleParticleType::Effect_BearBottomIce),
                                             screen + 11, {}, true, 0.0f, false)) {
        light->node().setParent(&node(), false);
        ResetTransformInfo(light->node(), {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, false);
    }
    PlayState(_animator.get(), bear.Rotate ? "penguin_x_start" : "penguin_y_start",
              Bound<ElementBearBottomIce>(this, [isMission, missionType](ElementBearBottomIce& view) {
                  view.StartFly(isMission, missionType);
              }));
}

void ElementBearBottomIce::StartFly(bool isMission, MissionTypeEnum missionType) {
    BattleManager* battle = ViewContext().battle;
    plat::Node* target =
        battle != nullptr ? battle->CurrentBattleUIData.GetMissionObj(MissionTypeEnum::Mission_BearBottomIce)
                          : nullptr;
    if (target == nullptr) {
        // Left on the board it would hang over the in-level screen: it goes.
        LogUtil::LogError("冰下小熊收集飞行动画失败!没有找到对应的目标物体！");
        Despawn(true);
        return;
    }
    PlayAudio("sfx_bearbottomFly");
    PlayState(_animator.get(), "penguin_collect");
    plat::Tweens::of(platform())
        .move(node(), target->transform().position(), kFlySeconds)
        .onComplete(Bound<ElementBearBottomIce>(this, [isMission, missionType](ElementBearBottomIce& view) {
            if (isMission) SendMissionUpdate(missionType, 1);
            view.Despawn(true);
        }));
}

void ElementBearBottomIce::HandleOnResetData() {
    if (plat::Animator* animator = _animator.get()) animator->setEnabled(false);
    for (plat::SpriteRenderer* sprite : {_bearSprites.get(), _lightSprites.get()}) {
        if (sprite != nullptr)
            ResetTransformInfo(sprite->node(), {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, false);
    }
}

}  // namespace m3

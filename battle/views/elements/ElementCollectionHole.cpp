/*
 * Places and turns a hole on the edge of its tile, using the direction in which pieces move there,
 * and gives both of its renderers the same sorting order.
 */
#include "battle/views/elements/ElementCollectionHole.h"

#include "battle/BattleHelper.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineContext.h"
#include "engine/director/GameDirector.h"

namespace m3 {

void ElementCollectionHole::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _spineRenderer_1 = remap(_spineRenderer_1);
    _spineRenderer_2 = remap(_spineRenderer_2);
}

void ElementCollectionHole::HandleOnInitData(const ItemBase* item) {
    if (item == nullptr) return;
    const plat::Vec3 at = BattleHelper::GetPos(item->Column, item->Row, 0.0f);
    const EngineContext* context = EngineContext::tryCurrent();
    const float h = context != nullptr ? context->config().Cof_TileHeight : 0.71f;
    // The direction is asked for only once a level is loaded; until then a default one is used.
    const GameDirector& director = ViewContext().director();
    const CoordinateInt direction =
        director.isLevelLoaded() ? director.getMoveDiretionAtTile(item->Column, item->Row) : CoordinateInt{};
    // The picture needs no turn for a downward drop. With a tile height of 0.71, a drop to the
    // right turns it 90 degrees and moves it 0.355 to the right. A direction that matches none of
    // the four leaves it unturned at the cell's position.
    float angle = 0.0f;
    plat::Vec3 offset{0.0f, 0.0f, 0.0f};
    if (BattleHelper::IsTop(direction)) {
        angle = 180.0f;
        offset = {0.0f, h / 2, 0.0f};
    } else if (BattleHelper::IsDown(direction)) {
        offset = {0.0f, -h / 2, 0.0f};
    } else if (BattleHelper::IsLeft(direction)) {
        angle = -90.0f;
        offset = {-h / 2, 0.0f, 0.0f};
    } else if (BattleHelper::IsRight(direction)) {
        angle = 90.0f;
        offset = {h / 2, 0.0f, 0.0f};
    }
    SetLocalPosition(at.x + offset.x, at.y + offset.y, 0.0f);
    SetLocalEulerAngles(0.0f, 0.0f, angle);
}

void ElementCollectionHole::OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    SetRendererSortingOrder(_spineRenderer_1.get(), sortingOrder, multiplication);
    SetRendererSortingOrder(_spineRenderer_2.get(), sortingOrder, multiplication);
}

}  // namespace m3

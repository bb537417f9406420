#include "engine/refill/DropControlBase.h"

#include "engine/board/MatchDataPool.h"
#include "engine/elements/ItemPiecesCreate.h"
#include "engine/refill/DropControlHost.h"

namespace m3 {

DropControlBase::DropControlBase(MatchDataPool& level, DropControlHost* host) : _level(level), host_(host) {}

DropControlBase::~DropControlBase() = default;

void DropControlBase::initData() {}

void DropControlBase::piecesStartingMove(Pieces& /*pieces*/, CoordinateInt /*moveDirection*/) {}

void DropControlBase::piecesIntoDropping(Pieces& /*pieces*/, DropType /*dropType*/, bool /*transDrop*/,
                                         bool /*checkFollowBefore*/) {}

void DropControlBase::updateRemainDropNum() {}

std::int32_t DropControlBase::calculateRemainDropNum(DropElementTypeEnum /*dropType*/, MyElement /*elementType*/) const {
    return 0;
}

std::int32_t DropControlBase::getRemainDropNum(DropElementTypeEnum dropType) const {
    const std::int32_t* value = remainDropCreateElementNum.tryGet(dropType);
    return value != nullptr ? *value : 0;
}

void DropControlBase::decreaseRemainDropNum(DropElementTypeEnum /*dropType*/) {}

bool DropControlBase::checkCreateElement(ItemPiecesCreate& /*itemDrop*/, DropElementTypeEnum /*dropType*/,
                                         std::int32_t& /*createLevel*/) {
    return false;
}

bool DropControlBase::getCreateElementLevel(std::int32_t /*posEncode*/, DropElementTypeEnum /*dropType*/,
                                            std::int32_t& /*createLevel*/) {
    return false;
}

bool DropControlBase::isDropElementHadToMax(const ItemPiecesCreate& /*itemDrop*/,
                                            DropElementTypeEnum /*dropType*/) const {
    return false;
}

std::int32_t DropControlBase::getCreateElementInterval(ItemPiecesCreate& /*itemDrop*/,
                                                       DropElementTypeEnum /*dropType*/) {
    return 0;
}

void DropControlBase::piecesCreateNew(std::vector<ItemPiecesCreate*>& piecesCreateList) { piecesCreateList.clear(); }

void DropControlBase::createPiecesAtSpawner(ItemPiecesCreate& /*spawner*/) {}

}  // namespace m3

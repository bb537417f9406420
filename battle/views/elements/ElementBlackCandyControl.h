#pragma once

#include "battle/views/elements/ElementKindControl.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <vector>

namespace m3 {

class PieceSprite;

// BlackCandyLinkData: one link sprite between two orthogonally adjacent black candies; (a, b) and
// (b, a) are the same link. The sprite is held with the pool use it was taken for, so it is given
// back only while it is still that use.
struct BlackCandyLinkData {
    std::uint64_t BlackCandy1 = 0;  // 0: no link
    std::uint64_t BlackCandy2 = 0;
    plat::Ref<PieceSprite> LinkSprite;
    std::uint64_t SpawnOrder = 0;
    bool Joins(std::uint64_t a, std::uint64_t b) const {
        return (BlackCandy1 == a && BlackCandy2 == b) || (BlackCandy1 == b && BlackCandy2 == a);
    }
};

// ElementBlackCandyControl: draws a link between every two neighbouring black candies, shows
// each hit on the candy, and breaks the candies and their links on the black-candy match message.
class ElementBlackCandyControl : public ElementKindControl {
public:
    static constexpr std::int32_t kLinkLayer = -481;  // BlackCandy_Link

    ElementBlackCandyControl() { _linkSprites.reserve(20); }
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_BlackCandy; }
    const std::vector<BlackCandyLinkData>& LinkSprites() const { return _linkSprites; }

    void CreateLink(const ItemBase* item);
    void DeleteLink(const ItemBase* item);

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementBlackCandy);
    }
    BattlePieceBase* DoCreate(ItemBase* item) override;
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
    void Clear(const MsgItemMatch& msg) override;
    void DoGameRestart() override;

private:
    std::vector<BlackCandyLinkData> _linkSprites;
};

}  // namespace m3

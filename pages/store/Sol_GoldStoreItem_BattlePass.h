#pragma once

// Sol_GoldStoreItem_BattlePass: the gold store's row of the battle pass: its price and the
// player's avatar and name. Its buy button opens the pass's own page through the store.

#include "pages/store/GoldStoreItemBase.h"

#include "platform/base/Ref.h"

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_GoldStoreItem_BattlePass : public SolWidgetOf<Sol_GoldStoreItem_BattlePass, GoldStoreItemBase> {
public:
    void OnInitData(const ShopItemData& data) override;

    bool isInitEffect = false;

    plat::Ref<plat::Node> Tran_Content;
    plat::Ref<plat::Node> Tran_AwardEffect_1;
    plat::Ref<plat::Image> Img_Award;
    plat::Ref<plat::Node> Tran_AwardEffect_2;
    plat::Ref<plat::Button> Btn_Buy;
    plat::Ref<plat::Text> Txt_Price;
    plat::Ref<plat::Node> Tran_Head;
    plat::Ref<plat::Node> Tran_HeadFxPar;
    plat::Ref<plat::Image> Img_Head;
    plat::Ref<plat::Image> Img_HeadFrame;
    plat::Ref<plat::Text> Txt_Name;
    plat::Ref<plat::Node> Tran_Heart;
    plat::Ref<plat::Node> Tran_HeartPar;
    plat::Ref<plat::Node> Tran_Box;
    plat::Ref<plat::Node> Tran_BoxFxPar;

protected:
    void DeclareViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;
};

}  // namespace m3

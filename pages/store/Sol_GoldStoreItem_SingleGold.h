#pragma once

// Sol_GoldStoreItem_SingleGold: the gold store's row of a gold offer: the pile, the amount of the
// offer's first award and the price. An offer without awards shows no amount.

#include "pages/store/GoldStoreItemBase.h"

#include "data/UserData.h"

#include "platform/base/Ref.h"

#include <optional>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_GoldStoreItem_SingleGold : public SolWidgetOf<Sol_GoldStoreItem_SingleGold, GoldStoreItemBase> {
public:
    void OnInitData(const ShopItemData& data) override;

    std::optional<Award> award;

    plat::Ref<plat::Node> Tran_Content;
    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Text> Txt_Num;
    plat::Ref<plat::Button> Btn_Buy;
    plat::Ref<plat::Text> Txt_Price;

protected:
    void DeclareViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;

private:
    std::vector<Award> awards_;  // kept between fills for its capacity
};

}  // namespace m3

#pragma once

// Sol_GoldStoreItem: the gold store's row of a gift pack or a special offer: its title, gold
// pile and amount, its other awards in up to three groups (ordinary, timed, unlimited lives), its
// tag badge and its price. Groups are kept and reused; a refill only hides and refills them.

#include "pages/store/GoldStoreItemBase.h"
#include "pages/store/Sol_GoldStoreItemAward.h"

#include "platform/base/Ref.h"

#include <memory>
#include <vector>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_GoldStoreItem : public SolWidgetOf<Sol_GoldStoreItem, GoldStoreItemBase> {
public:
    void OnInitData(const ShopItemData& data) override;
    void LoadAwardInfo();
    void LoadTag();

    std::vector<plat::Ref<Sol_GoldStoreItemAward>> sols;
    std::shared_ptr<const ShopInfo> info;

    plat::Ref<plat::Node> Tran_Content;
    plat::Ref<plat::Image> Img_Frame;
    plat::Ref<plat::Node> Tran_Title_Normal;
    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Button> Btn_Buy;
    plat::Ref<plat::Text> Txt_Price;
    plat::Ref<plat::Image> Img_GoldIcon;
    plat::Ref<plat::Text> Txt_Num;
    plat::Ref<plat::Node> Tran_PropAward;
    plat::Ref<plat::Node> Tran_Valueable;
    plat::Ref<plat::Text> Txt_Valueable;
    plat::Ref<plat::Node> Tran_Popular;
    plat::Ref<plat::Text> Txt_Popular;
    plat::Ref<plat::Node> Tran_ValueOff;
    plat::Ref<plat::Text> Txt_ValueOff;

protected:
    void DeclareViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;

private:
    // Kept between fills for their capacity.
    std::vector<Award> awards_, normal_, timed_, energy_;
};

}  // namespace m3

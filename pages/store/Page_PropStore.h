#pragma once

// Page_PropStore: the booster store, a pop-up selling one booster for gold in the packs of the
// prop-store table, cheapest first. Too little gold opens the gold store's full page and keeps this
// one open. A purchase spends the gold, gives the boosters, records the trade, closes the page and
// only then posts "BUY_PROP_COMPLETE" with the bought row. One purchase per opening: taps while
// the page closes buy nothing.
//
// Main thread only.

#include "pages/store/Sol_Item_PropStore.h"

#include "data/ConfigTables.h"
#include "data/ELevelType.h"
#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_CommonGold;

class Page_PropStore : public MyUIBase {
public:
    static constexpr const char* BUY_PROP_COMPLETE = "BUY_PROP_COMPLETE";
    static constexpr std::int32_t RECORD_GOLD_SPENT = 79;
    static constexpr std::int32_t RECORD_PROP_BOUGHT = 23;
    static constexpr std::int32_t RECORD_SHOP_TYPE = 86;
    static constexpr std::int32_t RECORD_CURRENCY_GOLD = 87;
    static constexpr std::int32_t GOLD_STORE_PAGE = 2;

    Page_PropStore();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void OnRelease() override {}
    // args[0] the booster's item id, args[1] the level type (Normal when absent or not one).
    void InitData(const ui::WindowArgs& args) override;
    void OnBuyPropBtnClick(const ConfigPropStore& config);

    // The table's packs of a booster, by price, equal prices in table order.
    static std::vector<const ConfigPropStore*> PacksOf(const std::string& propId);

    const std::string& PropId() const { return _propId; }
    const std::vector<plat::Ref<Sol_Item_PropStore>>& Rows() const { return _rows; }

    plat::Ref<plat::Image> Img_Frame1;
    plat::Ref<plat::Image> Img_Frame2;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Node> Tran_Light;
    plat::Ref<plat::Node> Tran_Up;
    plat::Ref<plat::Image> Img_PropIcon;
    plat::Ref<plat::Text> Txt_PropDes;
    plat::Ref<plat::Node> Tran_PropList;
    plat::Ref<plat::Node> Tran_Gold;

private:
    void LoadGoldInfo();
    void LoadFrameWithLevelType();
    void LoadPropDes();
    void LoadPropList();

    std::string _propId;
    ELevelType _levelType = ELevelType::Normal;
    plat::Ref<Sol_CommonGold> _gold;
    std::vector<plat::Ref<Sol_Item_PropStore>> _rows;
    bool _clicksBound = false;
    bool _bought = false;
};

}  // namespace m3

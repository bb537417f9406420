#pragma once

// Sol_Item_PropStore: one pack row of the booster store: the booster's icon, the pack size and
// its gold price. Its buy button reports the row to the page; the row buys nothing itself.

#include "pages/rewards/SolWidget.h"

#include "data/ConfigTables.h"
#include "data/ELevelType.h"

#include "platform/base/Ref.h"

#include <functional>

namespace m3::plat {
class Button;
class Image;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Item_PropStore : public SolWidgetOf<Sol_Item_PropStore> {
public:
    void InitData(const ConfigPropStore& config, ELevelType levelType);
    void LoadFrameWithLevelType(ELevelType levelType);

    const ConfigPropStore* Config = nullptr;
    std::function<void(const ConfigPropStore&)> HandleBuyClick;

    plat::Ref<plat::Image> Img_bg;
    plat::Ref<plat::Image> Img_Prop;
    plat::Ref<plat::Text> Txt_PropCount;
    plat::Ref<plat::Button> Btn_Buy;
    plat::Ref<plat::Text> Txt_Price;

protected:
    void DeclareViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;
};

}  // namespace m3

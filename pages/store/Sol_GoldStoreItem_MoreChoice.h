#pragma once

// Sol_GoldStoreItem_MoreChoice: the row closing the gold store's first page; its button asks the
// holder for the full list.

#include "pages/store/GoldStoreItemBase.h"

#include "platform/base/Delegate.h"
#include "platform/base/Ref.h"
#include "platform/ui/Button.h"

#include <functional>

namespace m3 {

class Sol_GoldStoreItem_MoreChoice : public SolWidgetOf<Sol_GoldStoreItem_MoreChoice, GoldStoreItemBase> {
public:
    std::function<void()> HandleOnBtnClick;

    plat::Ref<plat::Node> Tran_Content;
    plat::Ref<plat::Button> Btn_More;

protected:
    void DeclareViews(SolViewTable& v) override {
        v.DeclareView("Tran_Content", "Tran_Content", Tran_Content);
        v.DeclareView("Btn_More", "Tran_Content/Btn_More", Btn_More);
    }
    void OnLoadedUIObj() override {
        if (plat::Button* more = Btn_More.get())
            more->onClick().add(plat::Delegate<>::bindUnowned(this, "more", [this] {
                if (HandleOnBtnClick) HandleOnBtnClick();
            }));
    }
};

}  // namespace m3

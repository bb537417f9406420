#pragma once

// Sol_Award_GoldStore: an award icon in a gold store pack row: the award base with its item,
// timed-item and lives views (no time texts), the head view and the effect holder.

#include "pages/rewards/AwardWidget.h"

#include "platform/base/Ref.h"

namespace m3 {

class Sol_Award_GoldStore : public StandardAwardWidget<Sol_Award_GoldStore> {
public:
    static constexpr const char* kPrefix = "";
    static constexpr bool kInfiniteTimeText = false;
    static constexpr bool kEnergyTimeText = false;

    void InitData(const m3::Award& award) {
        LoadData(ItemAwardObj::ItemOf(award), ui::AwardObjBase::NO_EFFECT, ui::AwardObjBase::DEFAULT_EFFECT);
    }
    plat::Node* Transform_Effect() const override { return Tran_Effect.get(); }

    plat::Ref<plat::Image> Img_Infinite;
    plat::Ref<plat::Node> Tran_Effect;

protected:
    void DeclareOwnViews(SolViewTable& v) override {
        v.DeclareView("Img_Infinite", "Tran_Infinite/Img_Infinite", Img_Infinite);
        v.DeclareView("Tran_Effect", "Tran_Effect", Tran_Effect);
    }
};

}  // namespace m3

#pragma once

// The award widgets' common ground: ItemAwardObj answers the award base's item lookup from the
// item table, and StandardAwardWidget binds the four standard views (normal, unlimited lives,
// timed unlimited item, head) under a widget's prefix node and answers the base's getters for
// them. A widget of this kind writes its prefix, its own parts and its load operations.
//
// Main thread only.

#include "pages/rewards/SolWidget.h"

#include "data/ConfigTables.h"
#include "data/UserData.h"
#include "ui/overlays/AwardObjBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string>

namespace m3 {

class ItemAwardObj : public ui::AwardObjBase {
public:
    static void InfoOf(const ConfigItem& row, ui::AwardItemInfo& into);
    static ui::AwardItem ItemOf(const m3::Award& award) { return {award.Id, award.Count}; }

protected:
    ItemAwardObj() = default;
    ItemAwardObj(const ItemAwardObj&) = default;

    bool FindItem(const std::string& id, ui::AwardItemInfo& into) const override;
};

// Derived names its prefix node (kPrefix, "" for the root or "Tran_Ani/Btn_Click/") and whether
// its two timed views have a time text (kInfiniteTimeText, kEnergyTimeText).
template <class Derived>
class StandardAwardWidget : public SolWidgetOf<Derived, ItemAwardObj> {
public:
    static constexpr bool kInfiniteTimeText = true;
    static constexpr bool kEnergyTimeText = true;

    plat::Ref<plat::Node> Tran_NormalAward;
    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Text> Txt_Count;
    plat::Ref<plat::Node> Tran_InifiniteEnergy;
    plat::Ref<plat::Image> Img_Icon_InifiniteEnergy;
    plat::Ref<plat::Text> Txt_Count_InifiniteEnergy;
    plat::Ref<plat::Node> Tran_Infinite;
    plat::Ref<plat::Image> Img_Icon_Infinite;
    plat::Ref<plat::Text> Txt_Infinite;
    plat::Ref<plat::Node> Tran_Head;
    plat::Ref<plat::Image> Img_Head;
    plat::Ref<plat::Image> Img_HeadFrame;
    plat::Ref<plat::Text> Txt_HeadCount;

    plat::Node* Transform_NormalAward() const override { return Tran_NormalAward.get(); }
    plat::Image* Image_Icon() const override { return Img_Icon.get(); }
    plat::Text* Text_Count() const override { return Txt_Count.get(); }
    plat::Node* Transform_InfiniteEnergy() const override { return Tran_InifiniteEnergy.get(); }
    plat::Image* Image_InifiniteEnergy() const override { return Img_Icon_InifiniteEnergy.get(); }
    plat::Text* Text_Count_InifiniteEnergy() const override { return Txt_Count_InifiniteEnergy.get(); }
    plat::Node* Transform_Infinit() const override { return Tran_Infinite.get(); }
    plat::Image* Image_Icon_Infinite() const override { return Img_Icon_Infinite.get(); }
    plat::Text* Text_Infinit() const override { return Txt_Infinite.get(); }
    plat::Node* Transform_Head() const override { return Tran_Head.get(); }
    plat::Image* Image_Head() const override { return Img_Head.get(); }
    plat::Text* Text_Count_Head() const override { return Txt_HeadCount.get(); }

protected:
    StandardAwardWidget() = default;
    StandardAwardWidget(const StandardAwardWidget&) = default;

    void DeclareViews(SolViewTable& v) override {
        const std::string p = Derived::kPrefix;
        v.DeclareView("Tran_NormalAward", p + "Tran_NormalAward", Tran_NormalAward);
        v.DeclareView("Img_Icon", p + "Tran_NormalAward/Img_Icon", Img_Icon);
        v.DeclareView("Txt_Count", p + "Tran_NormalAward/Txt_Count", Txt_Count);
        v.DeclareView("Tran_InifiniteEnergy", p + "Tran_InifiniteEnergy", Tran_InifiniteEnergy);
        v.DeclareView("Img_Icon_InifiniteEnergy", p + "Tran_InifiniteEnergy/Img_Icon_InifiniteEnergy",
                      Img_Icon_InifiniteEnergy);
        if constexpr (Derived::kEnergyTimeText)
            v.DeclareView("Txt_Count_InifiniteEnergy", p + "Tran_InifiniteEnergy/Txt_Count_InifiniteEnergy",
                          Txt_Count_InifiniteEnergy);
        v.DeclareView("Tran_Infinite", p + "Tran_Infinite", Tran_Infinite);
        v.DeclareView("Img_Icon_Infinite", p + "Tran_Infinite/Img_Icon_Infinite", Img_Icon_Infinite);
        if constexpr (Derived::kInfiniteTimeText)
            v.DeclareView("Txt_Infinite", p + "Tran_Infinite/Txt_Infinite", Txt_Infinite);
        v.DeclareView("Tran_Head", p + "Tran_Head", Tran_Head);
        v.DeclareView("Img_Head", p + "Tran_Head/Img_Head", Img_Head);
        v.DeclareView("Img_HeadFrame", p + "Tran_Head/Img_HeadFrame", Img_HeadFrame);
        v.DeclareView("Txt_HeadCount", p + "Tran_Head/Txt_HeadCount", Txt_HeadCount);
        DeclareOwnViews(v);
    }
    virtual void DeclareOwnViews(SolViewTable& v) { (void)v; }
};

}  // namespace m3

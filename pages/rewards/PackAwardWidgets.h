#pragma once

// The pack and event-row award widgets: each the award base in a look of its own (its template),
// binding the standard views under its prefix. The endless-event rows may show a reward box
// instead of an item (looping its closed breath, a preview bubble on a tap); the endless-mode
// rank row dresses a gold award by whose it is; the store's and the strip's daily packs show the
// unlimited lives of a one-item pack larger.
//
// Main thread only.

#include "pages/rewards/AwardWidget.h"

#include "net/api/AwardBoxBaseData.h"

#include "platform/base/Ref.h"
#include "platform/ui/Button.h"

#include <cstdint>
#include <string>

namespace m3::plat {
class SkeletonGraphic;
}

namespace m3 {

// An InitData(award) without an effect, whatever the template holds.
template <class Derived>
class PlainPackAward : public StandardAwardWidget<Derived> {
public:
    void InitData(const m3::Award& award) {
        this->LoadData(ItemAwardObj::ItemOf(award), ui::AwardObjBase::NO_EFFECT,
                       ui::AwardObjBase::DEFAULT_EFFECT);
    }

protected:
    PlainPackAward() = default;
    PlainPackAward(const PlainPackAward&) = default;
};

#define M3_PLAIN_PACK_AWARD(Name)                  \
    class Name : public PlainPackAward<Name> {     \
    public:                                        \
        static constexpr const char* kPrefix = ""; \
    }

M3_PLAIN_PACK_AWARD(Sol_Award_GoldStore_NooblimitPack);
M3_PLAIN_PACK_AWARD(Sol_Award_NoobLimitPack);
M3_PLAIN_PACK_AWARD(Sol_Award_Polling_NoobLimitPack);
M3_PLAIN_PACK_AWARD(Sol_Award_Polling_WelcomeGift);
M3_PLAIN_PACK_AWARD(Sol_Award_WelcomeGift);
#undef M3_PLAIN_PACK_AWARD

class Sol_Award_DailyLimitPack : public PlainPackAward<Sol_Award_DailyLimitPack> {
public:
    static constexpr const char* kPrefix = "";
    void SetSingle(bool isSingle);  // the single background at once

    plat::Ref<plat::Image> Img_Bg;
    plat::Ref<plat::Image> Img_Bg_Single;

protected:
    void DeclareOwnViews(SolViewTable& v) override;
};

// Infinite items by icon and mark only.
class Sol_Award_GemSweeperGift : public PlainPackAward<Sol_Award_GemSweeperGift> {
public:
    static constexpr const char* kPrefix = "";
    static constexpr bool kInfiniteTimeText = false;
    static constexpr bool kEnergyTimeText = false;

    plat::Ref<plat::Image> Img_Infinite;

protected:
    void DeclareOwnViews(SolViewTable& v) override;
};

// The store's and the strip's daily packs: SetSingle acts at the next load.
template <class Derived>
class SingleDailyPackAward : public PlainPackAward<Derived> {
public:
    static constexpr const char* kPrefix = "";
    void SetSingle(bool isSingle) { _isSingle = isSingle; }

    plat::Ref<plat::Image> Img_Ribbon;
    plat::Ref<plat::Text> Txt_Count_InifiniteEnergy_Single;

protected:
    SingleDailyPackAward() = default;
    SingleDailyPackAward(const SingleDailyPackAward&) = default;

    void DeclareOwnViews(SolViewTable& v) override {
        v.DeclareView("Img_Ribbon", "Tran_InifiniteEnergy/Img_Ribbon", Img_Ribbon);
        v.DeclareView("Txt_Count_InifiniteEnergy_Single",
                      "Tran_InifiniteEnergy/Txt_Count_InifiniteEnergy_Single",
                      Txt_Count_InifiniteEnergy_Single);
    }
    // Both time texts carry the time; a one-item pack shows the larger one, its icon raised by 20.
    void LoadInfiniteEnergyInfo() override {
        this->FillView(this->Img_Icon_InifiniteEnergy.get(), this->Txt_Count_InifiniteEnergy.get());
        this->FillView(nullptr, Txt_Count_InifiniteEnergy_Single.get());
        if (plat::Image* ribbon = Img_Ribbon.get()) ribbon->node().setActive(!_isSingle);
        if (plat::Text* text = this->Txt_Count_InifiniteEnergy.get()) text->node().setActive(!_isSingle);
        if (plat::Text* single = Txt_Count_InifiniteEnergy_Single.get()) single->node().setActive(_isSingle);
        if (plat::Image* icon = this->Img_Icon_InifiniteEnergy.get())
            SolWidget::SetLocalPosition(icon->node(), {0.0f, _isSingle ? 20.0f : 0.0f, 0.0f});
    }

    bool _isSingle = false;
};

class Sol_Award_GoldStore_DailyLimitPack : public SingleDailyPackAward<Sol_Award_GoldStore_DailyLimitPack> {};
class Sol_Award_Polling_DailyLimitPack : public SingleDailyPackAward<Sol_Award_Polling_DailyLimitPack> {};

class Sol_Award_TeamCollection : public StandardAwardWidget<Sol_Award_TeamCollection> {
public:
    static constexpr const char* kPrefix = "Tran_Animation/";
    void InitData(const m3::Award& award, std::int32_t effectSortingOrder, const std::string& effectName);

    plat::Node* Transform_Animation() const override { return Tran_Animation.get(); }
    plat::Node* Transform_Effect() const override { return Tran_Effect.get(); }
    plat::Ref<plat::Node> Tran_Animation;
    plat::Ref<plat::Node> Tran_Effect;

protected:
    void DeclareOwnViews(SolViewTable& v) override;
};

// The endless rows' common parts: the animation node, the button, the effect node, the gold view
// and the box holder, all under "Tran_Ani/Btn_Click".
template <class Derived>
class EndlessAwardWidget : public StandardAwardWidget<Derived> {
public:
    static constexpr const char* kPrefix = "Tran_Ani/Btn_Click/";

    plat::Node* Transform_Animation() const override { return Tran_Ani.get(); }
    plat::Node* Transform_Effect() const override { return Tran_Effect.get(); }

    plat::Ref<plat::Node> Tran_Ani;
    plat::Ref<plat::Button> Btn_Click;
    plat::Ref<plat::Node> Tran_Effect;
    plat::Ref<plat::Node> Tran_Gold;
    plat::Ref<plat::Image> Img_Gold;
    plat::Ref<plat::Text> Txt_Count_Gold;
    plat::Ref<plat::Node> Tran_BoxSpine;

protected:
    EndlessAwardWidget() = default;
    EndlessAwardWidget(const EndlessAwardWidget&) = default;

    void DeclareOwnViews(SolViewTable& v) override {
        const std::string p = Derived::kPrefix;
        v.DeclareView("Tran_Ani", "Tran_Ani", Tran_Ani);
        v.DeclareView("Btn_Click", "Tran_Ani/Btn_Click", Btn_Click);
        v.DeclareView("Tran_Effect", p + "Tran_Effect", Tran_Effect);
        v.DeclareView("Tran_Gold", p + "Tran_Gold", Tran_Gold);
        v.DeclareView("Img_Gold", p + "Tran_Gold/Img_Gold", Img_Gold);
        v.DeclareView("Txt_Count_Gold", p + Derived::kGoldTextPath, Txt_Count_Gold);
        v.DeclareView("Tran_BoxSpine", p + "Tran_BoxSpine", Tran_BoxSpine);
        DeclareEndlessViews(v);
    }
    virtual void DeclareEndlessViews(SolViewTable& v) { (void)v; }
    void HideAllRoots();
};

// Sol_Award_EndlessAds and Sol_Award_EndlessTreasure: an item or a reward box per row.
class EndlessBoxAward : public EndlessAwardWidget<EndlessBoxAward> {
public:
    static constexpr const char* kGoldTextPath = "Tran_Gold/Txt_Count_Gold";
    static constexpr const char* kBoxBreath = "close_breath";
    static constexpr float kBoxScale = 0.35f;

    void InitData(const AwardBoxBaseData& data, bool isSingleAward);
    void Click();  // the box's preview; nothing for an item

    AwardBoxBaseData AwardData;
    plat::Ref<plat::Image> Img_Info;
    plat::SkeletonGraphic* BoxSpine() const;
    plat::Node* BoxObject() const { return _boxObject.get(); }

    EndlessBoxAward() = default;
    EndlessBoxAward(const EndlessBoxAward&) = default;

protected:
    void DeclareEndlessViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;
    void LoadNormalAwardInfo() override;
    void LoadBoxAwardInfo(const AwardBoxBaseData& data);
    void SetClickCatches(bool on);

    // The treasure row differs in its info marker's place and says nothing of a bad award text.
    virtual float InfoX(bool smallBox) const { return smallBox ? 95.0f : 135.0f; }
    virtual bool LogsBadAward() const { return true; }
    virtual const char* LogName() const { return "Sol_Award_EndlessAds"; }

private:
    plat::Ref<plat::Node> _boxObject;
    plat::Ref<plat::SkeletonGraphic> _boxSpine;
};

class Sol_Award_EndlessAds : public plat::Cloneable<Sol_Award_EndlessAds, EndlessBoxAward> {
public:
    static Sol_Award_EndlessAds* Initialization(const std::string& assetName, plat::Node* parent,
                                                bool setDefaultTransformInfo = true, bool active = true,
                                                bool isReferenceByParent = true,
                                                const std::string& groupName = {}, bool isPermanent = false) {
        return SolWidget::Initialization<Sol_Award_EndlessAds>(
            assetName, parent, setDefaultTransformInfo, active, isReferenceByParent, groupName, isPermanent);
    }
};

class Sol_Award_EndlessTreasure : public plat::Cloneable<Sol_Award_EndlessTreasure, EndlessBoxAward> {
public:
    static Sol_Award_EndlessTreasure* Initialization(const std::string& assetName, plat::Node* parent,
                                                     bool setDefaultTransformInfo = true, bool active = true,
                                                     bool isReferenceByParent = true,
                                                     const std::string& groupName = {},
                                                     bool isPermanent = false) {
        return SolWidget::Initialization<Sol_Award_EndlessTreasure>(
            assetName, parent, setDefaultTransformInfo, active, isReferenceByParent, groupName, isPermanent);
    }

protected:
    float InfoX(bool smallBox) const override { return smallBox ? 90.0f : 130.0f; }
    bool LogsBadAward() const override { return false; }
    const char* LogName() const override { return "Sol_Award_EndlessTreasure"; }
};

class Sol_Award_EndlessMode : public EndlessAwardWidget<Sol_Award_EndlessMode> {
public:
    static constexpr const char* kGoldTextPath = "Tran_Gold/Img_Ribbon/Txt_Count_Gold";

    void InitData(const m3::Award& award, bool isMyAward, bool isSingleAward);

    plat::Ref<plat::Image> Img_Ribbon;

protected:
    void DeclareEndlessViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;
    void LoadNormalAwardInfo() override;

private:
    bool _isSingleAward = false;
    bool _isMyAward = false;
};

}  // namespace m3

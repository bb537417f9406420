#pragma once

// Sol_SignDay: one day's tile of the sign-in page: its background and title plate by state, the
// closed gift of a coming day (day 7's big gift over its box), and a signed day's awards, every one
// laid out in a row, with the received tick. Sol_Award_Sign is the award item of a tile.
//
// Main thread only.

#include "pages/rewards/AwardWidget.h"

#include "net/api/ProtoDailySign.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace m3::plat {
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Award_Sign : public SolWidgetOf<Sol_Award_Sign, ItemAwardObj> {
public:
    static constexpr const char* EFFECT = "fx_ui_reward_default";

    void InitData(const m3::Award& award);  // no effect

    plat::Node* Transform_NormalAward() const override { return Tran_NormalAward.get(); }
    plat::Image* Image_Icon() const override { return Img_Icon.get(); }
    plat::Text* Text_Count() const override { return Txt_Count.get(); }
    plat::Node* Transform_InfiniteEnergy() const override { return Tran_InifiniteEnergy.get(); }
    plat::Image* Image_InifiniteEnergy() const override { return Img_Icon_InifiniteEnergy.get(); }
    plat::Text* Text_Count_InifiniteEnergy() const override { return Txt_Count_InifiniteEnergy.get(); }
    plat::Node* Transform_Infinit() const override { return Tran_Infinite.get(); }
    plat::Image* Image_Icon_Infinite() const override { return Img_Icon_Infinite.get(); }
    plat::Text* Text_Infinit() const override { return Txt_Infinite.get(); }

    plat::Ref<plat::Node> Tran_NormalAward;
    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Text> Txt_Count;
    plat::Ref<plat::Node> Tran_InifiniteEnergy;
    plat::Ref<plat::Image> Img_Icon_InifiniteEnergy;
    plat::Ref<plat::Text> Txt_Count_InifiniteEnergy;
    plat::Ref<plat::Node> Tran_Infinite;
    plat::Ref<plat::Image> Img_Icon_Infinite;
    plat::Ref<plat::Text> Txt_Infinite;
    plat::Ref<plat::Node> Tran_Effect;  // bound; the item keeps no effect

protected:
    void DeclareViews(SolViewTable& v) override;
};

struct SignDayData {
    Awards Award;
    std::int32_t Day = 0;  // 1-based
    bool IsToDay = false;
    bool IsSignIn = false;  // shown as signed
};

class Sol_SignDay : public SolWidgetOf<Sol_SignDay> {
public:
    static constexpr std::int32_t kBigDay = 7;
    static constexpr float kWidth = 310.0f;
    static constexpr float kBigWidth = 850.0f;

    void InitData(const SignDayData& data);
    void UpdateData(const SignDayData& data) { InitData(data); }
    const SignDayData& Data() const { return _data; }

    plat::Node* GetHideBoxGo() const;     // Img_Box
    plat::Node* GetVisibleBoxGo() const;  // the box image a coming day shows
    const std::vector<plat::Ref<Sol_Award_Sign>>& AwardObjs() const { return _awards; }

    plat::Ref<plat::Image> Img_Bg;
    plat::Ref<plat::Node> Tran_BgLight;
    plat::Ref<plat::Image> Img_Box;
    plat::Ref<plat::Image> Img_Box_Copy;
    plat::Ref<plat::Image> Img_Title;
    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Node> Tran_Light;
    plat::Ref<plat::Node> Tran_AwardPar;
    plat::Ref<plat::Node> Img_Get;

protected:
    void DeclareViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;

private:
    void LoadUI();
    void LoadAwards();

    SignDayData _data;
    std::vector<plat::Ref<Sol_Award_Sign>> _awards;
    plat::Vec3 _boxHome{0, 0, 0};
    bool _boxHomeKept = false;
};

}  // namespace m3

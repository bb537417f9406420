#pragma once

// Sol_Award_Reborn: one award of the revive pack in the offer carousel, an award widget showing
// the icon and count, or the unlimited mark and its time, without an effect.
//
// Main thread only.

#include "data/UserData.h"
#include "ui/overlays/AwardObjBase.h"

#include "platform/base/Ref.h"

#include <string>

namespace m3 {

class Sol_Award_Reborn : public plat::Cloneable<Sol_Award_Reborn, ui::AwardObjBase> {
public:
    static constexpr const char* EFFECT = "fx_ui_reward_default";

    static Sol_Award_Reborn* Initialization(const std::string& assetName, plat::Node* parent,
                                            bool setDefaultTransformInfo = true, bool active = true,
                                            const std::string& groupName = {}, bool isPermanent = false);

    void InitializeUI() override;  // binds the parts once
    // An award whose item has no row hides the last one's icon, amount and time, logged once.
    void InitData(const m3::Award& award);

    plat::Image* Image_Icon() const override { return Img_Icon.get(); }
    plat::Text* Text_Count() const override { return Txt_Count.get(); }
    plat::Node* Transform_Infinit() const override { return Tran_Infinite.get(); }
    plat::Text* Text_Infinit() const override { return Txt_Infinite.get(); }
    plat::Node* Transform_Effect() const override { return Tran_Effect.get(); }

    plat::Ref<plat::Node> Tran_Effect;
    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Text> Txt_Count;
    plat::Ref<plat::Node> Tran_Infinite;
    plat::Ref<plat::Text> Txt_Infinite;

private:
    void ShowItem(bool on);

    bool _hasLoadUI = false;
    std::string _missingLogged;
};

}  // namespace m3

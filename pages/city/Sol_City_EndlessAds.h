#pragma once

// Sol_City_EndlessAds: the city's side-bar button of the endless-ads offer: a countdown, a finished
// label and a holder whose first child is the button's badge.
//
// Main thread only.

#include "pages/rewards/SolWidget.h"

#include "platform/base/Ref.h"

namespace m3::plat {
class Button;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_City_EndlessAds : public SolWidgetOf<Sol_City_EndlessAds> {
public:
    void InitData() {}
    void SetDotPosX(float pos);

    plat::Ref<plat::Button> Btn_EndlessAds;
    plat::Ref<plat::Text> Txt_EndlessAdsTimer;
    plat::Ref<plat::Text> Txt_EndlessAdsFinish;
    plat::Ref<plat::Node> Tran_DotPar;

protected:
    void DeclareViews(SolViewTable& v) override;
};

}  // namespace m3

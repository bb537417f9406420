/*
 * Ties the button, its two labels and the badge holder to their paths in the template, and lets a
 * caller shift the badge sideways.
 */
#include "pages/city/Sol_City_EndlessAds.h"

#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace m3 {

void Sol_City_EndlessAds::DeclareViews(SolViewTable& v) {
    v.DeclareView("Btn_EndlessAds", "Btn_EndlessAds", Btn_EndlessAds);
    v.DeclareView("Txt_EndlessAdsTimer", "Btn_EndlessAds/Image_Frame/Txt_EndlessAdsTimer",
                  Txt_EndlessAdsTimer);
    v.DeclareView("Txt_EndlessAdsFinish", "Btn_EndlessAds/Image_Frame/Txt_EndlessAdsFinish",
                  Txt_EndlessAdsFinish);
    v.DeclareView("Tran_DotPar", "Btn_EndlessAds/Tran_DotPar", Tran_DotPar);
}

void Sol_City_EndlessAds::SetDotPosX(float pos) {
    // Moves the holder, so the badge under it goes along; without a holder nothing happens.
    if (plat::Node* dot = Tran_DotPar.get()) DisplayExtensions::SetLocalPositionX(dot->transform(), pos);
}

}  // namespace m3

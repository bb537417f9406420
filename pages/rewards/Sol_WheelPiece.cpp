/*
 * Shows one wheel piece: a background sprite by path and an award through the shared award
 * loading, with the award's id checked against the item configuration first.
 */
#include "pages/rewards/Sol_WheelPiece.h"

#include "data/ConfigUtil.h"
#include "resources/SpriteLoader.h"

#include "core/log/LogUtil.h"

namespace m3 {

void Sol_WheelPiece::DeclareViews(SolViewTable& v) {
    v.DeclareView("Tran_NormalAward", "Tran_NormalAward", Tran_NormalAward);
    v.DeclareView("Img_Icon", "Tran_NormalAward/Img_Icon", Img_Icon);
    v.DeclareView("Txt_Count", "Tran_NormalAward/Txt_Count", Txt_Count);
    v.DeclareView("Tran_InifiniteEnergy", "Tran_InifiniteEnergy", Tran_InifiniteEnergy);
    v.DeclareView("Img_Icon_InifiniteEnergy", "Tran_InifiniteEnergy/Img_Icon_InifiniteEnergy",
                  Img_Icon_InifiniteEnergy);
    // Here the count lies directly under its group, while Sol_Award_Sign has an Image node in
    // between; the two path sets are not interchangeable.
    v.DeclareView("Txt_Count_InifiniteEnergy", "Tran_InifiniteEnergy/Txt_Count_InifiniteEnergy",
                  Txt_Count_InifiniteEnergy);
    v.DeclareView("Tran_Infinite", "Tran_Infinite", Tran_Infinite);
    v.DeclareView("Img_Icon_Infinite", "Tran_Infinite/Img_Icon_Infinite", Img_Icon_Infinite);
    v.DeclareView("Txt_Infinite", "Tran_Infinite/Txt_Infinite", Txt_Infinite);
    v.DeclareView("Img_Bg", "Img_Bg", Img_Bg);
    v.DeclareView("Img_Selected", "Img_Selected", Img_Selected);
}

void Sol_WheelPiece::InitData(const WheelPieceData& data) {
    _pieceData = data;
    // An id missing from the item configuration leaves the background as it was and logs an error
    // saying that the award failed to load because the item does not exist. The award is still
    // passed on below.
    if (ConfigUtil::ConfigItemData().Find(data.Award.Id)) {
        if (SpriteLoader* sprites = SpriteLoader::instance(); sprites && Img_Bg.alive())
            sprites->LoadSprite(Img_Bg.get(), data.BgPath);
    } else {
        LogUtil::LogError("加载奖励失败,道具不存在,award.Id = " + LogUtil::ShortText(data.Award.Id, 80));
    }
    LoadData(ItemOf(data.Award), NO_EFFECT, EFFECT);
}

}  // namespace m3

#include "pages/rewards/Sol_WheelPiece.h"

#include "data/ConfigUtil.h"
#include "resources/SpriteLoader.h"

#include "core/log/LogUtil.h"

namespace m3 {

void Sol_WheelPiece::DeclareOwnViews(SolViewTable& v) {
    v.DeclareView("Img_Bg", "Img_Bg", Img_Bg);
    v.DeclareView("Img_Selected", "Img_Selected", Img_Selected);
}

void Sol_WheelPiece::InitData(const WheelPieceData& data) {
    _pieceData = data;
    if (ConfigUtil::ConfigItemData().Find(data.Award.Id)) {
        if (SpriteLoader* sprites = SpriteLoader::instance(); sprites && Img_Bg.alive())
            sprites->LoadSprite(Img_Bg.get(), data.BgPath);
    } else {
        LogUtil::LogError("加载奖励失败,道具不存在,award.Id = " + LogUtil::ShortText(data.Award.Id, 80));
    }
    LoadData(ItemOf(data.Award), NO_EFFECT, EFFECT);
}

}  // namespace m3

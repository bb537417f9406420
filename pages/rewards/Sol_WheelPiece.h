#pragma once

// Sol_WheelPiece: one 45-degree piece of the advert wheel: its background and its award, without an
// effect.
//
// Main thread only.

#include "pages/rewards/AwardWidget.h"

#include <string>

namespace m3 {

struct WheelPieceData {
    m3::Award Award;
    std::string BgPath;
};

class Sol_WheelPiece : public StandardAwardWidget<Sol_WheelPiece> {
public:
    static constexpr const char* kPrefix = "";
    static constexpr const char* EFFECT = "fx_ui_reward_default";

    void InitData(const WheelPieceData& data);
    const WheelPieceData& PieceData() const { return _pieceData; }

    plat::Ref<plat::Image> Img_Bg;
    plat::Ref<plat::Node> Img_Selected;

    // The piece has no head view.
    plat::Node* Transform_Head() const override { return nullptr; }
    plat::Image* Image_Head() const override { return nullptr; }
    plat::Text* Text_Count_Head() const override { return nullptr; }

protected:
    void DeclareViews(SolViewTable& v) override;

private:
    WheelPieceData _pieceData;
};

}  // namespace m3

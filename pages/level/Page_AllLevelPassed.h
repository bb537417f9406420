#pragma once

// Page_AllLevelPassed: the congratulation after the last level of the game: a glow clipped to the
// panel, the cheering girl and the tap-to-continue prompt. Continue goes back to the city (every
// page above it closes); the back key closes only this page. Nothing is stored.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

namespace m3::plat {
class Animator;
class Image;
class Node;
class SkeletonGraphic;
}  // namespace m3::plat

namespace m3 {

class ParticleEntity;

class Page_AllLevelPassed : public MyUIBase {
public:
    static constexpr const char* GIRL_ASSET = "spine_ui_alllevelpassed_girl";
    static constexpr const char* EFFECT = "fx_Stageclear_lastlevel";
    static constexpr const char* CITY_PAGE = "Page_City";

    Page_AllLevelPassed();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // no arguments
    void OnRelease() override {}

    void OnContinueBtnClick();

    ParticleEntity* Effect() const;
    plat::SkeletonGraphic* Girl() const;

    plat::Ref<plat::Node> Tran_Effect;
    plat::Ref<plat::Node> Tran_Area;
    plat::Ref<plat::Node> Tran_Up;
    plat::Ref<plat::Image> Img_BG;
    plat::Ref<plat::Node> Tran_Girl;
    plat::Ref<plat::Node> Tran_Continue;

private:
    void LoadContinue();

    plat::Ref<plat::Animator> _windowAnimation;
    plat::Ref<plat::SkeletonGraphic> _girl;
    plat::Ref<ParticleEntity> _effect;
    bool _leaving = false;
};

}  // namespace m3

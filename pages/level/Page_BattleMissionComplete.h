#pragma once

// Page_BattleMissionComplete: the banner the moment every target of a level is met. A title
// plays in and, two seconds later, out; a cheering figure slides in from the left and back; a
// glow plays behind them and the jingle over silenced music. It closes itself 2.5 s after opening
// in real time, whatever the game's time scale, and both of its sequences are killed once it has
// closed, so nothing of it still moves afterwards. Its opener turns board input back on when it
// has closed (BannerOpener). No buttons; the back key and the shade do nothing.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"

namespace m3::plat {
class Node;
class RectTransform;
class SkeletonGraphic;
}  // namespace m3::plat

namespace m3 {

class Page_BattleMissionComplete : public MyUIBase {
public:
    static constexpr const char* WORDS_ASSET = "spine_ui_missioncomplete_words";
    static constexpr const char* ROLE_ASSET = "spine_ui_missioncomplete_role";
    static constexpr const char* GLOW_EFFECT = "fx_ui_completeglow";
    static constexpr const char* JINGLE = "sfx_missonComplete";
    static constexpr float CLOSE_TIME = 2.5f;       // real seconds
    static constexpr float WORDS_HOLD_TIME = 2.0f;  // between the title's in and out
    static constexpr float ROLE_MOVE_TIME = 1.0f;   // each way
    static constexpr float ROLE_HOLD_TIME = 1.0f;   // at the far side
    static constexpr plat::Vec2 ROLE_START{-311.0f, -1245.0f};
    static constexpr float ROLE_END_X = 311.0f;

    Page_BattleMissionComplete();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // no arguments
    void OnRelease() override {}
    void OnAutoRelease() override;
    void OnSystemBack() override {}
    void HandleOnShadeClick() override {}

    void LoadEffectInfo();
    void DoWordsAnimation();
    void DoReturnBack();

    bool IsWordsSequenceActive() const { return _wordsSeq.isActive(); }
    bool IsRoleSequenceActive() const { return _roleSeq.isActive(); }

    plat::Ref<plat::Node> Tran_LevelCompleteEffect;
    plat::Ref<plat::Node> Tran_Words;
    plat::Ref<plat::RectTransform> Tran_Role;

private:
    void LoadRole();
    void LoadWords();
    void DoRoleAnimation();
    void KillSequences();

    plat::Ref<plat::SkeletonGraphic> _words;
    plat::Ref<plat::SkeletonGraphic> _role;
    plat::SequenceHandle _wordsSeq;
    plat::SequenceHandle _roleSeq;
    plat::TweenHandle _closeCall;
};

}  // namespace m3

#pragma once

// Sol_Continue: the tap-to-continue prompt: a looping effect, a text and a click area. The owner
// gives the sorting order (the text sits one above the effect's topmost renderer), whether a tap
// counts, and what a tap does; the prompt pops in and shrinks away.
//
// Main thread only.

#include "pages/rewards/SolWidget.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace m3::plat {
class Button;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class ParticleEntity;

class Sol_Continue : public SolWidgetOf<Sol_Continue> {
public:
    static constexpr const char* EFFECT = "fx_ui_continue";
    static constexpr float SHOW_TIME = 0.2f;  // seconds, out-back
    static constexpr float HIDE_TIME = 0.1f;

    Sol_Continue() = default;
    // A copy (an instantiated template) starts unbound and without an effect: both are the original's.
    Sol_Continue(const Sol_Continue& other) : SolWidgetOf(other) {}

    void InitData(std::int32_t sortingOrder, bool canClick);  // the effect is made on the first call
    void SetHandleClick(std::function<void()> action);        // shows the click area
    void SetEffectButtonActive(bool on);
    void SetSortingOrder(std::int32_t order);
    void ScaleShow();
    void ScaleHide();
    void ScaleZero();

    plat::Ref<plat::Text> Txt_Continue;
    plat::Ref<plat::Node> Tran_ContinueEffect;
    plat::Ref<plat::Button> Btn_Click;
    ParticleEntity* Effect() const;

protected:
    void DeclareViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;

private:
    void OnClick();
    void Scale(float to, double seconds, bool outBack);

    plat::Ref<ParticleEntity> _effect;
    std::function<void()> _handleClick;
};

}  // namespace m3

#pragma once

// Permanent_CircleLoading: the busy indicator. The window itself takes the touches while it is
// up; its spinner (Tran_Content) shows at once, or only after a delay (ShowDelay), and the window
// may close itself after a maximum time (ShowMaxTime). It counts no requesters: any Close() ends
// it, and a second Show only restarts the timers. The close cancels both timers and leaves the
// spinner visible for the next plain Show().

#include "ui/framework/SingletonWindow.h"

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

namespace m3::ui {

class Permanent_CircleLoading
    : public plat::Cloneable<Permanent_CircleLoading, SingletonWindow<Permanent_CircleLoading>> {
public:
    using SingletonWindow::Show;

    EWindowType WindowType() const override { return EWindowType::Internet; }
    bool IsBlockSystemBack() const override { return true; }

    void ShowMaxTime(float maxTime);  // seconds of game time
    void ShowDelay(float time);       // seconds of game time
    bool IsContentShown() const { return Tran_Content.alive() && Tran_Content->activeSelf(); }

protected:
    void awake() override;
    void OnClose() override;

private:
    void SetContent(bool shown);

    plat::Ref<plat::Node> Tran_Content;
};

}  // namespace m3::ui

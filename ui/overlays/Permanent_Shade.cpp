/*
 * Keeps one shade alive for a list of named holders. Show adds a name and brings the shade up, by
 * a fade only for the first holder; Close removes a name and takes the shade down once the list is
 * empty. Both use the alpha and times stored by the latest Show, and both stop a running fade
 * before starting another.
 */
#include "ui/overlays/Permanent_Shade.h"

#include "ui/framework/UIWindow.h"
#include "ui/framework/WindowHandler.h"

#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <sstream>

namespace m3::ui {

void Permanent_Shade::awake() {
    SingletonWindow::awake();
    plat::Node* shade = node().find("Img_Shade");
    if (plat::Image* image = shade ? shade->getComponent<plat::Image>() : nullptr) {
        Img_Shade = plat::Ref<plat::Image>(*image);
        // The button is optional: without one the shade still shows, but takes no clicks.
        if (plat::Button* button = shade->getComponent<plat::Button>())
            button->onClick().add(plat::Delegate<>::bind(*this, &Permanent_Shade::OnShadeClick));
    } else {
        LogUtil::LogError("Permanent_Shade: no Img_Shade");
    }
}

void Permanent_Shade::SetAlpha(float alpha) {
    if (Img_Shade.alive()) DisplayExtensions::SetAlpha(*Img_Shade, alpha);
}

void Permanent_Shade::OnShow() {
    SetAlpha(_shadeAlpha);
}

void Permanent_Shade::Show(bool playAnim, std::function<void()> onComplete, const std::string& windowName,
                           int sortingOrder, float shadeAlpha, float shadeInTime, float shadeOutTime) {
    // Stored before the plain Show below, because OnShow reads the alpha from here.
    _shadeAlpha = shadeAlpha;
    _shadeInTime = shadeInTime;
    _shadeOutTime = shadeOutTime;
    if (LogUtil::CanShowLog()) {
        std::ostringstream line;
        line << "Permanent_Shade,Show,playAnim = " << (playAnim ? "True" : "False")
             << ",windowName = " << windowName << ",sortingOrder = " << sortingOrder << ","
             << "shadeAlpha = " << shadeAlpha << ",shadeInTime = " << shadeInTime
             << ",shadeOutTime = " << shadeOutTime;
        LogUtil::Log(line.str());
    }
    Show();
    SetSortingOrder(sortingOrder);
    // A fade-out still running would close the shade under its new holder.
    if (Img_Shade.alive()) plat::Tweens::of(platform()).killTarget(*Img_Shade);
    // Worked out before the name is added, while an empty list still means a first holder. With
    // playAnim true, page A fades the shade in, and page B arriving after it gets full alpha at
    // once.
    const bool atOnce = !playAnim || !_windowNameList.empty();
    // A name shown twice is held once, so a single Close releases it; the order and alpha of the
    // second call still apply.
    if (std::find(_windowNameList.begin(), _windowNameList.end(), windowName) == _windowNameList.end())
        _windowNameList.push_back(windowName);
    if (atOnce || !Img_Shade.alive()) {
        SetAlpha(_shadeAlpha);
        if (onComplete) onComplete();
        return;
    }
    plat::Tweens& tweens = plat::Tweens::of(platform());
    // From clear: a fade that starts at its own target shows nothing.
    SetAlpha(0.0f);
    plat::TweenHandle fade = tweens.fade(*Img_Shade, _shadeAlpha, _shadeInTime);
    if (onComplete) fade.onComplete(std::move(onComplete));
}

// The callback runs in each case: at once while other holders remain or no fade is wanted,
// otherwise when the fade-out ends. A name that is not held removes nothing, but with an empty
// list the shade still closes.
void Permanent_Shade::Close(bool playAnim, std::function<void()> onComplete, const std::string& windowName) {
    std::erase(_windowNameList, windowName);
    if (!_windowNameList.empty()) {
        if (onComplete) onComplete();
        return;
    }
    if (!playAnim || !Img_Shade.alive()) {
        Close();
        if (onComplete) onComplete();
        return;
    }
    plat::Tweens& tweens = plat::Tweens::of(platform());
    // A fade-in still running would write the same alpha as the fade-out.
    tweens.killTarget(*Img_Shade);
    tweens.fade(*Img_Shade, 0.0f, _shadeOutTime).onComplete([this, done = std::move(onComplete)] {
        // Closing comes first, so a callback that shows the shade again is not undone by this
        // close.
        Close();
        if (done) done();
    });
}

void Permanent_Shade::ForceClose() {
    if (LogUtil::CanShowLog()) LogUtil::Log("ForceClose!!!");
    _windowNameList.clear();
    // Killed before the alpha is cleared, or a running fade would go on writing over it.
    if (Img_Shade.alive()) plat::Tweens::of(platform()).killTarget(*Img_Shade);
    SetAlpha(0.0f);
    Close();
}

void Permanent_Shade::OnShadeClick() {
    WindowHandler* handler = WindowHandler::Current();
    UIWindow* top = handler ? handler->GetCurrentUIWindow() : nullptr;
    if (top && top->TargetUIBase.alive() && top->TargetUIBase->IsHandleShadeClick)
        top->TargetUIBase->OnShadeClick();
}

}  // namespace m3::ui

#pragma once

// Permanent_Shade: the translucent dark layer just below a page that asks for one. Several pages
// hold it at once, each name once, in order of arrival; it goes when the last holder lets go. The
// first holder's shade fades in from clear (when asked to); later holders find it already up. A
// click on it goes to the page on top when that page handles shade clicks.

#include "ui/framework/SingletonWindow.h"

#include "platform/base/Ref.h"
#include "platform/ui/Image.h"

#include <functional>
#include <string>
#include <vector>

namespace m3::ui {

class Permanent_Shade : public plat::Cloneable<Permanent_Shade, SingletonWindow<Permanent_Shade>> {
public:
    using SingletonWindow::Close;
    using SingletonWindow::Show;

    void Show(bool playAnim, std::function<void()> onComplete, const std::string& windowName,
              int sortingOrder, float shadeAlpha, float shadeInTime, float shadeOutTime);
    void Close(bool playAnim, std::function<void()> onComplete, const std::string& windowName);
    void ForceClose();  // every holder let go, clear and closed; no callback
    void OnShadeClick();

    const std::vector<std::string>& WindowNameList() const { return _windowNameList; }
    plat::Image* ShadeImage() const { return Img_Shade.get(); }

    float _shadeAlpha = 0.85f;
    float _shadeInTime = 0.0f;   // seconds
    float _shadeOutTime = 0.0f;  // seconds

protected:
    void awake() override;
    void OnShow() override;

private:
    void SetAlpha(float alpha);

    std::vector<std::string> _windowNameList;
    plat::Ref<plat::Image> Img_Shade;
};

}  // namespace m3::ui

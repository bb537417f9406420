#pragma once

// Permanent_SliderLoading: the full-screen loading screen of slider-kind scene changes, with a
// progress bar, its percentage and the version text. Shown for a time, it completes when that
// time has passed on the game clock and tells its listeners, who stay subscribed until it closes.
// The bar climbs in two tweens to full over the show time; the percentage never passes 100.

#include "ui/framework/ISceneLoading.h"
#include "ui/framework/SingletonWindow.h"

#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <functional>
#include <vector>

namespace m3::ui {

class Permanent_SliderLoading
    : public plat::Cloneable<Permanent_SliderLoading, SingletonWindow<Permanent_SliderLoading>>,
      public ISceneLoading {
public:
    EWindowType WindowType() const override { return EWindowType::Loading; }
    bool IsBlockSystemBack() const override { return true; }

    void Show() override { SingletonWindow::Show(); }
    void Show(int sortingOrder) override { SingletonWindow::Show(sortingOrder); }
    void Show(float showTime) override;  // seconds of game time
    void Close() override { SingletonWindow::Close(); }
    void Close(std::function<void()> onComplete) override { SingletonWindow::Close(onComplete); }
    bool CheckIsLoadingComplete() override { return _isLoadingComplete; }
    void AddHandleLoadingComplete(std::function<void()> handler) override;
    void CloseOnAnimationComplete(std::function<void()> onComplete);

    plat::Random& RandomSource() { return random_; }
    float Progress() const { return Sld_Progress.alive() ? Sld_Progress->value() : 0.0f; }

protected:
    void awake() override;
    void OnClose() override;

private:
    void OnLoadingComplete();
    void SetBar(float value);
    void SetVersionText();

    bool _isLoadingComplete = false;
    std::vector<std::function<void()>> _handleLoadingComplete;
    plat::Ref<plat::Slider> Sld_Progress;
    plat::Ref<plat::Text> Txt_Progress;
    plat::Ref<plat::Text> Txt_Version;
    plat::Random random_{0x51D3};
};

}  // namespace m3::ui

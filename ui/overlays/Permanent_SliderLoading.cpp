/*
 * Runs a loading screen on two separate tracks. A scheduled call marks loading complete and tells
 * the listeners, while tweens move the bar purely for show, so completion never waits for the bar.
 * Show restarts both tracks and OnClose stops both and drops the listeners.
 */
#include "ui/overlays/Permanent_SliderLoading.h"

#include "core/app/GameManager.h"
#include "core/config/GameConfig.h"
#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Tween.h"
#include "platform/anim/Tweens.h"
#include "platform/base/Services.h"
#include "platform/loop/CallScheduler.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace m3::ui {
namespace {

// Key of the pending completion; Show and OnClose cancel by it.
constexpr const char* kSliderComplete = "OnLoadingComplete";

// A missing part is logged and gives an empty reference, which the users test with alive().
template <class T>
plat::Ref<T> findOn(plat::Node& root, const char* path) {
    plat::Node* n = root.find(path);
    T* c = n ? n->getComponent<T>() : nullptr;
    if (!c) LogUtil::LogError(std::string("Permanent_SliderLoading: no ") + path);
    return c ? plat::Ref<T>(*c) : plat::Ref<T>();
}

}  // namespace

void Permanent_SliderLoading::awake() {
    SingletonWindow::awake();
    Sld_Progress = findOn<plat::Slider>(node(), "Sld_Progress");
    Txt_Progress = findOn<plat::Text>(node(), "Text_Loading/Txt_Progress");
    Txt_Version = findOn<plat::Text>(node(), "Txt_Version");
    SetVersionText();
}

void Permanent_SliderLoading::SetVersionText() {
    if (!Txt_Version.alive()) return;
    GameManager* game = GameManager::instance();
    // Without a game manager or localiser the word is empty, and the text then starts with the
    // colon.
    const std::string word =
        game && game->Localize() ? game->Localize()->GetLocalizeValue("version", {}) : "";
    const GameConfig* config = GameConfig::TryCurrent();
    DisplayExtensions::SetSimpleStr(*Txt_Version,
                                    word + ": " + (config ? config->VersionName : std::string()));
}

void Permanent_SliderLoading::SetBar(float value) {
    if (Sld_Progress.alive()) Sld_Progress->setValue(value);
    if (!Txt_Progress.alive()) return;
    // Read back from the slider, so the text follows what the bar holds, and 0 when there is no
    // slider. Fractions are cut off: 0.999 shows 99%, and 100% appears only for a full bar.
    const int percent = std::clamp(static_cast<int>(std::trunc(Progress() * 100.0f)), 0, 100);
    DisplayExtensions::SetSimpleStr(*Txt_Progress, "(" + std::to_string(percent) + "%)");
}

void Permanent_SliderLoading::Show(float showTime) {
    SingletonWindow::Show();
    _isLoadingComplete = false;
    plat::CallScheduler& calls = platform().calls();
    calls.cancelInvoke(*this, kSliderComplete);
    calls.invoke(*this, kSliderComplete, showTime, [this] { OnLoadingComplete(); });

    const float start = 0.1f + 0.1f * random_.value();
    SetBar(start);
    // The first stop lies between start and 0.9. Random values of 0.5 and 0.5 give a start of 0.15
    // and a mid of 0.15 + 0.75 * 0.5 = 0.525.
    const float mid = start + (0.9f - start) * random_.value();
    plat::Tweens& tweens = plat::Tweens::of(platform());
    // Clears the tweens of an earlier Show, which would otherwise move the same bar.
    tweens.killTarget(*this);
    auto bar = [this](float from) {
        // The getter and setter share this number, so each tween keeps its own value. It lives on
        // the heap because both lambdas outlast this call.
        auto value = std::make_shared<float>(from);
        return plat::TweenProperty<float>{plat::Ref<plat::Object>(*this), [value] { return *value; },
                                          [this, value](const float& v) {
                                              *value = v;
                                              SetBar(v);
                                          }};
    };
    tweens.to(bar(Progress()), mid, showTime * 0.5);
    // The second climb starts a second after the call, from wherever the bar is then.
    tweens.delayedCall(*this, 1.0, [this, showTime, bar] {
        if (!IsShow()) return;
        // With a showTime of 2 the first climb ends at one second, just as this one starts, and
        // the bar is full at two.
        plat::Tweens::of(platform()).to(bar(Progress()), 1.0f, showTime * 0.5);
    });
}

void Permanent_SliderLoading::OnLoadingComplete() {
    if (LogUtil::CanShowLog()) LogUtil::Log("OnLoadingComplete1");
    // Set before the listeners run, so one that asks CheckIsLoadingComplete gets true.
    _isLoadingComplete = true;
    // Works on a copy, since a listener may close the screen or add another listener, and either
    // would change the list during the loop.
    const std::vector<std::function<void()>> listeners = _handleLoadingComplete;
    for (const auto& listener : listeners) {
        if (listener) listener();
    }
}

void Permanent_SliderLoading::AddHandleLoadingComplete(std::function<void()> handler) {
    _handleLoadingComplete.push_back(std::move(handler));
}

void Permanent_SliderLoading::CloseOnAnimationComplete(std::function<void()> onComplete) {
    SingletonWindow::Close();
    if (onComplete) onComplete();
}

// Listeners last for one showing, so whoever needs the next one must subscribe again.
void Permanent_SliderLoading::OnClose() {
    _isLoadingComplete = false;
    _handleLoadingComplete.clear();
    platform().calls().cancelInvoke(*this, kSliderComplete);
    plat::Tweens::of(platform()).killTarget(*this);
}

}  // namespace m3::ui

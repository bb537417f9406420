#pragma once

// SingletonWindow<T>: the base of the permanent overlays (tips, shade, loading screens): one
// instance per class, made at start-up and kept for the run, shown and closed by its own code and
// never stacked by the window handler. Show() sorts it at its layer's current top order, without
// the page step, so it sits above every page of a lower layer. Close() on a shown overlay hides
// it, runs OnClose and then the close callback, which is cleared first so a callback may set the
// next one. A second instance of a class is reported and left unregistered.
//
// Sort<T>: a comparer that chains comparisons: the first non-zero answer decides.

#include "ui/framework/PermanentWindows.h"
#include "ui/framework/WindowHandler.h"

#include "core/util/DisplayUtil.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/base/Services.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <functional>
#include <utility>
#include <vector>

namespace m3::ui {

// The common pop of pages and overlays: three linear scale steps from x scale s.
void PlayCommonPop(plat::Node& target, std::function<void()> onComplete);

template <class T>
class SingletonWindow : public plat::Component, public ISingletonWindow {
public:
    static T* instance() { return slot().get(); }

    bool IsPlayCommonInAnimation = true;
    bool IsPlayCommonOutAnimation = false;
    std::function<void()> HandleClose;  // called once at the next close, cleared first

    bool IsShow() const override { return node().activeInHierarchy(); }
    void Show() override {
        WindowHandler* handler = WindowHandler::Current();
        Show(handler ? handler->GetMaximumSortingOrder(WindowType()) : static_cast<int>(WindowType()));
    }
    void Close() override {
        if (!node().activeInHierarchy()) return;
        node().setActive(false);
        OnClose();
        std::function<void()> closed = std::exchange(HandleClose, {});
        if (closed) closed();
    }
    void Show(int sortingOrder) override {
        node().setActive(true);
        SetSortingOrder(sortingOrder);
        OnShow();
    }
    void SetSortingOrder(int sortingOrder) override {
        sortingOrder_ = sortingOrder;
        DisplayUtil::SetCanvasSortingOrder(&node(), sortingOrder);
    }
    int SortingOrder() const override { return sortingOrder_; }
    void CallSystemBack() override {
        if (IsShow() && IsCallSystemBack()) OnSystemBack();
    }
    EWindowType WindowType() const override { return EWindowType::SingletonWidow; }
    bool IsCallSystemBack() const override { return false; }
    bool IsBlockSystemBack() const override { return false; }
    bool IsCloseWhenChangeScene() const override { return true; }
    bool IsBlockOpenWindow() const override { return false; }
    virtual plat::Node* PlayCommonAnimationObj() const { return &node(); }

    void Close(const std::function<void()>& onComplete) {
        Close();
        if (onComplete) onComplete();
    }
    void PlayAnimation(bool isIn, std::function<void()> onComplete) {
        plat::Node* target = PlayCommonAnimationObj();
        if ((isIn ? IsPlayCommonInAnimation : IsPlayCommonOutAnimation) && target) {
            PlayCommonPop(*target, std::move(onComplete));
        } else if (onComplete) {
            onComplete();
        }
    }

protected:
    virtual void OnShow() {}
    virtual void OnClose() {}
    virtual void OnSystemBack() { Close(); }

    void awake() override {
        if (slot().alive()) {
            platform().log().warning("已经存在相同的单例脚本！");
            return;
        }
        slot() = plat::Ref<T>(static_cast<T&>(*this));
    }

private:
    // Weak, so a dropped platform leaves no dangling instance behind.
    static plat::Ref<T>& slot() {
        static plat::Ref<T> instance;
        return instance;
    }

    int sortingOrder_ = 0;
};

template <class T>
class Sort {
public:
    using Comparison = std::function<int(const T&, const T&)>;

    static Sort By(std::vector<Comparison> comparers) {
        Sort sort;
        sort.Comparers = std::move(comparers);
        return sort;
    }
    int Compare(const T& a, const T& b) const {
        for (const Comparison& c : Comparers) {
            if (const int r = c(a, b); r != 0) return r;
        }
        return 0;
    }
    bool operator()(const T& a, const T& b) const { return Compare(a, b) < 0; }  // for std::sort

    std::vector<Comparison> Comparers;
};

}  // namespace m3::ui

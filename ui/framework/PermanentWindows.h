#pragma once

// ISingletonWindow: how the start-up pipeline, the window handler and the back key see every
// overlay alike. PermanentWindows: the overlays in the order the pipeline made them, with the two
// rules that read them: whether a shown overlay stops queued pages from opening, and the back
// key's dispatch (the first shown overlay that answers it, else nothing while a shown overlay
// swallows it, else the top page).

#include "ui/framework/IWindowData.h"

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <vector>

namespace m3::ui {

class WindowHandler;

class ISingletonWindow {
public:
    virtual bool IsCallSystemBack() const = 0;
    virtual bool IsBlockSystemBack() const = 0;
    virtual bool IsBlockOpenWindow() const = 0;
    virtual EWindowType WindowType() const = 0;
    virtual bool IsCloseWhenChangeScene() const = 0;
    virtual bool IsShow() const = 0;
    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual void Show(int sortingOrder) = 0;
    virtual void SetSortingOrder(int sortingOrder) = 0;
    virtual int SortingOrder() const = 0;
    virtual void CallSystemBack() = 0;

protected:
    ~ISingletonWindow() = default;
};

class PermanentWindows {
public:
    // An overlay component; one that is gone is skipped from then on.
    template <class T>
    void Add(T& overlay) {
        entries_.push_back({plat::Ref<plat::Component>(overlay), &overlay});
    }
    // The same for an overlay known as a component and its window face (the start-up pipeline).
    void Add(plat::Component& owner, ISingletonWindow& window) {
        entries_.push_back({plat::Ref<plat::Component>(owner), &window});
    }
    std::vector<ISingletonWindow*> Live() const;  // in creation order
    bool AnyBlocksOpenWindow() const;             // a shown overlay with IsBlockOpenWindow
    // The back key: an overlay that answers it, else nothing while one swallows it, else the top
    // page (none is logged as an error).
    void HandleSystemBack(WindowHandler& handler) const;
    // Closes every overlay that closes on a scene change.
    void CloseOnSceneChange() const;

private:
    struct Entry {
        plat::Ref<plat::Component> owner;
        ISingletonWindow* window = nullptr;
    };
    std::vector<Entry> entries_;
};

}  // namespace m3::ui

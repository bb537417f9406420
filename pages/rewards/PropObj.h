#pragma once

// PropObj: the base of a booster button. LoadData looks the item row up and runs the load steps
// in a fixed order (before-load, icon, lock, unlimited, count, "+", frame, red dot); a widget
// answers the nodes it has and overrides the steps it draws itself. An id the table lacks hides
// the icon and every part (its last item is not shown for it) and is logged once.
//
// Main thread only.

#include "data/ConfigTables.h"

#include "platform/base/Ref.h"
#include "platform/loop/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <functional>
#include <string>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class PropObj : public plat::Component {
public:
    std::string PropId;
    std::int32_t Count = 0;
    ConfigItem Config;
    bool HasConfig = false;  // Config holds a row
    std::int32_t LevelId = 0;
    bool IsPropUnlock = false;
    bool IsUnlockNotAnimation = false;
    bool IsPropCountZero = false;
    bool Selected = false;
    std::function<void(PropObj&)> HandleClick;

    // The unlimited period's remaining time as the button shows it: days and hours above a day,
    // hours and minutes above an hour, else minutes and seconds.
    static std::string InfiniteTimeText(std::int64_t secondsLeft);

    void LoadData(const std::string& propId, std::int32_t levelId, std::int32_t count);
    virtual void EnableClick(bool on);
    virtual void OnPropClick();
    void ManuallyClick() { OnPropClick(); }
    virtual void SelectProp(bool on);

    plat::Button* ButtonOf() const;

    // ---- What a widget answers ----
    virtual bool CanClick() const { return false; }
    virtual bool CanClickWhenSelected() const { return true; }  // a second tap takes the selection back
    virtual plat::Image* ImgIcon() const { return nullptr; }
    virtual plat::Node* TranCount() const { return nullptr; }
    virtual plat::Text* TxtCount() const { return nullptr; }
    virtual plat::Node* TranInfinite() const { return nullptr; }
    virtual plat::Text* TxtInfiniteTime() const { return nullptr; }
    virtual plat::Node* TranLock() const { return nullptr; }
    virtual plat::Text* TxtUnlockLevel() const { return nullptr; }
    virtual plat::Node* TranAdd() const { return nullptr; }
    virtual plat::Node* TranSelected() const { return nullptr; }
    virtual plat::Node* RedDot() const { return nullptr; }

protected:
    PropObj() = default;
    // A copy (an instantiated template) starts unloaded: bindings and the timer belong to the original.
    PropObj(const PropObj& other) : plat::Component(other) {}

    // The template step: the click goes to OnPropClick, the selected mark hidden, then InitUI.
    void OnLoadedUIObj();
    virtual void InitUI() {}

    virtual void DoBeforeLoadData() {}
    virtual void LoadIcon() {}
    virtual void LoadUnlockInfo();
    virtual void LoadInfifnitInfo(std::int32_t levelId);
    virtual void LoadCountInfo();
    virtual void LoadAddInfo();
    virtual void LoadFrameInfo() {}
    virtual void LoadRedDotInfo();
    virtual void ShowSelectedObj(bool on);
    virtual void OnSelectStateChanged(bool on) { (void)on; }

    // The owner's handler; a widget generic over itself hands it the concrete widget.
    virtual void InvokeHandleClick() {
        if (HandleClick) HandleClick(*this);
    }

    bool IsInfiniteRow() const { return HasConfig && Config.IsInfiniteProp == 1; }
    // The row's icon, with "_unlock" while the booster is locked or shown without its unlock.
    std::string LockAwareIconName() const;

private:
    void HideItem();
    void ShowInfiniteTime();
    plat::Task TickInfinite();

    plat::TaskHandle _infiniteTick;
    bool _clickBound = false;
    std::string _missingLogged;
};

// The prop button generic over its widget W (class W : public PropObjOf<W>): the owner's click
// handler takes the concrete widget. Without one, the plain handler of the base is called.
template <class W>
class PropObjOf : public PropObj {
public:
    std::function<void(W&)> HandleClick;

protected:
    PropObjOf() = default;
    PropObjOf(const PropObjOf& other) : PropObj(other) {}

    void InvokeHandleClick() override {
        if (HandleClick) {
            HandleClick(static_cast<W&>(*this));
            return;
        }
        PropObj::InvokeHandleClick();
    }
};

}  // namespace m3

#pragma once

// The pieces of the recycling list (LoopListBase) that its entries and item views see:
//   LoopItemBaseData<T>  one entry record: its size, its place in the content, its entry, its view
//   ILoopListBase<T>     what an item view sees of its list
//   LoopItemBase<T>      the item view base; a concrete view fills itself from an entry
//   LoopListTargetPosData  a request to scroll to an entry
// Records are shared (std::shared_ptr): the list and its callers find a record by identity.
// A record and a view are bound to each other or to nothing. A hidden view stays active, parked
// 10000 units off the list's cross axis, and waits on the list's free stack.

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/loop/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace m3 {

enum class ELoopListType : std::uint8_t { Vertical = 0, Horizontal = 1 };

template <class T>
class LoopItemBase;

template <class T>
struct LoopItemBaseData {
    plat::Vec2 ItemSize;    // width, height
    int Index = 0;          // place in the list; renumbered 0..n-1 after each insertion and removal
    float CurValue = 0.0f;  // free for subclasses
    plat::Vec2 AnchorPos;   // the entry's centre in the content, set by the list
    ELoopListType Type = ELoopListType::Vertical;
    T Data{};
    plat::Ref<LoopItemBase<T>> ItemBase;  // the view bound now, or none

    bool IsActive() const { return ItemBase.alive(); }
    void SetItemBase(LoopItemBase<T>* view) {
        ItemBase = view ? plat::Ref<LoopItemBase<T>>(*view) : plat::Ref<LoopItemBase<T>>();
    }
};

template <class T>
using LoopRecord = std::shared_ptr<LoopItemBaseData<T>>;

// Entries that can be null (pointers, smart pointers) are refused when null; values never are.
template <class T>
bool IsNullLoopData(const T& data) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return data == nullptr;
    } else if constexpr (requires {
                             typename T::element_type;
                             data == nullptr;
                         }) {
        return data == nullptr;
    } else {
        return false;
    }
}

template <class T>
class ILoopListBase {
public:
    virtual ~ILoopListBase() = default;
    virtual void ChangeItemSize(const T& data, plat::Vec2 offset) = 0;
    virtual ELoopListType LoopType() const = 0;
};

struct LoopListTargetPosData {
    int Index = 0;
    bool IsAni = false;
    float MoveTime = 0.2f;  // seconds
    std::function<void()> Complete;
    plat::Vec2 OffsetPos;
};

template <class T>
class LoopItemBase : public plat::Component {
public:
    static constexpr float kHiddenOffset = 10000.0f;  // off the cross axis while hidden

    using LoopItemClickHandler = std::function<void(LoopItemBase<T>& view, const std::string& tag)>;

    LoopRecord<T> LoopData;            // the bound record, or none
    LoopItemClickHandler HandleClick;  // set by the list; a subclass calls it when clicked

    // The owning list, or null when it is gone.
    ILoopListBase<T>* LoopList() const { return listRef_.alive() ? list_ : nullptr; }
    bool IsActive() const { return shown_; }  // bound and shown

    // Binds the record (and the view to it), shows the view at the record's place and size,
    // then fills it from the entry.
    void InitData(const LoopRecord<T>& record, ILoopListBase<T>& list, plat::Component& listComponent);
    void LoadPosInfo();  // back to the bound record's place and size
    void Show(bool isTrue);
    // At the end of this frame: SetSize, then tell the list when the view's length along the
    // list differs from its record's.
    void StartSizeCheck();

    virtual void OnInitData(const T&) {}
    virtual void CheckItemHalfArea(plat::Vec2) {}  // the content position, after each refresh
    virtual void SetSize() {}                      // fit the view to its content before a size check

protected:
    LoopItemBase() = default;
    // A copy starts unbound: its binding belongs to the original.
    LoopItemBase(const LoopItemBase& other) : plat::Component(other) {}

private:
    plat::Task SizeCheck();
    plat::RectTransform* rect() const { return node().getComponent<plat::RectTransform>(); }

    ILoopListBase<T>* list_ = nullptr;
    plat::Ref<plat::Component> listRef_;
    bool shown_ = false;
};

// ---- Implementation ----

template <class T>
void LoopItemBase<T>::InitData(const LoopRecord<T>& record, ILoopListBase<T>& list,
                               plat::Component& listComponent) {
    if (LoopData && LoopData != record && LoopData->ItemBase.get() == this) LoopData->SetItemBase(nullptr);
    LoopData = record;
    list_ = &list;
    listRef_ = plat::Ref<plat::Component>(listComponent);
    Show(true);
    record->SetItemBase(this);
    LoadPosInfo();
    OnInitData(record->Data);
}

template <class T>
void LoopItemBase<T>::LoadPosInfo() {
    plat::RectTransform* rt = rect();
    if (!rt || !LoopData) return;
    rt->setAnchoredPosition(LoopData->AnchorPos);
    rt->setSizeDelta(LoopData->ItemSize);
}

template <class T>
void LoopItemBase<T>::Show(bool isTrue) {
    plat::RectTransform* rt = rect();
    const bool vertical = !LoopList() || LoopList()->LoopType() == ELoopListType::Vertical;
    if (isTrue) {
        shown_ = true;
        if (rt)
            rt->setAnchoredPosition(vertical ? plat::Vec2{0.0f, rt->anchoredPosition().y}
                                             : plat::Vec2{rt->anchoredPosition().x, 0.0f});
        return;
    }
    shown_ = false;
    if (rt)
        rt->setAnchoredPosition(vertical ? plat::Vec2{kHiddenOffset, rt->anchoredPosition().y}
                                         : plat::Vec2{rt->anchoredPosition().x, kHiddenOffset});
    if (LoopData && LoopData->ItemBase.get() == this) LoopData->SetItemBase(nullptr);
    LoopData.reset();
}

template <class T>
void LoopItemBase<T>::StartSizeCheck() {
    startTask(SizeCheck(), "LoopItemSizeCheck");
}

template <class T>
plat::Task LoopItemBase<T>::SizeCheck() {
    co_await plat::endOfFrame();
    SetSize();
    plat::RectTransform* rt = rect();
    ILoopListBase<T>* list = LoopList();
    const LoopRecord<T> record = LoopData;
    if (!rt || !list || !record) co_return;
    const plat::Rect r = rt->rect();
    const bool vertical = list->LoopType() == ELoopListType::Vertical;
    const float change = vertical ? r.height - record->ItemSize.y : r.width - record->ItemSize.x;
    if (std::fabs(change) < 1e-6f) co_return;
    list->ChangeItemSize(record->Data, {r.width - record->ItemSize.x, r.height - record->ItemSize.y});
    LoadPosInfo();
}

}  // namespace m3

/*
 * Binds a small pool of item views to the entries near the window and moves them on as the content
 * scrolls. Filling the list, adding, inserting and removing end in Rebuild, which lays out the
 * records, refills the free stack and then calls Refresh; scrolling calls Refresh alone. Refresh
 * reads the places LayoutRecords wrote and takes views BuildPool freed, so those two have to run
 * first. itemDatas_ holds the entries in order, each record's Index is its position there, and a
 * record and its view point at each other while bound.
 */
#pragma once

// LoopListBase<TData, TItem>: a scroll list that shows any number of entries with a small fixed
// set of item views. It keeps one record per entry (size, place), lays the content out from them
// and binds only the entries near the window to views, moving views from entries that leave the
// window to entries that enter it as the player scrolls. A concrete list names its entry type and
// its view type (derived from LoopItemBase<TData>) and makes views in CreateItem.
//
// It sits on a MyScrollRect on the same object: it reads the window's size from its rect once,
// owns the content's size and position, and listens to the view's value changes and drags.
//
// Views: window length / (minimum entry length + spacing), truncated, plus 4, whatever the
// number of entries; every entry must be at least the minimum long. An entry counts as visible
// when its extent, widened by half its length plus the spacing on both sides, meets the window.
//
// Entries that can be null (pointers) are refused when null. Searches by entry use TData's ==;
// for pointers that is identity. TData must not be int (its overloads would clash with indices).
// Every refusal logs an error and changes nothing.

#include "ui/framework/LoopItemBase.h"
#include "ui/framework/MyScrollRect.h"

#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include "platform/anim/Ease.h"
#include "platform/anim/TweenTargets.h"
#include "platform/anim/Tweens.h"
#include "platform/base/Delegate.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

namespace LoopListMath {
constexpr int kMaxItemViews = 512;  // a bound for a minimum size near zero
// The number of item views for a window: length / (minimum + spacing), truncated, plus 4; none
// when the quotient is not finite; at most kMaxItemViews.
int ViewCount(float windowLength, float minItemLength, float spacing);
// A content position along the list, kept in [0, max(0, content - window)].
float ClampTarget(float position, float contentLength, float windowLength);
std::string Text(plat::Vec2 v);  // "(x, y)" for log lines
}  // namespace LoopListMath

// The list is also the ILoopListBase its views see: a view's size check comes back through
// ChangeItemSize, which lays the content out again. An entry can be named by value, index or
// record. The value forms search the list from one end, while the record forms go straight to the
// slot given by the record's Index.
template <class TData, class TItem>
class LoopListBase : public plat::Component, public ILoopListBase<TData> {
public:
    using Record = LoopRecord<TData>;

    // Read at the moment of the click, so it can be set or replaced after the views are made.
    std::function<void(TItem&, const std::string&)> HandleItemClick;  // every view's clicks
    // Gets the scroll view's ContentDeltaAnchoredPosition, after the views have been bound for the
    // new position.
    std::function<void(plat::Vec2)> OnValueChanged;                   // the content's movement
    std::function<void(plat::Vec2)> OnDragDistance;                   // since the drag began
    std::function<void(plat::PointerEventData&)> OnBeginDrag;
    std::function<void(plat::PointerEventData&)> OnDrag;
    std::function<void(plat::PointerEventData&)> OnEndDrag;

    // ---- Set-up and contents ----
    void Init();  // once; every operation below calls it first
    // Makes one record per entry, all of size itemSize, which then also serves as the minimum size
    // for the pool.
    void InitLoopList(const std::vector<TData>* datas, plat::Vec2 itemSize, float spacing,
                      plat::Vec2 extraArea);
    // The list keeps the caller's records themselves, not copies, and rewrites their Index,
    // AnchorPos and ItemBase, so a record can belong to one list at a time. Null records are
    // dropped.
    void InitLoopList(const std::vector<Record>* records, plat::Vec2 minItemSize, float spacing,
                      plat::Vec2 extraArea);
    // Empties the list and moves the content back to its start. The views are hidden but stay
    // made, ready for the next contents.
    void ResetData();

    void AddItem(const TData& data);
    void AddItem(const Record& record);
    void AddItems(const std::vector<TData>& datas);
    void AddItems(const std::vector<Record>& records);
    void InsertItem(int index, const TData& data);
    void InsertItem(int index, const Record& record);  // 0 <= index < count; appending is AddItem

    void RemoveItem(const TData& data);
    void RemoveItem(int index);
    void RemoveItem(const Record& record);
    void RemoveItems(std::vector<TData>& datas);  // the entries found are taken out of datas
    void RemoveItems(const std::vector<int>& indices);
    void RemoveItems(const std::vector<Record>& records);

    void UpdateItemData(const TData& data);
    void UpdateItemData(const TData& oldData, const TData& newData);
    void UpdateItemData(int index, const TData& data);
    void UpdateItemData(int index, const Record& record);
    void UpdateItemData(int index);  // binds the entry's view again; sizes and places stay

    // Fills the given view from the record, then calls OnRefreshItem. The caller picks the pair;
    // the record is not looked up in the list.
    void RefreshItem(TItem* item, const Record& record);
    void ChangeItemSize(const TData& data, plat::Vec2 offset) override;
    // For a caller that has already changed record->ItemSize: offset is the change that was made.
    // ChangeItemSize applies the change itself and then comes here.
    void OnItemSizeChanged(const Record& record, plat::Vec2 offset);

    // ---- Scrolling ----
    void ToFirst() { ToTargetPos(0, false, 0.2f, {}); }
    // An empty list gives index -1, which ToTargetPos refuses with an error.
    void ToLast() { ToTargetPos(static_cast<int>(itemDatas_.size()) - 1, false, 0.2f, {}); }
    void ToTargetPos(const TData& data);
    void ToTargetPos(int index, bool isAni, float moveTime, std::function<void()> complete);
    void ToTargetPos(const LoopListTargetPosData& posData);
    void StopMovement();

    // ---- Queries ----
    ELoopListType LoopType() const override { return ELoopListType::Vertical; }
    // The entries and the gaps between them along the list, and the window's size across it. The
    // extra area is added to the content's size only, not here.
    plat::Vec2 LoopListSize() const { return loopListSize_; }
    const std::vector<Record>& ItemDatas() const { return itemDatas_; }
    // One slot per view made. Only the first ActiveItemCount() slots belong to the latest refresh;
    // later ones can be null or hold records left from an earlier one.
    const std::vector<Record>& ActiveItemDataList() const { return activeItemDataList_; }
    int ActiveItemCount() const { return activeItemCount_; }
    std::size_t ItemViewCount() const { return itemList_.size(); }  // every view made
    std::vector<TItem*> GetActiveItemList() const;                  // shown views, creation order
    std::vector<TItem*> GetSortedActiveItemList() const;            // shown views by entry index
    bool IsOutOfRange(int index) const { return index < 0 || index >= static_cast<int>(itemDatas_.size()); }
    MyScrollRect* ListView() const { return listView_.get(); }

    // ---- Pinned entry ----
    // Keeps a pinned row in view: floatObj is shown (callback true) until the content scrolls to the
    // entry's own place, and hidden (callback false) from there on.
    void FloatItem(const TData& data, plat::Node* floatObj, std::function<void(bool)> onFloatObjActiveChange);
    // Lets go of the pinned object and leaves it shown or hidden as it is. The callback stays
    // stored but cannot run, since CheckFloat returns first when there is no object.
    void FloatItemSetNull() { floatObj_ = {}; }

protected:
    LoopListBase() = default;

    virtual void OnInit() {}
    // Called by BuildPool when a pool slot has no live view. The caller sets the view's anchors
    // and click handler afterwards. Returning null ends the pool at that slot, so fewer entries
    // can be shown.
    virtual TItem* CreateItem(plat::Node& parent) = 0;  // one item view under the content
    // Runs only from RefreshItem, after the view has been filled; binding during a scroll does not
    // call it.
    virtual void OnRefreshItem(const Record&) {}
    // An override should call this base version: it stores the position that OnDragDistance is
    // measured from, and raises OnBeginDrag.
    virtual void HandleOnBeginDrag(plat::PointerEventData& data);
    virtual void HandleOnDrag(plat::PointerEventData& data);
    virtual void HandleOnEndDrag(plat::PointerEventData& data);

    void awake() override { Init(); }

private:
    bool CheckInit();
    // Asked afresh on each use, while Init sets the content's pivot by it and BuildPool the
    // anchors of new views. LoopType must therefore give the same answer for the life of the list.
    bool vertical() const { return LoopType() == ELoopListType::Vertical; }
    float along(plat::Vec2 v) const { return vertical() ? v.y : v.x; }
    plat::Vec2 contentPosition() const;
    void LayoutRecords();  // the total size, the content's size and every entry's place
    void BuildPool();
    void Rebuild(plat::Vec2 position);
    void ChangedContents();  // after an insertion or removal
    void Refresh(plat::Vec2 position);
    void HandleOnValueChanged(plat::Vec2 normalized);
    void CheckFloat(bool force);
    int FindData(const TData& data) const;
    int FindRecord(const Record& record) const;
    void Renumber();
    void AddRecords(const std::vector<Record>& records);
    void EraseMarked(std::vector<char>& marked);

    plat::Ref<MyScrollRect> listView_;
    plat::Vec2 loopListSize_;
    plat::Vec2 showSize_;
    std::vector<Record> itemDatas_;
    std::vector<Record> incoming_;  // InitLoopList's copy, kept for its capacity
    // Besides sizing the pool, this is the size given to entries added or inserted by value.
    plat::Vec2 minItemSize_;
    float spacing_ = 0.0f;
    plat::Vec2 extraArea_;
    int activeItemCount_ = 0;
    std::vector<Record> activeItemDataList_;
    std::vector<plat::Ref<TItem>> itemList_;
    // Hidden views free to be bound, taken from the back. One destroyed while waiting stays here
    // until Refresh pops and drops it.
    std::vector<plat::Ref<TItem>> inactiveItemStack_;
    plat::Ref<plat::Node> floatObj_;
    std::function<void(bool)> handleOnFloatObjActiveChange_;
    plat::Vec2 floatTriggerAnchorPos_;
    plat::Vec2 dragBeginAnchorPos_;
    // Kept so that the next scroll request can kill a tween still under way.
    plat::TweenHandle scrollTween_;
    float longest_ = 0.0f;  // the longest entry along the list
    struct PoolShape {
        int count = 0;
        plat::Vec2 showSize, minItemSize;
        float spacing = 0.0f;
        bool operator==(const PoolShape&) const = default;
    };
    std::optional<PoolShape> loggedPool_;  // the pool last written to the log
    bool ordered_ = true;  // entries' top edges ascend (no entry shorter than minus the spacing)
    bool isInit_ = false;
};

// ---- Implementation ----

template <class TData, class TItem>
bool LoopListBase<TData, TItem>::CheckInit() {
    // A failed Init leaves isInit_ false, so a list whose scroll view was not ready tries again at
    // its next operation. Callers dereference listView_ and its content right after this check, so
    // they have to return when it gives false.
    if (!isInit_) Init();
    if (!isInit_) return false;
    if (!listView_.alive() || !listView_->content()) {
        LogUtil::LogError("LoopListBase error,the scroll view or its content is gone");
        return false;
    }
    return true;
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::Init() {
    // Without a node there are no components to look up. Returning here leaves isInit_ false, so a
    // later call can still do the work.
    if (isInit_ || !hasNode()) return;
    MyScrollRect* view = node().template getComponent<MyScrollRect>();
    plat::RectTransform* rect = node().template getComponent<plat::RectTransform>();
    if (!view || !view->content() || !rect) {
        LogUtil::LogError("LoopListBase Init error,no MyScrollRect with a content on " + node().name());
        return;
    }
    // Set before ResetData below, which goes through CheckInit: with the flag still false, that
    // would call Init again without end. listView_ has to be set by then for the same reason, as
    // CheckInit looks at it too.
    isInit_ = true;
    listView_ = plat::Ref<MyScrollRect>(*view);
    showSize_ = rect->rect().size();
    view->onValueChanged().add(plat::Delegate<plat::Vec2>::bind(
        *this, "LoopListBase.HandleOnValueChanged", [this](plat::Vec2 v) { HandleOnValueChanged(v); }));
    view->OnBeginDragEvent.add(plat::Delegate<plat::PointerEventData&>::bind(
        *this, "LoopListBase.HandleOnBeginDrag",
        [this](plat::PointerEventData& d) { HandleOnBeginDrag(d); }));
    view->OnDragEvent.add(plat::Delegate<plat::PointerEventData&>::bind(
        *this, "LoopListBase.HandleOnDrag", [this](plat::PointerEventData& d) { HandleOnDrag(d); }));
    view->OnEndDragEvent.add(plat::Delegate<plat::PointerEventData&>::bind(
        *this, "LoopListBase.HandleOnEndDrag", [this](plat::PointerEventData& d) { HandleOnEndDrag(d); }));
    // The content hangs from its start: the top centre of a vertical list or the left centre of a
    // horizontal one. A change of length then grows it towards the end and leaves the first entry
    // where it is.
    view->content()->setPivot(vertical() ? plat::Vec2{0.5f, 1.0f} : plat::Vec2{0.0f, 0.5f});
    ResetData();
    // Comes last, so a subclass can already fill the list from here: the handlers are attached and
    // the operations pass CheckInit.
    OnInit();
}

template <class TData, class TItem>
plat::Vec2 LoopListBase<TData, TItem>::contentPosition() const {
    const MyScrollRect* view = listView_.get();
    // Gives zero, the start of the list, when the scroll view or its content is gone, so callers
    // need no check of their own.
    return view && view->content() ? view->content()->anchoredPosition() : plat::Vec2{};
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::ResetData() {
    if (!CheckInit()) return;
    itemDatas_.clear();
    activeItemCount_ = 0;
    // The views hidden below are not pushed here. Rebuild runs BuildPool before it binds anything,
    // and that fills the stack again from itemList_.
    inactiveItemStack_.clear();
    for (const plat::Ref<TItem>& ref : itemList_) {
        // Hiding also undoes the binding on both sides, so a record the caller still holds no
        // longer points at a view.
        if (TItem* v = ref.get()) v->Show(false);
    }
    listView_->content()->setAnchoredPosition({});
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::InitLoopList(const std::vector<TData>* datas, plat::Vec2 itemSize,
                                              float spacing, plat::Vec2 extraArea) {
    if (!datas) {
        LogUtil::Log("InitLoopList error,datas is null!!!");
        return;
    }
    std::vector<Record> records;
    records.reserve(datas->size());
    for (const TData& d : *datas) {
        auto r = std::make_shared<LoopItemBaseData<TData>>();
        r->ItemSize = itemSize;
        r->Index = static_cast<int>(records.size());
        r->Type = LoopType();
        r->Data = d;
        records.push_back(std::move(r));
    }
    InitLoopList(&records, itemSize, spacing, extraArea);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::InitLoopList(const std::vector<Record>* records, plat::Vec2 minItemSize,
                                              float spacing, plat::Vec2 extraArea) {
    if (!records) {
        LogUtil::Log("InitLoopList error,datas is null!!!");
        return;
    }
    if (!CheckInit()) return;
    // A copy first: the caller may hand the list its own records.
    incoming_.clear();
    for (const Record& r : *records) {
        if (r) incoming_.push_back(r);
    }
    minItemSize_ = minItemSize;
    spacing_ = spacing;
    extraArea_ = extraArea;
    ResetData();
    // ResetData has left itemDatas_ empty, so the swap puts the new records in and hands the old
    // buffer to incoming_, which reuses it at the next call.
    itemDatas_.swap(incoming_);
    incoming_.clear();
    Renumber();
    Rebuild({});
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::LayoutRecords() {
    const std::size_t n = itemDatas_.size();
    // The count is unsigned, so n - 1 would wrap to a huge number for an empty list; no entries
    // means no gaps.
    const float gaps = spacing_ * static_cast<float>(n > 0 ? n - 1 : 0);
    float sum = 0.0f;
    longest_ = 0.0f;
    ordered_ = true;
    for (const Record& r : itemDatas_) {
        const float h = along(r->ItemSize);
        sum += h;
        longest_ = std::max(longest_, h);
        // An entry's length plus the spacing is the distance from its leading edge to the next
        // one's. If that is negative anywhere, the edges do not ascend and Refresh may not use its
        // binary search.
        ordered_ = ordered_ && h + spacing_ >= 0.0f;
    }
    loopListSize_ = vertical() ? plat::Vec2{showSize_.x, sum + gaps} : plat::Vec2{sum + gaps, showSize_.y};
    plat::RectTransform& content = *listView_->content();
    content.setSizeWithCurrentAnchors(plat::Axis::Horizontal, loopListSize_.x + extraArea_.x);
    content.setSizeWithCurrentAnchors(plat::Axis::Vertical, loopListSize_.y + extraArea_.y);
    // The running edge where the next entry starts, falling from 0 in a vertical list and rising
    // in a horizontal one. With heights 100 and 60 and spacing 10, the first centre is at -50, the
    // edge moves to -110 and the second centre is at -140. The total is 100 + 60 + 10 = 170.
    float s = 0.0f;
    for (const Record& r : itemDatas_) {
        if (vertical()) {
            r->AnchorPos = {0.0f, s - r->ItemSize.y * 0.5f};
            s -= r->ItemSize.y + spacing_;
        } else {
            r->AnchorPos = {s + r->ItemSize.x * 0.5f, 0.0f};
            s += r->ItemSize.x + spacing_;
        }
    }
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::BuildPool() {
    // A window of 600 with a minimum of 100 and spacing 10 gives 5 + 4 = 9 views. Entries of that
    // length lie 110 apart, and their centres count as visible over 600 + 2 * 110 = 820, so at
    // most 8 are visible at once. Entries shorter than the minimum can need more views than this.
    const int count = LoopListMath::ViewCount(along(showSize_), along(minItemSize_), spacing_);
    inactiveItemStack_.clear();
    plat::Node& parent = listView_->content()->node();
    const plat::Vec2 anchor = vertical() ? plat::Vec2{0.5f, 1.0f} : plat::Vec2{0.0f, 0.5f};
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        TItem* view = at < itemList_.size() ? itemList_[at].get() : nullptr;
        // A live view from an earlier build is used again with the anchors and click handler it
        // already has. Only an empty slot, or one whose view was destroyed, gets a new view.
        if (!view) {
            view = CreateItem(parent);
            if (!view) {
                LogUtil::LogError("LoopListBase CreateItem error,no item view made on " + node().name());
                break;
            }
            if (plat::RectTransform* rt = view->node().template getComponent<plat::RectTransform>()) {
                // The anchors sit at the same point as the content's pivot, so AnchorPos is
                // measured from the start of the content whatever its length.
                rt->setAnchorMin(anchor);
                rt->setAnchorMax(anchor);
            }
            // The view could outlive the list, so the handler checks this reference before it
            // touches any member through the captured this.
            plat::Ref<plat::Component> self(*this);
            view->HandleClick = [self, this](LoopItemBase<TData>& v, const std::string& tag) {
                if (self.alive() && HandleItemClick) HandleItemClick(static_cast<TItem&>(v), tag);
            };
            if (at < itemList_.size()) {
                itemList_[at] = plat::Ref<TItem>(*view);  // one destroyed from outside
            } else {
                itemList_.emplace_back(*view);
            }
        }
        // Frees views that are still bound as well. After a build no entry has a view, so Refresh
        // binds each visible one again and its OnInitData runs, even if the entry itself did not
        // change.
        view->Show(false);
        inactiveItemStack_.emplace_back(*view);
    }
    // Views past the count stay made, hidden.
    for (std::size_t i = inactiveItemStack_.size(); i < itemList_.size(); ++i) {
        if (TItem* v = itemList_[i].get()) v->Show(false);
    }
    // Said when the pool's shape changes, not on every rebuild of the same list.
    const PoolShape shape{count, showSize_, minItemSize_, spacing_};
    // The shape is stored only while logging is on, so a pool built with logging off is still
    // reported by the first build after it is turned on.
    if (LogUtil::CanShowLog() && !(loggedPool_ && *loggedPool_ == shape)) {
        loggedPool_ = shape;
        LogUtil::LogFormat("LoopListBase pool,count = {0},showSize = {1},spacing = {2},minItemSize = {3}",
                           count, LoopListMath::Text(showSize_), spacing_, LoopListMath::Text(minItemSize_));
    }
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::Rebuild(plat::Vec2 position) {
    LayoutRecords();
    BuildPool();
    // One null slot for each view made, hidden extras included. No record of the old contents
    // survives here to be taken for a visible one.
    activeItemDataList_.assign(itemList_.size(), nullptr);
    Refresh(position);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::ChangedContents() {
    // Ends the scroll view's own movement before sizes and places change under it.
    StopMovement();
    Renumber();
    // The content keeps its place, and the views are bound for where it is.
    Rebuild(contentPosition());
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::Refresh(plat::Vec2 p) {
    if (!isInit_) return;
    // This can be more than the views waiting on the stack, because views past the pool's count
    // have slots too. The binding loop below therefore checks for a shortage of its own.
    const std::size_t slots = activeItemDataList_.size();
    std::size_t count = 0;
    bool overflow = false;
    const float g = spacing_;
    // Depth runs from the start of the content towards its end on both axes. A vertical list
    // scrolls by raising y and a horizontal one by lowering x, hence the change of sign.
    const float top = vertical() ? p.y : -p.x;
    const float bottom = top + along(showSize_);
    auto it = itemDatas_.begin();
    if (ordered_) {
        // Entries whose top edge lies more than the longest entry (and a half) above the window
        // are above it whatever their length: the scan starts after them.
        const float skip = top - 1.5f * longest_ - g;
        it = std::partition_point(itemDatas_.begin(), itemDatas_.end(), [this, skip](const Record& r) {
            const float h = along(r->ItemSize);
            const float d = vertical() ? -r->AnchorPos.y : r->AnchorPos.x;
            return d - h * 0.5f < skip;
        });
    }
    for (; it != itemDatas_.end(); ++it) {
        const Record& r = *it;
        const float d = vertical() ? -r->AnchorPos.y : r->AnchorPos.x;  // depth of the centre
        const float h = along(r->ItemSize);
        // With the window at 0 to 600, entries of 100 and spacing 10, the centres lie at 50, 160,
        // 270 and so on. Those up to 710 pass, so entries 0 to 6 are taken: the margin binds a
        // view before its entry comes into sight.
        if (d + h + g >= top && d - h - g <= bottom) {
            if (count < slots) {
                activeItemDataList_[count++] = r;
            } else {
                overflow = true;
            }
        } else if (d + h + g <= bottom) {
            continue;  // above the window
        } else {
            break;  // below it
        }
    }
    activeItemCount_ = static_cast<int>(count);
    const auto first = activeItemDataList_.begin();
    const auto last = first + static_cast<std::ptrdiff_t>(count);
    // Views whose entries left are freed before any is bound, so the entries coming in can use
    // them. The other way round, the stack could run dry while views sat on entries already out of
    // range.
    for (const plat::Ref<TItem>& ref : itemList_) {
        TItem* v = ref.get();
        if (!v || !v->IsActive()) continue;
        // Compared by record, not by value. A view whose entry is still visible keeps its binding
        // and is not filled again, so a small scroll costs little.
        if (v->LoopData && std::find(first, last, v->LoopData) != last) continue;
        v->Show(false);
        inactiveItemStack_.push_back(ref);
    }
    // A view's fill may call back into the list: each slot is read afresh, held by value.
    for (std::size_t i = 0; i < count && i < activeItemDataList_.size(); ++i) {
        const Record r = activeItemDataList_[i];
        // The entry kept its view in the pass above, or a callback has bound it in the meantime; a
        // second view would leave two showing one record.
        if (!r || r->ItemBase.alive()) continue;
        TItem* v = nullptr;
        // A reference whose view was destroyed comes off the stack and is dropped, and the next
        // one is tried.
        while (!v && !inactiveItemStack_.empty()) {
            v = inactiveItemStack_.back().get();
            inactiveItemStack_.pop_back();
        }
        if (!v) {
            overflow = true;
            break;
        }
        v->InitData(r, *this, *this);
    }
    // A separate pass, so every view that could be bound is in place before the first of them
    // hears the position, and views that kept their entry hear it too.
    for (std::size_t i = 0; i < count && i < activeItemDataList_.size(); ++i) {
        const Record r = activeItemDataList_[i];
        if (LoopItemBase<TData>* v = r ? r->ItemBase.get() : nullptr) v->CheckItemHalfArea(p);
    }
    if (overflow) LogUtil::LogError("LoopListBase Refresh error,more entries visible than item views!");
    // Each refresh tests the pinned row as well, so it follows scrolling, jumps and size changes
    // alike.
    CheckFloat(false);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::HandleOnValueChanged(plat::Vec2) {
    // The normalized value is not used: layout and pool work in content units, so the position is
    // read from the content.
    const plat::Vec2 p = contentPosition();
    // Runs before the listeners, so a handler that asks for the active views gets those for the
    // new position.
    Refresh(p);
    if (OnValueChanged) OnValueChanged(listView_->ContentDeltaAnchoredPosition());
    if (OnDragDistance) OnDragDistance(p - dragBeginAnchorPos_);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::HandleOnBeginDrag(plat::PointerEventData& data) {
    dragBeginAnchorPos_ = contentPosition();
    if (OnBeginDrag) OnBeginDrag(data);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::HandleOnDrag(plat::PointerEventData& data) {
    if (OnDrag) OnDrag(data);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::HandleOnEndDrag(plat::PointerEventData& data) {
    if (OnEndDrag) OnEndDrag(data);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::Renumber() {
    // FindRecord relies on this numbering, and UpdateItemData matches views by it, so it has to
    // run after each change in the order of records and before views are filled.
    for (std::size_t i = 0; i < itemDatas_.size(); ++i) itemDatas_[i]->Index = static_cast<int>(i);
}

template <class TData, class TItem>
int LoopListBase<TData, TItem>::FindData(const TData& data) const {
    for (std::size_t i = 0; i < itemDatas_.size(); ++i) {
        // Of several equal entries the first is found, so UpdateItemData, ChangeItemSize,
        // ToTargetPos and FloatItem act on that one when given a value.
        if (itemDatas_[i]->Data == data) return static_cast<int>(i);
    }
    return -1;
}

template <class TData, class TItem>
int LoopListBase<TData, TItem>::FindRecord(const Record& record) const {
    // Indices are kept 0..n-1, so a record in the list sits at its own index.
    if (!record || IsOutOfRange(record->Index)) return -1;
    // The index alone proves nothing: a record removed earlier keeps its old Index, say 3, while
    // another record now sits at 3. Comparing the pointers tells them apart.
    return itemDatas_[static_cast<std::size_t>(record->Index)] == record ? record->Index : -1;
}

// ---- Adding and inserting ----

template <class TData, class TItem>
void LoopListBase<TData, TItem>::AddRecords(const std::vector<Record>& records) {
    for (const Record& r : records) {
        if (r) itemDatas_.push_back(r);
    }
    // Called once for the whole batch, so adding many entries together costs one layout and one
    // binding pass instead of one for each.
    ChangedContents();
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::AddItem(const TData& data) {
    if (!CheckInit()) return;
    if (IsNullLoopData(data)) {
        LogUtil::LogError("AddItem error,data is null");
        return;
    }
    auto r = std::make_shared<LoopItemBaseData<TData>>();
    // The real length may not be known yet. The entry starts at the minimum, and its view can
    // correct that through StartSizeCheck once it is filled.
    r->ItemSize = minItemSize_;
    r->Index = static_cast<int>(itemDatas_.size());
    r->Type = LoopType();
    r->Data = data;
    AddRecords({r});
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::AddItem(const Record& record) {
    if (!CheckInit()) return;
    if (!record) {
        LogUtil::LogError("AddItem error,data is null");
        return;
    }
    AddRecords({record});
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::AddItems(const std::vector<TData>& datas) {
    if (!CheckInit()) return;
    if (datas.empty()) {
        LogUtil::LogError("AddItems error,data is null");
        return;
    }
    std::vector<Record> records;
    records.reserve(datas.size());
    for (const TData& d : datas) {
        // A null entry is left out and the others are still added.
        if (IsNullLoopData(d)) continue;
        auto r = std::make_shared<LoopItemBaseData<TData>>();
        r->ItemSize = minItemSize_;
        // A provisional value, the same for the whole batch; Renumber gives each record its own
        // once they are in the list.
        r->Index = static_cast<int>(itemDatas_.size());
        r->Type = LoopType();
        r->Data = d;
        records.push_back(std::move(r));
    }
    AddRecords(records);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::AddItems(const std::vector<Record>& records) {
    if (!CheckInit()) return;
    if (records.empty()) {
        LogUtil::LogError("AddItems error,data is null");
        return;
    }
    AddRecords(records);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::InsertItem(int index, const TData& data) {
    if (!CheckInit()) return;
    if (IsNullLoopData(data)) {
        LogUtil::LogError("InsertItem error,data is null");
        return;
    }
    auto r = std::make_shared<LoopItemBaseData<TData>>();
    r->ItemSize = minItemSize_;
    r->Index = index;
    r->Type = LoopType();
    r->Data = data;
    InsertItem(index, r);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::InsertItem(int index, const Record& record) {
    if (!CheckInit()) return;
    if (!record) {
        LogUtil::LogError("InsertItem error,data is null");
        return;
    }
    // An index equal to the count is refused too, so an empty list has no index to insert at.
    if (IsOutOfRange(index)) {
        LogUtil::LogError("InsertItem error,index is out of range,index = " + GString::ToText(index) +
                          ",_itemDatas.Count = " + GString::ToText(itemDatas_.size()));
        return;
    }
    itemDatas_.insert(itemDatas_.begin() + index, record);
    ChangedContents();
}

// ---- Removing ----

template <class TData, class TItem>
void LoopListBase<TData, TItem>::EraseMarked(std::vector<char>& marked) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < itemDatas_.size(); ++i) {
        // Kept entries close up towards the front in their old order. Until the first marked one,
        // each is moved onto itself, which std::shared_ptr leaves intact.
        if (!marked[i]) itemDatas_[out++] = std::move(itemDatas_[i]);
    }
    itemDatas_.resize(out);
    ChangedContents();
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::RemoveItems(std::vector<TData>& datas) {
    if (!CheckInit()) return;
    if (datas.empty()) {
        LogUtil::LogError("RemoveItems error,datas is null");
        return;
    }
    std::vector<char> marked(itemDatas_.size(), 0);
    // Walks from the end and lets each value in datas claim one entry. With entries A, B, A and
    // datas {A}, index 2 goes and index 0 stays; {A, A} removes both. The walk stops once datas is
    // empty.
    for (std::size_t i = itemDatas_.size(); i-- > 0 && !datas.empty();) {
        auto it = std::find(datas.begin(), datas.end(), itemDatas_[i]->Data);
        if (it == datas.end()) continue;
        // Only marked for now: erasing here would shift the later entries away from their places
        // in marked.
        marked[i] = 1;
        datas.erase(it);
    }
    // What remains in datas was not found. The entries that were found are removed all the same.
    if (!datas.empty()) LogUtil::LogError("RemoveItems error,datas has data not exist in _itemDatas!");
    EraseMarked(marked);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::RemoveItems(const std::vector<int>& indices) {
    if (!CheckInit()) return;
    if (indices.empty()) {
        LogUtil::LogError("RemoveItems error,datas is null");
        return;
    }
    std::vector<char> marked(itemDatas_.size(), 0);
    std::vector<int> sorted(indices);
    // Works on a copy, so the caller's vector keeps its order. Sorting brings equal indices
    // together, which std::unique needs to drop them.
    std::sort(sorted.begin(), sorted.end());
    // Each index names an entry of the list as it was: one named twice goes once.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        if (IsOutOfRange(*it)) {
            LogUtil::LogError("RemoveItems error,index " + GString::ToText(*it) +
                              " is out of range, _itemDatas.Count = " + GString::ToText(itemDatas_.size()) +
                              "!");
            continue;
        }
        // Nothing is erased before EraseMarked, so {1, 3} means the entries at 1 and 3 before the
        // call; removing 1 does not turn 3 into another entry.
        marked[static_cast<std::size_t>(*it)] = 1;
    }
    EraseMarked(marked);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::RemoveItems(const std::vector<Record>& records) {
    if (!CheckInit()) return;
    if (records.empty()) {
        LogUtil::LogError("RemoveItems error,datas is null");
        return;
    }
    std::vector<char> marked(itemDatas_.size(), 0);
    for (const Record& r : records) {
        // Gives -1 for a null record or one that is not in this list, and such a record is passed
        // over.
        const int at = FindRecord(r);
        if (at >= 0) marked[static_cast<std::size_t>(at)] = 1;
    }
    EraseMarked(marked);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::RemoveItem(const TData& data) {
    if (!CheckInit()) return;
    if (IsNullLoopData(data)) {
        LogUtil::LogError("RemoveItem error,data is null");
        return;
    }
    // RemoveItems takes the values it finds out of its argument, so it gets a list of its own. For
    // equal entries this removes the last, as explained there.
    std::vector<TData> list{data};
    RemoveItems(list);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::RemoveItem(int index) {
    if (!CheckInit()) return;
    if (IsOutOfRange(index)) {
        LogUtil::LogError("RemoveItem error,index is out of range,index = " + GString::ToText(index) +
                          ",_itemDatas.Count = " + GString::ToText(itemDatas_.size()));
        return;
    }
    RemoveItems(std::vector<int>{index});
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::RemoveItem(const Record& record) {
    if (!CheckInit()) return;
    if (!record) {
        LogUtil::LogError("RemoveItem error,item is null");
        return;
    }
    RemoveItems(std::vector<Record>{record});
}

// ---- Updating ----

template <class TData, class TItem>
void LoopListBase<TData, TItem>::UpdateItemData(const TData& data) {
    if (!CheckInit()) return;
    if (IsNullLoopData(data)) {
        LogUtil::LogError("UpdateItemData error,data is null!!!");
        return;
    }
    const int at = FindData(data);
    if (at < 0) {
        LogUtil::LogError("UpdateItemData error,data is not exist in _itemDatas!");
        return;
    }
    UpdateItemData(at, data);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::UpdateItemData(const TData& oldData, const TData& newData) {
    if (!CheckInit()) return;
    if (IsNullLoopData(oldData) || IsNullLoopData(newData)) {
        LogUtil::LogError("UpdateItemData error,oldData or newData is null!!!");
        return;
    }
    const int at = FindData(oldData);
    if (at < 0) {
        LogUtil::LogError("UpdateItemData error,oldData is not exist in _itemDatas!");
        return;
    }
    UpdateItemData(at, newData);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::UpdateItemData(int index, const TData& data) {
    if (!CheckInit()) return;
    if (IsNullLoopData(data)) {
        LogUtil::LogError("UpdateItemData error,data is null!!!");
        return;
    }
    if (IsOutOfRange(index)) {
        UpdateItemData(index);  // logs the range
        return;
    }
    // Only the entry's value changes. The record, its size, its place and its view stay, so the
    // layout need not run.
    itemDatas_[static_cast<std::size_t>(index)]->Data = data;
    UpdateItemData(index);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::UpdateItemData(int index, const Record& record) {
    if (!CheckInit()) return;
    if (!record) {
        LogUtil::LogError("UpdateItemData error,data is null");
        return;
    }
    if (IsOutOfRange(index)) {
        UpdateItemData(index);
        return;
    }
    Record& slot = itemDatas_[static_cast<std::size_t>(index)];
    // The caller handed back the record already in this slot, perhaps after editing its Data:
    // there is nothing to exchange, only a view to fill again.
    if (slot == record) {
        UpdateItemData(index);
        return;
    }
    // The new record takes the old one's place in the list and its view.
    record->Index = slot->Index;
    // Index, place and type come from the old record, but ItemSize stays the new record's own.
    record->AnchorPos = slot->AnchorPos;
    record->Type = slot->Type;
    // Read before the link is cleared in the next step, which in turn has to come before slot is
    // overwritten: after that the old record can no longer be reached through it.
    LoopItemBase<TData>* view = slot->ItemBase.get();
    slot->SetItemBase(nullptr);
    slot = record;
    if (view) {
        // Filled at once, so the view goes from the old record to the new one without passing
        // through the free stack.
        view->InitData(record, *this, *this);
        return;
    }
    UpdateItemData(index);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::UpdateItemData(int index) {
    if (!CheckInit()) return;
    if (IsOutOfRange(index)) {
        LogUtil::LogError("UpdateItemData error,index is out of range,index = " + GString::ToText(index) +
                          ",_itemDatas.Count = " + GString::ToText(itemDatas_.size()));
        return;
    }
    const Record& record = itemDatas_[static_cast<std::size_t>(index)];
    for (const plat::Ref<TItem>& ref : itemList_) {
        TItem* v = ref.get();
        // Indices are unique after Renumber, so at most one shown view matches. An entry without a
        // view needs nothing done: its value is read when a view is next bound to it.
        if (v && v->IsActive() && v->LoopData && v->LoopData->Index == record->Index) {
            v->InitData(record, *this, *this);
            return;
        }
    }
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::RefreshItem(TItem* item, const Record& record) {
    if (!CheckInit()) return;
    if (!item) {
        LogUtil::LogError("RefreshItem error,item is null!");
        return;
    }
    if (!record) {
        LogUtil::LogError("RefreshItem error,data is null!");
        return;
    }
    // InitData first lets go of the record the view held before, if that one still points at this
    // view, so the old entry does not claim it as well.
    item->InitData(record, *this, *this);
    OnRefreshItem(record);
}

// ---- Resizing ----

template <class TData, class TItem>
void LoopListBase<TData, TItem>::ChangeItemSize(const TData& data, plat::Vec2 offset) {
    if (!CheckInit()) return;
    if (IsNullLoopData(data)) {
        LogUtil::LogError("UpdateItemData error,data is null!!!");
        return;
    }
    const int at = FindData(data);
    if (at < 0) {
        LogUtil::LogError("ChangeItemSize error,data is not exist in _itemDatas!");
        return;
    }
    const Record& r = itemDatas_[static_cast<std::size_t>(at)];
    // The offset is a difference, not a new size: a view that measures 140 against a recorded 100
    // passes 40.
    r->ItemSize = r->ItemSize + offset;
    OnItemSizeChanged(r, offset);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::OnItemSizeChanged(const Record& record, plat::Vec2 offset) {
    if (!CheckInit()) return;
    // The same limit as the view's own size check, which ends without a call when the length along
    // the list has not changed.
    if (std::fabs(offset.x) < 1e-6f && std::fabs(offset.y) < 1e-6f) {
        LogUtil::LogError("OnItemSizeChanged error,offset is zero!!!");
        return;
    }
    if (!record) {
        LogUtil::LogError("OnItemSizeChanged error,item is null!!!");
        return;
    }
    // Checked before anything moves: a record from outside the list would otherwise shift the
    // content for an entry that is not in it.
    if (FindRecord(record) < 0) {
        LogUtil::LogError("OnItemSizeChanged error,data is not exist in _itemDatas!");
        return;
    }
    // The whole list is laid out, since each entry after the resized one moves, and the total, the
    // longest length and the ordering can change as well.
    LayoutRecords();
    MyScrollRect& view = *listView_;
    // Growing an entry pushes those after it further along. In a vertical list, one that grows by
    // 40 puts the next entries 40 lower, and raising the content by 40 keeps them where they were
    // on screen. This is done when the reported movement along the list is zero or negative.
    if (along(view.ContentDeltaAnchoredPosition()) <= 0.0f) {
        // Along the list only: a wider row of a vertical list does not move the content sideways.
        view.ManuallyChangeContentAnchoredPosition(vertical() ? plat::Vec2{0.0f, offset.y}
                                                              : plat::Vec2{offset.x, 0.0f});
    }
    // Takes the position afresh, as the adjustment above may have moved the content.
    Refresh(contentPosition());
    // Views that kept their entry were not bound again by Refresh, so they still have the old
    // place and size and need them set here. Leftover slots do no harm: a null is skipped, and a
    // record out of range has no view.
    for (const Record& r : activeItemDataList_) {
        if (!r) continue;
        if (LoopItemBase<TData>* v = r->ItemBase.get()) v->LoadPosInfo();
    }
}

// ---- Scrolling ----

template <class TData, class TItem>
void LoopListBase<TData, TItem>::StopMovement() {
    // Can be called before Init or after the scroll view is gone, and then does nothing.
    if (MyScrollRect* view = listView_.get()) view->stopMovement();
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::ToTargetPos(const TData& data) {
    if (!CheckInit()) return;
    if (IsNullLoopData(data)) {
        LogUtil::LogError("ToTargetPos error,data is null");
        return;
    }
    const int at = FindData(data);
    if (at < 0) {
        LogUtil::LogError("ToTargetPos error,data is not exist in _itemDatas!");
        return;
    }
    ToTargetPos(at, false, 0.2f, {});
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::ToTargetPos(int index, bool isAni, float moveTime,
                                             std::function<void()> complete) {
    LoopListTargetPosData request;
    request.Index = index;
    request.IsAni = isAni;
    request.MoveTime = moveTime;
    request.Complete = std::move(complete);
    ToTargetPos(request);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::ToTargetPos(const LoopListTargetPosData& posData) {
    if (!CheckInit()) return;
    if (IsOutOfRange(posData.Index)) {
        LogUtil::LogError(
            "ToTargetPos error,index is out of range,index = " + GString::ToText(posData.Index) +
            ",_itemDatas.Count = " + GString::ToText(itemDatas_.size()));
        return;
    }
    // The view's own movement and an earlier tween would both go on changing the position after it
    // is set below, so both are ended first.
    StopMovement();
    scrollTween_.kill();
    const Record& r = itemDatas_[static_cast<std::size_t>(posData.Index)];
    plat::RectTransform& content = *listView_->content();
    // Includes the extra area, so the far limit of the scroll lets that area come into the window
    // too.
    const plat::Vec2 contentSize = content.rect().size();
    plat::Vec2 target;
    if (vertical()) {
        target.x = posData.OffsetPos.x;
        // Centres the entry in the window as far as the ends allow. Take 20 entries of 100 with
        // spacing 10, no extra area and a window of 600: the content is 2190 long. Entry 10 has
        // its centre at -1150, so the target is 1150 - 300 = 850. Entry 0 gives -250, raised to 0,
        // and entry 19 gives 1840, cut to 2190 - 600 = 1590.
        target.y = LoopListMath::ClampTarget(-showSize_.y * 0.5f - r->AnchorPos.y + posData.OffsetPos.y,
                                             contentSize.y, showSize_.y);
    } else {
        // Scrolling right moves the content left: the place is the negative of the distance.
        target.x = -LoopListMath::ClampTarget(r->AnchorPos.x - showSize_.x * 0.5f - posData.OffsetPos.x,
                                              contentSize.x, showSize_.x);
        target.y = posData.OffsetPos.y;
    }
    // A plain jump binds the views before the call returns. Complete belongs to the animated path
    // and is not called here.
    if (!posData.IsAni) {
        content.setAnchoredPosition(target);
        Refresh(target);
        return;
    }
    MyScrollRect& view = *listView_;
    plat::Ref<MyScrollRect> viewRef(view);
    // The tween may still run when the scroll view is gone, so both functions look it up through
    // the reference: the getter then gives zero and the setter does nothing.
    auto property = plat::valueOf<plat::Vec2>(
        view, [viewRef] { return viewRef.alive() ? viewRef->content()->anchoredPosition() : plat::Vec2{}; },
        [viewRef](const plat::Vec2& v) {
            if (MyScrollRect* s = viewRef.get()) s->SetContentPosition(v);
        });
    scrollTween_ = plat::Tweens::of(platform()).to(std::move(property), target, posData.MoveTime);
    scrollTween_.setEase(plat::Ease::Linear);
    if (posData.Complete) {
        plat::Ref<plat::Component> self(*this);
        // A copy, because posData belongs to the caller and may be gone by the time the tween
        // ends.
        std::function<void()> complete = posData.Complete;
        scrollTween_.onComplete([self, complete] {
            // The caller's function may use the list, so it is dropped when the list no longer
            // exists.
            if (self.alive()) complete();
        });
    }
}

// ---- Queries ----

template <class TData, class TItem>
std::vector<TItem*> LoopListBase<TData, TItem>::GetActiveItemList() const {
    // A snapshot: the pointers give no ownership, and the next scroll or rebuild can bind the same
    // views to other entries.
    std::vector<TItem*> shown;
    for (const plat::Ref<TItem>& ref : itemList_) {
        if (TItem* v = ref.get(); v && v->IsActive()) shown.push_back(v);
    }
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("GetActiveItemList,_itemList:{0}", itemList_.size());
    return shown;
}

template <class TData, class TItem>
std::vector<TItem*> LoopListBase<TData, TItem>::GetSortedActiveItemList() const {
    // Creation order says nothing about entry order once views have been recycled: after some
    // scrolling the first view made may show the last visible entry. Hence the sort by record
    // below.
    std::vector<TItem*> shown;
    for (const plat::Ref<TItem>& ref : itemList_) {
        if (TItem* v = ref.get(); v && v->IsActive()) shown.push_back(v);
    }
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("GetSortedActiveItemList:_itemList:{0}", itemList_.size());
    bool missing = false;
    for (TItem* v : shown) missing = missing || FindRecord(v->LoopData) < 0;
    if (missing) LogUtil::LogError("GetSortedActiveItemList error,不应该有item在_itemDatas里找不到！");
    // A view whose record is not in the list keeps its place among the others (compares equal).
    std::stable_sort(shown.begin(), shown.end(), [this](TItem* a, TItem* b) {
        const int ia = FindRecord(a->LoopData);
        const int ib = FindRecord(b->LoopData);
        if (ia < 0 || ib < 0) return false;
        return ia < ib;
    });
    return shown;
}

// ---- Pinned entry ----

template <class TData, class TItem>
void LoopListBase<TData, TItem>::FloatItem(const TData& data, plat::Node* floatObj,
                                           std::function<void(bool)> onFloatObjActiveChange) {
    if (!CheckInit()) return;
    if (IsNullLoopData(data) || !floatObj) {
        LogUtil::LogError("FloatItem error,data or floatObj is null!!!");
        return;
    }
    const int at = FindData(data);
    if (at < 0) {
        LogUtil::LogError("FloatItem error,列表里没有对应的data!!!");
        return;
    }
    // One pinned object is kept at a time. A second call replaces the object and its callback, and
    // leaves the earlier object shown or hidden as it was.
    floatObj_ = plat::Ref<plat::Node>(*floatObj);
    handleOnFloatObjActiveChange_ = std::move(onFloatObjActiveChange);
    if (plat::RectTransform* rt = floatObj->getComponent<plat::RectTransform>()) rt->syncPlacement();
    listView_->content()->syncPlacement();
    const plat::Vec3 q =
        listView_->node().transform().inverseTransformPoint(floatObj->transform().position());
    const plat::Vec2 c = contentPosition();
    const plat::Vec2 anchor = itemDatas_[static_cast<std::size_t>(at)]->AnchorPos;
    floatTriggerAnchorPos_ =
        vertical() ? plat::Vec2{0.0f, q.y - c.y - anchor.y} : plat::Vec2{q.x - c.x - anchor.x, 0.0f};
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("FloatItem,floatTriggerAnchorPos = {0}",
                           LoopListMath::Text(floatTriggerAnchorPos_));
    // Forced, so the object is set and the callback told the starting state even when the object
    // already happens to be in it.
    CheckFloat(true);
}

template <class TData, class TItem>
void LoopListBase<TData, TItem>::CheckFloat(bool force) {
    plat::Node* floatObj = floatObj_.get();
    if (!floatObj) return;
    // Reaching the trigger exactly counts as arrived: with a trigger of 400, the object is shown
    // at 399 and hidden at 400.
    const bool show = !(along(contentPosition()) >= along(floatTriggerAnchorPos_));
    // The object's own flag serves as the memory, so the callback runs when the state changes and
    // not on every scroll step. If other code switches the object, the next refresh puts it right.
    if (!force && floatObj->activeSelf() == show) return;
    // Switched before the callback, which therefore finds the object already in the state it is
    // told of.
    floatObj->setActive(show);
    if (handleOnFloatObjActiveChange_) handleOnFloatObjActiveChange_(show);
}

}  // namespace m3

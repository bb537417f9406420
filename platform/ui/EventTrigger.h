#pragma once

// EventTrigger: takes every pointer and selection event its object is sent and runs the
// delegates added for that kind. Being a handler of every kind, it also keeps those events from
// the handlers above it (a scroll view above it sees no drag): a subclass that passes an event on
// overrides that kind's method. Delegates belong to whoever added them, so a copy made from a
// template starts with none.

#include "platform/base/Delegate.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace m3::plat {

class EventTrigger : public Cloneable<EventTrigger>, public PointerHandler {
public:
    static constexpr std::size_t kKinds = 13;  // the kinds of EventKind
    using Callback = UiEvent<PointerEventData&>;

    uint32_t handledEvents() const override;  // every kind
    Callback& on(EventKind kind);             // the delegates of one kind, run in the order added
    void add(EventKind kind, Delegate<PointerEventData&> delegate) { on(kind).add(std::move(delegate)); }
    bool remove(EventKind kind, const Delegate<PointerEventData&>& delegate) {
        return on(kind).remove(delegate);
    }
    void removeAll();

    void onPointerDown(PointerEventData& data) override { run(EventKind::PointerDown, data); }
    void onPointerUp(PointerEventData& data) override { run(EventKind::PointerUp, data); }
    void onPointerClick(PointerEventData& data) override { run(EventKind::PointerClick, data); }
    void onInitializePotentialDrag(PointerEventData& data) override {
        run(EventKind::InitializePotentialDrag, data);
    }
    void onBeginDrag(PointerEventData& data) override { run(EventKind::BeginDrag, data); }
    void onDrag(PointerEventData& data) override { run(EventKind::Drag, data); }
    void onEndDrag(PointerEventData& data) override { run(EventKind::EndDrag, data); }
    void onDrop(PointerEventData& data) override { run(EventKind::Drop, data); }
    void onScroll(PointerEventData& data) override { run(EventKind::Scroll, data); }
    void onPointerEnter(PointerEventData& data) override { run(EventKind::PointerEnter, data); }
    void onPointerExit(PointerEventData& data) override { run(EventKind::PointerExit, data); }
    void onSelect(PointerEventData& data) override { run(EventKind::Select, data); }
    void onDeselect(PointerEventData& data) override { run(EventKind::Deselect, data); }

protected:
    void run(EventKind kind, PointerEventData& data) { on(kind).run(data); }

private:
    std::array<Callback, kKinds> entries_;
};

// A kind by its name ("PointerClick", "BeginDrag"...), for data that names one.
std::optional<EventKind> eventKindFromName(std::string_view name);

}  // namespace m3::plat

/*
 * Keeps one callback list per event kind, in the slot given by the position of the kind's single
 * bit, and finds kinds by name through the same numbering.
 */
#include "platform/ui/EventTrigger.h"

#include <bit>
#include <cassert>

namespace m3::plat {

namespace {
// The order must follow the bits of EventKind, because a name's index becomes its bit: Drop, at
// index 7, yields 1 << 7.
constexpr std::string_view kNames[EventTrigger::kKinds] = {
    "PointerDown", "PointerUp",    "PointerClick", "InitializePotentialDrag",
    "BeginDrag",   "Drag",         "EndDrag",      "Drop",
    "Scroll",      "PointerEnter", "PointerExit",  "Select",
    "Deselect"};
}  // namespace

uint32_t EventTrigger::handledEvents() const {
    return (1u << kKinds) - 1u;
}

EventTrigger::Callback& EventTrigger::on(EventKind kind) {
    const auto bit = static_cast<uint32_t>(kind);
    // A combined mask has no slot of its own.
    assert(std::has_single_bit(bit) && std::countr_zero(bit) < static_cast<int>(kKinds) && "one event kind");
    return entries_[static_cast<std::size_t>(std::countr_zero(bit))];
}

void EventTrigger::removeAll() {
    for (Callback& c : entries_) c.clear();
}

std::optional<EventKind> eventKindFromName(std::string_view name) {
    for (std::size_t i = 0; i < EventTrigger::kKinds; ++i) {
        if (kNames[i] == name) return static_cast<EventKind>(1u << i);
    }
    return std::nullopt;
}

}  // namespace m3::plat

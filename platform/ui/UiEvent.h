#pragma once

// UiEvent: a component's callback list that a copy starts empty: listeners belong to the object
// that added them, not to a copy made from a template.

#include "platform/base/CallbackList.h"

namespace m3::plat {

template <class... A>
class UiEvent : public CallbackList<A...> {
public:
    UiEvent() = default;
    UiEvent(const UiEvent&) : CallbackList<A...>() {}
    UiEvent& operator=(const UiEvent&) { return *this; }
};

}  // namespace m3::plat

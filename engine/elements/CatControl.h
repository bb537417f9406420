#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// CatControl: brings hidden cats back out and collects cats with no nest left.
class CatControl : public ElementControl {
public:
    using ElementControl::ElementControl;
};

}  // namespace m3

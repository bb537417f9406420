#pragma once

// DebugConsole: a marker component for the developer console object; it has no behaviour.

#include "platform/scene/Component.h"

namespace m3 {

class DebugConsole : public plat::Cloneable<DebugConsole> {};

}  // namespace m3

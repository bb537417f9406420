#pragma once

// DontDestroy: keeps its object across scene changes from the moment it awakes. Only a root can be
// kept; on any other object the scene manager refuses it with a log line.

#include "platform/Platform.h"
#include "platform/scene/Component.h"

namespace m3 {

class DontDestroy : public plat::Cloneable<DontDestroy> {
protected:
    void awake() override { platform().scenes().dontDestroyOnLoad(node()); }
};

}  // namespace m3

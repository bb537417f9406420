#pragma once

// LocalizeHandler: the texts of the current language and the elements showing them.
// Thin framework base, filled in by the localisation layer; until then it holds only what the application
// object relies on. The application object creates the first registered subclass in its place.

#include "platform/scene/Component.h"

namespace m3 {

class LocalizeHandler : public plat::Component {
public:
    virtual void LogOut() {}  // called by GameManager::Logout; the base has nothing to reset
};

}  // namespace m3

#pragma once

// ProtectedStore: the running game's protected credential store ("credentials.json" in the
// persistent folder, memory only without one), on its own scene object made on first use and
// kept across scene changes, so it lives and dies with the game. Main thread only.

#include "core/app/SingletonBehaviourWhenNeed.h"

#include "platform/storage/Credentials.h"

#include <memory>

namespace m3 {

class ProtectedStore : public SingletonBehaviourWhenNeed<ProtectedStore> {
public:
    ProtectedStore() = default;

    // The store of the running game; null while no game runs or off the main thread.
    static plat::Credentials* Current();

protected:
    void awake() override;

private:
    std::unique_ptr<plat::Credentials> credentials_;
};

}  // namespace m3

#pragma once

// SingletonBehaviour<T>: base of a scene component that has one registered instance per class T,
// reached through T::instance(). The component registers itself when it is first activated (its
// awake) and moves its scene object into the kept scene so it survives scene changes. It never
// creates an instance: placing one in a scene or the start-up pipeline does.
//
// A second component of the same class is not registered (a warning names the first one's scene
// object) and is left where it is. A destroyed instance reads as none at once, so nothing needs
// to unregister by hand. Main thread only.

#include "platform/Platform.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace m3 {

template <class T>
class SingletonBehaviour : public plat::Component {
public:
    static T* instance() { return instance_.get(); }  // none before registration or once destroyed
    bool isRegisteredInstance() const { return instance_.handle() == handle() && instance_.alive(); }

protected:
    SingletonBehaviour() = default;
    ~SingletonBehaviour() override {
        if (instance_.handle() == handle()) instance_ = {};
    }

    // Registration. A subclass that overrides it calls this first.
    void awake() override {
        if (const T* registered = instance_.get()) {
            platform().log().warning("已经存在相同的单例脚本:" + registered->node().name());
            return;
        }
        instance_ = plat::Ref<T>(static_cast<T&>(*this));
        platform().scenes().dontDestroyOnLoad(node());
    }

private:
    static inline plat::Ref<T> instance_;
};

}  // namespace m3

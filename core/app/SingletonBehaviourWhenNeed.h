#pragma once

// SingletonBehaviourWhenNeed<T>: base of a scene component made on first use. T::instance()
// answers the registered instance, or makes one: a new root object named after T's registered
// class name (the C++ name when T is not registered), with a T on it, kept across scene changes.
// A destroyed instance reads as none at once and the next use makes a fresh one. The component
// is made before it is registered, so code in its own awake still sees no instance (and makes
// no second one).
//
// Main thread only. With no game running (AppPlatform) it answers none and makes nothing.

#include "core/app/AppPlatform.h"

#include "platform/Platform.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <string>

namespace m3 {

template <class T>
class SingletonBehaviourWhenNeed : public plat::Component {
public:
    static T* instance() {
        if (T* live = instance_.get()) return live;
        plat::Services* platform = AppPlatform::Current();
        if (!platform || creating_) return nullptr;  // while it is made, its own code sees none
        if (!platform->isMainThread()) {
            platform->log().error("SingletonBehaviourWhenNeed: an instance is made on the main thread only");
            return nullptr;
        }
        const plat::TypeInfo* info = platform->types().find<T>();
        plat::Node& node =
            platform->scenes().activeScene().createRoot(info ? info->fullName() : std::string());
        creating_ = true;
        T& made = node.template addComponent<T>();
        creating_ = false;
        instance_ = plat::Ref<T>(made);
        if (!info) node.setName(made.typeName());
        platform->scenes().dontDestroyOnLoad(node);
        return instance_.get();
    }

protected:
    SingletonBehaviourWhenNeed() = default;
    ~SingletonBehaviourWhenNeed() override {
        if (instance_.handle() == handle()) instance_ = {};
    }

    void awake() override {}  // the activation hook, for subclasses

private:
    static inline plat::Ref<T> instance_;
    static inline bool creating_ = false;
};

}  // namespace m3

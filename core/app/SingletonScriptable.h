#pragma once

// SingletonScriptable<T>: base of an in-memory data asset with one instance per class T, made on
// first use. Nothing in the game derives from it yet. Main thread only.

#include <memory>

namespace m3 {

template <class T>
class SingletonScriptable {
public:
    virtual ~SingletonScriptable() = default;

    static T& instance() {
        Init();
        return *instance_;
    }
    static void Init() {  // makes the instance if there is none
        if (instance_) return;
        instance_ = std::make_unique<T>();
        static_cast<SingletonScriptable&>(*instance_).AfterCreate();
    }
    static bool HasInstance() { return instance_ != nullptr; }
    // Drops the instance after its destruction hook (application teardown, tests).
    static void Destroy() {
        if (!instance_) return;
        std::unique_ptr<T> dropped = std::move(instance_);
        static_cast<SingletonScriptable&>(*dropped).OnDestroy();
    }

protected:
    SingletonScriptable() = default;

    virtual void OnDestroy() = 0;  // the destruction hook
    virtual void AfterCreate() {}  // once, right after the instance is made

private:
    static inline std::unique_ptr<T> instance_;
};

}  // namespace m3

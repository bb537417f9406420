#pragma once

#include "battle/BattleControlBase.h"

#include <memory>

namespace m3 {

// BattleSingletonControlBase<T>: a control class with one instance per battle, reached through
// getInstance from CreateInstance until its Release. T derives from it and has a parameterless
// constructor (a friend of this base is enough).
//
// The class keeps the object it made: Release only forgets it as the instance (the caller of
// Release may still be running on it, as the controller is while it releases its list), and the
// next CreateInstance frees it before making the new one. Main thread only.
template <class T>
class BattleSingletonControlBase : public BattleControlBase, public IBattleSingletonControl {
public:
    static T* getInstance() { return _instance; }  // null outside its life
    // The stored instance, made (and so registered with the bus) when none is stored.
    static T& CreateInstance() {
        if (_instance == nullptr) {
            kept_.reset();  // the one released last; nothing refers to it any more
            kept_.reset(new T());
            _instance = kept_.get();
        }
        return *_instance;
    }

protected:
    BattleSingletonControlBase() = default;

    virtual void DoRelease() {}  // the release work of a single-instance control

    void OnRelease() final {
        DoRelease();
        if (_instance == this) _instance = nullptr;
    }

private:
    inline static T* _instance = nullptr;
    inline static std::unique_ptr<T> kept_;
};

}  // namespace m3

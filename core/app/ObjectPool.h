#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace m3 {

// ObjectPool: pre-made objects of one class, handed out and taken back last out, first in,
// growing by a fixed step when empty. Objects are made only at construction, on growth and
// on Reset; the pool does not clear them (their user resets the fields it uses).
//
// The pool owns every object. Release takes back only objects it handed out, so an object is
// never handed out twice and none is lost; objects dropped by Resize or Reset while handed
// out stay alive until the pool dies, so their users never hold a dangling pointer.
// Allocate and Release are unsynchronised (main thread); Resize holds the pool's lock.
template <class T>
class ObjectPool {
public:
    explicit ObjectPool(int rSize, int rGrowSize = 20) : mGrowSize(rGrowSize) { Resize(rSize, false); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The next object; grows by the grow size when empty; null when full and not growing.
    T* Allocate() {
        if (mNextIndex >= Length()) {
            if (mGrowSize < 1) return nullptr;
            Resize(Length() + mGrowSize, true);
        }
        if (mNextIndex < 0 || mNextIndex >= Length()) return nullptr;
        return mPool[static_cast<std::size_t>(mNextIndex++)].get();
    }

    // Takes back a handed-out object, which becomes the next one handed out. Anything else
    // (null, an object released already, one of another pool) changes nothing.
    void Release(T* rInstance) {
        if (mNextIndex < 1 || rInstance == nullptr) return;
        // Search from the top: release usually mirrors allocation.
        for (int i = mNextIndex - 1; i >= 0; --i) {
            if (mPool[static_cast<std::size_t>(i)].get() == rInstance) {
                std::swap(mPool[static_cast<std::size_t>(i)],
                          mPool[static_cast<std::size_t>(mNextIndex - 1)]);
                --mNextIndex;
                return;
            }
        }
    }

    // Every slot gets a new object and nothing counts as handed out.
    void Reset() {
        Resize(Length(), false);
        mNextIndex = 0;
    }

    // rSize slots; with rCopyExisting the first objects are kept, the rest are new.
    void Resize(int rSize, bool rCopyExisting) {
        std::lock_guard<std::mutex> lock(mMutex);
        const std::size_t size = static_cast<std::size_t>(std::max(rSize, 0));
        std::vector<std::unique_ptr<T>> next(size);
        std::size_t kept = 0;
        if (rCopyExisting) {
            kept = std::min(size, mPool.size());
            for (std::size_t i = 0; i < kept; ++i) next[i] = std::move(mPool[i]);
        }
        // Objects left behind that are handed out stay alive with the pool.
        const std::size_t handedOut = static_cast<std::size_t>(std::max(mNextIndex, 0));
        for (std::size_t i = kept; i < std::min(handedOut, mPool.size()); ++i) {
            if (mPool[i]) mRetired.push_back(std::move(mPool[i]));
        }
        for (std::size_t i = kept; i < size; ++i) next[i] = std::make_unique<T>();
        mPool = std::move(next);
        mNextIndex = std::min(mNextIndex, Length());
    }

    int Length() const { return static_cast<int>(mPool.size()); }
    int Available() const { return Length() - mNextIndex; }
    int Allocated() const { return mNextIndex; }
    int GrowSize() const { return mGrowSize; }

private:
    std::mutex mMutex;
    int mGrowSize;                             // objects added when empty; below 1: no growth
    std::vector<std::unique_ptr<T>> mPool;     // slots below mNextIndex are handed out
    int mNextIndex = 0;                        // next slot to hand out
    std::vector<std::unique_ptr<T>> mRetired;  // handed out when Resize or Reset dropped them
};

}  // namespace m3

#pragma once

#include <utility>

namespace m3 {

// CommonMethod: small helpers shared by the engine.
struct CommonMethod {
    // Exchanges two values of one type (a bear's width and height when it is rotated, two refs).
    template <class T>
    static void Swap(T& a, T& b) {
        using std::swap;
        swap(a, b);
    }
};

}  // namespace m3

#pragma once

// InlineCallback: a stored void() callable, like std::function<void()>, that keeps the callable
// inside itself when it fits in kCapacity bytes and moves without throwing, and takes it to the
// heap only beyond that. Tweens and sequences hold their callbacks in it: the battle makes
// several a frame, with captures (a handle, a use count, a completion) that std::function would
// put on the heap. An empty std::function or null pointer given to it makes it empty.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace m3::plat {

class InlineCallback {
public:
    static constexpr std::size_t kCapacity = 96;

    InlineCallback() noexcept = default;
    InlineCallback(std::nullptr_t) noexcept {}  // NOLINT: as std::function
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InlineCallback> &&
             std::is_invocable_v<std::decay_t<F>&> && std::is_copy_constructible_v<std::decay_t<F>>)
        InlineCallback(F&& f) {  // NOLINT: as std::function
        emplace(std::forward<F>(f));
    }
    InlineCallback(const InlineCallback& other) {
        if (!other.ops_) return;
        other.ops_->copy(other.buffer_, buffer_);
        ops_ = other.ops_;
    }
    InlineCallback(InlineCallback&& other) noexcept { take(other); }
    InlineCallback& operator=(const InlineCallback& other) {
        if (this != &other) {
            InlineCallback copy(other);
            reset();
            take(copy);
        }
        return *this;
    }
    InlineCallback& operator=(InlineCallback&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    InlineCallback& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~InlineCallback() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    void operator()() const {
        if (!ops_) throw std::bad_function_call();
        ops_->call(buffer_);
    }

private:
    struct Ops {
        void (*call)(void* buffer);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` to be destroyed
        void (*destroy)(void* buffer) noexcept;
    };

    template <class T>
    static constexpr bool kInline =
        sizeof(T) <= kCapacity &&
        alignof(T) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<T>;

    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class R, class... A>
    struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

    template <class T>
    static const Ops* inlineOps() {
        static constexpr Ops ops{
            [](void* b) { (*static_cast<T*>(b))(); },
            [](const void* from, void* to) { ::new (to) T(*static_cast<const T*>(from)); },
            [](void* from, void* to) noexcept { ::new (to) T(std::move(*static_cast<T*>(from))); },
            [](void* b) noexcept { static_cast<T*>(b)->~T(); },
        };
        return &ops;
    }
    template <class T>
    static const Ops* heapOps() {
        static constexpr Ops ops{
            [](void* b) { (**static_cast<T**>(b))(); },
            [](const void* from, void* to) { ::new (to) T*(new T(**static_cast<T* const*>(from))); },
            [](void* from, void* to) noexcept {
                ::new (to) T*(std::exchange(*static_cast<T**>(from), nullptr));
            },
            [](void* b) noexcept { delete *static_cast<T**>(b); },
        };
        return &ops;
    }

    template <class F>
    void emplace(F&& f) {
        using T = std::decay_t<F>;
        if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T> || IsStdFunction<T>::value) {
            if (!f) return;
        }
        if constexpr (kInline<T>) {
            ::new (static_cast<void*>(buffer_)) T(std::forward<F>(f));
            ops_ = inlineOps<T>();
        } else {
            ::new (static_cast<void*>(buffer_)) T*(new T(std::forward<F>(f)));
            ops_ = heapOps<T>();
        }
    }
    void take(InlineCallback& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other.buffer_, buffer_);
        ops_ = other.ops_;
        other.reset();
    }
    void reset() noexcept {
        if (const Ops* ops = std::exchange(ops_, nullptr)) ops->destroy(buffer_);
    }

    alignas(std::max_align_t) mutable unsigned char buffer_[kCapacity];
    const Ops* ops_ = nullptr;
};

}  // namespace m3::plat

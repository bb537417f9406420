#pragma once

// InlineFunction<R(A...), Capacity>: a stored callable, like std::function, that keeps the
// callable inside itself when it fits in Capacity bytes and moves without throwing, and takes it
// to the heap only beyond that. An empty std::function or null pointer given to it makes it empty.
// InlineCallback, the void() form: tweens and sequences hold their callbacks in it (the battle
// makes several a frame, with captures - a handle, a use count, a completion - that std::function
// would put on the heap); delegates hold their lambdas in the general form.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace m3::plat {

template <class Signature, std::size_t Capacity>
class InlineFunction;

template <class R, class... A, std::size_t Capacity>
class InlineFunction<R(A...), Capacity> {
    using Self = InlineFunction;

public:
    static constexpr std::size_t kCapacity = Capacity;

    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}  // NOLINT: as std::function
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, A...> &&
             std::is_copy_constructible_v<std::decay_t<F>>)
        InlineFunction(F&& f) {  // NOLINT: as std::function
        emplace(std::forward<F>(f));
    }
    InlineFunction(const InlineFunction& other) {
        if (!other.ops_) return;
        other.ops_->copy(other.buffer_, buffer_);
        ops_ = other.ops_;
    }
    InlineFunction(InlineFunction&& other) noexcept { take(other); }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            InlineFunction copy(other);
            reset();
            take(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~InlineFunction() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    R operator()(A... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(buffer_, std::forward<A>(args)...);
    }

private:
    struct Ops {
        R (*call)(void* buffer, A&&... args);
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
    template <class Result, class... Args>
    struct IsStdFunction<std::function<Result(Args...)>> : std::true_type {};

    // A void form drops what the callable returns, as std::function does.
    template <class Result, class F, class... Args>
    static Result invokeAs(F& f, Args&&... args) {
        if constexpr (std::is_void_v<Result>) {
            std::invoke(f, std::forward<Args>(args)...);
        } else {
            return std::invoke(f, std::forward<Args>(args)...);
        }
    }

    template <class T>
    static const Ops* inlineOps() {
        static constexpr Ops ops{
            [](void* b, A&&... args) -> R {
                return invokeAs<R>(*static_cast<T*>(b), std::forward<A>(args)...);
            },
            [](const void* from, void* to) { ::new (to) T(*static_cast<const T*>(from)); },
            [](void* from, void* to) noexcept { ::new (to) T(std::move(*static_cast<T*>(from))); },
            [](void* b) noexcept { static_cast<T*>(b)->~T(); },
        };
        return &ops;
    }
    template <class T>
    static const Ops* heapOps() {
        static constexpr Ops ops{
            [](void* b, A&&... args) -> R {
                return invokeAs<R>(**static_cast<T**>(b), std::forward<A>(args)...);
            },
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
    void take(InlineFunction& other) noexcept {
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

using InlineCallback = InlineFunction<void(), 96>;

}  // namespace m3::plat

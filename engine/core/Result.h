#pragma once

#include <string>
#include <utility>
#include <variant>

namespace m3 {

// What went wrong, in one line a person can act on (it names the file or key).
struct Error {
    std::string message;
};

// A value or an error; the caller must look. Result<> carries no value.
template <class T = std::monostate>
class [[nodiscard]] Result {
public:
    Result() requires std::is_same_v<T, std::monostate> : state_(std::monostate{}) {}
    Result(T value) : state_(std::move(value)) {}      // NOLINT: implicit by design
    Result(Error error) : state_(std::move(error)) {}  // NOLINT: implicit by design

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }

    const std::string& error() const { return std::get<1>(state_).message; }

private:
    std::variant<T, Error> state_;
};

inline Error makeError(std::string message) {
    return Error{std::move(message)};
}

}  // namespace m3

#pragma once
// A value or the one message written for the shop user. Every command and every helper that can
// fail returns one of these; no exception crosses a command's boundary.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tavoline {

struct Failure {
    std::string message;
};

inline Failure fail(std::string message) {
    return Failure{std::move(message)};
}

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : value_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return value_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(value_); }
    const T& value() const& { return std::get<0>(value_); }
    T&& value() && { return std::get<0>(std::move(value_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Failure& failure() const& { return std::get<1>(value_); }
    Failure failure() && { return std::get<1>(std::move(value_)); }
    const std::string& message() const { return failure().message; }

  private:
    std::variant<T, Failure> value_;
};

// For operations that succeed with nothing to say.
struct Done {};
using Status = Result<Done>;
inline Status done() {
    return Done{};
}

}  // namespace tavoline

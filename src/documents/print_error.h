#pragma once
// Why a document could not be printed or previewed. The kind decides the words the shop user
// reads before the message and, for printing, what state the job is left in.

#include <string>
#include <utility>
#include <variant>

#include "support/result.h"

namespace tavoline::documents {

enum class PrintErrorKind {
    invalid_request,  // refused before any printer is touched
    printer_unavailable,
    adapter_failed,
    uncertain,
};

struct PrintError {
    PrintErrorKind kind = PrintErrorKind::invalid_request;
    std::string message;

    bool operator==(const PrintError&) const = default;
};

inline PrintError invalid_request(std::string message) {
    return {PrintErrorKind::invalid_request, std::move(message)};
}
inline PrintError adapter_failed(std::string message) {
    return {PrintErrorKind::adapter_failed, std::move(message)};
}

// "Invalid print request: {}" and the other three wordings.
std::string print_error_message(const PrintError& error);

// A value or the PrintError that stopped it; the print counterpart of Result.
template <class T>
class [[nodiscard]] PrintResult {
  public:
    PrintResult(T value) : value_(std::in_place_index<0>, std::move(value)) {}
    PrintResult(PrintError error) : value_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return value_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& operator*() & { return std::get<0>(value_); }
    const T& operator*() const& { return std::get<0>(value_); }
    T&& operator*() && { return std::get<0>(std::move(value_)); }
    T* operator->() { return &std::get<0>(value_); }
    const T* operator->() const { return &std::get<0>(value_); }

    const PrintError& error() const& { return std::get<1>(value_); }
    PrintError error() && { return std::get<1>(std::move(value_)); }

  private:
    std::variant<T, PrintError> value_;
};

using PrintStatus = PrintResult<Done>;

}  // namespace tavoline::documents

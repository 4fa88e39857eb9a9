#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

// Why an operation failed, and the byte of its input the reason is about
// (-1 when it is about none).
struct Failure {
    std::string message;
    std::ptrdiff_t offset = -1;
};

// What a fallible function of util and presets returns: success, or the
// failure that stopped it. Converts to true when the operation worked.
class [[nodiscard]] Outcome {
  public:
    Outcome() = default;
    // Implicit, so that a function can `return Failure{...};`.
    Outcome(Failure failure) : _failure(std::move(failure)) {}

    explicit operator bool() const { return !_failure.has_value(); }
    // Only for an outcome that failed.
    const Failure& failure() const { return *_failure; }

  private:
    std::optional<Failure> _failure;
};

#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace kova::host {

// The outcome of a request that can fail and has nothing to return; the error is a plain text.
class [[nodiscard]] Outcome {
 public:
  static Outcome success() { return Outcome{}; }
  static Outcome failure(std::string error) { return Outcome{std::move(error)}; }

  bool ok() const { return !error_.has_value(); }
  const std::string& error() const { return *error_; }

 private:
  Outcome() = default;
  explicit Outcome(std::string error) : error_{std::move(error)} {}

  std::optional<std::string> error_;
};

// A value or the text of the failure that prevented it.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value)
      : state_{std::in_place_index<0>, std::move(value)} {}  // NOLINT: implicit by design
  static Result failure(std::string error) {
    return Result{std::in_place_index<1>, std::move(error)};
  }

  bool ok() const { return state_.index() == 0; }
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  const std::string& error() const { return std::get<1>(state_); }

 private:
  template <std::size_t I>
  Result(std::in_place_index_t<I> index, std::string error) : state_{index, std::move(error)} {}

  std::variant<T, std::string> state_;
};

}  // namespace kova::host

#pragma once

#include <cassert>
#include <utility>
#include <variant>

#include "diag/macro_error.h"

namespace rillo {

// The value of a fallible operation, or the one error that ended it.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::in_place_index<0>, std::move(value)) {}
  Result(MacroError error) : value_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return value_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { assert(ok()); return std::get<0>(value_); }
  const T& value() const& { assert(ok()); return std::get<0>(value_); }
  T&& value() && { assert(ok()); return std::get<0>(std::move(value_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const MacroError& error() const& { assert(!ok()); return std::get<1>(value_); }
  MacroError&& error() && { assert(!ok()); return std::get<1>(std::move(value_)); }

 private:
  std::variant<T, MacroError> value_;
};

// An operation that gives nothing but may fail.
struct Unit {};
using Status = Result<Unit>;
inline Status ok_status() { return Unit{}; }

}  // namespace rillo

// Returns the error of a failed Result from the enclosing function.
#define RILLO_TRY(expr)                                   \
  do {                                                    \
    if (auto rillo_try_result_ = (expr); !rillo_try_result_) \
      return std::move(rillo_try_result_).error();         \
  } while (0)

// Declares or assigns `lhs` from the value of a Result, or returns its error
// from the enclosing function: `RILLO_TRY_ASSIGN(Pat pat, parse(cursor));`.
#define RILLO_TRY_ASSIGN(lhs, ...) RILLO_TRY_ASSIGN_(RILLO_TRY_NAME_(__LINE__), lhs, __VA_ARGS__)
#define RILLO_TRY_NAME_(line) RILLO_TRY_NAME2_(line)
#define RILLO_TRY_NAME2_(line) rillo_try_value_##line
#define RILLO_TRY_ASSIGN_(tmp, lhs, ...)        \
  auto tmp = (__VA_ARGS__);                     \
  if (!tmp) return std::move(tmp).error();      \
  lhs = std::move(tmp).value()

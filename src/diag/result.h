#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "diag/macro_error.h"

namespace rillo {

// Reports a broken internal contract (reading the value of a failed Result,
// or the error of a successful one) by throwing std::logic_error, which the
// bridge answers with its internal-error message: nothing in the core may
// abort the compiler that loaded it.
[[noreturn]] void contract_failure(const char* what);

// The value of a fallible operation, or the one error that ended it.
//
// A tagged union rather than std::variant: every unit that uses a Result then
// instantiates two constructors and a destructor, not the variant's machinery.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : ok_(true) { ::new (&value_) T(std::move(value)); }
  Result(MacroError error) : ok_(false) { ::new (&error_) MacroError(std::move(error)); }

  Result(const Result& other)
    requires std::is_copy_constructible_v<T>
      : ok_(other.ok_) {
    if (ok_) {
      ::new (&value_) T(other.value_);
    } else {
      ::new (&error_) MacroError(other.error_);
    }
  }
  Result(Result&& other) noexcept(std::is_nothrow_move_constructible_v<T>) : ok_(other.ok_) {
    if (ok_) {
      ::new (&value_) T(std::move(other.value_));
    } else {
      ::new (&error_) MacroError(std::move(other.error_));
    }
  }
  // Assignment goes through a temporary whose alternative is then moved in,
  // which cannot throw: a Result never ends up holding neither alternative.
  Result& operator=(Result other)
    requires std::is_nothrow_move_constructible_v<T>
  {
    destroy();
    ok_ = other.ok_;
    if (ok_) {
      ::new (&value_) T(std::move(other.value_));
    } else {
      ::new (&error_) MacroError(std::move(other.error_));
    }
    return *this;
  }
  ~Result() { destroy(); }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }

  T& value() & {
    if (!ok_) contract_failure("the value of a failed Result was read");
    return value_;
  }
  const T& value() const& {
    if (!ok_) contract_failure("the value of a failed Result was read");
    return value_;
  }
  T&& value() && { return std::move(value()); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(value()); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const MacroError& error() const& {
    if (ok_) contract_failure("the error of a successful Result was read");
    return error_;
  }
  MacroError&& error() && {
    if (ok_) contract_failure("the error of a successful Result was read");
    return std::move(error_);
  }

 private:
  void destroy() {
    if (ok_) {
      value_.~T();
    } else {
      error_.~MacroError();
    }
  }

  union {
    T value_;
    MacroError error_;
  };
  bool ok_;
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

#pragma once

#include "base/utility.h"

#include "diag/macro_error.h"

namespace rillo {

// A broken internal contract: reading the value of a failed Result, or the
// error of a successful one. Without exceptions nothing can unwind from it,
// and carrying on would read the wrong member of the union, so it stops the
// process; no input reaches it, only a fault of the core's own code.
[[noreturn]] void contract_failure(const char* what);

// The value of a fallible operation, or the one error that ended it: a tagged
// union.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : ok_(true) { RILLO_PLACE(&value_) T(rillo::move(value)); }
  Result(MacroError error) : ok_(false) { RILLO_PLACE(&error_) MacroError(rillo::move(error)); }

  Result(const Result& other) : ok_(other.ok_) {
    if (ok_) {
      RILLO_PLACE(&value_) T(other.value_);
    } else {
      RILLO_PLACE(&error_) MacroError(other.error_);
    }
  }
  Result(Result&& other) noexcept : ok_(other.ok_) {
    if (ok_) {
      RILLO_PLACE(&value_) T(rillo::move(other.value_));
    } else {
      RILLO_PLACE(&error_) MacroError(rillo::move(other.error_));
    }
  }
  Result& operator=(Result other) {
    destroy();
    ok_ = other.ok_;
    if (ok_) {
      RILLO_PLACE(&value_) T(rillo::move(other.value_));
    } else {
      RILLO_PLACE(&error_) MacroError(rillo::move(other.error_));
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
  T&& value() && { return rillo::move(value()); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return rillo::move(value()); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Both the same value, or both the same error.
  friend bool operator==(const Result& a, const Result& b) {
    if (a.ok_ != b.ok_) return false;
    return a.ok_ ? a.value_ == b.value_ : a.error_ == b.error_;
  }

  const MacroError& error() const& {
    if (ok_) contract_failure("the error of a successful Result was read");
    return error_;
  }
  MacroError&& error() && {
    if (ok_) contract_failure("the error of a successful Result was read");
    return rillo::move(error_);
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
      return rillo::move(rillo_try_result_).error();         \
  } while (0)

// Declares or assigns `lhs` from the value of a Result, or returns its error
// from the enclosing function: `RILLO_TRY_ASSIGN(Pat pat, parse(cursor));`.
#define RILLO_TRY_ASSIGN(lhs, ...) RILLO_TRY_ASSIGN_(RILLO_TRY_NAME_(__LINE__), lhs, __VA_ARGS__)
#define RILLO_TRY_NAME_(line) RILLO_TRY_NAME2_(line)
#define RILLO_TRY_NAME2_(line) rillo_try_value_##line
#define RILLO_TRY_ASSIGN_(tmp, lhs, ...)        \
  auto tmp = (__VA_ARGS__);                     \
  if (!tmp) return rillo::move(tmp).error();      \
  lhs = rillo::move(tmp).value()

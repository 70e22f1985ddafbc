// The stack each level of nesting costs the core, shape by shape: every
// macro of the table runs on a thread whose stack is painted beforehand, at
// two depths; the difference of the bytes touched, divided by the difference
// of the depths, is the cost of one level. bench/stack/run.sh builds this at
// the optimisation levels users get and prints the table.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "diag/macro_panic.h"
#include "lexer/lexer.h"
#include "lib/macro_table.h"

namespace {

using namespace rillo;

constexpr std::size_t STACK = 64u << 20;  // far more than any shape needs
constexpr unsigned char PAINT = 0xA5;

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

struct Shape {
  const char* name;
  const char* open;
  const char* inner;
  const char* close;
  bool pattern;  // the select helpers' input; else an entry attribute's item
};

// Each nests one construct; the leaf holds a binding mode, so that the
// pattern cleaner has something to do at the bottom.
constexpr Shape SHAPES[] = {
    {"tuple pattern", "(", "ref x", ",)", true},
    {"tuple struct pattern", "Some(", "ref x", ")", true},
    {"struct pattern", "S { a: ", "ref x", " }", true},
    {"reference pattern", "&", "ref x", "", true},
    {"parameter type, tuples", "async fn f(x: (", "u8", ",)) {}", false},
    {"parameter type, generics", "async fn f(x: Vec<", "u8", ">) {}", false},
    {"parameter pattern, tuples", "async fn f((", "x", ",): u8) {}", false},
};

struct Job {
  TokenStream input;
  bool pattern;
};

void* run(void* arg) {
  const Job& job = *static_cast<const Job*>(arg);
  for (const MacroDecl& decl : macro_table()) {
    if ((decl.kind == MacroKind::AttributeMacro) == job.pattern) continue;
    if (decl.kind == MacroKind::AttributeMacro) {
      TokenStream out = decl.attribute({}, job.input);
      (void)out;
    } else {
      Expansion out = decl.function_like(job.input);
      (void)out;
    }
  }
  return nullptr;
}

// The bytes of stack the macros touch on `input`.
std::size_t stack_used(const TokenStream& input, bool pattern) {
  static std::vector<unsigned char> stack(STACK);
  std::memset(stack.data(), PAINT, stack.size());
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, stack.data(), stack.size());
  Job job{input, pattern};
  pthread_t thread;
  if (pthread_create(&thread, &attr, run, &job) != 0) std::abort();
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  std::size_t untouched = 0;
  while (untouched < stack.size() && stack[untouched] == PAINT) ++untouched;
  return stack.size() - untouched;
}

TokenStream lexed(const Shape& shape, std::size_t depth) {
  std::string text = repeat(shape.open, depth) + shape.inner + repeat(shape.close, depth);
  SourceMap map;
  Result<TokenStream> tokens = lex(text, map);
  if (!tokens) std::abort();
  return *std::move(tokens);
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t low = argc > 2 ? std::strtoul(argv[1], nullptr, 10) : 100;
  std::size_t high = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 200;
  std::printf("%-28s %10s %10s %14s\n", "shape", "at low", "at high", "bytes/level");
  for (const Shape& shape : SHAPES) {
    std::size_t a = stack_used(lexed(shape, low), shape.pattern);
    std::size_t b = stack_used(lexed(shape, high), shape.pattern);
    std::printf("%-28s %10zu %10zu %14.0f\n", shape.name, a, b, (double(b) - double(a)) / double(high - low));
  }
}

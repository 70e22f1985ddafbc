/*
 * Brings UTF-8 text into Unicode normalization form C. Pure ASCII text is returned unchanged at
 * once. Other text is decomposed into code points, its combining marks are put in canonical order,
 * and the result is composed again and encoded. The order of the passes matters: composition
 * compares the classes of neighbouring marks, which relies on sorted runs.
 */
#include "text/nfc.h"

#include "base/array.h"
#include "base/platform.h"
#include "base/vec.h"

#include "text/unicode_tables.h"
#include "text/utf8.h"

namespace rillo::unicode {
namespace {

constexpr char32_t S_BASE = 0xac00, L_BASE = 0x1100, V_BASE = 0x1161, T_BASE = 0x11a7;
constexpr char32_t L_COUNT = 19, V_COUNT = 21, T_COUNT = 28, N_COUNT = V_COUNT * T_COUNT, S_COUNT = L_COUNT * N_COUNT;

void decompose_into(char32_t c, Vec<char32_t>& out) {
  if (c >= S_BASE && c < S_BASE + S_COUNT) {
    // Hangul syllables are split by arithmetic: U+D55C has index 10588, giving U+1112 (offset 18),
    // U+1161 (0) and U+11AB (4). A last remainder of 0 means no trailing consonant.
    char32_t index = c - S_BASE;
    out.push_back(L_BASE + index / N_COUNT);
    out.push_back(V_BASE + (index % N_COUNT) / T_COUNT);
    if (index % T_COUNT != 0) out.push_back(T_BASE + index % T_COUNT);
    return;
  }
  char32_t first = 0, second = 0;
  if (!decompose(c, first, second)) {
    out.push_back(c);
    return;
  }
  // Decompositions nest only a few levels deep.
  decompose_into(first, out);
  // A zero second means the character maps to a single other one.
  if (second != 0) decompose_into(second, out);
}

char32_t compose_pair(char32_t a, char32_t b) {
  if (a >= L_BASE && a < L_BASE + L_COUNT && b >= V_BASE && b < V_BASE + V_COUNT) {
    return S_BASE + ((a - L_BASE) * V_COUNT + (b - V_BASE)) * T_COUNT;
  }
  // Only a syllable without a trailing consonant can take one: U+D558 and U+11AB give U+D55C.
  if (a >= S_BASE && a < S_BASE + S_COUNT && (a - S_BASE) % T_COUNT == 0 && b > T_BASE && b < T_BASE + T_COUNT) {
    return a + (b - T_BASE);
  }
  return compose(a, b);
}

// Sorts chars[begin, end) by combining class, stably: a counting sort, the
// classes being below 256, linear in the run however long it is.
void sort_by_class(Vec<char32_t>& chars, size_t begin, size_t end) {
  Array<size_t, 257> next{};  // by class, where its next character goes
  // Counting one slot up makes the running sums give each class its first position: for classes
  // 230, 220, 230, class 220 starts at 0 and 230 at 1.
  for (size_t i = begin; i < end; ++i) ++next[static_cast<size_t>(combining_class(chars[i])) + 1];
  for (size_t cls = 1; cls < next.size(); ++cls) next[cls] += next[cls - 1];
  Vec<char32_t> run;
  run.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) run.push_back(chars[i]);
  for (char32_t c : run) chars[begin + next[static_cast<size_t>(combining_class(c))]++] = c;
}

}  // namespace

String nfc(Str text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return String(text);
  Vec<char32_t> chars;
  for (size_t i = 0; i < text.size();) {
    utf8::Decoded d = utf8::decode(text, i);
    decompose_into(d.ch, chars);
    i += d.length;
  }
  // Canonical order: each run of combining marks sorted by class, stably.
  for (size_t i = 0; i < chars.size();) {
    if (combining_class(chars[i]) == 0) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < chars.size() && combining_class(chars[end]) != 0) ++end;
    sort_by_class(chars, i, end);
    i = end;
  }
  // Canonical composition.
  Vec<char32_t> out;
  out.reserve(chars.size());
  size_t starter = 0;
  int last_class = 256;
  for (char32_t c : chars) {
    int cls = combining_class(c);
    if (!out.empty() && (last_class < cls || last_class == 0)) {
      if (char32_t composite = compose_pair(out[starter], c); composite != 0) {
        out[starter] = composite;
        // last_class is left alone, since the merged mark no longer stands in between: `a`,
        // U+0323, U+0302 becomes U+1EA1, then U+1EAD.
        continue;
      }
    }
    if (cls == 0) starter = out.size();
    last_class = out.empty() && cls != 0 ? 256 : cls;
    out.push_back(c);
  }
  String result;
  result.reserve(text.size());
  for (char32_t c : out) utf8::append(result, c);
  return result;
}

}  // namespace rillo::unicode

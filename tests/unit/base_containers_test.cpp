/*
 * Drives the growable vector, string, optional and stable sort through edits whose results are
 * written out or computed by the standard library alongside. Element lifetimes are followed
 * through one static counter: the tests that use it keep their containers in an inner block and
 * expect zero after it, because a later test starts from whatever count is left. The last test
 * expects the process to stop on misuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/option.h"
#include "base/slice.h"
#include "base/sort.h"
#include "base/str.h"
#include "base/string.h"
#include "base/vec.h"

// The core's own containers. The unit tests build the core with RILLO_CHECKED,
// so an index out of range stops the process (the death tests below); the
// sanitizer and valgrind runs watch every allocation made here.
namespace rillo {
namespace {

// Counts its live instances, to see that every element made is destroyed once.
struct Tracked {
  static inline int live = 0;
  int value;
  explicit Tracked(int v = 0) : value(v) { ++live; }
  Tracked(const Tracked& other) : value(other.value) { ++live; }
  // The source still exists after the move and is destroyed later, so the count rises here too.
  // The -1 left behind makes a read of a moved-from element show up as a wrong value.
  Tracked(Tracked&& other) noexcept : value(other.value) {
    other.value = -1;
    ++live;
  }
  Tracked& operator=(const Tracked&) = default;
  Tracked& operator=(Tracked&& other) noexcept {
    value = other.value;
    other.value = -1;
    return *this;
  }
  ~Tracked() { --live; }
  friend bool operator==(const Tracked& a, const Tracked& b) { return a.value == b.value; }
};

std::vector<int> values(const Vec<Tracked>& vec) {
  std::vector<int> out;
  for (const Tracked& t : vec) out.push_back(t.value);
  return out;
}

TEST(Vec, GrowsCopiesMovesAndDestroysEachElementOnce) {
  {
    Vec<Tracked> vec;
    for (int i = 0; i < 100; ++i) vec.emplace_back(i);  // grows several times
    ASSERT_EQ(vec.size(), 100u);
    EXPECT_EQ(Tracked::live, 100);
    Vec<Tracked> copy = vec;
    EXPECT_EQ(Tracked::live, 200);
    EXPECT_EQ(copy, vec);
    Vec<Tracked> moved = std::move(copy);
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(Tracked::live, 200);
    // The target already holds 100 elements, so the total stays at 200 only if the old ones are
    // reused or destroyed.
    moved = vec;  // copy-assign over elements of its own
    EXPECT_EQ(Tracked::live, 200);
    moved.resize(3);
    EXPECT_EQ(values(moved), (std::vector<int>{0, 1, 2}));
    moved.resize(5);
    EXPECT_EQ(values(moved), (std::vector<int>{0, 1, 2, 0, 0}));
    moved.push_back(Tracked(8));
    // The two numbers are a half-open index range: {0, 1, 2, 0, 0, 8} loses indices 1 and 2.
    // String::erase, tested below, takes a position and a count instead.
    moved.erase(1, 3);
    EXPECT_EQ(values(moved), (std::vector<int>{0, 0, 0, 8}));
    moved.pop_back();
    EXPECT_EQ(moved.back().value, 0);
    vec.clear();
    EXPECT_EQ(Tracked::live, 3);
  }
  EXPECT_EQ(Tracked::live, 0);
}

// An element of the vector itself pushed while the vector must grow: the
// copy is taken before the elements move.
TEST(Vec, PushingItsOwnElementWhileGrowing) {
  Vec<String> vec;
  vec.push_back(String("a long text that lives on the heap"));
  while (vec.size() < vec.capacity()) vec.push_back(String("x"));
  // The loop above filled the vector to its capacity, so this push must reallocate while its
  // argument refers to the old storage.
  vec.push_back(vec[0]);
  EXPECT_EQ(vec.back(), "a long text that lives on the heap");
  vec.emplace_back(vec[0]);
  EXPECT_EQ(vec.back(), vec[0]);
}

TEST(String, KeepsTextAcrossTheInlineLimit) {
  // Either side of the characters a String holds without allocating.
  for (std::size_t n : {0u, 1u, 14u, 15u, 16u, 17u, 100u}) {
    SCOPED_TRACE(n);
    const std::string want(n, 'q');
    String s;
    for (std::size_t i = 0; i < n; ++i) s.push_back('q');
    EXPECT_EQ(s, want);
    EXPECT_EQ(s.c_str()[n], '\0');
    String copy = s;
    String moved = std::move(copy);
    EXPECT_EQ(moved, want);
    EXPECT_TRUE(copy.empty());
    // A moved-from String must stay usable: empty, terminated, and ready for the assignment that
    // follows.
    EXPECT_EQ(copy.c_str()[0], '\0');
    copy = moved;
    copy += "!";
    EXPECT_EQ(copy, want + "!");
    moved = std::move(copy);
    EXPECT_EQ(moved, want + "!");
    Vec<String> many;  // moved again each time the vector grows
    for (int i = 0; i < 20; ++i) many.push_back(moved);
    for (const String& m : many) EXPECT_EQ(m, want + "!");
  }
}

TEST(String, AppendsItsOwnText) {
  String s = "0123456789abcdef";  // past the inline limit
  s.append(s);
  EXPECT_EQ(s, "0123456789abcdef0123456789abcdef");
  String t = "abc";
  // The view points into the string being extended, so growth must not lose the bytes still to be
  // read: "abc" plus "bc".
  t.append(Str(t).substr(1));
  EXPECT_EQ(t, "abcbc");
  t += t;
  EXPECT_EQ(t, "abcbcabcbc");
}

TEST(String, EditsAndSearchesAsTheStandardStringDoes) {
  const std::string text = "fn main() { let r#x = 1; }";
  String s(text);
  EXPECT_EQ(s.find('{'), text.find('{'));
  EXPECT_EQ(s.find("r#"), text.find("r#"));
  EXPECT_EQ(s.find('z'), String::npos);
  EXPECT_EQ(s.rfind(' '), text.rfind(' '));
  // A start limit of 0 lets only a match at the very beginning count, which makes this a prefix
  // test.
  EXPECT_EQ(s.rfind("fn", 0), 0u);
  EXPECT_EQ(s.rfind("main", 0), String::npos);
  EXPECT_EQ(s.find_first_not_of("nf"), text.find_first_not_of("nf"));
  EXPECT_EQ(s.substr(3, 4), text.substr(3, 4));
  EXPECT_EQ(s.substr(20), text.substr(20));
  EXPECT_TRUE(s.starts_with("fn ") && s.ends_with('}') && !s.ends_with("{"));
  std::string edited = text;
  s.erase(0, 3);
  edited.erase(0, 3);
  EXPECT_EQ(s, edited);
  s.erase(5, 2);
  edited.erase(5, 2);
  EXPECT_EQ(s, edited);
  EXPECT_EQ(String("_") + to_string(64) + "usize", "_64usize");
  EXPECT_EQ(to_string(0), "0");
  // The largest 64-bit value, 2^64 - 1, needs 20 digits, the most this conversion can produce for
  // that width.
  EXPECT_EQ(to_string(18446744073709551615u), "18446744073709551615");
  EXPECT_LT(Str("ab"), Str("b"));
  EXPECT_LT(Str("a"), Str("ab"));
  EXPECT_LT(Str("z"), Str("\xc3\xa9"));  // bytes compare unsigned
}

TEST(Option, HoldsMovesAndResets) {
  {
    Option<Tracked> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty, NONE);
    Option<Tracked> one(Tracked(5));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->value, 5);
    Option<Tracked> copy = one;
    EXPECT_EQ(copy, one);
    empty = std::move(copy);
    EXPECT_EQ(empty->value, 5);
    EXPECT_EQ(Tracked::live, 3);  // the moved-from Option keeps its (moved) value
    one = NONE;
    EXPECT_EQ(one, NONE);
    EXPECT_EQ(one.value_or(Tracked(9)).value, 9);
    // The Option already holds 5, which has to be destroyed before 6 takes its place; otherwise
    // the final count would not return to zero.
    empty.emplace(6);
    EXPECT_EQ(empty->value, 6);
  }
  EXPECT_EQ(Tracked::live, 0);
  static_assert(Option<int>(3) == Option<int>(3) && Option<int>() == NONE);
}

TEST(StableSort, SortsAndKeepsTheOrderOfEqualKeys) {
  for (std::size_t n : {0u, 1u, 2u, 3u, 17u, 1000u}) {
    Vec<std::pair<int, std::size_t>> items;
    // 7919 leaves 2 when divided by 13, so keys run 0, 2, 4, ... and repeat every 13 items. With
    // 17 items, numbers 0 and 13 share key 0, and the stored index reveals whether their order
    // survived.
    for (std::size_t i = 0; i < n; ++i) items.push_back({static_cast<int>((i * 7919) % 13), i});
    stable_sort(items, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < n; ++i) {
      ASSERT_TRUE(items[i - 1].first < items[i].first ||
                  (items[i - 1].first == items[i].first && items[i - 1].second < items[i].second))
          << n << " at " << i;
    }
    const int key = 5;
    // For 17 items the sorted keys start 0, 0, 1, 2, 2, 3, 4, 4, so the answer is 8; for 3 items
    // all keys are below 5 and it is the size.
    std::size_t first = partition_point(items.data(), items.size(), [&](const auto& e) { return e.first < key; });
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(items[i].first < key, i < first);
  }
}

// Each death check runs its statement in a child process, so the containers here are unchanged for
// the next one. The empty pattern accepts whatever is printed.
TEST(ContainerDeathTest, IndicesOutOfRangeStop) {
  Vec<int> vec;
  vec.push_back(1);
  EXPECT_DEATH((void)vec[1], "");
  Vec<int> none;
  EXPECT_DEATH((void)none.back(), "");
  EXPECT_DEATH(none.pop_back(), "");
  String s = "ab";
  // Index 2 is where the terminator sits: it may be read through c_str() but not as an element.
  EXPECT_DEATH((void)s[2], "");
  EXPECT_DEATH((void)Str("ab").substr(3), "");
  Option<int> empty;
  EXPECT_DEATH((void)*empty, "");
  const int array[] = {1, 2};
  EXPECT_DEATH((void)Slice<int>(array)[2], "");
}

}  // namespace
}  // namespace rillo

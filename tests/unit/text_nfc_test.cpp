#include <gtest/gtest.h>

#include <string>

#include "text/nfc.h"

namespace rillo::unicode {
namespace {

struct NfcCase {
  const char* text;
  const char* expected;
};

TEST(Nfc, ReordersMarksStablyByClassThenComposes) {
  const NfcCase cases[] = {
      {"plain_ascii", "plain_ascii"},
      {"e\u0301x", "\u00e9x"},
      // Classes 230 and 220 alternate: the 220s move first, each class keeping
      // its order; nothing composes with `x`.
      {"x\u0301\u0323\u0300\u0316", "x\u0323\u0316\u0301\u0300"},
      // Reordered, the dot below (220) composes first, then the circumflex.
      {"a\u0302\u0323", "\u1ead"},
      // Runs of marks on several starters are each sorted on their own.
      {"x\u0301\u0323q\u0300\u0316", "x\u0323\u0301q\u0316\u0300"},
      {"\u1100\u1161\u11a8", "\uac01"},
  };
  for (const NfcCase& c : cases) EXPECT_EQ(nfc(c.text), c.expected) << c.text;
}

// A long run of marks of alternating classes is sorted like a short one.
TEST(Nfc, LongRunsOfMarksAreSortedStably) {
  std::string text = "x", expected = "x", low, high;
  for (int i = 0; i < 5000; ++i) {
    text += i % 2 == 0 ? "\u0301" : "\u0323";
    (i % 2 == 0 ? high : low) += i % 2 == 0 ? "\u0301" : "\u0323";
  }
  EXPECT_EQ(nfc(text), expected + low + high);
}

}  // namespace
}  // namespace rillo::unicode

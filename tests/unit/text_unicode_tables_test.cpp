/*
 * Probes the lookups for identifier starts, printability, combining classes, decomposition and
 * composition at chosen code points. The expected values are literals, so a change to the table
 * data can move the boundaries they pin.
 */
#include <gtest/gtest.h>

#include "text/unicode_tables.h"

namespace rillo::unicode {
namespace {

// The lookups are binary searches over sorted range tables: the ends of each
// table and the code points on either side of a range are where an
// off-by-one shows.
TEST(UnicodeTables, RangeLookupsAtTheEndsOfTheTables) {
  const struct {
    char32_t c;
    bool xid_start;
    bool printable;
  } cases[] = {
      {0x0, false, false},       {0x1f, false, false},   {0x20, false, true},    {0x40, false, true},
      {0x41, true, true},        {0x5a, true, true},     {0x5b, false, true},    {0x7a, true, true},
      {0x7f, false, false},      {0xa0, false, false},   {0xa1, false, true},    {0x323af, true, true},
      {0x323b0, false, false},   {0xe00ff, false, false}, {0xe0100, false, true}, {0x10ffff, false, false},
  };
  for (const auto& c : cases) {
    // The cast makes a failure show the code point as a hex number; a char32_t cannot be streamed
    // as a character here.
    EXPECT_EQ(is_xid_start(c.c), c.xid_start) << std::hex << static_cast<unsigned>(c.c);
    EXPECT_EQ(is_printable(c.c), c.printable) << std::hex << static_cast<unsigned>(c.c);
  }
}

TEST(UnicodeTables, CombiningClassesDecompositionsAndCompositions) {
  EXPECT_EQ(combining_class(0x2ff), 0);
  EXPECT_EQ(combining_class(0x300), 230);
  EXPECT_EQ(combining_class(0x314), 230);
  EXPECT_EQ(combining_class(0x315), 232);
  EXPECT_EQ(combining_class(0x1e94a), 7);
  EXPECT_EQ(combining_class(0x1e94b), 0);

  // A true result may still be a single code point: 0x2fa1d gives 0x2a600 with second 0, which has
  // to overwrite the 0x300 left by the call for 0xc0.
  char32_t first = 1, second = 1;
  EXPECT_FALSE(decompose(0xbf, first, second));
  EXPECT_TRUE(decompose(0xc0, first, second));
  EXPECT_EQ(first, 0x41U);
  EXPECT_EQ(second, 0x300U);
  EXPECT_TRUE(decompose(0x2fa1d, first, second));
  EXPECT_EQ(first, 0x2a600U);
  EXPECT_EQ(second, 0U);
  EXPECT_FALSE(decompose(0x2fa1e, first, second));

  // A result of 0 means the pair has no composite. Near misses change one half by one: 0x3c with
  // 0x338 gives 0x226e, while 0x337 or 0x3b in its place gives 0.
  EXPECT_EQ(compose(0x3c, 0x338), 0x226eU);
  EXPECT_EQ(compose(0x3c, 0x337), 0U);
  EXPECT_EQ(compose(0x3b, 0x338), 0U);
  EXPECT_EQ(compose(0x41, 0x300), 0xc0U);
  EXPECT_EQ(compose(0x11935, 0x11930), 0x11938U);
  EXPECT_EQ(compose(0x11935, 0x11931), 0U);
}

}  // namespace
}  // namespace rillo::unicode

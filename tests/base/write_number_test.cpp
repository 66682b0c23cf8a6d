// The number format on hand-picked values: the examples that fix its rules
// and the corners where a fault would show (ties, carries, signs, widths).
#include "base/write_number.h"
#include "show.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace arcweave {

namespace {

std::string formatted(long double value, int width, int decimals) {
  TextSink sink = memorySink("test");
  writeNumber(sink, value, width, decimals);
  return std::string(sinkText(sink));
}

struct NumberCase {
  long double value;
  int width;
  int decimals;
  const char* expected;
};

void expectCases(const NumberCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const NumberCase& c = cases[i];
    EXPECT_EQ(formatted(c.value, c.width, c.decimals), c.expected)
        << "case " << i << ": " << test::showReal(c.value) << " at " << c.width << "/"
        << c.decimals;
  }
}

constexpr long double kNegativeZero = -0.0L;

TEST(WriteNumber, CoordinateForm) {
  // clang-format off
  const NumberCase cases[] = {
      {1, 12, 6, "    1.000000"},
      {-2.5L, 12, 6, "   -2.500000"},
      {0, 12, 6, "    0.000000"},
      {kNegativeZero, 12, 6, "   -0.000000"},
      {-0.0000004L, 12, 6, "   -0.000000"},
      {0.0000007L, 12, 6, "    0.000001"},
      {-0.0000007L, 12, 6, "   -0.000001"},
      {0.0000005L, 12, 6, "    0.000001"},
      {0.00000049999L, 12, 6, "    0.000000"},
      {1.0000005L, 12, 6, "    1.000001"},
      {123456789.123456789L, 12, 6, "123456789.123457"},
      {123456789012345678901.0L, 12, 6, "123456789012345679000.000000"},
      {1e10L, 12, 6, "10000000000.000000"},
      {-1e10L, 12, 6, "-10000000000.000000"},
      {0.5L, 12, 6, "    0.500000"},
      {1e-30L, 12, 6, "    0.000000"},
  };
  // clang-format on
  expectCases(cases, std::size(cases));
}

TEST(WriteNumber, BoxForm) {
  // clang-format off
  const NumberCase cases[] = {
      {1.001L, 6, 3, " 1.001"},
      {-1.001L, 6, 3, "-1.001"},
      {0.0005L, 6, 3, " 0.001"},
      {0.00001L, 6, 3, " 0.000"},
      {123.4567L, 6, 3, "123.457"},
      // Box terms: radius times 1.001 for a large and a tiny radius.
      {999.5L * 1.001L, 6, 3, "1000.500"},
      {(-999.5L) * 1.001L, 6, 3, "-1000.500"},
      {0.0004L * 1.001L, 6, 3, " 0.000"},
      {(-0.0004L) * 1.001L, 6, 3, "-0.000"},
  };
  // clang-format on
  expectCases(cases, std::size(cases));
}

TEST(WriteNumber, CarryRunsThroughNines) {
  // clang-format off
  const NumberCase cases[] = {
      {9.9999995L, 12, 6, "   10.000000"},
      {-9.9999995L, 12, 6, "  -10.000000"},
      {999999.9999995L, 12, 6, "1000000.000000"},
      {0.9999995L, 12, 6, "    1.000000"},
      {0.0009995L, 6, 3, " 0.001"},
      {99.9995L, 6, 3, "100.000"},
  };
  // clang-format on
  expectCases(cases, std::size(cases));
}

// The 18 digits are rounded from the exact binary value with ties to even;
// these integers are exact in the extended format and lie on the tie.
TEST(WriteNumber, EighteenDigitsTieToEven) {
  // clang-format off
  const NumberCase cases[] = {
      {1234567890123456785.0L, 12, 6, "1234567890123456780.000000"},
      {1234567890123456795.0L, 12, 6, "1234567890123456800.000000"},
      {1234567890123456786.0L, 12, 6, "1234567890123456790.000000"},
      {18446744073709551615.0L, 12, 6, "18446744073709551600.000000"},
      {9999999999999999995.0L, 12, 6, "10000000000000000000.000000"},
  };
  // clang-format on
  expectCases(cases, std::size(cases));
}

TEST(WriteNumber, SpecialValuesAndExponentForm) {
  constexpr long double inf = std::numeric_limits<long double>::infinity();
  // clang-format off
  const NumberCase cases[] = {
      {inf, 12, 6, "         INF"},
      {-inf, 12, 6, "        -INF"},
      {std::numeric_limits<long double>::quiet_NaN(), 12, 6, "         NAN"},
      {-std::numeric_limits<long double>::quiet_NaN(), 6, 3, "   NAN"},
      {1e36L, 12, 6, " 1.00000000000000000E+0036"},
      {-1e36L, 6, 3, "-1.00000000000000000E+0036"},
      {1.5e40L, 12, 6, " 1.50000000000000000E+0040"},
      {std::numeric_limits<long double>::max(), 12, 6, " 1.18973149535723177E+4932"},
      // The largest 18-digit magnitude below 10^36 is still written fixed...
      {999999999999999999e18L, 12, 6, "999999999999999999000000000000000000.000000"},
      // ...but the value just below 10^36 reads as 10^36 in 18 digits.
      {std::nextafter(1e36L, 0.0L), 12, 6, " 1.00000000000000000E+0036"},
  };
  // clang-format on
  expectCases(cases, std::size(cases));
}

TEST(WriteNumber, TinyMagnitudesKeepTheirSign) {
  // clang-format off
  const NumberCase cases[] = {
      {std::numeric_limits<long double>::denorm_min(), 12, 6, "    0.000000"},
      {-std::numeric_limits<long double>::denorm_min(), 12, 6, "   -0.000000"},
      {-std::numeric_limits<long double>::min(), 6, 3, "-0.000"},
  };
  // clang-format on
  expectCases(cases, std::size(cases));
}

// Just below half a unit of the last printed place: the value rounds up only
// because its 18 digits already read 5 at the first unprinted place. Each
// pair is the smallest value that does and the one just below it.
TEST(WriteNumber, RoundsTheEighteenDigitsNotTheValue) {
  const NumberCase cases[] = {
      {0x8.637bd05af6c69acp-24L, 12, 6, "    0.000001"},  // 4.99999999999999999501e-7
      {0x8.637bd05af6c69abp-24L, 12, 6, "    0.000000"},  // 4.99999999999999999449e-7
      {-0x8.637bd05af6c69acp-24L, 12, 6, "   -0.000001"},
      {0x8.3126e978d4fdf32p-14L, 6, 3, " 0.001"},  // 4.99999999999999999503e-4
      {0x8.3126e978d4fdf31p-14L, 6, 3, " 0.000"},  // 4.99999999999999999450e-4
  };
  expectCases(cases, std::size(cases));
}

// Exact binary ties at the first unprinted place: the printed digits round
// half up, away from zero, where ties to even would round down.
TEST(WriteNumber, ExactTiesAtTheLastPlaceGoUp) {
  // clang-format off
  const NumberCase cases[] = {
      {0.0078125L, 12, 6, "    0.007813"},
      {-0.0078125L, 12, 6, "   -0.007813"},
      {0.0625L, 6, 3, " 0.063"},
      {-0.0625L, 6, 3, "-0.063"},
      {2.0625L, 6, 3, " 2.063"},
  };
  // clang-format on
  expectCases(cases, std::size(cases));
}

TEST(WriteNumber, FieldPadsButNeverCuts) {
  // clang-format off
  const NumberCase cases[] = {
      {1.25L, 12, 6, "    1.250000"},
      {12345.0078125L, 12, 6, "12345.007813"},
      {-12345.0078125L, 12, 6, "-12345.007813"},
      {1.25L, 6, 3, " 1.250"},
      {-12.5L, 6, 3, "-12.500"},
      {1234567.0625L, 6, 3, "1234567.063"},
  };
  // clang-format on
  expectCases(cases, std::size(cases));
}

TEST(WriteNumber, AppendsToWhatIsThere) {
  TextSink sink = memorySink("test");
  writeText(sink, "<");
  writeNumber(sink, 1, 12, 6);
  writeNumber(sink, -1, 6, 3);
  writeText(sink, ">");
  EXPECT_EQ(std::string(sinkText(sink)), "<    1.000000-1.000>");
}

// The double a reader gets is the text's value correctly rounded, whichever
// path decides the text: the millionths, exact in a double below 2^53, or the
// text itself.
TEST(DoubleAsWritten, IsTheTextReadAsADouble) {
  const long double values[] = {
      0,
      0.1L,
      -0.1L,
      1.0000005L,
      123456.789012345L,
      // 2^53 millionths: the last count a double holds exactly, and beyond.
      9007199254.740991L,
      9007199254.740992L,
      9007199254.740993L,
      -9007199254.7409935L,
      // 1e17 + 8 is halfway between two doubles, and goes to the even one.
      1e17L + 8,
      1e17L + 24,
      123456789012345678901234.5L,
      1e36L,
      -3.3e300L,
      1.7976931348623157e308L,
      1e4000L,
      1e-300L,
  };
  std::mt19937_64 generator(21);
  std::vector<long double> all(std::begin(values), std::end(values));
  for (int i = 0; i < 2000; ++i) {
    const long double magnitude =
        std::pow(10.0L, std::uniform_real_distribution<long double>(-8, 20)(generator));
    all.push_back(i % 2 ? magnitude : -magnitude);
  }
  for (const long double value : all) {
    const std::string text = formatted(value, 12, 6);
    const double expected = std::strtod(text.c_str(), nullptr);
    const double got = doubleAsWritten(value);
    EXPECT_TRUE(got == expected && std::signbit(got) == std::signbit(expected))
        << test::showReal(value) << " written " << text << ": " << got << " against " << expected;
  }
  EXPECT_EQ(doubleAsWritten(1e17L + 8), 1e17);
  EXPECT_TRUE(std::signbit(doubleAsWritten(-0.0000004L)));
}

// The text rounds to 18 digits: a value below the doubles' limit may be
// written above it, and then reads as infinite.
TEST(DoubleAsWritten, BeyondTheDoublesIsInfinite) {
  const long double limit = std::numeric_limits<double>::max();
  EXPECT_EQ(doubleAsWritten(limit), std::numeric_limits<double>::max());
  EXPECT_LT(1.797693134862315807e308L, std::ldexp(1.0L, 1024) - std::ldexp(1.0L, 970));
  EXPECT_EQ(formatted(1.797693134862315807e308L, 12, 6), " 1.79769313486231581E+0308");
  EXPECT_TRUE(std::isinf(doubleAsWritten(1.797693134862315807e308L)));
  EXPECT_TRUE(std::isinf(doubleAsWritten(-1e309L)));
  EXPECT_TRUE(std::isinf(doubleAsWritten(std::numeric_limits<long double>::infinity())));
  EXPECT_TRUE(std::isnan(doubleAsWritten(std::numeric_limits<long double>::quiet_NaN())));
}

}  // namespace

}  // namespace arcweave

// The real and integer syntax of the control-point file, with the exact
// values the digit-by-digit conversion and its power table give.
#include "input/number_syntax.h"
#include "show.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace arcweave {

namespace {

// The 80 bits of the value; the rest of a long double's storage is padding.
bool sameBits(long double a, long double b) {
  unsigned char bytesA[sizeof(long double)] = {};
  unsigned char bytesB[sizeof(long double)] = {};
  std::memcpy(bytesA, &a, sizeof a);
  std::memcpy(bytesB, &b, sizeof b);
  return std::memcmp(bytesA, bytesB, 10) == 0;
}

// The correctly rounded value, as the C library converts it.
long double nearest(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

struct RealCase {
  std::string text;
  bool ok;
  long double value;
};

void expectReal(const RealCase& c) {
  long double value = 12345;
  EXPECT_EQ(parseReal(c.text, value), c.ok) << test::showText(c.text);
  EXPECT_TRUE(sameBits(value, c.value))
      << test::showText(c.text) << " gave " << test::showReal(value) << ", expected "
      << test::showReal(c.value);
}

}  // namespace

TEST(ParseReal, Forms) {
  // clang-format off
  const RealCase cases[] = {
      {"0", true, 0.0L},
      {"+0", true, 0.0L},
      {"-0", true, -0.0L},
      {"-0.000e7", true, -0.0L},
      {".", true, 0.0L},
      {"-.", true, -0.0L},
      {".e5", true, 0.0L},
      {"  7", true, 7.0L},
      {".5", true, 0.5L},
      {"-.5", true, -0.5L},
      {"5.", true, 5.0L},
      {"1e3", true, 1000.0L},
      {"1E-3", true, nearest("1E-3")},
      {"+2e+0", true, 2.0L},
      {"0.1", true, nearest("0.1")},
      // The exponent is an integer of the integer syntax, hexadecimal included.
      {"1e$A", true, 1e10L},
      {"1e$a", true, 1e10L},
      {"1e-$A", true, nearest("1e-10")},
      {"1e$FFFFFFFF", true, nearest("0.1")},
      {"1e0004", true, 1e4L},
  };
  // clang-format on
  for (const RealCase& c : cases) expectReal(c);
}

TEST(ParseReal, NotNumbers) {
  const char* const texts[] = {
      "",      " ",     "+",    "-",   "--1",  "+-1",          "e5",
      "1e",    "1e+",   "1.5e", "1e$", "1e 2", "1e5x",         "1A",
      "0x10",  "1.2.3", "7 ",   "\t1", "1,5",  "1e2147483648", "1e$100000000",
      "1e1.5", "$10",
  };
  for (const char* text : texts) {
    long double value = 12345;
    EXPECT_FALSE(parseReal(text, value)) << '"' << text << '"';
    EXPECT_TRUE(sameBits(value, 0.0L)) << '"' << text << '"';
  }
}

// Integer mantissas below 2^64 scaled by at most 10^27 are correctly rounded.
TEST(ParseReal, CorrectlyRoundedRange) {
  const char* const mantissas[] = {"1",
                                   "3",
                                   "7",
                                   "123456789",
                                   "9007199254740993",
                                   "9876543210987654321",
                                   "18446744073709551615"};
  for (const char* m : mantissas) {
    for (int e = -27; e <= 27; ++e) {
      const std::string text = std::string(m) + "e" + std::to_string(e);
      long double value = 0;
      ASSERT_TRUE(parseReal(text, value)) << text;
      EXPECT_TRUE(sameBits(value, nearest(text))) << text;
      const std::string negative = "-" + text;
      ASSERT_TRUE(parseReal(negative, value)) << negative;
      EXPECT_TRUE(sameBits(value, nearest(negative))) << negative;
    }
  }
  // Fraction digits count against the exponent the same way.
  for (const char* text :
       {"0.000000000000000000000000001", "1234567890.123456789", "12345678901234567890e7",
        "1.8446744073709551615e19", "0.018446744073709551615e-6"}) {
    long double value = 0;
    ASSERT_TRUE(parseReal(text, value)) << text;
    EXPECT_TRUE(sameBits(value, nearest(text))) << text;
  }
}

// Each power 10^(8*2^j) is the nearest extended value on its own; beyond
// 10^4096 the value is scaled first.
TEST(ParseReal, PowerTableAndLargeScaling) {
  for (int exponent = 8; exponent <= 4096; exponent *= 2) {
    const std::string text = "1e" + std::to_string(exponent);
    long double value = 0;
    ASSERT_TRUE(parseReal(text, value)) << text;
    EXPECT_TRUE(sameBits(value, nearest(text))) << text;
  }
  volatile long double big = 1e4096L;  // kept out of constant folding
  const long double tenth = 1.0L / big / 10;
  expectReal({"1e4097", true, big * 10});
  expectReal({"1e-4097", true, tenth});
  expectReal({"1e-4096", true, 1.0L / big});
  expectReal({"2e4100", true, 2 * big * 1e4L});
}

TEST(ParseReal, ExponentLimitsAndOverflow) {
  const std::string tiny = "0." + std::string(80, '0') + "1";  // 1e-81
  long double value = 0;
  EXPECT_TRUE(parseReal(tiny + "e4998", value));
  EXPECT_TRUE(std::isfinite(value) && value > 1e4916L && value < 1e4918L);
  EXPECT_FALSE(parseReal(tiny + "e4999", value));
  EXPECT_TRUE(sameBits(value, 0.0L));

  // Too small for the range: zero or a subnormal value, without error.
  expectReal({"1e-4998", true, 0.0L});
  expectReal({"-1e-4998", true, -0.0L});
  expectReal({"1e-4999", false, 0.0L});
  ASSERT_TRUE(parseReal("1e-4940", value));
  EXPECT_EQ(std::fpclassify(value), FP_SUBNORMAL);

  // Overflow anywhere: in the result, in the mantissa, or in the power.
  const char* const overflowing[] = {"1e4933", "-1e4933", "1.2e4932", "1e5000", "1e4998"};
  for (const char* text : overflowing) expectReal({text, false, 0.0L});
  ASSERT_TRUE(parseReal("1.1e4932", value));
  EXPECT_TRUE(std::isfinite(value));
  expectReal({std::string(5000, '9'), false, 0.0L});
  expectReal({std::string(5000, '9') + "e-4998", false, 0.0L});
  expectReal({"0." + std::string(13000, '0') + "1", false, 0.0L});
}

TEST(ParseInteger, Forms) {
  struct IntegerCase {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // clang-format off
  const IntegerCase cases[] = {
      {"0", true, 0},
      {"+5", true, 5},
      {"-5", true, -5},
      {"2147483647", true, 2147483647},
      {"0002147483647", true, 2147483647},
      {"-2147483647", true, -2147483647},
      {"2147483648", false, 0},
      {"-2147483648", false, 0},
      {"99999999999", false, 0},
      {"$1F", true, 31},
      {"$ab", true, 171},
      {"$FFFFFFFF", true, -1},
      {"$ffffffff", true, -1},
      {"$000000000FFFFFFFF", true, -1},
      {"$7FFFFFFF", true, 2147483647},
      {"$80000000", true, kMin},
      {"-$80000000", true, kMin},
      {"-$FFFFFFFF", true, 1},
      {"+$10", true, 16},
      {"$100000000", false, 0},
      {"$1FFFFFFFF", false, 0},
      {"", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"-$", false, 0},
      {"$G", false, 0},
      {"$1g", false, 0},
      {"12a", false, 0},
      {"1 ", false, 0},
      {" 1", false, 0},
      {"1$", false, 0},
      {"$-1", false, 0},
      {"+-1", false, 0},
      {"1.0", false, 0},
  };
  // clang-format on
  for (const IntegerCase& c : cases) {
    std::int32_t value = 12345;
    EXPECT_EQ(parseInteger(c.text, value), c.ok) << test::showText(c.text);
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

}  // namespace arcweave

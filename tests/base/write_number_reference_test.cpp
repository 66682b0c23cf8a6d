// writeNumber against a slow reference over a million seeded values. The
// reference (write_number_reference.h) shares nothing with the program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "base/write_number.h"
#include "base/write_number_reference.h"

namespace arcweave {

namespace {

using namespace write_number_reference;

// Each call gets its own sink, so the returned string holds this one number and nothing left from
// an earlier sample.
std::string programFormat(long double value, int width, int decimals) {
  TextSink sink = memorySink("test");
  writeNumber(sink, value, width, decimals);
  return std::string(sinkText(sink));
}

TEST(WriteNumberReference, ReferenceAgreesOnItsOwnExamples) {
  // The reference is only worth trusting if it gets the known answers.
  EXPECT_EQ(referenceFormat(0.0000007L, 12, 6), "    0.000001");
  EXPECT_EQ(referenceFormat(0.0005L, 6, 3), " 0.001");
  EXPECT_EQ(referenceFormat(-0.0L, 12, 6), "   -0.000000");
  EXPECT_EQ(referenceFormat(123456789012345678901.0L, 12, 6), "123456789012345679000.000000");
  // Nineteen digits, so the last one, 5, is an exact tie at 18: ...678|5 goes to the even ...678,
  // and a zero fills the dropped place.
  EXPECT_EQ(referenceFormat(1234567890123456785.0L, 12, 6), "1234567890123456780.000000");
  // The product is about 1000.4995; rounding gives eight characters, which overrun the width of 6
  // uncut.
  EXPECT_EQ(referenceFormat(999.5L * 1.001L, 6, 3), "1000.500");
  EXPECT_EQ(referenceFormat(1e36L, 12, 6), " 1.00000000000000000E+0036");
}

TEST(WriteNumberReference, MillionSeededValuesInBothForms) {
  SampleSource source;
  constexpr int kSamples = 1000000;
  int mismatches = 0;
  // Ten mismatches end the loop early, so a broken format does not flood the log.
  for (int i = 0; i < kSamples && mismatches < 10; ++i) {
    // Even samples use 12/6 and odd ones 6/3, half a million each.
    const bool boxForm = (i & 1) != 0;
    const int width = boxForm ? 6 : 12;
    const int decimals = boxForm ? 3 : 6;
    const long double value = source.next(decimals);
    const std::string expected = referenceFormat(value, width, decimals);
    const std::string actual = programFormat(value, width, decimals);
    if (actual != expected) {
      ++mismatches;
      char hex[64];
      // Hexadecimal shows the exact bits, where a shortened decimal could name a neighbouring
      // value that rounds differently.
      std::snprintf(hex, sizeof hex, "%La", value);
      ADD_FAILURE() << "sample " << i << " (" << hex << ") at " << width << "/" << decimals
                    << ": expected \"" << expected << "\", got \"" << actual << "\"";
    }
  }
}

}  // namespace

}  // namespace arcweave

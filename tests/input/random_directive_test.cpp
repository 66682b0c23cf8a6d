// Reading a random-path directive's fields: where they may stand, how long
// they may be, and which directives cannot be used.
#include "input/random_directive.h"

#include <gtest/gtest.h>

#include <string>

namespace arcweave {

namespace {

// Drains the input byte by byte and returns what it held. A negative peek ends the loop, and the
// Ctrl-Z cases count on that coming at the Ctrl-Z as well as at the end of the text. The input is
// left empty, so a test calls this after its last read.
std::string restOf(InputFile& input) {
  std::string rest;
  for (int c = peekByte(input); c >= 0; c = peekByte(input)) {
    rest.push_back(static_cast<char>(c));
    advanceByte(input);
  }
  return rest;
}

// One directive that must be read. `expected` is filled in the order count, seed, maximum radius,
// first corner, second corner. `rest` shows where reading stopped, which the field values alone
// can't tell.
struct Readable {
  const char* what;
  std::string text;
  RandomDirective expected;
  std::string rest;  // what the input holds after the directive
};

// The third, sixth and ninth fields each drop what is left of their line; elsewhere a line end is
// just a separator. In "5 7\r\n1.5 -1 -2\r\n-3 4 5\r\n6\r\n7 8 9\r\nnext", 1.5 is the third field,
// so -1 and -2 are skipped and the first corner is -3 4 5. The second corner takes 6 from one line
// and 7 8 from the next, the 9 is dropped, and "next" remains. The long-field cases sit exactly on
// the limits: 27 zeros and "12345" make 32 bytes, "2." and 62 zeros make 64.
TEST(ReadRandomDirective, ReadsFieldsWhereverTheyStand) {
  // clang-format off
  const Readable cases[] = {
      {"usual four lines",
       "5 7 1.5\r\n-1 -2 -3\r\n4 5 6\r\nnext\r\n",
       {5, 7, 1.5L, {-1, -2, -3}, {4, 5, 6}},
       "next\r\n"},
      {"rest of each field line skipped",
       "5 7 1.5 9 9\r\n-1 -2 -3 9\r\n4 5 6 x y\r\nnext",
       {5, 7, 1.5L, {-1, -2, -3}, {4, 5, 6}},
       "next"},
      {"fields over several lines",
       "5\r\n\r\n 7\r\n\r\n1.5\r\n-1\r\n-2\r\n-3\r\n4\r\n5 6\r\nnext",
       {5, 7, 1.5L, {-1, -2, -3}, {4, 5, 6}},
       "next"},
      {"lines shared, then skipped after the third field",
       "5 7\r\n1.5 -1 -2\r\n-3 4 5\r\n6\r\n7 8 9\r\nnext",
       {5, 7, 1.5L, {-3, 4, 5}, {6, 7, 8}},
       "next"},
      {"tabs and control bytes separate",
       "5\t7\x01 1.5\n-1\x0b-2 -3\n4 5 6\nnext",
       {5, 7, 1.5L, {-1, -2, -3}, {4, 5, 6}},
       "next"},
      {"LF-only and CR-only lines",
       "5 7 1.5\n-1 -2 -3\r4 5 6\nnext",
       {5, 7, 1.5L, {-1, -2, -3}, {4, 5, 6}},
       "next"},
      {"tabs alone between the fields",
       "5\t7\t1.5\r\n\t-1\t-2\t-3\t\r\n4\t5\t6\r\nnext",
       {5, 7, 1.5L, {-1, -2, -3}, {4, 5, 6}},
       "next"},
      {"the last field ends the data", "5 7 1.5\r\n-1 -2 -3\r\n4 5 6", {5, 7, 1.5L, {-1, -2, -3}, {4, 5, 6}}, ""},
      {"the last field ends at a Ctrl-Z",
       "5 7 1.5\r\n-1 -2 -3\r\n4 5 6\x1a" "7\r\n",
       {5, 7, 1.5L, {-1, -2, -3}, {4, 5, 6}},
       ""},
      {"hexadecimal and signed integers",
       "+$7FFF $FFFFFFFF 1e1\r\n0 0 0\r\n0 0 0\r\n",
       {32767, -1, 10, {0, 0, 0}, {0, 0, 0}},
       ""},
      {"an integer of 32 bytes",
       std::string(27, '0') + "12345 -" + std::string(30, '0') + "7 1\r\n0 0 0\r\n0 0 0\r\n",
       {12345, -7, 1, {0, 0, 0}, {0, 0, 0}},
       ""},
      {"a real of 64 bytes",
       "1 1 2." + std::string(62, '0') + "\r\n0 0 -" + std::string(62, '0') + "1\r\n0 0 0\r\n",
       {1, 1, 2, {0, 0, -1}, {0, 0, 0}},
       ""},
  };
  // clang-format on
  for (const Readable& c : cases) {
    SCOPED_TRACE(c.what);
    InputFile input = inputFromText("in", c.text);
    RandomDirective d;
    // A directive that is not read leaves nothing worth comparing, so this assertion ends the test
    // there and the later cases don't run. The checks below it report and carry on.
    ASSERT_TRUE(readRandomDirective(input, d));
    EXPECT_EQ(d.pointCount, c.expected.pointCount);
    // A hexadecimal integer may fill all 32 bits, and the top bit is then the sign: $FFFFFFFF is
    // expected as -1, while $100000000 is refused in the table further down.
    EXPECT_EQ(d.seed, c.expected.seed);
    // Exact comparison works for the reals because the values in the table, such as 1.5, 10 and 2,
    // have exact binary forms.
    EXPECT_EQ(d.maxRadius, c.expected.maxRadius);
    EXPECT_EQ(d.boxCorner1.x, c.expected.boxCorner1.x);
    EXPECT_EQ(d.boxCorner1.y, c.expected.boxCorner1.y);
    EXPECT_EQ(d.boxCorner1.z, c.expected.boxCorner1.z);
    EXPECT_EQ(d.boxCorner2.x, c.expected.boxCorner2.x);
    EXPECT_EQ(d.boxCorner2.y, c.expected.boxCorner2.y);
    EXPECT_EQ(d.boxCorner2.z, c.expected.boxCorner2.z);
    // Comes last because it uses the input up. A skipped line end too many or too few shows up
    // here even when every field is right.
    EXPECT_EQ(restOf(input), c.rest);
  }
}

// One directive that must be refused. `text` and `rest` are joined to make the input, so the same
// string serves as the bytes after the directive and as what must be left over.
struct Unusable {
  const char* what;
  std::string text;
  std::string problem;        // what the report says of it
  // Cases whose data ends early set this to empty. Otherwise the appended bytes would become part
  // of a field: "5" cut off after its count would turn into the count "5next" and fail for another
  // reason.
  std::string rest = "next";  // appended to the text, and left over after it
};

// Each of these is refused only after the whole directive has been read, and
// the problem named is the first one in the order the fields stand.
TEST(ReadRandomDirective, RefusesWhatItCannotUseAndSaysWhy) {
  // clang-format off
  const Unusable cases[] = {
      {"commas stay in the fields", "5, 7, 1.0\r\n0 0 0\r\n1 1 1\r\n",
       "the count \"5,\" is not a whole number"},
      {"count 0", "0 7 1\r\n0 0 0\r\n1 1 1\r\n", "the count 0 is not between 1 and 32767"},
      {"negative count", "-3 7 1\r\n0 0 0\r\n1 1 1\r\n",
       "the count -3 is not between 1 and 32767"},
      {"count above 16 bits", "32768 7 1\r\n0 0 0\r\n1 1 1\r\n",
       "the count 32768 is not between 1 and 32767"},
      {"count beyond 32 bits", "99999999999 7 1\r\n0 0 0\r\n1 1 1\r\n",
       "the count \"99999999999\" is beyond 32 bits"},
      {"hexadecimal count beyond 32 bits", "$100000000 7 1\r\n0 0 0\r\n1 1 1\r\n",
       "the count \"$100000000\" is beyond 32 bits"},
      {"real count", "2.0 7 1\r\n0 0 0\r\n1 1 1\r\n", "the count \"2.0\" is not a whole number"},
      {"count of 33 bytes", std::string(32, '0') + "5 7 1\r\n0 0 0\r\n1 1 1\r\n",
       "the count is longer than 32 characters"},
      {"seed of 33 bytes", "5 " + std::string(32, '0') + "7 1\r\n0 0 0\r\n1 1 1\r\n",
       "the seed is longer than 32 characters"},
      {"radius of 65 bytes", "5 7 1." + std::string(63, '0') + "\r\n0 0 0\r\n1 1 1\r\n",
       "the maximum radius is longer than 64 characters"},
      {"corner 1e70 written out, whose first 64 bytes are 1e63",
       "5 7 1\r\n0 0 0\r\n1 1 1" + std::string(70, '0') + "\r\n",
       "the z of the box's second corner is longer than 64 characters"},
      {"bad seed", "5 seven 1\r\n0 0 0\r\n1 1 1\r\n", "the seed \"seven\" is not a whole number"},
      {"bad radius", "5 7 1..0\r\n0 0 0\r\n1 1 1\r\n",
       "the maximum radius \"1..0\" is not a number"},
      {"bad corner coordinate", "5 7 1\r\n0 0 0\r\n1 x 1\r\n",
       "the y of the box's second corner \"x\" is not a number"},
      {"real cut in the middle of its exponent",
       "5 7 1." + std::string(61, '0') + "e1\r\n0 0 0\r\n1 1 1\r\n",
       "the maximum radius is longer than 64 characters"},
      {"the first of two faults", "0 x7 1\r\n0 0 0\r\n1 1 1\r\n",
       "the count 0 is not between 1 and 32767"},
      // Bytes of 32 or less separate fields; DEL and invalid UTF-8 do not.
      {"DEL and invalid UTF-8 quoted safely", "5 7\x7f\xff 1\r\n0 0 0\r\n1 1 1\r\n",
       "the seed \"7\\x7f\\xff\" is not a whole number"},
      {"no data at all", "", "the data ends before the count", ""},
      {"only blank lines", "\r\n \r\n\t\r\n", "the data ends before the count", ""},
      {"cut off before its count", "\r\n\x1a" "5 7 1\r\n", "the data ends before the count", ""},
      {"cut off after its count", "5", "the data ends before the seed", ""},
      {"cut off after its first line", "5 7 1.5\n", "the data ends before the box's first corner",
       ""},
      {"cut off before the last field", "5 7 1.5\r\n-1 -2 -3\r\n4 5 \r\n",
       "the data ends before the z of the box's second corner", ""},
      {"a Ctrl-Z inside a corner", "5 7 1.5\r\n-1 -2\x1a-3\r\n4 5 6\r\n",
       "the data ends before the z of the box's first corner", ""},
      {"cut off before the second corner", "5 7 1.5\r\n-1 -2 -3\r\n",
       "the data ends before the box's second corner", ""},
  };
  // clang-format on
  for (const Unusable& c : cases) {
    // The input is printed through the test library because it may hold control bytes, DEL or
    // invalid UTF-8, which it shows as escapes.
    SCOPED_TRACE(std::string(c.what) + ": " + ::testing::PrintToString(c.text + c.rest));
    InputFile input = inputFromText("in", c.text + c.rest);
    RandomDirective d;
    std::string problem;
    // The fields of `d` are not looked at after a refusal; the tests ask nothing of them.
    EXPECT_FALSE(readRandomDirective(input, d, &problem));
    EXPECT_EQ(problem, c.problem);
    // A refusal must still take in the whole directive. With "0 7 1\r\n0 0 0\r\n1 1 1\r\nnext" the
    // count is bad from the start, yet all three lines have to be gone and "next" left.
    EXPECT_EQ(restOf(input), c.rest);
  }
}

// The input holds nothing but separators, so both readers reach the end without finding a field.
TEST(RandomFields, AFieldTheDataEndsBeforeIsNotRead) {
  InputFile input = inputFromText("in", "  \r\n\t");
  // Both values start at 5 so that the zeros expected below prove a failed read overwrites its
  // output, not that it leaves it alone.
  std::int32_t integer = 5;
  long double real = 5;
  EXPECT_FALSE(readIntegerField(input, integer));
  EXPECT_FALSE(readRealField(input, real));
  EXPECT_EQ(integer, 0);
  EXPECT_EQ(real, 0);
}

// A field too long is consumed whole, so the next field is read where it stands.
TEST(RandomFields, AFieldTooLongIsConsumedWhole) {
  // Both long fields are over their limits, 40 bytes against 32 for an integer and 70 against 64
  // for a real, and each is followed by a good field of the same kind.
  InputFile input =
      inputFromText("in", std::string(40, '1') + " 7 " + std::string(70, '2') + " 1.5");
  std::int32_t integer = 5;
  long double real = 5;
  EXPECT_FALSE(readIntegerField(input, integer));
  EXPECT_EQ(integer, 0);
  // Had the reader stopped at its limit of 32 bytes, the eight digits left over would be read here
  // as 11111111 in place of 7.
  EXPECT_TRUE(readIntegerField(input, integer));
  EXPECT_EQ(integer, 7);
  EXPECT_FALSE(readRealField(input, real));
  EXPECT_EQ(real, 0);
  // In the same way, six 2s left from the long real would give 222222 and not 1.5.
  EXPECT_TRUE(readRealField(input, real));
  EXPECT_EQ(real, 1.5L);
}

// The byte 1 is no blank or line end, yet it parts "12" from "3.5".
TEST(RandomFields, AFieldEndsAtTheFirstByteOf32OrLess) {
  // The literal is split after \x01 because a hexadecimal escape takes in every hex digit that
  // follows, and would swallow the 3.
  InputFile input = inputFromText("in",
                                  "12\x01"
                                  "3.5\r\n");
  std::int32_t integer = 0;
  long double real = 0;
  EXPECT_TRUE(readIntegerField(input, integer));
  EXPECT_TRUE(readRealField(input, real));
  EXPECT_EQ(integer, 12);
  EXPECT_EQ(real, 3.5L);
  // A single field read stops before the byte that ended it. Skipping the rest of a line belongs
  // to the directive reader, not to the field readers.
  EXPECT_EQ(restOf(input), "\r\n");
}

}  // namespace

}  // namespace arcweave

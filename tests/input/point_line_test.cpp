// Point lines: which lines hold a control point, the point they give, and
// the line text handed back whatever the result.
#include "input/point_line.h"
#include "show.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace arcweave {

namespace {

struct PointCase {
  std::string line;
  bool ok;
  Vector point;
};

}  // namespace

TEST(ReadPointLine, Lines) {
  // clang-format off
  const PointCase cases[] = {
      {"1 2 3", true, {1, 2, 3}},
      {"1,2,3", true, {1, 2, 3}},
      {",, 1 ,2,, 3 ,", true, {1, 2, 3}},
      {"   1 2 3", true, {1, 2, 3}},
      {"1 2 3 4 five", true, {1, 2, 3}},
      {"1 2 3 \x01\x7f\xff,,", true, {1, 2, 3}},
      {"1,5 2", true, {1, 5, 2}},
      {".5 -.5 5.", true, {0.5L, -0.5L, 5}},
      {". 1 2", true, {0, 1, 2}},
      {"1e3 1E-3 +2e+0", true, {1000, 1e-3L, 2}},
      {"1e$A 0 0", true, {1e10L, 0, 0}},
      {"1 2", false, {1, 2, 0}},
      {"1 x 3", false, {1, 0, 3}},
      {"1\t2\t3", true, {1, 2, 3}},
      {"\t1 \t,2,\t\t3\t", true, {1, 2, 3}},
      {"1\t2\t3\tfour", true, {1, 2, 3}},
      {"1\t2", false, {1, 2, 0}},
      {"1\v2 3", false, {0, 3, 0}},
      {"\t\t", false, {0, 0, 0}},
      {"+ 1 2", false, {0, 1, 2}},
      {"1.5e 2 3", false, {0, 2, 3}},
      {"1e5000 0 0", false, {0, 0, 0}},
      {"0x10 1 2", false, {0, 1, 2}},
      {"r 1 2 3", false, {0, 1, 2}},
      {"", false, {0, 0, 0}},
      {" , ,", false, {0, 0, 0}},
  };
  // clang-format on
  for (const PointCase& c : cases) {
    InputFile input = inputFromText("points.txt", c.line + "\r\n");
    Vector point{7, 7, 7};
    std::string lineText = "left over";
    EXPECT_EQ(readPointLine(input, point, lineText), c.ok) << test::showText(c.line);
    EXPECT_EQ(lineText, c.line);
    EXPECT_EQ(point.x, c.point.x) << test::showText(c.line);
    EXPECT_EQ(point.y, c.point.y) << test::showText(c.line);
    EXPECT_EQ(point.z, c.point.z) << test::showText(c.line);
    EXPECT_TRUE(atEndOfData(input)) << "the line end was not consumed: " << test::showText(c.line);
  }
}

TEST(ReadPointLine, NegativeZeroKept) {
  InputFile input = inputFromText("points.txt", "-0 0 -0.0e3\r\n");
  Vector point;
  std::string lineText;
  ASSERT_TRUE(readPointLine(input, point, lineText));
  EXPECT_TRUE(point.x == 0 && std::signbit(point.x));
  EXPECT_FALSE(std::signbit(point.y));
  EXPECT_TRUE(point.z == 0 && std::signbit(point.z));
}

// Only the first 255 characters of a line are kept. A token the cut runs
// through has lost its end, so it is no number: "3.14159" must not become
// "3.1". Tokens that end before the cut read as they stand.
TEST(ReadPointLine, NumberCutAtThe255thCharacterIsNoNumber) {
  const std::string pad(248, ' ');  // "1 2 " + pad puts the third token at column 253
  // clang-format off
  const PointCase cases[] = {
      {"1 2 " + pad + "3.14159", false, {1, 2, 0}},
      {"1 2 " + pad + "345678" + std::string(40, 'x'), false, {1, 2, 0}},
      {"1 2 " + pad + "3.1 4", true, {1, 2, 3.1L}},
      {"1 2 " + pad + "3.1,4", true, {1, 2, 3.1L}},
      {"1 2 " + pad + "3.1\t4", true, {1, 2, 3.1L}},
      {"1 2 " + pad + "3.1", true, {1, 2, 3.1L}},
      {"1 2 3 " + std::string(300, '9'), true, {1, 2, 3}},
      {"1 2 3" + std::string(250, ' ') + "4.5", true, {1, 2, 3}},
      {"1 2 " + std::string(251, ' ') + "3", false, {1, 2, 0}},
      {"1 " + std::string(300, '2') + " 3", false, {1, 0, 0}},
      {std::string(300, '0') + " 1 2", false, {0, 0, 0}},
  };
  // clang-format on
  for (const PointCase& c : cases) {
    InputFile input = inputFromText("points.txt", c.line + "\r\n4 5 6\r\n");
    Vector point{7, 7, 7};
    std::string lineText;
    EXPECT_EQ(readPointLine(input, point, lineText), c.ok) << test::showText(c.line);
    EXPECT_EQ(lineText, c.line.substr(0, 255));
    EXPECT_EQ(point.x, c.point.x) << test::showText(c.line);
    EXPECT_EQ(point.y, c.point.y) << test::showText(c.line);
    EXPECT_EQ(point.z, c.point.z) << test::showText(c.line);
    ASSERT_TRUE(readPointLine(input, point, lineText));
    EXPECT_EQ(lineText, "4 5 6");
  }
}

TEST(ReadPointLine, AtEndOfDataConsumesNothing) {
  for (const char* text : {"", "1 2 3\r\n",
                           "1 2 3\r\n\x1a"
                           "4 5 6\r\n",
                           "1 2 3\x1a\r\n"}) {
    InputFile input = inputFromText("points.txt", text);
    Vector point;
    std::string lineText;
    if (*text != '\0') {
      ASSERT_TRUE(readPointLine(input, point, lineText)) << text;
    }
    const std::size_t pos = input.pos;
    for (int call = 0; call < 2; ++call) {
      point = {7, 7, 7};
      lineText = "left over";
      EXPECT_FALSE(readPointLine(input, point, lineText));
      EXPECT_EQ(lineText, "");
      EXPECT_EQ(point.x, 0);
      EXPECT_EQ(point.y, 0);
      EXPECT_EQ(point.z, 0);
      EXPECT_EQ(input.pos, pos);
    }
  }
}

TEST(NextToken, SplitsAtBlanksCommasAndTabs) {
  std::string_view text = ",, a\t,b,, c\v ,\t";
  EXPECT_EQ(nextToken(text), "a");
  EXPECT_EQ(text,
            "\t,b,, c\v ,\t");  // the separator that ended the token is left for the next call
  EXPECT_EQ(nextToken(text), "b");
  EXPECT_EQ(nextToken(text), "c\v");  // other control bytes belong to the token
  EXPECT_EQ(text, " ,\t");
  EXPECT_EQ(nextToken(text), "");
  EXPECT_EQ(text, "");
  EXPECT_EQ(nextToken(text), "");
}

}  // namespace arcweave

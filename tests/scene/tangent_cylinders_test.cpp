// The two tangent cylinders, byte for byte, and how the tangents are turned
// into unit directions.
#include "scene/tangent_cylinders.h"
#include "show.h"

#include <gtest/gtest.h>

#include <string>

namespace arcweave {

namespace {

// Writes both tangent cylinders into a memory sink at two fixed points and compares the text with
// what is expected. Since the points never change, the tangents alone decide how one result
// differs from another. The first test checks the whole text, the second only the direction lines
// and their order.
std::string cylinders(Vector startTangent, Vector endTangent) {
  TextSink sink = memorySink("scene");
  writeTangentCylinders(sink, {1, 0.5L, 0.5L}, startTangent, {2.5L, 2, 0.5L}, endTangent);
  return std::string(sinkText(sink));
}

std::string directionLine(const char* components) {
  return std::string("          (<") + components + "> * Tangent_Length)\r\n";
}

TEST(TangentCylinders, ExampleObjects) {
  // The indentation of the radius and texture lines differs between the two objects, and the
  // comparison is exact, so evening it out in the writer would fail here.
  const std::string expected =
      "    object{\r\n"
      "      cylinder{\r\n"
      "        <    1.000000,    0.500000,    0.500000>\r\n"
      "        <    1.000000,    0.500000,    0.500000> +\r\n"
      "          (<    0.000000,   -1.000000,    0.000000> * Tangent_Length)\r\n"
      "      Tangent_Radius\r\n"
      "      texture{Tangent_Texture_In}\r\n"
      "      }\r\n"
      "    }\r\n"
      "    object{\r\n"
      "      cylinder{\r\n"
      "        <    2.500000,    2.000000,    0.500000>\r\n"
      "        <    2.500000,    2.000000,    0.500000> +\r\n"
      "          (<    0.600000,    0.800000,    0.000000> * Tangent_Length)\r\n"
      "        Tangent_Radius\r\n"
      "        texture{Tangent_Texture_Out}\r\n"
      "      }\r\n"
      "    }\r\n";
  // The lengths are 2 and 5, so the directions become (0, -1, 0) and (0.6, 0.8, 0).
  EXPECT_EQ(cylinders({0, -2, 0}, {3, 4, 0}), expected);
}

// Tangents from 0.001 to 1e10 long come out as unit directions; (-2, -2, 1) has length 3 and gives
// thirds. A zero tangent has no direction and is written as zeros.
TEST(TangentCylinders, OnlyTheDirectionOfATangentShows) {
  struct Case {
    Vector startTangent, endTangent;
    const char* startDirection;
    const char* endDirection;
  };
  // clang-format off
  const Case cases[] = {
      {{0, -0.001L, 0}, {0, 0, 1e10L}, "    0.000000,   -1.000000,    0.000000",
       "    0.000000,    0.000000,    1.000000"},
      {{0, 0, 1}, {1, 0, 0}, "    0.000000,    0.000000,    1.000000",
       "    1.000000,    0.000000,    0.000000"},
      {{0, 0, 0}, {-2, -2, 1}, "    0.000000,    0.000000,    0.000000",
       "   -0.666667,   -0.666667,    0.333333"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start tangent " << test::showVector(c.startTangent)
                                    << ", end tangent " << test::showVector(c.endTangent));
    const std::string text = cylinders(c.startTangent, c.endTangent);
    const std::size_t first = text.find(directionLine(c.startDirection));
    // Starting one past the first match makes the second line a later one, so the out direction
    // cannot be satisfied by the in cylinder's line.
    const std::size_t second = text.find(directionLine(c.endDirection), first + 1);
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
  }
}

}  // namespace

}  // namespace arcweave

// The torus arc object, byte for byte, and the inputs that change its text.
#include "scene/torus_arc.h"
#include "show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace arcweave {

namespace {

// Writes a torus arc object into a memory sink, splits it into lines and compares these with
// expected text. One test fixes the whole object for a sample arc; the others change a single
// input and check either the lines it should alter or that the rest stays the same. The sample arc
// and its two end points are shared, so a change to them shifts the expected text of nearly every
// test.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  // Each pass moves start past the two bytes of a line end, so after the loop it stands behind the
  // last one. It equals the text's size only when the text ends in a line end, which the check
  // below relies on.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    result.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return result;
}

ArcSegment exampleArc() {
  ArcSegment arc;
  arc.majorRadius = 1.5L;
  arc.centre = {1, 2, 0.5L};
  arc.angleY = 0.25L;
  arc.angleX = 0.5L;
  arc.startTangent = {0, -1, 0};
  arc.endTangent = {0.6L, 0.8L, 0};
  arc.minorArc = true;
  return arc;
}

// The one line that begins with `start` (its leading blanks included).
std::string lineStarting(const std::vector<std::string>& lines, std::string_view start) {
  std::string found;
  int count = 0;
  for (const std::string& line : lines)
    if (line.starts_with(start)) {
      found = line;
      ++count;
    }
  // A prefix that matches no line or several fails the test here, but the function still returns:
  // an empty string or the last match.
  EXPECT_EQ(count, 1) << "lines starting with \"" << start << '"';
  return found;
}

// Both points lie 1.5 from the sample arc's centre (1, 2, 0.5), which is its major radius.
const Vector kStart{1, 0.5L, 0.5L};
const Vector kEnd{2.5L, 2, 0.5L};

std::vector<std::string> torusLines(const ArcSegment& arc, std::string_view name = "Torus_Patch") {
  TextSink sink = memorySink("scene");
  writeTorusArc(sink, kStart, kEnd, arc, TorusArcForm{name});
  return splitLines(std::string(sinkText(sink)));
}

TEST(TorusArc, ExampleObject) {
  // The box reaches 1.001 times the major radius, 1.5015, shown with three decimals as 1.502, and
  // the tube's radius is added by name. The turn about y is written with its sign reversed, the
  // one about x as it stands.
  const std::vector<std::string> expected = {
      "    object{",
      "      torus{     1.500000, Minor_Radius}",
      "      rotate x*90",
      "      bounded_by{",
      "        box{",
      "          <-1.502-Minor_Radius, -1.502-Minor_Radius, -Minor_Radius*1.001>",
      "          < 1.502+Minor_Radius,  1.502+Minor_Radius, Minor_Radius*1.001>",
      "        }",
      "      }",
      "      translate<     1.000000,    2.000000,    0.500000>",
      "      rotate y*(  -14.323945)",
      "      rotate x*(   28.647890)",
      "      texture{Torus_Patch_Texture}",
      "      clipped_by{",
      "        intersection{",
      "          plane{ <    0.000000,   -1.000000,    0.000000> 0",
      "            translate <    1.000000,    0.500000,    0.500000>}",
      "          plane{ <    0.600000,    0.800000,    0.000000> 0",
      "            translate <    2.500000,    2.000000,    0.500000>}",
      "        }",
      "      }",
      "    }",
  };
  EXPECT_EQ(torusLines(exampleArc()), expected);
}

// A POV-Ray plane keeps the side its normal points away from. Up to half a turn, the arc is what
// both planes keep, an intersection; beyond that it is what either keeps, a union. Taking the
// expected lines from the minor arc's text shows that nothing else changes.
TEST(TorusArc, MajorArcClipsByTheUnionOnly) {
  ArcSegment arc = exampleArc();
  std::vector<std::string> expected = torusLines(arc);
  arc.minorArc = false;
  std::replace(expected.begin(), expected.end(), std::string("        intersection{"),
               std::string("        union{"));
  EXPECT_EQ(torusLines(arc), expected);
}

TEST(TorusArc, ZeroAnglesKeepTheirSign) {
  struct Case {
    long double angleY, angleX;
    const char* yLine;
    const char* xLine;
  };
  // Reversing the y angle's sign turns 0 into -0 and -0 into 0, and the text shows it; the x angle
  // keeps the sign it came with.
  const Case cases[] = {
      {0.0L, 0.0L, "      rotate y*(   -0.000000)", "      rotate x*(    0.000000)"},
      {-0.0L, -0.0L, "      rotate y*(    0.000000)", "      rotate x*(   -0.000000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angleY " << test::showReal(c.angleY) << ", angleX "
                                    << test::showReal(c.angleX));
    ArcSegment arc = exampleArc();
    arc.angleY = c.angleY;
    arc.angleX = c.angleX;
    const std::vector<std::string> text = torusLines(arc);
    EXPECT_EQ(lineStarting(text, "      rotate y*("), c.yLine);
    EXPECT_EQ(lineStarting(text, "      rotate x*("), c.xLine);
  }
}

// The length of 1e10 stays, although the number is wider than its field of 12 characters, and so
// does the sign of a negative zero.
TEST(TorusArc, TangentsAreWrittenUnnormalisedAndUncut) {
  ArcSegment arc = exampleArc();
  arc.startTangent = {1e10L, -0.0L, 0};
  arc.endTangent = {0, 0, -3};
  const std::vector<std::string> text = torusLines(arc);
  const std::vector<std::string> planes = {
      "          plane{ <10000000000.000000,   -0.000000,    0.000000> 0",
      "          plane{ <    0.000000,    0.000000,   -3.000000> 0"};
  std::vector<std::string> written;
  std::copy_if(text.begin(), text.end(), std::back_inserter(written),
               [](const std::string& line) { return line.starts_with("          plane{"); });
  // The order counts too: the start plane comes before the end plane.
  EXPECT_EQ(written, planes);
}

TEST(TorusArc, BoxTermsForLargeAndTinyRadii) {
  ArcSegment arc = exampleArc();
  // 1.001 times 999.5 is 1000.4995, shown as 1000.500. That fills more than the field of six
  // characters, so no blank follows the angle bracket and the upper corner is looked up by its
  // first digit.
  arc.majorRadius = 999.5L;
  std::vector<std::string> text = torusLines(arc);
  EXPECT_EQ(lineStarting(text, "      torus{"), "      torus{   999.500000, Minor_Radius}");
  EXPECT_EQ(lineStarting(text, "          <-"),
            "          <-1000.500-Minor_Radius, -1000.500-Minor_Radius, -Minor_Radius*1.001>");
  EXPECT_EQ(lineStarting(text, "          <1"),
            "          <1000.500+Minor_Radius, 1000.500+Minor_Radius, Minor_Radius*1.001>");
  // 1.001 times 0.0004 rounds to 0.000 at three decimals, so the box's extent comes from
  // Minor_Radius alone. The number is short enough for a leading blank again, hence the other
  // prefix.
  arc.majorRadius = 0.0004L;
  text = torusLines(arc);
  EXPECT_EQ(lineStarting(text, "          <-"),
            "          <-0.000-Minor_Radius, -0.000-Minor_Radius, -Minor_Radius*1.001>");
  EXPECT_EQ(lineStarting(text, "          < "),
            "          < 0.000+Minor_Radius,  0.000+Minor_Radius, Minor_Radius*1.001>");
}

TEST(TorusArc, TheSturmSolverIsAskedForInTheTorusLineOnly) {
  TextSink sink = memorySink("scene");
  writeTorusArc(sink, kStart, kEnd, exampleArc(), TorusArcForm{"Torus_Patch", /*sturm=*/true});
  std::vector<std::string> text = splitLines(std::string(sinkText(sink)));
  EXPECT_EQ(lineStarting(text, "      torus{"), "      torus{     1.500000, Minor_Radius sturm}");
  // With the one expected difference put back, the whole object must equal the one written without
  // sturm.
  std::replace(text.begin(), text.end(),
               std::string("      torus{     1.500000, Minor_Radius sturm}"),
               std::string("      torus{     1.500000, Minor_Radius}"));
  EXPECT_EQ(text, torusLines(exampleArc()));
}

// The writer appends _Texture to the name; with that line put back, any other use of the name
// would show as a difference.
TEST(TorusArc, PatchNameOnlyInTheTextureLine) {
  std::vector<std::string> named = torusLines(exampleArc(), "Tube");
  std::replace(named.begin(), named.end(), std::string("      texture{Tube_Texture}"),
               std::string("      texture{Torus_Patch_Texture}"));
  EXPECT_EQ(named, torusLines(exampleArc()));
}

}  // namespace

}  // namespace arcweave

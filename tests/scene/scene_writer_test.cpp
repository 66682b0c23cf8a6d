// Which pieces the scene file's writer can hold: those whose every number,
// sum and shape POV-Ray reads as it should, asked before any byte is written.
#include "scene/scene_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "show.h"

namespace arcweave {

namespace {

// Asks a SceneWriter whether it can hold given pieces, without letting it write any. The two
// builders make a straight piece and a quarter turn with the tangents a caller would supply, and a
// table pairs each with options and the expected answer. Each case gets its own options, memory
// sink and writer, so nothing carries over. A second test asks the same of a path's first point,
// where the answer depends on whether points are included.
Piece straight(Vector from, Vector to) {
  Piece piece;
  piece.start = from;
  piece.end = to;
  piece.startTangent = subtract(from, to);
  piece.endTangent = subtract(to, from);
  piece.tangentShownAt = from;
  return piece;
}

// A quarter turn of radius `radius` about the origin in the XY plane, its
// numbers as given, the plane frame the world's.
Piece quarterTurn(long double radius, Vector startTangent = {0, -1, 0}) {
  Piece piece;
  piece.kind = PieceKind::Arc;
  piece.start = {radius, 0, 0};
  piece.end = {0, radius, 0};
  piece.arc.majorRadius = radius;
  piece.arc.startTangent = startTangent;
  piece.arc.endTangent = {-1, 0, 0};
  piece.arc.minorArc = true;
  // The tangents stand both in the arc and in the piece, and are copied here so that a case's
  // startTangent reaches both.
  piece.startTangent = piece.arc.startTangent;
  piece.endTangent = piece.arc.endTangent;
  piece.tangentShownAt = piece.start;
  return piece;
}

struct WriterCase {
  const char* what;
  Piece piece;
  bool cylinders = false;   // -c
  std::string radius = "";  // -r, not given where empty
  bool fits = true;
};

TEST(SceneWriter, HoldsOnlyPiecesPovrayReadsAsWritten) {
  constexpr long double kFar = 1e17L;
  // Doubles near 1e17 lie 16 apart: an end 64 further on is a different point, but a step of 1 is
  // lost. Near 1e12 they lie about 0.00012 apart, so a step of 1 stays and one of 0.00002 is lost.
  // For the arc of radius 1.7e308, 1.001 times the radius is 1.7017e308; a tube of 1e307 brings
  // that to 1.8017e308, above the largest double of about 1.7977e308.
  const WriterCase cases[] = {
      {"an ordinary straight piece", straight({0, 0, 0}, {1, 0, 0})},
      {"a straight piece out to the largest double",
       straight({0, 0, 0}, {1.7976931348623157e308L, 0, 0})},
      {"an end written above the largest double",
       straight({0, 0, 0}, {1.797693134862315807e308L, 0, 0}), false, "", false},
      {"far out, without tangent cylinders", straight({kFar, 0, 0}, {kFar + 64, 0, 0})},
      {"far out, a unit step from each end swallowed", straight({kFar, 0, 0}, {kFar + 64, 0, 0}),
       true, "", false},
      {"not so far out, tangent cylinders and all", straight({1e15L, 0, 0}, {1e15L + 64, 0, 0}),
       true},
      {"nearer, the tangent cylinders of the default sizes",
       straight({1e12L, 0, 0}, {1e12L + 1, 0, 0}), true},
      {"there, the tangent cylinders of a thin tube, 0.00002 long, swallowed",
       straight({1e12L, 0, 0}, {1e12L + 1, 0, 0}), true, "0.000001", false},
      {"an ordinary arc", quarterTurn(1), true},
      {"an arc whose box goes beyond the doubles with the tube", quarterTurn(1.7e308L), false,
       "1e307", false},
      {"the same arc with a thin tube", quarterTurn(1.7e308L), false, "", true},
      {"an arc whose plane's normal has an overflowing square", quarterTurn(1, {0, -1e200L, 0}),
       false, "", false},
  };
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    options.tangentCylinders = c.cylinders;
    if (!c.radius.empty()) {
      // The number in tubeRadius keeps its default, so these cases give their radius by its text
      // and the flag alone.
      options.tubeRadiusText = c.radius;
      options.tubeRadiusGiven = true;
    }
    TextSink scene = memorySink("scene");
    SceneWriter writer(scene, options);
    EXPECT_EQ(writer.canWrite(c.piece), c.fits)
        << test::showVector(c.piece.start) << " to " << test::showVector(c.piece.end);
    // Neither building the writer nor asking it may leave a byte in the scene, whatever the
    // answer.
    EXPECT_EQ(sinkText(scene), "");
  }
}

TEST(SceneWriter, WithPointsTheFirstPointMustBeOneItCanHold) {
  RunOptions options;
  TextSink scene = memorySink("scene");
  SceneWriter withoutPoints(scene, options);
  // Asked before includePoints changes, so the answer belongs to a run without points. There even
  // 1e309, beyond every double, is accepted as a start.
  EXPECT_TRUE(withoutPoints.canStart({1e309L, 0, 0}));
  options.includePoints = true;
  SceneWriter withPoints(scene, options);
  EXPECT_TRUE(withPoints.canStart({1e308L, 0, 0}));
  EXPECT_FALSE(withPoints.canStart({1e309L, 0, 0}));
}

}  // namespace

}  // namespace arcweave

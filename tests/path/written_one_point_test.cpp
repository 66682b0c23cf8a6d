// Points closer than the scene file's sixth decimal tells apart: a straight
// piece to one draws nothing, as a repeated point does, and the path goes on
// from it heading as it was; an arc to one is drawn, as POV-Ray takes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run_options.h"
#include "base/text_sink.h"
#include "base/write_number.h"
#include "input/input_file.h"
#include "path/first_segment.h"
#include "path/memory_scene.h"
#include "path/path_loop.h"
#include "path/path_state.h"
#include "path/recording_writer.h"
#include "show.h"

namespace arcweave {

namespace {

struct PathRun {
  std::vector<Piece> pieces;
  PathState path;
  std::string scene;
};

PathRun runPath(const std::string& input, bool tangentCylinders = false) {
  RunOptions options;
  options.tangentCylinders = tangentCylinders;
  InputFile file = inputFromText("path", input);
  TextSink console = memorySink("console");
  MemoryScene scene(options);
  RecordingWriter recorder;
  scene.list.push_back(&recorder);
  PathRun result;
  runFirstSegment(result.path, options, file, console, scene.writers());
  runPathLoop(result.path, options, file, console, scene.writers());
  scene.writer.finish(result.path.points);
  result.pieces = recorder.pieces;
  result.scene = scene.text();
  return result;
}

bool sameAsWritten(Vector a, Vector b) {
  return valueAsWritten(a.x) == valueAsWritten(b.x) && valueAsWritten(a.y) == valueAsWritten(b.y) &&
         valueAsWritten(a.z) == valueAsWritten(b.z);
}

Vector direction(Vector v) { return normalize(v); }

// How a piece leaves its start, and how the one before arrived at its end.
Vector leaving(const Piece& piece) { return direction(scale(piece.startTangent, -1)); }
Vector arriving(const Piece& piece) { return direction(piece.endTangent); }

void expectSameDirection(Vector a, Vector b) {
  EXPECT_LT(distance(a, b), 1e-15L) << test::showVector(a) << " against " << test::showVector(b);
}

TEST(OnePointAsWritten, ANearDuplicateOnALineDrawsNothing) {
  const PathRun r = runPath("0 0 0\n1 0 0\n2 0 0\n2.0000001 0 0\n3 0 0\n");
  ASSERT_EQ(r.pieces.size(), 3u);
  // The piece after the point leaves it, along the line.
  EXPECT_EQ(r.pieces[2].start.x, 2.0000001L);
  expectSameDirection(leaving(r.pieces[2]), {1, 0, 0});
  for (const Piece& piece : r.pieces) EXPECT_FALSE(sameAsWritten(piece.start, piece.end));
}

// After an arc that arrives at (0, 2, 0) heading along -x, a point a
// ten-millionth behind or ahead on that line: the piece to it, straight
// along the tangent, would turn the tube back or send it on along itself.
TEST(OnePointAsWritten, ANearDuplicateAlongTheWayAnArcArrivedDrawsNothing) {
  for (const char* nearPoint : {"0.0000001 2 0", "-0.0000001 2 0"}) {
    SCOPED_TRACE(nearPoint);
    const PathRun r = runPath(std::string("0 0 0\n1 1 0\n0 2 0\n") + nearPoint + "\n2 3 1\n", true);
    ASSERT_EQ(r.pieces.size(), 2u);
    EXPECT_EQ(r.pieces[0].kind, PieceKind::Arc);
    EXPECT_EQ(r.pieces[1].kind, PieceKind::Arc);
    expectSameDirection(leaving(r.pieces[1]), arriving(r.pieces[0]));
    // Two tangent cylinders a piece, none for the point passed over.
    std::size_t cylinders = 0;
    for (std::size_t at = r.scene.find("Tangent_Radius\r\n"); at != std::string::npos;
         at = r.scene.find("Tangent_Radius\r\n", at + 1))
      ++cylinders;
    EXPECT_EQ(cylinders, 4u);
  }
}

// An arc that small POV-Ray takes, a torus of radius 0 clipped by planes
// through one point: it is drawn, and the tube turns as it says.
TEST(OnePointAsWritten, ATinyArcIsStillDrawn) {
  const PathRun r = runPath("0 0 0\n1 1 0\n0 2 0\n0 2.0000001 0\n2 3 1\n");
  ASSERT_EQ(r.pieces.size(), 3u);
  EXPECT_EQ(r.pieces[1].kind, PieceKind::Arc);
  EXPECT_TRUE(sameAsWritten(r.pieces[1].start, r.pieces[1].end));
}

}  // namespace

}  // namespace arcweave

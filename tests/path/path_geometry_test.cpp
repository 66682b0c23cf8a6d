// Reads scene files back the way POV-Ray places their objects and checks the
// tube itself: every arc's circle meets its end points, the clipping planes
// keep the arc that leaves the start against its start tangent, and each arc
// goes on from the one before in the direction that one arrived.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/vector.h"
#include "input/input_file.h"
#include "path/first_segment.h"
#include "path/path_loop.h"
#include "path/path_state.h"
#include "base/run_options.h"
#include "base/text_sink.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(double f, V3 a) { return {f * a.x, f * a.y, f * a.z}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(V3 a) { return std::sqrt(dot(a, a)); }
V3 unit(V3 a) { return (1 / length(a)) * a; }

// POV-Ray's rotations, in degrees, with the matrices of the right-handed turns.
V3 povRotateX(V3 v, double degrees) {
  const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}
V3 povRotateY(V3 v, double degrees) {
  const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// One torus arc object as POV-Ray would place it.
struct PlacedArc {
  double radius = 0;
  V3 translate;
  double rotateY = 0, rotateX = 0;
  bool intersection = false;
  V3 startNormal, startPoint, endNormal, endPoint;

  // The world point at angle phi on the torus's centre circle.
  V3 circlePoint(double phi) const {
    V3 p{radius * std::cos(phi), 0, radius * std::sin(phi)};  // the torus in the x-z plane
    p = povRotateX(p, 90);
    p = p + translate;
    p = povRotateY(p, rotateY);
    return povRotateX(p, rotateX);
  }
  // The angle on the circle nearest to a world point.
  double angleOf(V3 w) const {
    V3 p = povRotateX(w, -rotateX);
    p = povRotateY(p, -rotateY);
    p = p - translate;
    p = povRotateX(p, -90);
    return std::atan2(p.z, p.x);
  }
  double offCircle(V3 w) const { return length(circlePoint(angleOf(w)) - w); }
  // Inside the clipping: behind both planes for an intersection, either for a union.
  bool kept(V3 w) const {
    const bool behindStart = dot(w - startPoint, startNormal) <= 0;
    const bool behindEnd = dot(w - endPoint, endNormal) <= 0;
    return intersection ? (behindStart && behindEnd) : (behindStart || behindEnd);
  }
};

V3 readTriple(const std::string& line, const char* pattern) {
  V3 v;
  EXPECT_EQ(std::sscanf(line.c_str(), pattern, &v.x, &v.y, &v.z), 3) << line;
  return v;
}

std::vector<PlacedArc> readArcs(const std::string& scene) {
  std::vector<PlacedArc> arcs;
  std::istringstream in(scene);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("      torus{", 0) != 0) continue;
    PlacedArc arc;
    std::sscanf(line.c_str(), " torus{ %lf", &arc.radius);
    std::vector<std::string> rest;
    for (int i = 0; i < 17 && std::getline(in, line); ++i) rest.push_back(line);
    // Lines after the torus line: rotate, bounded_by block (6), translate, rotate y, rotate x,
    // texture, clipped_by, intersection/union, plane, translate, plane, translate.
    arc.translate = readTriple(rest[7], " translate< %lf,%lf,%lf>");
    std::sscanf(rest[8].c_str(), " rotate y*( %lf)", &arc.rotateY);
    std::sscanf(rest[9].c_str(), " rotate x*( %lf)", &arc.rotateX);
    arc.intersection = rest[12].find("intersection{") != std::string::npos;
    arc.startNormal = readTriple(rest[13], " plane{ < %lf,%lf,%lf> 0");
    arc.startPoint = readTriple(rest[14], " translate < %lf,%lf,%lf>}");
    arc.endNormal = readTriple(rest[15], " plane{ < %lf,%lf,%lf> 0");
    arc.endPoint = readTriple(rest[16], " translate < %lf,%lf,%lf>}");
    arcs.push_back(arc);
  }
  return arcs;
}

std::string runPath(const std::string& input, const RunOptions& options) {
  InputFile file = inputFromText("path", input);
  TextSink console = memorySink("console");
  TextSink scene = memorySink("scene");
  PathState path;
  runFirstSegment(path, options, file, console, scene);
  runPathLoop(path, options, file, console, scene);
  return std::string(sinkText(scene));
}

// A wandering path whose steps turn by moderate angles, so no arc is nearly straight.
std::vector<V3> randomWalk(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> step(-1.0, 1.0);
  std::vector<V3> points{{0, 0, 0}};
  for (int i = 1; i < count; ++i) {
    V3 next = points.back() + V3{step(random) * 2, step(random) * 2, step(random) * 2};
    points.push_back(next);
  }
  return points;
}

std::string pointLines(const std::vector<V3>& points) {
  std::string text;
  char line[128];
  for (const V3& p : points) {
    std::snprintf(line, sizeof line, "%.6f %.6f %.6f\r\n", p.x, p.y, p.z);
    text += line;
  }
  return text;
}

// Walks the kept arc from its start against the start tangent and checks where it ends.
void checkArc(const PlacedArc& arc, V3 from, V3 to, const std::string& where) {
  const double tolerance = 1e-4 * (1 + arc.radius);
  EXPECT_LT(arc.offCircle(from), tolerance) << where << ": start point off the circle";
  EXPECT_LT(arc.offCircle(to), tolerance) << where << ": end point off the circle";
  // The normals are tangents: perpendicular to the radius at their points.
  const double a0 = arc.angleOf(from), a1 = arc.angleOf(to);
  const V3 centre = 0.5 * (arc.circlePoint(a0) + arc.circlePoint(a0 + kPi));
  EXPECT_LT(std::abs(dot(unit(arc.startNormal), unit(from - centre))), 1e-4) << where;
  EXPECT_LT(std::abs(dot(unit(arc.endNormal), unit(to - centre))), 1e-4) << where;
  // Which way round the circle leaves the start against the start tangent?
  const double h = 1e-3;
  const double sense =
      dot(arc.circlePoint(a0 + h) - arc.circlePoint(a0), arc.startNormal) < 0 ? 1.0 : -1.0;
  double span = sense * (a1 - a0);
  while (span <= 0) span += 2 * kPi;
  while (span > 2 * kPi) span -= 2 * kPi;
  // Every sampled point of that arc is kept, every point of the other arc is clipped away.
  const int samples = 64;
  for (int i = 1; i < samples; ++i) {
    const double t = span * i / samples;
    EXPECT_TRUE(arc.kept(arc.circlePoint(a0 + sense * t))) << where << ": kept arc clipped at " << t;
    const double u = span + (2 * kPi - span) * i / samples;
    if (2 * kPi - span > 1e-3) {
      EXPECT_FALSE(arc.kept(arc.circlePoint(a0 + sense * u))) << where << ": other arc kept at " << u;
    }
  }
  // Arriving at the end along the end tangent.
  const V3 arriving = arc.circlePoint(a0 + sense * span) - arc.circlePoint(a0 + sense * (span - h));
  EXPECT_GT(dot(unit(arriving), unit(arc.endNormal)), 0.99) << where;
}

}  // namespace

TEST(PathGeometry, RandomPathsAreSmoothTubesThroughTheirPoints) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    for (bool tangentStart : {false, true}) {
      const std::vector<V3> points = randomWalk(seed, 300);
      RunOptions options;
      options.tangentStart = tangentStart;
      const std::vector<PlacedArc> arcs = readArcs(runPath(pointLines(points), options));
      ASSERT_EQ(arcs.size(), points.size() - 2);
      const std::size_t firstStart = tangentStart ? 1 : 0;
      for (std::size_t k = 0; k < arcs.size(); ++k) {
        const V3 from = k == 0 ? points[firstStart] : points[k + 1];
        const V3 to = points[k + 2];
        const std::string where = "seed " + std::to_string(seed) + (tangentStart ? " -t" : "") +
                                  ", arc " + std::to_string(k);
        checkArc(arcs[k], from, to, where);
        if (k > 0) {
          // The arc starts where the last one ended, in the direction it arrived.
          EXPECT_LT(length(arcs[k].startPoint - arcs[k - 1].endPoint), 1e-5) << where;
          EXPECT_LT(length(unit(arcs[k].startNormal) + unit(arcs[k - 1].endNormal)), 1e-6) << where;
        }
      }
      if (!tangentStart) {
        // The first arc passes through the second control point.
        EXPECT_LT(arcs[0].offCircle(points[1]), 1e-4 * (1 + arcs[0].radius)) << "seed " << seed;
        EXPECT_TRUE(arcs[0].kept(points[1])) << "seed " << seed;
      } else {
        // Under -t the first arc leaves its start heading away from the first point.
        EXPECT_GT(dot(unit(arcs[0].startNormal), unit(points[0] - points[1])), 1 - 1e-6);
      }
    }
  }
}

// The world box -b clips each torus arc by, on seeded paths read back as
// POV-Ray places them: the kept tube lies inside it, widened by its margin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "base/run_options.h"
#include "base/text_sink.h"
#include "input/input_file.h"
#include "path/first_segment.h"
#include "path/memory_scene.h"
#include "path/path_loop.h"
#include "path/path_state.h"
#include "path/scene_reader.h"
#include "pi.h"
#include "scene/arc_box.h"

namespace arcweave {

namespace {

using test::kPi;
const long double kSqrt3 = std::sqrt(3.0L);
// The box corners are written as "<lo>-Minor_Radius*1.001" and "<hi>+Minor_Radius*1.001".
constexpr long double kBoxRadii = 1.001L;

long double largestMagnitude(Vec3 v) {
  return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}
long double component(Vec3 v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

// An arc's circle in the world: centre + radius (cos phi u + sin phi v), and its axis.
struct PlacedCircle {
  Vec3 centre, u, v, axis;
  long double radius = 0;
};

PlacedCircle placedCircle(const TorusArc& arc) {
  PlacedCircle c;
  c.centre = circleCentre(arc);
  c.u = placeDirection(arc, {1, 0, 0});
  c.v = placeDirection(arc, {0, 0, 1});
  c.axis = cross(c.u, c.v);
  c.radius = arc.majorRadius;
  return c;
}

Vec3 pointOn(const PlacedCircle& c, long double phi) {
  return c.centre + c.radius * (std::cos(phi) * c.u + std::sin(phi) * c.v);
}

// What the file's planes keep, without the box: behind both (a minor arc) or either.
bool planesKeep(const TorusArc& arc, Vec3 w) {
  const bool behindStart = dot(w - arc.startPoint, arc.startNormal) <= 0;
  const bool behindEnd = dot(w - arc.endPoint, arc.endNormal) <= 0;
  return arc.planesIntersect ? behindStart && behindEnd : behindStart || behindEnd;
}

// The stretches of the circle, as angles from `from` to `to` (to > from), that the planes keep:
// the circle is cut where a plane n . (p - q) = 0 meets it, at
// A cos phi + B sin phi + D = 0, and each stretch between cuts is kept or not as a whole.
struct Stretch {
  long double from, to;
};

std::vector<Stretch> keptStretches(const TorusArc& arc, const PlacedCircle& c) {
  std::vector<long double> cuts;
  const auto addCuts = [&](Vec3 n, Vec3 q) {
    const long double a = c.radius * dot(n, c.u), b = c.radius * dot(n, c.v);
    const long double d = dot(n, c.centre - q);
    const long double m = std::hypot(a, b);
    if (m == 0 || std::fabs(d) > m) return;
    const long double mid = std::atan2(b, a), half = std::acos(-d / m);
    for (long double phi : {mid - half, mid + half}) {
      phi = std::fmod(phi, 2 * kPi);
      cuts.push_back(phi < 0 ? phi + 2 * kPi : phi);
    }
  };
  addCuts(arc.startNormal, arc.startPoint);
  addCuts(arc.endNormal, arc.endPoint);
  std::sort(cuts.begin(), cuts.end());
  std::vector<Stretch> kept;
  if (cuts.empty()) {
    if (planesKeep(arc, pointOn(c, 0))) kept.push_back({0, 2 * kPi});
    return kept;
  }
  // Round the circle from a stretch that is not kept, joining kept stretches that meet.
  const std::size_t n = cuts.size();
  const auto stretch = [&](std::size_t i) {
    return i + 1 < n ? Stretch{cuts[i], cuts[i + 1]} : Stretch{cuts[i], cuts[0] + 2 * kPi};
  };
  const auto keeps = [&](std::size_t i) {
    const Stretch s = stretch(i);
    return s.to > s.from && planesKeep(arc, pointOn(c, (s.from + s.to) / 2));
  };
  std::size_t first = 0;
  while (first < n && keeps(first)) ++first;
  if (first == n) return {{0, 2 * kPi}};
  bool joining = false;
  for (std::size_t step = 1; step <= n; ++step) {
    const std::size_t i = (first + step) % n;
    if (!keeps(i)) {
      joining = false;
      continue;
    }
    Stretch s = stretch(i);
    if (i < first) s = {s.from + 2 * kPi, s.to + 2 * kPi};  // past the turn, kept increasing
    if (joining)
      kept.back().to = s.to;
    else
      kept.push_back(s);
    joining = true;
  }
  return kept;
}

// The least and greatest value of each axis over the kept stretches: at their ends, or where the
// circle's tangent is perpendicular to the axis, if that lies on a stretch.
struct Extent {
  long double low[3], high[3];
};

Extent keptExtent(const PlacedCircle& c, const std::vector<Stretch>& kept) {
  Extent e{{INFINITY, INFINITY, INFINITY}, {-INFINITY, -INFINITY, -INFINITY}};
  const auto include = [&](long double phi) {
    const Vec3 p = pointOn(c, phi);
    for (int k = 0; k < 3; ++k) {
      e.low[k] = std::min(e.low[k], component(p, k));
      e.high[k] = std::max(e.high[k], component(p, k));
    }
  };
  for (const Stretch& s : kept) {
    include(s.from);
    include(s.to);
    for (int k = 0; k < 3; ++k) {
      const long double top = std::atan2(component(c.v, k), component(c.u, k));
      for (long double phi : {top, top + kPi}) {
        while (phi < s.from) phi += 2 * kPi;
        while (phi >= s.from + 2 * kPi) phi -= 2 * kPi;
        if (phi <= s.to) include(phi);
      }
    }
  }
  return e;
}

// What the checks met on a family of paths, to show that it covered what it is for.
struct Coverage {
  int arcs = 0, majorArcs = 0;
  long double mostRadiusPerChord = 0;
};

// Checks one arc of a -b scene: the kept centre line inside the box as written, the kept tube
// inside it widened by 1.001 tube radii (`r`), and the box beyond the kept centre line's extent
// by its margin.
void checkArcBox(const TorusArc& arc, long double r, Coverage& seen) {
  ASSERT_TRUE(arc.hasWorldBox) << "an arc with no world box";
  EXPECT_FALSE(arc.torusFrameBox) << "an arc still bounded by its torus's box";
  const PlacedCircle c = placedCircle(arc);
  EXPECT_LE(length(pointOn(c, 1) - circlePoint(arc, 1)), 1e-15L * (length(c.centre) + c.radius));
  const std::vector<Stretch> kept = keptStretches(arc, c);
  ASSERT_EQ(kept.size(), 1u) << "the planes keep no stretch of the circle, or more than one";
  const Stretch s = kept[0];
  const Vec3 lo = arc.boxLow, hi = arc.boxHigh;
  // The test's own extended arithmetic on numbers up to `size`: a few hundred units of 2^-64.
  const long double size = largestMagnitude(c.centre) + c.radius;
  const long double ownError = 2e-17L * size;

  // The centre line, densely, ends included: its least room inside the box on any axis.
  const int samples = 512;
  long double sampledLow[3] = {INFINITY, INFINITY, INFINITY};
  long double sampledHigh[3] = {-INFINITY, -INFINITY, -INFINITY};
  long double room = INFINITY;
  for (int i = 0; i <= samples; ++i) {
    const Vec3 p = pointOn(c, s.from + (s.to - s.from) * i / samples);
    for (int k = 0; k < 3; ++k) {
      const long double x = component(p, k);
      sampledLow[k] = std::min(sampledLow[k], x);
      sampledHigh[k] = std::max(sampledHigh[k], x);
      room = std::min({room, x - component(lo, k), component(hi, k) - x});
    }
  }
  EXPECT_GE(room, 0) << "the kept centre line leaves the box";

  // The tube's surface at the scene's radius, where the planes keep it: over the kept stretch
  // and a little beyond each end (where a plane tilted by rounding keeps a sliver more), and
  // coarsely round the whole torus, in case they keep some of it elsewhere.
  const int around = 16;
  long double ringOut[around], ringAxis[around];
  for (int j = 0; j < around; ++j) {
    ringOut[j] = r * std::cos(2 * kPi * j / around);
    ringAxis[j] = r * std::sin(2 * kPi * j / around);
  }
  long double tubeRoom = INFINITY;
  const auto sampleSurface = [&](long double from, long double to, int steps) {
    for (int i = 0; i <= steps; ++i) {
      const long double phi = from + (to - from) * i / steps;
      const Vec3 out = std::cos(phi) * c.u + std::sin(phi) * c.v;
      const Vec3 onLine = c.centre + c.radius * out;
      for (int j = 0; j < around; ++j) {
        const Vec3 p = onLine + ringOut[j] * out + ringAxis[j] * c.axis;
        if (!planesKeep(arc, p)) continue;
        for (int k = 0; k < 3; ++k)
          tubeRoom = std::min({tubeRoom, component(p, k) - (component(lo, k) - kBoxRadii * r),
                               component(hi, k) + kBoxRadii * r - component(p, k)});
      }
    }
  };
  const long double beyond = 0.02L * (s.to - s.from) + 4 * r / c.radius;
  sampleSurface(s.from - beyond, s.to + beyond, 128);
  sampleSurface(0, 2 * kPi, 64);
  EXPECT_GE(tubeRoom, 0) << "the kept tube leaves the box";

  // The extent, analytically, cross-checked by the samples: none beyond it, and none further
  // inside it than the sag of the circle between two samples.
  const Extent e = keptExtent(c, kept);
  const long double step = (s.to - s.from) / samples;
  const long double sag = c.radius * step * step / 8 + ownError;
  for (int k = 0; k < 3; ++k) {
    EXPECT_GE(sampledLow[k], e.low[k] - ownError);
    EXPECT_LE(sampledLow[k], e.low[k] + sag);
    EXPECT_LE(sampledHigh[k], e.high[k] + ownError);
    EXPECT_GE(sampledHigh[k], e.high[k] - sag);
    EXPECT_GE(e.low[k] - component(lo, k), 0) << "the kept extent leaves the box on axis " << k;
    EXPECT_GE(component(hi, k) - e.high[k], 0) << "the kept extent leaves the box on axis " << k;
  }

  // How far the box exceeds the kept extent: by its margin, from arguments taken off the
  // file's numbers as the program takes them, and at most two units of the corners' last
  // written digit more, which moves them to numbers the file writes exactly.
  const long double pointSize =
      std::max(largestMagnitude(arc.startPoint), largestMagnitude(arc.endPoint));
  const long double circleSize = kSqrt3 * largestMagnitude(c.centre) + c.radius;
  const long double boxSize = std::max(largestMagnitude(lo), largestMagnitude(hi));
  // Where a plane cuts the tube aslant by more than its Minor_Radius*1.001 holds, the box is
  // widened by the rest of r tan a, a measured on the circle at the cut.
  const auto tilt = [&](long double phi, Vec3 normal) {
    const Vec3 tangent = -std::sin(phi) * c.u + std::cos(phi) * c.v;
    const long double along = std::fabs(dot(unit(normal), unit(tangent)));
    return std::sqrt(std::max(0.0L, 1 - along * along)) / along;
  };
  const long double aslant = std::max(tilt(s.from, arc.startNormal), tilt(s.to, arc.endNormal));
  const long double margin =
      arcBoxMargin(pointSize, circleSize, boxSize) + r * std::max(0.0L, aslant - 0.001L);
  const long double unit =
      boxSize < 1e11L ? 1e-6L : std::pow(10.0L, std::floor(std::log10(boxSize)) - 17);
  for (int k = 0; k < 3; ++k) {
    const long double below = e.low[k] - component(lo, k);
    const long double above = component(hi, k) - e.high[k];
    EXPECT_LE(below, margin + 2 * unit + ownError) << "the box too wide below on axis " << k;
    EXPECT_LE(above, margin + 2 * unit + ownError) << "the box too wide above on axis " << k;
  }

  ++seen.arcs;
  seen.majorArcs += !arc.planesIntersect;
  seen.mostRadiusPerChord =
      std::max(seen.mostRadiusPerChord, c.radius / length(arc.endPoint - arc.startPoint));
}

// How a path is run: -b always, with or without -t and -c, and the tube's radius as -r gives it.
struct RunForm {
  bool tangentStart, tangentCylinders;
  const char* tubeRadius;
};

std::string runTightBounds(const RunForm& form, const std::string& input) {
  RunOptions options;
  options.tightBounds = true;
  options.tangentStart = form.tangentStart;
  options.tangentCylinders = form.tangentCylinders;
  options.tubeRadiusText = form.tubeRadius;
  options.tubeRadius = std::strtold(form.tubeRadius, nullptr);
  InputFile file = inputFromText("path", input);
  TextSink console = memorySink("console");
  MemoryScene scene(options);
  PathState path;
  runFirstSegment(path, options, file, console, scene.writers());
  runPathLoop(path, options, file, console, scene.writers());
  scene.writer.finish(path.points);
  return scene.text();
}

// Failures so far in the running test.
int failures() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Runs the input with -b and checks every arc of its scene, up to the first that fails.
void checkTightScene(const RunForm& form, const std::string& input, Coverage& seen) {
  const SceneTube tube = readSceneTube(runTightBounds(form, input));
  EXPECT_TRUE(tube.unionTexture) << "no texture given to the whole union";
  EXPECT_EQ(tube.minorRadius, std::strtold(form.tubeRadius, nullptr));
  for (std::size_t i = 0; i < tube.pieces.size(); ++i) {
    if (tube.pieces[i].straight) continue;
    SCOPED_TRACE("piece " + std::to_string(i));
    const int before = failures();
    checkArcBox(tube.pieces[i].arc, tube.minorRadius, seen);
    if (failures() > before) return;
  }
}

// v turned by `angle` about the unit `axis`.
Vec3 turned(Vec3 v, Vec3 axis, long double angle) {
  const long double cs = std::cos(angle), sn = std::sin(angle);
  return cs * v + sn * cross(axis, v) + (1 - cs) * dot(axis, v) * axis;
}

// A family of seeded paths. A wandering path steps by up to `step` along each axis. A turning
// one steps along arcs of chords near `step`, each turning by an angle drawn between the two
// given (evenly in its logarithm), in a plane that twists by up to `twist` a step about the
// heading; the tube follows its arcs but for the input's six decimals.
struct PathFamily {
  const char* what;
  bool wandering;
  long double step;
  Vec3 origin;
  long double leastTurn, mostTurn, twist;
  RunForm form;
  bool majorArcs;              // some arcs must be major ones
  long double radiusPerChord;  // some arc's radius must be at least this many chords
};

std::string familyInput(const PathFamily& f, unsigned seed) {
  const int count = 120;
  std::mt19937 random(seed);
  const auto uniform = [&](long double low, long double high) {
    return low + (high - low) * std::uniform_real_distribution<long double>(0, 1)(random);
  };
  std::vector<Vec3> points;
  if (f.wandering) {
    Vec3 at = asWritten(f.origin);
    for (int i = 0; i < count; ++i) {
      points.push_back(at);
      at = asWritten(at + f.step * Vec3{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)});
    }
  } else {
    const bool tangentStart = f.form.tangentStart;
    Vec3 heading = unit({uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)});
    Vec3 side = unit(cross(heading, Vec3{0.3L, -0.5L, 0.8L}));
    Vec3 at = f.origin;
    // Under -t the first point only gives the heading at the second.
    if (tangentStart) points.push_back(asWritten(at - f.step * heading));
    points.push_back(asWritten(at));
    long double turn = 0, radius = 0;
    for (int i = 1; i < count; ++i) {
      // Without -t the first arc runs through two steps of one circle, each half its turn.
      if (i != 2 || tangentStart) {
        turn = std::exp(uniform(std::log(f.leastTurn), std::log(f.mostTurn)));
        radius = uniform(0.5L, 1.5L) * f.step / (2 * std::sin(turn / 2));
        if (i == 1 && !tangentStart) turn /= 2;
      }
      at = at + radius * (std::sin(turn) * heading + (1 - std::cos(turn)) * side);
      const Vec3 along = std::cos(turn) * heading + std::sin(turn) * side;
      side = unit(-std::sin(turn) * heading + std::cos(turn) * side);
      heading = unit(along);
      if (i >= 2 || tangentStart) side = unit(turned(side, heading, uniform(-f.twist, f.twist)));
      points.push_back(asWritten(at));
    }
  }
  std::string text;
  char line[200];
  for (Vec3 p : points) {
    std::snprintf(line, sizeof line, "%.6Lf %.6Lf %.6Lf\r\n", p.x, p.y, p.z);
    text += line;
  }
  return text;
}

void checkFamilies(const std::vector<PathFamily>& families, unsigned seeds) {
  for (const PathFamily& f : families) {
    Coverage seen;
    const int before = failures();
    for (unsigned seed = 1; seed <= seeds && failures() == before; ++seed) {
      SCOPED_TRACE(std::string(f.what) + ", seed " + std::to_string(seed));
      checkTightScene(f.form, familyInput(f, seed), seen);
    }
    if (failures() > before) continue;
    EXPECT_GT(seen.arcs, 50) << f.what;
    if (f.majorArcs) {
      EXPECT_GT(seen.majorArcs, 0) << f.what;
    }
    EXPECT_GE(seen.mostRadiusPerChord, f.radiusPerChord) << f.what;
  }
}

const Vec3 kFar{12345.678901L, -23456.789012L, 9876.543210L};

TEST(ArcBox, KeptTubeLiesInItsBoxWidenedByItsMargin) {
  const long double threeQuarters = 3 * kPi / 2, q = kPi / 2;
  const Vec3 o{};
  checkFamilies(
      // clang-format off
      {
          {"curved random walks", true, 2, o, 0, 0, 0, {false, false, "0.05"}, true, 0},
          {"curved random walks, -t -c", true, 2, o, 0, 0, 0, {true, true, "0.05"}, true, 0},
          {"curved random walks far from the origin", true, 2, kFar, 0, 0, 0,
           {false, true, "0.05"}, true, 0},
          {"coils", false, 1, o, 0.6L, 0.9L, 0.05L, {false, false, "0.05"}, false, 0},
          {"coils, -t", false, 1, o, 0.6L, 0.9L, 0.05L, {true, false, "0.3"}, false, 0},
          {"three-quarter turns", false, 1, o, threeQuarters - q / 2, threeQuarters + q / 2, kPi,
           {false, true, "0.05"}, true, 0},
          {"coils far from the origin, -t", false, 1, kFar, 0.6L, 0.9L, 0.05L,
           {true, false, "0.05"}, false, 0},
          {"three-quarter turns far from the origin, -t", false, 1, kFar, threeQuarters - q / 2,
           threeQuarters + q / 2, kPi, {true, false, "0.3"}, true, 0},
          {"tiny steps", true, 1e-3L, o, 0, 0, 0, {false, false, "0.0001"}, true, 0},
          {"tiny coils, -t", false, 1e-3L, o, 0.6L, 0.9L, 0.05L, {true, false, "0.0002"}, false,
           0},
          {"huge steps", true, 1e5L, o, 0, 0, 0, {false, false, "2000"}, true, 0},
          {"huge three-quarter turns, -t", false, 1e5L, o, threeQuarters - q / 2,
           threeQuarters + q / 2, kPi, {true, true, "5000"}, true, 0},
          // Radii from 10^4 to 5 * 10^5 chords, short of the straight pieces at 10^6.
          {"nearly straight", false, 10, o, 2e-6L, 1e-4L, 0.3L, {false, false, "0.05"}, false,
           1e5L},
          {"nearly straight far from the origin, -t", false, 10, kFar, 2e-6L, 1e-4L, 0.3L,
           {true, false, "0.05"}, false, 1e5L},
          {"huge and nearly straight", false, 1e5L, o, 2e-6L, 1e-4L, 0.3L, {false, true, "0.05"},
           false, 1e5L},
      },
      // clang-format on
      3);
}

// Circles far from the origin: each written angle turns the circle by up to 9e-9 radians,
// which moves it by that much times its distance from the origin, so the written planes cut it
// well off the circle points nearest the end points, and aslant. The box once ended its arc at
// those nearest points and missed part of the kept arc here.
TEST(ArcBox, KeptTubeLiesInItsBoxFarFromTheOrigin) {
  struct Case {
    const char* what;
    RunForm form;
    const char* input;
  };
  const Case cases[] = {
      {"a curve through three points some 10^6 from the origin",
       {false, false, "0.05"},
       "1000000.000000 -1500000.000000 1000000.000000\r\n"
       "999998.951859 -1499999.823083 999999.479821\r\n"
       "999999.367539 -1499999.320202 999997.741936\r\n"},
      {"a tiny arc from a tangent some 10^4 from the origin",
       {true, false, "0.0002"},
       "12345.678244 -23456.789584 9876.543701\r\n"
       "12345.678901 -23456.789012 9876.543210\r\n"
       "12345.679415 -23456.788882 9876.542699\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Coverage seen;
    checkTightScene(c.form, c.input, seen);
  }
  checkFamilies(
      // clang-format off
      {
          {"curved random walks some 10^6 from the origin", true, 2, {1e6L, -1.5e6L, 1e6L}, 0,
           0, 0, {false, false, "0.05"}, true, 0},
          {"curved random walks some 2 * 10^5 from the origin", true, 2,
           {2e5L, -1.5e5L, 1e5L}, 0, 0, 0, {false, false, "0.05"}, true, 0},
          // With a tube this thin, on some arcs the tube itself leaves the box as well.
          {"tiny coils far from the origin, -t", false, 1e-3L, kFar, 0.6L, 0.9L, 0.05L,
           {true, false, "0.0002"}, false, 0},
      },
      // clang-format on
      3);
}

}  // namespace

}  // namespace arcweave

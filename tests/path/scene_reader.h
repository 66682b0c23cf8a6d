// Reads the tube back from a scene file this program wrote, member by member
// of the patch union, and places it as POV-Ray does: for checks of the tube.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace arcweave {

struct Vec3 {
  long double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(long double f, Vec3 a) { return {f * a.x, f * a.y, f * a.z}; }
inline long double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline long double length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 unit(Vec3 a) { return (1 / length(a)) * a; }
// The angle between two directions, accurate for tiny angles too.
inline long double angleBetween(Vec3 a, Vec3 b) {
  return std::atan2(length(cross(a, b)), dot(a, b));
}
// The point as an input file of six decimals says it, for inputs the checks write.
inline Vec3 asWritten(Vec3 v) {
  const auto round = [](long double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6Lf", x);
    return std::strtold(text, nullptr);
  };
  return {round(v.x), round(v.y), round(v.z)};
}

// One step of an object's placement, in the order the file gives them.
struct Placement {
  bool rotate = false;  // a rotation about `axis`, else a translation by `offset`
  char axis = 'x';
  long double degrees = 0;
  Vec3 offset;
};

// A clipping solid: a plane or a box, or the intersection or union of others.
struct ClipNode {
  enum class Kind { Plane, Box, Intersection, Union } kind = Kind::Plane;
  Vec3 normal, point;  // a plane: `normal` as written (any length), through `point`
  Vec3 low, high;      // a box: its corners as written, before the minor-radius margin
  std::vector<ClipNode> members;
};

struct TorusArc {
  long double majorRadius = 0;
  bool sturm = false;          // the torus line asks for the Sturm solver
  bool torusFrameBox = false;  // a bounded_by box in the torus's own frame
  std::vector<Placement> placements;
  ClipNode clip;
  // Read off `clip`: the two planes in file order (the start's, then the
  // end's), whether they are intersected (a minor arc) or joined, and the
  // world box intersected with them, if any.
  Vec3 startNormal, startPoint, endNormal, endPoint;
  bool planesIntersect = false;
  bool hasWorldBox = false;
  Vec3 boxLow, boxHigh;
};

struct StraightPiece {
  Vec3 from, to;
};

// A -c tangent cylinder: from `point` along the unit `direction` as written.
struct TangentCylinder {
  Vec3 point, direction;
  bool outgoing = false;  // Tangent_Texture_Out, else Tangent_Texture_In
};

struct TubePiece {
  bool straight = false;  // a straight piece, else a torus arc
  TorusArc arc;
  StraightPiece line;
  std::vector<TangentCylinder> tangents;  // the ones written right after it
};

struct SceneTube {
  std::string patchName;
  long double minorRadius = 0;
  std::vector<TubePiece> pieces;
  bool unionTexture = false;  // a texture given once to the whole patch union
};

// Throws std::runtime_error, naming the line, on anything in the patch union
// it does not know: a check must not pass over an object it cannot read.
SceneTube readSceneTube(std::string_view scene);

// Where POV-Ray puts a point of the torus's own frame.
Vec3 placePoint(const TorusArc& arc, Vec3 local);
// The same for a direction: the rotations alone.
Vec3 placeDirection(const TorusArc& arc, Vec3 local);
// The torus's centre circle lies at (R cos phi, 0, R sin phi) in its own frame.
Vec3 circlePoint(const TorusArc& arc, long double phi);
// The direction of growing phi there.
Vec3 circleTangent(const TorusArc& arc, long double phi);
Vec3 circleCentre(const TorusArc& arc);
// The angle phi of the circle point nearest to a world point.
long double circleAngle(const TorusArc& arc, Vec3 world);
// Inside the clipping solid, with POV-Ray's sides: behind a plane's normal,
// between a box's corners widened by 1.001 minor radii.
bool keptByClip(const TorusArc& arc, long double minorRadius, Vec3 world);

}  // namespace arcweave

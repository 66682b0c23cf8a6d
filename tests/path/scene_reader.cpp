// Reads the patch union of a scene file as a sequence of words and numbers,
// so the checks depend on what each object says, not on its line layout.
#include "path/scene_reader.h"
#include "pi.h"

#include <cstdlib>
#include <stdexcept>

namespace arcweave {

namespace {

using test::kPi;
// The box corners are written as "<lo>-Minor_Radius*1.001" and "<hi>+Minor_Radius*1.001".
constexpr long double kBoxMargin = 1.001L;

// A position in the scene text; every step passes over blanks and line ends first.
struct Cursor {
  // The cursor refers to the text without owning it, so the string must outlive it. Copying a
  // cursor marks a place to go back to in an error report.
  const std::string& text;
  std::size_t at = 0;
};

// Counts from 1. A cursor standing on a line end still belongs to the line that it ends.
int lineNumber(const Cursor& c) {
  int line = 1;
  for (std::size_t i = 0; i < c.at && i < c.text.size(); ++i) line += c.text[i] == '\n';
  return line;
}

// Quotes the whole line around the cursor. A failed take() has already passed over the blanks, so
// this is the line of the unexpected word, not the one before it.
[[noreturn]] void fail(const Cursor& c, std::string_view expected) {
  std::size_t start = c.text.rfind('\n', c.at == 0 ? 0 : c.at - 1);
  start = start == std::string::npos ? 0 : start + 1;
  std::size_t end = c.text.find_first_of("\r\n", c.at);
  if (end == std::string::npos) end = c.text.size();
  throw std::runtime_error("scene line " + std::to_string(lineNumber(c)) + ": expected " +
                           std::string(expected) + " in \"" + c.text.substr(start, end - start) +
                           "\"");
}

void skipBlanks(Cursor& c) {
  while (c.at < c.text.size() &&
         (c.text[c.at] == ' ' || c.text[c.at] == '\r' || c.text[c.at] == '\n'))
    ++c.at;
}

// Matches a prefix, not a whole word, which is why block names are passed with their brace. A
// mismatch moves the cursor past blanks only, so callers can try one alternative after another.
bool take(Cursor& c, std::string_view word) {
  skipBlanks(c);
  if (c.text.compare(c.at, word.size(), word) != 0) return false;
  c.at += word.size();
  return true;
}

void expect(Cursor& c, std::string_view word) {
  if (!take(c, word)) fail(c, "\"" + std::string(word) + "\"");
}

// strtold takes the longest number it can, sign and exponent included, and needs the terminating
// null that c_str() gives. In "12.5,Minor_Radius" the cursor ends on the comma.
long double number(Cursor& c) {
  skipBlanks(c);
  const char* start = c.text.c_str() + c.at;
  char* end = nullptr;
  const long double value = std::strtold(start, &end);
  if (end == start) fail(c, "a number");
  c.at += static_cast<std::size_t>(end - start);
  return value;
}

// "<x,y,z>"
Vec3 triple(Cursor& c) {
  Vec3 v;
  expect(c, "<");
  v.x = number(c);
  expect(c, ",");
  v.y = number(c);
  expect(c, ",");
  v.z = number(c);
  expect(c, ">");
  return v;
}

// Passes over the rest of a block whose opening brace has been read.
void skipBlock(Cursor& c) {
  // The increment also runs after the last brace is counted, leaving the cursor just behind it.
  // For "a{b}c} d" the depth goes 1, 2, 1, 0 and the cursor stops before " d".
  for (int depth = 1; depth > 0; ++c.at) {
    if (c.at >= c.text.size()) fail(c, "\"}\"");
    depth += c.text[c.at] == '{';
    depth -= c.text[c.at] == '}';
  }
}

// Each branch consumes its own closing brace, so the recursion returns with the cursor behind the
// whole node, ready for the next member.
ClipNode clipNode(Cursor& c) {
  ClipNode node;
  if (take(c, "plane{")) {
    node.kind = ClipNode::Kind::Plane;
    node.normal = triple(c);
    // The translation alone gives the stored point on the plane. A distance other than 0 would
    // shift the plane along its normal and be lost, so it is refused.
    if (number(c) != 0) fail(c, "a plane through the origin before its translation");
    expect(c, "translate");
    node.point = triple(c);
    expect(c, "}");
  } else if (take(c, "box{")) {
    node.kind = ClipNode::Kind::Box;
    node.low = triple(c);
    // The margin is matched as literal text and left out of the stored corner; inside() adds it
    // back through kBoxMargin, so the two must change together.
    expect(c, "-Minor_Radius*1.001");
    expect(c, ",");
    node.high = triple(c);
    expect(c, "+Minor_Radius*1.001");
    expect(c, "}");
  } else {
    if (take(c, "intersection{")) {
      node.kind = ClipNode::Kind::Intersection;
    } else if (take(c, "union{")) {
      node.kind = ClipNode::Kind::Union;
    } else {
      fail(c, "a plane, a box, an intersection or a union");
    }
    while (!take(c, "}")) node.members.push_back(clipNode(c));
  }
  return node;
}

// The clip is the two planes, intersected or joined, optionally intersected
// with a world box: "op{ plane plane }", "intersection{ box plane plane }" or
// "intersection{ box union{ plane plane } }".
void readClipShape(Cursor& c, TorusArc& arc) {
  const ClipNode* planes = &arc.clip;
  std::size_t first = 0;  // where the planes begin among planes->members
  const std::vector<ClipNode>& top = arc.clip.members;
  if (arc.clip.kind == ClipNode::Kind::Intersection && !top.empty() &&
      top[0].kind == ClipNode::Kind::Box) {
    arc.hasWorldBox = true;
    arc.boxLow = top[0].low;
    arc.boxHigh = top[0].high;
    // With two members the second must hold both planes: "box union{ plane plane }" moves to the
    // union and keeps first at 0. "box plane plane" has three, so the planes start at index 1 of
    // the same node.
    if (top.size() == 2)
      planes = &top[1];
    else
      first = 1;
  }
  const std::vector<ClipNode>& m = planes->members;
  const bool combined =
      planes->kind == ClipNode::Kind::Intersection || planes->kind == ClipNode::Kind::Union;
  // The size is tested before the indexing. Requiring exactly first + 2 members also rejects a
  // third plane.
  if (!combined || m.size() != first + 2 || m[first].kind != ClipNode::Kind::Plane ||
      m[first + 1].kind != ClipNode::Kind::Plane)
    fail(c, "a clip of two planes");
  // From here on order carries the meaning: the first plane is the arc's start, the second its
  // end.
  arc.planesIntersect = planes->kind == ClipNode::Kind::Intersection;
  arc.startNormal = m[first].normal;
  arc.startPoint = m[first].point;
  arc.endNormal = m[first + 1].normal;
  arc.endPoint = m[first + 1].point;
}

// After "object{" and "torus{".
TorusArc torusArc(Cursor& c) {
  TorusArc arc;
  arc.majorRadius = number(c);
  expect(c, ",");
  expect(c, "Minor_Radius");
  arc.sturm = take(c, "sturm");
  // Closes the torus only; the brace that ends the loop below closes the object.
  expect(c, "}");
  bool clipped = false;
  while (!take(c, "}")) {
    // A placement after the clip would move the clip too; nothing here follows that.
    if (clipped && (take(c, "rotate") || take(c, "translate")))
      fail(c, "no placement after the clip");
    if (take(c, "rotate")) {
      skipBlanks(c);
      Placement turn;
      turn.rotate = true;
      // At the end of the text the '?' fails the axis test, so nothing past the end is read as an
      // axis.
      turn.axis = c.at < c.text.size() ? c.text[c.at] : '?';
      if (turn.axis != 'x' && turn.axis != 'y' && turn.axis != 'z') fail(c, "an axis x, y or z");
      ++c.at;
      expect(c, "*");
      // Both "y*30" and "y*(-30)" are accepted.
      const bool bracketed = take(c, "(");
      turn.degrees = number(c);
      if (bracketed) expect(c, ")");
      arc.placements.push_back(turn);
    } else if (take(c, "translate")) {
      Placement shift;
      shift.offset = triple(c);
      arc.placements.push_back(shift);
    } else if (take(c, "bounded_by{")) {
      arc.torusFrameBox = true;
      skipBlock(c);
    } else if (take(c, "texture{")) {
      skipBlock(c);
    } else if (take(c, "clipped_by{")) {
      arc.clip = clipNode(c);
      expect(c, "}");
      readClipShape(c, arc);
      clipped = true;
    } else {
      fail(c, "a rotation, a translation, a bounding box, a texture or the clip");
    }
  }
  if (!clipped) fail(c, "a clip");
  return arc;
}

// After "object{" and "cylinder{".
TangentCylinder tangentCylinder(Cursor& c) {
  TangentCylinder t;
  t.point = triple(c);
  // Kept so that a differing second point is reported where it stands, not behind it.
  const Cursor at = c;
  if (length(triple(c) - t.point) != 0) fail(at, "the same point twice");
  expect(c, "+");
  expect(c, "(");
  t.direction = triple(c);
  expect(c, "*");
  expect(c, "Tangent_Length");
  expect(c, ")");
  expect(c, "Tangent_Radius");
  expect(c, "texture{");
  if (take(c, "Tangent_Texture_Out"))
    t.outgoing = true;
  else
    expect(c, "Tangent_Texture_In");
  // The three braces close the texture, the cylinder and the object, in that order.
  expect(c, "}");
  expect(c, "}");
  expect(c, "}");
  return t;
}

// After "cylinder{".
StraightPiece straightPiece(Cursor& c) {
  StraightPiece s;
  s.from = triple(c);
  expect(c, ",");
  s.to = triple(c);
  expect(c, ",");
  expect(c, "Minor_Radius");
  expect(c, "open");
  if (take(c, "texture{")) skipBlock(c);
  expect(c, "}");
  return s;
}

// Finds the first occurrence, and the declaration must include its "=". Gives 0 if no number
// follows it, as strtold does.
long double declaredValue(const std::string& text, std::string_view declaration) {
  const std::size_t at = text.find(declaration);
  if (at == std::string::npos)
    throw std::runtime_error("scene: no \"" + std::string(declaration) + "\"");
  return std::strtold(text.c_str() + at + declaration.size(), nullptr);
}

// Degrees may be negative, which circleAngle() uses to undo a turn. As a check, <1,0,0> turned 90
// about y becomes <0,0,-1>, and about z <0,1,0>.
Vec3 rotated(Vec3 v, char axis, long double degrees) {
  const long double a = degrees * kPi / 180, cs = std::cos(a), sn = std::sin(a);
  // POV-Ray's turns, each the right-handed one about its axis.
  switch (axis) {
    case 'x':
      return {v.x, v.y * cs - v.z * sn, v.y * sn + v.z * cs};
    case 'y':
      return {v.x * cs + v.z * sn, v.y, -v.x * sn + v.z * cs};
    default:
      return {v.x * cs - v.y * sn, v.x * sn + v.y * cs, v.z};
  }
}

bool inside(const ClipNode& node, long double minorRadius, Vec3 w) {
  switch (node.kind) {
    case ClipNode::Kind::Plane:
      // A plane keeps the side its normal points away from, and its own surface. With normal
      // <0,0,1> and point <0,0,5>, a point at z = 4 gives -1 and is kept, one at z = 6 gives 1 and
      // is not.
      return dot(w - node.point, node.normal) <= 0;
    case ClipNode::Kind::Box: {
      // For a minor radius of 0.5 the margin is 0.5005, so a low corner at x = 2 admits points
      // from x = 1.4995.
      const long double m = kBoxMargin * minorRadius;
      return w.x >= node.low.x - m && w.x <= node.high.x + m && w.y >= node.low.y - m &&
             w.y <= node.high.y + m && w.z >= node.low.z - m && w.z <= node.high.z + m;
    }
    case ClipNode::Kind::Intersection:
      for (const ClipNode& m : node.members)
        if (!inside(m, minorRadius, w)) return false;
      return true;
    case ClipNode::Kind::Union:
      for (const ClipNode& m : node.members)
        if (inside(m, minorRadius, w)) return true;
      return false;
  }
  return false;
}

}  // namespace

// Works on its own copy, since the view need not end in the null that number() relies on. Text
// after the union is not read, and anything unexpected before that throws std::runtime_error.
SceneTube readSceneTube(std::string_view sceneText) {
  const std::string text(sceneText);
  SceneTube tube;
  tube.minorRadius = declaredValue(text, "#declare Minor_Radius=");
  // The patch is the first declaration of the form "#declare Name =".
  std::size_t at = 0;
  for (;;) {
    at = text.find("#declare ", at);
    if (at == std::string::npos) throw std::runtime_error("scene: no patch declaration");
    const std::size_t end = text.find_first_of("\r\n", at);
    const std::string line = text.substr(at, end - at);
    // "#declare " takes 9 characters and " =" 2, so a longer line has a name: "#declare Patch ="
    // has 16, leaving 5. "#declare Minor_Radius=" has no blank before its "=", so it is passed
    // over.
    if (line.size() > 11 && line.compare(line.size() - 2, 2, " =") == 0) {
      tube.patchName = line.substr(9, line.size() - 11);
      at = end;
      break;
    }
    at = end;
  }
  Cursor c{text, at};
  expect(c, "union{");
  while (!take(c, "}")) {
    // A cylinder directly in the union is a piece of the tube; one wrapped in an object is a
    // tangent marker.
    if (take(c, "cylinder{")) {
      TubePiece piece;
      piece.straight = true;
      piece.line = straightPiece(c);
      tube.pieces.push_back(piece);
    } else if (take(c, "texture{")) {
      tube.unionTexture = true;
      skipBlock(c);
    } else if (take(c, "object{")) {
      if (take(c, "torus{")) {
        TubePiece piece;
        piece.arc = torusArc(c);
        tube.pieces.push_back(piece);
      } else if (take(c, "cylinder{")) {
        const Cursor where = c;
        const TangentCylinder t = tangentCylinder(c);
        // A tangent cylinder belongs to the piece read just before it, so there must be one.
        if (tube.pieces.empty()) fail(where, "a piece of the tube before its tangent cylinder");
        tube.pieces.back().tangents.push_back(t);
      } else {
        fail(c, "a torus or a tangent cylinder");
      }
    } else {
      fail(c, "a member of the patch union");
    }
  }
  return tube;
}

// Placements apply in file order, and the order matters: a turn after a shift also turns the
// shift.
Vec3 placePoint(const TorusArc& arc, Vec3 local) {
  for (const Placement& p : arc.placements)
    local = p.rotate ? rotated(local, p.axis, p.degrees) : local + p.offset;
  return local;
}

// A direction has no position, so shifts are skipped; turns keep its length.
Vec3 placeDirection(const TorusArc& arc, Vec3 local) {
  for (const Placement& p : arc.placements)
    if (p.rotate) local = rotated(local, p.axis, p.degrees);
  return local;
}

// The unplaced circle lies in the xz plane around the origin. phi is in radians, 0 on +x and a
// quarter turn on +z.
Vec3 circlePoint(const TorusArc& arc, long double phi) {
  return placePoint(arc, {arc.majorRadius * std::cos(phi), 0, arc.majorRadius * std::sin(phi)});
}

// The derivative of circlePoint() divided by the major radius: a unit vector towards growing phi.
Vec3 circleTangent(const TorusArc& arc, long double phi) {
  return placeDirection(arc, {-std::sin(phi), 0, std::cos(phi)});
}

Vec3 circleCentre(const TorusArc& arc) { return placePoint(arc, {}); }

// Undoes the placements last to first, then reads the angle, from -pi to pi. With a single shift
// of <5,0,0>, world <5,0,2> becomes local <0,0,2>, a quarter turn. Distance from the circle does
// not affect the result.
long double circleAngle(const TorusArc& arc, Vec3 world) {
  for (auto p = arc.placements.rbegin(); p != arc.placements.rend(); ++p)
    world = p->rotate ? rotated(world, p->axis, -p->degrees) : world - p->offset;
  return std::atan2(world.z, world.x);
}

// The point is tested in world coordinates without undoing placements, which holds because
// torusArc() refuses any placement after the clip.
bool keptByClip(const TorusArc& arc, long double minorRadius, Vec3 world) {
  return inside(arc.clip, minorRadius, world);
}

}  // namespace arcweave

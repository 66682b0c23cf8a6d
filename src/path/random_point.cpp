// Candidate points for the random-path directive. The exact number and order
// of draws is what makes a path reproducible, so none is ever skipped: where
// the search knows that a run of candidates cannot pass, it still steps the
// generator over all their draws, only in cheaper arithmetic.
#include "path/random_point.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "path/random_generator.h"

namespace arcweave {

namespace {

constexpr int kNearCandidates = 10000;
constexpr std::uint32_t kMaxMagnitude = std::uint32_t{1} << 31;

// The difference is formed first, then scaled, then the first corner added.
long double placeBetween(long double draw, long double low, long double high) {
  return draw * (high - low) + low;
}

long double drawBetween(long double low, long double high) {
  return placeBetween(randomUnit(), low, high);
}

Vector drawInBox(const Vector& corner1, const Vector& corner2) {
  Vector point;
  point.x = drawBetween(corner1.x, corner2.x);
  point.y = drawBetween(corner1.y, corner2.y);
  point.z = drawBetween(corner1.z, corner2.z);
  return point;
}

// corner1 is taken as the lower bound and corner2 as the upper one, even for
// a box given the other way round on some axis.
bool canReach(Vector corner1, Vector corner2, const Vector& q, long double limit) {
  corner1 = addScalar(corner1, -limit);
  corner2 = addScalar(corner2, limit);
  return q.x > corner1.x && q.y > corner1.y && q.z > corner1.z && q.x < corner2.x &&
         q.y < corner2.y && q.z < corner2.z;
}

// ---- Stepping the generator in integer arithmetic ------------------------------

// The generator's step as an affine map of the state, mod 2^32.
struct StateStep {
  std::uint32_t multiplier;
  std::uint32_t increment;
};

constexpr StateStep compose(StateStep first, StateStep then) {
  return {then.multiplier * first.multiplier, then.multiplier * first.increment + then.increment};
}

constexpr StateStep power(StateStep step, int times) {
  StateStep result{1, 0};
  for (int i = 0; i < times; ++i) result = compose(result, step);
  return result;
}

// The step read off the generator's own: an affine map is fixed by where it sends 0 and 1.
constexpr StateStep kOneDraw{nextRandomState(1) - nextRandomState(0), nextRandomState(0)};
constexpr StateStep kOneCandidate = power(kOneDraw, 3);
constexpr StateStep kAllCandidates = power(kOneDraw, 3 * kNearCandidates);

constexpr std::uint32_t apply(StateStep step, std::uint32_t state) {
  return step.multiplier * state + step.increment;
}

// ---- Which draws can pass -------------------------------------------------------
//
// Along each axis, the draws whose rounded square offset can still pass form
// one interval of magnitudes, found by bisection in the draw's own arithmetic;
// docs/random-search.md argues it. Draws outside it are rejected unseen.

struct MagnitudeWindow {
  std::uint32_t low = 1;  // empty while low > high
  std::uint32_t high = 0;
  bool contains(std::uint32_t magnitude) const {
    return magnitude - low <= high - low && low <= high;
  }
  bool empty() const { return low > high; }
};

struct AxisDraw {
  long double low;
  long double high;
  long double reference;

  // As drawBetween makes it from the draw of this magnitude.
  long double coordinate(std::uint32_t magnitude) const {
    return placeBetween(drawFromMagnitude(magnitude), low, high);
  }
  // As distance forms it.
  long double offset(std::uint32_t magnitude) const { return coordinate(magnitude) - reference; }
  long double square(std::uint32_t magnitude) const {
    const long double d = offset(magnitude);
    return d * d;
  }
};

// The largest s with sqrt(s) <= limit, for a finite limit of at least zero.
long double largestPassingSquare(long double limit) {
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  long double s = limit * limit;
  while (s > 0 && std::sqrt(s) > limit) s = std::nextafter(s, 0.0L);
  while (s < kInfinity && std::sqrt(std::nextafter(s, kInfinity)) <= limit)
    s = std::nextafter(s, kInfinity);
  return s;
}

// The first magnitude in [from, to] where `holds` becomes true (to + 1 if
// never), for a predicate that is false up to some point and true after it.
template <typename Predicate>
std::uint64_t firstWhere(std::uint64_t from, std::uint64_t to, Predicate holds) {
  std::uint64_t begin = from;
  std::uint64_t end = to + 1;
  while (begin < end) {
    const std::uint64_t middle = begin + (end - begin) / 2;
    if (holds(static_cast<std::uint32_t>(middle)))
      end = middle;
    else
      begin = middle + 1;
  }
  return begin;
}

MagnitudeWindow windowFor(const AxisDraw& axis, long double largestSquare) {
  // The offset runs up with M when high - low is zero or more, down otherwise.
  const bool rising = !((axis.high - axis.low) < 0);
  const auto pastReference = [&](std::uint32_t m) {
    const long double d = axis.offset(m);
    return rising ? d >= 0 : d <= 0;
  };
  const auto within = [&](std::uint32_t m) { return axis.square(m) <= largestSquare; };
  // Before `turn` the square does not rise with M, from it on it does not fall.
  const std::uint64_t turn = firstWhere(0, kMaxMagnitude, pastReference);
  MagnitudeWindow window;
  std::uint64_t low = turn;
  if (turn > 0) low = firstWhere(0, turn - 1, within);
  std::uint64_t high = turn - 1;
  if (turn <= kMaxMagnitude && within(static_cast<std::uint32_t>(turn)))
    high = firstWhere(turn, kMaxMagnitude, [&](std::uint32_t m) { return !within(m); }) - 1;
  else if (low == turn)
    return window;  // nothing on either side
  window.low = static_cast<std::uint32_t>(low);
  window.high = static_cast<std::uint32_t>(high);
  return window;
}

bool allFinite(const Vector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The 10000 near candidates, with the windows above. On success `found` is
// the candidate and the generator stands after its draws; otherwise it
// stands after the draws of all 10000.
bool searchWithWindows(const Vector& corner1, const Vector& corner2, const Vector& reference,
                       long double limit, Vector& found) {
  const std::uint32_t start = randomState();
  const AxisDraw xAxis{corner1.x, corner2.x, reference.x};
  const AxisDraw yAxis{corner1.y, corner2.y, reference.y};
  const AxisDraw zAxis{corner1.z, corner2.z, reference.z};
  MagnitudeWindow xWindow, yWindow, zWindow;  // empty: a negative limit is never met
  if (!(limit < 0)) {
    const long double largestSquare = largestPassingSquare(limit);
    xWindow = windowFor(xAxis, largestSquare);
    yWindow = windowFor(yAxis, largestSquare);
    zWindow = windowFor(zAxis, largestSquare);
  }
  // An empty window on any axis (the ball around the reference misses the
  // box, or the limit is negative): no candidate can pass, and the generator
  // jumps over all their draws at once.
  if (!xWindow.empty() && !yWindow.empty() && !zWindow.empty()) {
    // The rest of a candidate whose x draw is in its window: y, z, then the
    // full test on the point as drawBetween would have made it.
    const auto passes = [&](std::uint32_t xState) {
      const std::uint32_t yState = apply(kOneDraw, xState);
      const std::uint32_t yMagnitude = drawMagnitude(yState);
      if (!yWindow.contains(yMagnitude)) return false;
      const std::uint32_t zState = apply(kOneDraw, yState);
      const std::uint32_t zMagnitude = drawMagnitude(zState);
      if (!zWindow.contains(zMagnitude)) return false;
      const Vector candidate{xAxis.coordinate(drawMagnitude(xState)), yAxis.coordinate(yMagnitude),
                             zAxis.coordinate(zMagnitude)};
      if (!(distance(candidate, reference) <= limit)) return false;
      setRandomState(zState);
      found = candidate;
      return true;
    };
    // Four candidates a round, their x states each one step from the round's
    // first, so that the scan does not wait on one long chain of steps.
    static_assert(kNearCandidates % 4 == 0);
    constexpr StateStep kTwoCandidates = power(kOneDraw, 6);
    constexpr StateStep kThreeCandidates = power(kOneDraw, 9);
    constexpr StateStep kFourCandidates = power(kOneDraw, 12);
    const auto inX = [&xWindow](std::uint32_t state) {
      return xWindow.contains(drawMagnitude(state));
    };
    std::uint32_t xState = apply(kOneDraw, start);
    for (int i = 0; i < kNearCandidates; i += 4, xState = apply(kFourCandidates, xState)) {
      const std::uint32_t x0 = xState;
      const std::uint32_t x1 = apply(kOneCandidate, xState);
      const std::uint32_t x2 = apply(kTwoCandidates, xState);
      const std::uint32_t x3 = apply(kThreeCandidates, xState);
      const bool in0 = inX(x0), in1 = inX(x1), in2 = inX(x2), in3 = inX(x3);
      if (!(in0 | in1 | in2 | in3)) continue;
      if ((in0 && passes(x0)) || (in1 && passes(x1)) || (in2 && passes(x2)) || (in3 && passes(x3)))
        return true;
    }
  }
  setRandomState(apply(kAllCandidates, start));
  return false;
}

}  // namespace

Vector randomPointNear(Vector corner1, Vector corner2, Vector reference, long double limit) {
  const Vector first = drawInBox(corner1, corner2);
  if (!canReach(corner1, corner2, reference, limit)) return first;
  // With finite inputs and a finite extent no draw can make a NaN (an
  // overflow gives infinities, which keep their order), so the windows hold.
  if (allFinite(corner1) && allFinite(corner2) && allFinite(subtract(corner2, corner1)) &&
      allFinite(reference) && std::isfinite(limit)) {
    Vector found;
    if (searchWithWindows(corner1, corner2, reference, limit, found)) return found;
    return drawInBox(corner1, corner2);
  }
  for (int i = 0; i < kNearCandidates; ++i) {
    const Vector candidate = drawInBox(corner1, corner2);
    if (distance(candidate, reference) <= limit) return candidate;
  }
  return drawInBox(corner1, corner2);
}

}  // namespace arcweave

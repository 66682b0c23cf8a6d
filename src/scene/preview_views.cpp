// The preview's views and frame. Each view looks from 35 or 20 degrees above
// the floor, from one of eight directions round the up axis, 22.5 degrees off
// the coordinate axes so that a path drawn along them never shows flat; the
// frame measures the tube along every axis of every view at once.
#include "scene/preview_views.h"

#include <cmath>

#include "scene/degrees.h"

namespace arcweave {

namespace {

constexpr long double kHeightDegrees[kViewHeights] = {35, 20};
constexpr int kLines = kViewDirections / 2;

// Where the axes stand in PreviewFrame::along.
constexpr int kHeightAxis = 0;
constexpr int lineAxis(int line) { return 1 + line; }
constexpr int upAxisOf(int view) { return 1 + kLines + 2 * view; }
constexpr int towardsAxisOf(int view) { return 2 + kLines + 2 * view; }

// The unit vectors of a view's direction: the front (from what is seen
// towards the camera in front of it) and the left, as a camera with that sky
// sees them: y up looks along +z at x to the right, z up along +y at -x.
struct Ground {
  Vector up;
  Vector front;
  Vector left;
};

Ground groundOf(int upAxis) {
  if (upAxis == 0) return {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
  if (upAxis == 2) return {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}};
  return {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}};
}

// The horizontal way to the camera of direction k: 22.5 + 45 k degrees from
// the front towards the left. Directions k and k + 4 are opposite.
Vector horizontal(const Ground& ground, int k) {
  const long double angle = (22.5L + 45 * k) * kPi / 180;
  return add(scale(ground.front, std::cos(angle)), scale(ground.left, std::sin(angle)));
}

struct ViewTable {
  std::array<Vector, kFramedAxes> axes;
  std::array<ViewAxes, kPreviewViews> views;
};

ViewTable tableOf(int upAxis) {
  const Ground ground = groundOf(upAxis);
  ViewTable table;
  table.axes[kHeightAxis] = ground.up;
  for (int line = 0; line < kLines; ++line) table.axes[lineAxis(line)] = horizontal(ground, line);
  for (int view = 0; view < kPreviewViews; ++view) {
    const int k = view % kViewDirections;
    const long double height = kHeightDegrees[view / kViewDirections] * kPi / 180;
    const Vector level = horizontal(ground, k);
    ViewAxes& axes = table.views[view];
    // POV-Ray's right is the sky crossed with the way the camera looks,
    // which lies 90 degrees to the right of the way to the camera.
    axes.right = horizontal(ground, (k + 6) % kViewDirections);
    axes.towardsCamera = add(scale(level, std::cos(height)), scale(ground.up, std::sin(height)));
    axes.up = add(scale(level, -std::sin(height)), scale(ground.up, std::cos(height)));
    table.axes[upAxisOf(view)] = axes.up;
    table.axes[towardsAxisOf(view)] = axes.towardsCamera;
  }
  return table;
}

// Worked out once for each up axis: every piece of the tube is measured along them.
const ViewTable& tableFor(int upAxis) {
  static const ViewTable tables[3] = {tableOf(0), tableOf(1), tableOf(2)};
  return tables[upAxis];
}

void take(Span& span, long double low, long double high) {
  if (low < span.low) span.low = low;
  if (high > span.high) span.high = high;
}

// The right of direction k lies on line (k + 6) mod 4, the other way round
// where (k + 6) mod 8 is 4 or more.
Span rightSpan(const PreviewFrame& frame, int view) {
  const int m = (view % kViewDirections + 6) % kViewDirections;
  const Span& line = frame.along[lineAxis(m % kLines)];
  if (m < kLines) return line;
  return {-line.high, -line.low};
}

}  // namespace

Vector upDirection(int upAxis) { return groundOf(upAxis).up; }

ViewAxes previewView(int upAxis, int view) { return tableFor(upAxis).views[view]; }

const Span& heightSpan(const PreviewFrame& frame) { return frame.along[kHeightAxis]; }

std::array<Span, 3> viewSpans(const PreviewFrame& frame, int view) {
  return {rightSpan(frame, view), frame.along[upAxisOf(view)], frame.along[towardsAxisOf(view)]};
}

void framePoint(PreviewFrame& frame, Vector p, long double radius) {
  const auto& axes = tableFor(frame.upAxis).axes;
  for (int k = 0; k < kFramedAxes; ++k) {
    const long double at = dot(p, axes[k]);
    take(frame.along[k], at - radius, at + radius);
  }
}

void frameArc(PreviewFrame& frame, const KeptArcShape& arc, long double radius) {
  const auto& axes = tableFor(frame.upAxis).axes;
  for (int k = 0; k < kFramedAxes; ++k) {
    Span line;
    takeSpan(arc, arcAlong(arc, axes[k]), line.low, line.high);
    take(frame.along[k], line.low - radius, line.high + radius);
  }
}

int bestView(const PreviewFrame& frame) {
  // The camera stands back until the extent's near face fits the picture
  // (as layOutPreview places it): the near face then fills the picture's
  // limiting way but for the margin, and the extent at its middle, farther
  // by the depth, the share (distance - depth) / distance of that. A view
  // in which the tube lies deep, such as a straight tube seen nearly end on
  // or a flat one seen edge on, fills less. The first view wins a near tie.
  constexpr long double kShape = 4.0L / 3;
  const long double limit = std::tan(kHalfViewDegrees * kPi / 180) / kMargin;
  int best = 0;
  long double bestFill = -1;
  for (int view = 0; view < kPreviewViews; ++view) {
    const std::array<Span, 3> spans = viewSpans(frame, view);
    const long double across = half(spans[0]), up = half(spans[1]), depth = half(spans[2]);
    const long double nearFace = std::fmax(across / kShape, up) / limit;
    const long double fill = nearFace / (nearFace + depth);
    if (fill > bestFill * (1 + 1e-9L)) {
      bestFill = fill;
      best = view;
    }
  }
  return best;
}

}  // namespace arcweave

// The views the preview (-s) may look at the tube from, and its frame: the
// tube's extent along every axis of those views, taken in piece by piece.
#pragma once

#include <array>
#include <limits>

#include "geometry/vector.h"
#include "scene/arc_box.h"

namespace arcweave {

// A range of values along one direction; empty until something is taken in.
struct Span {
  long double low = std::numeric_limits<long double>::infinity();
  long double high = -std::numeric_limits<long double>::infinity();
};

inline long double half(const Span& span) { return (span.high - span.low) / 2; }
inline long double middle(const Span& span) { return (span.high + span.low) / 2; }

// From the side, at two heights above the floor, each from eight directions
// round the up axis, none of them along a coordinate axis.
inline constexpr int kViewHeights = 2;
inline constexpr int kViewDirections = 8;
inline constexpr int kPreviewViews = kViewHeights * kViewDirections;

// The camera's lens: the narrower way of the picture sees 25 degrees, a long
// lens, so that the tube's depth changes its size in the picture little; and
// the margin, about 10 %, that the near face of the tube's extent leaves.
inline constexpr long double kHalfViewDegrees = 12.5L;
inline constexpr long double kMargin = 1.1L;

// A view's camera axes as POV-Ray sets them for a sky along the up axis:
// right, up and the unit direction from what it looks at towards the camera.
struct ViewAxes {
  Vector right;
  Vector up;
  Vector towardsCamera;
};

// The unit vector of the up axis: 0, 1 or 2 for x, y or z.
Vector upDirection(int upAxis);
ViewAxes previewView(int upAxis, int view);

// Every axis the frame is measured along: the up axis, the horizontal lines
// every view's right lies on, and each view's up and way to the camera.
inline constexpr int kFramedAxes = 1 + kViewDirections / 2 + 2 * kPreviewViews;

struct PreviewFrame {
  int upAxis = 1;
  std::array<Span, kFramedAxes> along;
};

// The frame's extent up the up axis.
const Span& heightSpan(const PreviewFrame& frame);
// Its extent along a view's right, up and towards-camera axes.
std::array<Span, 3> viewSpans(const PreviewFrame& frame, int view);

// Takes into the frame a ball of `radius` about p, or the band of `radius`
// about an arc's kept part.
void framePoint(PreviewFrame& frame, Vector p, long double radius);
void frameArc(PreviewFrame& frame, const KeptArcShape& arc, long double radius);

// The view the frame fills best, in a picture of the usual 4:3 shape: the
// one in which it lies least deep for its size across or up.
int bestView(const PreviewFrame& frame);

}  // namespace arcweave

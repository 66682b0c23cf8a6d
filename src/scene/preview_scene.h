// The preview scene (-s): a complete POV-Ray scene that includes the scene
// file and shows its tube at once, framed, lit and shaded.
#pragma once

#include <array>
#include <limits>
#include <string_view>

#include "base/text_sink.h"
#include "scene/arc_box.h"

namespace arcweave {

// A range of values along one direction; empty until something is taken in.
struct Span {
  long double low = std::numeric_limits<long double>::infinity();
  long double high = -std::numeric_limits<long double>::infinity();
};

// The views the preview may look from, all from the front, above and to the
// left: the tube is shown in the one it fills best.
inline constexpr int kPreviewViews = 3;

// What the preview frames: the extent of all there is to see along the
// right, up and forward axes of each view's camera, and its height.
struct PreviewFrame {
  std::array<std::array<Span, 3>, kPreviewViews> along;
  Span height;
};

// Takes into the frame a ball of `radius` about p, or the band of `radius`
// about an arc's kept part.
void framePoint(PreviewFrame& frame, Vector p, long double radius);
void frameArc(PreviewFrame& frame, const KeptArcShape& arc, long double radius);

struct PreviewScene {
  std::string_view include;    // the scene file, as the preview's #include names it
  std::string_view patchName;  // the object to show
  bool points = false;         // also show the Points spheres
  PreviewFrame frame;
};

void writePreviewScene(TextSink& preview, const PreviewScene& scene);

}  // namespace arcweave

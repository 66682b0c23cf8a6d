// The preview scene (-s): a complete POV-Ray scene that includes the scene
// file and shows its tube at once, framed, lit and shaded.
#pragma once

#include <string>
#include <string_view>

#include "base/text_sink.h"
#include "scene/preview_views.h"

namespace arcweave {

struct PreviewScene {
  std::string_view name;       // the preview's own name, for the command that renders it
  std::string_view include;    // the scene file, as the preview's #include names it
  std::string_view patchName;  // the object to show
  bool points = false;         // also show the Points spheres
};

// Why POV-Ray's #include cannot open `include`, or empty where it can: POV-Ray
// 3.7 takes the name as it stands between its quotes, and finds no file whose
// name holds a double quote, a control byte or a byte beyond ASCII.
std::string includeProblem(std::string_view include);

// The preview's numbers, each the double POV-Ray reads from its text.
struct PreviewLayout {
  int upAxis = 1;
  double centre[3] = {};   // what the camera looks at
  double towards[3] = {};  // the unit way from there to the camera
  // How far back the camera stands: the larger of the two sizes, each for
  // the picture's narrower way, plus the depth.
  double across = 0;
  double up = 0;
  double depth = 0;
  double keyLight[3] = {};
  double fillLight[3] = {};
  double lightSize = 0;  // the key light's width, for soft shadows
  double floor = 0;      // the floor's height along the up axis
  // The floor's squares: 1, 2 or 5 times a power of ten wide, so that they
  // show the tube's size and depth; their pattern stands half a square off
  // the floor along the up axis, where no edge of it can speckle the floor.
  double tile = 1;
  double tileShift = 0;
};

// Empty, with `layout` set, where the preview can show the framed tube in
// POV-Ray's double-precision numbers; otherwise why it cannot: a number
// beyond a double's range, or a camera that doubles cannot set apart from
// what it looks at by enough to aim it true.
std::string layOutPreview(const PreviewFrame& frame, PreviewLayout& layout);

void writePreviewScene(TextSink& preview, const PreviewScene& scene, const PreviewLayout& layout);

}  // namespace arcweave

// The preview scene (-s): a complete POV-Ray scene that includes the scene
// file and shows its tube at once, framed, lit and shaded.
#pragma once

#include <string_view>

#include "base/text_sink.h"
#include "scene/arc_box.h"

struct PreviewScene {
  std::string_view include;    // the scene file, as the preview's #include names it
  std::string_view patchName;  // the object to show
  bool points = false;         // also show the Points spheres
  WorldBox frame;              // all that is to be seen, the tube's radius and the spheres included
};

void writePreviewScene(TextSink& preview, const PreviewScene& scene);

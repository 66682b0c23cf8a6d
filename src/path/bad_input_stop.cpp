// Ending a run on input it cannot use, leaving the scene file as far as it got.
#include "path/bad_input_stop.h"

#include "base/run_stop.h"

void stopAtBadInput(InputFile& input, TextSink& console, TextSink& scene, std::string_view message) {
  writeLine(console, message);
  closeInput(input);
  closeText(scene);
  throw RunStop{kExitFailure, ""};
}

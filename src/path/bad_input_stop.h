// The stop for input the driver cannot use: its message on the console, the
// input closed, then the scene file as it stands, and a failure exit status.
#pragma once

#include <string_view>

#include "input/input_file.h"
#include "base/text_sink.h"

// The message for a piece whose numbers lie beyond what the file can hold.
inline constexpr std::string_view kCoordinatesTooLarge =
    "ERROR: coordinates too large to draw the path.";

[[noreturn]] void stopAtBadInput(InputFile& input, TextSink& console, TextSink& scene,
                                 std::string_view message);

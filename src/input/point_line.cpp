// Placeholder until this piece lands.
#include "input/point_line.h"
std::string_view nextToken(std::string_view& text) { return text; }
bool readPointLine(InputFile&, Vector&, std::string&) { return false; }

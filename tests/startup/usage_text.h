// The usage text as the program must write it, byte for byte.
#pragma once

#include <string>

// Holds the expected help text as a single string, joined by the compiler from adjacent literals.
// It begins with an empty line, and every line, blank ones too, ends in a carriage return and line
// feed, so a comparison fails on a bare newline or a changed space.
inline const std::string kUsageText =
    "\r\n"
    "Syntax is ARCWEAVE [-t] [-p] [-c] [-n name] <input file> <output file>\r\n"
    "\r\n"
    "The -t flag signifies that the first two points define a\r\n"
    "  tangent to the first torus. If this flag is not specified\r\n"
    "  then the first torus patch is defined to pass through the\r\n"
    "  first three points.\r\n"
    "\r\n"
    "The -p flag indicates that a structure called Points containing\r\n"
    "  the control points is to be included in the output.\r\n"
    "\r\n"
    "The -c flag indicates that tangent cylinders are to be\r\n"
    "  placed at each control point. The red cylinders point\r\n"
    "  in the 'forwards' direction. This option is mainly\r\n"
    "  included for debugging purposes.\r\n"
    "\r\n"
    "The -n flag allows you to specify the name of the torus patch. The\r\n"
    "  default name is Torus_Patch. Textures have '_Texture' appended.\r\n";

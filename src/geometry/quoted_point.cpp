// A point as the reports quote it: the console's numbers in parentheses.
#include "geometry/quoted_point.h"

#include "base/write_number.h"

namespace arcweave {

std::string quotedPoint(Vector p) {
  std::string text = "(";
  text += quotedNumber(p.x);
  text += ", ";
  text += quotedNumber(p.y);
  text += ", ";
  text += quotedNumber(p.z);
  text += ")";
  return text;
}

}  // namespace arcweave

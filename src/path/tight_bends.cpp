// Bends tighter than the tube: one console warning in the style of the random
// search's, a count, and a summary naming the first by its radius and end.
#include "path/tight_bends.h"

#include "base/write_number.h"
#include "geometry/quoted_point.h"

namespace arcweave {

void TightBendWatch::write(const Piece& piece) {
  if (piece.kind != PieceKind::Arc || !(piece.arc.majorRadius < options_.tubeRadius)) return;
  if (count_++ > 0) return;
  firstRadius_ = piece.arc.majorRadius;
  firstEnd_ = piece.end;
  writeLine(console_, "WARNING: Bend tighter than the tube: the tube passes through itself.");
  writeText(console_, "         Bend radius: ");
  writeNumber(console_, firstRadius_, 12, 6);
  endLine(console_);
}

std::string TightBendWatch::summary() const {
  if (count_ == 0) return "";
  std::string line = "arcweave: ";
  line += count_ == 1 ? std::string("1 bend") : std::to_string(count_) + " bends";
  line += " tighter than the tube's radius ";
  line += options_.tubeRadiusText;
  line += count_ == 1 ? ", of radius " : ", the first of radius ";
  line += quotedNumber(firstRadius_);
  line += " ending at ";
  line += quotedPoint(firstEnd_);
  return line;
}

}  // namespace arcweave

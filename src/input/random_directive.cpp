// Reading the random-path directive's fields, which unlike point lines are
// separated by any bytes of 32 or less, line ends included.
#include "input/random_directive.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "base/shown_text.h"
#include "input/number_syntax.h"

namespace arcweave {

namespace {

// Turns a directive's bytes into numbers one field at a time: readField cuts out the text,
// readInteger and readReal parse it, and a Field value tells how that went. The input's position
// is the state they share, so fields must be read in the order they stand. readRandomDirective
// goes on past a bad field and hands each outcome to one FirstFault, which keeps only the earliest
// message; the single-field readers reduce the outcome to a bool.
constexpr std::size_t kIntegerFieldLength = 32;
constexpr std::size_t kRealFieldLength = 64;
constexpr std::int32_t kMaxPointCount = 32767;

// A negative peekByte, the end of the data, passes this test too, so callers check the sign first.
bool isSeparator(int c) { return c <= 32; }

enum class Field { Read, Missing, TooLong, Unreadable };

// The field's text, consumed whole; Missing when the data ends before it
// starts, TooLong past `limit`, which would make its first bytes another number.
Field readField(InputFile& input, std::size_t limit, std::string& text) {
  text.clear();
  while (peekByte(input) >= 0 && isSeparator(peekByte(input))) advanceByte(input);
  if (peekByte(input) < 0) return Field::Missing;
  bool tooLong = false;
  for (int c = peekByte(input); c >= 0 && !isSeparator(c); c = peekByte(input)) {
    // Of a 40-byte integer field the first 32 bytes are kept and the other 8 only consumed;
    // stopping at the limit would make those 8 the next field.
    if (text.size() < limit)
      text.push_back(static_cast<char>(c));
    else
      tooLong = true;
    advanceByte(input);
  }
  // The separator after the field stays unread: had a line end been taken here, a following
  // skipLine would drop the next line instead.
  return tooLong ? Field::TooLong : Field::Read;
}

Field readInteger(InputFile& input, std::int32_t& value, std::string& text) {
  value = 0;
  const Field field = readField(input, kIntegerFieldLength, text);
  if (field != Field::Read) return field;
  return parseInteger(text, value) ? Field::Read : Field::Unreadable;
}

Field readReal(InputFile& input, long double& value, std::string& text) {
  value = 0;
  const Field field = readField(input, kRealFieldLength, text);
  if (field != Field::Read) return field;
  return parseReal(text, value) ? Field::Read : Field::Unreadable;
}

// Digits (hexadecimal after "$") with an optional sign: a whole number, if
// perhaps not one of 32 bits.
bool looksWhole(std::string_view text) {
  std::size_t i = text.size() > 0 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  // A sign or "$" alone has no digits. For "-$1F" the index is 2 here, and 1 and F then pass as
  // hexadecimal.
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    const bool digit =
        (c >= '0' && c <= '9') || (hex && ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')));
    if (!digit) return false;
  }
  return true;
}

// The first fault of a directive, in the order its fields stand.
struct FirstFault {
  std::string text;

  // Once text is set, later faults are dropped, so calls must follow the field order. `whole` must
  // match the reader used, since it picks the limit quoted and the wording.
  void note(Field field, const std::string& value, const std::string& what,
            const std::string& missing, bool whole) {
    if (!text.empty() || field == Field::Read) return;
    const std::string limit = std::to_string(whole ? kIntegerFieldLength : kRealFieldLength);
    if (field == Field::Missing)
      text = "the data ends before " + missing;
    else if (field == Field::TooLong)
      text = what + " is longer than " + limit + " characters";
    else if (whole && looksWhole(value))
      text = what + " \"" + shownText(value) + "\" is beyond 32 bits";
    else
      text =
          what + " \"" + shownText(value) + "\" is not " + (whole ? "a whole number" : "a number");
  }
};

bool readCorner(InputFile& input, Vector& corner, const std::string& name, FirstFault& fault) {
  std::string text;
  bool ok = true;
  long double* const coordinates[] = {&corner.x, &corner.y, &corner.z};
  const char* const axes[] = {"x", "y", "z"};
  for (int axis = 0; axis < 3; ++axis) {
    const Field field = readReal(input, *coordinates[axis], text);
    const std::string what = std::string("the ") + axes[axis] + " of " + name;
    // With no x, nothing of the corner was there, so the message names the corner itself; from y
    // on it names the coordinate.
    fault.note(field, text, what, axis == 0 ? name : what, false);
    ok = field == Field::Read && ok;
  }
  return ok;
}

}  // namespace

bool readIntegerField(InputFile& input, std::int32_t& value) {
  std::string text;
  return readInteger(input, value, text) == Field::Read;
}

bool readRealField(InputFile& input, long double& value) {
  std::string text;
  return readReal(input, value, text) == Field::Read;
}

bool readRandomDirective(InputFile& input, RandomDirective& directive, std::string* problem) {
  directive = RandomDirective{};
  FirstFault fault;
  std::string text;
  // Held in 32 bits until checked: 40000 would not fit the 16-bit pointCount.
  std::int32_t count = 0;
  // Every field is read even after a bad one, so the input always ends up
  // past the whole directive.
  Field field = readInteger(input, count, text);
  fault.note(field, text, "the count", "the count", true);
  bool ok = field == Field::Read;
  if (ok && (count < 1 || count > kMaxPointCount) && fault.text.empty())
    fault.text = "the count " + std::to_string(count) + " is not between 1 and " +
                 std::to_string(kMaxPointCount);
  field = readInteger(input, directive.seed, text);
  fault.note(field, text, "the seed", "the seed", true);
  ok = field == Field::Read && ok;
  field = readReal(input, directive.maxRadius, text);
  fault.note(field, text, "the maximum radius", "the maximum radius", false);
  ok = field == Field::Read && ok;
  skipLine(input);
  // The call stands left of && so that the corner is read even when ok is already false.
  ok = readCorner(input, directive.boxCorner1, "the box's first corner", fault) && ok;
  skipLine(input);
  ok = readCorner(input, directive.boxCorner2, "the box's second corner", fault) && ok;
  skipLine(input);
  // A count out of range leaves ok true, so it is tested again here; on failure pointCount keeps
  // the 0 from the reset above.
  if (!ok || count < 1 || count > kMaxPointCount) {
    if (problem) *problem = fault.text;
    return false;
  }
  directive.pointCount = static_cast<std::int16_t>(count);
  return true;
}

}  // namespace arcweave

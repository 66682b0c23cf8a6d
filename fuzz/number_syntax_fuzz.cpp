// Fuzz target: parseReal and parseInteger over arbitrary bytes, checked
// against a plain restatement of the syntax and against the C library where
// the value is known to be correctly rounded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input/number_syntax.h"

using namespace arcweave;

namespace {

[[noreturn]] void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "number syntax: %s for \"%.*s\"\n", what, static_cast<int>(text.size()),
               text.data());
  std::abort();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The integer syntax, written independently of the program: the value it
// must give, or false when the text is not an integer.
bool referenceInteger(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t body = 0;
  std::size_t digits = 0;
  if (i < text.size() && text[i] == '$') {
    for (++i; i < text.size() && hexValue(text[i]) >= 0; ++i, ++digits) {
      body = body * 16 + static_cast<std::uint64_t>(hexValue(text[i]));
      if (body > 0xFFFFFFFFu) return false;
    }
  } else {
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits) {
      body = body * 10 + static_cast<std::uint64_t>(text[i] - '0');
      if (body > 2147483647u) return false;
    }
  }
  if (digits == 0 || i != text.size()) return false;
  std::uint32_t bits = static_cast<std::uint32_t>(body);
  if (negative) bits = 0u - bits;
  value = static_cast<std::int32_t>(bits);
  return true;
}

// What the real syntax says about a text, before any arithmetic.
struct RealShape {
  bool wellFormed = false;  // sign, digits, fraction, exponent in range, nothing left
  bool negative = false;
  std::string digits;      // mantissa digits without the point, leading zeros dropped
  long long exponent = 0;  // decimal exponent of `digits` read as an integer
};

RealShape shapeOf(std::string_view text) {
  RealShape shape;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) shape.negative = text[i++] == '-';
  const std::size_t body = i;
  long long fraction = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) shape.digits += text[i];
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && isDigit(text[i]); ++i, ++fraction) shape.digits += text[i];
  }
  if (i == body) return shape;
  std::int32_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t end = ++i;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    if (end < text.size() && text[end] == '$') {
      for (++end; end < text.size() && hexValue(text[end]) >= 0;) ++end;
    } else {
      while (end < text.size() && isDigit(text[end])) ++end;
    }
    if (!referenceInteger(text.substr(i, end - i), exponent)) return shape;
    if (exponent < -4998 || exponent > 4998) return shape;
    i = end;
  }
  if (i != text.size()) return shape;
  const std::size_t firstNonZero = shape.digits.find_first_not_of('0');
  shape.digits = firstNonZero == std::string::npos ? "" : shape.digits.substr(firstNonZero);
  shape.exponent = exponent - fraction;
  shape.wellFormed = true;
  return shape;
}

void checkInteger(std::string_view text) {
  std::int32_t value = 12345;
  const bool read = parseInteger(text, value);
  std::int32_t expected = 0;
  const bool expectedRead = referenceInteger(text, expected);
  if (read != expectedRead) fail("integer accepted or refused against the syntax", text);
  if (!read && value != 0) fail("integer refused with a value other than 0", text);
  if (read && value != expected) fail("integer of the wrong value", text);
}

void checkReal(std::string_view text) {
  long double value = 12345;
  const bool read = parseReal(text, value);
  const RealShape shape = shapeOf(text);
  if (!read) {
    if (value != 0) fail("real refused with a value other than 0", text);
    if (!shape.wellFormed) return;
    // A well-formed number may only be refused for overflowing. A short
    // mantissa cannot overflow while the exponent stays well inside the
    // range that one scaling by 10^4096 and the power table can reach.
    if (shape.digits.size() <= 19 && shape.exponent > -8000 && shape.exponent < 4000)
      fail("real refused without overflow", text);
    return;
  }
  if (!shape.wellFormed) fail("real accepted against the syntax", text);
  if (!std::isfinite(value)) fail("real accepted as an infinity or NaN", text);
  if (std::signbit(value) != shape.negative) fail("real of the wrong sign", text);
  if (shape.digits.empty() && value != 0) fail("zero mantissa giving a value other than 0", text);
  // A mantissa below 2^64 scaled by at most 10^27 is correctly rounded.
  const bool exactRange = shape.digits.size() <= 19 &&
                          (shape.digits.size() < 19 || shape.digits < "18446744073709551616") &&
                          shape.exponent >= -27 && shape.exponent <= 27 && !shape.digits.empty();
  if (exactRange) {
    const std::string decimal = shape.digits + "e" + std::to_string(shape.exponent);
    long double expected = std::strtold(decimal.c_str(), nullptr);
    if (shape.negative) expected = -expected;
    if (value != expected) fail("real not correctly rounded", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkInteger(text);
  checkReal(text);
  return 0;
}

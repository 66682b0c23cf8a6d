// The usage text as the program must write it, byte for byte: the one copy
// kept in tests/e2e/shared/usage.txt, which the golden cases use too.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace arcweave {

inline const std::string& usageText() {
  static const std::string text = [] {
    std::ifstream in(ARCWEAVE_USAGE_FILE, std::ios::binary);
    if (!in) {
      std::cerr << "cannot read the usage text " << ARCWEAVE_USAGE_FILE << "\n";
      std::abort();
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return text;
}

}  // namespace arcweave

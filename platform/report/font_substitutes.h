#pragma once
// Font families of the original layouts mapped to installed, metric-compatible ones, so that text
// measured for the layout keeps its width.

#include <string>

namespace zv {

// "Arial" becomes "Liberation Sans"; any other family is returned unchanged.
std::string substituteFontFamily(const std::string& family);

}  // namespace zv

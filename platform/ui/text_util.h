#pragma once

#include <string>

namespace zv::ui_detail {

// Edits count characters, so the model edits in code points and stores UTF-8.
std::u32string toU32(const std::string& s);
std::string toU8(const std::u32string& s);
std::string toU8(char32_t c);
bool sameText(const std::string& a, const std::string& b);

}  // namespace zv::ui_detail

#pragma once
// Edits count characters, so the model edits in code points and stores UTF-8: the platform's own
// UTF-8 and text routines under the names the controls use.

#include <string>

#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv::ui_detail {

inline std::u32string toU32(const std::string& s) {
    return utf8::decode(s);
}
inline std::string toU8(const std::u32string& s) {
    return utf8::encode(s);
}
inline std::string toU8(char32_t c) {
    return utf8::encode(c);
}
inline bool sameText(const std::string& a, const std::string& b) {
    return SameText(a, b);
}

}  // namespace zv::ui_detail

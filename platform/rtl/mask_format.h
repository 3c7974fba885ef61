#pragma once

#include <string>
#include <string_view>

namespace zv {

// Lays `value` out by an edit mask "mask[;save literals[;blank]]", as the edit controls show it.
//
// Mask characters: L l A a C c 0 9 # take one character of the value each; '\' makes the next
// character a literal; '!' aligns the value to the right end of the mask (missing characters on
// the left) instead of the left; '>' '<' and "<>" switch upper, lower and unchanged case; ':' and
// '/' are the time and date separators of FormatSettings; '_' is a literal blank; everything else
// is a literal. With save-literals "0" the value carries only the characters of the mask's slots
// and the literals are inserted; otherwise the value carries the literals too and only missing
// characters are filled. Missing characters are blanks. Positions count characters (UTF-8).
std::string FormatMaskText(std::string_view mask, std::string_view value);

}  // namespace zv

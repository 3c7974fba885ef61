#pragma once
// The one table of plain characters: accented letters and signs of the Latin and Windows-1252
// sets, and the typographic quotes and dashes, each as the ASCII character that stands for it.

namespace zv {

// The ASCII stand-in of `c`: accented letters as their letter, quotes as '"' or '\'', dashes as
// '-', signs as a blank. ASCII itself maps to itself; 0 when the table has no stand-in.
char plainCharacter(char32_t c);

}  // namespace zv

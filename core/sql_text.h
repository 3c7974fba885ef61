#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/string_list.h"

namespace zv {

// The text half of SQL composition: placeholder replacement and criteria blocks, with no query.

// Every occurrence of `oldText` replaced by `newText`, left to right; the inserted text is not
// searched again. An empty `oldText` leaves the text as it is.
std::string SubstituiTexto(std::string_view text, std::string_view oldText,
                           std::string_view newText);

// SubstituiTexto on each line; an occurrence across a line break is not replaced.
void SubstituiNoSQL(TStringList& sql, std::string_view oldText, std::string_view newText);

// Criteria blocks named N are on as "/*N(I)*/ ... /*N(F)*/" and off as "/*N(R) ... N(R)*/", the
// colons inside an off block doubled so that its parameters are not parsed. Returns the text with
// every block of each name in the requested form; a name without both markers is left alone.
std::string AlternaTrechosSQL(std::string_view sql, const std::vector<std::string>& nomes,
                              bool ligar);

}  // namespace zv

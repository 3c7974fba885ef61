#pragma once
// The user's words for failures of the database and of the file system (locked, not a database,
// disk full, file-size limit, permission, I/O...), told by the technical text they carry: one
// table for the library's error window and the host's messages.

#include <optional>
#include <span>
#include <string>

#include "platform/ui/translation.h"

namespace zv {

// The cause in Portuguese with what to do about it, the technical text after it in parentheses;
// nullopt when the text names no such failure. A message that already says what to do with its
// cause is given as it is.
std::optional<std::string> failureMessage(const std::string& technical);

// What the user reads for a database failure of no known cause.
std::string unknownDatabaseFailure(const std::string& technical);

// The Spanish and English of the words above, for the translation dispatchers.
std::span<const TranslatedText> failureTexts();

}  // namespace zv

#pragma once
// The host's own texts in the session's language, through the translation dispatcher, and the
// words it puts around an error so that the user knows what happened and what to do.

#include <exception>
#include <string>

namespace zv::host {

// The language of the host's texts (1 Portuguese, 2 Spanish, 3 English; others: Portuguese).
void setHostLanguage(int language);
// The text `id` in the host's language; `portuguese` when it has no other.
std::string hostText(const std::string& id, const std::string& portuguese);

// A text of the platform shown to the user (a message, an error), in the host's language when it
// is one the host knows; any other text as it is.
std::string hostMessage(const std::string& text);

// What the user reads for a failed job: the cause in plain words with what to do, the
// technical text of a database error kept after it.
std::string userMessage(const std::exception& e);

}  // namespace zv::host

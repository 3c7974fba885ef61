#pragma once
// The host's texts in the session's language. The program writes Portuguese; everything it
// writes to its output and error output passes through one translation step (TranslatedOutput),
// which looks each line up in the host's table (host_texts.cpp) and, while the library is loaded,
// in the library's own table, through the translation dispatchers.

#include <exception>
#include <ios>
#include <iosfwd>
#include <memory>
#include <string>

namespace zv::host {

// The languages of the user interface: 1 Portuguese, 2 Spanish, 3 English.
bool knownLanguage(int language);
// The refusal of a language it does not know, listing those it knows.
std::string unknownLanguage(int language);
// The language of the host's texts; raises UsageError for one it does not know.
void setHostLanguage(int language);
int hostLanguage();

// `portuguese` in the host's language (itself when the table has no translation).
std::string hostText(const std::string& portuguese);
// The same; `id` is no longer used (the Portuguese text is the key).
std::string hostText(const std::string& id, const std::string& portuguese);

// What the user reads for a failed job: for a failure of the database or of the file system, the
// cause in plain words with what to do, the technical text kept after it; any other message as
// it is (it is the user's words already).
std::string userMessage(const std::exception& e);

// While it lives, what is written to `stream` reaches it line by line in the host's language.
// A pending part of a line is passed on when the stream is flushed (a question waiting for an
// answer).
class TranslatedOutput {
  public:
    explicit TranslatedOutput(std::ostream& stream);
    ~TranslatedOutput();
    TranslatedOutput(const TranslatedOutput&) = delete;
    TranslatedOutput& operator=(const TranslatedOutput&) = delete;

  private:
    class Buffer;
    std::ostream& stream_;
    std::unique_ptr<Buffer> buffer_;
    std::ios_base::fmtflags flags_;
};

// One line (without its line end) in the host's language: the margin and the blanks at its end
// are kept, the text between them translated as a whole.
std::string translatedLine(const std::string& line);

}  // namespace zv::host

#pragma once
// A bank's return file, read once: its lines, each read no further than its record length and
// line end, decoded as UTF-8 when the file is written in it and as Windows-1252 otherwise, and
// proved to have the record length and a known record type before any line is used.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace zv::retorno {

// A return file refused whole: malformed (the message names the file, the line and the
// positions) or a remittance offered as a return.
class EReturnFileError : public EConvertError {
  public:
    using EConvertError::EConvertError;
    ~EReturnFileError() override;
};

struct ReturnFile {
    std::string path;
    std::vector<std::string> lines;  // UTF-8, without line ends
    bool utf8 = false;               // the file's bytes were UTF-8 with multi-byte characters
    bool ascii = false;              // every line holds one byte per character

    // "Arquivo <path>, linha <n>" and, when given, the positions first..last.
    std::string where(int64_t lineNumber, int first = 0, int last = 0) const;
};

// Reads the file at `path` whose records are `recordLength` characters. Lines end with CR LF or
// LF; a final empty line and an end-of-file byte (0x1A) after the last record are allowed. A line
// still without its end past the record length and line end is refused at once, so a file without
// line breaks is never read whole. A file that cannot be opened raises EFOpenError, one that
// cannot be read EInOutError, both in Portuguese.
ReturnFile readReturnLines(const std::string& path, int recordLength);

// Every line `recordLength` characters long, its record type (at `typePosition`) "0" on the first
// line and one of `bodyTypes` on the others.
void checkReturnLines(const ReturnFile& file, int recordLength, int typePosition,
                      std::string_view bodyTypes);

// Both steps, the record type at position 8 (CNAB 240).
ReturnFile readReturnFile(const std::string& path, int recordLength, std::string_view recordTypes);

}  // namespace zv::retorno

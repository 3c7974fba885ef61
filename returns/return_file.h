#pragma once
// A bank's return file, read once: Windows-1252 bytes to text lines, each proved to have the
// record length and a known record type before any line is used.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace zv::retorno {

// A malformed return file: the message names the file, the line and the positions.
class EReturnFileError : public EConvertError {
  public:
    using EConvertError::EConvertError;
    ~EReturnFileError() override;
};

struct ReturnFile {
    std::string path;
    std::vector<std::string> lines;  // UTF-8, without line ends

    // "Arquivo <path>, linha <n>" and, when given, the positions first..last.
    std::string where(int64_t lineNumber, int first = 0, int last = 0) const;
};

// Reads the file at `path`. Lines end with CR LF or LF; a final empty line and an end-of-file byte
// (0x1A) after the last record are allowed. Every line must be `recordLength` characters long, its
// record type (position 8) one of `recordTypes`, and the first line a file header (type "0").
// A file that cannot be opened raises EFOpenError.
ReturnFile readReturnFile(const std::string& path, int recordLength, std::string_view recordTypes);

// The two steps of readReturnFile, for a reader that looks at the first line before the lengths:
// the lines as text (at least one), then the proof of length and record types, the type at
// `typePosition`; `bodyTypes` are the types allowed after the header.
ReturnFile readReturnLines(const std::string& path);
void checkReturnLines(const ReturnFile& file, int recordLength, int typePosition,
                      std::string_view bodyTypes);

}  // namespace zv::retorno

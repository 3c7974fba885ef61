#pragma once
// The remittance text file: UTF-8 lines in memory, the configured code page on disk, CR LF ends.

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace zv::remessa {

enum class CodePage { Windows1252, Latin1, Utf8 };

// "1252" / "WINDOWS-1252" (also empty), "ISO-8859-1" / "LATIN1", "UTF-8"; nullopt otherwise.
std::optional<CodePage> codePageByName(std::string_view name);

// The line in the code page; nullopt when a character has no byte there (badChar: its 1-based
// character position).
std::optional<std::string> encodeLine(std::string_view utf8, CodePage cp, int64_t* badChar = nullptr);
std::string decodeLine(std::string_view bytes, CodePage cp);

class FileWriteError : public EInOutError {
public:
    using EInOutError::EInOutError;
    ~FileWriteError() override;
};

}  // namespace zv::remessa
namespace zv::layouts {
class RecordShape;
}
namespace zv::remessa {
using layouts::RecordShape;

// Receives the lines of a remittance file in order.
class LineSink {
public:
    virtual ~LineSink();
    // Announces the layout of the record whose line comes next.
    virtual void recordShape(const RecordShape&) {}
    virtual void writeLine(std::string_view utf8) = 0;
};

// Writes lines to a file; every failure (create, write, close) raises FileWriteError naming the
// path. The file is closed on destruction as well.
class RemittanceFile : public LineSink {
public:
    RemittanceFile(std::string path, CodePage cp);
    ~RemittanceFile() override;
    RemittanceFile(const RemittanceFile&) = delete;
    RemittanceFile& operator=(const RemittanceFile&) = delete;

    void writeLine(std::string_view utf8) override;
    void close();
    const std::string& path() const { return path_; }

private:
    [[noreturn]] void fail(const std::string& what);
    std::string path_;
    CodePage cp_;
    std::FILE* file_ = nullptr;
    int64_t lines_ = 0;
};

// The file's lines as text (decoded from the code page), without their line ends.
// Throws FileWriteError (a read error) when the file cannot be read.
std::vector<std::string> readRemittanceLines(const std::string& path, CodePage cp);

}  // namespace zv::remessa

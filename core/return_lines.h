#pragma once
// The one bounded reading of a bank's return file, payment or collection: only a regular file is
// opened, every line is proved by the reader's rules as it is read and the file is refused at its
// first bad line, so a malformed file costs no more than its lines up to that one. Lines are
// decoded as UTF-8 when the file is written in it and as Windows-1252 otherwise.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/mapped_block.h"
#include "platform/rtl/exceptions.h"

namespace zv {

// A return file refused whole: malformed (the message names the file, the line and the
// positions) or a remittance offered as a return.
class EReturnFileError : public EConvertError {
  public:
    using EConvertError::EConvertError;
    ~EReturnFileError() override;
};

struct ReturnFile {
    std::string path;
    bool utf8 = false;  // the file's bytes are UTF-8 with multi-byte characters
    bool ascii = true;  // every line holds one byte per character

    // The records in order (0-based), UTF-8 without their line ends, and how many there are.
    std::string_view line(size_t index) const {
        const size_t start = index % kBlockLines ? ends_[index - 1] : 0;
        return {blocks_[index / kBlockLines].data() + start, ends_[index] - start};
    }
    size_t lineCount() const { return ends_.size(); }
    // Lets the records before `index` go, by whole blocks, so a walk that is done with them gives
    // their memory to what it builds; those lines are not read again.
    void releaseBefore(size_t index);
    // Lets the records go; the path and the marks stay for messages.
    void release();

    // "Arquivo <path>, linha <n>" and, when given, the positions first..last.
    std::string where(int64_t lineNumber, int first = 0, int last = 0) const;

  private:
    friend class ReturnFileReader;
    // The records back to back in blocks of kBlockLines, and where each ends in its block: no
    // allocation per line, and a block can go once its lines are read.
    static constexpr size_t kBlockLines = 4096;
    std::vector<MappedBlock> blocks_;
    std::vector<uint32_t> ends_;
    size_t used_ = 0;  // bytes of the last block
};

// The reader's rules for each line, told while the file is read. `line` is called for every
// record in order (UTF-8 text, its length in characters, its 1-based number) and `end` after the
// last one; either refuses the file by throwing. `start` comes before each reading of the file.
class ReturnLineCheck {
  public:
    virtual ~ReturnLineCheck();
    virtual void start() {}
    virtual void line(const ReturnFile& file, const std::string& text, size_t characters,
                      int64_t lineNumber) = 0;
    virtual void end(const ReturnFile& file, int64_t lineCount) = 0;
    // The most records the format can count (its trailer's count field): a file is refused at the
    // first record past it, so no file is held beyond what a valid one could be.
    virtual int64_t mostRecords() const { return kMostRecordsSixDigits; }

    static constexpr int64_t kMostRecordsSixDigits = 999'999;
};

// The largest number a count field of `width` digits holds.
int64_t largestCount(int width);

// Every line `recordLength` characters long; the record type at `typePosition` "0" on the first
// line and one of `bodyTypes` on the others.
void checkRecord(const ReturnFile& file, const std::string& text, size_t characters,
                 int64_t lineNumber, int recordLength, int typePosition,
                 std::string_view bodyTypes);

// The record type of a proved line (one character at 1-based `position`).
char recordType(const ReturnFile& file, const std::string& text, int position);

// Reads the file at `path`, whose records have at most `maxRecordLength` characters, through
// `check`. Lines end with CR LF or LF; one blank line and an end-of-file byte (0x1A) after the last
// record, and a UTF-8 byte-order mark before the first, are allowed. A line still without its end
// past the longest record and line end is refused at once, so a file without line breaks is never
// read whole, and so is a control character (below 0x20, or DEL) inside a record, and the first
// record past the check's mostRecords(). The file is read once, each line proved and then kept
// compactly, so a refused file takes no more memory than its records up to the bad line, and
// nothing of it is handed on. A path that is no regular file (a folder, a pipe, a device, a socket)
// is refused before anything is read, without waiting on it; a file that cannot be opened raises
// EFOpenError, one that cannot be read EInOutError, both in Portuguese.
ReturnFile readReturnLines(const std::string& path, int maxRecordLength, ReturnLineCheck& check);

}  // namespace zv

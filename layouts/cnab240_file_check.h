#pragma once
// The order and counts of a CNAB 240 return file, proved line by line as it is read (payment and
// collection returns alike): the file header first, every record of the header's bank and of its
// lot, each detail numbered in its place within the lot, each lot closed by its trailer, the file
// trailer last, and the counts the trailers carry equal to the records read. A file cut short is
// never taken for a complete one.

#include <cstdint>
#include <functional>
#include <string>

#include "core/return_lines.h"
#include "layouts/layout.h"

namespace zv::layouts::cnab240 {

// A trailer's count read as a number, or the line is malformed.
int64_t trailerCount(const ReturnFile& file, const ParsedRecord& r, const char* field);

// A trailer's field that does not say what was read: the line, the field's positions and both.
[[noreturn]] void refuseTrailerField(const ReturnFile& file, const ParsedRecord& r,
                                     const char* field, const std::string& written,
                                     const std::string& found);

class FileCheck : public ReturnLineCheck {
  public:
    // `header` proves the file header's own marks (its bank, return and not remittance).
    using HeaderCheck = std::function<void(const ReturnFile&, const std::string& header)>;
    explicit FileCheck(HeaderCheck header = {}) : header_(std::move(header)) {}

    void start() override;
    void line(const ReturnFile& file, const std::string& text, size_t characters,
              int64_t n) override;
    void end(const ReturnFile& file, int64_t count) override;
    // What the file trailer's record count holds.
    int64_t mostRecords() const override;

  private:
    std::string unclosed() const;
    void numbered(const ReturnFile& file, const std::string& text, int64_t n);

    HeaderCheck header_;
    std::string bank_, lot_;
    int64_t lotStart_ = 0;  // line of the open lot's header; 0: no lot open
    int64_t lots_ = 0;
    int64_t details_ = 0;   // the open lot's last detail number
    std::string segments_;  // the segments that carried it
    bool closed_ = false;
};

}  // namespace zv::layouts::cnab240

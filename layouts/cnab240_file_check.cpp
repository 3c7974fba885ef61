/*
 * Walks a return file record by record and throws EReturnFileError at the first one that breaks
 * its order or counts. start() clears the state, line() takes the records in order from number 1,
 * and end() refuses a file whose trailer never came. In between, the object remembers the header's
 * bank, the open lot with its last detail number, and the lots closed so far. line() branches on
 * the record type: a lot header opens a lot, its trailer counts and closes it, details go on to
 * numbered(), and the file trailer is held to the totals.
 */
#include "layouts/cnab240_file_check.h"

#include "layouts/cnab240_shapes.h"
#include "platform/rtl/utf8.h"

namespace zv::layouts::cnab240 {

namespace {

// Characters from 0-based `at` of a line proved 240 characters long.
std::string_view partOf(const std::string& line, size_t at, size_t width) {
    if (line.size() == static_cast<size_t>(kRecordLength))
        return std::string_view(line).substr(at, width);
    return utf8::substr(line, at, width);
}

// The lot number at 4-7 that the record's place asks for; `whose` names that place, made only
// for the message.
template <class Whose>
void mark(const ReturnFile& file, int64_t n, std::string_view found, std::string_view expected,
          Whose&& whose) {
    if (found != expected)
        throw EReturnFileError(file.where(n, 4, 7) + ": lote '" + std::string(found) + "' onde " +
                               whose() + " pede '" + std::string(expected) + "'.");
}

auto named(const char* whose) {
    return [whose] { return std::string(whose); };
}

// A trailer's count of `what` (its field `field`) must be what was read.
void expectCount(const ReturnFile& file, const ParsedRecord& t, const char* field,
                 const char* trailer, const char* what, const char* holder, int64_t found) {
    const int64_t written = trailerCount(file, t, field);
    if (written != found)
        refuseTrailerField(file, t, field,
                           std::string("o trailer de ") + trailer + " conta " +
                               std::to_string(written) + " " + what,
                           std::string(holder) + " tem " + std::to_string(found));
}

}  // namespace

// An unreadable count is refused with its place in the line, not taken as zero: for the lot
// trailer's quantidade_registros, 6 wide from 18, the message names 18 to 23.
int64_t trailerCount(const ReturnFile& file, const ParsedRecord& r, const char* field) {
    const auto& def = r.shape().field(field);
    const auto v = strictWholeNumber(r.text(field));
    if (!v)
        throw EReturnFileError(file.where(r.lineNumber(), def.first, def.last()) + " (" + field +
                               "): '" + r.text(field) + "' não é um número.");
    return *v;
}

void refuseTrailerField(const ReturnFile& file, const ParsedRecord& r, const char* field,
                        const std::string& written, const std::string& found) {
    const auto& def = r.shape().field(field);
    throw EReturnFileError(file.where(r.lineNumber(), def.first, def.last()) + " (" + field +
                           "): " + written + "; " + found + ".");
}

// All but header_ belongs to one file. Were closed_ left true, record 2 of the next file would be
// refused as coming after a file trailer.
void FileCheck::start() {
    bank_.clear();
    lot_.clear();
    lotStart_ = 0;
    lots_ = 0;
    details_ = 0;
    segments_.clear();
    closed_ = false;
}

std::string FileCheck::unclosed() const {
    return " antes do trailer do lote da linha " + std::to_string(lotStart_);
}

void FileCheck::line(const ReturnFile& file, const std::string& text, size_t characters,
                     int64_t n) {
    // Comes before the cuts below, since partOf takes its line as proved to be 240 characters
    // long.
    checkRecord(file, text, characters, n, kRecordLength, 8, "123459");
    const std::string_view bank = partOf(text, 0, 3);
    const std::string_view lot = partOf(text, 3, 4);
    if (n == 1) {
        if (header_) header_(file, text);
        mark(file, n, lot, "0000", named("o header de arquivo"));
        // Kept as a copy, because `bank` only views `text`; set once the header has passed its
        // checks.
        bank_ = bank;
        return;
    }
    if (closed_) throw EReturnFileError(file.where(n) + ": registro depois do trailer de arquivo.");
    if (bank != bank_)
        throw EReturnFileError(file.where(n, 1, 3) + ": o registro traz o banco '" +
                               std::string(bank) + "', o header de arquivo '" + bank_ + "'.");
    const auto lotOf = [this] { return "o lote da linha " + std::to_string(lotStart_); };
    switch (recordType(text)[0]) {
        case '1':
            if (lotStart_)
                throw EReturnFileError(file.where(n, 8, 8) + ": header de lote" + unclosed() + ".");
            // A lot header can't be record 1, which returned above, so 0 is free to mean that no
            // lot is open.
            lotStart_ = n;
            lot_ = lot;
            details_ = 0;
            segments_.clear();
            return;
        case '5': {
            if (!lotStart_)
                throw EReturnFileError(file.where(n, 8, 8) +
                                       ": trailer de lote sem header de lote.");
            mark(file, n, lot, lot_, lotOf);
            const ParsedRecord t = lotTrailer().parse(text, n);
            // The lot's header and trailer count too: a header at record 2 and its trailer at 5
            // ask for 5 - 2 + 1 = 4.
            expectCount(file, t, "quantidade_registros", "lote", "registros", "o lote",
                        n - lotStart_ + 1);
            lotStart_ = 0;
            ++lots_;
            return;
        }
        case '9': {
            if (lotStart_)
                throw EReturnFileError(file.where(n, 8, 8) + ": trailer de arquivo" + unclosed() +
                                       ".");
            mark(file, n, lot, "9999", named("o trailer de arquivo"));
            const ParsedRecord t = fileTrailer().parse(text, n);
            expectCount(file, t, "quantidade_lotes", "arquivo", "lotes", "o arquivo", lots_);
            // Here n is the trailer's own number, so both file records are counted: with that one
            // lot of 4 the file has 6.
            expectCount(file, t, "quantidade_registros", "arquivo", "registros", "o arquivo", n);
            closed_ = true;
            return;
        }
        default:
            if (!lotStart_)
                throw EReturnFileError(file.where(n, 8, 8) + ": registro tipo " +
                                       std::string(recordType(text)) + " fora de um lote.");
            mark(file, n, lot, lot_, lotOf);
            if (partOf(text, 7, 1)[0] == '3') numbered(file, text, n);
    }
}

// A detail repeated, missing or moved shows in its number within the lot: each payment takes
// the next number, and a further segment of the same payment (a B after its A) may share it.
void FileCheck::numbered(const ReturnFile& file, const std::string& text, int64_t n) {
    // Segment A's shape serves for the other details too, as the number sits at 9-13 in the shared
    // detailStart().
    const auto& f = segmentA().field("sequencial");
    const std::string_view written =
        partOf(text, static_cast<size_t>(f.first - 1), static_cast<size_t>(f.width));
    const std::string_view segment = partOf(text, 13, 1);
    const auto number = strictWholeNumber(written);
    // After an A numbered 1, a B numbered 1 joins it and segments_ becomes "AB"; a second A
    // numbered 1 fails this test and is refused below, where 2 is asked for.
    if (number && *number == details_ && !segment.empty() &&
        segments_.find(segment[0]) == std::string::npos) {
        segments_ += segment[0];
        return;
    }
    // An optional without a value is unequal to any number, so text that is not a number is
    // refused here too.
    if (number != details_ + 1)
        throw EReturnFileError(file.where(n, f.first, f.last()) +
                               " (sequencial): o registro traz "
                               "o número '" +
                               std::string(written) + "'; o lote da linha " +
                               std::to_string(lotStart_) + " pede o número " +
                               std::to_string(details_ + 1) + ".");
    ++details_;
    segments_.assign(segment);
}

int64_t FileCheck::mostRecords() const {
    return largestCount(fileTrailer().field("quantidade_registros").width);
}

// closed_ is set only after both trailer counts have matched, so it alone settles the file;
// lotStart_ just picks the message.
void FileCheck::end(const ReturnFile& file, int64_t count) {
    if (closed_) return;
    throw EReturnFileError(file.where(count) +
                           (lotStart_ ? ": o arquivo termina sem o trailer do lote da linha " +
                                            std::to_string(lotStart_) + " nem o de arquivo."
                                      : ": o arquivo termina sem o trailer de arquivo (tipo 9)."));
}

}  // namespace zv::layouts::cnab240

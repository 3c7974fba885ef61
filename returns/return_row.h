#pragma once
// One row of the host's work set as a reader builds it, held until the whole file has been read,
// and the field conversions every reader shares (errors name file, line and positions).

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mapped_block.h"
#include "layouts/cnab240_shapes.h"
#include "platform/rtl/datetime.h"
#include "returns/return_file.h"

namespace zv {
class TQuery;
}

namespace zv::retorno {

using layouts::ParsedRecord;
using layouts::RecordShape;
using layouts::strictWholeNumber;
using layouts::cnab240::FieldPart;

inline constexpr int kTextWidth = 26;
inline constexpr int kTotalWidth = 51;

struct ReturnRow {
    int64_t id = 0;
    std::string situacao, cgc, fornecedor, agencia, digitoAgencia, digitoConta, campoTotal,
        numeroPagamento, numeroTitulo, tipo;
    std::optional<int64_t> banco, conta, valorDocumento, valorPagamento, tipoDocumento,
        formaPagamento, codigoBanco, idModalidade, processar;
    std::optional<TDateTime> vencimento, pagamento;
    std::optional<int> agendamento;
    std::string ir[5];

    // Empties the row for the next record; its texts keep their room.
    void clear();
};

// The characters of `s` up to `width` (a column's width).
std::string_view cutView(std::string_view s, int width);
std::string cut(std::string_view s, int width);
// A numeric column as text: its digits, or empty.
std::string shown(std::optional<int64_t> n);

// BANCO/AGENCIA-DIGITO_AGENCIA/CONTA_CORRENTE-DIGITO_CONTA_CORRENTE, or BANCO/FORNECEDOR.
std::string campoTotal(const ReturnRow& r, bool account);

// The rows of a whole file, held packed in blocks: a row's numbers side by side and its texts back
// to back in its block's buffer, so a row costs about the bytes it holds and no allocation of its
// own, and a block goes once its rows are taken.
class ReturnRows {
  public:
    ReturnRows();
    ~ReturnRows();
    ReturnRows(const ReturnRows&) = delete;
    ReturnRows& operator=(const ReturnRows&) = delete;

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    void push_back(const ReturnRow& row);
    // The first row, unpacked into `row`, then let go.
    void popFront(ReturnRow& row);
    // The memory the rows hold: the pages their blocks have written.
    size_t bytes() const;

  private:
    static constexpr size_t kNumbers = 9;  // the optional numbers of a row
    static constexpr size_t kTexts = 15;
    // A row packed: what it has is flagged in `present` (numbers, then the two dates, then
    // agendamento), and its texts lie from `text` in its block's buffer, `lengths` bytes each.
    struct Packed {
        int64_t id;
        int64_t numbers[kNumbers];
        int64_t dates[2];  // milliseconds
        uint32_t text;
        uint16_t lengths[kTexts];
        uint16_t present;
        int32_t agendamento;
    };
    // A block's rows, then its texts, in memory of its own that goes back to the system with it.
    struct Block {
        MappedBlock memory;
        size_t count = 0;     // rows packed
        size_t textRoom = 0;  // bytes for texts after the rows
        size_t textUsed = 0;
        Packed* rows() const { return reinterpret_cast<Packed*>(memory.data()); }
        char* texts() const { return memory.data() + kBlock * sizeof(Packed); }
    };
    static constexpr size_t kBlock = 1024;
    static constexpr size_t kTextRoom = kBlock * 128;  // a block's texts, when no row needs more
    std::deque<Block> blocks_;
    size_t first_ = 0;  // the first row's place in the first block
    size_t size_ = 0;
};

// Appends and posts the rows to the work set, in order, and lets each go once it is posted: the
// work set's rows take the memory the held rows give back.
void postAll(TQuery& q, ReturnRows& rows);

// How a date field is written.
enum class DateForm {
    DayMonthYear8,     // ddmmyyyy
    YearMonthDay8,     // yyyymmdd
    DayMonthYear6,     // ddmmyy, the platform's two-digit-year window
    YearMonthDay6,     // yymmdd, the same window
    DayMonthYear6In20  // ddmmyy in the years 2000-2099
};

// A part of a record resolved to its place in the line once per shape: 1-based first position,
// width, and the field's name for messages. An empty place reads as an empty text.
struct Place {
    int first = 0;
    int width = 0;
    const char* field = nullptr;

    Place() = default;
    Place(int first_, int width_, const char* field_)
        : first(first_), width(width_), field(field_) {}
    bool empty() const { return field == nullptr; }
};

// Where `part` lies in a record of `shape`; a LayoutError when it names no field of it or lies
// outside its field.
Place placeOf(const RecordShape& shape, const FieldPart& part);

// Reading the fields of one record line, proved to have the shape's length. Texts are views of
// the line: nothing is copied until a value is kept.
class Reader {
  public:
    Reader(const ReturnFile& file, std::string_view line, int64_t lineNumber,
           const RecordShape& shape)
        : file_(file),
          line_(line),
          lineNumber_(lineNumber),
          shape_(shape),
          ascii_(line.size() == static_cast<size_t>(shape.length())) {}

    std::string_view raw(const Place& p) const;
    // Blanks removed from both ends.
    std::string_view text(const Place& p) const;
    [[noreturn]] void fail(const Place& p, const std::string& what) const;

    // A numeric column: empty text leaves it empty; other text must be a whole number.
    std::optional<int64_t> number(const Place& p) const;
    // Whole cents of an amount in cents form, or of reais and cents in two parts; nothing when
    // the amount is blank.
    std::optional<int64_t> cents(const Place& value, const Place& centavos = {}) const;
    // nullopt for zeros, blanks or a text that is no date.
    std::optional<TDateTime> date(const Place& p, DateForm form = DateForm::DayMonthYear8) const;
    // The same for a date text taken from the field already.
    static std::optional<TDateTime> dateOf(std::string_view t, DateForm form);
    bool absentDate(const Place& p) const;
    // The paid-on date of an "OK" row: a text that is no date is a malformed line.
    TDateTime paidOn(const Place& p, DateForm form = DateForm::DayMonthYear8) const;

    // The same through the shape's field names, found again on every call.
    Place place(const FieldPart& p) const { return placeOf(shape_, p); }
    std::string raw(const FieldPart& p) const { return std::string(raw(place(p))); }
    std::string text(const FieldPart& p) const { return std::string(text(place(p))); }
    std::optional<int64_t> number(const FieldPart& p) const { return number(place(p)); }
    std::optional<int64_t> cents(const FieldPart& value, const FieldPart& centavos = {}) const {
        return cents(place(value), place(centavos));
    }
    std::optional<TDateTime> date(const FieldPart& p,
                                  DateForm form = DateForm::DayMonthYear8) const {
        return date(place(p), form);
    }
    bool absentDate(const FieldPart& p) const { return absentDate(place(p)); }
    TDateTime paidOn(const FieldPart& p, DateForm form = DateForm::DayMonthYear8) const {
        return paidOn(place(p), form);
    }

  private:
    const ReturnFile& file_;
    std::string_view line_;
    int64_t lineNumber_;
    const RecordShape& shape_;
    bool ascii_;  // one byte per character
};

}  // namespace zv::retorno

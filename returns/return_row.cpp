/*
 * Turns fields of a record line into typed values, holds finished rows packed in memory, and
 * writes them to the work set. A Reader cuts a Place out of its line and converts it, or throws
 * with the file, line and positions. Rows built from such values enter ReturnRows through
 * push_back and leave in the same order through popFront, which postAll calls until none is left.
 * Packing and unpacking share the member order given by numbersOf and textsOf, and a bit mask
 * tells an absent value from a zero.
 */
#include "returns/return_row.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "core/rotinas.h"
#include "include/zorvafin/processar_retorno.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv::retorno {

// The result is a view into `s`, whose text must outlive it. Width counts characters, so a cut
// never splits an accented letter: "ação" at width 3 gives "açã", five bytes.
std::string_view cutView(std::string_view s, int width) {
    // A text no longer in bytes than the width is no longer in characters.
    if (s.size() <= static_cast<size_t>(width)) return s;
    return utf8::substr(s, 0, static_cast<size_t>(width));
}

std::string cut(std::string_view s, int width) {
    return std::string(cutView(s, width));
}

// A zero is shown as "0"; only an absent number gives an empty text.
std::string shown(std::optional<int64_t> n) {
    return n ? std::to_string(*n) : std::string();
}

// Bank 1, agency "1234" digit "5" and account 6789 digit "0" give "1/1234-5/6789-0". Separators
// stay when values are absent, so an empty row gives "/-/-".
std::string campoTotal(const ReturnRow& r, bool account) {
    std::string t = shown(r.banco);
    t.reserve(kTotalWidth + 8);
    t += '/';
    if (!account) {
        t += r.fornecedor;
    } else {
        t += r.agencia;
        t += '-';
        t += r.digitoAgencia;
        t += '/';
        t += shown(r.conta);
        t += '-';
        t += r.digitoConta;
    }
    return cut(t, kTotalWidth);
}

// A new member of ReturnRow must be emptied here too: runReturn reuses one row and sets some
// members, such as agencia and pagamento, only in certain cases, so an old value would pass to the
// next record.
void ReturnRow::clear() {
    id = 0;
    for (std::string* t : {&situacao, &cgc, &fornecedor, &agencia, &digitoAgencia, &digitoConta,
                           &campoTotal, &numeroPagamento, &numeroTitulo, &tipo})
        t->clear();
    for (std::string& c : ir) c.clear();
    for (std::optional<int64_t>* n :
         {&banco, &conta, &valorDocumento, &valorPagamento, &tipoDocumento, &formaPagamento,
          &codigoBanco, &idModalidade, &processar})
        n->reset();
    vencimento.reset();
    pagamento.reset();
    agendamento.reset();
}

namespace {

// The members of a row in one order, for packing and unpacking alike.
template <class Row>
auto numbersOf(Row& r) {
    // The place in this array is both the slot in Packed::numbers and the bit in `present`. A
    // const row yields pointers to read from, a plain one pointers to write through.
    return std::array{&r.banco,          &r.conta,         &r.valorDocumento,
                      &r.valorPagamento, &r.tipoDocumento, &r.formaPagamento,
                      &r.codigoBanco,    &r.idModalidade,  &r.processar};
}

template <class Row>
auto textsOf(Row& r) {
    // Texts lie in the block in this order, and only their lengths are kept, so both directions
    // must walk the same list.
    return std::array{&r.situacao,      &r.cgc,         &r.fornecedor, &r.agencia,
                      &r.digitoAgencia, &r.digitoConta, &r.campoTotal, &r.numeroPagamento,
                      &r.numeroTitulo,  &r.tipo,        &r.ir[0],      &r.ir[1],
                      &r.ir[2],         &r.ir[3],       &r.ir[4]};
}

}  // namespace

ReturnRows::ReturnRows() = default;
ReturnRows::~ReturnRows() = default;

// The counts rise only at the end, so a failure to get memory leaves the rows held so far as they
// were.
void ReturnRows::push_back(const ReturnRow& row) {
    const auto texts = textsOf(row);
    static_assert(texts.size() == kTexts);
    size_t length[kTexts];
    size_t textBytes = 0;
    for (size_t i = 0; i < kTexts; ++i) {
        // A column holds 51 characters: far below what a length keeps.
        length[i] = std::min<size_t>(texts[i]->size(), UINT16_MAX);
        // Sums the capped lengths, the same ones that are copied below, so the room asked for
        // matches the bytes written.
        textBytes += length[i];
    }
    // A row's texts are never split between blocks: when they do not fit, a new block starts and
    // the rest of the old one stays unused.
    if (blocks_.empty() || blocks_.back().count == kBlock ||
        blocks_.back().textRoom - blocks_.back().textUsed < textBytes) {
        // The usual room is 1024 * 128 = 131072 bytes; a row with more text than that gets a block
        // with exactly the room it needs.
        const size_t room = std::max(kTextRoom, textBytes);
        Block& b = blocks_.emplace_back();
        try {
            b.memory = MappedBlock(kBlock * sizeof(Packed) + room);
        } catch (...) {
            // A block without memory must not stay at the back, where a later row could be packed
            // into it.
            blocks_.pop_back();
            throw;
        }
        b.textRoom = room;
    }
    Block& b = blocks_.back();
    // Starts a Packed in the block's raw memory. It holds plain numbers only, so the block can
    // give its memory back without destroying rows one by one.
    Packed& p = *::new (b.rows() + b.count) Packed();
    p.id = row.id;
    // An offset from the start of the block's texts, not a pointer. Even 15 texts of 65535 bytes,
    // 983025 in all, stay far within 32 bits.
    p.text = static_cast<uint32_t>(b.textUsed);
    p.present = 0;
    const auto numbers = numbersOf(row);
    static_assert(numbers.size() == kNumbers);
    for (size_t i = 0; i < kNumbers; ++i) {
        p.numbers[i] = numbers[i]->value_or(0);
        // Tests whether the optional holds a value, not whether the value is nonzero: a zero conta
        // sets bit 1 and comes back as 0, an absent one comes back empty.
        if (*numbers[i]) p.present |= static_cast<uint16_t>(1u << i);
    }
    for (size_t i = 0; i < kTexts; ++i) {
        p.lengths[i] = static_cast<uint16_t>(length[i]);
        std::memcpy(b.texts() + b.textUsed, texts[i]->data(), length[i]);
        b.textUsed += length[i];
    }
    const std::optional<TDateTime>* dates[] = {&row.vencimento, &row.pagamento};
    for (size_t i = 0; i < 2; ++i) {
        p.dates[i] = *dates[i] ? (*dates[i])->milliseconds() : 0;
        // The dates take bits 9 and 10, after the nine numbers, and agendamento takes bit 11;
        // `present` has 16 bits in all.
        if (*dates[i]) p.present |= static_cast<uint16_t>(1u << (kNumbers + i));
    }
    p.agendamento = row.agendamento.value_or(0);
    if (row.agendamento) p.present |= static_cast<uint16_t>(1u << (kNumbers + 2));
    ++b.count;
    ++size_;
}

// The caller must see that rows remain, as an empty set has no front block. Each member of `row`
// is overwritten or reset, so it need not be cleared first.
void ReturnRows::popFront(ReturnRow& row) {
    const Block& b = blocks_.front();
    const Packed& p = b.rows()[first_];
    row.id = p.id;
    const auto numbers = numbersOf(row);
    for (size_t i = 0; i < kNumbers; ++i) {
        if (p.present & (1u << i))
            *numbers[i] = p.numbers[i];
        else
            numbers[i]->reset();
    }
    const auto texts = textsOf(row);
    // The offset moves on by the current text's length before the index does; the other order
    // would add the length of the wrong text.
    for (size_t i = 0, at = p.text; i < kTexts; at += p.lengths[i], ++i)
        texts[i]->assign(b.texts() + at, p.lengths[i]);
    std::optional<TDateTime>* dates[] = {&row.vencimento, &row.pagamento};
    for (size_t i = 0; i < 2; ++i) {
        if (p.present & (1u << (kNumbers + i)))
            *dates[i] = TDateTime::fromMilliseconds(p.dates[i]);
        else
            dates[i]->reset();
    }
    if (p.present & (1u << (kNumbers + 2)))
        row.agendamento = p.agendamento;
    else
        row.agendamento.reset();
    --size_;
    // This must come last: letting the block go ends the memory that `b` and `p` refer to. It also
    // happens to a block not yet full, and the next push_back then opens another.
    if (++first_ == b.count) {
        blocks_.pop_front();
        first_ = 0;
    }
}

size_t ReturnRows::bytes() const {
    size_t n = sizeof(*this);
    // Rows already taken from the first block still count, since its memory goes only as a whole;
    // room not yet written does not.
    for (const Block& b : blocks_) n += sizeof(Block) + b.count * sizeof(Packed) + b.textUsed;
    return n;
}

// The calls in the loop must follow the order of kReturnColumns, because values find their columns
// by position alone.
void postAll(TQuery& q, ReturnRows& rows) {
    // The work set's fields, found once for every row.
    constexpr size_t kColumns = std::size(kReturnColumns);
    // With no rows the fields are not even looked up.
    if (rows.empty()) return;
    TField* f[kColumns];
    for (size_t i = 0; i < kColumns; ++i) f[i] = &q.FieldByName(kReturnColumns[i]);
    // An appended row's columns start empty: only the values the row has are written.
    size_t i = 0;
    auto text = [&](const std::string& s) {
        // The index moves on even when nothing is written; otherwise each later value would land
        // one column too early.
        if (!s.empty()) f[i]->SetValue(Variant(s));
        ++i;
    };
    auto number = [&](const std::optional<int64_t>& v) {
        if (v) f[i]->SetValue(Variant(static_cast<long long>(*v)));
        ++i;
    };
    auto money = [&](const std::optional<int64_t>& cents) {
        // Currency counts ten-thousandths, so cents are multiplied by 100: 123456 cents become
        // 12345600, which is 1.234,56.
        if (cents) f[i]->SetValue(Variant(Currency::fromRaw(*cents * 100)));
        ++i;
    };
    auto date = [&](const std::optional<TDateTime>& d) {
        if (d) f[i]->SetValue(Variant(*d));
        ++i;
    };
    ReturnRow r;
    while (!rows.empty()) {
        // The row leaves the held set before it is appended, so a block's memory is free by the
        // time its last row is posted.
        rows.popFront(r);
        q.Append();
        // Back to the first column for the new row.
        i = 0;
        number(r.id);
        text(r.situacao);
        text(r.cgc);
        text(r.fornecedor);
        number(r.banco);
        text(r.agencia);
        text(r.digitoAgencia);
        number(r.conta);
        text(r.digitoConta);
        text(r.campoTotal);
        text(r.numeroPagamento);
        money(r.valorDocumento);
        money(r.valorPagamento);
        number(r.tipoDocumento);
        number(r.formaPagamento);
        date(r.vencimento);
        date(r.pagamento);
        // The five codes fill five columns side by side, the empty ones included.
        for (const std::string& code : r.ir) text(code);
        text(r.numeroTitulo);
        text(r.tipo);
        number(r.codigoBanco);
        number(r.idModalidade);
        number(r.processar);
        // The last column, so the index need not move on.
        if (r.agendamento) f[i]->SetValue(Variant(*r.agendamento));
        q.Post();
    }
}

Place placeOf(const RecordShape& shape, const FieldPart& part) {
    // An unmapped part gives the empty Place, which readers take as a blank field, so a layout may
    // lack it.
    if (part.empty()) return {};
    return {part.first(shape), part.length(shape), part.field};
}

std::string_view Reader::raw(const Place& p) const {
    if (p.empty()) return {};
    const auto from = static_cast<size_t>(p.first - 1);
    const auto width = static_cast<size_t>(p.width);
    if (!ascii_) return utf8::substr(line_, from, width);
    // A place beyond the end of the line reads as empty, where substr would throw; one that runs
    // over the end is clipped.
    return from < line_.size() ? line_.substr(from, width) : std::string_view();
}

std::string_view Reader::text(const Place& p) const {
    // The blanks TiraBrancos removes, without copying the text.
    std::string_view t = raw(p);
    const size_t start = t.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    t.remove_prefix(start);
    // A nonblank character is known to exist here, so the search from the end always finds one.
    return t.substr(0, t.find_last_not_of(' ') + 1);
}

// `p` must not be the empty Place, whose field name is null. The last position is inclusive: first
// 24 and width 3 are told as 24-26.
void Reader::fail(const Place& p, const std::string& what) const {
    throw EReturnFileError(file_.where(lineNumber_, p.first, p.first + p.width - 1) + " (" +
                           p.field + "): " + what);
}

// An unmapped place and a blank field both give nothing; text that is no number stops the reading
// of the file.
std::optional<int64_t> Reader::number(const Place& p) const {
    const std::string_view t = text(p);
    if (t.empty()) return std::nullopt;
    if (auto v = strictWholeNumber(t)) return v;
    fail(p, "'" + std::string(t) + "' não é um número.");
}

std::optional<int64_t> Reader::cents(const Place& value, const Place& centavos) const {
    if (value.empty()) return std::nullopt;
    const std::string_view t = text(value);
    const std::string_view c = text(centavos);
    // A blank amount is an empty column, as any numeric column set from an empty text.
    if (t.empty() && c.empty()) return std::nullopt;
    // Right-aligned digits: a blank after them ("5 ") is a number read one place off.
    const std::string_view r = raw(value);
    // The untrimmed text is needed, since text() has already removed the blank this looks for.
    if (!t.empty() && r.back() == ' ') fail(value, "'" + std::string(r) + "' não é um valor.");
    auto v = strictWholeNumber(t);
    if (!v) fail(value, "'" + std::string(t) + "' não é um valor.");
    // Without a centavos part the field is in cents already and is not scaled.
    if (centavos.empty()) return *v;
    auto cv = strictWholeNumber(c);
    // Both digits are required, as a lone "5" could be 5 or 50 centavos; blank centavos beside
    // filled reais are refused too. Reais "12" with centavos "34" give 1234.
    if (!cv || c.size() != 2) fail(centavos, "'" + std::string(c) + "' não são centavos.");
    return *v * 100 + *cv;
}

std::optional<TDateTime> Reader::dateOf(std::string_view t, DateForm form) {
    const bool eight = form == DateForm::DayMonthYear8 || form == DateForm::YearMonthDay8;
    // The length must match the form exactly, which also keeps the fixed offsets below inside the
    // text.
    if (t.size() != (eight ? 8u : 6u) || !allDigits(t)) return std::nullopt;
    // Digits only, proved above.
    auto n = [&](size_t at, size_t w) {
        int v = 0;
        for (char c : t.substr(at, w)) v = v * 10 + (c - '0');
        return v;
    };
    int year = 0, month = 0, day = 0;
    switch (form) {
        case DateForm::DayMonthYear8:
            day = n(0, 2), month = n(2, 2), year = n(4, 4);
            break;
        case DateForm::YearMonthDay8:
            year = n(0, 4), month = n(4, 2), day = n(6, 2);
            break;
        case DateForm::DayMonthYear6In20:
            // The century is fixed: "050324" is 5 March 2024.
            day = n(0, 2), month = n(2, 2), year = 2000 + n(4, 2);
            break;
        case DateForm::DayMonthYear6:
        case DateForm::YearMonthDay6: {
            // Day "/" month "/" two-digit year, read by the platform's short date rule.
            const std::string s(t);
            // Both forms are brought to the same order: yymmdd "240305" becomes "05/03/24".
            const std::string dmy =
                form == DateForm::DayMonthYear6
                    ? s.substr(0, 2) + "/" + s.substr(2, 2) + "/" + s.substr(4, 2)
                    : s.substr(4, 2) + "/" + s.substr(2, 2) + "/" + s.substr(0, 2);
            TDateTime d;
            if (!TryStrToDate(dmy, d)) return std::nullopt;
            return d;
        }
    }
    TDateTime d;
    // Digits alone do not make a date: 31 February or a month 00 ends here as nullopt.
    if (!TryEncodeDate(year, month, day, d)) return std::nullopt;
    return d;
}

// A malformed date and a blank one look the same to the caller; paidOn is the strict reading.
std::optional<TDateTime> Reader::date(const Place& p, DateForm form) const {
    return dateOf(text(p), form);
}

// Separates a date not filled in from one badly written: "00000000" is absent, while "00000001" is
// not and goes on to be read.
bool Reader::absentDate(const Place& p) const {
    const std::string_view t = text(p);
    return t.empty() || t.find_first_not_of('0') == std::string_view::npos;
}

// Blanks and zeros are refused as well, so runReturn asks absentDate first and calls this only for
// a field that holds something.
TDateTime Reader::paidOn(const Place& p, DateForm form) const {
    if (auto d = date(p, form)) return *d;
    fail(p, "'" + std::string(text(p)) + "' não é uma data.");
}

}  // namespace zv::retorno

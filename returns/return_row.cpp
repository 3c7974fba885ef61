#include "returns/return_row.h"

#include <iterator>

#include "core/rotinas.h"
#include "include/zorvafin/processar_retorno.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv::retorno {

std::string cut(std::string_view s, int width) {
    // A text no longer in bytes than the width is no longer in characters.
    if (s.size() <= static_cast<size_t>(width)) return std::string(s);
    return std::string(utf8::substr(s, 0, static_cast<size_t>(width)));
}

std::string shown(std::optional<int64_t> n) {
    return n ? std::to_string(*n) : std::string();
}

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

ReturnRow& ReturnRows::emplace_back() {
    const size_t end = first_ + size_;
    if (end == blocks_.size() * kBlock) blocks_.push_back(std::make_unique<ReturnRow[]>(kBlock));
    ++size_;
    return blocks_[end / kBlock][end % kBlock];
}

void ReturnRows::pop_front() {
    front() = ReturnRow();
    --size_;
    if (++first_ == kBlock || size_ == 0) {
        blocks_.pop_front();
        first_ = 0;
    }
}

void postAll(TQuery& q, ReturnRows& rows) {
    // The work set's fields, found once for every row.
    constexpr size_t kColumns = std::size(kReturnColumns);
    if (rows.empty()) return;
    TField* f[kColumns];
    for (size_t i = 0; i < kColumns; ++i) f[i] = &q.FieldByName(kReturnColumns[i]);
    // An appended row's columns start empty: only the values the row has are written. Its texts
    // move into the values, as the row is let go once posted.
    size_t i = 0;
    auto text = [&](std::string& s) {
        if (!s.empty()) f[i]->SetValue(Variant(std::move(s)));
        ++i;
    };
    auto number = [&](const std::optional<int64_t>& v) {
        if (v) f[i]->SetValue(Variant(static_cast<long long>(*v)));
        ++i;
    };
    auto money = [&](const std::optional<int64_t>& cents) {
        if (cents) f[i]->SetValue(Variant(Currency::fromRaw(*cents * 100)));
        ++i;
    };
    auto date = [&](const std::optional<TDateTime>& d) {
        if (d) f[i]->SetValue(Variant(*d));
        ++i;
    };
    for (; !rows.empty(); rows.pop_front()) {
        ReturnRow& r = rows.front();
        q.Append();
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
        for (std::string& code : r.ir) text(code);
        text(r.numeroTitulo);
        text(r.tipo);
        number(r.codigoBanco);
        number(r.idModalidade);
        number(r.processar);
        if (r.agendamento) f[i]->SetValue(Variant(*r.agendamento));
        q.Post();
    }
}

Place placeOf(const RecordShape& shape, const FieldPart& part) {
    if (part.empty()) return {};
    return {part.first(shape), part.length(shape), part.field};
}

std::string_view Reader::raw(const Place& p) const {
    if (p.empty()) return {};
    const auto from = static_cast<size_t>(p.first - 1);
    const auto width = static_cast<size_t>(p.width);
    if (!ascii_) return utf8::substr(line_, from, width);
    return from < line_.size() ? line_.substr(from, width) : std::string_view();
}

std::string_view Reader::text(const Place& p) const {
    // The blanks TiraBrancos removes, without copying the text.
    std::string_view t = raw(p);
    const size_t start = t.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    t.remove_prefix(start);
    return t.substr(0, t.find_last_not_of(' ') + 1);
}

void Reader::fail(const Place& p, const std::string& what) const {
    throw EReturnFileError(file_.where(lineNumber_, p.first, p.first + p.width - 1) + " (" +
                           p.field + "): " + what);
}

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
    auto v = strictWholeNumber(t);
    if (!v) fail(value, "'" + std::string(t) + "' não é um valor.");
    if (centavos.empty()) return *v;
    auto cv = strictWholeNumber(c);
    if (!cv || c.size() != 2) fail(centavos, "'" + std::string(c) + "' não são centavos.");
    return *v * 100 + *cv;
}

std::optional<TDateTime> Reader::dateOf(std::string_view t, DateForm form) {
    const bool eight = form == DateForm::DayMonthYear8 || form == DateForm::YearMonthDay8;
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
            day = n(0, 2), month = n(2, 2), year = 2000 + n(4, 2);
            break;
        case DateForm::DayMonthYear6:
        case DateForm::YearMonthDay6: {
            // Day "/" month "/" two-digit year, read by the platform's short date rule.
            const std::string s(t);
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
    if (!TryEncodeDate(year, month, day, d)) return std::nullopt;
    return d;
}

std::optional<TDateTime> Reader::date(const Place& p, DateForm form) const {
    return dateOf(text(p), form);
}

bool Reader::absentDate(const Place& p) const {
    const std::string_view t = text(p);
    return t.empty() || t.find_first_not_of('0') == std::string_view::npos;
}

TDateTime Reader::paidOn(const Place& p, DateForm form) const {
    if (auto d = date(p, form)) return *d;
    fail(p, "'" + std::string(text(p)) + "' não é uma data.");
}

}  // namespace zv::retorno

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
    return std::string(utf8::substr(s, 0, static_cast<size_t>(width)));
}

std::string shown(std::optional<int64_t> n) {
    return n ? std::to_string(*n) : std::string();
}

std::string campoTotal(const ReturnRow& r, bool account) {
    if (!account) return cut(shown(r.banco) + "/" + r.fornecedor, kTotalWidth);
    return cut(shown(r.banco) + "/" + r.agencia + "-" + r.digitoAgencia + "/" + shown(r.conta) +
                   "-" + r.digitoConta,
               kTotalWidth);
}

namespace {

Variant numberOrNull(const std::optional<int64_t>& v) {
    return v ? Variant(static_cast<long long>(*v)) : Null();
}

Variant textOrNull(const std::string& s) {
    return s.empty() ? Null() : Variant(s);
}

}  // namespace

void postAll(TQuery& q, ReturnRows& rows) {
    // The work set's fields, found once for every row.
    constexpr size_t kColumns = std::size(kReturnColumns);
    if (rows.empty()) return;
    TField* f[kColumns];
    for (size_t i = 0; i < kColumns; ++i) f[i] = &q.FieldByName(kReturnColumns[i]);
    auto money = [](const std::optional<int64_t>& cents) {
        return cents ? Variant(Currency::fromRaw(*cents * 100)) : Null();
    };
    for (; !rows.empty(); rows.pop_front()) {
        const ReturnRow& r = rows.front();
        q.Append();
        size_t i = 0;
        f[i++]->SetValue(Variant(static_cast<long long>(r.id)));
        f[i++]->SetValue(textOrNull(r.situacao));
        f[i++]->SetValue(textOrNull(r.cgc));
        f[i++]->SetValue(textOrNull(r.fornecedor));
        f[i++]->SetValue(numberOrNull(r.banco));
        f[i++]->SetValue(textOrNull(r.agencia));
        f[i++]->SetValue(textOrNull(r.digitoAgencia));
        f[i++]->SetValue(numberOrNull(r.conta));
        f[i++]->SetValue(textOrNull(r.digitoConta));
        f[i++]->SetValue(textOrNull(r.campoTotal));
        f[i++]->SetValue(textOrNull(r.numeroPagamento));
        f[i++]->SetValue(money(r.valorDocumento));
        f[i++]->SetValue(money(r.valorPagamento));
        f[i++]->SetValue(numberOrNull(r.tipoDocumento));
        f[i++]->SetValue(numberOrNull(r.formaPagamento));
        f[i++]->SetValue(r.vencimento ? Variant(*r.vencimento) : Null());
        f[i++]->SetValue(r.pagamento ? Variant(*r.pagamento) : Null());
        for (const std::string& code : r.ir) f[i++]->SetValue(textOrNull(code));
        f[i++]->SetValue(textOrNull(r.numeroTitulo));
        f[i++]->SetValue(textOrNull(r.tipo));
        f[i++]->SetValue(numberOrNull(r.codigoBanco));
        f[i++]->SetValue(numberOrNull(r.idModalidade));
        f[i++]->SetValue(numberOrNull(r.processar));
        f[i++]->SetValue(r.agendamento ? Variant(*r.agendamento) : Null());
        q.Post();
    }
}

std::string Reader::raw(const FieldPart& p) const {
    return p.empty() ? std::string() : p.text(record_);
}

std::string Reader::text(const FieldPart& p) const {
    return TiraBrancos(raw(p));
}

void Reader::fail(const FieldPart& p, const std::string& what) const {
    const int first = p.first(record_.shape());
    throw EReturnFileError(
        file_.where(record_.lineNumber(), first, first + p.length(record_.shape()) - 1) + " (" +
        p.field + "): " + what);
}

std::optional<int64_t> Reader::number(const FieldPart& p) const {
    const std::string t = text(p);
    if (t.empty()) return std::nullopt;
    if (auto v = strictWholeNumber(t)) return v;
    fail(p, "'" + t + "' não é um número.");
}

std::optional<int64_t> Reader::cents(const FieldPart& value, const FieldPart& centavos) const {
    if (value.empty()) return std::nullopt;
    const std::string t = text(value);
    const std::string c = centavos.empty() ? std::string() : text(centavos);
    // A blank amount is an empty column, as any numeric column set from an empty text.
    if (t.empty() && c.empty()) return std::nullopt;
    auto v = strictWholeNumber(t);
    if (!v) fail(value, "'" + t + "' não é um valor.");
    if (centavos.empty()) return *v;
    auto cv = strictWholeNumber(c);
    if (!cv || c.size() != 2) fail(centavos, "'" + c + "' não são centavos.");
    return *v * 100 + *cv;
}

std::optional<TDateTime> Reader::dateOf(const std::string& t, DateForm form) {
    const bool eight = form == DateForm::DayMonthYear8 || form == DateForm::YearMonthDay8;
    if (t.size() != (eight ? 8u : 6u) || !allDigits(t)) return std::nullopt;
    auto n = [&](size_t at, size_t w) { return std::stoi(t.substr(at, w)); };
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
            const std::string dmy =
                form == DateForm::DayMonthYear6
                    ? t.substr(0, 2) + "/" + t.substr(2, 2) + "/" + t.substr(4, 2)
                    : t.substr(4, 2) + "/" + t.substr(2, 2) + "/" + t.substr(0, 2);
            TDateTime d;
            if (!TryStrToDate(dmy, d)) return std::nullopt;
            return d;
        }
    }
    TDateTime d;
    if (!TryEncodeDate(year, month, day, d)) return std::nullopt;
    return d;
}

std::optional<TDateTime> Reader::date(const FieldPart& p, DateForm form) const {
    return dateOf(text(p), form);
}

bool Reader::absentDate(const FieldPart& p) const {
    const std::string t = text(p);
    return t.empty() || t.find_first_not_of('0') == std::string::npos;
}

TDateTime Reader::paidOn(const FieldPart& p, DateForm form) const {
    if (auto d = date(p, form)) return *d;
    fail(p, "'" + text(p) + "' não é uma data.");
}

}  // namespace zv::retorno

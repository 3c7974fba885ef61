#pragma once
// Shorthands of the record tables (Z zero-filled, B blank-filled, K constant, S blanks, Zeros,
// cat; F, C and Unused bind rules to a shape's fields by name), the row readers their rules use
// and the rules every CNAB 240 layout shares (dates and times, modality sets, the control and
// detail starts, the item's your-number). A rule made here serves the layout of whichever context
// it can be called with.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layouts/layout.h"
#include "remittance/cell_value.h"
#include "remittance/field_filling.h"

namespace zv::remessa {
using layouts::FieldPlan;
using layouts::FieldRule;
using layouts::Fill;
using layouts::FixedText;
using layouts::LayoutError;
using layouts::RecordLayout;
}  // namespace zv::remessa

namespace zv::remessa::fields {

// --- reading the rows ---------------------------------------------------------------------

inline std::string txt(const RowView* r, const char* column) {
    return r->value(column).asText();
}

// A value that does not convert names its column.
template <class F>
auto convert(const char* column, F&& f) {
    try {
        return f();
    } catch (const ConversionError& e) {
        throw ConversionError("campo " + std::string(column) + ": " + e.what());
    }
}

inline int64_t cents(const RowView* r, const char* column) {
    return convert(column, [&] { return r->value(column).asCents(); });
}

inline std::optional<TDateTime> dateOf(const RowView* r, const char* column) {
    return convert(column, [&] { return r->value(column).asDate(); });
}

// "ddmmyyyy"; empty for a missing date.
std::string dmy(TDateTime d);
std::string dmy(const RowView* r, const char* column);
// "hhmmss" of the seconds since midnight.
std::string hms(int secondsOfDay);

// Two-digit form of a modality code, for comparisons.
inline std::string mod2(const std::string& m) {
    return PreencherZeros(trim(m), 2);
}
inline bool modIn(std::string_view modality, std::initializer_list<const char*> set) {
    for (const char* s : set)
        if (modality == s) return true;
    return false;
}
template <class Ctx>
requires requires(const Ctx& c) {
    c.modality;
}
bool modIn(const Ctx& c, std::initializer_list<const char*> set) {
    return modIn(std::string_view(c.modality), set);
}
// The same, with the modality in its two-digit form ("1" is "01").
inline bool mod2In(const std::string& modality, std::initializer_list<const char*> set) {
    // A code of two characters or more is its own two-digit form.
    const std::string_view t = TrimView(modality);
    if (t.size() >= 2 && lengthChars(t) >= 2) return modIn(t, set);
    return modIn(std::string_view(mod2(modality)), set);
}
template <class Ctx>
requires requires(const Ctx& c) {
    c.modality;
}
bool mod2In(const Ctx& c, std::initializer_list<const char*> set) {
    return mod2In(c.modality, set);
}

// A column holding nothing but blanks.
inline bool blank(const RowView& r, const char* column) {
    return trim(r.value(column).asText()).empty();
}

// The item's reference in the file ("seu número"): its item sequence, after its TIPO when the
// layout carries both.
inline std::string seuNumero(const RowView* item, bool withType = false) {
    return trim((withType ? txt(item, "TIPO") : std::string()) +
                txt(item, "SEQUENCIAL_ITEM_PAGAMENTO"));
}

// A numeric column equal to a whole number; text that is no number compares unequal.
bool numberEquals(const RowView* r, const char* column, int64_t v);

// The column's exact value times n, rounded once to cents (a daily rate over n days).
int64_t centsTimes(const RowView* r, const char* column, int64_t n);
// A percentage (the column) of an amount in cents, rounded once to cents.
int64_t percentOfCents(int64_t amountCents, const RowView* r, const char* column);
// Above zero, judged on the exact value (a rate below half a cent still counts).
bool exactlyPositive(const RowView* r, const char* column);

// The paying company's TIPO_INSCRICAO_EMPRESA as a number.
inline std::string registrationType(const RowView* account) {
    return std::to_string(convert("TIPO_INSCRICAO_EMPRESA", [&] {
        return account->value("TIPO_INSCRICAO_EMPRESA").asInteger();
    }));
}

// "1" for an individual ("F"), "2" otherwise.
inline std::string personDigit(const RowView* r, const char* column) {
    return trim(txt(r, column)) == "F" ? "1" : "2";
}

// Text for a name or address field: accents out, upper case, then its first n characters.
inline std::string name(const RowView* r, const char* column, int n) {
    return firstChars(plainUpper(txt(r, column)), n);
}

inline std::string digits(const RowView* r, const char* column, int n) {
    return firstChars(SomenteNumeros(txt(r, column)), n);
}

// Values that tell where money goes (bank, agency, account and their digits, ISPB, CPF/CNPJ,
// bar code, PIX key, tax identifiers) are never cut: one longer than its field is refused by the
// record, naming the item and the field, before any file exists.
inline std::string whole(const RowView* r, const char* column) {
    return txt(r, column);
}
inline std::string wholeDigits(const RowView* r, const char* column) {
    return SomenteNumeros(txt(r, column));
}

// Character n (1 or 2) of the payee's account digit, for the two one-position fields that carry
// a two-character digit.
inline std::string payeeAccountDigit(const RowView* item, int n) {
    return charsAt(trim(txt(item, "DIGITO_CONTA_CORRENTE")), n);
}

inline std::string first(const RowView* r, const char* column, int n) {
    return firstChars(txt(r, column), n);
}

inline std::string amount(int64_t c, int n) {
    return centsText(c, n);
}

// --- building the tables ------------------------------------------------------------------

template <class F>
std::vector<F> cat(std::vector<F> a, std::vector<F> b) {
    for (auto& x : b) a.push_back(std::move(x));
    return a;
}

template <class M>
FieldPlan<M> Z(int firstPos, int width, std::string n, M m) {
    return {{std::move(n), firstPos, width, Fill::Zeros}, std::move(m)};
}
template <class M>
FieldPlan<M> B(int firstPos, int width, std::string n, M m) {
    return {{std::move(n), firstPos, width, Fill::Blanks}, std::move(m)};
}
inline auto K(int firstPos, std::string text, std::string n = {}) {
    const int width = static_cast<int>(lengthChars(text));
    return FieldPlan<FixedText>{{std::move(n), firstPos, width, Fill::Blanks}, {std::move(text)}};
}
inline auto S(int firstPos, int width) {
    return FieldPlan<FixedText>{{{}, firstPos, width, Fill::Blanks}, {}};
}
inline auto Zeros(int firstPos, int width) {
    return FieldPlan<FixedText>{{{}, firstPos, width, Fill::Zeros}, {}};
}

// Rules bound by name to the fields of a shape of layouts/: F makes the value, C writes a constant,
// Unused leaves the field empty (blanks or zeros, as its picture says).
template <class M>
FieldRule<M> F(std::string field, M m) {
    return {std::move(field), std::move(m)};
}
inline auto C(std::string field, std::string text) {
    return FieldRule<FixedText>{std::move(field), {std::move(text)}};
}
inline auto Unused(std::string field) {
    return FieldRule<FixedText>{std::move(field), {}, true};
}

// Another bank's rules told as their differences: each rule of `changes` takes the place of the
// rule of `base` for its field (or joins them), and the rules of the fields `dropped` go.
template <class Rule>
std::vector<Rule> changedRules(std::vector<Rule> base, std::vector<Rule> changes,
                               std::initializer_list<std::string_view> dropped = {}) {
    std::vector<Rule> out;
    for (auto& r : base) {
        bool keep = true;
        for (const auto d : dropped) keep = keep && r.field != d;
        for (const auto& c : changes) keep = keep && r.field != c.field;
        if (keep) out.push_back(std::move(r));
    }
    for (auto& c : changes) out.push_back(std::move(c));
    return out;
}

// The layout of `tables` named `wanted`.
template <class L>
const L& layoutNamed(const std::vector<const L*>& tables, std::string_view wanted) {
    for (const L* l : tables)
        if (l->name() == wanted) return *l;
    throw LayoutError("no layout " + std::string(wanted));
}

// --- the rules of the CNAB 240 records the banks share ---------------------------------------

template <class Ctx>
using Rules240 = std::vector<typename RecordLayout<Ctx>::Rule>;

// The control fields of every record: the bank, a fixed lot number or the lot's (empty `lot`),
// and the record type.
template <class Ctx>
Rules240<Ctx> controlRules(typename RecordLayout<Ctx>::Rule bank, const std::string& lot,
                           const std::string& type) {
    Rules240<Ctx> r{std::move(bank)};
    if (!lot.empty())
        r.push_back(C("lote", lot));
    else
        r.push_back(F("lote", [](const Ctx& c) { return txt(c.lot, "NUMERO_LOTE"); }));
    r.push_back(C("tipo_registro", type));
    return r;
}
template <class Ctx>
Rules240<Ctx> controlRules(const std::string& bank, const std::string& lot,
                           const std::string& type) {
    return controlRules<Ctx>(C("banco", bank), lot, type);
}

// The start of every detail segment: bank, lot, record type 3, the record's sequence in its lot
// and the segment letter.
template <class Ctx>
Rules240<Ctx> detailRules(typename RecordLayout<Ctx>::Rule bank, const std::string& segment) {
    return cat(controlRules<Ctx>(std::move(bank), "", "3"),
               {
                   F("sequencial", [](const Ctx& c) { return std::to_string(c.sequenceInLot); }),
                   C("segmento", segment),
               });
}
template <class Ctx>
Rules240<Ctx> detailRules(const std::string& bank, const std::string& segment) {
    return detailRules<Ctx>(C("banco", bank), segment);
}

// A title's amounts in a segment J as the FEBRABAN records carry them: the face amount, the
// discounts, the additions, the payment date and the amount to pay.
template <class Ctx>
Rules240<Ctx> titleAmountRules() {
    return {
        F("valor_titulo", [](const Ctx& c) { return centsText(c.amounts.face(), 15); }),
        F("valor_desconto", [](const Ctx& c) { return centsText(c.amounts.discounts, 15); }),
        F("valor_acrescimo", [](const Ctx& c) { return centsText(c.amounts.additions, 15); }),
        F("data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
        F("valor_pagamento", [](const Ctx& c) { return centsText(c.amounts.payment, 15); }),
    };
}

// A bar code carried part by part, each part as the item's columns hold it (the bank's code is
// the record's own field).
template <class Ctx>
Rules240<Ctx> barCodePartRules() {
    return {
        C("moeda", "9"),
        F("digito_codigo_barras",
          [](const Ctx& c) { return whole(c.item, "DIGITO_CODIGO_BARRA"); }),
        F("fator_vencimento", [](const Ctx& c) { return txt(c.item, "FATOR_VENCIMENTO"); }),
        F("valor_codigo_barras",
          [](const Ctx& c) { return centsText(cents(c.item, "VALOR_DOCUMENTO"), 10); }),
        F("campo_livre", [](const Ctx& c) { return plainUpper(txt(c.item, "CAMPO_LIVRE")); }),
    };
}

// The company's address of a CNAB 240 lot header (positions 143-222), from the paying account.
template <class Ctx>
Rules240<Ctx> companyAddressRules() {
    return {
        F("endereco", [](const Ctx& c) { return name(c.account, "ENDERECO", 30); }),
        Unused("numero"),
        Unused("complemento"),
        F("cidade", [](const Ctx& c) { return name(c.account, "CIDADE", 20); }),
        F("cep", [](const Ctx& c) { return txt(c.account, "CEP"); }),
        F("complemento_cep", [](const Ctx& c) { return txt(c.account, "COMPLEMENTO_CEP"); }),
        F("uf", [](const Ctx& c) { return name(c.account, "UF", 2); }),
    };
}

// The start of a lot header: control, a credit ("C"), the lot's purpose and modality as the lot
// row gives them unless the bank makes them, and its version.
template <class Ctx>
Rules240<Ctx> lotHeaderStartRules(const std::string& bank, const std::string& version,
                                  typename RecordLayout<Ctx>::Maker purpose = {},
                                  typename RecordLayout<Ctx>::Maker modality = {}) {
    if (!purpose) purpose = [](const Ctx& c) { return txt(c.lot, "FINALIDADE_DOC"); };
    if (!modality) modality = [](const Ctx& c) { return txt(c.lot, "MODALIDADE_PAGAMENTO"); };
    return cat(controlRules<Ctx>(bank, "", "1"), {
                                                     C("operacao", "C"),
                                                     F("tipo_servico", std::move(purpose)),
                                                     F("forma_lancamento", std::move(modality)),
                                                     C("versao_lote", version),
                                                     Unused("uso_febraban_1"),
                                                 });
}

// A file header's generation: a remittance, made today at this time.
template <class Ctx>
Rules240<Ctx> generationRules() {
    return {
        C("codigo_remessa", "1"),
        F("data_geracao", [](const Ctx& c) { return dmy(c.today); }),
        F("hora_geracao", [](const Ctx& c) { return hms(c.secondsOfDay); }),
    };
}

// The generation, the batch's number and the layout version.
template <class Ctx>
Rules240<Ctx> generationRules(const std::string& version) {
    return cat(
        generationRules<Ctx>(),
        {
            F("numero_sequencial", [](const Ctx& c) { return txt(c.batch, "NUMERO_PAGAMENTO"); }),
            C("versao_leiaute", version),
        });
}

// The start of a segment B: no key kind, and the payee's person type and registration.
template <class Ctx>
Rules240<Ctx> segmentBStartRules(const std::string& bank) {
    return cat(detailRules<Ctx>(bank, "B"),
               {
                   Unused("tipo_chave"),
                   F("tipo_inscricao_favorecido",
                     [](const Ctx& c) { return personDigit(c.item, "TIPO_PESSOA_FAVORECIDO"); }),
                   F("inscricao_favorecido",
                     [](const Ctx& c) { return wholeDigits(c.item, "CNPJ_FAVORECIDO"); }),
               });
}

// One party of a J-52 (`role`): its person type, registration and name from the item's columns
// `type`, `id` and `fullName`.
template <class Ctx>
Rules240<Ctx> j52Party(const std::string& role, const char* type, const char* id,
                       const char* fullName) {
    return {
        F("tipo_inscricao_" + role, [type](const Ctx& c) { return personDigit(c.item, type); }),
        F("inscricao_" + role, [id](const Ctx& c) { return digits(c.item, id, 15); }),
        F("nome_" + role, [fullName](const Ctx& c) { return name(c.item, fullName, 40); }),
    };
}

// The rules of the start of a J-52 and its payer and payee: the bank's own rules of the movement
// between the start and the "52".
template <class Ctx>
Rules240<Ctx> j52StartRules(typename RecordLayout<Ctx>::Rule bank, Rules240<Ctx> movement) {
    return cat(cat(cat(detailRules<Ctx>(std::move(bank), "J"), std::move(movement)),
                   {C("registro_opcional", "52")}),
               cat(j52Party<Ctx>("pagador", "TIPO_PESSOA_PAGADOR", "CNPJ_CPF_PAGADOR",
                                 "RAZAO_SOCIAL_PAGADOR"),
                   j52Party<Ctx>("favorecido", "TIPO_PESSOA_FAVORECIDO", "CNPJ_FAVORECIDO",
                                 "RAZAO_SOCIAL_FAVORECIDO")));
}
template <class Ctx>
Rules240<Ctx> j52StartRules(const std::string& bank, Rules240<Ctx> movement) {
    return j52StartRules<Ctx>(C("banco", bank), std::move(movement));
}

// The rules of the drawer of a J-52 and the filler that ends it.
template <class Ctx>
Rules240<Ctx> j52DrawerRules() {
    return cat(
        j52Party<Ctx>("sacador", "TIPO_PESSOA_SACADOR", "CNPJ_CPF_SACADOR", "RAZAO_SOCIAL_SACADOR"),
        {Unused("uso_febraban")});
}

// The rules of a PIX J-52 after its payee: the QR code and the key.
template <class Ctx>
Rules240<Ctx> j52PixRules() {
    return {
        F("pix_qrcode", [](const Ctx& c) { return txt(c.item, "PIX_QRCODE"); }),
        F("chave_pix", [](const Ctx& c) { return txt(c.item, "CHAVE_PIX"); }),
    };
}

// The rules of a J-52 of a title in the paying account's bank.
template <class Ctx>
Rules240<Ctx> j52TitleRules() {
    return cat(
        j52StartRules<Ctx>(F("banco", [](const Ctx& c) { return txt(c.account, "CODIGO_BANCO"); }),
                           {Unused("tipo_movimento"), C("codigo_instrucao", "00")}),
        j52DrawerRules<Ctx>());
}

// The rules of a lot trailer: its count, the lot's amount (field `total`) and the notice number.
template <class Ctx>
Rules240<Ctx> lotTrailerRules(const std::string& bank, const std::string& total,
                              typename RecordLayout<Ctx>::Rule notice) {
    return cat(controlRules<Ctx>(bank, "", "5"),
               {
                   Unused("uso_febraban_1"),
                   F("quantidade_registros",
                     [](const Ctx& c) { return std::to_string(c.lotRecordCount); }),
                   F(total, [](const Ctx& c) { return amount(c.lotAmountCents, 18); }),
                   Unused("quantidade_moeda"),
                   std::move(notice),
                   Unused("uso_febraban_2"),
                   Unused("ocorrencias"),
               });
}

// The rules of a file trailer: control, the lots (`lots`) and the file's record count.
template <class Ctx>
Rules240<Ctx> fileTrailerRules(const std::string& bank, typename RecordLayout<Ctx>::Maker lots) {
    return cat(controlRules<Ctx>(bank, "9999", "9"),
               {
                   Unused("uso_febraban_1"),
                   F("quantidade_lotes", std::move(lots)),
                   F("quantidade_registros",
                     [](const Ctx& c) { return std::to_string(c.fileRecordCount); }),
               });
}

}  // namespace zv::remessa::fields

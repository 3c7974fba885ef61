#pragma once
// Shorthands of the record tables (Z zero-filled, B blank-filled, K constant, S blanks, Zeros,
// cat), the row readers their rules use and the pieces every CNAB 240 layout shares (dates and
// times, modality sets, the start of a detail segment, the item's your-number). A field made
// here joins the table of whichever context its rule can be called with.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "layouts/layout.h"
#include "remittance/cell_value.h"
#include "remittance/field_filling.h"

namespace zv::remessa {
using layouts::FieldPlan;
using layouts::FieldRule;
using layouts::Fill;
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
    auto make = [text](const auto&) { return text; };
    return FieldPlan<decltype(make)>{{std::move(n), firstPos, width, Fill::Blanks}, make};
}
inline auto S(int firstPos, int width) {
    auto make = [](const auto&) { return std::string(); };
    return FieldPlan<decltype(make)>{{{}, firstPos, width, Fill::Blanks}, make};
}
inline auto Zeros(int firstPos, int width) {
    auto make = [](const auto&) { return std::string(); };
    return FieldPlan<decltype(make)>{{{}, firstPos, width, Fill::Zeros}, make};
}

// Positions 1-14 of every CNAB 240 detail segment: bank, lot, record type 3, the record's
// sequence in its lot and the segment letter.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> detailStart(typename RecordLayout<Ctx>::Field bank,
                                                           const std::string& segment) {
    return {
        std::move(bank),
        Z(4, 4, "lote", [](const Ctx& c) { return txt(c.lot, "NUMERO_LOTE"); }),
        K(8, "3", "tipo_registro"),
        Z(9, 5, "sequencial", [](const Ctx& c) { return std::to_string(c.sequenceInLot); }),
        K(14, segment, "segmento"),
    };
}
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> detailStart(const std::string& bank,
                                                           const std::string& segment) {
    return detailStart<Ctx>(K(1, bank, "banco"), segment);
}

// Positions 1-32 of a segment B: its start, three blanks, and the payee's person type (18) and
// registration (19-32).
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> segmentBStart(const std::string& bank) {
    return cat(detailStart<Ctx>(bank, "B"),
               {
                   S(15, 3),
                   B(18, 1, "tipo_inscricao_favorecido",
                     [](const Ctx& c) { return personDigit(c.item, "TIPO_PESSOA_FAVORECIDO"); }),
                   Z(19, 14, "cnpj_favorecido",
                     [](const Ctx& c) { return wholeDigits(c.item, "CNPJ_FAVORECIDO"); }),
               });
}

// Positions 1-17 of a detail segment that opens an item: its start, then movement "0" (15) and
// instruction "00" (16-17).
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> detailOpening(const std::string& bank,
                                                             const std::string& segment) {
    return cat(detailStart<Ctx>(bank, segment),
               {K(15, "0", "tipo_movimento"), K(16, "00", "codigo_instrucao")});
}

// Rules bound by name to the fields of a shape of layouts/: F makes the value, C writes a constant,
// Unused leaves the field empty (blanks or zeros, as its picture says).
template <class M>
FieldRule<M> F(std::string field, M m) {
    return {std::move(field), std::move(m)};
}
inline auto C(std::string field, std::string text) {
    auto make = [text](const auto&) { return text; };
    return FieldRule<decltype(make)>{std::move(field), make};
}
inline auto Unused(std::string field) {
    auto make = [](const auto&) { return std::string(); };
    return FieldRule<decltype(make)>{std::move(field), make, true};
}

// The fields of a table as rules of a shape whose fields bear the same names.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Rule> rulesOf(
    std::vector<typename RecordLayout<Ctx>::Field> f) {
    std::vector<typename RecordLayout<Ctx>::Rule> out;
    for (auto& x : f) out.push_back(F(std::move(x.def.name), std::move(x.make)));
    return out;
}

// The rules of positions 1-14 of a CNAB 240 detail segment.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Rule> detailRules(const std::string& bank,
                                                          const std::string& segment) {
    return rulesOf<Ctx>(detailStart<Ctx>(bank, segment));
}

// The company's address of a CNAB 240 lot header (positions 143-222), from the paying account.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Rule> companyAddressRules() {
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

// The layout of `tables` named `wanted`.
template <class L>
const L& layoutNamed(const std::vector<const L*>& tables, std::string_view wanted) {
    for (const L* l : tables)
        if (l->name() == wanted) return *l;
    throw LayoutError("no layout " + std::string(wanted));
}

// --- the CNAB 240 records the banks share ----------------------------------------------------

// Positions 1-8 of a control record: the bank, a fixed lot number or the lot's (empty `lot`),
// and the record type.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> controlFields(const std::string& bank,
                                                             const std::string& lot,
                                                             const std::string& type) {
    std::vector<typename RecordLayout<Ctx>::Field> f;
    f.push_back(K(1, bank, "banco"));
    if (!lot.empty())
        f.push_back(K(4, lot, "lote"));
    else
        f.push_back(Z(4, 4, "lote", [](const Ctx& c) { return txt(c.lot, "NUMERO_LOTE"); }));
    f.push_back(K(8, type, "tipo_registro"));
    return f;
}

// The same as rules of a shape.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Rule> controlRules(const std::string& bank,
                                                           const std::string& lot,
                                                           const std::string& type) {
    return rulesOf<Ctx>(controlFields<Ctx>(bank, lot, type));
}

// Positions 1-17 of a lot header as a table: control, a credit ("C"), the lot's purpose (10-11)
// and modality (12-13) as the lot row gives them unless the bank makes them, and its version.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> lotHeaderStart(
    const std::string& bank, typename RecordLayout<Ctx>::Field version,
    typename RecordLayout<Ctx>::Maker purpose = {},
    typename RecordLayout<Ctx>::Maker modality = {}) {
    if (!purpose) purpose = [](const Ctx& c) { return txt(c.lot, "FINALIDADE_DOC"); };
    if (!modality) modality = [](const Ctx& c) { return txt(c.lot, "MODALIDADE_PAGAMENTO"); };
    return cat(controlFields<Ctx>(bank, "", "1"), {
                                                      K(9, "C", "operacao"),
                                                      Z(10, 2, "finalidade", std::move(purpose)),
                                                      Z(12, 2, "modalidade", std::move(modality)),
                                                      std::move(version),
                                                      S(17, 1),
                                                  });
}

// Positions 143-157 of a file header: a remittance, made today at this time.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> generationStart() {
    return {
        K(143, "1", "codigo_remessa"),
        Z(144, 8, "data_geracao", [](const Ctx& c) { return dmy(c.today); }),
        Z(152, 6, "hora_geracao", [](const Ctx& c) { return hms(c.secondsOfDay); }),
    };
}
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Rule> generationRules() {
    return rulesOf<Ctx>(generationStart<Ctx>());
}

// Positions 143-166 of a file header as a table: the generation, the batch's number and the
// layout version.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> generationFields(const std::string& version) {
    return cat(generationStart<Ctx>(),
               {
                   Z(158, 6, "numero_remessa",
                     [](const Ctx& c) { return txt(c.batch, "NUMERO_PAGAMENTO"); }),
                   K(164, version, "versao_leiaute"),
               });
}

// Positions 143-222 of a lot header as a table: the company's address, with the bank's own
// filler of the number and complement (173-192).
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> companyAddressFields(
    std::vector<typename RecordLayout<Ctx>::Field> numberAndComplement) {
    return cat(
        cat({B(143, 30, "endereco", [](const Ctx& c) { return name(c.account, "ENDERECO", 30); })},
            std::move(numberAndComplement)),
        {
            B(193, 20, "cidade", [](const Ctx& c) { return name(c.account, "CIDADE", 20); }),
            Z(213, 5, "cep", [](const Ctx& c) { return txt(c.account, "CEP"); }),
            Z(218, 3, "complemento_cep",
              [](const Ctx& c) { return txt(c.account, "COMPLEMENTO_CEP"); }),
            B(221, 2, "uf", [](const Ctx& c) { return name(c.account, "UF", 2); }),
        });
}

// One party of a J-52 from `first` on: its person type (1), registration (15) and name (40)
// from the item's columns `type`, `id` and `fullName`. The fields are named after `role`, the
// registration `registration` + "_" + `role`.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> j52Party(int first, const std::string& registration,
                                                        const std::string& role, const char* type,
                                                        const char* id, const char* fullName) {
    return {
        B(first, 1, "tipo_inscricao_" + role,
          [type](const Ctx& c) { return personDigit(c.item, type); }),
        Z(first + 1, 15, registration + "_" + role,
          [id](const Ctx& c) { return digits(c.item, id, 15); }),
        B(first + 16, 40, "nome_" + role,
          [fullName](const Ctx& c) { return name(c.item, fullName, 40); }),
    };
}

// Positions 20-131 of a J-52: payer and payee.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> j52PartyFields(const std::string& registration) {
    return cat(j52Party<Ctx>(20, registration, "pagador", "TIPO_PESSOA_PAGADOR", "CNPJ_CPF_PAGADOR",
                             "RAZAO_SOCIAL_PAGADOR"),
               j52Party<Ctx>(76, registration, "favorecido", "TIPO_PESSOA_FAVORECIDO",
                             "CNPJ_FAVORECIDO", "RAZAO_SOCIAL_FAVORECIDO"));
}

// Positions 132-187 of a J-52: the drawer.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> j52DrawerFields(const std::string& registration) {
    return j52Party<Ctx>(132, registration, "sacador", "TIPO_PESSOA_SACADOR", "CNPJ_CPF_SACADOR",
                         "RAZAO_SOCIAL_SACADOR");
}

// A J-52 of a title as a table of its own, in the paying account's bank: the fields of 16-19
// are named `instruction` and `identifier`.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> j52TitleFields(const char* instruction,
                                                              const char* identifier) {
    auto bank = Z(1, 3, "banco", [](const Ctx& c) { return txt(c.account, "CODIGO_BANCO"); });
    return cat(cat(cat(detailStart<Ctx>(std::move(bank), "J"),
                       {S(15, 1), K(16, "00", instruction), K(18, "52", identifier)}),
                   cat(j52PartyFields<Ctx>("cnpj"), j52DrawerFields<Ctx>("cnpj"))),
               {S(188, 53)});
}

// The rules of positions 1-19 of a J-52 and its payer and payee (20-131): the bank's own rules
// of the movement (15-17) between the start and the "52".
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Rule> j52StartRules(
    const std::string& bank, std::vector<typename RecordLayout<Ctx>::Rule> movement) {
    return cat(
        cat(cat(detailRules<Ctx>(bank, "J"), std::move(movement)), {C("registro_opcional", "52")}),
        rulesOf<Ctx>(j52PartyFields<Ctx>("inscricao")));
}

// The rules of the drawer of a J-52 (132-187) and the filler that ends it.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Rule> j52DrawerRules() {
    return cat(rulesOf<Ctx>(j52DrawerFields<Ctx>("inscricao")), {Unused("uso_febraban")});
}

// The rules of a PIX J-52 after its payee: the QR code and the key.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Rule> j52PixRules() {
    return {
        F("pix_qrcode", [](const Ctx& c) { return txt(c.item, "PIX_QRCODE"); }),
        F("chave_pix", [](const Ctx& c) { return txt(c.item, "CHAVE_PIX"); }),
    };
}

// Positions 1-23 of a lot trailer as a table: control, filler and the lot's record count.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> lotTrailerStart(const std::string& bank) {
    return cat(controlFields<Ctx>(bank, "", "5"),
               {
                   S(9, 9),
                   Z(18, 6, "quantidade_registros",
                     [](const Ctx& c) { return std::to_string(c.lotRecordCount); }),
               });
}

// A lot trailer as a table: its count, the lot's amount in 24-41 (`total`) and the notice
// number of 60-65 (`notice`).
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> lotTrailerFields(
    const std::string& bank, const std::string& total, typename RecordLayout<Ctx>::Field notice) {
    return cat(lotTrailerStart<Ctx>(bank),
               {
                   Z(24, 18, total, [](const Ctx& c) { return amount(c.lotAmountCents, 18); }),
                   Zeros(42, 18),
                   std::move(notice),
                   S(66, 165),
                   S(231, 10),
               });
}

// Positions 1-29 of a file trailer as a table: control, the lots (`lots`) and the file's record
// count.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> fileTrailerStart(
    const std::string& bank, typename RecordLayout<Ctx>::Maker lots) {
    return cat(controlFields<Ctx>(bank, "9999", "9"),
               {
                   S(9, 9),
                   Z(18, 6, "quantidade_lotes", std::move(lots)),
                   Z(24, 6, "quantidade_registros",
                     [](const Ctx& c) { return std::to_string(c.fileRecordCount); }),
               });
}

}  // namespace zv::remessa::fields

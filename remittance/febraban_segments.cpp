/*
 * Builds the bill and tax detail records of a CNAB 240 payment file and helps to read such a file
 * back. FebrabanSegments turns a bank's rules into layouts when constructed; detailRecords then
 * picks among them by lot modality, and their makers run against the context of the row at hand.
 * The makers capture what they need by value, since they run long after the builder functions have
 * returned. Amounts are whole cents, and a tax principal is derived from the approved payment so
 * that the parts of a record add up to it.
 */
#include "remittance/febraban_segments.h"

#include "core/rotinas.h"
#include "layouts/cnab240_shapes.h"
#include "platform/rtl/utf8.h"
#include "remittance/cnab240_tables.h"
#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"
#include "remittance/row_amount.h"

namespace zv::remessa {

namespace {

using namespace fields;
using namespace table240;

// The context may have no row, as in the one modalityHasRecords builds from a modality alone; the
// null test comes first and such a context counts as no FGTS payment.
bool fgts(const Ctx& c) {
    return c.item && numberEquals(c.item, "PAGAMENTO_FGTS", 1);
}

// Takes a whole number of hundredths and the field's width, so it serves the percentage of
// revenueShare as well as amounts in cents.
std::string money(int64_t v, int digits) {
    return centsText(v, digits);
}

}  // namespace

// Works on magnitudes and puts the sign back at the end, so negative shares round like positive
// ones. For an amount of 6000 and a revenue of 100000 the quotient is 600, which means 6.00%.
int64_t revenueShare(int64_t amount, int64_t revenue) {
    if (revenue == 0) return 0;
    const bool negative = (amount < 0) != (revenue < 0);
    // The product is taken in 128 bits because an amount times 10000 can pass the range of
    // int64_t.
    const __int128 num = static_cast<__int128>(amount < 0 ? -amount : amount) * 10000;
    const __int128 den = revenue < 0 ? -revenue : revenue;
    __int128 q = num / den;
    const __int128 r = num % den;
    // Rounds up past the half, and on an exact half only when the quotient is odd: 3 in 20000
    // gives 1 with remainder 10000, a tie, and becomes 2; 1 in 20000 gives 0 with the same
    // remainder and stays 0.
    if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
    return static_cast<int64_t>(negative ? -q : q);
}

namespace {

using Rules = FebrabanSegmentRules;

// What the bank is asked to pay for the row: the amount the batch approved.
Maker paymentAmount(int digits) {
    // The amount is read when the record is written, after compose has filled ctx.amounts for the
    // row.
    return [digits](const Ctx& c) { return money(c.amounts.payment, digits); };
}

// Both the interest field and the principal take their figure from here, so they cannot disagree.
// With VALOR_MORA 150 and VALOR_OUTRAS_ENTIDADES 50 it gives 200 when the flag is set and 150 when
// it is not.
int64_t interestCents(bool withOtherEntities, const Ctx& c) {
    return cents(c.item, "VALOR_MORA") +
           (withOtherEntities ? cents(c.item, "VALOR_OUTRAS_ENTIDADES") : 0);
}
Maker interest(const Rules& r, int digits) {
    return [with = r.interestWithOtherEntities, digits](const Ctx& c) {
        return money(interestCents(with, c), digits);
    };
}

// The principal of a DARF, DARF Simples or GARE: the payment less the fine and the interest the
// record carries beside it.
int64_t fineInterestPrincipal(const Rules& r, const Ctx& c) {
    // With a payment of 10000, a fine of 200 and interest of 300 the principal is 9500. Changing
    // which charges a record shows means changing this list too, or its parts no longer add up to
    // the payment.
    return principalOf(c.amounts.payment,
                       {{"multa", cents(c.item, "MULTA")},
                        {"juros", interestCents(r.interestWithOtherEntities, c)}});
}
Maker fineInterestPrincipalAmount(const Rules& r, int digits) {
    // Copies the whole rules object, because the maker outlives the reference it was given.
    return [r, digits](const Ctx& c) { return money(fineInterestPrincipal(r, c), digits); };
}

// The GPS principal and its other-entities field both use this with the same flag, which keeps the
// two in step.
int64_t otherEntitiesCents(bool additions, const Ctx& c) {
    return additions ? c.amounts.additions : cents(c.item, "VALOR_OUTRAS_ENTIDADES");
}

// Positions 1-14 of a segment.
std::vector<L::Rule> start(const Rules& r, const char* segment) {
    // A bank code made from the row replaces only the rule of `banco`; the other starting rules
    // are the same in both cases.
    return r.bankCode ? changedRules(detailRules<Ctx>(r.bank, segment), {F("banco", r.bankCode)})
                      : detailRules<Ctx>(r.bank, segment);
}

// The O record of a bill. Its amount is the approved payment, whatever value the bar code itself
// may carry.
std::unique_ptr<L> segmentOLayout(const Rules& r) {
    return std::make_unique<L>(
        "segmento_O", layouts::cnab240::segmentO(),
        cat(start(r, "O"),
            {
                C("tipo_movimento", "0"),
                C("codigo_instrucao", "00"),
                F("codigo_barras",
                  [](const Ctx& c) { return plainUpper(whole(c.item, "CODIGO_BARRA_BOLETO")); }),
                F("nome_concessionaria",
                  [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                F("data_vencimento",
                  [b = r.boletoDates](const Ctx& c) {
                      // The one flag moves the due date and the payment date together from the
                      // general sources to the bill's own columns.
                      return dmy(c.item,
                                 b ? "DATA_VENCIMENTO_BOLETO" : "DATA_VENCIMENTO_SEM_FORMATO");
                  }),
                F("data_pagamento",
                  [b = r.boletoDates](const Ctx& c) {
                      return b ? dmy(c.item, "DATA_PAGAMENTO_BOLETO") : dmy(c.paymentDate);
                  }),
                F("valor_pagamento", paymentAmount(15)),
                F("seu_numero", r.yourNumber),
                F("nosso_numero",
                  [](const Ctx& c) { return firstChars(txt(c.item, "NOSSO_NUMERO"), 20); }),
                Unused("uso_febraban"),
                Unused("ocorrencias"),
            }));
}

// Written only behind an O: detailRecords never returns it alone, and segmentN does not offer it.
std::unique_ptr<L> segmentWLayout(const Rules& r) {
    return std::make_unique<L>(
        "segmento_W", layouts::cnab240::segmentW(),
        cat(start(r, "W"),
            {
                C("complemento", "1"),
                C("uso_informacoes", "1"),
                Unused("informacao_1"),
                Unused("informacao_2"),
                C("identificador_tributo", "01"),
                F("codigo_receita",
                  [](const Ctx& c) { return whole(c.item, "CODIGO_RECEITA_TRIBUTO"); }),
                F("tipo_contribuinte",
                  [](const Ctx& c) { return firstChars(txt(c.item, "TIPO_CONTRIBUINTE"), 2); }),
                F("id_contribuinte",
                  [](const Ctx& c) {
                      // Segment N reads this same column through wholeDigits, so a change to one
                      // segment's treatment does not reach the other.
                      return SomenteLetrasNumeros(txt(c.item, "ID_CONTRIBUINTE"));
                  }),
                F("id_fgts", [](const Ctx& c) { return whole(c.item, "ID_FGTS"); }),
                F("lacre",
                  [](const Ctx& c) {
                      return firstChars(txt(c.item, "NUMERO_LACRE_CONECT_SOCIAL"), 9);
                  }),
                F("digito_lacre",
                  [](const Ctx& c) {
                      return firstChars(txt(c.item, "DIGITO_LACRE_CONECT_SOCIAL"), 2);
                  }),
                Unused("uso_febraban"),
                Unused("ocorrencias"),
            }));
}

using layouts::cnab240::TaxForm;
using Rule = L::Rule;

// Positions 1-132 of every N, then the tax's own fields.
std::unique_ptr<L> segmentNLayout(const Rules& r, TaxForm form, std::vector<Rule> own) {
    // The bank may bring its own shape for a form, while the layout's name below still comes from
    // the standard one. A bank's shape therefore has to offer the field names used in these rules.
    const layouts::RecordShape& shape = r.taxShape(form);
    return std::make_unique<L>(
        layouts::cnab240::taxSegmentN(form).name(), shape,
        cat(cat(start(r, "N"),
                {
                    C("tipo_movimento", "0"),
                    C("codigo_instrucao", "00"),
                    F("seu_numero", r.yourNumber),
                    Unused("nosso_numero"),
                    F("nome_contribuinte",
                      [](const Ctx& c) { return name(c.item, "NOME_CONTRIBUINTE", 30); }),
                    F("data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
                    F("valor_pagamento", paymentAmount(15)),
                    F("codigo_receita",
                      [](const Ctx& c) { return whole(c.item, "CODIGO_RECEITA_TRIBUTO"); }),
                    F("tipo_contribuinte",
                      [](const Ctx& c) { return firstChars(txt(c.item, "TIPO_CONTRIBUINTE"), 2); }),
                    F("id_contribuinte",
                      [](const Ctx& c) { return wholeDigits(c.item, "ID_CONTRIBUINTE"); }),
                }),
            cat(std::move(own), {Unused("ocorrencias")})));
}

// Taken from the lot's context and not from the item. The DARJ complement is the one that does not
// include it.
Rule lotModality() {
    return F("modalidade", [](const Ctx& c) { return firstChars(c.modality, 2); });
}

// Shared by DARF, GARE and DARJ; the boletoDates rule has no effect here, as it concerns segment O
// only.
Rule dueDate() {
    return F("data_vencimento",
             [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); });
}

// The item's EXERCICIO in its first n characters.
Rule exercise(const char* field, int n) {
    return F(field, [n](const Ctx& c) { return firstChars(txt(c.item, "EXERCICIO"), n); });
}

// The width is a parameter because GARE gives the fine 14 digits where the other forms give it 15.
Rule fine(int digits) {
    return F("valor_multa",
             [digits](const Ctx& c) { return money(cents(c.item, "MULTA"), digits); });
}

// Principal, fine and interest come from the same figures, so together they make the payment of
// the common part.
std::unique_ptr<L> darfLayout(const Rules& r) {
    return segmentNLayout(
        r, TaxForm::Darf,
        {
            lotModality(),
            exercise("exercicio", 8),
            F("numero_referencia",
              [](const Ctx& c) { return whole(c.item, "NUMERO_REFERENCIA_TRIBUTO"); }),
            F("valor_principal", fineInterestPrincipalAmount(r, 15)),
            fine(15),
            F("valor_juros", interest(r, 15)),
            dueDate(),
            Unused("uso_febraban"),
        });
}

std::unique_ptr<L> gpsLayout(const Rules& r) {
    return segmentNLayout(
        r, TaxForm::Gps,
        {
            lotModality(),
            exercise("competencia", 6),
            F("valor_principal",
              [add = r.gpsAdditions](const Ctx& c) {
                  // Only the other entities are taken off: a payment of 50000 with 8000 for them
                  // leaves a principal of 42000. Fine and interest have no field of their own in
                  // these rules, so they stay inside the principal.
                  return money(principalOf(c.amounts.payment,
                                           {{"outras entidades", otherEntitiesCents(add, c)}}),
                               15);
              }),
            F("valor_outras_entidades",
              [add = r.gpsAdditions](const Ctx& c) {
                  return money(otherEntitiesCents(add, c), 15);
              }),
            Unused("atualizacao_monetaria"),
            Unused("uso_febraban"),
        });
}

std::unique_ptr<L> simplesLayout(const Rules& r) {
    return segmentNLayout(
        r, TaxForm::Simples,
        {
            lotModality(),
            exercise("exercicio", 8),
            F("receita_bruta",
              [](const Ctx& c) {
                  return money(cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA"), 15);
              }),
            F("percentual",
              [r](const Ctx& c) {
                  // The percentage is recomputed from the principal and the accumulated gross
                  // revenue, not read from the row. A principal of 6000 over a revenue of 100000
                  // gives 600, that is 6.00%, and a revenue of zero gives 0.
                  return money(revenueShare(fineInterestPrincipal(r, c),
                                            cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA")),
                               7);
              }),
            F("valor_principal", fineInterestPrincipalAmount(r, 15)),
            fine(15),
            F("valor_juros", interest(r, 15)),
            Unused("uso_febraban"),
        });
}

// Interest and fine are 14 digits wide here while the principal keeps 15; the widths passed must
// follow the shape's fields.
std::unique_ptr<L> gareLayout(const Rules& r) {
    return segmentNLayout(
        r, TaxForm::Gare,
        {
            lotModality(),
            dueDate(),
            F("inscricao_estadual",
              [](const Ctx& c) { return digits(c.item, "INSCRICAO_ESTADUAL_TRIBUTO", 12); }),
            F("divida_ativa",
              [](const Ctx& c) { return digits(c.item, "CODIGO_DIVIDA_ATIVA", 13); }),
            exercise("referencia", 6),
            F("parcela_notificacao",
              [](const Ctx& c) { return digits(c.item, "NUMERO_PARCELA_NOTIFICACAO", 13); }),
            F("valor_receita", fineInterestPrincipalAmount(r, 15)),
            F("valor_juros", interest(r, 14)),
            fine(14),
            Unused("uso_febraban"),
        });
}

std::unique_ptr<L> darjLayout(const Rules& r) {
    return segmentNLayout(
        r, TaxForm::Darj,
        {
            F("inscricao_estadual",
              [](const Ctx& c) { return digits(c.item, "INSCRICAO_ESTADUAL_TRIBUTO", 8); }),
            F("documento_origem", [](const Ctx& c) { return digits(c.item, "NUMERO_TITULO", 16); }),
            F("valor_principal",
              [](const Ctx& c) {
                  // Uses VALOR_MORA alone, whatever interestWithOtherEntities says, and the
                  // interest field below does the same. Switching only one of them to
                  // interestCents would break the sum.
                  return money(
                      principalOf(c.amounts.payment, {{"juros", cents(c.item, "VALOR_MORA")},
                                                      {"multa", cents(c.item, "MULTA")}}),
                      15);
              }),
            Unused("atualizacao_monetaria"),
            F("valor_juros", [](const Ctx& c) { return money(cents(c.item, "VALOR_MORA"), 15); }),
            fine(15),
            dueDate(),
            exercise("periodo_parcela", 6),
        });
}

std::unique_ptr<L> vehicleLayout(const Rules& r) {
    return segmentNLayout(
        r, TaxForm::Vehicle,
        {
            lotModality(),
            exercise("exercicio", 4),
            F("renavam", [](const Ctx& c) { return digits(c.item, "RENAVAM", 9); }),
            F("uf", [](const Ctx& c) { return firstChars(txt(c.item, "UNIDADE_FEDERATIVA"), 2); }),
            F("municipio", [](const Ctx& c) { return digits(c.item, "CODIGO_MUNICIPIO", 5); }),
            // The plate's field is numeric: its letters are dropped.
            F("placa", [](const Ctx& c) { return digits(c.item, "PLACA", 7); }),
            F("parcela",
              [](const Ctx& c) {
                  return firstChars(txt(c.item, "NUMERO_PARCELA_NOTIFICACAO"), 1);
              }),
            F("indicador",
              [](const Ctx& c) {
                  // One layout serves modalities 25, 26 and 27, and this field is what sets 26
                  // apart; for the other two it is left empty.
                  return mod2(c.modality) == "26" ? std::string("1") : std::string();
              }),
            Unused("uso_febraban"),
        });
}
}  // namespace

// DARJ and vehicle layouts stay null when the bank's rules switch them off, which is how segmentN
// comes to answer null for their modalities. The layouts are owned here, and every pointer handed
// out is valid only as long as this object.
FebrabanSegments::FebrabanSegments(const FebrabanSegmentRules& rules)
    : o_(segmentOLayout(rules)),
      w_(segmentWLayout(rules)),
      darf_(darfLayout(rules)),
      gps_(gpsLayout(rules)),
      simples_(simplesLayout(rules)),
      darj_(rules.darj ? darjLayout(rules) : nullptr),
      gare_(gareLayout(rules)),
      vehicle_(rules.vehicles ? vehicleLayout(rules) : nullptr) {}

FebrabanSegments::~FebrabanSegments() = default;

const Cnab240Layout* FebrabanSegments::segmentN(const std::string& modality) const {
    // Brings the modality to two digits first, as the comparisons below are on exact text.
    const std::string m = PreencherZeros(trim(modality), 2);
    if (m == "16") return darf_.get();
    if (m == "17") return gps_.get();
    if (m == "18") return simples_.get();
    if (m == "21") return darj_.get();
    if (m == "22" || m == "23" || m == "24") return gare_.get();
    if (m == "25" || m == "26" || m == "27") return vehicle_.get();
    return nullptr;
}

// The frame calls this before it computes the row's amounts, so the choice must not depend on
// c.amounts, which may still hold the previous row's. It also has to work without an item.
std::vector<const Cnab240Layout*> FebrabanSegments::detailRecords(const Cnab240Context& c) const {
    if (mod2(c.modality) == "11") {
        // The order matters, since the frame writes the records and numbers them in the order of
        // this vector.
        if (fgts(c)) return {o_.get(), w_.get()};
        return {o_.get()};
    }
    if (const L* n = segmentN(c.modality)) return {n};
    // An empty answer makes the frame leave the item out of the file, with no lot total or
    // sequence number touched.
    return {};
}

std::vector<const Cnab240Layout*> FebrabanSegments::all() const {
    std::vector<const L*> v;
    // Skips the layouts the bank does not have, so callers get no null pointers.
    for (const auto* p : {&o_, &w_, &darf_, &gps_, &simples_, &gare_, &darj_, &vehicle_})
        if (*p) v.push_back(p->get());
    return v;
}

// `before` is taken by value and grown into the result, so the caller's own list is not changed.
std::vector<const Cnab240Layout*> FebrabanSegments::around(
    std::vector<const Cnab240Layout*> before,
    const std::vector<const Cnab240Layout*>& after) const {
    for (const L* t : all()) before.push_back(t);
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

// Keeps plain pointers to the shapes and to the field name, without copying either; they must
// outlive this object, as a string literal does.
Cnab240FileLayout::Cnab240FileLayout(const Cnab240ControlRecords& records,
                                     const char* modalityField)
    : records_(records), modalityField_(modalityField) {}

Cnab240FileLayout::~Cnab240FileLayout() = default;

std::string Cnab240FileLayout::lotModality(const ParsedRecord& r) const {
    // Compares the address of the shape and not its name, so the record must have been parsed with
    // the very lot header object given to the constructor. Any other record gives an empty text.
    return &r.shape() == records_.lotHeader ? r.text(modalityField_) : std::string();
}

std::optional<int64_t> Cnab240FileLayout::lotTotal(const ParsedRecord& r, std::string_view,
                                                   const std::string&) const {
    // Goes by the start of the name and not by the address, so a bank with several lot trailers
    // has each of them read.
    if (!r.shape().name().starts_with("trailer_lote")) return std::nullopt;
    // The names form the outer loop, so "valor_total" wins even if the shape lists
    // "somatorio_valores" first. A field is read only once it is known to exist; a trailer with
    // neither gives no total.
    for (const char* name : {"valor_total", "somatorio_valores"})
        for (const auto& f : r.shape().fields())
            if (f.name == name) return r.number(name);
    return std::nullopt;
}

const RecordShape* Cnab240FileLayout::identifyIn(std::string_view line,
                                                 Cnab240Segments segments) const {
    const std::string_view type = layouts::cnab240::recordType(line);
    if (type == "0") return records_.fileHeader;
    if (type == "1") return records_.lotHeader;
    if (type == "5") return records_.lotTrailer;
    if (type == "9") return records_.fileTrailer;
    // From here on the line is a detail. A letter missing from the bank's list ends in nullptr
    // too, and if a letter is listed twice the first entry wins.
    if (type != "3") return nullptr;
    const std::string_view letter = layouts::cnab240::segmentLetter(line);
    for (const auto& [segment, shape] : segments)
        if (segment == letter) return shape;
    return nullptr;
}

void checkBillBarCode(const RowView& item, std::vector<std::string>& problems) {
    // The modality comes from the row itself, as no lot context exists here. A row with a blank
    // one is passed over without a problem.
    const std::string m = trim(txt(&item, "MODALIDADE_PAGAMENTO"));
    if (m.empty() || mod2(m) != "11") return;
    // An empty text means the code has no problem, so nothing is appended for it.
    if (std::string p =
            paymentCodeProblem(item, "CODIGO_BARRA_BOLETO", PaymentCode::BarCode, CodePays::Bill);
        !p.empty())
        problems.push_back(std::move(p));
}

// Has to name every column checkBillBarCode reads; a column added there belongs here as well.
ItemColumns billBarCodeColumns() {
    return columnUnion({{"MODALIDADE_PAGAMENTO"}, paymentCodeColumns("CODIGO_BARRA_BOLETO")});
}

// The record's text is trimmed because the field is padded to its width. The lookup succeeds only
// if the bank writes the item key itself in "seu_numero" and the composition kept payments;
// otherwise the amount stays 0.
ItemRef paidItem(const ParsedRecord& r, const std::unordered_map<std::string, int64_t>& payments) {
    ItemRef ref{trim(r.text("seu_numero")), 0};
    if (auto it = payments.find(ref.key); it != payments.end()) ref.cents = it->second;
    return ref;
}

std::vector<Cnab240Layout::Rule> payeeAddressRules(bool foldState) {
    return {
        F("endereco_favorecido",
          [](const Ctx& c) { return name(c.item, "ENDERECO_FORNECEDOR", 30); }),
        Unused("numero_favorecido"),
        Unused("complemento_favorecido"),
        F("bairro_favorecido", [](const Ctx& c) { return name(c.item, "BAIRRO_FORNECEDOR", 15); }),
        F("cidade_favorecido", [](const Ctx& c) { return name(c.item, "CIDADE_FORNECEDOR", 20); }),
        F("cep_favorecido",
          [](const Ctx& c) { return firstChars(Numero8(txt(c.item, "CEP_FORNECEDOR")), 5); }),
        F("complemento_cep_favorecido",
          [](const Ctx& c) { return charsAt(Numero8(txt(c.item, "CEP_FORNECEDOR")), 6, 3); }),
        F("uf_favorecido",
          [foldState](const Ctx& c) {
              const std::string uf = txt(c.item, "UF_FORNECEDOR");
              return foldState ? plainUpper(uf) : upperAscii(uf);
          }),
    };
}

// The document value is the payment already approved, not a gross amount the other fields would
// reduce. Rebate and interest come straight from the row, and the interest is VALOR_MORA alone,
// without the other entities that segment N may add.
std::vector<Cnab240Layout::Rule> payeeChargeRules() {
    return {
        F("data_vencimento",
          [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
        F("valor_documento", [](const Ctx& c) { return centsText(c.amounts.payment, 15); }),
        F("valor_abatimento",
          [](const Ctx& c) { return centsText(cents(c.item, "ABATIMENTO"), 15); }),
        F("valor_desconto", [](const Ctx& c) { return centsText(c.amounts.discounts, 15); }),
        F("valor_mora", [](const Ctx& c) { return centsText(cents(c.item, "VALOR_MORA"), 15); }),
    };
}

std::string upperReference(const Cnab240Context& c) {
    // The cut to 20 comes before the change of case and accents, so it is counted on the reference
    // as the row holds it.
    return plain(upperAscii(firstChars(txt(c.item, "SEQUENCIAL_ITEM_PAGAMENTO"), 20)));
}

}  // namespace zv::remessa

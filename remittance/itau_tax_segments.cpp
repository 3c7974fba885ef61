// Itaú's bill segment O, its tax segment N in one form per tax, the segment B that follows an N,
// and the lot trailers of bill and tax lots.

#include "remittance/itau_cnab240_fields.h"

namespace zv::remessa {

using namespace fields;

// Turns tax and bill payments into the fields of Itaú records and closes their lots with totals.
// taxForm first maps a modality to a form number; that number picks the N table and decides how
// the paid amount splits into principal, additions and discount. Each table is a function-local
// static made of field makers, so it is built once and reads the row, the amounts and the lot sums
// from the context it is given. The trailers read sums gathered in that context, so they must be
// made after the lot's details. The percentage below is what form 03 carries.
int64_t itauRevenuePercentage(int64_t faceCents, int64_t revenueCents) {
    // The division has no result for a zero revenue, so the payment is refused by column name
    // rather than sent with an invented percentage.
    if (revenueCents == 0)
        throw ConversionError(
            "campo VALOR_RECEITA_BRUTA_ACUMULADA: receita bruta acumulada zero, "
            "sem percentual para o pagamento");
    // The sign is set aside here and put back at the end, so a negative amount rounds as the
    // mirror of a positive one.
    const bool negative = (faceCents < 0) != (revenueCents < 0);
    // Scaling by 10000 gives hundredths of a percent: 10000 cents on a revenue of 250000 gives
    // 400, that is 4.00%. A principal of up to 14 digits stays below 10^18 here, within int64_t.
    const int64_t num = (faceCents < 0 ? -faceCents : faceCents) * 10000;
    const int64_t den = revenueCents < 0 ? -revenueCents : revenueCents;
    int64_t q = num / den;
    const int64_t r = num % den;
    // Ties go to the even neighbour: 7 over 20000 gives 3.5 and becomes 4, while 5 over 20000
    // gives 2.5 and stays 2. Comparing the integer remainder keeps the tie exact.
    if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
    return negative ? -q : q;
}

namespace itau {

namespace {

std::string paymentDate(const Ctx& c) {
    return dmy(c.paymentDate);
}
std::string dueDate(const Ctx& c) {
    return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO");
}
std::string paymentAmount14(const Ctx& c) {
    return amount(c.amounts.payment, 14);
}

// The N segment around the fields of one form (positions 18-165).
L nSegment(const std::string& form, Rules rules) {
    // The form number goes into both the record's name and the choice of shape, so `rules` must
    // list that form's fields in record order; the start and the closing fields are common to the
    // forms.
    return L("segmento_N" + form, shapes::itauSegmentNForm(form),
             cat(cat(detailStart("N"), {C("camara", "000")}),
                 cat(std::move(rules),
                     {
                         F("nome_contribuinte",
                           [](const Ctx& c) { return name(c.item, "NOME_CONTRIBUINTE", 30); }),
                         F("seu_numero", [](const Ctx& c) { return seuNumero(c.item); }),
                         Unused("nosso_numero"),
                         Unused("ocorrencias"),
                     })));
}

// The first characters of a column of the row, as many as the field holds.
auto itemText(const char* field, const char* column, int width) {
    // The lambda keeps the column pointer, not a copy of its text, and lives as long as the static
    // table, so pass string literals.
    return F(field, [column, width](const Ctx& c) { return first(c.item, column, width); });
}

// An amount of 14 digits read from a column of the row.
auto itemAmount(const char* field, const char* column) {
    return F(field, [column](const Ctx& c) { return amount(cents(c.item, column), 14); });
}

// The principal of a form: the amount to pay less the parts the form carries beside it.
auto principalAmount() {
    return F("valor_pagamento", [](const Ctx& c) { return amount(taxPrincipal(c), 14); });
}

// Used by forms 01 and 02, which carry the additions as one sum; 03 and 05 show MULTA and
// VALOR_MORA in separate fields instead.
auto additionsAmount() {
    return F("valor_acrescimos", [](const Ctx& c) { return amount(c.amounts.additions, 14); });
}

// Positions 18-38 of the forms but 01: the tax, its code (20-23) and the contributor.
template <class Code>
Rules taxpayer(const std::string& form, Code code) {
    // `code` is a parameter because the vehicle forms leave positions 20-23 unused where the
    // others put a revenue code.
    return {
        C("tributo", form),
        std::move(code),
        itemText("tipo_contribuinte", "TIPO_CONTRIBUINTE", 1),
        F("id_contribuinte", [](const Ctx& c) { return wholeDigits(c.item, "ID_CONTRIBUINTE"); }),
    };
}

auto revenueCode() {
    return F("codigo_receita",
             [](const Ctx& c) { return whole(c.item, "CODIGO_RECEITA_TRIBUTO"); });
}

// The fields after the amounts in the forms but 01: total, due date, payment date, blanks.
Rules taxClosing() {
    return {
        F("valor_total", paymentAmount14),
        F("data_vencimento", dueDate),
        F("data_pagamento", paymentDate),
        Unused("uso_banco"),
    };
}

}  // namespace

// Must stay in step with taxAdditions and with the fields of each form, or the parts in the record
// no longer add up to its total.
int64_t taxPrincipal(const Ctx& c) {
    const int64_t pay = c.amounts.payment;
    const std::string form = taxForm(c.modality);
    if (form == "01" || form == "02")
        return principalOf(pay, {{"acréscimos", c.amounts.additions}});
    // With 10500 to pay, MULTA 200 and VALOR_MORA 300, the principal is 10000; these forms take
    // the parts from the row, not from amounts.additions.
    if (form == "03" || form == "05")
        return principalOf(
            pay, {{"multa", cents(c.item, "MULTA")}, {"juros", cents(c.item, "VALOR_MORA")}});
    // IPVA and DPVAT: the revenue less the discount is what is paid.
    if (form == "07" || form == "08") return pay + c.amounts.discounts;
    return pay;
}

// Gives the part that taxPrincipal took out of the payment. Forms 07 and 08 give 0, since what
// they carry beside the principal is a discount.
int64_t taxAdditions(const Ctx& c) {
    const std::string form = taxForm(c.modality);
    if (form == "01" || form == "02") return c.amounts.additions;
    if (form == "03" || form == "05") return cents(c.item, "MULTA") + cents(c.item, "VALOR_MORA");
    return 0;
}

// An unlisted modality gives an empty form: taxPrincipal then returns the whole payment,
// taxAdditions returns 0 and segmentNLayout throws.
std::string taxForm(const std::string& m) {
    if (m == "17") return "01";
    if (m == "16") return "02";
    if (m == "18") return "03";
    if (m == "22") return "05";
    if (m == "25") return "07";
    if (m == "27") return "08";
    return {};
}

// The face value and the amount paid go in separate fields, so a discount or addition shows as
// their difference. Amounts take 15 digits here, against 14 in segment N.
const L& segmentOLayout() {
    static const L l(
        "segmento_O", shapes::itauSegmentO(),
        cat(detailStart("O"),
            {
                C("camara", "000"),
                F("linha_digitavel",
                  [](const Ctx& c) { return whole(c.item, "LINHA_DIGITAVEL_BOLETO"); }),
                F("nome_contribuinte",
                  [](const Ctx& c) { return first(c.item, "NOME_CONTRIBUINTE", 30); }),
                F("data_vencimento", dueDate),
                C("moeda", "REA"),
                F("valor_titulo", [](const Ctx& c) { return amount(c.amounts.face(), 15); }),
                F("valor_pagamento", [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                F("data_pagamento", paymentDate),
                Unused("valor_efetivo"),
                Unused("uso_banco_1"),
                F("seu_numero", [](const Ctx& c) { return seuNumero(c.item); }),
                Unused("uso_banco_2"),
                Unused("nosso_numero"),
                Unused("ocorrencias"),
            }));
    return l;
}

namespace {

// Does not use taxpayer() or taxClosing(): this form has a payment code and period before the
// contributor, no contributor type and no due date.
const L& formN01() {
    static const L l =
        nSegment("01", {
                           C("tributo", "01"),
                           itemText("codigo_pagamento", "CODIGO_PARAMETRO_PAG_INSS", 4),
                           itemText("competencia", "EXERCICIO", 6),
                           F("id_contribuinte",
                             [](const Ctx& c) { return wholeDigits(c.item, "ID_CONTRIBUINTE"); }),
                           principalAmount(),
                           additionsAmount(),
                           Unused("atualizacao_monetaria"),
                           F("valor_total", paymentAmount14),
                           F("data_pagamento", paymentDate),
                           Unused("uso_banco"),
                           Unused("informacoes_complementares"),
                       });
    return l;
}

// The penalty field stays unused because the additions go in as one sum, the same sum taxPrincipal
// takes off; filling both would count the penalty twice.
const L& formN02() {
    static const L l =
        nSegment("02", cat(cat(taxpayer("02", revenueCode()),
                               {
                                   itemText("periodo_apuracao", "EXERCICIO", 8),
                                   itemText("numero_referencia", "NUMERO_REFERENCIA_TRIBUTO", 17),
                                   principalAmount(),
                                   Unused("valor_multa"),
                                   additionsAmount(),
                               }),
                           taxClosing()));
    return l;
}

// Simples Nacional: the share of the principal in the gross revenue.
const L& formN03() {
    static const L l = nSegment(
        "03",
        cat(cat(taxpayer("03", revenueCode()),
                {
                    itemText("periodo_apuracao", "EXERCICIO", 8),
                    F("receita_bruta",
                      [](const Ctx& c) {
                          return amount(cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA"), 9);
                      }),
                    F("percentual",
                      [](const Ctx& c) {
                          // The share is taken on the principal, not on the amount paid, so
                          // penalty and interest do not raise it. A row with zero revenue throws
                          // here.
                          return std::to_string(itauRevenuePercentage(
                              taxPrincipal(c), cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA")));
                      }),
                    Unused("uso_banco_percentual"),
                    principalAmount(),
                    itemAmount("valor_multa", "MULTA"),
                    itemAmount("valor_mora", "VALOR_MORA"),
                }),
            taxClosing()));
    return l;
}

// Filtering comes before the cut, so punctuation takes up no width: "110.042-4" at width 5 gives
// "11004".
std::string plainDigits(const Ctx& c, const char* column, int n) {
    return firstChars(plain(SomenteNumeros(txt(c.item, column))), n);
}

// Digits of a column of the row, accents and all else out, up to `width`.
auto itemDigits(const char* field, const char* column, int width) {
    return F(field, [column, width](const Ctx& c) { return plainDigits(c, column, width); });
}

// Interest comes before the penalty here, the reverse of form 03; swapping two fields of equal
// width would misplace the amounts without changing the record's length.
const L& formN05() {
    static const L l = nSegment(
        "05", cat(cat(taxpayer("05", revenueCode()),
                      {
                          itemDigits("inscricao_estadual", "INSCRICAO_ESTADUAL_TRIBUTO", 12),
                          itemDigits("divida_ativa", "CODIGO_DIVIDA_ATIVA", 13),
                          itemText("referencia", "EXERCICIO", 6),
                          itemDigits("parcela_notificacao", "NUMERO_PARCELA_NOTIFICACAO", 13),
                          principalAmount(),
                          itemAmount("valor_mora", "VALOR_MORA"),
                          itemAmount("valor_multa", "MULTA"),
                      }),
                  taxClosing()));
    return l;
}

// IPVA (07) and DPVAT (08) share one layout.
L vehicleForm(const std::string& form) {
    // The revenue field is the payment with the discount added back: 9700 paid after a discount of
    // 300 shows 10000, 300 and a total of 9700. The first character of NUMERO_PARCELA_NOTIFICACAO
    // serves as the payment option, while form 05 reads up to 13 digits from that column.
    return nSegment(
        form,
        cat(cat(taxpayer(form, Unused("codigo_receita")),
                {
                    itemText("exercicio", "EXERCICIO", 4),
                    itemDigits("renavam", "RENAVAM", 9),
                    F("uf", [](const Ctx& c) { return first(c.item, "UNIDADE_FEDERATIVA", 2); }),
                    itemDigits("municipio", "CODIGO_MUNICIPIO", 5),
                    itemDigits("placa", "PLACA", 7),
                    F("opcao_pagamento",
                      [](const Ctx& c) { return first(c.item, "NUMERO_PARCELA_NOTIFICACAO", 1); }),
                    F("valor_receita", [](const Ctx& c) { return amount(taxPrincipal(c), 14); }),
                    F("valor_desconto",
                      [](const Ctx& c) { return amount(c.amounts.discounts, 14); }),
                }),
            taxClosing()));
}

// Forms 07 and 08 each keep a static of their own, because the form number is fixed in the table's
// name, shape and tax field when it is built.
const L& formN07() {
    static const L l = vehicleForm("07");
    return l;
}

const L& formN08() {
    static const L l = vehicleForm("08");
    return l;
}

// Positions 128-166 of the B after an N: filled only in lots of modality 22.
Maker only22(Maker m) {
    // The maker is moved into the closure, which outlives this call inside a static table. For
    // another modality it is not run, so its columns are not read.
    return [m = std::move(m)](const Ctx& c) { return c.modality == "22" ? m(c) : std::string(); };
}

}  // namespace

// Returns a reference to a static table, valid between calls. A modality such as "99", for which
// taxForm gives an empty string, ends in the exception rather than in a wrong form.
const L& segmentNLayout(const std::string& m) {
    const std::string form = taxForm(m);
    if (form == "01") return formN01();
    if (form == "02") return formN02();
    if (form == "03") return formN03();
    if (form == "05") return formN05();
    if (form == "07") return formN07();
    if (form == "08") return formN08();
    throw LayoutError("segment N has no form for modality " + m);
}

const L& segmentBTaxLayout() {
    static const L l(
        "segmento_B_tributo", shapes::itauSegmentBTax(),
        cat(cat(cat(detailStart("B"), {Unused("uso_banco_1")}), payeeAddress()),
            {
                F("telefone", only22([](const Ctx& c) {
                      // Non-digits go before the cut to 11, so "(11) 90000-0000" keeps its whole
                      // number as "11900000000".
                      return firstChars(plainUpper(SomenteNumeros(txt(c.item, "FONE_FORNECEDOR"))),
                                        11);
                  })),
                F("valor_acrescimos",
                  only22([](const Ctx& c) { return amount(c.amounts.additions, 14); })),
                F("valor_honorario", only22([](const Ctx& c) {
                      return amount(cents(c.item, "VALOR_HONORARIO"), 14);
                  })),
                Unused("uso_banco"),
            }));
    return l;
}

// The sums come from the context as they stand when the line is made, so they must already cover
// the lot's N rows and no row of another lot.
const L& lotTrailerTaxLayout() {
    static const L l(
        "trailer_lote_tributo", shapes::itauLotTrailerTax(),
        cat(lotControl(),
            {
                F("valor_principal", [](const Ctx& c) { return amount(c.lotPrincipalCents, 14); }),
                // The bank reads 38-51 as the other entities' total, which no form here carries
                // (the GPS's charges are its additions): principal + others + additions is the
                // amount collected. The IPVA keeps its discount total there, its principals
                // less it making the amount collected.
                F("valor_outras",
                  [](const Ctx& c) {
                      // The last N written decides for the whole lot; an empty lastTaxForm, like
                      // the other forms, puts zero here.
                      if (c.lastTaxForm == "07" || c.lastTaxForm == "08")
                          return amount(c.lotIpvaDiscountCents, 14);
                      return amount(0, 14);
                  }),
                F("valor_acrescimos", [](const Ctx& c) { return amount(c.lotAdditionsCents, 14); }),
                F("valor_total", [](const Ctx& c) { return amount(c.lotAmountCents, 14); }),
                Unused("uso_banco"),
                Unused("ocorrencias"),
            }));
    return l;
}

// Both fields carry the same lot sum, in 18 and 15 digits, so the narrower one sets the largest
// total the trailer can hold.
const L& lotTrailerBillLayout() {
    static const L l(
        "trailer_lote_concessionaria", shapes::itauLotTrailerBill(),
        cat(lotControl(),
            {
                F("valor_total", [](const Ctx& c) { return amount(c.lotAmountCents, 18); }),
                F("valor_pagamento", [](const Ctx& c) { return amount(c.lotAmountCents, 15); }),
                Unused("uso_banco"),
                Unused("ocorrencias"),
            }));
    return l;
}

// Calling this builds each table listed, so an unsound one can surface before a payment needs it.
// A new form belongs here as well as in taxForm, segmentNLayout and the two functions that split
// the amount. The pointers stay valid because they refer to statics.
std::vector<const L*> taxLayouts() {
    return {&segmentOLayout(),
            &formN01(),
            &formN02(),
            &formN03(),
            &formN05(),
            &formN07(),
            &formN08(),
            &segmentBTaxLayout(),
            &lotTrailerTaxLayout(),
            &lotTrailerBillLayout()};
}

}  // namespace itau
}  // namespace zv::remessa

// Itaú's bill segment O, its tax segment N in one form per tax, the segment B that follows an N,
// and the lot trailers of bill and tax lots.

#include "remittance/itau_cnab240_fields.h"

namespace zv::remessa {

int64_t itauRevenuePercentage(int64_t faceCents, int64_t revenueCents) {
    if (revenueCents == 0)
        throw ConversionError(
            "campo VALOR_RECEITA_BRUTA_ACUMULADA: receita bruta acumulada zero, "
            "sem percentual para o pagamento");
    const bool negative = (faceCents < 0) != (revenueCents < 0);
    const int64_t num = (faceCents < 0 ? -faceCents : faceCents) * 10000;
    const int64_t den = revenueCents < 0 ? -revenueCents : revenueCents;
    int64_t q = num / den;
    const int64_t r = num % den;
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
std::string faceAmount14(const Ctx& c) {
    return amount(c.amounts.face(), 14);
}

// The N segment around the fields of one form (positions 18-195).
L nSegment(const std::string& form, std::vector<Fld> fields) {
    return L("segmento_N" + form, 240,
             cat(cat(detailStart("N"), {K(15, "000", "camara")}),
                 cat(std::move(fields),
                     {
                         B(196, 20, "seu_numero", [](const Ctx& c) { return seuNumero(c.item); }),
                         S(216, 15),
                         S(231, 10),
                     })));
}

// A zero-filled field with the first `width` characters of a column of the row.
Fld itemText(int at, int width, const char* field, const char* column) {
    return Z(at, width, field,
             [column, width](const Ctx& c) { return first(c.item, column, width); });
}

// An amount of 14 digits read from a column of the row.
Fld itemAmount(int at, const char* field, const char* column) {
    return Z(at, 14, field, [column](const Ctx& c) { return amount(cents(c.item, column), 14); });
}

Fld paymentAmount(int at) {
    return Z(at, 14, "valor_pagamento", [](const Ctx& c) { return amount(c.amounts.payment, 14); });
}

Fld additionsAmount(int at) {
    return Z(at, 14, "valor_acrescimos",
             [](const Ctx& c) { return amount(c.amounts.additions, 14); });
}

// Positions 18-38 of the forms but 01: the tax, its code (20-23) and the contributor.
std::vector<Fld> taxpayer(const std::string& form, Fld code) {
    return {
        K(18, form, "tributo"),
        std::move(code),
        itemText(24, 1, "tipo_contribuinte", "TIPO_CONTRIBUINTE"),
        Z(25, 14, "id_contribuinte",
          [](const Ctx& c) { return digits(c.item, "ID_CONTRIBUINTE", 14); }),
    };
}

Fld revenueCode() {
    return B(20, 4, "codigo_receita",
             [](const Ctx& c) { return first(c.item, "CODIGO_RECEITA_TRIBUTO", 4); });
}

Fld contributorName() {
    return B(166, 30, "nome_contribuinte",
             [](const Ctx& c) { return name(c.item, "NOME_CONTRIBUINTE", 30); });
}

// From the total at `at` to position 195 in the forms but 01: total, due date, payment date,
// blanks and the contributor's name.
std::vector<Fld> taxClosing(int at) {
    return {
        Z(at, 14, "valor_total", faceAmount14),
        Z(at + 14, 8, "data_vencimento", dueDate),
        Z(at + 22, 8, "data_pagamento", paymentDate),
        S(at + 30, 166 - (at + 30)),
        contributorName(),
    };
}

}  // namespace

std::string taxForm(const std::string& m) {
    if (m == "17") return "01";
    if (m == "16") return "02";
    if (m == "18") return "03";
    if (m == "22") return "05";
    if (m == "25") return "07";
    if (m == "27") return "08";
    return {};
}

const L& segmentOLayout() {
    static const L l(
        "segmento_O", 240,
        cat(detailStart("O"),
            {
                K(15, "000", "camara"),
                B(18, 48, "linha_digitavel",
                  [](const Ctx& c) { return first(c.item, "LINHA_DIGITAVEL_BOLETO", 48); }),
                B(66, 30, "nome_contribuinte",
                  [](const Ctx& c) { return first(c.item, "NOME_CONTRIBUINTE", 30); }),
                Z(96, 8, "data_vencimento", dueDate),
                K(104, "REA", "moeda"),
                Z(107, 15, "valor_titulo",
                  [](const Ctx& c) { return amount(c.amounts.face(), 15); }),
                Z(122, 15, "valor_pagamento",
                  [](const Ctx& c) { return amount(c.amounts.face(), 15); }),
                Z(137, 8, "data_pagamento", paymentDate),
                Zeros(145, 15),
                S(160, 15),
                B(175, 20, "seu_numero", [](const Ctx& c) { return seuNumero(c.item); }),
                S(195, 21),
                S(216, 15),
                S(231, 10),
            }));
    return l;
}

namespace {

const L& formN01() {
    static const L l =
        nSegment("01", {
                           K(18, "01", "tributo"),
                           itemText(20, 4, "codigo_pagamento", "CODIGO_PARAMETRO_PAG_INSS"),
                           itemText(24, 6, "competencia", "EXERCICIO"),
                           Z(30, 14, "id_contribuinte",
                             [](const Ctx& c) { return digits(c.item, "ID_CONTRIBUINTE", 14); }),
                           paymentAmount(44),
                           additionsAmount(58),
                           Zeros(72, 14),
                           Z(86, 14, "valor_total", faceAmount14),
                           Z(100, 8, "data_pagamento", paymentDate),
                           S(108, 8),
                           S(116, 50),
                           contributorName(),
                       });
    return l;
}

const L& formN02() {
    static const L l = nSegment(
        "02", cat(cat(taxpayer("02", revenueCode()),
                      {
                          itemText(39, 8, "periodo_apuracao", "EXERCICIO"),
                          itemText(47, 17, "numero_referencia", "NUMERO_REFERENCIA_TRIBUTO"),
                          paymentAmount(64),
                          Zeros(78, 14),
                          additionsAmount(92),
                      }),
                  taxClosing(106)));
    return l;
}

// Simples Nacional: the share of the payment in the gross revenue.
const L& formN03() {
    static const L l = nSegment(
        "03",
        cat(cat(taxpayer("03", revenueCode()),
                {
                    itemText(39, 8, "periodo_apuracao", "EXERCICIO"),
                    Z(47, 9, "receita_bruta",
                      [](const Ctx& c) {
                          return amount(cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA"), 9);
                      }),
                    Z(56, 4, "percentual",
                      [](const Ctx& c) {
                          return std::to_string(itauRevenuePercentage(
                              c.amounts.face(), cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA")));
                      }),
                    S(60, 4),
                    paymentAmount(64),
                    itemAmount(78, "valor_multa", "MULTA"),
                    itemAmount(92, "valor_mora", "VALOR_MORA"),
                }),
            taxClosing(106)));
    return l;
}

std::string plainDigits(const Ctx& c, const char* column, int n) {
    return firstChars(plain(SomenteNumeros(txt(c.item, column))), n);
}

// Digits of a column of the row, accents and all else out, up to `width`.
Fld itemDigits(int at, int width, const char* field, const char* column) {
    return Z(at, width, field,
             [column, width](const Ctx& c) { return plainDigits(c, column, width); });
}

const L& formN05() {
    static const L l = nSegment(
        "05", cat(cat(taxpayer("05", revenueCode()),
                      {
                          itemDigits(39, 12, "inscricao_estadual", "INSCRICAO_ESTADUAL_TRIBUTO"),
                          itemDigits(51, 13, "divida_ativa", "CODIGO_DIVIDA_ATIVA"),
                          itemText(64, 6, "referencia", "EXERCICIO"),
                          itemDigits(70, 13, "parcela_notificacao", "NUMERO_PARCELA_NOTIFICACAO"),
                          paymentAmount(83),
                          itemAmount(97, "valor_mora", "VALOR_MORA"),
                          itemAmount(111, "valor_multa", "MULTA"),
                      }),
                  taxClosing(125)));
    return l;
}

// IPVA (07) and DPVAT (08) share one layout.
L vehicleForm(const std::string& form) {
    return nSegment(
        form,
        cat(cat(taxpayer(form, S(20, 4)),
                {
                    itemText(39, 4, "exercicio", "EXERCICIO"),
                    itemDigits(43, 9, "renavam", "RENAVAM"),
                    B(52, 2, "uf",
                      [](const Ctx& c) { return first(c.item, "UNIDADE_FEDERATIVA", 2); }),
                    itemDigits(54, 5, "municipio", "CODIGO_MUNICIPIO"),
                    itemDigits(59, 7, "placa", "PLACA"),
                    B(66, 1, "opcao_pagamento",
                      [](const Ctx& c) { return first(c.item, "NUMERO_PARCELA_NOTIFICACAO", 1); }),
                    Z(67, 14, "valor_receita", faceAmount14),
                    Z(81, 14, "valor_desconto",
                      [](const Ctx& c) { return amount(c.amounts.discounts, 14); }),
                }),
            taxClosing(95)));
}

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
    return [m = std::move(m)](const Ctx& c) { return c.modality == "22" ? m(c) : std::string(); };
}

}  // namespace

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
        "segmento_B_tributo", 240,
        cat(cat(cat(detailStart("B"), {S(15, 18)}), payeeAddress()),
            {
                B(128, 11, "telefone", only22([](const Ctx& c) {
                      return firstChars(plainUpper(SomenteNumeros(txt(c.item, "FONE_FORNECEDOR"))),
                                        11);
                  })),
                B(139, 14, "valor_acrescimos",
                  only22([](const Ctx& c) { return amount(c.amounts.additions, 14); })),
                B(153, 14, "valor_honorario", only22([](const Ctx& c) {
                      return amount(cents(c.item, "VALOR_HONORARIO"), 14);
                  })),
                S(167, 74),
            }));
    return l;
}

const L& lotTrailerTaxLayout() {
    static const L l(
        "trailer_lote_tributo", 240,
        cat(lotControl(),
            {
                Z(24, 14, "valor_principal",
                  [](const Ctx& c) { return amount(c.lotAmountCents, 14); }),
                Z(38, 14, "valor_outras",
                  [](const Ctx& c) {
                      if (c.lastTaxForm == "01") return amount(c.lotAmountCents, 14);
                      if (c.lastTaxForm == "07" || c.lastTaxForm == "08")
                          return amount(c.lotIpvaDiscountCents, 14);
                      return std::string();
                  }),
                Z(52, 14, "valor_acrescimos",
                  [](const Ctx& c) { return amount(c.lotAdditionsCents, 14); }),
                Z(66, 14, "valor_total", [](const Ctx& c) { return amount(c.lotAmountCents, 14); }),
                S(80, 151),
                S(231, 10),
            }));
    return l;
}

const L& lotTrailerBillLayout() {
    static const L l(
        "trailer_lote_concessionaria", 240,
        cat(lotControl(),
            {
                Z(24, 18, "valor_total", [](const Ctx& c) { return amount(c.lotAmountCents, 18); }),
                Z(42, 15, "valor_pagamento",
                  [](const Ctx& c) { return amount(c.lotAmountCents, 15); }),
                S(57, 174),
                S(231, 10),
            }));
    return l;
}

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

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
std::string contributor(const Ctx& c) {
    return name(c.item, "NOME_CONTRIBUINTE", 30);
}

std::vector<Fld> lotControl() {
    return {
        K(1, "341", "banco"),
        Z(4, 4, "lote", [](const Ctx& c) { return txt(c.lot, "NUMERO_LOTE"); }),
        K(8, "5", "tipo_registro"),
        S(9, 9),
        Z(18, 6, "quantidade_registros",
          [](const Ctx& c) { return std::to_string(c.lotRecordCount); }),
    };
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

Fld contributorName() {
    return B(166, 30, "nome_contribuinte", contributor);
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
                Z(107, 15, "valor_titulo", [](const Ctx& c) { return amount(c.faceCents, 15); }),
                Z(122, 15, "valor_pagamento", [](const Ctx& c) { return amount(c.faceCents, 15); }),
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
    static const L l = nSegment(
        "01",
        {
            K(18, "01", "tributo"),
            Z(20, 4, "codigo_pagamento",
              [](const Ctx& c) { return first(c.item, "CODIGO_PARAMETRO_PAG_INSS", 4); }),
            Z(24, 6, "competencia", [](const Ctx& c) { return first(c.item, "EXERCICIO", 6); }),
            Z(30, 14, "id_contribuinte",
              [](const Ctx& c) { return digits(c.item, "ID_CONTRIBUINTE", 14); }),
            Z(44, 14, "valor_pagamento",
              [](const Ctx& c) { return amount(c.amounts.payment, 14); }),
            Z(58, 14, "valor_acrescimos",
              [](const Ctx& c) { return amount(c.amounts.additions, 14); }),
            Zeros(72, 14),
            Z(86, 14, "valor_total", [](const Ctx& c) { return amount(c.faceCents, 14); }),
            Z(100, 8, "data_pagamento", paymentDate),
            S(108, 8),
            S(116, 50),
            contributorName(),
        });
    return l;
}

const L& formN02() {
    static const L l = nSegment(
        "02", {
                  K(18, "02", "tributo"),
                  B(20, 4, "codigo_receita",
                    [](const Ctx& c) { return first(c.item, "CODIGO_RECEITA_TRIBUTO", 4); }),
                  Z(24, 1, "tipo_contribuinte",
                    [](const Ctx& c) { return first(c.item, "TIPO_CONTRIBUINTE", 1); }),
                  Z(25, 14, "id_contribuinte",
                    [](const Ctx& c) { return digits(c.item, "ID_CONTRIBUINTE", 14); }),
                  Z(39, 8, "periodo_apuracao",
                    [](const Ctx& c) { return first(c.item, "EXERCICIO", 8); }),
                  Z(47, 17, "numero_referencia",
                    [](const Ctx& c) { return first(c.item, "NUMERO_REFERENCIA_TRIBUTO", 17); }),
                  Z(64, 14, "valor_pagamento",
                    [](const Ctx& c) { return amount(c.amounts.payment, 14); }),
                  Zeros(78, 14),
                  Z(92, 14, "valor_acrescimos",
                    [](const Ctx& c) { return amount(c.amounts.additions, 14); }),
                  Z(106, 14, "valor_total", [](const Ctx& c) { return amount(c.faceCents, 14); }),
                  Z(120, 8, "data_vencimento", dueDate),
                  Z(128, 8, "data_pagamento", paymentDate),
                  S(136, 30),
                  contributorName(),
              });
    return l;
}

const L& formN03() {
    static const L l = nSegment(
        "03", {
                  K(18, "03", "tributo"),
                  B(20, 4, "codigo_receita",
                    [](const Ctx& c) { return first(c.item, "CODIGO_RECEITA_TRIBUTO", 4); }),
                  Z(24, 1, "tipo_contribuinte",
                    [](const Ctx& c) { return first(c.item, "TIPO_CONTRIBUINTE", 1); }),
                  Z(25, 14, "id_contribuinte",
                    [](const Ctx& c) { return digits(c.item, "ID_CONTRIBUINTE", 14); }),
                  Z(39, 8, "periodo_apuracao",
                    [](const Ctx& c) { return first(c.item, "EXERCICIO", 8); }),
                  Z(47, 9, "receita_bruta",
                    [](const Ctx& c) {
                        return amount(cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA"), 9);
                    }),
                  Z(56, 4, "percentual",
                    [](const Ctx& c) {
                        return std::to_string(itauRevenuePercentage(
                            c.faceCents, cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA")));
                    }),
                  S(60, 4),
                  Z(64, 14, "valor_pagamento",
                    [](const Ctx& c) { return amount(c.amounts.payment, 14); }),
                  Z(78, 14, "valor_multa",
                    [](const Ctx& c) { return amount(cents(c.item, "MULTA"), 14); }),
                  Z(92, 14, "valor_mora",
                    [](const Ctx& c) { return amount(cents(c.item, "VALOR_MORA"), 14); }),
                  Z(106, 14, "valor_total", [](const Ctx& c) { return amount(c.faceCents, 14); }),
                  Z(120, 8, "data_vencimento", dueDate),
                  Z(128, 8, "data_pagamento", paymentDate),
                  S(136, 30),
                  contributorName(),
              });
    return l;
}

std::string plainDigits(const Ctx& c, const char* column, int n) {
    return firstChars(plain(SomenteNumeros(txt(c.item, column))), n);
}

const L& formN05() {
    static const L l = nSegment(
        "05",
        {
            K(18, "05", "tributo"),
            B(20, 4, "codigo_receita",
              [](const Ctx& c) { return first(c.item, "CODIGO_RECEITA_TRIBUTO", 4); }),
            Z(24, 1, "tipo_contribuinte",
              [](const Ctx& c) { return first(c.item, "TIPO_CONTRIBUINTE", 1); }),
            Z(25, 14, "id_contribuinte",
              [](const Ctx& c) { return digits(c.item, "ID_CONTRIBUINTE", 14); }),
            Z(39, 12, "inscricao_estadual",
              [](const Ctx& c) { return plainDigits(c, "INSCRICAO_ESTADUAL_TRIBUTO", 12); }),
            Z(51, 13, "divida_ativa",
              [](const Ctx& c) { return plainDigits(c, "CODIGO_DIVIDA_ATIVA", 13); }),
            Z(64, 6, "referencia", [](const Ctx& c) { return first(c.item, "EXERCICIO", 6); }),
            Z(70, 13, "parcela_notificacao",
              [](const Ctx& c) { return plainDigits(c, "NUMERO_PARCELA_NOTIFICACAO", 13); }),
            Z(83, 14, "valor_pagamento",
              [](const Ctx& c) { return amount(c.amounts.payment, 14); }),
            Z(97, 14, "valor_mora",
              [](const Ctx& c) { return amount(cents(c.item, "VALOR_MORA"), 14); }),
            Z(111, 14, "valor_multa",
              [](const Ctx& c) { return amount(cents(c.item, "MULTA"), 14); }),
            Z(125, 14, "valor_total", [](const Ctx& c) { return amount(c.faceCents, 14); }),
            Z(139, 8, "data_vencimento", dueDate),
            Z(147, 8, "data_pagamento", paymentDate),
            S(155, 11),
            contributorName(),
        });
    return l;
}

// IPVA (07) and DPVAT (08) share one layout.
L vehicleForm(const std::string& form) {
    return nSegment(
        form,
        {
            K(18, form, "tributo"),
            S(20, 4),
            Z(24, 1, "tipo_contribuinte",
              [](const Ctx& c) { return first(c.item, "TIPO_CONTRIBUINTE", 1); }),
            Z(25, 14, "id_contribuinte",
              [](const Ctx& c) { return digits(c.item, "ID_CONTRIBUINTE", 14); }),
            Z(39, 4, "exercicio", [](const Ctx& c) { return first(c.item, "EXERCICIO", 4); }),
            Z(43, 9, "renavam", [](const Ctx& c) { return plainDigits(c, "RENAVAM", 9); }),
            B(52, 2, "uf", [](const Ctx& c) { return first(c.item, "UNIDADE_FEDERATIVA", 2); }),
            Z(54, 5, "municipio",
              [](const Ctx& c) { return plainDigits(c, "CODIGO_MUNICIPIO", 5); }),
            Z(59, 7, "placa", [](const Ctx& c) { return plainDigits(c, "PLACA", 7); }),
            B(66, 1, "opcao_pagamento",
              [](const Ctx& c) { return first(c.item, "NUMERO_PARCELA_NOTIFICACAO", 1); }),
            Z(67, 14, "valor_receita", [](const Ctx& c) { return amount(c.faceCents, 14); }),
            Z(81, 14, "valor_desconto",
              [](const Ctx& c) { return amount(c.amounts.discounts, 14); }),
            Z(95, 14, "valor_total", [](const Ctx& c) { return amount(c.faceCents, 14); }),
            Z(109, 8, "data_vencimento", dueDate),
            Z(117, 8, "data_pagamento", paymentDate),
            S(125, 41),
            contributorName(),
        });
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
        cat(detailStart("B"),
            {
                S(15, 18),
                B(33, 30, "endereco_favorecido",
                  [](const Ctx& c) { return name(c.item, "ENDERECO_FORNECEDOR", 30); }),
                S(63, 5),
                S(68, 15),
                B(83, 15, "bairro_favorecido",
                  [](const Ctx& c) { return name(c.item, "BAIRRO_FORNECEDOR", 15); }),
                B(98, 20, "cidade_favorecido",
                  [](const Ctx& c) { return name(c.item, "CIDADE_FORNECEDOR", 20); }),
                Z(118, 8, "cep_favorecido",
                  [](const Ctx& c) {
                      return firstChars(Numero8(txt(c.item, "CEP_FORNECEDOR")), 8);
                  }),
                B(126, 2, "uf_favorecido",
                  [](const Ctx& c) { return plainUpper(txt(c.item, "UF_FORNECEDOR")); }),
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

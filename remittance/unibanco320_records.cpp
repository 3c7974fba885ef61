#include "remittance/unibanco320_records.h"

#include "core/rotinas.h"
#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa {

namespace {

using namespace fields;
using Ctx = UnibancoContext;
using L = UnibancoLayout;
using Fld = L::Field;

std::string ddmmyy(const std::optional<TDateTime>& d) {
    return datePattern(d, "ddmmyy");
}

std::string cents13(int64_t c) {
    return centsText(c, 13);
}
std::string amount(const Ctx& c) {
    return cents13(unibanco::paymentAmount(c.amounts));
}
std::string sequence(const Ctx& c) {
    return std::to_string(c.sequence);
}
std::string reference(const Ctx& c) {
    return trim(txt(c.item, "SEQUENCIAL_ITEM_PAGAMENTO"));
}
std::string cep8(const Ctx& c) {
    return Numero8(txt(c.item, "CEP_FORNECEDOR"));
}
std::string upperPlain(const Ctx& c, const char* column, int n) {
    return name(c.item, column, n);
}

// The paying company's agency, account and digit.
std::vector<Fld> companyAccount(int at, const std::string& suffix = {}) {
    return {
        Z(at, 4, "agencia_empresa" + suffix,
          [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
        Z(at + 4, 6, "conta_empresa" + suffix,
          [](const Ctx& c) { return whole(c.account, "NUMERO_CONTA"); }),
        Z(at + 10, 1, "digito_conta_empresa" + suffix,
          [](const Ctx& c) { return whole(c.account, "DIGITO_CONTA"); }),
    };
}

std::vector<Fld> typeTwoStart() {
    return cat({K(1, "2", "tipo_registro")}, companyAccount(2));
}

// Positions 51-54 and the amount at 55-67; `purpose` false writes "0" at 54.
std::vector<Fld> operation(bool purpose) {
    std::vector<Fld> f = {
        K(51, "4", "tipo_pagamento"),
        K(52, "0", "forma_pagamento"),
        Z(53, 1, "camara", [](const Ctx& c) { return first(c.item, "CODIGO_COMPENSACAO", 1); }),
    };
    if (purpose)
        f.push_back(Z(54, 1, "finalidade",
                      [](const Ctx& c) { return first(c.item, "FINALIDADE_DOC", 1); }));
    else
        f.push_back(K(54, "0", "finalidade"));
    f.push_back(Z(55, 13, "valor_pagamento", amount));
    return f;
}

std::vector<Fld> dates() {
    return {
        Z(83, 6, "data_geracao", [](const Ctx& c) { return ddmmyy(c.today); }),
        Z(89, 6, "data_pagamento", [](const Ctx& c) { return ddmmyy(c.paymentDate); }),
    };
}

Fld controlFieldOf() {
    return Z(263, 18, "campo_controle", [](const Ctx& c) {
        const auto in = unibanco::controlInputs(c);
        const auto f = unibanco::controlField(in.favoured, in.value, in.operation);
        // The validation refuses a row whose field cannot be computed, before any file.
        return f.value_or(std::string());
    });
}

Fld sequenceAt315() {
    return Z(315, 6, "sequencial", sequence);
}

Fld personType() {
    return Z(281, 2, "tipo_inscricao_favorecido", [](const Ctx& c) {
        return trim(txt(c.item, "TIPO_PESSOA_FAVORECIDO")) == "F" ? std::string("01")
                                                                  : std::string("02");
    });
}

Fld payeeCnpj() {
    return Z(283, 14, "cnpj_favorecido",
             [](const Ctx& c) { return wholeDigits(c.item, "CNPJ_FAVORECIDO"); });
}

// Positions 41-50 of modality 01: ten account characters, or nine and the first digit character
// when the digit has two.
std::string account41(const RowView* item) {
    const std::string digit = trim(txt(item, "DIGITO_CONTA_CORRENTE"));
    if (lengthChars(digit) < 2) return PreencherZeros(whole(item, "CONTA_CORRENTE"), 10);
    return PreencherZeros(whole(item, "CONTA_CORRENTE"), 9) +
           PreencherZeros(firstChars(txt(item, "DIGITO_CONTA_CORRENTE"), 1), 1);
}

std::vector<Fld> payeeBank() {
    return {
        Z(33, 4, "banco_favorecido",
          [](const Ctx& c) { return whole(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
        Z(37, 4, "agencia_favorecido",
          [](const Ctx& c) { return whole(c.item, "CODIGO_AGENCIA_FORNECEDOR"); }),
    };
}

std::vector<Fld> payeeAddress() {
    return {
        B(125, 30, "endereco_favorecido",
          [](const Ctx& c) { return upperPlain(c, "ENDERECO_FORNECEDOR", 30); }),
        B(155, 15, "cidade_favorecido",
          [](const Ctx& c) { return upperPlain(c, "CIDADE_FORNECEDOR", 15); }),
        B(170, 2, "uf_favorecido", [](const Ctx& c) { return upperPlain(c, "UF_FORNECEDOR", 2); }),
        Z(172, 5, "cep_favorecido", [](const Ctx& c) { return firstChars(cep8(c), 5); }),
    };
}

Fld payeeName() {
    return B(95, 30, "nome_favorecido",
             [](const Ctx& c) { return upperPlain(c, "RAZAO_SOCIAL_FAVORECIDO", 30); });
}
Fld titleNumber() {
    return B(220, 15, "numero_titulo",
             [](const Ctx& c) { return upperPlain(c, "NUMERO_TITULO", 15); });
}
Fld reference15() {
    return Z(68, 15, "seu_numero", reference);
}
Fld reference11() {
    return Z(248, 11, "seu_numero",
             [](const Ctx& c) { return first(c.item, "SEQUENCIAL_ITEM_PAGAMENTO", 11); });
}
Fld accountDigit314() {
    return B(314, 1, "digito_conta_favorecido", [](const Ctx& c) {
        return plain(upperAscii(whole(c.item, "DIGITO_CONTA_CORRENTE")));
    });
}

// Positions 220-306 of modalities 01 and 02: the title number, the credit's constants, the
// control field and the payee's registration.
std::vector<Fld> creditTail() {
    return {
        titleNumber(), K(235, "14"), S(237, 11), K(248, "00000000000"),
        K(259, "01"),  K(261, "0"),  S(262, 1),  controlFieldOf(),
        personType(),  payeeCnpj(),  S(297, 10),
    };
}

const L& modality01() {
    static const L l(
        "detalhe_01", 320,
        cat(cat(typeTwoStart(),
                {
                    S(13, 17),
                    B(30, 3, "complemento_cep",
                      [](const Ctx& c) { return charsAt(cep8(c), 6, 3); }),
                }),
            cat(cat(payeeBank(), cat({Z(41, 10, "conta_favorecido",
                                        [](const Ctx& c) { return account41(c.item); })},
                                     operation(true))),
                cat(cat({reference15()}, dates()),
                    cat(cat(cat({payeeName()}, payeeAddress()),
                            cat({
                                    S(177, 20),
                                    B(197, 20, "agencia_banco",
                                      [](const Ctx& c) {
                                          return firstChars(
                                              "AGENCIA " +
                                                  plainUpper(txt(c.item, "NOME_BANCO_FORNECEDOR")),
                                              20);
                                      }),
                                    K(217, "000"),
                                },
                                creditTail())),
                        {
                            Z(307, 5, "cep_favorecido_2",
                              [](const Ctx& c) { return firstChars(cep8(c), 5); }),
                            S(312, 1),
                            B(313, 1, "digito_agencia_favorecido",
                              [](const Ctx& c) {
                                  return plain(
                                      upperAscii(whole(c.item, "DIGITO_AGENCIA_FORNECEDOR")));
                              }),
                            B(314, 1, "digito_conta_favorecido",
                              [](const Ctx& c) {
                                  const std::string d = trim(txt(c.item, "DIGITO_CONTA_CORRENTE"));
                                  const std::string raw = txt(c.item, "DIGITO_CONTA_CORRENTE");
                                  return plain(upperAscii(
                                      lengthChars(d) >= 2 ? charsAt(raw, 2) : firstChars(raw, 1)));
                              }),
                            sequenceAt315(),
                        })))));
    return l;
}

// The tail of modalities 02 and 03 from 95: the payee and the blank stretch to 219.
std::vector<Fld> nameAndBlanks() {
    return {payeeName(), S(125, 95)};
}

std::vector<Fld> payeeAccountFields() {
    return cat(payeeBank(), {Z(41, 10, "conta_favorecido",
                               [](const Ctx& c) { return whole(c.item, "CONTA_CORRENTE"); })});
}

const L& modality02() {
    static const L l(
        "detalhe_02", 320,
        cat(cat(cat(typeTwoStart(), {S(13, 20)}), cat(payeeAccountFields(), operation(true))),
            cat(cat({reference15()}, dates()),
                cat(cat(nameAndBlanks(), creditTail()), {
                                                            B(307, 5, "codigo_finalidade",
                                                              [](const Ctx& c) {
                                                                  const std::string f = trim(txt(
                                                                      c.item, "FINALIDADE_DOC"));
                                                                  if (f == "1")
                                                                      return std::string("00610");
                                                                  if (f == "2")
                                                                      return std::string("00636");
                                                                  if (f == "3")
                                                                      return std::string("00617");
                                                                  if (f == "4")
                                                                      return std::string("00606");
                                                                  return std::string();
                                                              }),
                                                            S(312, 2),
                                                            accountDigit314(),
                                                            sequenceAt315(),
                                                        }))));
    return l;
}

const L& modality03() {
    static const L l(
        "detalhe_03", 320,
        cat(cat(cat(typeTwoStart(), {S(13, 20)}), cat(payeeAccountFields(), operation(false))),
            cat(cat({reference15()}, dates()),
                cat(nameAndBlanks(),
                    {
                        Z(220, 15, "numero_oc",
                          [](const Ctx& c) {
                              return firstChars(
                                  SomenteNumeros(plain(txt(c.item, "NUMERO_TITULO_BANCO"))), 15);
                          }),
                        K(235, "14"),
                        B(237, 5, "codigo_servico",
                          [](const Ctx& c) {
                              const auto bank = layouts::strictWholeNumber(
                                  trim(txt(c.item, "CODIGO_BANCO_FORNECEDOR")));
                              return bank && *bank == 409 ? std::string("77445")
                                                          : std::string("77500");
                          }),
                        Z(242, 6, "data_vencimento",
                          [](const Ctx& c) {
                              return ddmmyy(dateOf(c.item, "DATA_VENCIMENTO_ORIGINAL"));
                          }),
                        K(248, "00000000000"),
                        K(259, "01"),
                        S(261, 2),
                        controlFieldOf(),
                        Z(281, 20, "seu_numero_2",
                          [](const Ctx& c) {
                              return first(c.item, "SEQUENCIAL_ITEM_PAGAMENTO", 20);
                          }),
                        S(301, 13),
                        accountDigit314(),
                        sequenceAt315(),
                    }))));
    return l;
}

const L& modality04() {
    static const L l(
        "detalhe_04", 320,
        cat(cat(cat(typeTwoStart(),
                    {S(13, 17), B(30, 3, "complemento_cep",
                                  [](const Ctx& c) { return charsAt(cep8(c), 6, 3); })}),
                cat(payeeBank(), cat({K(41, "0000000000", "conta_favorecido")}, operation(true)))),
            cat(cat({reference15()}, dates()),
                cat(cat({payeeName()}, payeeAddress()), {
                                                            S(177, 43),
                                                            titleNumber(),
                                                            K(235, "14"),
                                                            S(237, 11),
                                                            K(248, "00000000000"),
                                                            K(259, "01"),
                                                            S(261, 2),
                                                            controlFieldOf(),
                                                            personType(),
                                                            payeeCnpj(),
                                                            S(297, 18),
                                                            sequenceAt315(),
                                                        }))));
    return l;
}

// Positions 69-136 of the tax records 05 and 06, after the contributor kind at 68.
std::vector<Fld> contributor(int periodWidth) {
    return cat(
        cat({Z(69, 14, "id_contribuinte",
               [](const Ctx& c) { return wholeDigits(c.item, "ID_CONTRIBUINTE"); })},
            dates()),
        {
            B(95, 30, "nome_contribuinte",
              [](const Ctx& c) { return upperPlain(c, "NOME_CONTRIBUINTE", 30); }),
            B(125, 4, "codigo_receita",
              [](const Ctx& c) { return whole(c.item, "CODIGO_RECEITA_TRIBUTO"); }),
            periodWidth == 8 ? Fld(Z(129, 8, "exercicio",
                                     [](const Ctx& c) { return first(c.item, "EXERCICIO", 8); }))
                             : Fld(Z(129, 6, "exercicio",
                                     [](const Ctx& c) { return first(c.item, "EXERCICIO", 6); })),
        });
}

// The principal of the tax records 05 and 06: the payment less the fine and the interest they
// carry beside it, so that the three add up to the amount at 55.
int64_t taxPrincipal(const Ctx& c) {
    return principalOf(unibanco::paymentAmount(c.amounts),
                       {{"multa", cents(c.item, "MULTA")}, {"juros", cents(c.item, "VALOR_MORA")}});
}

// Positions 137-175 of the tax records 05 and 06: the principal, the fine and the interest.
std::vector<Fld> taxAmounts() {
    return {
        Z(137, 13, "valor_principal", [](const Ctx& c) { return cents13(taxPrincipal(c)); }),
        Z(150, 13, "valor_multa", [](const Ctx& c) { return cents13(cents(c.item, "MULTA")); }),
        Z(163, 13, "valor_juros",
          [](const Ctx& c) { return cents13(cents(c.item, "VALOR_MORA")); }),
        S(176, 40),
        S(216, 4),
        S(220, 15),
        K(235, "14"),
        K(237, "1", "tipo_tributo"),
    };
}

std::vector<Fld> taxTail() {
    return {reference11(), K(259, "01"), S(261, 2),      controlFieldOf(),
            S(281, 30),    S(311, 4),    sequenceAt315()};
}

int64_t revenueCents(const Ctx& c) {
    return cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA");
}

const L& modality05() {
    static const L l("detalhe_05", 320,
                     cat(cat(cat(typeTwoStart(),
                                 {
                                     S(13, 20),
                                     Z(33, 13, "receita_bruta",
                                       [](const Ctx& c) { return cents13(revenueCents(c)); }),
                                     Z(46, 5, "percentual",
                                       [](const Ctx& c) {
                                           const auto share = unibanco::revenueShare(
                                               taxPrincipal(c), revenueCents(c));
                                           // The validation refuses a DARF Simples without revenue.
                                           return share ? std::to_string(*share) : std::string();
                                       }),
                                 }),
                             cat(operation(true), {K(68, "2", "tipo_contribuinte")})),
                         cat(cat(contributor(8), taxAmounts()), cat({S(238, 10)}, taxTail()))));
    return l;
}

const L& modality06() {
    static const L l(
        "detalhe_06", 320,
        cat(cat(cat(typeTwoStart(),
                    {
                        S(13, 20),
                        Z(33, 17, "referencia",
                          [](const Ctx& c) { return whole(c.item, "NUMERO_REFERENCIA_TRIBUTO"); }),
                        S(50, 1),
                    }),
                cat(operation(true), {Z(68, 1, "tipo_contribuinte",
                                        [](const Ctx& c) {
                                            const std::string t =
                                                trim(txt(c.item, "TIPO_CONTRIBUINTE"));
                                            return t == "1"   ? std::string("2")
                                                   : t == "2" ? std::string("1")
                                                              : std::string("0");
                                        })})),
            cat(cat(contributor(8), taxAmounts()),
                cat({S(238, 2), Z(240, 8, "data_vencimento",
                                  [](const Ctx& c) {
                                      return datePattern(
                                          dateOf(c.item, "DATA_VENCIMENTO_SEM_FORMATO"),
                                          "yyyymmdd");
                                  })},
                    taxTail()))));
    return l;
}

const L& modality07() {
    static const L l(
        "detalhe_07", 320,
        cat(cat(cat(typeTwoStart(), {S(13, 38)}),
                cat(operation(true),
                    {Z(68, 1, "tipo_documento", [](const Ctx& c) { return first(c.item, "TIPO_DOCUMENTO", 1); })})),
            cat(contributor(6),
                cat({
                        Z(135, 13, "valor_bruto", [](const Ctx& c) { return cents13(c.amounts.payment); }),
                        Z(148, 13, "valor_deducoes", [](const Ctx& c) { return cents13(c.amounts.discounts); }),
                        Z(161, 13, "valor_acrescimos", [](const Ctx& c) { return cents13(c.amounts.additions); }),
                        S(174, 40),
                        S(214, 6),
                        S(220, 15),
                        K(235, "14"),
                        K(237, "2", "tipo_tributo"),
                        S(238, 10),
                    },
                    taxTail()))));
    return l;
}

const L& modality31() {
    static const L l(
        "detalhe_31", 320,
        cat(cat(cat(typeTwoStart(),
                    {
                        S(13, 20),
                        Z(33, 4, "banco_favorecido",
                          [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                        S(37, 14),
                    }),
                operation(true)),
            cat(cat({reference15()}, dates()),
                {
                    payeeName(),
                    Z(125, 3, "banco_codigo_barras",
                      [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                    K(128, "9", "moeda"),
                    Z(129, 1, "digito_codigo_barras",
                      [](const Ctx& c) { return whole(c.item, "DIGITO_CODIGO_BARRA"); }),
                    Z(130, 4, "fator_vencimento",
                      [](const Ctx& c) { return txt(c.item, "FATOR_VENCIMENTO"); }),
                    Z(134, 10, "valor_codigo_barras",
                      [](const Ctx& c) { return centsText(cents(c.item, "VALOR_DOCUMENTO"), 10); }),
                    B(144, 25, "campo_livre",
                      [](const Ctx& c) { return plainUpper(txt(c.item, "CAMPO_LIVRE")); }),
                    S(169, 3),
                    S(172, 5),
                    S(177, 20),
                    B(197, 20, "nosso_numero",
                      [](const Ctx& c) { return first(c.item, "NOSSO_NUMERO", 20); }),
                    S(217, 3),
                    titleNumber(),
                    K(235, "14"),
                    S(237, 5),
                    Z(242, 6, "data_vencimento",
                      [](const Ctx& c) {
                          return ddmmyy(dateOf(c.item, "DATA_VENCIMENTO_SEM_FORMATO"));
                      }),
                    K(248, "00000000000"),
                    K(259, "01"),
                    S(261, 2),
                    controlFieldOf(),
                    Z(281, 5, "agencia_favorecido",
                      [](const Ctx& c) { return whole(c.item, "CODIGO_AGENCIA_FORNECEDOR"); }),
                    Z(286, 15, "conta_favorecido",
                      [](const Ctx& c) { return whole(c.item, "CONTA_CORRENTE"); }),
                    S(301, 14),
                    sequenceAt315(),
                })));
    return l;
}

const L& modality30() {
    static const L l(
        "detalhe_30", 320,
        cat(cat(cat({K(1, "1", "tipo_registro")}, companyAccount(2)),
                cat(companyAccount(13, "_2"), companyAccount(24, "_3"))),
            {
                K(35, "01"),
                S(37, 7),
                Z(44, 25, "seu_numero", reference),
                K(69, "14"),
                K(71, "01"),
                Z(73, 11, "nosso_numero",
                  [](const Ctx& c) { return first(c.item, "NOSSO_NUMERO", 11); }),
                Z(84, 6, "data_pagamento", [](const Ctx& c) { return ddmmyy(c.paymentDate); }),
                Z(90, 13, "valor_documento",
                  [](const Ctx& c) {
                      return firstChars(cents13(cents(c.item, "VALOR_DOCUMENTO")), 13);
                  }),
                Z(103, 13, "valor_juros",
                  [](const Ctx& c) { return cents13(cents(c.item, "VALOR_MORA")); }),
                K(116, "0000000000000"),
                Z(129, 13, "valor_deducoes",
                  [](const Ctx& c) { return cents13(c.amounts.discounts); }),
                Z(142, 13, "valor_pagamento", amount),
                Z(155, 13, "valor_acrescimos",
                  [](const Ctx& c) { return cents13(c.amounts.additions); }),
                S(168, 147),
                sequenceAt315(),
            }));
    return l;
}

}  // namespace

namespace unibanco {

const UnibancoLayout& headerLayout() {
    static const L l(
        "header", 320,
        cat(cat({K(1, "0", "tipo_registro"), K(2, "1", "operacao"), K(3, "REMESSA"), K(10, "08"),
                 K(12, "CONTAS A PAGAR")},
                companyAccount(26)),
            {
                B(37, 30, "nome_empresa",
                  [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 30); }),
                B(67, 18, "banco", [](const Ctx&) { return std::string("409UNIBANCO"); }),
                Z(85, 6, "data_geracao", [](const Ctx& c) { return ddmmyy(c.today); }),
                S(91, 224),
                K(315, "000001", "sequencial"),
            }));
    return l;
}

const UnibancoLayout& trailerLayout() {
    static const L l(
        "trailer", 320,
        {
            K(1, "9", "tipo_registro"),
            Z(2, 6, "quantidade_pagamentos",
              [](const Ctx& c) { return firstChars(c.paymentCount, 6); }),
            Z(8, 13, "valor_total", [](const Ctx& c) { return cents13(c.generatedCents); }),
            Z(21, 6, "quantidade_registros", sequence),
            S(27, 288),
            sequenceAt315(),
        });
    return l;
}

const UnibancoLayout* detailLayout(const std::string& modality) {
    const std::string m = mod2(modality);
    if (m == "01") return &modality01();
    if (m == "02") return &modality02();
    if (m == "03") return &modality03();
    if (m == "04") return &modality04();
    if (m == "05") return &modality05();
    if (m == "06") return &modality06();
    if (m == "07") return &modality07();
    if (m == "30") return &modality30();
    if (m == "31") return &modality31();
    return nullptr;
}

std::vector<const UnibancoLayout*> allLayouts() {
    return {&headerLayout(), &modality01(), &modality02(),   &modality03(),
            &modality04(),   &modality05(), &modality06(),   &modality07(),
            &modality30(),   &modality31(), &trailerLayout()};
}

// The inputs keep their first characters: a value too long for them is refused by the record's own
// field, so the control field is never written from a cut value.
ControlInputs controlInputs(const UnibancoContext& c) {
    ControlInputs in;
    const std::string m = mod2(c.modality);
    const RowView* r = c.item;
    const std::string bankAgency =
        m == "01" || m == "02" || m == "03" || m == "04"
            ? PreencherZeros(first(r, "CODIGO_BANCO_FORNECEDOR", 4), 4) +
                  PreencherZeros(first(r, "CODIGO_AGENCIA_FORNECEDOR", 4), 4)
            : std::string();
    if (m == "01")
        in.favoured = bankAgency + account41(r);
    else if (m == "02" || m == "03")
        in.favoured = bankAgency + PreencherZeros(first(r, "CONTA_CORRENTE", 10), 10);
    else if (m == "04")
        in.favoured = bankAgency + "0000000000";
    else if (m == "06")
        in.favoured = PreencherZeros(first(r, "NUMERO_REFERENCIA_TRIBUTO", 17), 17) + "0";
    else if (m == "31")
        in.favoured = PreencherZeros(txt(r, "CODIGO_BANCO_FORNECEDOR"), 4) + std::string(14, '0');
    else  // "07"; "05" is a tax without a payee account as well
        in.favoured = std::string(18, '0');
    in.value = cents13(paymentAmount(c.amounts));
    in.operation = PreencherZeros(first(r, "CODIGO_COMPENSACAO", 1), 1);
    return in;
}

namespace {

std::optional<__int128> wholeNumber(std::string_view s) {
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    if (s.empty() || s.size() > 36) return std::nullopt;
    __int128 v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + (ch - '0');
    }
    return negative ? -v : v;
}

std::string decimal(__int128 v) {
    const bool negative = v < 0;
    if (negative) v = -v;
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    if (s.size() < 18) s.insert(0, 18 - s.size(), '0');
    return negative ? "-" + s : s;
}

}  // namespace

std::optional<std::string> controlProduct(std::string_view favoured, std::string_view value,
                                          std::string_view operation) {
    const auto f = wholeNumber(favoured), v = wholeNumber(value), o = wholeNumber(operation);
    if (!f || !v || !o) return std::nullopt;
    return decimal((*f + *v) * *o);
}

std::optional<std::string> controlField(std::string_view favoured, std::string_view value,
                                        std::string_view operation) {
    auto p = controlProduct(favoured, value, operation);
    if (!p || p->front() == '-') return std::nullopt;
    return p->substr(p->size() - 18);
}

std::string controlProblem(const UnibancoContext& c) {
    const ControlInputs in = controlInputs(c);
    if (!wholeNumber(in.favoured))
        return "O banco, a agência, a conta ou a referência do favorecido (\"" + in.favoured +
               "\") tem caracteres que não são dígitos: o campo de controle não pode ser "
               "calculado!";
    if (!wholeNumber(in.operation) || in.operation == "0")
        return "A câmara de compensação \"" + trim(txt(c.item, "CODIGO_COMPENSACAO")) +
               "\" não informa a operação (DOC ou TED) do campo de controle!";
    if (!controlField(in.favoured, in.value, in.operation))
        return "O valor do pagamento é negativo: o campo de controle não pode ser calculado!";
    return {};
}

std::optional<int64_t> revenueShare(int64_t amountCents, int64_t revenue) {
    if (revenue <= 0) return std::nullopt;
    const __int128 num = static_cast<__int128>(amountCents) * 10000;
    __int128 q = num / revenue;
    __int128 r = num % revenue;
    if (r < 0) {
        r += revenue;
        --q;
    }
    if (2 * r > revenue || (2 * r == revenue && q % 2 != 0)) ++q;
    return static_cast<int64_t>(q);
}

}  // namespace unibanco

}  // namespace zv::remessa

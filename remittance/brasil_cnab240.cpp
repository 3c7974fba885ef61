#include "remittance/brasil_cnab240.h"

#include <initializer_list>

#include "core/rotinas.h"
#include "layouts/cnab240_shapes.h"
#include "remittance/bradesco_cnab240.h"
#include "remittance/cnab240_tables.h"
#include "remittance/febraban_segments.h"
#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa {

namespace {

using namespace fields;
using namespace table240;

// The item's reference as the credit records carry it (the others: upperReference).
std::string reference(const Ctx& c) {
    return trim(txt(c.item, "SEQUENCIAL_ITEM_PAGAMENTO"));
}

bool payeeBank1(const RowView* item) {
    return numberEquals(item, "CODIGO_BANCO_FORNECEDOR", 1);
}

// --- building the tables --------------------------------------------------------------------

const char* const kBank = "001";

// Positions 18-102 of the file and lot headers.
std::vector<Fld> company() {
    return {
        Z(18, 1, "tipo_inscricao", [](const Ctx& c) { return registrationType(c.account); }),
        Z(19, 14, "cnpj_empresa",
          [](const Ctx& c) { return wholeDigits(c.account, "CNPJ_EMPRESA"); }),
        B(33, 20, "convenio",
          [](const Ctx& c) {
              return PreencherZeros(first(c.account, "CODIGO_CONVENIO_PAGAMENTO", 9), 9) + "0126";
          }),
        Z(53, 5, "agencia", [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
        B(58, 1, "digito_agencia", [](const Ctx& c) { return whole(c.account, "DIGITO_AGENCIA"); }),
        Z(59, 12, "conta", [](const Ctx& c) { return whole(c.account, "NUMERO_CONTA"); }),
        B(71, 1, "digito_conta_1",
          [](const Ctx& c) { return upperAscii(charsAt(txt(c.account, "DIGITO_CONTA"), 1)); }),
        B(72, 1, "digito_conta_2",
          [](const Ctx& c) { return upperAscii(charsAt(txt(c.account, "DIGITO_CONTA"), 2)); }),
        B(73, 30, "nome_empresa",
          [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 30); }),
    };
}

const L& fileHeaderLayout() {
    static const L l("header_arquivo", 240,
                     cat(cat(controlFields<Ctx>(kBank, "0000", "0"), {S(9, 9)}),
                         cat(cat(company(),
                                 {
                                     K(103, "BANCO DO BRASIL" + std::string(15, ' '), "nome_banco"),
                                     S(133, 10),
                                 }),
                             cat(generationFields<Ctx>("030"), {
                                                                   K(167, "00000", "densidade"),
                                                                   S(172, 20),
                                                                   S(192, 20),
                                                                   S(212, 11),
                                                                   S(223, 3),
                                                                   K(226, "000", "ocorrencias"),
                                                                   S(229, 2),
                                                                   S(231, 10),
                                                               }))));
    return l;
}

const L& lotHeaderLayout() {
    static const L l(
        "header_lote", 240,
        cat(lotHeaderStart<Ctx>(kBank, K(14, "020", "versao_lote")),
            cat(cat(company(), {S(103, 40)}),
                cat(companyAddressFields<Ctx>({S(173, 5), S(178, 15)}), {S(223, 18)}))));
    return l;
}

// Below 5,000.00 in both amounts a "018" payment goes through the clearing house ("700").
std::string clearing(const Ctx& c) {
    if (payeeBank1(c.item)) return "000";
    if (mod2In(c, {"02", "04", "05"})) return "000";
    const std::string code = txt(c.item, "CODIGO_COMPENSACAO");
    if (trim(code) == "018")
        return cents(c.item, "VALOR_DOCUMENTO") < 500000 && cents(c.item, "VALOR_BRUTO") < 500000
                   ? "700"
                   : "018";
    return plain(PreencherZeros(upperAscii(firstChars(code, 3)), 3));
}

// A field of the payee's account, filled by its maker: blank in lots of modality 10.
template <class M>
Fld account(int first, int width, std::string n, M m) {
    return {{std::move(n), first, width, Fill::Blanks},
            [m](const Ctx& c) { return mod2In(c, {"10"}) ? std::string() : m(c); }};
}

const L& segmentALayout() {
    static const L l(
        "segmento_A", 240,
        cat(detailOpening<Ctx>(kBank, "A"),
            {
                Z(18, 3, "camara", clearing),
                account(21, 3, "banco_favorecido",
                        [](const Ctx& c) {
                            return PreencherZeros(txt(c.item, "CODIGO_BANCO_FORNECEDOR"), 3);
                        }),
                account(24, 5, "agencia_favorecido",
                        [](const Ctx& c) {
                            return PreencherZeros(txt(c.item, "CODIGO_AGENCIA_FORNECEDOR"), 5);
                        }),
                account(29, 1, "digito_agencia_favorecido",
                        [](const Ctx& c) {
                            return mod2In(c, {"03"}) ? std::string()
                                                     : whole(c.item, "DIGITO_AGENCIA_FORNECEDOR");
                        }),
                account(
                    30, 12, "conta_favorecido",
                    [](const Ctx& c) { return PreencherZeros(txt(c.item, "CONTA_CORRENTE"), 12); }),
                account(42, 1, "digito_conta_favorecido_1",
                        [](const Ctx& c) { return payeeAccountDigit(c.item, 1); }),
                account(43, 1, "digito_conta_favorecido_2",
                        [](const Ctx& c) { return payeeAccountDigit(c.item, 2); }),
                B(44, 30, "nome_favorecido",
                  [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                B(74, 20, "seu_numero", reference),
                Z(94, 8, "data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
                K(102, "BRL", "moeda"),
                Zeros(105, 15),
                Z(120, 15, "valor_pagamento",
                  [](const Ctx& c) { return centsText(c.amounts.payment, 15); }),
                S(135, 20),
                Zeros(155, 8),
                Zeros(163, 15),
                S(178, 40),
                S(218, 12),
                K(230, "0", "aviso"),
                S(231, 10),
            }));
    return l;
}

const L& segmentBLayout() {
    static const L l(
        "segmento_B", 240,
        cat(segmentBStart<Ctx>(kBank),
            {
                B(33, 30, "endereco_favorecido",
                  [](const Ctx& c) { return name(c.item, "ENDERECO_FORNECEDOR", 30); }),
                S(63, 5),
                S(68, 15),
                B(83, 15, "bairro_favorecido",
                  [](const Ctx& c) { return name(c.item, "BAIRRO_FORNECEDOR", 15); }),
                B(98, 20, "cidade_favorecido",
                  [](const Ctx& c) { return name(c.item, "CIDADE_FORNECEDOR", 20); }),
                Z(118, 5, "cep_favorecido",
                  [](const Ctx& c) {
                      return firstChars(Numero8(txt(c.item, "CEP_FORNECEDOR")), 5);
                  }),
                B(123, 3, "complemento_cep_favorecido",
                  [](const Ctx& c) {
                      return charsAt(Numero8(txt(c.item, "CEP_FORNECEDOR")), 6, 3);
                  }),
                B(126, 2, "uf_favorecido",
                  [](const Ctx& c) { return upperAscii(txt(c.item, "UF_FORNECEDOR")); }),
                Z(128, 8, "data_vencimento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
                Z(136, 15, "valor_documento",
                  [](const Ctx& c) { return centsText(c.amounts.payment, 15); }),
                Z(151, 15, "valor_abatimento",
                  [](const Ctx& c) { return centsText(cents(c.item, "ABATIMENTO"), 15); }),
                Z(166, 15, "valor_desconto",
                  [](const Ctx& c) { return centsText(c.amounts.discounts, 15); }),
                Z(181, 15, "valor_mora",
                  [](const Ctx& c) { return centsText(cents(c.item, "VALOR_MORA"), 15); }),
                Zeros(196, 15),
                S(211, 15),
                S(226, 15),
            }));
    return l;
}

const L& segmentJLayout() {
    static const L l(
        "segmento_J", layouts::cnab240::brasilSegmentJ(),
        cat(detailRules<Ctx>(kBank, "J"),
            {
                C("tipo_movimento", "0"),
                C("codigo_instrucao", "00"),
                F("codigo_barras",
                  [](const Ctx& c) {
                      return plainUpper(titleBarCode(*c.item, c.amounts.payment));
                  }),
                F("nome_favorecido",
                  [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                F("data_vencimento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
                F("valor_titulo", [](const Ctx& c) { return centsText(c.amounts.face(), 15); }),
                F("valor_desconto",
                  [](const Ctx& c) { return centsText(c.amounts.discounts, 15); }),
                F("valor_acrescimo",
                  [](const Ctx& c) { return centsText(c.amounts.additions, 15); }),
                F("data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
                F("valor_pagamento", [](const Ctx& c) { return centsText(c.amounts.payment, 15); }),
                Unused("quantidade_moeda"),
                F("seu_numero", upperReference),
                F("nosso_numero", [](const Ctx& c) { return first(c.item, "NOSSO_NUMERO", 20); }),
                F("codigo_indice", [](const Ctx& c) { return txt(c.item, "CODIGO_INDICE"); }),
                Unused("uso_febraban"),
                Unused("ocorrencias"),
            }));
    return l;
}

const L& segmentJ52Layout() {
    static const L l("segmento_J52", 240, j52TitleFields<Ctx>("codigo_movimento", "identificador"));
    return l;
}

const FebrabanSegments& taxSegments() {
    static const FebrabanSegments s({
        .bank = kBank,
        .revenueCodeFill = Fill::Zeros,
        .darfReferenceFill = Fill::Zeros,
        .yourNumber = upperReference,
    });
    return s;
}

const L& lotTrailerLayout() {
    static const L l("trailer_lote", 240,
                     lotTrailerFields<Ctx>(
                         kBank, "somatorio_valores", B(60, 6, "numero_aviso", [](const Ctx& c) {
                             return mod2In(c, {"30", "31"}) ? std::string("000000") : std::string();
                         })));
    return l;
}

const L& fileTrailerLayout() {
    static const L l(
        "trailer_arquivo", 240,
        cat(fileTrailerStart<Ctx>(kBank, [](const Ctx& c) { return std::to_string(c.lotCount); }),
            {K(30, "000000", "quantidade_contas"), S(36, 205)}));
    return l;
}

Cnab240Controls<Ctx> controlRecords() {
    return {&fileHeaderLayout(), &lotHeaderLayout(), &lotTrailerLayout(), &fileTrailerLayout()};
}

const std::vector<const L*>& tables() {
    static const std::vector<const L*> all =
        taxSegments().around({&fileHeaderLayout(), &lotHeaderLayout(), &segmentALayout(),
                              &segmentBLayout(), &segmentJLayout(), &segmentJ52Layout()},
                             {&lotTrailerLayout(), &fileTrailerLayout()});
    return all;
}

class BrasilFileLayout : public Cnab240FileLayout {
  public:
    BrasilFileLayout() : Cnab240FileLayout(controlRecords(), "modalidade") {}

    const RecordShape* identify(std::string_view line) const override {
        const bool j52 = charsAt(line, 15, 1) == " ";
        // The key and amount stand alike in every N.
        return identifyIn(line, {{"A", &segmentALayout()},
                                 {"B", &segmentBLayout()},
                                 {"J", j52 ? &segmentJ52Layout() : &segmentJLayout()},
                                 {"O", &taxSegments().segmentO()},
                                 {"W", &taxSegments().segmentW()},
                                 {"N", taxSegments().segmentN("16")}});
    }

    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string&) const override {
        const RecordShape* s = &r.shape();
        if (s == &segmentALayout() || s == &segmentJLayout() || s == &taxSegments().segmentO() ||
            s->name().starts_with("segmento_N"))
            return ItemRef{trim(r.text("seu_numero")), r.number("valor_pagamento")};
        return std::nullopt;
    }
};

}  // namespace

bool creditModality(const std::string& m) {
    for (const char* s : {"01", "02", "03", "04", "05", "10"})
        if (m == s) return true;
    return false;
}

const WriterProfile& BrasilCnab240Writer::profile() const {
    static const WriterProfile* p = writerProfile("brasil");
    return *p;
}

const FileLayout& BrasilCnab240Writer::fileLayout() const {
    static const BrasilFileLayout l;
    return l;
}

std::string BrasilCnab240Writer::itemKey(const RowView& item) const {
    return seuNumero(&item);
}

const Cnab240Layout& BrasilCnab240Writer::layout(std::string_view wanted) {
    return layoutNamed(tables(), wanted);
}

std::vector<const Cnab240Layout*> BrasilCnab240Writer::allLayouts() {
    return tables();
}

Cnab240Controls<Cnab240Context> BrasilCnab240Writer::controls() const {
    return controlRecords();
}

std::vector<const Cnab240Layout*> BrasilCnab240Writer::detailRecords(
    const Cnab240Context& c) const {
    if (creditModality(mod2(c.modality))) return {&segmentALayout(), &segmentBLayout()};
    if (mod2In(c, {"30", "31"})) return {&segmentJLayout(), &segmentJ52Layout()};
    return taxSegments().detailRecords(c);
}

ItemAmounts BrasilCnab240Writer::itemAmounts(const Cnab240Context& c) const {
    return rowAmounts(*c.item, RowAmountRule::BradescoBrasil, c.paymentDate, c.today);
}

void BrasilCnab240Writer::validateItem(const RowView& item, const ValidationContext&,
                                       std::vector<std::string>& problems) const {
    const std::string m = trim(item.value("MODALIDADE_PAGAMENTO").asText());
    const std::string fin = trim(item.value("FINALIDADE_DOC").asText());
    if (trim(item.value("TIPO").asText()) == "D") {
        if (m == "04" && fin != "30")
            problems.push_back(
                "Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de "
                "salários)!");
        if (m == "05" && fin == "20")
            problems.push_back(
                "Modalidade (credito em conta poupança) não deve ser utilizada com o seviço "
                "(pagamento de fornecedor)!");
        if (m == "30" || m == "31") {
            if (fin != "98")
                problems.push_back(
                    "Modalidade (pagamento título BB/Outros) deve ser utilizada com o seviço "
                    "(pagamento diversos)!");
            else if (blank(item, "CAMPO_LIVRE"))
                problems.push_back(
                    "Na Modalidade (pagamento título BB/Outros) deve ser informado os dados do "
                    "Boleto (Campo Livre)!");
        }
    }
    for (auto& p : chargeCentFractions(item)) problems.push_back(std::move(p));
    if (!m.empty() && mod2In(m, {"30", "31"}))
        if (std::string p = joinedBarCodeProblem(item, BarCodeJoin::TitleSegmentJ); !p.empty())
            problems.push_back(std::move(p));
    checkBillBarCode(item, problems);
    // A lot of a modality without records, or a row no lot takes, would be a lot the file
    // counts without holding it.
    if (m.empty() || fin.empty() || !modalityHasRecords(m))
        problems.push_back("Modalidade de pagamento inválida ou não preenchida!");
}

}  // namespace zv::remessa

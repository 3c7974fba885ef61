#include "remittance/hsbc_cnab240.h"

#include <initializer_list>

#include "core/rotinas.h"
#include "remittance/cnab240_tables.h"
#include "remittance/febraban_segments.h"
#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa {

namespace {

using namespace fields;
using namespace table240;

const char* const kRefused = "Modalidade de pagamento inválida ou não preenchida!";

// The modalities this file has segments for: credits (A, B), INSS (A, B, D) and titles (J).
bool knownModality(const std::string& m) {
    return mod2In(m, {"01", "02", "03", "05", "07", "30", "31", "34"});
}
bool titleLot(const Ctx& c) {
    return mod2In(c.modality, {"30", "31"});
}

std::string rowModality(const Ctx& c) {
    return trim(txt(c.item, "MODALIDADE_PAGAMENTO"));
}

const char* const kBank = "399";

// Positions 18-70 of the file and lot headers.
std::vector<Fld> company() {
    return {
        K(18, "2", "tipo_inscricao"),
        Z(19, 14, "cnpj_empresa",
          [](const Ctx& c) { return Numero14(txt(c.account, "CNPJ_EMPRESA")); }),
        Z(33, 6, "identificacao_empresa",
          [](const Ctx& c) { return txt(c.account, "IDENTIFICACAO_EMPRESA"); }),
        S(39, 14),
        Z(53, 5, "agencia", [](const Ctx& c) { return txt(c.account, "CODIGO_AGENCIA"); }),
        S(58, 1),
        Z(59, 12, "conta", [](const Ctx& c) { return txt(c.account, "NUMERO_CONTA_HSBC"); }),
    };
}

std::string companyName(const Ctx& c) {
    return name(c.account, "RAZAO_SOCIAL_EMPRESA", 30);
}

const L& fileHeaderLayout() {
    static const L l("header_arquivo", 240,
                     cat(cat(controlFields<Ctx>(kBank, "0000", "0"), {S(9, 9)}),
                         cat(cat(company(),
                                 {
                                     B(71, 1, "digito_conta",
                                       [](const Ctx& c) {
                                           return upperAscii(txt(c.account, "DIGITO_CONTA_HSBC"));
                                       }),
                                     S(72, 1),
                                     B(73, 30, "nome_empresa", companyName),
                                     B(103, 30, "nome_banco",
                                       [](const Ctx& c) { return name(c.account, "BANCO", 30); }),
                                     S(133, 10),
                                 }),
                             cat(generationFields<Ctx>("020"), {
                                                                   K(167, "01600", "densidade"),
                                                                   K(172, "CPG", "reservado_banco"),
                                                                   K(175, "Y2K", "ano"),
                                                                   S(178, 63),
                                                               }))));
    return l;
}

const L& lotHeaderLayout() {
    static const L l(
        "header_lote", 240,
        cat(lotHeaderStart<Ctx>(
                kBank, K(14, "020", "versao_lote"),
                [](const Ctx& c) {
                    return titleLot(c) ? std::string("01") : txt(c.lot, "FINALIDADE_DOC");
                },
                [](const Ctx& c) { return c.modality; }),
            cat(cat(company(),
                    {
                        B(71, 1, "digito_conta",
                          [](const Ctx& c) {
                              return upperAscii(whole(c.account, "DIGITO_CONTA_HSBC"));
                          }),
                        S(72, 1),
                        B(73, 30, "nome_empresa", companyName),
                        S(103, 40),
                    }),
                cat(companyAddressFields<Ctx>({S(173, 20)}), {K(223, "N", "aviso"), S(224, 17)}))));
    return l;
}

// Positions 30-42 of segment A: no payee account for cheques and INSS, a fixed one for 07.
std::string payeeAccount(const Ctx& c) {
    const std::string m = rowModality(c);
    if (mod2In(m, {"02", "34"})) return "000000000000";
    if (mod2In(m, {"07"})) return "111111111111";
    return txt(c.item, "CONTA_CORRENTE_HSBC");
}
std::string payeeAccountDigit(const Ctx& c) {
    const std::string m = rowModality(c);
    if (mod2In(m, {"02", "34"})) return "0";
    if (mod2In(m, {"07"})) return "1";
    return trim(whole(c.item, "DIGITO_CONTA_CORRENTE_HSBC"));
}

const L& segmentALayout() {
    static const L l(
        "segmento_A", 240,
        cat(detailOpening<Ctx>(kBank, "A"),
            {
                B(18, 3, "camara",
                  [](const Ctx& c) {
                      return plain(upperAscii(first(c.item, "CODIGO_COMPENSACAO", 3)));
                  }),
                Z(21, 3, "banco_favorecido",
                  [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                Z(24, 5, "agencia_favorecido",
                  [](const Ctx& c) {
                      return mod2In(rowModality(c), {"05", "07", "34"})
                                 ? std::string("00000")
                                 : txt(c.item, "CODIGO_AGENCIA_FORNECEDOR");
                  }),
                S(29, 1),
                Z(30, 12, "conta_favorecido", payeeAccount),
                B(42, 1, "digito_conta_favorecido", payeeAccountDigit),
                S(43, 1),
                B(44, 30, "nome_favorecido",
                  [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                B(74, 16, "seu_numero",
                  [](const Ctx& c) { return trim(txt(c.item, "SEQUENCIAL_ITEM_PAGAMENTO")); }),
                S(90, 4),
                Z(94, 8, "data_vencimento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
                K(102, "R$ ", "moeda"),
                S(105, 17),
                Z(122, 13, "valor_pagamento",
                  [](const Ctx& c) { return centsText(c.amounts.payment, 13); }),
                K(135, "N", "aviso"),
                S(136, 94),
                K(230, "0", "finalidade_ted"),
                S(231, 10),
            }));
    return l;
}

// A CEP split after its digits alone, so "12345-678" and "12345678" give the same fields.
std::string cepDigits(const Ctx& c) {
    return SomenteNumeros(txt(c.item, "CEP_FORNECEDOR"));
}

const L& segmentBLayout() {
    static const L l(
        "segmento_B", 240,
        cat(detailStart<Ctx>(kBank, "B"),
            {
                S(15, 3),
                B(18, 1, "tipo_inscricao_favorecido",
                  [](const Ctx& c) { return personDigit(c.item, "TIPO_PESSOA_FAVORECIDO"); }),
                Z(19, 14, "cnpj_favorecido",
                  [](const Ctx& c) { return Numero14(txt(c.item, "CNPJ_FAVORECIDO")); }),
                B(33, 30, "endereco_favorecido",
                  [](const Ctx& c) { return name(c.item, "ENDERECO_FORNECEDOR", 30); }),
                S(63, 20),
                B(83, 15, "bairro_favorecido",
                  [](const Ctx& c) { return name(c.item, "BAIRRO_FORNECEDOR", 15); }),
                B(98, 20, "cidade_favorecido",
                  [](const Ctx& c) { return name(c.item, "CIDADE_FORNECEDOR", 20); }),
                B(118, 5, "cep_favorecido",
                  [](const Ctx& c) { return firstChars(cepDigits(c), 5); }),
                B(123, 3, "complemento_cep_favorecido",
                  [](const Ctx& c) { return charsAt(cepDigits(c), 6, 3); }),
                B(126, 2, "uf_favorecido",
                  [](const Ctx& c) { return upperAscii(txt(c.item, "UF_FORNECEDOR")); }),
                S(128, 113),
            }));
    return l;
}

const L& segmentDLayout() {
    static const L l(
        "segmento_D", 240,
        cat(detailStart<Ctx>(kBank, "D"),
            {
                S(15, 25),
                Z(40, 14, "cnpj_favorecido",
                  [](const Ctx& c) { return Numero14(txt(c.item, "CNPJ_FAVORECIDO")); }),
                Z(54, 4, "codigo_pagamento_inss",
                  [](const Ctx& c) { return txt(c.item, "CODIGO_PARAMETRO_PAG_INSS"); }),
                Z(58, 6, "competencia",
                  [](const Ctx& c) { return charsAt(txt(c.item, "DATA_VENCIMENTO"), 3, 6); }),
                Z(64, 15, "valor_tributo",
                  [](const Ctx& c) {
                      return centsText(HsbcCnab240Writer::taxPrincipal(c.amounts), 15);
                  }),
                K(79, "000000000000000", "valor_outras_entidades"),
                Z(94, 15, "valor_acrescimos",
                  [](const Ctx& c) { return centsText(c.amounts.additions, 15); }),
                S(109, 132),
            }));
    return l;
}

const L& segmentJLayout() {
    static const L l(
        "segmento_J", 240,
        cat(detailOpening<Ctx>(kBank, "J"),
            {
                Z(18, 3, "banco_favorecido",
                  [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                K(21, "9", "moeda"),
                B(22, 1, "digito_codigo_barras",
                  [](const Ctx& c) { return whole(c.item, "DIGITO_CODIGO_BARRA"); }),
                Z(23, 4, "fator_vencimento",
                  [](const Ctx& c) { return txt(c.item, "FATOR_VENCIMENTO"); }),
                Z(27, 10, "valor_codigo_barras",
                  [](const Ctx& c) { return centsText(cents(c.item, "VALOR_DOCUMENTO"), 10); }),
                B(37, 25, "campo_livre",
                  [](const Ctx& c) { return plainUpper(txt(c.item, "CAMPO_LIVRE")); }),
                B(62, 30, "nome_favorecido",
                  [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                Z(92, 8, "data_vencimento",
                  [](const Ctx& c) { return txt(c.item, "DATA_VENCIMENTO"); }),
                S(100, 2),
                Z(102, 13, "valor_pagamento",
                  [](const Ctx& c) { return centsText(c.amounts.payment, 13); }),
                S(115, 2),
                Z(117, 13, "valor_desconto",
                  [](const Ctx& c) {
                      return centsText(discountSurchargeFields(c.amounts).discount, 13);
                  }),
                S(130, 2),
                Z(132, 13, "valor_acrescimo",
                  [](const Ctx& c) {
                      return centsText(discountSurchargeFields(c.amounts).surcharge, 13);
                  }),
                Z(145, 8, "data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
                S(153, 2),
                Z(155, 13, "valor_documento",
                  [](const Ctx& c) { return centsText(cents(c.item, "VALOR_DOCUMENTO"), 13); }),
                S(168, 2),
                K(170, "0000000000000", "quantidade_moeda"),
                B(183, 20, "seu_numero",
                  [](const Ctx& c) { return name(c.item, "SEQUENCIAL_ITEM_PAGAMENTO", 20); }),
                S(203, 22),
                K(225, "N", "aviso"),
                S(226, 15),
            }));
    return l;
}

std::vector<Fld> trailerStart() {
    return cat(lotTrailerStart<Ctx>(kBank),
               {
                   S(24, 3),
                   Z(27, 15, "somatorio_valores",
                     [](const Ctx& c) { return centsText(c.lotAmountCents, 15); }),
               });
}

const L& lotTrailerLayout() {
    static const L l("trailer_lote", 240, cat(trailerStart(), {S(42, 199)}));
    return l;
}

const L& titleLotTrailerLayout() {
    static const L l(
        "trailer_lote_titulos", 240,
        cat(trailerStart(), {S(42, 1), K(43, "000000000000000", "quantidade_moeda"), S(58, 183)}));
    return l;
}

const L& fileTrailerLayout() {
    static const L l(
        "trailer_arquivo", 240,
        cat(fileTrailerStart<Ctx>(kBank, [](const Ctx& c) { return std::to_string(c.lotCount); }),
            {S(30, 211)}));
    return l;
}

Cnab240Controls<Ctx> controlRecords() {
    return {&fileHeaderLayout(), &lotHeaderLayout(), &lotTrailerLayout(), &fileTrailerLayout()};
}

const std::vector<const L*>& tables() {
    static const std::vector<const L*> all = {
        &fileHeaderLayout(), &lotHeaderLayout(),       &segmentALayout(),
        &segmentBLayout(),   &segmentDLayout(),        &segmentJLayout(),
        &lotTrailerLayout(), &titleLotTrailerLayout(), &fileTrailerLayout(),
    };
    return all;
}

}  // namespace

// The check reads each item's key and the amount the bank is asked to pay from the segment that
// opens it.
class HsbcCnab240Writer::CheckLayout : public Cnab240FileLayout {
  public:
    CheckLayout() : Cnab240FileLayout(controlRecords(), "modalidade") {}

    // A title lot's trailer carries the zeros of its currency quantity at 43.
    const RecordShape* identify(std::string_view line) const override {
        if (charsAt(line, 8, 1) == "5" && charsAt(line, 43, 1) == "0")
            return &titleLotTrailerLayout();
        return identifyIn(line, {{"A", &segmentALayout()},
                                 {"B", &segmentBLayout()},
                                 {"D", &segmentDLayout()},
                                 {"J", &segmentJLayout()}});
    }

    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string&) const override {
        if (&r.shape() != &segmentALayout() && &r.shape() != &segmentJLayout()) return std::nullopt;
        return ItemRef{trim(r.text("seu_numero")), r.number("valor_pagamento")};
    }
};

HsbcCnab240Writer::HsbcCnab240Writer() : checkLayout_(std::make_unique<CheckLayout>()) {}
HsbcCnab240Writer::~HsbcCnab240Writer() = default;

const WriterProfile& HsbcCnab240Writer::profile() const {
    static const WriterProfile* p = writerProfile("hsbc");
    return *p;
}

const FileLayout& HsbcCnab240Writer::fileLayout() const {
    return *checkLayout_;
}

std::string HsbcCnab240Writer::itemKey(const RowView& item) const {
    return seuNumero(&item);
}

const Cnab240Layout& HsbcCnab240Writer::layout(std::string_view wanted) {
    return layoutNamed(tables(), wanted);
}

std::vector<const Cnab240Layout*> HsbcCnab240Writer::allLayouts() {
    return tables();
}

void HsbcCnab240Writer::validateItem(const RowView& item, const ValidationContext&,
                                     std::vector<std::string>& problems) const {
    for (auto& p : chargeCentFractions(item)) problems.push_back(std::move(p));
    const std::string m = trim(item.value("MODALIDADE_PAGAMENTO").asText());
    if (m.empty()) {
        problems.push_back(kRefused);
        return;
    }
    // Tax modalities have no segment here, and a row no lot takes would be left out.
    if (!knownModality(m) || blank(item, "FINALIDADE_DOC")) {
        problems.push_back(kRefused);
        return;
    }
    const bool bank399 = numberEquals(&item, "CODIGO_BANCO_FORNECEDOR", 399);
    const bool noAccount = blank(item, "CODIGO_AGENCIA_FORNECEDOR") ||
                           blank(item, "CONTA_CORRENTE") || blank(item, "DIGITO_CONTA_CORRENTE");
    const char* const accountMessage =
        "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!";

    if (blank(item, "CODIGO_BANCO_FORNECEDOR"))
        problems.push_back("Código banco fornecedor incorreto!");
    if (mod2In(m, {"01", "30", "31"}) && bank399 && noAccount) problems.push_back(accountMessage);
    if (mod2In(m, {"02"}) && blank(item, "CODIGO_AGENCIA_FORNECEDOR"))
        problems.push_back("Verifique a Agencia e dígito da Agência!");
    if (mod2In(m, {"03"}) && noAccount) problems.push_back(accountMessage);
    if (mod2In(m, {"30", "31"}) && bank399 && blank(item, "CARTEIRA"))
        problems.push_back(
            "O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 30 ou "
            "31!");
    if (mod2In(m, {"31"}) && bank399 && mod2(trim(item.value("FINALIDADE_DOC").asText())) != "50" &&
        blank(item, "NOSSO_NUMERO"))
        problems.push_back(
            "O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento "
            "31!");
    // Segment J carries the bar code's digit as it stands: without one the line is not a bar code.
    if (mod2In(m, {"30", "31"}) && blank(item, "DIGITO_CODIGO_BARRA"))
        problems.push_back(
            "É necessário informar o \"Dígito do Código de Barra\" na modalidade de pagamento!");
    else if (mod2In(m, {"30", "31"}))
        if (std::string p = joinedBarCodeProblem(item, BarCodeJoin::Parts); !p.empty())
            problems.push_back(std::move(p));
}

Cnab240Controls<Cnab240Context> HsbcCnab240Writer::controls() const {
    return controlRecords();
}

const Cnab240Layout& HsbcCnab240Writer::lotTrailer(const Cnab240Context& c) const {
    return titleLot(c) ? titleLotTrailerLayout() : lotTrailerLayout();
}
std::vector<const Cnab240Layout*> HsbcCnab240Writer::detailRecords(const Cnab240Context& c) const {
    if (!knownModality(c.modality)) return {};
    if (titleLot(c)) return {&segmentJLayout()};
    const std::string m = c.item ? rowModality(c) : c.modality;
    if (mod2In(m, {"34"})) return {&segmentALayout(), &segmentBLayout(), &segmentDLayout()};
    return {&segmentALayout(), &segmentBLayout()};
}

ItemAmounts HsbcCnab240Writer::itemAmounts(const Cnab240Context& c) const {
    return rowAmounts(*c.item, RowAmountRule::Plain, c.paymentDate, c.today);
}

void HsbcCnab240Writer::addToLot(Cnab240Context& c, const Records&) const {
    c.lotAmountCents += c.amounts.payment;
}

}  // namespace zv::remessa

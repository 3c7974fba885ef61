#include "remittance/citibank600.h"

#include "core/rotinas.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa {

namespace {

using namespace fields;
using Ctx = CitibankContext;
using L = CitibankLayout;

// Payees at Citibank itself are paid by their account at 434-443, not by bank and agency.
bool payeeAt745(const Ctx& c) {
    return codeNumber(c.item, "CODIGO_BANCO_FORNECEDOR") == 745;
}

const L& payLayout() {
    static const L l(
        "PAY", 600,
        {
            K(1, "PAY", "tipo_registro"),
            K(4, "076", "codigo_pais"),
            Z(7, 10, "conta_empresa",
              [](const Ctx& c) { return whole(c.account, "NUMERO_CONTA"); }),
            Z(17, 6, "data_pagamento",
              [](const Ctx& c) { return datePattern(c.paymentDate, "yymmdd"); }),
            Z(23, 3, "camara", [](const Ctx& c) { return first(c.item, "CODIGO_COMPENSACAO", 3); }),
            Z(26, 15, "numero_pagamento",
              [](const Ctx& c) { return trim(txt(c.item, "SEQUENCIAL_ITEM_PAGAMENTO")); }),
            Z(41, 8, "sequencial", [](const Ctx& c) { return std::to_string(c.sequence); }),
            Z(49, 14, "inscricao_favorecido",
              [](const Ctx& c) { return wholeDigits(c.item, "CNPJ_FAVORECIDO"); }),
            K(63, "BRL", "moeda"),
            S(66, 10),
            Z(76, 15, "valor_documento",
              [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
            Zeros(91, 6),
            S(97, 30),
            S(127, 30),
            Zeros(157, 6),
            Z(163, 2, "tipo_documento",
              [](const Ctx& c) { return trim(txt(c.item, "TIPO_DOCUMENTO")); }),
            K(165, "01", "forma_pagamento"),
            B(167, 80, "nome_favorecido",
              [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 80); }),
            B(247, 30, "endereco",
              [](const Ctx& c) { return name(c.item, "ENDERECO_FORNECEDOR", 30); }),
            B(277, 15, "cidade",
              [](const Ctx& c) { return name(c.item, "CIDADE_FORNECEDOR", 15); }),
            B(292, 2, "uf", [](const Ctx& c) { return name(c.item, "UF_FORNECEDOR", 2); }),
            Z(294, 8, "cep",
              [](const Ctx& c) { return firstChars(Numero8(txt(c.item, "CEP_FORNECEDOR")), 8); }),
            Zeros(302, 11),
            Z(313, 3, "banco_favorecido",
              [](const Ctx& c) {
                  return payeeAt745(c) ? std::string() : whole(c.item, "CODIGO_BANCO_FORNECEDOR");
              }),
            Z(316, 4, "agencia_favorecido",
              [](const Ctx& c) {
                  return payeeAt745(c) ? std::string() : whole(c.item, "CODIGO_AGENCIA_FORNECEDOR");
              }),
            S(320, 4),
            Z(324, 15, "conta_favorecido",
              [](const Ctx& c) {
                  return payeeAt745(c) ? std::string() : whole(c.item, "CONTA_CORRENTE");
              }),
            S(339, 1),
            K(340, "01", "tipo_conta"),
            S(342, 30),
            S(372, 15),
            S(387, 2),
            Zeros(389, 10),
            Zeros(399, 20),
            Zeros(419, 15),
            Z(434, 10, "conta_citibank",
              [](const Ctx& c) {
                  return payeeAt745(c) ? whole(c.item, "CONTA_CORRENTE") : std::string();
              }),
            B(444, 2, "indicador_citibank",
              [](const Ctx& c) { return std::string(payeeAt745(c) ? "01" : "00"); }),
            Z(446, 3, "filial", [](const Ctx& c) { return first(c.item, "CODIGO_FILIAL", 3); }),
            Z(449, 50, "linha_digitavel",
              [](const Ctx& c) { return whole(c.item, "LINHA_DIGITAVEL_BOLETO"); }),
            S(499, 102),
        });
    return l;
}

const L& trlLayout() {
    static const L l(
        "TRL", 100,
        {
            K(1, "TRL", "tipo_registro"),
            Z(4, 15, "quantidade_pagamentos",
              [](const Ctx& c) { return firstChars(c.qtdPagamentos, 15); }),
            Z(19, 15, "valor_total", [](const Ctx& c) { return amount(c.totalCents, 15); }),
            Zeros(34, 15),
            Z(49, 15, "quantidade_pagamentos_2",
              [](const Ctx& c) { return firstChars(c.qtdPagamentos, 15); }),
            S(64, 37),
        });
    return l;
}

class CitibankFileLayout : public FileLayout {
  public:
    const RecordShape* identify(std::string_view line) const override {
        const std::string type = charsAt(line, 1, 3);
        if (type == "PAY") return &payLayout();
        if (type == "TRL") return &trlLayout();
        return nullptr;
    }
    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string&) const override {
        if (&r.shape() != &payLayout()) return std::nullopt;
        return ItemRef{trim(r.text("numero_pagamento")), r.number("valor_documento")};
    }
    std::optional<int64_t> fileTotal(const ParsedRecord& r) const override {
        if (&r.shape() != &trlLayout()) return std::nullopt;
        return r.number("valor_total");
    }
};

}  // namespace

const WriterProfile& Citibank600Writer::profile() const {
    static const WriterProfile* p = writerProfile("citibank");
    return *p;
}

const FileLayout& Citibank600Writer::fileLayout() const {
    static const CitibankFileLayout l;
    return l;
}

std::string Citibank600Writer::itemKey(const RowView& item) const {
    return trim(item.value("SEQUENCIAL_ITEM_PAGAMENTO").asText());
}

const CitibankLayout& Citibank600Writer::layout(std::string_view wanted) {
    if (wanted == "PAY") return payLayout();
    if (wanted == "TRL") return trlLayout();
    throw LayoutError("no layout " + std::string(wanted));
}

const CitibankLayout* Citibank600Writer::detailRecord(const CitibankContext&) const {
    return &payLayout();
}

const CitibankLayout& Citibank600Writer::fileTrailer() const {
    return trlLayout();
}

ItemAmounts Citibank600Writer::itemAmounts(const CitibankContext& c) const {
    return rowAmounts(*c.item, RowAmountRule::Plain, c.paymentDate, c.today,
                      RowAmountOptions::citibank());
}

void Citibank600Writer::addDetail(CitibankContext& c) const {
    c.qtdPagamentos = trim(txt(c.item, "QTD_PAGAMENTOS"));
}

void Citibank600Writer::validateItem(const RowView& row, const ValidationContext&,
                                     std::vector<std::string>& problems) const {
    const std::string m = trim(txt(&row, "MODALIDADE_PAGAMENTO"));
    if (trim(txt(&row, "TIPO")) == "D" && m == "073" && trim(txt(&row, "CODIGO_FILIAL")).empty())
        problems.push_back(
            "Na Modalidade (Cheque Administrativo) deve ser informado a \"Filial de Destino\"!");
    if (m.empty()) problems.push_back("Modalidade de pagamento inválida ou não preenchida!");
    if (std::string p =
            filledPaymentCodeProblem(row, "LINHA_DIGITAVEL_BOLETO", PaymentCode::TypedLine);
        !p.empty())
        problems.push_back(std::move(p));
}

}  // namespace zv::remessa

#include "remittance/safra400.h"

#include "remittance/field_shorthands.h"

namespace zv::remessa {

namespace {

using namespace fields;
using Ctx = SafraContext;
using L = SafraLayout;
using Fld = L::Field;

bool otherPayee(const Ctx& c) {
    return !trim(txt(c.item, "RAZAO_SOCIAL_FAVORECIDO")).empty();
}

const char* payeeColumn(const Ctx& c, const char* supplier, const char* other) {
    return otherPayee(c) ? other : supplier;
}

std::string ddmmyy(const RowView* r, const char* column) {
    return datePattern(dateOf(r, column), "ddmmyy");
}

// Positions 1-142, common to every group.
std::vector<Fld> common() {
    return {
        K(1, "1", "tipo_registro"),
        Z(2, 2, "tipo_inscricao_empresa",
          [](const Ctx& c) { return txt(c.account, "TIPO_INSCRICAO_EMPRESA"); }),
        Z(4, 14, "cnpj_empresa",
          [](const Ctx& c) { return SomenteNumeros(txt(c.account, "CNPJ_EMPRESA")); }),
        Z(18, 8, "identificacao_empresa",
          [](const Ctx& c) { return first(c.account, "IDENTIFICACAO_EMPRESA", 8); }),
        S(26, 3),
        Z(29, 7, "agencia_empresa",
          [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
        S(36, 2),
        B(38, 1, "tipo_item", [](const Ctx& c) { return txt(c.item, "TIPO"); }),
        Z(39, 24, "sequencial_item",
          [](const Ctx& c) { return trim(txt(c.item, "SEQUENCIAL_ITEM_PAGAMENTO")); }),
        Z(63, 14, "inscricao_favorecido",
          [](const Ctx& c) {
              const bool individual =
                  trim(txt(c.item, payeeColumn(c, "TIPO_PESSOA", "TIPO_PESSOA_FAVORECIDO"))) == "F";
              return safraPersonNumber(
                  txt(c.item, payeeColumn(c, "CPF_FORNECEDOR", "CPF_FAVORECIDO")), individual);
          }),
        B(77, 3, "tipo_documento",
          [](const Ctx& c) { return plainUpper(txt(c.item, "TIPO_DOCUMENTO")); }),
        B(80, 10, "numero_documento",
          [](const Ctx& c) { return titleNumberKey(txt(c.item, "NUMERO_TITULO")); }),
        K(90, "1", "moeda"),
        S(91, 16),
        B(107, 1, "tipo_favorecido",
          [](const Ctx& c) {
              return safraGroup(c.modality) == SafraGroup::Credit
                         ? personDigit(c.item,
                                       payeeColumn(c, "TIPO_PESSOA", "TIPO_PESSOA_FAVORECIDO"))
                         : std::string();
          }),
        K(108, "C", "tipo_movimento"),
        Z(109, 2, "forma_pagamento",
          [](const Ctx& c) { return txt(c.item, "INDICATIVO_FORMA_PAGAMENTO"); }),
        Z(111, 10, "titulo", [](const Ctx& c) { return txt(c.item, "SEQUENCIAL_TITULO_PAGAR"); }),
        Z(121, 6, "data_vencimento",
          [](const Ctx& c) { return ddmmyy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
        Z(127, 13, "valor_documento",
          [](const Ctx& c) {
              const SafraGroup g = safraGroup(c.modality);
              return amount(g == SafraGroup::Credit || g == SafraGroup::Cheque ? c.amounts.payment
                                                                               : c.amounts.face(),
                            13);
          }),
        B(140, 3, "modalidade",
          [](const Ctx& c) { return first(c.item, "MODALIDADE_PAGAMENTO", 3); }),
    };
}

auto payeeName(int at) {
    return B(at, 30, "nome_favorecido", [](const Ctx& c) {
        return name(c.item, payeeColumn(c, "RAZAO_SOCIAL_FORNECEDOR", "RAZAO_SOCIAL_FAVORECIDO"),
                    30);
    });
}

// Positions 361-383, alike in every group.
std::vector<Fld> payment() {
    return {
        Z(361, 6, "data_pagamento",
          [](const Ctx& c) { return ddmmyy(c.item, "DATA_PAGAMENTO_SEM_FORMATO"); }),
        Z(367, 13, "valor_pagamento", [](const Ctx& c) { return amount(c.amounts.payment, 13); }),
        K(380, "R$  ", "moeda_pagamento"),
    };
}

std::vector<Fld> sequence() {
    return {Z(395, 6, "sequencial", [](const Ctx& c) { return std::to_string(c.sequence); })};
}

const L& creditLayout() {
    static const L l(
        "detalhe_credito", 400,
        cat(cat(common(),
                {
                    Z(143, 3, "banco_favorecido",
                      [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                    Z(146, 7, "agencia_favorecido",
                      [](const Ctx& c) { return whole(c.item, "CODIGO_AGENCIA_FORNECEDOR"); }),
                    K(153, "000", "zeros_conta"),
                    Z(156, 10, "conta_favorecido",
                      [](const Ctx& c) { return whole(c.item, "CONTA_CORRENTE"); }),
                    S(166, 20),
                    Z(186, 7, "agencia_empresa_2",
                      [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
                    S(193, 16),
                    Z(209, 8, "ispb", [](const Ctx& c) { return whole(c.item, "CODIGO_ISPB"); }),
                    S(217, 31),
                    Zeros(248, 16),
                    payeeName(264),
                    S(294, 54),
                    Zeros(348, 13),
                }),
            cat(payment(),
                cat({S(384, 8),
                     B(392, 1, "digito_agencia_favorecido",
                       [](const Ctx& c) { return whole(c.item, "DIGITO_AGENCIA_FORNECEDOR"); }),
                     S(393, 2)},
                    sequence()))));
    return l;
}

const L& chequeLayout() {
    static const L l("detalhe_cheque", 400,
                     cat(cat(common(),
                             {
                                 Zeros(143, 23),
                                 S(166, 20),
                                 Zeros(186, 7),
                                 S(193, 55),
                                 Zeros(248, 16),
                                 payeeName(264),
                                 S(294, 54),
                                 Zeros(348, 13),
                             }),
                         cat(payment(), cat({S(384, 11)}, sequence()))));
    return l;
}

const L& billLayout() {
    static const L l(
        "detalhe_cobranca", 400,
        cat(cat(common(),
                {
                    Z(143, 3, "banco_favorecido",
                      [](const Ctx& c) { return whole(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                    Zeros(146, 20),
                    S(166, 20),
                    Z(186, 7, "agencia_empresa_2",
                      [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
                    Z(193, 16, "nosso_numero",
                      [](const Ctx& c) {
                          return charsAt(txt(c.item, "NOSSO_NUMERO"), 16, 1 << 20);
                      }),
                    S(209, 39),
                    Z(248, 3, "banco_cobranca",
                      [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                    Z(251, 13, "valor_deducoes",
                      [](const Ctx& c) { return amount(c.amounts.discounts, 13); }),
                    payeeName(264),
                    S(294, 10),
                    Z(304, 44, "codigo_barras",
                      [](const Ctx& c) { return whole(c.item, "CODIGO_BARRA_BOLETO"); }),
                    Z(348, 13, "valor_acrescimos",
                      [](const Ctx& c) { return amount(c.amounts.additions, 13); }),
                }),
            cat(payment(), cat({S(384, 11)}, sequence()))));
    return l;
}

const L& headerLayout() {
    static const L l(
        "header", 400,
        {
            K(1, "0", "tipo_registro"),
            K(2, "1", "operacao"),
            K(3, "REMESSA", "literal_remessa"),
            K(10, "11", "servico"),
            K(12, "PAGTOS FORNECED", "literal_servico"),
            Z(27, 8, "identificacao_empresa",
              [](const Ctx& c) { return first(c.account, "IDENTIFICACAO_EMPRESA", 8); }),
            K(35, "S", "fixo_s"),
            S(36, 2),
            Z(38, 7, "agencia_empresa",
              [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
            S(45, 2),
            B(47, 30, "nome_empresa",
              [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 30); }),
            Z(77, 3, "banco", [](const Ctx& c) { return whole(c.account, "CODIGO_BANCO"); }),
            B(80, 15, "nome_banco", [](const Ctx& c) { return name(c.account, "BANCO", 15); }),
            Z(95, 6, "data_gravacao", [](const Ctx& c) { return datePattern(c.today, "ddmmyy"); }),
            S(101, 287),
            K(388, "S", "fixo_s_2"),
            Z(389, 6, "numero_remessa",
              [](const Ctx& c) { return first(c.batch, "NUMERO_PAGAMENTO", 6); }),
            Z(395, 6, "sequencial", [](const Ctx& c) { return std::to_string(c.sequence); }),
        });
    return l;
}

const L& trailerLayout() {
    static const L l(
        "trailer", 400,
        {
            K(1, "9", "tipo_registro"),
            S(2, 123),
            Z(125, 15, "valor_total", [](const Ctx& c) { return amount(c.totalCents, 15); }),
            S(140, 109),
            Z(249, 15, "total_acrescimos",
              [](const Ctx& c) { return amount(c.billAdditionsCents, 15); }),
            S(264, 82),
            Z(346, 15, "total_deducoes",
              [](const Ctx& c) { return amount(c.billDiscountsCents, 15); }),
            S(361, 4),
            Z(365, 15, "valor_total_2", [](const Ctx& c) { return amount(c.totalCents, 15); }),
            S(380, 15),
            Z(395, 6, "sequencial", [](const Ctx& c) { return std::to_string(c.sequence); }),
        });
    return l;
}

const L* detailOf(SafraGroup g) {
    switch (g) {
        case SafraGroup::Credit:
            return &creditLayout();
        case SafraGroup::Cheque:
            return &chequeLayout();
        case SafraGroup::Bill:
            return &billLayout();
        case SafraGroup::None:
            break;
    }
    return nullptr;
}

class SafraFileLayout : public FileLayout {
  public:
    const RecordShape* identify(std::string_view line) const override {
        const std::string type = charsAt(line, 1, 1);
        if (type == "0") return &headerLayout();
        if (type == "9") return &trailerLayout();
        if (type == "1") return detailOf(safraGroup(trim(charsAt(line, 140, 3))));
        return nullptr;
    }
    std::optional<int64_t> fileTotal(const ParsedRecord& r) const override {
        if (&r.shape() != &trailerLayout()) return std::nullopt;
        return r.number("valor_total");
    }
    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string&) const override {
        if (&r.shape() == &headerLayout() || &r.shape() == &trailerLayout()) return std::nullopt;
        return ItemRef{trim(r.text("tipo_item") + r.text("sequencial_item")),
                       r.number("valor_pagamento")};
    }
};

}  // namespace

SafraGroup safraGroup(const std::string& m) {
    if (m == "CC" || m == "DOC" || m == "TED") return SafraGroup::Credit;
    if (m == "CHQ") return SafraGroup::Cheque;
    if (m == "COB" || m == "CAB") return SafraGroup::Bill;
    return SafraGroup::None;
}

std::string safraPersonNumber(const std::string& number, bool individual) {
    const std::string d = SomenteNumeros(number);
    if (d.size() != 15) return d;
    return (individual ? d.substr(0, 9) : d.substr(0, 12)) + d.substr(13, 2);
}

const WriterProfile& Safra400Writer::profile() const {
    static const WriterProfile* p = writerProfile("safra");
    return *p;
}

const FileLayout& Safra400Writer::fileLayout() const {
    static const SafraFileLayout l;
    return l;
}

std::string Safra400Writer::itemKey(const RowView& item) const {
    return trim(item.value("TIPO").asText()) +
           PreencherZeros(trim(item.value("SEQUENCIAL_ITEM_PAGAMENTO").asText()), 24);
}

const SafraLayout& Safra400Writer::layout(std::string_view wanted) {
    for (const L* l : allLayouts())
        if (l->name() == wanted) return *l;
    throw LayoutError("no layout " + std::string(wanted));
}

std::vector<const SafraLayout*> Safra400Writer::allLayouts() {
    return {&headerLayout(), &creditLayout(), &chequeLayout(), &billLayout(), &trailerLayout()};
}

const SafraLayout* Safra400Writer::fileHeader() const {
    return &headerLayout();
}

const SafraLayout* Safra400Writer::detailRecord(const SafraContext& ctx) const {
    return detailOf(safraGroup(ctx.modality));
}

const SafraLayout& Safra400Writer::fileTrailer() const {
    return trailerLayout();
}

ItemAmounts Safra400Writer::itemAmounts(const SafraContext& c) const {
    return rowAmounts(*c.item, RowAmountRule::Plain, c.paymentDate, c.today,
                      RowAmountOptions::safra());
}

void Safra400Writer::addDetail(SafraContext& c) const {
    if (safraGroup(c.modality) != SafraGroup::Bill) return;
    c.billAdditionsCents += c.amounts.additions;
    c.billDiscountsCents += c.amounts.discounts;
}

void Safra400Writer::validateItem(const RowView& item, const ValidationContext&,
                                  std::vector<std::string>& problems) const {
    // Transfer rows too: a code outside the groups has no detail shape.
    const SafraGroup g = safraGroup(trim(item.value("MODALIDADE_PAGAMENTO").asText()));
    if (g == SafraGroup::None)
        problems.push_back("Modalidade de pagamento inválida ou não preenchida!");
    if (g == SafraGroup::Bill)
        if (std::string p = paymentCodeProblem(item, "CODIGO_BARRA_BOLETO", PaymentCode::BarCode);
            !p.empty())
            problems.push_back(std::move(p));
}

}  // namespace zv::remessa

#include "remittance/pagfor500.h"

#include <initializer_list>

#include "core/rotinas.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa {

namespace {

using namespace fields;
using Ctx = PagforContext;
using L = PagforLayout;
using Fld = L::Field;

bool in(const std::string& m, std::initializer_list<const char*> set) {
    return modIn(std::string_view(m), set);
}

bool blank(const RowView* r, const char* column) {
    return trim(txt(r, column)).empty();
}

bool bank237(const RowView* item) {
    return codeNumber(item, "CODIGO_BANCO_FORNECEDOR") == 237;
}

bool titleRow(const Ctx& c) {
    return trim(txt(c.item, "TIPO")) == "D";
}

// Modalities whose detail carries the payee's agency and account.
bool accountGroup(const Ctx& c) {
    return in(c.modality, {"01", "03", "05", "07", "08"}) ||
           (c.modality == "31" && bank237(c.item));
}

bool otherPayee(const Ctx& c) {
    return c.otherPayee && !blank(c.item, "RAZAO_SOCIAL_FAVORECIDO");
}

bool documentKeyApplies(const RowView* item, const std::string& modality) {
    return trim(txt(item, "TIPO")) == "D" && modality == "01" &&
           in(trim(txt(item, "TIPO_DOCUMENTO")), {"01", "03"});
}

std::string yyyymmdd(TDateTime d) {
    return datePattern(d, "yyyymmdd");
}

// --- information blocks, positions 374-413 ----------------------------------------------

struct Block {
    std::string name;
    std::vector<Fld> fields;

    // Each field filled to its width; a value longer than its field lengthens the block, and
    // the detail's field then reports it.
    std::string render(const Ctx& c) const {
        std::string out;
        for (const auto& f : fields) out += fillField(f.def, f.make(c));
        return out;
    }
};

Block block(std::string name, std::vector<Fld> fields) {
    std::vector<layouts::FieldDef> defs;
    for (const auto& f : fields) defs.push_back(f.def);
    if (std::string problem = RecordShape::verify(name, 40, defs); !problem.empty())
        throw LayoutError(problem);
    return {std::move(name), std::move(fields)};
}

const std::vector<Block>& blocks() {
    static const std::vector<Block> b = [] {
        std::vector<Block> v;
        v.push_back(block("informacao_01_05", {S(1, 40)}));
        v.push_back(block("informacao_02", {B(1, 40, "instrucao", [](const Ctx& c) {
                              return name(c.item, "INSTRUCAO", 40);
                          })}));
        v.push_back(block(
            "informacao_03_07_08",
            {
                B(1, 1, "tipo_doc_ted",
                  [](const Ctx& c) {
                      return firstChars(plainUpper(txt(c.item, "CAMPO_LIVRE")), 1);
                  }),
                K(2, "000000", "numero_doc_ted"),
                Z(8, 2, "finalidade", [](const Ctx& c) { return txt(c.item, "FINALIDADE_DOC"); }),
                Z(10, 2, "tipo_conta",
                  [](const Ctx& c) { return txt(c.item, "TIPO_CONTA_TITULO_PAGAR"); }),
                S(12, 29),
            }));
        v.push_back(
            block("informacao_31",
                  {
                      B(1, 25, "campo_livre",
                        [](const Ctx& c) { return upperAscii(whole(c.item, "CAMPO_LIVRE")); }),
                      B(26, 1, "digito_codigo_barra",
                        [](const Ctx& c) { return whole(c.item, "DIGITO_CODIGO_BARRA"); }),
                      B(27, 1, "codigo_indice",
                        [](const Ctx& c) { return first(c.item, "CODIGO_INDICE", 1); }),
                      S(28, 13),
                  }));
        v.push_back(
            block("informacao_30",
                  {
                      B(1, 25, "campo_livre",
                        [](const Ctx& c) { return plainUpper(whole(c.item, "CAMPO_LIVRE")); }),
                      B(26, 1, "digito_codigo_barra",
                        [](const Ctx& c) { return whole(c.item, "DIGITO_CODIGO_BARRA"); }),
                      B(27, 1, "moeda", [](const Ctx& c) { return first(c.item, "MOEDA", 1); }),
                      B(28, 2, "reconhecimento_divida",
                        [](const Ctx& c) { return txt(c.item, "RECONHECIMENTO_DIVIDA"); }),
                      B(30, 4, "motivo_alegacao",
                        [](const Ctx& c) { return txt(c.item, "CODIGO_MOTIVO_ALEGACAO"); }),
                      S(34, 7),
                  }));
        return v;
    }();
    return b;
}

const Block* blockFor(const Ctx& c) {
    const auto& b = blocks();
    if (in(c.modality, {"01", "05"})) return &b[0];
    if (c.modality == "02") return &b[1];
    if (in(c.modality, {"03", "07", "08"})) return &b[2];
    if (c.modality == "31") return &b[3];
    if (c.modality == "30") return bank237(c.item) ? &b[0] : &b[4];
    return nullptr;
}

// --- records --------------------------------------------------------------------------------

const L& headerLayout() {
    static const L l(
        "header", 500,
        {
            K(1, "0", "tipo_registro"),
            Z(2, 8, "identificacao_empresa",
              [](const Ctx& c) { return txt(c.account, "IDENTIFICACAO_EMPRESA"); }),
            K(10, "2", "tipo_inscricao"),
            Z(11, 15, "cnpj_empresa",
              [](const Ctx& c) { return Numero14(txt(c.account, "CNPJ_EMPRESA")); }),
            B(26, 40, "nome_empresa",
              [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 40); }),
            K(66, "20", "servico"),
            K(68, "1", "origem"),
            Z(69, 5, "numero_remessa",
              [](const Ctx& c) { return txt(c.batch, "NUMERO_PAGAMENTO"); }),
            K(74, "00000", "retorno"),
            Z(79, 8, "data_gravacao", [](const Ctx& c) { return yyyymmdd(c.today); }),
            Z(87, 6, "hora_gravacao", [](const Ctx& c) { return hms(c.secondsOfDay); }),
            S(93, 13),
            K(106, "0", "tipo_processamento"),
            S(107, 388),
            Z(495, 6, "sequencial", [](const Ctx& c) { return std::to_string(c.sequence); }),
        });
    return l;
}

// Payee columns: the supplier's, or those of the other party the row names.
const char* payeeColumn(const Ctx& c, const char* supplier, const char* other) {
    return otherPayee(c) ? other : supplier;
}

const L& detailLayout() {
    static const L l(
        "detalhe", 500,
        {
            K(1, "1", "tipo_registro"),
            B(2, 1, "tipo_inscricao_favorecido",
              [](const Ctx& c) {
                  return personDigit(c.item,
                                     payeeColumn(c, "TIPO_PESSOA", "TIPO_PESSOA_FAVORECIDO"));
              }),
            Z(3, 15, "inscricao_favorecido",
              [](const Ctx& c) {
                  if (trim(txt(c.item, payeeColumn(c, "TIPO_PESSOA", "TIPO_PESSOA_FAVORECIDO"))) ==
                      "F")
                      return txt(c.item, payeeColumn(c, "CPF_FORNECEDOR", "CPF_FAVORECIDO"));
                  return Numero14(txt(c.item, payeeColumn(c, "CGC_FORNECEDOR", "CNPJ_FAVORECIDO")));
              }),
            B(18, 30, "nome_favorecido",
              [](const Ctx& c) {
                  return name(c.item,
                              payeeColumn(c, "RAZAO_SOCIAL_FORNECEDOR", "RAZAO_SOCIAL_FAVORECIDO"),
                              30);
              }),
            B(48, 40, "endereco_favorecido",
              [](const Ctx& c) {
                  return otherPayee(c) ? std::string() : name(c.item, "ENDERECO_FORNECEDOR", 40);
              }),
            Z(88, 8, "cep_favorecido",
              [](const Ctx& c) {
                  return otherPayee(c) ? std::string()
                                       : firstChars(Numero8(txt(c.item, "CEP_FORNECEDOR")), 8);
              }),
            Z(96, 3, "banco_favorecido",
              [](const Ctx& c) {
                  return in(c.modality, {"01", "02", "05"})
                             ? std::string("237")
                             : txt(c.item, "CODIGO_BANCO_FORNECEDOR");
              }),
            Z(99, 5, "agencia_favorecido",
              [](const Ctx& c) {
                  return accountGroup(c) || c.modality == "02"
                             ? txt(c.item, "CODIGO_AGENCIA_FORNECEDOR")
                             : std::string();
              }),
            B(104, 1, "digito_agencia_favorecido",
              [](const Ctx& c) {
                  if (accountGroup(c)) return txt(c.item, "DIGITO_AGENCIA_FORNECEDOR");
                  if (c.modality == "02")
                      return PreencherZeros(txt(c.item, "DIGITO_AGENCIA_FORNECEDOR"), 1);
                  return std::string();
              }),
            Z(105, 13, "conta_favorecido",
              [](const Ctx& c) {
                  return accountGroup(c) ? txt(c.item, "CONTA_CORRENTE") : std::string();
              }),
            B(118, 2, "digito_conta_favorecido",
              [](const Ctx& c) {
                  return accountGroup(c)
                             ? PreencherEspacos(trim(whole(c.item, "DIGITO_CONTA_CORRENTE")), 2)
                             : std::string();
              }),
            B(120, 16, "numero_pagamento",
              [](const Ctx& c) {
                  if (c.modality == "30") return trim(txt(c.item, "CODIGO_RASTREAMENTO"));
                  return trim(txt(c.item, "TIPO") + txt(c.item, "SEQUENCIAL_ITEM_PAGAMENTO"));
              }),
            Z(136, 3, "carteira",
              [](const Ctx& c) {
                  return c.modality == "31" && bank237(c.item) ? txt(c.item, "CARTEIRA")
                                                               : std::string();
              }),
            Z(139, 12, "nosso_numero",
              [](const Ctx& c) {
                  return c.modality == "31" && bank237(c.item) ? txt(c.item, "NOSSO_NUMERO")
                                                               : std::string();
              }),
            S(151, 15),
            Z(166, 8, "data_vencimento",
              [](const Ctx& c) { return txt(c.item, "DATA_VENCIMENTO"); }),
            Z(174, 8, "data_emissao", [](const Ctx& c) { return txt(c.item, "DATA_EMISSAO"); }),
            Z(182, 8, "data_limite_desconto",
              [](const Ctx& c) {
                  if (blank(c.item, "DATA_DESCONTO") && c.amounts.discounts > 0)
                      return txt(c.item, "DATA_VENCIMENTO");
                  return txt(c.item, "DATA_DESCONTO");
              }),
            K(190, "0", "zero"),
            Z(191, 4, "fator_vencimento",
              [](const Ctx& c) {
                  return c.modality == "31" ? txt(c.item, "FATOR_VENCIMENTO") : std::string();
              }),
            Z(195, 10, "valor_documento",
              [](const Ctx& c) {
                  if (!titleRow(c)) return std::string();
                  if (c.modality == "31") return amount(cents(c.item, "VALOR_DOCUMENTO"), 10);
                  return amount(c.amounts.face(), 10);
              }),
            Z(205, 15, "valor_pagamento",
              [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
            Z(220, 15, "valor_desconto",
              [](const Ctx& c) { return amount(discountSurchargeFields(c.amounts).discount, 15); }),
            Z(235, 15, "valor_acrescimo",
              [](const Ctx& c) {
                  return amount(discountSurchargeFields(c.amounts).surcharge, 15);
              }),
            Z(250, 2, "tipo_documento",
              [](const Ctx& c) {
                  if (!titleRow(c)) return std::string("01");
                  if (c.modality != "01") return std::string("04");
                  return txt(c.item, "TIPO_DOCUMENTO");
              }),
            Z(252, 10, "numero_documento",
              [](const Ctx& c) {
                  return documentKeyApplies(c.item, c.modality)
                             ? plain(titleNumberKey(txt(c.item, "NUMERO_TITULO")))
                             : std::string();
              }),
            S(262, 2),
            Z(264, 2, "modalidade", [](const Ctx& c) { return c.modality; }),
            Z(266, 8, "data_efetivacao",
              [](const Ctx& c) { return txt(c.batch, "DATA_PAGAMENTO_ARQUIVO"); }),
            S(274, 3),
            K(277, "01", "moeda"),
            S(279, 10),
            B(289, 1, "consulta_saldo",
              [](const Ctx& c) { return std::string(c.modality == "30" ? "5" : "0"); }),
            K(290, "00", "codigo_area"),
            B(292, 4, "hora_consulta_saldo",
              [](const Ctx& c) { return txt(c.item, "HORA_CONSULTA_SALDO"); }),
            S(296, 78),
            B(374, 40, "informacao",
              [](const Ctx& c) {
                  const Block* b = blockFor(c);
                  return b ? b->render(c) : std::string();
              }),
            K(414, "00", "tipo_movimento"),
            B(416, 35, "numero_titulo",
              [](const Ctx& c) { return trim(plain(txt(c.item, "NUMERO_TITULO"))); }),
            S(451, 22),
            Z(473, 5, "origem",
              [](const Ctx& c) {
                  return std::string(trim(txt(c.item, "ORIGEM")) == "L" ? "00298" : "00000");
              }),
            S(478, 1),
            Z(479, 1, "tipo_conta",
              [](const Ctx& c) {
                  return in(c.modality, {"01", "05"}) ? txt(c.item, "TIPO_CONTA") : std::string();
              }),
            Z(480, 7, "conta_complementar",
              [](const Ctx& c) { return txt(c.account, "CONTA_COMPLEMENTAR"); }),
            S(487, 8),
            Z(495, 6, "sequencial", [](const Ctx& c) { return std::to_string(c.sequence); }),
        });
    return l;
}

const L& trailerLayout() {
    static const L l(
        "trailer", 500,
        {
            K(1, "9", "tipo_registro"),
            Z(2, 6, "quantidade_registros",
              [](const Ctx& c) { return std::to_string(c.sequence); }),
            Z(8, 17, "valor_total", [](const Ctx& c) { return amount(c.totalCents, 17); }),
            S(25, 470),
            Z(495, 6, "sequencial", [](const Ctx& c) { return std::to_string(c.detailCount + 2); }),
        });
    return l;
}

class PagforFileLayout : public FileLayout {
  public:
    const RecordShape* identify(std::string_view line) const override {
        const std::string type = charsAt(line, 1, 1);
        if (type == "0") return &headerLayout();
        if (type == "1") return &detailLayout();
        if (type == "9") return &trailerLayout();
        return nullptr;
    }
    std::optional<int64_t> fileTotal(const ParsedRecord& r) const override {
        if (&r.shape() != &trailerLayout()) return std::nullopt;
        return r.number("valor_total");
    }
    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string&) const override {
        if (&r.shape() != &detailLayout()) return std::nullopt;
        // A tracking code (modality 30) need not be unique: the record's sequence keys it.
        std::string key = trim(r.text("numero_pagamento"));
        if (r.text("modalidade") == "30") key += "#" + r.text("sequencial");
        return ItemRef{key, r.number("valor_pagamento")};
    }
};

}  // namespace

bool pagforModality(const std::string& m) {
    return in(m, {"01", "02", "03", "05", "07", "08", "30", "31"});
}

const WriterProfile& Pagfor500Writer::profile() const {
    static const WriterProfile* first = writerProfile("bradesco");
    static const WriterProfile* second = writerProfile("bradesco_v2");
    return variant_ == Variant::Bradesco ? *first : *second;
}

const FileLayout& Pagfor500Writer::fileLayout() const {
    static const PagforFileLayout l;
    return l;
}

std::string Pagfor500Writer::itemKey(const RowView& item) const {
    return trim(item.value("TIPO").asText() + item.value("SEQUENCIAL_ITEM_PAGAMENTO").asText());
}

const PagforLayout& Pagfor500Writer::layout(std::string_view wanted) {
    for (const L* l : {&headerLayout(), &detailLayout(), &trailerLayout()})
        if (l->name() == wanted) return *l;
    throw LayoutError("no layout " + std::string(wanted));
}

std::vector<const RecordShape*> Pagfor500Writer::allShapes() {
    return {&headerLayout(), &detailLayout(), &trailerLayout()};
}

void Pagfor500Writer::prepare(PagforContext& ctx) const {
    ctx.otherPayee = variant_ == Variant::Bradesco;
}

const PagforLayout* Pagfor500Writer::fileHeader() const {
    return &headerLayout();
}

const PagforLayout* Pagfor500Writer::detailRecord(const PagforContext& ctx) const {
    return pagforModality(ctx.modality) ? &detailLayout() : nullptr;
}

const PagforLayout& Pagfor500Writer::fileTrailer() const {
    return trailerLayout();
}

ItemAmounts Pagfor500Writer::itemAmounts(const PagforContext& c) const {
    return rowAmounts(*c.item, RowAmountRule::Plain, c.paymentDate, c.today,
                      RowAmountOptions::pagfor());
}

void Pagfor500Writer::validateItem(const RowView& row, const ValidationContext&,
                                   std::vector<std::string>& problems) const {
    const RowView* item = &row;
    const std::string m = trim(txt(item, "MODALIDADE_PAGAMENTO"));
    const bool b237 = bank237(item);
    auto any = [&](std::initializer_list<const char*> columns) {
        for (const char* c : columns)
            if (blank(item, c)) return true;
        return false;
    };
    const char* const wholeAccount =
        "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!";

    // A modality without a detail shape would write a record short of its length.
    if (!pagforModality(m))
        problems.push_back("Modalidade de pagamento inválida ou não preenchida!");
    if (in(m, {"03", "07", "08", "31"}) && blank(item, "CODIGO_BANCO_FORNECEDOR"))
        problems.push_back("Código banco fornecedor incorreto!");
    if (m == "31" && b237 &&
        any({"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE",
             "DIGITO_CONTA_CORRENTE"}))
        problems.push_back(wholeAccount);
    if (m == "02" && any({"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR"}))
        problems.push_back("Verifique a Agencia e dígito da Agência!");
    if (in(m, {"01", "05"}) && any({"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                    "CONTA_CORRENTE", "DIGITO_CONTA_CORRENTE"}))
        problems.push_back(wholeAccount);
    if (in(m, {"03", "07", "08"}) &&
        any({"CODIGO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE", "DIGITO_CONTA_CORRENTE"}))
        problems.push_back("Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!");
    if (m == "31" && b237 && blank(item, "CARTEIRA"))
        problems.push_back(
            "O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!");
    if (m == "31" && b237 && blank(item, "NOSSO_NUMERO"))
        problems.push_back(
            "O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento "
            "31!");
    if (documentKeyApplies(item, m) &&
        !titleKeyIsNumber(titleNumberKey(txt(item, "NUMERO_TITULO"))))
        problems.push_back(
            "Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título "
            "não é válido!");
    if (m == "31") {
        const std::string reference = trim(txt(item, b237 ? "NOSSO_NUMERO" : "CAMPO_LIVRE"));
        if (lengthChars(reference) <= 4 || blank(item, "DIGITO_CODIGO_BARRA") ||
            blank(item, "CODIGO_INDICE"))
            problems.push_back(
                "A leitura do código de barras ou o preenchimento da linha digitável não ficou "
                "correto!");
        if (blank(item, "FATOR_VENCIMENTO"))
            problems.push_back(
                "O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade "
                "pagamento 31!");
        if (std::string p = joinedBarCodeProblem(*item, BarCodeJoin::Parts); !p.empty())
            problems.push_back(std::move(p));
    }
}

}  // namespace zv::remessa

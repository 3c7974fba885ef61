/*
 * Describes Safra's 400-position payment file as tables of field rules and uses the same tables to
 * write records and to recognise them when the file is read back. The payment modality selects a
 * group, and the group selects one of three detail layouts, which share their beginning and their
 * end. The writer computes an item's amounts, picks its detail and adds bill charges to the totals
 * that the trailer prints. The file layout goes the other way, from a line to its layout, item key
 * and amounts. Both directions depend on each layout being a single static object.
 */
#include "remittance/safra400.h"

#include "layouts/fixed_shapes.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa {

namespace {

using namespace fields;
using Ctx = SafraContext;
using L = SafraLayout;

// A filled RAZAO_SOCIAL_FAVORECIDO means someone other than the supplier is paid. Name, person
// type and number all follow this one test, so they describe the same party.
bool otherPayee(const Ctx& c) {
    return !trim(txt(c.item, "RAZAO_SOCIAL_FAVORECIDO")).empty();
}

const char* payeeColumn(const Ctx& c, const char* supplier, const char* other) {
    return otherPayee(c) ? other : supplier;
}

// The year has two digits: 5 March 2024 becomes 050324.
std::string ddmmyy(const RowView* r, const char* column) {
    return datePattern(dateOf(r, column), "ddmmyy");
}

// Positions 1-142, common to every group.
std::vector<L::Rule> common() {
    // The reading side depends on four of these fields: identify() uses tipo_registro and
    // modalidade, and itemOf() uses tipo_item and sequencial_item. A change to how one is filled
    // has to be matched there.
    return {
        C("tipo_registro", "1"),
        F("tipo_inscricao", [](const Ctx& c) { return txt(c.account, "TIPO_INSCRICAO_EMPRESA"); }),
        F("cnpj_empresa",
          [](const Ctx& c) { return SomenteNumeros(txt(c.account, "CNPJ_EMPRESA")); }),
        F("codigo_empresa",
          [](const Ctx& c) { return first(c.account, "IDENTIFICACAO_EMPRESA", 8); }),
        Unused("reservado_1"),
        F("agencia", [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
        Unused("reservado_2"),
        F("tipo_item", [](const Ctx& c) { return txt(c.item, "TIPO"); }),
        F("sequencial_item",
          [](const Ctx& c) { return trim(txt(c.item, "SEQUENCIAL_ITEM_PAGAMENTO")); }),
        F("inscricao_favorecido",
          [](const Ctx& c) {
              // Type and number come from the same party's columns, because the type decides which
              // digits safraPersonNumber() keeps.
              const bool individual =
                  trim(txt(c.item, payeeColumn(c, "TIPO_PESSOA", "TIPO_PESSOA_FAVORECIDO"))) == "F";
              return safraPersonNumber(
                  txt(c.item, payeeColumn(c, "CPF_FORNECEDOR", "CPF_FAVORECIDO")), individual);
          }),
        F("tipo_documento", [](const Ctx& c) { return plainUpper(txt(c.item, "TIPO_DOCUMENTO")); }),
        F("numero_titulo",
          [](const Ctx& c) { return titleNumberKey(txt(c.item, "NUMERO_TITULO")); }),
        C("codigo_1", "1"),
        Unused("reservado_3"),
        F("tipo_favorecido",
          [](const Ctx& c) {
              // Only credits state the payee's person type; cheques and bills give an empty value.
              return safraGroup(c.modality) == SafraGroup::Credit
                         ? personDigit(c.item,
                                       payeeColumn(c, "TIPO_PESSOA", "TIPO_PESSOA_FAVORECIDO"))
                         : std::string();
          }),
        C("tipo_pagamento", "C"),
        F("status", [](const Ctx& c) { return txt(c.item, "INDICATIVO_FORMA_PAGAMENTO"); }),
        F("sequencial_titulo", [](const Ctx& c) { return txt(c.item, "SEQUENCIAL_TITULO_PAGAR"); }),
        F("data_vencimento_remessa",
          [](const Ctx& c) { return ddmmyy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
        F("valor",
          [](const Ctx& c) {
              // Bills show the amount before charges and discounts, since their layout carries
              // both in fields of its own. A payment of 10300 with additions 500 and discounts 200
              // prints 10300 - 500 + 200 = 10000 here, and the three fields lead back to 10300.
              // Credits and cheques have no such fields and print the payment itself.
              const SafraGroup g = safraGroup(c.modality);
              return amount(g == SafraGroup::Credit || g == SafraGroup::Cheque ? c.amounts.payment
                                                                               : c.amounts.face(),
                            13);
          }),
        F("modalidade", [](const Ctx& c) { return first(c.item, "MODALIDADE_PAGAMENTO", 3); }),
    };
}

// The payee's name, the payment (361-383) and the sequence number, alike in every group.
std::vector<L::Rule> payeeAndPayment() {
    // valor_pagamento is the amount itemOf() reads back, so it holds the payment in every group,
    // even where valor holds the face amount.
    return {
        F("nome_favorecido",
          [](const Ctx& c) {
              return name(c.item,
                          payeeColumn(c, "RAZAO_SOCIAL_FORNECEDOR", "RAZAO_SOCIAL_FAVORECIDO"), 30);
          }),
        F("data_pagamento",
          [](const Ctx& c) { return ddmmyy(c.item, "DATA_PAGAMENTO_SEM_FORMATO"); }),
        F("valor_pagamento", [](const Ctx& c) { return amount(c.amounts.payment, 13); }),
        C("moeda_pagamento", "R$  "),
        F("sequencial", [](const Ctx& c) { return std::to_string(c.sequence); }),
    };
}

const L& creditLayout() {
    // Built on the first call and shared from then on. SafraFileLayout compares layouts by
    // address, so these functions must keep returning the same object.
    static const L l(
        "detalhe_credito", layouts::safra400::creditDetail(),
        cat(cat(common(),
                {
                    F("banco_favorecido",
                      [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                    F("agencia_favorecido",
                      [](const Ctx& c) { return whole(c.item, "CODIGO_AGENCIA_FORNECEDOR"); }),
                    C("zeros_conta", "000"),
                    F("conta_favorecido",
                      [](const Ctx& c) { return whole(c.item, "CONTA_CORRENTE"); }),
                    F("agencia_empresa_2",
                      [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
                    F("ispb", [](const Ctx& c) { return whole(c.item, "CODIGO_ISPB"); }),
                    F("digito_agencia_favorecido",
                      [](const Ctx& c) { return whole(c.item, "DIGITO_AGENCIA_FORNECEDOR"); }),
                }),
            payeeAndPayment()));
    return l;
}

const L& chequeLayout() {
    // A cheque has no fields of its own between the common part and the payee.
    static const L l("detalhe_cheque", layouts::safra400::chequeDetail(),
                     cat(common(), payeeAndPayment()));
    return l;
}

const L& billLayout() {
    static const L l(
        "detalhe_cobranca", layouts::safra400::billDetail(),
        cat(cat(common(),
                {
                    F("banco_favorecido",
                      [](const Ctx& c) { return whole(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                    F("agencia_empresa_2",
                      [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
                    F("nosso_numero",
                      [](const Ctx& c) {
                          // Takes the number from position 16 to its end; the width is just a
                          // bound larger than such a text.
                          return charsAt(txt(c.item, "NOSSO_NUMERO"), 16, 1 << 20);
                      }),
                    F("banco_cobranca",
                      [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                    F("valor_deducoes",
                      [](const Ctx& c) { return amount(c.amounts.discounts, 13); }),
                    F("codigo_barras",
                      [](const Ctx& c) { return whole(c.item, "CODIGO_BARRA_BOLETO"); }),
                    F("valor_acrescimos",
                      [](const Ctx& c) { return amount(c.amounts.additions, 13); }),
                }),
            payeeAndPayment()));
    return l;
}

const L& headerLayout() {
    // Reads the account, the batch, the date and the sequence but never the item, so it can be
    // filled before a first item is at hand.
    static const L l(
        "header", layouts::safra400::header(),
        {
            C("tipo_registro", "0"),
            C("identificacao_arquivo", "1"),
            C("literal_arquivo", "REMESSA"),
            C("codigo_servico", "11"),
            C("literal_servico", "PAGTOS FORNECED"),
            F("codigo_empresa",
              [](const Ctx& c) { return first(c.account, "IDENTIFICACAO_EMPRESA", 8); }),
            C("tipo_empresa", "S"),
            Unused("reservado_1"),
            F("agencia", [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
            Unused("reservado_2"),
            F("nome_empresa",
              [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 30); }),
            F("banco", [](const Ctx& c) { return whole(c.account, "CODIGO_BANCO"); }),
            F("nome_banco", [](const Ctx& c) { return name(c.account, "BANCO", 15); }),
            F("data_gravacao", [](const Ctx& c) { return datePattern(c.today, "ddmmyy"); }),
            Unused("reservado_3"),
            C("tipo_processamento", "S"),
            F("numero_remessa", [](const Ctx& c) { return first(c.batch, "NUMERO_PAGAMENTO", 6); }),
            F("sequencial", [](const Ctx& c) { return std::to_string(c.sequence); }),
        });
    return l;
}

const L& trailerLayout() {
    // The total is printed twice from the same sum, and fileTotal() reads the first of the two.
    // The additions and deductions are those addDetail() gathered, from bills only.
    static const L l(
        "trailer", layouts::safra400::trailer(),
        {
            C("tipo_registro", "9"),
            Unused("reservado_1"),
            F("valor_total", [](const Ctx& c) { return amount(c.totalCents, 15); }),
            Unused("reservado_2"),
            F("total_acrescimos", [](const Ctx& c) { return amount(c.billAdditionsCents, 15); }),
            Unused("reservado_3"),
            F("total_deducoes", [](const Ctx& c) { return amount(c.billDiscountsCents, 15); }),
            Unused("reservado_4"),
            F("valor_total_2", [](const Ctx& c) { return amount(c.totalCents, 15); }),
            Unused("reservado_5"),
            F("sequencial", [](const Ctx& c) { return std::to_string(c.sequence); }),
        });
    return l;
}

// A null result means that the modality has no record: identify() then reports an unknown line,
// and detailRecord() offers no layout.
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
        // The header's definition of tipo_registro serves for every line, so the field must lie at
        // the same place in all the records.
        const layouts::FieldDef& t = layouts::safra400::header().field("tipo_registro");
        const std::string type = charsAt(line, t.first, t.width);
        if (type == "0") return &headerLayout();
        if (type == "9") return &trailerLayout();
        if (type == "1") {
            const layouts::FieldDef& m = layouts::safra400::detail().field("modalidade");
            // The code is trimmed because safraGroup() compares whole codes: "CC" with a trailing
            // blank would fall outside the groups.
            return detailOf(safraGroup(trim(charsAt(line, m.first, m.width))));
        }
        return nullptr;
    }
    std::optional<int64_t> fileTotal(const ParsedRecord& r) const override {
        // Only the trailer knows the file's total; other records answer with no value rather than
        // 0.
        if (&r.shape() != &trailerLayout()) return std::nullopt;
        return r.number("valor_total");
    }
    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string&) const override {
        // Any record that is neither header nor trailer is a detail here and yields one item. Its
        // key is the type followed by the sequence, the form itemKey() builds from the query row.
        if (&r.shape() == &headerLayout() || &r.shape() == &trailerLayout()) return std::nullopt;
        return ItemRef{trim(r.text("tipo_item") + r.text("sequencial_item")),
                       r.number("valor_pagamento")};
    }
};

}  // namespace

// Codes must arrive trimmed and in capitals, as the comparison is exact. A new code needs a group
// here before it can be written, recognised or validated, since all three go through this
// function.
SafraGroup safraGroup(const std::string& m) {
    if (m == "CC" || m == "DOC" || m == "TED") return SafraGroup::Credit;
    if (m == "CHQ") return SafraGroup::Cheque;
    if (m == "COB" || m == "CAB") return SafraGroup::Bill;
    return SafraGroup::None;
}

std::string safraPersonNumber(const std::string& number, bool individual) {
    // Punctuation goes first. Only a 15-digit number is rebuilt, from its leading digits and its
    // last two: for an individual, 111222333 0000 44 becomes the 11 digits 11122233344; for a
    // company, 112223330001 0 44 becomes the 14 digits 11222333000144. Numbers of other lengths
    // keep all their digits.
    const std::string d = SomenteNumeros(number);
    if (d.size() != 15) return d;
    return (individual ? d.substr(0, 9) : d.substr(0, 12)) + d.substr(13, 2);
}

const WriterProfile& Safra400Writer::profile() const {
    // Looked up once and kept. A profile named "safra" has to exist, because the pointer is
    // dereferenced without a test.
    static const WriterProfile* p = writerProfile("safra");
    return *p;
}

const FileLayout& Safra400Writer::fileLayout() const {
    static const SafraFileLayout l;
    return l;
}

std::string Safra400Writer::itemKey(const RowView& item) const {
    // Type D with sequence 123 gives D and the sequence zero-filled to 24 characters. This has to
    // agree with the key itemOf() reads from the record, or written items would not be matched
    // with their rows.
    return trim(item.value("TIPO").asText()) +
           PreencherZeros(trim(item.value("SEQUENCIAL_ITEM_PAGAMENTO").asText()), 24);
}

const SafraLayout& Safra400Writer::layout(std::string_view wanted) {
    for (const L* l : allLayouts())
        if (l->name() == wanted) return *l;
    // An unknown name is an error, not a null result, so callers may use the reference directly.
    throw LayoutError("no layout " + std::string(wanted));
}

std::vector<const SafraLayout*> Safra400Writer::allLayouts() {
    // The pointers refer to static layouts and stay valid after the vector is gone.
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
    // With the Safra options, a COB or CAB title whose VALOR_DOCUMENTO is 0 gets no charges or
    // discounts, so its valor and valor_pagamento print the same amount.
    return rowAmounts(*c.item, RowAmountRule::Plain, c.paymentDate, c.today,
                      RowAmountOptions::safra());
}

void Safra400Writer::addDetail(SafraContext& c) const {
    // Must run once for each detail written, after its amounts are set, or the trailer's sums
    // would differ from the bill records. Other groups are left out because their records show no
    // additions or deductions.
    if (safraGroup(c.modality) != SafraGroup::Bill) return;
    c.billAdditionsCents += c.amounts.additions;
    c.billDiscountsCents += c.amounts.discounts;
}

void Safra400Writer::validateItem(const RowView& item, const ValidationContext&,
                                  std::vector<std::string>& problems) const {
    // Transfer rows too: a code outside the groups has no detail shape.
    const SafraGroup g = safraGroup(trim(item.value("MODALIDADE_PAGAMENTO").asText()));
    // Problems are collected rather than thrown, so this one appears beside those already found
    // for the item.
    if (g == SafraGroup::None)
        problems.push_back("Modalidade de pagamento inválida ou não preenchida!");
    // COB pays a title's bank slip; the other codes of the group are not tied to a kind.
    const CodePays pays = trim(item.value("MODALIDADE_PAGAMENTO").asText()) == "COB"
                              ? CodePays::Title
                              : CodePays::Either;
    // The bar code is checked only for bills, the one group whose record prints it.
    if (g == SafraGroup::Bill)
        if (std::string p =
                paymentCodeProblem(item, "CODIGO_BARRA_BOLETO", PaymentCode::BarCode, pays);
            !p.empty())
            problems.push_back(std::move(p));
}

ItemColumns Safra400Writer::checkedColumns() const {
    // Must cover what itemKey() and validateItem() read, including the columns that the payment
    // code check needs; a column newly read there belongs here too.
    return columnUnion({{"TIPO", "SEQUENCIAL_ITEM_PAGAMENTO", "MODALIDADE_PAGAMENTO"},
                        paymentCodeColumns("CODIGO_BARRA_BOLETO")});
}

}  // namespace zv::remessa

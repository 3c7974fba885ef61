/*
 * Describes the PAY and TRL records as tables that pair each field with a constant or with a
 * function of the current context, and supplies the writer and the reader built on them. The same
 * two table objects serve to fill records, to recognise lines read back and to answer lookups by
 * name. Each detail stores the row's payment count in the context, and the trailer reads it from
 * there, so details must be added before the trailer is filled. Item checks add messages to a list
 * instead of stopping at the first problem.
 */
#include "remittance/citibank600.h"

#include "core/rotinas.h"
#include "layouts/fixed_shapes.h"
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

// Built once, on the first call, and then shared. The functions in the table take everything from
// the context they are given, so no payment data stays in it. The address of this object also
// identifies PAY records when a file is read back, so callers must keep the reference and not a
// copy.
const L& payLayout() {
    static const L l(
        "PAY", layouts::citibank600::pay(),
        {
            C("tipo_registro", "PAY"),
            C("codigo_pais", "076"),
            F("conta_empresa", [](const Ctx& c) { return whole(c.account, "NUMERO_CONTA"); }),
            F("data_pagamento", [](const Ctx& c) { return datePattern(c.paymentDate, "yymmdd"); }),
            F("camara", [](const Ctx& c) { return first(c.item, "CODIGO_COMPENSACAO", 3); }),
            F("numero_pagamento",
              [](const Ctx& c) { return trim(txt(c.item, "SEQUENCIAL_ITEM_PAGAMENTO")); }),
            F("sequencial", [](const Ctx& c) { return std::to_string(c.sequence); }),
            F("inscricao_favorecido",
              [](const Ctx& c) { return wholeDigits(c.item, "CNPJ_FAVORECIDO"); }),
            C("moeda", "BRL"),
            F("valor_documento", [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
            F("tipo_documento", [](const Ctx& c) { return trim(txt(c.item, "TIPO_DOCUMENTO")); }),
            C("forma_pagamento", "01"),
            F("nome_favorecido",
              [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 80); }),
            F("endereco", [](const Ctx& c) { return name(c.item, "ENDERECO_FORNECEDOR", 30); }),
            F("cidade", [](const Ctx& c) { return name(c.item, "CIDADE_FORNECEDOR", 15); }),
            F("uf", [](const Ctx& c) { return name(c.item, "UF_FORNECEDOR", 2); }),
            F("cep",
              [](const Ctx& c) { return firstChars(Numero8(txt(c.item, "CEP_FORNECEDOR")), 8); }),
            F("banco_favorecido",
              [](const Ctx& c) {
                  // This field and the next two stay empty for a payee at bank 745, while
                  // conta_citibank and the indicator take over. With bank 341, for example, the
                  // bank, agency and account are filled, conta_citibank is empty and the indicator
                  // is 00; with 745 it is the other way round and the indicator is 01.
                  return payeeAt745(c) ? std::string() : whole(c.item, "CODIGO_BANCO_FORNECEDOR");
              }),
            F("agencia_favorecido",
              [](const Ctx& c) {
                  return payeeAt745(c) ? std::string() : whole(c.item, "CODIGO_AGENCIA_FORNECEDOR");
              }),
            F("conta_favorecido",
              [](const Ctx& c) {
                  return payeeAt745(c) ? std::string() : whole(c.item, "CONTA_CORRENTE");
              }),
            C("tipo_conta", "01"),
            F("conta_citibank",
              [](const Ctx& c) {
                  // The same CONTA_CORRENTE column as in conta_favorecido, under the opposite
                  // condition, so the account is never written in both places. A change to one
                  // condition has to be made in the other too.
                  return payeeAt745(c) ? whole(c.item, "CONTA_CORRENTE") : std::string();
              }),
            F("indicador_citibank",
              [](const Ctx& c) { return std::string(payeeAt745(c) ? "01" : "00"); }),
            F("filial", [](const Ctx& c) { return first(c.item, "CODIGO_FILIAL", 3); }),
            F("linha_digitavel",
              [](const Ctx& c) { return whole(c.item, "LINHA_DIGITAVEL_BOLETO"); }),
        });
    return l;
}

const L& trlLayout() {
    // Both quantity fields take the same text, cut to 15 characters. It comes from the query's own
    // count column by way of addDetail, not from counting the records written, whereas the total
    // is the context's running figure in cents.
    static const L l("TRL", layouts::citibank600::trl(),
                     {
                         C("tipo_registro", "TRL"),
                         F("quantidade_pagamentos",
                           [](const Ctx& c) { return firstChars(c.qtdPagamentos, 15); }),
                         F("valor_total", [](const Ctx& c) { return amount(c.totalCents, 15); }),
                         F("quantidade_pagamentos_2",
                           [](const Ctx& c) { return firstChars(c.qtdPagamentos, 15); }),
                     });
    return l;
}

class CitibankFileLayout : public FileLayout {
  public:
    const RecordShape* identify(std::string_view line) const override {
        // The type is cut out at the position the PAY table gives it, before the record kind is
        // known. This works only while TRL keeps its type at the same place and width. Any other
        // type yields null.
        const layouts::FieldDef& t = layouts::citibank600::pay().field("tipo_registro");
        const std::string type = charsAt(line, t.first, t.width);
        if (type == "PAY") return &payLayout();
        if (type == "TRL") return &trlLayout();
        return nullptr;
    }
    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string&) const override {
        // Comparing addresses is enough because each layout is a single static object and
        // identify() hands out those same objects.
        if (&r.shape() != &payLayout()) return std::nullopt;
        // The payment number is trimmed exactly as itemKey() trims the column it was written from,
        // so a record read back can be matched to its row. Change both together.
        return ItemRef{trim(r.text("numero_pagamento")), r.number("valor_documento")};
    }
    std::optional<int64_t> fileTotal(const ParsedRecord& r) const override {
        if (&r.shape() != &trlLayout()) return std::nullopt;
        return r.number("valor_total");
    }
};

}  // namespace

const WriterProfile& Citibank600Writer::profile() const {
    // The profile is looked up once, on the first call, and the name must be one that
    // writerProfile knows.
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
    // Names are matched exactly, including case; anything but PAY or TRL throws.
    throw LayoutError("no layout " + std::string(wanted));
}

// Every payment uses the same record; differences between payees are settled inside the table's
// field functions.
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
    // Each detail overwrites the value, so the trailer shows the count carried by the last row
    // added.
    c.qtdPagamentos = trim(txt(c.item, "QTD_PAGAMENTOS"));
}

void Citibank600Writer::validateItem(const RowView& row, const ValidationContext&,
                                     std::vector<std::string>& problems) const {
    const std::string m = trim(txt(&row, "MODALIDADE_PAGAMENTO"));
    // The modality is compared as text, so 073 matches and 73 does not. The branch is required
    // only when TIPO is D as well; the PAY record writes its first three characters in filial.
    if (trim(txt(&row, "TIPO")) == "D" && m == "073" && trim(txt(&row, "CODIGO_FILIAL")).empty())
        problems.push_back(
            "Na Modalidade (Cheque Administrativo) deve ser informado a \"Filial de Destino\"!");
    if (m.empty()) problems.push_back("Modalidade de pagamento inválida ou não preenchida!");
    // An empty text from the helper means there is nothing to report, so only a real message is
    // moved into the list.
    if (std::string p = filledPaymentCodeProblem(row, "LINHA_DIGITAVEL_BOLETO",
                                                 PaymentCode::TypedLine, CodePays::Title);
        !p.empty())
        problems.push_back(std::move(p));
}

// Names the columns that itemKey() and validateItem() read, with those of the payment code check
// joined in. A check that starts reading another column needs it added here.
ItemColumns Citibank600Writer::checkedColumns() const {
    return columnUnion(
        {{"SEQUENCIAL_ITEM_PAGAMENTO", "MODALIDADE_PAGAMENTO", "TIPO", "CODIGO_FILIAL"},
         paymentCodeColumns("LINHA_DIGITAVEL_BOLETO")});
}

}  // namespace zv::remessa

/*
 * Writes and checks a fixed-width payment file: one header, a detail per payment and a trailer,
 * each rendered from a table that pairs its fields with constants or functions of the context. The
 * writer's overrides hand these tables to the record frame it derives from, and the payment
 * modality decides which detail fields are filled and which information block goes inside. The
 * same tables read a file back, where PagforFileLayout tells a line's table by its type digit.
 * validateItem applies the modality conditions to the raw row, so a changed detail rule may need a
 * matching change there and in checkedColumns.
 */
#include "remittance/pagfor500.h"

#include <algorithm>
#include <initializer_list>

#include "core/rotinas.h"
#include "layouts/fixed_shapes.h"
#include "platform/rtl/utf8.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa {

namespace {

using namespace fields;
using Ctx = PagforContext;
using L = PagforLayout;

bool in(const std::string& m, std::initializer_list<const char*> set) {
    return modIn(std::string_view(m), set);
}

// A column holding only spaces counts as blank, the same as an empty one.
bool blank(const RowView* r, const char* column) {
    return trim(txt(r, column)).empty();
}

// Compares the bank code as a number, not as text. Besides the detail fields, this decides which
// columns validateItem demands for modality 31 and which block modality 30 gets.
bool bank237(const RowView* item) {
    return codeNumber(item, "CODIGO_BANCO_FORNECEDOR") == 237;
}

bool titleRow(const Ctx& c) {
    return trim(txt(c.item, "TIPO")) == "D";
}

// Modalities whose detail carries the payee's agency and account.
bool accountGroup(const Ctx& c) {
    // Modality 31 carries an account only when the payee's bank is 237; for another bank the
    // agency and account fields stay empty. Modality 02 is left out because it carries an agency
    // but no account, so the agency fields test for it separately.
    return in(c.modality, {"01", "03", "05", "07", "08"}) ||
           (c.modality == "31" && bank237(c.item));
}

// Needs both the writer's flag and a filled name in the row. With the name blank, the supplier's
// columns are used even when the flag is on, so a half-filled other party never mixes into the
// record.
bool otherPayee(const Ctx& c) {
    return c.otherPayee && !blank(c.item, "RAZAO_SOCIAL_FAVORECIDO");
}

// Shared by the detail's numero_nota_fiscal and by validateItem, so the title number is checked
// for exactly the rows that write it. It takes the modality as an argument because validateItem
// has no record context.
bool documentKeyApplies(const RowView* item, const std::string& modality) {
    return trim(txt(item, "TIPO")) == "D" && modality == "01" &&
           in(trim(txt(item, "TIPO_DOCUMENTO")), {"01", "03"});
}

std::string yyyymmdd(TDateTime d) {
    return datePattern(d, "yyyymmdd");
}

// --- information blocks, positions 374-413 ----------------------------------------------

L block(const char* name, std::vector<L::Rule> rules) {
    // The name does double duty: it labels the table and selects the field positions, so it must
    // be one that informationBlock knows.
    return L(name, layouts::pagfor500::informationBlock(name), std::move(rules));
}

// Each field filled to its width; a value longer than its field lengthens the block, and the
// detail's field then reports it.
std::string renderBlock(const L& b, const Ctx& c) {
    // Passing the overflow list lets the block collect values that are too long, so they can be
    // put back whole below. Without any, the filled text is already right.
    std::vector<layouts::FieldOverflow> overflows;
    const std::string filled = b.render(c, &overflows);
    if (overflows.empty()) return filled;
    std::string out;
    for (const auto& f : b.fields()) {
        // Overflows are matched to fields by starting position, which is unique within a block.
        auto o = std::find_if(overflows.begin(), overflows.end(),
                              [&](const auto& x) { return x.first == f.first; });
        // Puts the long value back whole and copies the other fields from the filled text, padding
        // included. If one field of a 40-position block is given 3 characters too many, the result
        // has 43. Positions count from 1 and characters, not bytes, hence the minus one and the
        // UTF-8 substring.
        out += o != overflows.end()
                   ? o->value
                   : std::string(utf8::substr(filled, static_cast<size_t>(f.first - 1),
                                              static_cast<size_t>(f.width)));
    }
    return out;
}

// The order of the push_back calls is a contract: blockFor picks blocks by index. A new block
// belongs at the end, or the indexes there must change with it.
const std::vector<L>& blocks() {
    // Built once and not changed afterwards, so the pointers blockFor gives out into this vector
    // stay valid.
    static const std::vector<L> b = [] {
        std::vector<L> v;
        v.push_back(block("informacao_01_05", {}));
        // Index 1: the whole block is a single instruction text, cut to 40 characters.
        v.push_back(block("informacao_02", {F("instrucao", [](const Ctx& c) {
                              return name(c.item, "INSTRUCAO", 40);
                          })}));
        v.push_back(
            block("informacao_03_07_08",
                  {
                      F("tipo_doc_ted",
                        [](const Ctx& c) {
                            // Takes only the first character of CAMPO_LIVRE, a column that the
                            // blocks for modalities 31 and 30 use whole.
                            return firstChars(plainUpper(txt(c.item, "CAMPO_LIVRE")), 1);
                        }),
                      C("numero_doc_ted", "000000"),
                      F("finalidade", [](const Ctx& c) { return txt(c.item, "FINALIDADE_DOC"); }),
                      F("tipo_conta",
                        [](const Ctx& c) { return txt(c.item, "TIPO_CONTA_TITULO_PAGAR"); }),
                  }));
        // Index 3, chosen for modality 31 whatever the bank. Its CAMPO_LIVRE, DIGITO_CODIGO_BARRA
        // and CODIGO_INDICE are among the columns validateItem examines for that modality.
        v.push_back(block(
            "informacao_31",
            {
                F("campo_livre",
                  [](const Ctx& c) { return upperAscii(whole(c.item, "CAMPO_LIVRE")); }),
                F("digito_codigo_barra",
                  [](const Ctx& c) { return whole(c.item, "DIGITO_CODIGO_BARRA"); }),
                F("codigo_indice", [](const Ctx& c) { return first(c.item, "CODIGO_INDICE", 1); }),
            }));
        // Index 4, used for modality 30 only when the payee's bank is not 237.
        v.push_back(
            block("informacao_30",
                  {
                      F("campo_livre",
                        [](const Ctx& c) { return plainUpper(whole(c.item, "CAMPO_LIVRE")); }),
                      F("digito_codigo_barra",
                        [](const Ctx& c) { return whole(c.item, "DIGITO_CODIGO_BARRA"); }),
                      F("moeda", [](const Ctx& c) { return first(c.item, "MOEDA", 1); }),
                      F("reconhecimento_divida",
                        [](const Ctx& c) { return txt(c.item, "RECONHECIMENTO_DIVIDA"); }),
                      F("motivo_alegacao",
                        [](const Ctx& c) { return txt(c.item, "CODIGO_MOTIVO_ALEGACAO"); }),
                  }));
        return v;
    }();
    return b;
}

// Returns null for a modality without a block, and the detail then leaves its information field
// empty. The indexes follow the push_back order in blocks().
const L* blockFor(const Ctx& c) {
    const auto& b = blocks();
    if (in(c.modality, {"01", "05"})) return &b[0];
    if (c.modality == "02") return &b[1];
    if (in(c.modality, {"03", "07", "08"})) return &b[2];
    if (c.modality == "31") return &b[3];
    // At bank 237, modality 30 shares the block of 01 and 05, which has no rules of its own; at
    // other banks it needs the bar code parts of block 4.
    if (c.modality == "30") return bank237(c.item) ? &b[0] : &b[4];
    return nullptr;
}

// --- records --------------------------------------------------------------------------------

const L& headerLayout() {
    // A single instance, as for the other two tables. PagforFileLayout compares shapes by address,
    // so returning a copy would stop records from being recognised.
    static const L l(
        "header", layouts::pagfor500::header(),
        {
            C("tipo_registro", "0"),
            F("codigo_comunicacao",
              [](const Ctx& c) { return txt(c.account, "IDENTIFICACAO_EMPRESA"); }),
            C("tipo_inscricao", "2"),
            F("inscricao_empresa",
              [](const Ctx& c) { return Numero14(txt(c.account, "CNPJ_EMPRESA")); }),
            F("nome_empresa",
              [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 40); }),
            C("tipo_servico", "20"),
            C("codigo_origem", "1"),
            F("numero_remessa", [](const Ctx& c) { return txt(c.batch, "NUMERO_PAGAMENTO"); }),
            C("numero_retorno", "00000"),
            F("data_gravacao", [](const Ctx& c) { return yyyymmdd(c.today); }),
            F("hora_gravacao", [](const Ctx& c) { return hms(c.secondsOfDay); }),
            Unused("reservado_1"),
            C("tipo_arquivo", "0"),
            Unused("reservado_2"),
            F("sequencial", [](const Ctx& c) { return std::to_string(c.sequence); }),
        });
    return l;
}

// Payee columns: the supplier's, or those of the other party the row names.
const char* payeeColumn(const Ctx& c, const char* supplier, const char* other) {
    // Each payee field has to choose its column through this function, or test otherPayee itself,
    // so that name, person type and registration number all describe the same party.
    return otherPayee(c) ? other : supplier;
}

const L& detailLayout() {
    // The rules keep no state and read all they need from the context, so one table serves every
    // row and both writer variants.
    static const L l(
        "detalhe", layouts::pagfor500::detail(),
        {
            C("tipo_registro", "1"),
            F("tipo_inscricao",
              [](const Ctx& c) {
                  return personDigit(c.item,
                                     payeeColumn(c, "TIPO_PESSOA", "TIPO_PESSOA_FAVORECIDO"));
              }),
            F("inscricao_favorecido",
              [](const Ctx& c) {
                  // The person type decides which number is written: "F" takes the CPF column as
                  // it stands, anything else, blank included, takes the CNPJ column through
                  // Numero14. Type and number come from the same party because both go through
                  // payeeColumn.
                  if (trim(txt(c.item, payeeColumn(c, "TIPO_PESSOA", "TIPO_PESSOA_FAVORECIDO"))) ==
                      "F")
                      return txt(c.item, payeeColumn(c, "CPF_FORNECEDOR", "CPF_FAVORECIDO"));
                  return Numero14(txt(c.item, payeeColumn(c, "CGC_FORNECEDOR", "CNPJ_FAVORECIDO")));
              }),
            F("nome_favorecido",
              [](const Ctx& c) {
                  return name(c.item,
                              payeeColumn(c, "RAZAO_SOCIAL_FORNECEDOR", "RAZAO_SOCIAL_FAVORECIDO"),
                              30);
              }),
            F("endereco_favorecido",
              [](const Ctx& c) {
                  // The address and the postcode below are left empty for another payee, since the
                  // supplier's would belong to the wrong party.
                  return otherPayee(c) ? std::string() : name(c.item, "ENDERECO_FORNECEDOR", 40);
              }),
            F("cep_favorecido",
              [](const Ctx& c) {
                  return otherPayee(c) ? std::string()
                                       : firstChars(Numero8(txt(c.item, "CEP_FORNECEDOR")), 8);
              }),
            F("banco_favorecido",
              [](const Ctx& c) {
                  // These modalities write 237 whatever bank the row names, which is why
                  // validateItem does not ask them for a bank code.
                  return in(c.modality, {"01", "02", "05"})
                             ? std::string("237")
                             : txt(c.item, "CODIGO_BANCO_FORNECEDOR");
              }),
            F("agencia_favorecido",
              [](const Ctx& c) {
                  // Modality 02 joins the account modalities here and in the digit below, but its
                  // account fields stay empty.
                  return accountGroup(c) || c.modality == "02"
                             ? txt(c.item, "CODIGO_AGENCIA_FORNECEDOR")
                             : std::string();
              }),
            F("digito_agencia_favorecido",
              [](const Ctx& c) {
                  if (accountGroup(c)) return txt(c.item, "DIGITO_AGENCIA_FORNECEDOR");
                  if (c.modality == "02")
                      return PreencherZeros(txt(c.item, "DIGITO_AGENCIA_FORNECEDOR"), 1);
                  return std::string();
              }),
            F("conta_favorecido",
              [](const Ctx& c) {
                  return accountGroup(c) ? txt(c.item, "CONTA_CORRENTE") : std::string();
              }),
            F("digito_conta_favorecido",
              [](const Ctx& c) {
                  return accountGroup(c)
                             ? PreencherEspacos(trim(whole(c.item, "DIGITO_CONTA_CORRENTE")), 2)
                             : std::string();
              }),
            F("numero_pagamento",
              [](const Ctx& c) {
                  // Modality 30 is identified by its tracking code; the others by type and item
                  // sequence, so "D" and "123" give "D123". itemOf reads this field back as the
                  // item's key, so its form matters beyond the record itself.
                  if (c.modality == "30") return trim(txt(c.item, "CODIGO_RASTREAMENTO"));
                  return trim(txt(c.item, "TIPO") + txt(c.item, "SEQUENCIAL_ITEM_PAGAMENTO"));
              }),
            F("carteira",
              [](const Ctx& c) {
                  // Carteira and nosso numero are written only for modality 31 at bank 237, the
                  // same case in which validateItem insists that both are filled.
                  return c.modality == "31" && bank237(c.item) ? txt(c.item, "CARTEIRA")
                                                               : std::string();
              }),
            F("nosso_numero",
              [](const Ctx& c) {
                  return c.modality == "31" && bank237(c.item) ? txt(c.item, "NOSSO_NUMERO")
                                                               : std::string();
              }),
            Unused("reservado_1"),
            F("data_vencimento", [](const Ctx& c) { return txt(c.item, "DATA_VENCIMENTO"); }),
            F("data_emissao", [](const Ctx& c) { return txt(c.item, "DATA_EMISSAO"); }),
            F("data_desconto",
              [](const Ctx& c) {
                  // A discount needs a date to go with it. With DATA_DESCONTO blank and a discount
                  // of 500 cents, the due date is written; with no discount the blank column
                  // passes through.
                  if (blank(c.item, "DATA_DESCONTO") && c.amounts.discounts > 0)
                      return txt(c.item, "DATA_VENCIMENTO");
                  return txt(c.item, "DATA_DESCONTO");
              }),
            C("zero", "0"),
            F("fator_vencimento",
              [](const Ctx& c) {
                  return c.modality == "31" ? txt(c.item, "FATOR_VENCIMENTO") : std::string();
              }),
            F("valor_documento",
              [](const Ctx& c) {
                  // Rows that are not titles leave the document value empty. Modality 31 takes the
                  // value from the row's own VALOR_DOCUMENTO, while other titles use the face
                  // value worked out with the item's amounts.
                  if (!titleRow(c)) return std::string();
                  if (c.modality == "31") return amount(cents(c.item, "VALOR_DOCUMENTO"), 10);
                  return amount(c.amounts.face(), 10);
              }),
            F("valor_pagamento", [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
            F("valor_desconto",
              [](const Ctx& c) { return amount(discountSurchargeFields(c.amounts).discount, 15); }),
            F("valor_acrescimo",
              [](const Ctx& c) {
                  // Comes from the same split of the amounts as the discount field above. Both
                  // must go on using discountSurchargeFields, or the two could disagree about one
                  // payment.
                  return amount(discountSurchargeFields(c.amounts).surcharge, 15);
              }),
            F("tipo_documento",
              [](const Ctx& c) {
                  // Decided in order: a row that is not a title gives "01", a title outside
                  // modality 01 gives "04", and only a title in modality 01 writes its own
                  // TIPO_DOCUMENTO.
                  if (!titleRow(c)) return std::string("01");
                  if (c.modality != "01") return std::string("04");
                  return txt(c.item, "TIPO_DOCUMENTO");
              }),
            F("numero_nota_fiscal",
              [](const Ctx& c) {
                  // The key is built from NUMERO_TITULO by the same titleNumberKey call that
                  // validateItem tests for being a number.
                  return documentKeyApplies(c.item, c.modality)
                             ? plain(titleNumberKey(txt(c.item, "NUMERO_TITULO")))
                             : std::string();
              }),
            Unused("serie_documento"),
            F("modalidade_pagamento", [](const Ctx& c) { return c.modality; }),
            F("data_efetivacao",
              [](const Ctx& c) { return txt(c.batch, "DATA_PAGAMENTO_ARQUIVO"); }),
            Unused("moeda"),
            C("situacao_agendamento", "01"),
            Unused("ocorrencias"),
            F("tipo_movimento",
              [](const Ctx& c) { return std::string(c.modality == "30" ? "5" : "0"); }),
            C("codigo_movimento", "00"),
            F("horario_consulta_saldo",
              [](const Ctx& c) { return txt(c.item, "HORA_CONSULTA_SALDO"); }),
            Unused("reservado_2"),
            F("informacao",
              [](const Ctx& c) {
                  // Null means that the modality has no block. A block that came out too long is
                  // passed on at full length, so the overflow shows in this field of the detail.
                  const L* b = blockFor(c);
                  return b ? renderBlock(*b, c) : std::string();
              }),
            C("codigo_lancamento", "00"),
            F("numero_titulo",
              [](const Ctx& c) { return trim(plain(txt(c.item, "NUMERO_TITULO"))); }),
            Unused("reservado_3"),
            F("codigo_area_empresa",
              [](const Ctx& c) {
                  // Only the origin "L" gives "00298"; any other, blank included, gives zeros.
                  return std::string(trim(txt(c.item, "ORIGEM")) == "L" ? "00298" : "00000");
              }),
            Unused("reservado_4"),
            F("tipo_conta",
              [](const Ctx& c) {
                  return in(c.modality, {"01", "05"}) ? txt(c.item, "TIPO_CONTA") : std::string();
              }),
            F("conta_complementar",
              [](const Ctx& c) { return txt(c.account, "CONTA_COMPLEMENTAR"); }),
            Unused("reservado_5"),
            F("sequencial", [](const Ctx& c) { return std::to_string(c.sequence); }),
        });
    return l;
}

const L& trailerLayout() {
    // The closing sequence counts the header and the trailer besides the details, so a file with 3
    // details ends in 3 + 2 = 5.
    static const L l(
        "trailer", layouts::pagfor500::trailer(),
        {
            C("tipo_registro", "9"),
            F("quantidade_registros", [](const Ctx& c) { return std::to_string(c.sequence); }),
            F("valor_total", [](const Ctx& c) { return amount(c.totalCents, 17); }),
            Unused("reservado"),
            F("sequencial", [](const Ctx& c) { return std::to_string(c.detailCount + 2); }),
        });
    return l;
}

// The reading side of the tables. It keeps no state of its own: identify picks a table for a line,
// and the other two methods compare the parsed record's shape with that table's address.
class PagforFileLayout : public FileLayout {
  public:
    const RecordShape* identify(std::string_view line) const override {
        // The header's definition of the type field is applied to every line before its table is
        // known, so all three records must keep their type in the same positions.
        const layouts::FieldDef& t = layouts::pagfor500::header().field("tipo_registro");
        const std::string type = charsAt(line, t.first, t.width);
        if (type == "0") return &headerLayout();
        if (type == "1") return &detailLayout();
        if (type == "9") return &trailerLayout();
        // An unknown type yields no shape rather than a guess at the nearest one.
        return nullptr;
    }
    // Only the trailer states a total, so any other record answers with nothing, which differs
    // from a total of zero.
    std::optional<int64_t> fileTotal(const ParsedRecord& r) const override {
        if (&r.shape() != &trailerLayout()) return std::nullopt;
        return r.number("valor_total");
    }
    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string&) const override {
        if (&r.shape() != &detailLayout()) return std::nullopt;
        // A tracking code (modality 30) need not be unique: the record's sequence keys it.
        std::string key = trim(r.text("numero_pagamento"));
        // For example, tracking code 77 is keyed as "77#" followed by the record's sequence text,
        // so two payments with the same code remain two items.
        if (r.text("modalidade_pagamento") == "30") key += "#" + r.text("sequencial");
        return ItemRef{key, r.number("valor_pagamento")};
    }
};

}  // namespace

// The one list of supported modalities, used by detailRecord to pick a table and by validateItem
// to reject a row. A modality added here also needs a branch in blockFor, or its information field
// stays empty.
bool pagforModality(const std::string& m) {
    return in(m, {"01", "02", "03", "05", "07", "08", "30", "31"});
}

const WriterProfile& Pagfor500Writer::profile() const {
    // Both profiles are looked up on the first call, whichever variant asks, and kept; after that
    // the variant only chooses between them.
    static const WriterProfile* first = writerProfile("bradesco");
    static const WriterProfile* second = writerProfile("bradesco_v2");
    return variant_ == Variant::Bradesco ? *first : *second;
}

const FileLayout& Pagfor500Writer::fileLayout() const {
    static const PagforFileLayout l;
    return l;
}

// Joins and trims the same two columns as numero_pagamento does outside modality 30, so the two
// must change together.
std::string Pagfor500Writer::itemKey(const RowView& item) const {
    return trim(item.value("TIPO").asText() + item.value("SEQUENCIAL_ITEM_PAGAMENTO").asText());
}

const PagforLayout& Pagfor500Writer::layout(std::string_view wanted) {
    // Compares with the names given to the tables themselves: "header", "detalhe" and "trailer".
    // Any other name throws.
    for (const L* l : {&headerLayout(), &detailLayout(), &trailerLayout()})
        if (l->name() == wanted) return *l;
    throw LayoutError("no layout " + std::string(wanted));
}

std::vector<const RecordShape*> Pagfor500Writer::allShapes() {
    return {&headerLayout(), &detailLayout(), &trailerLayout()};
}

// The variant's only effect on the record contents: BradescoV2 clears the flag, so otherPayee() is
// false for every row and the supplier is named even when RAZAO_SOCIAL_FAVORECIDO is filled.
void Pagfor500Writer::prepare(PagforContext& ctx) const {
    ctx.otherPayee = variant_ == Variant::Bradesco;
}

const PagforLayout* Pagfor500Writer::fileHeader() const {
    return &headerLayout();
}

// Null stands for a modality that has no detail record; validateItem reports the same modalities
// as a problem.
const PagforLayout* Pagfor500Writer::detailRecord(const PagforContext& ctx) const {
    return pagforModality(ctx.modality) ? &detailLayout() : nullptr;
}

const PagforLayout& Pagfor500Writer::fileTrailer() const {
    return trailerLayout();
}

// Needs the context's item to be set, since the row is dereferenced. The detail's value fields and
// the discount date then read the amounts from the context.
ItemAmounts Pagfor500Writer::itemAmounts(const PagforContext& c) const {
    return rowAmounts(*c.item, RowAmountRule::Plain, c.paymentDate, c.today,
                      RowAmountOptions::pagfor());
}

// Adds one message per failed check and never returns early, so a single row can report several
// problems at once. The list is only appended to, and earlier entries stay.
void Pagfor500Writer::validateItem(const RowView& row, const ValidationContext&,
                                   std::vector<std::string>& problems) const {
    const RowView* item = &row;
    const std::string m = trim(txt(item, "MODALIDADE_PAGAMENTO"));
    const bool b237 = bank237(item);
    // True as soon as one of the columns is blank, so a group of columns gives one message however
    // many are missing.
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
    // These modalities write the row's own bank code; 01, 02 and 05 write a fixed 237 and need
    // none.
    if (in(m, {"03", "07", "08", "31"}) && blank(item, "CODIGO_BANCO_FORNECEDOR"))
        problems.push_back("Código banco fornecedor incorreto!");
    // For modality 31 at another bank the detail leaves the account fields empty, so nothing is
    // asked for there.
    if (m == "31" && b237 &&
        any({"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE",
             "DIGITO_CONTA_CORRENTE"}))
        problems.push_back(wholeAccount);
    if (m == "02" && any({"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR"}))
        problems.push_back("Verifique a Agencia e dígito da Agência!");
    if (in(m, {"01", "05"}) && any({"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                    "CONTA_CORRENTE", "DIGITO_CONTA_CORRENTE"}))
        problems.push_back(wholeAccount);
    // Unlike 01 and 05, these do not require the agency digit, and the message leaves it out as
    // well.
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
        // The reference is the nosso numero at bank 237 and the free field elsewhere. It must be
        // longer than 4 characters after trimming: "1234" is refused, "12345" passes.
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
        // An empty answer means the joined bar code raised no problem; otherwise its text is added
        // to the list.
        if (std::string p = joinedBarCodeProblem(*item, BarCodeJoin::Parts); !p.empty())
            problems.push_back(std::move(p));
    }
}

// Has to name every column that validateItem reads, directly or through documentKeyApplies and the
// bar code check, so a new check there needs its column here. TIPO and SEQUENCIAL_ITEM_PAGAMENTO
// also cover itemKey.
ItemColumns Pagfor500Writer::checkedColumns() const {
    return columnUnion(
        {{"TIPO", "SEQUENCIAL_ITEM_PAGAMENTO", "MODALIDADE_PAGAMENTO", "CODIGO_BANCO_FORNECEDOR",
          "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE",
          "DIGITO_CONTA_CORRENTE", "CARTEIRA", "NOSSO_NUMERO", "TIPO_DOCUMENTO", "NUMERO_TITULO",
          "CAMPO_LIVRE", "DIGITO_CODIGO_BARRA", "CODIGO_INDICE", "FATOR_VENCIMENTO"},
         joinedBarCodeColumns()});
}

}  // namespace zv::remessa

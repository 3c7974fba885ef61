/*
 * Holds bank 001's record tables for 240-position payment files, pairing shapes with field rules,
 * and uses them to write items and to recognise lines read back. The modality sets the path:
 * credits take segments A and B, titles J and J-52, and the rest goes to taxSegments.
 * BrasilFileLayout compares shape addresses, so it depends on each table being a single
 * function-local static. An item's reference is written through reference in segment A and through
 * upperReference in J and the tax segments, while itemKey builds it from the row. validateItem
 * reads raw columns and shares several checks with other writers.
 */
#include "remittance/brasil_cnab240.h"

#include <initializer_list>

#include "core/rotinas.h"
#include "layouts/cnab240_shapes.h"
#include "remittance/bradesco_cnab240.h"
#include "remittance/cnab240_tables.h"
#include "remittance/febraban_segments.h"
#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"
#include "remittance/title_bar_code.h"

namespace zv::remessa {

namespace {

using namespace fields;
using namespace table240;

// The item's reference as the credit records carry it (the others: upperReference).
std::string reference(const Ctx& c) {
    // Trimmed so that padding in the column does not become part of the key; itemOf trims the
    // field again when it reads it back.
    return trim(txt(c.item, "SEQUENCIAL_ITEM_PAGAMENTO"));
}

bool payeeBank1(const RowView* item) {
    return numberEquals(item, "CODIGO_BANCO_FORNECEDOR", 1);
}

// --- building the tables --------------------------------------------------------------------

const char* const kBank = "001";

namespace shapes = layouts::cnab240;
using Rule = L::Rule;

// Positions 18-102 of the file and lot headers.
std::vector<Rule> company() {
    // One list serves both headers without a flag, because here the agreement field is built the
    // same way in each.
    return {
        F("tipo_inscricao", [](const Ctx& c) { return registrationType(c.account); }),
        F("inscricao_empresa", [](const Ctx& c) { return wholeDigits(c.account, "CNPJ_EMPRESA"); }),
        F("convenio",
          [](const Ctx& c) {
              // The code is cut to nine characters before it is filled to nine, so the suffix
              // always starts at the tenth. "123456789" gives "1234567890126", and a longer code
              // such as "123456789AB" gives the same thirteen characters.
              return PreencherZeros(first(c.account, "CODIGO_CONVENIO_PAGAMENTO", 9), 9) + "0126";
          }),
        F("agencia", [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
        F("digito_agencia", [](const Ctx& c) { return whole(c.account, "DIGITO_AGENCIA"); }),
        F("conta", [](const Ctx& c) { return whole(c.account, "NUMERO_CONTA"); }),
        F("digito_conta_1",
          [](const Ctx& c) { return upperAscii(charsAt(txt(c.account, "DIGITO_CONTA"), 1)); }),
        F("digito_conta_2",
          [](const Ctx& c) { return upperAscii(charsAt(txt(c.account, "DIGITO_CONTA"), 2)); }),
        F("nome_empresa", [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 30); }),
    };
}

// nome_banco is given with its padding: the name has 15 characters and 15 spaces follow, 30 in
// all. It is a constant and does not depend on the account row.
std::vector<Rule> fileHeaderRules() {
    return cat(cat(cat(controlRules<Ctx>(kBank, "0000", "0"), {Unused("uso_febraban_1")}),
                   cat(company(),
                       {
                           C("nome_banco", "BANCO DO BRASIL" + std::string(15, ' ')),
                           Unused("uso_febraban_2"),
                       })),
               cat(generationRules<Ctx>("030"), {
                                                    C("densidade", "00000"),
                                                    Unused("reservado_banco"),
                                                    Unused("reservado_empresa"),
                                                    Unused("uso_febraban_3"),
                                                    C("ocorrencias", "000"),
                                                    Unused("uso_febraban_4"),
                                                }));
}

const L& fileHeaderLayout() {
    static const L l("header_arquivo", shapes::brasilFileHeader(), fileHeaderRules());
    return l;
}

std::vector<Rule> lotHeaderRules() {
    // Every lot gets version "020" whatever its modality, so the start rules can be used as they
    // are, without replacing the version field.
    return cat(cat(lotHeaderStartRules<Ctx>(kBank, "020"), company()),
               cat(cat({Unused("mensagem")}, companyAddressRules<Ctx>()),
                   {Unused("forma_pagamento"), Unused("uso_febraban_2"), Unused("ocorrencias")}));
}

const L& lotHeaderLayout() {
    static const L l("header_lote", shapes::brasilLotHeader(), lotHeaderRules());
    return l;
}

// Below 5,000.00 in both amounts a "018" payment goes through the clearing house ("700").
std::string clearing(const Ctx& c) {
    // The payee's bank is tested before the modality and the row's own code, so a payment inside
    // bank 001 gives "000" even when CODIGO_COMPENSACAO says "018".
    if (payeeBank1(c.item)) return "000";
    // These modalities ignore the row's clearing code as well.
    if (mod2In(c, {"02", "04", "05"})) return "000";
    const std::string code = txt(c.item, "CODIGO_COMPENSACAO");
    // Amounts are compared in cents, and both must be under the limit. With 499999 and 499999 the
    // result is "700"; if either one is exactly 500000 it stays "018".
    if (trim(code) == "018")
        return cents(c.item, "VALOR_DOCUMENTO") < 500000 && cents(c.item, "VALOR_BRUTO") < 500000
                   ? "700"
                   : "018";
    // Any other code is cut to three characters, put in capitals and then zero-filled to three.
    // The cut comes first so that a longer text cannot overflow the field.
    return plain(PreencherZeros(upperAscii(firstChars(code, 3)), 3));
}

// A rule of the payee's account: blank in lots of modality 10.
template <class M>
Rule account(std::string field, M m) {
    // The modality is looked at for each item when the field is filled, and m is not called at all
    // for modality 10. m is kept by value because the rule outlives this call.
    return F(std::move(field),
             [m](const Ctx& c) { return mod2In(c, {"10"}) ? std::string() : m(c); });
}

// The purpose fields stay unused in this record even though the row has a FINALIDADE_DOC column;
// validateItem is where that column is checked. seu_numero and valor_pagamento are what itemOf
// reads back.
std::vector<Rule> segmentARules() {
    return cat(
        detailRules<Ctx>(kBank, "A"),
        {
            C("tipo_movimento", "0"),
            C("codigo_instrucao", "00"),
            F("camara", clearing),
            account("banco_favorecido",
                    [](const Ctx& c) {
                        // The payee's bank, agency and account are zero-filled here to 3, 5 and 12
                        // places, so the rule itself settles how a short number is padded.
                        return PreencherZeros(txt(c.item, "CODIGO_BANCO_FORNECEDOR"), 3);
                    }),
            account("agencia_favorecido",
                    [](const Ctx& c) {
                        return PreencherZeros(txt(c.item, "CODIGO_AGENCIA_FORNECEDOR"), 5);
                    }),
            account("digito_agencia_favorecido",
                    [](const Ctx& c) {
                        // Modality 03 leaves the agency's digit empty. Together with the wrapper,
                        // which blanks modality 10, two credit modalities go out without it.
                        return mod2In(c, {"03"}) ? std::string()
                                                 : whole(c.item, "DIGITO_AGENCIA_FORNECEDOR");
                    }),
            account("conta_favorecido",
                    [](const Ctx& c) { return PreencherZeros(txt(c.item, "CONTA_CORRENTE"), 12); }),
            account("digito_conta_favorecido_1",
                    [](const Ctx& c) { return payeeAccountDigit(c.item, 1); }),
            account("digito_conta_favorecido_2",
                    [](const Ctx& c) { return payeeAccountDigit(c.item, 2); }),
            F("nome_favorecido",
              [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
            F("seu_numero", reference),
            F("data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
            C("moeda", "BRL"),
            Unused("quantidade_moeda"),
            F("valor_pagamento", [](const Ctx& c) { return centsText(c.amounts.payment, 15); }),
            Unused("nosso_numero"),
            Unused("data_real_pagamento"),
            Unused("valor_real_pagamento"),
            Unused("informacao_2"),
            Unused("finalidade_doc"),
            Unused("finalidade_ted"),
            Unused("finalidade_complementar"),
            Unused("uso_febraban"),
            C("aviso", "0"),
            Unused("ocorrencias"),
        });
}

const L& segmentALayout() {
    static const L l("segmento_A", shapes::brasilSegmentA(), segmentARules());
    return l;
}

// Shares its shape with bank 237's segment B, but aviso stays unused here where that bank writes
// "0", so the two rule lists are not interchangeable.
std::vector<Rule> segmentBRules() {
    return cat(
        cat(segmentBStartRules<Ctx>(kBank), cat(payeeAddressRules(false), payeeChargeRules())),
        {
            Unused("valor_multa"),
            Unused("codigo_documento_favorecido"),
            Unused("aviso"),
            Unused("uso_febraban"),
            Unused("ocorrencias"),
        });
}

const L& segmentBLayout() {
    static const L l("segmento_B", shapes::segmentB(), segmentBRules());
    return l;
}

// The due date comes from DATA_VENCIMENTO_SEM_FORMATO, a different column from the one bank 237's
// J uses. nosso_numero is filled here, with at most 20 characters. The bar code needs the row and
// the amount to pay, so both must be in the context.
std::vector<Rule> segmentJRules() {
    return cat(
        cat(detailRules<Ctx>(kBank, "J"), titleAmountRules<Ctx>()),
        {
            C("tipo_movimento", "0"),
            C("codigo_instrucao", "00"),
            F("codigo_barras",
              [](const Ctx& c) { return plainUpper(titleBarCode(*c.item, c.amounts.payment)); }),
            F("nome_favorecido",
              [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
            F("data_vencimento",
              [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
            Unused("quantidade_moeda"),
            F("seu_numero", upperReference),
            F("nosso_numero", [](const Ctx& c) { return first(c.item, "NOSSO_NUMERO", 20); }),
            F("codigo_indice", [](const Ctx& c) { return txt(c.item, "CODIGO_INDICE"); }),
            Unused("uso_febraban"),
            Unused("ocorrencias"),
        });
}

const L& segmentJLayout() {
    static const L l("segmento_J", shapes::brasilSegmentJ(), segmentJRules());
    return l;
}

// Title payments are the one use of J-52 here, so the shared title rules serve unchanged and no
// PIX form exists.
const L& segmentJ52Layout() {
    static const L l("segmento_J52", shapes::segmentJ52(), j52TitleRules<Ctx>());
    return l;
}

// Passes its own shape function for segment N and upperReference for the item's number. It must
// stay a single object, because identify and itemOf compare pointers to its tables.
const FebrabanSegments& taxSegments() {
    static const FebrabanSegments s({
        .bank = kBank,
        .taxShape = layouts::cnab240::brasilTaxSegmentN,
        .yourNumber = upperReference,
    });
    return s;
}

std::vector<Rule> brasilLotTrailerRules() {
    return lotTrailerRules<Ctx>(
        kBank, "somatorio_valores", F("numero_aviso", [](const Ctx& c) {
            // Title lots write six zeros and the other lots leave the field empty. The rule looks
            // at the modality, so the context must still be that of the lot being closed when the
            // trailer is filled.
            return mod2In(c, {"30", "31"}) ? std::string("000000") : std::string();
        }));
}

const L& lotTrailerLayout() {
    static const L l("trailer_lote", shapes::brasilLotTrailer(), brasilLotTrailerRules());
    return l;
}

std::vector<Rule> brasilFileTrailerRules() {
    // The number of lots is taken from the context as the trailer is filled, so it must be final
    // by then.
    return cat(
        fileTrailerRules<Ctx>(kBank, [](const Ctx& c) { return std::to_string(c.lotCount); }),
        {C("quantidade_contas", "000000"), Unused("uso_febraban_2")});
}

const L& fileTrailerLayout() {
    static const L l("trailer_arquivo", shapes::fileTrailer(), brasilFileTrailerRules());
    return l;
}

Cnab240Controls<Ctx> controlRecords() {
    // File header, lot header, lot trailer, file trailer: the pointers are told apart by position
    // alone, so the order must not change.
    return {&fileHeaderLayout(), &lotHeaderLayout(), &lotTrailerLayout(), &fileTrailerLayout()};
}

const std::vector<const L*>& tables() {
    // The first group holds the tables that come before the tax ones and the second those that
    // come after. The tax tables come from taxSegments itself, so a new one needs no entry here.
    static const std::vector<const L*> all =
        taxSegments().around({&fileHeaderLayout(), &lotHeaderLayout(), &segmentALayout(),
                              &segmentBLayout(), &segmentJLayout(), &segmentJ52Layout()},
                             {&lotTrailerLayout(), &fileTrailerLayout()});
    return all;
}

// The reading side of the tables above. identify picks a shape for a line, and itemOf takes the
// key and amount from the one record that stands for an item.
class BrasilFileLayout : public Cnab240FileLayout {
  public:
    BrasilFileLayout() : Cnab240FileLayout(controlRecords(), "forma_lancamento") {}

    const RecordShape* identify(std::string_view line) const override {
        // Position 15 is blank in a J-52, while a J carries its movement type "0" there. The
        // segment letter alone could not separate them.
        const bool j52 = charsAt(line, 15, 1) == " ";
        // The key and amount stand alike in every N.
        return identifyIn(line, {{"A", &segmentALayout()},
                                 {"B", &segmentBLayout()},
                                 {"J", j52 ? &segmentJ52Layout() : &segmentJLayout()},
                                 {"O", &taxSegments().segmentO()},
                                 {"W", &taxSegments().segmentW()},
                                 {"N", taxSegments().segmentN("16")}});
    }

    // Unlike at bank 237, a J counts whatever the modality, because no item here has both an A and
    // a J. B, J-52 and W give nothing, so an item is not counted twice. Segment N is tested by the
    // start of its name, which covers each tax form and not just the one identify returns.
    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string&) const override {
        const RecordShape* s = &r.shape();
        if (s == &segmentALayout() || s == &segmentJLayout() || s == &taxSegments().segmentO() ||
            s->name().starts_with("segmento_N"))
            return ItemRef{trim(r.text("seu_numero")), r.number("valor_pagamento")};
        return std::nullopt;
    }
};

}  // namespace

// Compares text exactly, so the argument must already have two digits; detailRecords passes it
// through mod2 first. Modality 10 counts as a credit although its payee account fields are left
// blank.
bool creditModality(const std::string& m) {
    for (const char* s : {"01", "02", "03", "04", "05", "10"})
        if (m == s) return true;
    return false;
}

const WriterProfile& BrasilCnab240Writer::profile() const {
    // Found once and kept; the name must be known to writerProfile, as the pointer is dereferenced
    // below.
    static const WriterProfile* p = writerProfile("brasil");
    return *p;
}

const FileLayout& BrasilCnab240Writer::fileLayout() const {
    static const BrasilFileLayout l;
    return l;
}

std::string BrasilCnab240Writer::itemKey(const RowView& item) const {
    // The counterpart of the seu_numero that itemOf returns. Segment A writes that field through
    // reference, J and the tax tables through upperReference, so for the same row all three must
    // give the same text.
    return seuNumero(&item);
}

std::vector<Cnab240Layout::Rule> BrasilCnab240Writer::rules(std::string_view record) {
    using Rules = std::vector<Rule> (*)();
    // Functions are stored so that just the requested list is built, and each call returns a new
    // one. Segment J-52 and the tax segments are not offered, and asking for them raises the
    // LayoutError below.
    static const std::pair<std::string_view, Rules> all[] = {
        {"header_arquivo", fileHeaderRules},
        {"header_lote", lotHeaderRules},
        {"segmento_A", segmentARules},
        {"segmento_B", segmentBRules},
        {"segmento_J", segmentJRules},
        {"trailer_lote", brasilLotTrailerRules},
        {"trailer_arquivo", brasilFileTrailerRules},
    };
    for (const auto& [name, rulesOf] : all)
        if (name == record) return rulesOf();
    throw LayoutError("no layout " + std::string(record));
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
    // Credits are decided by creditModality, so a new credit code belongs there. If it were
    // missing, the item would fall through both tests and be handed to the tax segments.
    if (creditModality(mod2(c.modality))) return {&segmentALayout(), &segmentBLayout()};
    if (mod2In(c, {"30", "31"})) return {&segmentJLayout(), &segmentJ52Layout()};
    return taxSegments().detailRecords(c);
}

ItemAmounts BrasilCnab240Writer::itemAmounts(const Cnab240Context& c) const {
    // The rule is shared with bank 237's writer, so a change to it affects both banks. The row is
    // dereferenced and must be set in the context.
    return rowAmounts(*c.item, RowAmountRule::BradescoBrasil, c.paymentDate, c.today);
}

void BrasilCnab240Writer::validateItem(const RowView& item, const ValidationContext&,
                                       std::vector<std::string>& problems) const {
    const std::string m = trim(item.value("MODALIDADE_PAGAMENTO").asText());
    const std::string fin = trim(item.value("FINALIDADE_DOC").asText());
    // The purpose rules concern D rows alone. Modality 04 demands purpose "30", 05 refuses "20",
    // and 30 and 31 demand "98": a row with 04 and "20" is reported, one with 05 and "30" is not.
    if (trim(item.value("TIPO").asText()) == "D") {
        if (m == "04" && fin != "30")
            problems.push_back(
                "Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de "
                "salários)!");
        if (m == "05" && fin == "20")
            problems.push_back(
                "Modalidade (credito em conta poupança) não deve ser utilizada com o seviço "
                "(pagamento de fornecedor)!");
        // The two title checks are chained: with a wrong purpose, a missing CAMPO_LIVRE is not
        // mentioned, and it shows up after the purpose has been corrected.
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
    // Can yield several messages for one row. It runs for every row, whatever its type or
    // modality, and each text is moved out of the temporary list.
    for (auto& p : chargeCentFractions(item)) problems.push_back(std::move(p));
    // A blank modality is kept away from mod2In; it gets its own message in the last test of this
    // method. An empty result from joinedBarCodeProblem means there is nothing to report.
    if (!m.empty() && mod2In(m, {"30", "31"}))
        if (std::string p = joinedBarCodeProblem(item, BarCodeJoin::TitleSegmentJ); !p.empty())
            problems.push_back(std::move(p));
    checkBillBarCode(item, problems);
    // A lot of a modality without records, or a row no lot takes, would be a lot the file
    // counts without holding it.
    if (m.empty() || fin.empty() || !modalityHasRecords(m))
        problems.push_back("Modalidade de pagamento inválida ou não preenchida!");
}

ItemColumns BrasilCnab240Writer::checkedColumns() const {
    // Names the columns read directly in validateItem and takes the rest from the shared checks. A
    // new check here must add its column, while a change inside a shared check is picked up
    // through that check's own list.
    return columnUnion({{"SEQUENCIAL_ITEM_PAGAMENTO", "MODALIDADE_PAGAMENTO", "FINALIDADE_DOC",
                         "TIPO", "CAMPO_LIVRE"},
                        chargeCentFractionColumns(),
                        joinedBarCodeColumns(),
                        billBarCodeColumns()});
}

}  // namespace zv::remessa

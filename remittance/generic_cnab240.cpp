/*
 * Lays out the records of a CNAB 240 payment file for paying banks that share one general format,
 * with branches for banks 748 and 41. Control records and segments A, B, J and J52 start from
 * Bradesco's rules of the same name and change only what differs; O and N come from the FEBRABAN
 * segments, and W is put together here. The item's modality decides which detail records are
 * written, and validateItem asks that same choice whether a modality can be paid at all. When the
 * written file is checked, its lines are recognised with the very layout objects that wrote them,
 * compared by address. Those objects are function-local statics, so each must stay a single shared
 * instance.
 */
#include "remittance/generic_cnab240.h"

#include <initializer_list>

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

// A missing row matches no value, so with no account loaded the bank-specific branches fall
// through to the general case instead of failing.
bool numberIs(const RowView* r, const char* column, int64_t v) {
    return r && numberEquals(r, column, v);
}

bool payingBank(const Ctx& c, int64_t bank) {
    return numberIs(c.account, "CODIGO_BANCO", bank);
}

namespace shapes = layouts::cnab240;
using Rule = L::Rule;

// Positions 1-3 of every record but W: the paying account's bank.
std::string bankCode(const Ctx& c) {
    return txt(c.account, "CODIGO_BANCO");
}

// Bradesco's record `name` on `shape` with the bank code and `changes`.
L derived(const char* name, const RecordShape& shape, std::vector<Rule> changes = {},
          std::initializer_list<std::string_view> dropped = {}) {
    // The bank rule is added here so that no caller can forget it. The record name also selects
    // Bradesco's rules, so renaming a record here would ask for rules under a name Bradesco's
    // writer may not have.
    changes.insert(changes.begin(), F("banco", bankCode));
    return L(name, shape,
             changedRules(BradescoCnab240Writer::rules(name), std::move(changes), dropped));
}

// Wider than the set detailRecords writes: 02, 44, 45 and 47 count as credit here, but they get no
// detail records and validateItem refuses them.
bool creditLot(const Ctx& c) {
    return mod2In(c, {"01", "02", "03", "05", "41", "43", "44", "45", "47"});
}

// The order of the tests matters. Bank 748 takes its registered lot version whatever the modality,
// so it must come first. For modality 41, bank 41 uses its registered file version and other banks
// get 045; for modality 30, bank 41 gets 040 like the rest. A modality in none of the lists leaves
// the version empty.
std::string lotVersion(const Ctx& c) {
    if (payingBank(c, 748)) return PreencherZeros(txt(c.account, "VERSAO_LEIAUTE_LOTE_PAGFOR"), 3);
    if (creditLot(c))
        return payingBank(c, 41)
                   ? PreencherZeros(txt(c.account, "VERSAO_LEIAUTE_ARQUIVO_PAGFOR"), 3)
                   : std::string("045");
    if (mod2In(c, {"30", "31"})) return "040";
    if (mod2In(c, {"11", "16", "17", "18", "21", "22", "23", "24"})) return "012";
    return {};
}

// The rules hold functions of the context, not values, so this one static layout serves every
// account: the version and density are read from the row when the record is written.
const L& fileHeaderLayout() {
    static const L l =
        derived("header_arquivo", shapes::fileHeader(),
                {
                    F("nome_banco", [](const Ctx& c) { return name(c.account, "BANCO", 30); }),
                    F("versao_leiaute",
                      [](const Ctx& c) { return txt(c.account, "VERSAO_LEIAUTE_ARQUIVO_PAGFOR"); }),
                    F("densidade",
                      [](const Ctx& c) { return txt(c.account, "DENSIDADE_GRAVACAO_PAGFOR"); }),
                });
    return l;
}

const L& lotHeaderLayout() {
    static const L l = derived(
        "header_lote", shapes::lotHeader(),
        {
            F("versao_lote", lotVersion),
            F("convenio",
              [](const Ctx& c) {
                  // Cut to 9 before being filled to 9, so a longer agreement code cannot push past
                  // its field and a shorter one still fills it.
                  return PreencherZeros(first(c.account, "CODIGO_CONVENIO_PAGAMENTO", 9), 9);
              }),
            F("forma_pagamento",
              [](const Ctx& c) { return std::string(creditLot(c) ? "01" : ""); }),
        });
    return l;
}

const L& segmentALayout() {
    static const L l = derived(
        "segmento_A", shapes::genericSegmentA(),
        {
            F("camara", [](const Ctx& c) { return txt(c.item, "CODIGO_COMPENSACAO"); }),
            Unused("informacao_2"),
            F("tipo_servico", [](const Ctx& c) { return txt(c.item, "COMP_TIPO_SERVICO"); }),
            F("finalidade_ted", [](const Ctx& c) { return txt(c.item, "FINALIDADE_DOC"); }),
            F("tipo_conta",
              [](const Ctx& c) {
                  // Only modalities 41 and 43 outside bank 748 state an account type; all others
                  // leave it empty.
                  if (payingBank(c, 748) || !mod2In(c, {"41", "43"})) return std::string();
                  const std::string t = trim(txt(c.item, "TIPO_CONTA_TITULO_PAGAR"));
                  // Types 02 and 12 give PP and everything else gives CC, a blank type included.
                  // So modality 41 with type 12 writes PP, and with no type writes CC.
                  return std::string(t == "02" || t == "12" ? "PP" : "CC");
              }),
        },
        {"finalidade_doc"});
    return l;
}

const L& segmentBLayout() {
    static const L l = derived(
        "segmento_B", shapes::genericSegmentB(),
        {
            Unused("tipo_chave"),
            F("valor_multa",
              [](const Ctx& c) {
                  // Only bank 748 takes the fine in segment B; for other banks the rule yields an
                  // empty text.
                  return payingBank(c, 748) ? amount(cents(c.item, "MULTA"), 15) : std::string();
              }),
            Unused("uso_banco"),
            F("ispb",
              [](const Ctx& c) {
                  // validateItem insists on the ISPB only for modality 41, so for other modalities
                  // this column may arrive empty.
                  return payingBank(c, 748) ? PreencherZeros(txt(c.item, "CODIGO_ISPB"), 8)
                                            : std::string();
              }),
        },
        {"uso_febraban", "ocorrencias"});
    return l;
}

const L& segmentJLayout() {
    static const L l = derived("segmento_J", shapes::segmentJ());
    return l;
}

const L& segmentJ52Layout() {
    static const L l =
        derived("segmento_J52", shapes::segmentJ52(),
                {
                    F("codigo_instrucao",
                      [](const Ctx& c) { return std::string(payingBank(c, 748) ? "01" : "00"); }),
                });
    return l;
}

// Bradesco's bills and taxes in the paying account's bank.
const FebrabanSegments& taxSegments() {
    // Static because segments O and N are handed out by reference from it, and itemOf relies on
    // getting the same addresses at each call.
    static const FebrabanSegments s({
        .bankCode = bankCode,
        .boletoDates = true,
        .yourNumber = [](const Ctx& c) { return seuNumero(c.item, true); },
    });
    return s;
}

const L& segmentOLayout() {
    return taxSegments().segmentO();
}

// W is 238 positions in the bank's layout: blanks close it at 240.
const L& segmentWLayout() {
    // Built from the common detail rules rather than Bradesco's, and its bank code comes from the
    // batch row, not the account. It is written only after a segment O whose item is marked as
    // FGTS.
    static const L l(
        "segmento_W", shapes::genericSegmentW(),
        cat(changedRules(detailRules<Ctx>("", "W"),
                         {F("banco", [](const Ctx& c) { return whole(c.batch, "CODIGO_BANCO"); })}),
            {
                C("complemento", "1"),
                C("uso_informacoes", "1"),
                Unused("informacao_1"),
                Unused("informacao_2"),
                C("identificador_tributo", "01"),
                F("lacre",
                  [](const Ctx& c) { return first(c.item, "NUMERO_LACRE_CONECT_SOCIAL", 9); }),
                F("digito_lacre",
                  [](const Ctx& c) { return first(c.item, "DIGITO_LACRE_CONECT_SOCIAL", 2); }),
                Unused("uso_banco"),
            }));
    return l;
}

// The pointer is dereferenced without a test, here and for 17 and 18 below, so the FEBRABAN
// segments must keep a segment N for each of these codes.
const L& darfLayout() {
    return *taxSegments().segmentN("16");
}
const L& gpsLayout() {
    return *taxSegments().segmentN("17");
}
const L& simplesLayout() {
    return *taxSegments().segmentN("18");
}

// Nothing but the bank code changes in either trailer, so a change to Bradesco's trailer rules
// reaches these files too.
const L& lotTrailerLayout() {
    static const L l = derived("trailer_lote", shapes::lotTrailer());
    return l;
}

const L& fileTrailerLayout() {
    static const L l = derived("trailer_arquivo", shapes::fileTrailer());
    return l;
}

// The order is file header, lot header, lot trailer, file trailer. The writer and the file check
// both take their control records from here, so they cannot drift apart.
Cnab240Controls<Ctx> controlRecords() {
    return {&fileHeaderLayout(), &lotHeaderLayout(), &lotTrailerLayout(), &fileTrailerLayout()};
}

// Null means the modality is no segment N tax, and detailRecords then returns an empty list.
const L* segmentN(const Ctx& c) {
    if (mod2In(c, {"16"})) return &darfLayout();
    if (mod2In(c, {"17"})) return &gpsLayout();
    if (mod2In(c, {"18"})) return &simplesLayout();
    return nullptr;
}

bool fgts(const Ctx& c) {
    return numberIs(c.item, "PAGAMENTO_FGTS", 1);
}

// Lookup by name searches this list, so a new layout must be added here as well as to
// detailRecords.
const std::vector<const L*>& tables() {
    static const std::vector<const L*> all = {
        &fileHeaderLayout(),  &lotHeaderLayout(),  &segmentALayout(), &segmentBLayout(),
        &segmentJLayout(),    &segmentJ52Layout(), &segmentOLayout(), &segmentWLayout(),
        &darfLayout(),        &gpsLayout(),        &simplesLayout(),  &lotTrailerLayout(),
        &fileTrailerLayout(),
    };
    return all;
}

class GenericFileLayout : public Cnab240FileLayout {
  public:
    GenericFileLayout() : Cnab240FileLayout(controlRecords(), "forma_lancamento") {}

    // J and J52 share the segment letter, so the line itself decides which of the two is offered
    // for J. A line of modality 17 or 18 comes back as darfLayout: the result tells the segment,
    // not the tax.
    const RecordShape* identify(std::string_view line) const override {
        // Every N carries its key and payment alike.
        return identifyIn(
            line, {{"A", &segmentALayout()},
                   {"B", &segmentBLayout()},
                   {"J", shapes::isJ52(line, shapes::J52Mark::BlankMovement) ? &segmentJ52Layout()
                                                                             : &segmentJLayout()},
                   {"O", &segmentOLayout()},
                   {"W", &segmentWLayout()},
                   {"N", &darfLayout()}});
    }

    std::optional<ItemRef> itemOf(const ParsedRecord& r,
                                  const std::string& modality) const override {
        const RecordShape* s = &r.shape();
        // B, J52 and W continue an item and must not open one, or it would be counted twice. A
        // bill in a lot of modality 30 written as J and J52 thus yields one item, from the J.
        const bool opens = s == &segmentALayout() || s == &segmentOLayout() || s == &darfLayout() ||
                           (s == &segmentJLayout() && (modality == "30" || modality == "31"));
        if (!opens) return std::nullopt;
        // The key is trimmed because the field is padded to a fixed width, and the amount is in
        // cents.
        return ItemRef{trim(r.text("seu_numero")), r.number("valor_pagamento")};
    }
};

}  // namespace

const WriterProfile& GenericCnab240Writer::profile() const {
    static const WriterProfile* p = writerProfile("cnab240");
    return *p;
}

const FileLayout& GenericCnab240Writer::fileLayout() const {
    static const GenericFileLayout l;
    return l;
}

const Cnab240Layout& GenericCnab240Writer::layout(std::string_view wanted) {
    return layoutNamed(tables(), wanted);
}

std::vector<const Cnab240Layout*> GenericCnab240Writer::allLayouts() {
    return tables();
}

Cnab240Controls<Cnab240Context> GenericCnab240Writer::controls() const {
    return controlRecords();
}

// An empty list means this layout cannot pay the modality, which validateItem reports as a
// refusal. Modality 10 is accepted only when bank 748 pays.
std::vector<const Cnab240Layout*> GenericCnab240Writer::detailRecords(
    const Cnab240Context& c) const {
    if (mod2In(c, {"01", "03", "05", "41", "43"}) || (mod2In(c, {"10"}) && payingBank(c, 748)))
        return {&segmentALayout(), &segmentBLayout()};
    if (mod2In(c, {"30", "31"})) return {&segmentJLayout(), &segmentJ52Layout()};
    if (mod2In(c, {"11"})) {
        if (fgts(c)) return {&segmentOLayout(), &segmentWLayout()};
        return {&segmentOLayout()};
    }
    if (const L* n = segmentN(c)) return {n};
    return {};
}

// Problems are appended and checking goes on, so one item can report several at once.
void GenericCnab240Writer::validateItem(const RowView& item, const ValidationContext& vctx,
                                        std::vector<std::string>& problems) const {
    const std::string m = trim(item.value("MODALIDADE_PAGAMENTO").asText());
    // An empty modality stays empty instead of going through mod2, so the test below can refuse
    // it.
    const std::string mod = m.empty() ? std::string() : mod2(m);
    const bool bank748 = numberIs(vctx.account, "CODIGO_BANCO", 748);
    const char* const fullAccount =
        "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!";

    // A modality this layout writes no record for would be a lot the file counts without holding.
    bool refused = mod.empty();
    if (!refused) {
        // No item is set: detailRecords looks at the item only to decide whether W follows O,
        // which cannot make the list empty.
        Cnab240Context c;
        c.modality = mod;
        c.account = vctx.account;
        refused = detailRecords(c).empty();
    }
    if (refused) problems.push_back("Modalidade de pagamento inválida ou não preenchida!");
    if (mod2In(mod, {"01", "03", "05", "41", "43", "30", "31"}) &&
        blank(item, "CODIGO_BANCO_FORNECEDOR"))
        problems.push_back("Código banco fornecedor incorreto!");
    if (mod == "02" &&
        (blank(item, "CODIGO_AGENCIA_FORNECEDOR") || blank(item, "DIGITO_AGENCIA_FORNECEDOR")))
        problems.push_back("Verifique a Agencia e dígito da Agência!");
    if (mod2In(mod, {"01", "03", "05", "41", "43"}) &&
        (blank(item, "CODIGO_AGENCIA_FORNECEDOR") || blank(item, "DIGITO_AGENCIA_FORNECEDOR") ||
         blank(item, "CONTA_CORRENTE") || blank(item, "DIGITO_CONTA_CORRENTE")))
        problems.push_back(fullAccount);
    // Only titles of supplier bank 237 need the carteira; those of other banks pass without it.
    if (mod == "31" && numberIs(&item, "CODIGO_BANCO_FORNECEDOR", 237) && blank(item, "CARTEIRA"))
        problems.push_back(
            "O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!");
    if (mod == "31") checkTitleBarCode(item, problems);
    if (mod2In(mod, {"30", "31"}))
        if (std::string p = joinedBarCodeProblem(item, BarCodeJoin::TitleSegmentJ); !p.empty())
            problems.push_back(std::move(p));
    // Limited to bank 748 because its segment B is the only one that writes the ISPB.
    if (bank748 && mod == "41" && blank(item, "CODIGO_ISPB"))
        problems.push_back(
            "O campo \"Código ISPB\" Identificação do Banco no SPB  não pode ser zero, para "
            "títulos "
            "com modalidade pagamento 41!");
    checkTitleNumber(item, mod, problems);
    for (auto& p : chargeCentFractions(item)) problems.push_back(std::move(p));
    checkBillBarCode(item, problems);

    // The bank row is the same for every row: its problems are logged once, with the first row.
    if (vctx.itemIndex != 0 || !vctx.account) return;
    // Only the first row gets this far, and with an account, which the dereferences below rely on.
    // A new check on items belongs above the return.
    const std::string bank = txt(vctx.account, "CODIGO_BANCO");
    if (blank(*vctx.account, "VERSAO_LEIAUTE_ARQUIVO_PAGFOR") ||
        blank(*vctx.account, "DENSIDADE_GRAVACAO_PAGFOR"))
        problems.push_back(
            "Os campos \"Versão Layout Arquivo\" e \"Densidade Gravação Remessa\" não estão "
            "preenchidos corretamente no Cadastro do Banco " +
            bank);
    // Asked of bank 748 alone, since lotVersion reads this column for no other bank.
    if (bank748 && blank(*vctx.account, "VERSAO_LEIAUTE_LOTE_PAGFOR"))
        problems.push_back(
            "O campo \"Versão Layout Lote\" não está preenchido corretamente no Cadastro do "
            "Banco " +
            bank);
}

// Must cover the columns validateItem reads, its helpers' included, so a check on a new column
// needs that column added here.
ItemColumns GenericCnab240Writer::checkedColumns() const {
    return columnUnion(
        {{"TIPO", "SEQUENCIAL_ITEM_PAGAMENTO", "MODALIDADE_PAGAMENTO", "CODIGO_BANCO_FORNECEDOR",
          "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE",
          "DIGITO_CONTA_CORRENTE", "CARTEIRA", "CODIGO_ISPB"},
         titleBarCodeColumns(),
         joinedBarCodeColumns(),
         titleNumberColumns(),
         chargeCentFractionColumns(),
         billBarCodeColumns()});
}

}  // namespace zv::remessa

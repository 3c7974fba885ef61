/*
 * Holds bank 237's record tables for 240-position payment files and uses them both to write items
 * and to recognise lines read back. Each table is a function-local static that pairs a shape (the
 * positions) with rules, mostly lambdas that read the account, batch, item, amounts and dates from
 * a Ctx. For writing, detailRecords picks an item's tables by its two-digit modality. For reading,
 * BradescoFileLayout turns a line into a shape and a parsed record into an item key and amount,
 * comparing table addresses. validateItem works apart from the tables, on the row's raw columns,
 * and appends its messages to a list.
 */
#include "remittance/bradesco_cnab240.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <stdexcept>

#include "core/rotinas.h"
#include "layouts/cnab240_shapes.h"
#include "remittance/cnab240_tables.h"
#include "remittance/febraban_segments.h"
#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"
#include "remittance/title_bar_code.h"

namespace zv::remessa {

namespace {

using namespace fields;
using namespace table240;

// --- reading the rows ---------------------------------------------------------------------

bool isPix(const Ctx& c) {
    // This one test drives the clearing code, the blank payee account, the zero bar code and the
    // J-52 instruction code. A modality added here changes all of them at once, and still needs
    // its own branch in versionFor and detailRecords.
    return mod2In(c, {"45", "47"});
}

// Takes a pointer because the rules hold the item as one in Ctx; validateItem passes the address
// of its row.
bool supplierBank237(const RowView* item) {
    return numberEquals(item, "CODIGO_BANCO_FORNECEDOR", 237);
}

// --- building the tables --------------------------------------------------------------------

using Rule = L::Rule;
using Rules = std::vector<Rule>;
namespace shapes = layouts::cnab240;

// Rules of positions 1-8 of the control records: a fixed lot number, or the lot's.
Rules control(const std::string& lot, const std::string& type) {
    // The lot and type are parameters because the file header passes fixed values ("0000" and "0")
    // where a lot's record has its own.
    return controlRules<Ctx>("237", lot, type);
}

Rules detailStart(const char* segment) {
    return detailRules<Ctx>("237", segment);
}

// The company block shared by the file header and the lot header (positions 18-102).
Rules company(bool lotHeader) {
    // The caller's flag changes just one field, convenio; the other fields are filled alike in
    // both headers, so a change to them reaches the file header and every lot header.
    Rules r;
    r.push_back(F("tipo_inscricao", [](const Ctx& c) { return registrationType(c.account); }));
    r.push_back(F("inscricao_empresa",
                  [](const Ctx& c) { return wholeDigits(c.account, "CNPJ_EMPRESA"); }));
    if (lotHeader)
        r.push_back(F("convenio", [](const Ctx& c) {
            // The lot header takes at most the first nine characters of the agreement code, while
            // the file header below passes the whole text on. A code of twelve characters is
            // therefore cut in one and not in the other.
            return firstChars(txt(c.account, "CODIGO_CONVENIO_PAGAMENTO"), 9);
        }));
    else
        r.push_back(F("convenio",
                      [](const Ctx& c) { return txt(c.account, "CODIGO_CONVENIO_PAGAMENTO"); }));
    r.push_back(F("agencia", [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }));
    r.push_back(
        F("digito_agencia", [](const Ctx& c) { return whole(c.account, "DIGITO_AGENCIA"); }));
    r.push_back(F("conta", [](const Ctx& c) { return whole(c.account, "NUMERO_CONTA"); }));
    // The DIGITO_CONTA column can hold two characters, and each goes to a field of its own. A
    // column with "1x" gives "1" here and "X" in digito_agencia_conta; with a single character the
    // second field has nothing to take.
    r.push_back(F("digito_conta", [](const Ctx& c) {
        return upperAscii(charsAt(txt(c.account, "DIGITO_CONTA"), 1));
    }));
    r.push_back(F("digito_agencia_conta", [](const Ctx& c) {
        return upperAscii(charsAt(txt(c.account, "DIGITO_CONTA"), 2));
    }));
    r.push_back(F("nome_empresa",
                  [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 30); }));
    return r;
}

// The lot header's version depends on the kind of payment: a lot of modality 41 gets "045", one of
// 31 gets "040" and one of 17 gets "012". A modality outside the three lists gives an empty text,
// so a new one in detailRecords needs an entry here too.
std::string versionFor(const Ctx& c) {
    if (mod2In(c, {"01", "02", "03", "41", "43", "44", "45", "47"})) return "045";
    if (mod2In(c, {"30", "31"})) return "040";
    if (mod2In(c, {"11", "16", "17", "18", "21", "22", "23", "24"})) return "012";
    return {};
}

Rules fileHeaderRules() {
    return cat(
        cat(cat(control("0000", "0"), {Unused("uso_febraban_1")}), generationRules<Ctx>("089")),
        cat(company(false),
            {
                F("nome_banco", [](const Ctx&) { return std::string("BANCO BRADESCO"); }),
                Unused("uso_febraban_2"),
                C("densidade", "01600"),
                F("reservado_banco",
                  [](const Ctx& c) {
                      // The mark follows the batch's REMESSA_PIX flag and not isPix, which looks
                      // at a modality. The two are independent, so the flag has to be set on the
                      // batch for the header to say "PIX".
                      return numberEquals(c.batch, "REMESSA_PIX", 1) ? std::string("PIX")
                                                                     : std::string();
                  }),
                Unused("reservado_empresa"),
                Unused("uso_febraban_3"),
            }));
}

// Built on the first call and kept until the program ends, like the other tables below. It is
// returned by reference because callers store its address and compare it; a copy would no longer
// be recognised.
const L& fileHeaderLayout() {
    static const L l("header_arquivo", shapes::fileHeader(), fileHeaderRules());
    return l;
}

Rules lotHeaderRules() {
    // The shared start rules want one fixed version, so they get an empty one and changedRules
    // then puts versionFor in its place. Without that replacement the lots would go out with no
    // version.
    return cat(
        cat(changedRules(lotHeaderStartRules<Ctx>("237", ""), {F("versao_lote", versionFor)}),
            cat(company(true),
                {
                    Unused("mensagem"),
                    C("forma_pagamento", "01"),
                    Unused("uso_febraban_2"),
                    Unused("ocorrencias"),
                })),
        companyAddressRules<Ctx>());
}

const L& lotHeaderLayout() {
    static const L l("header_lote", shapes::lotHeader(), lotHeaderRules());
    return l;
}

// The order of the tests decides the result. A payee at bank 237 comes first, so modality 41 gives
// "000" there and "018" at another bank, while PIX gives "009" in both cases. Modality 03 gives
// "700" outside bank 237, and whatever is left gives "000".
std::string clearing(const Ctx& c) {
    if (supplierBank237(c.item)) return isPix(c) ? "009" : "000";
    if (mod2In(c, {"03"})) return "700";
    if (isPix(c)) return "009";
    if (mod2In(c, {"41", "43", "44"})) return "018";
    return "000";
}

// A payee account field outside PIX lots; blank (not zero) in PIX lots, where 21-43 are blank.
template <class M>
auto notPix(std::string field, int width, M m) {
    // The blanks are given at full width, so the width passed in has to agree with the field's
    // size in the shape: 3 makes banco_favorecido three spaces. Both width and m are captured by
    // value because the rule lives on in a static table after this call returns.
    return F(std::move(field), [width, m](const Ctx& c) {
        return isPix(c) ? std::string(static_cast<size_t>(width), ' ') : m(c);
    });
}

// Two of these fields are read back by itemOf: seu_numero and valor_pagamento. The first must stay
// the same text that itemKey builds, or a record could no longer be matched with its row.
Rules segmentARules() {
    return cat(
        detailStart("A"),
        {
            C("tipo_movimento", "0"),
            C("codigo_instrucao", "00"),
            F("camara", clearing),
            notPix("banco_favorecido", 3,
                   [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
            notPix("agencia_favorecido", 5,
                   [](const Ctx& c) { return txt(c.item, "CODIGO_AGENCIA_FORNECEDOR"); }),
            notPix("digito_agencia_favorecido", 1,
                   [](const Ctx& c) { return whole(c.item, "DIGITO_AGENCIA_FORNECEDOR"); }),
            notPix("conta_favorecido", 12,
                   [](const Ctx& c) { return txt(c.item, "CONTA_CORRENTE"); }),
            notPix("digito_conta_favorecido", 1,
                   [](const Ctx& c) { return payeeAccountDigit(c.item, 1); }),
            notPix("digito_agencia_conta_favorecido", 1,
                   [](const Ctx& c) { return payeeAccountDigit(c.item, 2); }),
            F("nome_favorecido",
              [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
            F("seu_numero", [](const Ctx& c) { return seuNumero(c.item, true); }),
            F("data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
            C("moeda", "BRL"),
            Unused("quantidade_moeda"),
            F("valor_pagamento", [](const Ctx& c) { return centsText(c.amounts.payment, 15); }),
            Unused("nosso_numero"),
            Unused("data_real_pagamento"),
            Unused("valor_real_pagamento"),
            F("informacao_2",
              [](const Ctx& c) {
                  // The same column also fills informacao_pix in the PIX segment B, so its text
                  // appears twice for one PIX item.
                  return isPix(c) ? txt(c.item, "INFORMACAO_PIX") : std::string();
              }),
            F("finalidade_doc",
              [](const Ctx& c) {
                  // FINALIDADE_DOC serves two fields with different widths: two places here for
                  // modality 03, five places in finalidade_ted for 41, 43 and 44. No modality
                  // fills both, and the remaining ones leave both empty.
                  return mod2In(c, {"03"}) ? PreencherZeros(txt(c.item, "FINALIDADE_DOC"), 2)
                                           : std::string();
              }),
            F("finalidade_ted",
              [](const Ctx& c) {
                  return mod2In(c, {"41", "43", "44"})
                             ? PreencherZeros(txt(c.item, "FINALIDADE_DOC"), 5)
                             : std::string();
              }),
            F("tipo_conta",
              [](const Ctx& c) {
                  // Lots of other modalities leave the account type empty instead of falling into
                  // the "CC" default below.
                  if (!mod2In(c, {"03", "41", "43", "44"})) return std::string();
                  // Codes "02" and "12" become "PP"; any other text, a blank one included, becomes
                  // "CC". The trim matters because the comparison is exact.
                  const std::string t = trim(txt(c.item, "TIPO_CONTA_TITULO_PAGAR"));
                  return std::string(t == "02" || t == "12" ? "PP" : "CC");
              }),
            Unused("uso_febraban"),
            C("aviso", "0"),
            Unused("ocorrencias"),
        });
}

const L& segmentALayout() {
    static const L l("segmento_A", shapes::bradescoSegmentA(), segmentARules());
    return l;
}

// Shared by the plain and the PIX form of segment B. detailRecords uses the plain form for credits
// alone, so tipo_chave carries a text just in the PIX form.
Rules segmentBStart() {
    return cat(
        detailStart("B"),
        {
            F("tipo_chave",
              [](const Ctx& c) { return isPix(c) ? txt(c.item, "TIPO_CHAVE") : std::string(); }),
            F("tipo_inscricao_favorecido",
              [](const Ctx& c) { return personDigit(c.item, "TIPO_PESSOA_FAVORECIDO"); }),
            F("inscricao_favorecido",
              [](const Ctx& c) { return wholeDigits(c.item, "CNPJ_FAVORECIDO"); }),
        });
}

// Stands in for the QR code in the PIX segment B when the item is paid by key.
std::string supplierAddress(const Ctx& c) {
    return name(c.item, "ENDERECO_FORNECEDOR", 30);
}

Rules segmentBRules() {
    return cat(cat(segmentBStart(), cat(payeeAddressRules(true), payeeChargeRules())),
               {
                   Unused("valor_multa"),
                   Unused("codigo_documento_favorecido"),
                   C("aviso", "0"),
                   Unused("uso_febraban"),
                   Unused("ocorrencias"),
               });
}

const L& segmentBLayout() {
    static const L l("segmento_B", shapes::segmentB(), segmentBRules());
    return l;
}

// One table serves both PIX modalities and the choice is made item by item: 47 writes the
// PIX_QRCODE column into qrcode_ou_endereco, 45 the supplier's address. When a file is read back,
// identify gives the plain segment B for these lines, which is enough because itemOf takes nothing
// from a B.
const L& segmentBPixLayout() {
    static const L l(
        "segmento_B_pix", shapes::bradescoSegmentBPix(),
        cat(segmentBStart(),
            {
                F("qrcode_ou_endereco",
                  [](const Ctx& c) {
                      return mod2In(c, {"47"}) ? txt(c.item, "PIX_QRCODE") : supplierAddress(c);
                  }),
                F("informacao_pix", [](const Ctx& c) { return txt(c.item, "INFORMACAO_PIX"); }),
                F("chave_pix", [](const Ctx& c) { return txt(c.item, "CHAVE_PIX"); }),
                Unused("uso_febraban"),
                Unused("ocorrencias"),
            }));
    return l;
}

// tipo_movimento is written as "0" here and left unused in the J-52. Since both records carry the
// letter J, that difference is what separates them when a line is read.
Rules segmentJRules() {
    return cat(cat(detailStart("J"), titleAmountRules<Ctx>()),
               {
                   C("tipo_movimento", "0"),
                   C("codigo_instrucao", "00"),
                   F("codigo_barras",
                     [](const Ctx& c) {
                         // A PIX item gets 44 zeros, the length of a bar code, and titleBarCode is
                         // not called for it. For a title the code is made from the row, the
                         // amount to pay and the original due date, so the context must hold an
                         // item by then.
                         return isPix(c) ? std::string(44, '0')
                                         : titleBarCode(*c.item, c.amounts.payment,
                                                        "DATA_VENCIMENTO_ORIGINAL");
                     }),
                   F("nome_favorecido",
                     [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                   F("data_vencimento",
                     [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_ORIGINAL"); }),
                   Unused("quantidade_moeda"),
                   F("seu_numero", [](const Ctx& c) { return seuNumero(c.item, true); }),
                   Unused("nosso_numero"),
                   F("codigo_moeda", [](const Ctx& c) { return txt(c.item, "CODIGO_INDICE"); }),
                   Unused("uso_febraban"),
                   Unused("ocorrencias"),
               });
}

const L& segmentJLayout() {
    static const L l("segmento_J", shapes::segmentJ(), segmentJRules());
    return l;
}

// Common to the title form and both PIX forms of the J-52. tipo_movimento must stay blank, because
// identify relies on it to tell this record from a plain J.
Rules segmentJ52Start() {
    return j52StartRules<Ctx>(
        "237",
        {
            Unused("tipo_movimento"),
            F("codigo_instrucao", [](const Ctx& c) { return std::string(isPix(c) ? "01" : "00"); }),
        });
}

// The title form adds the drawer's fields to the common start. This list, unlike the PIX ones, is
// also offered by name through rules().
Rules segmentJ52Rules() {
    return cat(segmentJ52Start(), j52DrawerRules<Ctx>());
}

const L& segmentJ52TitleLayout() {
    static const L l("segmento_J52", shapes::segmentJ52(), segmentJ52Rules());
    return l;
}

// A PIX by key leaves 132-240 blank.
const L& segmentJ52Pix45Layout() {
    static const L l("segmento_J52_pix_chave", shapes::bradescoSegmentJ52Pix(),
                     cat(segmentJ52Start(), {Unused("pix_qrcode"), Unused("chave_pix")}));
    return l;
}

// Uses the same shape as the by-key form, with j52PixRules in the place where that form leaves
// pix_qrcode and chave_pix unused.
const L& segmentJ52Pix47Layout() {
    static const L l("segmento_J52_pix_qrcode", shapes::bradescoSegmentJ52Pix(),
                     cat(segmentJ52Start(), j52PixRules<Ctx>()));
    return l;
}

// A single object for the whole program, since identify and itemOf compare pointers to the tables
// it owns. yourNumber is the same call as in segments A and J, so bills and taxes carry a key that
// itemKey can reproduce.
const FebrabanSegments& taxSegments() {
    static const FebrabanSegments s({
        .bank = "237",
        .boletoDates = true,
        .yourNumber = [](const Ctx& c) { return seuNumero(c.item, true); },
    });
    return s;
}

const L& segmentOLayout() {
    return taxSegments().segmentO();
}
const L& segmentWLayout() {
    return taxSegments().segmentW();
}
const L& segmentNLayout(const char* modality) {
    // The pointer is dereferenced at once, so the modality must be one that segmentN has a table
    // for; the callers here pass 16, 17, 18, 21 and 22.
    return *taxSegments().segmentN(modality);
}

Rules bradescoLotTrailerRules() {
    return lotTrailerRules<Ctx>("237", "somatorio_valores", C("numero_aviso", "000000"));
}

const L& lotTrailerLayout() {
    static const L l("trailer_lote", shapes::lotTrailer(), bradescoLotTrailerRules());
    return l;
}

Rules bradescoFileTrailerRules() {
    // lotCount is read at the moment the trailer is filled, so the context must already hold the
    // final number of lots.
    return cat(
        fileTrailerRules<Ctx>("237", [](const Ctx& c) { return std::to_string(c.lotCount); }),
        {C("quantidade_contas", "000000"), Unused("uso_febraban_2")});
}

const L& fileTrailerLayout() {
    static const L l("trailer_arquivo", shapes::fileTrailer(), bradescoFileTrailerRules());
    return l;
}

Cnab240Controls<Ctx> controlRecords() {
    // The order is file header, lot header, lot trailer, file trailer. The four pointers have the
    // same type, so the compiler would accept two of them swapped and the records would land in
    // the wrong places.
    return {&fileHeaderLayout(), &lotHeaderLayout(), &lotTrailerLayout(), &fileTrailerLayout()};
}

// The list behind layout() and allLayouts(). detailRecords does not go through it, so a table left
// out here would still be written but could not be found by name.
const std::vector<const L*>& tables() {
    static const std::vector<const L*> all = {
        &fileHeaderLayout(),      &lotHeaderLayout(),       &segmentALayout(),
        &segmentBLayout(),        &segmentBPixLayout(),     &segmentJLayout(),
        &segmentJ52TitleLayout(), &segmentJ52Pix45Layout(), &segmentJ52Pix47Layout(),
        &segmentOLayout(),        &segmentWLayout(),        &segmentNLayout("16"),
        &segmentNLayout("17"),    &segmentNLayout("18"),    &segmentNLayout("22"),
        &segmentNLayout("21"),    &lotTrailerLayout(),      &fileTrailerLayout(),
    };
    return all;
}

// The reading side of the same tables. identify gives a line its shape, and itemOf then decides
// whether the parsed record stands for an item; it works by comparing addresses, so both must
// refer to the same statics.
class BradescoFileLayout : public Cnab240FileLayout {
  public:
    BradescoFileLayout() : Cnab240FileLayout(controlRecords(), "forma_lancamento") {}

    // The segment letter is enough except for J, where a blank movement type marks a J-52. Several
    // forms are read through one table: a PIX B as the plain B, a PIX J-52 as the title's, and
    // every N as that of modality 16. This suffices as long as itemOf needs no more than the key
    // and amount of an N, and nothing from a B or J-52.
    const RecordShape* identify(std::string_view line) const override {
        return identifyIn(line, {
                                    {"A", &segmentALayout()},
                                    {"B", &segmentBLayout()},
                                    {"J", shapes::isJ52(line, shapes::J52Mark::BlankMovement)
                                              ? &segmentJ52TitleLayout()
                                              : &segmentJLayout()},
                                    {"O", &segmentOLayout()},
                                    {"W", &segmentWLayout()},
                                    {"N", segmentN_},
                                });
    }

    // An item spans several records but must be reported once, so one record of its set is chosen.
    // A PIX item has both an A and a J with the same seu_numero; the A stands for it, and the J
    // counts in modalities 30 and 31 alone. A title has no A, so there the J is the one.
    std::optional<ItemRef> itemOf(const ParsedRecord& r,
                                  const std::string& modality) const override {
        const RecordShape* s = &r.shape();
        const char* amount = nullptr;
        if (s == &segmentALayout() || s == &segmentOLayout() || s == segmentN_)
            amount = "valor_pagamento";
        else if (s == &segmentJLayout() && (modality == "30" || modality == "31"))
            amount = "valor_pagamento";
        // Reached by B, W and J-52 records and by the J of a PIX lot: they belong to an item
        // already reported through another record.
        if (!amount) return std::nullopt;
        return ItemRef{trim(r.text("seu_numero")), r.number(amount)};
    }

  private:
    const RecordShape* segmentN_ = &segmentNLayout("16");  // found once, not on every line
};

// StrToFloat under the pt-BR settings: optional sign, digits with "," as the decimal mark,
// optional exponent.
bool convertsToFloat(const std::string& raw) {
    const std::string s = trim(raw);
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Digits on both sides of the comma are counted together, so ",5" and "5," pass while a lone
    // "," or a bare sign fails.
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == ',') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    // An exponent letter needs at least one digit after it: "12E3" passes, "12E" and "12E+" do
    // not.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t e = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++e;
        if (e == 0) return false;
    }
    // The whole text must have been used up. "1.234" stops at the point with i at 1 of 5
    // characters and is refused, so a thousands separator is not accepted.
    return i == s.size();
}

// Takes out one occurrence and no more. "1-2-3" becomes "12-3", whose remaining hyphen then makes
// convertsToFloat refuse it. A text without the character comes back unchanged.
std::string removeFirst(std::string s, char c) {
    if (auto p = s.find(c); p != std::string::npos) s.erase(p, 1);
    return s;
}

}  // namespace

const WriterProfile& BradescoCnab240Writer::profile() const {
    // Looked up once and then kept. The result is dereferenced without a test, so the name must be
    // one that writerProfile knows.
    static const WriterProfile* p = writerProfile("bradescocnab240");
    return *p;
}

const FileLayout& BradescoCnab240Writer::fileLayout() const {
    // Creating the reader also creates the control tables and the N table it refers to; they are
    // statics too and are shared with the writing side.
    static const BradescoFileLayout l;
    return l;
}

std::string BradescoCnab240Writer::itemKey(const RowView& item) const {
    // The same call fills seu_numero in segments A and J and in the tax tables. itemOf hands that
    // field back trimmed, so the two can be compared; change the arguments in all these places or
    // in none.
    return seuNumero(&item, true);
}

std::vector<Cnab240Layout::Rule> BradescoCnab240Writer::rules(std::string_view record) {
    using Of = Rules (*)();
    // Holds functions and not finished lists, so just the requested list is built, and the caller
    // gets a fresh one to alter freely. The PIX forms and the tax segments have no entry; asking
    // for them ends in the LayoutError below, as does any misspelt name.
    static const std::pair<std::string_view, Of> all[] = {
        {"header_arquivo", fileHeaderRules},
        {"header_lote", lotHeaderRules},
        {"segmento_A", segmentARules},
        {"segmento_B", segmentBRules},
        {"segmento_J", segmentJRules},
        {"segmento_J52", segmentJ52Rules},
        {"trailer_lote", bradescoLotTrailerRules},
        {"trailer_arquivo", bradescoFileTrailerRules},
    };
    for (const auto& [name, rulesOf] : all)
        if (name == record) return rulesOf();
    throw LayoutError("no layout " + std::string(record));
}

const Cnab240Layout& BradescoCnab240Writer::layout(std::string_view wanted) {
    return layoutNamed(tables(), wanted);
}

std::vector<const Cnab240Layout*> BradescoCnab240Writer::allLayouts() {
    return tables();
}

Cnab240Controls<Cnab240Context> BradescoCnab240Writer::controls() const {
    return controlRecords();
}

std::vector<const Cnab240Layout*> BradescoCnab240Writer::detailRecords(
    const Cnab240Context& c) const {
    if (mod2In(c, {"01", "02", "03", "41", "43", "44"}))
        return {&segmentALayout(), &segmentBLayout()};
    // Both PIX modalities carry the credit pair and the title pair, four records for each item.
    // They differ in the last one: the J-52 of 45 leaves the QR code and key blank, that of 47
    // fills them.
    if (mod2In(c, {"45"}))
        return {&segmentALayout(), &segmentBPixLayout(), &segmentJLayout(),
                &segmentJ52Pix45Layout()};
    if (mod2In(c, {"47"}))
        return {&segmentALayout(), &segmentBPixLayout(), &segmentJLayout(),
                &segmentJ52Pix47Layout()};
    if (mod2In(c, {"30", "31"})) return {&segmentJLayout(), &segmentJ52TitleLayout()};
    // Whatever is not a credit, PIX or title ends here, so a modality forgotten in the tests above
    // would be treated as a bill or tax.
    return taxSegments().detailRecords(c);
}

ItemAmounts BradescoCnab240Writer::itemAmounts(const Cnab240Context& c) const {
    // Bank 001's writer passes the same rule, so changing what BradescoBrasil means alters the
    // amounts of both banks. The item is dereferenced and must be set.
    return rowAmounts(*c.item, RowAmountRule::BradescoBrasil, c.paymentDate, c.today);
}

// Problems are appended and checking goes on, so one row can collect several messages.
// checkedColumns lists the columns read here, so a check on another column must add it there.
void BradescoCnab240Writer::validateItem(const RowView& item, const ValidationContext&,
                                         std::vector<std::string>& problems) const {
    const std::string m = trim(item.value("MODALIDADE_PAGAMENTO").asText());
    // A blank modality stays empty and is not passed to mod2. It then matches none of the sets
    // below and is reported by the first test alone among the modality checks.
    const std::string mod = m.empty() ? std::string() : mod2(m);
    auto in = [&](std::initializer_list<const char*> set) {
        for (const char* s : set)
            if (mod == s) return true;
        return false;
    };
    const bool bank237 = supplierBank237(&item);
    // All four parts of the account are needed for modalities 01 and 05, and for 31 when the
    // payee's bank is 237. Modality 02 asks for less, just the agency and its digit.
    const bool anyAccountBlank =
        blank(item, "CODIGO_AGENCIA_FORNECEDOR") || blank(item, "DIGITO_AGENCIA_FORNECEDOR") ||
        blank(item, "CONTA_CORRENTE") || blank(item, "DIGITO_CONTA_CORRENTE");
    const char* const fullAccount =
        "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!";

    if (mod.empty()) problems.push_back("Modalidade de pagamento inválida ou não preenchida!");
    if (in({"03", "41", "43", "44", "31"}) && blank(item, "CODIGO_BANCO_FORNECEDOR"))
        problems.push_back("Código banco fornecedor incorreto!");
    if (mod == "31" && bank237 && anyAccountBlank) problems.push_back(fullAccount);
    if (mod == "02" &&
        (blank(item, "CODIGO_AGENCIA_FORNECEDOR") || blank(item, "DIGITO_AGENCIA_FORNECEDOR")))
        problems.push_back("Verifique a Agencia e dígito da Agência!");
    if (in({"01", "05"}) && anyAccountBlank) problems.push_back(fullAccount);
    // Narrower than anyAccountBlank: the agency's digit is left out, so a transfer of these
    // modalities passes without one.
    if (in({"03", "41", "43", "44"}) &&
        (blank(item, "CODIGO_AGENCIA_FORNECEDOR") || blank(item, "CONTA_CORRENTE") ||
         blank(item, "DIGITO_CONTA_CORRENTE")))
        problems.push_back("Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!");
    if (mod == "31" && bank237 && blank(item, "CARTEIRA"))
        problems.push_back(
            "O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!");
    if (mod == "31" && bank237 && blank(item, "NOSSO_NUMERO"))
        problems.push_back(
            "O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento "
            "31!");
    // Gets the two-digit mod and not the raw column, since the function compares it as text with
    // "01".
    checkTitleNumber(item, mod, problems);
    if (mod == "31") checkTitleBarCode(item, problems);
    // An empty text means that the joined bar code has no problem. This check covers 30 and 31,
    // while checkTitleBarCode above runs for 31 alone.
    if (in({"30", "31"}))
        if (std::string p = joinedBarCodeProblem(item, BarCodeJoin::TitleSegmentJ); !p.empty())
            problems.push_back(std::move(p));
    // Receives no modality, so it has to tell from the row itself whether it applies.
    checkBillBarCode(item, problems);
}

ItemColumns BradescoCnab240Writer::checkedColumns() const {
    // The shared checks bring their own column lists, so a column added to one of them reaches
    // this writer without an edit here. Some columns, such as TIPO and NOSSO_NUMERO, are named in
    // more than one list.
    return columnUnion(
        {{"TIPO", "SEQUENCIAL_ITEM_PAGAMENTO", "MODALIDADE_PAGAMENTO", "CODIGO_BANCO_FORNECEDOR",
          "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE",
          "DIGITO_CONTA_CORRENTE", "CARTEIRA", "NOSSO_NUMERO"},
         titleNumberColumns(),
         titleBarCodeColumns(),
         joinedBarCodeColumns(),
         billBarCodeColumns()});
}

void checkTitleNumber(const RowView& item, const std::string& mod,
                      std::vector<std::string>& problems) {
    // mod must already have two digits: a caller that passes "1" would skip the check without
    // notice.
    if (trim(item.value("TIPO").asText()) == "D" && mod == "01") {
        const std::string doc = trim(item.value("TIPO_DOCUMENTO").asText());
        if (doc == "01" || doc == "03") {
            // Cut first, then cleaned: "12345-6/78" has exactly ten characters and becomes
            // "12345678", which converts. Whatever follows the tenth character is not looked at,
            // and the cut counts the hyphen and slash.
            const std::string key = removeFirst(
                removeFirst(firstChars(item.value("NUMERO_TITULO").asText(), 10), '-'), '/');
            if (!convertsToFloat(key))
                problems.push_back(
                    "Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número "
                    "de título não é válido!");
        }
    }
}

void checkTitleBarCode(const RowView& item, std::vector<std::string>& problems) {
    // The reference depends on who issued the title: bank 237's own titles are judged by
    // NOSSO_NUMERO, those of other banks by CAMPO_LIVRE. A title of bank 237 with an empty
    // CAMPO_LIVRE can therefore pass.
    const std::string ref = item.value("CODIGO_BANCO_FORNECEDOR").asText() == "237"
                                ? trim(item.value("NOSSO_NUMERO").asText())
                                : trim(item.value("CAMPO_LIVRE").asText());
    // Fewer than five characters counts as a bar code that was not captured: "1234" is reported,
    // "12345" is not. The three conditions share one message, which is added once however many of
    // them hold.
    if (lengthChars(ref) < 5 || blank(item, "DIGITO_CODIGO_BARRA") || blank(item, "CODIGO_INDICE"))
        problems.push_back(
            "A leitura do código de barras ou o preenchimento da linha digitável não ficou "
            "correto!");
    if (blank(item, "FATOR_VENCIMENTO"))
        problems.push_back(
            "O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento "
            "31!");
}

ItemColumns titleNumberColumns() {
    // Must name each column checkTitleNumber reads from the row. The modality is absent because
    // the caller hands it over as an argument.
    return {"TIPO", "TIPO_DOCUMENTO", "NUMERO_TITULO"};
}

ItemColumns titleBarCodeColumns() {
    // Both NOSSO_NUMERO and CAMPO_LIVRE are listed, although one row uses just one of them,
    // because the choice depends on the row's bank.
    return {"CODIGO_BANCO_FORNECEDOR", "NOSSO_NUMERO",  "CAMPO_LIVRE",
            "DIGITO_CODIGO_BARRA",     "CODIGO_INDICE", "FATOR_VENCIMENTO"};
}

}  // namespace zv::remessa

/*
 * Writes and checks the 240-column payment file of bank 399. Each record is a static layout
 * pairing a shape with rules, and a rule turns the current context (account, lot, item, amounts,
 * counters) into the text of one field. For an item, validateItem gathers the reasons to refuse
 * it, detailRecords picks its segments by modality, itemAmounts gives the cents they carry and
 * addToLot sums them for the lot trailer. CheckLayout maps finished lines back to the same
 * layouts, so writing and checking share one definition of the fields.
 */
#include "remittance/hsbc_cnab240.h"

#include <initializer_list>

#include "core/rotinas.h"
#include "layouts/cnab240_shapes.h"
#include "remittance/cnab240_tables.h"
#include "remittance/febraban_segments.h"
#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa {

namespace {

using namespace fields;
using namespace table240;

// One message serves three refusals in validateItem: no modality, a modality without segments
// here, and a blank FINALIDADE_DOC.
const char* const kRefused = "Modalidade de pagamento inválida ou não preenchida!";

// The modalities this file has segments for: credits (A, B), INSS (A, B, D) and titles (J).
bool knownModality(const std::string& m) {
    // Keep this list in step with detailRecords: a code added here alone would fall through to
    // that method's last line and be written as segments A and B.
    return mod2In(m, {"01", "02", "03", "05", "07", "30", "31", "34"});
}
bool titleLot(const Ctx& c) {
    // Asks the lot's modality, not the row's, so the answer also holds for a lot header or
    // trailer, which belong to no single item.
    return mod2In(c.modality, {"30", "31"});
}

std::string rowModality(const Ctx& c) {
    // The item's own modality, which the segment A rules go by. detailRecords calls this only when
    // the context has an item and otherwise takes the lot's modality.
    return trim(txt(c.item, "MODALIDADE_PAGAMENTO"));
}

// The text written into the records; validateItem compares the payee's bank with the number 399 on
// its own, so the two must change together.
const char* const kBank = "399";

namespace shapes = layouts::cnab240;
using Rule = L::Rule;
using Rules = std::vector<Rule>;

// Positions 18-102 of the file and lot headers.
Rules company(const char* digitColumn) {
    // The rule for digito_conta keeps the digitColumn pointer and runs long after this call,
    // because the layouts are static. Pass a string literal, as both headers do, and not the
    // characters of a temporary string.
    return {
        C("tipo_inscricao", "2"),
        F("inscricao_empresa",
          [](const Ctx& c) { return Numero14(txt(c.account, "CNPJ_EMPRESA")); }),
        F("identificacao_empresa",
          [](const Ctx& c) { return txt(c.account, "IDENTIFICACAO_EMPRESA"); }),
        Unused("uso_banco_1"),
        F("agencia", [](const Ctx& c) { return txt(c.account, "CODIGO_AGENCIA"); }),
        Unused("digito_agencia"),
        F("conta", [](const Ctx& c) { return txt(c.account, "NUMERO_CONTA_HSBC"); }),
        F("digito_conta",
          [digitColumn](const Ctx& c) { return upperAscii(txt(c.account, digitColumn)); }),
        Unused("digito_agencia_conta"),
        F("nome_empresa", [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 30); }),
    };
}

const L& fileHeaderLayout() {
    // Built at the first call and kept for the life of the program, like the other layouts below.
    // Their addresses are stored in tables and controlRecords and compared in CheckLayout, so each
    // function must go on returning the same object.
    static const L l(
        "header_arquivo", shapes::hsbcFileHeader(),
        cat(cat(cat(controlRules<Ctx>(kBank, "0000", "0"), {Unused("uso_febraban_1")}),
                cat(company("DIGITO_CONTA_HSBC"),
                    {
                        F("nome_banco", [](const Ctx& c) { return name(c.account, "BANCO", 30); }),
                        Unused("uso_febraban_2"),
                    })),
            cat(generationRules<Ctx>("020"), {
                                                 C("densidade", "01600"),
                                                 C("reservado_banco", "CPG"),
                                                 C("ano", "Y2K"),
                                                 Unused("uso_banco_2"),
                                                 Unused("reservado_empresa"),
                                                 Unused("uso_febraban_3"),
                                             })));
    return l;
}

const L& lotHeaderLayout() {
    static const L l(
        "header_lote", shapes::hsbcLotHeader(),
        cat(lotHeaderStartRules<Ctx>(
                kBank, "020",
                [](const Ctx& c) {
                    // A title lot writes 01 whatever its FINALIDADE_DOC: a lot of modality 31 with
                    // 50 there still gets 01. Other lots carry the column as it stands.
                    return titleLot(c) ? std::string("01") : txt(c.lot, "FINALIDADE_DOC");
                },
                [](const Ctx& c) { return c.modality; }),
            cat(cat(company("DIGITO_CONTA_HSBC"), {Unused("mensagem")}),
                cat(companyAddressRules<Ctx>(), {C("aviso", "N"), Unused("uso_banco_2")}))));
    return l;
}

// Positions 30-42 of segment A: no payee account for cheques and INSS, a fixed one for 07.
std::string payeeAccount(const Ctx& c) {
    const std::string m = rowModality(c);
    if (mod2In(m, {"02", "34"})) return "000000000000";
    if (mod2In(m, {"07"})) return "111111111111";
    return txt(c.item, "CONTA_CORRENTE_HSBC");
}
// Tests the same codes as payeeAccount, and the two must stay paired: 02 and 34 give twelve zeros
// with digit 0, 07 gives twelve ones with digit 1, and the rest take both parts from the item.
std::string payeeAccountDigit(const Ctx& c) {
    const std::string m = rowModality(c);
    if (mod2In(m, {"02", "34"})) return "0";
    if (mod2In(m, {"07"})) return "1";
    return trim(whole(c.item, "DIGITO_CONTA_CORRENTE_HSBC"));
}

const L& segmentALayout() {
    static const L l(
        "segmento_A", shapes::hsbcSegmentA(),
        cat(detailRules<Ctx>(kBank, "A"),
            {
                C("tipo_movimento", "0"),
                C("codigo_instrucao", "00"),
                F("camara",
                  [](const Ctx& c) {
                      return plain(upperAscii(first(c.item, "CODIGO_COMPENSACAO", 3)));
                  }),
                F("banco_favorecido",
                  [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                F("agencia_favorecido",
                  [](const Ctx& c) {
                      // This set is not the one in payeeAccount. A row of 02 keeps its agency but
                      // has a zero account, which is why validateItem asks it for the agency
                      // alone; a row of 05 has a zero agency but keeps its account.
                      return mod2In(rowModality(c), {"05", "07", "34"})
                                 ? std::string("00000")
                                 : txt(c.item, "CODIGO_AGENCIA_FORNECEDOR");
                  }),
                Unused("digito_agencia_favorecido"),
                F("conta_favorecido", payeeAccount),
                F("digito_conta_favorecido", payeeAccountDigit),
                Unused("digito_agencia_conta_favorecido"),
                F("nome_favorecido",
                  [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                F("seu_numero",
                  [](const Ctx& c) { return trim(txt(c.item, "SEQUENCIAL_ITEM_PAGAMENTO")); }),
                Unused("uso_banco_1"),
                F("data_vencimento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
                C("moeda", "R$ "),
                Unused("uso_banco_2"),
                F("valor_pagamento", [](const Ctx& c) { return centsText(c.amounts.payment, 13); }),
                C("aviso", "N"),
                Unused("uso_banco_3"),
                C("finalidade_ted", "0"),
                Unused("ocorrencias"),
            }));
    return l;
}

// A CEP split after its digits alone, so "12345-678" and "12345678" give the same fields.
std::string cepDigits(const Ctx& c) {
    // segmentBLayout cuts the result by position, counting from 1: of 12345678 the first field
    // gets 12345 and the second the three characters from 6, 678. With the hyphen left in, the
    // second cut would begin on it.
    return SomenteNumeros(txt(c.item, "CEP_FORNECEDOR"));
}

const L& segmentBLayout() {
    // The shared start and address rules are reused, with only the payee's registration number and
    // the two CEP parts replaced by rules of this file.
    static const L l(
        "segmento_B", shapes::hsbcSegmentB(),
        cat(changedRules(
                segmentBStartRules<Ctx>(kBank),
                {F("inscricao_favorecido",
                   [](const Ctx& c) { return Numero14(txt(c.item, "CNPJ_FAVORECIDO")); })}),
            cat(changedRules(payeeAddressRules(false),
                             {
                                 F("cep_favorecido",
                                   [](const Ctx& c) { return firstChars(cepDigits(c), 5); }),
                                 F("complemento_cep_favorecido",
                                   [](const Ctx& c) { return charsAt(cepDigits(c), 6, 3); }),
                             }),
                {
                    Unused("uso_banco"),
                    Unused("ocorrencias"),
                })));
    return l;
}

const L& segmentDLayout() {
    // The field competencia takes six characters from the third of DATA_VENCIMENTO, so the text
    // 15032024 gives 032024, month and year. It depends on a text without separators. Principal
    // and additions go to separate fields, both in cents.
    static const L l(
        "segmento_D", shapes::hsbcSegmentD(),
        cat(detailRules<Ctx>(kBank, "D"),
            {
                Unused("uso_banco_1"),
                F("inscricao_favorecido",
                  [](const Ctx& c) { return Numero14(txt(c.item, "CNPJ_FAVORECIDO")); }),
                F("codigo_pagamento_inss",
                  [](const Ctx& c) { return txt(c.item, "CODIGO_PARAMETRO_PAG_INSS"); }),
                F("competencia",
                  [](const Ctx& c) { return charsAt(txt(c.item, "DATA_VENCIMENTO"), 3, 6); }),
                F("valor_tributo",
                  [](const Ctx& c) {
                      return centsText(HsbcCnab240Writer::taxPrincipal(c.amounts), 15);
                  }),
                C("valor_outras_entidades", "000000000000000"),
                F("valor_acrescimos",
                  [](const Ctx& c) { return centsText(c.amounts.additions, 15); }),
                Unused("uso_banco_2"),
                Unused("ocorrencias"),
            }));
    return l;
}

// The amounts of segment J: the bank pays the approved VALOR_BRUTO at 155, and the face value is
// what the written deductions and additions make of it, so the record always adds up.
struct TitleFields {
    // All three are in cents; titleFields cuts the discount and the surcharge at zero, so neither
    // is negative.
    int64_t face = 0;
    int64_t discount = 0;
    int64_t surcharge = 0;
};
TitleFields titleFields(const Ctx& c) {
    TitleFields f;
    f.discount = c.amounts.discounts > 0 ? c.amounts.discounts : 0;
    f.surcharge = c.amounts.additions > 0 ? c.amounts.additions : 0;
    // With a payment of 10000, discounts of 500 and additions of 200 the face is 10300, and 10300
    // - 500 + 200 gives the 10000 back. A negative deduction or addition counts as zero in its own
    // field and here alike, which keeps the sum true.
    f.face = c.amounts.payment + f.discount - f.surcharge;
    return f;
}

const L& segmentJLayout() {
    // Three fields each call titleFields anew. It depends on nothing but c.amounts, so they agree
    // with each other and with valor_pagamento as long as the amounts stay unchanged while the
    // record is filled.
    static const L l(
        "segmento_J", shapes::hsbcSegmentJ(),
        cat(cat(detailRules<Ctx>(kBank, "J"), barCodePartRules<Ctx>()),
            {
                C("tipo_movimento", "0"),
                C("codigo_instrucao", "00"),
                F("banco_favorecido",
                  [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                F("nome_favorecido",
                  [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                F("data_vencimento", [](const Ctx& c) { return txt(c.item, "DATA_VENCIMENTO"); }),
                Unused("uso_banco_1"),
                F("valor_titulo", [](const Ctx& c) { return centsText(titleFields(c).face, 13); }),
                Unused("uso_banco_2"),
                F("valor_desconto",
                  [](const Ctx& c) { return centsText(titleFields(c).discount, 13); }),
                Unused("uso_banco_3"),
                F("valor_acrescimo",
                  [](const Ctx& c) { return centsText(titleFields(c).surcharge, 13); }),
                F("data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
                Unused("uso_banco_4"),
                F("valor_pagamento", [](const Ctx& c) { return centsText(c.amounts.payment, 13); }),
                Unused("uso_banco_5"),
                C("quantidade_moeda", "0000000000000"),
                F("seu_numero",
                  [](const Ctx& c) { return name(c.item, "SEQUENCIAL_ITEM_PAGAMENTO", 20); }),
                Unused("uso_banco_6"),
                C("aviso", "N"),
                Unused("uso_banco_7"),
                Unused("ocorrencias"),
            }));
    return l;
}

// Positions 1-41 of the lot trailers: control, the lot's record count and its sum.
Rules trailerStart() {
    // The count and the sum are read from the context when the record is filled, so that must come
    // after addToLot has taken the lot's last item.
    return cat(
        controlRules<Ctx>(kBank, "", "5"),
        {
            Unused("uso_febraban_1"),
            F("quantidade_registros",
              [](const Ctx& c) { return std::to_string(c.lotRecordCount); }),
            Unused("uso_banco_1"),
            F("somatorio_valores", [](const Ctx& c) { return centsText(c.lotAmountCents, 15); }),
        });
}

const L& lotTrailerLayout() {
    static const L l("trailer_lote", shapes::hsbcLotTrailer(),
                     cat(trailerStart(), {Unused("uso_banco_2"), Unused("ocorrencias")}));
    return l;
}

const L& titleLotTrailerLayout() {
    // The zeros of quantidade_moeda do more than fill the field: CheckLayout::identify knows this
    // trailer by the zero at position 43, so another constant here would make title lots read back
    // as plain ones.
    static const L l(
        "trailer_lote_titulos", shapes::hsbcTitleLotTrailer(),
        cat(trailerStart(), {Unused("uso_banco_2"), C("quantidade_moeda", "000000000000000"),
                             Unused("uso_banco_3"), Unused("ocorrencias")}));
    return l;
}

const L& fileTrailerLayout() {
    static const L l(
        "trailer_arquivo", shapes::fileTrailerWithoutAccounts(),
        cat(fileTrailerRules<Ctx>(kBank, [](const Ctx& c) { return std::to_string(c.lotCount); }),
            {Unused("uso_banco"), Unused("uso_febraban_2")}));
    return l;
}

Cnab240Controls<Ctx> controlRecords() {
    // There is room for one lot trailer, and it is the plain one. Title lots get theirs from
    // HsbcCnab240Writer::lotTrailer when written and from CheckLayout::identify when read.
    return {&fileHeaderLayout(), &lotHeaderLayout(), &lotTrailerLayout(), &fileTrailerLayout()};
}

const std::vector<const L*>& tables() {
    // layout() searches this list by name and allLayouts() returns it, so a new record must be
    // added here as well as to detailRecords or the controls. Both lot trailers are listed.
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
    CheckLayout() : Cnab240FileLayout(controlRecords(), "forma_lancamento") {}

    // A title lot's trailer carries the zeros of its currency quantity at 43.
    const RecordShape* identify(std::string_view line) const override {
        // Stands before identifyIn because the control records given to the constructor hold only
        // the plain lot trailer. Positions count from 1: 8 is the record type, and a type 5 line
        // without a zero at 43 goes on to identifyIn.
        if (charsAt(line, 8, 1) == "5" && charsAt(line, 43, 1) == "0")
            return &titleLotTrailerLayout();
        return identifyIn(line, {{"A", &segmentALayout()},
                                 {"B", &segmentBLayout()},
                                 {"D", &segmentDLayout()},
                                 {"J", &segmentJLayout()}});
    }

    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string&) const override {
        // Comparing addresses works because each layout is a single static object. Segments B and
        // D yield nothing, so an item of modality 34, written as A, B and D, is counted once and
        // its amount is not tripled.
        if (&r.shape() != &segmentALayout() && &r.shape() != &segmentJLayout()) return std::nullopt;
        return ItemRef{trim(r.text("seu_numero")), r.number("valor_pagamento")};
    }
};

// Constructor and destructor both stand after CheckLayout's definition: make_unique needs the
// complete class, and so does destroying a unique_ptr to it.
HsbcCnab240Writer::HsbcCnab240Writer() : checkLayout_(std::make_unique<CheckLayout>()) {}
HsbcCnab240Writer::~HsbcCnab240Writer() = default;

const WriterProfile& HsbcCnab240Writer::profile() const {
    // Looked up once, at the first call. The table must have an entry named "hsbc", since the
    // pointer is used without a test.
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
    // Problems are collected, not thrown, so one pass can report several for an item. The cent
    // fractions come first, which reports them even when the modality is refused; that refusal
    // ends the check, because the tests further down depend on a known modality.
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
    // One missing part is enough, be it the agency, the account or its digit.
    const bool noAccount = blank(item, "CODIGO_AGENCIA_FORNECEDOR") ||
                           blank(item, "CONTA_CORRENTE") || blank(item, "DIGITO_CONTA_CORRENTE");
    const char* const accountMessage =
        "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!";

    if (blank(item, "CODIGO_BANCO_FORNECEDOR"))
        problems.push_back("Código banco fornecedor incorreto!");
    // The account is asked of 01, 30 and 31 only when the payee's bank is 399, and of 03 with any
    // bank. 02 needs just the agency, and 05, 07 and 34 are not tested for either.
    if (mod2In(m, {"01", "30", "31"}) && bank399 && noAccount) problems.push_back(accountMessage);
    if (mod2In(m, {"02"}) && blank(item, "CODIGO_AGENCIA_FORNECEDOR"))
        problems.push_back("Verifique a Agencia e dígito da Agência!");
    if (mod2In(m, {"03"}) && noAccount) problems.push_back(accountMessage);
    if (mod2In(m, {"30", "31"}) && bank399 && blank(item, "CARTEIRA"))
        problems.push_back(
            "O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 30 ou "
            "31!");
    // FINALIDADE_DOC 50 is the exception: a title of modality 31 at bank 399 passes without
    // NOSSO_NUMERO when it has 50 there, and is refused with any other value.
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

ItemColumns HsbcCnab240Writer::checkedColumns() const {
    // Must cover the columns validateItem reads, including those its two helpers read, which are
    // joined in below. A new test there needs its column here.
    return columnUnion(
        {{"SEQUENCIAL_ITEM_PAGAMENTO", "MODALIDADE_PAGAMENTO", "FINALIDADE_DOC",
          "CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE",
          "DIGITO_CONTA_CORRENTE", "CARTEIRA", "NOSSO_NUMERO", "DIGITO_CODIGO_BARRA"},
         chargeCentFractionColumns(),
         joinedBarCodeColumns()});
}

Cnab240Controls<Cnab240Context> HsbcCnab240Writer::controls() const {
    return controlRecords();
}

const Cnab240Layout& HsbcCnab240Writer::lotTrailer(const Cnab240Context& c) const {
    return titleLot(c) ? titleLotTrailerLayout() : lotTrailerLayout();
}
std::vector<const Cnab240Layout*> HsbcCnab240Writer::detailRecords(const Cnab240Context& c) const {
    // An unknown modality gets no records at all. The lot decides about titles before the row is
    // looked at, so a lot of 30 gives J alone; after that the row's modality decides, giving A, B
    // and D for 34 and A and B for one such as 01.
    if (!knownModality(c.modality)) return {};
    if (titleLot(c)) return {&segmentJLayout()};
    const std::string m = c.item ? rowModality(c) : c.modality;
    if (mod2In(m, {"34"})) return {&segmentALayout(), &segmentBLayout(), &segmentDLayout()};
    return {&segmentALayout(), &segmentBLayout()};
}

ItemAmounts HsbcCnab240Writer::itemAmounts(const Cnab240Context& c) const {
    // Needs c.item set, as it is dereferenced here. The segments read the result from c.amounts,
    // so it must be in place before they are filled.
    return rowAmounts(*c.item, RowAmountRule::Plain, c.paymentDate, c.today);
}

void HsbcCnab240Writer::addToLot(Cnab240Context& c, const Records&) const {
    // Adds the amount paid, not a title's face value, so the trailer's sum matches the
    // valor_pagamento fields of the lot: the title with a face of 10300 and a payment of 10000
    // adds 10000. Call it once per item, however many segments the item has.
    c.lotAmountCents += c.amounts.payment;
}

}  // namespace zv::remessa

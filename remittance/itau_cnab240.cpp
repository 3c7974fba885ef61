/*
 * Builds the 240-position payment file of bank 341 from static tables of field rules, each rule a
 * small function that reads its value from the shared context. The modality of a lot decides which
 * detail records a row gets, how the payee's account is written and which trailer closes the lot.
 * addToLot gathers sums and the trailer form row by row, so a trailer can be chosen and filled
 * once the rows of its lot are in. CheckLayout uses the same tables in the other direction,
 * reading keys and amounts back from written lines.
 */
#include "remittance/itau_cnab240.h"

#include <cmath>

#include "remittance/febraban_segments.h"
#include "remittance/itau_cnab240_fields.h"

namespace zv::remessa {

using namespace fields;

namespace itau {

// The second argument is left empty because the lot number varies, where the file header and
// trailer fix it at 0000 and 9999. The record count is read from the context when the rule runs,
// so it has to be complete before the trailer is filled.
Rules lotControl() {
    return cat(controlRules<Ctx>("341", "", "5"),
               {
                   Unused("uso_febraban_1"),
                   F("quantidade_registros",
                     [](const Ctx& c) { return std::to_string(c.lotRecordCount); }),
               });
}

namespace {

std::string payeeStreet(const Ctx& c) {
    return name(c.item, "ENDERECO_FORNECEDOR", 30);
}
std::string payeeDistrict(const Ctx& c) {
    return name(c.item, "BAIRRO_FORNECEDOR", 15);
}
std::string payeeCity(const Ctx& c) {
    return name(c.item, "CIDADE_FORNECEDOR", 20);
}
// The result of Numero8 is cut to 8 characters, so a longer one cannot pass on more than the
// postcode's places.
std::string payeeCep(const Ctx& c) {
    return firstChars(Numero8(txt(c.item, "CEP_FORNECEDOR")), 8);
}
std::string payeeState(const Ctx& c) {
    return plainUpper(txt(c.item, "UF_FORNECEDOR"));
}

}  // namespace

// Number and complement have no column of their own here; the street text is the one source for
// that part of the address.
Rules payeeAddress() {
    return {
        F("endereco_favorecido", payeeStreet), Unused("numero_favorecido"),
        Unused("complemento_favorecido"),      F("bairro_favorecido", payeeDistrict),
        F("cidade_favorecido", payeeCity),     F("cep_favorecido", payeeCep),
        F("uf_favorecido", payeeState),
    };
}

namespace {

// --- control records --------------------------------------------------------------------------

// Positions 18-102 of the file header and the lot header: the paying company and its account.
Rules company() {
    // All values come from c.account, not from the lot or the row, so the file header and each lot
    // header name the same payer. Agency and account go through whole, while the account digit is
    // taken as text of one character.
    return {
        F("tipo_inscricao", [](const Ctx& c) { return registrationType(c.account); }),
        F("inscricao_empresa", [](const Ctx& c) { return wholeDigits(c.account, "CNPJ_EMPRESA"); }),
        Unused("convenio"),
        F("agencia", [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
        Unused("digito_agencia"),
        F("conta", [](const Ctx& c) { return whole(c.account, "NUMERO_CONTA"); }),
        Unused("uso_banco_conta"),
        F("digito_conta", [](const Ctx& c) { return name(c.account, "DIGITO_CONTA", 1); }),
        F("nome_empresa", [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 30); }),
    };
}

const L& fileHeaderLayout() {
    // Built once, on the first call, and kept for the whole run. The other tables are made the
    // same way, and the code relies on it: identify, itemOf, lotTotal and addToLot tell records
    // apart by the address of their table, so a table must not be copied. The rules keep no row
    // data; everything variable arrives through the context.
    static const L l(
        "header_arquivo", shapes::itauFileHeader(),
        cat(cat(cat(controlRules<Ctx>("341", "0000", "0"),
                    {
                        Unused("uso_febraban_1"),
                        C("versao_leiaute", "080"),
                    }),
                cat(company(), generationRules<Ctx>())),
            {
                F("nome_banco", [](const Ctx&) { return std::string("BANCO ITAU SA"); }),
                Unused("uso_febraban_2"),
                Unused("uso_banco_zeros"),
                Unused("densidade"),
                Unused("reservado_banco"),
                Unused("reservado_empresa"),
                Unused("uso_febraban_3"),
            }));
    return l;
}

const L& lotHeaderLayout() {
    // Service type and modality come from c.lot, so rows that differ in either cannot share a lot.
    // The modality written in forma_lancamento is also what the check needs later to interpret the
    // detail lines and the trailer.
    static const L l(
        "header_lote", shapes::itauLotHeader(),
        cat(cat(cat(controlRules<Ctx>("341", "", "1"),
                    {
                        C("operacao", "C"),
                        F("tipo_servico",
                          [](const Ctx& c) { return txt(c.lot, "FINALIDADE_DOC"); }),
                        F("forma_lancamento",
                          [](const Ctx& c) { return txt(c.lot, "MODALIDADE_PAGAMENTO"); }),
                        C("versao_lote", "040"),
                        Unused("uso_febraban_1"),
                    }),
                cat(company(), companyAddressRules<Ctx>())),
            {
                Unused("mensagem"),
                Unused("forma_pagamento"),
                Unused("uso_febraban_2"),
                Unused("ocorrencias"),
            }));
    return l;
}

// --- segment A: the payee's account, by case ----------------------------------------------------

bool payeeBank341(const Ctx& c) {
    return numberEquals(c.item, "CODIGO_BANCO_FORNECEDOR", 341);
}

// The ways of writing the payee's account; agency, account and digit each switch on the same case,
// so a new case has to be handled in all of them.
enum class PayeeCase { Pix, OtherBank, Itau0210, Itau };

// The order of the tests matters: modality 45 wins over the bank, so a PIX by key to bank 341 is
// still Pix. After that the bank decides before the modality: 02 to bank 341 gives Itau0210, while
// 02 to bank 237 gives OtherBank.
PayeeCase payeeCase(const Ctx& c) {
    if (c.modality == "45") return PayeeCase::Pix;
    if (!payeeBank341(c)) return PayeeCase::OtherBank;
    return modIn(c, {"02", "10"}) ? PayeeCase::Itau0210 : PayeeCase::Itau;
}

// The field has 5 places. For bank 341 a literal 0 goes before a 4-place agency, so 1234 becomes
// 01234; other banks may use all 5 places.
std::string payeeAgency(const Ctx& c) {
    switch (payeeCase(c)) {
        case PayeeCase::Pix:
            return {};
        case PayeeCase::OtherBank:
            return PreencherZeros(whole(c.item, "CODIGO_AGENCIA_FORNECEDOR"), 5);
        default:
            return "0" + PreencherZeros(whole(c.item, "CODIGO_AGENCIA_FORNECEDOR"), 4);
    }
}

// The field has 12 places. Within bank 341 the account takes the last 5, after 7 zeros: 12345
// becomes 000000012345. Modalities 02 and 10 send 12 zeros instead of an account, and other banks
// get the full 12 places.
std::string payeeAccount(const Ctx& c) {
    switch (payeeCase(c)) {
        case PayeeCase::Pix:
            return {};
        case PayeeCase::OtherBank:
            return PreencherZeros(whole(c.item, "CONTA_CORRENTE"), 12);
        case PayeeCase::Itau0210:
            return std::string(12, '0');
        case PayeeCase::Itau:
            return std::string(7, '0') + PreencherZeros(txt(c.item, "CONTA_CORRENTE"), 5);
    }
    // Reached by no named case; it gives the function a result on every path, since the switch has
    // no default.
    return {};
}

// Fills two positions. This rule is used without the payee wrapper, so the Pix case is answered
// here. For a payee at bank 341 the first character alone is kept, after a blank.
std::string payeeAccountDigit(const Ctx& c) {
    const std::string d = trim(txt(c.item, "DIGITO_CONTA_CORRENTE"));
    switch (payeeCase(c)) {
        case PayeeCase::Pix:
            return {};
        case PayeeCase::OtherBank:
            // Another bank may have a two-character digit, which takes both positions: 12 stays
            // 12, and 7 becomes a blank and 7. Anything after the second character is dropped.
            return lengthChars(d) >= 2 ? charsAt(d, 1) + charsAt(d, 2)
                                       : " " + PreencherEspacos(charsAt(d, 1), 1);
        case PayeeCase::Itau0210:
            return " 0";
        case PayeeCase::Itau:
            return " " + PreencherEspacos(charsAt(d, 1), 1);
    }
    return {};
}

// Covers PIX by key and by QR code; tests for 45 alone concern the key, where the payee's account
// is not given.
bool pixLot(const Ctx& c) {
    return modIn(c, {"45", "47"});
}

// A field of the payee's account: blank (not zero) in a PIX-by-key lot.
template <class M>
auto payee(std::string field, int width, M m) {
    // The blanks are spelled out at full width because an empty value would not keep a numeric
    // field from being filled with zeros. In modality 45 the wrapped function is not called at
    // all. It is captured by value because the rule lives on in a static table after this call
    // returns.
    return F(std::move(field), [width, m](const Ctx& c) {
        return c.modality == "45" ? std::string(static_cast<size_t>(width), ' ') : m(c);
    });
}

const L& segmentALayout() {
    // The two PIX kinds differ here: 45 and 47 both carry the ISPB and 04 in forma_iniciacao, but
    // 009 in camara and the blanked account belong to 45 alone. A row of 47 thus keeps 000 and the
    // payee's bank, agency and account.
    static const L l(
        "segmento_A", shapes::itauSegmentA(),
        cat(detailStart("A"),
            {
                C("tipo_movimento", "000"),
                F("camara",
                  [](const Ctx& c) { return std::string(c.modality == "45" ? "009" : "000"); }),
                payee("banco_favorecido", 3,
                      [](const Ctx& c) {
                          return PreencherZeros(txt(c.item, "CODIGO_BANCO_FORNECEDOR"), 3);
                      }),
                payee("agencia_favorecido", 5, payeeAgency),
                Unused("digito_agencia_favorecido"),
                payee("conta_favorecido", 12, payeeAccount),
                F("digito_conta_favorecido", payeeAccountDigit),
                F("nome_favorecido",
                  [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                F("seu_numero", [](const Ctx& c) { return seuNumero(c.item); }),
                F("data_pagamento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_PAGAMENTO_SEM_FORMATO"); }),
                C("moeda", "009"),
                F("ispb",
                  [](const Ctx& c) {
                      return pixLot(c) ? txt(c.item, "CODIGO_ISPB") : std::string();
                  }),
                F("forma_iniciacao",
                  [](const Ctx& c) { return std::string(pixLot(c) ? "04" : "00"); }),
                Unused("uso_banco_1"),
                F("valor_pagamento", [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                Unused("nosso_numero"),
                Unused("data_real_pagamento"),
                Unused("valor_real_pagamento"),
                Unused("uso_banco_2"),
                Unused("uso_banco_3"),
                F("inscricao_favorecido",
                  [](const Ctx& c) { return wholeDigits(c.item, "CNPJ_FAVORECIDO"); }),
                Unused("finalidade_doc"),
                Unused("finalidade_ted"),
                Unused("finalidade_complementar"),
                Unused("uso_febraban"),
                C("aviso", "0"),
                Unused("ocorrencias"),
            }));
    return l;
}

const L& segmentBLayout() {
    static const L l(
        "segmento_B", shapes::itauSegmentB(),
        cat(cat(cat(detailStart("B"),
                    {
                        F("tipo_chave",
                          [](const Ctx& c) {
                              // Modality 47 gets no key type either: its PIX data travels in the
                              // J-52 record, not in segment B.
                              return c.modality == "45" ? txt(c.item, "TIPO_CHAVE") : std::string();
                          }),
                        F("tipo_inscricao_favorecido",
                          [](const Ctx& c) {
                              return personDigit(c.item, "TIPO_PESSOA_FAVORECIDO");
                          }),
                        F("inscricao_favorecido",
                          [](const Ctx& c) { return wholeDigits(c.item, "CNPJ_FAVORECIDO"); }),
                    }),
                payeeAddress()),
            {
                F("chave_pix_ou_email",
                  [](const Ctx& c) {
                      // One field with two uses: the PIX key in modality 45, the payee's e-mail,
                      // held to 100 characters, in the others, including 47.
                      if (c.modality == "45") return plainUpper(txt(c.item, "CHAVE_PIX"));
                      return name(c.item, "EMAIL_FORNECEDOR", 100);
                  }),
                Unused("uso_banco"),
                Unused("ocorrencias"),
            }));
    return l;
}

// --- segments J and J-52 ----------------------------------------------------------------------

bool qrCodeLot(const Ctx& c) {
    return c.modality == "47";
}

// Amount of positions 100-114: the face amount of a title, the payment of a QR code. 153-167
// always asks the bank for the payment the batch approved.
int64_t titleAmount(const Ctx& c) {
    // With a face amount of 100.00, a discount of 5.00 and additions of 2.00 the payment is 97.00:
    // a title shows 100.00 here, a QR code 97.00.
    return qrCodeLot(c) ? c.amounts.payment : c.amounts.face();
}

const L& segmentJLayout() {
    // One table serves titles and QR codes. A QR code has no bar code, so the fields that would
    // repeat its parts are emptied or zeroed when qrCodeLot holds; names, dates and the payment
    // are filled alike for both.
    static const L l(
        "segmento_J", shapes::itauSegmentJ(),
        cat(detailStart("J"),
            {
                C("tipo_movimento", "000"),
                F("banco_barras",
                  [](const Ctx& c) {
                      return qrCodeLot(c) ? std::string() : txt(c.item, "CODIGO_BANCO_FORNECEDOR");
                  }),
                F("moeda_barras",
                  [](const Ctx& c) { return std::string(qrCodeLot(c) ? "0" : "9"); }),
                F("digito_barras",
                  [](const Ctx& c) {
                      return qrCodeLot(c) ? std::string() : whole(c.item, "DIGITO_CODIGO_BARRA");
                  }),
                F("fator_vencimento",
                  [](const Ctx& c) {
                      return qrCodeLot(c) ? std::string() : txt(c.item, "FATOR_VENCIMENTO");
                  }),
                F("valor_barras",
                  [](const Ctx& c) {
                      // Taken from the document's own value, not from c.amounts, because it
                      // repeats the amount inside the bar code; discounts and additions must not
                      // change it.
                      return qrCodeLot(c) ? std::string()
                                          : amount(cents(c.item, "VALOR_DOCUMENTO"), 10);
                  }),
                F("campo_livre",
                  [](const Ctx& c) {
                      // The zeros are written out in full, where the neighbouring fields return an
                      // empty value and leave the filling to the field.
                      return qrCodeLot(c) ? std::string(25, '0')
                                          : plainUpper(txt(c.item, "CAMPO_LIVRE"));
                  }),
                F("nome_favorecido",
                  [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                F("data_vencimento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
                F("valor_titulo", [](const Ctx& c) { return amount(titleAmount(c), 15); }),
                F("valor_desconto", [](const Ctx& c) { return amount(c.amounts.discounts, 15); }),
                // Every addition of the title (its expenses too), so that face - discount +
                // additions is the amount paid at 153.
                F("valor_acrescimo",
                  [](const Ctx& c) {
                      // A QR code adds up the row's VALOR_MORA and MULTA directly; a title uses
                      // the additions already worked out for the row.
                      return amount(qrCodeLot(c)
                                        ? cents(c.item, "VALOR_MORA") + cents(c.item, "MULTA")
                                        : c.amounts.additions,
                                    15);
                  }),
                F("data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
                F("valor_pagamento", [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                Unused("quantidade_moeda"),
                F("seu_numero",
                  [](const Ctx& c) { return name(c.item, "SEQUENCIAL_ITEM_PAGAMENTO", 20); }),
                Unused("uso_banco"),
                Unused("nosso_numero"),
                Unused("ocorrencias"),
            }));
    return l;
}

Rules segmentJ52Start() {
    // Common opening of both J-52 forms, so that the title and PIX variants cannot drift apart in
    // their first fields.
    return j52StartRules<Ctx>("341", {C("tipo_movimento", "000")});
}

const L& segmentJ52Layout() {
    // The form for titles, modalities 30 and 31, which goes on with the drawer's data.
    static const L l("segmento_J52", shapes::itauSegmentJ52(),
                     cat(segmentJ52Start(), j52DrawerRules<Ctx>()));
    return l;
}

const L& segmentJ52PixLayout() {
    // The form for modality 47, which goes on with the PIX data in place of the drawer's.
    static const L l("segmento_J52_pix", shapes::itauSegmentJ52Pix(),
                     cat(segmentJ52Start(), j52PixRules<Ctx>()));
    return l;
}

// --- trailers ---------------------------------------------------------------------------------

const L& lotTrailerLayout() {
    // Closes credit, PIX and title lots; tax and bill lots have their own trailers. The total is
    // the sum of payments that addToLot has built up, so it is right only after the last row.
    static const L l(
        "trailer_lote", shapes::itauLotTrailer(),
        cat(lotControl(),
            {
                F("valor_total", [](const Ctx& c) { return amount(c.lotAmountCents, 18); }),
                Unused("quantidade_moeda"),
                Unused("uso_banco"),
                Unused("ocorrencias"),
            }));
    return l;
}

const L& fileTrailerLayout() {
    // Both counts are running totals of the context, so this record has to be filled after the
    // last lot is closed.
    static const L l(
        "trailer_arquivo", shapes::itauFileTrailer(),
        cat(controlRules<Ctx>("341", "9999", "9"),
            {
                Unused("uso_febraban_1"),
                F("quantidade_lotes", [](const Ctx& c) { return std::to_string(c.lotCount); }),
                F("quantidade_registros",
                  [](const Ctx& c) { return std::to_string(c.fileRecordCount); }),
                Unused("uso_banco"),
                Unused("uso_febraban_2"),
            }));
    return l;
}

Cnab240Controls<Ctx> controlRecords() {
    // The trailer given here is the credit form. lotTrailer replaces it for tax and bill lots when
    // writing, and lotTotal does so when checking.
    return {&fileHeaderLayout(), &lotHeaderLayout(), &lotTrailerLayout(), &fileTrailerLayout()};
}

const std::vector<const L*>& tables() {
    static const std::vector<const L*> all = [] {
        // Source for both layout and allLayouts: a table left out of this list cannot be found by
        // name and escapes whatever goes through all of them. The tax and bill tables are appended
        // from taxLayouts.
        std::vector<const L*> v = {
            &fileHeaderLayout(),    &lotHeaderLayout(),  &segmentALayout(),
            &segmentBLayout(),      &segmentJLayout(),   &segmentJ52Layout(),
            &segmentJ52PixLayout(), &lotTrailerLayout(), &fileTrailerLayout()};
        for (const L* t : taxLayouts()) v.push_back(t);
        return v;
    }();
    return all;
}

}  // namespace
}  // namespace itau

using namespace itau;

// Fixes the rule set to RowAmountRule::Itau, so the writer and other callers of this function
// reckon a row's amounts identically.
ItemAmounts itauRowAmounts(const RowView& r, TDateTime paymentDate, TDateTime today) {
    return rowAmounts(r, RowAmountRule::Itau, paymentDate, today);
}

namespace {

// The segment N of a tax form as 18-19 give it; nullptr for none of Itaú's forms.
const L* taxFormLayout(const std::string& form) {
    // A line carries the form, but segmentNLayout asks for a modality, so modalities are tried
    // until one maps to that form. A new tax form needs a modality in this list, or its lines will
    // not be recognised by the check.
    for (const char* m : {"17", "16", "18", "22", "25", "27"})
        if (taxForm(m) == form) return &segmentNLayout(m);
    return nullptr;
}

}  // namespace

// The check reads each item's key and the amount the bank is asked to pay from the record that
// opens it.
class ItauCnab240Writer::CheckLayout : public Cnab240FileLayout {
  public:
    // forma_lancamento is the lot header field that holds the modality, on which itemOf and
    // lotTotal depend.
    CheckLayout() : Cnab240FileLayout(controlRecords(), "forma_lancamento") {}

    const RecordShape* identify(std::string_view line) const override {
        const bool j52 = shapes::isJ52(line, shapes::J52Mark::NoCurrency);
        // Both kinds of segment B have the same letter. Position 18 separates them: a blank means
        // the tax form, anything else the form with the payee's registration type.
        const RecordShape* b =
            charsAt(line, 18, 1) == " " ? &segmentBTaxLayout() : &segmentBLayout();
        // The J-52 shares its letter with J and is told apart beforehand. For N, positions 18-19
        // give the tax form, and an unknown form yields a null table.
        return identifyIn(line, {{"A", &segmentALayout()},
                                 {"B", b},
                                 {"J", j52 ? &segmentJ52Layout() : &segmentJLayout()},
                                 {"O", &segmentOLayout()},
                                 {"N", taxFormLayout(charsAt(line, 18, 2))}});
    }

    // Returns an item once per row, from its opening record, and nothing for the records that
    // follow. The amount is the one the bank is asked to pay, not the face amount.
    std::optional<ItemRef> itemOf(const ParsedRecord& r,
                                  const std::string& modality) const override {
        const RecordShape* s = &r.shape();
        if (s == &segmentALayout())
            return ItemRef{trim(r.text("seu_numero")), r.number("valor_pagamento")};
        // J opens the row only in title lots. In modality 47 segment A has already given the item,
        // and counting its J too would double the row.
        if (s == &segmentJLayout() && (modality == "30" || modality == "31"))
            return ItemRef{trim(r.text("seu_numero")), r.number("valor_pagamento")};
        if (s == &segmentOLayout())
            return ItemRef{trim(r.text("seu_numero")), r.number("valor_pagamento")};
        // The tax forms are several tables, so they are matched by the start of their name; their
        // amount to pay stands in valor_total.
        if (r.shape().name().starts_with("segmento_N"))
            return ItemRef{trim(r.text("seu_numero")), r.number("valor_total")};
        return std::nullopt;
    }

    // A tax or bill lot's trailer is read in its own form: the line is told by its type alone.
    std::optional<int64_t> lotTotal(const ParsedRecord& r, std::string_view line,
                                    const std::string& modality) const override {
        // Records other than the lot trailer have no total. A trailer arrives here parsed in the
        // credit form whatever its lot, hence the comparison with that table alone.
        if (&r.shape() != &lotTrailerLayout()) return std::nullopt;
        const L* form = nullptr;
        if (!taxForm(modality).empty())
            form = &lotTrailerTaxLayout();
        else if (modIn(modality, {"13", "19", "28"}))
            form = &lotTrailerBillLayout();
        if (!form) return r.number("valor_total");
        // The same line is parsed again with the right table, because the total may stand
        // elsewhere in the tax and bill forms. A trailer of modality 13, for instance, is read
        // with the bill form.
        return form->parse(line, r.lineNumber()).number("valor_total");
    }
};

ItauCnab240Writer::ItauCnab240Writer() : checkLayout_(std::make_unique<CheckLayout>()) {}
// Defaulted here and not in the header, because unique_ptr can delete a CheckLayout only where
// that class is complete.
ItauCnab240Writer::~ItauCnab240Writer() = default;

const WriterProfile& ItauCnab240Writer::profile() const {
    // Looked up once and dereferenced without a test, so the name itau must be among the known
    // profiles. validateItem and checkedColumns compare the address of the profile, so it must
    // stay the same object.
    static const WriterProfile* p = writerProfile("itau");
    return *p;
}

const FileLayout& ItauCnab240Writer::fileLayout() const {
    return *checkLayout_;
}

std::string ItauCnab240Writer::itemKey(const RowView& item) const {
    // Has to agree with the trimmed seu_numero that itemOf reads back, or the check could not
    // match a line to its row.
    return seuNumero(&item);
}

const ItauLayout& ItauCnab240Writer::layout(std::string_view wanted) {
    return layoutNamed(tables(), wanted);
}

std::vector<const ItauLayout*> ItauCnab240Writer::allLayouts() {
    return tables();
}

// The first record of each list is the one from which itemOf takes the item, so reordering a list
// also affects the check. Title rows open with J and put B last; PIX by QR code opens with A.
std::vector<const ItauLayout*> ItauCnab240Writer::detailRecords(const std::string& m) {
    if (modIn(m, {"01", "02", "03", "05", "06", "07", "10", "41", "43", "60", "45"}))
        return {&segmentALayout(), &segmentBLayout()};
    if (m == "47")
        return {&segmentALayout(), &segmentBLayout(), &segmentJLayout(), &segmentJ52PixLayout()};
    if (modIn(m, {"30", "31"})) return {&segmentJLayout(), &segmentJ52Layout(), &segmentBLayout()};
    if (modIn(m, {"13", "19", "28"})) return {&segmentOLayout()};
    if (!taxForm(m).empty()) return {&segmentNLayout(m), &segmentBTaxLayout()};
    return {};
}

// Problems are collected, not thrown, so the user sees all of them at once. Rows whose TIPO is D
// have extra mandatory fields; the checks after that block apply whatever the TIPO.
void ItauCnab240Writer::validateItem(const RowView& item, const ValidationContext&,
                                     std::vector<std::string>& problems) const {
    const std::string modality = trim(item.value("MODALIDADE_PAGAMENTO").asText());
    if (trim(item.value("TIPO").asText()) == "D") {
        if (modality.empty())
            problems.push_back("Modalidade/Lançamento de pagamento inválida ou não preenchida!");
        if (blank(item, "FINALIDADE_DOC"))
            problems.push_back("\"Tipo de Serviço\" inválido ou não preenchido!");
        if (modIn(modality, {"13", "19", "28"}) && blank(item, "LINHA_DIGITAVEL_BOLETO"))
            problems.push_back(
                "\"Pagamento\" obriga que seja informado a linha digitável do boleto!");
    }
    // Stands outside the D block, so the typed line of a bill is checked for rows of other types
    // too.
    if (modIn(modality, {"13", "19", "28"}))
        if (std::string p = filledPaymentCodeProblem(item, "LINHA_DIGITAVEL_BOLETO",
                                                     PaymentCode::TypedLine, CodePays::Bill);
            !p.empty())
            problems.push_back(std::move(p));
    // Segment J joins a title's code from its parts; Santander, validated here too, keeps the
    // code whole (checked by its own validation).
    if (&profile() == writerProfile("itau") && modIn(modality, {"30", "31"}))
        if (std::string p = joinedBarCodeProblem(item, BarCodeJoin::Parts); !p.empty())
            problems.push_back(std::move(p));
    if (modality.empty()) problems.push_back("Modalidade de pagamento inválida ou não preenchida!");
}

ItemColumns ItauCnab240Writer::checkedColumns() const {
    // Must name each column that validateItem reads, including those used by the payment code
    // checks; a new check there needs its columns added here.
    ItemColumns columns = columnUnion(
        {{"SEQUENCIAL_ITEM_PAGAMENTO", "MODALIDADE_PAGAMENTO", "TIPO", "FINALIDADE_DOC"},
         paymentCodeColumns("LINHA_DIGITAVEL_BOLETO")});
    // Same condition as in validateItem: the parts of the bar code are asked for only when the
    // profile is the one that has them checked.
    if (&profile() == writerProfile("itau"))
        columns = columnUnion({columns, joinedBarCodeColumns()});
    return columns;
}

namespace {

// Segment O gives the bill trailer, an N of whatever form the tax trailer, and everything else the
// credit trailer.
ItauTrailerForm formOf(const L* record) {
    if (record == &segmentOLayout()) return ItauTrailerForm::Bill;
    if (record->name().starts_with("segmento_N")) return ItauTrailerForm::Tax;
    return ItauTrailerForm::Credit;
}

}  // namespace

Cnab240Controls<ItauContext> ItauCnab240Writer::controls() const {
    return controlRecords();
}

const ItauLayout& ItauCnab240Writer::lotTrailer(const ItauContext& c) const {
    // trailerForm is set by addToLot, so the choice is valid only after the lot's rows have been
    // added.
    switch (c.trailerForm) {
        case ItauTrailerForm::Tax:
            return lotTrailerTaxLayout();
        case ItauTrailerForm::Bill:
            return lotTrailerBillLayout();
        case ItauTrailerForm::Credit:
            break;
    }
    return lotTrailerLayout();
}

std::vector<const ItauLayout*> ItauCnab240Writer::detailRecords(const ItauContext& c) const {
    return detailRecords(c.modality);
}

ItemAmounts ItauCnab240Writer::itemAmounts(const ItauContext& c) const {
    return itauRowAmounts(*c.item, c.paymentDate, c.today);
}

void ItauCnab240Writer::beginLot(ItauContext& c) const {
    // Without this reset a second tax lot would start from the principal, additions and IPVA
    // discounts of the one before it.
    c.lotPrincipalCents = 0;
    c.lotAdditionsCents = 0;
    c.lotIpvaDiscountCents = 0;
}

// Every row adds its payment to the lot; tax rows feed the sums of the tax trailer with the
// parts their form carries. The trailer takes the form of the last record other than B.
void ItauCnab240Writer::addToLot(ItauContext& c,
                                 const std::vector<const ItauLayout*>& records) const {
    // c.amounts must already hold this row's amounts, since every sum below starts from them.
    c.lotAmountCents += c.amounts.payment;
    if (const std::string form = taxForm(c.modality); !form.empty()) {
        // For a payment of 110.00 with 10.00 of fine and interest, form 03 adds 100.00 and 10.00.
        // For an IPVA of 1000.00 paid with 50.00 off, the principal is 1000.00 and the discount
        // 50.00, which leaves 950.00. A DPVAT with the same figures ends with a principal of
        // 950.00 and no discount.
        c.lotPrincipalCents += itau::taxPrincipal(c);
        c.lotAdditionsCents += itau::taxAdditions(c);
        // Only the IPVA's discounts have their place in the trailer (38-51): a DPVAT's stay out
        // of its principals, so that principals, discounts and additions make the amount paid.
        if (c.modality == "25")
            c.lotIpvaDiscountCents += c.amounts.discounts;
        else if (form == "08")
            c.lotPrincipalCents -= c.amounts.discounts;
        c.lastTaxForm = form;
    }
    // The last match wins, so in a tax row the N decides although a B follows it. In modality 47
    // each of A, J and J-52 gives Credit, so their order makes no difference.
    for (const L* r : records)
        if (r != &segmentBLayout() && r != &segmentBTaxLayout()) c.trailerForm = formOf(r);
}

// Counterpart of the extern template declaration in the header: the frame's members for
// ItauContext are generated here once, and other units that include the header link to them.
template class Cnab240Frame<ItauContext>;

}  // namespace zv::remessa

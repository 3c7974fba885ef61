/*
 * Writes the payment file of bank 033 in the 240-position CNAB layout, from tables that join a
 * record shape to rules taking each value from the account, lot and item in the context. The
 * item's modality chooses its detail records through recordsOf, while controlRecords supplies the
 * headers and trailers. The same tables serve the reading side: CheckLayout recognises a line by
 * its segment letter and takes back the item's reference and amount. Each table is a
 * function-local static, built on first use, and its address is its identity, so the layout
 * functions must keep returning the same object.
 */
#include "remittance/santander_cnab240.h"

#include "remittance/febraban_segments.h"
#include "remittance/itau_cnab240_fields.h"

namespace zv::remessa {

using namespace fields;

namespace {

using namespace itau;

// --- pieces shared by the records --------------------------------------------------------------

using Rule = L::Rule;

// Positions 1-17 of every detail segment but B and J-52.
Rules opening(const char* segment) {
    // The movement type and the instruction are constants, so a detail opened here carries 0 and
    // 00 whatever its row says.
    return cat(detailRules<Ctx>("033", segment),
               {C("tipo_movimento", "0"), C("codigo_instrucao", "00")});
}

// The item's reference as J, I, O and N carry it.
std::string reference(const Ctx& c) {
    // CheckLayout::itemOf reads this value back, trimmed, as the item's key, so changing it here
    // changes the key the check sees. Segment A fills its seu_numero through seuNumero instead.
    return name(c.item, "SEQUENCIAL_ITEM_PAGAMENTO", 20);
}

// Comes from the account row and not from the item, so all items paid from one account carry the
// same text.
std::string companyId(const Ctx& c) {
    return txt(c.account, "IDENTIFICACAO_EMPRESA");
}

// Positions 18-102 of the file and lot headers: the paying company and its account.
Rules company() {
    // The rules address fields by name, so the shapes of the file header and of the lot header
    // must both use these names. A field renamed in one shape has to be renamed in the other too.
    return {
        F("tipo_inscricao", [](const Ctx& c) { return registrationType(c.account); }),
        F("inscricao_empresa", [](const Ctx& c) { return wholeDigits(c.account, "CNPJ_EMPRESA"); }),
        F("convenio", [](const Ctx& c) { return txt(c.account, "CODIGO_CONVENIO_SANTANDER"); }),
        F("agencia", [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
        F("digito_agencia", [](const Ctx& c) { return name(c.account, "DIGITO_AGENCIA", 1); }),
        F("conta", [](const Ctx& c) { return whole(c.account, "NUMERO_CONTA"); }),
        F("digito_conta", [](const Ctx& c) { return name(c.account, "DIGITO_CONTA", 1); }),
        Unused("digito_agencia_conta"),
        F("nome_empresa", [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 30); }),
    };
}

// A modality listed here gets lot version 031 and the pair of segments A and B. lotVersion and
// recordsOf both ask this function, which keeps the lot header in step with the details under it.
bool creditLot(const std::string& m) {
    return modIn(m, {"01", "03", "05", "10", "20"});
}
// These get lot version 030 and segment J followed by J-52, and validateItem checks their bar code
// as that of a title and not of a bill.
bool titleLot(const std::string& m) {
    return modIn(m, {"30", "31"});
}
// These get lot version 010 and segment N followed by B. A code added here without a branch of its
// own in taxLayout is written as a GARE, which is how 22, 23 and 24 reach that layout.
bool taxLot(const std::string& m) {
    return modIn(m, {"16", "17", "18", "22", "23", "24", "25", "26", "27"});
}

// Must know the same modalities as recordsOf. One outside them gives an empty version here and no
// detail records there.
std::string lotVersion(const Ctx& c) {
    if (creditLot(c.modality)) return "031";
    if (c.modality == "35" || titleLot(c.modality)) return "030";
    if (taxLot(c.modality) || c.modality == "11") return "010";
    return {};
}

// --- control records ---------------------------------------------------------------------------

const L& fileHeaderLayout() {
    // The bank's name has 15 characters, and the 15 blanks added to it make a constant of 30, the
    // same length as the company's name.
    static const L l(
        "header_arquivo", shapes::santanderFileHeader(),
        cat(cat(cat(controlRules<Ctx>("033", "0000", "0"), {Unused("uso_febraban_1")}), company()),
            cat(cat({C("nome_banco", "Banco Santander" + std::string(15, ' ')),
                     Unused("uso_febraban_2")},
                    generationRules<Ctx>("060")),
                {
                    Unused("densidade"),
                    Unused("reservado_banco"),
                    Unused("reservado_empresa"),
                    Unused("uso_febraban_3"),
                })));
    return l;
}

const L& lotHeaderLayout() {
    // The shared start rules take one fixed version, passed empty here. changedRules then puts
    // lotVersion in its place, since the version depends on the modality of the lot being written.
    static const L l(
        "header_lote", shapes::santanderLotHeader(),
        cat(cat(changedRules(lotHeaderStartRules<Ctx>("033", "", {},
                                                      [](const Ctx& c) {
                                                          // For 35 the code is written as a constant and the
                                                          // lot's column is not read. Any other modality is
                                                          // copied from the lot row, not from c.modality.
                                                          return c.modality == "35"
                                                                     ? std::string("35")
                                                                     : txt(c.lot,
                                                                           "MODALIDADE_PAGAMENTO");
                                                      }),
                             {F("versao_lote", lotVersion)}),
                cat(company(), {Unused("mensagem")})),
            cat(companyAddressRules<Ctx>(),
                {Unused("forma_pagamento"), Unused("uso_febraban_2"), Unused("ocorrencias")})));
    return l;
}

const L& lotTrailerLayout() {
    static const L l("trailer_lote", shapes::lotTrailer(),
                     lotTrailerRules<Ctx>("033", "somatorio_valores", Unused("numero_aviso")));
    return l;
}

// The lots counted are those the file holds: a lot of no listed row is not written.
const L& fileTrailerLayout() {
    static const L l("trailer_arquivo", shapes::fileTrailerWithoutAccounts(),
                     cat(fileTrailerRules<Ctx>(
                             "033", [](const Ctx& c) { return std::to_string(c.lotsWritten); }),
                         {Unused("uso_banco"), Unused("uso_febraban_2")}));
    return l;
}

// The four pointers are matched by position, so the order file header, lot header, lot trailer,
// file trailer must hold. The writer and CheckLayout both take their control records from here, so
// a changed table affects writing and checking together.
Cnab240Controls<Ctx> controlRecords() {
    return {&fileHeaderLayout(), &lotHeaderLayout(), &lotTrailerLayout(), &fileTrailerLayout()};
}

// --- credits, titles and the identified credit -------------------------------------------------

const L& segmentALayout() {
    // The amount paid fills both the payment and the real payment value, while the real date stays
    // unused. The payment date is the row's own column, as in segment J; segments I, O and N take
    // c.paymentDate instead. The payee's account digit is split over two fields, part 1 and part
    // 2.
    static const L l(
        "segmento_A", shapes::santanderSegmentA(),
        cat(opening("A"),
            {
                F("camara", [](const Ctx& c) { return txt(c.item, "CODIGO_COMPENSACAO"); }),
                F("banco_favorecido",
                  [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                F("agencia_favorecido",
                  [](const Ctx& c) { return whole(c.item, "CODIGO_AGENCIA_FORNECEDOR"); }),
                Unused("digito_agencia_favorecido"),
                F("conta_favorecido", [](const Ctx& c) { return whole(c.item, "CONTA_CORRENTE"); }),
                F("digito_conta_favorecido",
                  [](const Ctx& c) { return payeeAccountDigit(c.item, 1); }),
                F("digito_agencia_conta_favorecido",
                  [](const Ctx& c) { return payeeAccountDigit(c.item, 2); }),
                F("nome_favorecido",
                  [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                F("seu_numero", [](const Ctx& c) { return seuNumero(c.item); }),
                F("data_pagamento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_PAGAMENTO_SEM_FORMATO"); }),
                C("moeda", "BRL"),
                Unused("quantidade_moeda"),
                F("valor_pagamento", [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                F("nosso_numero", [](const Ctx& c) { return txt(c.item, "NOSSO_NUMERO"); }),
                Unused("data_real_pagamento"),
                F("valor_real_pagamento",
                  [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                F("informacao_2",
                  [](const Ctx& c) { return first(c.item, "OBSERVACAO_PAGFOR", 40); }),
                Unused("finalidade_doc"),
                Unused("finalidade_ted"),
                Unused("finalidade_complementar"),
                Unused("uso_febraban"),
                C("aviso", "0"),
                Unused("ocorrencias"),
            }));
    return l;
}

// Follows segment A for credits and segment N for taxes. Rebate, discount, interest and fine are
// read one by one from the item's columns, not from the totals in c.amounts that segment J uses.
const L& segmentBLayout() {
    // The time keeps hours and minutes and drops the seconds: 52330 seconds after midnight is
    // 14:32:10 and is written as 1432.
    static const L l(
        "segmento_B", shapes::santanderSegmentB(),
        cat(cat(segmentBStartRules<Ctx>("033"), payeeAddress()),
            {
                F("data_vencimento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
                F("valor_documento", [](const Ctx& c) { return amount(c.amounts.face(), 15); }),
                F("valor_abatimento",
                  [](const Ctx& c) { return amount(cents(c.item, "ABATIMENTO"), 15); }),
                F("valor_desconto",
                  [](const Ctx& c) { return amount(cents(c.item, "DESCONTO"), 15); }),
                F("valor_mora",
                  [](const Ctx& c) { return amount(cents(c.item, "VALOR_MORA"), 15); }),
                F("valor_multa", [](const Ctx& c) { return amount(cents(c.item, "MULTA"), 15); }),
                F("hora", [](const Ctx& c) { return firstChars(hms(c.secondsOfDay), 4); }),
                Unused("uso_banco"),
                C("codigo_historico", "0183"),
                C("aviso", "0"),
                Unused("ocorrencias"),
            }));
    return l;
}

// The face value goes out twice, as the title's value and as its nominal value. With 5.00 of
// discounts, 2.00 of additions and 97.00 paid, the face is 100.00, since 100.00 - 5.00 + 2.00 =
// 97.00. All these values must come from c.amounts, or the record stops adding up.
const L& segmentJLayout() {
    static const L l(
        "segmento_J", shapes::santanderSegmentJ(),
        cat(opening("J"),
            {
                F("codigo_barras",
                  [](const Ctx& c) { return whole(c.item, "CODIGO_BARRA_BOLETO"); }),
                F("nome_favorecido",
                  [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                F("data_vencimento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
                // face - discounts + additions is the amount paid at 153
                F("valor_titulo", [](const Ctx& c) { return amount(c.amounts.face(), 15); }),
                F("valor_desconto", [](const Ctx& c) { return amount(c.amounts.discounts, 15); }),
                F("valor_acrescimo", [](const Ctx& c) { return amount(c.amounts.additions, 15); }),
                F("data_pagamento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_PAGAMENTO_SEM_FORMATO"); }),
                F("valor_pagamento", [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                F("valor_nominal", [](const Ctx& c) { return amount(c.amounts.face(), 15); }),
                F("seu_numero", reference),
                F("identificacao_empresa", companyId),
                Unused("codigo_moeda"),
                Unused("uso_febraban"),
                Unused("ocorrencias"),
            }));
    return l;
}

// Written right after the J of the same title and marked with the same segment letter, so the
// letter alone cannot tell the two apart; identify asks isJ52 first. It yields no item of its own
// in itemOf.
const L& segmentJ52Layout() {
    static const L l("segmento_J52", shapes::segmentJ52(), j52TitleRules<Ctx>());
    return l;
}

// The convention's last nine characters: the whole convention never fits the nine positions.
std::string conventionTail(const Ctx& c) {
    const std::string conv = txt(c.account, "CODIGO_CONVENIO_SANTANDER");
    // Counted in characters, with positions starting at 1. A convention of 12 characters starts at
    // 12 - 8 = 4 and gives positions 4 to 12, nine in all; one of nine or fewer is returned whole.
    const int64_t n = lengthChars(conv);
    return n <= 9 ? conv : charsAt(conv, n - 8, 9);
}

// The only detail record of modality 35. The payee's name is the paying company's own, read from
// the account and not from the item. The history text has 16 characters, and its 24 blanks bring
// it to 40.
const L& segmentILayout() {
    static const L l(
        "segmento_I", shapes::santanderSegmentI(),
        cat(opening("I"),
            {
                Unused("uso_banco_1"),
                F("nome_favorecido",
                  [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 40); }),
                C("historico", "OCT identificada" + std::string(24, ' ')),
                F("valor_pagamento", [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                F("data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
                F("seu_numero", reference),
                F("identificacao_empresa", companyId),
                F("convenio", conventionTail),
                Unused("uso_banco_3"),
                Unused("ocorrencias"),
            }));
    return l;
}

// --- bills and taxes ---------------------------------------------------------------------------

const L& billLayout() {
    // The only detail record of modality 11. The utility's name is taken from the
    // NOME_CONTRIBUINTE column, the same one that gives the taxpayer's name in segment N.
    static const L l(
        "segmento_O", shapes::santanderSegmentO(),
        cat(opening("O"),
            {
                F("codigo_barras",
                  [](const Ctx& c) { return whole(c.item, "CODIGO_BARRA_BOLETO"); }),
                F("nome_concessionaria",
                  [](const Ctx& c) { return first(c.item, "NOME_CONTRIBUINTE", 30); }),
                F("data_vencimento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
                F("data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
                F("valor_pagamento", [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                F("seu_numero", reference),
                F("identificacao_empresa", companyId),
                Unused("uso_febraban"),
                Unused("ocorrencias"),
            }));
    return l;
}

// The digits of a tax number after the accents are folded: a "²" counts as a 2.
std::string foldedDigits(const Ctx& c, const char* column, int n) {
    return firstChars(SomenteNumeros(plain(txt(c.item, column))), n);
}

// The principal of a GPS or DARF: the payment less the additions the record carries beside it.
int64_t additionsPrincipal(const Ctx& c) {
    // A payment of 105.00 with 5.00 of additions has a principal of 100.00. GPS and DARF write
    // that same c.amounts.additions in a field of their own, so principal and additions together
    // give the payment again.
    return principalOf(c.amounts.payment, {{"acréscimos", c.amounts.additions}});
}
// The principal of a DARF Simples or GARE: the payment less its fine and interest.
int64_t fineInterestPrincipal(const Ctx& c) {
    // A payment of 1080.00 with a fine of 50.00 and interest of 30.00 has a principal of 1000.00.
    // The two columns subtracted must be those the Simples and GARE tables write, or the three
    // fields no longer add up to the payment.
    return principalOf(c.amounts.payment,
                       {{"multa", cents(c.item, "MULTA")}, {"juros", cents(c.item, "VALOR_MORA")}});
}

using layouts::cnab240::TaxForm;

// An N of `shape`: positions 1-132 of every N, then the tax's own rules.
L taxLayout(const char* name, const RecordShape& shape, Rules own) {
    // Builds a new table on each call, so the callers keep the result in a static. The tax's own
    // rules go between the shared start and the closing occurrences field, and should cover only
    // what lies between them.
    return L(name, shape,
             cat(cat(opening("N"),
                     {
                         F("seu_numero", reference),
                         F("identificacao_empresa", companyId),
                         F("nome_contribuinte",
                           [](const Ctx& c) { return first(c.item, "NOME_CONTRIBUINTE", 30); }),
                         F("data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
                         F("valor_pagamento",
                           [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                         F("codigo_receita",
                           [](const Ctx& c) { return whole(c.item, "CODIGO_RECEITA_TRIBUTO"); }),
                         F("tipo_contribuinte",
                           [](const Ctx& c) {
                               // Modality 17 keeps only the digits before the cut to two
                               // characters, the others cut the text as it stands: "A12" gives
                               // "12" for a GPS and "A1" for another tax.
                               const std::string t = txt(c.item, "TIPO_CONTRIBUINTE");
                               return firstChars(c.modality == "17" ? SomenteNumeros(t) : t, 2);
                           }),
                         F("id_contribuinte",
                           [](const Ctx& c) { return wholeDigits(c.item, "ID_CONTRIBUINTE"); }),
                     }),
                 cat(std::move(own), {Unused("ocorrencias")})));
}

L taxLayout(const char* name, TaxForm form, Rules own) {
    return taxLayout(name, shapes::santanderTaxSegmentN(form), std::move(own));
}

const L& gpsLayout() {
    // The modality written in this and the other tax tables is what identify reads back at
    // positions 133-134 to find the table again. The additions go whole into the field for other
    // entities, and the monetary update stays unused.
    static const L l = taxLayout(
        "segmento_N_gps", TaxForm::Gps,
        {
            C("modalidade", "17"),
            F("competencia", [](const Ctx& c) { return first(c.item, "EXERCICIO", 6); }),
            F("valor_principal", [](const Ctx& c) { return amount(additionsPrincipal(c), 15); }),
            F("valor_outras_entidades",
              [](const Ctx& c) { return amount(c.amounts.additions, 15); }),
            Unused("atualizacao_monetaria"),
            Unused("uso_febraban"),
        });
    return l;
}

// The DARF dates are written as the bank's layout gives them: the payment date where the
// FEBRABAN layout puts the assessment period.
const L& darfLayout() {
    // The additions go whole into the interest field and the fine stays unused. A payment of
    // 105.00 with 5.00 of additions is written as 100.00 of principal and 5.00 of interest.
    static const L l = taxLayout(
        "segmento_N_darf", TaxForm::Darf,
        {
            C("modalidade", "16"),
            F("exercicio", [](const Ctx& c) { return dmy(c.paymentDate); }),
            F("numero_referencia",
              [](const Ctx& c) { return whole(c.item, "NUMERO_REFERENCIA_TRIBUTO"); }),
            F("valor_principal", [](const Ctx& c) { return amount(additionsPrincipal(c), 15); }),
            Unused("valor_multa"),
            F("valor_juros", [](const Ctx& c) { return amount(c.amounts.additions, 15); }),
            F("data_vencimento",
              [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
            Unused("uso_febraban"),
        });
    return l;
}

const L& simplesLayout() {
    // Unlike the plain DARF, fine and interest have a field each, read from the row's MULTA and
    // VALOR_MORA columns.
    static const L l = taxLayout(
        "segmento_N_darf_simples", TaxForm::Simples,
        {
            C("modalidade", "18"),
            F("exercicio", [](const Ctx& c) { return dmy(c.paymentDate); }),
            F("receita_bruta",
              [](const Ctx& c) {
                  // The revenue has nine positions where the other amounts of this record have 15;
                  // in cents they hold up to 9999999.99.
                  return amount(cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA"), 9);
              }),
            // No revenue gives 0, not a division by zero.
            F("percentual",
              [](const Ctx& c) {
                  // The share is that of the principal, so fine and interest do not raise the
                  // percentage.
                  return amount(revenueShare(fineInterestPrincipal(c),
                                             cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA")),
                                7);
              }),
            F("valor_principal", [](const Ctx& c) { return amount(fineInterestPrincipal(c), 15); }),
            F("valor_multa", [](const Ctx& c) { return amount(cents(c.item, "MULTA"), 15); }),
            F("valor_juros", [](const Ctx& c) { return amount(cents(c.item, "VALOR_MORA"), 15); }),
            Unused("uso_febraban"),
        });
    return l;
}

const L& gareLayout() {
    // Serves several modalities, so the code comes from the context and is not a constant as in
    // the DARF and GPS tables. Interest and fine have 14 positions, one fewer than the principal.
    static const L l = taxLayout(
        "segmento_N_gare", TaxForm::Gare,
        {
            F("modalidade", [](const Ctx& c) { return c.modality; }),
            F("data_vencimento",
              [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
            F("inscricao_estadual",
              [](const Ctx& c) { return foldedDigits(c, "INSCRICAO_ESTADUAL_TRIBUTO", 12); }),
            F("divida_ativa",
              [](const Ctx& c) { return foldedDigits(c, "CODIGO_DIVIDA_ATIVA", 13); }),
            F("referencia", [](const Ctx& c) { return first(c.item, "EXERCICIO", 6); }),
            F("parcela_notificacao",
              [](const Ctx& c) { return foldedDigits(c, "NUMERO_PARCELA_NOTIFICACAO", 13); }),
            F("valor_receita", [](const Ctx& c) { return amount(fineInterestPrincipal(c), 15); }),
            F("valor_juros", [](const Ctx& c) { return amount(cents(c.item, "VALOR_MORA"), 14); }),
            F("valor_multa", [](const Ctx& c) { return amount(cents(c.item, "MULTA"), 14); }),
            Unused("uso_febraban"),
        });
    return l;
}

// Positions 133-162 of the vehicle taxes, then the new RENAVAM.
Rules vehicle() {
    // Shared by modalities 25, 26 and 27. The year takes four characters of EXERCICIO, where GPS
    // and GARE take six. A plate such as ABC1D23 leaves 123.
    return {
        F("modalidade", [](const Ctx& c) { return SomenteNumeros(c.modality); }),
        F("exercicio", [](const Ctx& c) { return first(c.item, "EXERCICIO", 4); }),
        F("renavam", [](const Ctx& c) { return foldedDigits(c, "RENAVAM", 9); }),
        F("uf", [](const Ctx& c) { return first(c.item, "UNIDADE_FEDERATIVA", 2); }),
        F("municipio", [](const Ctx& c) { return foldedDigits(c, "CODIGO_MUNICIPIO", 5); }),
        // The plate's field is numeric: its letters are dropped.
        F("placa", [](const Ctx& c) { return foldedDigits(c, "PLACA", 7); }),
        F("parcela",
          [](const Ctx& c) {
              // Only modality 25 takes the instalment from the row, and just its first character;
              // 26 and 27 write the constant 5.
              return c.modality == "25" ? first(c.item, "NUMERO_PARCELA_NOTIFICACAO", 1)
                                        : std::string("5");
          }),
        F("novo_renavam", [](const Ctx& c) { return foldedDigits(c, "NOVO_RENAVAM", 12); }),
        Unused("uso_banco"),
    };
}

const L& licensingLayout() {
    // The indicator is the one field modality 26 has beyond the other vehicle taxes. It needs a
    // shape of its own, passed directly because this table is not chosen by a TaxForm.
    static const L l = taxLayout("segmento_N_licenciamento", shapes::santanderLicensingSegmentN(),
                                 cat(vehicle(), {C("indicador", "1")}));
    return l;
}

// Modalities 25 and 27 carry one position fewer than 26: the record ends in one more blank.
const L& vehicleLayout() {
    static const L l = taxLayout("segmento_N_veiculo", TaxForm::Vehicle, vehicle());
    return l;
}

// Called with the item's modality when writing and with two characters of a line when checking.
// Any text without a branch gets the GARE table, so a caller always receives a valid reference,
// but recordsOf must ask taxLot first.
const L& taxLayout(const std::string& m) {
    if (m == "16") return darfLayout();
    if (m == "17") return gpsLayout();
    if (m == "18") return simplesLayout();
    if (m == "26") return licensingLayout();
    if (m == "25" || m == "27") return vehicleLayout();
    return gareLayout();
}

// Lookup by name and allLayouts see only what is listed here, so a new table must be added to this
// list as well as to recordsOf and identify.
const std::vector<const L*>& tables() {
    static const std::vector<const L*> all = {
        &fileHeaderLayout(), &lotHeaderLayout(),  &segmentALayout(),   &segmentBLayout(),
        &segmentJLayout(),   &segmentJ52Layout(), &segmentILayout(),   &billLayout(),
        &darfLayout(),       &gpsLayout(),        &simplesLayout(),    &gareLayout(),
        &licensingLayout(),  &vehicleLayout(),    &lotTrailerLayout(), &fileTrailerLayout(),
    };
    return all;
}

}  // namespace

// The check reads each item from the record that opens it: its key and the amount the bank is
// asked to pay.
class SantanderCnab240Writer::CheckLayout : public Cnab240FileLayout {
  public:
    // Takes its control records from the same function as the writer's controls, so both sides
    // follow one definition.
    CheckLayout() : Cnab240FileLayout(controlRecords(), "forma_lancamento") {}

    // The whole list is built for each line, whatever its segment. The J-52 test and the choice of
    // tax table therefore also run on lines that are neither J nor N, and must accept any text
    // there.
    const RecordShape* identify(std::string_view line) const override {
        return identifyIn(
            line, {{"A", &segmentALayout()},
                   {"B", &segmentBLayout()},
                   {"J", shapes::isJ52(line, shapes::J52Mark::BlankMovement) ? &segmentJ52Layout()
                                                                             : &segmentJLayout()},
                   {"I", &segmentILayout()},
                   {"O", &billLayout()},
                   {"N", &taxLayout(charsAt(line, 133, 2))}});
    }

    // Only the record that opens an item answers. B and J-52 give nullopt, so an item written as
    // two records is counted once. The reference is trimmed to drop the padding of its field.
    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string&) const override {
        const RecordShape* s = &r.shape();
        if (s == &segmentILayout())
            return ItemRef{trim(r.text("seu_numero")), r.number("valor_pagamento")};
        // Single tables are recognised by address. The tax tables are several and are recognised
        // by the start of their name, so a new one must also be named segmento_N to be counted.
        if (s == &segmentALayout() || s == &segmentJLayout() || s == &billLayout() ||
            r.shape().name().starts_with("segmento_N"))
            return ItemRef{trim(r.text("seu_numero")), r.number("valor_pagamento")};
        return std::nullopt;
    }
};

// Constructor and destructor stand after CheckLayout because creating it, and deleting it through
// a pointer to its own type, need the complete class.
SantanderCnab240Writer::SantanderCnab240Writer() : check_(std::make_unique<CheckLayout>()) {}
SantanderCnab240Writer::~SantanderCnab240Writer() = default;

const WriterProfile& SantanderCnab240Writer::profile() const {
    // Looked up once and kept for later calls. A profile must be registered under this name before
    // the first call, since the result is dereferenced directly.
    static const WriterProfile* p = writerProfile("santander");
    return *p;
}

// The layout belongs to this writer, so the reference is good only while the writer lives.
const FileLayout& SantanderCnab240Writer::fileLayout() const {
    return *check_;
}

const ItauLayout& SantanderCnab240Writer::layout(std::string_view wanted) {
    return layoutNamed(tables(), wanted);
}

// Returns a copy of the list; the tables it points to are statics and are not the caller's to
// delete.
std::vector<const ItauLayout*> SantanderCnab240Writer::allLayouts() {
    return tables();
}

// The order is the order within the item: the record carrying reference and amount comes first,
// its complement second. An unknown modality gives an empty list.
std::vector<const ItauLayout*> SantanderCnab240Writer::recordsOf(const std::string& m) {
    if (creditLot(m)) return {&segmentALayout(), &segmentBLayout()};
    if (m == "35") return {&segmentILayout()};
    if (titleLot(m)) return {&segmentJLayout(), &segmentJ52Layout()};
    if (taxLot(m)) return {&taxLayout(m), &segmentBLayout()};
    if (m == "11") return {&billLayout()};
    return {};
}

// The Itaú checks, and a bill must bring its bar code: an empty one would pay forty-four zeros.
void SantanderCnab240Writer::validateItem(const RowView& item, const ValidationContext& ctx,
                                          std::vector<std::string>& problems) const {
    ItauCnab240Writer::validateItem(item, ctx, problems);
    // Trimmed before the comparisons, which are exact, so blanks around the code in the row do not
    // skip the bar code checks.
    const std::string m = trim(item.value("MODALIDADE_PAGAMENTO").asText());
    if (m == "11" && trim(item.value("CODIGO_BARRA_BOLETO").asText()).empty())
        problems.push_back("\"Pagamento\" obriga que seja informado o código de barras do boleto!");
    // Stays empty when the code has no problem or the modality is neither a bill nor a title. A
    // bill uses the check for filled codes, as its blank case has a message of its own above; a
    // title has no separate message for a blank code here.
    std::string code;
    if (m == "11")
        code = filledPaymentCodeProblem(item, "CODIGO_BARRA_BOLETO", PaymentCode::BarCode,
                                        CodePays::Bill);
    else if (titleLot(m))
        code =
            paymentCodeProblem(item, "CODIGO_BARRA_BOLETO", PaymentCode::BarCode, CodePays::Title);
    if (!code.empty()) problems.push_back(std::move(code));
}

ItemColumns SantanderCnab240Writer::checkedColumns() const {
    // Must name the columns validateItem reads: those of the Itaú checks, the modality, and those
    // needed to check the payment code. A new column read there has to be added here.
    return columnUnion({ItauCnab240Writer::checkedColumns(),
                        {"MODALIDADE_PAGAMENTO"},
                        paymentCodeColumns("CODIGO_BARRA_BOLETO")});
}

Cnab240Controls<ItauContext> SantanderCnab240Writer::controls() const {
    return controlRecords();
}

// The same trailer closes a lot of any modality, so the context is not consulted.
const ItauLayout& SantanderCnab240Writer::lotTrailer(const ItauContext&) const {
    return lotTrailerLayout();
}

std::vector<const ItauLayout*> SantanderCnab240Writer::detailRecords(const ItauContext& c) const {
    return recordsOf(c.modality);
}

// Every lot sums the payment amounts of its rows.
void SantanderCnab240Writer::addToLot(ItauContext& c, const std::vector<const ItauLayout*>&) const {
    // Adds in cents, once per call and not once per record: the list of records is ignored, so a
    // title written as J and J-52 does not count twice. Items of 100.00 and 50.00 leave 15000.
    c.lotAmountCents += c.amounts.payment;
}

}  // namespace zv::remessa

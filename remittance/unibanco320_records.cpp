/*
 * Describes bank 409's records as tables of rules, each pairing a field of a 320-position shape
 * with a function that turns the context into that field's text. Rule lists shared by several
 * modalities are joined with cat, so a change to one of them reaches each record built on it.
 * detailLayout then picks the finished table by modality. The control field has its own arithmetic
 * at the end: controlInputs gathers three numbers from the row and controlField combines them,
 * both when a record is written and when controlProblem tests a row beforehand.
 */
#include "remittance/unibanco320_records.h"

#include "core/rotinas.h"
#include "layouts/unibanco320_shapes.h"
#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa {

namespace {

using namespace fields;
using Ctx = UnibancoContext;
using L = UnibancoLayout;

std::string ddmmyy(const std::optional<TDateTime>& d) {
    // The year has two digits: 5 March 2024 becomes "050324".
    return datePattern(d, "ddmmyy");
}

std::string cents13(int64_t c) {
    return centsText(c, 13);
}
std::string amount(const Ctx& c) {
    return cents13(unibanco::paymentAmount(c.amounts));
}
std::string sequence(const Ctx& c) {
    return std::to_string(c.sequence);
}
std::string reference(const Ctx& c) {
    // CheckLayout finds the item again by this text, after taking off the zeros that fill the
    // field.
    return trim(txt(c.item, "SEQUENCIAL_ITEM_PAGAMENTO"));
}
std::string cep8(const Ctx& c) {
    return Numero8(txt(c.item, "CEP_FORNECEDOR"));
}
std::string upperPlain(const Ctx& c, const char* column, int n) {
    return name(c.item, column, n);
}

// A layout of `shape` with the rules each field of it takes.
L layoutOf(const char* name, const RecordShape* shape, std::vector<L::Rule> rules) {
    // The shape is dereferenced at once, so a modality handed to layouts::unibanco320::detail must
    // be one that it knows.
    return L(name, *shape, std::move(rules));
}

// The paying company's agency, account and digit.
std::vector<L::Rule> companyAccount(const std::string& suffix = {}) {
    // The suffix reaches the repeated copies of these fields: modality 30 carries the account
    // three times, under the plain names and again with "_2" and "_3".
    return {
        F("agencia_empresa" + suffix,
          [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
        F("conta_empresa" + suffix, [](const Ctx& c) { return whole(c.account, "NUMERO_CONTA"); }),
        F("digito_conta_empresa" + suffix,
          [](const Ctx& c) { return whole(c.account, "DIGITO_CONTA"); }),
    };
}

// The start of every type "2" record and its operation at 51-67; `purpose` false writes "0" at 54.
std::vector<L::Rule> typeTwo(bool purpose) {
    // Only modality 03 passes `purpose` as false. The other type "2" records take the first
    // character of FINALIDADE_DOC.
    return cat(
        cat({C("tipo_registro", "2")}, companyAccount()),
        {
            C("tipo_pagamento", "4"),
            C("forma_pagamento", "0"),
            F("camara", [](const Ctx& c) { return first(c.item, "CODIGO_COMPENSACAO", 1); }),
            purpose ? L::Rule(F("finalidade",
                                [](const Ctx& c) { return first(c.item, "FINALIDADE_DOC", 1); }))
                    : L::Rule(C("finalidade", "0")),
            F("valor_pagamento", amount),
            F("data_geracao", [](const Ctx& c) { return ddmmyy(c.today); }),
            F("data_pagamento", [](const Ctx& c) { return ddmmyy(c.paymentDate); }),
            F("campo_controle",
              [](const Ctx& c) {
                  // The inputs come from the same context as valor_pagamento, so the control field
                  // agrees with the amount written in the same record.
                  const auto in = unibanco::controlInputs(c);
                  const auto f = unibanco::controlField(in.favoured, in.value, in.operation);
                  // The validation refuses a row whose field cannot be computed, before
                  // any file.
                  return f.value_or(std::string());
              }),
            F("sequencial", sequence),
        });
}

std::vector<L::Rule> payeeRegistration() {
    return {
        F("tipo_inscricao_favorecido",
          [](const Ctx& c) {
              // Only "F" gives "01"; a blank or any other value falls to "02".
              return trim(txt(c.item, "TIPO_PESSOA_FAVORECIDO")) == "F" ? std::string("01")
                                                                        : std::string("02");
          }),
        F("cnpj_favorecido", [](const Ctx& c) { return wholeDigits(c.item, "CNPJ_FAVORECIDO"); }),
    };
}

// Positions 41-50 of modality 01: ten account characters, or nine and the first digit character
// when the digit has two.
std::string account41(const RowView* item) {
    // With account 12345 and digit "7" the result is "0000012345". With digit "12" it is
    // "0000123451": nine account positions and the "1", while the "2" goes to
    // digito_conta_favorecido. controlInputs uses this function as well, so that the control field
    // is computed from the same ten characters as the record shows.
    const std::string digit = trim(txt(item, "DIGITO_CONTA_CORRENTE"));
    if (lengthChars(digit) < 2) return PreencherZeros(whole(item, "CONTA_CORRENTE"), 10);
    return PreencherZeros(whole(item, "CONTA_CORRENTE"), 9) +
           PreencherZeros(firstChars(txt(item, "DIGITO_CONTA_CORRENTE"), 1), 1);
}

std::vector<L::Rule> payeeBank() {
    return {
        F("banco_favorecido",
          [](const Ctx& c) { return whole(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
        F("agencia_favorecido",
          [](const Ctx& c) { return whole(c.item, "CODIGO_AGENCIA_FORNECEDOR"); }),
    };
}

std::vector<L::Rule> payeeAddress() {
    return {
        F("endereco_favorecido",
          [](const Ctx& c) { return upperPlain(c, "ENDERECO_FORNECEDOR", 30); }),
        F("cidade_favorecido", [](const Ctx& c) { return upperPlain(c, "CIDADE_FORNECEDOR", 15); }),
        F("uf_favorecido", [](const Ctx& c) { return upperPlain(c, "UF_FORNECEDOR", 2); }),
        F("cep_favorecido", [](const Ctx& c) { return firstChars(cep8(c), 5); }),
    };
}

auto complementCep() {
    // Positions count from 1, so this takes characters 6 to 8, those that follow the five of
    // cep_favorecido: "01310200" is split into "01310" and "200".
    return F("complemento_cep", [](const Ctx& c) { return charsAt(cep8(c), 6, 3); });
}

// The item's reference at 68 and the payee's name at 95.
std::vector<L::Rule> referenceAndPayee() {
    return {
        F("seu_numero", reference),
        F("nome_favorecido",
          [](const Ctx& c) { return upperPlain(c, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
    };
}
auto titleNumber() {
    return F("numero_titulo", [](const Ctx& c) { return upperPlain(c, "NUMERO_TITULO", 15); });
}
auto accountDigit314() {
    // For modalities 02 and 03, which write the digit whole. Modality 01 has its own rule, because
    // there a digit of two characters is shared between two fields.
    return F("digito_conta_favorecido", [](const Ctx& c) {
        return plain(upperAscii(whole(c.item, "DIGITO_CONTA_CORRENTE")));
    });
}
auto payeeAccount() {
    return F("conta_favorecido", [](const Ctx& c) { return whole(c.item, "CONTA_CORRENTE"); });
}

// The rules every payment to a payee's account takes (01 to 04): the type "2" start, the payee's
// bank and agency, the reference and the name.
std::vector<L::Rule> payeeRecord(bool purpose, std::vector<L::Rule> own) {
    // `own` holds what sets the modality apart. `purpose` is passed through to typeTwo.
    return cat(cat(typeTwo(purpose), cat(payeeBank(), referenceAndPayee())), std::move(own));
}

const L& modality01() {
    // The layout is a function-local static, as are the others below: built once at the first call
    // and kept until the program ends. The pointers that allLayouts and detailLayout hand out
    // therefore stay valid.
    static const L l = layoutOf(
        "detalhe_01", layouts::unibanco320::detail("01"),
        payeeRecord(
            true,
            cat(cat(payeeAddress(), payeeRegistration()),
                {
                    complementCep(),
                    F("conta_favorecido", [](const Ctx& c) { return account41(c.item); }),
                    F("agencia_banco",
                      [](const Ctx& c) {
                          // "AGENCIA " takes 8 of the 20 characters, which leaves 12 for the
                          // bank's name; a longer name is cut.
                          return firstChars(
                              "AGENCIA " + plainUpper(txt(c.item, "NOME_BANCO_FORNECEDOR")), 20);
                      }),
                    titleNumber(),
                    F("cep_favorecido_2", [](const Ctx& c) { return firstChars(cep8(c), 5); }),
                    F("digito_agencia_favorecido",
                      [](const Ctx& c) {
                          return plain(upperAscii(whole(c.item, "DIGITO_AGENCIA_FORNECEDOR")));
                      }),
                    F("digito_conta_favorecido",
                      [](const Ctx& c) {
                          // The counterpart of account41: a digit of two characters has its first
                          // one at the end of the account field, so only the second is written
                          // here. A digit of one character is written as it is. If the two rules
                          // stopped agreeing on the length test, a character would be lost or
                          // written twice.
                          const std::string d = trim(txt(c.item, "DIGITO_CONTA_CORRENTE"));
                          const std::string raw = txt(c.item, "DIGITO_CONTA_CORRENTE");
                          return plain(upperAscii(lengthChars(d) >= 2 ? charsAt(raw, 2)
                                                                      : firstChars(raw, 1)));
                      }),
                })));
    return l;
}

const L& modality02() {
    static const L l = layoutOf(
        "detalhe_02", layouts::unibanco320::detail("02"),
        payeeRecord(true, cat(payeeRegistration(), {
                                                       payeeAccount(),
                                                       titleNumber(),
                                                       F("codigo_finalidade",
                                                         [](const Ctx& c) {
                                                             // typeTwo writes the same column as a single
                                                             // character in finalidade, and this field carries
                                                             // its five-digit counterpart. The two have to be
                                                             // changed together. A value outside 1 to 4 gives an
                                                             // empty text.
                                                             const std::string f = trim(
                                                                 txt(c.item, "FINALIDADE_DOC"));
                                                             if (f == "1")
                                                                 return std::string("00610");
                                                             if (f == "2")
                                                                 return std::string("00636");
                                                             if (f == "3")
                                                                 return std::string("00617");
                                                             if (f == "4")
                                                                 return std::string("00606");
                                                             return std::string();
                                                         }),
                                                       accountDigit314(),
                                                   })));
    return l;
}

const L& modality03() {
    static const L l = layoutOf(
        "detalhe_03", layouts::unibanco320::detail("03"),
        payeeRecord(
            false,
            {
                payeeAccount(),
                F("numero_oc",
                  [](const Ctx& c) {
                      // Letters and punctuation go first and the cut comes after, so the 15
                      // positions are spent on digits alone: "OC-123/4" becomes "1234".
                      return firstChars(SomenteNumeros(plain(txt(c.item, "NUMERO_TITULO_BANCO"))),
                                        15);
                  }),
                F("codigo_servico",
                  [](const Ctx& c) {
                      // The bank is compared as a number, not as text. A blank or unreadable code
                      // counts as another bank and takes "77500".
                      const auto bank =
                          layouts::strictWholeNumber(trim(txt(c.item, "CODIGO_BANCO_FORNECEDOR")));
                      return bank && *bank == 409 ? std::string("77445") : std::string("77500");
                  }),
                F("data_vencimento",
                  [](const Ctx& c) { return ddmmyy(dateOf(c.item, "DATA_VENCIMENTO_ORIGINAL")); }),
                F("seu_numero_2",
                  [](const Ctx& c) { return first(c.item, "SEQUENCIAL_ITEM_PAGAMENTO", 20); }),
                accountDigit314(),
            }));
    return l;
}

const L& modality04() {
    // No account is written for this modality. The ten zeros of conta_favorecido have to match the
    // ten that controlInputs appends to bank and agency for "04", otherwise the control field
    // would cover an account the record does not show.
    static const L l = layoutOf(
        "detalhe_04", layouts::unibanco320::detail("04"),
        payeeRecord(true,
                    cat(cat(payeeAddress(), payeeRegistration()),
                        {complementCep(), C("conta_favorecido", "0000000000"), titleNumber()})));
    return l;
}

// The principal of the tax records 05 and 06: the payment less the fine and the interest they
// carry beside it, so that the three add up to the amount at 55.
int64_t taxPrincipal(const Ctx& c) {
    // A payment of 10500 cents with a fine of 300 and interest of 200 leaves a principal of 10000.
    return principalOf(unibanco::paymentAmount(c.amounts),
                       {{"multa", cents(c.item, "MULTA")}, {"juros", cents(c.item, "VALOR_MORA")}});
}

// The rules of a tax record (05 to 07): the type "2" start, the contributor and the item's
// reference at 248.
std::vector<L::Rule> taxRecord(std::vector<L::Rule> own) {
    // These records describe a contributor instead of a payee, and the reference is cut to 11
    // characters. Since it lies elsewhere than in the payment records, CheckLayout has to read
    // tipo_tributo before it can find the item's key.
    return cat(
        cat(typeTwo(true),
            {
                F("id_contribuinte",
                  [](const Ctx& c) { return wholeDigits(c.item, "ID_CONTRIBUINTE"); }),
                F("nome_contribuinte",
                  [](const Ctx& c) { return upperPlain(c, "NOME_CONTRIBUINTE", 30); }),
                F("codigo_receita",
                  [](const Ctx& c) { return whole(c.item, "CODIGO_RECEITA_TRIBUTO"); }),
                F("seu_numero",
                  [](const Ctx& c) { return first(c.item, "SEQUENCIAL_ITEM_PAGAMENTO", 11); }),
            }),
        std::move(own));
}

// The DARFs 05 and 06: the period of eight, the principal, the fine and the interest.
std::vector<L::Rule> darf(std::vector<L::Rule> own) {
    // Both DARFs write "1" in tipo_tributo, the mark by which CheckLayout knows them. The fine and
    // the interest are written from the same columns that taxPrincipal subtracts, which keeps the
    // three amounts consistent.
    return taxRecord(cat(
        {
            F("exercicio", [](const Ctx& c) { return first(c.item, "EXERCICIO", 8); }),
            F("valor_principal", [](const Ctx& c) { return cents13(taxPrincipal(c)); }),
            F("valor_multa", [](const Ctx& c) { return cents13(cents(c.item, "MULTA")); }),
            F("valor_juros", [](const Ctx& c) { return cents13(cents(c.item, "VALOR_MORA")); }),
            C("tipo_tributo", "1"),
        },
        std::move(own)));
}

int64_t revenueCents(const Ctx& c) {
    return cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA");
}

const L& modality05() {
    static const L l = layoutOf(
        "detalhe_05", layouts::unibanco320::detail("05"),
        darf({
            F("receita_bruta", [](const Ctx& c) { return cents13(revenueCents(c)); }),
            F("percentual",
              [](const Ctx& c) {
                  // The share is taken on the principal, without fine and interest. It comes in
                  // hundredths of a percent: 10000 cents on a revenue of 250000 give 400, which is
                  // 4%.
                  const auto share = unibanco::revenueShare(taxPrincipal(c), revenueCents(c));
                  // The validation refuses a DARF Simples without revenue.
                  return share ? std::to_string(*share) : std::string();
              }),
            C("tipo_contribuinte", "2"),
        }));
    return l;
}

const L& modality06() {
    static const L l = layoutOf(
        "detalhe_06", layouts::unibanco320::detail("06"),
        darf({
            F("referencia",
              [](const Ctx& c) { return whole(c.item, "NUMERO_REFERENCIA_TRIBUTO"); }),
            F("tipo_contribuinte",
              [](const Ctx& c) {
                  // The column and the record number the two kinds the opposite way round, so "1"
                  // is written as "2" and "2" as "1". Any other value, blank included, gives "0".
                  const std::string t = trim(txt(c.item, "TIPO_CONTRIBUINTE"));
                  return t == "1"   ? std::string("2")
                         : t == "2" ? std::string("1")
                                    : std::string("0");
              }),
            F("data_vencimento",
              [](const Ctx& c) {
                  // This date has eight positions with the year first, unlike the ddmmyy dates of
                  // the same record: 5 March 2024 is "20240305".
                  return datePattern(dateOf(c.item, "DATA_VENCIMENTO_SEM_FORMATO"), "yyyymmdd");
              }),
        }));
    return l;
}

const L& modality07() {
    // Built on taxRecord and not on darf, because its period has six characters instead of eight
    // and its amounts are the gross value, the deductions and the additions instead of principal,
    // fine and interest. The "2" in tipo_tributo is what tells CheckLayout to read the line with
    // this layout.
    static const L l = layoutOf(
        "detalhe_07", layouts::unibanco320::detail("07"),
        taxRecord({
            F("tipo_documento", [](const Ctx& c) { return first(c.item, "TIPO_DOCUMENTO", 1); }),
            F("exercicio", [](const Ctx& c) { return first(c.item, "EXERCICIO", 6); }),
            F("valor_bruto", [](const Ctx& c) { return cents13(c.amounts.payment); }),
            F("valor_deducoes", [](const Ctx& c) { return cents13(c.amounts.discounts); }),
            F("valor_acrescimos", [](const Ctx& c) { return cents13(c.amounts.additions); }),
            C("tipo_tributo", "2"),
        }));
    return l;
}

const L& modality31() {
    // A title paid by its bar code, still a type "2" record with a control field. The parts of the
    // code come from barCodePartRules. The bank is written twice, once as the payee's and once as
    // the code's, from the same column, so the two cannot differ.
    static const L l = layoutOf(
        "detalhe_31", layouts::unibanco320::detail("31"),
        cat(cat(cat(typeTwo(true), referenceAndPayee()), barCodePartRules<Ctx>()),
            {
                F("banco_favorecido",
                  [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                F("banco_codigo_barras",
                  [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                F("nosso_numero", [](const Ctx& c) { return first(c.item, "NOSSO_NUMERO", 20); }),
                titleNumber(),
                F("data_vencimento",
                  [](const Ctx& c) {
                      return ddmmyy(dateOf(c.item, "DATA_VENCIMENTO_SEM_FORMATO"));
                  }),
                F("agencia_favorecido",
                  [](const Ctx& c) { return whole(c.item, "CODIGO_AGENCIA_FORNECEDOR"); }),
                payeeAccount(),
            }));
    return l;
}

const L& modality30() {
    // The one detail of type "1". It does not use typeTwo and so has no control field, which is
    // why validateItem returns before the control test for this modality. Date, amount and
    // sequence, which typeTwo gives the others, are listed here again.
    static const L l = layoutOf(
        "detalhe_30", layouts::unibanco320::detail("30"),
        cat(cat(cat({C("tipo_registro", "1")}, companyAccount()),
                cat(companyAccount("_2"), companyAccount("_3"))),
            {
                F("seu_numero", reference),
                F("nosso_numero", [](const Ctx& c) { return first(c.item, "NOSSO_NUMERO", 11); }),
                F("data_pagamento", [](const Ctx& c) { return ddmmyy(c.paymentDate); }),
                F("valor_documento",
                  [](const Ctx& c) {
                      return firstChars(cents13(cents(c.item, "VALOR_DOCUMENTO")), 13);
                  }),
                F("valor_juros", [](const Ctx& c) { return cents13(cents(c.item, "VALOR_MORA")); }),
                F("valor_deducoes", [](const Ctx& c) { return cents13(c.amounts.discounts); }),
                F("valor_pagamento", amount),
                F("valor_acrescimos", [](const Ctx& c) { return cents13(c.amounts.additions); }),
                F("sequencial", sequence),
            }));
    return l;
}

}  // namespace

namespace unibanco {

const UnibancoLayout& headerLayout() {
    // CheckLayout compares the address of a record's shape with this object to recognise the
    // header, so there must be a single instance. The sequence is fixed because the header is the
    // first record.
    static const L l(
        "header", layouts::unibanco320::header(),
        cat(cat({C("tipo_registro", "0"), C("operacao", "1")}, companyAccount()),
            {
                F("nome_empresa",
                  [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 30); }),
                C("banco", "409UNIBANCO"),
                F("data_geracao", [](const Ctx& c) { return ddmmyy(c.today); }),
                C("sequencial", "000001"),
            }));
    return l;
}

const UnibancoLayout& trailerLayout() {
    // The count is the batch's QTD_PAGAMENTOS, not a count of the details written; validateItem
    // refuses one longer than six characters, so the cut loses nothing. The trailer is the last
    // record, so its own sequence number is also the number of records: after a header and three
    // details, both fields hold 5.
    static const L l(
        "trailer", layouts::unibanco320::trailer(),
        {
            C("tipo_registro", "9"),
            F("quantidade_pagamentos", [](const Ctx& c) { return firstChars(c.paymentCount, 6); }),
            F("valor_total", [](const Ctx& c) { return cents13(c.generatedCents); }),
            F("quantidade_registros", sequence),
            F("sequencial", sequence),
        });
    return l;
}

// Gives null for a modality that has no table, which validateItem relies on to refuse the row. The
// header and trailer are in the list too but cannot match, as their names lack the "detalhe_"
// prefix.
const UnibancoLayout* detailLayout(const std::string& modality) {
    // Each detail layout is named after the modality of its shape.
    static const std::vector<const UnibancoLayout*> all = allLayouts();
    const std::string wanted = "detalhe_" + mod2(modality);
    for (const UnibancoLayout* l : all)
        if (l->name() == wanted) return l;
    return nullptr;
}

std::vector<const UnibancoLayout*> allLayouts() {
    // A new modality has to be added here as well: detailLayout searches this list alone, so a
    // table left out of it would be treated as an unknown modality.
    return {&headerLayout(), &modality01(), &modality02(),   &modality03(),
            &modality04(),   &modality05(), &modality06(),   &modality07(),
            &modality30(),   &modality31(), &trailerLayout()};
}

// The inputs keep their first characters: a value too long for them is refused by the record's own
// field, so the control field is never written from a cut value.
ControlInputs controlInputs(const UnibancoContext& c) {
    // The favoured part is 18 positions wide in each branch when the values fit. For an account it
    // is bank, agency and account in 4, 4 and 10: bank 409, agency 123 and account 45678 give
    // "040901230000045678".
    ControlInputs in;
    const std::string m = mod2(c.modality);
    const RowView* r = c.item;
    const std::string bankAgency =
        m == "01" || m == "02" || m == "03" || m == "04"
            ? PreencherZeros(first(r, "CODIGO_BANCO_FORNECEDOR", 4), 4) +
                  PreencherZeros(first(r, "CODIGO_AGENCIA_FORNECEDOR", 4), 4)
            : std::string();
    // account41 is used here so that a digit of two characters enters the calculation just as it
    // enters the account field.
    if (m == "01")
        in.favoured = bankAgency + account41(r);
    else if (m == "02" || m == "03")
        in.favoured = bankAgency + PreencherZeros(first(r, "CONTA_CORRENTE", 10), 10);
    else if (m == "04")
        in.favoured = bankAgency + "0000000000";
    else if (m == "06")
        in.favoured = PreencherZeros(first(r, "NUMERO_REFERENCIA_TRIBUTO", 17), 17) + "0";
    else if (m == "31")
        in.favoured = PreencherZeros(txt(r, "CODIGO_BANCO_FORNECEDOR"), 4) + std::string(14, '0');
    else  // "07"; "05" is a tax without a payee account as well
        in.favoured = std::string(18, '0');
    in.value = cents13(paymentAmount(c.amounts));
    // A blank clearing code becomes "0", which controlProblem refuses.
    in.operation = PreencherZeros(first(r, "CODIGO_COMPENSACAO", 1), 1);
    return in;
}

namespace {

std::optional<__int128> wholeNumber(std::string_view s) {
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    // A 128-bit integer holds any number of 38 digits, so the limit of 36 keeps the loop below
    // from overflowing. An empty text, or a minus sign alone, is not a number.
    if (s.empty() || s.size() > 36) return std::nullopt;
    __int128 v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + (ch - '0');
    }
    return negative ? -v : v;
}

std::string decimal(__int128 v) {
    const bool negative = v < 0;
    if (negative) v = -v;
    std::string s;
    // The loop runs at least once, so that zero yields a digit.
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    // Filling to 18 digits lets controlField take the last 18 without a length test. The sign goes
    // in front of the filled digits: -5 becomes a minus sign, seventeen zeros and "5".
    if (s.size() < 18) s.insert(0, 18 - s.size(), '0');
    return negative ? "-" + s : s;
}

}  // namespace

std::optional<std::string> controlProduct(std::string_view favoured, std::string_view value,
                                          std::string_view operation) {
    // The payee number plus the amount, times the operation. With "040901230000045678", 10000
    // cents and operation 5, the sum is 40901230000055678 and the product 204506150000278390. An
    // input that is not a whole number gives no result.
    const auto f = wholeNumber(favoured), v = wholeNumber(value), o = wholeNumber(operation);
    if (!f || !v || !o) return std::nullopt;
    return decimal((*f + *v) * *o);
}

std::optional<std::string> controlField(std::string_view favoured, std::string_view value,
                                        std::string_view operation) {
    auto p = controlProduct(favoured, value, operation);
    // A negative product has no form in an unsigned field, so it counts as not computable.
    if (!p || p->front() == '-') return std::nullopt;
    // A product of 19 digits loses its leading digit here, while a shorter one already has its
    // zeros from decimal.
    return p->substr(p->size() - 18);
}

ItemColumns controlProblemColumns() {
    // These are the item columns that controlInputs reads, and the two have to be kept in step.
    // The amounts are not among them, because they reach the context already computed.
    return {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE",
            "DIGITO_CONTA_CORRENTE",   "NUMERO_REFERENCIA_TRIBUTO", "CODIGO_COMPENSACAO"};
}

std::string controlProblem(const UnibancoContext& c) {
    // The tests run from the most specific to the most general, so that the message names the
    // input at fault. An empty text means that the field can be computed.
    const ControlInputs in = controlInputs(c);
    if (!wholeNumber(in.favoured))
        return "O banco, a agência, a conta ou a referência do favorecido (\"" + in.favoured +
               "\") tem caracteres que não são dígitos: o campo de controle não pode ser "
               "calculado!";
    // "0" is a whole number but would turn the product into zeros whatever the payee and amount,
    // so it is refused together with characters that are not digits.
    if (!wholeNumber(in.operation) || in.operation == "0")
        return "A câmara de compensação \"" + trim(txt(c.item, "CODIGO_COMPENSACAO")) +
               "\" não informa a operação (DOC ou TED) do campo de controle!";
    // Payee and operation have passed by now, which leaves the amount as the reason for a field
    // that cannot be computed.
    if (!controlField(in.favoured, in.value, in.operation))
        return "O valor do pagamento é negativo: o campo de controle não pode ser calculado!";
    return {};
}

std::optional<int64_t> revenueShare(int64_t amountCents, int64_t revenue) {
    if (revenue <= 0) return std::nullopt;
    // Widened before the multiplication, since an amount in cents times 10000 could exceed 64
    // bits.
    const __int128 num = static_cast<__int128>(amountCents) * 10000;
    __int128 q = num / revenue;
    __int128 r = num % revenue;
    // C++ division rounds toward zero, so a negative amount leaves a negative remainder. Moving it
    // into the range from 0 to revenue makes q the floor, and the rounding below then works alike
    // for both signs.
    if (r < 0) {
        r += revenue;
        --q;
    }
    // Rounds to the nearest unit, and an exact half goes to the even neighbour. With a revenue of
    // 20000, an amount of 1 gives 0.5 and becomes 0, while 3 gives 1.5 and becomes 2.
    if (2 * r > revenue || (2 * r == revenue && q % 2 != 0)) ++q;
    return static_cast<int64_t>(q);
}

}  // namespace unibanco

}  // namespace zv::remessa

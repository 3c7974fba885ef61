/*
 * Checks the Pagfor500 writer at three levels: the helpers that turn a title number into a key,
 * the composed lines, and whole runs. Each scenario starts from the demo batch, changes a row or a
 * setting, and then either composes lines and compares fixed column ranges or runs the remittance
 * and compares its outcome and messages. Composed lines run from header through one detail per
 * item to trailer, so with the untouched batch the detail of item n sits at index n + 1. Expected
 * texts are exact, so a changed space, accent or message order fails a test.
 */
#include "remittance/pagfor500.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "demo_environments.h"
#include "run_cases.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using Variant = Pagfor500Writer::Variant;

// Takes the environment by value and moves it on, so a caller's own copy keeps its state. Tests
// that name no variant get Bradesco.
std::vector<std::string> compose(FakeEnvironment env, Variant v = Variant::Bradesco) {
    return composeLines(Pagfor500Writer(v), std::move(env));
}

// Composes the same batch with both writers. The 11 lines are the header, nine details and the
// trailer, which puts item 2103, the third item, at index 3.
TEST(Pagfor500, SecondWriterAlwaysNamesTheSupplier) {
    const auto first = compose(record::pagforDemo(), Variant::Bradesco);
    const auto second = compose(record::pagforDemo(), Variant::BradescoV2);
    ASSERT_EQ(first.size(), 11u);
    ASSERT_EQ(second.size(), 11u);
    // Item 2103 names a payee other than the supplier: only the second writer ignores it.
    EXPECT_EQ(second[3].substr(1, 94), std::string("2") + "011222333000181" +
                                           "FORNECEDORA ACME LTDA" + sp(9) + "AV. BRASIL, 500" +
                                           sp(25) + "13010000");
    // The 46 characters are the type digit (1), the payee number (15) and the name padded to 30.
    // The address that follows is not compared for this writer.
    EXPECT_EQ(first[3].substr(1, 94).substr(0, 46),
              std::string("2") + "098765432000110" + "TRANSPORTES OMEGA SA" + sp(10));
    // Offset 95 is column 96, just past the payee block of columns 2 to 95 checked above. From
    // there on the two writers must agree; the detail of item 2103 is left out of this comparison.
    for (size_t i = 0; i < first.size(); ++i)
        if (i != 3) {
            EXPECT_EQ(first[i].substr(95), second[i].substr(95)) << "line " << i + 1;
        }
}

TEST(Pagfor500, CancelMessagesDifferBetweenTheWriters) {
    for (auto [variant, message] :
         {std::pair{Variant::Bradesco,
                    std::string("plain: Atenção: Envio do arquivo cancelado! Devido as "
                                "inconsistência o arquivo não foi gerado")},
          std::pair{Variant::BradescoV2, std::string("info: Envio do arquivo cancelado !")}}) {
        // Built anew in each pass, because the transcript collects messages and the second
        // writer's must not follow the first's.
        FakeEnvironment env = record::pagforDemo(test::freshFolder("cancel"));
        // One settled title is enough to cancel the whole batch, not just its own payment.
        env.settledTitles.insert(21001);
        EXPECT_EQ(runRemittance(Pagfor500Writer(variant), env).end, RunEnd::Cancelled);
        EXPECT_EQ(env.transcript, (std::vector<std::string>{"report", message}));
    }
}

// The key is cut to ten characters first and loses its separators afterwards. "12-34/5678-9" is
// cut to "12-34/5678" and becomes "12345678"; stripping first would have kept the last "-" and
// given "12345678-9".
TEST(Pagfor500, TitleNumberKey) {
    struct Case {
        const char* numero;
        const char* key;
        bool number;
    };
    const Case cases[] = {
        {"12-34/5678-9", "12345678", true},  // only the first "-" and "/" of ten characters
        {"1234567890123", "1234567890", true},
        {"12/34-56", "123456", true},
        {"1-2-3", "12-3", false},
        {"1.234", "1.234", false},  // no locale reading: a point is no digit
        {"12 34", "12 34", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        const std::string key = fields::titleNumberKey(c.numero);
        EXPECT_EQ(key, c.key) << c.numero;
        // The number test gets the finished key, not the raw title number: "12/34-56" passes only
        // because its separators are gone by then. An empty key does not count as a number.
        EXPECT_EQ(fields::titleKeyIsNumber(key), c.number) << c.numero;
    }
}

TEST(Pagfor500, DetailFieldsByModality) {
    struct Case {
        const char* what;
        std::function<void(MapRow&)> change;
        // The first column counts from 1, as in the bank layout, and is turned into an offset when
        // the line is cut.
        int first, width;
        std::string expected;
    };
    // Returns a copy of the demo row, so a case's change cannot reach another case.
    auto item = [](size_t n) { return record::pagforItems()[n]; };
    const Case cases[] = {
        {"modality 31 at another bank: no account, carteira or our-number", [](MapRow&) {}, 96, 55,
         "341" + std::string("00000") + " " + zeros(13) + sp(2) + "D2109" + sp(11) + "000" +
             zeros(12)},
        {"title number key without the document type 01/03 is not written",
         [](MapRow& r) { r.set("TIPO_DOCUMENTO", T("02")); }, 250, 12, "02" + zeros(10)},
        {"a discount date takes the due date only with deductions",
         [](MapRow& r) { r.set("ABATIMENTO", N(0)); }, 182, 8, "00000000"},
        {"a company payee's number is its 14 digits after a zero",
         [](MapRow& r) { r.set("CGC_FORNECEDOR", T("11 222 333/0001.81")); }, 3, 15,
         "011222333000181"},
    };
    // Runs parallel to the cases: entry i is the demo item that case i starts from. A new case
    // needs its entry here, since the loop is bounded by the cases alone.
    const size_t rowOf[] = {8, 0, 0, 0};
    for (size_t i = 0; i < std::size(cases); ++i) {
        MapRow r = item(rowOf[i]);
        cases[i].change(r);
        FakeEnvironment env = record::pagforDemo();
        // With a single item the file has three lines, and the detail under test is at index 1.
        env.items = {r};
        const auto lines = compose(env);
        ASSERT_EQ(lines.size(), 3u) << cases[i].what;
        EXPECT_EQ(lines[1].substr(static_cast<size_t>(cases[i].first - 1),
                                  static_cast<size_t>(cases[i].width)),
                  cases[i].expected)
            << cases[i].what;
    }
}

TEST(Pagfor500, RunCases) {
    // Shared by the modality 31, credit and savings cases; the cheque and DOC cases expect
    // wordings of their own.
    const std::string wholeAccount =
        "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!";
    // These accessors pick demo items by position, so reordering the demo batch would silently aim
    // the cases at other modalities.
    const auto credit = itemAt(0), cheque = itemAt(1), doc = itemAt(2), transfer = itemAt(3),
               own = itemAt(7), bill = itemAt(8);
    // Some expected values can be worked out. In the due factor case, weights 2 to 9 from the
    // right over the 43 other digits sum to 526; the remainder by 11 is 9, and 11 - 9 gives the
    // check digit 2. In the TED case a three-digit purpose makes the block 12 + 29 = 41
    // characters, one more than its 40.
    const std::vector<RunCase> cases = {
        settledTitle(21005,
                     {"report",
                      "plain: Atenção: Envio do arquivo cancelado! Devido as inconsistência o "
                      "arquivo não foi gerado"}),
        {"CNPJ check when configured",
         [](FakeEnvironment& e) { e.config["validar_cnpj_cpf"] = "1"; },
         [] {  // the fake reads every supplier as a company; the transfer is not checked
             std::vector<std::string> v(7, "CNPJ 11.222.333/0001-81 está inválido!");
             // Eight messages for nine items, the transfer giving none. The second item, the
             // cheque, has the 11-digit number, hence the insertion at index 1.
             v.insert(v.begin() + 1, "CNPJ 123.456.789-09 está inválido!");
             return v;
         }(),
         {},
         true,
         false},
        {"modality empty, also on a transfer",
         [&](FakeEnvironment& e) { transfer(e).set("MODALIDADE_PAGAMENTO", T(" ")); },
         {kRefused},
         {},
         true,
         false},
        {"modality without a detail shape",
         [&](FakeEnvironment& e) { credit(e).set("MODALIDADE_PAGAMENTO", T("04")); },
         {kRefused},
         {},
         true,
         false},
        {"bank missing for a DOC",
         [&](FakeEnvironment& e) { doc(e).set("CODIGO_BANCO_FORNECEDOR", T("")); },
         {"Código banco fornecedor incorreto!"},
         {},
         true,
         false},
        {"modality 31 at Bradesco without the account digit",
         [&](FakeEnvironment& e) { own(e).set("DIGITO_CONTA_CORRENTE", T("")); },
         {wholeAccount},
         {},
         true,
         false},
        {"cheque without the agency digit",
         [&](FakeEnvironment& e) { cheque(e).set("DIGITO_AGENCIA_FORNECEDOR", T(" ")); },
         {"Verifique a Agencia e dígito da Agência!"},
         {},
         true,
         false},
        {"credit without the account",
         [&](FakeEnvironment& e) { credit(e).set("CONTA_CORRENTE", T("")); },
         {wholeAccount},
         {},
         true,
         false},
        {"savings credit without the account",
         [&](FakeEnvironment& e) {
             // A blank account counts as empty, and modality 05 must give the same message as 01.
             credit(e).set("MODALIDADE_PAGAMENTO", T("05")).set("CONTA_CORRENTE", T(" "));
         },
         {wholeAccount},
         {},
         true,
         false},
        {"DOC without the account digit",
         [&](FakeEnvironment& e) { doc(e).set("DIGITO_CONTA_CORRENTE", T("")); },
         {"Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"},
         {},
         true,
         false},
        {"modality 31 at Bradesco without carteira and our-number",
         [&](FakeEnvironment& e) { own(e).set("CARTEIRA", T("")).set("NOSSO_NUMERO", T("")); },
         {"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!",
          "O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!",
          "A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"},
         {},
         true,
         false},
        {"title number that is not a number",
         [&](FakeEnvironment& e) { credit(e).set("NUMERO_TITULO", T("NF-12/3")); },
         {"Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título "
          "não é válido!"},
         {},
         true,
         false},
        {"bar code with a short free field",
         [&](FakeEnvironment& e) { bill(e).set("CAMPO_LIVRE", T(" 1234 ")); },
         {"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!",
          "Título NF 2109, item 2109: o campo CAMPO_LIVRE ' 1234 ' do código de barras deve ter 25 "
          "dígitos, só dígitos!"},
         {},
         true,
         false},
        {"bar code without its due factor",
         [&](FakeEnvironment& e) { bill(e).set("FATOR_VENCIMENTO", T("")); },
         {"O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento "
          "31!",
          "Título NF 2109, item 2109: o código de barras "
          "'34199000000000000003419100012345678901234560' "
          "montado dos campos do título tem dígito verificador errado (campo DIGITO_CODIGO_BARRA "
          "'9', o certo é '2')!"},
         {},
         true,
         false},
        {"batch number longer than its five digits",
         [](FakeEnvironment& e) { e.batchRow.set("NUMERO_PAGAMENTO", N(123456)); },
         {"campo numero_remessa do registro header (posição 69, 5 caracteres) recebeu '123456', "
          "maior que o campo!"},
         {},
         true,
         false},
        {"agency longer than its field",
         [&](FakeEnvironment& e) { credit(e).set("CODIGO_AGENCIA_FORNECEDOR", T("123456")); },
         {"Título 12-34/5678-9: campo agencia_favorecido do registro detalhe (posição 99, 5 "
          "caracteres) recebeu '123456', maior que o campo!"},
         {},
         true,
         false},
        {"TED purpose longer than its field in the information block",
         [&](FakeEnvironment& e) { e.items[4].set("FINALIDADE_DOC", T("123")); },
         {"Título NF 2105: campo informacao do registro detalhe (posição 374, 40 caracteres) "
          "recebeu ' 00000012301" +
          sp(29) + "', maior que o campo!"},
         {},
         true,
         false},
        staleLog({}),
    };
    runCases(Pagfor500Writer(Variant::Bradesco), record::pagforDemo, test::freshFolder("cases"),
             cases);
}

TEST(Pagfor500, CheckFindsALostDetail) {
    const fs::path dir = test::freshFolder("check");
    FakeEnvironment env = record::pagforDemo(dir);
    // Returning false drops the line from the file, while the totals in the trailer still include
    // its payment.
    const TamperingWriter<Pagfor500Writer> writer([](int64_t n, std::string&) { return n != 4; },
                                                  Variant::Bradesco);
    const RunResult r = runRemittance(writer, env);
    EXPECT_EQ(r.end, RunEnd::CheckFailed);
    // A file that fails the check must not be sent.
    EXPECT_TRUE(env.sent.empty());
    const std::vector<std::string> expected = {
        "info: Faltando linhas no arquivo, tente gerá-lo novamente!",
        "info: A quantidade de títulos que deveriam ser enviados ao banco,\rnão confere com a "
        "quantidade gerada!",
        "info: O registro Trailler do arquivo (linha 10) soma 9455,50, mas os pagamentos que ele "
        "fecha somam 9205,50! Tente gerá-lo novamente!",
        "info: O arquivo contém 8 pagamento(s), mas o lote de pagamento tem 9! Tente gerá-lo "
        "novamente!",
        "info: A soma dos pagamentos gravados no arquivo (9205,50)\rnão confere com o valor total "
        "do pagamento (9455,50)! Tente gerá-lo novamente!",
    };
    EXPECT_EQ(env.transcript, expected);
}

}  // namespace
}  // namespace zv::remessa

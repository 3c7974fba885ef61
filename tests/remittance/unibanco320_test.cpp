/*
 * Runs the whole Unibanco 320 job on altered copies of the demo batch and checks what it reports
 * and whether the batch ends up marked as sent. A table covers rows that are refused and totals or
 * counts that disagree with the items. A separate environment breaks off the walk over the items
 * while the file is being written, and its test then inspects the folder, the sent list and the
 * transcript that the run left behind.
 */
#include "remittance/unibanco320.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "demo_environments.h"
#include "run_cases.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;
namespace demo = testing::unibanco;
using testing::FakeEnvironment;
using testing::RunCase;
using testing::setCell;

TEST(Unibanco320, RunCases) {
    // setCell takes a zero-based item index, so item 0 is title NF-4091 and item 7 the bank's own
    // title of modality 30. The last flag of a case tells whether the batch is marked sent. Some
    // values fail for what is left of them: a purchase order number keeps only its digits, so "."
    // counts as empty. The account 12A45 is reported inside the 18 characters the control field is
    // computed from: bank 0409, agency 1234 and the account filled to ten places.
    const std::vector<RunCase> cases = {
        testing::settledTitle(40901),
        {"TED to another bank",
         setCell(1, "CODIGO_BANCO_FORNECEDOR", T("237")),
         {"Para esta modalidade DOC/TED o banco do favorecido deve ser 409-Unibanco!"},
         {},
         true,
         false},
        {"clearing code neither DOC nor TED",
         setCell(1, "CODIGO_COMPENSACAO", T("8")),
         {"Para esta modalidade DOC/TED deve ser informado no campo \"Câmaras de Compensação\" a "
          "opção DOC ou TED!"},
         {},
         true,
         false},
        {"clearing code that is no number",
         setCell(1, "CODIGO_COMPENSACAO", T("DOC")),
         {"Título NF-4092: a câmara de compensação \"DOC\" não é um número!",
          "Título NF-4092: A câmara de compensação \"DOC\" não informa a operação (DOC ou TED) do "
          "campo de controle!"},
         {},
         true,
         false},
        {"purchase order without its number",
         setCell(2, "NUMERO_TITULO_BANCO", T(".")),
         {"É necessário informar o N° da OC no campo \"N° titulo banco\" no cadastro de titulos à "
          "pagar!"},
         {},
         true,
         false},
        {"salary card at another bank",
         setCell(3, "CODIGO_BANCO_FORNECEDOR", T("237")),
         {"Para esta modalidade Cartão Salário o banco do favorecido deve ser 409-Unibanco!"},
         {},
         true,
         false},
        {"bank title without our number",
         setCell(7, "NOSSO_NUMERO", T(" ")),
         {"É necessário informar o \"Nosso Número\" na modalidade de pagamento!"},
         {},
         true,
         false},
        {"bank title without free field",
         setCell(7, "CAMPO_LIVRE", T("")),
         {"É necessário informar o \"Campo Livre\"(25 posições) na modalidade de pagamento!"},
         {},
         true,
         false},
        {"unregistered collection",
         setCell(7, "CAMPO_LIVRE", T("5111090012345678901333330")),
         {"Este boleto deve ser pago com a modalidade \"OCT / Cobrança Especial\" pois é uma "
          "cobrança sem registro!"},
         {},
         true,
         false},
        {"other bank's title without digit and due factor",
         [](FakeEnvironment& e) {
             // Both cells are emptied at once to show that the checks go on after the first
             // failure and give one message each.
             e.items[8].set("DIGITO_CODIGO_BARRA", T("")).set("FATOR_VENCIMENTO", T(""));
         },
         {"É necessário informar o \"Dígito do Código de Barra\" na modalidade de pagamento!",
          "É necessário informar o \"Fator de Vencimento\" na modalidade de pagamento!"},
         {},
         true,
         false},
        {"modality without layout",
         setCell(0, "MODALIDADE_PAGAMENTO", T("08")),
         {testing::kRefused},
         {},
         true,
         false},
        {"modality empty",
         setCell(0, "MODALIDADE_PAGAMENTO", T("")),
         {testing::kRefused},
         {},
         true,
         false},
        {"DARF Simples without revenue",
         setCell(4, "VALOR_RECEITA_BRUTA_ACUMULADA", N(0)),
         {testing::kRefused},
         {},
         true,
         false},
        {"zero operation",
         setCell(0, "CODIGO_COMPENSACAO", T("")),
         {"Título NF-4091: A câmara de compensação \"\" não informa a operação (DOC ou TED) do "
          "campo de controle!"},
         {},
         true,
         false},
        {"account with letters",
         setCell(0, "CONTA_CORRENTE", T("12A45")),
         {"Título NF-4091: O banco, a agência, a conta ou a referência do favorecido "
          "(\"040912340000012A45\") tem caracteres que não são dígitos: o campo de controle não "
          "pode ser calculado!"},
         {},
         true,
         false},
        {"payment count longer than the trailer's field",
         [](FakeEnvironment& e) {
             // Every row repeats the batch's payment count, so all of them are changed alike;
             // 1234567 has seven digits for a field of six.
             for (auto& i : e.items) i.set("QTD_PAGAMENTOS", N(1234567));
         },
         {"A quantidade de pagamentos do lote (1234567) não cabe nas 6 posições do registro "
          "Trailler!"},
         {},
         true,
         false},
        {"a query total other than the items' sum: the items are what the file pays, sent",
         [](FakeEnvironment& e) {
             // The nine items add up to 2330.00, so the query's total is one cent off; the run is
             // expected to say nothing about it.
             for (auto& i : e.items) i.set("VALOR_TOTAL", N(2330.01));
         },
         {},
         {},
         false,
         true},
        {"batch count other than the items written: not sent",
         [](FakeEnvironment& e) {
             // Unlike the total above, a differing count keeps the batch from being marked sent,
             // and the message comes as an "info: " line after nine payments were written.
             for (auto& i : e.items) i.set("QTD_PAGAMENTOS", N(10));
         },
         {},
         {"info: O arquivo contém 9 pagamento(s), mas o lote de pagamento tem 10! Tente gerá-lo "
          "novamente!"},
         false,
         false},
    };
    testing::runCases(UnibancoWriter(), demo::demo, test::freshFolder("cases"), cases);
}

// A database error while the file is written: what was written is checked first, then the error
// is raised; nothing reaches the final name, no temporary file stays, nothing is marked sent.
class FailingItems : public FakeEnvironment {
  public:
    // Counts the calls of forEachItem over the life of the environment; it is never reset, so one
    // object serves one run.
    int walks = 0;
    void forEachItem(const RowFn& fn) override {
        // The validation walks the batch first; the second walk writes.
        const bool writing = ++walks == 2;
        // Starts again at zero in each walk.
        int n = 0;
        for (const auto& i : items) {
            // The && leaves n untouched outside the writing walk. The fourth row throws before fn
            // sees it, so exactly three items have been handed over by then.
            if (writing && ++n == 4) throw std::runtime_error("ORA-03113: end-of-file on channel");
            fn(i);
        }
    }
};

TEST(Unibanco320, WriteErrorIsRaisedAfterTheCheckOfWhatWasWritten) {
    const fs::path dir = test::freshFolder("writefail");
    FailingItems env;
    // Assigns only the base part: the demo batch is copied in, while walks stays 0 and the
    // overridden forEachItem stays in force.
    static_cast<FakeEnvironment&>(env) = demo::demo(dir);
    EXPECT_THROW(runRemittance(UnibancoWriter(), env), std::runtime_error);
    // Two walks show that the error struck while writing. If the run ever walked the items once
    // more before writing, the throw would come too early and the number in forEachItem would have
    // to follow.
    EXPECT_EQ(env.walks, 2);
    // Searches for the name anywhere in each file name, so a temporary file named after PG151200
    // is found as well as the final one.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("PG151200"), std::string::npos) << e.path();
    EXPECT_TRUE(env.sent.empty());
    // An empty transcript would let the loop below pass without checking a message, so the test
    // stops here in that case.
    ASSERT_FALSE(env.transcript.empty());
    // rfind with start 0 matches only at the beginning, which makes this a prefix test: the run
    // may leave "info: " lines but no validation message.
    for (const auto& m : env.transcript) EXPECT_EQ(m.rfind("info: ", 0), 0u) << m;
}

}  // namespace
}  // namespace zv::remessa

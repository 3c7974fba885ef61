/*
 * Checks the Banco do Brasil writer at two levels. The first tests compose a file from one changed
 * demo item and compare fixed columns of its lines, because a shift of one position matters as
 * much as a wrong value. The later ones send the whole nine-item demo batch through a run and look
 * at what the user is told, either through the table given to runCases or, for the check after
 * writing, through runRemittance with a writer that loses records. Both levels start from
 * brasil::demo, so the item positions and numbers used here follow the order of brasil::items().
 */
#include "remittance/brasil_cnab240.h"
#include "remittance/title_bar_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "demo_environments.h"
#include "run_cases.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Takes its own copy of the environment, so a test can go on changing its row and compose again.
std::vector<std::string> compose(FakeEnvironment env) {
    return composeLines(BrasilCnab240Writer(), std::move(env));
}

// Replaces the nine demo items with this one and keeps the rest of the demo environment. Unlike a
// row taken from brasil::items(), a row built by hand must already have its service type and bank
// columns.
FakeEnvironment oneItem(MapRow item) {
    return withItems(brasil::demo(), {std::move(item)});
}

TEST(BrasilCnab240, PayeeFieldsOfSegmentA) {
    struct Case {
        const char* what;
        const char* modality;
        const char* payeeBank;
        const char* clearing;
        // Both amounts in reais. They decide the clearing code: 018 stays when either of them
        // reaches 5,000.00 and becomes 700 when both are below it.
        double document, gross;
        // The 26 characters from clearing code to account digit: 3 + 3 + 5 + 1 + 12 + 2.
        std::string positions18to43;
    };
    // Agency, its digit, account and a two-character account digit, which fills both of the last
    // columns. Cases that blank the agency digit spell the text out instead.
    const std::string account = std::string("01111") + "2" + "000000033333" + "45";
    // The clearing code is 000 for a payee at bank 001 and for modality 02, whatever code is
    // stored. Other stored codes are kept and filled to three digits, 41 as 041. The pair at
    // 4,999.99 and 5,000.00 fixes the limit as inclusive.
    const Case cases[] = {
        {"payee at Banco do Brasil", "03", "1", "018", 0, 100,
         "000"
         "001" +
             std::string("01111") + " " + "000000033333" + "45"},
        {"modality 02 pays without clearing", "02", "237", "018", 0, 100,
         "000"
         "237" +
             account},
        {"018 below 5,000.00 in both amounts", "01", "237", "018", 4999.99, 4999.99,
         "700"
         "237" +
             account},
        {"018 at exactly 5,000.00", "01", "237", "018", 4999.99, 5000,
         "018"
         "237" +
             account},
        {"018 with a document of 5,000.00", "01", "237", "018", 5000, 10,
         "018"
         "237" +
             account},
        {"other code as stored", "01", "341", "41", 0, 10,
         "041"
         "341" +
             account},
        {"modality 03 leaves the agency digit blank", "03", "237", "700", 0, 10,
         "700"
         "237"
         "01111"
         " "
         "000000033333"
         "45"},
        {"modality 10 leaves the account blank", "10", "237", "700", 0, 10, "700" + sp(23)},
    };
    for (const auto& c : cases) {
        MapRow item = brasil::row(1, "D", c.modality, c.gross);
        payeeAccount(item, c.payeeBank, "1111", "2", "33333", "45");
        item.set("CODIGO_COMPENSACAO", T(c.clearing)).set("VALOR_DOCUMENTO", N(c.document));
        const auto lines = compose(oneItem(item));
        // File header, lot header, A, B, lot trailer and file trailer; the A record is therefore
        // `lines[2]`.
        ASSERT_EQ(lines.size(), 6u) << c.what;
        // substr counts from 0, so 17 is position 18 of the bank's layout.
        EXPECT_EQ(lines[2].substr(17, 26), c.positions18to43) << c.what;
    }
}

TEST(BrasilCnab240, TitleBarCodeRebuiltFromTheGrossAmount) {
    MapRow title = brasil::row(9, "D", "31", 180.00);
    // The stored digit 7 and factor 1045 must not reach the file: with a document amount of zero
    // the code is rebuilt, and both are computed again.
    titleBarCode(title, "7", "1045", 0, "1111090012345678901333330");
    title.set("CODIGO_BANCO_FORNECEDOR", T("237"))
        .set("FINALIDADE_DOC", T("98"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(1997, 10, 7));
    const auto lines = compose(oneItem(title));
    ASSERT_EQ(lines.size(), 6u);
    // Factor 0 on 07/10/1997 and the general check digit at position 5.
    EXPECT_EQ(lines[2].substr(17, 44),
              "23795"
              "0000"
              "0000018000"
              "1111090012345678901333330");
    // Positions 153 to 167 hold the payment, here the full 180.00 because the row has no discount.
    EXPECT_EQ(lines[2].substr(152, 15), "000000000018000");
    // Title lots end with zeros in these six columns, where the other lots have blanks.
    EXPECT_EQ(lines[4].substr(59, 6), "000000");  // lot trailer of a title lot
    // Uses the overload that takes the amount in cents and returns the code. 20/12/2026 is 666
    // days after the restart, so 1000 + 666 = 1666. The call changes `title`, so it comes last.
    EXPECT_EQ(
        titleBarCode(title.set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 20)), 18000).substr(5, 4),
        "1666");  // the factor restarts at 1000 on 22/02/2025
}

TEST(BrasilCnab240, FgtsComplementOnlyForFgtsBills) {
    MapRow bill = brasil::items()[2];
    bill.set("PAGAMENTO_FGTS", N(0));
    auto lines = compose(oneItem(bill));
    ASSERT_EQ(lines.size(), 5u);
    // Lot header, O and lot trailer; with the W record it would be 4.
    EXPECT_EQ(lines[3].substr(17, 6), "000003");
    // An empty cell must count as no FGTS, just like zero.
    bill.set("PAGAMENTO_FGTS", T(""));
    EXPECT_EQ(compose(oneItem(bill)).size(), 5u);
}

TEST(BrasilCnab240, RunCases) {
    // Positions in brasil::items(), counted from 0: the messages below call these items 1101, 1109
    // and 1104.
    const auto credit = itemAt(0), title = itemAt(8), darf = itemAt(3);
    // Each case names a change to the demo batch and the messages it must bring. Three of them
    // leave the DARF without a lot that takes it, and the run must refuse the batch rather than
    // leave a payment out silently. Values too long for their field and fractions of a cent are
    // refused too, never cut or rounded. The last two expect no message.
    const std::vector<RunCase> cases = {
        settledTitle(11004),
        {"salary card outside a salary lot",
         [&](FakeEnvironment& e) { credit(e).set("MODALIDADE_PAGAMENTO", T("04")); },
         {"Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de "
          "salários)!"},
         {},
         true,
         false},
        {"savings credit to a supplier",
         [&](FakeEnvironment& e) {
             // The rule concerns the pair of modality and service, so both columns change.
             credit(e).set("MODALIDADE_PAGAMENTO", T("05")).set("FINALIDADE_DOC", T("20"));
         },
         {"Modalidade (credito em conta poupança) não deve ser utilizada com o seviço (pagamento "
          "de fornecedor)!"},
         {},
         true,
         false},
        {"title outside the miscellaneous service",
         [&](FakeEnvironment& e) { title(e).set("FINALIDADE_DOC", T("01")); },
         {"Modalidade (pagamento título BB/Outros) deve ser utilizada com o seviço (pagamento "
          "diversos)!"},
         {},
         true,
         false},
        {"title without its free field",
         [&](FakeEnvironment& e) { title(e).set("CAMPO_LIVRE", T(" ")); },
         {"Na Modalidade (pagamento título BB/Outros) deve ser informado os dados do Boleto (Campo "
          "Livre)!",
          "Item 1109: o campo CAMPO_LIVRE do código de barras não está preenchido!"},
         {},
         true,
         false},
        {"modality empty",
         [&](FakeEnvironment& e) { darf(e).set("MODALIDADE_PAGAMENTO", T(" ")); },
         {kRefused, leftOutOfTheFile("Item 1104")},
         {},
         true,
         false},
        {"modality without records (a phantom lot)",
         [&](FakeEnvironment& e) { darf(e).set("MODALIDADE_PAGAMENTO", T("07")); },
         {kRefused, leftOutOfTheFile("Item 1104")},
         {},
         true,
         false},
        {"empty service type: no lot takes the row",
         [&](FakeEnvironment& e) { darf(e).set("FINALIDADE_DOC", T("")); },
         {kRefused, leftOutOfTheFile("Item 1104")},
         {},
         true,
         false},
        {"payee agency longer than its field",
         [&](FakeEnvironment& e) { credit(e).set("CODIGO_AGENCIA_FORNECEDOR", T("123456")); },
         {"Item 1101: campo agencia_favorecido do registro segmento_A (posição 24, 5 caracteres) "
          "recebeu '123456', maior que o campo!"},
         {},
         true,
         false},
        {"payee account longer than its field",
         [&](FakeEnvironment& e) { credit(e).set("CONTA_CORRENTE", T("1234567890123")); },
         {"Item 1101: campo conta_favorecido do registro segmento_A (posição 30, 12 caracteres) "
          "recebeu '1234567890123', maior que o campo!"},
         {},
         true,
         false},
        {"index code longer than its field",
         [&](FakeEnvironment& e) { title(e).set("CODIGO_INDICE", T("123")); },
         {"Item 1109: campo codigo_indice do registro segmento_J (posição 223, 2 caracteres) "
          "recebeu '123', maior que o campo!"},
         {},
         true,
         false},
        {"payment with a fraction of a cent",
         [&](FakeEnvironment& e) { credit(e).set("VALOR_BRUTO", N(1500.505)); },
         {"Item 1101: o valor 1500,505 tem fração de centavo!"},
         {},
         true,
         false},
        staleLog(),
        {"CNPJ check switched on: this bank never checks",
         [](FakeEnvironment& e) { e.config["validar_cnpj_cpf"] = "1"; },
         {},
         {},
         false,
         true},
        {"DARF Simples without accumulated revenue",
         [](FakeEnvironment& e) { e.items[5].set("VALOR_RECEITA_BRUTA_ACUMULADA", N(0)); },
         {},
         {},
         false,
         true},
    };
    // Passes the function brasil::demo and not a finished environment, so that a batch can be
    // built anew for a case.
    runCases(BrasilCnab240Writer(), brasil::demo, test::freshFolder("cases"), cases);
}

TEST(BrasilCnab240, CheckCountsTheItemsAndTheirPayments) {
    const fs::path dir = test::freshFolder("check");
    FakeEnvironment env = brasil::demo(dir);
    // A lot lost between writing and checking: the item count and the sum tell.
    const TamperingWriter<BrasilCnab240Writer> writer(
        [](int64_t n, std::string&) { return n < 11 || n > 13; });
    const RunResult r = runRemittance(writer, env);
    EXPECT_EQ(r.end, RunEnd::CheckFailed);
    // A file that fails the check must not leave for the bank.
    EXPECT_TRUE(env.sent.empty());
    ASSERT_FALSE(env.transcript.empty());
    // Searches the whole transcript for the exact line, as the run may log others around it.
    EXPECT_NE(std::find(env.transcript.begin(), env.transcript.end(),
                        "info: O arquivo contém 8 pagamento(s), mas o lote de pagamento tem 9! "
                        "Tente gerá-lo novamente!"),
              env.transcript.end());
}

}  // namespace
}  // namespace zv::remessa

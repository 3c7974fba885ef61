// The modality scenes of db/seeds/demo_payables_modalidade.answers, run in process through the
// host's terminal screen on a window holding the tab of a title opened for a change: every row
// saved and read back from the table, every refusal in the transcript.

#include <gtest/gtest.h>

#include <sstream>

#include "host/terminal_screen.h"
#include "tests/payables/modalidade_fixture.h"

namespace zv::test {
namespace {

// Plays the whole script in one ShowModal and then looks at two results: the rows in the table,
// and the transcript for messages that leave no row behind.
TEST(ModalidadeCena, RowsPerDemoBankAndTheRefusals) {
    ModalidadeTitulo t;
    // The scene first picks the detail window's tab.
    auto* paginas = new TPageControl(t.dono);
    // The script finds controls by name and caption, so these have to agree with the answers file.
    paginas->SetName("PageControl1");
    paginas->SetParent(t.dono);
    auto* aba = new TTabSheet(t.dono);
    aba->SetName("TabSheetModalidade");
    aba->Caption = "Modalidade Pagamento";
    aba->SetPageControl(paginas);
    std::ostringstream out;
    auto screen = host::TerminalScreen::fromFile(
        std::string(ZV_SOURCE_DIR) + "/db/seeds/demo_payables_modalidade.answers", out);
    // The former screen is kept because the new one lives only as long as this test; both ways out
    // below put it back.
    Screen* anterior = Screen::SetCurrent(screen.get());
    // The title has to be in edit state before the tab opens on it.
    t.titulo->Edit();
    t.tab->Abre();
    try {
        t.dono->ShowModal();
    } catch (const std::exception& e) {
        Screen::SetCurrent(anterior);
        // FAIL leaves the test at once, which is why the screen is restored before it; the
        // transcript shows how far the script got.
        FAIL() << e.what() << "\n" << out.str();
    }
    Screen::SetCurrent(anterior);
    const std::string texto = out.str();
    // Rows are listed by id, the order they were saved in, not by bank: 237:31 comes last, away
    // from 237:01. The list has 29 entries, the same count the transcript gives for DBGrid3 below.
    EXPECT_EQ(
        t.db.value(
            "SELECT GROUP_CONCAT(CODIGO_BANCO_MODALIDADE || ':' || MODALIDADE_PAGAMENTO, ' ') "
            "FROM (SELECT * FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE "
            "ORDER BY ID_TITULO_PAGAR_MODALIDADE)"),
        "1:01 1:31 33:01 33:31 41:01 41:31 41:45 237:01 341:01 341:31 341:45 356:01 356:31 "
        "399:01 399:31 409:01 409:31 422:CC 422:COB 637:01 637:31 637:45 745:071 745:081 "
        "748:01 748:31 756:01 756:31 237:31")
        << texto;
    // All rows together, so a value changed in any one of them shows up here.
    EXPECT_EQ(t.db.value("SELECT SUM(VALOR) FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE"), "1000")
        << texto;
    EXPECT_EQ(
        t.db.value("SELECT CODIGO_BANCO_FORNECEDOR || '/' || CONTA_CORRENTE_FORNECEDOR || '/' || "
                   "CODIGO_COMPENSACAO FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE "
                   "CODIGO_BANCO_MODALIDADE = 33 AND MODALIDADE_PAGAMENTO = '01'"),
        "33/12345/000");
    EXPECT_EQ(t.db.value("SELECT TIPO_CHAVE || '/' || CHAVE_PIX || '/' || TIPO_CONTA FROM "
                         "ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE CODIGO_BANCO_MODALIDADE = 341 "
                         "AND MODALIDADE_PAGAMENTO = '45'"),
              "03/12345678909/01");
    EXPECT_EQ(
        t.db.value("SELECT CODIGO_COMPENSACAO || '/' || TIPO_CHAVE FROM "
                   "ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE CODIGO_BANCO_MODALIDADE = 41 AND "
                   "MODALIDADE_PAGAMENTO = '45'"),
        "009/02");
    // A refused attempt writes no row, so these messages can only be looked for in the transcript.
    for (const char* visto : {
             "caixa .:: Somente Transferência Bancária ::.: Atenção !",
             "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!",
             "Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco",
             "Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos "
             "diferentes",
             "Atenção! Esta modalidade de pagamento só é permitida entre contas do banco "
             "409-Unibanco!.",
             "É necessário informar o Banco! ",
             "O valor a pagar não pode ser maior que o valor do título!",
             "Atenção! O valor aberto do título é diferente do valor contido na linha digitável do "
             "Boleto. Verifique!",
             "grade DBGrid3: 29 linhas",
         })
        EXPECT_NE(texto.find(visto), std::string::npos) << visto << "\n" << texto;
    // The text would mean that the script chose an item its list does not have.
    EXPECT_EQ(texto.find("não tem o item"), std::string::npos) << texto;
}

}  // namespace
}  // namespace zv::test

// The capture scenes of db/seeds/demo_payables_captura*.answers, run through the host's terminal
// screen on the window holding the tab of a title opened for a change: each saved row read back
// and compared with what the layout rows and the FEBRABAN rules give, worked out by hand.

#include <gtest/gtest.h>

#include <sstream>

#include "forms/search_dialogs.h"
#include "host/terminal_screen.h"
#include "platform/ui/application.h"
#include "tests/payables/modalidade_fixture.h"

namespace zv::test {
namespace {

// Runs the answers file on title 1901; the transcript, or the failure with it.
std::string cena(ModalidadeTitulo& t, const std::string& arquivo) {
    std::ostringstream out;
    auto screen =
        host::TerminalScreen::fromFile(std::string(ZV_SOURCE_DIR) + "/db/seeds/" + arquivo, out);
    Screen* anterior = Screen::SetCurrent(screen.get());
    Application->CreateForm(F_PesquisaGlobal);
    t.titulo->Edit();
    t.tab->Abre();
    try {
        t.dono->ShowModal();
    } catch (const std::exception& e) {
        FreeAndNil(F_PesquisaGlobal);
        Screen::SetCurrent(anterior);
        ADD_FAILURE() << e.what() << "\n" << out.str();
        return out.str();
    }
    FreeAndNil(F_PesquisaGlobal);
    Screen::SetCurrent(anterior);
    return out.str();
}

// The cut columns of the row paid by `banco` whose bar-code type is `tipo`.
std::string cortados(ModalidadeTitulo& t, int banco, int tipo) {
    return t.db.value(
        "SELECT NVL(CODIGO_BANCO_FORNECEDOR, '-') || '|' || "
        "NVL(CAST(ROUND(VALOR_DOCUMENTO * 100) AS INTEGER), '-') || '|' || "
        "NVL(FATOR_VENCIMENTO, '-') || '|' || NVL(CODIGO_BANCO, '-') || '|' || "
        "NVL(CARTEIRA, '-') || '|' || NVL(NOSSO_NUMERO, '-') FROM "
        "ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE CODIGO_BANCO_MODALIDADE = " +
        std::to_string(banco) + " AND ID_TIPO_CODBAR = " + std::to_string(tipo));
}

TEST(ModalidadeCapturaCena, BoletosCutByTheirBanksLayoutsInssAndTheSupplier) {
    ModalidadeTitulo t;
    const std::string texto = cena(t, "demo_payables_captura.answers");
    // Each boleto: 1,000.00 at positions 10-19, due factor 9500 at 6-9.
    EXPECT_EQ(cortados(t, 1, 902), "1|100000|9500|1|-|-") << texto;
    EXPECT_EQ(cortados(t, 237, 4701), "237|100000|9500|-|09|00012345678") << texto;
    EXPECT_EQ(cortados(t, 341, 901), "341|100000|-|-|-|12345678") << texto;
    EXPECT_EQ(
        t.db.value("SELECT CODIGO_AGENCIA_FORNECEDOR || '/' || CONTA_CORRENTE_FORNECEDOR FROM "
                   "ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE ID_TIPO_CODBAR = 4701"),
        "1234/67890")
        << "Bradesco's branch and account of positions 20-23 and 37-43";
    EXPECT_EQ(cortados(t, 748, 4702), "748|100000|9500|-|-|234501234") << texto;
    EXPECT_EQ(
        t.db.value("SELECT ID_PARAMETRO_PAGAMENTO_INSS FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE "
                   "WHERE CODIGO_BANCO_MODALIDADE = 748 AND MODALIDADE_PAGAMENTO = '16'"),
        "4702")
        << texto;
    EXPECT_EQ(t.db.value("SELECT CODIGO_BANCO || '/' || CODIGO_AGENCIA || '/' || DIGITO_AGENCIA || "
                         "'/' || CONTA_CORRENTE_FORNECEDOR || '/' || DIGITO_CONTA_CORRENTE FROM "
                         "ZORVA_MAT__FORNECEDOR WHERE CODIGO_FORNECEDOR = 801"),
              "1/4321/0/990011/2")
        << texto;
    EXPECT_NE(
        t.db.value("SELECT OBSERVACAO FROM ZORVA__LOG_ZORVA WHERE ACTION = 'ATUALIZA FORNECEDOR'")
            .find("Fornecedor 801: codigo_banco, codigo_agencia, digito_agencia, "
                  "conta_corrente_fornecedor, digito_conta_corrente"),
        std::string::npos)
        << texto;
    EXPECT_NE(texto.find("Dados atualizados!"), std::string::npos) << texto;
}

TEST(ModalidadeCapturaCena, SantanderBillTypedByBlocks) {
    ModalidadeTitulo t;
    const std::string texto = cena(t, "demo_payables_captura_conta.answers");
    // 8-2-6, general digit 1 (modulus 10), 1,000.00 at positions 5-15, due 2026-12-31 at 20-27.
    EXPECT_EQ(t.db.value("SELECT CODIGO_BARRA_BOLETO || '|' || LINHA_DIGITAVEL_BOLETO || '|' || "
                         "CAST(ROUND(VALOR * 100) AS INTEGER) || '|' || "
                         "CAST(ROUND(VALOR_DOCUMENTO * 100) AS INTEGER) || '|' || "
                         "SUBSTR(DATA_VENCIMENTO_BOLETO, 1, 10) FROM "
                         "ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE CODIGO_BANCO_MODALIDADE = 33"),
              "82610000010000000012026123112345678901234567|"
              "826100000106000000012021612311234563789012345672|100000|100000|2026-12-31")
        << texto;
}

}  // namespace
}  // namespace zv::test

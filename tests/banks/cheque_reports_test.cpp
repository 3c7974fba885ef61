/*
 * Runs the cheque list and the cheque receipts against a test database and checks the text they
 * would print. The fixture inserts cheques, suppliers, titles and payments, creates the cheque
 * window and fills its work table by hand. The first two tests pass that window to a report's
 * Prepara, call Prepare and search the flattened text, so the window must have its rows and
 * selection before Prepara runs. The last test starts from the window's receipt button, with a
 * scripted screen answering the dialogs.
 */
#include "banks/cheque_reports.h"

#include <gtest/gtest.h>

#include "banks/impressao_cheque.h"
#include "platform/report/preview.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_screen.h"
#include "tests/banks/banks_fixture.h"
#include "tests/support/document_text.h"

namespace zv {
namespace {

// Cheque 1 (60,00) pays three titles of two suppliers; cheque 2 (25,00) pays none.
struct Relatorios : test::BancosDb {
    Relatorios() {
        cheque(1, "ALFA", "60", "100");
        cheque(2, "AVULSO", "25", "101");
        // The payments all belong to bank movement 1 and are worth 10, 20 and 30 net, which adds
        // up to the cheque's 60. T2 has a bank number of its own, while T1 and T3 hold only '.'
        // and '-', a difference the receipt text depends on.
        sql("INSERT INTO ZORVA_FIN.ESPECIE_TITULO VALUES (1, 'NF', 'NOTA', NULL, NULL);"
            "INSERT INTO ZORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ENDERECO, NUMERO,"
            " CIDADE, UF, CGC, CODIGO_CONTA_CONTABIL) VALUES (7, 'ALFA LTDA', 'RUA A', '10',"
            " 'CAMPINAS', 'SP', '11.111.111/0001-11', '2.1.01');"
            "INSERT INTO ZORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (8, 'BETA "
            "SA');"
            "INSERT INTO ZORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA,"
            " CODIGO_FORNECEDOR, NUMERO_TITULO, NUMERO_TITULO_BANCO, SEQUENCIAL_ESPECIE_TITULO,"
            " ORIGEM) VALUES (1, 1, 7, 'T1', '.', 1, 'F'), (2, 1, 7, 'T2', 'B2', 1, 'F'),"
            " (3, 1, 8, 'T3', '-', 1, 'F');"
            "INSERT INTO ZORVA_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO_TITULO,"
            " SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_TITULO_PAGAR, VALOR_BRUTO, ACRESCIMO1,"
            " ACRESCIMO2, DESCONTO1, DESCONTO2, VALOR_LIQUIDO) VALUES"
            " (1, 1, 1, 10, 0, 0, 0, 0, 10), (2, 1, 2, 20, 1, 0, 1, 0, 20),"
            " (3, 1, 3, 30, 0, 0, 0, 0, 30)");
        Application->CreateForm(F_Impressao_Cheque_Pelvarin);
        w = F_Impressao_Cheque_Pelvarin;
        w->seq_conta = 10;
        w->L_NomeBanco->Caption = "BANCO DEMO";
        // These rows stand in for the window's own query, so AtualizaLista has to come after them.
        // IMPRIME 1 is what keeps a row in the list.
        sql("INSERT INTO " + w->WorkCheque() +
            " (DOCUMENTO, NOMINAL, VALOR, IMPRIME, SEQUENCIAL_MOVIMENTO_BANCARIO,"
            " SEQUENCIAL_CONTA_CORRENTE, CORRIDA) VALUES ('100', 'ALFA', 60, 1, 1, 10, 1),"
            " ('101', 'AVULSO', 25, 1, 2, 10, 1)");
        w->AtualizaLista();
    }
    // w is a copy of the global pointer, so it is no longer valid once the form is freed here.
    ~Relatorios() { FreeAndNil(F_Impressao_Cheque_Pelvarin); }
    TF_Impressao_Cheque_Pelvarin* w = nullptr;
};

TEST(IssuedChequeList, GroupsBySupplierWithSumsAndAChequeWithoutTitlesUnderSupplierZero) {
    Relatorios r;
    TF_Rel_Cheque_Emitido rel;
    rel.Prepara(*r.w);
    const std::string t = test::allText(rel.Prepare());
    EXPECT_NE(t.find("Relação Cheques Emitidos|"), std::string::npos);
    EXPECT_NE(t.find("Banco: BANCO DEMO|"), std::string::npos);
    // Supplier 0 (the cheque without titles) sorts first, then 7 and 8.
    const auto avulso = t.find("Fornecedor|AVULSO|");
    const auto alfa = t.find("Fornecedor|ALFA LTDA|");
    const auto beta = t.find("Fornecedor|BETA SA|");
    ASSERT_NE(avulso, std::string::npos) << t;
    ASSERT_NE(alfa, std::string::npos) << t;
    ASSERT_NE(beta, std::string::npos) << t;
    EXPECT_LT(avulso, alfa);
    EXPECT_LT(alfa, beta);
    // Both titles of supplier 7 must come out next to each other and be followed by the group's
    // sum, 10,00 + 20,00 = 30,00.
    EXPECT_NE(
        t.find(
            "2.1.01|T1|.|05/03/2026|100|ALFA|10,00|2.1.01|T2|B2|05/03/2026|100|ALFA|20,00|30,00|"),
        std::string::npos)
        << t;
    // Without titles there is no supplier to name, so the payee takes that place. The amount
    // appears twice because the single row is also the group's sum.
    EXPECT_NE(t.find("Fornecedor|AVULSO|0|05/03/2026|101|AVULSO|25,00|25,00|"), std::string::npos)
        << t;
    EXPECT_NE(t.find("T3|-|05/03/2026|100|ALFA|30,00|30,00|"), std::string::npos) << t;
    // 60,00 for the cheque with titles plus 25,00 for the one without.
    EXPECT_NE(t.find("Total|85,00|"), std::string::npos) << t;
}

TEST(ChequeReceipts, OneReceiptPerSelectedChequeWithItsAmountInWords) {
    Relatorios r;
    r.w->B_SelecionaTodosClick(nullptr);
    r.w->MarcaSelecionados();
    TF_Recibo_Cheque recibo;
    recibo.Prepara(*r.w);
    const Document doc = recibo.Prepare();
    const std::string t = test::allText(doc);
    EXPECT_NE(t.find("Recebemos de ZORVA DEMONSTRAÇÃO LTDA|"), std::string::npos) << t;
    EXPECT_NE(t.find("A Importância de :SESSENTA REAIS|"), std::string::npos) << t;
    EXPECT_NE(t.find("A Importância de :VINTE E CINCO REAIS|"), std::string::npos) << t;
    // Each title is shown by its bank number when it has a real one, as B2, and otherwise by its
    // own number, as T1 and T3.
    EXPECT_NE(t.find("NF-T1, NF-B2, NF-T3"), std::string::npos) << t;
    EXPECT_NE(t.find("SÃO PAULO, 05 de MARÇO de 2026|"), std::string::npos) << t;
    EXPECT_NE(t.find("341 - BANCO DEMO"), std::string::npos) << t;
    EXPECT_NE(t.find("RUA A 10|"), std::string::npos) << t;

    // Titles without a bank give no receipt when the configuration requires one.
    r.sql("UPDATE ZORVA.CONFIG_ZORVA SET OBRIGATORIO_BANCO_PAGAR = 1");
    r.w->Selecionados = {1};
    r.w->MarcaSelecionados();
    TF_Recibo_Cheque vazio;
    vazio.Prepara(*r.w);
    // Nothing to print means a document of zero pages, not one blank receipt.
    EXPECT_EQ(vazio.Prepare().Pages.size(), 0u);
}

TEST(ChequeReceipts, NoSelectionWarnsAndPrintAsksForThePrinterTwice) {
    Relatorios r;
    HeadlessScreen s;
    s.Answer(mrOk, "ATENÇÃO: É necessário selecionar os cheques pra emitir o recibo !");
    // With an empty selection the handler warns and then aborts by exception, so the receipt
    // window never opens.
    EXPECT_THROW(r.w->B_ReciboClick(nullptr), EAbort);
    r.w->Selecionados = {2};
    s.ExpectWindow("F_Relatorio_Recibo")
        .Click("B_Imprime")
        .AnswerPrint(true)
        .AnswerPrint(false)
        .Click("B_Visualiza")
        .AnswerPrint(true)
        .ExpectWindow("TQRPreviewForm")
        .Do("uma página",
            [](TCustomForm& f) {
                EXPECT_EQ(dynamic_cast<TQRPreviewForm&>(f).Viewer->PageCount(), 1);
            })
        .CloseWindow()
        .CloseWindow();
    r.w->B_ReciboClick(nullptr);
    EXPECT_TRUE(s.Failures().empty()) << s.TranscriptText();
    int impressoras = 0;
    // B_Imprime is answered yes and then no, and B_Visualiza asks once more, which makes three
    // print entries.
    for (const auto& e : s.Transcript()) impressoras += e.kind == "print";
    EXPECT_EQ(impressoras, 3);
}

}  // namespace
}  // namespace zv

// The installment window through the headless screen, over demo title 1001.

#include "payables/gerar_parcelas.h"

#include <gtest/gtest.h>

#include "tests/payables/payables_fixture.h"

namespace zv {
namespace {

// SetUp fills the window's fields before it is shown. The tests queue their steps on the screen
// first and call ShowModal last, which plays them in order, so the queue has to end with
// CloseWindow.
class GerarParcelasJanela : public ::testing::Test {
  protected:
    test::PayablesDatabase db{true};
    HeadlessScreen screen;
    TF_GerarParcelasContasPagar janela;
    void SetUp() override {
        janela.titulo = 1001;
        janela.vencimentoOriginal = EncodeDate(2026, 12, 28);
        janela.empresaLocal = Variant(1);
        janela.razaoSocialLocal = "Matriz";
        janela.emissao = EncodeDate(2026, 12, 1);
        janela.cxDateEdit1->SetDate(janela.vencimentoOriginal);
    }
    // Sums up the titles numbered above 2000 as count|lowest number|latest due date. With no such
    // title the NVLs leave "0||", which is how the tests recognise that nothing was written.
    std::string novos() {
        return db.value(
            "SELECT COUNT(*) || '|' || NVL(MIN(NUMERO_TITULO), '') || '|' || "
            "NVL(TO_CHAR(MAX(DATA_VENCIMENTO), 'DD/MM/YYYY'), '') FROM ZORVA_FIN.TITULO_PAGAR "
            "WHERE SEQUENCIAL_TITULO_PAGAR > 2000");
    }
};

TEST_F(GerarParcelasJanela, ModesShowTheirEditAndOkWritesAfterTheQuestion) {
    screen.Do("days mode by default", [&](TCustomForm&) {
        EXPECT_TRUE(janela.Edit2->Visible);
        EXPECT_FALSE(janela.cxDateEdit1->Visible);
        EXPECT_FALSE(janela.Panel2->Visible);
    });
    screen.Choose("AdrockRadioGroup1", "Dia Fixo").Do("fixed day", [&](TCustomForm&) {
        EXPECT_TRUE(janela.edtDiaFixo->Visible);
        EXPECT_FALSE(janela.Edit2->Visible);
    });
    screen.Choose("cxRadioGroup1", "Previsão").Do("forecast panel", [&](TCustomForm&) {
        EXPECT_TRUE(janela.Panel2->Visible);
        EXPECT_EQ(janela.EditEmpresaLocal->Text(), "1");
        EXPECT_EQ(janela.Label10->Caption, "Matriz");
    });
    // The two spaces belong to the item's caption; the text has to match it.
    screen.Choose("cxRadioGroup1", "Manter  Origem");
    screen.Choose("AdrockRadioGroup1", "Data Fixa").Type("Edit1", "2");
    screen.Click("B_OK").Answer(mrNo, "Confirma a criação das parcelas?");
    screen.Do("nothing on No", [&](TCustomForm&) { EXPECT_EQ(novos(), "0||"); });
    screen.Click("B_OK")
        .Answer(mrYes, "Confirma a criação das parcelas?")
        .Answer(mrOk, "Parcelas geradas com sucesso !");
    screen.CloseWindow();
    janela.ShowModal();
    // Two rows come from the 2 typed in Edit1, and the latest due date is the one SetUp put in
    // cxDateEdit1, the fixed date.
    EXPECT_EQ(novos(), "2|-1002|28/12/2026");
    EXPECT_NE(janela.v_new_sequencial, 0);
}

TEST_F(GerarParcelasJanela, ARefusedRunShowsItsMessageAndWritesNothing) {
    // The question is asked before the quantity is checked, so 0 is first confirmed with Yes and
    // only then refused.
    screen.Type("Edit1", "0")
        .Click("B_OK")
        .Answer(mrYes, "Confirma a criação das parcelas?")
        .Answer(mrOk, "Digite a quantidade de parcelas !");
    screen.CloseWindow();
    janela.ShowModal();
    EXPECT_EQ(novos(), "0||");
    EXPECT_EQ(janela.v_new_sequencial, 0);
}

}  // namespace
}  // namespace zv

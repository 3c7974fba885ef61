/*
 * Runs the search dialog against a small in-memory style table of accounts and checks what it
 * hands back. Each test fills parametrosPesquisa, queues steps on the headless screen and then
 * calls Open(), which plays the steps while the dialog is up and gives either a list of strings or
 * nothing. The steps must therefore be queued before Open(), and checks on the live grid and
 * controls have to sit inside a queued step. Checks after Open() cover the returned list and the
 * state the dialog leaves behind for its next use.
 */
#include "forms/multi_search.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_screen.h"
#include "tests/core/window_db_fixture.h"

namespace zv {
namespace {

// Copies the list into a vector so that one comparison covers the number of entries, their text
// and their order.
std::vector<std::string> lines(const TStringList& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(l[i]);
    return out;
}

// Four accounts, one of them inactive.
class MultiSearchTest : public ::testing::Test {
  protected:
    // Members are built in the order of declaration and destroyed in reverse, so the database
    // exists before the dialog is constructed and outlives it.
    test::WindowDatabase db{
        "create table conta (codigo integer, nome varchar(40), ativo integer);"
        "insert into conta values (10, 'Caixa', 1);"
        "insert into conta values (20, 'Bancos', 1);"
        "insert into conta values (30, 'Aplicações', 0);"
        "insert into conta values (40, 'Clientes', 1);"};
    HeadlessScreen screen;
    TF_PesquisaGlobal5Report dlg;

    // Failures recorded by the screen while steps run are turned into a failure of the test that
    // queued them.
    void TearDown() override { EXPECT_TRUE(screen.Failures().empty()); }
};

TEST_F(MultiSearchTest, MarkedRowsReturnTheirResultFieldInQueryOrder) {
    auto& p = dlg.parametrosPesquisa;
    // Only row 20 starts out marked (sel = 1). Inverting the selection unmarks it and marks 10, 30
    // and 40, which is the list expected after OK, in the order of the query.
    p.Sql =
        "select case when codigo = 20 then 1 else 0 end sel, codigo, nome from conta "
        "order by codigo";
    p.utilizaMultiplasSelecao = true;
    // With sel in front, 1 picks codigo and 2 would pick nome, so the marker column itself counts
    // as position 0.
    p.ResultField = 1;
    screen
        .Do("panel",
            [&](TCustomForm&) {
                EXPECT_TRUE(dlg.pnlMultiplasSelecao->Visible);
                EXPECT_FALSE(dlg.pnlAtivo->Visible);
                // The marker column is left out of the columns offered for searching.
                EXPECT_EQ(dlg.ComboBox1->Items, (std::vector<std::string>{"CODIGO", "NOME"}));
                EXPECT_EQ(dlg.ComboBox2->Text(), "Contendo");
                EXPECT_EQ(dlg.grdColunSelecionado->DataBinding.FieldName, "SEL");
                EXPECT_TRUE(dlg.cxGrid1DBTableView1->Columns(2)->Visible);
                EXPECT_FALSE(dlg.cxGrid1DBTableView1->Columns(3)->Visible);
            })
        .Click("b_InverterSelecao")
        .Click("B_OK");
    auto l = dlg.Open();
    // The result is tested before it is dereferenced, since a cancelled or failed dialog yields an
    // empty one.
    ASSERT_TRUE(l);
    EXPECT_EQ(lines(*l), (std::vector<std::string>{"10", "30", "40"}));
    EXPECT_EQ(dlg.parametrosPesquisa.Sql, "");  // consumed
    EXPECT_FALSE(dlg.Query->Active());
}

TEST_F(MultiSearchTest, DoubleClickMarksTheRowAndChooses) {
    auto& p = dlg.parametrosPesquisa;
    p.Sql = "select 0 sel, codigo, nome from conta order by codigo";
    p.utilizaMultiplasSelecao = true;
    p.ResultField = 2;
    // Marking all and then unmarking all leaves no row marked, so the result can come only from
    // the double click. Rows count from 0 here: row 1 is account 20, and ResultField 2 returns its
    // name, "Bancos".
    screen.Click("b_SelecionarTodos")
        .Click("b_DesmarcarTodos")
        .SelectRow("cxGrid1", 1)
        .DblClick("cxGrid1");
    auto l = dlg.Open();
    ASSERT_TRUE(l);
    EXPECT_EQ(lines(*l), std::vector<std::string>{"Bancos"});
}

TEST_F(MultiSearchTest, OneRowMultiSelectionReturnsItsResultFieldLikeAnyOther) {
    auto& p = dlg.parametrosPesquisa;
    p.Sql = "select 0 sel, codigo, nome from conta where codigo = 40";
    p.utilizaMultiplasSelecao = true;
    p.ResultField = 2;
    auto l = dlg.Open();  // the first search leaves one row: chosen at once
    ASSERT_TRUE(l);
    EXPECT_EQ(lines(*l), std::vector<std::string>{"Clientes"});
}

TEST_F(MultiSearchTest, SingleSelectionReturnsEveryColumnOfTheChosenRow) {
    auto& p = dlg.parametrosPesquisa;
    p.Sql = "select codigo, nome from conta order by codigo";
    // The search column defaults to NOME. Of the four names only "Bancos" contains "ban", so Enter
    // leaves one row and the dialog closes without a click on OK.
    screen
        .Do("columns",
            [&](TCustomForm&) {
                EXPECT_FALSE(dlg.grdColunSelecionado->Visible);
                // The first field of the query sits at grid column 1, because the selection column
                // stays in the grid even when hidden.
                EXPECT_EQ(dlg.cxGrid1DBTableView1->Columns(1)->DataBinding.FieldName, "CODIGO");
                EXPECT_EQ(dlg.ComboBox1->Text(), "NOME");
            })
        .Type("Word_Search", "ban")
        .Key(VK_RETURN);  // one row left: the dialog closes with it
    auto l = dlg.Open();
    ASSERT_TRUE(l);
    EXPECT_EQ(lines(*l), (std::vector<std::string>{"20", "Bancos"}));
}

TEST_F(MultiSearchTest, ActiveFilterNeedsOneSituationAndColoursInactiveRows) {
    auto& p = dlg.parametrosPesquisa;
    p.Sql = "select codigo, nome, ativo from conta order by codigo";
    // The row count follows the two check boxes: 3 with active only, still 3 after the refused
    // attempt to clear both, 4 with both ticked, and 1 when only inactive is left. That last row,
    // account 30, is chosen at once.
    screen
        .Do("active only",
            [&](TCustomForm&) {
                EXPECT_TRUE(dlg.pnlAtivo->Visible);
                EXPECT_EQ(dlg.parametrosPesquisa.nomeCampoAtivo, "ATIVO");
                EXPECT_EQ(dlg.Query->RecordCount(), 3);
                EXPECT_EQ(dlg.ComboBox1->IndexOf("ATIVO"), -1);
                EXPECT_FALSE(dlg.cxGrid1DBTableView1->Columns(3)->Visible);  // last: stays hidden
            })
        .Check("chkAtivos", false)
        .Answer(mrOk, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !")
        .Do("unchanged", [&](TCustomForm&) { EXPECT_EQ(dlg.Query->RecordCount(), 3); })
        .Check("chkAtivos", true)
        .Check("chkInativos", true)
        .Do("both",
            [&](TCustomForm&) {
                EXPECT_EQ(dlg.Query->RecordCount(), 4);
                auto* v = dlg.cxGrid1DBTableView1;
                // The first argument is the row and the second the column. Row 0 shows the
                // selection colours, row 1 is an ordinary active account, and row 2 is account 30.
                EXPECT_EQ(v->CellStyle(0, 1).Brush.Color,
                          TF_PesquisaGlobal5Report::kCorSelecionado);
                EXPECT_EQ(v->CellStyle(0, 1).Font.Color, clWhite);
                EXPECT_EQ(v->CellStyle(1, 1).Font.Color, clBlack);
                EXPECT_EQ(v->CellStyle(2, 1).Font.Color, clRed);  // Aplicações, inactive
            })
        .Check("chkAtivos", false);  // one row: closes at once
    auto l = dlg.Open();
    ASSERT_TRUE(l);
    EXPECT_EQ(lines(*l), (std::vector<std::string>{"30", "Aplicações", "0"}));
    // No step is left over, so the dialog did not close before the last check box was changed.
    EXPECT_EQ(screen.PendingSteps(), 0u);
}

TEST_F(MultiSearchTest, TheWordInativoInTheTextIsNoActiveColumn) {
    auto& p = dlg.parametrosPesquisa;
    // The literal contains the letters ATIVO but the query has no such column, so the filter must
    // stay off. The condition itself excludes none of the accounts, which is why all four rows,
    // the inactive one included, are expected.
    p.Sql = "select codigo, nome from conta where nome <> 'INATIVO' order by codigo";
    screen
        .Do("no filter",
            [&](TCustomForm&) {
                EXPECT_FALSE(dlg.pnlAtivo->Visible);
                EXPECT_EQ(dlg.Query->RecordCount(), 4);
            })
        .Key(VK_ESCAPE);
    EXPECT_FALSE(dlg.Open());
}

TEST_F(MultiSearchTest, CancelGivesNoListAndResetsTheParameters) {
    auto& p = dlg.parametrosPesquisa;
    p.Sql = "select codigo, nome from conta";
    // ResultField 0, DefaultField 1 and the hidden check boxes differ from the values expected
    // after Open(), so a reset that did not happen would show. Because p is a reference into the
    // dialog, it sees the reset directly.
    p.ResultField = 0;
    p.DefaultField = 1;
    p.nomeCampoAtivo = "";
    p.utilizaMultiplasSelecao = false;
    p.EscondeCheckAtivoInativo = true;
    screen.Click("B_Cancela");
    EXPECT_FALSE(dlg.Open());
    EXPECT_EQ(p.Sql, "");
    EXPECT_EQ(p.ResultField.AsInteger(), 1);
    EXPECT_EQ(p.DefaultField.AsInteger(), 2);
    EXPECT_EQ(p.DefaultOperator.AsInteger(), 3);
    EXPECT_FALSE(p.EscondeCheckAtivoInativo);
    EXPECT_EQ(p.Style, pgWordSearch);
}

TEST_F(MultiSearchTest, AnErrorIsShownThroughTheErrorHandlingAndGivesNoList) {
    std::vector<std::string> shown;
    // The handler collects messages in a local vector, which lets the test count how often the
    // failure is reported.
    Application->OnException = [&](TObject*, Exception& e) { shown.push_back(e.Message()); };
    dlg.parametrosPesquisa.Sql = "select codigo from tabela_que_nao_existe";
    EXPECT_FALSE(dlg.Open());
    // Application outlives this test while the handler refers to the local vector, so the handler
    // has to be removed before the function ends.
    Application->OnException = nullptr;
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(dlg.parametrosPesquisa.Sql, "");
    EXPECT_TRUE(screen.Transcript().empty());
}

}  // namespace
}  // namespace zv

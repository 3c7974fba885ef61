/*
 * Drives three generations of search dialogs over a table of five banks and checks the rows found,
 * the pattern bound to the query and the value returned. Steps are queued on the headless screen
 * first and played while Open() runs, so a check of the live query is itself a step. The first
 * dialog takes its SQL and options through members, the other two through the arguments of Open();
 * a null result means the user cancelled. The last test calls the two functions that build the
 * column name and the condition, without a window.
 */
#include "forms/search_dialogs.h"

#include <gtest/gtest.h>

#include "platform/ui/headless_screen.h"
#include "tests/core/window_db_fixture.h"

namespace zv {
namespace {

// Five banks: two names ending in "CO", one starting "BRA".
class SearchTest : public ::testing::Test {
  protected:
    // By code the order is 1, 33, 237, 341, 399, which is not the order of insertion. Three names
    // contain "bra" in either case: 1, 237 and 399.
    test::WindowDatabase db{
        "create table banco (codigo integer, nome varchar(40));"
        "insert into banco values (1, 'Banco do Brasil');"
        "insert into banco values (237, 'Bradesco');"
        "insert into banco values (341, 'Itau Unibanco');"
        "insert into banco values (33, 'Santander');"
        "insert into banco values (399, 'HSBC Bank Brasil');"};
    HeadlessScreen screen;

    void TearDown() override { EXPECT_TRUE(screen.Failures().empty()); }

    // A step that checks the rows the dialog's grid shows now.
    static std::function<void(TCustomForm&)> rows(int expected, const char* firstName = nullptr) {
        return [=](TCustomForm& f) {
            TQuery& q = *static_cast<TF_PesquisaBase&>(f).Query;
            EXPECT_EQ(q.RecordCount(), expected);
            if (firstName) {
                q.First();
                EXPECT_EQ(q.FieldByName("NOME").AsString(), firstName);
            }
        };
    }
};

TEST_F(SearchTest, WordSearchListsEverythingAtShowThenBindsThePattern) {
    TF_PesquisaGlobal dlg;
    // The query compares upper case names, so the dialog has to bind the word in upper case for a
    // match.
    dlg.Query->SQL().Add("select codigo, nome from banco where upper(nome) like :wordsearch");
    dlg.ResultField = 1;
    dlg.WordSearch = true;
    // An empty word gives "%%", which matches all five rows. With the third radio button " co " is
    // trimmed, raised to upper case and bound as "%CO", leaving Bradesco and Itau Unibanco; row 1,
    // counted from 0, is the second of them, with code 341.
    screen.Do("all", rows(5))
        .Do("pattern",
            [](TCustomForm& f) {
                EXPECT_EQ(
                    static_cast<TF_PesquisaGlobal&>(f).Query->ParamByName("wordsearch").AsString(),
                    "%%");
            })
        .Click("RadioButton3")
        .Type("Word_Search", " co ")
        .Key(VK_RETURN)  // searches and moves to the grid
        .Do("ending",
            [](TCustomForm& f) {
                auto& d = static_cast<TF_PesquisaGlobal&>(f);
                EXPECT_EQ(d.Query->ParamByName("wordsearch").AsString(), "%CO");
                EXPECT_EQ(f.ActiveControl(), d.DBGrid1);
            })
        .Do("two", rows(2))
        .SelectRow("DBGrid1", 1)
        .Key(VK_RETURN);  // Enter in the grid chooses
    Variant v = dlg.Open();
    EXPECT_EQ(v.AsInteger(), 341);
    // Counts columns from 1, as ResultField does, so 2 is the name in the same row.
    EXPECT_EQ(dlg.GetResults(2).AsString(), "Itau Unibanco");
    EXPECT_FALSE(dlg.Query->Active());

    // The same dialog object is opened a second time, this time to be cancelled.
    screen.Key(VK_ESCAPE);
    EXPECT_TRUE(VarIsNull(dlg.Open()));
    EXPECT_EQ(dlg.GetResults(1).AsInteger(), 341);  // still the row of the last OK
}

TEST_F(SearchTest, PatternOfEachSearchMode) {
    struct {
        const char* radio;
        const char* bound;
    } cases[] = {{"RadioButton1", "%ABC%"}, {"RadioButton2", "ABC%"}, {"RadioButton3", "%ABC"}};
    // A new dialog for each mode, so no radio button or word carries over. The steps refer to this
    // dialog and run within Open() in the same pass, while it is still alive.
    for (auto& c : cases) {
        TF_PesquisaGlobal dlg;
        dlg.Query->SQL().Add("select codigo, nome from banco where upper(nome) like :wordsearch");
        dlg.WordSearch = true;
        screen.Click(c.radio)
            .Type("Word_Search", "abc")
            .Key(VK_F3)
            .Do("bound",
                [&](TCustomForm&) {
                    EXPECT_EQ(dlg.Query->ParamByName("wordsearch").AsString(), c.bound);
                })
            .Click("B_Cancela");
        dlg.Open();
    }
}

TEST_F(SearchTest, TitleClickSortsAscendingThenDescendingKeepingTheCondition) {
    TF_PesquisaGlobal dlg;
    dlg.Query->SQL().Add("select codigo, nome from banco");
    // The query already has an order of its own. A title click has to replace it and leave the
    // condition, which is why each sorted list still has 3 rows.
    dlg.Query->SQL().Add("where upper(nome) like :wordsearch order by codigo");
    dlg.WordSearch = true;
    screen.Type("Word_Search", "bra")
        .Key(VK_F3)
        .TitleClick("DBGrid1", "NOME")
        .Do("asc", rows(3, "Banco do Brasil"))
        .TitleClick("DBGrid1", "NOME")
        .Do("desc", rows(3, "HSBC Bank Brasil"))
        .TitleClick("DBGrid1", "NOME")
        .Do("asc again", rows(3, "Banco do Brasil"))
        .Key(VK_ESCAPE);
    dlg.Open();
    // The last cursor set is the default one, so no busy cursor stays behind after searching and
    // sorting.
    EXPECT_EQ(screen.CursorHistory().back(), crDefault);
}

TEST_F(SearchTest, ColumnSearchOpensWithTheDefaultsAndReturnsTheChosenColumn) {
    TF_PesquisaGlobal2 dlg;
    screen
        .Do("defaults",
            [](TCustomForm& f) {
                auto& d = static_cast<TF_PesquisaGlobal2&>(f);
                // The default column is given to Open() as 2, counted from 1, while Fields()
                // counts from 0.
                EXPECT_EQ(d.ComboBox1->Text(), d.Query->Fields(1).FieldName());
                EXPECT_EQ(d.ComboBox2->Text(), "Contendo");
                EXPECT_EQ(f.ActiveControl(), d.Word_Search);
            })
        .Type("Word_Search", "brasil")
        .Key(VK_RETURN)
        .Do("two", rows(2))
        .DblClick("DBGrid1");
    // The first 1 selects codigo as the result and the 2 makes nome the search column. "brasil"
    // finds codes 1 and 399, and the double click takes the row the query stands on, the first.
    Variant v = dlg.Open("select codigo, nome from banco order by codigo", 1, 2, 1, pgWordSearch);
    EXPECT_EQ(v.AsInteger(), 1);
    EXPECT_FALSE(dlg.Query->Active());
}

TEST_F(SearchTest, OperatorsAndCaseModesBindTheWordAsAParameter) {
    // Each case names the rows it should leave. In lower case mode "BANK" becomes "bank" and is
    // found in "HSBC Bank Brasil", while the identical mode finds no "bank" because the case
    // differs. Codes compare as numbers: >= 237 gives 237, 341 and 399, whereas a comparison as
    // text would add 33.
    struct {
        const char* op;
        const char* caseMode;
        const char* column;
        const char* word;
        int rows;
    } cases[] = {
        {"Iniciado", "RadioMaiuscula", "NOME", "bra", 1},
        {"Finalizado", "RadioMaiuscula", "NOME", "co", 2},
        {"Contendo", "RadioMinuscula", "NOME", "BANK", 1},
        {"Contendo", "RadioIdentico", "NOME", "bank", 0},
        {">=", "RadioIdentico", "CODIGO", "237", 3},
        {"<>", "RadioIdentico", "CODIGO", "33", 4},
        {"=", "RadioMaiuscula", "NOME", "x' or '1'='1", 0},
    };
    for (auto& c : cases) {
        TF_PesquisaGlobal2 dlg;
        screen.Choose("ComboBox1", c.column)
            .Choose("ComboBox2", c.op)
            .Click(c.caseMode)
            .Type("Word_Search", c.word)
            .Click("B_Pesquisa")
            .Do(c.op,
                [&](TCustomForm&) {
                    EXPECT_EQ(dlg.Query->RecordCount(), c.rows) << c.op << " " << c.word;
                    // The word must travel as a parameter, so the quoted piece of the last case
                    // may not turn up in the SQL text. It is compared as one plain value and
                    // matches no name.
                    EXPECT_EQ(dlg.Query->SQL().Text().find("'1'"), std::string::npos);
                })
            .Click("B_Cancela");
        EXPECT_TRUE(VarIsNull(dlg.Open("select codigo, nome from banco", 1, 2, 1, pgWordSearch)));
    }
}

TEST_F(SearchTest, RepeatedSearchesReplaceTheConditionAndTitleClicksKeepIt) {
    TF_PesquisaGlobal2 dlg;
    // Moving to another control and back makes the entry select the old word, so typing replaces
    // it. Without that the field would hold "brabra" and find nothing.
    screen.Type("Word_Search", "bra")
        .Click("B_Pesquisa")
        .Focus("ComboBox2")
        .Type("Word_Search", "bra")  // replaces the word (all selected on entry)
        .Click("B_Pesquisa")
        .TitleClick("DBGrid1", "CODIGO")
        .Do("sorted", rows(3, "Banco do Brasil"))
        .TitleClick("DBGrid1", "NOME")
        .Do("by name", rows(3, "Banco do Brasil"))
        .Do("text",
            [&](TCustomForm&) {
                const auto& sql = dlg.Query->SQL();
                int wheres = 0;
                // Searching from position 0 only and comparing with 0 tests whether the line
                // begins with WHERE. Two searches must leave one such line, not one for each.
                for (int i = 0; i < sql.Count(); ++i) wheres += sql[i].rfind("WHERE ", 0) == 0;
                EXPECT_EQ(wheres, 1);
                // The order clause has to come after the condition, and the second title click
                // replaces the order set by the first.
                EXPECT_EQ(sql[sql.Count() - 1], "ORDER BY \"NOME\"");
            })
        .Key(VK_ESCAPE);
    dlg.Open("select codigo, nome from banco", 1, 2, 1, pgWordSearch);
}

TEST_F(SearchTest, SingleStyleHidesTheSearchPanel) {
    TF_PesquisaGlobal2 dlg;
    screen
        .Do("hidden",
            [&](TCustomForm&) {
                EXPECT_FALSE(dlg.Panel1->Visible);
                EXPECT_FALSE(dlg.Pesquisar1->Enabled);
            })
        .SelectRow("DBGrid1", 2)
        .Click("B_OK");
    // Row 2, counted from 0, is the third by code: 1, 33, then 237. The result column 2, counted
    // from 1, turns it into the name.
    EXPECT_EQ(
        dlg.Open("select codigo, nome from banco order by codigo", 2, 2, 1, pgSingle).AsString(),
        "Bradesco");
}

TEST_F(SearchTest, NewerDialogChoosesASingleRowAtOnceAndHidesRowid) {
    TF_PesquisaGlobal5 dlg;
    screen
        .Do("defaults",
            [&](TCustomForm& f) {
                // The same operator number 1 means "Iniciado" in this dialog and "Contendo" in
                // TF_PesquisaGlobal2.
                EXPECT_EQ(dlg.ComboBox2->Text(), "Iniciado");
                EXPECT_EQ(dlg.ComboBox1->Text(), "NOME");
                // The row identifier is fetched but neither offered for searching nor shown in the
                // grid.
                EXPECT_EQ(dlg.ComboBox1->IndexOf("ROWID"), -1);
                EXPECT_FALSE(dlg.DBGrid1->Columns(0)->Visible);
                EXPECT_FALSE(dlg.B_Localiza->Enabled);
                EXPECT_EQ(f.ActiveControl(), dlg.Word_Search);
                EXPECT_EQ(dlg.Query->FieldByName("NOME").AsString(), "Banco do Brasil");  // sorted
            })
        .Type("Word_Search", "it")
        .Do("enabled", [&](TCustomForm&) { EXPECT_TRUE(dlg.B_Localiza->Enabled); })
        .Key(VK_RETURN);  // one row: chosen without OK
    // The hidden rowid still counts as column 1, so 2 is codigo and 3 is nome. Only one name
    // begins with "it", and its code is returned without a click on OK.
    Variant v = dlg.Open("select rowid, codigo, nome from banco", 2, 3, 1, pgWordSearch, "NOME");
    EXPECT_EQ(v.AsInteger(), 341);
}

TEST_F(SearchTest, NewerDialogWithSeveralRowsGoesBackToTheFirst) {
    TF_PesquisaGlobal5 dlg;
    // Two names begin with "b", Banco do Brasil and Bradesco; HSBC Bank Brasil only contains it.
    // With more than one row left the dialog stays open, placed on the first.
    screen.Type("Word_Search", "b")
        .Click("B_Localiza")
        .Do("first", rows(2))
        .Do("at first", [&](TCustomForm&) { EXPECT_EQ(dlg.Query->RecNo(), 1); })
        .Key(VK_ESCAPE);
    EXPECT_TRUE(VarIsNull(dlg.Open("select codigo, nome from banco", 1, 2, 1, pgWordSearch, "")));
    EXPECT_EQ(dlg.Tag, 1);
    EXPECT_EQ(screen.Transcript().size(), 1u);
}

TEST(SearchText, ColumnNamesAreQuotedAndTheWordOnlyBound) {
    EXPECT_EQ(nomeColunaSQL("NOME"), "\"NOME\"");
    // A quote inside the name is doubled, so it stays part of the name and does not end it.
    EXPECT_EQ(nomeColunaSQL("A\"B"), "\"A\"\"B\"");
    std::string bound;
    // The function returns the condition with a parameter in it and hands the word back through
    // its last argument. Here the word is trimmed and gets its percent sign in front, with its
    // case unchanged.
    EXPECT_EQ(predicadoPesquisa("Finalizado", " abc ", bound), "LIKE :pesquisa");
    EXPECT_EQ(bound, "%abc");
    EXPECT_EQ(predicadoPesquisa("<=", "10", bound), "<= :pesquisa");
    EXPECT_EQ(bound, "10");
    // An operator it does not know becomes "=" and is not copied into the SQL.
    EXPECT_EQ(predicadoPesquisa("; drop table x", "1", bound), "= :pesquisa");
}

}  // namespace
}  // namespace zv

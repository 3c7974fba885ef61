/*
 * Drives the payable-title list and its detail window on a headless screen over a small test
 * database. Screen actions such as Check, Type and Click alternate with Do steps that look at the
 * open form and its query; what was saved is read from the database once showList has returned.
 * Boxes, search text, sort order and current row carry over from one step to the next, so the
 * order of steps matters. Searching and sorting come first, then the rules for saving and
 * deleting, and last the statement texts and one receipt layout.
 */
#include "payables/titulo_pagar.h"

#include <gtest/gtest.h>

#include <vector>

#include "payables/titulo_pagar_detalhe.h"
#include "payables/titulo_pagar_sql.h"
#include "platform/report/viewer.h"
#include "platform/ui/dialogs.h"
#include "tests/payables/payables_fixture.h"
#include "tests/support/document_text.h"

namespace zv {
namespace {

using test::keys;
using test::keySet;
using test::showList;
using Keys = std::set<std::string>;

// The status boxes "Abertos", "Liquidados" and "Vencidos", and the titles a search then lists.
struct StatusCase {
    // The flags stand for CheckBox1, CheckBox2 and CheckBox3 in that order, and the rows are
    // compared as a set, whatever the list's sort order.
    bool aberto, liquidado, vencido;
    Keys rows;
};

// googletest builds a new fixture for each test, so changes made to the titles or to the screen do
// not reach the next one.
class TituloPagarList : public ::testing::Test {
  protected:
    test::PayablesDatabase db;
    HeadlessScreen screen;
    // Goes through the global form pointer at each call, so it is meant for steps that run while
    // showList has the window open.
    TQuery& lista() { return *F_Titulo_Pagar->Q_TituloPagar; }
    void searchByStatus(HeadlessScreen& s, const std::vector<StatusCase>& cases) {
        for (const StatusCase& c : cases) {
            s.Check("CheckBox1", c.aberto)
                .Check("CheckBox2", c.liquidado)
                .Check("CheckBox3", c.vencido);
            // The step takes a copy of the case, so it does not depend on the loop's reference,
            // and it compares the rows only after the click has run the search.
            s.Click("B_Pesquisa").Do("rows", [this, c](TCustomForm&) {
                EXPECT_EQ(keySet(lista()), c.rows) << c.aberto << c.liquidado << c.vencido;
            });
        }
    }
};

TEST_F(TituloPagarList, ShowSearchesOpenTitlesNotYetDueOfAllCompanies) {
    showList(screen, [&](HeadlessScreen& s) {
        s.Do("first search", [&](TCustomForm&) {
            // Of the five titles, 1002 is missing because it is overdue and 1003 because it is
            // settled.
            EXPECT_EQ(keySet(lista()), (Keys{"1001", "1004", "1005"}));
            EXPECT_EQ(F_Titulo_Pagar->Combo_Empresa->Text(), "<Todas>");
            EXPECT_EQ(F_Titulo_Pagar->ComboBox1->Text(), "Numero_Titulo");
            EXPECT_EQ(F_Titulo_Pagar->ComboBox2->Text(), "Contendo");
            EXPECT_EQ(F_Titulo_Pagar->v_origem, "T");
            EXPECT_TRUE(F_Titulo_Pagar->B_Recibo->Visible);
        });
    });
}

TEST_F(TituloPagarList, StatusBoxesChooseTheBlocks) {
    const Keys todos{"1001", "1002", "1003", "1004", "1005"};
    // The boxes add up: open with settled gives the three open titles plus 1003. With no box
    // checked the list is the same as with all three, so an empty choice means no status filter
    // and not an empty list.
    const std::vector<StatusCase> cases = {
        {true, false, false, {"1001", "1004", "1005"}},
        {true, true, false, {"1001", "1003", "1004", "1005"}},
        {true, false, true, {"1001", "1002", "1004", "1005"}},
        {false, true, false, {"1003"}},
        {false, true, true, {"1002", "1003"}},
        {false, false, true, {"1002"}},
        {true, true, true, todos},
        {false, false, false, todos},
    };
    showList(screen, [&](HeadlessScreen& s) {
        searchByStatus(s, cases);
        // A single title (as the installment generator reopens it) skips the status blocks.
        s.Check("CheckBox1", false).Check("CheckBox2", false).Check("CheckBox3", true);
        s.Do("chave", [&](TCustomForm&) {
            lista().Close();
            lista().ParamByName("CHAVE").SetAsFloat(1003);
            lista().Open();
            EXPECT_EQ(keys(lista()), "1003");
        });
    });
}

// The server's today is 15/12/2026 (at 10:00): a title due that day is not yet due, one due the
// day before is overdue.
TEST_F(TituloPagarList, DueTodayIsNotYetDueAndDueYesterdayIsOverdue) {
    // The temporary table holds a full copy of 1001, so a new title needs only its key, number and
    // due date changed before it is inserted. The same row serves twice: first as 1008, due on
    // 15/12, then as 1009, due on 14/12.
    db.run(
        "CREATE TEMP TABLE novos AS SELECT * FROM ZORVA_FIN__TITULO_PAGAR "
        "WHERE SEQUENCIAL_TITULO_PAGAR = 1001;"
        "UPDATE novos SET SEQUENCIAL_TITULO_PAGAR = 1008, NUMERO_TITULO = '1008', "
        "DATA_VENCIMENTO = '2026-12-15 00:00:00';"
        "INSERT INTO ZORVA_FIN__TITULO_PAGAR SELECT * FROM novos;"
        "UPDATE novos SET SEQUENCIAL_TITULO_PAGAR = 1009, NUMERO_TITULO = '1009', "
        "DATA_VENCIMENTO = '2026-12-14 00:00:00';"
        "INSERT INTO ZORVA_FIN__TITULO_PAGAR SELECT * FROM novos;");
    // 1008 has to turn up wherever the open box is checked and 1009 wherever the overdue box is.
    // Neither may come in with the settled box, which brings 1003 alone.
    const std::vector<StatusCase> cases = {
        {true, false, false, {"1001", "1004", "1005", "1008"}},
        {true, true, false, {"1001", "1003", "1004", "1005", "1008"}},
        {false, false, true, {"1002", "1009"}},
        {false, true, true, {"1002", "1003", "1009"}},
    };
    showList(screen, [&](HeadlessScreen& s) { searchByStatus(s, cases); });
}

TEST_F(TituloPagarList, CompanyAndPagForNarrowTheList) {
    // Puts title 1002 into an electronic payment whose item has no RETORNO yet. The list still
    // shows 1 in its own RETORNO column for this title, so that column is not the stored value of
    // the item.
    db.run(
        "INSERT INTO ZORVA_FIN__PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, NUMERO_PAGAMENTO, "
        "DATA_PAGAMENTO, SEQUENCIAL_CONTA_CORRENTE, TIPO, SITUACAO) VALUES (1, 1, "
        "'2026-12-18 00:00:00', 7, 'E', 'A');"
        "INSERT INTO ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO, "
        "SEQUENCIAL_PAGAMENTO, TIPO, SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, VALOR_BRUTO, "
        "RETORNO) VALUES (1, 1, 'E', 1002, 802, 800, NULL)");
    showList(screen, [&](HeadlessScreen& s) {
        s.Do("company 2", [&](TCustomForm&) {
            // Choosing a company lists its titles at once, without a click on B_Pesquisa. The
            // choice goes back to "<Todas>" at the end of the step so that the next search is not
            // held to company 2.
            ASSERT_TRUE(F_Titulo_Pagar->Combo_Empresa->ChooseText("(  2) Zorva Filial Norte Ltda"));
            EXPECT_EQ(keys(lista()), "1004");
            ASSERT_TRUE(F_Titulo_Pagar->Combo_Empresa->ChooseText("<Todas>"));
        });
        // CheckBox4 is the "PagFor" box. Checking it also turns on the overdue box, which was off
        // until now, and 1002 is an overdue title. The open titles disappear from the list
        // although their box is on, as they have no electronic payment.
        s.Click("CheckBox4").Click("B_Pesquisa").Do("waiting for the bank", [&](TCustomForm&) {
            EXPECT_TRUE(F_Titulo_Pagar->CheckBox1->Checked());
            EXPECT_TRUE(F_Titulo_Pagar->CheckBox3->Checked());
            EXPECT_EQ(keys(lista()), "1002");
            EXPECT_EQ(lista().FieldByName("RETORNO").AsInteger(), 1);
        });
        // Checking "PagFor" leaves it checked; the user's click on "Liquidados" unchecks it.
        s.Click("CheckBox2").Do("liquidados", [&](TCustomForm&) {
            EXPECT_FALSE(F_Titulo_Pagar->CheckBox4->Checked());
        });
    });
}

// The chosen operator becomes part of the statement text, and the statement is opened again by a
// title click and by a company change. Each reopening has to leave a single operator in the text.
TEST_F(TituloPagarList, SearchOperatorIsWrittenOnceOverReopens) {
    showList(screen, [&](HeadlessScreen& s) {
        s.Check("CheckBox2", true).Check("CheckBox3", true);
        s.Choose("ComboBox1", "Sequencial_Titulo_Pagar").Choose("ComboBox2", ">=");
        s.Type("Word_Search", "1003").Click("B_Pesquisa");
        // Builds the same check for three moments of the test. The label is captured by value
        // because it is a parameter of the outer lambda and is gone when the returned step runs.
        auto confere = [&](const char* quando) {
            return [&, quando](TCustomForm&) {
                EXPECT_EQ(keySet(lista()), (Keys{"1003", "1004", "1005"})) << quando;
                const std::string sql = lista().SQL().Text();
                EXPECT_NE(sql.find("T.SEQUENCIAL_TITULO_PAGAR >= :CHAVE_PESQUISA"),
                          std::string::npos)
                    << quando;
                // This is what the text would hold if the operator were put in a second time over
                // a statement that already had it.
                EXPECT_EQ(sql.find(">= >="), std::string::npos) << quando;
            };
        };
        s.Do("search", confere("search"));
        s.TitleClick("DBGrid1", "VALOR").Do("title click", confere("title click"));
        // Sorted by VALOR, the amounts are 300.00 for 1005, 1,000.00 for 1003 and 2,500.00 for
        // 1004. The order from the title click holds together with the search condition.
        s.Do("order", [&](TCustomForm&) { EXPECT_EQ(keys(lista()), "1005,1003,1004"); });
        s.Do("company",
             [&](TCustomForm&) { F_Titulo_Pagar->Combo_Empresa->ChooseText("<Todas>"); });
        s.Do("company change", confere("company change"));
    });
}

TEST_F(TituloPagarList, SearchValueForms) {
    showList(screen, [&](HeadlessScreen& s) {
        s.Check("CheckBox2", true).Check("CheckBox3", true);
        // Text: cased, trimmed, wrapped for the operator, compared with LIKE.
        s.Choose("ComboBox2", "Iniciado").Click("RadioMinuscula").Type("Word_Search", " 10 ");
        s.Click("B_Pesquisa").Do("text", [&](TCustomForm&) {
            EXPECT_EQ(lista().ParamByName("NUMERO_TITULO").AsString(), "10%");
            EXPECT_NE(lista().SQL().Text().find("T.NUMERO_TITULO LIKE :NUMERO_TITULO"),
                      std::string::npos);
            EXPECT_EQ(keySet(lista()).size(), 5u);
        });
        // A date, and then values the field cannot take: a message naming it, the rows kept.
        s.Choose("ComboBox1", "Data_Vencimento").Choose("ComboBox2", "<");
        s.Do("clear", [&](TCustomForm&) { F_Titulo_Pagar->Word_Search->SetText(""); });
        s.Type("Word_Search", "05/12/2026").Click("B_Pesquisa").Do("date", [&](TCustomForm&) {
            EXPECT_EQ(keys(lista()), "1002");
        });
        auto limpa = [&](TCustomForm&) { F_Titulo_Pagar->Word_Search->SetText(""); };
        // The date is accepted as day/month/year only. The same day written year first is refused
        // with a message that names the field.
        s.Do("clear", limpa).Type("Word_Search", "2026-12-05").Click("B_Pesquisa");
        s.Answer(mrOk, "Valor inválido para a pesquisa por Data_Vencimento");
        s.Choose("ComboBox1", "Valor").Do("clear", limpa).Type("Word_Search", "mil");
        s.Click("B_Pesquisa");
        s.Answer(mrOk, "Valor inválido para a pesquisa por Valor");
        // Two searches have been refused since the date search, and its row is still listed: a bad
        // value is reported before the open list is touched.
        s.Do("kept", [&](TCustomForm&) { EXPECT_EQ(keys(lista()), "1002"); });
        // 1001 is the title worth exactly 1,500.00, and "<" would have left it out. The operator
        // chosen for the date search is therefore no longer the one in use once the field has
        // changed to "Valor".
        s.Do("clear", limpa)
            .Type("Word_Search", "1500")
            .Key(VK_F9)
            .Do("F9 searches", [&](TCustomForm&) { EXPECT_EQ(keys(lista()), "1001"); });
    });
}

// The key is compared as a whole number (2^53 + 1 is not its neighbour 2^53, as through a
// double), the amount as an exact value; a key with a fraction is no key.
TEST_F(TituloPagarList, NumberSearchesBindTheKeyAsAnIntegerAndTheAmountAsCurrency) {
    // Gives two titles neighbouring keys that a double cannot tell apart: 9007199254740993 rounds
    // to 9007199254740992. Bound as a double, a search for the key of the former 1002 would find
    // the former 1001. The amount 0.29 is chosen because it has no exact binary form either.
    db.run(
        "UPDATE ZORVA_FIN__TITULO_PAGAR SET SEQUENCIAL_TITULO_PAGAR = 9007199254740992 WHERE "
        "SEQUENCIAL_TITULO_PAGAR = 1001;"
        "UPDATE ZORVA_FIN__TITULO_PAGAR SET SEQUENCIAL_TITULO_PAGAR = 9007199254740993 WHERE "
        "SEQUENCIAL_TITULO_PAGAR = 1002;"
        "UPDATE ZORVA_FIN__TITULO_PAGAR SET VALOR = 0.29 WHERE SEQUENCIAL_TITULO_PAGAR = 1004;");
    showList(screen, [&](HeadlessScreen& s) {
        auto limpa = [&](TCustomForm&) { F_Titulo_Pagar->Word_Search->SetText(""); };
        s.Check("CheckBox2", true).Check("CheckBox3", true);
        s.Choose("ComboBox1", "Sequencial_Titulo_Pagar").Choose("ComboBox2", "=");
        s.Type("Word_Search", "9007199254740993").Click("B_Pesquisa").Do("key", [&](TCustomForm&) {
            EXPECT_EQ(keys(lista()), "9007199254740993");
            EXPECT_EQ(lista().ParamByName("CHAVE_PESQUISA").DataType(), ftLargeint);
        });
        // The comma is the decimal sign here, so this is 1003.5. It is refused rather than cut to
        // 1003 or rounded to 1004, either of which would list a title the user did not ask for.
        s.Do("clear", limpa).Type("Word_Search", "1003,5").Click("B_Pesquisa");
        s.Answer(mrOk, "Valor inválido para a pesquisa por Sequencial_Titulo_Pagar");
        s.Do("kept", [&](TCustomForm&) { EXPECT_EQ(keys(lista()), "9007199254740993"); });
        s.Choose("ComboBox1", "Valor").Choose("ComboBox2", "=");
        s.Do("clear", limpa)
            .Type("Word_Search", "0,29")
            .Click("B_Pesquisa")
            .Do("amount", [&](TCustomForm&) {
                EXPECT_EQ(keys(lista()), "1004");
                // The row alone would not prove how the amount was bound, since a double can match
                // by luck. Type and value of the parameter are therefore checked as well.
                const TParam& valor = lista().ParamByName("VALOR");
                EXPECT_EQ(valor.DataType(), ftCurrency);
                EXPECT_EQ(valor.Value().AsCurrency(), Currency::parse("0.29"));
            });
    });
}

TEST_F(TituloPagarList, GridColoursFollowDueAndSettlement) {
    showList(screen, [&](HeadlessScreen& s) {
        s.Check("CheckBox2", true).Check("CheckBox3", true).Click("B_Pesquisa");
        // Sorting by key fixes which title stands in which row, as the colours below are asked for
        // by row index: row 0 is 1001, row 1 is 1002 and row 2 is 1003.
        s.TitleClick("DBGrid1", "SEQUENCIAL_TITULO_PAGAR").Focus("Word_Search");
        s.Do("colours", [&](TCustomForm&) {
            TDBGrid& g = *F_Titulo_Pagar->DBGrid1;
            // An assertion and not an expectation, because with other rows in the list the colours
            // would be those of the wrong titles.
            ASSERT_EQ(keys(lista()), "1001,1002,1003,1004,1005");
            EXPECT_EQ(g.DrawCell(0, 3).Font.Color, clBlue);        // open, not due
            EXPECT_EQ(g.DrawCell(1, 3).Font.Color, clRed);         // open, overdue
            EXPECT_EQ(g.DrawCell(2, 3).Font.Color, clWindowText);  // settled
            EXPECT_EQ(g.Columns(10)->Alignment, taCenter);
        });
    });
}

// A title click reads the list again in the new order and keeps its first row current, in the
// grid as in the query, whichever row was current; the values shown are today's, after a change.
TEST_F(TituloPagarList, SortKeepsTheFirstRowOfTheNewOrderWithCurrentValues) {
    // Builds a step that checks the first row from both sides: the grid counts rows from 0 and the
    // query counts records from 1, so 0 and 1 mean the same row. Amounts are compared exactly,
    // which is sound for whole numbers such as 300 and 3000.
    auto atual = [&](const char* chave, double atualizado) {
        return [&, chave, atualizado](TCustomForm&) {
            EXPECT_EQ(F_Titulo_Pagar->DBGrid1->Row(), 0);
            EXPECT_EQ(lista().RecNo(), 1);
            EXPECT_EQ(lista().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString(), chave);
            EXPECT_EQ(lista().FieldByName("VALOR_ATUALIZADO").AsFloat(), atualizado);
        };
    };
    showList(screen, [&](HeadlessScreen& s) {
        s.Check("CheckBox2", true).Check("CheckBox3", true).Click("B_Pesquisa");
        // The cursor is moved to the fourth row before the sort. Had it stayed on the first, the
        // test could not tell a reset cursor from one left alone.
        s.TitleClick("DBGrid1", "SEQUENCIAL_TITULO_PAGAR").SelectRow("DBGrid1", 3);
        s.TitleClick("DBGrid1", "VALOR").Do("ascending: 300.00 first", atual("1005", 300));
        // Changes the amount in the database while the list is open. The next title click must
        // sort by the new 3,000.00 and show it, which it could not do by reordering rows it had
        // already read.
        s.Do("1005 now the largest", [&](TCustomForm&) {
            db.run(
                "UPDATE ZORVA_FIN__TITULO_PAGAR SET VALOR = 3000 WHERE SEQUENCIAL_TITULO_PAGAR = "
                "1005");
        });
        // A second click on the same title turns the order round. The cursor is again moved away
        // from the first row beforehand.
        s.SelectRow("DBGrid1", 2).TitleClick("DBGrid1", "VALOR");
        s.Do("descending: 3,000.00 first", atual("1005", 3000));
        s.Do("order", [&](TCustomForm&) { EXPECT_EQ(keys(lista()), "1005,1004,1001,1003,1002"); });
    });
}

// A list of many titles reads each title's row when it is shown: one deleted elsewhere after the
// list opened shows empty, never another title's values, and the titles around it show their own.
TEST_F(TituloPagarList, FarTitleDeletedAfterTheSearchShowsEmpty) {
    db.run(
        "CREATE TEMP TABLE novos AS SELECT * FROM ZORVA_FIN__TITULO_PAGAR "
        "WHERE SEQUENCIAL_TITULO_PAGAR = 1001");
    std::string copias;
    // Adds keys 3000 to 3099 with numbers C-0 to C-99 and amounts 100 to 199. Each turn changes
    // the one template row and then inserts it, so the two statements have to stay in this order.
    for (int i = 0; i < 100; ++i)
        copias += "UPDATE novos SET SEQUENCIAL_TITULO_PAGAR = " + std::to_string(3000 + i) +
                  ", NUMERO_TITULO = 'C-" + std::to_string(i) +
                  "', VALOR = " + std::to_string(100 + i) +
                  "; INSERT INTO ZORVA_FIN__TITULO_PAGAR SELECT * FROM novos;";
    db.run(copias);
    showList(screen, [&](HeadlessScreen& s) {
        s.Check("CheckBox2", true).Check("CheckBox3", true).Click("B_Pesquisa");
        s.TitleClick("DBGrid1", "SEQUENCIAL_TITULO_PAGAR");
        s.Do("deleted elsewhere", [&](TCustomForm&) {
            // The five titles of the base data and the 100 copies make 105.
            EXPECT_EQ(lista().RecordCount(), 105);
            db.run("DELETE FROM ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 3090");
        });
        // Sorted by key, rows 0 to 4 are 1001 to 1005 and row 5 is 3000, so row 95 is the deleted
        // 3090. It still takes up a row, since the list has not been searched again.
        s.SelectRow("DBGrid1", 95).Do("empty", [&](TCustomForm&) {
            for (const char* c : {"SEQUENCIAL_TITULO_PAGAR", "NUMERO_TITULO", "VALOR",
                                  "VALOR_ATUALIZADO", "RAZAO_SOCIAL_FORNECEDOR"})
                EXPECT_TRUE(lista().FieldByName(c).IsNull()) << c;
        });
        // Row 96 is 3091, made in the turn with i = 91, hence number C-91 and amount 100 + 91 =
        // 191. An offset caused by the deleted row would show here.
        s.SelectRow("DBGrid1", 96).Do("its neighbour", [&](TCustomForm&) {
            EXPECT_EQ(lista().FieldByName("NUMERO_TITULO").AsString(), "C-91");
            EXPECT_EQ(lista().FieldByName("VALOR").AsFloat(), 191);
        });
        s.Click("B_Pesquisa").Do("searched again", [&](TCustomForm&) {
            EXPECT_EQ(lista().RecordCount(), 104);
        });
    });
}

// Record rules ------------------------------------------------------------------------------------

TEST_F(TituloPagarList, NewTitleGetsItsDefaultsAndIsWrittenByTheInsertStatement) {
    // Takes species 1 away from the species allowed to users, so a new title cannot start with it
    // and gets the next choice, "TIT".
    db.run("DELETE FROM ZORVA_FIN__ESPECIE_TITULO_USUARIO WHERE SEQUENCIAL_ESPECIE_TITULO = 1");
    showList(screen, [&](HeadlessScreen& s) {
        s.Click("B_Novo").ExpectWindow("F_Titulo_Pagar_Detalhe");
        s.Do("defaults", [&](TCustomForm&) {
            TQuery& q = lista();
            // The key is there before the title is saved, and the query after the window run
            // relies on it to find the stored row.
            EXPECT_EQ(q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsInteger(), 2001);
            EXPECT_EQ(q.FieldByName("CODIGO_EMPRESA").AsInteger(), 1);
            EXPECT_EQ(q.FieldByName("CODIGO_EMPRESA_LOCAL").AsInteger(), 1);
            EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "D");
            EXPECT_EQ(q.FieldByName("CODIGO_ESPECIE").AsString(), "TIT");  // DUP not allowed
            EXPECT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "00");
            EXPECT_EQ(q.FieldByName("TIPO_DESCONTO").AsString(), "P");
            EXPECT_EQ(q.FieldByName("DATA_EMISSAO").AsString(), "15/12/2026");
            q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(801);
            q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("Papelaria Central Ltda");
            q.FieldByName("NUMERO_TITULO").SetAsString("N-1");
            q.FieldByName("VALOR").SetAsFloat(123.4567);
            // The time of 17:30 is given on purpose: the stored due date has to end in 00:00:00.
            q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(EncodeDateTime(2027, 1, 10, 17, 30, 0));
            q.FieldByName("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(EncodeDate(2027, 1, 10));
            // These fields are emptied after the defaults were set, so that the insert statement
            // itself has to supply the replacements: 0 for the amounts and "." for the bank's
            // number.
            for (const char* c : {"MULTA", "MORA_DIARIA", "NUMERO_TITULO_BANCO", "VALOR_DOCUMENTO"})
                q.FieldByName(c).Clear();
        });
        s.Click("B_Grava");
    });
    // Joining with || gives NULL as soon as one part is NULL, so this comparison also shows that
    // none of the columns was stored empty. The four decimals of 123.4567 come back unrounded.
    EXPECT_EQ(db.value("SELECT NUMERO_TITULO || '|' || DATA_VENCIMENTO || '|' || VALOR || '|' || "
                       "MULTA || '|' || MORA_DIARIA || '|' || NUMERO_TITULO_BANCO || '|' || "
                       "VALOR_DOCUMENTO || '|' || CODIGO_USUARIO FROM ZORVA_FIN.TITULO_PAGAR "
                       "WHERE SEQUENCIAL_TITULO_PAGAR = 2001"),
              "N-1|2027-01-10 00:00:00|123.4567|0|0|.|0|1");
}

TEST_F(TituloPagarList, ModifyStatementKeepsInsertOnlyColumnsAndZeroesTheExchangeValue) {
    // Prepares three outcomes for one save: the document value must stay NULL, the exchange value
    // must turn from NULL into 0, and the incoming invoice must keep its 55.
    db.run(
        "UPDATE ZORVA_FIN__TITULO_PAGAR SET VALOR_DOCUMENTO = NULL, VALOR_FECHAMENTO_CAMBIO = "
        "NULL, SEQUENCIAL_NOTA_ENTRADA = 55 WHERE SEQUENCIAL_TITULO_PAGAR = 1001");
    showList(screen, [&](HeadlessScreen& s) {
        s.Do("row", [&](TCustomForm&) {
            ASSERT_TRUE(lista().Locate("SEQUENCIAL_TITULO_PAGAR", Variant(1001)));
        });
        s.Click("B_Altera").ExpectWindow("F_Titulo_Pagar_Detalhe");
        s.Do("change", [&](TCustomForm&) {
            // The field accepts 99 in the open row, but the update statement does not write this
            // column, so 55 is still stored afterwards.
            lista().FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsInteger(99);
            // The number of a stored title is locked; the remark is not.
            lista().FieldByName("OBSERVACAO").SetAsString("1001-A");
        });
        s.Click("B_Grava");
    });
    // VALOR_DOCUMENTO is expected to be NULL and would blank the whole joined text, hence the
    // IFNULL around it. The exchange value needs none, as it is stored as 0.
    EXPECT_EQ(db.value("SELECT OBSERVACAO || '|' || IFNULL(VALOR_DOCUMENTO, 'null') || '|' || "
                       "VALOR_FECHAMENTO_CAMBIO || '|' || SEQUENCIAL_NOTA_ENTRADA FROM "
                       "ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1001"),
              "1001-A|null|0|55");
}

// Uses TEST and not the fixture, because each case alters the stored data in its own way and needs
// its own database and screen.
TEST(TituloPagarRules, BeforePostRefusalsKeepTheRowInEdit) {
    struct Case {
        const char* name;
        std::string setup;  // raw SQL run before the window opens
        // May be empty, for cases where the stored data alone causes the refusal; it is tested
        // before the call, since calling an empty std::function throws.
        std::function<void(TQuery&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"no supplier", "", [](TQuery& q) { q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").Clear(); },
         "Fornecedor inexistente ou inativo!"},
        {"inactive supplier",
         "UPDATE ZORVA_MAT__FORNECEDOR SET SITUACAO = 'I' WHERE CODIGO_FORNECEDOR = 801",
         {},
         "ATENÇÃO: Este fornecedor está inativo !"},
        {"inactive entity",
         "INSERT INTO ZORVA_VEN__ENTIDADE VALUES (5, 'X', 0); UPDATE ZORVA_MAT__FORNECEDOR SET "
         "ID_ENTIDADE = 5 WHERE CODIGO_FORNECEDOR = 801",
         {},
         "encontra-se inativado no Sistema"},
        {"unknown species", "",
         [](TQuery& q) { q.FieldByName("CODIGO_ESPECIE").SetAsString("XX"); },
         "Espécie de título inexistente: \"XX\""},
        {"species not allowed",
         "DELETE FROM ZORVA_FIN__ESPECIE_TITULO_USUARIO WHERE SEQUENCIAL_ESPECIE_TITULO = 3",
         [](TQuery& q) { q.FieldByName("CODIGO_ESPECIE").SetAsString("NF"); },
         "Espécie de título não permitida para o usuário!"},
        {"discount without date", "", [](TQuery& q) { q.FieldByName("DESCONTO").SetAsFloat(5); },
         "não foi informado a Data Limite do Desconto"},
        // The save runs the focused location edit's exit first, which refuses the company.
        {"collection place not permitted", "",
         [](TQuery& q) { q.FieldByName("CODIGO_EMPRESA_LOCAL").SetAsInteger(3); },
         "Empresa não permitida!"},
        {"contract missing", "", [](TQuery& q) { q.FieldByName("ORIGEM").SetAsString("T"); },
         "É necessário informar o contrato !"},
        {"academic document", "",
         [](TQuery& q) {
             // For origin "C" the document has to be a registration number, and the letter in
             // "12a" makes it fail.
             q.FieldByName("ORIGEM").SetAsString("C");
             q.FieldByName("DOCUMENTO").SetAsString("12a");
         },
         "não é um número de matrícula"},
        {"favored changed on approved title",
         "UPDATE ZORVA_FIN__TITULO_PAGAR SET SITUACAO_APROVACAO = 'A', CODIGO_FAVORECIDO = 802 "
         "WHERE SEQUENCIAL_TITULO_PAGAR = 1001",
         [](TQuery& q) { q.FieldByName("CODIGO_FAVORECIDO").Clear(); },
         "O Favorecido não pode ser alterado com o Título Aprovado"},
    };
    for (const Case& c : cases) {
        test::PayablesDatabase local;
        if (!c.setup.empty()) local.run(c.setup);
        HeadlessScreen sc;
        showList(sc, [&](HeadlessScreen& s) {
            s.Do("row", [&](TCustomForm&) {
                F_Titulo_Pagar->Q_TituloPagar->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(1001));
            });
            s.Click("B_Altera").ExpectWindow("F_Titulo_Pagar_Detalhe");
            s.Do("change", [&](TCustomForm&) {
                // The remark is altered in every case, so those without a change of their own also
                // send an altered row to the save.
                F_Titulo_Pagar->Q_TituloPagar->FieldByName("OBSERVACAO").SetAsString("x");
                if (c.change) c.change(*F_Titulo_Pagar->Q_TituloPagar);
            });
            // Some of the expected messages are only a part of the text shown, for instance
            // "encontra-se inativado no Sistema".
            s.Click("B_Grava").Answer(mrOk, c.message);
            s.Do("still editing", [&](TCustomForm&) {
                // The refusal must leave the row in edit, so that the user can correct the entry
                // and save again without typing it anew.
                EXPECT_EQ(F_Titulo_Pagar->Q_TituloPagar->State(), dsEdit) << c.name;
            });
            // As the row is still being edited, closing the window brings up a question, which is
            // answered with No.
            s.CloseWindow().Answer(mrNo);
        });
        EXPECT_EQ(local.value("SELECT NUMERO_TITULO FROM ZORVA_FIN.TITULO_PAGAR WHERE "
                              "SEQUENCIAL_TITULO_PAGAR = 1001"),
                  "1001")
            << c.name;
    }
}

TEST_F(TituloPagarList, EmissionWindowOfManualTitles) {
    // Allows an emission date up to 5 days back. With today at 15/12/2026 the range runs from
    // 10/12/2026 to 15/12/2026, and these are the dates the message names.
    db.run(
        "INSERT INTO ZORVA_FIS__PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES "
        "('p$dias_emissao_titulo_avulso', 5)");
    showList(screen, [&](HeadlessScreen& s) {
        s.Click("B_Novo").ExpectWindow("F_Titulo_Pagar_Detalhe");
        // Fills a complete new title whose emission date alone varies, so nothing else can stop
        // the save. It can run a second time on the same new row, because a refused save leaves
        // that row open.
        auto preenche = [&](int diasAtras) {
            return [&, diasAtras](TCustomForm&) {
                TQuery& q = lista();
                q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(801);
                q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("Papelaria Central Ltda");
                q.FieldByName("NUMERO_TITULO").SetAsString("AV-1");
                q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(EncodeDate(2027, 1, 10));
                q.FieldByName("DATA_EMISSAO")
                    .SetAsDateTime(IncDay(EncodeDate(2026, 12, 15), -diasAtras));
            };
        };
        // Six days back is 09/12/2026, one day outside the range.
        s.Do("six days back", preenche(6)).Click("B_Grava");
        s.Answer(IDOK,
                 "Data de Emissão não permitida!\r Informe uma data entre 10/12/2026 e 15/12/2026");
        // Five days back is 10/12/2026, the first day of the range, and it is accepted: the limit
        // itself belongs to the range.
        s.Do("five days back", preenche(5)).Click("B_Grava");
        s.Do("saved",
             [&](TCustomForm&) { EXPECT_FALSE(F_Titulo_Pagar_Detalhe->DBDateEdit1->Enabled); });
    });
    EXPECT_EQ(
        db.value("SELECT DATA_EMISSAO FROM ZORVA_FIN.TITULO_PAGAR WHERE NUMERO_TITULO = 'AV-1'"),
        "10/12/2026");
}

TEST_F(TituloPagarList, DeleteGuardsAndAuditText) {
    // Switches the audit log on, as the last check reads the entry written for the deleted title.
    db.run("UPDATE ZORVA__CONFIG_ZORVA SET ATIVA_LOG_AUDITORIA = 1");
    showList(screen, [&](HeadlessScreen& s) {
        s.Check("CheckBox2", true).Check("CheckBox3", true).Click("B_Pesquisa");
        auto linha = [&](int chave) {
            return [&, chave](TCustomForm&) {
                ASSERT_TRUE(lista().Locate("SEQUENCIAL_TITULO_PAGAR", Variant(chave)));
            };
        };
        // The question comes first and the rule is applied after the Yes, so the user confirms a
        // deletion that may still be refused. 1005 is stopped by its origin, 1004 by its approval,
        // and 1001 passes.
        s.Do("1005", linha(1005)).Click("B_Exclui").Answer(mrYes, "Deseja excluir registro?");
        s.Answer(mrOk, "Só é permitido excluir Títulos de Origem Notas de Entrada");
        s.Do("1004", linha(1004)).Click("B_Exclui").Answer(mrYes);
        s.Answer(mrOk, "Não é permitido excluir um título já aprovado!");
        s.Do("1001", linha(1001)).Click("B_Exclui").Answer(mrYes);
        s.Do("deleted", [&](TCustomForm&) {
            EXPECT_EQ(keySet(lista()), (Keys{"1002", "1003", "1004", "1005"}));
        });
    });
    // The count covers the three titles tried: 1004 and 1005 are still stored and 1001 is gone.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM ZORVA_FIN.TITULO_PAGAR WHERE "
                       "SEQUENCIAL_TITULO_PAGAR IN (1001, 1004, 1005)"),
              "2");
    // The entry describes the title as it was before the deletion. Nothing had been paid on it, so
    // the settlement date is blank and the amount paid is 0,00.
    EXPECT_EQ(db.value("SELECT ACTION || '|' || FORM || '|' || OBSERVACAO FROM ZORVA.LOG_ZORVA"),
              "EXCLUSAO|F_Titulo_Pagar|Número: 1001; Chave: 1001; Emissao: 01/12/2026; "
              "Vencimento: 28/12/2026; Valor: 1.500,00; Baixa: ; Valor Pago: 0,00");
}

TEST_F(TituloPagarList, ApprovedTitleOfALockedCompanyOpensReadOnly) {
    showList(screen, [&](HeadlessScreen& s) {
        s.Do("1004", [&](TCustomForm&) {
            ASSERT_TRUE(lista().Locate("SEQUENCIAL_TITULO_PAGAR", Variant(1004)));
            // A marker value: if opening the title for viewing filled Log_Zorva, "antes" would be
            // gone when it is checked after the window has closed.
            F_Titulo_Pagar->Log_Zorva = "antes";
        });
        s.Click("B_Altera").ExpectWindow("F_Titulo_Pagar_Detalhe");
        // The button is the same as for a change, but the row stays in browse state, so nothing
        // can be typed into it or saved.
        s.Do("browse", [&](TCustomForm&) {
            EXPECT_EQ(lista().State(), dsBrowse);
            EXPECT_FALSE(F_Titulo_Pagar_Detalhe->AtivaOuDesativa);
        });
        s.CloseWindow();
        s.Do("after", [&](TCustomForm&) {
            EXPECT_EQ(F_Titulo_Pagar->Log_Zorva, "antes");
            // Viewing still ties the totals query of the detail window to the title: its first
            // parameter holds the key 1004.
            EXPECT_EQ(F_Titulo_Pagar_Detalhe->Q_Total->Params()[0].AsFloat(), 1004);
        });
        // The same title in a company that allows the change opens for editing.
        s.Do("1001", [&](TCustomForm&) {
            ASSERT_TRUE(lista().Locate("SEQUENCIAL_TITULO_PAGAR", Variant(1001)));
        });
        // With the row in edit, Log_Zorva takes a description of the title as it stands before the
        // change. Unlike the text for a deletion it starts at the key and ends with the place of
        // collection.
        s.Click("B_Altera").Do("edit", [&](TCustomForm&) {
            EXPECT_EQ(lista().State(), dsEdit);
            EXPECT_EQ(F_Titulo_Pagar->Log_Zorva,
                      "Chave: 1001; Emissao: 01/12/2026; Vencimento: 28/12/2026; Valor: "
                      "1.500,00; Baixa: ; Valor Pago: 0,00; Local de cobrança: 1");
        });
        s.CloseWindow();
    });
}

TEST_F(TituloPagarList, RightsDisableNewAndDeleteAndTurnChangeIntoView) {
    // Withdraws the three rights in one statement, before the window opens, since the buttons are
    // checked as soon as it is shown.
    db.run("UPDATE ZORVA__USUARIO_DIREITO SET NO_INSERT = 1, NO_UPDATE = 1, NO_DELETE = 1");
    showList(screen, [&](HeadlessScreen& s) {
        s.Do("rights", [&](TCustomForm&) {
            EXPECT_FALSE(F_Titulo_Pagar->B_Novo->Enabled);
            EXPECT_FALSE(F_Titulo_Pagar->B_Exclui->Enabled);
            // Without the right to change, the button is not disabled but renamed, so the title
            // can still be opened for reading.
            EXPECT_EQ(F_Titulo_Pagar->B_Altera->Caption, "&Visualiza");
        });
    });
}

// Checks the wording of the statements without a database. The conversions are written into the
// SQL text, so one lost from either statement is caught here directly.
TEST(TituloPagarStatements, UpdateStatementsConvertAsStored) {
    const std::string ins = titulo_pagar_sql::insercao();
    const std::string mod = titulo_pagar_sql::alteracao();
    // A column added to or taken from the written ones changes this number, which makes the change
    // a deliberate one.
    EXPECT_EQ(titulo_pagar_sql::colunasGravadas().size(), 68u);
    // The insert replaces an empty document value by 0 but passes the exchange value as it is; the
    // comma after the parameter shows that no NVL closes around it. The update does the reverse
    // with both columns, as checked next.
    for (const char* c : {"TRUNC(:DATA_EMISSAO)", "TRUNC(:DATA_DESCONTO)", "NVL(:MULTA, 0)",
                          "NVL(:VALOR_JUROS, 0)", "NVL(:NUMERO_TITULO_BANCO, '.')",
                          "NVL(:VALOR_DOCUMENTO, 0)", ":VALOR_FECHAMENTO_CAMBIO,"}) {
        EXPECT_NE(ins.find(c), std::string::npos) << c;
    }
    EXPECT_NE(mod.find("VALOR_FECHAMENTO_CAMBIO = NVL(:VALOR_FECHAMENTO_CAMBIO, 0)"),
              std::string::npos);
    EXPECT_NE(mod.find("VALOR_DOCUMENTO = :VALOR_DOCUMENTO"), std::string::npos);
    // The " =" is part of the search, so only an assignment counts and the column name may occur
    // elsewhere. The update must leave these columns alone, so that a saved change does not
    // replace the user or the incoming invoice recorded at the insert.
    for (const char* c : {"CODIGO_USUARIO =", "SEQUENCIAL_NOTA_ENTRADA =",
                          "ID_ADIANTAMENTO_FORNECEDOR =", "SEQUENCIAL_ROMANEIO ="}) {
        EXPECT_EQ(mod.find(c), std::string::npos) << c;
    }
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Layout B for titles of two suppliers in two companies: one receipt each, with its own company
// block, its supplier's paid amount and the words of that amount.
TEST(TituloPagarReceipts, LayoutBOneReceiptPerSupplierWithItsOwnCompany) {
    test::PayablesDatabase db;
    // Pays 1004 in full with 2,500.00, so that its supplier has an amount paid to show beside the
    // 1,000.00 of title 1003.
    db.run(
        "UPDATE ZORVA__CONFIG_ZORVA SET IMPRIME_RECIBO_PAGAR = 'LAYOUT_B';"
        "INSERT INTO ZORVA_FIN__PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, "
        "DATA_PAGAMENTO, VALOR_LIQUIDO, CODIGO_TIPO_BAIXA) VALUES (9, 1004, '2026-12-14 "
        "00:00:00', 2500, 1)");
    HeadlessScreen screen;
    std::string text;
    test::showList(screen, [&](HeadlessScreen& s) {
        s.Check("CheckBox2", true).Check("CheckBox3", true).Click("B_Pesquisa");
        s.TitleClick("DBGrid1", "SEQUENCIAL_TITULO_PAGAR");
        s.Do("pick 1003 and 1004", [&](TCustomForm&) {
            // In key order row 2 is 1003 and row 3 is 1004: two suppliers and two companies in one
            // selection.
            TDBGrid& g = *F_Titulo_Pagar->DBGrid1;
            g.SelectRow(2);
            g.SetCurrentRowSelected(true);
            g.SelectRow(3);
            g.SetCurrentRowSelected(true);
        });
        s.Click("B_Recibo").Do("pages", [&](TCustomForm& preview) {
            auto* viewer = preview.Find<TDocumentViewer>("ppViewer1");
            ASSERT_NE(viewer, nullptr);
            // The texts of the pages come as one string with "|" after each piece. The bar in the
            // searches below therefore ties a match to the end of a piece.
            text = test::allText(viewer->Pages());
        });
        s.CloseWindow();
    });
    auto at = [&](const std::string& part, std::size_t from = 0) { return text.find(part, from); };
    // Takes the later of the two suppliers' first positions. A missing name gives npos, the
    // largest value, which is then the one picked whichever name it is, so the assertion below
    // fails if either supplier is absent.
    std::size_t second = at("Maria das Graças Souza|") < at("Papelaria Central Ltda|")
                             ? at("Papelaria Central Ltda|")
                             : at("Maria das Graças Souza|");
    ASSERT_NE(second, std::string::npos) << text;
    for (const char* part :
         {"1ª Via|", "2ª Via|", "R$1.000,00|", "(mil reais)|", "R$2.500,00|",
          "(dois mil e quinhentos reais)|", "Zorva Demonstração Ltda|", "Zorva Filial Norte Ltda|"})
        EXPECT_NE(at(part), std::string::npos) << part << "\n" << text;
    // Each receipt carries the company of its own titles.
    std::size_t maria = at("(mil reais)|");
    // The words of the amounts mark where each receipt lies, since which supplier comes first is
    // left open.
    std::size_t papelaria = at("(dois mil e quinhentos reais)|");
    // If the receipt over 1,000.00 comes first, its company must be named before the words of the
    // other amount. If it comes second, the search starts at those words and the name must follow
    // them. A name that is not found gives npos, which is below neither limit, so the check fails.
    EXPECT_LT(at("Zorva Demonstração Ltda|", maria < papelaria ? 0 : papelaria),
              maria < papelaria ? papelaria : text.size());
}

}  // namespace
}  // namespace zv

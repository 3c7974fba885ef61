// The payable-title detail window through the headless screen, over the demo titles and the
// detail demo (apportionment, reversal, dollar and advance titles).

#include "payables/titulo_pagar_detalhe.h"

#include <gtest/gtest.h>

#include "payables/modalidade_titulo.h"
#include "payables/titulo_pagar.h"
#include "payables/titulo_pagar_detalhe_custo.h"
#include "tests/payables/payables_fixture.h"

namespace zv {
namespace {

using test::showList;

// Gives each test its own demo database and a headless screen. The tests describe user actions as
// steps, look at the window and the list's dataset inside those steps, and read the database
// afterwards to see what was really stored. The screen is declared after the database, so it is
// destroyed first.
class TituloPagarDetalhe : public ::testing::Test {
  protected:
    test::PayablesDatabase db{true};
    HeadlessScreen screen;
    // The list's query is also the dataset that the detail window edits. Its state tells whether
    // the title is being changed (dsEdit) or only viewed (dsBrowse), and its fields hold values
    // not yet saved.
    TQuery& lista() { return *F_Titulo_Pagar->Q_TituloPagar; }
    TF_Titulo_Pagar_Detalhe& janela() { return *F_Titulo_Pagar_Detalhe; }
    // Opens `chave` from the list (every status shown) with B_Altera.
    void abre(HeadlessScreen& s, int chave) {
        // Leaves the window open, so the caller has to add the steps that close it.
        s.Check("CheckBox2", true).Check("CheckBox3", true).Click("B_Pesquisa");
        // The key is captured by value because it is a parameter of abre and may be gone when the
        // step runs. The rest is reached through the fixture, which outlives the steps.
        s.Do("row", [&, chave](TCustomForm&) {
            ASSERT_TRUE(lista().Locate("SEQUENCIAL_TITULO_PAGAR", Variant(chave)));
        });
        s.Click("B_Altera").ExpectWindow("F_Titulo_Pagar_Detalhe");
    }
    // Reads the database directly and not the window's dataset, so it sees only what was written.
    std::string valor(const std::string& sql) { return db.value(sql); }
};

TEST_F(TituloPagarDetalhe, ViewingAnApprovedTitleChangesNothing) {
    // SQLite counts the rows inserted, updated and deleted since the connection was opened. An
    // equal count at the end therefore rules out even a write that puts the same value back, which
    // comparing the data would miss. Loading the demo counts too, hence the reading taken here.
    int antes = sqlite3_total_changes(db.handle);
    showList(screen, [&](HeadlessScreen& s) {
        abre(s, 1004);
        s.Do("locked view", [&](TCustomForm&) {
            // The title is approved, so the list's dataset must not enter edit mode when the
            // window opens.
            EXPECT_EQ(lista().State(), dsBrowse);
            for (TControl* c : std::initializer_list<TControl*>{
                     janela().DBEdit7, janela().DBEdit15, janela().edmObservacao, janela().DBEdit8,
                     janela().RG_Origem})
                EXPECT_FALSE(c->Enabled) << c->Name();
            // The label is bound to what is left to apportion when the title has apportionment
            // rows. For a title without rows it is bound to VALOR instead, as the test of a new
            // row shows.
            EXPECT_EQ(janela().DBText12->DataField(), "A_DISTRIBUIR");
            EXPECT_EQ(janela().DBText12->Caption, "0,00");
            // Approved, but ZORVA may change the apportionment of approved titles.
            EXPECT_TRUE(janela().b_adiciona->Enabled);
        });
        // Each tab is visited because choosing one can itself write: in the next test, opening the
        // modality tab stores a value. For a title only being viewed it must not.
        s.Choose("PageControl1", "Distribuição Financeira");
        s.Choose("PageControl1", "Modalidade Pagamento");
        s.Choose("PageControl1", "Histórico Pagamento");
        s.CloseWindow();
    });
    EXPECT_EQ(sqlite3_total_changes(db.handle), antes);
}

// The tab is built on its sheet, the locks reach its buttons, and a title being changed stores
// what is left to assign when the tab is chosen.
TEST_F(TituloPagarDetalhe, ModalityTabOnItsSheetStoresWhatIsLeftToAssign) {
    // The stored value is set to zero first. Otherwise a 1500 already there could not be told from
    // one stored by the tab.
    db.run(
        "UPDATE ZORVA_FIN__TITULO_PAGAR SET VALOR_CARTEIRA = 0 WHERE SEQUENCIAL_TITULO_PAGAR = "
        "1001");
    showList(screen, [&](HeadlessScreen& s) {
        abre(s, 1001);
        s.Choose("PageControl1", "Modalidade Pagamento");
        s.Do("tab", [&](TCustomForm&) {
            TModalidadesTitulo* m = janela().Modalidades();
            ASSERT_NE(m, nullptr);
            // The tab's controls belong to a separate object but must sit on the window's sheet.
            // The next checks make sure its buttons can also be found through the window, by name
            // and by field, which is how the window can lock them.
            EXPECT_EQ(m->DBGrid3->Parent(), janela().TabSheet4);
            EXPECT_EQ(janela().FindComponent("SpeedButton2"), m->SpeedButton2);
            EXPECT_EQ(janela().SpeedButton3, m->SpeedButton3);
            EXPECT_TRUE(m->Q_Titulo_Modalidade->Active());
            EXPECT_TRUE(m->SpeedButton1->Enabled);
            // Nothing of 1001 is assigned to a modality, so the whole 1,500.00 is left.
            EXPECT_EQ(m->lblValorCarteiraValor->Caption, "1.500,00");
            EXPECT_EQ(lista().State(), dsEdit);
        });
        s.CloseWindow();
    });
    // B_Grava was not clicked, so the 1500 did not come from the ordinary save but from choosing
    // the tab.
    EXPECT_EQ(valor("SELECT VALOR_CARTEIRA FROM ZORVA_FIN.TITULO_PAGAR WHERE "
                    "SEQUENCIAL_TITULO_PAGAR = 1001"),
              "1500");
}

// Follows the charges of a title of 1,500.00 as a user fills them in. Each Focus moves to another
// field, because the dependent values are worked out when the typed field is left.
TEST_F(TituloPagarDetalhe, ChargesKeepEachOtherConsistentAndAreSaved) {
    showList(screen, [&](HeadlessScreen& s) {
        abre(s, 1001);
        s.Type("DBEdit12", "10").Focus("dbMultaPerc");
        s.Type("dbMultaPerc", "2").Focus("dbMoraPerc");
        s.Do("fine", [&](TCustomForm&) {
            // The fine is 2% of 1,500.00, that is 30. Entering it must not disturb the fixed
            // interest of 10 typed before.
            EXPECT_EQ(lista().FieldByName("MULTA").AsCurrency(), Currency(30));
            EXPECT_EQ(lista().FieldByName("VALOR_JUROS").AsCurrency(), Currency(10));
        });
        s.Type("dbMoraPerc", "0,033").Focus("DBEdit9");
        s.Do("daily interest clears the fixed one", [&](TCustomForm&) {
            // 0.033% of 1,500.00 is 0.495 a day. It is kept to the tenth of a cent and not rounded
            // to 0.50. Daily and fixed interest exclude each other, so the 10 entered before goes
            // back to zero.
            EXPECT_EQ(lista().FieldByName("MORA_DIARIA").AsCurrency(), Currency::parse("0.495"));
            EXPECT_EQ(lista().FieldByName("VALOR_JUROS").AsCurrency(), Currency());
        });
        s.Click("B_Grava");
    });
    // Both the percentage (JUROS_MORA) and the amount worked out from it (MORA_DIARIA) are stored,
    // and so is the cleared interest.
    EXPECT_EQ(valor("SELECT MULTA || '|' || MORA_DIARIA || '|' || JUROS_MORA || '|' || VALOR_JUROS "
                    "FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1001"),
              "30|0.495|0.033|0");
}

TEST_F(TituloPagarDetalhe, ForecastTurnedIntoOtherExpensesUnlinksItsInvoicesWithTheSave) {
    // Makes 1002 a forecast tied to invoice 7001 in two places: in a column of the title and in a
    // due-date row of the invoice. The change of origin has to undo both.
    db.run(
        "UPDATE ZORVA_FIN__TITULO_PAGAR SET ORIGEM = 'P', SEQUENCIAL_NOTA_ENTRADA = 7001 WHERE "
        "SEQUENCIAL_TITULO_PAGAR = 1002;"
        "INSERT INTO ZORVA_MAT__VENCIMENTOS_NOTA VALUES (7001, 1002, 800)");
    const char* pergunta =
        "As notas relacionadas ao título serão excluidas!\r\nConfirma a exclusão?";
    // Returns both links at once as "due-date rows|invoice of the title", so "1|7001" is linked
    // and "0|null" is free. IFNULL is needed because joining text with NULL gives NULL in SQL and
    // would lose the count as well.
    auto links = [&] {
        return valor(
            "SELECT COUNT(*) || '|' || IFNULL((SELECT SEQUENCIAL_NOTA_ENTRADA FROM "
            "ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1002), 'null') FROM "
            "ZORVA_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = 1002");
    };
    showList(screen, [&](HeadlessScreen& s) {
        abre(s, 1002);
        s.Do("only other expenses", [&](TCustomForm&) {
            EXPECT_TRUE(janela().RG_Origem->Enabled);
            // A forecast may only become item 3, other expenses. The remaining items are locked
            // one by one while the group itself stays enabled.
            for (int i : {0, 1, 2, 4, 5, 6}) EXPECT_FALSE(janela().RG_Origem->ItemEnabled(i)) << i;
            EXPECT_TRUE(janela().RG_Origem->ItemEnabled(3));
        });
        // Answering no must put the old origin back. It also lets the same item be chosen again
        // below and ask again.
        s.Choose("RG_Origem", "Outras Despesas").Answer(mrNo, pergunta);
        s.Do("no", [&](TCustomForm&) {
            EXPECT_EQ(lista().FieldByName("ORIGEM").AsString(), "P");
            EXPECT_EQ(links(), "1|7001");
        });
        s.Choose("RG_Origem", "Outras Despesas").Answer(mrYes, pergunta);
        // The yes is only remembered. The invoices are still linked until the title is saved, so
        // the deletion goes together with the new origin.
        s.Do("yes waits for the save", [&](TCustomForm&) { EXPECT_EQ(links(), "1|7001"); });
        s.Click("B_Grava");
    });
    EXPECT_EQ(links(), "0|null");
    EXPECT_EQ(valor("SELECT ORIGEM FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = "
                    "1002"),
              "D");
}

TEST_F(TituloPagarDetalhe, ApportionmentMustAddUpForWhoMayChangeIt) {
    // One cent short of the title's 1,500.00, the smallest difference that must still be refused.
    db.run(
        "UPDATE ZORVA_FIN__CUSTO_TITULO_PAGAR SET VALOR = 1499.99 WHERE ID_CUSTO_TITULO_PAGAR = 3");
    const char* texto =
        "O total do rateio custo ( 1.499,99 ) não confere com o \r\nvalor do título "
        "( 1.500,00 ) !";
    showList(screen, [&](HeadlessScreen& s) {
        abre(s, 1001);
        // Whoever may change the apportionment is held in the window after the message, with the
        // title still in edit mode, so it can be corrected.
        s.CloseWindow().Answer(mrOk, texto);
        s.Do("still open", [&](TCustomForm& f) {
            EXPECT_EQ(f.Name(), "F_Titulo_Pagar_Detalhe");
            EXPECT_EQ(lista().State(), dsEdit);
        });
        // Under a cent passes.
        s.Do("fix", [&](TCustomForm&) {
            // The difference is now 0.004. The row is changed in the database behind the open
            // window, so the close can only pass if the check reads the stored rows again.
            db.run(
                "UPDATE ZORVA_FIN__CUSTO_TITULO_PAGAR SET VALOR = 1499.996 WHERE "
                "ID_CUSTO_TITULO_PAGAR = 3");
        });
        s.CloseWindow();
        // Who may not change the apportionment is warned and leaves.
        s.Do("no right", [&](TCustomForm&) {
            // The sum is clearly wrong and the right is withdrawn. Since this user can't correct
            // the rows, holding the window open would leave no way out: the message is shown once
            // and the window closes.
            db.run(
                "UPDATE ZORVA_FIN__CUSTO_TITULO_PAGAR SET VALOR = 1000 WHERE "
                "ID_CUSTO_TITULO_PAGAR = 3;"
                "UPDATE ZORVA_RH__FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 0");
        });
        // The list is already open and searched, so only the row has to be found again before the
        // title is reopened.
        s.Do("row", [&](TCustomForm&) {
            ASSERT_TRUE(lista().Locate("SEQUENCIAL_TITULO_PAGAR", Variant(1001)));
        });
        s.Click("B_Altera").ExpectWindow("F_Titulo_Pagar_Detalhe");
        s.CloseWindow().Answer(mrOk, "O total do rateio custo ( 1.000,00 )");
        s.Do("closed", [&](TCustomForm& f) { EXPECT_EQ(f.Name(), "F_Titulo_Pagar"); });
    });
}

// 1001's apportionment (1,000.00 of 1,500.00) would be refused at the close; a title of value
// zero, a species that does not demand the apportionment and a title only viewed close quietly.
TEST_F(TituloPagarDetalhe, ApportionmentCheckLeavesAloneWhatItDoesNotCover) {
    // With this sum the check would refuse the close, so each case below closes quietly only
    // because of its own exception.
    db.run("UPDATE ZORVA_FIN__CUSTO_TITULO_PAGAR SET VALOR = 1000 WHERE ID_CUSTO_TITULO_PAGAR = 3");
    // All cases share the fixture's database, so each carries the SQL that undoes its change. The
    // species case copies the table first, because its update overwrites the setting of all
    // species and the former values could not be worked out afterwards.
    const struct {
        const char* caso;
        const char* sql;
        const char* desfaz;
        bool consulta;
    } casos[] = {
        {"zero value",
         "UPDATE ZORVA_FIN__TITULO_PAGAR SET VALOR = 0 WHERE SEQUENCIAL_TITULO_PAGAR = 1001",
         "UPDATE ZORVA_FIN__TITULO_PAGAR SET VALOR = 1500 WHERE SEQUENCIAL_TITULO_PAGAR = 1001",
         false},
        {"species without the demand",
         "CREATE TEMP TABLE especies AS SELECT * FROM ZORVA_FIN__ESPECIE_TITULO;"
         "UPDATE ZORVA_FIN__ESPECIE_TITULO SET OBRIGATORIO_RATEIO_CUSTO_PAGAR = 0",
         "UPDATE ZORVA_FIN__ESPECIE_TITULO SET OBRIGATORIO_RATEIO_CUSTO_PAGAR = (SELECT "
         "E.OBRIGATORIO_RATEIO_CUSTO_PAGAR FROM especies E WHERE E.SEQUENCIAL_ESPECIE_TITULO = "
         "ZORVA_FIN__ESPECIE_TITULO.SEQUENCIAL_ESPECIE_TITULO); DROP TABLE especies",
         false},
        {"viewing", "", "", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        db.run(c.sql);
        // A new screen for each case, so its steps start from an empty list while the database is
        // kept.
        HeadlessScreen tela;
        showList(tela, [&](HeadlessScreen& s) {
            abre(s, 1001);
            // The window was opened for a change, and clearing the flag once it is shown makes it
            // behave as a view. This way the case differs from the others only in the mode.
            s.Do("mode", [&](TCustomForm&) { janela().AtivaOuDesativa = !c.consulta; });
            // No answer follows, so a refusal message would be unexpected here. The next step
            // confirms that the window is really gone.
            s.CloseWindow();
            s.Do("closed", [](TCustomForm& f) { EXPECT_EQ(f.Name(), "F_Titulo_Pagar"); });
        });
        // Has to run before the next case, which counts on the title and the species being as they
        // were.
        db.run(c.desfaz);
    }
}

// The apportionment tab of 1002 in both chart modes: the third column names the destination and
// the apportionment-table panel shows only with the unified chart; whoever lost the right by the
// time the row is added is refused with the same message in both.
TEST_F(TituloPagarDetalhe, ApportionmentTabFollowsTheChartModeAndTheRights) {
    // Crosses the two chart modes with two ways of losing the right: no employee row at all, and a
    // row with the permission off. Both ways must lead to the same refusal.
    const struct {
        const char* caso;
        int unificado;
        const char* direito;  // run once the window is shown
        const char* coluna;
        bool painel;
    } casos[] = {
        {"commitments, no employee row", 0, "DELETE FROM ZORVA_RH__FUNCIONARIO", "Empenho", false},
        {"commitments, right withdrawn", 0,
         "UPDATE ZORVA_RH__FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 0", "Empenho", false},
        {"unified chart, no employee row", 1, "DELETE FROM ZORVA_RH__FUNCIONARIO", "Conta Contábil",
         true},
        {"unified chart, right withdrawn", 1,
         "UPDATE ZORVA_RH__FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 0", "Conta Contábil",
         true},
    };
    // Taken once before the loop, since each case deletes or alters the employees.
    db.run("CREATE TEMP TABLE funcionarios AS SELECT * FROM ZORVA_RH__FUNCIONARIO");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        db.run("UPDATE ZORVA__CONFIG_ZORVA SET PLANO_CONTAS_UNIFICADO = " +
               std::to_string(c.unificado));
        HeadlessScreen tela;
        showList(tela, [&](HeadlessScreen& s) {
            abre(s, 1002);
            s.Choose("PageControl1", "Distribuição Financeira");
            s.Do("mode", [&](TCustomForm&) {
                // Columns count from zero, so index 2 is the third one. The dataset may be the
                // same, but the heading must name what a row points to in the current mode.
                EXPECT_EQ(janela().DBGrid2->Columns(2)->Title.Caption, c.coluna);
                EXPECT_EQ(janela().Panel12->Visible, c.painel);
                // The right is removed after the window has opened, when its buttons are already
                // set up. The click is therefore refused only if the right is looked up again at
                // that moment.
                db.run(c.direito);
            });
            s.Click("b_adiciona")
                .Answer(mrOk,
                        "Usuário não possui permissão para adicionar a Distribuição Financeira !");
            s.Do("still here",
                 [](TCustomForm& f) { EXPECT_EQ(f.Name(), "F_Titulo_Pagar_Detalhe"); });
            s.CloseWindow();
        });
        // The rows are deleted before the copy goes back because half of the cases only update
        // them. Inserting on top would repeat the employees.
        db.run(
            "DELETE FROM ZORVA_RH__FUNCIONARIO;"
            "INSERT INTO ZORVA_RH__FUNCIONARIO SELECT * FROM funcionarios");
    }
}

TEST_F(TituloPagarDetalhe, NewApportionmentRowIsCheckedAndStored) {
    showList(screen, [&](HeadlessScreen& s) {
        abre(s, 1002);
        s.Choose("PageControl1", "Distribuição Financeira");
        s.Do("nothing yet", [&](TCustomForm&) {
            // Without apportionment rows the label is bound to the title's value, so all of the
            // 800.00 shows as still to be distributed.
            EXPECT_EQ(janela().DBText12->DataField(), "VALOR");
            EXPECT_EQ(janela().DBText12->Caption, "800,00");
        });
        s.Click("b_adiciona").ExpectWindow("F_Titulo_Pagar_Detalhe_Custo");
        s.Do("proposed", [&](TCustomForm&) {
            // A new row starts with the whole amount that is missing, which here is the full 800.
            EXPECT_EQ(janela().Q_Custo_Titulo_Pagar->FieldByName("VALOR").AsCurrency(),
                      Currency(800));
        });
        // Leaving the field triggers the check. A commitment that is not accepted gives a message
        // and the focus goes back to the field, so the user can't go on with it.
        s.Type("DBEdit3", "3103").Focus("DBEdit2");
        s.Answer(mrOk, "Este empenho pode não estar cadastrado ou então não permitido");
        s.Do("kept in the field",
             [&](TCustomForm& f) { EXPECT_EQ(f.ActiveControl()->Name(), "DBEdit3"); });
        // Makes a step that empties the named field, so the next text is typed into a blank one.
        // The name must be that of a TDBEdit, since the result of the cast is used without a test.
        auto limpa = [](const char* nome) {
            return [nome](TCustomForm& f) {
                dynamic_cast<TDBEdit*>(f.FindComponent(nome))->SetText("");
            };
        };
        s.Do("clear", limpa("DBEdit3")).Type("DBEdit3", "3101").Focus("DBEdit2");
        // The cost object is checked in the same way as the commitment: 30 is turned down and 20
        // is accepted.
        s.Type("DBEdit2", "30").Focus("DBMemo1");
        s.Answer(mrOk, "Este objeto de custo pode não estar cadastrado");
        s.Do("clear", limpa("DBEdit2")).Type("DBEdit2", "20").Focus("DBMemo1");
        // The descriptions are filled in from the accepted codes, before the row is saved.
        s.Do("described", [&](TCustomForm&) {
            TQuery& c = *janela().Q_Custo_Titulo_Pagar;
            EXPECT_EQ(c.FieldByName("DESCRICAO_EMPENHO").AsString(),
                      "(3101) Material de escritório");
            EXPECT_EQ(c.FieldByName("DESCRICAO_OBJETO_CUSTO").AsString(), "Comercial");
        });
        s.Click("B_Grava");
        // Saving closes the small window and brings back the detail one. The label now follows
        // A_DISTRIBUIR, and 800 - 800 leaves 0,00.
        s.Do("totals", [&](TCustomForm& f) {
            EXPECT_EQ(f.Name(), "F_Titulo_Pagar_Detalhe");
            EXPECT_EQ(janela().DBText12->DataField(), "A_DISTRIBUIR");
            EXPECT_EQ(janela().DBText12->Caption, "0,00");
        });
        // Two messages come in a row: the confirmation, then the warning that the full 800 is
        // missing again. The warning does not undo the deletion, as the count of zero at the end
        // shows.
        s.Click("b_exclui").Answer(mrYes, "Deseja excluir registro?");
        s.Answer(mrOk, "Atenção! Faltam 800 a serem distribuídos na apuração dos custos!!!");
        s.CloseWindow();
    });
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE "
                    "SEQUENCIAL_TITULO_PAGAR = 1002"),
              "0");
}

// Tries to modify, delete and add apportionment on title 1005, one after the other. Each attempt
// is refused, so the stored rows at the end must be those of the demo.
TEST_F(TituloPagarDetalhe, InvoiceKeepsItsApportionmentAndRightsAreChecked) {
    showList(screen, [&](HeadlessScreen& s) {
        abre(s, 1005);
        s.Choose("PageControl1", "Distribuição Financeira");
        // The office-material row (object 10) moved to freight, a destination it may take.
        s.SelectRow("DBGrid2", 1);
        s.Click("b_modifica").ExpectWindow("F_Titulo_Pagar_Detalhe_Custo");
        // The new commitment is valid in itself, so the refusal comes from the title and not from
        // the check of the field. It appears only at the save.
        s.Type("DBEdit3", "3102").Focus("DBMemo1");
        s.Click("B_Grava").Answer(mrOk, "Operação não permitida ! Para ajustar a Distribuição");
        // The refused change is still pending in the small window. Closing asks about it, and no
        // discards it.
        s.CloseWindow().Answer(mrNo, "Dados alterados");
        // The deletion is confirmed first and refused after that, so the yes alone must not remove
        // the row.
        s.Click("b_exclui").Answer(mrYes).Answer(mrOk, "Operação não permitida !");
        // The add is refused for another reason, the missing right, so the employee row is removed
        // just before the click.
        s.Do("no employee row", [&](TCustomForm&) { db.run("DELETE FROM ZORVA_RH__FUNCIONARIO"); });
        s.Click("b_adiciona")
            .Answer(mrOk,
                    "Usuário não possui permissão para adicionar a Distribuição Financeira !");
        s.CloseWindow();
    });
    // The rows are sorted in an inner query so that the joined text follows their ids. The second
    // row is still 3101 with 100, so neither the change to 3102 nor the deletion got through.
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(CODIGO_EMPENHO || ':' || VALOR) FROM (SELECT * FROM "
                    "ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1005 ORDER BY "
                    "ID_CUSTO_TITULO_PAGAR)"),
              "3102:200,3101:100");
}

}  // namespace
}  // namespace zv

// The searches, F3 and look-up exits of the payable-title detail window through the headless
// screen, over the detail demo plus favored accounts, contracts, banks and a company the user may
// not use; and the apportionment by weights, exact to the cent.

#include <gtest/gtest.h>

#include "forms/search_dialogs.h"
#include "payables/titulo_pagar.h"
#include "payables/titulo_pagar_detalhe.h"
#include "tests/payables/payables_fixture.h"

namespace zv {
namespace {

using test::showList;

// Each test gets its own database and screen, then scripts the windows inside showList. The steps
// press buttons and type as a user would, and the checks read the list's query, the global form
// pointers or the screen's transcript.
class TituloPagarDetalheBuscas : public ::testing::Test {
  protected:
    TituloPagarDetalheBuscas() {
        // The rows are chosen so that each search has something to leave out. Company 3 is not
        // allowed to the user, supplier 802 gets no entity here, and the four contracts cover the
        // supplier's own (9001), another's (9002), one with no supplier (9003) and one of a type
        // that is refused (9004).
        db.run(
            "UPDATE ZORVA__CONFIG_ZORVA SET MASCARA_CNPJ = '99.999.999/9999-99;0;_',"
            " MASCARA_CPF = '999.999.999-99;0;_';"
            "INSERT INTO ZORVA_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'Zorva Sul');"
            "INSERT OR IGNORE INTO ZORVA_FIN__BANCO (CODIGO_BANCO, NOME) VALUES"
            " (1, 'BANCO DO BRASIL SA'), (341, 'BANCO ITAU SA');"
            "INSERT INTO ZORVA_VEN__ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES"
            " (9801, 'Papelaria Central Ltda', 1), (9803, 'Maria das Graças Souza', 1);"
            "UPDATE ZORVA_MAT__FORNECEDOR SET ID_ENTIDADE = 9801 WHERE CODIGO_FORNECEDOR = 801;"
            "UPDATE ZORVA_MAT__FORNECEDOR SET ID_ENTIDADE = 9803 WHERE CODIGO_FORNECEDOR = 803;"
            // 801 pays Maria (803) into her account.
            "INSERT INTO ZORVA_FIN__CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE,"
            " ID_ENTIDADE, ID_ENTIDADE_FAVORECIDO, TIPO_PESSOA_FAVORECIDO, TIPO_PESSOA, CGC,"
            " CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, ATIVA) VALUES"
            " (98011, 9801, 9803, 'F', 'F', '12345678909', '341', '1234', '5', '556677', '8', 1);"
            "INSERT INTO ZORVA_FIN__TIPO_CONTRATO (ID_TIPO_CONTRATO, DESCRICAO, TIPO,"
            " CODIGO_FORNECEDOR_TIT) VALUES (1, 'Fornecimento', 'FO', 802), (2, 'Locação', 'LO',"
            " NULL);"
            "INSERT INTO ZORVA_FIN__CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR,"
            " CODIGO_EMPRESA, VALOR) VALUES (9001, 1, 801, 1, 5000), (9002, 1, 802, 1, 100),"
            " (9003, 1, NULL, 1, 200), (9004, 2, 801, 1, 300);"
            // Stored as a contract title of its contract, so that the save the modality tab
            // makes when the window opens passes the list's checks.
            "UPDATE ZORVA_FIN__TITULO_PAGAR SET ORIGEM = 'T', ID_CONTRATO = 9001 WHERE "
            "SEQUENCIAL_TITULO_PAGAR = 1001;");
        // The tests read the dialogs through these two global pointers, so both forms must exist
        // before a button or F3 opens them.
        Application->CreateForm(F_PesquisaGlobal);
        Application->CreateForm(F_PesquisaGlobal5);
    }
    ~TituloPagarDetalheBuscas() override {
        // The destructor body runs before the members are destroyed, so the dialogs and their
        // queries go while the database is still there.
        FreeAndNil(F_PesquisaGlobal5);
        FreeAndNil(F_PesquisaGlobal);
    }

    // Declared before the screen, so it is built first and destroyed last.
    test::PayablesDatabase db{true};
    HeadlessScreen screen;
    // These accessors follow the global form pointers at the moment of the call. Use them inside
    // steps, while the windows exist, and do not keep the reference after the window closes.
    TQuery& lista() { return *F_Titulo_Pagar->Q_TituloPagar; }
    TF_Titulo_Pagar_Detalhe& janela() { return *F_Titulo_Pagar_Detalhe; }
    std::string campo(const char* nome) { return lista().FieldByName(nome).AsString(); }
    // Opens a stored title for a change: widens the list with both check boxes, searches, moves
    // the list's query to the key and presses B_Altera. The key is captured by copy, so the step
    // does not depend on this function's parameter still being alive. A failed ASSERT leaves just
    // the step, not the test.
    void abre(HeadlessScreen& s, int chave) {
        s.Check("CheckBox2", true).Check("CheckBox3", true).Click("B_Pesquisa");
        s.Do("row", [&, chave](TCustomForm&) {
            ASSERT_TRUE(lista().Locate("SEQUENCIAL_TITULO_PAGAR", Variant(chave)));
        });
        s.Click("B_Altera").ExpectWindow("F_Titulo_Pagar_Detalhe");
    }
    void novo(HeadlessScreen& s) { s.Click("B_Novo").ExpectWindow("F_Titulo_Pagar_Detalhe"); }
    // The focus is (still) in `edit` of the detail window.
    void focoEm(HeadlessScreen& s, const std::string& edit) {
        // The form's name is checked first, so a message or dialog still in front is reported as
        // such. ActiveControl is asserted before it is dereferenced, because it may be null.
        s.Do("focus in " + edit, [edit](TCustomForm& f) {
            ASSERT_EQ(f.Name(), "F_Titulo_Pagar_Detalhe");
            ASSERT_TRUE(f.ActiveControl());
            EXPECT_EQ(f.ActiveControl()->Name(), edit);
        });
    }
    // Counts the windows in the transcript whose name starts with "F_Pesquisa"; rfind with
    // position 0 is a prefix test. Both search dialogs are covered, so a test can also prove that
    // a key press opened nothing.
    int buscasAbertas() {
        int n = 0;
        for (const auto& e : screen.Transcript())
            n += e.kind == "window" && e.text.rfind("F_Pesquisa", 0) == 0;
        return n;
    }
};

TEST_F(TituloPagarDetalheBuscas, F3PressesTheSearchOnlyWhenTheButtonCouldBePressed) {
    struct Caso {
        const char* pagina;
        const char* edit;
        const char* botao;
        const char* dialogo;
    };
    // Each edit is paired with the button that F3 stands for and the dialog which that button
    // opens. The page comes first because the edit has to be on the chosen page before the key is
    // sent to it.
    const Caso casos[] = {
        {"Documento", "DBEdit10", "b_Banco", "F_PesquisaGlobal"},
        {"Documento", "DBEdit13", "B_Local", "F_PesquisaGlobal5"},
        {"Documento", "DBEdit18", "B_Contrato", "F_PesquisaGlobal5"},
        {"Favorecido", "edtFavorecido", "btnFavorecido", "F_PesquisaGlobal5"},
    };
    showList(screen, [&](HeadlessScreen& s) {
        abre(s, 1001);
        for (const Caso& c : casos) {
            std::string botao = c.botao;
            s.Choose("PageControl1", c.pagina);
            s.Key(c.edit, VK_F3).ExpectWindow(c.dialogo).Click("B_Cancela");
            focoEm(s, c.edit);
            // Disabled, then hidden: F3 does nothing and the focus stays.
            s.Do("disable " + botao, [botao](TCustomForm& f) {
                dynamic_cast<TControl*>(f.FindComponent(botao))->Enabled = false;
            });
            s.Key(c.edit, VK_F3);
            // The button is enabled again before it is hidden, so invisibility is the sole reason
            // for the second F3 to do nothing. The last step of the round shows it again and
            // leaves the window as it was.
            s.Do("enable, hide " + botao, [botao](TCustomForm& f) {
                auto* b = dynamic_cast<TControl*>(f.FindComponent(botao));
                b->Enabled = true;
                b->Visible = false;
            });
            s.Key(c.edit, VK_F3);
            focoEm(s, c.edit);
            s.Do("show " + botao, [botao](TCustomForm& f) {
                dynamic_cast<TControl*>(f.FindComponent(botao))->Visible = true;
            });
        }
        // No answer is scripted for the close: each dialog was cancelled, so the title has no
        // changes to ask about.
        s.CloseWindow();
    });
    // Three F3 presses for each of four edits, of which only the first may open a dialog: four
    // windows, not twelve.
    EXPECT_EQ(buscasAbertas(), 4) << screen.TranscriptText();
}

TEST_F(TituloPagarDetalheBuscas, SearchesOfANewTitleWriteTheRowAndRunTheExits) {
    showList(screen, [&](HeadlessScreen& s) {
        novo(s);
        s.Click("b_Empresa").ExpectWindow("F_PesquisaGlobal5");
        s.Do("the user's companies", [](TCustomForm&) {
            TQuery& q = *F_PesquisaGlobal5->Query;
            EXPECT_EQ(q.RecordCount(), 2);  // not 3
            EXPECT_EQ(q.Fields(0).FieldName(), "Código Empresa");
        });
        // Rows count from zero, so row 1 is the second company, code 2. The species search below
        // confirms the counting: its first row is Duplicata and row 1 gives Nota Fiscal.
        s.SelectRow("DBGrid1", 1).Click("B_OK");
        // A choice has to write the code and also the name shown beside it, and then put the focus
        // in the code's edit instead of leaving it on the button.
        s.Do("company", [&](TCustomForm& f) {
            EXPECT_EQ(campo("CODIGO_EMPRESA"), "2");
            EXPECT_EQ(campo("RAZAO_SOCIAL_EMPRESA"), "Zorva Filial Norte Ltda");
            EXPECT_EQ(f.ActiveControl()->Name(), "DBEdit20");
        });
        s.Click("B_Local").ExpectWindow("F_PesquisaGlobal5");
        s.Type("Word_Search", "Zorva Dem").Click("B_Localiza");  // one row: chosen at once
        s.Do("location", [&](TCustomForm&) {
            EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL"), "1");
            EXPECT_EQ(campo("RAZAO_SOCIAL_LOCAL"), "Zorva Demonstração Ltda");
        });
        s.Click("B_Especie").ExpectWindow("F_PesquisaGlobal");
        s.Do("species by description", [](TCustomForm&) {
            TQuery& q = *F_PesquisaGlobal->Query;
            q.First();
            EXPECT_EQ(q.Fields(0).AsString(), "Duplicata");
            q.Last();
            EXPECT_EQ(q.Fields(0).AsString(), "Título");
        });
        s.SelectRow("DBGrid1", 1).Click("B_OK");
        s.Do("species", [&](TCustomForm&) {
            EXPECT_EQ(campo("CODIGO_ESPECIE"), "NF");
            EXPECT_EQ(campo("DESCRICAO_ESPECIE_TITULO"), "Nota Fiscal");
        });
        s.Click("b_Fornecedor").ExpectWindow("F_PesquisaGlobal5");
        s.Do("suppliers with an entity", [](TCustomForm&) {
            // Supplier 802 is absent because the search wants an entity, and the fixture links one
            // to 801 and 803 only.
            EXPECT_EQ(F_PesquisaGlobal5->Query->RecordCount(), 2);  // 801 and 803
        });
        s.Type("Word_Search", "Maria").Click("B_Localiza");
        s.Do("supplier", [&](TCustomForm&) {
            EXPECT_EQ(campo("CODIGO_FORNECEDOR"), "803");
            EXPECT_EQ(campo("RAZAO_SOCIAL_FORNECEDOR"), "Maria das Graças Souza");
            EXPECT_EQ(campo("TIPO_PESSOA_FORNECEDOR"), "F");
        });
        s.Click("b_indice").ExpectWindow("F_PesquisaGlobal");
        s.SelectRow("DBGrid1", 1).Click("B_OK");
        s.Do("currency", [&](TCustomForm&) {
            EXPECT_EQ(campo("CODIGO_INDICE"), "2");
            EXPECT_EQ(campo("DESCRICAO_INDICE"), "Dólar");
            // Choosing currency 2 must also bring up the quotation panel, which shows that the
            // search runs the same follow-up as leaving the edit.
            EXPECT_TRUE(janela().pCotacao->Visible);
        });
        s.Click("b_Banco").ExpectWindow("F_PesquisaGlobal");
        // The lower-case word must find "BANCO ITAU SA". Unlike B_Localiza in the other dialog,
        // B_Pesquisa here leaves the dialog open on its single match, so B_OK is still needed.
        s.Type("Word_Search", "itau").Click("B_Pesquisa");
        s.Do("bank found by a word",
             [](TCustomForm&) { EXPECT_EQ(F_PesquisaGlobal->Query->RecordCount(), 1); });
        s.Click("B_OK");
        s.Do("bank", [&](TCustomForm&) {
            EXPECT_EQ(campo("CODIGO_BANCO"), "341");
            EXPECT_EQ(campo("NOME_BANCO"), "BANCO ITAU SA");
        });
        // Cancelled: the row keeps its value.
        s.Click("b_Banco").ExpectWindow("F_PesquisaGlobal").Click("B_Cancela");
        s.Do("kept", [&](TCustomForm&) { EXPECT_EQ(campo("CODIGO_BANCO"), "341"); });
        // The title now has unsaved changes, so closing asks about them. Answering no discards
        // them.
        s.CloseWindow().Answer(mrNo, "Dados alterados");
    });
}

TEST_F(TituloPagarDetalheBuscas, ExitsRefuseWithTheirMessagesAndKeepTheFocus) {
    struct Caso {
        const char* edit;
        const char* texto;
        const char* mensagem;  // empty: accepted
    };
    // Title 1001 is a contract title of supplier 801 here.
    const Caso casos[] = {
        {"DBEdit13", "3", "Empresa não permitida!"},
        {"DBEdit13", "2", ""},
        {"DBEdit18", "9002", "Este contrato não pertence a este fornecedor !"},  // 802's
        {"DBEdit18", "9004", "Este contrato não pertence a este fornecedor !"},  // not FO/DP/CG
        {"DBEdit18", "9999", "Este contrato não pertence a este fornecedor !"},
        {"DBEdit18", "9003", ""},  // names no supplier
        {"DBEdit18", "9001", ""},
    };
    showList(screen, [&](HeadlessScreen& s) {
        abre(s, 1001);
        for (const Caso& c : casos) {
            std::string edit = c.edit;
            // The edit is emptied first, so that the typed text is its whole value and nothing of
            // the previous case remains in it.
            s.Do("clear " + edit, [edit](TCustomForm& f) {
                dynamic_cast<TDBEdit*>(f.FindComponent(edit))->SetText("");
            });
            // Moving the focus to DBEdit14 is what triggers the exit check of the edit. A refusal
            // shows its message and returns the focus to the edit; an accepted value lets it stay
            // in DBEdit14.
            s.Type(c.edit, c.texto).Focus("DBEdit14");
            if (*c.mensagem) {
                s.Answer(mrOk, c.mensagem);
                focoEm(s, c.edit);
            } else {
                focoEm(s, "DBEdit14");
            }
        }
        s.Do("accepted", [&](TCustomForm&) {
            EXPECT_EQ(campo("ID_CONTRATO"), "9001");
            EXPECT_EQ(campo("RAZAO_SOCIAL_LOCAL"), "Zorva Filial Norte Ltda");
        });
        // An unknown bank is not refused as a company or contract is: no message is answered here,
        // and the name beside the code is just empty. Bank 1 then fills it again.
        s.Type("DBEdit10", "999").Focus("DBEdit14");
        s.Do("unknown bank", [&](TCustomForm&) { EXPECT_EQ(campo("NOME_BANCO"), ""); });
        s.Do("clear", [](TCustomForm& f) {
            dynamic_cast<TDBEdit*>(f.FindComponent("DBEdit10"))->SetText("");
        });
        s.Type("DBEdit10", "1").Focus("DBEdit14");
        s.Do("bank", [&](TCustomForm&) { EXPECT_EQ(campo("NOME_BANCO"), "BANCO DO BRASIL SA"); });
        // The sales order's description, or nothing.
        s.Do("panel", [&](TCustomForm&) { janela().pnlOrdemVenda->Visible = true; });
        s.Type("edtOrdemExp", "880").Focus("DBEdit14");
        s.Do("order", [&](TCustomForm&) {
            EXPECT_EQ(janela().lblOrdemVenda->Caption, "Exportação de carne");
        });
        s.Do("clear", [](TCustomForm& f) {
            dynamic_cast<TDBEdit*>(f.FindComponent("edtOrdemExp"))->SetText("");
        });
        s.Type("edtOrdemExp", "881").Focus("DBEdit14");
        s.Do("no order", [&](TCustomForm&) { EXPECT_EQ(janela().lblOrdemVenda->Caption, ""); });
        // The row still holds 881, for which there is no order, so finding 880 afterwards proves
        // that the choice replaced both the field and the caption.
        s.Click("btnOrdemVenda").ExpectWindow("F_PesquisaGlobal5").Click("B_OK");
        s.Do("order chosen", [&](TCustomForm&) {
            EXPECT_EQ(campo("ID_ORDEM_VENDA"), "880");
            EXPECT_EQ(janela().lblOrdemVenda->Caption, "Exportação de carne");
        });
        s.CloseWindow().Answer(mrNo, "Dados alterados");
    });
}

TEST_F(TituloPagarDetalheBuscas, CompanyOfANewTitleIsCheckedAndBringsTheUsersLocation) {
    // Only company 2 has a location parameter for this user, and it points to location 1. Company
    // 1 has none, which gives the last part of the test its contrast.
    db.run(
        "INSERT INTO ZORVA_FIN__PARAMETRO_LOCAL_COBRANCA (CODIGO_EMPRESA, USUARIO,"
        " CODIGO_EMPRESA_LOCAL) VALUES (2, 'zorva', 1)");
    showList(screen, [&](HeadlessScreen& s) {
        novo(s);
        s.Do("clear", [](TCustomForm& f) {
            dynamic_cast<TDBEdit*>(f.FindComponent("DBEdit20"))->SetText("");
        });
        s.Type("DBEdit20", "3").Focus("DBEdit1").Answer(mrOk, "Empresa não permitida!");
        focoEm(s, "DBEdit20");
        // An invoice title takes the location of the user's parameter, locked.
        s.Do("invoice", [&](TCustomForm& f) {
            lista().FieldByName("ORIGEM").SetAsString("M");
            lista().FieldByName("CODIGO_EMPRESA_LOCAL").SetAsInteger(2);
            dynamic_cast<TDBEdit*>(f.FindComponent("DBEdit20"))->SetText("");
        });
        s.Type("DBEdit20", "2").Focus("DBEdit1");
        s.Do("location", [&](TCustomForm&) {
            EXPECT_EQ(campo("RAZAO_SOCIAL_EMPRESA"), "Zorva Filial Norte Ltda");
            EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL"), "1");
            EXPECT_EQ(campo("RAZAO_SOCIAL_LOCAL"), "Zorva Demonstração Ltda");
            EXPECT_FALSE(janela().DBEdit13->Enabled);
            EXPECT_FALSE(janela().B_Local->Enabled);
        });
        s.Do("clear", [](TCustomForm& f) {
            dynamic_cast<TDBEdit*>(f.FindComponent("DBEdit20"))->SetText("");
        });
        s.Type("DBEdit20", "1").Focus("DBEdit1");
        // Without a parameter the location keeps the 1 it already had, but its edit is usable
        // again: a lock set for one company must not outlive the change to another.
        s.Do("no parameter", [&](TCustomForm&) {
            EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL"), "1");
            EXPECT_TRUE(janela().DBEdit13->Enabled);
        });
        s.Choose("PageControl1", "Favorecido");
        // The new title has no supplier yet, and favored parties are looked up through the
        // supplier's accounts. The button therefore answers with a message and no search window is
        // expected.
        s.Click("btnFavorecido").Answer(mrOk, "Informe o Fornecedor!");
        s.CloseWindow().Answer(mrNo, "Dados alterados");
    });
}

TEST_F(TituloPagarDetalheBuscas, FavoredPartyMustBeFavoredByAnAccountOfTheSupplier) {
    showList(screen, [&](HeadlessScreen& s) {
        abre(s, 1001);  // supplier 801
        s.Choose("PageControl1", "Favorecido");
        // Supplier 802 exists, but the account of 801 inserted by the fixture favors 803, so this
        // code is refused.
        s.Type("edtFavorecido", "802").Focus("DBEdit13");
        s.Answer(mrOk, "Favorecido inválido, ou não ativo no Sistema!");
        focoEm(s, "edtFavorecido");
        // A refused code must not leave the name, document or bank data of an earlier favored
        // party beside it, so the five dependent fields are checked for emptiness.
        s.Do("emptied", [&](TCustomForm&) {
            for (const char* c : {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV",
                                  "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
                EXPECT_EQ(campo(c), "") << c;
        });
        s.Click("btnFavorecido").ExpectWindow("F_PesquisaGlobal5");
        s.Do("one favored party", [](TCustomForm&) {
            // ASSERT is used for the count because the checks after it read the current row, which
            // must exist. Account and branch are shown with their check digits, as in 556677 and 8
            // giving "556677-8".
            TQuery& q = *F_PesquisaGlobal5->Query;
            ASSERT_EQ(q.RecordCount(), 1);
            EXPECT_EQ(q.FieldByName("Conta").AsString(), "556677-8");
            EXPECT_EQ(q.FieldByName("Agência").AsString(), "1234-5");
        });
        s.Click("B_OK");
        s.Do("filled", [&](TCustomForm&) {
            EXPECT_EQ(campo("CODIGO_FAVORECIDO"), "803");
            EXPECT_EQ(campo("RAZAO_FAVORECIDO"), "Maria das Graças Souza");
            EXPECT_EQ(campo("CGC_FAVORECIDO"), "12345678909");
            EXPECT_EQ(campo("BANCO_FAV"), "341-BANCO ITAU SA");
            EXPECT_EQ(campo("CODIGO_AGENCIA_FAV"), "1234-5");
            EXPECT_EQ(campo("CONTA_CORRENTE_FAV"), "556677-8");
            EXPECT_EQ(campo("TIPO_PESSOA_FAVORECIDO_CCE"), "F");
            // The favored party is a person, type 'F', so both the caption and the field's mask
            // switch to the CPF form. The mask is the one the fixture stored in MASCARA_CPF, while
            // the field itself holds the bare digits.
            EXPECT_EQ(janela().lblCNPJ->Caption, "CPF");
            EXPECT_EQ(lista().FieldByName("CGC_FAVORECIDO").EditMask, "999.999.999-99;0;_");
        });
        s.CloseWindow().Answer(mrNo, "Dados alterados");
    });
}

TEST_F(TituloPagarDetalheBuscas, ApportionmentTableChosenWithF3) {
    db.run(
        "UPDATE ZORVA__CONFIG_ZORVA SET PLANO_CONTAS_UNIFICADO = 1;"
        "INSERT INTO ZORVA_GER__TABELA_RATEIO VALUES (71, 'Rateio administrativo')");
    showList(screen, [&](HeadlessScreen& s) {
        abre(s, 1001);
        s.Choose("PageControl1", "Distribuição Financeira");
        s.Key("Edit2", VK_F3).ExpectWindow("F_PesquisaGlobal5");
        // A single match is chosen at once, so there is no B_OK step. Afterwards the code is in
        // Edit2, the description in Label44 and the focus back in the edit.
        s.Type("Word_Search", "Rateio adm").Click("B_Localiza");
        s.Do("table", [&](TCustomForm& f) {
            EXPECT_EQ(janela().Edit2->Text(), "71");
            EXPECT_EQ(janela().Label44->Caption, "Rateio administrativo");
            EXPECT_EQ(f.ActiveControl()->Name(), "Edit2");
        });
        // No question is expected on closing: picking a table does not by itself change the title.
        s.CloseWindow();
    });
}

// Weights whose exact share is just under half a cent: the share is 0,00, not 0,01.
TEST_F(TituloPagarDetalheBuscas, ApportionmentByWeightsIsExactToTheCent) {
    struct Caso {
        const char* valor;
        const char* pesos;  // percent, per commitment 3101, 3102, 3103
        const char* esperado;
    };
    // For 1000 the shares round to 333.33 three times, 999.99 in all, and the last row takes the
    // missing cent. For 0.03 each half is 0.015, so the first becomes 0.02 and the last gets the
    // 0.01 that is left. For 1, 0.4999% is 0.004999 and rounds to 0.
    const Caso casos[] = {
        {"1", "(0.4999), (99.5001)", "0,1"},
        {"1000", "(33.3333), (33.3333), (33.3334)", "333.33,333.33,333.34"},
        {"0.03", "(50), (50)", "0.02,0.01"},
    };
    for (const Caso& c : casos) {
        // Clears the title's apportionment and the table's items, so that each round starts empty.
        // Because P is emptied too, its ROWID starts again at 1, and the weights in order become
        // items 701, 702, 703 for commitments 3101, 3102, 3103.
        db.run(
            std::string("DELETE FROM ZORVA_FIN__CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR "
                        "= 1002; DELETE FROM ZORVA_GER__TABELA_RATEIO_ITEM;"
                        "INSERT OR IGNORE INTO ZORVA_GER__TABELA_RATEIO VALUES (70, 'Teste');"
                        "UPDATE ZORVA_FIN__TITULO_PAGAR SET VALOR = ") +
            c.valor +
            " WHERE SEQUENCIAL_TITULO_PAGAR = 1002;"
            "CREATE TEMP TABLE IF NOT EXISTS P (V); DELETE FROM P; INSERT INTO P VALUES " +
            c.pesos +
            "; INSERT INTO ZORVA_GER__TABELA_RATEIO_ITEM SELECT 700 + ROWID, 70, 3100 + ROWID, "
            "NULL, V FROM P");
        // The procedure is called as an anonymous block through TQuery, with the table in :t and
        // the title in :s. It reads the items just inserted and writes the title's apportionment
        // rows.
        TQuery b("Data_Base");
        b.SQL().SetText(
            "begin zorva_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar(:t, :s); end;");
        b.ParamByName("t").SetAsLargeInt(70);
        b.ParamByName("s").SetAsLargeInt(1002);
        b.ExecSQL();
        // The inner query orders the rows by id before GROUP_CONCAT joins them with commas, so the
        // amounts line up with the order of the weights.
        EXPECT_EQ(db.value("SELECT GROUP_CONCAT(VALOR) FROM (SELECT VALOR FROM "
                           "ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1002 "
                           "ORDER BY ID_CUSTO_TITULO_PAGAR)"),
                  c.esperado)
            << c.valor << " " << c.pesos;
    }
}

}  // namespace
}  // namespace zv

/*
 * Tests the bank register by playing scripted user sessions against its windows and then reading
 * the tables back. Registro prepares the database and creates the forms; Tipos adds bar-code types
 * and layout rows for bank 341. A test first queues its steps on a HeadlessScreen, mostly through
 * altera() and sai(), and they run when mostra() shows the register modally, so the script has to
 * be complete by then. Afterwards the test looks at Failures() before it compares rows, which
 * linhas() returns with columns joined by '|' and rows by ';'. Some checks call forms or functions
 * directly, without a screen.
 */
#include <gtest/gtest.h>

#include "banks/banco.h"
#include "banks/extrato_bancario.h"
#include "banks/tipo_codbar.h"
#include "forms/search_dialogs.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_screen.h"
#include "tests/banks/banks_fixture.h"

namespace zv {
namespace {

// The register on the test database; the payment-modality columns the layouts name.
struct Registro : test::BancosDb {
    Registro() {
        // The table is replaced so that its column list is exactly the one below; the field-name
        // tests depend on which names it has and which it lacks.
        sql("DROP TABLE ZORVA_FIN.TITULO_PAGAR_MODALIDADE");
        sql("CREATE TABLE ZORVA_FIN.TITULO_PAGAR_MODALIDADE (SEQUENCIAL_TITULO_PAGAR NUMBER(9),"
            " VALOR_PAGAMENTO NUMBER(15,2), NOSSO_NUMERO VARCHAR2(20), DATA_VENCIMENTO DATE,"
            " CODIGO_BANCO_MODALIDADE NUMBER(5), ID_TIPO_CODBAR NUMBER(9))");
        // The search dialogs are created before the register whose buttons open them, and the
        // destructor frees the three in reverse order.
        Application->CreateForm(F_PesquisaGlobal);
        Application->CreateForm(F_PesquisaGlobal5);
        Application->CreateForm(F_Banco);
    }
    ~Registro() {
        FreeAndNil(F_Banco);
        FreeAndNil(F_PesquisaGlobal5);
        FreeAndNil(F_PesquisaGlobal);
    }
    // Valid as soon as the constructor has run: NewLayoutRowTakesTheNextBarCodeOrder uses it
    // without showing any window.
    TF_Banco_Detalhe& detalhe() { return *F_Banco_Detalhe; }
    // Opens the record window on bank `codigo` and runs `passos` in it, then leaves both windows.
    void altera(HeadlessScreen& s, double codigo) {
        // Only queues steps and leaves the record window open at the end, so the caller adds its
        // own steps, closes that window and then calls sai(). The code is captured by value
        // because the step runs after this call has returned.
        s.Do("escolhe o banco",
             [codigo](TCustomForm&) {
                 // A failed ASSERT leaves only this lambda; the steps queued after it are not
                 // cancelled by it.
                 ASSERT_TRUE(F_Banco->Q_Banco->Locate("CODIGO_BANCO", Variant(codigo)));
             })
            .Click("B_Altera")
            .ExpectWindow("F_Banco_Detalhe");
    }
    void sai(HeadlessScreen& s) {
        // Ends the modal loop that mostra() started. It has to be the last step queued, with the
        // register itself the active window, or mostra() would not return.
        s.Do("sai", [](TCustomForm& f) { f.SetModalResult(mrCancel); });
    }
    TModalResult mostra() { return F_Banco->ShowModal(); }
};

// Follows one new record through the defaults, the cheque position windows and the save. The
// position windows edit the same pending row, so their values must reach the table with B_Grava
// and not earlier.
TEST(BankRegister, NewBankDefaultsAndPositionsSavedWithTheRow) {
    Registro r;
    HeadlessScreen s;
    s.Click("B_Novo")
        .ExpectWindow("F_Banco_Detalhe")
        .Do("padrões",
            [&](TCustomForm&) {
                TQuery& t = *F_Banco->Q_Banco;
                EXPECT_EQ(t.FieldByName("LEIAUTE_PAGFOR").AsString(), "CNAB 240");
                EXPECT_EQ(t.FieldByName("TIPO_NUMERACAO_BOLETO").AsString(), "B");
                EXPECT_EQ(t.FieldByName("NUMERO_DOCUMENTO_BOLETO").AsString(), "T");
                EXPECT_EQ(t.FieldByName("ANO_QUANTIDADE_CASAS").AsInteger(), 4);
                EXPECT_EQ(t.FieldByName("DESCRICAO_VENCIMENTO").AsString(), "BOM PARA ");
                EXPECT_EQ(t.FieldByName("NUMERO_INICIAL_REMESSA_PAGFOR").AsInteger(), 1);
                EXPECT_EQ(t.FieldByName("BANCO_CORRESPONDENTE").AsInteger(), 0);
                EXPECT_TRUE(t.FieldByName("LINHA_VENCIMENTO").IsNull());
                EXPECT_FALSE(r.detalhe().E_Codigo->ReadOnly);
                EXPECT_TRUE(r.detalhe().CB_Correspondente->Enabled);
            })
        .Type("E_Codigo", "77")
        .Type("E_Nome", "BANCO NOVO")
        .Do("sem número inicial",
            [&](TCustomForm&) {
                // Emptied on purpose: the saved row is expected to hold 1 again, which shows that
                // saving fills in a missing starting number and not just the new-record default.
                F_Banco->Q_Banco->FieldByName("NUMERO_INICIAL_REMESSA_PAGFOR").Clear();
            })
        .Choose("PageControl1", "Cheque")
        .Click("B_Valor")
        .ExpectWindow("F_Detalhe_Banco_Cheque_Valores")
        .Type("E_Linha", "3")
        .Type("E_Coluna", "5")
        .Click("B_Sair")
        .Click("B_Ano")
        .ExpectWindow("F_Detalhe_Banco_Cheque_Ano")
        .Do("quatro casas",
            [](TCustomForm& f) {
                // The list shows the stored number of digits as text, so the default of 4 from
                // ANO_QUANTIDADE_CASAS must select this entry.
                EXPECT_EQ(dynamic_cast<TF_Detalhe_Banco_Cheque_Ano&>(f).CB_Casas->Text(),
                          "4 - AAAA");
            })
        .Click("B_Sair")
        .Click("B_Vencimento")
        .ExpectWindow("F_Detalhe_Banco_Cheque_Vencimento")
        .Do("bom para",
            [](TCustomForm& f) {
                EXPECT_EQ(dynamic_cast<TF_Detalhe_Banco_Cheque_Vencimento&>(f).E_Descricao->Text(),
                          "BOM PARA ");
            })
        .Click("B_Sair")
        .Do("ainda não gravado",
            [&](TCustomForm&) {
                // Both position windows have been left by now, yet the row must still exist only
                // in the dataset.
                EXPECT_EQ(r.linhas("SELECT COUNT(*) FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = 77"),
                          "0");
            })
        .Click("B_Grava");
    r.sai(s);
    r.mostra();
    // Stops here when the script failed, since the row comparison below would then only report a
    // follow-on error; the transcript shows which step went wrong.
    ASSERT_TRUE(s.Failures().empty()) << s.TranscriptText();
    // 3 and 5 are the line and column typed in the value window, 1 is the refilled starting
    // number, and the trailing space of "BOM PARA " must survive the save.
    EXPECT_EQ(r.linhas("SELECT NOME, LINHA_VALOR, COLUNA_VALOR, NUMERO_INICIAL_REMESSA_PAGFOR,"
                       " LEIAUTE_PAGFOR, ANO_QUANTIDADE_CASAS, DESCRICAO_VENCIMENTO"
                       " FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = 77"),
              "BANCO NOVO|3|5|1|CNAB 240|4|BOM PARA ");
}

// The lookup runs when the code field loses focus, hence the Focus step after each typed code. A
// stored code brings in that bank's data; an unknown one must clear what the previous lookup
// showed.
TEST(BankRegister, CodeExitShowsTheStoredBankAndIspbTakesDigitsOnly) {
    Registro r;
    // This text is never typed in the script, so finding it in the window proves that it was read
    // from the table.
    r.sql("UPDATE ZORVA_FIN.BANCO SET HOME_PAGE = 'www.demo' WHERE CODIGO_BANCO = 341");
    HeadlessScreen s;
    s.Click("B_Novo")
        .Type("E_Codigo", "341")
        .Focus("E_HomePage")
        .Do("banco guardado",
            [&](TCustomForm&) {
                EXPECT_EQ(r.detalhe().E_Nome->Text(), "BANCO DEMO");
                EXPECT_EQ(r.detalhe().E_HomePage->Text(), "www.demo");
            })
        .Type("E_Codigo", "5")
        .Focus("E_HomePage")
        .Do("nenhum",
            [&](TCustomForm&) {
                // No bank 5 exists, so the name and page of 341 must not stay behind.
                EXPECT_EQ(r.detalhe().E_Nome->Text(), "");
                EXPECT_EQ(r.detalhe().E_HomePage->Text(), "");
            })
        .Type("E_ISPB", "6x0y746948123")
        .Do("só dígitos, até 8",
            [&](TCustomForm&) { EXPECT_EQ(r.detalhe().E_ISPB->Text(), "60746948"); })
        .CloseWindow()
        .Answer(mrNo, "Dados alterados. Deseja gravar o registro?");
    r.sai(s);
    r.mostra();
    EXPECT_TRUE(s.Failures().empty()) << s.TranscriptText();
}

// A bank counts as homologated through its own account or through an account that another bank's
// homologated account names as its correspondent. Banks 341, 1 and 33 stand for the direct case,
// the correspondent case and neither.
TEST(BankRegister, HomologatedBoletosLockCodeAndNameDirectlyAndThroughACorrespondent) {
    Registro r;
    // Builds the chain for the second case: account 10 points to account 20, which sits in agency
    // 2 of bank 1. Bank 33 gets no agency or account.
    r.sql(
        "INSERT INTO ZORVA_FIN.AGENCIA VALUES (2, 1, '0002', 'CORRESPONDENTE');"
        "INSERT INTO ZORVA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA,"
        " NUMERO_CONTA, NOME, CODIGO_EMPRESA) VALUES (20, 2, 555, 'CORR', 1);"
        "UPDATE ZORVA_FIN.CONTA_CORRENTE SET SEQ_CONTA_CORRESPONDENTE = 20"
        " WHERE SEQUENCIAL_CONTA_CORRENTE = 10;"
        "INSERT INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (33, 'LIVRE');");
    // Asked before the homologation row exists, to show that accounts and a correspondent link
    // alone do not lock a bank.
    EXPECT_FALSE(BancoPossuiBoletoHomologado(341));
    r.sql("INSERT INTO ZORVA_FIN.HOMOLOGACAO_BOLETO VALUES (1, 10, NULL)");
    EXPECT_TRUE(BancoPossuiBoletoHomologado(341));
    EXPECT_TRUE(BancoPossuiBoletoHomologado(1)) << "correspondent of a homologated account";
    EXPECT_FALSE(BancoPossuiBoletoHomologado(33));
    HeadlessScreen s;
    // Queues three visits to the record window in one script. Each closes without an answer
    // because nothing was edited, and one sai() after the loop leaves the register.
    for (double codigo : {341.0, 1.0, 33.0}) {
        r.altera(s, codigo);
        // The code is copied into the step, since the loop variable is gone when the step runs; r
        // outlives the script and can be captured by reference.
        s.Do("travas", [&, codigo](TCustomForm&) {
             const bool travado = codigo != 33;
             EXPECT_EQ(r.detalhe().E_Codigo->ReadOnly, travado) << codigo;
             EXPECT_EQ(r.detalhe().E_Nome->Color, travado ? clMenu : clWindow) << codigo;
             EXPECT_EQ(r.detalhe().CB_Correspondente->Enabled, !travado) << codigo;
             // The lock covers the identity of the bank only, so other data stays editable for all
             // three.
             EXPECT_FALSE(r.detalhe().E_HomePage->ReadOnly);
         }).CloseWindow();
    }
    r.sai(s);
    r.mostra();
    EXPECT_TRUE(s.Failures().empty()) << s.TranscriptText();
}

// Bank 341 has an agency and bank 33 has nothing that refers to it, so the same delete button must
// refuse the first and accept the second. The refused code change stays pending in the window,
// which is why closing it asks a question and the answer No is needed to discard it.
TEST(BankRegister, ABankOthersNameIsNeverRenamedOrDeleted) {
    Registro r;
    r.sql("INSERT INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (33, 'LIVRE')");
    HeadlessScreen s;
    r.altera(s, 341);
    s.Do("muda o código",
         [](TCustomForm&) { F_Banco->Q_Banco->FieldByName("CODIGO_BANCO").SetAsInteger(342); })
        .Click("B_Grava")
        .Answer(mrOk, kMensagemBancoEmUso)
        .CloseWindow()
        .Answer(mrNo)
        .Do("341 de novo",
            [](TCustomForm&) { F_Banco->Q_Banco->Locate("CODIGO_BANCO", Variant(341.0)); })
        .Click("B_Exclui")
        .Answer(mrOk,
                "O banco 341 não pode ser excluído: há registros que se referem a ele. Nada foi "
                "excluído.\r\nAgências: 1")
        .Do("33", [](TCustomForm&) { F_Banco->Q_Banco->Locate("CODIGO_BANCO", Variant(33.0)); })
        .Click("B_Exclui")
        .Answer(mrYes, "Deseja excluir registro?");
    r.sai(s);
    r.mostra();
    ASSERT_TRUE(s.Failures().empty()) << s.TranscriptText();
    // 33 is gone, while 341 has kept both its row and its code.
    EXPECT_EQ(r.linhas("SELECT CODIGO_BANCO FROM ZORVA_FIN.BANCO ORDER BY 1"), "1;341");
    // The keys refuse it also behind the window's back.
    EXPECT_THROW(r.sql("UPDATE ZORVA_FIN.BANCO SET CODIGO_BANCO = 342 WHERE CODIGO_BANCO = 341"),
                 Exception);
    EXPECT_THROW(r.sql("DELETE FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = 341"), Exception);
}

// Bank 341 with type 1 (default) of three layout rows and type 2.
struct Tipos : Registro {
    Tipos() {
        // Type 1 has orders 1 and 5 under TIPO 0 and order 9 under TIPO 1; type 2 has no layout
        // rows. The sequences are moved to 10, clear of the fixed keys, so the first key drawn
        // from each is 11.
        sql("INSERT INTO ZORVA_FIN.TIPO_CODBAR VALUES (1, 341, 'PADRAO', 1);"
            "INSERT INTO ZORVA_FIN.TIPO_CODBAR VALUES (2, 341, 'OUTRO', 0);"
            "INSERT INTO ZORVA_FIN.CONFIG_BOLETO VALUES (1, 1, NULL, 0, 1, 'NOSSO_NUMERO', "
            "'Nosso', 20, 10);"
            "INSERT INTO ZORVA_FIN.CONFIG_BOLETO VALUES (2, 1, NULL, 0, 5, 'VALOR_PAGAMENTO', "
            "'Valor', 10, 10);"
            "INSERT INTO ZORVA_FIN.CONFIG_BOLETO VALUES (3, 1, NULL, 1, 9, 'DATA_VENCIMENTO', "
            "'Venc', 6, 4);"
            "UPDATE ZV_SEQUENCE SET LAST_VALUE = 10 WHERE NAME IN ('ZORVA_FIN.SQ_TIPO_CODBAR',"
            " 'ZORVA_FIN.SQ_CONFIG_BOLETO')");
    }
};

// The rule is checked twice: the window refuses a second default with a message, and a direct
// UPDATE must fail as well, so code that bypasses the window cannot break it.
TEST(BarCodeTypes, OneDefaultPerBankInTheWindowAndInTheDatabase) {
    Tipos r;
    HeadlessScreen s;
    r.altera(s, 341);
    s.Choose("PageControl1", "Tipos de Códigos de Barra")
        .Do("tipo 2",
            [&](TCustomForm&) { r.detalhe().Q_TipoCodBar->Locate("ID_TIPO_CODBAR", Variant(2.0)); })
        .Click("B_ModificaTipo")
        .ExpectWindow("F_TipoCodBar")
        .Check("CB_Padrao", true)
        .Click("B_Grava")
        .Answer(IDOK, "Já existe um Tipo de Codigo de Barras Padrão para este Banco.")
        .CloseWindow()
        .Answer(mrNo)
        .CloseWindow();
    r.sai(s);
    r.mostra();
    ASSERT_TRUE(s.Failures().empty()) << s.TranscriptText();
    // Type 1 is still the only default, because the refused edit of type 2 was discarded with the
    // answer No.
    EXPECT_EQ(
        r.linhas(
            "SELECT ID_TIPO_CODBAR, CODIGO_BARRA_PADRAO FROM ZORVA_FIN.TIPO_CODBAR ORDER BY 1"),
        "1|1;2|0");
    EXPECT_THROW(
        r.sql("UPDATE ZORVA_FIN.TIPO_CODBAR SET CODIGO_BARRA_PADRAO = 1 WHERE ID_TIPO_CODBAR = 2"),
        Exception);
}

TEST(BarCodeTypes, TheDefaultTypeIsBlueAndALayoutWithRowsOpensExpanded) {
    Tipos r;
    HeadlessScreen s;
    r.altera(s, 341);
    s.Choose("PageControl1", "Tipos de Códigos de Barra")
        .Do("cores",
            [&](TCustomForm&) {
                TDBGrid& g = *r.detalhe().DBGridTipos;
                // Both rows must be there before cells of rows 0 and 1 are drawn.
                ASSERT_EQ(r.detalhe().Q_TipoCodBar->RecordCount(), 2);
                EXPECT_EQ(g.DrawCell(0, 1).Font.Color, clBlue);   // type 1, the default
                EXPECT_EQ(g.DrawCell(1, 1).Font.Color, clBlack);  // type 2
                EXPECT_EQ(r.detalhe().P_CorPadrao->Color, clBlue);
                EXPECT_EQ(r.detalhe().L_LegendaPadrao->Caption, "Código de Barra Padrão");
                r.detalhe().Q_TipoCodBar->Locate("ID_TIPO_CODBAR", Variant(1.0));
            })
        .Click("B_ModificaTipo")
        .ExpectWindow("F_TipoCodBar")
        .Do("três linhas, grupos abertos",
            [&](TCustomForm&) {
                EXPECT_EQ(r.detalhe().F_TipoCodBar->Q_ConfigBoleto->RecordCount(), 3);
                EXPECT_TRUE(r.detalhe().F_TipoCodBar->DBGrid1->GroupsExpanded());
                // The same grid is checked again for type 2, so its groups are closed by hand
                // here; the later check then shows that a layout without rows does not open them.
                r.detalhe().F_TipoCodBar->DBGrid1->FullCollapse();
            })
        .CloseWindow()
        .Do("tipo 2",
            [&](TCustomForm&) { r.detalhe().Q_TipoCodBar->Locate("ID_TIPO_CODBAR", Variant(2.0)); })
        .Click("B_ModificaTipo")
        .ExpectWindow("F_TipoCodBar")
        .Do("sem linhas, grupos fechados",
            [&](TCustomForm&) {
                EXPECT_EQ(r.detalhe().F_TipoCodBar->Q_ConfigBoleto->RecordCount(), 0);
                EXPECT_FALSE(r.detalhe().F_TipoCodBar->DBGrid1->GroupsExpanded());
            })
        .CloseWindow()
        .CloseWindow();
    r.sai(s);
    r.mostra();
    ASSERT_TRUE(s.Failures().empty()) << s.TranscriptText();
}

// Drives the forms by method calls instead of a script. As the record window is never shown, the
// test itself sets the bank parameter and opens the query that AbreLayout() depends on.
TEST(BarCodeTypes, NewLayoutRowTakesTheNextBarCodeOrder) {
    Tipos r;
    TF_TipoCodBar& tipo = *r.detalhe().F_TipoCodBar;
    r.detalhe().Q_TipoCodBar->ParamByName("CODIGO_BANCO").SetAsFloat(341);
    r.detalhe().Q_TipoCodBar->Open();
    for (double id : {1.0, 2.0}) {
        ASSERT_TRUE(r.detalhe().Q_TipoCodBar->Locate("ID_TIPO_CODBAR", Variant(id)));
        tipo.AbreLayout();
        tipo.F_Config_Boleto->Novo();
        // The next order is one above the highest among rows of TIPO 0. Type 1 has 1 and 5 there,
        // giving 6; its order 9 belongs to TIPO 1 and does not count. Type 2 is empty and starts
        // at 1.
        EXPECT_EQ(tipo.Q_ConfigBoleto->FieldByName("ORDEM").AsInteger(), id == 1 ? 6 : 1);
        EXPECT_EQ(tipo.Q_ConfigBoleto->FieldByName("TIPO").AsInteger(), 0);
        EXPECT_EQ(tipo.Q_ConfigBoleto->FieldByName("ID_TIPO_CODBAR").AsFloat(), id);
        // Drops the unsaved row so that the next round opens its layout with no edit pending.
        tipo.Q_ConfigBoleto->Cancel();
    }
}

// A name is valid only if it equals a column of the table created in Registro, including upper
// case.
TEST(BarCodeTypes, FieldNamesAreModalityColumnsAsTyped) {
    Tipos r;
    EXPECT_TRUE(CampoModalidadeValido("VALOR_PAGAMENTO"));
    EXPECT_FALSE(CampoModalidadeValido("valor_pagamento"));
    // This is just the beginning of CODIGO_BANCO_MODALIDADE, so a partial match must not be
    // enough.
    EXPECT_FALSE(CampoModalidadeValido("CODIGO_BANCO"));
    // Text with quotes must simply come back as no column, neither matching nor raising an SQL
    // error.
    EXPECT_FALSE(CampoModalidadeValido("X' OR '1'='1"));
    EXPECT_FALSE(CampoModalidadeValido("VALOR_PAGAMENTO' --"));
}

// The name is checked on leaving the field and again on saving, so the same message is expected
// twice and the window stays open for the correction.
TEST(BarCodeTypes, ALayoutRowNamingNoModalityColumnIsNotSaved) {
    Tipos r;
    HeadlessScreen s;
    r.altera(s, 341);
    s.Choose("PageControl1", "Tipos de Códigos de Barra")
        .Do("tipo 2",
            [&](TCustomForm&) { r.detalhe().Q_TipoCodBar->Locate("ID_TIPO_CODBAR", Variant(2.0)); })
        .Click("B_ModificaTipo")
        .ExpectWindow("F_TipoCodBar")
        .Click("B_Adiciona")
        .ExpectWindow("F_Config_Boleto")
        .Type("E_Campo", "NAO_EXISTE")
        .Focus("E_Posicao")
        .Answer(mrOk, "Nome de Campo Inválido!")
        .Click("B_Grava")
        .Answer(mrOk, "Nome de Campo Inválido!")
        .Do("nome certo",
            [&](TCustomForm&) {
                r.detalhe()
                    .F_TipoCodBar->Q_ConfigBoleto->FieldByName("NOME_CAMPO")
                    .SetAsString("NOSSO_NUMERO");
                // The description is emptied so that the next exit from the name field has
                // something to fill. Setting the dataset fires no exit event, so the script moves
                // the focus into E_Campo and out again.
                r.detalhe().F_TipoCodBar->Q_ConfigBoleto->FieldByName("DESCRICAO").Clear();
            })
        .Focus("E_Campo")
        .Focus("E_Posicao")
        .Do("descrição do nome",
            [&](TCustomForm&) {
                EXPECT_EQ(
                    r.detalhe().F_TipoCodBar->Q_ConfigBoleto->FieldByName("DESCRICAO").AsString(),
                    "NOSSO_NUMERO");
            })
        .Click("B_Grava")
        .CloseWindow()
        .CloseWindow();
    r.sai(s);
    r.mostra();
    ASSERT_TRUE(s.Failures().empty()) << s.TranscriptText();
    // Only the corrected row was stored. Its order is 1 because type 2 had no rows before.
    EXPECT_EQ(r.linhas("SELECT ID_TIPO_CODBAR, TIPO, ORDEM, NOME_CAMPO FROM ZORVA_FIN.CONFIG_BOLETO"
                       " WHERE ID_TIPO_CODBAR = 2"),
              "2|0|1|NOSSO_NUMERO");
}

// Type 1 has layout rows, so two questions come up: one about those rows and one about the record.
// The script says No to the first, then No to the second, and at last Yes to both.
TEST(BarCodeTypes, DeletingAsksBothQuestionsFirstAndANoDeletesNothing) {
    Tipos r;
    HeadlessScreen s;
    r.altera(s, 341);
    s.Choose("PageControl1", "Tipos de Códigos de Barra")
        .Do("tipo 1",
            [&](TCustomForm&) { r.detalhe().Q_TipoCodBar->Locate("ID_TIPO_CODBAR", Variant(1.0)); })
        .Click("B_ExcluiTipo")
        .Answer(IDNO, "Existem registros de campos para esse tipo de CodBar.")
        .Click("B_ExcluiTipo")
        .Answer(IDYES)
        .Answer(mrNo, "Deseja excluir registro?")
        .Do("nada apagado",
            [&](TCustomForm&) {
                // Counted inside the script, because the final attempt removes the rows. After
                // both refusals the three layout rows and two types must remain, even though the
                // first question was answered Yes in the second attempt.
                EXPECT_EQ(r.linhas("SELECT COUNT(*) FROM ZORVA_FIN.CONFIG_BOLETO"), "3");
                EXPECT_EQ(r.linhas("SELECT COUNT(*) FROM ZORVA_FIN.TIPO_CODBAR"), "2");
            })
        .Click("B_ExcluiTipo")
        .Answer(IDYES)
        .Answer(mrYes, "Deseja excluir registro?")
        .CloseWindow();
    r.sai(s);
    r.mostra();
    ASSERT_TRUE(s.Failures().empty()) << s.TranscriptText();
    // The layout rows go together with their type; type 2 had none and stays.
    EXPECT_EQ(r.linhas("SELECT COUNT(*) FROM ZORVA_FIN.CONFIG_BOLETO"), "0");
    EXPECT_EQ(r.linhas("SELECT ID_TIPO_CODBAR FROM ZORVA_FIN.TIPO_CODBAR"), "2");
}

// The unknown bank is tried first in the same session, so the keys found at the end also show
// whether that attempt left anything behind.
TEST(BarCodeTypes, CopyToAnotherBankMakesNewKeysAndAnUnknownDestinationCopiesNothing) {
    Tipos r;
    HeadlessScreen s;
    r.altera(s, 341);
    s.Choose("PageControl1", "Tipos de Códigos de Barra")
        .Do("tipo 1",
            [&](TCustomForm&) { r.detalhe().Q_TipoCodBar->Locate("ID_TIPO_CODBAR", Variant(1.0)); })
        .Click("B_CopiaTipo")
        .ExpectWindow("F_Copia_Config_Boleto")
        .Type("E_BancoDestino", "999")
        .Click("B_OK")
        .Answer(IDOK, "Banco Destino informado (999) não encontrado !")
        .Click("B_CopiaTipo")
        .Type("E_BancoDestino", "1")
        .Focus("E_BancoDestino")
        .Do("nome do destino",
            [](TCustomForm& f) {
                auto& c = dynamic_cast<TF_Copia_Config_Boleto&>(f);
                // The Focus step names the field that was just typed in, so the exit handler is
                // called directly to have the bank name looked up.
                c.E_BancoDestinoExit(nullptr);
                EXPECT_EQ(c.L_NomeBancoDestino->Caption, "BANCO UM");
            })
        .Click("B_OK")
        .CloseWindow();
    r.sai(s);
    r.mostra();
    ASSERT_TRUE(s.Failures().empty()) << s.TranscriptText();
    // Key 11 is the first after 10, so the refused attempt used up no number. The copy is not a
    // default although its source is; NVL lets null and 0 count alike.
    EXPECT_EQ(r.linhas("SELECT ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, NVL(CODIGO_BARRA_PADRAO, 0)"
                       " FROM ZORVA_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = 1"),
              "11|1|PADRAO|0");
    // The three copied rows get keys of their own, 11 to 13, and point to the new type 11 and bank
    // 1, while TIPO, ORDEM and the field name are carried over.
    EXPECT_EQ(
        r.linhas("SELECT SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, TIPO, ORDEM,"
                 " NOME_CAMPO FROM ZORVA_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = 11 ORDER BY 1"),
        "11|11|1|0|1|NOSSO_NUMERO;12|11|1|0|5|VALOR_PAGAMENTO;13|11|1|1|9|DATA_VENCIMENTO");
}

// History 1 is of a credit kind and history 2 of a debit kind, so code 2 is refused in the credit
// field and accepted in the debit field. Code 9 exists in neither.
TEST(StatementMaps, HistoryKindsAreCheckedAndDefaultsSet) {
    Registro r;
    r.sql(
        "INSERT INTO ZORVA_FIN.ESPECIE_MOVIMENTO VALUES ('DEP', 'DEPOSITO', 'C');"
        "INSERT INTO ZORVA_FIN.ESPECIE_MOVIMENTO VALUES ('CHE', 'CHEQUE', 'D');"
        "INSERT INTO ZORVA_FIN.HISTORICO_BANCARIO VALUES (1, 'DEPOSITO', 'DEP');"
        "INSERT INTO ZORVA_FIN.HISTORICO_BANCARIO VALUES (2, 'CHEQUE PAGO', 'CHE')");
    HeadlessScreen s;
    r.altera(s, 341);
    s.Choose("PageControl1", "Extrato Bancário")
        .Click("B_AdicionaExtrato")
        .ExpectWindow("F_Banco_Detalhe_Extrato_Bancario")
        .Do("padrões",
            [&](TCustomForm&) {
                TQuery& q = *r.detalhe().Q_Extrato;
                EXPECT_EQ(q.FieldByName("ATUALIZA_EXTRATO").AsInteger(), 1);
                EXPECT_EQ(q.FieldByName("FORMA_BUSCA_HIST_BANCARIO").AsInteger(), 0);
                EXPECT_EQ(q.FieldByName("CODIGO_BANCO").AsInteger(), 341);
            })
        .Type("E_Descricao", "ted recebida")
        .Type("E_Credito", "2")
        .Focus("E_Debito")
        .Answer(mrOk, "Histórico Bancário não é do tipo 'Crédito'.")
        .Do("limpa",
            [&](TCustomForm&) {
                // The refused code is removed from the row, so that leaving the credit field again
                // raises no second message.
                r.detalhe().Q_Extrato->FieldByName("CODIGO_HISTORICO_BANCARIO").Clear();
            })
        .Focus("E_Debito")
        .Type("E_Debito", "9")
        .Focus("E_Descricao")
        .Answer(mrOk, "Histórico Bancário Inexistente.")
        .Do("débito certo",
            [&](TCustomForm&) {
                r.detalhe().Q_Extrato->FieldByName("CODIGO_HISTORICO_BANCARIO_DEB").SetAsInteger(2);
            })
        .Focus("E_Descricao")
        .Do("descrição do débito",
            [&](TCustomForm&) {
                // The description comes from history 2, found by the code that the previous step
                // put in the row.
                EXPECT_EQ(r.detalhe().Q_Extrato->FieldByName("DESC_HIST_DEB").AsString(),
                          "CHEQUE PAGO");
            })
        .Click("B_Grava")
        .CloseWindow();
    r.sai(s);
    r.mostra();
    ASSERT_TRUE(s.Failures().empty()) << s.TranscriptText();
    // The text typed in lower case is stored in upper case, the cleared credit code reads as 0
    // through NVL, and the last two values are the defaults seen when the window opened.
    EXPECT_EQ(r.linhas("SELECT HISTORICO_CORRESPONDENTE, NVL(CODIGO_HISTORICO_BANCARIO, 0),"
                       " CODIGO_HISTORICO_BANCARIO_DEB, ATUALIZA_EXTRATO, FORMA_BUSCA_HIST_BANCARIO"
                       " FROM ZORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO"),
              "TED RECEBIDA|0|2|1|0");
}

// One product is linked beforehand and one is not, so the search must offer exactly product 2.
// B_Grava is never clicked and closing asks nothing, so the new link can only have been written
// when the search was confirmed.
TEST(FinancialProducts, SearchOffersOnlyUnlinkedProductsAndLinksAreWrittenAtOnce) {
    Registro r;
    r.sql(
        "INSERT INTO ZORVA_FIN.PRODUTO_FINANCEIRO VALUES (1, 'CDB');"
        "INSERT INTO ZORVA_FIN.PRODUTO_FINANCEIRO VALUES (2, 'FUNDO DI');"
        "INSERT INTO ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO VALUES (100, 1, 341)");
    HeadlessScreen s;
    r.altera(s, 341);
    s.Choose("PageControl1", "Produtos Financeiros")
        .Click("B_AdicionaProduto")
        .ExpectWindow("F_PesquisaGlobal5")
        .Do("só o não ligado",
            [](TCustomForm&) {
                EXPECT_EQ(F_PesquisaGlobal5->Query->RecordCount(), 1);
                EXPECT_EQ(F_PesquisaGlobal5->Query->Fields(0).AsInteger(), 2);
            })
        .Click("B_OK")
        .CloseWindow();
    r.sai(s);
    r.mostra();
    ASSERT_TRUE(s.Failures().empty()) << s.TranscriptText();
    EXPECT_EQ(r.linhas("SELECT ID_PRODUTO_FINANCEIRO FROM ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO"
                       " WHERE CODIGO_BANCO = 341 ORDER BY 1"),
              "1;2");
}

}  // namespace
}  // namespace zv

// Occurrences of a payable title through the detail window and its record window, on the
// satellites' demo: type search and permission, complement by type, the remark window, the
// updating type's change to the title and its last-in first-out delete.

#include <gtest/gtest.h>

#include "payables/titulo_pagar_detalhe_ocorrencia.h"
#include "payables/titulo_pagar_detalhe_ocorrencias.h"
#include "platform/db/server.h"
#include "tests/payables/satelites_fixture.h"

namespace zv {
namespace {

using test::detalhe;
using test::noDetalhe;

// Scripts a headless screen through the occurrence page of title 1005 and compares what the
// windows show with what the database holds. A script passed to noDetalhe types, clicks and
// answers dialogs, and its Do steps look at the live forms in between. The fixture's db and screen
// are shared by the helpers and the scripts, while the forms are reached through global pointers,
// so they can be read only while their window exists. Checks on stored rows mostly follow the
// script, once the detail window has been closed.
class OcorrenciasJanela : public ::testing::Test {
  protected:
    test::SatelitesDatabase db;
    HeadlessScreen screen;
    TF_Titulo_Pagar_Detalhe_Ocorrencia& registro() { return *F_Titulo_Pagar_Detalhe_Ocorrencia; }
    TQuery& historico() { return *detalhe().Ocorrencias->Q_HistoricoOcorrencia; }
    // Gives the title's occurrences in id order as type:complement:remark, joined by semicolons.
    // IFNULL matters because joining NULL with || yields NULL, and GROUP_CONCAT would then drop
    // the whole row. A row without a remark therefore ends in a colon, as in "3204:livre:".
    std::string linhas() {
        return db.value(
            "SELECT GROUP_CONCAT(ID_OCORRENCIA_PAGAR || ':' || COMPLEMENTO || ':' || "
            "IFNULL(OBSERVACAO, ''), ';') FROM (SELECT * FROM ZORVA_FIN.HISTORICO_OCORRENCIA "
            "WHERE SEQUENCIAL_TITULO_PAGAR = 1005 ORDER BY ID_HISTORICO_OCORRENCIA)");
    }
    // Reads the due date from the stored title, not from the window's dataset, so a test can
    // compare the two separately.
    std::string vencimento() {
        return db.value(
            "SELECT TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') FROM ZORVA_FIN.TITULO_PAGAR WHERE "
            "SEQUENCIAL_TITULO_PAGAR = 1005");
    }
    // A new occurrence of `tipo` with the complement typed (when given) and stored.
    void adiciona(HeadlessScreen& s, const std::string& tipo, const std::string& complemento) {
        // Moving the focus to the memo makes the window take up the type and set the complement
        // box, so the complement has to be typed after that. An empty complemento leaves the box
        // alone, which suits a type such as 3203 that disables it.
        s.Click("b_add_ocorrencia").ExpectWindow("F_Titulo_Pagar_Detalhe_Ocorrencia");
        s.Type("DBEdit1", tipo).Focus("DBMemo1");
        if (!complemento.empty()) s.Type("AdrockMaskEdit1", complemento);
        s.Type("DBMemo1", "ok").Click("B_Grava");
    }
};

TEST_F(OcorrenciasJanela, ComplementFollowsTheTypeAndTheRowIsStored) {
    noDetalhe(screen, 1005, [&](HeadlessScreen& s) {
        s.Choose("PageControl1", "Ocorrências");
        s.Click("b_add_ocorrencia").ExpectWindow("F_Titulo_Pagar_Detalhe_Ocorrencia");
        // State before a type is chosen: the date is already filled in and locked, and no
        // complement is proposed.
        s.Do("shown", [&](TCustomForm&) {
            EXPECT_FALSE(registro().DBDateEdit1->Enabled);
            EXPECT_EQ(registro().DBDateEdit1->Text(), "15/12/2026");
            EXPECT_EQ(registro().AdrockMaskEdit1->Text(), "");
        });
        s.Type("DBEdit1", "3201").Focus("DBMemo1");
        s.Do("date type", [&](TCustomForm&) {
            // The 0 in the mask's second part keeps the literal slashes out of the field. That is
            // why 15/01/2027 is stored below as 15012027, and the stray x is dropped too.
            EXPECT_EQ(registro().AdrockMaskEdit1->EditMask, "!99/99/0000;0;");
            EXPECT_TRUE(registro().AdrockMaskEdit1->Enabled);
            EXPECT_EQ(registro().DBText1->Caption, "PRORROGACAO DE VENCIMENTO");
        });
        s.Type("AdrockMaskEdit1", "15/01/2027x").Do("digits only", [&](TCustomForm&) {
            EXPECT_EQ(historico().FieldByName("COMPLEMENTO").AsString(), "15012027");
        });
        // Changing the type discards the date typed for 3201 and puts the title number in both the
        // box and the dataset field.
        s.Type("DBEdit1", "3202").Focus("DBMemo1");
        s.Do("title number proposed", [&](TCustomForm&) {
            EXPECT_EQ(registro().AdrockMaskEdit1->EditMask, "");
            EXPECT_EQ(registro().AdrockMaskEdit1->Text(), "1005");
            EXPECT_EQ(historico().FieldByName("COMPLEMENTO").AsString(), "1005");
        });
        s.Type("AdrockMaskEdit1", "1005-A");
        // A type without complement overwrites the typed 1005-A with a single dot in the dataset,
        // so the complement is typed again after the return to 3202.
        s.Type("DBEdit1", "3203").Focus("DBMemo1");
        s.Do("none typed", [&](TCustomForm&) {
            EXPECT_FALSE(registro().AdrockMaskEdit1->Enabled);
            EXPECT_EQ(registro().AdrockMaskEdit1->Color, clMenu);
            EXPECT_EQ(historico().FieldByName("COMPLEMENTO").AsString(), ".");
        });
        s.Type("DBEdit1", "3202").Focus("DBMemo1").Type("AdrockMaskEdit1", "1005-A");
        s.Type("DBMemo1", "numero conferido com a nota").Click("B_Grava");
        s.Do("listed", [&](TCustomForm&) {
            // ASSERT leaves only this lambda when the count is wrong, which skips the field reads
            // below; the rest of the script still runs.
            ASSERT_EQ(historico().RecordCount(), 1);
            EXPECT_EQ(historico().FieldByName("DESCRICAO_OCORRENCIA").AsString(),
                      "CONFERENCIA DO NUMERO DO TITULO");
            EXPECT_EQ(historico().FieldByName("USUARIO").AsString(), "ZORVA");
            // rfind with position 0 can match only at the start, so the log may go on freely after
            // the issue date.
            EXPECT_EQ(F_Titulo_Pagar->Log_Zorva.rfind("Chave: 1005; Emissao: 03/12/2026; ", 0), 0u)
                << F_Titulo_Pagar->Log_Zorva;
        });
        s.CloseWindow();
    });
    // Four type changes in one record window still leave a single row, holding the last type and
    // complement.
    EXPECT_EQ(linhas(), "3202:1005-A:numero conferido com a nota");
}

TEST_F(OcorrenciasJanela, RefusalsOfTypeComplementAndDelete) {
    const std::string semPermissao =
        "Operação não permitida! Usuário: \"ZORVA\", não tem permissão na oocorrencia a pagar: "
        "\"BLOQUEIO PELA DIRETORIA\".  Por favor, verifique!";
    noDetalhe(screen, 1005, [&](HeadlessScreen& s) {
        s.Choose("PageControl1", "Ocorrências");
        s.Click("b_add_ocorrencia").ExpectWindow("F_Titulo_Pagar_Detalhe_Ocorrencia");
        // The search offers only the types ZORVA may use.
        s.Click("b_ocorrencia").ExpectWindow("F_PesquisaGlobal");
        s.Do("offered", [&](TCustomForm&) {
            TQuery& q = *F_PesquisaGlobal->Query;
            std::string codigos;
            // Fields counts from 0, so this collects the second column. The expected string fixes
            // the order as well as the content, and 3205 is absent from it.
            for (q.First(); !q.Eof(); q.Next()) codigos += q.Fields(1).AsString() + ",";
            EXPECT_EQ(codigos, "3203,3202,3204,3201,");
        });
        s.CloseWindow();
        // Typing the code directly bypasses the search list, so the permission is checked again
        // when the focus leaves the field.
        s.Type("DBEdit1", "3205").Focus("DBMemo1").Answer(mrOk, semPermissao);
        s.Do("stays", [&](TCustomForm&) {
            EXPECT_EQ(registro().ActiveControl(), registro().DBEdit1);
            // The focus is back on the refused code; selecting it lets the next typing replace
            // 3205 instead of adding to it.
            registro().DBEdit1->SelectAll();
        });
        s.Type("DBEdit1", "3204").Focus("DBMemo1");
        // Type 3204 proposes no complement, so saving is refused and the record window stays open
        // for the next line to fill it in.
        s.Click("B_Grava").Answer(mrOk, "Por Favor informe o Complemento!");
        s.Type("AdrockMaskEdit1", "livre").Click("B_Grava");
        s.Do("stored", [&](TCustomForm&) { EXPECT_EQ(historico().RecordCount(), 1); });
        // Without the employee right nothing is deleted.
        s.Do("no right", [&](TCustomForm&) {
            db.run("UPDATE ZORVA_RH__FUNCIONARIO SET PERMITE_EXCLUIR_OCORRENCIA = 0");
        });
        s.Click("b_del_ocorrencia")
            .Answer(mrOk, "Usuário não possui permissão para excluir a Ocorrência !");
        // A user with no employee row is refused just like one whose flag is 0.
        s.Do("no employee row", [&](TCustomForm&) { db.run("DELETE FROM ZORVA_RH__FUNCIONARIO"); });
        s.Click("b_del_ocorrencia")
            .Answer(mrOk, "Usuário não possui permissão para excluir a Ocorrência !");
        s.CloseWindow();
    });
    EXPECT_EQ(linhas(), "3204:livre:");
}

TEST_F(OcorrenciasJanela, UpdatingOccurrencesChangeTheTitleAndGoLastInFirstOut) {
    const std::string ordem =
        "Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do "
        "titulo devem ser excluídas de acordo com a ordem de criação das mesmas, a última "
        "criada deverá ser a primeira a ser excluída.";
    TDateTime agora = EncodeDateTime(2026, 12, 15, 10, 0, 0);
    // The clock reads agora by reference, so later assignments move the server time and give the
    // occurrences distinct creation times, on which the delete order depends.
    setServerClock([&agora] { return agora; });
    noDetalhe(screen, 1005, [&](HeadlessScreen& s) {
        s.Choose("PageControl1", "Ocorrências");
        adiciona(s, "3201", "10012027");
        s.Do("reloaded", [&](TCustomForm&) {
            // The new date must reach both the stored title and the open window, whose dataset is
            // back in edit mode after the reload.
            EXPECT_EQ(vencimento(), "10/01/2027");
            EXPECT_EQ(detalhe().MainTable->FieldByName("DATA_VENCIMENTO").AsString(), "10/01/2027");
            EXPECT_EQ(detalhe().MainTable->State(), dsEdit);
            // TDateTime counts days, so 1.0 / 24 is one hour: the three occurrences are created at
            // 10:00, 11:00 and 12:00.
            agora = agora + 1.0 / 24;
        });
        adiciona(s, "3201", "20012027");
        s.Do("later", [&](TCustomForm&) { agora = agora + 1.0 / 24; });
        adiciona(s, "3203", "");
        s.Do("second applied", [&](TCustomForm&) { EXPECT_EQ(vencimento(), "20/01/2027"); });
        // Row 0 is the oldest occurrence, which set 10/01/2027. The refusal comes only after the
        // user has confirmed, because the 11:00 occurrence also updated the title.
        s.SelectRow("DBGrid4", 0)
            .Click("b_del_ocorrencia")
            .Answer(mrYes, "Deseja excluir registro?");
        s.Answer(mrOk, ordem);
        s.Do("kept", [&](TCustomForm&) {
            EXPECT_EQ(historico().RecordCount(), 3);
            EXPECT_EQ(vencimento(), "20/01/2027");
        });
        // Row 1 may go although 3203 is newer, since 3203 changes nothing in the title. Deleting
        // it brings back the previous due date, 10/01/2027.
        s.SelectRow("DBGrid4", 1)
            .Click("b_del_ocorrencia")
            .Answer(mrYes, "Deseja excluir registro?");
        s.Do("undone", [&](TCustomForm&) {
            EXPECT_EQ(vencimento(), "10/01/2027");
            EXPECT_EQ(detalhe().MainTable->FieldByName("DATA_VENCIMENTO").AsString(), "10/01/2027");
        });
        // The first extension is now the last updating one, so its delete succeeds and returns the
        // title to 20/12/2026.
        s.SelectRow("DBGrid4", 0)
            .Click("b_del_ocorrencia")
            .Answer(mrYes, "Deseja excluir registro?");
        s.CloseWindow();
    });
    EXPECT_EQ(linhas(), "3203:.:ok");
    EXPECT_EQ(vencimento(), "20/12/2026");
}

TEST_F(OcorrenciasJanela, LogisticsAndFixedDayOccurrencesStayAndTheRemarkWindowOpensOnItsColumn) {
    // Row 901 is tied to logistics occurrence 77. Row 902 has an entry note, origin A and a remark
    // starting with (CVF), which together mark it as generated by the fixed-day rule.
    db.run(
        "INSERT INTO ZORVA_FIN__HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, "
        "ID_OCORRENCIA_PAGAR, SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO, COMPLEMENTO, OBSERVACAO, "
        "DATA_CRIACAO, SEQUENCIAL_NOTA_ENTRADA, ORIGEM) VALUES "
        "(901, 3204, 1005, '2026-12-10 00:00:00', 'ZORVA', 'x', 'entrega conferida', "
        "'2026-12-10 09:00:00', NULL, NULL),"
        "(902, 3204, 1005, '2026-12-11 00:00:00', 'ZORVA', 'y', '(CVF) dia fixo', "
        "'2026-12-11 09:00:00', 7001, 'A');"
        "INSERT INTO ZORVA_FIN__OCORRENCIA_LOGISTICA VALUES (77, 901);");
    // Set inside the remark step, so the test fails if that step never runs and its checks are
    // silently skipped.
    bool remark = false;
    noDetalhe(screen, 1005, [&](HeadlessScreen& s) {
        s.Choose("PageControl1", "Ocorrências");
        // The logistics refusal appears without a confirmation question, while the fixed-day one
        // below follows a Yes.
        s.SelectRow("DBGrid4", 0).Click("b_del_ocorrencia");
        s.Answer(mrOk,
                 "Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (77). "
                 "Por favor, efetue a exclusão pela tela de Ocorrência de Logística.");
        s.SelectRow("DBGrid4", 1)
            .Click("b_del_ocorrencia")
            .Answer(mrYes, "Deseja excluir registro?");
        s.Answer(mrOk,
                 "Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra "
                 "de Vencimento em dias Fixo. Por favor verifique.");
        // Column 5 is clicked first with no window expected; the click on column 4 is the one that
        // opens the remark.
        s.SelectRow("DBGrid4", 1).Do("other column", [&](TCustomForm&) {
            detalhe().Ocorrencias->DBGrid4CellClick(detalhe().Ocorrencias->DBGrid4->Columns(5));
        });
        s.Do("remark column", [&](TCustomForm&) {
            detalhe().Ocorrencias->DBGrid4CellClick(detalhe().Ocorrencias->DBGrid4->Columns(4));
        });
        s.ExpectWindow("F_Titulo_Pagar_Ocorrencia").Do("remark", [&](TCustomForm&) {
            remark = true;
            EXPECT_EQ(F_Titulo_Pagar_Ocorrencia->Memo1->Text(), "(CVF) dia fixo");
            EXPECT_TRUE(F_Titulo_Pagar_Ocorrencia->Memo1->ReadOnly);
        });
        // The first call closes the remark window, the second the detail window beneath it.
        s.CloseWindow();
        s.CloseWindow();
    });
    EXPECT_TRUE(remark);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM ZORVA_FIN.HISTORICO_OCORRENCIA"), "2");
}

}  // namespace
}  // namespace zv

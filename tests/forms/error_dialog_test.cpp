/*
 * Runs an exception through the error dialog's Translate and checks what the user would see, what
 * text is kept as technical detail and which database routines are called. Each test queues its
 * answers on the headless screen first, because Translate shows its window and returns after those
 * answers have closed it; the screen's transcript, messages and failures are read afterwards. The
 * fixture owns the database, the dialog and the screen, and counts the calls to two registered
 * server routines in static members. Two paths are covered: a message looked up or composed for
 * the dialog, and the accounting check, which opens a list of inconsistencies instead.
 */
#include "core/error_dialog.h"

#include <gtest/gtest.h>

#include "core/failure_texts.h"
#include "forms/inconsistency_window.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_screen.h"
#include "platform/ui/translation.h"
#include "tests/core/window_db_fixture.h"

namespace zv {
namespace {

// The error package's table of user texts and the table the accounting check fills; the two
// package procedures are played by routines that count their calls and fill or empty the table.
class ErrorDialogTest : public ::testing::Test {
  protected:
    // The counters are static and outlive each test's fixture object, so they are reset here. Two
    // rows is the default; a test that wants another number sets it in its own body, after this
    // has run.
    void SetUp() override {
        gravadas = 0;
        zeradas = 0;
        linhasGravadas = 2;
        registerServerRoutine("ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
                              [](sqlite3* h, ServerSession&, const std::vector<Variant>&) {
                                  ++gravadas;
                                  // The rows are identical, which is enough because the tests look
                                  // at their number and not at their content. With zero the loop
                                  // does nothing and the table stays empty.
                                  for (int i = 0; i < linhasGravadas; ++i)
                                      sqlite3_exec(
                                          h,
                                          "insert into ZORVA_FIS__INCONSISTENCIA_CONTABILIZACAO "
                                          "values (1, '2026-12-01 00:00:00', 'K', 'NF', '10', "
                                          "'sem conta')",
                                          nullptr, nullptr, nullptr);
                                  return Null();
                              });
        registerServerRoutine("ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA",
                              [](sqlite3*, ServerSession&, const std::vector<Variant>&) {
                                  // This routine counts and deletes nothing, so an empty table
                                  // after a test cannot be put down to it.
                                  ++zeradas;
                                  return Null();
                              });
        registerInconsistencyWindow();
        dialog = new TF_Erro(nullptr);
    }
    // The dialog goes first and the message queue is emptied next, while the database and screen
    // members still exist, since members are destroyed after TearDown. The handler is cleared
    // because one test installs a lambda that holds this fixture's address, which would dangle in
    // the next test.
    void TearDown() override {
        dialog->Free();
        Application->ProcessMessages();
        Application->OnException = nullptr;
    }
    // Counts through the same query class the program uses, so the dotted schema name has to reach
    // the table created below with a double underscore.
    int inconsistencias() {
        TQuery q;
        q.SQL().Add("select count(*) n from zorva_fis.inconsistencia_contabilizacao");
        q.Open();
        return q.FieldByName("n").AsInteger();
    }

    // Static so that the routines above, lambdas without captures, can reach them.
    inline static int gravadas = 0;
    inline static int zeradas = 0;
    inline static int linhasGravadas = 0;
    // Declared ahead of the dialog pointer and the screen, so it is built before SetUp creates the
    // dialog and destroyed after the screen.
    test::WindowDatabase db{
        "create table ZORVA__MENSAGEM_ERRO (CODIGO varchar(9), MENSAGEM varchar(200));"
        "insert into ZORVA__MENSAGEM_ERRO values ('ORA-00001', 'Registro já cadastrado.');"
        "create table ZORVA_FIS__INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA integer, DATA date,"
        " CHAVE varchar(20), ESPECIE varchar(5), DOCUMENTO varchar(20), DESCRICAO_ERRO clob);"
        "create table ZORVA_FIS__EMPRESA (CODIGO_EMPRESA integer, RAZAO_SOCIAL varchar(60),"
        " LOGOTIPO blob);"};
    TF_Erro* dialog = nullptr;
    HeadlessScreen screen;
};

// The code at the start of the text, ORA-00001, is the key of the row in the message table. The
// constraint name stays out of the memo but survives in sMensagemTecnica, which keeps the
// exception's text whole.
TEST_F(ErrorDialogTest, ShowsTheUsersMessageAndKeepsTheTechnicalText) {
    EDatabaseError e("ORA-00001: unique constraint (ZORVA_FIN.PK_BANCO) violated");
    screen
        .Do("memo",
            [](TCustomForm& f) {
                EXPECT_EQ(static_cast<TF_Erro&>(f).Memo1->Text(), "Registro já cadastrado.");
            })
        .Click("SpeedButton1");
    // The steps queued above run inside this call; queued after it, they would come too late for
    // the window.
    dialog->Translate(nullptr, e);
    EXPECT_EQ(dialog->sMensagemTecnica, e.Message());
    EXPECT_EQ(screen.TranscriptText(), "window|Mensagem|F_Erro|1\n");
    EXPECT_TRUE(screen.Failures().empty());
}

// The clipboard text is compared to the last character: CRLF line ends, an empty line between the
// two parts and a line end after the technical text. The first part is the looked-up message, the
// second the exception's own.
TEST_F(ErrorDialogTest, CopiesBothMessagesUnderTheirHeaders) {
    Exception e("ORA-00001: violated");
    screen.MenuClick("Copiarinformaestcnicas1").Key(VK_RETURN);  // Enter is "Fechar"
    dialog->Translate(nullptr, e);
    EXPECT_EQ(screen.ClipboardText(),
              "****** Mensagem Exibida ******\r\n"
              "Registro já cadastrado.\r\n"
              "\r\n"
              "****** Mensagem Técnica ******\r\n"
              "ORA-00001: violated\r\n");
}

// A failed lookup must not replace the error being reported or throw out of Translate: the memo
// falls back to the original text.
TEST_F(ErrorDialogTest, WhenTheLookupFailsTheTechnicalTextIsShown) {
    db.database.SetHandle(nullptr);  // no connection: the package cannot be asked
    Exception e("ORA-12541: TNS:no listener");
    screen
        .Do("memo",
            [](TCustomForm& f) {
                EXPECT_EQ(static_cast<TF_Erro&>(f).Memo1->Text(), "ORA-12541: TNS:no listener");
            })
        .Click("SpeedButton1");
    dialog->Translate(nullptr, e);
    // The connection is put back before TearDown and the database member's destructor run.
    db.database.SetHandle(db.handle);
    EXPECT_TRUE(screen.Failures().empty());
}

// A failure of the file or the disk is told by what to do, in the session's language, and the
// database's error package is not asked (it could not answer while the file is locked).
TEST_F(ErrorDialogTest, AFailureOfTheFileIsToldWithItsRemedy) {
    // Nothing hands this object to the dialog. It lives through both Translate calls, and language
    // 3 is the one that gives the English texts expected below.
    TsiLangDispatcher english;
    english.AddTexts(failureTexts());
    english.SetActiveLanguage(3);
    struct Case {
        const char* technical;
        const char* shown;
    };
    // Each remedy ends with the technical text in brackets. The second one already has brackets of
    // its own, and they are kept, hence the double closing bracket.
    const Case cases[] = {
        {"database is locked",
         "the database is locked by another program: wait for it to finish (or close it) and run "
         "again (database is locked)"},
        {"disk I/O error (File too large)",
         "the file reached the largest size this program may write: raise the limit (ulimit -f) "
         "or free quota and run again (disk I/O error (File too large))"},
    };
    db.database.SetHandle(nullptr);  // no package to ask
    for (const Case& c : cases) {
        EDatabaseError e(c.technical);
        screen
            .Do("memo",
                [&c](TCustomForm& f) {
                    EXPECT_EQ(static_cast<TF_Erro&>(f).Memo1->Text(), c.shown);
                })
            .Click("SpeedButton1");
        // The same dialog serves both cases, so the second round also shows that the memo and the
        // technical text of the first are replaced.
        dialog->Translate(nullptr, e);
        EXPECT_EQ(dialog->sMensagemTecnica, c.technical);
    }
    db.database.SetHandle(db.handle);
    EXPECT_TRUE(screen.Failures().empty());
}

// CTB_ONLINE in the middle of the message is enough to take this path, even with an ORA code in
// front. The recording routine inserts two rows, the window lists them with a footer of "Total:2",
// Escape closes it, and then the clearing routine has been called once and the table is empty.
TEST_F(ErrorDialogTest, AccountingCheckErrorListsTheInconsistenciesAndClearsThem) {
    Exception e("ORA-20001: falha CTB_ONLINE na contabilização");
    screen.ExpectWindow("F_ProcessarContabilizacaoInconsistencia")
        .Do("rows",
            [](TCustomForm& f) {
                auto& w = static_cast<TF_ProcessarContabilizacaoInconsistencia&>(f);
                EXPECT_EQ(w.Q_Inconsistencia->RecordCount(), 2);
                EXPECT_EQ(w.cxGrid1DBTableView1->FooterText(0), "Total:2");
                EXPECT_EQ(w.sEmpresaContabil, "<Todas>");
            })
        .Key(VK_ESCAPE);
    dialog->Translate(nullptr, e);
    EXPECT_EQ(gravadas, 1);
    EXPECT_EQ(zeradas, 1);
    EXPECT_EQ(inconsistencias(), 0);
    EXPECT_EQ(screen.Transcript().size(), 1u);  // the error dialog itself is not shown
    // The closed window is released through the message queue, so its global pointer is checked
    // after the queue has been run.
    Application->ProcessMessages();
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
}

// With no rows there is no window to answer, so no steps are queued. The clearing call is still
// expected, as it does not depend on anything having been listed.
TEST_F(ErrorDialogTest, NoInconsistencyRowsShowsNothingButStillClears) {
    linhasGravadas = 0;
    Exception e("CTB_ONLINE");
    dialog->Translate(nullptr, e);
    EXPECT_EQ(gravadas, 1);
    EXPECT_EQ(zeradas, 1);
    EXPECT_TRUE(screen.Transcript().empty());
}

// The word is matched by case: in lower case it is an ordinary error, so the recording routine is
// not called and the dialog itself opens.
TEST_F(ErrorDialogTest, OnlyTheExactWordTakesTheAccountingBranch) {
    Exception e("erro ctb_online");
    screen.Click("SpeedButton1");
    dialog->Translate(nullptr, e);
    EXPECT_EQ(gravadas, 0);
    EXPECT_EQ(screen.TranscriptText(), "window|Mensagem|F_Erro|1\n");
}

// An exception leaving a click handler goes to Application->OnException, wired here to the dialog.
// Abort raises the exception that means "stop quietly" and must not arrive there.
TEST_F(ErrorDialogTest, HandlersOfWindowsReachTheDialogButTheSilentAbortDoesNot) {
    Application->OnException = [this](TObject* s, Exception& e) { dialog->Translate(s, e); };
    auto* f = new TForm(nullptr);
    // The form is the owner of both buttons, so freeing it frees them too.
    auto* falha = new TSpeedButton(f);
    falha->SetName("B_Falha");
    falha->SetParent(f);
    falha->OnClick = [](TObject*) { throw EDatabaseError("ORA-00001: x"); };
    auto* cancela = new TSpeedButton(f);
    cancela->SetName("B_Cancela");
    cancela->SetParent(f);
    cancela->OnClick = [](TObject*) { Abort(); };
    f->AfterConstruction();
    // The aborting button comes first: had it opened a dialog, that window would have met the
    // B_Falha step and failed. SpeedButton1 then closes the error dialog and CloseWindow the form
    // beneath it.
    screen.Click("B_Cancela").Click("B_Falha").Click("SpeedButton1").CloseWindow();
    f->ShowModal();
    f->Free();
    // Windows are listed in the order they opened, so the form stands before the dialog although
    // it closes last.
    EXPECT_EQ(screen.TranscriptText(), "window||Form|2\nwindow|Mensagem|F_Erro|1\n");
    EXPECT_TRUE(screen.Failures().empty());
}

}  // namespace
}  // namespace zv

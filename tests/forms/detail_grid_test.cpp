/*
 * Exercises the detail windows TF_DetailGrid2, TF_DetailGrid5 and TF_Detail_Grid against an
 * in-memory SQLite database and checks both what the window shows and which supplier rows end up
 * stored. The user's actions are queued on a HeadlessScreen before the call that shows the window,
 * because that call is modal and plays them before it returns. Edits travel from the controls
 * through a data source into the query, and from there through its update object into the table,
 * where fornecedores() reads them back. Queries here name no database, so a Banco has to be alive
 * before one is opened. Declaration order in the tests matters as well: the window comes last and
 * is therefore destroyed first.
 */
#include "forms/detail_grid.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "forms/record_window.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/memory_dataset.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/db/update_sql.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/headless_screen.h"
#include "tests/support/place.h"

namespace zv {
namespace {

// A fresh database from the DDL, adopted as "Data_Base" for the user TESTE, with two suppliers.
struct Banco {
    // The schema must be loaded before the inserts can run. sql() works on the raw handle, so
    // these two rows are stored without passing through TDatabase or a query.
    Banco() {
        handle = openServerConnection(":memory:", "TESTE");
        loadSchema(handle);
        db.SetHandle(handle);
        sql("INSERT INTO ZORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (1, 'ALFA');"
            "INSERT INTO ZORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (2, "
            "'BETA')");
    }
    ~Banco() {
        // db is a member and is destroyed only after this body, so it must let go of the handle
        // before the connection is closed under it.
        db.SetHandle(nullptr);
        closeServerConnection(handle);
    }
    void sql(const std::string& text) { runScript(handle, "teste", text); }
    // Values are pasted in as SQL text, which lets a caller pass NULL as well as a digit. The
    // insert names no columns, so it relies on the table's order: user, insert, update, delete. A
    // 1 denies the right.
    void direitos(const std::string& noInsert, const std::string& noUpdate,
                  const std::string& noDelete) {
        sql("INSERT INTO ZORVA.USUARIO_DIREITO VALUES ('TESTE', " + noInsert + ", " + noUpdate +
            ", " + noDelete + ")");
    }
    // "1=ALFA 2=BETA": the stored suppliers.
    std::string fornecedores() {
        // Reads with a query of its own, so rows still cached in the window's query do not appear.
        // Uncommitted writes do appear, as they were made on the same connection. An empty table
        // gives an empty string.
        TQuery q;
        q.SQL().SetText(
            "SELECT CODIGO_FORNECEDOR, RAZAO_SOCIAL FROM ZORVA_MAT.FORNECEDOR ORDER BY 1");
        q.Open();
        std::string out;
        for (; !q.Eof(); q.Next())
            out += (out.empty() ? "" : " ") + q.Fields(0).AsString() + "=" + q.Fields(1).AsString();
        return out;
    }

    sqlite3* handle = nullptr;
    TDatabase db{"Data_Base"};
};

// The caller's query, with cached updates written through an update object.
struct Lista {
    // Opens the query as part of construction, so a Banco must have been declared before it.
    Lista() {
        q.SQL().SetText(
            "SELECT CODIGO_FORNECEDOR, RAZAO_SOCIAL FROM ZORVA_MAT.FORNECEDOR ORDER BY 1");
        upd.InsertSQL().SetText(
            "INSERT INTO ZORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES "
            "(:CODIGO_FORNECEDOR, :RAZAO_SOCIAL)");
        // The row is found by OLD_CODIGO_FORNECEDOR, the code as it was read, while the name takes
        // the new value. Only RAZAO_SOCIAL is set, so a code edited on an existing row would not
        // be stored by this statement.
        upd.ModifySQL().SetText(
            "UPDATE ZORVA_MAT.FORNECEDOR SET RAZAO_SOCIAL = :RAZAO_SOCIAL WHERE CODIGO_FORNECEDOR "
            "= :OLD_CODIGO_FORNECEDOR");
        upd.DeleteSQL().SetText(
            "DELETE FROM ZORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :OLD_CODIGO_FORNECEDOR");
        // With cached updates a posted row stays in memory until it is applied. That is why the
        // tests check UpdatesPending() separately from the stored rows.
        q.SetCachedUpdates(true);
        q.SetUpdateObject(&upd);
        q.Open();
        fonte.SetDataSet(&q);
    }
    TQuery q;
    TUpdateSQL upd;
    TDataSource fonte;
};

using test::place;

// A supplier window on either base: two data-aware edits and a grid.
template <class Base>
class Janela : public Base {
  public:
    // Members of the base are reached through "this->" because Base is a template parameter and
    // its names are not looked up otherwise.
    Janela(TComponent* o, TDataSource& fonte) : Base(o) {
        this->SetName("Janela");
        E_Codigo = place<TDBEdit>(this, this, "E_Codigo");
        E_Razao = place<TDBEdit>(this, this, "E_Razao");
        Grade = place<TDBGrid>(this, this, "Grade");
        // The casts give the braced list a single element type; two TDBEdit pointers would do
        // without them, but the loop works on TWinControl.
        for (TWinControl* w :
             {static_cast<TWinControl*>(E_Codigo), static_cast<TWinControl*>(E_Razao)})
            w->TabStop = true;
        E_Codigo->SetDataSource(&fonte);
        E_Codigo->SetDataField("CODIGO_FORNECEDOR");
        E_Razao->SetDataSource(&fonte);
        E_Razao->SetDataField("RAZAO_SOCIAL");
        // Counts how often the exit handler runs, so a test can tell a missing exit check from a
        // repeated one.
        E_Razao->OnExit = [this](TObject*) { ++saidas; };
        Grade->SetDataSource(&fonte);
        Grade->AddColumn("CODIGO_FORNECEDOR");
        Grade->AddColumn("RAZAO_SOCIAL");
        // Deliberately the second edit and not the first one placed, so that focus on opening can
        // be told apart from plain creation order.
        this->FirstTabField = E_Razao;
    }
    // The data source belongs to the caller. The controls are detached here, while they still
    // exist and before the base class tears the window down.
    ~Janela() override {
        E_Codigo->SetDataSource(nullptr);
        E_Razao->SetDataSource(nullptr);
        Grade->SetDataSource(nullptr);
    }
    TDBEdit* E_Codigo;
    TDBEdit* E_Razao;
    TDBGrid* Grade;
    int saidas = 0;
};

// The deleter is a plain function pointer because windows are released through freeComponent and
// not with delete.
template <class W>
using JanelaPtr = std::unique_ptr<W, void (*)(W*)>;

// Creates the window without an owner, so the returned pointer alone decides when it is freed. The
// lambda captures nothing, which is what lets it convert to the function pointer JanelaPtr
// expects.
template <class W>
JanelaPtr<W> abre(TDataSource& fonte) {
    return JanelaPtr<W>(CreateForm<W>(nullptr, fonte), [](W* w) { freeComponent(w); });
}

using Janela2 = Janela<TF_DetailGrid2>;
using Janela5 = Janela<TF_DetailGrid5>;

// The flags are stored as refusals, so anything but 1 permits. In the third case 2 and NULL leave
// insert and delete allowed, and only the 1 in the middle denies the update.
TEST(DetailGridRights, OnlyTheValueOneDenies) {
    struct Caso {
        const char* valores[3];
        bool esperado[3];
    };
    const Caso casos[] = {
        {{"0", "0", "0"}, {false, false, false}},
        {{"1", "0", "1"}, {true, false, true}},
        {{"2", "1", "NULL"}, {false, true, false}},
    };
    for (const Caso& c : casos) {
        // A new database for each case keeps the rights table at one row for TESTE; direitos()
        // inserts and does not replace.
        Banco b;
        b.direitos(c.valores[0], c.valores[1], c.valores[2]);
        TDireitosUsuario d = LeDireitosUsuario();
        EXPECT_EQ(d.NO_Insert, c.esperado[0]) << c.valores[0];
        EXPECT_EQ(d.NO_Update, c.esperado[1]) << c.valores[1];
        EXPECT_EQ(d.NO_Delete, c.esperado[2]) << c.valores[2];
    }
    // A user without a row in the rights table is refused nothing.
    Banco semLinha;
    TDireitosUsuario d = LeDireitosUsuario();
    EXPECT_FALSE(d.NO_Insert || d.NO_Update || d.NO_Delete);
}

TEST(DetailGrid2, NewRowIsSavedInOneTransactionWithTheSaveFlag) {
    Banco b;
    Lista l;
    HeadlessScreen screen;
    auto w = abre<Janela2>(l.fonte);
    std::vector<std::string> commits;
    // The hook notes the kind of operation and whether a transaction is open at that moment. The
    // expected single entry "save in tx" shows that it runs once, with false for a save, before
    // the transaction is ended.
    w->OnCommit = [&](bool exclusao) {
        commits.push_back(std::string(exclusao ? "delete" : "save") +
                          (b.db.InTransaction() ? " in tx" : ""));
    };
    screen.ExpectWindow("Janela")
        .Do("focus on the first field",
            [&](TCustomForm& f) { EXPECT_EQ(f.ActiveControl(), w->E_Razao); })
        .Type("E_Codigo", "3")
        .Type("E_Razao", "GAMA")
        .Click("B_Grava");
    // Returns once the window has closed, so everything below looks at the final state: row
    // stored, transaction ended, cache empty.
    w->NovoRegistro(l.q);
    EXPECT_EQ(b.fornecedores(), "1=ALFA 2=BETA 3=GAMA");
    EXPECT_EQ(commits, std::vector<std::string>{"save in tx"});
    EXPECT_FALSE(b.db.InTransaction());
    EXPECT_FALSE(l.q.UpdatesPending());
    // E_Razao's exit check: once when the user left it for E_Codigo, once for the save, and not
    // again when the window closed.
    EXPECT_EQ(w->saidas, 2);
}

TEST(DetailGrid2, NewAndSaveKeepsTheWindowOnAFreshRow) {
    Banco b;
    Lista l;
    HeadlessScreen screen;
    auto w = abre<Janela2>(l.fonte);
    int mostradas = 0;
    // The window's own OnShow handler is kept and called from the replacement, so counting the
    // calls does not take away the work it does.
    TNotifyEvent show = w->OnShow;
    w->OnShow = [&](TObject* s) {
        ++mostradas;
        show(s);
    };
    screen.Type("E_Codigo", "3")
        .Type("E_Razao", "GAMA")
        .Click("B_Novo")
        .Do("fresh row",
            [&](TCustomForm&) {
                EXPECT_EQ(l.q.State(), dsInsert);
                // One call came from opening the window and the second from B_Novo, which runs
                // OnShow again for the next row without closing.
                EXPECT_EQ(mostradas, 2);
            })
        .Click("B_Sair");
    w->NovoRegistro(l.q);
    // The empty second row was dropped on return; nothing was asked about it.
    EXPECT_EQ(l.q.State(), dsBrowse);
    EXPECT_EQ(b.fornecedores(), "1=ALFA 2=BETA 3=GAMA");
}

TEST(DetailGrid2, CloseQuestionYesNoCancel) {
    struct Caso {
        const char* nome;
        int resposta;
        const char* gravado;
    };
    // Cancel is not a case of its own: both runs first answer Cancel, check that the window stays,
    // and then close again with the answer under test.
    const Caso casos[] = {
        {"yes saves", mrYes, "1=ALFA2 2=BETA"},
        {"no discards", mrNo, "1=ALFA 2=BETA"},
    };
    for (const Caso& c : casos) {
        Banco b;
        Lista l;
        HeadlessScreen screen;
        auto w = abre<Janela2>(l.fonte);
        // Moving the focus to E_Codigo makes E_Razao hand its text to the field before the close,
        // so the row already counts as changed when the question is due.
        screen.Type("E_Razao", "ALFA2")
            .Focus("E_Codigo")
            .CloseWindow()
            .Answer(mrCancel, "Dados alterados. Deseja gravar o registro?")
            .Do("cancel keeps the row in edit",
                [&](TCustomForm& f) {
                    EXPECT_TRUE(f.Visible) << c.nome;
                    EXPECT_EQ(l.q.State(), dsEdit) << c.nome;
                })
            .CloseWindow()
            .Answer(c.resposta, "Dados alterados. Deseja gravar o registro?");
        w->AlteraRegistro(l.q);
        EXPECT_EQ(b.fornecedores(), c.gravado) << c.nome;
        EXPECT_EQ(l.q.State(), dsBrowse) << c.nome;
        EXPECT_FALSE(l.q.UpdatesPending()) << c.nome;
        // Checks the row held by the query as well as the stored one. After No it must show ALFA
        // again, otherwise the list would display a change that was thrown away.
        EXPECT_EQ(l.q.FieldByName("RAZAO_SOCIAL").AsString(),
                  c.resposta == mrYes ? "ALFA2" : "ALFA")
            << c.nome;
        // No step may be left over; an unasked question would leave its Answer in the queue.
        EXPECT_EQ(screen.PendingSteps(), 0u) << c.nome;
    }
}

TEST(DetailGrid2, FailingSaveRollsBackAndReturnsToEdit) {
    Banco b;
    Lista l;
    HeadlessScreen screen;
    auto w = abre<Janela2>(l.fonte);
    // The failure comes after the row was written: the write must not survive it.
    w->OnCommit = [](bool) { throw EDatabaseError("ORA-20001: conta bloqueada"); };
    screen.Type("E_Codigo", "3")
        .Type("E_Razao", "GAMA")
        .Click("B_Grava")
        .Answer(IDOK, "conta bloqueada")
        .Do("still open, in edit",
            [&](TCustomForm& f) {
                EXPECT_TRUE(f.Visible);
                // The row began as an insert but comes back in dsEdit: it had already been posted
                // to the cache when the save failed, so the user goes on editing that cached row.
                EXPECT_EQ(l.q.State(), dsEdit);
                // Read while the window is still open, which shows that the rollback happens at
                // the failure and does not wait for the close.
                EXPECT_EQ(b.fornecedores(), "1=ALFA 2=BETA");
                EXPECT_FALSE(b.db.InTransaction());
            })
        .CloseWindow()
        .Answer(mrNo, "Dados alterados");
    w->NovoRegistro(l.q);
    EXPECT_EQ(b.fornecedores(), "1=ALFA 2=BETA");
    // Answering No also removes the cached new row, so the query is back to the two suppliers it
    // started with.
    EXPECT_EQ(l.q.RecordCount(), 2);
}

TEST(DetailGrid2, CallersTransactionIsLeftToTheCaller) {
    Banco b;
    Lista l;
    HeadlessScreen screen;
    auto w = abre<Janela2>(l.fonte);
    // Opened before the window is used, so the saves below run inside a transaction they did not
    // start.
    b.db.StartTransaction();
    b.db.execute(
        "INSERT INTO ZORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (9, 'DO "
        "CHAMADOR')");

    // A failing save undoes only its own work.
    w->OnCommit = [](bool) { throw EDatabaseError("recusado"); };
    screen.Type("E_Razao", "X")
        .Click("B_Grava")
        .Answer(IDOK, "recusado")
        .CloseWindow()
        .Answer(mrNo);
    // The user types X, the save is refused, and No discards the edit. ALFA must return while
    // supplier 9, inserted earlier in the same transaction, stays.
    w->AlteraRegistro(l.q);
    ASSERT_TRUE(b.db.InTransaction());
    EXPECT_EQ(b.fornecedores(), "1=ALFA 2=BETA 9=DO CHAMADOR");

    // A good save is written inside the caller's transaction and not committed.
    w->OnCommit = [](bool) {};
    screen.Type("E_Razao", "ALFAZ").Click("B_Grava");
    w->AlteraRegistro(l.q);
    ASSERT_TRUE(b.db.InTransaction());
    EXPECT_EQ(b.fornecedores(), "1=ALFAZ 2=BETA 9=DO CHAMADOR");
    // Undoes the good save together with supplier 9. Had the window committed, ALFAZ would survive
    // this rollback.
    b.db.Rollback();
    EXPECT_EQ(b.fornecedores(), "1=ALFA 2=BETA");
}

TEST(DetailGrid2, NoInsertRightRefusesBeforeShowing) {
    Banco b;
    b.direitos("1", "0", "0");
    Lista l;
    HeadlessScreen screen;
    auto w = abre<Janela2>(l.fonte);
    // The refusal is shown as a message first and then raised as EAbort, so the answer has to be
    // queued even though no record window opens.
    screen.Answer(mrOk, "não possui permissão para incluir");
    EXPECT_THROW(w->NovoRegistro(l.q), EAbort);
    EXPECT_EQ(l.q.State(), dsBrowse);
    // A window that was shown would have left a "window|" entry in the transcript. The right is
    // therefore checked before the window appears and before the query enters insert.
    EXPECT_EQ(screen.TranscriptText().find("window|"), std::string::npos);
}

TEST(DetailGrid2, ViewOnlyUserGetsALockedWindowThatNewUnlocks) {
    Banco b;
    // Only the update right is denied; inserting stays allowed, and that is what lets NovoRegistro
    // unlock the window further down.
    b.direitos("0", "1", "0");
    Lista l;
    HeadlessScreen screen;
    auto w = abre<Janela2>(l.fonte);
    w->Adiciona1->Enabled = false;  // a state of the descendant's own, to be given back as it was
    screen
        .Do("locked",
            [&](TCustomForm&) {
                EXPECT_FALSE(w->B_Novo->Enabled);
                EXPECT_FALSE(w->B_Grava->Enabled);
                EXPECT_TRUE(w->B_Sair->Enabled);
                EXPECT_FALSE(w->Novo1->Enabled);
                EXPECT_FALSE(w->Modifica1->Enabled);
                EXPECT_TRUE(w->Sair1->Enabled);
                EXPECT_TRUE(w->Grade->ReadOnly);
                // OnShow is taken away while the window is locked and must be present again after
                // the unlock.
                EXPECT_FALSE(static_cast<bool>(w->OnShow));
            })
        .Type("E_Razao", "2")
        .CloseWindow();  // asks nothing: the user may not change
    w->AlteraRegistro(l.q);
    EXPECT_EQ(b.fornecedores(), "1=ALFA 2=BETA");
    // Locked a second time: what it records must still be the states from before the first lock.
    screen.Do("locked again", [&](TCustomForm&) { EXPECT_FALSE(w->B_Grava->Enabled); })
        .CloseWindow();
    w->AlteraRegistro(l.q);

    screen
        .Do("unlocked",
            [&](TCustomForm&) {
                EXPECT_TRUE(w->B_Novo->Enabled);
                EXPECT_TRUE(w->B_Grava->Enabled);
                EXPECT_TRUE(w->Novo1->Enabled);
                // Restoring gives back the recorded state and does not simply enable everything:
                // Adiciona1 was disabled before the first lock and stays so.
                EXPECT_FALSE(w->Adiciona1->Enabled);
                EXPECT_FALSE(w->Grade->ReadOnly);
                EXPECT_TRUE(static_cast<bool>(w->OnShow));
            })
        .Click("B_Sair");
    w->NovoRegistro(l.q);
    // The recorded states are dropped once restored, so a later lock starts from an empty record.
    EXPECT_EQ(w->SavedObjectsCount(), 0);
}

TEST(DetailGrid2, DeleteAsksAndHonoursTheRight) {
    Banco b;
    Lista l;
    HeadlessScreen screen;
    auto w = abre<Janela2>(l.fonte);
    std::vector<std::string> commits;
    w->OnCommit = [&](bool exclusao) { commits.push_back(exclusao ? "delete" : "save"); };

    // Queued ahead of the call because the question is asked inside ExcluiRegistro, with no record
    // window around it.
    screen.Answer(mrNo, "Deseja excluir registro?");
    w->ExcluiRegistro(l.q);
    EXPECT_EQ(b.fornecedores(), "1=ALFA 2=BETA");

    screen.Answer(mrYes, "Deseja excluir registro?");
    w->ExcluiRegistro(l.q);
    EXPECT_EQ(b.fornecedores(), "2=BETA");
    EXPECT_EQ(commits, std::vector<std::string>{"delete"});
    EXPECT_FALSE(l.q.UpdatesPending());

    // The right is withdrawn while the window already exists, and the next delete is refused.
    // Rights are thus looked up again for the call and not kept from creation.
    b.direitos("0", "0", "1");
    screen.Answer(mrOk, "não possui permissão para excluir");
    EXPECT_THROW(w->ExcluiRegistro(l.q), EAbort);
    EXPECT_EQ(b.fornecedores(), "2=BETA");
}

// No record window is open to go back to, so the error reaches the caller, unlike a failing save,
// which is shown to the user. The row deleted in the cache must return: the count is 2 again, with
// nothing pending.
TEST(DetailGrid2, FailingDeleteDiscardsTheCachedChanges) {
    Banco b;
    Lista l;
    HeadlessScreen screen;
    auto w = abre<Janela2>(l.fonte);
    w->OnCommit = [](bool) { throw EDatabaseError("em uso"); };
    screen.Answer(mrYes);
    EXPECT_THROW(w->ExcluiRegistro(l.q), EDatabaseError);
    EXPECT_EQ(b.fornecedores(), "1=ALFA 2=BETA");
    EXPECT_EQ(l.q.RecordCount(), 2);
    EXPECT_FALSE(l.q.UpdatesPending());
    EXPECT_FALSE(b.db.InTransaction());
}

// Viewing disables the save and new controls only for the time the window is shown. Escape closes
// it, and all four must be enabled again on return.
TEST(DetailGrid2, ViewDisablesSavingWhileShown) {
    Banco b;
    Lista l;
    HeadlessScreen screen;
    auto w = abre<Janela2>(l.fonte);
    screen
        .Do("view only",
            [&](TCustomForm&) {
                EXPECT_FALSE(w->B_Grava->Enabled || w->B_Novo->Enabled || w->Grava1->Enabled ||
                             w->Novo1->Enabled);
            })
        .Key(VK_ESCAPE);
    w->ConsultaRegistro(l.q);
    EXPECT_TRUE(w->B_Grava->Enabled && w->B_Novo->Enabled && w->Grava1->Enabled &&
                w->Novo1->Enabled);
}

// The second argument says whether to ask. With false the third argument is taken as the answer:
// mrNo keeps both rows, mrYes deletes supplier 1. With true the user's reply counts, so Yes
// deletes supplier 2 although mrNo was passed.
TEST(DetailGrid5, DeleteWithTheCallersAnswer) {
    Banco b;
    Lista l;
    HeadlessScreen screen;
    auto w = abre<Janela5>(l.fonte);
    w->ExcluiRegistro(l.q, false, mrNo);
    EXPECT_EQ(b.fornecedores(), "1=ALFA 2=BETA");
    w->ExcluiRegistro(l.q, false, mrYes);
    EXPECT_EQ(b.fornecedores(), "2=BETA");
    screen.Answer(mrYes, "Deseja excluir registro?");
    w->ExcluiRegistro(l.q, true, mrNo);
    EXPECT_EQ(b.fornecedores(), "");
}

TEST(DetailGrid5, TranslatedCloseQuestionAndOwnExitRun) {
    Banco b;
    Lista l;
    HeadlessScreen screen;
    TsiLangDispatcher idiomas;
    auto w = abre<Janela5>(l.fonte);
    w->siLang_F_DetailGrid5->SetDispatcher(&idiomas);
    // The caption changes as soon as the language is set, with the window not yet shown. The close
    // question follows the same language.
    idiomas.SetActiveLanguage(2);
    EXPECT_EQ(w->B_Sair->Caption, "&Salir");
    // The typed text reaches the field through the exit run of the close, then the question.
    screen.Type("E_Razao", "ALFA2").CloseWindow().Answer(mrYes, "Desea gravar el registro?");
    w->AlteraRegistro(l.q);
    EXPECT_EQ(b.fornecedores(), "1=ALFA2 2=BETA");
    // Detached before either object is destroyed, so the window does not go away while still tied
    // to the dispatcher.
    w->siLang_F_DetailGrid5->SetDispatcher(nullptr);
}

TEST(DetailGrid5, ViewGivesEachControlItsOwnStateBack) {
    Banco b;
    Lista l;
    HeadlessScreen screen;
    auto w = abre<Janela5>(l.fonte);
    // One button starts disabled and the other enabled, so restoring a common value to both would
    // fail one of the two final checks.
    w->B_Novo->Enabled = false;
    screen.Do("disabled", [&](TCustomForm&) { EXPECT_FALSE(w->B_Grava->Enabled); }).Click("B_Sair");
    w->ConsultaRegistro(l.q);
    EXPECT_FALSE(w->B_Novo->Enabled);
    EXPECT_TRUE(w->B_Grava->Enabled);
}

TEST(DetailGrid5, TitleClickReplacesOnlyTheOrderPart) {
    Banco b;
    Lista l;
    HeadlessScreen screen;
    auto w = abre<Janela5>(l.fonte);
    // The query from Lista already ends in ORDER BY 1, and the click appends its own clause, so
    // the test starts from a text without one.
    l.q.SQL().SetText("SELECT CODIGO_FORNECEDOR, RAZAO_SOCIAL FROM ZORVA_MAT.FORNECEDOR");
    w->CliqueTitulo(w->Grade->Columns(1));
    EXPECT_EQ(l.q.SQL().Text(),
              "SELECT CODIGO_FORNECEDOR, RAZAO_SOCIAL FROM ZORVA_MAT.FORNECEDOR\r\n"
              "/* Clausula WHERE */\r\n/* Clausula ORDER BY */\r\nORDER BY \"RAZAO_SOCIAL\"\r\n");
    // The second click finds the order marker left by the first and rewrites only what follows it;
    // the select and both markers appear once, not twice.
    w->CliqueTitulo(w->Grade->Columns(0));
    EXPECT_EQ(
        l.q.SQL().Text(),
        "SELECT CODIGO_FORNECEDOR, RAZAO_SOCIAL FROM ZORVA_MAT.FORNECEDOR\r\n"
        "/* Clausula WHERE */\r\n/* Clausula ORDER BY */\r\nORDER BY \"CODIGO_FORNECEDOR\"\r\n");
    ASSERT_TRUE(l.q.Active());
    // Ordered by code the rows are 1 and 2, so the last one must be 2. The query was reopened by
    // the click itself.
    l.q.Last();
    EXPECT_EQ(l.q.FieldByName("CODIGO_FORNECEDOR").AsInteger(), 2);
}

// The simple record window, over a query that writes each posted row at once.
class Registro : public TF_Detail_Grid {
  public:
    Registro(TComponent* o, TDataSource& fonte) : TF_Detail_Grid(o) {
        E_Nome = place<TDBEdit>(this, this, "E_Nome");
        E_Nome->TabStop = true;
        E_Nome->SetDataSource(&fonte);
        E_Nome->SetDataField("RAZAO_SOCIAL");
        FirstTabField = E_Nome;
    }
    // Same duty as in Janela: the source is not owned here, so the edit lets go of it first.
    ~Registro() override { E_Nome->SetDataSource(nullptr); }
    TDBEdit* E_Nome;
};

struct Linhas {
    // Cached updates are left off here, so a Post goes straight to the table through the update
    // object.
    Linhas() {
        m.SQL().SetText("SELECT RAZAO_SOCIAL FROM ZORVA_MAT.FORNECEDOR ORDER BY 1");
        // The query holds only the name, so the statement works out the code itself: with two
        // suppliers stored, COUNT(*) + 1 gives CAPA the code 3.
        upd.InsertSQL().SetText(
            "INSERT INTO ZORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) "
            "SELECT COUNT(*) + 1, :RAZAO_SOCIAL FROM ZORVA_MAT.FORNECEDOR");
        // With no code in the query, the old name serves as the key. Two suppliers of the same
        // name would both be changed, so the names in the test are distinct.
        upd.ModifySQL().SetText(
            "UPDATE ZORVA_MAT.FORNECEDOR SET RAZAO_SOCIAL = :RAZAO_SOCIAL WHERE RAZAO_SOCIAL = "
            ":OLD_RAZAO_SOCIAL");
        m.SetUpdateObject(&upd);
        m.Open();
        fonte.SetDataSet(&m);
    }
    // Walks the query itself and leaves it past the last row, which is why the test calls First()
    // before the next change.
    std::string nomes() {
        std::string out;
        for (m.First(); !m.Eof(); m.Next()) out += m.FieldByName("RAZAO_SOCIAL").AsString() + ";";
        return out;
    }
    // Declared first so that the database is ready before the query opens and is closed only after
    // the query is gone.
    Banco b;
    TQuery m;
    TUpdateSQL upd;
    TDataSource fonte;
};

TEST(DetailGridRecord, NewRowsChangeAndView) {
    Linhas l;
    HeadlessScreen screen;
    auto w = abre<Registro>(l.fonte);

    // OK on a new row stores it and starts the next; re-activation does not post a half-typed row.
    screen.Type("E_Nome", "CAPA")
        .Click("B_OK")
        .Type("E_Nome", "DELTA")
        .Do("activated again",
            [&](TCustomForm& f) {
                // Fires the activation by hand in the middle of typing. The row must remain in
                // dsInsert; DELTA is then cancelled and must not be stored.
                f.OnActivate(&f);
                EXPECT_EQ(l.m.State(), dsInsert);
            })
        .Click("B_Cancela");
    w->NovoRegistro(l.m);
    EXPECT_EQ(l.nomes(), "ALFA;BETA;CAPA;");
    EXPECT_EQ(l.b.fornecedores(), "1=ALFA 2=BETA 3=CAPA");

    l.m.First();
    // No answer is queued because this window asks nothing on closing: AAA is simply discarded.
    screen.Type("E_Nome", "AAA").CloseWindow();
    w->AlteraRegistro(l.m);
    EXPECT_EQ(l.nomes(), "ALFA;BETA;CAPA;");

    l.m.First();
    screen.Type("E_Nome", "OMEGA").Click("B_OK");
    w->AlteraRegistro(l.m);
    // Saving OMEGA over ALFA moves the row from first to last, so the list follows the new order
    // and not the old position.
    EXPECT_EQ(l.nomes(), "BETA;CAPA;OMEGA;");
    EXPECT_EQ(l.b.fornecedores(), "1=OMEGA 2=BETA 3=CAPA");

    screen
        .Do("every field disabled",
            [&](TCustomForm&) {
                EXPECT_FALSE(w->E_Nome->Enabled);
                // OK stays enabled because it is used here to leave the view.
                EXPECT_TRUE(w->B_OK->Enabled);
            })
        .Click("B_OK");
    w->ConsultaRegistro(l.m);
    EXPECT_EQ(w->ObjectFieldClassName(), "TDBEdit");
}

TEST(DetailGridRecord, ShowingWithoutADataSetIsAnError) {
    HeadlessScreen screen;
    auto* w = CreateForm<TF_Detail_Grid>(nullptr);
    // Written as try and catch because the message is compared too, which EXPECT_THROW alone
    // cannot do.
    try {
        w->ShowModal();
        ADD_FAILURE() << "no error";
    } catch (Exception& e) {
        EXPECT_EQ(e.Message(), "Procedimento inválido de ativação do formulário.");
    }
    EXPECT_FALSE(w->Visible);
    // The window is held by a bare pointer here, so it must be freed by hand after the failed
    // show.
    freeComponent(w);
}

}  // namespace
}  // namespace zv

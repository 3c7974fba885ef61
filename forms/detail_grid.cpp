/*
 * Runs the life of one record in a modal entry window: insert, edit, view, save and delete, with
 * the user's rights checked on the way. An entry method points MainTable at the caller's query,
 * puts it into insert or edit state and shows the window; when that returns, an edit still open is
 * cancelled. Saving and deleting post to the query, apply its cached updates and call OnCommit
 * inside one transaction, and the cache is marked as committed only after that transaction
 * succeeds. A user without update rights gets the window with its controls locked, their former
 * states kept in SavedObjects. The two concrete windows differ mainly in when the focused field's
 * exit handler runs and in their translated texts.
 */
#include "forms/detail_grid.h"

#include <sqlite3.h>

#include "core/control_enabling.h"
#include "core/data_module.h"
#include "forms/base_forms.h"
#include "forms/form_parts.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen.h"

namespace zv {

namespace {

// The flags are denials: 1 forbids the action, and NVL turns an unset value into 0, which allows
// it.
const char* const kSqlDireitos =
    "SELECT NVL(zorva.pkg_zorva.get_NO_INSERT,0) NO_INSERT, NVL(zorva.pkg_zorva.get_NO_UPDATE,0) "
    "NO_UPDATE, NVL(zorva.pkg_zorva.get_NO_DELETE,0) NO_DELETE from DUAL";

using form_parts::item;
using form_parts::make;

// Null while the data module does not exist, so a window can still be built without it.
TsiLangDispatcher* dispatcherPrincipal() {
    return DataModule_Library ? DataModule_Library->siLangDispatcher_Main : nullptr;
}

void sqliteExec(sqlite3* h, const char* sql) {
    int rc = sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) raiseSqliteError(h, rc, sql);
}

// The transaction of one save or delete. A transaction the caller already has open stays the
// caller's: the work then runs inside a savepoint, undone alone on failure and never committed.
class TransacaoRegistro {
  public:
    // Connects first, then looks for an open transaction, since that answer decides whether
    // confirma and desfaz act on a transaction or on the savepoint. Whoever creates the object
    // must end it with one of those two calls; no destructor does it.
    explicit TransacaoRegistro(TDatabase& db) : db_(db) {
        db_.ensureConnected();
        propria_ = !db_.InTransaction();
        if (propria_)
            db_.StartTransaction();
        else
            sqliteExec(db_.Handle(), "SAVEPOINT zv_registro");
    }
    void confirma() {
        if (propria_)
            db_.Commit();
        else
            sqliteExec(db_.Handle(), "RELEASE zv_registro");
        // Reached only when the commit or release succeeded. If it throws, aberta_ is still true
        // and desfaz can undo the work.
        aberta_ = false;
    }
    // Does nothing after a successful confirma or on a second call.
    void desfaz() {
        if (!aberta_) return;
        aberta_ = false;
        if (propria_) {
            if (db_.InTransaction()) db_.Rollback();
        } else if (db_.Handle()) {
            // Results are ignored so that a failure here does not replace the error being handled.
            // ROLLBACK TO undoes the work but leaves the savepoint on SQLite's stack, so RELEASE
            // must follow to remove it.
            sqlite3_exec(db_.Handle(), "ROLLBACK TO zv_registro", nullptr, nullptr, nullptr);
            sqlite3_exec(db_.Handle(), "RELEASE zv_registro", nullptr, nullptr, nullptr);
        }
    }

  private:
    TDatabase& db_;
    bool propria_ = true;
    bool aberta_ = true;
};

// A null dataset counts as not editing, so callers need no check of their own.
bool editando(const TDataSet* t) {
    return t && (t->State() == dsEdit || t->State() == dsInsert);
}

}  // namespace

TDireitosUsuario LeDireitosUsuario() {
    TQuery q("Data_Base");
    q.SQL().SetText(kSqlDireitos);
    q.Open();
    TDireitosUsuario d;
    d.NO_Insert = q.FieldByName("NO_INSERT").AsInteger() == 1;
    d.NO_Update = q.FieldByName("NO_UPDATE").AsInteger() == 1;
    d.NO_Delete = q.FieldByName("NO_DELETE").AsInteger() == 1;
    return d;
}

// Doubles inner quotes so that the name stays a single SQL identifier: a"b becomes "a""b".
std::string quotedFieldName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Does not return: Abort leaves by exception, and callers rely on that to skip the steps after the
// check.
void RecusaSemDireitoInclusao() {
    MessageDlg("Usuário não possui permissão para incluir registros!", mtInformation, {mbOK});
    Abort();
}

void RecusaSemDireitoExclusao() {
    MessageDlg("Usuário não possui permissão para excluir registros!", mtInformation, {mbOK});
    Abort();
}

// TDetailGridBase -----------------------------------------------------------------------------

TDetailGridBase::TDetailGridBase(TComponent* AOwner, const std::string& caption) : TForm(AOwner) {
    Caption = caption;
    BorderIcons = {biSystemMenu, biMinimize};
    KeyPreview = true;
    Position = poScreenCenter;

    PopupMenu1 = make<TPopupMenu>(this, nullptr, "PopupMenu1");
    Novo1 = item(this, PopupMenu1, "Novo1", "&Novo", "Ins");
    Grava1 = item(this, PopupMenu1, "Grava1", "&Grava", "Ctrl+S");
    Sair1 = item(this, PopupMenu1, "Sair1", "&Sair", "Esc");
    N1 = item(this, PopupMenu1, "N1", "-", "");
    PopupMenu2 = make<TPopupMenu>(this, nullptr, "PopupMenu2");
    Adiciona1 = item(this, PopupMenu2, "Adiciona1", "&Adiciona", "Ins");
    Modifica1 = item(this, PopupMenu2, "Modifica1", "&Modifica", "Alt+Enter");
    Exclui1 = item(this, PopupMenu2, "Exclui1", "&Exclui", "Ctrl+Del");
    PopupMenu = PopupMenu1;

    Panel_ToolBar = make<TPanel>(this, this, "Panel_ToolBar");
    Panel_ToolBar->Align = alTop;
    Bevel_Panel = make<TBevel>(this, Panel_ToolBar, "Bevel_Panel");
    Bevel_Panel->Align = alBottom;
    Panel_TopToolBar = make<TPanel>(this, Panel_ToolBar, "Panel_TopToolBar");
    Panel_TopToolBar->Align = alTop;
    ToolBar1 = make<TToolBar>(this, Panel_ToolBar, "ToolBar1");
    B_Novo = make<TSpeedButton>(this, ToolBar1, "B_Novo");
    B_Novo->Caption = "&Novo";
    B_Grava = make<TSpeedButton>(this, ToolBar1, "B_Grava");
    B_Grava->Caption = "&Grava";
    B_Sair = make<TSpeedButton>(this, ToolBar1, "B_Sair");
    B_Sair->Caption = "&Sair";

    // B_Novo and B_Grava get no handler here; the concrete windows bind them, along with OnShow
    // and OnClose.
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    Novo1->OnClick = [this](TObject* s) { Novo1Click(s); };
    Grava1->OnClick = [this](TObject* s) { Grava1Click(s); };
    Sair1->OnClick = [this](TObject* s) { Sair1Click(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnKeyPress = [this](TObject* s, TKeyChar& k) { FormKeyPress(s, k); };
}

TDetailGridBase::~TDetailGridBase() = default;

void TDetailGridBase::B_SairClick(TObject*) {
    Close();
}
void TDetailGridBase::Novo1Click(TObject*) {
    B_Novo->Click();
}
void TDetailGridBase::Grava1Click(TObject*) {
    B_Grava->Click();
}
void TDetailGridBase::Sair1Click(TObject*) {
    B_Sair->Click();
}

// The hooks start as empty functions. Being set on creation, they replace anything assigned
// earlier, so a caller must install its own after this event.
void TDetailGridBase::FormCreate(TObject*) {
    OnCommit = [](bool) {};
    OnCancel = [] {};
    savedObjectsCount_ = 0;
}

void TDetailGridBase::FormKeyPress(TObject*, TKeyChar& Key) {
    applyEnterRule(*this, Key,
                   {EnterRule::NextColumn, EnterRule::LeaveToControl, EnterRule::NextControl,
                    EnterRule::NextControl});
}

void TDetailGridBase::carregaDireitos() {
    TDireitosUsuario d = LeDireitosUsuario();
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

// Undoes bloqueia by putting back each recorded state, not by enabling everything, so a button
// that was disabled before the lock stays disabled. Entry 0 holds only the OnShow handler. With
// nothing recorded the loop does not run.
void TDetailGridBase::desbloqueia() {
    for (int i = 0; i < savedObjectsCount_; ++i) {
        TSavedObject& s = SavedObjects[static_cast<std::size_t>(i)];
        if (i == 0) {
            OnShow = s.OnShow;
            continue;
        }
        if (s.SavedClass == "TSpeedButton")
            static_cast<TSpeedButton*>(s.SavedObject)->Enabled = s.Enabled;
        else if (s.SavedClass == "TMenuItem")
            static_cast<TMenuItem*>(s.SavedObject)->Enabled = s.Enabled;
        else if (s.SavedClass == "TDBGrid")
            static_cast<TDBGrid*>(s.SavedObject)->ReadOnly = s.ReadOnly;
    }
    savedObjectsCount_ = 0;
}

// Records and disables the speed buttons, menu items and data grids, leaving B_Sair and Sair1
// usable so that the window can still be closed. Classes are matched by exact name, so a control
// of a derived class is not locked.
void TDetailGridBase::bloqueia() {
    // Count first: a window with more lockable controls than the table holds is refused whole
    // rather than left partly editable for a user who may only look.
    int lockable = 0;
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        std::string cls = c->ClassName();
        if ((cls == "TSpeedButton" && c != B_Sair) || (cls == "TMenuItem" && c != Sair1) ||
            cls == "TDBGrid")
            ++lockable;
    }
    // One entry is reserved for OnShow, so a table of 10 would take 9 controls.
    if (lockable > static_cast<int>(SavedObjects.size()) - 1)
        throw Exception("A janela " + Name() + " tem controles demais para ser bloqueada.");
    // Still locked from an earlier showing: the states to record are the ones before that lock.
    if (savedObjectsCount_ > 0) desbloqueia();

    SavedObjects[0] = TSavedObject{};
    SavedObjects[0].OnShow = OnShow;
    // Removed for as long as the lock lasts; alteraRegistro puts it back before a later showing,
    // and desbloqueia when the lock ends.
    OnShow = nullptr;
    savedObjectsCount_ = 1;
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        std::string cls = c->ClassName();
        TSavedObject s;
        s.SavedObject = c;
        s.SavedClass = cls;
        if (cls == "TSpeedButton" && c != B_Sair) {
            auto* b = static_cast<TSpeedButton*>(c);
            s.Enabled = b->Enabled;
            b->Enabled = false;
        } else if (cls == "TMenuItem" && c != Sair1) {
            auto* m = static_cast<TMenuItem*>(c);
            s.Enabled = m->Enabled;
            m->Enabled = false;
        } else if (cls == "TDBGrid") {
            auto* g = static_cast<TDBGrid*>(c);
            s.ReadOnly = g->ReadOnly;
            g->ReadOnly = true;
        } else {
            continue;
        }
        // Only controls that were really locked get here; the others left the loop body at
        // `continue` and take no entry.
        SavedObjects[static_cast<std::size_t>(savedObjectsCount_++)] = std::move(s);
    }
    // The request is used up, so activating the window again does not lock it a second time.
    saveObjectsNow_ = false;
}

// The lock is taken on activation, once the window is being shown, and only if alteraRegistro
// asked for it.
void TDetailGridBase::FormActivate(TObject*) {
    if (saveObjectsNow_) bloqueia();
}

// Even without update rights the record is put into edit state and the window opens; the denial
// only requests the lock, which FormActivate then applies.
void TDetailGridBase::alteraRegistro(TQuery& MTable) {
    MainTable = &MTable;
    carregaDireitos();
    // An earlier lock may have taken OnShow away. It is restored from entry 0 so that this showing
    // runs it too.
    if (!OnShow && savedObjectsCount_ > 0) OnShow = SavedObjects[0].OnShow;
    saveObjectsNow_ = NO_Update;
    Altera();
    mostraEditando();
}

// Whichever way the window ends, an edit left open is cancelled, so the caller's query does not
// come back in edit or insert state. After a successful save the record is already posted and
// there is nothing to cancel.
void TDetailGridBase::mostraEditando() {
    try {
        ShowModal();
    } catch (...) {
        cancelaPendente();
        throw;
    }
    cancelaPendente();
}

// The right is checked before unlocking: a refusal leaves by exception with the lock untouched.
// Otherwise an earlier read-only showing would leave a new record's controls disabled.
void TDetailGridBase::liberaInclusao() {
    carregaDireitos();
    if (NO_Insert) RecusaSemDireitoInclusao();
    desbloqueia();
}

void TDetailGridBase::exigeDireitoExclusao() {
    carregaDireitos();
    if (NO_Delete) RecusaSemDireitoExclusao();
}

// Drops only the edit of the current record; Cancela discards the cached updates.
void TDetailGridBase::cancelaPendente() {
    if (editando(MainTable)) MainTable->Cancel();
}

void TDetailGridBase::Altera() {
    MainTable->Edit();
}

void TDetailGridBase::Cancela() {
    if (MainTable) MainTable->CancelUpdates();
}

// Saves the current record. MainTable must be set. The order matters: Post moves the typed values
// into the record, ApplyUpdates writes the cache to the database, and OnCommit(false) can still
// add work or veto the save by throwing, because the transaction is open until confirma.
void TDetailGridBase::gravaRegistro() {
    TQuery& t = *MainTable;
    TransacaoRegistro tr(t.Database());
    try {
        if (editando(&t)) t.Post();
        if (t.CachedUpdates()) t.ApplyUpdates();
        if (OnCommit) OnCommit(false);
        tr.confirma();
    } catch (...) {
        tr.desfaz();
        // The database has undone the writes, so the cache is told as well, before the record is
        // reopened for the user to correct and save again.
        if (t.CachedUpdates()) t.applyRolledBack();
        try {
            Altera();
        } catch (...) {
            // The save's own error is the one the user must see.
        }
        throw;
    }
    // Only now is the data permanent, so the cache may forget its pending changes. Doing this
    // before confirma would lose them if the commit failed.
    if (t.CachedUpdates()) t.CommitUpdates();
}

// Follows the same path as gravaRegistro, with `true` telling OnCommit that this is a deletion. On
// failure the cached deletion is discarded through Cancela rather than kept for another try, since
// no window is open to correct it.
void TDetailGridBase::excluiRegistro(TQuery& MTable) {
    MainTable = &MTable;
    TQuery& t = MTable;
    TransacaoRegistro tr(t.Database());
    try {
        t.Delete();
        if (t.CachedUpdates()) t.ApplyUpdates();
        if (OnCommit) OnCommit(true);
        tr.confirma();
    } catch (...) {
        tr.desfaz();
        if (t.CachedUpdates()) t.applyRolledBack();
        Cancela();
        throw;
    }
    if (t.CachedUpdates()) t.CommitUpdates();
}

// Makes the focused field finish its exit work without the user leaving it, as a toolbar click or
// shortcut need not move the focus. With `always` false only a TDBEdit is treated; with true any
// focused control loses and regains the focus.
void TDetailGridBase::executaOnExit(bool always) {
    TWinControl* focado = ActiveControl();
    auto* edit = dynamic_cast<TDBEdit*>(focado);
    if (!edit && !always) return;
    if (!focado) return;
    TNotifyEvent handler;
    if (edit) {
        handler = edit->OnExit;
        // Detached so that clearing the focus does not run the handler too; it is called once,
        // explicitly, below.
        edit->OnExit = nullptr;
    }
    // Reattaches the handler before focusing, and runs on failure too, so a field whose handler
    // throws gets the focus back and keeps its handler.
    auto devolve = [&] {
        if (edit) edit->OnExit = handler;
        TWinControl* alvo = always ? focado : edit;
        if (alvo && alvo->CanFocus()) alvo->SetFocus();
    };
    try {
        SetActiveControl(nullptr);
        if (edit && handler) handler(edit);
    } catch (...) {
        devolve();
        throw;
    }
    devolve();
}

// Asks only when there is something to lose: a query with cached updates, a user allowed to
// update, and either pending updates or a changed current record. Cancel keeps the window open,
// Yes saves, and any other answer discards the changes. After a successful save the cache is
// already committed.
void TDetailGridBase::perguntaAoFechar(TCloseAction& Action, const std::string& pergunta) {
    if (!MainTable || NO_Update || !MainTable->CachedUpdates()) return;
    if (!MainTable->UpdatesPending() && !RegistroAlterado(MainTable)) return;
    int r = MessageDlg(pergunta, mtConfirmation, mbYesNoCancel);
    if (r == mrCancel) {
        Action = caNone;
    } else if (r == mrYes) {
        try {
            gravaDaJanela();
        } catch (...) {
            // A failed save keeps the window open, so the typed data is not lost, and the error
            // still reaches the user.
            Action = caNone;
            throw;
        }
    } else {
        Cancela();
    }
}

// Shows the record without putting it into edit state and with saving and inserting switched off,
// both as buttons and as menu items, because the shortcuts work through the menu.
void TDetailGridBase::ConsultaRegistro(TQuery& MTable) {
    MainTable = &MTable;
    B_Grava->Enabled = false;
    B_Novo->Enabled = false;
    Grava1->Enabled = false;
    Novo1->Enabled = false;
    auto habilita = [this] {
        B_Grava->Enabled = true;
        B_Novo->Enabled = true;
        Grava1->Enabled = true;
        Novo1->Enabled = true;
    };
    try {
        ShowModal();
    } catch (...) {
        habilita();
        throw;
    }
    habilita();
}

// TF_DetailGrid2 ------------------------------------------------------------------------------

TF_DetailGrid2::TF_DetailGrid2(TComponent* AOwner) : TDetailGridBase(AOwner, "F_DetailGrid2") {
    siLang_F_DetailGrid2 = new TsiLang(this, dispatcherPrincipal());
    siLang_F_DetailGrid2->SetName("siLang_F_DetailGrid2");
    B_Novo->Hint = "Grava e insere um novo registro";
    B_Grava->Hint = "Grava e fecha a tela";
    B_Sair->Hint = "Fechar a tela";

    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Grava->OnClick = [this](TObject* s) { B_GravaClick(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TF_DetailGrid2::~TF_DetailGrid2() = default;

void TF_DetailGrid2::NovoRegistro(TQuery& MTable) {
    // Comes first, so a refused insert leaves MainTable as it was.
    liberaInclusao();
    MainTable = &MTable;
    // Cancels a lock request left by an earlier alteraRegistro, which would otherwise lock this
    // insert on activation.
    setSaveObjectsNow(false);
    Novo();
    mostraEditando();
}

void TF_DetailGrid2::AlteraRegistro(TQuery& MTable) {
    alteraRegistro(MTable);
}

void TF_DetailGrid2::ExcluiRegistro(TQuery& MTable) {
    exigeDireitoExclusao();
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    excluiRegistro(MTable);
}

void TF_DetailGrid2::Novo() {
    MainTable->Insert();
}

// The exit handler runs before the record is posted, so values it sets are part of the save.
void TF_DetailGrid2::Grava() {
    ExecutaOnExit();
    gravaRegistro();
}

void TF_DetailGrid2::ExecutaOnExit() {
    executaOnExit(false);
}

// A failed Grava throws, so no new record is started over one that was not saved. Calling OnShow
// afterwards prepares the window for the next record, such as by focusing its first field; it is
// null while the window is locked.
void TF_DetailGrid2::B_NovoClick(TObject*) {
    Grava();
    Novo();
    if (OnShow) OnShow(this);
}

void TF_DetailGrid2::B_GravaClick(TObject*) {
    Grava();
    Close();
}

void TF_DetailGrid2::FormShow(TObject*) {
    try {
        if (FirstTabField && FirstTabField->Enabled && FirstTabField->CanFocus())
            FirstTabField->SetFocus();
    } catch (...) {
        // Focusing is a convenience; a window that cannot take it still shows.
    }
}

void TF_DetailGrid2::FormClose(TObject*, TCloseAction& Action) {
    perguntaAoFechar(Action, "Dados alterados. Deseja gravar o registro?");
}

// TF_DetailGrid5 ------------------------------------------------------------------------------

TF_DetailGrid5::TF_DetailGrid5(TComponent* AOwner) : TDetailGridBase(AOwner, "F_DetailGrid5") {
    BorderStyle = bsSingle;
    siLang_F_DetailGrid5 = new TsiLang(this, dispatcherPrincipal());
    siLang_F_DetailGrid5->SetName("siLang_F_DetailGrid5");
    Template_Separator1 = make<TToolButton>(this, ToolBar1, "Template_Separator1");
    Template_Separator1->Style = tbsSeparator;
    Template_Separator2 = make<TToolButton>(this, ToolBar1, "Template_Separator2");
    Template_Separator2->Style = tbsSeparator;
    B_Novo->Hint = "Gravar e inserir um registro";
    B_Grava->Hint = "Gravar e fechar a tela";
    B_Sair->Hint = "Fechar a janela";
    // Replaces the Alt+Enter given by the base constructor.
    Modifica1->ShortCut = TextToShortCut("Enter");

    TsiLang& l = *siLang_F_DetailGrid5;
    // Texts are given in the order Portuguese, Spanish, English. IDS_0 is the question asked
    // before deleting, IDS_1 the one asked on closing.
    l.AddMessage("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?",
                           "Do you delete record?"});
    l.AddMessage("IDS_1", {"Dados alterados. Deseja gravar o registro?",
                           "Desea gravar el registro?", "Do you save record?"});
    for (const char* c : {"Novo1", "B_Novo"})
        l.AddProperty(c, "Caption", {"&Novo", "&Nuevo", "&New"});
    for (const char* c : {"Sair1", "B_Sair"})
        l.AddProperty(c, "Caption", {"&Sair", "&Salir", "E&xit"});
    l.AddProperty("Exclui1", "Caption", {"&Exclui", "&Borra", "&Delete"});
    l.AddProperty("Adiciona1", "Caption", {"&Adiciona", "&Añade", "&Adds"});

    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Grava->OnClick = [this](TObject* s) { B_GravaClick(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

void TF_DetailGrid5::FormCreate(TObject*) {
    OnCommit = [](bool) {};
    OnCancel = [] {};
    // The control active at creation becomes the one FormShow focuses, both at each showing and
    // after B_NovoClick.
    FirstTabField = ActiveControl();
}

void TF_DetailGrid5::NovoRegistro(TQuery& MTable) {
    MainTable = &MTable;
    liberaInclusao();
    setSaveObjectsNow(false);
    Novo();
    mostraEditando();
}

void TF_DetailGrid5::AlteraRegistro(TQuery& MTable) {
    alteraRegistro(MTable);
}

// With Pergunta false no question is shown and Retorno stands for the answer, so the record is
// deleted only if the caller passes mrYes. Rights are checked in both cases.
void TF_DetailGrid5::ExcluiRegistro(TQuery& MTable, bool Pergunta, int Retorno) {
    exigeDireitoExclusao();
    int resposta = Pergunta ? MessageDlg(siLang_F_DetailGrid5->GetTextOrDefault("IDS_0"),
                                         mtConfirmation, {mbYes, mbNo})
                            : Retorno;
    if (resposta != mrYes) return;
    excluiRegistro(MTable);
}

// Unlike the base version, this one records the four states first, so a button that was disabled
// before viewing is still disabled afterwards.
void TF_DetailGrid5::ConsultaRegistro(TQuery& MTable) {
    MainTable = &MTable;
    TControl* const botoes[] = {B_Grava, B_Novo};
    TMenuItem* const itens[] = {Grava1, Novo1};
    bool estadoBotoes[2];
    bool estadoItens[2];
    for (int i = 0; i < 2; ++i) {
        estadoBotoes[i] = botoes[i]->Enabled;
        estadoItens[i] = itens[i]->Enabled;
        botoes[i]->Enabled = false;
        itens[i]->Enabled = false;
    }
    auto devolve = [&] {
        for (int i = 0; i < 2; ++i) {
            botoes[i]->Enabled = estadoBotoes[i];
            itens[i]->Enabled = estadoItens[i];
        }
    };
    try {
        ShowModal();
    } catch (...) {
        devolve();
        throw;
    }
    devolve();
}

void TF_DetailGrid5::Novo() {
    MainTable->Insert();
}

// Does not run the exit handler itself; the button handlers call ExecutaOnExit first, and any
// other caller that needs it must do the same.
void TF_DetailGrid5::Grava() {
    gravaRegistro();
}

void TF_DetailGrid5::ExecutaOnExit() {
    executaOnExit(true);
}

void TF_DetailGrid5::B_NovoClick(TObject*) {
    ExecutaOnExit();
    Grava();
    Novo();
    if (OnShow) OnShow(this);
}

void TF_DetailGrid5::B_GravaClick(TObject*) {
    ExecutaOnExit();
    Grava();
    Close();
}

void TF_DetailGrid5::FormShow(TObject*) {
    if (FirstTabField && FirstTabField->CanFocus()) FirstTabField->SetFocus();
}

void TF_DetailGrid5::FormClose(TObject*, TCloseAction& Action) {
    // Lets the focused field hand over its value before the check for changes; otherwise text
    // typed last could go unnoticed. If the exit handler throws, the question is not reached.
    if (MainTable && !NO_Update && editando(MainTable)) ExecutaOnExit();
    perguntaAoFechar(Action, siLang_F_DetailGrid5->GetTextOrDefault("IDS_1"));
}

// Sorts the grid's query by the clicked column, rewriting the end of its SQL. The marker comment
// shows where the sort clause starts, so a text with an ORDER BY of its own needs the marker on
// the line above it.
void TF_DetailGrid5::CliqueTitulo(TColumn* Column) {
    if (!Column) return;
    THourGlass cursor;
    TDataSource* ds = Column->Grid().DataSource();
    auto* q = dynamic_cast<TQuery*>(ds ? ds->DataSet() : nullptr);
    if (!q) return;
    // The edits are made on a copy, and the query gets the finished text in one assignment.
    TSQLStrings linhas = q->SQL();
    int k = 0;
    // Searches from the end for the last marker. An index of 0 also means "not found", so the
    // marker counts only from the second line on.
    for (int i = linhas.Count() - 1; i >= 0; --i)
        if (linhas[i].find("/* Clausula ORDER BY */") != std::string::npos) {
            k = i;
            break;
        }
    if (k > 0)
        while (linhas.Count() > k) linhas.Delete(linhas.Count() - 1);
    else
        linhas.Add("/* Clausula WHERE */");
    linhas.Add("/* Clausula ORDER BY */");
    linhas.Add("ORDER BY " + quotedFieldName(Column->FieldName));
    q->SQL() = linhas;
    q->Open();
}

}  // namespace zv

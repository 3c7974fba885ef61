#pragma once
// The record-edit windows: a modal window that inserts, changes, shows or deletes one row of a
// caller's query and writes it back in a transaction, honouring the user's rights.

#include <array>
#include <functional>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/translation.h"

namespace zv {

class TQuery;

// The user's rights as the database package answers them: true denies.
struct TDireitosUsuario {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Runs the rights query on a query of its own on "Data_Base"; only the value 1 denies.
TDireitosUsuario LeDireitosUsuario();

// The refusals of an operation the user has no right to: a message, then the silent abort.
[[noreturn]] void RecusaSemDireitoInclusao();
[[noreturn]] void RecusaSemDireitoExclusao();

// A field name as an identifier of the SQL text: in double quotes, inner quotes doubled.
std::string quotedFieldName(const std::string& name);

// What a locked window set aside of one control (entry 0: the window's own OnShow).
struct TSavedObject {
    TComponent* SavedObject = nullptr;
    std::string SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    TNotifyEvent OnShow;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
};
using TSavedObjects = std::array<TSavedObject, 513>;

// The part both record-edit bases share: components, rights, locking, saving and deleting.
class TDetailGridBase : public TForm {
  public:
    ~TDetailGridBase() override;

    TPopupMenu* PopupMenu1;
    TMenuItem* Novo1;
    TMenuItem* Grava1;
    TMenuItem* Sair1;
    TMenuItem* N1;
    TPopupMenu* PopupMenu2;
    TMenuItem* Adiciona1;
    TMenuItem* Modifica1;
    TMenuItem* Exclui1;
    TPanel* Panel_ToolBar;
    TBevel* Bevel_Panel;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TSpeedButton* B_Novo;
    TSpeedButton* B_Grava;
    TSpeedButton* B_Sair;

    TQuery* MainTable = nullptr;
    TModalResult ButtonResult = mrNone;
    TWinControl* FirstTabField = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Called inside the save (false) or delete (true) transaction just before its commit.
    std::function<void(bool)> OnCommit;
    // Kept for the descendants; the bases never call it.
    std::function<void()> OnCancel;

    void ConsultaRegistro(TQuery& MTable);

    void Altera();
    void Cancela();

    virtual void B_SairClick(TObject* Sender);
    virtual void Novo1Click(TObject* Sender);
    virtual void Grava1Click(TObject* Sender);
    virtual void Sair1Click(TObject* Sender);
    virtual void FormCreate(TObject* Sender);
    virtual void FormActivate(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, TKeyChar& Key);

    int SavedObjectsCount() const { return savedObjectsCount_; }
    bool SaveObjectsNow() const { return saveObjectsNow_; }

  protected:
    TDetailGridBase(TComponent* AOwner, const std::string& caption);

    // Step R: the rights, from the database.
    void carregaDireitos();
    // Step U: every control the last lock recorded gets its state back.
    void desbloqueia();
    // The lock for a user without the change right, at the activation after AlteraRegistro.
    void bloqueia();
    void alteraRegistro(TQuery& MTable);
    // After the modal window: an unsaved row of MainTable is dropped.
    void cancelaPendente();
    // The modal window, then cancelaPendente, also when showing it fails.
    void mostraEditando();
    // Before an insert: the rights read, the user refused without the insert right, the lock
    // undone.
    void liberaInclusao();
    // Before a delete: the rights read, the user refused without the delete right.
    void exigeDireitoExclusao();
    // Post, apply and commit the row; on failure rolled back and back in edit.
    void gravaRegistro();
    void excluiRegistro(TQuery& MTable);
    // Hands the focused data-aware edit's exit check one run before a save.
    void executaOnExit(bool always);
    // The close question, with the window's text for it.
    void perguntaAoFechar(TCloseAction& Action, const std::string& pergunta);

    // The window's own save, as the close question's Yes runs it.
    virtual void gravaDaJanela() = 0;

    void setSaveObjectsNow(bool on) { saveObjectsNow_ = on; }
    TSavedObjects SavedObjects;

  private:
    std::string LogZorva;
    int savedObjectsCount_ = 0;
    bool saveObjectsNow_ = false;
};

class TF_DetailGrid2 : public TDetailGridBase {
  public:
    explicit TF_DetailGrid2(TComponent* AOwner = nullptr);
    ~TF_DetailGrid2() override;

    TsiLang* siLang_F_DetailGrid2;

    void NovoRegistro(TQuery& MTable);
    void AlteraRegistro(TQuery& MTable);
    // Without the delete right the user is told so and nothing is asked or deleted.
    void ExcluiRegistro(TQuery& MTable);

    // Puts MainTable into insert state.
    virtual void Novo();
    // Saves the row; descendants validate before calling it.
    virtual void Grava();
    void ExecutaOnExit();

    virtual void B_NovoClick(TObject* Sender);
    virtual void B_GravaClick(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormClose(TObject* Sender, TCloseAction& Action);

  protected:
    void gravaDaJanela() override { Grava(); }
};

class TF_DetailGrid5 : public TDetailGridBase {
  public:
    explicit TF_DetailGrid5(TComponent* AOwner = nullptr);
    ~TF_DetailGrid5() override;

    TsiLang* siLang_F_DetailGrid5;
    TToolButton* Template_Separator1;
    TToolButton* Template_Separator2;

    void NovoRegistro(TQuery& MTable);
    void AlteraRegistro(TQuery& MTable);
    // Pergunta false: Retorno is the answer the caller already has (mrYes proceeds).
    void ExcluiRegistro(TQuery& MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(TQuery& MTable);

    void Novo();
    void Grava();
    void ExecutaOnExit();

    // Title click of a descendant's data grid: orders the grid's query by the column.
    void CliqueTitulo(TColumn* Column);

    virtual void B_NovoClick(TObject* Sender);
    virtual void B_GravaClick(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCreate(TObject* Sender) override;

  protected:
    void gravaDaJanela() override { Grava(); }
};

}  // namespace zv

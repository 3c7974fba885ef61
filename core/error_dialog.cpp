/*
 * Turns an exception into a modal message window, with the raw text kept aside for the clipboard.
 * Translate sorts the exception: a text holding "CTB_ONLINE" goes to the list window made by the
 * registered factory, a failure failureMessage knows gets fixed advice, and the rest is worded by
 * a database function. The last two paths fill Memo1 and sMensagemTecnica before ShowModal, and
 * the menu's copy item reads both.
 */
#include "core/error_dialog.h"

#include <memory>
#include <optional>

#include "core/failure_texts.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/translation.h"

namespace zv {

TF_Erro* F_Erro = nullptr;

namespace {

// The function object lives inside the function so that it exists by the time of the first call,
// even when registration runs during static initialization of another source file. It stays empty
// until then, which inconsistenciaContabil tests.
std::function<TJanelaInconsistencia()>& janelaFactory() {
    static std::function<TJanelaInconsistencia()> f;
    return f;
}

void executaBloco(const std::string& bloco) {
    TQuery q("Data_Base");
    q.SQL().Add(bloco);
    q.ExecSQL();
}

// The component is handed to its owner at construction, so the form's destructor has no deletes
// for these raw pointers.
template <class T>
T* make(TComponent* owner, const std::string& name) {
    auto* c = new T(owner);
    c->SetName(name);
    return c;
}

}  // namespace

void registerJanelaInconsistencia(std::function<TJanelaInconsistencia()> create) {
    janelaFactory() = std::move(create);
}

TF_Erro::TF_Erro(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_Erro");
    Caption = "Mensagem";
    BorderStyle = bsNone;
    BorderIcons = {};
    Color = clWhite;
    Position = poScreenCenter;
    Image1 = make<TImage>(this, "Image1");
    Image1->SetParent(this);
    Image1->Align = alClient;
    Image1->Stretch = true;
    Image2 = make<TImage>(this, "Image2");
    Image2->SetParent(this);
    PopupMenu1 = make<TPopupMenu>(this, "PopupMenu1");
    Copiarinformaestcnicas1 = make<TMenuItem>(this, "Copiarinformaestcnicas1");
    Copiarinformaestcnicas1->Caption = "Copiar informações técnicas";
    Fechar1 = make<TMenuItem>(this, "Fechar1");
    Fechar1->Caption = "Fechar";
    Fechar1->ShortCut = TextToShortCut("Enter");
    PopupMenu1->Items()->Add(Copiarinformaestcnicas1);
    PopupMenu1->Items()->Add(Fechar1);
    Memo1 = make<TMemo>(this, "Memo1");
    Memo1->SetParent(this);
    Memo1->ReadOnly = true;
    Memo1->BorderStyle = bsNone;
    Memo1->PopupMenu = PopupMenu1;
    SpeedButton1 = make<TSpeedButton>(this, "SpeedButton1");
    SpeedButton1->SetParent(this);
    SpeedButton1->Caption = "&OK";
    SpeedButton1->Flat = true;
    SpeedButton1->Cursor = crHandPoint;

    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Fechar1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Copiarinformaestcnicas1->OnClick = [this](TObject* s) { Copiarinformaestcnicas1Click(s); };
}

// Clears the global only when it points to this instance, so destroying a second dialog leaves the
// first one reachable.
TF_Erro::~TF_Erro() {
    if (F_Erro == this) F_Erro = nullptr;
}

void TF_Erro::SpeedButton1Click(TObject*) {
    SetModalResult(mrOk);
}

void TF_Erro::Copiarinformaestcnicas1Click(TObject*) {
    TStringList lista;
    lista.Add("****** Mensagem Exibida ******");
    lista.Add(Memo1->Text());
    lista.Add("");
    lista.Add("****** Mensagem Técnica ******");
    lista.Add(sMensagemTecnica);
    Clipboard()->SetAsText(lista.Text());
}

// Records the inconsistencies, shows them, then wipes them; the wipe runs on success and on
// failure alike, so rows of this check do not turn up in the next one.
void TF_Erro::inconsistenciaContabil() {
    executaBloco(
        "BEGIN"
        "  ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"
        "END;");
    TJanelaInconsistencia janela;
    // Captures the struct by reference because the factory fills it later; Form is still null here
    // when the factory is absent or throws.
    auto limpa = [&janela] {
        if (janela.Form) janela.Form->Release();
        executaBloco(
            "BEGIN"
            "  ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
            "  DELETE ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;"
            "END;");
    };
    try {
        // Thrown inside the try so that the rows just recorded are still wiped.
        if (!janelaFactory()) throw Exception("Janela de inconsistências contábeis indisponível");
        janela = janelaFactory()();
        // Reopening makes the query read the rows recorded above, even if the factory returned it
        // already open.
        janela.Q_Inconsistencia->Close();
        janela.Q_Inconsistencia->Open();
        if (!janela.Q_Inconsistencia->IsEmpty()) janela.Form->ShowModal();
    } catch (...) {
        limpa();
        throw;
    }
    limpa();
}

void TF_Erro::Translate(TObject*, Exception& E) {
    if (E.Message().find("CTB_ONLINE") != std::string::npos) {
        inconsistenciaContabil();
        return;
    }
    // Stored before any lookup, so the copy item has the raw text whichever branch words the
    // message.
    sMensagemTecnica = E.Message();
    // A failure of the database or of the disk is told by what to do about it: the database's
    // error package cannot be asked while the file is locked or the disk fails.
    if (std::optional<std::string> words = failureMessage(sMensagemTecnica)) {
        Memo1->SetText(TsiLangDispatcher::TranslateWithAny(*words));
        ShowModal();
        return;
    }
    try {
        auto q = std::make_unique<TQuery>("Data_Base");
        q->SQL().Add("select zorva.pkg_erro.mensagem_erro(:1) mensagem from dual");
        q->ParamByName("1").SetAsString(E.Message());
        q->Open();
        Memo1->SetText(q->FieldByName("mensagem").AsString());
    } catch (EAbort&) {
        // EAbort is the silent exception, so it passes on instead of becoming a message.
        throw;
    } catch (...) {
        // Without the user's text the technical one is better than nothing.
        Memo1->SetText(sMensagemTecnica);
    }
    ShowModal();
}

}  // namespace zv

/*
 * Fills in one occurrence row of a payable title and, in a second small window, shows a remark.
 * The date, type, description and remark controls edit the dataset through the source given to
 * LigaDados; the complement sits in an unbound mask edit whose change handler copies it into the
 * row. Leaving the type code, or picking a type in the search, runs DBEdit1Exit, which reads the
 * type's rules with LeTipoOcorrencia and sets the complement's mask, state and text from them.
 * numeroTitulo and numeroTituloBanco must be set before a type is chosen, because they feed that
 * step.
 */
#include "payables/titulo_pagar_detalhe_ocorrencia.h"

#include <memory>

#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "forms/search_dialogs.h"
#include "payables/ocorrencias.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"

namespace zv {

// Neither pointer owns its window: the creator stores the window here, and the destructor clears
// the pointer if it still refers to that window.
TF_Titulo_Pagar_Detalhe_Ocorrencia* F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;
TF_Titulo_Pagar_Ocorrencia* F_Titulo_Pagar_Ocorrencia = nullptr;

namespace {

using form_parts::make;

// Column order matters: b_ocorrenciaClick asks for result field 2, the code. The pattern is
// compared with an upper-cased description, so a lower-case pattern finds nothing.
const char* const kSqlTipos =
    "SELECT /*PRG #4044*/ O.DESCRICAO \"Descrição\", O.ID_OCORRENCIA_PAGAR \"Código\"\n"
    "  FROM ZORVA_FIN.OCORRENCIA_PAGAR O\n"
    " WHERE UPPER(O.DESCRICAO) LIKE :wordsearch\n"
    "   AND ZORVA_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) = 1\n"
    " ORDER BY O.DESCRICAO";

// Fields may be written only in these two states, so callers test this first or call Edit.
bool editando(const TDataSet& d) {
    return d.State() == dsEdit || d.State() == dsInsert;
}

}  // namespace

// A null, empty or unknown code gives existe = false, and permitido then stays false too. Callers
// must therefore test existe first to tell an unknown type from a forbidden one.
LeituraTipoOcorrencia LeTipoOcorrencia(const Variant& tipo) {
    LeituraTipoOcorrencia l;
    if (VarIsNull(tipo) || VarIsEmpty(tipo) || VarToStr(tipo).empty()) return l;
    // dono owns the query and q merely points at it, so the values are copied into l before both
    // go away on return.
    TQuery* q = nullptr;
    std::unique_ptr<TQuery> dono(AbreConsulta(
        q,
        "SELECT /*PRG #4044*/ O.DESCRICAO, NVL(O.COMPLEMENTO, 0) COMPLEMENTO, O.TIPO_COMPLEMENTO,\n"
        "       O.CAMPO_MODIFICACAO, NVL(O.ATUALIZA_TITULO, 0) ATUALIZA_TITULO,\n"
        "       ZORVA_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) PERMISSAO\n"
        "  FROM ZORVA_FIN.OCORRENCIA_PAGAR O WHERE O.ID_OCORRENCIA_PAGAR = :TIPO",
        {{"TIPO", tipo}}));
    if (q->IsEmpty()) return l;
    l.existe = true;
    l.descricao = q->FieldByName("DESCRICAO").AsString();
    l.complemento = q->FieldByName("COMPLEMENTO").AsInteger();
    l.tipoComplemento = q->FieldByName("TIPO_COMPLEMENTO").AsString();
    l.campoModificacao = q->FieldByName("CAMPO_MODIFICACAO").AsString();
    // Only an exact 1 counts as yes; NVL has already turned null into 0.
    l.atualizaTitulo = q->FieldByName("ATUALIZA_TITULO").AsInteger() == 1;
    l.permitido = q->FieldByName("PERMISSAO").AsInteger() == 1;
    return l;
}

// The controls are created without a data source; they show nothing from the database until
// LigaDados is called.
TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(TComponent* AOwner)
    : TF_DetailGrid2(AOwner) {
    SetName("F_Titulo_Pagar_Detalhe_Ocorrencia");
    Caption = "Detalhes Ocorrências";
    auto* painel = make<TPanel>(this, this, "Panel_Dados");
    painel->Align = alClient;
    make<TLabel>(this, painel, "Label1", "Data");
    DBDateEdit1 = make<TDBDateEdit>(this, painel, "DBDateEdit1");
    DBDateEdit1->TabStop = true;
    make<TLabel>(this, painel, "Label2", "Ocorrência");
    DBEdit1 = make<TDBEdit>(this, painel, "DBEdit1");
    DBEdit1->TabStop = true;
    b_ocorrencia = make<TSpeedButton>(this, painel, "b_ocorrencia");
    DBText1 = make<TDBText>(this, painel, "DBText1");
    make<TLabel>(this, painel, "Label3", "Complemento");
    AdrockMaskEdit1 = make<TMaskEdit>(this, painel, "AdrockMaskEdit1");
    AdrockMaskEdit1->TabStop = true;
    make<TLabel>(this, painel, "Label4", "Observação");
    DBMemo1 = make<TDBMemo>(this, painel, "DBMemo1");
    DBMemo1->TabStop = true;
    DBMemo1->MaxLength = 1024;
    FirstTabField = DBDateEdit1;

    b_ocorrencia->OnClick = [this](TObject* s) { b_ocorrenciaClick(s); };
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    // F3 goes through the button's Click, so a disabled button also disables the key.
    DBEdit1->OnKeyDown = [this](TObject*, std::uint16_t& k, TShiftState) {
        if (k == VK_F3 && b_ocorrencia->Enabled) b_ocorrencia->Click();
    };
    AdrockMaskEdit1->OnChange = [this](TObject* s) { AdrockMaskEdit1Change(s); };
}

TF_Titulo_Pagar_Detalhe_Ocorrencia::~TF_Titulo_Pagar_Detalhe_Ocorrencia() {
    // The controls are unbound while they still exist, so the data source must still be alive when
    // this window is destroyed.
    LigaDados(nullptr);
    if (F_Titulo_Pagar_Detalhe_Ocorrencia == this) F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;
}

// Binds four controls to the source, or unbinds them when fonte is null. AdrockMaskEdit1 is left
// out on purpose of its mask handling: its text reaches COMPLEMENTO through AdrockMaskEdit1Change.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::LigaDados(TDataSource* fonte) {
    auto liga = [&](auto* c, const char* campo) {
        c->SetDataSource(fonte);
        c->SetDataField(campo);
    };
    liga(DBDateEdit1, "DATA");
    liga(DBEdit1, "ID_OCORRENCIA_PAGAR");
    liga(DBText1, "DESCRICAO_OCORRENCIA");
    liga(DBMemo1, "OBSERVACAO");
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow(TObject* Sender) {
    TF_DetailGrid2::FormShow(Sender);
    // A row being inserted or edited takes the server's current date, without the time, and the
    // date control is then disabled so the user cannot change it.
    if (MainTable && editando(*MainTable))
        MainTable->FieldByName("DATA").SetAsDateTime(DataServidor().datePart());
    DBDateEdit1->Enabled = false;
    // The window is reused for one occurrence after another, and this unbound edit would otherwise
    // keep the previous mask and text.
    AdrockMaskEdit1->EditMask.clear();
    AdrockMaskEdit1->SetText("");
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::B_NovoClick(TObject* Sender) {
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    TF_DetailGrid2::B_NovoClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::b_ocorrenciaClick(TObject*) {
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    TF_PesquisaGlobal& p = *F_PesquisaGlobal;
    p.Query->Close();
    p.Query->SQL().Clear();
    p.Query->SQL().SetText(kSqlTipos);
    p.ResultField = 2;
    p.WordSearch = true;
    Variant codigo = p.Open();
    // A null result means nothing was chosen, and the row stays as it was.
    if (VarIsNull(codigo)) return;
    if (!editando(*MainTable)) MainTable->Edit();
    MainTable->FieldByName("ID_OCORRENCIA_PAGAR").SetValue(codigo);
    // Focus is still in the type edit, so no exit event has run for the new code; the direct call
    // loads its description and complement rules.
    DBEdit1Exit(DBEdit1);
}

// Applies the typed code to the rest of the row. An unknown code only clears the description. A
// forbidden one shows a message and aborts with the code still in the field, which is why the
// permission is tested again before the row is posted.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1Exit(TObject*) {
    TQuery& h = *MainTable;
    LeituraTipoOcorrencia tipo = LeTipoOcorrencia(h.FieldByName("ID_OCORRENCIA_PAGAR").Value());
    auto garanteEdicao = [&] {
        if (!editando(h)) h.Edit();
    };
    if (!tipo.existe) {
        garanteEdicao();
        h.FieldByName("DESCRICAO_OCORRENCIA").Clear();
        return;
    }
    AdrockMaskEdit1->EditMask.clear();
    if (!tipo.permitido) {
        MessageDlg(SemPermissaoTipo(UsuarioAtual(), tipo.descricao), mtError, {mbOK});
        if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
        Abort();
    }
    // Comes after the permission test, so a refused type does not turn a browsed row into an
    // edited one.
    garanteEdicao();
    EstadoComplemento e = ComplementoDoTipo(
        {tipo.descricao, tipo.complemento, tipo.tipoComplemento, tipo.campoModificacao},
        numeroTitulo, numeroTituloBanco);
    AdrockMaskEdit1->Enabled = e.habilitado;
    AdrockMaskEdit1->Color = e.habilitado ? clWindow : clMenu;
    // The mask is set before the text because the change handler looks at it to decide whether to
    // strip non-digits.
    AdrockMaskEdit1->EditMask = e.mascara;
    if (e.texto) AdrockMaskEdit1->SetText(*e.texto);
    // texto is what the edit shows and gravado what the row stores; each may be absent. Writing
    // gravado after SetText makes it win over a value stored by the change handler.
    if (e.gravado) h.FieldByName("COMPLEMENTO").SetAsString(*e.gravado);
    h.FieldByName("DESCRICAO_OCORRENCIA").SetAsString(tipo.descricao);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::AdrockMaskEdit1Change(TObject*) {
    std::string texto = AdrockMaskEdit1->Text();
    // The date mask takes the digits of a date and keeps them without the slashes.
    if (!AdrockMaskEdit1->EditMask.empty()) {
        std::string digitos;
        // At most eight digits are kept: "12/03/2024" becomes "12032024".
        for (char c : texto)
            if (c >= '0' && c <= '9' && digitos.size() < 8) digitos += c;
        // This pass ends without storing anything; the cleaned text reaches the field in a later
        // change event, where digitos equals texto.
        if (digitos != texto) {
            AdrockMaskEdit1->SetText(digitos);
            return;
        }
    }
    // FormShow clears the edit even when no row is being edited, so a missing, closed or merely
    // browsed dataset has to be tolerated here.
    if (!MainTable || !MainTable->Active()) return;
    if (!editando(*MainTable)) return;
    MainTable->FieldByName("COMPLEMENTO").SetAsString(texto);
}

TF_Titulo_Pagar_Ocorrencia::TF_Titulo_Pagar_Ocorrencia(TComponent* AOwner)
    : TF_Single_Form5(AOwner) {
    SetName("F_Titulo_Pagar_Ocorrencia");
    Caption = "Observação";
    Memo1 = make<TMemo>(this, this, "Memo1");
    Memo1->Align = alClient;
    Memo1->ReadOnly = true;
    Memo1->SetText("");
}

TF_Titulo_Pagar_Ocorrencia::~TF_Titulo_Pagar_Ocorrencia() {
    // Another window may have taken the pointer in the meantime, and it must then be left alone.
    if (F_Titulo_Pagar_Ocorrencia == this) F_Titulo_Pagar_Ocorrencia = nullptr;
}

}  // namespace zv

/*
 * Edits one row of the map from a bank statement text to a credit history and a debit history. The
 * controls reach the row through the single data source given to Liga, and leaving a code edit
 * checks the code and copies its description into the row. The search buttons end in that same
 * check, and Grava calls ExecutaOnExit before it looks at the text and saves. FormShow gives a new
 * row its key, bank and defaults, so MainTable must be set, and already inserting for a new row,
 * before the form is shown.
 */
#include "banks/extrato_bancario.h"

#include "banks/banco_aberto.h"
#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "forms/search_dialogs.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/dialogs.h"

namespace zv {
namespace {

using form_parts::make;

// Field values may be written only in these two states; a null dataset counts as not editing.
bool editando(TDataSet* d) {
    return d && (d->State() == dsInsert || d->State() == dsEdit);
}

}  // namespace

TF_Banco_Detalhe_Extrato_Bancario::TF_Banco_Detalhe_Extrato_Bancario(TComponent* AOwner)
    : TF_DetailGrid2(AOwner) {
    SetName("F_Banco_Detalhe_Extrato_Bancario");
    Caption = "Banco Extrato Bancário";
    E_Descricao = make<TDBEdit>(this, this, "E_Descricao");
    E_Descricao->OnChange = [this](TObject*) {
        // Turns the text to capitals as it is typed. The comparison stops the handler from calling
        // itself without end: "abc" becomes "ABC", and a second pass finds nothing to change.
        const std::string t = E_Descricao->Text();
        const std::string upper = AnsiUpperCase(t);
        if (upper != t) E_Descricao->SetText(upper);
    };
    E_Credito = make<TDBEdit>(this, this, "E_Credito");
    B_PesquisaCredito = make<TSpeedButton>(this, this, "B_PesquisaCredito");
    E_DescricaoCredito = make<TDBEdit>(this, this, "E_DescricaoCredito");
    E_Debito = make<TDBEdit>(this, this, "E_Debito");
    B_PesquisaDebito = make<TSpeedButton>(this, this, "B_PesquisaDebito");
    E_DescricaoDebito = make<TDBEdit>(this, this, "E_DescricaoDebito");
    CB_AtualizaExtrato = make<TDBCheckBox>(this, this, "CB_AtualizaExtrato", "Atualiza Extrato");
    CB_AtualizaExtrato->ValueChecked = "1";
    CB_AtualizaExtrato->ValueUnchecked = "0";
    RG_FormaBusca = make<TDBRadioGroup>(this, this, "RG_FormaBusca", "Forma Busca");
    RG_FormaBusca->Items = {"Texto Exato", "Texto Iniciado Por"};
    // Values pair with Items by position, so "Texto Exato" stores 0 and "Texto Iniciado Por"
    // stores 1; reorder both lists together.
    RG_FormaBusca->Values = {"0", "1"};
    for (TWinControl* w :
         {static_cast<TWinControl*>(E_Descricao), static_cast<TWinControl*>(E_Credito),
          static_cast<TWinControl*>(E_Debito), static_cast<TWinControl*>(CB_AtualizaExtrato),
          static_cast<TWinControl*>(RG_FormaBusca)})
        w->TabStop = true;
    // The descriptions are derived from the codes: HistoricoExit writes them, so the operator
    // cannot type over them.
    E_DescricaoCredito->ReadOnly = true;
    E_DescricaoDebito->ReadOnly = true;
    E_Credito->OnExit = [this](TObject*) { HistoricoExit(true); };
    E_Debito->OnExit = [this](TObject*) { HistoricoExit(false); };
    B_PesquisaCredito->OnClick = [this](TObject*) { PesquisaHistorico(true); };
    B_PesquisaDebito->OnClick = [this](TObject*) { PesquisaHistorico(false); };
    E_Credito->OnKeyDown = [this](TObject*, std::uint16_t& k, TShiftState) {
        // F3 goes through the button's Click, so key and mouse share one path.
        if (k == VK_F3) B_PesquisaCredito->Click();
    };
    E_Debito->OnKeyDown = [this](TObject*, std::uint16_t& k, TShiftState) {
        if (k == VK_F3) B_PesquisaDebito->Click();
    };
    FirstTabField = E_Descricao;
}

TF_Banco_Detalhe_Extrato_Bancario::~TF_Banco_Detalhe_Extrato_Bancario() {
    // The source comes from outside this form, so the controls let go of it before they are
    // destroyed.
    Liga(nullptr);
}

// A null source unbinds the controls, which is how the destructor uses it.
void TF_Banco_Detalhe_Extrato_Bancario::Liga(TDataSource* fonte) {
    E_Descricao->SetDataSource(fonte);
    E_Descricao->SetDataField("HISTORICO_CORRESPONDENTE");
    E_Credito->SetDataSource(fonte);
    E_Credito->SetDataField("CODIGO_HISTORICO_BANCARIO");
    E_DescricaoCredito->SetDataSource(fonte);
    E_DescricaoCredito->SetDataField("DESC_HIST_CRE");
    E_Debito->SetDataSource(fonte);
    E_Debito->SetDataField("CODIGO_HISTORICO_BANCARIO_DEB");
    E_DescricaoDebito->SetDataSource(fonte);
    E_DescricaoDebito->SetDataField("DESC_HIST_DEB");
    CB_AtualizaExtrato->SetDataSource(fonte);
    CB_AtualizaExtrato->SetDataField("ATUALIZA_EXTRATO");
    RG_FormaBusca->SetDataSource(fonte);
    RG_FormaBusca->SetDataField("FORMA_BUSCA_HIST_BANCARIO");
}

void TF_Banco_Detalhe_Extrato_Bancario::FormShow(TObject* Sender) {
    TF_DetailGrid2::FormShow(Sender);
    if (E_Descricao->CanFocus()) E_Descricao->SetFocus();
    TQuery& t = *MainTable;
    // A row being edited keeps its key, bank and choices; the values below are for an inserted
    // row.
    if (t.State() != dsInsert) return;
    t.FieldByName("ID_HISTOR_CONCILIACAO_EXTRATO")
        .SetAsLargeInt(ProximoSequencial("ZORVA_FIN.SQ_HISTOR_CONCILIACAO_EXTRATO"));
    t.FieldByName("CODIGO_BANCO").SetAsLargeInt(CodigoBancoAberto());
    t.FieldByName("ATUALIZA_EXTRATO").SetAsInteger(1);
    t.FieldByName("FORMA_BUSCA_HIST_BANCARIO").SetAsInteger(0);
}

void TF_Banco_Detalhe_Extrato_Bancario::B_NovoClick(TObject* Sender) {
    TF_DetailGrid2::B_NovoClick(Sender);
}

void TF_Banco_Detalhe_Extrato_Bancario::Grava() {
    ExecutaOnExit();
    // A text of blanks counts as empty. The EAbort after the message stops the save without a
    // second message, and gravaRegistro is not reached.
    if (editando(MainTable) &&
        Trim(MainTable->FieldByName("HISTORICO_CORRESPONDENTE").AsString()).empty()) {
        MessageDlg("Campo descrição precisa ser preenchido.", mtInformation, {mbOK}, 0);
        throw EAbort();
    }
    gravaRegistro();
}

// Checks the code of one side in two steps, that it exists and that its kind fits, and writes the
// description only after both pass. A refusal puts the focus back on the edit and aborts, which
// also stops a Grava that led here.
void TF_Banco_Detalhe_Extrato_Bancario::HistoricoExit(bool credito) {
    TQuery& t = *MainTable;
    if (!editando(&t)) return;
    const char* campo = credito ? "CODIGO_HISTORICO_BANCARIO" : "CODIGO_HISTORICO_BANCARIO_DEB";
    const char* descricao = credito ? "DESC_HIST_CRE" : "DESC_HIST_DEB";
    TDBEdit* edit = credito ? E_Credito : E_Debito;
    // An emptied code is allowed: its description is cleared too, so no old name stays beside a
    // blank code.
    if (Trim(edit->Text()).empty()) {
        t.FieldByName(descricao).SetAsString("");
        return;
    }
    const Variant codigo = t.FieldByName(campo).Value();
    const Variant nome = BuscaCampo("ZORVA_FIN.HISTORICO_BANCARIO", "DESCRICAO",
                                    "CODIGO_HISTORICO_BANCARIO", codigo, "");
    // A null description is taken as a code that does not exist.
    if (VarIsNull(nome)) {
        MessageDlg("Histórico Bancário Inexistente.", mtInformation, {mbOK}, 0);
        edit->SetFocus();
        throw EAbort();
    }
    TQuery q;
    q.SQL().Add(
        "SELECT 1 FROM ZORVA_FIN.HISTORICO_BANCARIO H JOIN ZORVA_FIN.ESPECIE_MOVIMENTO E"
        " ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO"
        " WHERE H.CODIGO_HISTORICO_BANCARIO = :CODIGO AND E.TIPO = :TIPO");
    q.ParamByName("CODIGO").SetValue(codigo);
    // The kind comes from the movement kind joined to the history: a code whose kind is 'D' is
    // refused in the credit edit even though it exists.
    q.ParamByName("TIPO").SetAsString(credito ? "C" : "D");
    q.Open();
    if (q.IsEmpty()) {
        MessageDlg(credito ? "Histórico Bancário não é do tipo 'Crédito'."
                           : "Histórico Bancário não é do tipo 'Débito'.",
                   mtInformation, {mbOK}, 0);
        edit->SetFocus();
        throw EAbort();
    }
    t.FieldByName(descricao).SetValue(nome);
}

void TF_Banco_Detalhe_Extrato_Bancario::PesquisaHistorico(bool credito) {
    F_PesquisaGlobal->Query->SQL().Clear();
    F_PesquisaGlobal->Query->SQL().Add(
        "SELECT H.DESCRICAO \"Descrição\", H.CODIGO_HISTORICO_BANCARIO \"Código\""
        " FROM ZORVA_FIN.HISTORICO_BANCARIO H JOIN ZORVA_FIN.ESPECIE_MOVIMENTO E"
        " ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO"
        " WHERE E.TIPO = :TIPO AND UPPER(H.DESCRICAO) LIKE :WordSearch ORDER BY H.DESCRICAO");
    F_PesquisaGlobal->Query->ParamByName("TIPO").SetAsString(credito ? "C" : "D");
    // The code is the second column of the search, after the description.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const Variant v = F_PesquisaGlobal->Open();
    // Nothing was chosen, so the row is left as it was and is not put into edit.
    if (VarIsNull(v)) return;
    TQuery& t = *MainTable;
    // A row that is only being browsed must enter edit first, both for the write below and because
    // HistoricoExit does nothing outside edit or insert.
    if (t.State() == dsBrowse) t.Edit();
    t.FieldByName(credito ? "CODIGO_HISTORICO_BANCARIO" : "CODIGO_HISTORICO_BANCARIO_DEB")
        .SetValue(v);
    // Writing the field from code does not leave the edit, so the check that fills the description
    // is called by hand.
    HistoricoExit(credito);
}

}  // namespace zv

/*
 * Runs a modal window that inserts, changes or shows one row of a data set lent by the caller.
 * abre stores the operation and the table, then ShowModal clears preparado_ so that the first
 * activation puts the table into insert or edit state, or disables the input controls for viewing.
 * OK posts the row and refreshes the table; in insert mode it also starts another new row and
 * stays open. The table must outlive the showing, since just its address is kept.
 */
#include "forms/record_window.h"

#include "forms/base_forms.h"
#include "forms/form_parts.h"
#include "platform/db/dataset.h"
#include "platform/rtl/exceptions.h"

namespace zv {

TF_Detail_Grid::TF_Detail_Grid(TComponent* AOwner) : TForm(AOwner) {
    Caption = "Inserir o nome";
    BorderIcons = {biSystemMenu};
    BorderStyle = bsSingle;
    KeyPreview = true;
    Position = poScreenCenter;
    // The buttons must exist before their handlers are set below.
    form_parts::okCancelStrip(*this);

    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyPress = [this](TObject* s, TKeyChar& k) { FormKeyPress(s, k); };
}

TF_Detail_Grid::~TF_Detail_Grid() = default;

void TF_Detail_Grid::abre(char op, TDataSet& table) {
    operation = op;
    MainTable = &table;
    ShowModal();
}

void TF_Detail_Grid::NovoRegistro(TDataSet& CurrentTable) {
    abre('N', CurrentTable);
}
void TF_Detail_Grid::AlteraRegistro(TDataSet& CurrentTable) {
    abre('A', CurrentTable);
}
void TF_Detail_Grid::ConsultaRegistro(TDataSet& CurrentTable) {
    abre('C', CurrentTable);
}

TModalResult TF_Detail_Grid::ShowModal() {
    preparado_ = false;
    return TForm::ShowModal();
}

void TF_Detail_Grid::focaPrimeiroCampo() {
    if (FirstTabField && FirstTabField->CanFocus()) FirstTabField->SetFocus();
}

void TF_Detail_Grid::FormActivate(TObject*) {
    press_ok = false;
    // Reached with no table when the window is shown directly, before abre has been given one.
    if (!MainTable) throw Exception("Procedimento inválido de ativação do formulário.");
    if (preparado_) return;
    preparado_ = true;
    switch (operation) {
        case 'A':
            MainTable->Edit();
            focaPrimeiroCampo();
            break;
        case 'N':
            MainTable->Insert();
            focaPrimeiroCampo();
            break;
        case 'C':
            // Each pass disables the first control that can still take the focus and then reads
            // the tab order afresh, because disabling a container also shuts out the controls
            // inside it. The loop ends when none is left, so ObjectField finishes null and
            // ObjectFieldClass keeps the class name of the last one disabled.
            for (;;) {
                ObjectField = nullptr;
                for (TWinControl* w : TabOrderList())
                    if (w->TabStop && w->CanFocus()) {
                        ObjectField = w;
                        break;
                    }
                if (!ObjectField) break;
                ObjectFieldClass = ObjectField->ClassName().substr(0, 255);
                ObjectField->Enabled = false;
            }
            B_OK->Enabled = true;
            break;
        default:
            break;
    }
}

void TF_Detail_Grid::B_OKClick(TObject*) {
    press_ok = true;
    switch (operation) {
        case 'A':
            MainTable->Post();
            MainTable->Refresh();
            Close();
            break;
        case 'N':
            MainTable->Post();
            MainTable->Refresh();
            MainTable->Insert();
            focaPrimeiroCampo();
            break;
        case 'C':
            Close();
            break;
        default:
            break;
    }
}

void TF_Detail_Grid::B_CancelaClick(TObject*) {
    if (MainTable) MainTable->Cancel();
    Close();
}

void TF_Detail_Grid::FormClose(TObject* Sender, TCloseAction&) {
    if (!press_ok) B_CancelaClick(Sender);
}

void TF_Detail_Grid::FormKeyPress(TObject*, TKeyChar& Key) {
    applyEnterRule(*this, Key,
                   {EnterRule::NextColumn, EnterRule::LeaveToControl, EnterRule::NextControl,
                    EnterRule::NextControl});
}

}  // namespace zv

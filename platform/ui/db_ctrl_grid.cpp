/*
 * Keeps a record-per-panel grid scrolled to its dataset's current record, and lets a bound edit
 * accept a time of day. The grid holds no record position of its own: picking a panel moves the
 * dataset, and the data link's notifications call segue to adjust the first visible panel. The
 * time edit writes to its field only when the focus leaves it.
 */
#include "platform/ui/db_ctrl_grid.h"

#include "platform/db/dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"

namespace zv {

TDBCtrlGrid::TDBCtrlGrid(TComponent* AOwner) : TWinControl(AOwner) {
    FocusOnClick = true;
}

TDBCtrlGrid::~TDBCtrlGrid() {
    link_.SetDataSource(nullptr);
}

int TDBCtrlGrid::PanelCount() const {
    TDataSet* d = link_.DataSet();
    return d && d->Active() ? d->RecordCount() : 0;
}

int TDBCtrlGrid::PanelIndex() const {
    TDataSet* d = link_.DataSet();
    if (!d || !d->Active() || d->IsEmpty()) return -1;
    return d->RecNo() - 1;
}

void TDBCtrlGrid::SetPanelIndex(int i) {
    TDataSet* d = link_.DataSet();
    if (!d || !d->Active() || i < 0 || i >= d->RecordCount()) return;
    // RecNo counts from 1 and panels from 0, so panel 2 selects record 3.
    d->SetRecNo(i + 1);
}

void TDBCtrlGrid::segue() {
    int atual = PanelIndex();
    if (atual < 0) {
        topo_ = 0;
        return;
    }
    int linhas = RowCount > 0 ? RowCount : 1;
    if (atual < topo_) topo_ = atual;
    // Scrolls just far enough: with 3 rows and top 0, index 4 gives top 4 - 3 + 1 = 2.
    if (atual >= topo_ + linhas) topo_ = atual - linhas + 1;
}

TDBTimeEdit::TDBTimeEdit(TComponent* AOwner) : TDBEdit(AOwner) {
    EditMask = "!90:00;1;_";
}

TDBTimeEdit::~TDBTimeEdit() = default;

std::string TDBTimeEdit::TextoDoCampo() const {
    TField* f = Field();
    return f && !f->IsNull() ? FormatDateTime("hh:nn", f->AsDateTime()) : std::string();
}

// The typed time replaces the field's before the bound edit would write the text as a date; the
// field's change shows it again and leaves nothing pending.
void TDBTimeEdit::DoExit() {
    TField* f = Field();
    std::string t = Trim(Text());
    // Text equal to the field's hh:nn form is not written, so a stored 08:30:45 keeps its seconds
    // while the edit still reads 08:30.
    if (f && (f->DataSet().State() == dsEdit || f->DataSet().State() == dsInsert) &&
        t != TextoDoCampo()) {
        if (t.empty()) {
            f->Clear();
        } else {
            TDateTime hora;
            // Throwing skips the base exit step, and the form's exitActive passes the exception on
            // before the focus moves.
            if (!TryStrToTime(t, hora)) throw EConvertError("'" + t + "' não é um horário válido");
            f->SetAsDateTime(hora.timePart());
        }
    }
    TWinControl::DoExit();
}

}  // namespace zv

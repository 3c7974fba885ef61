#include "platform/ui/grid_input.h"

#include "platform/ui/cx_controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/text_util.h"

namespace zv {

namespace {
std::string checkRow(TDataSet* set, int row, const std::string& grid) {
    if (!set || !set->Active()) return "grid " + grid + " shows no open dataset";
    if (row < 0 || row >= set->RecordCount())
        return "grid " + grid + " has no row " + std::to_string(row);
    return {};
}
}  // namespace

std::string gridSelectRow(TControl* grid, int row) {
    if (auto* site = dynamic_cast<TcxGridSite*>(grid)) grid = &site->Grid();
    if (auto* g = dynamic_cast<TDBGrid*>(grid)) {
        TDataSet* set = g->DataSource() ? g->DataSource()->DataSet() : nullptr;
        if (auto why = checkRow(set, row, g->Name()); !why.empty()) return why;
        g->SelectRow(row);
        return {};
    }
    if (auto* g = dynamic_cast<TcxGrid*>(grid)) {
        TcxGridDBTableView* v = g->FocusedView();
        TDataSource* ds = v ? v->DataController.DataSource : nullptr;
        if (auto why = checkRow(ds ? ds->DataSet() : nullptr, row, g->Name()); !why.empty())
            return why;
        v->DataController.SetFocusedRecordIndex(row);
        return {};
    }
    return "control " + grid->Name() + " is not a grid";
}

std::string gridTitleClick(TControl* grid, const std::string& fieldName) {
    if (auto* g = dynamic_cast<TDBGrid*>(grid)) {
        for (int i = 0; i < g->ColumnCount(); ++i)
            if (g->Columns(i)->Visible &&
                ui_detail::sameText(g->Columns(i)->FieldName, fieldName)) {
                g->TitleClick(g->Columns(i));
                return {};
            }
        return "grid " + g->Name() + " shows no column " + fieldName;
    }
    return "control " + grid->Name() + " has no column titles to click";
}

bool gridDblClick(TControl* grid) {
    if (auto* site = dynamic_cast<TcxGridSite*>(grid)) {
        site->DblClick();
        return true;
    }
    if (auto* g = dynamic_cast<TcxGrid*>(grid)) {
        g->DblClick();
        return true;
    }
    return false;
}

}  // namespace zv

/*
 * Acts on a grid control for the scripted user: selects a row, clicks a column title or double
 * clicks. Each function finds the grid's class by dynamic_cast, so the caller must pass a non-null
 * control; one of another class is refused. Row selection first passes checkRow, so a closed data
 * set or a row out of range leaves the grid untouched.
 */
#include "platform/ui/grid_input.h"

#include <cstdint>
#include <string>

#include "platform/ui/cx_controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/text_util.h"

namespace zv {

namespace {
std::string checkRow(TDataSet* set, int row, const std::string& grid) {
    if (!set || !set->Active())
        return "a grade " + grid + " não mostra um conjunto de dados aberto";
    if (row < 0 || row >= set->RecordCount())
        // Rows are told as the user counts them, from 1.
        return "a grade " + grid + " não tem a linha " + std::to_string(std::int64_t{row} + 1) +
               " (tem " + std::to_string(set->RecordCount()) + ")";
    return {};
}
}  // namespace

std::string gridSelectRow(TControl* grid, int row) {
    // Looked up by name, a cxGrid may come as its site; the casts below need the grid itself.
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
        // A missing view or data source reaches checkRow as a null set and is refused there, so v
        // is non-null below.
        if (auto why = checkRow(ds ? ds->DataSet() : nullptr, row, g->Name()); !why.empty())
            return why;
        v->DataController.SetFocusedRecordIndex(row);
        return {};
    }
    return "o controle " + grid->Name() + " não é uma grade";
}

std::string gridTitleClick(TControl* grid, const std::string& fieldName) {
    if (auto* g = dynamic_cast<TDBGrid*>(grid)) {
        // Hidden columns are passed over, and the first visible match takes the click.
        for (int i = 0; i < g->ColumnCount(); ++i)
            if (g->Columns(i)->Visible &&
                ui_detail::sameText(g->Columns(i)->FieldName, fieldName)) {
                g->TitleClick(g->Columns(i));
                return {};
            }
        return "a grade " + g->Name() + " não mostra a coluna " + fieldName;
    }
    return "o controle " + grid->Name() + " não tem títulos de coluna para clicar";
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

// The grid of repeated panels and the time edit, on a memory dataset of cut bar-code fields.

#include <gtest/gtest.h>

#include "platform/db/memory_dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/db_ctrl_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_screen.h"
#include "tests/support/place.h"

namespace zv {
namespace {

using test::place;

// A panel stands for one record of the dataset, so picking a panel moves the dataset's cursor, and
// the edit placed in the grid follows it.
TEST(DBCtrlGrid, OnePanelPerRecordAndThePickMovesTheDataset) {
    HeadlessScreen screen;
    TMemoryDataset rows;
    rows.addFieldDef("NOME_CAMPO", ftString, 30);
    rows.Open();
    for (const char* n : {"NOSSO_NUMERO", "VALOR_DOCUMENTO", "FATOR_VENCIMENTO", "CARTEIRA"}) {
        rows.Append();
        rows.FieldByName("NOME_CAMPO").SetAsString(n);
        rows.Post();
    }
    rows.First();
    TDataSource source(&rows);
    auto* form = new TForm(nullptr);
    auto* grid = place<TDBCtrlGrid>(form, form, "DBCtrlGrid8");
    // RowCount limits only the panels in view: four records still give a PanelCount of 4.
    grid->RowCount = 2;
    auto* nome = place<TDBEdit>(form, grid, "dbtNomeCampo");
    nome->SetDataSource(&source);
    nome->SetDataField("NOME_CAMPO");
    grid->SetDataSource(&source);
    EXPECT_EQ(grid->PanelCount(), 4);
    EXPECT_EQ(grid->PanelIndex(), 0);
    // The index counts from 0, so 2 is the third record appended. Panels 1 and 2 are then the two
    // in view, which makes TopPanel 1.
    grid->SetPanelIndex(2);
    EXPECT_EQ(rows.FieldByName("NOME_CAMPO").AsString(), "FATOR_VENCIMENTO");
    EXPECT_EQ(nome->Text(), "FATOR_VENCIMENTO") << "the panel's controls show the current record";
    EXPECT_EQ(grid->TopPanel(), 1) << "two panels in view, the current one among them";
    // With four records the valid indexes are 0 to 3, so 9 leaves the pick where it was.
    grid->SetPanelIndex(9);
    EXPECT_EQ(grid->PanelIndex(), 2) << "out of range changes nothing";
    rows.Close();
    EXPECT_EQ(grid->PanelCount(), 0);
    EXPECT_EQ(grid->PanelIndex(), -1);
    // The form has no owner, so it is freed by hand, while the source and dataset its controls
    // point to still exist.
    form->Free();
}

TEST(DBTimeEdit, TypedTimeOfDay) {
    HeadlessScreen screen;
    TMemoryDataset rows;
    rows.addFieldDef("HORA_CONSULTA_SALDO", ftDateTime);
    rows.Open();
    // The record is never posted: every case reuses it, and the Cancel at the end drops it.
    rows.Append();
    TDataSource source(&rows);
    auto* form = new TForm(nullptr);
    auto* hora = place<TDBTimeEdit>(form, form, "AdrockDBDateTimeEdit4");
    hora->SetDataSource(&source);
    hora->SetDataField("HORA_CONSULTA_SALDO");
    TField& f = rows.FieldByName("HORA_CONSULTA_SALDO");
    struct Caso {
        const char* texto;
        bool aceito;
        // For example, 07:05:09 is 7 * 3600000 + 5 * 60000 + 9 * 1000 = 25509000.
        std::int64_t ms;  // into the day; -1 for null
    } casos[] = {{"10:30", true, 37800000},
                 {"07:05:09", true, 25509000},
                 {"", true, -1},
                 {"25:00", false, -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // Starting from a full date shows that leaving the edit replaces the whole value, leaving
        // day number 0, instead of changing only the time.
        f.SetAsDateTime(EncodeDate(2026, 12, 15));
        hora->SetText(c.texto);
        if (!c.aceito) {
            EXPECT_THROW(hora->DoExit(), EConvertError);
            continue;
        }
        hora->DoExit();
        if (c.ms < 0) {
            EXPECT_TRUE(f.IsNull());
        } else {
            EXPECT_EQ(f.AsDateTime().dayNumber(), 0) << "a time of day, no date";
            EXPECT_EQ(f.AsDateTime().msOfDay(), c.ms);
            // The field keeps the seconds but its shown text does not: 07:05:09 reads back as
            // 07:05.
            EXPECT_EQ(hora->TextoDoCampo(), std::string(c.texto).substr(0, 5));
        }
    }
    rows.Cancel();
    form->Free();
}

}  // namespace
}  // namespace zv

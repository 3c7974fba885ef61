// A small window the answers' steps drive: an edit, a check box, a combo, a multi-select grid, a
// button and a menu item, each recording what it was told.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/db/memory_dataset.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"

namespace zv::test {

// Builds a form with three rows behind its grid and wires the handlers to two lists, so that a
// test can drive the controls and then read what happened, in order. Button, menu item and F9
// share one list, while clicks on grid titles go to the other. The form is declared first because
// the controls' initialisers pass it as their owner. The handlers capture this, so the object must
// stay where it was built.
struct StepWindow {
    StepWindow() {
        form.SetName("F_Passos");
        form.Caption = "Passos";
        // Lets the form's OnKeyDown see a key before the focused control does, so F9 is recorded
        // from inside the edit too.
        form.KeyPreview = true;
        rows.addFieldDef("NUMERO", ftString, 10);
        rows.Open();
        for (const char* n : {"A1", "B2", "C3"}) {
            rows.Append();
            rows.FieldByName("NUMERO").SetAsString(n);
            rows.Post();
        }
        // Posting leaves the cursor on the last row, C3; this puts it back on A1 before the grid
        // is attached.
        rows.First();
        source.SetDataSet(&rows);
        auto place = [this](TControl* c, const char* name) {
            c->SetName(name);
            c->SetParent(&form);
        };
        place(edit, "Word_Search");
        edit->TabStop = true;
        edit->SetText("velho");
        // The starting text has 5 characters, so 3 more fit.
        edit->MaxLength = 8;
        place(check, "CheckBox1");
        check->Caption = "Abertos";
        check->TabStop = true;
        place(combo, "ComboBox1");
        combo->Items = {"Numero_Titulo", "Valor"};
        combo->SetItemIndex(0);
        place(grid, "DBGrid1");
        grid->TabStop = true;
        grid->Options.insert(dgMultiSelect);
        grid->SetDataSource(&source);
        grid->OnTitleClick = [this](TColumn* c) { titles.push_back(c->FieldName); };
        place(button, "B_Pesquisa");
        button->Caption = "Pesquisa";
        // Records the edit's text at the moment of the click: "velho" if nothing was typed before.
        button->OnClick = [this](TObject*) { clicks.push_back(edit->Text()); };
        // No member points to this disabled button, so a step reaches it through the form by its
        // name.
        auto* off = new TSpeedButton(&form);
        place(off, "B_Desligado");
        off->Enabled = false;
        menu->SetName("Imprime1");
        menu->OnClick = [this](TObject*) { clicks.push_back("menu"); };
        form.OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) {
            if (key == VK_F9) clicks.push_back("F9");
        };
    }
    TForm form;
    TMemoryDataset rows;
    TDataSource source;
    TEdit* edit = new TEdit(&form);
    TCheckBox* check = new TCheckBox(&form);
    TComboBox* combo = new TComboBox(&form);
    TDBGrid* grid = new TDBGrid(&form);
    TSpeedButton* button = new TSpeedButton(&form);
    TMenuItem* menu = new TMenuItem(&form);
    std::vector<std::string> clicks;
    std::vector<std::string> titles;
};

}  // namespace zv::test

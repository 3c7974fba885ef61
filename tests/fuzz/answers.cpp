// An answers file (a demo scene is one): read as `--answers` reads it, then played on a small
// window of every kind of control the steps name, and on the dialogs after it.

#include <sstream>

#include "host/terminal_screen.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/db/memory_dataset.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace zv;

struct StepWindow {
    StepWindow() {
        form.SetName("F_Passos");
        form.Caption = "Passos";
        form.KeyPreview = true;
        rows.addFieldDef("NUMERO", ftString, 10);
        rows.Open();
        for (const char* n : {"A1", "B2", "C3"}) {
            rows.Append();
            rows.FieldByName("NUMERO").SetAsString(n);
            rows.Post();
        }
        rows.First();
        source.SetDataSet(&rows);
        auto place = [this](TControl* c, const char* name) {
            c->SetName(name);
            c->SetParent(&form);
        };
        place(edit, "Word_Search");
        edit->TabStop = true;
        edit->MaxLength = 8;
        place(check, "CheckBox1");
        check->TabStop = true;
        place(combo, "ComboBox1");
        combo->Items = {"Numero_Titulo", "Valor"};
        place(grid, "DBGrid1");
        grid->TabStop = true;
        grid->Options.insert(dgMultiSelect);
        grid->SetDataSource(&source);
        place(button, "B_Pesquisa");
        button->OnClick = [this](TObject*) {
            MessageDlg(edit->Text(), mtConfirmation, {mbYes, mbNo});
        };
        menu->SetName("Imprime1");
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
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream out;
    out.str({});
    const std::string& path = fuzz::asFile(data, size, ".answers");
    try {
        auto screen = host::TerminalScreen::fromFile(path, out);
        Screen* previous = Screen::SetCurrent(screen.get());
        try {
            fuzz::refusalsPass([&] {
                StepWindow w;
                w.form.ShowModal();
                MessageDlg("Deseja imprimir?", mtConfirmation, {mbYes, mbNo});
                std::string value;
                InputQuery("Valor", "Informe", value);
                screen->requireAnswersUsed();
            });
        } catch (...) {
            Screen::SetCurrent(previous);
            throw;
        }
        Screen::SetCurrent(previous);
    } catch (const host::EAnswers&) {
        // An answer that does not fit its dialog, named by its line: the host's refusal.
    }
    return 0;
}

// An answers file (a demo scene is one): read as `--answers` reads it, then played on a small
// window of every kind of control the steps name, and on the dialogs after it.

#include <sstream>

#include "host/terminal_screen.h"
#include "platform/ui/dialogs.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/step_window.h"

using namespace zv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream out;
    out.str({});
    const std::string& path = fuzz::asFile(data, size, ".answers");
    try {
        auto screen = host::TerminalScreen::fromFile(path, out);
        Screen* previous = Screen::SetCurrent(screen.get());
        try {
            fuzz::refusalsPass([&] {
                zv::test::StepWindow w;
                w.button->OnClick = [&w](TObject*) {
                    MessageDlg(w.edit->Text(), mtConfirmation, {mbYes, mbNo});
                };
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

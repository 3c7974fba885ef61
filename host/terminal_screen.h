#pragma once
// The screen of zorvafin-host. Every dialog and window is printed; the answer comes from the
// user at a terminal, from an answers file (one answer a line, in the order the dialogs come), or,
// without either, is the safe one: cancel, no, or the only button there is.
//
// A preview window is not asked about: its pages are saved as a PDF file in the output folder
// and the path printed.
//
// Answers: a button word (ok, cancel, yes, no, abort, retry, ignore, all); "text: VALUE" for an
// input box; "file: PATH" for a file dialog; ok or cancel for a window or a print dialog. Blank
// lines and lines starting with '#' are skipped.
//
// A window waiting for the user also takes window steps, one a line, until it closes (controls
// are named by their Name, any case):
//   clica NOME             clicks a button, check box, radio button or any control
//   digita NOME: texto     focuses the edit and types the text over what it holds
//   escolhe NOME: item     picks the item shown as `item` in a combo, lookup combo, radio group,
//                          list box or the page of that name or caption in a page control
//   marca NOME             checks a check box or radio button; "marca NOME: não" unchecks it
//   linha NOME: n          makes row n (1 = the first) of a grid the current one; "linha NOME:
//                          1, 3" picks several rows of a multi-select grid, the last one current
//   titulo NOME: CAMPO     clicks the title of the grid's column showing field CAMPO
//   tecla TECLA            presses a key ("F9", "Enter", "Ctrl+P") on the focused control;
//                          "tecla NOME: TECLA" on that control
//   menu NOME              clicks a menu item
//   fecha                  closes the window (its close button)
//   mostra                 prints the window: the control with the focus, visible pages,
//                          panels, controls with their values, disabled ones marked, and the
//                          rows of its grids
// A window whose steps run out is closed with the safe answer (cancel).
//
// digita, escolhe, marca and linha first move the focus to the control they name (the exit of the
// focused control runs); when another control holds the focus after that, the step fails naming
// it. The library's error window is printed as a message and answered with ok.

#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/screen.h"

namespace zv {
class TDocumentViewer;
}

namespace zv::host {

// An answer that does not fit the dialog it was given to, or a missing answers file.
class EAnswers : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    ~EAnswers() override;
};

class TerminalScreen : public Screen {
  public:
    // Answers typed at the terminal `in`.
    static std::unique_ptr<TerminalScreen> interactive(std::istream& in, std::ostream& out);
    // Answers read from a file; throws EAnswers when it cannot be read or a line of it is no
    // answer (naming the line), before anything is done.
    static std::unique_ptr<TerminalScreen> fromFile(const std::string& path, std::ostream& out);
    // The safe default for every dialog.
    static std::unique_ptr<TerminalScreen> unattended(std::ostream& out);
    ~TerminalScreen() override;

    // Steps taken before the answers, in this order (as if they were the first lines).
    void prependSteps(const std::vector<std::string>& steps);

    // After the job: answers of the file nobody took are a script the program did not follow;
    // throws EAnswers naming the first of them.
    void requireAnswersUsed();

    // Folder where previewed documents are saved as PDF.
    void setOutputDir(std::string dir) { outputDir_ = std::move(dir); }
    const std::string& outputDir() const { return outputDir_; }

    void RunModal(TCustomForm& form) override;
    // A window shown without waiting: the window steps that come next run on it until one closes
    // it ("fecha", ok or cancel) or the steps run out. Closing and freeing it is the caller's.
    void RunSteps(TCustomForm& form);
    void FormShown(TCustomForm& form) override;
    int MessageDlg(const std::string& msg, TMsgDlgType type, const TMsgDlgButtons& buttons,
                   int helpCtx) override;
    int MessageBox(const std::string& text, const std::string& caption, int flags) override;
    bool InputQuery(const std::string& caption, const std::string& prompt,
                    std::string& value) override;
    bool ExecuteOpenDialog(TOpenDialog& dialog) override;
    bool ExecutePrintDialog(TPrintDialog& dialog) override;
    bool ExecutePrinterSetupDialog(TPrinterSetupDialog& dialog) override;
    // Prints the file and its program; nothing is run.
    bool OpenDocument(const std::string& program, const std::string& file) override;
    void Beep() override {}
    // Work of 1000 units or more shows a line at every tenth (rewritten in place on a terminal).
    void Progress(const std::string& task, long long done, long long total,
                  const std::string& unit);

  private:
    enum class Source { Terminal, File, Default };
    TerminalScreen(Source source, std::istream* in, std::ostream& out);

    // An answer is a keyword, for window steps the control it names, and for text, file and
    // some window answers the value after the colon.
    struct Answer {
        std::string word;
        std::string value;
        std::string origin;  // "answers.txt:3", "terminal" or "default"
        std::string target;
    };
    static Answer parseAnswer(const std::string& text);
    // Why a line of an answers file can never be an answer; empty when it can.
    static std::string answerProblem(const Answer& a);
    // Runs one window step on the waiting form; a step that does not fit throws EAnswers.
    void runWindowStep(TCustomForm& form, const Answer& a);
    // The next step of a waiting window, "ok" and "cancel" among the words it may be.
    Answer askWindowStep();
    // Runs the step as a message loop does: the window's own error goes to the application's
    // handler, then the messages it left are processed.
    void takeWindowStep(TCustomForm& form, const Answer& a);
    void show(TCustomForm& form);
    // The next answer among `allowed` (keywords); `fallback` is the safe one.
    Answer ask(const std::vector<std::string>& allowed, const std::string& fallback);
    std::optional<Answer> nextFromFile();
    void savePreview(TCustomForm& form, TDocumentViewer& viewer);

    Source source_;
    std::istream* in_;
    std::ostream& out_;
    std::string answersName_;
    std::vector<std::pair<int, std::string>> lines_;  // file answers: line number, text
    std::size_t nextLine_ = 0;
    std::string outputDir_ = ".";
    int previews_ = 0;
    std::string progressTask_;
    long long progressStep_ = -1;
    bool progressOpen_ = false;
};

}  // namespace zv::host

/*
 * Plays the user for the program's windows and dialogs: prints what they ask on an output stream
 * and takes the reply from an answer file, from typed lines or from cautious defaults. Dialogs
 * reduce their buttons to words, ask picks one, and the word is turned back into a result code.
 * Windows run a loop instead, in which askWindowStep reads a step and takeWindowStep does it and
 * lets pending messages run. File lines and prepended steps share one queue, lines_, read in order
 * from nextLine_. A reply that does not fit raises EAnswers, which the window loops let through,
 * while other errors of a step go to the application's handler.
 */
#include "host/terminal_screen.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <vector>

#include "host/host_texts.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/renderer.h"
#include "platform/report/viewer.h"
#include "platform/rtl/format.h"
#include "platform/rtl/output_file.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/grid_input.h"
#include "platform/ui/headless_screen.h"
#include "platform/ui/keys.h"

namespace zv::host {

EAnswers::~EAnswers() = default;

namespace {

// Declared ahead of its definition because answerProblem checks the rows of a "linha" step with
// the same parser that runWindowStep uses later.
std::vector<int> rowNumbers(const std::string& text, const std::string& origin);

// Button words and their aliases, as typed in answers.
std::string canonicalWord(std::string word) {
    word = LowerCase(Trim(word));
    static const std::pair<const char*, const char*> aliases[] = {
        {"sim", "yes"},        {"nao", "no"},        {"não", "no"},        {"cancelar", "cancel"},
        {"cancela", "cancel"}, {"abortar", "abort"}, {"repetir", "retry"}, {"ignorar", "ignore"},
        {"todos", "all"},      {"texto", "text"},    {"arquivo", "file"},
    };
    for (auto [alias, word2] : aliases) {
        if (word == alias) return word2;
    }
    // A word with no alias passes through merely trimmed and lower-cased, so step words such as
    // "clica" come back as they are and an unknown word is left for the caller to refuse.
    return word;
}

// Ties a dialog button to the word that answers it. The words are the canonical ones that
// canonicalWord gives, so a word added here in another form would not match a typed alias.
struct ButtonWord {
    TMsgDlgBtn button;
    const char* word;
};
// The order matters twice: MessageDlg lists its choices in it, and wordOf takes the first button
// that has the wanted result. A button without an entry here cannot be offered by MessageDlg.
constexpr ButtonWord kButtons[] = {
    {mbYes, "yes"},           {mbNo, "no"},       {mbOK, "ok"},
    {mbCancel, "cancel"},     {mbAbort, "abort"}, {mbRetry, "retry"},
    {mbIgnore, "ignore"},     {mbAll, "all"},     {mbNoToAll, "notoall"},
    {mbYesToAll, "yestoall"},
};

// The way back from an answer to a result code. A word that is no button counts as a cancel, so
// nothing is confirmed by accident.
int resultOf(const std::string& word) {
    for (const ButtonWord& b : kButtons) {
        if (word == b.word) return buttonResult(b.button);
    }
    return mrCancel;
}

// The word of the button that gives `result` (a message box's IDOK... are the same numbers).
std::string wordOf(int result) {
    for (const ButtonWord& b : kButtons) {
        if (buttonResult(b.button) == result) return b.word;
    }
    return "ok";
}

// The safe answer: cancel, else no, else abort, else the only way out.
std::string safest(const std::vector<std::string>& allowed) {
    // For yes/no/cancel this gives "cancel", for yes/no "no", for abort/retry/ignore "abort". A
    // dialog with none of the four words, such as retry/ignore, gets its first choice.
    for (const char* w : {"cancel", "no", "abort", "ok"}) {
        if (std::find(allowed.begin(), allowed.end(), w) != allowed.end()) return w;
    }
    return allowed.empty() ? std::string("cancel") : allowed.front();
}

std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : "/") + w;
    return s;
}

// Custom dialogs leave the switch and share the neutral word with any value the switch does not
// name.
const char* typeName(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return "aviso";
        case mtError:
            return "erro";
        case mtInformation:
            return "informação";
        case mtConfirmation:
            return "confirmação";
        case mtCustom:
            break;
    }
    return "mensagem";
}

// A message as printed: its line breaks (CR, LF or CR LF) as the terminal's; the host's output
// step translates each line.
std::string printable(const std::string& translated) {
    std::string out;
    for (std::size_t i = 0; i < translated.size(); ++i) {
        if (translated[i] != '\r') {
            out += translated[i];
            continue;
        }
        out += '\n';
        // The line feed of a CR LF pair is skipped because its CR has already written the break:
        // "a\r\nb" gives one break, while "a\r\rb" gives two.
        if (i + 1 < translated.size() && translated[i + 1] == '\n') ++i;
    }
    return out;
}

// The library's error window shows its message in a memo, as a message dialog would.
TMemo* errorWindowText(TCustomForm& form) {
    // The window is known by its name alone. Null, for another window or one without the memo,
    // makes RunModal treat it as an ordinary window run by steps.
    if (form.Name() != "F_Erro") return nullptr;
    return dynamic_cast<TMemo*>(form.FindComponent("Memo1"));
}

// The page viewer of a preview window, wherever it sits in the window.
TDocumentViewer* viewerOf(const TComponent& c) {
    // Searches depth first through the components each one owns, not through the parent and child
    // controls, and returns the first viewer met. Null means the window is no preview.
    for (int i = 0; i < c.ComponentCount(); ++i) {
        TComponent* child = c.Components(i);
        if (auto* viewer = dynamic_cast<TDocumentViewer*>(child)) return viewer;
        if (TDocumentViewer* inner = viewerOf(*child)) return inner;
    }
    return nullptr;
}

}  // namespace

TerminalScreen::TerminalScreen(Source source, std::istream* in, std::ostream& out)
    : source_(source), in_(in), out_(out) {}

TerminalScreen::~TerminalScreen() = default;

std::unique_ptr<TerminalScreen> TerminalScreen::interactive(std::istream& in, std::ostream& out) {
    return std::unique_ptr<TerminalScreen>(new TerminalScreen(Source::Terminal, &in, out));
}

// Reads and checks the whole file before any window opens, so a misspelt step stops the run at its
// start and not half-way through a job. Whether a named control exists can be told only once its
// window is there. Blank lines and lines starting with '#' are dropped but still counted, which
// keeps the numbers in error messages equal to those of the file.
std::unique_ptr<TerminalScreen> TerminalScreen::fromFile(const std::string& path,
                                                         std::ostream& out) {
    std::ifstream file(path);
    if (!file) throw EAnswers("arquivo de respostas não pode ser lido: " + path);
    std::unique_ptr<TerminalScreen> screen(new TerminalScreen(Source::File, nullptr, out));
    screen->answersName_ = path;
    std::string line;
    for (int n = 1; std::getline(file, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        const std::string problem = answerProblem(parseAnswer(trimmed));
        if (!problem.empty()) throw EAnswers(path + ":" + std::to_string(n) + ": " + problem);
        screen->lines_.emplace_back(n, trimmed);
    }
    // The loop ends on a read error just as it does at the end of the file. Without this test a
    // partly read file would pass for a complete one.
    if (file.bad()) throw EAnswers("arquivo de respostas não pode ser lido: " + path);
    return screen;
}

std::unique_ptr<TerminalScreen> TerminalScreen::unattended(std::ostream& out) {
    return std::unique_ptr<TerminalScreen>(new TerminalScreen(Source::Default, nullptr, out));
}

// Splits "word target: value" at the first colon, so later colons stay in the value: "digita
// Edit1: 10:30" gives the word "digita", the target "Edit1" and the value "10:30". Without a colon
// the whole text is the head and the value is empty. Only the word is normalised; the target keeps
// its case.
TerminalScreen::Answer TerminalScreen::parseAnswer(const std::string& text) {
    Answer a;
    auto colon = text.find(':');
    std::string head = Trim(text.substr(0, colon));
    auto blank = head.find_first_of(" \t");
    a.word = canonicalWord(head.substr(0, blank));
    if (blank != std::string::npos) a.target = Trim(head.substr(blank + 1));
    if (colon != std::string::npos) a.value = Trim(text.substr(colon + 1));
    return a;
}

// Checks the form of an answer without a window and returns the fault as text, empty when there is
// none. It does not say whether the word suits the dialog that will be waiting; ask decides that.
std::string TerminalScreen::answerProblem(const Answer& a) {
    const std::string& w = a.word;
    for (const ButtonWord& b : kButtons)
        if (w == b.word) return {};
    if (w == "text" || w == "file") return {};
    if (w == "fecha" || w == "mostra") return {};
    const bool needsTarget = w == "clica" || w == "digita" || w == "escolhe" || w == "marca" ||
                             w == "linha" || w == "titulo" || w == "menu" || w == "celula";
    // "digita" and "marca" are left out on purpose: an empty "digita" clears the field and an
    // empty "marca" means checked.
    const bool needsValue = w == "escolhe" || w == "linha" || w == "titulo" || w == "celula";
    if (needsTarget) {
        if (a.target.empty()) return "\"" + w + "\" precisa do nome do controle";
        if (needsValue && a.value.empty())
            return "\"" + w + " " + a.target + "\" precisa do valor depois de ':'";
        if (w == "linha") {
            try {
                rowNumbers(a.value, "linha");
            } catch (const EAnswers& e) {
                // rowNumbers puts its origin and ": " before the message. That prefix is cut off
                // here because fromFile adds the file name and line number instead.
                return std::string(e.what()).substr(std::string("linha: ").size());
            }
        }
        return {};
    }
    if (w == "tecla") {
        // The key stands after the colon when a control is named, as in "tecla Edit1: F5", and in
        // the target's place otherwise, as in "tecla F5". runWindowStep reads it by the same rule.
        const std::string keyText = a.value.empty() ? a.target : a.value;
        if (keyText.empty()) return "\"tecla\" precisa da tecla";
        if (TextToShortCut(keyText) == scNone) return "tecla desconhecida \"" + keyText + "\"";
        return {};
    }
    return "resposta desconhecida \"" + w +
           "\" (botões: ok, cancel, yes, no, abort, retry, ignore,"
           " all; text: VALOR; file: CAMINHO; ou um passo de janela)";
}

// Reports at most once for each tenth of a task, however often it is called. The last task and
// tenth are remembered, so a new task name starts reporting again at once.
void TerminalScreen::Progress(const std::string& task, long long done, long long total,
                              const std::string& unit) {
    // Small tasks stay silent, since their progress lines would only bury the messages.
    if (total < 1000) return;
    // The tenth already reached: 2500 of 10000 gives 2, and the next line appears at 3000 with 3.
    // A count at or past the total is held at 10.
    const long long step = done >= total ? 10 : done * 10 / total;
    if (task == progressTask_ && step == progressStep_) return;
    progressTask_ = task;
    progressStep_ = step;
    static const bool terminal = isatty(STDOUT_FILENO) != 0;
    out_ << (terminal ? "\r" : "") << "  " << task << ": " << done << " de " << total << " "
         << unit;
    // On a terminal the line is rewritten in place and stays open until the task is complete.
    // progressOpen_ records this so that MessageDlg can end the line before it prints. Elsewhere
    // each report is a line of its own.
    if (!terminal || done >= total) {
        out_ << "\n";
        progressOpen_ = false;
    } else {
        progressOpen_ = true;
    }
    out_ << std::flush;
}

// Meant for the end of a run: a step left in the queue shows that an expected window never came.
// The first unread one is named, with "comando" for a prepended step or else its place in the
// answer file.
void TerminalScreen::requireAnswersUsed() {
    if (nextLine_ >= lines_.size()) return;
    auto [number, text] = lines_[nextLine_];
    const std::string origin =
        number == 0 ? std::string("comando") : answersName_ + ":" + std::to_string(number);
    throw EAnswers(origin + ": passo não usado: \"" + text + "\" (nenhuma janela o esperava)");
}

void TerminalScreen::prependSteps(const std::vector<std::string>& steps) {
    std::vector<std::pair<int, std::string>> first;
    for (const std::string& s : steps) first.emplace_back(0, s);
    // Inserted at the read position and not at the front, so they come before the unread lines and
    // keep their own order. The line number 0 marks them as not coming from the file, whose lines
    // start at 1. They are put in unparsed, so ask is the first to refuse a word that does not
    // fit.
    lines_.insert(lines_.begin() + static_cast<long>(nextLine_), first.begin(), first.end());
}

// The line counts as used as soon as it is taken, even when the caller then refuses it.
std::optional<TerminalScreen::Answer> TerminalScreen::nextFromFile() {
    if (nextLine_ >= lines_.size()) return std::nullopt;
    auto [number, text] = lines_[nextLine_++];
    Answer a = parseAnswer(text);
    a.origin = number == 0 ? std::string("comando") : answersName_ + ":" + std::to_string(number);
    return a;
}

// Gives one answer whose word is in `allowed`, or `fallback` when the source has run dry. The
// fallback itself is not checked against the list, so callers must pass one they can handle.
TerminalScreen::Answer TerminalScreen::ask(const std::vector<std::string>& allowed,
                                           const std::string& fallback) {
    auto isAllowed = [&](const std::string& w) {
        return std::find(allowed.begin(), allowed.end(), w) != allowed.end();
    };
    // The fields are given in the order word, value, origin, target. An origin that begins with
    // "padrão" marks an answer nobody gave; RunSteps and RunModal test for that prefix, so the
    // variants set below must keep it.
    Answer answer{fallback, {}, "padrão", {}};
    // Queued steps are taken first whatever the source is, so prepended ones also work at a
    // terminal or in an unattended run. An answer file never falls through to the prompt: at its
    // end the fallback applies.
    if (source_ == Source::File || nextLine_ < lines_.size()) {
        if (auto a = nextFromFile()) {
            if (!isAllowed(a->word)) {
                // A queued answer that does not fit is an error and not skipped, because every
                // later line would then answer the wrong dialog.
                throw EAnswers(a->origin + ": \"" + a->word + "\" não responde a este diálogo (" +
                               joined(allowed) + ")");
            }
            answer = *a;
        } else {
            answer.origin = "padrão, fim das respostas";
        }
    } else if (source_ == Source::Terminal) {
        for (;;) {
            out_ << "  resposta [" << joined(allowed) << "]: " << std::flush;
            std::string line;
            // The end of the input takes the fallback; asking again would loop for ever.
            if (!std::getline(*in_, line)) {
                answer.origin = "padrão, fim da entrada";
                break;
            }
            Answer typed = parseAnswer(line);
            typed.origin = "terminal";
            // At an input box a plain line is the text itself.
            if (!isAllowed(typed.word) && isAllowed("text") && typed.word != "cancel") {
                // The whole line is used, not the parsed value, so a colon typed in the text
                // survives: "obs: pago" is taken entire. Cancel and its aliases still cancel, and
                // "text: cancel" enters that very word.
                typed = Answer{"text", Trim(line), "terminal", {}};
            }
            if (isAllowed(typed.word)) {
                answer = typed;
                break;
            }
            out_ << "  resposta inválida\n";
        }
    }
    out_ << "  -> " << answer.word << (answer.target.empty() ? "" : " " + answer.target)
         << (answer.value.empty() ? "" : ": " + answer.value) << " (" << answer.origin << ")\n";
    return answer;
}

// Runs steps on a window that is shown but not modal. It returns no result and leaves the window
// open when the steps end; an unattended run skips it altogether.
void TerminalScreen::RunSteps(TCustomForm& form) {
    if (source_ == Source::Default) return;
    out_ << "janela: " << form.Caption << " (" << form.Name() << ")\n";
    while (form.Visible) {
        // Leaves before asking, so that the end of the file does not print a default answer for a
        // window that may stay open.
        if (source_ == Source::File && nextLine_ >= lines_.size()) return;
        Answer a = askWindowStep();
        // These words end the steps here without touching the window, unlike in RunModal, where
        // they set its result.
        if (a.origin.rfind("padrão", 0) == 0 || a.word == "ok" || a.word == "cancel") return;
        takeWindowStep(form, a);
        // A step that closed the window may have freed it with the messages just processed.
        const auto& abertas = Forms();
        // The window is looked up by address alone, before the loop condition reads its Visible
        // again, which would touch freed memory if the step had destroyed it.
        if (a.word == "fecha" || std::find(abertas.begin(), abertas.end(), &form) == abertas.end())
            return;
    }
}

// Keeps a modal window going until it has a result that its closing accepts. Previews and the
// error window are dealt with first, because they need no window steps: the one is saved to a
// file, the other answered like a message.
void TerminalScreen::RunModal(TCustomForm& form) {
    if (TDocumentViewer* viewer = viewerOf(form)) {
        savePreview(form, *viewer);
        return;
    }
    if (TMemo* text = errorWindowText(form)) {
        out_ << "mensagem (erro): " << printable(text->Text()) << "\n";
        ask({"ok"}, "ok");
        form.SetModalResult(mrOk);
        form.CloseModal();
        return;
    }
    out_ << "janela: " << form.Caption << " (" << form.Name() << ")\n";
    bool outOfSteps = false;
    while (true) {
        // Tested at the top so that a result counts the same whether an ok or cancel answer set it
        // or a button clicked by a step. If the closing is refused, the result is back at mrNone
        // and the loop asks for another step.
        if (form.ModalResult() != mrNone) {
            form.CloseModal();
            if (form.ModalResult() != mrNone) break;
            // A window that will not close once the steps ran out would wait for ever.
            if (outOfSteps)
                throw EAnswers("a janela " + form.Name() + " não fecha e não há mais respostas");
            continue;
        }
        Answer a = askWindowStep();
        // Once set it stays set. The default answer is "cancel", so the window gets one attempt to
        // close with it, and a refusal then raises instead of repeating the same cancel without
        // end.
        if (a.origin != "terminal" && a.origin.rfind("padrão", 0) == 0) outOfSteps = true;
        if (a.word == "ok" || a.word == "cancel") {
            form.SetModalResult(a.word == "ok" ? mrOk : mrCancel);
            continue;
        }
        takeWindowStep(form, a);
    }
}

TerminalScreen::Answer TerminalScreen::askWindowStep() {
    static const std::vector<std::string> allowed = {
        "ok",     "cancel", "clica", "digita", "escolhe", "marca", "linha",
        "titulo", "tecla",  "menu",  "fecha",  "mostra",  "celula"};
    return ask(allowed, "cancel");
}

// Errors of the answers themselves must reach the caller, so those two types are thrown on.
// Whatever else the window's own handlers raise is shown by the application, as in a running
// program, and the steps go on.
void TerminalScreen::takeWindowStep(TCustomForm& form, const Answer& a) {
    try {
        runWindowStep(form, a);
    } catch (EAnswers&) {
        throw;
    } catch (EHeadlessScript&) {
        throw;
    } catch (...) {
        Application->HandleException(&form);
    }
    // Work the step has posted runs before the next step is read. It may also free the window, so
    // callers must not rely on `form` without checking.
    Application->ProcessMessages();
}

namespace {

// The control a step names, which must be on the waiting window.
TControl* controlOf(TCustomForm& form, const std::string& name, const std::string& origin) {
    if (name.empty()) throw EAnswers(origin + ": falta o nome do controle");
    TControl* c = FindControlOf(form, name);
    if (!c) throw EAnswers(origin + ": não há controle " + name + " na janela " + form.Name());
    return c;
}

// A step may do no more than a user could: a control that is hidden or disabled, itself or through
// a parent, is refused.
void mustBeUsable(TControl* c, const std::string& origin) {
    if (!c->Showing() || !c->IsEnabledInChain())
        throw EAnswers(origin + ": " + c->Name() + " está oculto ou desabilitado");
}

// A step on a control that takes the focus moves it there first: the exit of the focused control,
// the enter of this one. When another control holds the focus after that, the step is not done.
void takeFocus(TCustomForm& form, TControl* c, const std::string& origin) {
    auto* w = dynamic_cast<TWinControl*>(c);
    // Controls that do not take the focus on a click are left alone, and the step goes on without
    // moving it.
    if (!w || !w->FocusOnClick || !w->CanFocus()) return;
    try {
        form.SetActiveControl(w);
    } catch (EAnswers&) {
        throw;
    } catch (EHeadlessScript&) {
        throw;
    } catch (...) {
        Application->HandleException(&form);  // a refusing exit shows its error and keeps the focus
    }
    // Read back and not assumed, since an exit handler may have refused the move or sent the focus
    // elsewhere. Going on would type or choose while another control is active.
    TWinControl* holder = form.ActiveControl();
    if (holder == w) return;
    throw EAnswers(
        origin + ": " + c->Name() + " não recebeu o foco: " +
        (holder ? "o foco está em " + holder->Name() : std::string("nenhum controle o tem")));
}

// Turns "2, 5" into {2, 5}, counted from 1 as the user sees the rows. Order and repetitions are
// kept.
std::vector<int> rowNumbers(const std::string& text, const std::string& origin) {
    std::vector<int> rows;
    std::string item;
    auto add = [&](const std::string& t) {
        std::string v = Trim(t);
        // The default 0 lets one test refuse a zero, a negative number, a word and an empty item,
        // so "1,,3" and a trailing comma are errors too.
        int n = StrToIntDef(v, 0);
        if (n < 1) throw EAnswers(origin + ": linha inválida \"" + v + "\" (a primeira é 1)");
        rows.push_back(n);
    };
    for (char c : text) {
        if (c == ',') {
            add(item);
            item.clear();
        } else {
            item += c;
        }
    }
    add(item);
    return rows;
}

std::string checkMark(bool on) {
    return on ? "[x]" : "[ ]";
}

}  // namespace

// Carries out one step by its word. The words must match those offered by askWindowStep; "ok" and
// "cancel" are dealt with by the callers and do nothing here. A step that cannot be done raises
// EAnswers with its origin.
void TerminalScreen::runWindowStep(TCustomForm& form, const Answer& a) {
    const std::string& o = a.origin;
    if (a.word == "mostra") {
        show(form);
    } else if (a.word == "fecha") {
        form.Close();
    } else if (a.word == "clica") {
        TControl* c = controlOf(form, a.target, o);
        mustBeUsable(c, o);
        // The focus is moved directly and not through takeFocus, so an error raised by the exit of
        // the previous control leaves this step before the click is made.
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->TabStop && w->CanFocus())
            form.SetActiveControl(w);
        if (auto* cb = dynamic_cast<TCustomCheckBox*>(c))
            cb->Toggle();
        else if (auto* rb = dynamic_cast<TRadioButton*>(c))
            rb->SetChecked(true);
        else
            c->Click();
    } else if (a.word == "digita") {
        auto* edit = dynamic_cast<TCustomEdit*>(controlOf(form, a.target, o));
        if (!edit) throw EAnswers(o + ": " + a.target + " não é um campo de texto");
        mustBeUsable(edit, o);
        if (!edit->CanFocus()) throw EAnswers(o + ": " + a.target + " não recebe o foco");
        // The characters below go to the form and not to the edit, so the edit must hold the focus
        // before the first one is sent.
        takeFocus(form, edit, o);
        // The edit would take only its first characters: the step is not what it says.
        if (const std::size_t typed = utf8::length(a.value);
            edit->MaxLength > 0 && typed > static_cast<std::size_t>(edit->MaxLength))
            throw EAnswers(o + ": " + a.target + " aceita no máximo " +
                           std::to_string(edit->MaxLength) + " caracteres (digitados " +
                           std::to_string(typed) + ")");
        // The old content is selected and removed, so the typed value replaces it. With an empty
        // value only the removal happens.
        edit->SelectAll();
        if (!edit->SelText().empty()) {
            TKeyChar del = 8;  // backspace clears the selection as the user does
            form.CharInput(del);
        }
        for (char32_t ch : utf8::decode(a.value)) form.CharInput(ch);
    } else if (a.word == "escolhe") {
        TControl* c = controlOf(form, a.target, o);
        mustBeUsable(c, o);
        takeFocus(form, c, o);
        auto indexIn = [&](const std::vector<std::string>& items) {
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i] == a.value) return static_cast<int>(i);
            throw EAnswers(o + ": " + a.target + " não tem o item \"" + a.value + "\"");
        };
        // Each kind of control keeps its items in its own way. The combo, radio group and list box
        // need the exact text of an item; a page is named by its control name, in any case, or by
        // its exact caption, and a hidden tab cannot be chosen.
        if (auto* cb = dynamic_cast<TCustomComboBox*>(c)) {
            cb->Choose(indexIn(cb->Items));
        } else if (auto* lc = dynamic_cast<TDBLookupComboBox*>(c)) {
            if (!lc->ChooseText(a.value))
                throw EAnswers(o + ": " + a.target + " não tem o item \"" + a.value + "\"");
        } else if (auto* rg = dynamic_cast<TCustomRadioGroup*>(c)) {
            int i = indexIn(rg->Items);
            if (!rg->ItemEnabled(i))
                throw EAnswers(o + ": o item \"" + a.value + "\" de " + a.target +
                               " está desabilitado");
            rg->SetItemIndex(i);
        } else if (auto* lb = dynamic_cast<TListBox*>(c)) {
            lb->SetItemIndex(indexIn(lb->Items));
            lb->Click();
        } else if (auto* pc = dynamic_cast<TPageControl*>(c)) {
            TTabSheet* page = nullptr;
            for (int i = 0; i < pc->PageCount() && !page; ++i) {
                TTabSheet* t = pc->Pages(i);
                if (t->TabVisible && (SameText(t->Name(), a.value) || t->Caption == a.value))
                    page = t;
            }
            if (!page) throw EAnswers(o + ": " + a.target + " não tem a página " + a.value);
            pc->SelectTab(page);
        } else {
            throw EAnswers(o + ": " + a.target + " não tem itens para escolher");
        }
    } else if (a.word == "marca") {
        TControl* c = controlOf(form, a.target, o);
        mustBeUsable(c, o);
        takeFocus(form, c, o);
        std::string v = LowerCase(a.value);
        // Anything but these four words means checked, an empty value included.
        bool on = !(v == "não" || v == "nao" || v == "no" || v == "0");
        if (auto* cb = dynamic_cast<TCustomCheckBox*>(c)) {
            // Toggled only when the state differs, so repeating the step changes nothing. A radio
            // button can only be switched on, and asking to clear it has no effect, since another
            // one of its group must be chosen instead.
            if (cb->Checked() != on) cb->Toggle();
        } else if (auto* rb = dynamic_cast<TRadioButton*>(c)) {
            if (on) rb->SetChecked(true);
        } else {
            throw EAnswers(o + ": " + a.target + " não é uma caixa de marcar");
        }
    } else if (a.word == "linha") {
        TControl* c = controlOf(form, a.target, o);
        takeFocus(form, c, o);
        std::vector<int> rows = rowNumbers(a.value, o);
        auto* grid = dynamic_cast<TDBGrid*>(c);
        // Checked before any row is touched, so a refused step leaves the grid's selection as it
        // was.
        if (rows.size() > 1 && !(grid && grid->Options.count(dgMultiSelect)))
            throw EAnswers(o + ": " + a.target + " não aceita várias linhas");
        if (grid && grid->Options.count(dgMultiSelect)) grid->ClearSelectedRows();
        for (int r : rows) {
            // The step counts rows from 1 and the grid from 0, so "2,5" selects rows 1 and 4. With
            // multiple selection each row is added to the picked ones, which were cleared above;
            // the last one listed stays current.
            std::string why = gridSelectRow(c, r - 1);
            if (!why.empty()) throw EAnswers(o + ": " + why);
            if (grid && grid->Options.count(dgMultiSelect)) grid->SetCurrentRowSelected(true);
        }
    } else if (a.word == "titulo") {
        std::string why = gridTitleClick(controlOf(form, a.target, o), a.value);
        if (!why.empty()) throw EAnswers(o + ": " + why);
    } else if (a.word == "celula") {
        // A click on the current row's cell of a column, named by its field or its caption.
        auto* grid = dynamic_cast<TDBGrid*>(controlOf(form, a.target, o));
        if (!grid) throw EAnswers(o + ": " + a.target + " não é uma grade");
        mustBeUsable(grid, o);
        TColumn* column = nullptr;
        for (int i = 0; i < grid->ColumnCount() && !column; ++i) {
            TColumn* c = grid->Columns(i);
            if (SameText(c->FieldName, a.value) || c->Title.Caption == a.value) column = c;
        }
        if (!column) throw EAnswers(o + ": " + a.target + " não tem a coluna " + a.value);
        // Only the column's cell handler is run; the current row stays where it is, so a "linha"
        // step has to come first when another row is meant. A grid without a handler takes the
        // step with no effect.
        if (grid->OnCellClick) grid->OnCellClick(column);
    } else if (a.word == "tecla") {
        std::string keyText = a.value.empty() ? a.target : a.value;
        TShortCut sc = TextToShortCut(keyText);
        if (sc == scNone) throw EAnswers(o + ": tecla desconhecida \"" + keyText + "\"");
        // With a value, the target names the control that must hold the focus before the key is
        // sent. Without one, the target was the key and the focus stays where it is.
        if (!a.value.empty()) {
            auto* w = dynamic_cast<TWinControl*>(controlOf(form, a.target, o));
            if (!w || !w->CanFocus()) throw EAnswers(o + ": " + a.target + " não recebe o foco");
            form.SetActiveControl(w);
        }
        TShiftState shift;
        if (sc & scShift) shift.insert(ssShift);
        if (sc & scCtrl) shift.insert(ssCtrl);
        if (sc & scAlt) shift.insert(ssAlt);
        // A shortcut holds the key code in its low byte and the modifiers as bits above it; they
        // are separated here because the form takes them apart.
        form.KeyInput(static_cast<std::uint16_t>(sc & 0xFF), shift);
    } else if (a.word == "menu") {
        auto* m = dynamic_cast<TMenuItem*>(form.FindComponentDeep(a.target));
        if (!m)
            throw EAnswers(o + ": não há item de menu " + a.target + " na janela " + form.Name());
        if (!m->Enabled || !m->Visible)
            throw EAnswers(o + ": o item de menu " + a.target + " está desabilitado ou oculto");
        m->Click();
    }
}

namespace {

// The field a data control shows, or empty for a control of any other type, in which case
// showControl prints no brackets.
std::string boundField(const TControl* c) {
    if (auto* e = dynamic_cast<const TDBEdit*>(c)) return e->DataField();
    if (auto* e = dynamic_cast<const TDBMemo*>(c)) return e->DataField();
    if (auto* e = dynamic_cast<const TDBDateEdit*>(c)) return e->DataField();
    if (auto* e = dynamic_cast<const TDBLookupComboBox*>(c)) return e->DataField();
    return {};
}

// Prints the visible columns of the rows around the current one, marking the current row with ">"
// and picked rows with "+". The dataset itself is moved to read them, so its position is saved
// first and put back at the end.
void showGrid(std::ostream& out, TDBGrid& g, const std::string& indent) {
    TDataSet* set = g.DataSource() ? g.DataSource()->DataSet() : nullptr;
    out << indent << "grade " << g.Name();
    if (!set || !set->Active()) {
        out << ": fechada\n";
        return;
    }
    int rows = set->RecordCount();
    out << ": " << rows << (rows == 1 ? " linha\n" : " linhas\n");
    std::string titles;
    // The visible columns' fields, found once for the whole grid (null: no such field).
    std::vector<TField*> cells;
    for (int i = 0; i < g.ColumnCount(); ++i) {
        TColumn* col = g.Columns(i);
        if (!col->Visible) continue;
        titles += (titles.empty() ? "" : " | ") + col->Title.Caption;
        cells.push_back(set->FindField(col->FieldName));
    }
    out << indent << "  " << titles << "\n";
    std::vector<TBookmark> picked = g.SelectedRows();
    TBookmark keep = set->GetBookmark();
    // Keeps the controls linked to the dataset from following the scan. It must be matched by
    // EnableControls, after the saved row is current again.
    set->DisableControls();
    // A screenful around the current row: a grid of a million rows is not a page of output.
    constexpr int kShownRows = 20;
    const int current = std::max(1, set->RecNo());
    // The window is kept inside the set. Of 100 rows, current row 50 shows 40 to 59, row 95 shows
    // 81 to 100 and row 3 shows 1 to 20.
    const int first =
        rows <= kShownRows ? 1 : std::clamp(current - kShownRows / 2, 1, rows - kShownRows + 1);
    const int last = std::min(rows, first + kShownRows - 1);
    int n = first - 1;
    // With no rows, `last` is 0 and nothing is printed. The test for the end of the data also
    // stops the scan if there are fewer rows than the count said.
    for (set->SetRecNo(first); !set->Eof() && n < last; set->Next()) {
        ++n;
        TBookmark here = set->GetBookmark();
        bool sel = std::find(picked.begin(), picked.end(), here) != picked.end();
        out << indent << (here == keep ? "> " : "  ") << (sel ? "+" : "") << n << ": ";
        for (std::size_t i = 0; i < cells.size(); ++i)
            out << (i ? " | " : "") << (cells[i] ? cells[i]->DisplayText() : std::string());
        out << "\n";
    }
    if (first > 1 || last < rows)
        out << indent << "  linhas " << first << " a " << last << " de " << rows
            << "; para ver outras: linha " << g.Name() << ": N, e mostra\n";
    if (keep) set->GotoBookmark(keep);
    set->EnableControls();
}

// Prints a line for a visible control and goes on to its children. The tests run in order and the
// first match wins, so a type derived from another one listed here must be tested before it.
void showControl(std::ostream& out, TControl* c, int depth) {
    if (!c->Visible) return;
    std::string indent(static_cast<std::size_t>(depth * 2 + 4), ' ');
    std::string off = c->IsEnabledInChain() ? "" : " (desabilitado)";
    std::string field = boundField(c);
    std::string bound = field.empty() ? "" : " [" + field + "]";
    bool walk = true;
    if (auto* g = dynamic_cast<TDBGrid*>(c)) {
        showGrid(out, *g, indent);
        // A grid is already printed in full by showGrid, so its children are not visited.
        walk = false;
    } else if (auto* pc = dynamic_cast<TPageControl*>(c)) {
        TTabSheet* p = pc->ActivePage();
        out << indent << "páginas " << c->Name() << ": "
            << (p ? (p->Caption.empty() ? p->Name() : p->Caption) : std::string("nenhuma")) << off
            << "\n";
    } else if (dynamic_cast<TTabSheet*>(c)) {
        out << indent << "página " << c->Name() << " \"" << c->Caption << "\"\n";
    } else if (dynamic_cast<TPanel*>(c) || dynamic_cast<TGroupBox*>(c) ||
               dynamic_cast<TToolBar*>(c)) {
        out << indent << "painel " << c->Name()
            << (c->Caption.empty() ? "" : " \"" + c->Caption + "\"") << off << "\n";
    } else if (auto* cb = dynamic_cast<TCustomCheckBox*>(c)) {
        out << indent << checkMark(cb->Checked()) << " " << c->Name() << " \"" << c->Caption << "\""
            << bound << off << "\n";
    } else if (auto* rb = dynamic_cast<TRadioButton*>(c)) {
        out << indent << (rb->Checked() ? "(o) " : "( ) ") << c->Name() << " \"" << c->Caption
            << "\"" << off << "\n";
    } else if (auto* rg = dynamic_cast<TCustomRadioGroup*>(c)) {
        int i = rg->ItemIndex();
        out << indent << c->Name() << bound << " = "
            << (i >= 0 && i < static_cast<int>(rg->Items.size())
                    ? rg->Items[static_cast<std::size_t>(i)]
                    : std::string())
            << off;
        // Disabled items are listed because an "escolhe" step on one of them is refused.
        std::string fora;
        for (std::size_t k = 0; k < rg->Items.size(); ++k)
            if (!rg->ItemEnabled(static_cast<int>(k)))
                fora += (fora.empty() ? "" : ", ") + rg->Items[k];
        if (!fora.empty()) out << " (itens desabilitados: " << fora << ")";
        out << "\n";
    } else if (auto* combo = dynamic_cast<TCustomComboBox*>(c)) {
        out << indent << c->Name() << " = \"" << combo->Text() << "\"" << off << "\n";
    } else if (auto* lc = dynamic_cast<TDBLookupComboBox*>(c)) {
        out << indent << c->Name() << bound << " = \"" << lc->Text() << "\"" << off << "\n";
    } else if (auto* e = dynamic_cast<TCustomEdit*>(c)) {
        out << indent << c->Name() << bound << " = \"" << e->Text() << "\"" << off << "\n";
    } else if (dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TButton*>(c)) {
        out << indent << "botão " << c->Name() << " \"" << c->Caption << "\"" << off << "\n";
    } else if (auto* t = dynamic_cast<TDBText*>(c)) {
        out << indent << c->Name() << " [" << t->DataField() << "] = \"" << t->Caption << "\"\n";
    } else if (auto* l = dynamic_cast<TLabel*>(c)) {
        if (!l->Caption.empty()) out << indent << "\"" << l->Caption << "\"\n";
    }
    if (!walk) return;
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        // Only these containers indent their children. A page control does not, so its active page
        // stands at its own level and the controls of that page one step further in.
        bool nested = dynamic_cast<TPanel*>(c) || dynamic_cast<TGroupBox*>(c) ||
                      dynamic_cast<TToolBar*>(c) || dynamic_cast<TTabSheet*>(c);
        for (int i = 0; i < w->ControlCount(); ++i) {
            TControl* child = w->Controls(i);
            // Pages other than the active one are skipped, since a user would not see their
            // controls.
            if (auto* sheet = dynamic_cast<TTabSheet*>(child);
                sheet && sheet->PageControl() && sheet->PageControl()->ActivePage() != sheet)
                continue;
            showControl(out, child, depth + (nested ? 1 : 0));
        }
    }
}

}  // namespace

void TerminalScreen::show(TCustomForm& form) {
    out_ << "  janela " << form.Name() << " \"" << form.Caption << "\"\n";
    TWinControl* focused = form.ActiveControl();
    out_ << "    foco: " << (focused ? focused->Name() : std::string("nenhum")) << "\n";
    for (int i = 0; i < form.ControlCount(); ++i) showControl(out_, form.Controls(i), 0);
}

// A preview is saved as a PDF file in the output folder (made as the jobs make it) and closed.
void TerminalScreen::savePreview(TCustomForm& form, TDocumentViewer& viewer) {
    namespace fs = std::filesystem;
    makeOutputFolder(outputDir_, "a pasta de saída");
    fs::path path;
    for (;;) {
        // The counter is kept between previews, so each search starts after the last number tried.
        // If files 1 and 2 exist already, the first preview becomes "visualizacao-3.pdf".
        path = fs::path(outputDir_) / ("visualizacao-" + std::to_string(++previews_) + ".pdf");
        // Looks at the name itself without following a link, so even a link that points nowhere
        // counts as taken.
        if (fs::exists(fs::symlink_status(path))) continue;
        try {
            renderPdf(viewer.Pages(), path.string());
            break;
        } catch (const EOutputFileError& e) {
            // Another job took the name meanwhile: this one takes the next.
            if (e.error() != EEXIST) throw;
        }
    }
    out_ << "visualização" << (form.Caption.empty() ? "" : " " + form.Caption) << " salva em "
         << path.string() << "\n";
    form.SetModalResult(mrOk);
}

void TerminalScreen::FormShown(TCustomForm& form) {
    out_ << "janela aberta: " << form.Caption << " (" << form.Name() << ")\n";
}

// Offers the words of the dialog's buttons, in the order of kButtons, and returns the result of
// the chosen one. When no button has a word, "ok" is offered so that there is something to answer.
int TerminalScreen::MessageDlg(const std::string& msg, TMsgDlgType type,
                               const TMsgDlgButtons& buttons, int /*helpCtx*/) {
    std::vector<std::string> allowed;
    for (const ButtonWord& b : kButtons) {
        if (buttons.count(b.button)) allowed.push_back(b.word);
    }
    if (allowed.empty()) allowed.push_back("ok");
    if (progressOpen_) {
        out_ << "\n";
        progressOpen_ = false;
    }
    out_ << "mensagem (" << typeName(type) << "): " << printable(msg) << "\n";
    return resultOf(ask(allowed, safest(allowed)).word);
}

// Works like MessageDlg, but starts from the results that the flags allow; wordOf turns them into
// words and resultOf turns the answer back.
int TerminalScreen::MessageBox(const std::string& text, const std::string& caption, int flags) {
    std::vector<std::string> allowed;
    for (int result : messageBoxResults(flags)) allowed.push_back(wordOf(result));
    out_ << "caixa " << caption << ": " << printable(text) << "\n";
    return resultOf(ask(allowed, safest(allowed)).word);
}

// On cancel the caller's value is left untouched. An empty text is still an answer: it returns
// true and empties the value.
bool TerminalScreen::InputQuery(const std::string& caption, const std::string& prompt,
                                std::string& value) {
    out_ << "entrada " << caption << ": " << prompt << " [" << value << "]\n";
    Answer a = ask({"text", "cancel"}, "cancel");
    if (a.word != "text") return false;
    value = a.value;
    return true;
}

bool TerminalScreen::ExecuteOpenDialog(TOpenDialog& dialog) {
    out_ << (dialog.IsSave() ? "salvar arquivo" : "abrir arquivo")
         << (dialog.Title.empty() ? "" : " " + dialog.Title) << ": [" << dialog.FileName << "]\n";
    Answer a = ask({"file", "cancel"}, "cancel");
    // An empty path counts as a cancel, so the dialog never returns true without a file name.
    // Whether the file exists is left to the caller.
    if (a.word != "file" || a.value.empty()) return false;
    dialog.FileName = a.value;
    dialog.Files = {a.value};
    return true;
}

// Cancel is the default, so without an explicit "ok" the caller is told not to print.
bool TerminalScreen::ExecutePrintDialog(TPrintDialog& dialog) {
    out_ << "imprimir" << (dialog.Title.empty() ? "" : " " + dialog.Title) << "\n";
    return ask({"ok", "cancel"}, "cancel").word == "ok";
}

bool TerminalScreen::ExecutePrinterSetupDialog(TPrinterSetupDialog& dialog) {
    out_ << "configurar impressora" << (dialog.Title.empty() ? "" : " " + dialog.Title) << "\n";
    return ask({"ok", "cancel"}, "cancel").word == "ok";
}

// Nothing is started: the request is printed and reported as done, so the calling code goes on as
// if the document had opened.
bool TerminalScreen::OpenDocument(const std::string& program, const std::string& file) {
    out_ << "abrir arquivo com " << program << ": " << file << "\n";
    return true;
}

}  // namespace zv::host

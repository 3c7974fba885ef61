#include "host/terminal_screen.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

#include "platform/report/renderer.h"
#include "platform/report/viewer.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace zv::host {

EAnswers::~EAnswers() = default;

namespace {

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
    return word;
}

struct ButtonWord {
    TMsgDlgBtn button;
    const char* word;
    int result;
};
constexpr ButtonWord kButtons[] = {
    {mbYes, "yes", mrYes},
    {mbNo, "no", mrNo},
    {mbOK, "ok", mrOk},
    {mbCancel, "cancel", mrCancel},
    {mbAbort, "abort", mrAbort},
    {mbRetry, "retry", mrRetry},
    {mbIgnore, "ignore", mrIgnore},
    {mbAll, "all", mrAll},
    {mbNoToAll, "notoall", mrNoToAll},
    {mbYesToAll, "yestoall", mrYesToAll},
};

int resultOf(const std::string& word) {
    for (const ButtonWord& b : kButtons) {
        if (word == b.word) return b.result;
    }
    return mrCancel;
}

// The safe answer: cancel, else no, else abort, else the only way out.
std::string safest(const std::vector<std::string>& allowed) {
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

// The page viewer of a preview window, wherever it sits in the window.
TDocumentViewer* viewerOf(const TComponent& c) {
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
        screen->lines_.emplace_back(n, trimmed);
    }
    return screen;
}

std::unique_ptr<TerminalScreen> TerminalScreen::unattended(std::ostream& out) {
    return std::unique_ptr<TerminalScreen>(new TerminalScreen(Source::Default, nullptr, out));
}

std::optional<TerminalScreen::Answer> TerminalScreen::nextFromFile() {
    if (nextLine_ >= lines_.size()) return std::nullopt;
    auto [number, text] = lines_[nextLine_++];
    Answer a;
    auto colon = text.find(':');
    a.word = canonicalWord(text.substr(0, colon));
    if (colon != std::string::npos) a.value = Trim(text.substr(colon + 1));
    a.origin = answersName_ + ":" + std::to_string(number);
    return a;
}

TerminalScreen::Answer TerminalScreen::ask(const std::vector<std::string>& allowed,
                                           const std::string& fallback) {
    auto isAllowed = [&](const std::string& w) {
        return std::find(allowed.begin(), allowed.end(), w) != allowed.end();
    };
    Answer answer{fallback, {}, "padrão"};
    if (source_ == Source::File) {
        if (auto a = nextFromFile()) {
            if (!isAllowed(a->word)) {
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
            if (!std::getline(*in_, line)) {
                answer.origin = "padrão, fim da entrada";
                break;
            }
            auto colon = line.find(':');
            std::string word = canonicalWord(line.substr(0, colon));
            std::string value = colon == std::string::npos ? "" : Trim(line.substr(colon + 1));
            // At an input box a plain line is the text itself.
            if (!isAllowed(word) && isAllowed("text") && word != "cancel") {
                word = "text";
                value = Trim(line);
            }
            if (isAllowed(word)) {
                answer = Answer{word, value, "terminal"};
                break;
            }
            out_ << "  resposta inválida\n";
        }
    }
    out_ << "  -> " << answer.word << (answer.value.empty() ? "" : ": " + answer.value) << " ("
         << answer.origin << ")\n";
    return answer;
}

void TerminalScreen::RunModal(TCustomForm& form) {
    if (TDocumentViewer* viewer = viewerOf(form)) {
        savePreview(form, *viewer);
        return;
    }
    out_ << "janela: " << form.Caption << " (" << form.Name() << ")\n";
    Answer a = ask({"ok", "cancel"}, "cancel");
    form.SetModalResult(a.word == "ok" ? mrOk : mrCancel);
}

// A preview is saved as a PDF file in the output folder and closed.
void TerminalScreen::savePreview(TCustomForm& form, TDocumentViewer& viewer) {
    namespace fs = std::filesystem;
    fs::path path;
    do {
        path = fs::path(outputDir_) / ("visualizacao-" + std::to_string(++previews_) + ".pdf");
    } while (fs::exists(path));
    renderPdf(viewer.Pages(), path.string());
    out_ << "visualização" << (form.Caption.empty() ? "" : " " + form.Caption) << " salva em "
         << path.string() << "\n";
    form.SetModalResult(mrOk);
}

void TerminalScreen::FormShown(TCustomForm& form) {
    out_ << "janela aberta: " << form.Caption << " (" << form.Name() << ")\n";
}

int TerminalScreen::MessageDlg(const std::string& msg, TMsgDlgType type,
                               const TMsgDlgButtons& buttons, int /*helpCtx*/) {
    std::vector<std::string> allowed;
    for (const ButtonWord& b : kButtons) {
        if (buttons.count(b.button)) allowed.push_back(b.word);
    }
    if (allowed.empty()) allowed.push_back("ok");
    out_ << "mensagem (" << typeName(type) << "): " << msg << "\n";
    return resultOf(ask(allowed, safest(allowed)).word);
}

int TerminalScreen::MessageBox(const std::string& text, const std::string& caption, int flags) {
    std::vector<std::string> allowed;
    switch (flags & 0xF) {
        case MB_OKCANCEL:
            allowed = {"ok", "cancel"};
            break;
        case MB_ABORTRETRYIGNORE:
            allowed = {"abort", "retry", "ignore"};
            break;
        case MB_YESNOCANCEL:
            allowed = {"yes", "no", "cancel"};
            break;
        case MB_YESNO:
            allowed = {"yes", "no"};
            break;
        case MB_RETRYCANCEL:
            allowed = {"retry", "cancel"};
            break;
        default:
            allowed = {"ok"};
            break;
    }
    out_ << "caixa " << caption << ": " << text << "\n";
    return resultOf(ask(allowed, safest(allowed)).word);
}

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
    if (a.word != "file" || a.value.empty()) return false;
    dialog.FileName = a.value;
    dialog.Files = {a.value};
    return true;
}

bool TerminalScreen::ExecutePrintDialog(TPrintDialog& dialog) {
    out_ << "imprimir" << (dialog.Title.empty() ? "" : " " + dialog.Title) << "\n";
    return ask({"ok", "cancel"}, "cancel").word == "ok";
}

bool TerminalScreen::ExecutePrinterSetupDialog(TPrinterSetupDialog& dialog) {
    out_ << "configurar impressora" << (dialog.Title.empty() ? "" : " " + dialog.Title) << "\n";
    return ask({"ok", "cancel"}, "cancel").word == "ok";
}

}  // namespace zv::host

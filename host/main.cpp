// zorvafin-host: the host program of the library. `init` creates the embedded database; every
// other command runs one library job against it and exits with 0 (done), 1 (cancelled by the
// user), 3 (stopped by inconsistencies, which were shown) or 2 (failed, with the message on the
// error output).

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/data_module.h"
#include "host/host_texts.h"
#include "host/job.h"
#include "host/session.h"
#include "host/terminal_screen.h"
#include "platform/db/update_sql.h"
#include "platform/report/print_sink.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/ui/progress.h"

namespace zv::host {
namespace {

constexpr int kDone = 0;
constexpr int kCancelled = 1;
constexpr int kFailed = 2;
constexpr int kInconsistent = 3;

constexpr const char* kSeeUsage = "para ver o uso: zorvafin-host --help";

struct UsageOption {
    const char* option;
    const char* description;
};

constexpr UsageOption kOptions[] = {
    {"--db ARQUIVO", "banco de dados embutido (padrão: zorvafin.db)"},
    {"--lib ARQUIVO", "a biblioteca (padrão: libzorvafin.so ao lado do programa)"},
    {"--answers ARQUIVO", "respostas aos diálogos, uma por linha"},
    {"--out PASTA",
     "onde as visualizações e os relatórios são salvos em PDF (padrão: .); o arquivo de remessa "
     "vai para a pasta de remessa da conta pagadora"},
    {"--language N", "idioma da sessão: 1 português, 2 espanhol, 3 inglês"},
    {"--empresa N", "empresa padrão da sessão (padrão: 1)"},
    {"--user NOME", "usuário da sessão (padrão: ZORVA)"},
    {"--version", "mostra a versão do programa"},
};

// Words put in lines of at most `width` characters (a longer word has its own line).
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
    std::vector<std::string> lines{""};
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width)
            lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        start = end + 1;
    }
    return lines;
}

// In the host's language: the texts are translated here, where the columns are laid out.
void printUsage(std::ostream& out) {
    constexpr std::size_t kColumn = 22;
    out << hostText("uso: zorvafin-host [opções] <comando> [argumentos]") << "\n\n"
        << hostText("opções:") << "\n";
    for (const UsageOption& o : kOptions) {
        // The option's value word is in the session's language too.
        std::string margin = "  " + hostText(o.option);
        margin.resize(kColumn, ' ');
        for (const std::string& line : wrapped(hostText(o.description), 99 - kColumn)) {
            out << margin << line << "\n";
            margin.assign(kColumn, ' ');
        }
    }
    out << "\n"
        << hostText(
               "saída: 0 feito, 1 cancelado pelo usuário, 2 erro, 3 parado por inconsistências")
        << "\n\n"
        << hostText("comandos:") << "\n"
        << "  demo\n      " << hostText("roda o comando principal com os dados de demonstração")
        << "\n";
    for (const auto& [name, info] : jobs()) {
        out << "  " << (info.usage.empty() ? name : info.usage) << "\n      "
            << hostText(info.summary) << "\n";
    }
}

struct CommandLine {
    HostOptions options;
    std::string job;
    std::vector<std::string> args;
};

CommandLine parse(int argc, char** argv) {
    CommandLine cl;
    auto value = [&](int& i, const std::string& option) -> std::string {
        if (i + 1 >= argc) throw UsageError("falta o valor de " + option);
        return argv[++i];
    };
    auto number = [&](int& i, const std::string& option) {
        std::string v = value(i, option);
        int n = StrToIntDef(v, -1);
        if (n < 0) throw UsageError(option + " espera um número: " + v);
        return n;
    };
    auto languageOption = [&](int& i, const std::string& option) {
        const int n = number(i, option);
        if (!knownLanguage(n)) throw UsageError(unknownLanguage(n));
        return n;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--db")
            cl.options.databasePath = value(i, a);
        else if (a == "--lib")
            cl.options.libraryPath = value(i, a);
        else if (a == "--answers")
            cl.options.answersPath = value(i, a);
        else if (a == "--out")
            cl.options.outputDir = value(i, a);
        else if (a == "--language")
            cl.options.language = languageOption(i, a);
        else if (a == "--empresa")
            cl.options.company = number(i, a);
        else if (a == "--user")
            cl.options.user = value(i, a);
        else if (cl.job.empty() && a == "--version")
            cl.job = a;
        else if (cl.job.empty() && a.size() > 2 && a.starts_with("--") && a != "--help")
            throw UsageError("opção desconhecida: " + a);  // after the job's name: its own
        else if (cl.job.empty())
            cl.job = a;
        else
            cl.args.push_back(a);
    }
    return cl;
}

std::unique_ptr<TerminalScreen> makeScreen(const HostOptions& options) {
    std::unique_ptr<TerminalScreen> screen;
    if (!options.answersPath.empty()) {
        screen = TerminalScreen::fromFile(options.answersPath, std::cout);
    } else if (isatty(STDIN_FILENO)) {
        screen = TerminalScreen::interactive(std::cin, std::cout);
    } else {
        screen = TerminalScreen::unattended(std::cout);
    }
    screen->setOutputDir(options.outputDir);
    return screen;
}

// Runs the job and reports how it ended. The exception is examined and destroyed before the
// library is released, since its class may live in the library.
int runJob(const CommandLine& cl, const JobInfo& info) {
    HostSession session(cl.options);
    int status = kDone;
    try {
        if (cl.args.size() < info.minArgs || cl.args.size() > info.maxArgs) {
            throw UsageError(info.maxArgs == 0 ? cl.job + " não tem argumentos"
                                               : "número de argumentos errado");
        }
        // A print job of any kind goes to the spool folder when the settings name no printer.
        setDefaultSpoolFolder((std::filesystem::path(cl.options.outputDir) / "spool").string());
        JobContext ctx{cl.options, cl.args, session, std::cout};
        takeOvertakenWrite();
        if (info.usesLibrary) {
            session.openDatabase();
            session.writeSessionRows();
            session.loadLibrary();
            session.dbSync();
        }
        info.run(ctx);
        // Every window has closed: an answer left over was meant for a window that never came.
        if (auto* terminal = dynamic_cast<TerminalScreen*>(&zv::Screen::Current()))
            terminal->requireAnswersUsed();
        // The clerk left after a save another user had overtaken, and stored nothing since.
        if (takeOvertakenWrite()) throw EDatabaseError(kRegistroAlheio);
    } catch (const EAbort&) {
        std::cout << cl.job << ": cancelado\n";
        status = kCancelled;
    } catch (const StoppedByInconsistencies& e) {
        std::cerr << "zorvafin-host " << cl.job << ": " << e.what() << "\n";
        status = kInconsistent;
    } catch (const UsageError& e) {
        std::cerr << "zorvafin-host " << cl.job << ": " << e.what() << "\nuso: zorvafin-host "
                  << info.usage << "\n";
        status = kFailed;
    } catch (const std::exception& e) {
        std::cerr << "zorvafin-host " << cl.job << ": erro: " << userMessage(e) << "\n";
        status = kFailed;
    }
    if (session.libraryLoaded()) {
        try {
            if (session.synchronised()) session.libExit();
        } catch (const Exception& e) {
            std::cerr << "zorvafin-host " << cl.job << ": erro em LibExit: " << e.Message() << "\n";
            status = kFailed;
        }
        try {
            session.unloadLibrary();
        } catch (const Exception& e) {
            std::cerr << "zorvafin-host " << cl.job << ": erro: " << userMessage(e) << "\n";
            status = kFailed;
        }
    }
    return status;
}

// A valid --language anywhere on the line, so that even a mistake before it is told in it.
int earlyLanguage(int argc, char** argv) {
    int language = 1;
    for (int i = 1; i + 1 < argc; ++i) {
        int n = 0;
        if (std::string(argv[i]) == "--language" && TryStrToInt(argv[i + 1], n) && knownLanguage(n))
            language = n;
    }
    return language;
}

int run(int argc, char** argv) {
    registerHostJobs();
    setHostLanguage(earlyLanguage(argc, argv));
    CommandLine cl;
    try {
        cl = parse(argc, argv);
    } catch (const UsageError& e) {
        // The one line that is wrong, and where the whole usage is.
        std::cerr << "zorvafin-host: " << e.what() << "\n" << kSeeUsage << "\n";
        return kFailed;
    }
    setHostLanguage(cl.options.language);
    if (cl.job == "--version") {
        std::cout << "zorvafin-host " << ZV_VERSION << "\n";
        return kDone;
    }
    if (cl.job.empty() || cl.job == "help" || cl.job == "--help") {
        printUsage(cl.job.empty() ? std::cerr : std::cout);
        return cl.job.empty() ? kFailed : kDone;
    }
    // `<job> --help`: that job's usage and what it does, with nothing opened.
    if (std::find(cl.args.begin(), cl.args.end(), "--help") != cl.args.end()) {
        if (cl.job == "demo") {
            std::cout << hostText("uso: zorvafin-host demo") << "\n  "
                      << hostText("roda o comando principal com os dados de demonstração") << "\n";
            return kDone;
        }
        if (auto job = jobs().find(cl.job); job != jobs().end()) {
            const JobInfo& info = job->second;
            std::cout << hostText("uso: zorvafin-host " +
                                  (info.usage.empty() ? cl.job : info.usage))
                      << "\n  " << hostText(info.summary) << "\n";
            return kDone;
        }
    }
    if (cl.job == "demo") {
        if (!cl.args.empty()) {
            std::cerr << "zorvafin-host: demo não tem argumentos\n";
            return kFailed;
        }
        const JobInfo* best = nullptr;
        for (const auto& [name, info] : jobs()) {
            if (info.demoRank >= 0 && (best == nullptr || info.demoRank > best->demoRank)) {
                best = &info;
                cl.job = name;
            }
        }
        if (best == nullptr) {
            std::cerr << "zorvafin-host: nenhum comando de demonstração\n";
            return kFailed;
        }
        cl.args = best->demoArgs;
    }
    auto it = jobs().find(cl.job);
    if (it == jobs().end()) {
        std::cerr << "zorvafin-host: comando desconhecido: " << cl.job << "\n" << kSeeUsage << "\n";
        return kFailed;
    }
    std::unique_ptr<TerminalScreen> screen;
    try {
        // A settings file named but missing or unreadable is told before anything is done.
        checkSettingsFile();
        screen = makeScreen(cl.options);
    } catch (const std::exception& e) {
        std::cerr << "zorvafin-host: " << userMessage(e) << "\n";
        return kFailed;
    }
    zv::Screen* previous = zv::Screen::SetCurrent(screen.get());
    TerminalScreen* terminal = screen.get();
    zv::ProgressHandler before = zv::SetProgressHandler(
        [terminal](const std::string& task, int64_t done, int64_t total, const std::string& unit) {
            terminal->Progress(task, done, total, unit);
        });
    int status = runJob(cl, it->second);
    zv::SetProgressHandler(std::move(before));
    zv::Screen::SetCurrent(previous);
    return status;
}

}  // namespace
}  // namespace zv::host

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) makes a write fail with EFBIG, told as a write error, instead
    // of killing the program half-way through a file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Everything the program and the library write reaches the user in the session's language.
    zv::host::TranslatedOutput out(std::cout);
    zv::host::TranslatedOutput err(std::cerr);
    return zv::host::run(argc, argv);
}

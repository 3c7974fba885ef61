/*
 * Delivers print jobs to a file, a device, an external command or a spool folder. Text pages
 * become ESC/P bytes, CP1252 text, a UTF-8 dump or a Document, depending on the sink; an existing
 * print file is either passed on as it is or first split into pages by textFilePages. The spool
 * folder sink prepares all files of a job and then names them together under a folder lock, while
 * runPrintCommand starts a program and waits for it up to a deadline. The default spool folder is
 * shared by the whole process and read when a default sink is made.
 */
#include "platform/report/print_sink.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/report/document.h"
#include "platform/report/renderer.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/output_file.h"
#include "platform/rtl/plain_text.h"
#include "platform/rtl/utf8.h"

// Declared by hand because POSIX leaves that to the program. It is passed to posix_spawnp so that
// the print command gets this process's environment.
extern char** environ;

namespace zv {

TPrintSink::~TPrintSink() = default;

namespace {

constexpr char ESC = 0x1B;

// Spool jobs have a staging suffix of their own, the one nextJob names when it clears stale
// copies.
constexpr const char* kSpoolStaged = ".parcial-spool";

OutputFileOptions printFileOptions(const char* stagedSuffix = ".parcial-impressao") {
    OutputFileOptions o;
    o.what = "o arquivo de impressão";
    o.stagedSuffix = stagedSuffix;
    return o;
}

// Print files hold payers' data: each goes through the output file, only its owner may read it,
// and it is under its name only when whole. A device (a printer port) is written as it stands.
void writeFile(const std::string& path, const std::string& bytes) {
    // stat follows links, so a link to a character device is written as a device. A path that does
    // not exist yet fails here and takes the ordinary file route.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) {
        const int fd = openOwnerOnly(path);
        if (fd < 0)
            throw EFCreateError("Não foi possível abrir a impressora \"" + path +
                                "\": " + std::strerror(errno));
        const bool written = writeAll(fd, bytes);
        // The close comes first in the condition so that it also runs after a failed write. Its
        // own failure counts too, since a device may report a write error only then.
        if (::close(fd) != 0 || !written)
            throw EInOutError("Erro ao gravar na impressora \"" + path + "\"");
        return;
    }
    OutputFile file(path, printFileOptions());
    file.write(bytes);
    file.finish();
    file.publish();
}

// A job's files take their names in order, the PDF last; when one cannot, those named before it
// are taken away again: the job is in the folder whole or not at all.
void publishTogether(std::vector<std::unique_ptr<OutputFile>>& files) {
    // Lives outside the try so that the handler knows how many files already have their names. The
    // one that failed is not counted and not withdrawn.
    std::size_t done = 0;
    try {
        for (; done < files.size(); ++done) files[done]->publish();
    } catch (...) {
        for (std::size_t i = 0; i < done; ++i) files[i]->withdraw();
        throw;
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFOpenError("Não foi possível abrir o arquivo de impressão \"" + path + "\"");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// A local static is built on first use, so it is ready even when called while other globals are
// being initialised.
std::string& spoolFolderDefault() {
    static std::string folder;
    return folder;
}

// A page without items gives 0, so the line loops below are skipped and the page comes out as a
// bare form feed or heading.
int lastLine(const TTextPage& page) {
    int last = 0;
    for (const TTextItem& item : page.Itens) last = std::max(last, item.Linha);
    return last;
}

// The printer's character set is plain ASCII; what has no stand-in prints as "?".
char plainLetter(char32_t c) {
    const char r = plainCharacter(c);
    return r ? r : '?';
}

// ESC P selects 10 characters an inch and ESC M 12; 0x0F then condenses them to about 17 and 20.
// Any other value falls back to 10.
std::string pitchCode(int cpi) {
    switch (cpi) {
        case 12:
            return {ESC, 'M'};
        case 17:
            return {ESC, 'P', 0x0F};
        case 20:
            return {ESC, 'M', 0x0F};
        default:
            return {ESC, 'P'};
    }
}

}  // namespace

// Sends a reset and the page settings once, then each page line by line. Items are placed by
// absolute position instead of padding with spaces, so columns stay aligned when items on a line
// differ in pitch or width. Lines without items still send CR LF to move the paper.
std::string escpBytes(const std::vector<TTextPage>& pages, const TTextSetup& setup) {
    const int normal = static_cast<int>(setup.Fonte);
    std::string out;
    out += {ESC, '@'};
    out += setup.Espacamento == TEspacamento::Oito ? std::string{ESC, '0'} : std::string{ESC, '2'};
    // ESC C counts the page length in lines of the current spacing, so the spacing has to be sent
    // before it. The count is a single byte from 1 to 127, hence the clamp.
    out += {ESC, 'C', static_cast<char>(std::clamp(setup.Linhas, 1, 127))};
    out += pitchCode(normal);
    for (const TTextPage& page : pages) {
        const int last = lastLine(page);
        for (int line = 1; line <= last; ++line) {
            std::vector<const TTextItem*> items;
            for (const TTextItem& item : page.Itens) {
                if (item.Linha == line) items.push_back(&item);
            }
            // Items print from left to right whatever order they were added in; those sharing a
            // column keep that order.
            std::stable_sort(items.begin(), items.end(),
                             [](auto* a, auto* b) { return a->Coluna < b->Coluna; });
            for (const TTextItem* item : items) {
                // absolute position in 1/60 inch from the left margin
                const long pos = std::lround((item->Coluna - 1) * 60.0 / normal);
                // The position goes low byte first: column 81 at 10 characters an inch is 80 * 60
                // / 10 = 480, sent as 0xE0 0x01. Columns are measured in the page's normal pitch,
                // for compressed items too.
                out +=
                    {ESC, '$', static_cast<char>(pos & 0xFF), static_cast<char>((pos >> 8) & 0xFF)};
                const TFonteAtributos a = item->Atributos;
                const bool compressed = a & (Comp12 | Comp17 | Comp20);
                // When several compression flags are set the narrowest wins. 0x12 ends condensed
                // mode first, since ESC M or ESC P alone would leave it on.
                if (a & Comp20)
                    out += std::string{0x12} + pitchCode(20);
                else if (a & Comp17)
                    out += std::string{0x12} + pitchCode(17);
                else if (a & Comp12)
                    out += std::string{0x12} + pitchCode(12);
                if (a & Negrito) out += {ESC, 'E'};
                if (a & Italico) out += {ESC, '4'};
                if (a & Sublinhado) out += {ESC, '-', 1};
                if (a & Expandido) out += {ESC, 'W', 1};
                for (char32_t c : utf8::decode(item->Texto)) out += plainLetter(c);
                // Whatever the item switched on is switched off again, because the next item
                // assumes the plain font. The braces matter: they append the zero byte as data,
                // where a C string would end at it.
                if (a & Expandido) out += {ESC, 'W', 0};
                if (a & Sublinhado) out += {ESC, '-', 0};
                if (a & Italico) out += {ESC, '5'};
                if (a & Negrito) out += {ESC, 'F'};
                if (compressed) out += std::string{0x12} + pitchCode(normal);
            }
            out += "\r\n";
        }
        // The last page gets a form feed too, so the printer ejects its sheet.
        out += '\f';
    }
    return out;
}

// Uses the layout textFilePages can read back: CR LF after each line and a form feed after each
// page.
std::string spoolText(const std::vector<TTextPage>& pages, const TTextSetup& /*setup*/) {
    std::string out;
    for (const TTextPage& page : pages) {
        const int last = lastLine(page);
        for (int line = 1; line <= last; ++line) out += utf8ToCp1252(page.Linha(line)) + "\r\n";
        out += '\f';
    }
    return out;
}

void TSpoolFileSink::print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
                           const std::string&) {
    writeFile(path_, spoolText(pages, setup));
}

void TPrinterBytesSink::print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
                              const std::string&) {
    writeFile(path_, escpBytes(pages, setup));
}

void TPdfSink::print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
                     const std::string& title) {
    renderPdf(textPagesToDocument(pages, setup, title), path_);
}

void TPngSink::print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
                     const std::string& title) {
    const Document doc = textPagesToDocument(pages, setup, title);
    // Pages are numbered from 1: the prefix "p" with two pages writes p1.png and p2.png.
    for (std::size_t i = 0; i < doc.Pages.size(); ++i)
        renderPng(doc, i, prefix_ + std::to_string(i + 1) + ".png", dpi_);
}

// The raw option makes lp pass the bytes on unfiltered, which ESC/P codes need to reach the
// printer intact.
std::vector<std::string> defaultPrintCommand() {
    return {"lp", "-o", "raw"};
}

void TCountingSink::print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
                          const std::string& title) {
    // Counted only after the inner sink returns, so a job that raises changes neither counter.
    inner_->print(pages, setup, title);
    ++jobs_;
    pages_ += static_cast<long>(pages.size());
}

void TCountingSink::printFile(const std::string& path, const std::string& title,
                              const TTextSetup& setup) {
    inner_->printFile(path, title, setup);
    // The file is not split into pages here, so only the job count grows.
    ++jobs_;
}

void setDefaultSpoolFolder(std::string folder) {
    spoolFolderDefault() = std::move(folder);
}

const std::string& defaultSpoolFolder() {
    return spoolFolderDefault();
}

// The choice is made at the call: setting a folder later does not turn a command sink already
// handed out into a folder sink.
std::unique_ptr<TPrintSink> defaultPrintSink() {
    if (!defaultSpoolFolder().empty())
        return std::make_unique<TSpoolFolderSink>(defaultSpoolFolder());
    return std::make_unique<TPrintCommandSink>(defaultPrintCommand());
}

void TPrintCommandSink::print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
                              const std::string&) {
    // Must stay in scope until runPrintCommand returns, because the command opens the file by its
    // path.
    TTempPrintFile file("zorvafin-print-", "");
    writeFile(file.path(), escpBytes(pages, setup));
    runPrintCommand(command_, file.path(), timeout_);
}

// The general route reads the file into pages and prints those, which drops its printer codes.
// Sinks that must keep the original bytes override it.
void TPrintSink::printFile(const std::string& path, const std::string& title,
                           const TTextSetup& setup) {
    print(textFilePages(path, setup.Linhas), setup, title);
}

TTextSetup textFileSetup(int linesPerPage, TFonteTamanho font, int columns) {
    TTextSetup setup;
    setup.Linhas = linesPerPage;
    setup.Fonte = font;
    setup.Colunas = columns;
    return setup;
}

namespace {

// Works on the raw bytes before they are converted to UTF-8: ESC E, "Total", ESC F leaves "Total".
// An ESC at the very end is just dropped.
std::string withoutControlCodes(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == ESC) {
            ++i;  // the code's letter goes with it
        } else if (c != 0x0F && c != 0x12) {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Splits a print file at line feeds and form feeds, and also after linesPerPage lines; with 0 or
// less only form feeds break pages. At least one page is returned, even for an empty file.
std::vector<TTextPage> textFilePages(const std::string& path, int linesPerPage) {
    const std::string bytes = readFile(path);
    std::vector<TTextPage> pages(1);
    int line = 0;
    auto addLine = [&](const std::string& raw) {
        if (linesPerPage > 0 && line == linesPerPage) {
            pages.emplace_back();
            line = 0;
        }
        ++line;
        const std::string text = cp1252ToUtf8(withoutControlCodes(raw));
        // An empty line is counted but stores no item, which keeps the lines after it at their
        // place.
        if (!text.empty()) pages.back().Itens.push_back(TTextItem{line, 1, text, Normal});
    };
    std::string current;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') continue;
        if (c == '\n') {
            addLine(current);
            current.clear();
        } else if (c == '\f') {
            // Text that runs into the form feed without a line end still counts as a line; after a
            // line end nothing is pending and no line is added.
            if (!current.empty()) addLine(current);
            current.clear();
            // A form feed as the last byte only closes the last page; opening another would add a
            // blank one.
            if (i + 1 < bytes.size()) {
                pages.emplace_back();
                line = 0;
            }
        } else {
            current += c;
        }
    }
    if (!current.empty()) addLine(current);
    // Lines without text after the last one that has some (a closing printer code) feed no page.
    while (pages.size() > 1 && pages.back().Itens.empty()) pages.pop_back();
    return pages;
}

std::string textPageDump(const std::vector<TTextPage>& pages) {
    std::string out;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        out += "--- página " + std::to_string(p + 1) + " ---\n";
        const int last = lastLine(pages[p]);
        for (int line = 1; line <= last; ++line) out += pages[p].Linha(line) + "\n";
    }
    return out;
}

namespace {

// Makes a title fit for a file name. Each run of other characters becomes one underscore, with
// none at the start or end: "Caixa: 1/2" gives "Caixa_1_2". Slashes never get through, so the name
// cannot lead out of the folder, and "job" stands in when nothing is left.
std::string fileTitle(const std::string& title) {
    std::string out;
    for (char32_t c : utf8::decode(title)) {
        const char plain = plainLetter(c);
        if ((plain >= 'a' && plain <= 'z') || (plain >= 'A' && plain <= 'Z') ||
            (plain >= '0' && plain <= '9') || plain == '-' || plain == '_' || plain == '.')
            out += plain;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && (out.back() == '_' || out.back() == '.')) out.pop_back();
    return out.empty() ? "job" : out;
}

// Held while a job's files take their names and while what a killed job left is cleared, so that
// no job of another process sees a job half published. Taken on the folder itself.
class FolderLock {
  public:
    // The folder itself may not be a symbolic link. flock waits without a time limit until the
    // current holder lets go, and O_CLOEXEC keeps started programs from inheriting the descriptor
    // and with it the lock.
    explicit FolderLock(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0)
            throw EInOutError("Não foi possível reservar a pasta de impressão \"" + folder +
                              "\": " + std::strerror(errno));
    }
    // Closing the descriptor releases the lock.
    ~FolderLock() { ::close(fd_); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_;
};

// A job's PDF takes its name last: a job killed between its names left its ".txt" or ".prn"
// without the PDF, and those go. Only the user's own regular files, never through a link.
void removeUnfinishedJobs(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const fs::path p = entry.path();
        const std::string name = p.filename().string();
        const std::string ext = p.extension().string();
        // Only names shaped like "0007-title.txt" or "0007-title.prn" are considered; other files
        // in the folder are left alone.
        if (name.size() < 5 || name[4] != '-' || (ext != ".txt" && ext != ".prn")) continue;
        if (!std::all_of(name.begin(), name.begin() + 4,
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        fs::path pdf = p;
        // Only the last extension changes, so "0007-v1.2.txt" is matched with "0007-v1.2.pdf".
        pdf.replace_extension(".pdf");
        struct stat st {};
        // lstat does not follow links, so even a link with no target counts as a PDF that is
        // there.
        if (::lstat(pdf.c_str(), &st) == 0) continue;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        ::unlink(p.c_str());
    }
}

}  // namespace

// Returns the job's path without extension, numbered one above the highest in the folder: with
// 0003 and 0007 present the next is 0008, and gaps are not filled. The number is not reserved,
// which is why keepJob may have to ask again.
std::string TSpoolFolderSink::nextJob(const std::string& title) {
    namespace fs = std::filesystem;
    makeOutputFolder(folder_, "a pasta de impressão");
    // What a killed job of this folder left half written goes first.
    if (!cleaned_) {
        // Done once for each sink, before its first job.
        removeStaleStagedCopies(folder_, kSpoolStaged);
        cleaned_ = true;
    }
    int highest = 0;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 5 || name[4] != '-') continue;
        int n = 0;
        bool digits = true;
        for (int i = 0; i < 4; ++i) {
            if (name[i] < '0' || name[i] > '9') digits = false;
            n = n * 10 + (name[i] - '0');
        }
        // With a character that is no digit among the four, n is meaningless and must not raise
        // the highest number.
        if (digits) highest = std::max(highest, n);
    }
    char number[16];
    std::snprintf(number, sizeof number, "%04d", highest + 1);
    return (fs::path(folder_) / (std::string(number) + "-" + fileTitle(title))).string();
}

// Writes the job's files as staged copies before taking the lock, so the lock is held only for the
// clearing and naming, not for the rendering. Returns the path of the PDF.
std::string TSpoolFolderSink::keepJob(const std::string& title,
                                      const std::vector<std::pair<std::string, std::string>>& texts,
                                      const Document& doc) {
    for (int attempt = 1;; ++attempt) {
        const std::string job = nextJob(title);
        std::vector<std::unique_ptr<OutputFile>> files;
        for (const auto& [extension, bytes] : texts) {
            files.push_back(
                std::make_unique<OutputFile>(job + extension, printFileOptions(kSpoolStaged)));
            files.back()->write(bytes);
            files.back()->finish();
        }
        // The PDF goes last in the list because publishTogether names files in list order, and a
        // PDF in place is what marks the job as complete to removeUnfinishedJobs.
        files.push_back(std::make_unique<OutputFile>(job + ".pdf", printFileOptions(kSpoolStaged)));
        renderPdf(doc, *files.back());
        try {
            const FolderLock lock(folder_);
            // Has to run under the lock: without it, the text file of a job that another process
            // is just naming would look abandoned and be deleted.
            removeUnfinishedJobs(folder_);
            publishTogether(files);
        } catch (const EOutputFileError& e) {
            // Another job took the number meanwhile: this one takes the next.
            if (e.error() == EEXIST && attempt < 100) continue;
            // Errors other than a taken name go to the caller at once, and so does a taken name on
            // the hundredth attempt.
            throw;
        }
        // Recorded only once all names are in place, so kept_ lists complete jobs.
        kept_.push_back(job + ".pdf");
        return job + ".pdf";
    }
}

void TSpoolFolderSink::print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
                             const std::string& title) {
    keepJob(title, {{".txt", textPageDump(pages)}}, textPagesToDocument(pages, setup, title));
}

std::string TSpoolFolderSink::printDocument(const Document& doc, const std::string& title) {
    return keepJob(title, {}, doc);
}

void TSpoolFolderSink::printFile(const std::string& path, const std::string& title,
                                 const TTextSetup& setup) {
    const std::vector<TTextPage> pages = textFilePages(path, setup.Linhas);
    // The original bytes are kept as ".prn" next to the readable text, so the printer codes that
    // the text and PDF lose are still on disk.
    keepJob(title, {{".prn", readFile(path)}, {".txt", textPageDump(pages)}},
            textPagesToDocument(pages, setup, title));
}

void TPrintCommandSink::printFile(const std::string& path, const std::string&, const TTextSetup&) {
    // The file goes to the command byte for byte; title and setup play no part.
    runPrintCommand(command_, path, timeout_);
}

// Only the path is put together here; whoever writes to it creates the file. folder_ must be
// initialised before path_, which is built from it.
TTempPrintFile::TTempPrintFile(const std::string& stem, const std::string& suffix)
    : folder_("zorvafin-impressao-"), path_(folder_.path() + "/" + stem + suffix) {}

TTempPrintFile::~TTempPrintFile() = default;

// Runs the command without a shell, with the file as last argument, and returns normally only when
// it exits with code 0. It starts the process, collects its error output until that ends or time
// runs out, and then waits for the exit status; every other outcome raises EInOutError.
void runPrintCommand(const std::vector<std::string>& command, const std::string& file,
                     int timeoutSeconds) {
    if (command.empty() || command.front().empty())
        throw EInOutError("Nenhum comando de impressão configurado");
    std::vector<std::string> args = command;
    args.push_back(file);
    // The pointers lead into the strings of args, which must not change or go out of scope before
    // the spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int err[2];
    // O_CLOEXEC closes both original pipe ends in the command; only the copy placed on its
    // standard error stays open.
    if (::pipe2(err, O_CLOEXEC) != 0)
        throw EInOutError("Erro ao iniciar o comando de impressão: " +
                          std::string(std::strerror(errno)));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // A command that asks for input reads end of file at once instead of waiting for an answer.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // A group of its own, so that a command out of time is killed with what it started.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid the group number, which the kill at the deadline relies
    // on.
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    ::close(err[1]);
    // The parent's write end is closed by now; while it was open, read would never report the end
    // of the output. posix_spawnp returns its error code, so rc is used here and not errno.
    if (rc != 0) {
        ::close(err[0]);
        throw EInOutError("Não foi possível executar o comando de impressão \"" + command.front() +
                          "\": " + std::strerror(rc));
    }
    using Clock = std::chrono::steady_clock;
    // A timeout of 0 or less counts as one second. The steady clock keeps the deadline right when
    // the system time is changed.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::seconds(std::max(timeoutSeconds, 1));
    std::string errors;
    bool outOfTime = false;
    int status = 0;
    bool reaped = false;
    char buf[512];
    // The error output is read until the command and its children close it, or time runs out.
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            outOfTime = true;
            break;
        }
        pollfd p{err[0], POLLIN, 0};
        // Waits at most 200 ms at a time, so that the loop can notice a command that has ended
        // while a process it started still holds the pipe.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 200)));
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            const ssize_t n = ::read(err[0], buf, sizeof buf);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                break;
            }
            // Reading goes on after the limit and drops the rest; if it stopped, a talkative
            // command would block on a full pipe. One last block may take the text slightly past
            // 4096 bytes.
            if (errors.size() < 4096) errors.append(buf, static_cast<std::size_t>(n));
        } else if (!reaped && ::waitpid(pid, &status, WNOHANG) == pid) {
            // The command is done though something it left behind still holds the output.
            reaped = true;
            break;
        }
    }
    ::close(err[0]);
    // The deadline holds for the command itself too, whether or not its error output is closed.
    while (!outOfTime && !reaped) {
        // waitpid has no timeout, so the status is polled every 20 ms up to the same deadline.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            reaped = true;
        } else if (done < 0 && errno != EINTR) {
            // Leaves reaped false, so the blocking waitpid further down meets the error and raises
            // it.
            break;
        } else if (Clock::now() >= deadline) {
            outOfTime = true;
        } else {
            ::usleep(20000);
        }
    }
    // The negative pid addresses the whole group, children of the command included. The command is
    // then reaped so that no zombie stays behind.
    if (outOfTime) {
        ::kill(-pid, SIGKILL);
        if (!reaped)
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        throw EInOutError("O comando de impressão \"" + command.front() + "\" não terminou em " +
                          std::to_string(std::max(timeoutSeconds, 1)) +
                          " segundos e foi encerrado; o trabalho não foi impresso");
    }
    while (!reaped && ::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throw EInOutError("Erro ao aguardar o comando de impressão \"" + command.front() +
                              "\"");
    }
    while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r')) errors.pop_back();
    std::string detail = errors.empty() ? "" : ": " + errors;
    // Success goes by the exit code alone; warnings on the error output are ignored.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    // By convention 127 means the program was not found. If there is error output, the general
    // message below is used instead, so that the command's own words are shown.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && errors.empty()) {
        throw EInOutError("Não foi possível executar o comando de impressão \"" + command.front() +
                          "\"");
    }
    if (WIFSIGNALED(status)) {
        throw EInOutError("O comando de impressão \"" + command.front() +
                          "\" foi interrompido (sinal " + std::to_string(WTERMSIG(status)) + ")" +
                          detail);
    }
    throw EInOutError("O comando de impressão \"" + command.front() + "\" falhou (código " +
                      std::to_string(WEXITSTATUS(status)) + ")" + detail);
}

}  // namespace zv

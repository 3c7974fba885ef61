#pragma once
// Where a text-mode print job goes when it is closed.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/report/text_page.h"
#include "platform/rtl/output_file.h"

namespace zv {

class Document;

class TPrintSink {
  public:
    virtual ~TPrintSink();
    virtual void print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
                       const std::string& title) = 0;
    // A text file the job wrote itself (Windows-1252, CR LF lines, form feeds between pages),
    // printed as it stands. By default its lines become pages of `setup.Linhas` lines (0: pages
    // only at form feeds) handed to print() with that set-up.
    virtual void printFile(const std::string& path, const std::string& title,
                           const TTextSetup& setup);
    // Where the jobs went, for the user: the spool folder's files, or empty when they went
    // straight to a printer.
    virtual std::vector<std::string> keptFiles() const { return {}; }
};

// The set-up of a text file printed as it stands: `linesPerPage` lines of the normal 10 cpi font.
TTextSetup textFileSetup(int linesPerPage, TFonteTamanho font = TFonteTamanho::S10cpp,
                         int columns = 80);

// The pages of a text file as printFile reads it; raises EFOpenError naming the file. Printer
// control codes (ESC and its next character, SI, DC2) are not text and are left out; pages after
// the last text (a closing code on a line of its own) are no pages.
std::vector<TTextPage> textFilePages(const std::string& path, int linesPerPage);
// The text page dump of a job: per page a line "--- página N ---", then its lines from 1 to the
// last one printed on, blanks on the right trimmed; UTF-8, LF-ended.
std::string textPageDump(const std::vector<TTextPage>& pages);

// A folder that keeps every job: "NNNN-title.txt" (the text page dump) and "NNNN-title.pdf", N
// counting on from the highest number already in the folder; a file printed as it stands is
// also kept as "NNNN-title.prn". The folder is created (0700) when missing and refused when
// others can write it; the files are owner-only, and a job's files are there all whole or none.
class TSpoolFolderSink : public TPrintSink {
  public:
    explicit TSpoolFolderSink(std::string folder) : folder_(std::move(folder)) {}
    void print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
               const std::string& title) override;
    void printFile(const std::string& path, const std::string& title,
                   const TTextSetup& setup) override;
    // A laid-out document as the next job's PDF; returns its path.
    std::string printDocument(const Document& doc, const std::string& title);
    const std::string& folder() const { return folder_; }
    // The PDF of every job kept so far, in order.
    std::vector<std::string> keptFiles() const override { return kept_; }

  private:
    // The path of the next job without its extension; makes the folder (0700) when missing.
    std::string nextJob(const std::string& title);
    // Writes the job's files (extension, bytes) and its PDF, publishes them together and returns
    // the PDF's path.
    std::string keepJob(const std::string& title,
                        const std::vector<std::pair<std::string, std::string>>& texts,
                        const Document& doc);
    std::string folder_;
    std::vector<std::string> kept_;
    bool cleaned_ = false;
};

// Plain text in Windows-1252: lines ended by CR LF, a form feed after each page.
class TSpoolFileSink : public TPrintSink {
  public:
    explicit TSpoolFileSink(std::string path) : path_(std::move(path)) {}
    void print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
               const std::string& title) override;

  private:
    std::string path_;
};

// The printer's own bytes (Epson ESC/P codes) written to a file or a device such as /dev/usb/lp0.
class TPrinterBytesSink : public TPrintSink {
  public:
    explicit TPrinterBytesSink(std::string path) : path_(std::move(path)) {}
    void print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
               const std::string& title) override;

  private:
    std::string path_;
};

class TPdfSink : public TPrintSink {
  public:
    explicit TPdfSink(std::string path) : path_(std::move(path)) {}
    void print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
               const std::string& title) override;

  private:
    std::string path_;
};

// One picture a page: prefix + page number + ".png".
class TPngSink : public TPrintSink {
  public:
    explicit TPngSink(std::string prefix, double dpi = 96)
        : prefix_(std::move(prefix)), dpi_(dpi) {}
    void print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
               const std::string& title) override;

  private:
    std::string prefix_;
    double dpi_;
};

// How long a print command may take when the settings say nothing, in seconds.
inline constexpr int kDefaultPrintTimeout = 120;

// Writes the printer bytes to a temporary file and runs the print command with that file's path as
// its last argument (for example {"lp", "-d", "matricial", "-o", "raw"}), for at most
// `timeoutSeconds`.
class TPrintCommandSink : public TPrintSink {
  public:
    explicit TPrintCommandSink(std::vector<std::string> command,
                               int timeoutSeconds = kDefaultPrintTimeout)
        : command_(std::move(command)), timeout_(timeoutSeconds) {}
    void print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
               const std::string& title) override;
    // Runs the command on the file itself.
    void printFile(const std::string& path, const std::string& title,
                   const TTextSetup& setup) override;
    const std::vector<std::string>& command() const { return command_; }
    int timeoutSeconds() const { return timeout_; }

  private:
    std::vector<std::string> command_;
    int timeout_;
};

// Hands every job on to another sink and counts the ones it took: what a caller reports as
// printed.
class TCountingSink : public TPrintSink {
  public:
    explicit TCountingSink(std::unique_ptr<TPrintSink> inner) : inner_(std::move(inner)) {}
    void print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
               const std::string& title) override;
    void printFile(const std::string& path, const std::string& title,
                   const TTextSetup& setup) override;
    std::vector<std::string> keptFiles() const override { return inner_->keptFiles(); }
    int jobs() const { return jobs_; }
    // The pages of the jobs handed over as pages (a file printed as it stands counts none).
    long pages() const { return pages_; }

  private:
    std::unique_ptr<TPrintSink> inner_;
    int jobs_ = 0;
    long pages_ = 0;
};

// The command a printer sends its jobs through when none was configured.
std::vector<std::string> defaultPrintCommand();

// The spool folder of the jobs whose settings name no printer; empty (the default): they go to
// defaultPrintCommand(). A host program that keeps such jobs sets it once, before they run.
void setDefaultSpoolFolder(std::string folder);
const std::string& defaultSpoolFolder();
// Where a job whose settings name no printer goes: that folder when one is set, else the command.
std::unique_ptr<TPrintSink> defaultPrintSink();

// ESC/P bytes of a job: reset, line spacing, page length and normal pitch; each item at its
// absolute column position with its attribute codes switched on before and off after; CR LF a line;
// FF a page. Accented letters are printed as their plain letters.
std::string escpBytes(const std::vector<TTextPage>& pages, const TTextSetup& setup);
std::string spoolText(const std::vector<TTextPage>& pages, const TTextSetup& setup);

// A name `stem` + `suffix` in a job folder of its own in TMPDIR (or /tmp), for a file written
// through the output file; the folder goes with the file when this goes out of scope, and one a
// killed job left goes with the next. Raises EOutputFileError when no folder can be had.
class TTempPrintFile {
  public:
    TTempPrintFile(const std::string& stem, const std::string& suffix);
    ~TTempPrintFile();
    TTempPrintFile(const TTempPrintFile&) = delete;
    TTempPrintFile& operator=(const TTempPrintFile&) = delete;
    const std::string& path() const { return path_; }

  private:
    JobFolder folder_;
    std::string path_;
};

// Runs command + {file} directly (no shell) and waits for it, at most `timeoutSeconds`: then it is
// killed with every process it started. Raises EInOutError with the command, its exit status and
// what it wrote to its error output when it cannot start, does not exit with 0 or runs out of time.
void runPrintCommand(const std::vector<std::string>& command, const std::string& file,
                     int timeoutSeconds = kDefaultPrintTimeout);

}  // namespace zv

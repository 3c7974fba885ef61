#pragma once
// The remittance run shared by every writer: validate the batch and log its problems, show the
// inconsistency report, name and write the file, check it, and mark the batch sent.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "layouts/layout.h"
#include "remittance/cell_value.h"
#include "remittance/file_check.h"
#include "remittance/item_checks.h"
#include "remittance/remittance_file.h"
#include "remittance/writer_profile.h"

namespace zv::remessa {

using layouts::FieldOverflow;
using layouts::RecordLayout;

using RowFn = std::function<void(const RowView&)>;

// The long steps of a run, for its progress.
// Writing counts records when their number is known before, else items (WritingItems).
enum class RunPhase { Validation, Writing, Check, WritingItems };

// One row of the inconsistency log.
struct LogEntry {
    std::string mensagem;
    int64_t sequencial = 0;
    int64_t codigo = 0;
};

// Everything the run reads, asks and changes outside itself: the host's queries and forms, the
// database, the user and the clock. The host bridge implements it over the host's forms.
class RunEnvironment {
  public:
    virtual ~RunEnvironment();

    // Q_Pagamento's current row and Q_Parametro's (nullptr when it has none).
    virtual const RowView& batch() = 0;
    virtual const RowView* account() = 0;
    // Q_Arquivo reopened on the whole batch; Q_Lote; Q_Arquivo reopened on one lot.
    virtual void forEachItem(const RowFn& fn) = 0;
    virtual void forEachLot(const RowFn& fn) = 0;
    virtual void forEachItemOfLot(const RowView& lot, LotFilter filter, const RowFn& fn) = 0;
    // The whole batch for the validation pass, whose checks read `columns` (upper case): a row may
    // hold only those. A row asked for another column of the query is given again, whole, and the
    // walk goes on with whole rows, so `fn` must change nothing before its row's last read. The
    // default walks whole rows.
    // The first `skip` rows of the batch are passed over (the validation goes on from there).
    virtual void forEachItemToValidate(const std::vector<std::string_view>& /*columns*/,
                                       const RowFn& fn, int64_t skip = 0) {
        int64_t row = 0;
        forEachItem([&](const RowView& item) {
            if (row++ >= skip) fn(item);
        });
    }
    // Up to `count` of the batch's items as the item table holds them, in no set order, and
    // without the columns only the file query gives (VALOR_TOTAL, say); `fn` gives false to stop.
    // A glance at the batch, never its validation. The default gives none.
    virtual void glanceAtItems(int64_t /*count*/,
                               const std::function<bool(const RowView&)>& /*fn*/) {}
    // Asks that `fn` see each row of the batch, in the order of the whole batch, the first time
    // the items are read whole from the database in that order, before anything else sees the
    // row. `fn` gives false to end that walk there: it and every item walk after it give no more
    // rows until forgetWalks. False when the environment cannot (the default).
    virtual bool watchFirstWholeRead(const std::function<bool(const RowView&)>& /*fn*/) {
        return false;
    }
    // Ends the watch: whether `fn` saw every row of the batch.
    virtual bool endWatch() { return false; }
    // Forgets every walk kept so far, and the watch: the walks start over from the database.
    virtual void forgetWalks() {}
    // Whether the item walks from here on may be made again (a dry run before the writing, say):
    // when not, a walk keeps only the rows a later walk of the same writing reads.
    virtual void setWalksRepeat(bool /*repeat*/) {}

    virtual bool titleSettled(const RowView& item) = 0;
    virtual std::string supplierPersonType(const RowView& item) = 0;
    virtual std::string configValue(const std::string& column) = 0;  // empty when missing
    virtual bool validCpf(const std::string& number) = 0;
    virtual bool validCnpj(const std::string& number) = 0;

    virtual void clearLog() = 0;
    virtual void gravarLogRemessa(const std::string& mensagem, int64_t sequencial,
                                  int64_t codigo) = 0;
    virtual bool logHasRows() = 0;
    // Previews the inconsistency report of the log for this batch; `unlisted` problems of the run
    // were counted but not logged one by one (the log keeps the first kListedInconsistencies).
    virtual void showInconsistencyReport(int64_t unlisted) = 0;

    // Q_Remessa's `remessa` for the batch's payment date.
    virtual std::string nextFileNumber() = 0;
    virtual void showInformation(const std::string& message) = 0;
    virtual void showError(const std::string& message) = 0;
    virtual void showWarning(const std::string& message) = 0;
    virtual void showPlainMessage(const std::string& message) = 0;
    // OpenDialog1 offered with `path`; nullopt when the user cancels.
    virtual std::optional<std::string> chooseOtherFile(const std::string& path) = 0;
    // Whether anything holds `path`, a dangling link included.
    virtual bool fileExists(const std::string& path);
    // Whether a batch other than this one has `bareName` as its file name. The default: none.
    virtual bool fileNameUsed(const std::string& /*bareName*/) { return false; }
    // How many items the batch has, when it can be told without reading them. The default: unknown.
    virtual std::optional<int64_t> itemCount() { return std::nullopt; }
    // Whether a batch of this database is marked sent under `bareName`. The default: none.
    virtual bool fileNameSent(const std::string& /*bareName*/) { return false; }
    // The name of the database in the markers the run leaves (databaseIdentity). The default,
    // empty, is a database that knows no name: its markers are never settled by a run's start.
    virtual std::string databaseIdentity() { return {}; }

    // Sequence + 1, NOME_ARQUIVO and SITUACAO 'E', in one transaction.
    virtual void markSent(const std::string& bareName) = 0;

    // Every row the run logs, in order, in one go; the rows stay when the run ends.
    virtual void writeLogEntries(const std::vector<LogEntry>& entries);
    // `done` of `total` (items for the validation, records for the writing and the check).
    virtual void showProgress(RunPhase /*phase*/, int64_t /*done*/, int64_t /*total*/) {}
    // The file the run writes, under its temporary name until it is put in place.
    virtual std::unique_ptr<StagedFile> stageFile(const std::string& finalPath, CodePage cp);
    // Puts the file in place (`publish`) and marks the batch sent as one step: the marking commits
    // only once the file is in place. The default publishes, then calls markSent.
    virtual void publishAndMarkSent(const std::string& bareName,
                                    const std::function<void()>& publish);
    // Whether batch `sequencialPagamento` is marked sent under `bareName` (a run interrupted
    // between putting its file in place and committing is told by this). The default: yes.
    virtual bool batchSentAs(int64_t sequencialPagamento, const std::string& bareName);
    // The file is in place and its batch sent (before the final message is shown).
    virtual void fileSent(const std::string& /*realPath*/, int64_t /*records*/) {}
    // One line of what the run's start did with the leftovers of an interrupted run.
    virtual void recovered(const std::string& /*what*/) {}

    virtual TDateTime today() = 0;  // the date, without its time
    virtual int secondsOfDay() = 0;
    virtual CodePage codePage() { return CodePage::Windows1252; }
};

// The payment item a problem belongs to.
struct ItemTag {
    int64_t sequencial = 0;  // SEQUENCIAL_TITULO_PAGAR (0 for a transfer)
    int64_t codigo = 0;      // CODIGO_FORNECEDOR
    std::string numeroTitulo;
    std::string key;  // the item's reference in the file
};

struct ComposeProblem {
    ItemTag item;
    std::string message;
};

// Counters a writer advances while it writes (meaning by layout family, see RunCounters).
struct ComposeState {
    bool dryRun = false;  // collect problems instead of raising them; nothing reaches the file
    // The lines reach the file while problems are collected as in a dry run (a batch the
    // validation found clean, written in one pass).
    bool checking = false;
    bool collecting() const { return dryRun || checking; }
    int64_t QtdeRegistrosArquivo = 0;
    int64_t QtdeRegistrosConferidos = 0;
    int64_t QtdeRegistrosRemessa = 0;
    int64_t ValorTotalGeradoCents = 0;
    // A writer that sums the total to pay itself; otherwise it is the batch's VALOR_TOTAL.
    std::optional<int64_t> ValorTotalPagarCents;
    std::vector<std::string> writtenKeys;
    std::vector<ComposeProblem> problems;
    // One line buffer serves every record of the writing: its room is taken once, at the first.
    // (Not a thread's own: such a buffer would keep the library from being unloaded.)
    std::string line;
};

// Validation facts the common steps give a writer's own checks.
struct ValidationContext {
    TDateTime paymentDate;
    TDateTime today;
    const RowView* account = nullptr;  // Q_Parametro's row, when there is one
    int64_t itemIndex = 0;             // of the item at hand in the batch, from 0
};

// What one bank layout adds to the run.
class RemittanceWriter {
  public:
    virtual ~RemittanceWriter();
    virtual const WriterProfile& profile() const = 0;
    virtual const FileLayout& fileLayout() const = 0;
    // The item's key as its detail records carry it.
    virtual std::string itemKey(const RowView& item) const = 0;
    // Settings the writer reads before the validation pass; false when it cannot use one: it has
    // shown its message and the run ends (RunEnd::Cancelled).
    virtual bool checkSettings(RunEnvironment&) const { return true; }
    // The bank's checks of one item; messages appended in the order they are logged.
    virtual void validateItem(const RowView& item, const ValidationContext& ctx,
                              std::vector<std::string>& problems) const = 0;
    // Every column of the item that validateItem and itemKey can read, on any branch: the
    // validation pass reads only these besides the run's own (validationColumns).
    virtual ItemColumns checkedColumns() const = 0;
    // Whether rows of this lot modality get detail records.
    virtual bool modalityHasRecords(const std::string& modality) const = 0;
    // Writes every record of the file to `out`.
    virtual void compose(RunEnvironment& env, LineSink& out, ComposeState& state) const = 0;
    // A writer that shows an error while writing at once leaves no half-written file behind.
    virtual bool removesFileOnWriteError() const { return false; }
    // A writer that shows an error while writing after the check: what was written is checked
    // first, its messages shown, then the error raised.
    virtual bool checksBeforeWriteError() const { return false; }
    // The most records an item takes, and the most records its file may have (0: no limit): a
    // batch that may pass the limit is measured by a dry run before any file is written.
    virtual int64_t recordsPerItemAtMost() const { return 1; }
    virtual int64_t fileRecordLimit() const { return 0; }
};

// The tag of an item's problems.
ItemTag itemTag(const RemittanceWriter& writer, const RowView& item);

// A problem of a dry run, for the item at hand (nullptr: a record of the file or of a lot).
void addComposeProblem(ComposeState& state, const RemittanceWriter& writer, const RowView* item,
                       const std::string& what);

// The one problem of a batch whose file would pass `limit` records, its format's count.
std::string filePastLimitProblem(int64_t limit);

// From the handler of an item's value that does not convert: a dry run collects the problem and
// counts the item as written (its own problem names it); a real run raises the error again.
void setItemAside(ComposeState& state, const RemittanceWriter& writer, const RowView& item,
                  const ConversionError& e);

// What every record context takes from the run: the batch, the account (`noAccount` without
// parameters), today, the time and the payment date.
template <class Ctx>
void startContext(Ctx& ctx, RunEnvironment& env, const RowView& noAccount) {
    ctx.batch = &env.batch();
    ctx.account = env.account();
    ctx.today = env.today();
    ctx.secondsOfDay = env.secondsOfDay();
    if (auto d = ctx.batch->value("DATA_PAGAMENTO").asDate()) ctx.paymentDate = *d;
    if (!ctx.account) ctx.account = &noAccount;
}

// Nothing but printable ASCII: the line as the bank gets it already.
inline bool printableAscii(std::string_view line) {
    for (char c : line)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// Writes the record of `layout` for `ctx`, every character in printable ASCII (bankLine). In a
// dry run a value too long for its field, one that does not convert, or a character without a
// plain stand-in, is collected for the item instead of raised; the line is still written.
template <class Ctx>
void writeRecord(const RemittanceWriter& writer, const RecordLayout<Ctx>& layout, const Ctx& ctx,
                 LineSink& out, ComposeState& state) {
    out.recordShape(layout);
    std::string& line = state.line;
    if (!state.collecting()) {
        layout.renderInto(line, ctx);
        if (printableAscii(line))
            out.writeLine(line);
        else
            out.writeLine(bankLine(layout, line));
        return;
    }
    std::vector<FieldOverflow> overflows;
    try {
        layout.renderInto(line, ctx, &overflows);
    } catch (const ConversionError& e) {
        addComposeProblem(state, writer, ctx.item, "registro " + layout.name() + ": " + e.what());
        line.assign(static_cast<size_t>(layout.length()), ' ');
    }
    for (const auto& o : overflows)
        addComposeProblem(state, writer, ctx.item,
                          "campo " + o.field + " do registro " + o.record + " (posição " +
                              std::to_string(o.first) + ", " + std::to_string(o.width) +
                              " caracteres) recebeu '" + o.value + "', maior que o campo!");
    if (overflows.empty() && printableAscii(line)) {
        out.writeLine(line);
        return;
    }
    std::vector<BadCharacter> bad;
    line = bankLine(layout, line, &bad);
    for (const auto& b : bad)
        state.problems.push_back({ctx.item ? itemTag(writer, *ctx.item) : ItemTag{},
                                  badCharacterMessage(layout, ctx.item, b)});
    out.writeLine(line);
}

// How a run ended without an error.
enum class RunEnd {
    Sent,           // file written, checked, put in place and the batch marked sent
    CheckFailed,    // the check's messages shown; no file left; batch unchanged
    NothingToSend,  // no items and the writer writes no empty file
    Cancelled,      // ended silently after its message (report shown, directory missing, dialog
                    // cancelled): no file left; batch unchanged
};

struct RunResult {
    RunEnd end = RunEnd::Sent;
    std::string path;  // the file written, as its real path
    std::string bareName;
    RunCounters counters;
    int64_t records = 0;  // lines of the file
    int ErroArquivoRemessa = 0;
};

// A cancelled run (RunEnd::Cancelled) as the job ends: the silent abort.
class RunCancelled : public EAbort {
  public:
    RunCancelled() : EAbort("remessa cancelada") {}
    ~RunCancelled() override;
};

// Another run, of this database or another one, holds the remittance folder; nothing was changed.
class FolderLocked : public Exception {
  public:
    explicit FolderLocked(const std::string& folder);
    ~FolderLocked() override;
};

// The day's file numbers (00 to 99) are all taken; nothing was changed.
class DayNumbersExhausted : public Exception {
  public:
    explicit DayNumbersExhausted(const std::string& message) : Exception(message) {}
    ~DayNumbersExhausted() override;
};

// How many of a run's inconsistencies the log, the report and the host list one by one; the rest
// are counted.
inline constexpr int64_t kListedInconsistencies = 1000;

// The columns the validation of `writer`'s items reads, each once: those of the run's own checks
// (the title, the supplier, the amount, the batch's totals and, when the writer checks it, the tax
// number), then the writer's checkedColumns.
ItemColumns validationColumns(const RemittanceWriter& writer);
// Runs the writer over the environment; how it ended is the result's `end`. Database and file
// errors, a folder another run holds and a day without file numbers raise with their message and
// leave the batch unsent.
RunResult runRemittance(const RemittanceWriter& writer, RunEnvironment& env);

// A configuration value read as a whole number: nullopt when it is not one; a missing or empty
// value is 0.
std::optional<int64_t> integerSetting(const std::string& value);
// Settles what interrupted runs left in `folder`, holding its lock: removes every staged copy and
// every unreadable marker; for each marker of this database (env.databaseIdentity), keeps the file
// of a batch that was sent, takes away the very file a run put in place but could not mark sent
// (never one a sent batch names, nor one that is not the file the marker names), and removes the
// marker; a marker of another database is told and left with its file as they are. Each step is
// told to env.recovered. Every run does it first.
void recoverInterruptedRuns(const std::string& folder, RunEnvironment& env);

// Directory and file name with exactly one separator between them.
std::string joinPath(const std::string& directory, const std::string& name);

}  // namespace zv::remessa

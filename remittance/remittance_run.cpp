#include "remittance/remittance_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>

#include "include/zorvafin/remittance_marker.h"
#include "platform/rtl/format.h"
#include "platform/rtl/output_file.h"
#include "platform/rtl/strutils.h"
#include "remittance/field_filling.h"

namespace zv::remessa {

RunEnvironment::~RunEnvironment() = default;
RemittanceWriter::~RemittanceWriter() = default;
RunCancelled::~RunCancelled() = default;

FolderLocked::FolderLocked(const std::string& folder)
    : Exception("A pasta de remessa " + folder +
                " está em uso por outra remessa (deste ou de outro banco de dados): espere ela"
                " terminar e gere esta de novo. Nada foi alterado.") {}
FolderLocked::~FolderLocked() = default;
DayNumbersExhausted::~DayNumbersExhausted() = default;

void RunEnvironment::writeLogEntries(const std::vector<LogEntry>& entries) {
    for (const auto& e : entries) gravarLogRemessa(e.mensagem, e.sequencial, e.codigo);
}

std::unique_ptr<StagedFile> RunEnvironment::stageFile(const std::string& finalPath, CodePage cp) {
    return std::make_unique<StagedFile>(finalPath, cp);
}

bool RunEnvironment::batchSentAs(int64_t, const std::string&) {
    return true;
}

void RunEnvironment::publishAndMarkSent(const std::string& bareName,
                                        const std::function<void()>& publish) {
    publish();
    markSent(bareName);
}

bool RunEnvironment::fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::string joinPath(const std::string& directory, const std::string& name) {
    std::string dir = directory;
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    if (dir.empty()) return name;
    if (dir == "/" || dir == "\\") return dir + name;
    return dir + "/" + name;
}

std::optional<int64_t> integerSetting(const std::string& value) {
    const std::string t = trim(value);
    if (t.empty()) return 0;
    const bool negative = t[0] == '-';
    const std::string_view digits = std::string_view(t).substr(negative || t[0] == '+' ? 1 : 0);
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

ItemTag itemTag(const RemittanceWriter& writer, const RowView& item) {
    ItemTag t;
    t.sequencial = item.value("SEQUENCIAL_TITULO_PAGAR").asInteger();
    t.codigo = item.value("CODIGO_FORNECEDOR").asInteger();
    if (item.hasColumn("NUMERO_TITULO"))
        t.numeroTitulo = trim(item.value("NUMERO_TITULO").asText());
    t.key = writer.itemKey(item);
    return t;
}

void addComposeProblem(ComposeState& state, const RemittanceWriter& writer, const RowView* item,
                       const std::string& what) {
    ItemTag tag;
    std::string who;
    if (item) {
        tag = itemTag(writer, *item);
        if (!tag.numeroTitulo.empty())
            who = "Título " + tag.numeroTitulo + ": ";
        else if (!tag.key.empty())
            who = "Item " + tag.key + ": ";
    }
    state.problems.push_back({std::move(tag), who + what});
}

std::string filePastLimitProblem(int64_t limit) {
    return "O arquivo passaria de " + FormatThousands(limit) +
           " registros, o limite do seu formato: o arquivo não pode ser gerado; divida o "
           "pagamento em pagamentos menores.";
}

void setItemAside(ComposeState& state, const RemittanceWriter& writer, const RowView& item,
                  const ConversionError& e) {
    if (!state.collecting()) throw;
    addComposeProblem(state, writer, &item, e.what());
    state.writtenKeys.push_back(writer.itemKey(item));
}

namespace {

const char* const kNothingToSend =
    "O lote de pagamento não tem pagamentos: não há nada a enviar ao banco e nenhum arquivo foi "
    "gerado.";

std::string titleName(const ItemTag& t) {
    if (!t.numeroTitulo.empty()) return "Título " + t.numeroTitulo;
    return "Item " + t.key;
}

bool hasFractionOfCent(const CellValue& v) {
    try {
        const detail::Decimal d = v.asDecimal();
        return static_cast<int>(d.digits.size()) - d.exponent > 2;
    } catch (const ConversionError&) {
        return false;
    }
}

// Passes the lines on and reports how many of the expected ones are written.
class ProgressSink : public LineSink {
  public:
    ProgressSink(LineSink& out, RunEnvironment& env, int64_t total)
        : out_(out), env_(env), total_(total) {}
    void recordShape(const RecordShape& shape) override { out_.recordShape(shape); }
    void writeLine(std::string_view utf8) override {
        out_.writeLine(utf8);
        if ((++lines_ % 1024) == 0) env_.showProgress(RunPhase::Writing, lines_, total_);
    }
    int64_t lines() const { return lines_; }

  private:
    LineSink& out_;
    RunEnvironment& env_;
    int64_t total_;
    int64_t lines_ = 0;
};

// Beside the final file while it is in place but its batch not yet committed as sent.
std::string markerPathFor(const std::string& finalPath) {
    const std::filesystem::path p(finalPath);
    return (p.parent_path() / pendingMarkerNameFor(p.filename().string())).string();
}

// The marker goes through the output file as every file the run writes: whole or not at all, and
// never over a name that something holds (a marker found now is another run's and stays).
FileIdentity writeMarker(const std::string& marker, int64_t sequencial, const std::string& bareName,
                         const std::string& finalPath, const std::string& database,
                         const std::string& file) {
    const std::string text = pendingMarkerText(
        sequencial, bareName, std::filesystem::path(finalPath).filename().string(), database, file);
    try {
        OutputFileOptions o;
        o.what = "a marca da remessa";
        o.stagedSuffix = ".parcial-marca";
        OutputFile out(marker, o);
        out.write(text);
        out.finish();
        const FileIdentity written = out.identity();
        out.publish();
        return written;
    } catch (const EOutputFileError& e) {
        throw FileWriteError("Erro ao gravar o arquivo de remessa " + finalPath +
                             ": não foi possível marcar a troca de nome (" +
                             (e.error() ? std::string(std::strerror(e.error())) : e.Message()) +
                             ")");
    }
}

std::string realPath(const std::string& path) {
    std::error_code ec;
    auto p = std::filesystem::canonical(path, ec);
    if (ec) p = std::filesystem::absolute(path, ec).lexically_normal();
    return ec ? path : p.string();
}

// "PG" + today's day and month + the payment date's next number. A name another batch has
// already (one of another payment date sent today, say) takes the next number that is free. The
// number has two digits: past 99 the day has no name left (nullopt).
std::optional<std::string> fileNameOfTheDay(RunEnvironment& env) {
    const std::string day = "PG" + FormatDateTime("ddmm", env.today());
    const std::string number = trim(env.nextFileNumber());
    std::string name = day + PreencherZeros(number, 2);
    if (const auto n = layouts::strictWholeNumber(number); n && *n >= 0) {
        int64_t next = *n;
        for (; next <= 99 && env.fileNameUsed(day + PreencherZeros(std::to_string(next), 2));)
            ++next;
        if (next > 99) return std::nullopt;
        name = day + PreencherZeros(std::to_string(next), 2);
    } else if (name.size() != day.size() + 2) {
        return std::nullopt;
    }
    return name;
}

// Why the run is refused when the day has no file name left.
std::string dayNumbersExhausted(RunEnvironment& env) {
    const std::string day = "PG" + FormatDateTime("ddmm", env.today());
    return "Os 100 números de arquivo de remessa do dia " +
           FormatDateTime("dd/mm/yyyy", env.today()) + " (" + day + "00 a " + day +
           "99) já foram usados: o nome do arquivo não tem lugar para outro número. Nenhum "
           "arquivo foi gerado e nada foi alterado; gere esta remessa em outro dia.";
}

// The run's silent end after its message (report shown, directory missing, dialog cancelled).
RunResult cancelled() {
    RunResult r;
    r.end = RunEnd::Cancelled;
    return r;
}

RunResult nothingToSend(RunEnvironment& env) {
    env.showInformation(kNothingToSend);
    RunResult r;
    r.end = RunEnd::NothingToSend;
    return r;
}

// Why a name chosen in the dialog cannot be the file's; empty when it can. The name is stored on
// the batch and read by the bank: printable ASCII only, and no longer than its column.
std::string chosenNameProblem(const std::string& fileName, const std::string& bareName) {
    bool ascii = true;
    std::string shown;
    for (char c : fileName) {
        const bool printable = c >= 0x20 && c <= 0x7E;
        ascii = ascii && printable;
        shown += printable || static_cast<unsigned char>(c) >= 0x80 ? c : '?';
    }
    if (!ascii)
        return "O nome " + shown +
               " tem caracteres que não são ASCII (acentos, cedilha, símbolos especiais ou"
               " caracteres de controle)! Use só letras sem acento, algarismos e sinais simples."
               " Por favor, digite outro nome!";
    if (bareName.size() > 100)
        return "O nome " + bareName +
               " tem mais de 100 caracteres, o que o pagamento guarda! Por favor, digite outro "
               "nome!";
    return {};
}

// Whether `path` names a plain, visible file right inside `folder` (hidden names are the run's
// own staged copies and markers).
bool placedInFolder(const std::string& path, const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path p(path);
    const std::string name = p.filename().string();
    if (name.empty() || name[0] == '.') return false;
    std::error_code ec;
    auto resolved = [&ec](const fs::path& dir) {
        fs::path r = fs::weakly_canonical(fs::absolute(dir, ec), ec).lexically_normal();
        return r.has_filename() ? r : r.parent_path();
    };
    const fs::path parent = resolved(p.parent_path());
    const fs::path dir = resolved(folder);
    return !ec && parent == dir;
}

}  // namespace

namespace {

// Whether the marker `m` may act on its file at all: its own name is the file's marker name and the
// file's stem its bare name, so a marker never reaches a file it was not written beside.
bool markerOwnsItsFile(const PendingMarker& m) {
    return m.path.filename().string() == pendingMarkerNameFor(m.fileName) &&
           std::filesystem::path(m.fileName).stem().string() == m.bareName;
}

// The file `file` (lstat): a regular file whose device, inode and size are `identity`.
bool isTheFileWritten(const std::string& file, const std::string& identity) {
    struct stat st {};
    return !identity.empty() && ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           fileIdentity(file) == identity;
}

FileIdentity parsedIdentity(const std::string& text) {
    FileIdentity id;
    unsigned long long dev = 0, ino = 0;
    long long size = 0;
    if (std::sscanf(text.c_str(), "%llu:%llu:%lld", &dev, &ino, &size) == 3)
        id = {dev, ino, static_cast<std::intmax_t>(size)};
    return id;
}

}  // namespace

void recoverInterruptedRuns(const std::string& folder, RunEnvironment& env) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return;
    // A run removes its own staged copy however it ends, and holds the folder while it writes:
    // one found here is of a killed run, and never a file a batch was sent under.
    for (const std::string& p : removeStaleStagedCopies(folder, kStagedSuffix))
        env.recovered("Cópia parcial de uma remessa interrompida apagada: " + p);
    const std::string self = env.databaseIdentity();
    for (const PendingMarker& m : pendingMarkers(folder)) {
        const std::string file = (fs::path(folder) / m.fileName).string();
        const std::string batch = std::to_string(m.sequencialPagamento);
        if (!m.refusal.empty()) {
            // Not this system's to read: a link, a FIFO, another user's file. Nothing is touched.
            env.recovered("Marca recusada: " + m.refusal + ". Nada foi mexido.");
            continue;
        }
        if (!m.complete) {
            // Written before its file takes its name: it names no file.
            env.recovered("Marca ilegível de uma remessa interrompida apagada: " + m.path.string());
        } else if (self.empty() || m.database != self) {
            env.recovered("Marca " + m.path.string() + " de uma remessa de outro banco de dados (" +
                          (m.database.empty() ? std::string("que ela não diz") : m.database) +
                          "), pagamento " + batch + ", arquivo " + file +
                          ": nada foi mexido; ela fica para aquele banco de dados resolver.");
            continue;
        } else if (env.batchSentAs(m.sequencialPagamento, m.bareName)) {
            // Killed between the commit and the marker's removal: the marker is only left over.
            if (!markerOwnsItsFile(m) || !isTheFileWritten(file, m.file))
                env.recovered("Remessa interrompida do pagamento " + batch +
                              " concluída: o pagamento foi enviado e o arquivo " + file + " fica.");
        } else if (!fs::exists(fs::symlink_status(file, ec))) {
            env.recovered("Remessa interrompida do pagamento " + batch +
                          " desfeita: o pagamento não foi enviado e o arquivo " + file +
                          " não existe.");
        } else if (!markerOwnsItsFile(m) || env.fileNameSent(m.bareName) ||
                   env.fileNameSent(fs::path(m.fileName).stem().string()) ||
                   !isTheFileWritten(file, m.file)) {
            env.recovered("Remessa interrompida do pagamento " + batch +
                          " desfeita: o pagamento não foi enviado; o arquivo " + file +
                          " não é o que ela gravou (ou é de um pagamento enviado) e fica.");
        } else if (removeIfSameFile(file, parsedIdentity(m.file))) {
            env.recovered("Arquivo " + file + " de uma remessa interrompida apagado: o pagamento " +
                          batch + " não foi marcado como enviado.");
        } else {
            env.recovered("Arquivo " + file +
                          " de uma remessa interrompida não pôde ser apagado (" +
                          std::strerror(errno) + "): o pagamento " + batch + " não foi enviado.");
            continue;
        }
        removeIfSameFile(m.path.string(), m.identity);
    }
}

// The validation pass reads only these of each item. A check that reads another column still
// gets it (the pass then goes on with whole rows), so the list costs time when it falls short,
// never a result; every column more is read from each of the batch's items.
ItemColumns validationColumns(const RemittanceWriter& writer) {
    const bool taxNumbers = writer.profile().taxNumbers == TaxNumberCheck::WhenConfigured;
    return columnUnion({
        // checkItem and itemTag (the settled titles and the suppliers' types are looked up by the
        // title and the supplier), and the batch's count on its first item
        {"TIPO", "SEQUENCIAL_TITULO_PAGAR", "CODIGO_FORNECEDOR", "NUMERO_TITULO", "VALOR_BRUTO",
         "QTD_PAGAMENTOS"},
        itemNameColumns(),  // grossAmountProblem's
        taxNumbers ? ItemColumns{"CGC_FORNECEDOR"} : ItemColumns{},
        writer.checkedColumns(),
    });
}

namespace {

// The problems of both passes, streamed: the first kListedInconsistencies are kept whole, to be
// stored together once both passes are done (one transaction); the rest are only counted, so a
// batch whose every item is wrong costs no more memory than a clean one.
class PendingLog {
  public:
    void add(const std::string& message, const ItemTag& tag) {
        if (total_++ < kListedInconsistencies)
            entries_.push_back({message, tag.sequencial, tag.codigo});
    }
    int64_t unlisted() const { return std::max<int64_t>(0, total_ - kListedInconsistencies); }
    // Every entry the log lists is taken: a later problem would only be counted.
    bool full() const { return total_ >= kListedInconsistencies; }
    bool empty() const { return total_ == 0; }
    void store(RunEnvironment& env) {
        if (!entries_.empty()) env.writeLogEntries(entries_);
        entries_ = {};
    }

  private:
    std::vector<LogEntry> entries_;
    int64_t total_ = 0;
};

// The keys of the items the validation pass met, as hashes (8 bytes an item), with the ones the
// writing wrote (in any order, the validation and the writing going side by side): tells whether
// some item got no record without keeping the items.
class ItemKeys {
  public:
    void add(const std::string& key) {
        met_.push_back(hashOf(key));
        sorted_ = false;
    }
    void wrote(const std::string& key) {
        written_.push_back(hashOf(key));
        sorted_ = false;
    }
    bool written(const std::string& key) {
        sort();
        const uint64_t h = hashOf(key);
        return !std::binary_search(met_.begin(), met_.end(), h) ||
               std::binary_search(written_.begin(), written_.end(), h);
    }
    bool allWritten() {
        sort();
        return std::includes(written_.begin(), written_.end(), met_.begin(), met_.end());
    }

  private:
    static uint64_t hashOf(const std::string& key) { return std::hash<std::string>{}(key); }
    void sort() {
        if (sorted_) return;
        for (auto* v : {&met_, &written_}) {
            std::sort(v->begin(), v->end());
            v->erase(std::unique(v->begin(), v->end()), v->end());
        }
        sorted_ = true;
    }
    std::vector<uint64_t> met_;
    std::vector<uint64_t> written_;
    bool sorted_ = true;
};

// The batch as the validation pass met it.
struct ValidatedBatch {
    int64_t items = 0;
    ItemKeys keys;
    BatchTotals totals;
};

// The common checks of one item (settled title, tax number, amount), then the writer's own; the
// messages in the order they are logged.
std::vector<std::string> checkItem(const RemittanceWriter& writer, RunEnvironment& env,
                                   const RowView& item, const ItemTag& tag,
                                   const ValidationContext& vctx, bool checkTaxNumbers) {
    std::vector<std::string> problems;
    if (trim(item.value("TIPO").asText()) == "D") {
        if (env.titleSettled(item)) problems.emplace_back("Título já está liquidado!");
        if (checkTaxNumbers) {
            const std::string cgc = item.value("CGC_FORNECEDOR").asText();
            const bool person = trim(env.supplierPersonType(item)) == "F";
            if (person ? !env.validCpf(cgc) : !env.validCnpj(cgc))
                problems.push_back(std::string(person ? "CPF " : "CNPJ ") + cgc +
                                   " está inválido!");
        }
    }
    // A fraction of a cent cannot reach the file: rounded per item, the items would no longer
    // add up to the batch's total. A value that is no number is reported by the writing.
    if (hasFractionOfCent(item.value("VALOR_BRUTO")))
        problems.push_back(titleName(tag) + ": o valor " +
                           StringReplace(item.value("VALOR_BRUTO").asText(), ".", ",") +
                           " tem fração de centavo!");
    if (std::string p = grossAmountProblem(item); !p.empty()) problems.push_back(std::move(p));
    try {
        writer.validateItem(item, vctx, problems);
    } catch (const ConversionError& e) {
        problems.push_back(e.what());
    }
    return problems;
}

// A row of the item table glanced at: a column only the file query has reads as null, and the
// row is then no proof of anything.
class GlancedRow : public RowView {
  public:
    explicit GlancedRow(const RowView& row) : row_(row) {}
    CellValue value(std::string_view column) const override {
        if (row_.hasColumn(column)) return row_.value(column);
        lacking_ = true;
        return CellValue();
    }
    bool hasColumn(std::string_view column) const override { return row_.hasColumn(column); }
    bool lacking() const { return lacking_; }

  private:
    const RowView& row_;
    mutable bool lacking_ = false;
};

// The validation of the batch, one item at a time in the batch's order; every problem of every
// item is counted, the first ones logged whole. An item is read whole before anything is kept of
// it.
class ItemValidation {
  public:
    ItemValidation(const RemittanceWriter& writer, RunEnvironment& env, ValidatedBatch& out,
                   PendingLog& log)
        : writer_(writer), env_(env), out_(out), log_(log) {
        const RowView& batch = env.batch();
        vctx_.today = env.today();
        if (auto d = batch.value("DATA_PAGAMENTO").asDate()) vctx_.paymentDate = *d;
        vctx_.account = env.account();
        checkTaxNumbers_ = writer.profile().taxNumbers == TaxNumberCheck::WhenConfigured &&
                           integerSetting(env.configValue("validar_cnpj_cpf")) == 1;
    }

    void item(const RowView& item) {
        const ItemTag tag = itemTag(writer_, item);
        std::optional<BatchTotals> first;
        if (out_.items == 0) {
            first.emplace();
            first->items = item.value("QTD_PAGAMENTOS").asInteger();
        }
        const std::vector<std::string> problems =
            checkItem(writer_, env_, item, tag, vctx_, checkTaxNumbers_);
        if (first) {
            out_.totals = *first;
            env_.showProgress(RunPhase::Validation, 0, out_.totals.items);
        }
        // The batch's total is its items' amounts added exactly: the query's own sum goes through
        // floating point and loses the cents of a total of 16 digits.
        if (problems.empty()) try {
                out_.totals.cents += item.value("VALOR_BRUTO").asCents();
            } catch (const ConversionError&) {
                // an amount that is no number is refused by the writing, naming its column
            }
        for (const auto& p : problems) log_.add(p, tag);
        out_.keys.add(tag.key);
        ++vctx_.itemIndex;
        const int64_t done = ++out_.items;
        if (done % 1024 == 0 || done == out_.totals.items)
            env_.showProgress(RunPhase::Validation, done, out_.totals.items);
    }

    // The items not validated yet, read with only the validation's columns.
    void rest() {
        env_.forEachItemToValidate(
            validationColumns(writer_), [&](const RowView& row) { item(row); }, out_.items);
    }

    // Whether up to `count` items of the batch, as the item table holds them, pass the checks.
    // Nothing is kept of them; a check that reads a column only the file query has makes it
    // false.
    bool glanceFindsClean(int64_t count) {
        ValidationContext vctx = vctx_;
        bool clean = true;
        env_.glanceAtItems(count, [&](const RowView& row) {
            const GlancedRow glanced(row);
            clean =
                checkItem(writer_, env_, glanced, itemTag(writer_, glanced), vctx, checkTaxNumbers_)
                    .empty() &&
                !glanced.lacking();
            ++vctx.itemIndex;
            return clean;
        });
        return clean;
    }

  private:
    const RemittanceWriter& writer_;
    RunEnvironment& env_;
    ValidatedBatch& out_;
    PendingLog& log_;
    ValidationContext vctx_;
    bool checkTaxNumbers_ = false;
};

// Takes the problems and written keys the writer leaves in the state at every line, so the state
// holds no more than the record at hand; gives the number of items written.
size_t takeComposed(ComposeState& state, ItemKeys& keys, PendingLog& log) {
    for (const auto& p : state.problems) log.add(p.message, p.item);
    state.problems.clear();
    for (const auto& k : state.writtenKeys) keys.wrote(k);
    const size_t items = state.writtenKeys.size();
    state.writtenKeys.clear();
    return items;
}

// Lines of the dry run are only measured: each must reach the file's code page.
class DrySink : public LineSink {
  public:
    DrySink(CodePage cp, ComposeState& state, ItemKeys& keys, PendingLog& log)
        : cp_(cp), state_(state), keys_(keys), log_(log) {}
    void writeLine(std::string_view utf8) override {
        ++lines_;
        take();
        int64_t pos = 0;
        if (!encodeLine(utf8, cp_, &pos))
            log_.add("Linha " + std::to_string(lines_) + ", posição " + std::to_string(pos) +
                         ": caractere que a página de código do arquivo não representa!",
                     ItemTag{});
    }
    void take() { takeComposed(state_, keys_, log_); }
    int64_t lines() const { return lines_; }

  private:
    CodePage cp_;
    ComposeState& state_;
    ItemKeys& keys_;
    PendingLog& log_;
    int64_t lines_ = 0;
};

// The writing of a batch the validation found clean: the lines go to the file while the
// problems a dry run would find are collected, with the items written for the progress.
class CheckingSink : public LineSink {
  public:
    // `totalItems` may be known only once the first item is read.
    CheckingSink(LineSink& out, RunEnvironment& env, ComposeState& state, ItemKeys& keys,
                 PendingLog& log, const int64_t& totalItems)
        : out_(out), env_(env), state_(state), keys_(keys), log_(log), total_(totalItems) {}
    void recordShape(const RecordShape& shape) override { out_.recordShape(shape); }
    void writeLine(std::string_view utf8) override {
        take();
        out_.writeLine(utf8);
    }
    void take() {
        const int64_t before = items_;
        items_ += static_cast<int64_t>(takeComposed(state_, keys_, log_));
        if (items_ / 1024 != before / 1024)
            env_.showProgress(RunPhase::WritingItems, items_, total_);
    }
    int64_t items() const { return items_; }

  private:
    LineSink& out_;
    RunEnvironment& env_;
    ComposeState& state_;
    ItemKeys& keys_;
    PendingLog& log_;
    const int64_t& total_;
    int64_t items_ = 0;
};

// The items no lot took, each named in the log (the items are walked again: rare).
void logItemsLeftOut(const RemittanceWriter& writer, RunEnvironment& env, ValidatedBatch& validated,
                     PendingLog& log) {
    if (validated.keys.allWritten()) return;
    env.forEachItem([&](const RowView& item) {
        const ItemTag tag = itemTag(writer, item);
        if (validated.keys.written(tag.key)) return;
        log.add(titleName(tag) + " não entrou em nenhum lote do arquivo (modalidade ou finalidade" +
                    " sem lote/registro)! O arquivo não pode ser gerado sem ele.",
                tag);
    });
}

// Dry run of the writing: values too long for their fields, characters the code page lacks and
// items no lot takes are found before any file exists. Gives the lines the file will have.
int64_t dryRun(const RemittanceWriter& writer, RunEnvironment& env, CodePage codePage,
               ValidatedBatch& validated, PendingLog& log) {
    ComposeState dry;
    dry.dryRun = true;
    DrySink probe(codePage, dry, validated.keys, log);
    writer.compose(env, probe, dry);
    probe.take();
    logItemsLeftOut(writer, env, validated, log);
    return probe.lines();
}

// The inconsistency report, then the writer's cancel message: the run ends without a file.
RunResult cancelAfterReport(RunEnvironment& env, const WriterProfile& profile, int64_t unlisted) {
    env.showInconsistencyReport(unlisted);
    if (profile.cancelNotice == CancelNotice::InfoBox)
        env.showInformation("Envio do arquivo cancelado !");
    else
        env.showPlainMessage(
            "Atenção: Envio do arquivo cancelado! Devido as inconsistência o arquivo não foi "
            "gerado");
    return cancelled();
}

struct FilePlace {
    std::string path;
    std::string bareName;
};

// The file's place in the account's folder: the name of the day, or one the user chooses;
// nullopt when the run ends there, its message shown (no folder, the dialog cancelled).
std::optional<FilePlace> chooseFilePlace(RunEnvironment& env, const WriterProfile& profile) {
    FilePlace place;
    const std::optional<std::string> day = fileNameOfTheDay(env);
    if (!day) throw DayNumbersExhausted(dayNumbersExhausted(env));
    place.bareName = *day;

    const RowView* account = env.account();
    const std::string directory =
        account ? trim(account->value("DIRETORIO_ARQUIVO_REMESSA").asText()) : std::string();
    if (directory.empty()) {
        env.showError("É necessário parametrizar o diretório do arquivo de remessa!");
        return std::nullopt;
    }
    place.path = joinPath(directory, place.bareName + std::string(profile.extension));

    // Every name, computed or chosen, is tested until a free one is given (whatever the writer's
    // option): the run never replaces a file, writes outside the account's folder, or sends two
    // batches under one name.
    auto problemOf = [&](bool chosen) -> std::string {
        if (chosen) {
            std::string p = chosenNameProblem(std::filesystem::path(place.path).filename().string(),
                                              place.bareName);
            if (!p.empty()) return p;
            if (!placedInFolder(place.path, directory))
                return "O arquivo " + place.path + " não fica na pasta de remessa " + directory +
                       "! Por favor, digite outro nome!";
        }
        if (env.fileExists(place.path))
            return "O arquivo " + place.path +
                   " já existe no diretório! Por favor, digite outro nome!";
        if (chosen && env.fileNameUsed(place.bareName))
            return "O nome " + place.bareName +
                   " já é o de outro pagamento enviado! Por favor, digite outro nome!";
        return {};
    };
    for (bool chosen = false;; chosen = true) {
        const std::string warning = problemOf(chosen);
        if (warning.empty()) return place;
        env.showWarning(warning);
        auto other = env.chooseOtherFile(place.path);
        if (!other) return std::nullopt;
        // A bare name is one of the remittance folder.
        place.path =
            std::filesystem::path(*other).has_parent_path() ? *other : joinPath(directory, *other);
        place.bareName = std::filesystem::path(place.path).stem().string();
    }
}

// The name of the day in the account's folder when it is free: the place the run takes without
// asking or telling the user anything; nullopt when it must (no folder, no number, a file there).
std::optional<FilePlace> quietFilePlace(RunEnvironment& env, const WriterProfile& profile) {
    const RowView* account = env.account();
    const std::string directory =
        account ? trim(account->value("DIRETORIO_ARQUIVO_REMESSA").asText()) : std::string();
    if (directory.empty()) return std::nullopt;
    const std::optional<std::string> day = fileNameOfTheDay(env);
    if (!day) return std::nullopt;
    FilePlace place{joinPath(directory, *day + std::string(profile.extension)), *day};
    if (env.fileExists(place.path)) return std::nullopt;
    return place;
}

RunCounters runCounters(const ComposeState& state, const WriterProfile& profile,
                        const BatchTotals& totals) {
    RunCounters counters;
    counters.QtdeRegistrosArquivo = state.QtdeRegistrosArquivo;
    counters.QtdeRegistrosConferidos = state.QtdeRegistrosConferidos;
    counters.QtdeRegistrosRemessa = state.QtdeRegistrosRemessa;
    if (profile.keepsRunTotals) {
        counters.ValorTotalGerado = Currency::fromRaw(state.ValorTotalGeradoCents * 100);
        counters.ValorTotalPagar =
            Currency::fromRaw(state.ValorTotalPagarCents.value_or(totals.cents) * 100);
    }
    return counters;
}

// The check of the staged file against the run; its messages are shown.
CheckOutcome checkStaged(const RemittanceWriter& writer, RunEnvironment& env,
                         const StagedFile& file, CodePage codePage, const RunResult& result,
                         const BatchTotals& totals) {
    const RowView& batch = env.batch();
    CheckRequest check;
    check.bankCode = batch.value("CODIGO_BANCO").asInteger();
    check.layoutName = batch.value("LEIAUTE_PAGFOR").asText();
    check.path = file.stagedPath().empty() ? file.finalPath() : file.stagedPath();
    check.fd = file.fd();
    check.codePage = codePage;
    check.progress = [&](int64_t lines) {
        env.showProgress(RunPhase::Check, lines, result.records);
    };
    check.counters = result.counters;
    check.batch = totals;
    check.layout = &writer.fileLayout();
    CheckOutcome outcome = checkRemittanceFile(check);
    for (const auto& m : outcome.messages) env.showInformation(m);
    return outcome;
}

// The file takes its final name and the batch is marked sent together; a marking that fails
// takes the file away again.
void publishAndMark(RunEnvironment& env, StagedFile& file, const FilePlace& place) {
    const std::string marker = markerPathFor(place.path);
    std::optional<FileIdentity> written;
    try {
        env.publishAndMarkSent(place.bareName, [&] {
            written =
                writeMarker(marker, env.batch().value("SEQUENCIAL_PAGAMENTO").asInteger(),
                            place.bareName, place.path, env.databaseIdentity(), file.identity());
            file.publish();
        });
    } catch (...) {
        file.withdraw();
        if (written) removeIfSameFile(marker, *written);
        throw;
    }
    if (written) removeIfSameFile(marker, *written);
}

// How the batch is written.
enum class WriteMode {
    // After the dry run and the user's answers: the problems are all known, none is left.
    Plain,
    // Of a batch the validation found clean: the problems a dry run would find are collected on
    // the way, and the batch is written once.
    Checking,
    // As Checking, while the validation goes along the batch's first whole read: the writing
    // may end early, at the first item with a problem, and its error waits for the validation.
    Validating,
};

// A batch's writing under the file's temporary name, and what it left.
struct BatchWriting {
    WriteMode mode = WriteMode::Plain;
    FilePlace place;
    std::unique_ptr<StagedFile> file;
    ComposeState state;
    // The error that ended the writing, kept for after the check (checksBeforeWriteError) or,
    // while validating, for after the validation; it is raised once they are done.
    std::exception_ptr error;
};

// The one writing of a batch: every record of the file, under its temporary name. An error is
// raised as it comes unless the writing keeps it (BatchWriting::error).
void writeBatch(const RemittanceWriter& writer, RunEnvironment& env, BatchWriting& w,
                ValidatedBatch& validated, PendingLog& log, int64_t expectedLines) {
    const bool checking = w.mode != WriteMode::Plain;
    w.state.checking = checking;
    // Written once: no walk of it is made again but the rare one for items no lot took.
    if (checking) env.setWalksRepeat(false);
    try {
        if (checking) {
            CheckingSink out(*w.file, env, w.state, validated.keys, log, validated.totals.items);
            writer.compose(env, out, w.state);
            out.take();
        } else {
            ProgressSink out(*w.file, env, expectedLines);
            writer.compose(env, out, w.state);
            env.showProgress(RunPhase::Writing, out.lines(), expectedLines);
        }
    } catch (...) {
        if (w.mode != WriteMode::Validating && !writer.checksBeforeWriteError()) throw;
        w.error = std::current_exception();
    }
}

// The written batch closed: a batch with a problem the writing found is refused as the dry run
// refuses it, and its temporary file removed; otherwise the file is finished and checked, then
// put in place and the batch marked sent. A kept write error is raised once the check's messages
// are shown, nothing put in place.
RunResult closeBatch(const RemittanceWriter& writer, RunEnvironment& env, BatchWriting& w,
                     ValidatedBatch& validated, PendingLog& log, CodePage codePage) {
    const WriterProfile& profile = writer.profile();
    if (w.error && !writer.checksBeforeWriteError()) std::rethrow_exception(w.error);
    if (w.mode != WriteMode::Plain) {
        if (!w.error) logItemsLeftOut(writer, env, validated, log);
        if (!log.empty()) {
            w.file.reset();
            log.store(env);
            return cancelAfterReport(env, profile, log.unlisted());
        }
    }
    if (!w.error) {
        try {
            if (w.mode != WriteMode::Plain)
                env.showProgress(RunPhase::WritingItems, validated.items, validated.totals.items);
            w.file->finish();
        } catch (...) {
            if (!writer.checksBeforeWriteError()) throw;
            w.error = std::current_exception();
        }
    }
    if (w.error) w.file->finish();

    RunResult result;
    result.records = w.file->lines();
    result.path = w.place.path;
    result.bareName = w.place.bareName;
    result.counters = runCounters(w.state, profile, validated.totals);
    const CheckOutcome outcome =
        checkStaged(writer, env, *w.file, codePage, result, validated.totals);
    // The temporary file goes with `w.file`: nothing half written reaches the final name.
    if (w.error) std::rethrow_exception(w.error);
    if (outcome.failed) {
        result.ErroArquivoRemessa = 1;
        result.end = RunEnd::CheckFailed;
        return result;
    }

    publishAndMark(env, *w.file, w.place);
    result.path = realPath(w.place.path);
    env.fileSent(result.path, result.records);
    env.showInformation("Arquivo " + result.path + std::string(profile.doneSuffix));
    result.end = RunEnd::Sent;
    return result;
}

// Whether the batch's items could take more records than its format's file may have.
bool mayPassRecordLimit(const RemittanceWriter& writer, RunEnvironment& env) {
    const int64_t limit = writer.fileRecordLimit();
    if (limit <= 0) return false;
    const std::optional<int64_t> items = env.itemCount();
    return items && *items > limit / writer.recordsPerItemAtMost();
}

// How many of the batch's items are glanced at before it is written as it is validated.
constexpr int64_t kGlancedItems = 256;

// A batch is validated on the way of its writing when it takes the name of the day without a
// question and its first items pass the checks: its file is written under the temporary name
// while each item read for it is validated first, so the batch is read once. The writing is kept
// only when every item passed. nullopt when the run goes on as if nothing was written: the batch
// has a problem (its walk then ends at that item, and the batch is validated to its end with
// only the validation's columns, as a batch that fails at its first items is from the start), it
// is empty, or its writing stopped before the validation saw every item; `validated` and `log`
// then hold the whole validation.
std::optional<BatchWriting> writeWhileValidating(const RemittanceWriter& writer,
                                                 RunEnvironment& env, ItemValidation& validation,
                                                 ValidatedBatch& validated, PendingLog& log,
                                                 PendingLog& writeLog, CodePage codePage,
                                                 bool quick) {
    BatchWriting w;
    w.mode = WriteMode::Validating;
    if (env.account() && quick && validation.glanceFindsClean(kGlancedItems))
        if (std::optional<FilePlace> place = quietFilePlace(env, writer.profile())) {
            w.place = std::move(*place);
            w.file = env.stageFile(w.place.path, codePage);
        }
    if (!w.file || !env.watchFirstWholeRead([&](const RowView& item) {
            validation.item(item);
            return log.empty();
        })) {
        validation.rest();
        return std::nullopt;
    }

    // The writing's own problems go to `writeLog`, logged after the validation's.
    writeBatch(writer, env, w, validated, writeLog, 0);
    // A writing that read the batch otherwise (a lot at a time, say) has items left to validate;
    // one that ended at an error has too, and the error is met again by the batch's writing when
    // the validation finds it clean.
    const bool wholeSeen = env.endWatch();
    if (!log.empty() || validated.items == 0 || (!wholeSeen && w.error)) {
        w.file.reset();
        env.forgetWalks();
        validation.rest();
        return std::nullopt;
    }
    if (!wholeSeen) validation.rest();
    if (!log.empty()) {
        w.file.reset();
        env.forgetWalks();
        return std::nullopt;
    }
    return w;
}

}  // namespace

RunResult runRemittance(const RemittanceWriter& writer, RunEnvironment& env) {
    const WriterProfile& profile = writer.profile();

    // Runs of one database go side by side: what they share (the sequence, the batch's state)
    // changes only in the closing transaction, which refuses a batch sent meanwhile.
    // Held from settling the folder's leftovers to the last closing update: no run of any
    // database takes a name, settles a marker or writes in the folder meanwhile.
    const RowView* account = env.account();
    const std::string folder =
        account ? trim(account->value("DIRETORIO_ARQUIVO_REMESSA").asText()) : std::string();
    // Another user who can write the folder could take the file's place: nothing is written there.
    checkRemittanceFolder(folder);
    const std::unique_ptr<FolderLock> folderLock = FolderLock::tryAcquire(folder);
    if (!folderLock) throw FolderLocked(folder);

    recoverInterruptedRuns(folder, env);

    if (profile.logAtStart == LogAtStart::Empty) env.clearLog();
    // Rows the log held before this run stop it; rows another run logs meanwhile are that run's.
    const bool leftOver = env.logHasRows();
    if (!writer.checkSettings(env)) return cancelled();
    // A batch with more items than its format's file has records is refused as it stands; one
    // that may be too big takes the dry run, which tells so before any file is written; the
    // others may be written as they are validated.
    if (const int64_t limit = writer.fileRecordLimit(); limit > 0)
        if (const std::optional<int64_t> items = env.itemCount(); items && *items + 2 > limit) {
            env.writeLogEntries({{filePastLimitProblem(limit), 0, 0}});
            return cancelAfterReport(env, profile, 0);
        }
    const bool quick = !leftOver && !mayPassRecordLimit(writer, env);

    PendingLog log;
    PendingLog writeLog;
    ValidatedBatch validated;
    const CodePage codePage = env.codePage();
    ItemValidation validation(writer, env, validated, log);
    if (std::optional<BatchWriting> w = writeWhileValidating(writer, env, validation, validated,
                                                             log, writeLog, codePage, quick))
        return closeBatch(writer, env, *w, validated, writeLog, codePage);
    const bool empty = validated.items == 0;
    const bool writesFile = !empty || profile.emptyFileQuery == EmptyFileQuery::WriteFile;

    // A clean batch whose file takes the name of the day without a question is written in one
    // pass; the others take the dry run first and write after the user's answers.
    BatchWriting w;
    int64_t expectedLines = 0;
    std::optional<FilePlace> place;
    if (!empty && env.account() && log.empty() && quick && (place = quietFilePlace(env, profile))) {
        w.mode = WriteMode::Checking;
    } else {
        // Without account parameters the run stops at the directory step anyway. A batch whose
        // validation alone filled the listed entries is refused as it stands: its writing would
        // only add to the count of problems not listed, at the cost of a second pass over every
        // item.
        if (writesFile && env.account() && !log.full())
            expectedLines = dryRun(writer, env, codePage, validated, log);
        log.store(env);

        if (leftOver || !log.empty()) return cancelAfterReport(env, profile, log.unlisted());
        if (empty && profile.emptyFileQuery == EmptyFileQuery::EndAfterValidation)
            return nothingToSend(env);
        if (!(place = chooseFilePlace(env, profile))) return cancelled();
        if (empty && profile.emptyFileQuery == EmptyFileQuery::EndBeforeWriting)
            return nothingToSend(env);
    }
    w.place = std::move(*place);
    w.file = env.stageFile(w.place.path, codePage);
    writeBatch(writer, env, w, validated, log, expectedLines);
    return closeBatch(writer, env, w, validated, log, codePage);
}
}  // namespace zv::remessa

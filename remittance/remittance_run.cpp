#include "remittance/remittance_run.h"

#include <exception>
#include <filesystem>
#include <unordered_set>

#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "remittance/field_filling.h"

namespace zv::remessa {

RunEnvironment::~RunEnvironment() = default;
RemittanceWriter::~RemittanceWriter() = default;
RunCancelled::~RunCancelled() = default;

bool RunEnvironment::fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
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
    if (item.hasColumn("NUMERO_TITULO")) t.numeroTitulo = trim(item.value("NUMERO_TITULO").asText());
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

// Lines of the dry run are only measured: each must reach the file's code page.
class ProbeSink : public LineSink {
public:
    ProbeSink(CodePage cp, std::vector<std::string>& badLines) : cp_(cp), bad_(badLines) {}
    void writeLine(std::string_view utf8) override {
        ++lines_;
        int64_t pos = 0;
        if (!encodeLine(utf8, cp_, &pos))
            bad_.push_back("Linha " + std::to_string(lines_) + ", posição " + std::to_string(pos) +
                           ": caractere que a página de código do arquivo não representa!");
    }

private:
    CodePage cp_;
    std::vector<std::string>& bad_;
    int64_t lines_ = 0;
};

}  // namespace

RunResult runRemittance(const RemittanceWriter& writer, RunEnvironment& env) {
    const WriterProfile& profile = writer.profile();
    RunResult result;

    if (profile.logAtStart == LogAtStart::Empty) env.clearLog();
    writer.checkSettings(env);

    const RowView& batch = env.batch();
    ValidationContext vctx;
    vctx.today = env.today();
    if (auto d = batch.value("DATA_PAGAMENTO").asDate()) vctx.paymentDate = *d;
    vctx.account = env.account();

    const bool checkTaxNumbers = profile.taxNumbers == TaxNumberCheck::WhenConfigured &&
                                 integerSetting(env.configValue("validar_cnpj_cpf")) == 1;

    auto log = [&](const std::string& message, const ItemTag& tag) {
        env.gravarLogRemessa(message, tag.sequencial, tag.codigo);
    };

    // Validation pass over the whole batch; every problem of every row is logged.
    std::vector<ItemTag> items;
    BatchTotals totals;
    bool totalsRead = false;
    env.forEachItem([&](const RowView& item) {
        ItemTag tag = itemTag(writer, item);
        if (!totalsRead) {
            totals.items = item.value("QTD_PAGAMENTOS").asInteger();
            totals.cents = item.value("VALOR_TOTAL").asCents();
            totalsRead = true;
        }
        if (trim(item.value("TIPO").asText()) == "D") {
            if (env.titleSettled(item)) log("Título já está liquidado!", tag);
            if (checkTaxNumbers) {
                const std::string cgc = item.value("CGC_FORNECEDOR").asText();
                const bool person = trim(env.supplierPersonType(item)) == "F";
                if (person ? !env.validCpf(cgc) : !env.validCnpj(cgc))
                    log(std::string(person ? "CPF " : "CNPJ ") + cgc + " está inválido!", tag);
            }
        }
        std::vector<std::string> problems;
        // A fraction of a cent cannot reach the file: rounded per item, the items would no longer
        // add up to the batch's total. A value that is no number is reported by the writing.
        if (hasFractionOfCent(item.value("VALOR_BRUTO")))
            problems.push_back(titleName(tag) + ": o valor " +
                               StringReplace(item.value("VALOR_BRUTO").asText(), ".", ",") +
                               " tem fração de centavo!");
        try {
            writer.validateItem(item, vctx, problems);
        } catch (const ConversionError& e) {
            problems.push_back(e.what());
        }
        for (const auto& p : problems) log(p, tag);
        items.push_back(std::move(tag));
        ++vctx.itemIndex;
    });

    const bool writesFile = !items.empty() || profile.emptyFileQuery == EmptyFileQuery::WriteFile;
    const CodePage codePage = env.codePage();

    // Dry run of the writing: values too long for their fields, characters the code page lacks
    // and items no lot takes are found before any file exists. Without account parameters the
    // run stops at the directory step anyway.
    if (writesFile && env.account()) {
        ComposeState dry;
        dry.dryRun = true;
        std::vector<std::string> badLines;
        ProbeSink probe(codePage, badLines);
        writer.compose(env, probe, dry);
        for (const auto& p : dry.problems) log(p.message, p.item);
        for (const auto& b : badLines) log(b, ItemTag{});
        std::unordered_set<std::string> written(dry.writtenKeys.begin(), dry.writtenKeys.end());
        for (const auto& item : items) {
            if (written.count(item.key)) continue;
            log(titleName(item) + " não entrou em nenhum lote do arquivo (modalidade ou finalidade" +
                    " sem lote/registro)! O arquivo não pode ser gerado sem ele.",
                item);
        }
    }

    if (env.logHasRows()) {
        result.ErroArquivoRemessa = 1;
        env.showInconsistencyReport();
        if (profile.cancelNotice == CancelNotice::InfoBox)
            env.showInformation("Envio do arquivo cancelado !");
        else
            env.showPlainMessage(
                "Atenção: Envio do arquivo cancelado! Devido as inconsistência o arquivo não foi gerado");
        throw RunCancelled();
    }
    if (items.empty() && profile.emptyFileQuery == EmptyFileQuery::EndAfterValidation) {
        env.showInformation(kNothingToSend);
        result.end = RunEnd::NothingToSend;
        return result;
    }

    // File name and place.
    const std::string number = env.nextFileNumber();
    std::string bareName = "PG" + FormatDateTime("ddmm", env.today()) + PreencherZeros(trim(number), 2);

    const RowView* account = env.account();
    const std::string directory =
        account ? trim(account->value("DIRETORIO_ARQUIVO_REMESSA").asText()) : std::string();
    if (directory.empty()) {
        env.showError("É necessário parametrizar o diretório do arquivo de remessa!");
        throw RunCancelled();
    }
    std::string path = joinPath(directory, bareName + std::string(profile.extension));

    while (env.fileExists(path)) {
        env.showWarning("O arquivo " + path +
                        " já existe no diretório! Por favor, digite outro nome!");
        auto chosen = env.chooseOtherFile(path);
        if (!chosen) throw RunCancelled();
        path = *chosen;
        bareName = std::filesystem::path(path).stem().string();
        if (profile.existingFile == ExistingFile::AskOnce) break;
    }

    if (items.empty() && profile.emptyFileQuery == EmptyFileQuery::EndBeforeWriting) {
        env.showInformation(kNothingToSend);
        result.end = RunEnd::NothingToSend;
        return result;
    }

    // Write. A failure raises with its message; the file stays as far as it got, unless the
    // writer removes it, or checks what was written before raising.
    ComposeState state;
    bool created = false;
    std::exception_ptr writeError;
    try {
        RemittanceFile file(path, codePage);
        created = true;
        writer.compose(env, file, state);
        file.close();
    } catch (...) {
        if (created && writer.removesFileOnWriteError()) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
        if (!created || !writer.checksBeforeWriteError()) throw;
        writeError = std::current_exception();
    }

    result.path = path;
    result.bareName = bareName;
    result.counters.QtdeRegistrosArquivo = state.QtdeRegistrosArquivo;
    result.counters.QtdeRegistrosConferidos = state.QtdeRegistrosConferidos;
    result.counters.QtdeRegistrosRemessa = state.QtdeRegistrosRemessa;
    if (profile.keepsRunTotals) {
        result.counters.ValorTotalGerado = Currency::fromRaw(state.ValorTotalGeradoCents * 100);
        result.counters.ValorTotalPagar =
            Currency::fromRaw(state.ValorTotalPagarCents.value_or(totals.cents) * 100);
    }

    CheckRequest check;
    check.bankCode = batch.value("CODIGO_BANCO").asInteger();
    check.layoutName = batch.value("LEIAUTE_PAGFOR").asText();
    check.path = path;
    check.codePage = codePage;
    check.counters = result.counters;
    check.batch = totals;
    check.layout = &writer.fileLayout();
    const CheckOutcome outcome = checkRemittanceFile(check);
    for (const auto& m : outcome.messages) env.showInformation(m);
    if (writeError) std::rethrow_exception(writeError);
    if (outcome.failed) {
        result.ErroArquivoRemessa = 1;
        result.end = RunEnd::CheckFailed;
        return result;
    }

    env.markSent(bareName);
    env.showInformation("Arquivo " + path + std::string(profile.doneSuffix));
    result.end = RunEnd::Sent;
    return result;
}

}  // namespace zv::remessa

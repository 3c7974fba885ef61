// zorvafin-host remessa: writes a bank's electronic-payment remittance file for one batch.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "host/host_texts.h"
#include "host/job.h"
#include "host/remittance_queries.h"
#include "host/session.h"
#include "host/terminal_screen.h"
#include "include/zorvafin/enviar_pagamento_banco.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/strutils.h"

namespace zv::host {
namespace {

// Checks a payment batch against the layout asked for, has the library's matching export write the
// remittance file, and reports the outcome. The arguments, the batch's bank and the export are all
// checked before the shared log is emptied and the job is called with its two forms. The outcome
// is read back from the batch's row in the database, from the inconsistency log and from the
// fields the job leaves in the second form. After a normal return, only the state "E" in the
// batch's row counts as sent. Logged or counted problems end in StoppedByInconsistencies, which
// the program turns into exit status 3.
constexpr const char* kExportPrefix = "ex_gera_pagamento_eletronico_";

// Tries each table entry against the loaded library, so the list in an error message names only
// layouts that can be run here. It therefore needs a session whose library is loaded.
std::string knownLayouts(const HostSession& session) {
    std::string list;
    for (const auto& l : kHostRemittanceLayouts) {
        try {
            // Called only for its exception: a failed lookup means the export is absent, and the
            // pointer found is not kept.
            session.job(std::string(kExportPrefix) + l.suffix);
        } catch (const Exception&) {
            continue;  // not in this library
        }
        list += std::string("\n  ") + l.suffix + " (" + l.name + ")";
    }
    return list;
}

// The match is exact, upper and lower case included. The result points into the static table, so
// the loop must go by reference: the address of a copy would dangle. Null means the name is
// unknown.
const HostRemittanceLayout* layoutNamed(const std::string& suffix) {
    for (const auto& l : kHostRemittanceLayouts)
        if (suffix == l.suffix) return &l;
    return nullptr;
}

// Asks the database afresh at each call, because the job changes the row behind the host's back. A
// missing batch gives an empty string, which compares unequal to "E" and so counts as not sent.
std::string batchState(std::int64_t sequencial) {
    TQuery q(kHostAlias);
    q.SQL().Add("SELECT SITUACAO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO");
    q.SQL().Add(" WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento");
    q.ParamByName("sequencial_pagamento").SetAsLargeInt(sequencial);
    q.Open();
    return q.IsEmpty() ? std::string() : q.FieldByName("SITUACAO").AsString();
}

// The observations of the log as the report lists them: the first ones whole, the rest counted
// with the run's problems that were never logged one by one. Gives how many there are in all.
std::int64_t printInconsistencies(std::ostream& out, std::int64_t sequencial,
                                  std::int64_t unlogged) {
    // Caps the lines printed, not the total: the count above the cap is made up from the separate
    // COUNT(*) query.
    constexpr std::int64_t kListed = 1000;
    TQuery count(kHostAlias);
    count.SQL().Add("SELECT COUNT(*) FROM ZORVA_FIN.LOG_REMESSA_PAGFOR");
    count.Open();
    const std::int64_t rows = count.Fields(0).AsLargeInt();
    TQuery q(kHostAlias);
    q.SQL().Add("SELECT SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, OBSERVACAO");
    q.SQL().Add("  FROM ZORVA_FIN.LOG_REMESSA_PAGFOR WHERE ROWNUM <= " + std::to_string(kListed) +
                " ORDER BY ROWID");
    q.Open();
    std::int64_t n = 0;
    for (; !q.Eof(); q.Next()) {
        if (n++ == 0)
            out << hostText("inconsistencias_titulo", "inconsistências do pagamento") << " "
                << sequencial << ":\n";
        out << "  ";
        const std::string titulo = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString();
        // An observation with no title, or with title "0", is printed alone, without the title and
        // supplier in front.
        if (!titulo.empty() && titulo != "0")
            out << hostText("titulo", "título") << " " << titulo << ", "
                << hostText("fornecedor", "fornecedor") << " "
                << q.FieldByName("CODIGO_FORNECEDOR").AsString() << ": ";
        out << q.FieldByName("OBSERVACAO").AsString() << "\n";
    }
    // With 1500 rows in the log, 1000 of them listed, and 20 problems never logged, the rest is
    // 1500 - 1000 + 20 = 520 and the function returns 1520. An empty log with nothing unlogged
    // prints nothing and returns 0, which the callers take to mean that inconsistencies were not
    // the cause.
    const std::int64_t rest = rows - n + unlogged;
    if (rest > 0)
        out << "  "
            << hostText("e mais " + FormatThousands(rest) +
                        " inconsistências, não listadas uma a uma")
            << "\n";
    return n + rest;
}

// What the run's start did with the leftovers of interrupted runs.
void printRecovered(std::ostream& out, const TF_Enviar_Pagamento_Banco_Senha& senha) {
    for (const auto& line : senha.RemessasRecuperadas) out << line << "\n";
}

void printSummary(std::ostream& out, std::int64_t sequencial, const std::string& path,
                  std::int64_t records) {
    TQuery q(kHostAlias);
    q.SQL().Add(kHostBatchSummaryQuery);
    q.ParamByName("sequencial_pagamento").SetAsLargeInt(sequencial);
    q.Open();
    out << hostText("resumo", "resumo") << ":\n"
        << "  " << hostText("arquivo", "arquivo de remessa") << ": " << path << "\n"
        << "  "
        << "lotes"
        << ": " << q.FieldByName("LOTES").AsString() << "\n"
        << "  " << hostText("itens", "itens") << ": " << q.FieldByName("ITENS").AsString() << "\n"
        << "  " << hostText("valor", "valor total") << ": "
        << moneyText(Currency::fromCents(q.FieldByName("TOTAL_CENTAVOS").AsLargeInt())) << "\n"
        << "  " << hostText("registros", "registros") << ": " << records << "\n";
}

void runRemessa(JobContext& ctx) {
    if (ctx.args.size() != 2) throw UsageError("remessa precisa do leiaute e do pagamento");
    const std::string& layout = ctx.args[0];
    const HostRemittanceLayout* known = layoutNamed(layout);
    if (!known) {
        throw UsageError("leiaute desconhecido: " + layout +
                         "; os leiautes conhecidos são:" + knownLayouts(ctx.session));
    }
    // TryStrToInt64 refuses text that is not a number, and the second test refuses zero and
    // negatives, so no query runs with a key that cannot be a batch.
    std::int64_t sequencial = 0;
    if (!TryStrToInt64(ctx.args[1], sequencial) || sequencial <= 0)
        throw UsageError("número de pagamento inválido: " + ctx.args[1]);

    TF_Enviar_Pagamento_Banco form(nullptr, kHostAlias);
    TF_Enviar_Pagamento_Banco_Senha senha(nullptr, kHostAlias);
    // Must come before the reads below, which take the paying account's bank and layout from the
    // form's Q_Pagamento.
    prepareHostRemittanceForm(form, sequencial);  // a missing batch: nothing changed
    const std::int64_t bank = form.Q_Pagamento->FieldByName("CODIGO_BANCO").AsLargeInt();
    const std::string leiaute = Trim(form.Q_Pagamento->FieldByName("LEIAUTE_PAGFOR").AsString());
    // A zero bank or a null leiaute in the table means that the entry does not restrict that
    // property. An entry for bank 237 with a null leiaute accepts any layout setting of an account
    // at 237 and refuses an account at 341.
    if ((known->bank != 0 && known->bank != bank) ||
        (known->leiaute && leiaute != known->leiaute)) {
        throw Exception("o leiaute " + layout + " (" + known->name +
                        ") não serve à conta pagadora do pagamento " + std::to_string(sequencial) +
                        ", que é do banco " + std::to_string(bank) +
                        (leiaute.empty() ? std::string() : ", leiaute " + leiaute) +
                        "; escolha o leiaute do banco da conta");
    }
    JobExport job = nullptr;
    try {
        // Looked up before the log is cleared, so a library without this export leaves the
        // previous run's log as it was.
        job = ctx.session.job(kExportPrefix + layout);
    } catch (const Exception&) {
        throw UsageError("leiaute " + layout +
                         " não existe nesta biblioteca; os leiautes conhecidos são:" +
                         knownLayouts(ctx.session));
    }

    // The log is one shared list, emptied as every run starts: a run is stopped only by its own
    // rows and those left before it began.
    TQuery clear(kHostAlias);
    clear.SQL().Add("DELETE ZORVA_FIN.LOG_REMESSA_PAGFOR");
    clear.ExecSQL();

    // Builds the exception without throwing it, so each handler below keeps its own visible throw.
    // The number in parentheses is the full count, including problems that were not listed.
    auto stoppedBy = [](std::int64_t inconsistencies) {
        return StoppedByInconsistencies(
            hostText("inconsistencias", "parado por inconsistências; nenhum arquivo foi gravado") +
            " (" + std::to_string(inconsistencies) + ")");
    };
    // The export takes the address of a form pointer, not the form itself, so the pointer needs a
    // variable that lives through the call.
    TF_Enviar_Pagamento_Banco* formRef = &form;
    try {
        // The inner block prints the recovery lines whether the job returns or throws, and ahead
        // of anything the outer handlers print. Its rethrow passes the same exception on to them.
        // They are tried in order, so the handler for the general Exception stays last.
        try {
            job(&formRef, &senha, nullptr);
        } catch (...) {
            printRecovered(ctx.out, senha);
            throw;
        }
        printRecovered(ctx.out, senha);
    } catch (const EAbort&) {
        // A cancelled run that left problems behind is reported as stopped by them, giving exit
        // status 3. With none, the original EAbort goes on and the run counts as cancelled, status
        // 1.
        if (const std::int64_t n =
                printInconsistencies(ctx.out, sequencial, senha.InconsistenciasNaoListadas);
            n > 0)
            throw stoppedBy(n);
        throw;
    } catch (const EAnswers& e) {
        // Both signs are required: the state in the database and a path left by the job. If either
        // is missing, the handler looks for inconsistencies instead. If both are there, it only
        // warns, and control falls through to the summary below.
        const bool sent = batchState(sequencial) == "E" && !senha.ArquivoRemessaGerado.empty();
        // An answer that does not fit a dialog of the inconsistency report's end: the run stopped
        // on the inconsistencies all the same.
        if (!sent) {
            const std::int64_t n =
                printInconsistencies(ctx.out, sequencial, senha.InconsistenciasNaoListadas);
            if (n == 0) throw;
            ctx.out << hostText("aviso_resposta_inconsistencias",
                                "aviso: uma resposta não serviu ao diálogo das inconsistências")
                    << " (" << e.what() << ")\n";
            throw stoppedBy(n);
        }
        // The batch is sent already when only the last message's answer did not fit.
        ctx.out
            << hostText(
                   "aviso_resposta",
                   "aviso: o pagamento foi enviado, mas uma resposta não serviu ao último diálogo")
            << " (" << e.what() << ")\n";
    } catch (const Exception& e) {
        // The inconsistency report could not be saved: its inconsistencies are shown all the same.
        if (batchState(sequencial) == "E") throw;
        const std::int64_t n =
            printInconsistencies(ctx.out, sequencial, senha.InconsistenciasNaoListadas);
        if (n == 0) throw;
        // The new exception carries only the count, so the reason the report could not be saved
        // has to be printed here or it would be lost.
        ctx.out << hostText("aviso_relatorio",
                            "aviso: o relatório de inconsistências não pôde ser gravado em")
                << " " << ctx.options.outputDir << " (" << e.what() << ")\n";
        throw stoppedBy(n);
    }

    // The job can return normally without having sent the batch, so a return without an exception
    // is not taken as success.
    if (batchState(sequencial) != "E")
        throw Exception(
            hostText("nao_enviado",
                     "o arquivo não passou na conferência; nenhum arquivo foi gravado e o "
                     "pagamento não foi enviado"));
    std::string path = senha.ArquivoRemessaGerado;
    if (path.empty()) {
        // A library without the path: the name the batch got, in the account's folder.
        const std::string directory =
            form.Q_Parametro->FieldByName("DIRETORIO_ARQUIVO_REMESSA").AsString();
        TQuery name(kHostAlias);
        name.SQL().Add("SELECT NOME_ARQUIVO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO");
        name.SQL().Add(" WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento");
        name.ParamByName("sequencial_pagamento").SetAsLargeInt(sequencial);
        name.Open();
        // With an error code, absolute reports a failure instead of throwing, so a trouble in
        // working out the path to show does not turn a sent batch into a failed run.
        std::error_code ec;
        // Santander's file is a ".TXT"; every other layout writes a ".REM".
        const char* extension = layout == "santander" ? ".TXT" : ".REM";
        const auto file = std::filesystem::path(directory) /
                          (name.FieldByName("NOME_ARQUIVO").AsString() + extension);
        // A relative folder is resolved against the program's working directory, and normalising
        // works on the text alone: "/rem/./a/../PG1.REM" becomes "/rem/PG1.REM".
        path = std::filesystem::absolute(file, ec).lexically_normal().string();
    }
    printSummary(ctx.out, sequencial, path, static_cast<std::int64_t>(senha.QtdeLinhasArquivo));
    ctx.out << hostText("arquivo", "arquivo de remessa") << ": " << path << "\n";
}

}  // namespace

// runRemessa checks the argument count itself, as no limits are set here. The demo command runs
// the job with the highest rank and passes it demoArgs. The layouts in the usage text are typed by
// hand, so a change to the table needs a change here too.
ZV_HOST_JOB(
    remessa,
    {
        .usage = "remessa <leiaute> <pagamento>   (leiaute: bradescocnab240, itau, brasil, real, "
                 "santander, cnab240, bradesco, bradesco_v2, safra, citibank, hsbc, unibanco; um "
                 "leiaute "
                 "desconhecido lista os conhecidos)",
        .summary =
            "gera o arquivo de remessa de pagamento eletrônico de um lote aprovado, na pasta de "
            "remessa da conta pagadora",
        .run = runRemessa,
        .demoRank = 10,
        .demoArgs = {"bradescocnab240", "501"},
    });

}  // namespace zv::host

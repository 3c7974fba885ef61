// zorvafin-host lotes: lists the electronic-payment batches and whether each was sent.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include "host/host_texts.h"
#include "host/job.h"
#include "host/remittance_queries.h"
#include "host/session.h"
#include "include/zorvafin/remittance_marker.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/strutils.h"

namespace zv::host {
namespace {

// The job opens the database, runs the batch query and prints one line for each row. Situation "E"
// means sent, and its text includes the file name when the row has one; another situation is shown
// as still to send, with its code in parentheses. For a batch not yet sent, PendingFiles looks in
// the batch's remittance folder for a marker of an interrupted run, and the file it names is added
// at the end of the line.
std::string stateText(const std::string& situacao, const std::string& file) {
    if (situacao == "E")
        return file.empty() ? hostText("enviado") : hostText("enviado (" + file + ")");
    return hostText("a enviar (" + situacao + ")");
}

// The file of each batch left pending by an interrupted run, by the markers this database left in
// the folders (a marker of another database sharing a folder is about another batch).
class PendingFiles {
  public:
    // The text must have the same form as the one stored in the markers, since the two are
    // compared for equality; the caller gets it from databaseIdentity.
    explicit PendingFiles(std::string database) : database_(std::move(database)) {}
    // Returns an empty string when the folder has no usable marker for the batch. Should two
    // markers name the same batch, emplace keeps the first one read.
    std::string of(const std::string& folder, std::int64_t sequencial) {
        // The entry is made even when the folder turns out to hold no markers, so each folder is
        // read once: twenty batches sharing one folder cost a single read.
        auto [it, fresh] = byFolder_.try_emplace(folder);
        if (fresh)
            for (const PendingMarker& m : pendingMarkers(folder))
                if (m.complete && m.database == database_)
                    it->second.emplace(m.sequencialPagamento, m.fileName);
        const auto found = it->second.find(sequencial);
        return found == it->second.end() ? std::string() : found->second;
    }

  private:
    std::string database_;
    // Folder text to batch number to file name. The folder is keyed exactly as passed, so two
    // spellings of one folder would be read separately.
    std::map<std::string, std::map<std::int64_t, std::string>> byFolder_;
};

void listBatches(JobContext& ctx) {
    ctx.session.openDatabase();
    ctx.session.database();
    TQuery q(kHostAlias);
    q.SQL().Add(kHostBatchListQuery);
    q.Open();
    // An empty result is not an error: the message takes the place of the header and the job ends
    // normally.
    if (q.IsEmpty()) {
        ctx.out << hostText("nenhum_lote", "nenhum lote de pagamento eletrônico") << "\n";
        return;
    }
    ctx.out << hostText("lotes_cabecalho",
                        "número | data | banco | leiaute | itens | total | situação")
            << "\n";
    // SQLite can return a null pointer here, and a std::string cannot be built from one, so null
    // becomes empty text.
    const char* file = sqlite3_db_filename(ctx.session.handle(), "main");
    PendingFiles pending(databaseIdentity(file ? file : ""));
    for (; !q.Eof(); q.Next()) {
        // A sent batch's marker is only a leftover of a run killed after its commit.
        const std::string file =
            q.FieldByName("SITUACAO").AsString() == "E"
                ? std::string()
                : pending.of(Trim(q.FieldByName("DIRETORIO_ARQUIVO_REMESSA").AsString()),
                             q.FieldByName("SEQUENCIAL_PAGAMENTO").AsLargeInt());
        // The total comes as a whole number of cents, so 150000 stands for 1500 reais; fromCents
        // does the scaling before the text is made.
        ctx.out << q.FieldByName("SEQUENCIAL_PAGAMENTO").AsString() << " | "
                << FormatDateTime("dd/mm/yyyy", q.FieldByName("DATA_PAGAMENTO").AsDateTime())
                << " | " << q.FieldByName("CODIGO_BANCO").AsString() << " | "
                << q.FieldByName("LEIAUTE_PAGFOR").AsString() << " | "
                << q.FieldByName("ITENS").AsString() << " | "
                << moneyText(Currency::fromCents(q.FieldByName("TOTAL_CENTAVOS").AsLargeInt()))
                << " | "
                << stateText(q.FieldByName("SITUACAO").AsString(),
                             q.FieldByName("NOME_ARQUIVO").AsString());
        // The name is empty both for a sent batch and for one without a marker, and the line then
        // ends with the situation.
        if (!file.empty())
            ctx.out << "; " << hostText("remessa interrompida, arquivo pendente " + file);
        ctx.out << "\n";
    }
}

}  // namespace

ZV_HOST_JOB(
    lotes,
    {
        .usage = "lotes",
        .summary =
            "lista os lotes de pagamento eletrônico (número, data, banco, leiaute, itens, total, "
            "situação)",
        .maxArgs = 0,
        .usesLibrary = false,
        .run = listBatches,
    });

}  // namespace zv::host

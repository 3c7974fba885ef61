// A cheque print run over 1,000 and 10,000 listed cheques: the pick and numbering, the fronts to a
// spool folder (text dump and PDF) and the movements written back. 10,000 should take at most 12
// times 1,000.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "banks/impressao_cheque.h"
#include "platform/db/bank_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/report/print_sink.h"
#include "platform/report/text_printer.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_screen.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Builds one in-memory database per size and times B_ChequeClick alone; resetting, building the
// form and checking the result happen with the timer paused.
void ChequeRun(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    sqlite3* handle = openServerConnection(":memory:", "BENCH");
    loadSchema(handle);
    TDatabase db("Data_Base");
    db.SetHandle(handle);
    installBankRoutines();
    // Has to match the CODIGO_EMPRESA 1 given to the account and the cheques below.
    serverSession(handle).empresa = Variant(1LL);
    std::string seed =
        "INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE) VALUES (1, 'Z', 'São "
        "Paulo');"
        "INSERT INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, QUANTIDADE_LINHAS, LARGURA,"
        " QUANTIDADE_CHEQUES, LINHA_VALOR, COLUNA_VALOR, LINHA_EXTENSO1, COLUNA_EXTENSO1,"
        " LINHA_EXTENSO2, COLUNA_EXTENSO2, LINHA_NOMINAL, COLUNA_NOMINAL, LINHA_DATA, COLUNA_DATA,"
        " LINHA_ANO, COLUNA_ANO) VALUES (341, 'BANCO', 24, 80, 3, 2, 55, 4, 10, 5, 2, 7, 10, 9, "
        "35, 9, 66);"
        "INSERT INTO ZORVA_FIN.AGENCIA VALUES (1, 341, '0350', 'A');"
        "INSERT INTO ZORVA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA,"
        " NUMERO_CONTA, NOME, CODIGO_EMPRESA) VALUES (10, 1, 45678, 'C', 1);";
    // Values vary by cheque: number 1 gets 101.45, number 996 gets 1096.45 and number 997 starts
    // over at 100.45. DOCUMENTO '-' stands for a cheque not yet numbered.
    for (int i = 1; i <= n; ++i)
        seed +=
            "INSERT INTO ZORVA_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO,"
            " SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO,"
            " NOMINAL, VALOR, DATA) VALUES (" +
            std::to_string(i) + ", 10, 1, 'CHE', '-', 'Fornecedor " + std::to_string(i) + "', " +
            std::to_string(100 + i % 997) + ".45, '2026-12-15 00:00:00');";
    runScript(handle, "bench", seed);
    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path spool =
        fs::temp_directory_path() / ("zv-bench-cheques-" + std::to_string(::getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        // Takes the numbers of an earlier pass away, so that there are again n cheques to number.
        // The spool folder goes too, or an old PDF could satisfy the check below.
        runScript(handle, "reset", "UPDATE ZORVA_FIN.MOVIMENTO_BANCARIO SET DOCUMENTO = '-'");
        fs::remove_all(spool);
        Application->CreateForm(F_Impressao_Cheque_Pelvarin);
        TF_Impressao_Cheque_Pelvarin& w = *F_Impressao_Cheque_Pelvarin;
        w.RDprint1->setSink(std::make_unique<TSpoolFolderSink>(spool.string()));
        // Accepts the printer setup without showing a dialog.
        w.RDprint1->OnSetup = [] { return true; };
        w.E_Banco->SetText("341");
        // Called by hand, as no user leaves the field here.
        w.E_BancoExit(nullptr);
        w.seq_conta = 10;
        w.E_Inicial->SetText("1");
        w.E_Final->SetText("999999");
        w.AtualizaLista();
        HeadlessScreen screen;
        // The answers are queued before the click because nobody is there to give them while it
        // runs.
        screen.Answer(mrYes).Answer(mrNo).Answer(mrNo).Answer(mrNo);
        state.ResumeTiming();
        w.B_ChequeClick(nullptr);
        state.PauseTiming();
        TQuery feitos;
        feitos.SQL().Add(
            "SELECT COUNT(*) FROM ZORVA_FIN.MOVIMENTO_BANCARIO WHERE DOCUMENTO <> '-'");
        feitos.Open();
        // Guards against timing a run that did nothing: all n cheques must have lost their '-' and
        // the first PDF must exist. Otherwise the error text carries the screen transcript, which
        // shows where the run stopped.
        if (feitos.Fields(0).AsInteger() != n || !fs::exists(spool / "0001-Cheque.pdf")) {
            state.SkipWithError(("numbered " + feitos.Fields(0).AsString() + " of " +
                                 std::to_string(n) + "; " + screen.TranscriptText())
                                    .c_str());
            // The break skips the release at the end of the loop, so the form is freed here.
            FreeAndNil(F_Impressao_Cheque_Pelvarin);
            break;
        }
        FreeAndNil(F_Impressao_Cheque_Pelvarin);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    fs::remove_all(spool);
    // The database object lets go of the handle before it is closed, as it is destroyed only after
    // this function's last line.
    db.SetHandle(nullptr);
    closeServerConnection(handle);
}
// A single pass per size, so each reported time is one whole run and not an average.
BENCHMARK(ChequeRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zv

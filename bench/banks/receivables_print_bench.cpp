// Bradesco invoice boletos and Graulmon duplicatas for 1,000 and 10,000 titles on the embedded
// database, to a spool folder, titles marked afterwards. 10,000 should take at most 12 times 1,000.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "banks/boleto_nf.h"
#include "banks/duplicata.h"
#include "include/zorvafin/duplicata_forms.h"
#include "include/zorvafin/rdprint.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/report/print_sink.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// The seeded database and spool folder that both benchmarks work on, built before the timed loop
// and taken down when the benchmark returns.
struct Base {
    explicit Base(int n) {
        handle = openServerConnection(":memory:", "BENCH");
        loadSchema(handle);
        db.SetHandle(handle);
        std::string seed =
            "INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, ENDERECO, BAIRRO,"
            " CEP, CIDADE, UF) VALUES (1, 'CLIENTE', '11222333000144', 'RUA A', 'CENTRO',"
            " '01000-000', 'SAO PAULO', 'SP');";
        // Gives each title its own invoice, the link between the two and a CLAUSULA_IN row under
        // key 0, all with the same number. For i = 1 that is invoice 1 and title "1-1" with a
        // value of 51.45. All titles belong to customer 1.
        for (int i = 1; i <= n; ++i) {
            const std::string k = std::to_string(i);
            seed +=
                "INSERT INTO ZORVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA,"
                " CODIGO_CLIENTE, DATA_EMISSAO) VALUES (" +
                k + ", " + k +
                ", 1, '2026-03-10 00:00:00');"
                "INSERT INTO ZORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER,"
                " NUMERO_TITULO, CODIGO_CLIENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR,"
                " SITUACAO_DUPLICATA) VALUES (" +
                k + ", '" + k + "-1', 1, '2026-03-10 00:00:00', '2026-04-10 00:00:00', " +
                std::to_string(50 + i % 997) +
                ".45, 'G');"
                "INSERT INTO ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"
                " (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (" +
                k + ", " + k +
                ");"
                "INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, " +
                k + ");";
        }
        runScript(handle, "bench", seed);
        spool = fs::temp_directory_path() / ("zv-bench-receber-" + std::to_string(::getpid()));
    }
    // The members outlive this body, so `db` drops the handle before it is closed and does not
    // hold a dead one in its own destructor.
    ~Base() {
        fs::remove_all(spool);
        db.SetHandle(nullptr);
        closeServerConnection(handle);
    }
    sqlite3* handle = nullptr;
    TDatabase db{"Data_Base"};
    fs::path spool;
};

// Times ImprimeBoletos alone. The query and the printer object are set up once and reused, while
// the spool folder and its sink are new for each pass.
void BradescoBoletos(benchmark::State& state) {
    Base base(static_cast<int>(state.range(0)));
    TQuery dados;
    // Bank terms that the seed does not hold, such as the first boleto number 500 or the daily
    // interest 1.5, are supplied as constants, so the rows differ only in the title's own data.
    dados.SQL().Add(
        "SELECT 500 numero_primeiro_boleto, t.sequencial_titulo_receber, t.DATA_VENCIMENTO,"
        " t.DATA_EMISSAO, t.NUMERO_TITULO, t.VALOR, c.CIDADE, c.CEP, c.ENDERECO, c.BAIRRO,"
        " 1.5 MORA_DIARIA, '12.345.678/0001-90' CNPJ, 0 VALOR_DESCONTO, NULL DATA_DESCONTO,"
        " 100 VALOR_MINIMO_BOLETO, 2.5 TAXA_ADICIONAL, 'DM' observacao_especie,"
        " t.CODIGO_CLIENTE, 3 CODIGO_REPRESENTANTE, c.RAZAO_SOCIAL, c.CGC CNPJ_CLIENTE, c.UF"
        " FROM ZORVA_FIN.TITULO_RECEBER t JOIN ZORVA_FIN.CLIENTE c"
        " ON c.CODIGO_CLIENTE = t.CODIGO_CLIENTE ORDER BY t.sequencial_titulo_receber");
    TRDprint rd;
    rd.OnSetup = [] { return true; };
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(base.spool);
        // The sink is handed over to the printer object, unlike the one in the duplicata
        // benchmark, which stays a local variable and is passed by reference.
        rd.setSink(std::make_unique<TSpoolFolderSink>(base.spool.string()));
        // Each pass starts from a closed query, so none can go on from rows that an earlier one
        // has fetched.
        dados.Close();
        state.ResumeTiming();
        ImprimeBoletos(dados, rd, LeiauteBradesco());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Times ImprimeDuplicatasGraulmon on a fresh form for each pass.
void GraulmonDuplicatas(benchmark::State& state) {
    Base base(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(base.spool);
        // Puts the titles back to the 'G' they were seeded with, since printing marks them and a
        // later pass would otherwise start from another state.
        runScript(base.handle, "reset",
                  "UPDATE ZORVA_FIN.TITULO_RECEBER SET SITUACAO_DUPLICATA = 'G'");
        TF_Duplicata_Graulmon f;
        // Joins invoice to link to title to customer. As each title has exactly one link, the
        // joins give one row per title. The trailing space leaves room for further conditions
        // after the where clause.
        f.SQLBase =
            "select nf.data_emissao, nf.nota_saida, t.valor, t.numero_titulo, t.data_vencimento,"
            " c.razao_social, c.endereco, c.cidade descricao, c.uf, c.cep, c.cgc,"
            " c.inscricao_estadual, t.sequencial_titulo_receber"
            " from zorva_mat.nota_saida nf, zorva_fin.relacionamento_titulo_receber rel,"
            " zorva_fin.titulo_receber t, zorva_fin.cliente c"
            " where rel.sequencial_nota_saida = nf.sequencial_nota_saida"
            " and t.sequencial_titulo_receber = rel.sequencial_titulo_receber"
            " and c.codigo_cliente = t.codigo_cliente ";
        TSpoolFolderSink sink(base.spool.string());
        state.ResumeTiming();
        // The form and the sink are destroyed at the end of the pass with the timer running, so
        // their release is part of the measured time.
        ImprimeDuplicatasGraulmon(f, sink);
    }
    // Counts titles, not passes, so the rates reported for the two sizes can be compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BradescoBoletos)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(GraulmonDuplicatas)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zv

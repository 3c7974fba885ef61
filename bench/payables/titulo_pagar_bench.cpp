// The payable-title list opened on 10,000 and 100,000 titles (rows per second and the process's
// peak memory; the larger should stay within 12 times the smaller), and layout-A receipts for
// 1,000 selected titles (pages per second).

#include <benchmark/benchmark.h>

#include <string>

#include "bench/payables/demo_banco.h"
#include "core/u_zorva_db.h"
#include "payables/titulo_pagar.h"
#include "payables/titulo_pagar_data_pagamento.h"
#include "platform/db/field.h"
#include "platform/report/quick_report.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_screen.h"

namespace zv {
namespace {

// The demo database with `n` more open titles spread over its two companies and suppliers.
struct Titulos : bench::DemoBanco {
    explicit Titulos(int n) : DemoBanco({"demo", "demo_payables"}) {
        preenche(
            "INSERT INTO ZORVA_FIN__TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
            "DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, NUMERO_TITULO, "
            "SEQUENCIAL_ESPECIE_TITULO, ORIGEM, CODIGO_EMPRESA, CODIGO_INDICE, "
            "CODIGO_EMPRESA_LOCAL, SITUACAO_APROVACAO, VALOR_PAGO, MULTA, MORA_DIARIA, ABATIMENTO) "
            "VALUES (?1, ?2, '2026-12-01 00:00:00', ?3, ?3, ?4, ?5, ?6, 'D', ?7, 1, ?7, 'N', 0, 0, "
            "0, 0)",
            n, [](sqlite3_stmt* s, int i) {
                sqlite3_bind_int(s, 1, 100000 + i);
                sqlite3_bind_int(s, 2, 801 + i % 3);
                std::string venc = "2027-0" + std::to_string(1 + i % 9) + "-1" +
                                   std::to_string(i % 10) + " 00:00:00";
                sqlite3_bind_text(s, 3, venc.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(s, 4, 100 + i % 1000);
                std::string numero = "B-" + std::to_string(i);
                sqlite3_bind_text(s, 5, numero.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(s, 6, 1 + i % 3);
                sqlite3_bind_int(s, 7, 1 + i % 2);
            });
    }
};

using bench::peakMiB;

void ListOpen(benchmark::State& state) {
    Titulos db(static_cast<int>(state.range(0)));
    HeadlessScreen screen;
    Application->CreateForm(F_Titulo_Pagar);
    std::int64_t rows = 0;
    for (auto _ : state) {
        F_Titulo_Pagar->B_PesquisaClick(nullptr);
        rows += F_Titulo_Pagar->Q_TituloPagar->RecordCount();
    }
    FreeAndNil(F_Titulo_Pagar);
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MiB"] = peakMiB();
}
BENCHMARK(ListOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReceiptLayoutA(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Titulos db(n);
    HeadlessScreen screen;
    Application->CreateForm(F_Titulo_Pagar);
    LimpaClausulaIn(0);
    db.exec(
        ("INSERT INTO ZORVA__CLAUSULA_IN (CHAVE, NUMERO) SELECT 0, "
         "SEQUENCIAL_TITULO_PAGAR FROM ZORVA_FIN__TITULO_PAGAR WHERE "
         "SEQUENCIAL_TITULO_PAGAR >= 100000 LIMIT " +
         std::to_string(n)));
    TF_Titulo_Pagar_DataPagamento& f = *F_Titulo_Pagar_DataPagamento;
    int pages = 0;
    for (auto _ : state) {
        f.Q_Recibo_layoutA->Close();
        f.Q_Recibo_layoutA->Open();
        std::unique_ptr<TQuickRep> r = f.MontaRecibo(LayoutRecibo::A);
        pages += static_cast<int>(r->Prepare().Pages.size());
    }
    FreeAndNil(F_Titulo_Pagar);
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["peak_rss_MiB"] = peakMiB();
}
BENCHMARK(ReceiptLayoutA)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zv

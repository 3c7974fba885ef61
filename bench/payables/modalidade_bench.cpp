// The modality tab of a title with 100 and 1,000 modality rows: opening the tab (rows, totals,
// what is left to assign) and saving one changed row through its checks. The larger should stay
// within 12 times the smaller.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "payables/modalidade_titulo.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace zv {
namespace {

// An in-memory database holding one title with n modality rows, plus the query, form and tab that
// work on it. The constructor builds from the bottom up, since each layer needs the one before:
// connection, schema, seeds, rows, database binding, open query, tab.
struct Titulo {
    explicit Titulo(int n) {
        setServerClock([] { return EncodeDateTime(2026, 12, 15, 10, 0, 0); });
        handle = openServerConnection(":memory:", "ZORVA");
        loadSchema(handle);
        for (const char* s : {"demo", "demo_banks", "demo_payables", "demo_payables_modalidade"})
            loadSeed(handle, s);
        serverSession(handle).empresa = Variant(1);
        // The title is worth 1,000,000 while its rows hold 10 each, so even 1,000 rows add up to
        // just 10,000 and a changed row stays far below the title's value.
        sqlite3_exec(handle,
                     "INSERT INTO ZORVA_FIN__TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, "
                     "CODIGO_FORNECEDOR, VALOR, NUMERO_TITULO, CODIGO_EMPRESA, ORIGEM) VALUES "
                     "(1901, 801, 1000000, '1901', 1, 'D')",
                     nullptr, nullptr, nullptr);
        // One transaction around the rows spares a commit per insert.
        sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 1; i <= n; ++i) {
            std::string sql =
                "INSERT INTO ZORVA_FIN__TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
                "SEQUENCIAL_TITULO_PAGAR, VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, "
                "CODIGO_BANCO_FORNECEDOR) VALUES (" +
                std::to_string(i) + ", 1901, 10, 341, '01', 341)";
            sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        // Must come before the query opens, as the query finds its connection through the name
        // Data_Base.
        database.SetHandle(handle);
        titulo = std::make_unique<TQuery>("Data_Base");
        // The net, updated and open values are all the stored VALOR under other names, so the
        // three start out equal.
        titulo->SQL().SetText(
            "SELECT T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_FORNECEDOR, T.VALOR, T.VALOR_CARTEIRA, "
            "T.DATA_BAIXA, T.VALOR VALOR_LIQUIDO, T.VALOR VALOR_ATUALIZADO, T.VALOR VALOR_ABERTO, "
            "T.VALOR_PAGO FROM ZORVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = 1901");
        titulo->Open();
        dono = new TForm(nullptr);
        auto* folha = new TPanel(dono);
        folha->SetParent(dono);
        tab = std::make_unique<TModalidadesTitulo>(dono, folha, *titulo);
    }
    // Takes things down in reverse: the tab first, because it was given the form and the query,
    // then the form, the query and the connection. The server clock is shared by the process, so
    // it is reset as well.
    ~Titulo() {
        tab.reset();
        freeComponent(dono);
        titulo.reset();
        database.SetHandle(nullptr);
        closeServerConnection(handle);
        setServerClock({});
    }
    sqlite3* handle = nullptr;
    TDatabase database{"Data_Base"};
    std::unique_ptr<TQuery> titulo;
    TForm* dono = nullptr;
    std::unique_ptr<TModalidadesTitulo> tab;
};

// The setup runs once per size, outside the loop. Each pass opens the tab again and saves its last
// row, so changes from earlier passes stay in the database.
void BM_AbreEGravaModalidade(benchmark::State& state) {
    Titulo t(static_cast<int>(state.range(0)));
    int valor = 11;
    for (auto _ : state) {
        t.tab->Abre();
        TQuery& m = *t.tab->Q_Titulo_Modalidade;
        m.Last();
        m.Edit();
        // Gives values from 1 to 20, and two passes in a row never get the same one: 11 gives 12,
        // 19 gives 20, 20 gives 1. Each save therefore carries a real change.
        m.FieldByName("VALOR").SetAsInteger(valor++ % 20 + 1);
        m.Post();
        m.ApplyUpdates();
        m.CommitUpdates();
    }
    // Counts the title's rows, not the saves, so the rates of the two sizes can be compared per
    // row.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AbreEGravaModalidade)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv

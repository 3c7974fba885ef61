// Applying 10,000 cached inserts through a TUpdateSQL in one ApplyUpdates.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/server.h"
#include "platform/db/update_sql.h"

namespace {

constexpr int kInserts = 10000;

void BM_ApplyCachedInserts10k(benchmark::State& state) {
    sqlite3* db = zv::openServerConnection(":memory:");
    zv::TDatabase database("Data_Base");
    database.SetHandle(db);
    for (auto _ : state) {
        // Making the table, opening the query and caching the rows happen off the clock; only
        // ApplyUpdates and CommitUpdates are timed.
        state.PauseTiming();
        // The table is made anew each pass because the same IDs, 1 to 10,000, are inserted again
        // and would collide on the primary key.
        sqlite3_exec(db,
                     "DROP TABLE IF EXISTS ZORVA_FIN__ITEM;"
                     "CREATE TABLE ZORVA_FIN__ITEM (ID NUMBER(9) PRIMARY KEY, NOME VARCHAR2(40), "
                     "VALOR NUMBER(15,2),"
                     " DATA DATE)",
                     nullptr, nullptr, nullptr);
        zv::TQuery q;
        zv::TUpdateSQL upd;
        q.SQL().Add("SELECT ID, NOME, VALOR, DATA FROM ZORVA_FIN.ITEM");
        // Set before any row is posted, so that Post only caches the row and the inserts wait for
        // ApplyUpdates.
        q.SetCachedUpdates(true);
        q.SetUpdateObject(&upd);
        upd.InsertSQL().Add(
            "INSERT INTO ZORVA_FIN.ITEM (ID, NOME, VALOR, DATA) VALUES (:ID, :NOME, :VALOR, "
            ":DATA)");
        q.Open();
        for (int i = 1; i <= kInserts; ++i) {
            q.Append();
            q.FieldByName("ID").SetAsInteger(i);
            q.FieldByName("NOME").SetAsString("Item " + std::to_string(i));
            q.FieldByName("VALOR").SetAsFloat(i * 0.5);
            // The day stays between 1 and 28, a valid January date for any i: 27 gives 28, and 28
            // gives 1 again.
            q.FieldByName("DATA").SetAsDateTime(zv::EncodeDate(2026, 1, 1 + i % 28));
            q.Post();
        }
        state.ResumeTiming();
        q.ApplyUpdates();
        q.CommitUpdates();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
    // The database object outlives the connection, so it lets go of the handle before that is
    // closed.
    database.SetHandle(nullptr);
    zv::closeServerConnection(db);
}
BENCHMARK(BM_ApplyCachedInserts10k)->Unit(benchmark::kMillisecond);

}  // namespace

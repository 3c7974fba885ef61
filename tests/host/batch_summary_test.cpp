// The summary zorvafin-host prints after a batch is sent: its lots, items and total, read from the
// embedded database made from the DDL files and the demo seeds.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/remittance_queries.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Runs host::kHostBatchSummaryQuery on a temporary SQLite file and compares its lot count, item
// count and total in cents, as text, with a table of cases. The fixture opens the file and hands
// the connection to a TDatabase under this alias, by which each TQuery finds it. The cases share
// that one database, so each first empties batch 501 and then moves back the items it needs.
constexpr const char* kAlias = "Summary_Base";

// Batch 501 of the demo seed, whose seven items the cases give their own lot columns and values;
// the items a case leaves out go to batch 502.
class BatchSummary : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test::uniqueTempPath("zv_batch_summary");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string path = (dir_ / "zorvafin.db").string();
        createDatabase(path);
        handle_ = openServerConnection(path);
        loadSeed(handle_, "demo");
        loadSeed(handle_, "demo_remittance");
        database_.SetHandle(handle_);
        // Goes through sql(), which finds the database by alias, so it has to come after
        // SetHandle.
        sql("INSERT INTO ZORVA_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, NUMERO_PAGAMENTO,"
            " DATA_PAGAMENTO, SEQUENCIAL_CONTA_CORRENTE, TIPO, SITUACAO, REMESSA_PIX)"
            " VALUES (502, 43, '2026-12-18 00:00:00', 7, 'E', 'A', 1)");
    }
    void TearDown() override {
        // The handle is detached before it is closed, so that database_ is not left holding a
        // closed connection; the folder goes once the file is no longer open.
        database_.SetHandle(nullptr);
        closeServerConnection(handle_);
        fs::remove_all(dir_);
    }

    void sql(const std::string& text) {
        TQuery q(kAlias);
        q.SQL().Add(text);
        q.ExecSQL();
    }

    fs::path dir_;
    sqlite3* handle_ = nullptr;
    TDatabase database_{kAlias};
};

TEST_F(BatchSummary, LotsAreTheDistinctPairsWithAFinalidade) {
    // An item's FINALIDADE_DOC, MODALIDADE_PAGAMENTO (SQL literals) and VALOR_BRUTO.
    struct Item {
        // Spliced into the UPDATE as written, so text carries its own quotes and NULL stays a real
        // null.
        const char* finalidade;
        const char* modalidade;
        const char* valor;
    };
    struct Case {
        const char* what;
        std::vector<Item> items;
        std::int64_t lotes;
        const char* total;  // in cents
    };
    // For the repeated pair, 100 + 200.5 + 0.25 gives 30075 cents, and 01/01 and 01/31 make two
    // lots. In the last case '1' with '23' and '12' with '3' both join to 123, while '1,' with '2'
    // and '1' with ',2' collide even around a comma, so only a column-by-column comparison finds
    // four.
    const Case cases[] = {
        {"no items", {}, 0, "0"},
        {"a total of 16 digits keeps its cents",
         {{"'01'", "'01'", "4999999999999.99"}, {"'01'", "'01'", "5000000000000.03"}},
         1,
         "1000000000000002"},
        {"a pair repeated is one lot",
         {{"'01'", "'01'", "100"}, {"'01'", "'01'", "200.5"}, {"'01'", "'31'", "0.25"}},
         2,
         "30075"},
        {"items without a finalidade are counted and summed, but make no lot",
         {{"'01'", "'01'", "10"}, {"NULL", "'01'", "20"}, {"NULL", "NULL", "30"}},
         1,
         "6000"},
        {"only items without a finalidade",
         {{"NULL", "'TED'", "1200"}, {"NULL", "'DOC'", "250"}},
         0,
         "145000"},
        {"a null modality is one value of its own",
         {{"'01'", "NULL", "1"},
          {"'01'", "NULL", "2"},
          {"'01'", "'01'", "3"},
          {"'05'", "NULL", "4"}},
         3,
         "1000"},
        {"pairs whose texts run together alike stay apart",
         {{"'1'", "'23'", "1"}, {"'12'", "'3'", "1"}, {"'1,'", "'2'", "1"}, {"'1'", "',2'", "1"}},
         4,
         "400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET SEQUENCIAL_PAGAMENTO = 502"
            " WHERE SEQUENCIAL_PAGAMENTO = 501");
        // Keys restart at 1 in every case, so items used before get their three columns rewritten.
        // A key with no row would update nothing and leave ITENS short.
        int key = 1;
        for (const Item& i : c.items)
            sql(std::string("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET SEQUENCIAL_PAGAMENTO = "
                            "501, FINALIDADE_DOC = ") +
                i.finalidade + ", MODALIDADE_PAGAMENTO = " + i.modalidade + ", VALOR_BRUTO = " +
                i.valor + " WHERE SEQUENCIAL_ITEM_PAGAMENTO = " + std::to_string(key++));

        TQuery q(kAlias);
        q.SQL().Add(host::kHostBatchSummaryQuery);
        q.ParamByName("sequencial_pagamento").SetAsLargeInt(501);
        q.Open();
        // As the summary prints them: a null would be an empty line.
        EXPECT_EQ(q.FieldByName("LOTES").AsString(), std::to_string(c.lotes));
        EXPECT_EQ(q.FieldByName("ITENS").AsString(), std::to_string(c.items.size()));
        EXPECT_EQ(q.FieldByName("TOTAL_CENTAVOS").AsString(), c.total);
        // The summary is exactly one row, even for a batch with no items.
        q.Next();
        EXPECT_TRUE(q.Eof());
    }
}

}  // namespace
}  // namespace zv

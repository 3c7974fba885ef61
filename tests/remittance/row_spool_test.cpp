// Kept item walks: given back exactly as the query gave them, only when whole, and on the host's
// forms only for the walks the writer repeats.

#include "remittance/row_spool.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/remittance_queries.h"
#include "include/zorvafin/enviar_pagamento_banco.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/memory_dataset.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "remittance/host_environment.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;

const char* const kColumns[] = {"TEXTO", "INTEIRO", "GRANDE", "REAL", "MOEDA", "DATA", "FLAG"};

// One row of every column kind a query gives; `fill` sets row `n`.
struct Rows {
    TMemoryDataset ds;
    Rows() {
        ds.addFieldDef("TEXTO", ftString, 100);
        ds.addFieldDef("INTEIRO", ftInteger);
        ds.addFieldDef("GRANDE", ftLargeint);
        ds.addFieldDef("REAL", ftFloat);
        ds.addFieldDef("MOEDA", ftCurrency);
        ds.addFieldDef("DATA", ftDateTime);
        ds.addFieldDef("FLAG", ftBoolean);
        ds.CreateDataSet();
        add({Variant("Nº 5 – ação"), Variant(-7), Variant(9007199254740993LL), Variant(0.1),
             Variant(Currency::fromRaw(12345)), Variant(EncodeDateTime(2026, 12, 15, 8, 30, 5, 7)),
             Variant(true)});
        add({Null(), Null(), Null(), Null(), Null(), Null(), Null()});
        add({Variant(std::string(70000, 'x')), Variant(0), Variant(-1LL), Variant(-1e300),
             Variant(Currency::fromRaw(-1)), Variant(EncodeDate(1899, 12, 30)), Variant(false)});
    }
    void add(const std::vector<Variant>& values) {
        ds.Append();
        for (size_t i = 0; i < values.size(); ++i)
            ds.Fields(static_cast<int>(i)).SetValue(values[i]);
        ds.Post();
    }
};

// What a writer sees of a row: each column's value and its variant kind.
std::vector<std::string> seen(const RowView& row) {
    std::vector<std::string> out;
    for (const char* c : kColumns) {
        const CellValue v = row.value(c);
        out.push_back(std::to_string(v.variant().type()) + ":" + v.asText());
    }
    return out;
}

TEST(RowSpool, KeptRowsAreGivenBackAsTheQueryGaveThem) {
    Rows rows;
    RowSpool spool;
    std::vector<std::vector<std::string>> read, replayed;
    {
        const QueryRow row(rows.ds);
        RowSpool::Recording keep = spool.record("k", rows.ds);
        for (rows.ds.First(); !rows.ds.Eof(); rows.ds.Next()) {
            keep.add();
            read.push_back(seen(row));
        }
        keep.commit();
    }
    ASSERT_EQ(read.size(), 3u);
    int64_t delivered = -1;
    std::vector<CellValue> firstRow;
    EXPECT_EQ(spool.replay(
                  "k",
                  [&](const RowView& r) {
                      replayed.push_back(seen(r));
                      if (firstRow.empty())
                          for (const char* c : kColumns) firstRow.push_back(r.value(c));
                      EXPECT_TRUE(r.hasColumn("texto"));
                      EXPECT_FALSE(r.hasColumn("OUTRA"));
                      EXPECT_THROW(r.value("OUTRA"), MissingColumn);
                  },
                  delivered),
              RowSpool::Replay::Done);
    EXPECT_EQ(delivered, 3);
    EXPECT_EQ(replayed, read);
    // Exact values, beyond their text.
    rows.ds.First();
    for (size_t i = 0; i < firstRow.size(); ++i)
        EXPECT_TRUE(firstRow[i].variant() == cellOf(rows.ds.Fields(static_cast<int>(i))).variant())
            << kColumns[i];
}

TEST(RowSpool, OnlyWholeWalksAreKept) {
    Rows rows;
    RowSpool spool;
    int64_t delivered = 0;
    auto nothing = [](const RowView&) {};
    {  // the walk stopped by an error of its row function
        RowSpool::Recording keep = spool.record("stopped", rows.ds);
        rows.ds.First();
        keep.add();
    }
    EXPECT_EQ(spool.replay("stopped", nothing, delivered), RowSpool::Replay::NotKept);
    {  // one walk at a time: a walk started meanwhile is not kept
        RowSpool::Recording outer = spool.record("outer", rows.ds);
        RowSpool::Recording inner = spool.record("inner", rows.ds);
        for (rows.ds.First(); !rows.ds.Eof(); rows.ds.Next()) {
            outer.add();
            inner.add();
        }
        inner.commit();
        outer.commit();
    }
    EXPECT_EQ(spool.replay("inner", nothing, delivered), RowSpool::Replay::NotKept);
    EXPECT_EQ(spool.replay("outer", nothing, delivered), RowSpool::Replay::Done);
    EXPECT_EQ(delivered, 3);
}

TEST(RowSpool, WithoutATemporaryFolderNothingIsKept) {
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", "/nonexistent-zorvafin-folder", 1);
    Rows rows;
    RowSpool spool;
    {
        RowSpool::Recording keep = spool.record("k", rows.ds);
        for (rows.ds.First(); !rows.ds.Eof(); rows.ds.Next()) keep.add();
        keep.commit();
    }
    if (old)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    int64_t delivered = 0;
    EXPECT_EQ(spool.replay(
                  "k", [](const RowView&) {}, delivered),
              RowSpool::Replay::NotKept);
}

// On the host's forms over the embedded demo database: the items changed in the database between
// two walks show which walks were read again.
class HostWalks : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(ZV_BINARY_DIR) / "remittance_row_spool" /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string path = (dir_ / "zorvafin.db").string();
        createDatabase(path);
        handle_ = openServerConnection(path, "ZORVA");
        loadSeed(handle_, "demo");
        loadSeed(handle_, "demo_remittance");
        database_.SetHandle(handle_);
    }
    void TearDown() override {
        database_.SetHandle(nullptr);
        closeServerConnection(handle_);
        fs::remove_all(dir_);
    }
    void raiseAmounts() {
        TQuery q("Data_Base");
        q.SQL().Add("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET VALOR_BRUTO = VALOR_BRUTO + 1");
        q.ExecSQL();
    }
    static std::vector<int64_t> amounts(const std::function<void(const RowFn&)>& walk) {
        std::vector<int64_t> out;
        walk([&](const RowView& item) { out.push_back(item.value("VALOR_BRUTO").asCents()); });
        return out;
    }

    fs::path dir_;
    sqlite3* handle_ = nullptr;
    TDatabase database_{"Data_Base"};
};

TEST_F(HostWalks, TheWalksTheWriterRepeatsAreReadOnce) {
    struct Case {
        const char* writer;
        bool lotsKept, batchKept;
    };
    for (const Case c : {Case{"bradescocnab240", true, true}, Case{"bradesco", false, true}}) {
        SCOPED_TRACE(c.writer);
        TF_Enviar_Pagamento_Banco form(nullptr, "Data_Base");
        TF_Enviar_Pagamento_Banco_Senha senha(nullptr, "Data_Base");
        host::prepareHostRemittanceForm(form, 501);
        HostFormsEnvironment env(form, senha, *writerProfile(c.writer));
        const MapRow lot01{{"MODALIDADE_PAGAMENTO", T("01")}, {"FINALIDADE_DOC", T("01")}};
        const MapRow lot31{{"MODALIDADE_PAGAMENTO", T("31")}, {"FINALIDADE_DOC", T("01")}};
        auto ofLot = [&](const MapRow& lot) {
            return [&env, &lot](const RowFn& fn) {
                env.forEachItemOfLot(lot, LotFilter::ModalityFirst, fn);
            };
        };
        auto batch = [&](const RowFn& fn) { env.forEachItem(fn); };

        const auto lot01Before = amounts(ofLot(lot01));
        const auto lot31Before = amounts(ofLot(lot31));
        const auto batchBefore = amounts(batch);
        ASSERT_EQ(lot01Before.size(), 1u);
        ASSERT_NE(lot01Before, lot31Before);
        raiseAmounts();
        EXPECT_EQ(amounts(ofLot(lot31)) == lot31Before, c.lotsKept);
        EXPECT_EQ(amounts(ofLot(lot01)) == lot01Before, c.lotsKept);
        EXPECT_EQ(amounts(batch) == batchBefore, c.batchKept);
    }
}

}  // namespace
}  // namespace zv::remessa

// Kept item walks: given back exactly as the query gave them, only when whole, and on the host's
// forms only for the walks the writer repeats; the validation's walk of a few columns.

#include "remittance/row_spool.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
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

// The order is that of the field definitions in Rows: the exact check of the first row pairs entry
// `i` here with field `i` of the dataset, so a column added in one place has to be added at the
// same position in the other.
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
        // 9007199254740993 is 2^53 + 1, which a double cannot hold: kept through a floating value
        // it would come back as 9007199254740992. The date carries 7 milliseconds so that a loss
        // below the second shows too.
        add({Variant("Nº 5 – ação"), Variant(-7), Variant(9007199254740993LL), Variant(0.1),
             Variant(Currency::fromRaw(12345)), Variant(EncodeDateTime(2026, 12, 15, 8, 30, 5, 7)),
             Variant(true)});
        add({Null(), Null(), Null(), Null(), Null(), Null(), Null()});
        // The text is far longer than the 100 declared for its field and than 65535, the most a
        // 16-bit length can count. The other values are zeros, negatives and a very large
        // magnitude, the ends where a stored form may lose a sign or a digit.
        add({Variant(std::string(70000, 'x')), Variant(0), Variant(-1LL), Variant(-1e300),
             Variant(Currency::fromRaw(-1)), Variant(EncodeDate(1899, 12, 30)), Variant(false)});
    }
    // Values go in by position, in the order of the field definitions. The dataset is left on the
    // row just posted, so each walk in these tests starts with First().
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
        // The kind goes before the text because two values of different kinds can read alike:
        // without it, a number given back as a string with the same digits would pass.
        out.push_back(std::to_string(v.variant().type()) + ":" + v.asText());
    }
    return out;
}

TEST(RowSpool, KeptRowsAreGivenBackAsTheQueryGaveThem) {
    Rows rows;
    RowSpool spool;
    std::vector<std::vector<std::string>> read, replayed;
    {
        // One view serves the whole loop: it reads the row the dataset stands on, so `seen(row)`
        // changes with each Next().
        const QueryRow row(rows.ds);
        RowSpool::Recording keep = spool.record("k", rows.ds);
        for (rows.ds.First(); !rows.ds.Eof(); rows.ds.Next()) {
            keep.add();
            read.push_back(seen(row));
        }
        // Without this call the walk would count as broken off, and the replay below would find
        // nothing under "k".
        keep.commit();
    }
    ASSERT_EQ(read.size(), 3u);
    // Starts at a value no count can have, so a replay that leaves it unset cannot pass for one
    // that delivered rows.
    int64_t delivered = -1;
    // A kept row's values hold while its function runs: what is kept longer is copied.
    std::vector<Variant> firstRow;
    EXPECT_EQ(spool.replay(
                  "k",
                  [&](const RowView& r) {
                      replayed.push_back(seen(r));
                      // Filled at the first row alone: from the second row on it already holds one
                      // value per column.
                      if (firstRow.empty())
                          for (const char* c : kColumns) firstRow.push_back(r.value(c).variant());
                      // Column names are found whatever their case; a name the query did not give
                      // is answered with false by hasColumn and with an exception by value.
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
        EXPECT_TRUE(firstRow[i] == cellOf(rows.ds.Fields(static_cast<int>(i))).variant())
            << kColumns[i];
}

TEST(RowSpool, OnlyWholeWalksAreKept) {
    Rows rows;
    RowSpool spool;
    int64_t delivered = 0;
    auto nothing = [](const RowView&) {};
    {  // the walk stopped by an error of its row function
        // Nothing is thrown here: leaving the block destroys the recording with one row of three
        // added and no commit, which is also what unwinding from an error would do.
        RowSpool::Recording keep = spool.record("stopped", rows.ds);
        rows.ds.First();
        keep.add();
    }
    EXPECT_EQ(spool.replay("stopped", nothing, delivered), RowSpool::Replay::NotKept);
    {  // one walk at a time: a walk started meanwhile is not kept
        RowSpool::Recording outer = spool.record("outer", rows.ds);
        // Opened while `outer` is still recording. Its add and commit calls stay in the loop as a
        // caller would make them, and have to pass without effect.
        RowSpool::Recording inner = spool.record("inner", rows.ds);
        for (rows.ds.First(); !rows.ds.Eof(); rows.ds.Next()) {
            outer.add();
            inner.add();
        }
        // The refused recording commits first, while the other is still open, so this also shows
        // that it neither closes nor replaces the walk being kept.
        inner.commit();
        outer.commit();
    }
    EXPECT_EQ(spool.replay("inner", nothing, delivered), RowSpool::Replay::NotKept);
    EXPECT_EQ(spool.replay("outer", nothing, delivered), RowSpool::Replay::Done);
    // Three rows and not six: what was added through `inner` did not end up in the walk of
    // `outer`.
    EXPECT_EQ(delivered, 3);
}

TEST(RowSpool, OneWalkKeptUnderSeveralKeys) {
    Rows rows;
    RowSpool spool;
    std::vector<std::vector<std::string>> read;
    {
        const QueryRow row(rows.ds);
        RowSpool::Recording keep = spool.record(std::string(), rows.ds);
        int n = 0;
        for (rows.ds.First(); !rows.ds.Eof(); rows.ds.Next(), ++n) {
            // Rows 0 and 2 go to "a" and row 1 to "b". Asking for the slot of "a" a second time
            // has to continue it, not start it over, or row 0 would be lost; the change of slot in
            // between checks that interleaved rows are told apart.
            keep.add(keep.slot(n == 1 ? "b" : "a"));
            read.push_back(seen(row));
        }
        EXPECT_TRUE(keep.commit());
    }
    auto replayed = [&](const std::string& key) {
        std::vector<std::vector<std::string>> out;
        int64_t delivered = 0;
        EXPECT_EQ(spool.replay(
                      key, [&](const RowView& r) { out.push_back(seen(r)); }, delivered),
                  RowSpool::Replay::Done);
        // The count is that of the key replayed, 2 for "a" and 1 for "b", not the 3 rows of the
        // recording.
        EXPECT_EQ(delivered, static_cast<int64_t>(out.size()));
        return out;
    };
    EXPECT_EQ(replayed("a"), (std::vector<std::vector<std::string>>{read[0], read[2]}));
    EXPECT_EQ(replayed("b"), (std::vector<std::vector<std::string>>{read[1]}));
    EXPECT_FALSE(spool.kept(""));
}

TEST(RowSpool, WithoutATemporaryFolderNothingIsKept) {
    const char* old = std::getenv("TMPDIR");
    // Copied before setenv, which may change or free the text that getenv pointed to. After that,
    // `old` serves just to tell whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", "/nonexistent-zorvafin-folder", 1);
    Rows rows;
    RowSpool spool;
    {
        // Record, add and commit all run with no folder to write to: a spool that cannot keep rows
        // must not disturb the walk itself, so none of these may throw.
        RowSpool::Recording keep = spool.record("k", rows.ds);
        for (rows.ds.First(); !rows.ds.Eof(); rows.ds.Next()) keep.add();
        keep.commit();
    }
    // The environment belongs to the whole process, so it is put back before the checks, for the
    // tests that run after this one. A variable that was not set is removed again, since an empty
    // one is not the same as none.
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
        // The test's name and the process id keep runs in parallel from sharing one database file;
        // a folder left behind under the same name is cleared first.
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
        // The forms and queries of these tests find the connection by the name "Data_Base", so the
        // raised amounts and the walks go through the same database.
        database_.SetHandle(handle_);
    }
    void TearDown() override {
        // The handle is taken back from `database_` before it is closed, as the member outlives
        // this function; the folder goes last, once its database file is no longer open.
        database_.SetHandle(nullptr);
        closeServerConnection(handle_);
        fs::remove_all(dir_);
    }
    // Adds 1,00, or 100 cents, to every row of the table. A walk read again then differs from its
    // earlier amounts, while one given back from the spool still equals them.
    void raiseAmounts() {
        TQuery q("Data_Base");
        q.SQL().Add("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET VALOR_BRUTO = VALOR_BRUTO + 1");
        q.ExecSQL();
    }
    // Runs the walk to its end and gives the amounts in cents, in the order received. An empty
    // result means that the walk gave no row.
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
    // Form and environment are new for each writer, so no kept walk passes from one to the next.
    // The raise made for the first writer stays in the database, which does no harm because the
    // amounts to compare with are read anew.
    for (const Case c : {Case{"bradescocnab240", true, true}, Case{"bradesco", false, true}}) {
        SCOPED_TRACE(c.writer);
        TF_Enviar_Pagamento_Banco form(nullptr, "Data_Base");
        TF_Enviar_Pagamento_Banco_Senha senha(nullptr, "Data_Base");
        host::prepareHostRemittanceForm(form, 501);
        HostFormsEnvironment env(form, senha, *writerProfile(c.writer));
        const MapRow lot01{{"MODALIDADE_PAGAMENTO", T("01")}, {"FINALIDADE_DOC", T("01")}};
        const MapRow lot31{{"MODALIDADE_PAGAMENTO", T("31")}, {"FINALIDADE_DOC", T("01")}};
        // The walk returned holds the lot by reference, so the lot rows are named variables that
        // outlive it.
        auto ofLot = [&](const MapRow& lot) {
            return [&env, &lot](const RowFn& fn) {
                env.forEachItemOfLot(lot, LotFilter::ModalityFirst, fn);
            };
        };
        auto batch = [&](const RowFn& fn) { env.forEachItem(fn); };

        const auto lot01Before = amounts(ofLot(lot01));
        const auto lot31Before = amounts(ofLot(lot31));
        const auto batchBefore = amounts(batch);
        // Guards for the comparisons below: lot 01 has an item whose amount can change, and the
        // two lots differ, so one lot's rows given for the other would be noticed.
        ASSERT_EQ(lot01Before.size(), 1u);
        ASSERT_NE(lot01Before, lot31Before);
        raiseAmounts();
        // The lots are asked in the reverse of the first order, so rows have to be found by their
        // lot and not by their turn. Where `lotsKept` is false the raise has to show, so the check
        // works in both directions.
        EXPECT_EQ(amounts(ofLot(lot31)) == lot31Before, c.lotsKept);
        EXPECT_EQ(amounts(ofLot(lot01)) == lot01Before, c.lotsKept);
        EXPECT_EQ(amounts(batch) == batchBefore, c.batchKept);
    }
}

// A watch that says stop at a row ends that walk there, whether the batch is read whole or split
// by lots, and every item walk after it gives no row until the walks are forgotten.
TEST_F(HostWalks, AWatchThatStopsEndsTheWalksUntilForgotten) {
    const MapRow lot01{{"MODALIDADE_PAGAMENTO", T("01")}, {"FINALIDADE_DOC", T("01")}};
    for (const bool byLot : {false, true}) {
        SCOPED_TRACE(byLot ? "split by lots" : "whole batch");
        TF_Enviar_Pagamento_Banco form(nullptr, "Data_Base");
        TF_Enviar_Pagamento_Banco_Senha senha(nullptr, "Data_Base");
        host::prepareHostRemittanceForm(form, 501);
        HostFormsEnvironment env(form, senha, *writerProfile("bradescocnab240"));
        auto walk = [&](const RowFn& fn) {
            if (byLot)
                env.forEachItemOfLot(lot01, LotFilter::ModalityFirst, fn);
            else
                env.forEachItem(fn);
        };
        const size_t whole = amounts([&](const RowFn& fn) { env.forEachItem(fn); }).size();
        // With more than two items, a stop at the second falls before the end of the batch and
        // cannot be mistaken for a walk that simply finished.
        ASSERT_GT(whole, 2u);
        // The walk that counted the items may have been kept; forgetting it makes the watched walk
        // a first read again.
        env.forgetWalks();

        int watched = 0;
        // The watch answers true at the first row and false at the second, so `watched` ends at 2.
        // It counts rows of the batch even when the walk asked for is that of one lot.
        ASSERT_TRUE(env.watchFirstWholeRead([&](const RowView&) { return ++watched < 2; }));
        const size_t given = amounts(walk).size();
        EXPECT_EQ(watched, 2);
        // The row at which the watch says stop is not given to the walk's own function, which
        // leaves one row at most.
        EXPECT_LT(given, 2u);
        EXPECT_FALSE(env.endWatch());
        // Both kinds of walk are tried, whichever of them was stopped: the stop holds for the
        // environment, not for the one walk.
        EXPECT_TRUE(amounts([&](const RowFn& fn) { env.forEachItem(fn); }).empty());
        EXPECT_TRUE(amounts([&](const RowFn& fn) {
                        env.forEachItemOfLot(lot01, LotFilter::ModalityFirst, fn);
                    }).empty());
        env.forgetWalks();
        EXPECT_EQ(amounts([&](const RowFn& fn) { env.forEachItem(fn); }).size(), whole);
    }
}

TEST_F(HostWalks, TheFirstLotAskedReadsTheBatchOnceForEveryLot) {
    for (const bool repeat : {true, false}) {
        SCOPED_TRACE(repeat ? "walks repeat" : "written once");
        TF_Enviar_Pagamento_Banco form(nullptr, "Data_Base");
        TF_Enviar_Pagamento_Banco_Senha senha(nullptr, "Data_Base");
        host::prepareHostRemittanceForm(form, 501);
        HostFormsEnvironment env(form, senha, *writerProfile("bradescocnab240"));
        // Set before the first walk, since the choice of keeping lot 01 itself is made while that
        // walk reads the batch.
        env.setWalksRepeat(repeat);
        const MapRow lot01{{"MODALIDADE_PAGAMENTO", T("01")}, {"FINALIDADE_DOC", T("01")}};
        const MapRow lot31{{"MODALIDADE_PAGAMENTO", T("31")}, {"FINALIDADE_DOC", T("01")}};
        const MapRow none{{"MODALIDADE_PAGAMENTO", T("99")}, {"FINALIDADE_DOC", T("01")}};
        auto ofLot = [&](const MapRow& lot) {
            return [&env, &lot](const RowFn& fn) {
                env.forEachItemOfLot(lot, LotFilter::ModalityFirst, fn);
            };
        };
        const auto lot01Before = amounts(ofLot(lot01));
        raiseAmounts();
        // Lot 31 was kept when lot 01 was read; lot 01 itself only when walks repeat.
        const auto lot31Kept = amounts(ofLot(lot31));
        EXPECT_EQ(amounts(ofLot(lot01)) == lot01Before, repeat);
        // A lot without items gives no rows, and asking for it does not upset the lots already
        // kept, as the check of lot 31 after it shows.
        EXPECT_TRUE(amounts(ofLot(none)).empty());
        // A second raise, so that lot 31 is asked twice with different amounts in the database.
        // Both answers have to be the same, also when walks do not repeat.
        raiseAmounts();
        EXPECT_EQ(amounts(ofLot(lot31)), lot31Kept);
        // What the database gives the lot, read apart (two raises of 1,00 later).
        TF_Enviar_Pagamento_Banco other(nullptr, "Data_Base");
        host::prepareHostRemittanceForm(other, 501);
        // A new environment has nothing kept, so its lot is read from the database as it stands
        // now.
        HostFormsEnvironment fresh(other, senha, *writerProfile("bradesco"));
        std::vector<int64_t> lot31Now;
        fresh.forEachItemOfLot(lot31, LotFilter::ModalityFirst, [&](const RowView& item) {
            // Two raises of 100 cents are taken off. The result equals `lot31Kept` only if those
            // rows were read before the first raise, that is, during the walk of lot 01.
            lot31Now.push_back(item.value("VALOR_BRUTO").asCents() - 200);
        });
        EXPECT_EQ(lot31Now, lot31Kept);
    }
}

// Every value of the whole batch as text, for the columns given.
std::vector<std::string> valuesOf(const RowView& item,
                                  const std::vector<std::string_view>& columns) {
    std::vector<std::string> out;
    for (std::string_view c : columns) {
        const CellValue v = item.value(c);
        // The name is written as the caller spelled it, so two results can be compared only when
        // they were made with the same list.
        out.push_back(std::string(c) + "=" + std::to_string(v.variant().type()) + ":" + v.asText());
    }
    return out;
}

TEST_F(HostWalks, TheValidationReadsItsColumnsAndAnyOtherItAsksFor) {
    TF_Enviar_Pagamento_Banco form(nullptr, "Data_Base");
    TF_Enviar_Pagamento_Banco_Senha senha(nullptr, "Data_Base");
    host::prepareHostRemittanceForm(form, 501);
    HostFormsEnvironment env(form, senha, *writerProfile("bradescocnab240"));
    // One name is in lower case and one is no column at all: the list given to the validation walk
    // may hold both, and the unknown one is passed over until its value is asked for.
    const std::vector<std::string_view> narrow{"VALOR_BRUTO", "DATA_VENCIMENTO_ORIGINAL",
                                               "qtd_pagamentos", "NAO_E_COLUNA", "TIPO"};
    const std::vector<std::string_view> asked{"VALOR_BRUTO", "DATA_VENCIMENTO_ORIGINAL",
                                              "QTD_PAGAMENTOS", "TIPO"};
    std::vector<std::vector<std::string>> whole;
    env.forEachItem([&](const RowView& item) {
        auto v = valuesOf(item, asked);
        // The supplier's name goes last, outside `asked`, so that the checks below can take it
        // with `back()`.
        v.push_back(item.value("RAZAO_SOCIAL_FAVORECIDO").asText());
        whole.push_back(v);
    });
    ASSERT_EQ(whole.size(), 7u);

    // Only the columns given: the same values, of the same kinds.
    std::vector<std::vector<std::string>> read;
    env.forEachItemToValidate(narrow, [&](const RowView& item) {
        // hasColumn answers for the columns of the batch, not for those read so far, and asking it
        // does not cause the item to be given again: the number of items read still matches.
        EXPECT_TRUE(item.hasColumn("RAZAO_SOCIAL_FAVORECIDO"));
        EXPECT_FALSE(item.hasColumn("NAO_E_COLUNA"));
        EXPECT_THROW(item.value("NAO_E_COLUNA"), MissingColumn);
        read.push_back(valuesOf(item, asked));
    });
    ASSERT_EQ(read.size(), whole.size());
    for (size_t i = 0; i < read.size(); ++i) {
        // The name is borrowed from the whole walk instead of being asked from the item, which
        // would have led to a fuller read and spoiled the check of the narrow one.
        read[i].push_back(whole[i].back());
        EXPECT_EQ(read[i], whole[i]) << i;
    }

    // A column not read, asked from the third item on: that item is given again, whole, and so
    // is every item after it.
    read.clear();
    int calls = 0;
    env.forEachItemToValidate(narrow, [&](const RowView& item) {
        ++calls;
        auto v = valuesOf(item, asked);
        // Items 0 and 1 borrow the name. At item 2 the column is asked for, that call ends before
        // its push_back, and the same item comes again with `read.size()` still 2, so nothing is
        // added twice. A row function used here should therefore leave its lasting effects until
        // after its reads.
        v.push_back(read.size() >= 2 ? item.value("RAZAO_SOCIAL_FAVORECIDO").asText()
                                     : whole[read.size()].back());
        read.push_back(v);
    });
    EXPECT_EQ(read, whole);
    // Seven items plus the one given twice. A second repeat would make 9, so the items after the
    // third have to arrive with all their columns.
    EXPECT_EQ(calls, 8);
}

TEST_F(HostWalks, SupplierTypesReadOnceAreTheSupplierRows) {
    TF_Enviar_Pagamento_Banco form(nullptr, "Data_Base");
    TF_Enviar_Pagamento_Banco_Senha senha(nullptr, "Data_Base");
    host::prepareHostRemittanceForm(form, 501);
    HostFormsEnvironment env(form, senha, *writerProfile("bradescocnab240"));
    std::vector<std::string> expected, got;
    env.forEachItem([&](const RowView& item) {
        // The expected type is asked from the supplier table item by item, apart from the
        // environment, so the two lists line up by position.
        TQuery q("Data_Base");
        q.SQL().Add("SELECT TIPO_PESSOA FROM ZORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :c");
        q.ParamByName("c").SetAsLargeInt(item.value("CODIGO_FORNECEDOR").asInteger());
        q.Open();
        expected.push_back(q.IsEmpty() ? "?" : q.Fields(0).AsString());
        got.push_back(env.supplierPersonType(item));
    });
    // A supplier outside the batch is asked on its own.
    const MapRow outside{{"CODIGO_FORNECEDOR", CellValue::number(int64_t{987654321})}};
    EXPECT_EQ(env.supplierPersonType(outside), "");
    // The "?" marked a supplier without a row; the environment answers such a supplier with empty
    // text, so the marks are emptied before the lists are compared.
    for (auto& e : expected)
        if (e == "?") e.clear();
    EXPECT_EQ(got, expected);
    // At least one type has to be filled in, or two lists of empty texts would agree without
    // proving anything.
    EXPECT_NE(std::count(got.begin(), got.end(), std::string()), static_cast<long>(got.size()));
}

}  // namespace
}  // namespace zv::remessa

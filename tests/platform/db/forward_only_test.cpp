/*
 * Checks a query that can only be read forwards: it holds one current row, counts rows as they are
 * fetched and goes back to the start by running its statement again. The fixture fills a fresh
 * database for each test and sets up a closed query; a test then binds a lot number, opens the
 * query and walks it into a string of ids and row numbers. Comparing such strings shows order,
 * numbering and position at once. The order of calls matters: the mode and the parameters are set
 * before the open, and a query is closed before it is opened with other parameters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/update_sql.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/db/db_fixture.h"

namespace zv {
namespace {

using test::MemoryDatabase;

// Lot 1 has three rows, lot 2 has one and lot 9, used for the empty case, has none. Raw SQL has to
// use the ZORVA_FIN__ITEM spelling, while the queries under test write ZORVA_FIN.ITEM.
const char* kItens =
    "CREATE TABLE ZORVA_FIN__ITEM (ID NUMBER(9) PRIMARY KEY, LOTE NUMBER(9), NOME VARCHAR2(20));"
    "INSERT INTO ZORVA_FIN__ITEM VALUES (10, 1, 'dez'), (20, 1, 'vinte'), (30, 1, 'trinta'),"
    " (40, 2, 'quarenta');";

struct ForwardOnly : ::testing::Test {
    // Declared before q, so it is built first and still exists when q is destroyed.
    MemoryDatabase db{kItens};
    TQuery q;

    ForwardOnly() {
        // The name is the prefix of the error messages that the tests compare word for word.
        q.Name = "Q_Arquivo";
        q.SQL().Add("SELECT ID, NOME FROM ZORVA_FIN.ITEM WHERE LOTE = :LOTE ORDER BY ID");
        q.SetUniDirectional(true);
    }

    void openLote(int lote) {
        q.ParamByName("LOTE").SetAsInteger(lote);
        q.Open();
    }

    // Walks from the current row to the end: "id@recno" for each row.
    std::string walk() {
        // Does not call First, so a walk begun on the second row of lot 1 gives "20@2,30@3". It
        // leaves the query at Eof, and an empty result gives an empty string.
        std::string out;
        while (!q.Eof()) {
            out += (out.empty() ? "" : ",") + q.FieldByName("ID").AsString() + "@" +
                   std::to_string(q.RecNo());
            q.Next();
        }
        return out;
    }
};

TEST_F(ForwardOnly, IsOffUnlessSetAndOnlyWhileClosed) {
    TQuery other;
    EXPECT_FALSE(other.UniDirectional());
    EXPECT_TRUE(q.UniDirectional());
    openLote(1);
    try {
        q.SetUniDirectional(false);
        FAIL() << "switched while open";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Q_Arquivo: Cannot perform this operation on an open dataset");
    }
    EXPECT_TRUE(q.UniDirectional());
    q.Close();
    q.SetUniDirectional(false);
    EXPECT_FALSE(q.UniDirectional());
}

TEST_F(ForwardOnly, WalksTheParameterisedRowsAndCountsAsFarAsRead) {
    int scrolls = 0;
    q.AfterScroll = [&](TDataSet&) { ++scrolls; };
    openLote(1);
    EXPECT_TRUE(q.Bof());
    EXPECT_FALSE(q.IsEmpty());
    // Lot 1 has three rows, but only the first has been fetched so far.
    EXPECT_EQ(q.RecordCount(), 1);
    q.Next();
    EXPECT_FALSE(q.Bof());
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "vinte");
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(walk(), "20@2,30@3");
    EXPECT_EQ(scrolls, 1 + 3);  // the open, then each step, the failing last one included
    EXPECT_TRUE(q.Eof());
    // At the end the last row stays current, as in a buffered query.
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 30);
    EXPECT_EQ(q.RecNo(), 3);
    EXPECT_EQ(q.RecordCount(), 3);
    // A step past the end leaves the last row in place.
    q.Next();
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 30);
}

TEST_F(ForwardOnly, WalksAsTheBufferedQueryDoes) {
    auto rows = [&](bool forwardOnly) {
        TQuery b;
        b.SQL().Add("SELECT ID, NOME FROM ZORVA_FIN.ITEM ORDER BY ID DESC");
        b.SetUniDirectional(forwardOnly);
        b.Open();
        std::vector<std::string> out;
        // First right after Open must not skip or lose the row already fetched.
        for (b.First(); !b.Eof(); b.Next())
            out.push_back(b.FieldByName("ID").AsString() + b.FieldByName("NOME").AsString() +
                          std::to_string(b.RecNo()));
        return out;
    };
    EXPECT_EQ(rows(true), rows(false));
    // Without the size check, two empty results would also compare as equal.
    EXPECT_EQ(rows(true).size(), 4u);
}

TEST_F(ForwardOnly, FirstRunsTheStatementAgainWithTheParametersItWasOpenedWith) {
    openLote(1);
    EXPECT_EQ(walk(), "10@1,20@2,30@3");
    q.ParamByName("LOTE").SetAsInteger(2);  // takes effect at the next Open only
    q.First();
    EXPECT_TRUE(q.Bof());
    EXPECT_FALSE(q.Eof());
    EXPECT_EQ(walk(), "10@1,20@2,30@3");

    // Still on the first row, First keeps it; past it, the rows are read again from the database.
    q.Close();
    openLote(1);
    // Id 5 sorts ahead of 10, so it shows up as the first row only if the statement has really
    // been run again.
    db.run("INSERT INTO ZORVA_FIN__ITEM VALUES (5, 1, 'cinco')");
    q.First();
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 10);
    // Leaves the first row, so that the following First has to read again.
    q.Next();
    q.First();
    EXPECT_EQ(walk(), "5@1,10@2,20@3,30@4");
}

TEST_F(ForwardOnly, FirstAfterASingleRowWalkStaysOnIt) {
    openLote(2);
    EXPECT_EQ(walk(), "40@1");
    // Eof is set although row 1 is still current, so First has to clear Eof even though the row
    // number does not change.
    q.First();
    EXPECT_FALSE(q.Eof());
    EXPECT_EQ(walk(), "40@1");
}

TEST_F(ForwardOnly, RefusesWhatNeedsMoreThanTheCurrentRow) {
    TUpdateSQL upd;
    upd.ModifySQL().Add("UPDATE ZORVA_FIN.ITEM SET NOME = :NOME WHERE ID = :OLD_ID");
    q.SetUpdateObject(&upd);  // writable, so only the direction refuses the edits
    openLote(1);
    // On the middle row, a refused call that moved either way would be noticed.
    q.Next();
    // Each label is the operation named in the message, which for MoveBy(-1) is Prior.
    const std::vector<std::pair<std::string, std::function<void()>>> refused = {
        {"Prior", [&] { q.Prior(); }},
        {"Prior", [&] { q.MoveBy(-1); }},
        {"Last", [&] { q.Last(); }},
        {"RecNo", [&] { q.SetRecNo(1); }},
        {"GetBookmark", [&] { q.GetBookmark(); }},
        {"GotoBookmark", [&] { q.GotoBookmark(TBookmark{1}); }},
        {"Locate", [&] { q.Locate("ID", Variant(10)); }},
        {"Edit", [&] { q.Edit(); }},
        {"Insert", [&] { q.Insert(); }},
        {"Append", [&] { q.Append(); }},
        {"Delete", [&] { q.Delete(); }},
        {"Refresh", [&] { q.Refresh(); }},
    };
    // All the calls share one open query, so each refusal must leave state, row and number intact
    // for the next.
    for (const auto& [operation, run] : refused) {
        SCOPED_TRACE(operation);
        try {
            run();
            ADD_FAILURE() << "not refused";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(
                std::string(e.what()),
                "Q_Arquivo: Operation not allowed on a unidirectional dataset (" + operation + ")");
        }
        EXPECT_EQ(q.State(), dsBrowse);
        EXPECT_EQ(q.FieldByName("ID").AsInteger(), 20);
        EXPECT_EQ(q.RecNo(), 2);
    }
    // Asking about a bookmark is answered with false instead of being refused.
    EXPECT_FALSE(q.BookmarkValid(TBookmark{1}));
    EXPECT_EQ(walk(), "20@2,30@3");
    EXPECT_EQ(db.scalar("SELECT NOME FROM ZORVA_FIN__ITEM WHERE ID = 20"), "vinte");
}

TEST_F(ForwardOnly, AnEmptyResultIsAtBothEnds) {
    openLote(9);
    EXPECT_TRUE(q.Eof());
    EXPECT_TRUE(q.Bof());
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.RecordCount(), 0);
    EXPECT_EQ(q.RecNo(), 0);
    q.Next();
    q.First();
    EXPECT_TRUE(q.Eof());
    // The column can still be looked up without a row and reads as null.
    EXPECT_TRUE(q.FieldByName("ID").IsNull());
}

TEST_F(ForwardOnly, ReopensWithNewParametersFromTheStart) {
    openLote(1);
    EXPECT_EQ(walk(), "10@1,20@2,30@3");
    q.Close();
    EXPECT_EQ(q.RecordCount(), 0);
    openLote(2);
    EXPECT_EQ(walk(), "40@1");
    q.Close();
    openLote(1);
    EXPECT_EQ(walk(), "10@1,20@2,30@3");
}

TEST_F(ForwardOnly, AFailingStepKeepsTheCurrentRow) {
    TQuery f;
    // abs() of the smallest integer fails when the row is stepped to.
    f.SQL().Add(
        "SELECT ID, CASE WHEN ID = 30 THEN abs(-9223372036854775807 - 1) ELSE ID END AS V"
        " FROM ZORVA_FIN.ITEM ORDER BY ID");
    f.SetUniDirectional(true);
    f.Open();
    f.Next();
    // Rows 10 and 20 are read, then the step to 30 fails. Both columns are checked afterwards,
    // since a partly replaced row could keep one old value and lose the other.
    EXPECT_THROW(f.Next(), EDatabaseError);
    EXPECT_EQ(f.FieldByName("ID").AsInteger(), 20);
    EXPECT_EQ(f.FieldByName("V").AsInteger(), 20);
    EXPECT_EQ(f.RecNo(), 2);
}

}  // namespace
}  // namespace zv

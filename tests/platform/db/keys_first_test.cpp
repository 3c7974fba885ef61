#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/update_sql.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/db/db_fixture.h"

namespace zv {
namespace {

using test::MemoryDatabase;

// 150 items in lots 1 and 2 (odd ids in lot 2), their values repeating every 7.
const char* kItens =
    "CREATE TABLE ZORVA_FIN__ITEM (ID NUMBER(9) PRIMARY KEY, LOTE NUMBER(9), NOME VARCHAR2(20),"
    " VALOR NUMBER(15,2));"
    "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 150) "
    "INSERT INTO ZORVA_FIN__ITEM SELECT I, 1 + I % 2, 'item ' || I, I % 7 + 0.5 FROM N;";

// Lot 1 by value, highest first, with a column whose every computation is counted.
const char* kLote =
    "SELECT ID, NOME, VALOR, CUSTO(VALOR) CARO FROM ZORVA_FIN.ITEM WHERE LOTE = :LOTE "
    "ORDER BY VALOR DESC, ID";

struct KeysFirst : ::testing::Test {
    MemoryDatabase db{kItens};
    int custos = 0;  // rows whose column CARO was computed
    TQuery q;

    KeysFirst() {
        sqlite3_create_function(
            db.handle, "CUSTO", 1, SQLITE_UTF8, this,
            [](sqlite3_context* c, int, sqlite3_value** v) {
                ++static_cast<KeysFirst*>(sqlite3_user_data(c))->custos;
                sqlite3_result_value(c, v[0]);
            },
            nullptr, nullptr);
        q.Name = "Q_Itens";
        q.SetKeyField("ID");
    }

    void open(TQuery& query, const std::string& sql, int lote = 1) {
        query.SQL().SetText(sql);
        query.ParamByName("LOTE").SetAsInteger(lote);
        query.Open();
    }
    // Every record from the first, each as "ID|NOME|VALOR|CARO".
    static std::vector<std::string> walk(TQuery& query) {
        std::vector<std::string> rows;
        for (query.First(); !query.Eof(); query.Next()) {
            std::string row;
            for (int i = 0; i < query.FieldCount(); ++i)
                row += (i ? "|" : "") + query.Fields(i).AsString();
            rows.push_back(row);
        }
        return rows;
    }
    std::string nome() { return q.FieldByName("NOME").AsString(); }
};

TEST_F(KeysFirst, OpensOnTheKeysAndReadsTheRowsAroundTheOneRead) {
    open(q, kLote);
    // The first key's row types the fields.
    EXPECT_EQ(custos, 1);
    EXPECT_EQ(q.FieldByName("VALOR").DataType(), ftBCD);
    EXPECT_EQ(q.RecordCount(), 75);
    EXPECT_EQ(custos, 1);
    q.SetRecNo(70);
    EXPECT_EQ(custos, 1);
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 70);  // the last value, 0.50: ids 14, 28 .. 140
    EXPECT_EQ(nome(), "item 70");
    const int window = custos - 1;
    EXPECT_GT(window, 1);
    EXPECT_LE(window, 64);
    // Its neighbours came with it.
    q.Prior();
    EXPECT_EQ(nome(), "item 56");
    EXPECT_EQ(custos - 1, window);
}

TEST_F(KeysFirst, RecordsHoldTheRowsOfTheStatementInItsOrderAndFilter) {
    const std::vector<std::string> statements = {
        kLote,
        // An outer filter over a computed column, as the list's search on a listed value.
        "SELECT V.* FROM (SELECT ID, NOME, VALOR * 2 DOBRO FROM ZORVA_FIN.ITEM WHERE LOTE <= "
        ":LOTE) V WHERE V.DOBRO >= 3 ORDER BY V.NOME",
        // A title click wraps the statement in its new order.
        "SELECT * FROM (SELECT ID, NOME, CUSTO(VALOR) CARO FROM ZORVA_FIN.ITEM WHERE LOTE = :LOTE) "
        "X ORDER BY CARO ASC, ID DESC",
    };
    for (const std::string& sql : statements) {
        TQuery whole;
        open(whole, sql, 2);
        open(q, sql, 2);
        const auto expected = walk(whole);
        EXPECT_GT(expected.size(), 64u) << sql;
        EXPECT_EQ(walk(q), expected) << sql;
        EXPECT_EQ(q.RecordCount(), whole.RecordCount()) << sql;
        // Backwards from the far end, across the windows read.
        q.Last();
        whole.Last();
        for (int i = 0; i < 80 && !q.Bof(); ++i, q.Prior(), whole.Prior())
            ASSERT_EQ(nome(), whole.FieldByName("NOME").AsString()) << sql << " " << q.RecNo();
        q.Close();
    }
}

TEST_F(KeysFirst, LocateByTheKeyReadsNoRow) {
    open(q, kLote);
    ASSERT_TRUE(q.Locate("ID", Variant(140)));
    EXPECT_EQ(custos, 1);
    EXPECT_EQ(q.RecNo(), 75);
    EXPECT_EQ(nome(), "item 140");
    ASSERT_TRUE(q.Locate("NOME", Variant("item 6")));
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 6);
    EXPECT_FALSE(q.Locate("ID", Variant(3)));  // lot 2
}

TEST_F(KeysFirst, CachedEditsInsertsAndDeletesKeepTheirValuesAndApply) {
    TUpdateSQL update;
    update.InsertSQL().Add(
        "INSERT INTO ZORVA_FIN.ITEM (ID, LOTE, NOME, VALOR) VALUES (:ID, 1, :NOME, :VALOR)");
    update.ModifySQL().Add("UPDATE ZORVA_FIN.ITEM SET NOME = :NOME WHERE ID = :OLD_ID");
    update.DeleteSQL().Add("DELETE FROM ZORVA_FIN.ITEM WHERE ID = :OLD_ID");
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&update);
    open(q, kLote);
    q.SetRecNo(60);
    const std::string id = q.FieldByName("ID").AsString();
    q.Edit();
    q.FieldByName("NOME").SetAsString("mudado");
    q.Post();
    q.First();
    ASSERT_TRUE(q.Locate("ID", Variant(std::stoi(id))));
    EXPECT_EQ(nome(), "mudado");
    EXPECT_EQ(q.FieldByName("NOME").OldValue().AsString(), "item " + id);
    q.SetRecNo(75);
    EXPECT_EQ(nome(), "item 140");
    q.Delete();
    q.Append();
    q.FieldByName("ID").SetAsInteger(500);
    q.FieldByName("NOME").SetAsString("novo");
    q.FieldByName("VALOR").SetAsFloat(1);
    q.Post();
    EXPECT_EQ(q.RecordCount(), 75);
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_EQ(db.scalar("SELECT NOME FROM ZORVA_FIN__ITEM WHERE ID = " + id), "mudado");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZORVA_FIN__ITEM WHERE ID IN (140, 500)"), "1");
    // Cancelled changes return to the rows as read.
    q.SetRecNo(10);
    const std::string antes = nome();
    q.Edit();
    q.FieldByName("NOME").SetAsString("outro");
    q.Post();
    q.CancelUpdates();
    q.SetRecNo(10);
    EXPECT_EQ(nome(), antes);
}

// A key whose row went before the row was read neither fails nor shows another item's values.
TEST_F(KeysFirst, ARecordWhoseRowWentReadsEmpty) {
    open(q, kLote);
    EXPECT_EQ(q.RecordCount(), 75);
    db.run(
        "DELETE FROM ZORVA_FIN__ITEM WHERE ID = 140;"
        "UPDATE ZORVA_FIN__ITEM SET LOTE = 2 WHERE ID = 134");  // out of the statement's filter
    q.SetRecNo(68);
    EXPECT_EQ(nome(), "item 42");
    for (int recNo : {64, 75}) {
        q.SetRecNo(recNo);
        for (int i = 0; i < q.FieldCount(); ++i)
            EXPECT_TRUE(q.Fields(i).IsNull()) << recNo << " " << q.Fields(i).FieldName();
    }
    q.SetRecNo(65);
    EXPECT_EQ(nome(), "item 148");
    EXPECT_EQ(q.RecordCount(), 75);
    q.Refresh();
    EXPECT_EQ(q.RecordCount(), 73);
    EXPECT_EQ(q.RecNo(), 65);
    EXPECT_EQ(nome(), "item 14");
}

// What cannot be read keys first is read as without a key: counting the records reads them all.
TEST_F(KeysFirst, ReadsWholeRowsWhenTheKeyCannotTellTheRows) {
    struct Case {
        const char* what;
        const char* key;
        bool unidirectional;
        std::string sql = kLote;
    };
    const Case cases[] = {
        {"unidirectional", "ID", true},
        {"no such column", "CODIGO", false},
        {"an amount, looked up again not as stored", "VALOR", false},
        {"two columns of its name", "ID", false,
         "SELECT ID, NOME, CUSTO(VALOR) CARO, ID FROM ZORVA_FIN.ITEM WHERE LOTE = :LOTE ORDER BY "
         "VALOR DESC, ID"},
    };
    for (const Case& c : cases) {
        TQuery whole;
        whole.SetKeyField(c.key);
        whole.SetUniDirectional(c.unidirectional);
        custos = 0;
        open(whole, c.sql);
        int rows = 0;
        if (c.unidirectional)
            for (; !whole.Eof(); whole.Next()) ++rows;
        else
            rows = whole.RecordCount();
        EXPECT_EQ(rows, 75) << c.what;
        EXPECT_GE(custos, 75) << c.what;
        EXPECT_EQ(whole.FieldByName("NOME").AsString(), c.unidirectional ? "item 140" : "item 6")
            << c.what;
    }
}

}  // namespace
}  // namespace zv

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/db/data_source.h"
#include "platform/db/memory_dataset.h"
#include "platform/db/row_blocks.h"
#include "platform/db/update_sql.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/db/db_fixture.h"

namespace zv {
namespace {

using test::MemoryDatabase;

const char* kItens =
    "CREATE TABLE ZORVA_FIN__ITEM (ID NUMBER(9) PRIMARY KEY, NOME VARCHAR2(20) NOT NULL, VALOR "
    "NUMBER(15,2));"
    "INSERT INTO ZORVA_FIN__ITEM VALUES (1, 'um', 1.5), (2, 'dois', 2.5);";

// Records every event of a dataset in order.
struct EventLog {
    std::vector<std::string> log;
    void attach(TDataSet& d) {
        auto rec = [this](const char* n) { return [this, n](TDataSet&) { log.push_back(n); }; };
        d.BeforeInsert = rec("BeforeInsert");
        d.AfterInsert = rec("AfterInsert");
        d.OnNewRecord = rec("OnNewRecord");
        d.BeforeEdit = rec("BeforeEdit");
        d.AfterEdit = rec("AfterEdit");
        d.BeforePost = rec("BeforePost");
        d.AfterPost = rec("AfterPost");
        d.BeforeDelete = rec("BeforeDelete");
        d.AfterDelete = rec("AfterDelete");
        d.BeforeCancel = rec("BeforeCancel");
        d.AfterCancel = rec("AfterCancel");
        d.AfterScroll = rec("AfterScroll");
        d.AfterOpen = rec("AfterOpen");
        d.BeforeClose = rec("BeforeClose");
    }
    std::string take() {
        std::string s;
        for (const auto& e : log) s += (s.empty() ? "" : ",") + e;
        log.clear();
        return s;
    }
};

void defineItem(TMemoryDataset& m) {
    m.addFieldDef("ID", ftInteger);
    m.addFieldDef("NOME", ftString, 20, true);
    m.addFieldDef("VALOR", ftCurrency);
}

// A new item after the last one (append) or before the current one.
void addItem(TMemoryDataset& m, int id, const std::string& nome, bool append = true) {
    if (append)
        m.Append();
    else
        m.Insert();
    m.FieldByName("ID").SetAsInteger(id);
    m.FieldByName("NOME").SetAsString(nome);
    m.Post();
}

TEST(DataSetStates, EventsComeInOrder) {
    TMemoryDataset m;
    defineItem(m);
    EventLog ev;
    ev.attach(m);
    m.Open();
    EXPECT_EQ(ev.take(), "AfterOpen");
    m.OnNewRecord = [&](TDataSet& d) {
        ev.log.push_back("OnNewRecord");
        d.FieldByName("VALOR").SetAsCurrency(Currency(7));
    };
    m.Append();
    EXPECT_EQ(m.State(), dsInsert);
    EXPECT_FALSE(m.Modified());  // defaults alone do not count as an edit
    EXPECT_EQ(ev.take(), "BeforeInsert,OnNewRecord,AfterInsert,AfterScroll");
    m.FieldByName("ID").SetAsInteger(1);
    m.FieldByName("NOME").SetAsString("um");
    m.Post();
    EXPECT_EQ(ev.take(), "BeforePost,AfterPost");
    m.Edit();
    EXPECT_EQ(m.State(), dsEdit);
    m.FieldByName("NOME").SetAsString("outro");
    m.Cancel();
    EXPECT_EQ(ev.take(), "BeforeEdit,AfterEdit,BeforeCancel,AfterCancel");
    EXPECT_EQ(m.FieldByName("NOME").AsString(), "um");
    EXPECT_EQ(m.FieldByName("VALOR").AsCurrency(), Currency(7));
    m.Delete();
    EXPECT_EQ(ev.take(), "BeforeDelete,AfterDelete,AfterScroll");
    EXPECT_TRUE(m.IsEmpty());
    // Edit on an empty dataset inserts
    m.Edit();
    EXPECT_EQ(m.State(), dsInsert);
    m.Cancel();
    m.Close();
    EXPECT_EQ(
        ev.take(),
        "BeforeInsert,OnNewRecord,AfterInsert,AfterScroll,BeforeCancel,AfterCancel,BeforeClose");
}

TEST(DataSetStates, FieldEventsValidationAndRequired) {
    TMemoryDataset m;
    defineItem(m);
    m.Open();
    std::vector<std::string> seen;
    TField& nome = m.FieldByName("NOME");
    nome.OnValidate = [&](TField& f) {
        seen.push_back("validate " + f.AsString());
        if (f.AsString() == "x") throw EDatabaseError("nome inválido");
    };
    nome.OnChange = [&](TField& f) { seen.push_back("change " + f.AsString()); };
    nome.OnGetText = [](TField& f, std::string& text, bool) { text = "<" + f.AsString() + ">"; };
    EXPECT_THROW(nome.SetAsString("a"), EDatabaseError);  // browse state
    m.Insert();
    nome.SetAsString("ok");
    EXPECT_THROW(nome.SetAsString("x"), EDatabaseError);
    EXPECT_EQ(nome.AsString(), "ok");
    EXPECT_EQ(nome.Text(), "<ok>");
    EXPECT_EQ(seen, (std::vector<std::string>{"validate ok", "change ok", "validate x"}));
    nome.Clear();
    EXPECT_THROW(m.Post(), EDatabaseError);  // NOME is required
    EXPECT_EQ(m.State(), dsInsert);
    EXPECT_THROW(m.FieldByName("ID").SetAsString("abc"), EConvertError);
}

TEST(DataSource, FollowsStateAndData) {
    TMemoryDataset m;
    defineItem(m);
    TDataSource ds(&m);
    struct Link : TDataLink {
        std::vector<std::string> log;
        void ActiveChanged() override { log.push_back("active"); }
        void EditingChanged() override { log.push_back("editing"); }
        void RecordChanged(TField* f) override {
            log.push_back(f ? "field " + f->FieldName() : "record");
        }
        void DataSetScrolled() override { log.push_back("scroll"); }
        void UpdateData() override { log.push_back("update"); }
    } link;
    link.SetDataSource(&ds);
    link.log.clear();
    int states = 0;
    ds.OnStateChange = [&](TDataSource&) { ++states; };
    m.Open();
    m.Append();
    m.FieldByName("ID").SetAsInteger(5);
    m.FieldByName("NOME").SetAsString("cinco");
    m.Post();
    EXPECT_EQ(link.log, (std::vector<std::string>{"active", "editing", "field ID", "field NOME",
                                                  "update", "editing"}));
    EXPECT_EQ(states, 3);  // browse, insert, browse
}

TEST(CachedUpdates, ApplyWritesEverythingWithOldValues) {
    MemoryDatabase db(kItens);
    TQuery q;
    TUpdateSQL upd;
    q.SQL().Add("SELECT ID, NOME, VALOR FROM ZORVA_FIN.ITEM ORDER BY ID");
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&upd);
    upd.ModifySQL().Add(
        "UPDATE ZORVA_FIN.ITEM SET ID = :ID, NOME = :NOME, VALOR = :VALOR WHERE ID = :OLD_ID");
    upd.InsertSQL().Add("INSERT INTO ZORVA_FIN.ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
    upd.DeleteSQL().Add("DELETE ZORVA_FIN.ITEM WHERE ID = :OLD_ID");
    q.Open();
    q.Edit();
    q.FieldByName("ID").SetAsInteger(
        10);  // the key itself changes: the update must find the row by the old key
    q.Post();
    EXPECT_EQ(q.FieldByName("ID").OldValue().AsInteger(), 1);
    q.Next();
    q.Delete();
    q.Append();
    q.FieldByName("ID").SetAsInteger(3);
    q.FieldByName("NOME").SetAsString("três");
    q.Post();
    EXPECT_TRUE(q.UpdatesPending());
    EXPECT_EQ(db.scalar("SELECT group_concat(ID) FROM ZORVA_FIN__ITEM"),
              "1,2");  // nothing written yet
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(db.scalar("SELECT group_concat(ID || ':' || NOME, ' ') FROM (SELECT * FROM "
                        "ZORVA_FIN__ITEM ORDER BY ID)"),
              "3:três 10:um");
}

// A column the program stored by a statement of its own: the row takes it as read, browsed or
// being edited, so it is no change of the row, a cancel keeps it and the user's typing stays.
TEST(CachedUpdates, StoredFieldValueIsTakenAsRead) {
    MemoryDatabase db(kItens);
    TQuery q;
    TUpdateSQL upd;
    q.SQL().Add("SELECT ID, NOME, VALOR FROM ZORVA_FIN.ITEM ORDER BY ID");
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&upd);
    upd.ModifySQL().Add(
        "UPDATE ZORVA_FIN.ITEM SET NOME = :NOME, VALOR = :VALOR WHERE ID = :OLD_ID");
    q.Open();
    db.scalar("UPDATE ZORVA_FIN__ITEM SET VALOR = 7.25 WHERE ID = 1");
    q.setStoredFieldValue(q.FieldByName("VALOR"), Variant(Currency::parse("7.25")));
    EXPECT_EQ(q.State(), dsBrowse);
    EXPECT_EQ(q.FieldByName("VALOR").AsCurrency(), Currency::parse("7.25"));
    EXPECT_FALSE(q.UpdatesPending());

    q.Edit();
    q.FieldByName("NOME").SetAsString("uno");
    q.setStoredFieldValue(q.FieldByName("VALOR"), Variant(Currency(9)));
    EXPECT_EQ(q.FieldByName("VALOR").AsCurrency(), Currency(9));
    EXPECT_EQ(q.FieldByName("VALOR").OldValue().AsCurrency(), Currency(9));
    EXPECT_FALSE(q.FieldByName("VALOR").Modified());
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "uno");
    q.Cancel();
    EXPECT_EQ(q.FieldByName("VALOR").AsCurrency(), Currency(9));
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "um");

    // A row posted to the cache and then given the stored value writes it with the user's typing.
    q.Edit();
    q.FieldByName("NOME").SetAsString("uno");
    q.Post();
    db.scalar("UPDATE ZORVA_FIN__ITEM SET VALOR = 11 WHERE ID = 1");
    q.setStoredFieldValue(q.FieldByName("VALOR"), Variant(Currency(11)));
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_EQ(db.scalar("SELECT NOME || ':' || VALOR FROM ZORVA_FIN__ITEM WHERE ID = 1"), "uno:11");
}

// A change of a row another user deleted or saved since it was read, or a delete of one deleted
// meanwhile, stores nothing and says so; the cache keeps what was typed.
TEST(CachedUpdates, ARowChangedOrDeletedMeanwhileRefusesTheSave) {
    struct Case {
        const char* name;
        const char* meanwhile;  // the other user's statement
        bool deleting;
    };
    for (const Case& c : {
             Case{"modify a deleted row", "DELETE FROM ZORVA_FIN__ITEM WHERE ID = 1", false},
             Case{"delete a deleted row", "DELETE FROM ZORVA_FIN__ITEM WHERE ID = 1", true},
             Case{"modify a saved row", "UPDATE ZORVA_FIN__ITEM SET NOME = 'outro' WHERE ID = 1",
                  false},
             Case{"modify a row whose amount was saved",
                  "UPDATE ZORVA_FIN__ITEM SET VALOR = 9 WHERE ID = 1", false},
             Case{"modify a row whose amount was emptied",
                  "UPDATE ZORVA_FIN__ITEM SET VALOR = NULL WHERE ID = 1", false},
         }) {
        SCOPED_TRACE(c.name);
        MemoryDatabase db(kItens);
        TQuery q;
        TUpdateSQL upd;
        q.SQL().Add("SELECT ID, NOME, VALOR FROM ZORVA_FIN.ITEM ORDER BY ID");
        q.SetCachedUpdates(true);
        q.SetUpdateObject(&upd);
        upd.ModifySQL().Add(
            "UPDATE /*gravação*/ ZORVA_FIN.ITEM SET NOME = :NOME, VALOR = NVL(:VALOR, 0)\n"
            " WHERE ID = :OLD_ID");
        upd.DeleteSQL().Add("DELETE ZORVA_FIN.ITEM WHERE ID = :OLD_ID");
        q.Open();
        db.scalar(c.meanwhile);
        if (c.deleting) {
            q.Delete();
        } else {
            q.Edit();
            q.FieldByName("NOME").SetAsString("uno");
            q.Post();
        }
        try {
            q.ApplyUpdates();
            ADD_FAILURE() << "the save went through";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(
                std::string(e.what()).find("o registro foi alterado ou excluído por outro usuário"),
                std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(q.UpdatesPending());
        if (!c.deleting) {
            EXPECT_EQ(q.FieldByName("NOME").AsString(), "uno");
            EXPECT_NE(db.scalar("SELECT COUNT(*) FROM ZORVA_FIN__ITEM WHERE NOME = 'uno'"), "1");
        }
    }
}

// What the save writes is compared, and as it writes it: a column it does not write, the same
// value saved by the other user, a value its expression stored otherwise (NULL as 0) and the
// clerk's own second save all go through.
TEST(CachedUpdates, ARowStillAsReadIsSaved) {
    MemoryDatabase db(
        "CREATE TABLE ZORVA_FIN__ITEM (ID NUMBER(9) PRIMARY KEY, NOME VARCHAR2(20), VALOR "
        "NUMBER(15,2), OBS VARCHAR2(20));"
        "INSERT INTO ZORVA_FIN__ITEM VALUES (1, 'um', NULL, 'x');");
    TQuery q;
    TUpdateSQL upd;
    q.SQL().Add("SELECT ID, NOME, VALOR, OBS FROM ZORVA_FIN.ITEM");
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&upd);
    upd.ModifySQL().Add(
        "UPDATE ZORVA_FIN.ITEM SET NOME = :NOME, VALOR = NVL(:VALOR, 0), OBS = 'a,b' || ':x'"
        " WHERE ID = :OLD_ID");
    q.Open();
    db.scalar("UPDATE ZORVA_FIN__ITEM SET OBS = 'outro'");
    db.scalar("UPDATE ZORVA_FIN__ITEM SET NOME = 'um'");
    // The first save finds the NULL as read, the second the 0 it stored for it.
    for (const char* nome : {"uno", "one"}) {
        q.Edit();
        q.FieldByName("NOME").SetAsString(nome);
        q.Post();
        q.ApplyUpdates();
        q.CommitUpdates();
    }
    EXPECT_EQ(db.scalar("SELECT NOME || ':' || VALOR || ':' || OBS FROM ZORVA_FIN__ITEM"),
              "one:0:a,b:x");
}

// The row a save compares with the stored one is the row as the database gave it: a value the
// query makes up (a default from elsewhere) or the window sets is no stored value, a row the
// clerk stored is compared as its statement stored it (a date without its time, NULL as 0) or as
// the window took it again, and a save whose transaction was rolled back stored nothing to
// compare with.
TEST(CachedUpdates, TheRowComparedIsTheRowAsTheDatabaseHoldsIt) {
    MemoryDatabase db(
        "CREATE TABLE ZORVA_FIN__ITEM (ID NUMBER(9) PRIMARY KEY, NOME VARCHAR2(20), VALOR "
        "NUMBER(15,2), DATA DATE);"
        "INSERT INTO ZORVA_FIN__ITEM VALUES (1, NULL, NULL, '2026-12-01 00:00:00');");
    TQuery q;
    TUpdateSQL upd;
    q.SQL().Add("SELECT ID, NVL(NOME, 'padrão') NOME, VALOR, DATA FROM ZORVA_FIN.ITEM ORDER BY ID");
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&upd);
    upd.ModifySQL().Add(
        "UPDATE ZORVA_FIN.ITEM SET NOME = :NOME, VALOR = NVL(:VALOR, 0), DATA = TRUNC(:DATA)"
        " WHERE ID = :OLD_ID");
    upd.InsertSQL().Add(
        "INSERT INTO ZORVA_FIN.ITEM (ID, NOME, VALOR, DATA) VALUES (:ID, :NOME, NVL(:VALOR, 0),"
        " TRUNC(:DATA))");
    auto save = [&](const char* nome) {
        if (q.State() == dsBrowse) q.Edit();
        q.FieldByName("NOME").SetAsString(nome);
        q.Post();
        q.ApplyUpdates();
        q.CommitUpdates();
    };
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "padrão");
    // Rolled back: the retry finds the NULL still stored, not the 0 the first try wrote.
    q.Edit();
    q.FieldByName("NOME").SetAsString("um");
    q.Post();
    db.database.StartTransaction();
    q.ApplyUpdates();
    db.database.Rollback();
    q.applyRolledBack();
    q.ApplyUpdates();
    q.CommitUpdates();
    save("uno");
    EXPECT_EQ(db.scalar("SELECT NOME || ':' || VALOR FROM ZORVA_FIN__ITEM WHERE ID = 1"), "uno:0");

    q.Append();
    q.FieldByName("ID").SetAsInteger(2);
    q.FieldByName("DATA").SetAsDateTime(EncodeDate(2026, 12, 2) + 0.5);
    save("dois");
    save("two");
    EXPECT_EQ(db.scalar("SELECT NOME || ':' || VALOR || ':' || DATA FROM ZORVA_FIN__ITEM"
                        " WHERE ID = 2"),
              "two:0:2026-12-02 00:00:00");
    // A column the program stored by a statement of its own, or read again, is compared as the
    // window then took it.
    db.scalar("UPDATE ZORVA_FIN__ITEM SET VALOR = 3 WHERE ID = 2");
    q.setStoredFieldValue(q.FieldByName("VALOR"), Variant(Currency(3)));
    save("zwei");
    // Another user's change is still seen after the clerk's own saves.
    db.scalar("UPDATE ZORVA_FIN__ITEM SET VALOR = 5 WHERE ID = 2");
    EXPECT_THROW(save("deux"), EDatabaseError);
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "deux");
}

// What a change statement writes from the record: its table, the columns its values set and the
// condition of its rows, read as the statement says them.
TEST(UpdateSql, TheRowWrittenIsReadFromTheStatement) {
    struct Case {
        const char* update;
        const char* table;  // "" for a statement whose rows are not told
        std::vector<std::string> columns;
        const char* condition;
    };
    const Case cases[] = {
        {"UPDATE T SET A = :A, B = NVL(:B, 0) WHERE K = :OLD_K", "T", {"A", "B"}, "K = :OLD_K"},
        // quoted texts, comments, subqueries and "::" hide no word, comma or parameter; a
        // constant or an old value is no value of the record
        {"/*x*/ update zorva_fin.t X set A = DECODE(:A, 'a,b', 1, 2) /* SET ,WHERE */, "
         "B = (SELECT MAX(C) FROM U WHERE U.K = :B), x.C = 'WHERE :C', D = :OLD_D, "
         "E = TO_CHAR(:E, 'HH24::MI'), F = SYSDATE\n where K = :OLD_K;",
         "ZORVA_FIN.T",
         {"A", "B", "E"},
         "K = :OLD_K"},
        {"UPDATE T SET A = :A", "", {}, ""},
        {"DELETE FROM T WHERE K = :OLD_K", "", {}, ""},
        {"BEGIN UPDATE T SET A = :A WHERE K = :OLD_K; END;", "", {}, ""},
        {"UPDATE \"T\" SET A = :A WHERE K = :OLD_K", "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.update);
        const RowWrite w = rowWritten(c.update);
        EXPECT_EQ(w.tableName, c.table);
        EXPECT_EQ(w.columns, c.columns);
        EXPECT_EQ(w.condition, c.condition);
    }
}

TEST(CachedUpdates, AFailingRowLeavesNothingWrittenAndTheCacheIntact) {
    MemoryDatabase db(kItens);
    TQuery q;
    TUpdateSQL upd;
    q.SQL().Add("SELECT ID, NOME FROM ZORVA_FIN.ITEM ORDER BY ID");
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&upd);
    upd.ModifySQL().Add("UPDATE ZORVA_FIN.ITEM SET NOME = :NOME WHERE ID = :OLD_ID");
    upd.InsertSQL().Add("INSERT INTO ZORVA_FIN.ITEM (ID, NOME) VALUES (:ID, :NOME)");
    q.Open();
    q.Edit();
    q.FieldByName("NOME").SetAsString("mudou");
    q.Post();
    q.Append();
    q.FieldByName("ID").SetAsInteger(2);  // duplicate key: this row fails
    q.FieldByName("NOME").SetAsString("dup");
    q.Post();
    EXPECT_THROW(q.ApplyUpdates(), EDatabaseError);
    EXPECT_EQ(db.scalar("SELECT NOME FROM ZORVA_FIN__ITEM WHERE ID = 1"), "um");
    EXPECT_FALSE(db.database.InTransaction());
    EXPECT_TRUE(q.UpdatesPending());
    // mended, the same cache applies
    q.Last();
    q.Edit();
    q.FieldByName("ID").SetAsInteger(4);
    q.Post();
    q.ApplyUpdates();
    EXPECT_EQ(
        db.scalar("SELECT group_concat(NOME) FROM (SELECT * FROM ZORVA_FIN__ITEM ORDER BY ID)"),
        "mudou,dois,dup");
}

TEST(CachedUpdates, DatabaseApplyUpdatesRollsBackAllDataSets) {
    MemoryDatabase db(kItens);
    TQuery a, b;
    TUpdateSQL ua, ub;
    for (TQuery* q : {&a, &b}) {
        q->SQL().Add("SELECT ID, NOME FROM ZORVA_FIN.ITEM WHERE ID = 1");
        q->SetCachedUpdates(true);
    }
    a.SetUpdateObject(&ua);
    b.SetUpdateObject(&ub);
    ua.ModifySQL().Add("UPDATE ZORVA_FIN.ITEM SET NOME = :NOME WHERE ID = :OLD_ID");
    ub.ModifySQL().Add("UPDATE ZORVA_FIN.ITEM SET NOME = :NOME, ID = 2 WHERE ID = :OLD_ID");
    a.Open();
    b.Open();
    a.Edit();
    a.FieldByName("NOME").SetAsString("A");
    a.Post();
    b.Edit();
    b.FieldByName("NOME").SetAsString("B");
    b.Post();
    EXPECT_THROW(db.database.ApplyUpdates({&a, &b}), EDatabaseError);
    EXPECT_EQ(db.scalar("SELECT NOME FROM ZORVA_FIN__ITEM WHERE ID = 1"), "um");
    EXPECT_TRUE(a.UpdatesPending());
    a.CancelUpdates();
    EXPECT_EQ(a.FieldByName("NOME").AsString(), "um");
}

TEST(CachedUpdates, UpdateObjectWithoutStatementsWritesNothingAndTextsCanChange) {
    MemoryDatabase db(kItens);
    TQuery q;
    TUpdateSQL upd;
    q.SQL().Add("SELECT ID, NOME FROM ZORVA_FIN.ITEM WHERE ID = 2");
    q.SetUpdateObject(&upd);
    q.Open();
    q.Edit();
    q.FieldByName("NOME").SetAsString("nada");
    q.Post();  // no modify statement: nothing is written
    EXPECT_EQ(db.scalar("SELECT NOME FROM ZORVA_FIN__ITEM WHERE ID = 2"), "dois");
    upd.ModifySQL().Add("UPDATE ZORVA_FIN.ITEM SET NOME = :NOME WHERE ID = :OLD_ID");
    q.Edit();
    q.FieldByName("NOME").SetAsString("agora");
    q.Post();  // not cached: written at once
    EXPECT_EQ(db.scalar("SELECT NOME FROM ZORVA_FIN__ITEM WHERE ID = 2"), "agora");
    TQuery readOnly;
    readOnly.SQL().Add("SELECT ID FROM ZORVA_FIN.ITEM");
    readOnly.Open();
    EXPECT_THROW(readOnly.Edit(), EDatabaseError);
}

// A post the database refuses keeps the record being inserted, whole, for a mended second try.
TEST(DataSetStates, ARefusedInsertKeepsItsValuesForTheNextPost) {
    MemoryDatabase db(kItens);
    TQuery q;
    TUpdateSQL upd;
    q.SQL().Add("SELECT ID, NOME, VALOR FROM ZORVA_FIN.ITEM ORDER BY ID");
    q.SetUpdateObject(&upd);
    upd.InsertSQL().Add("INSERT INTO ZORVA_FIN.ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
    q.Open();
    q.Append();
    q.FieldByName("ID").SetAsInteger(2);  // the key is taken
    q.FieldByName("NOME").SetAsString("tres");
    q.FieldByName("VALOR").SetAsCurrency(Currency::fromRaw(35000));
    EXPECT_THROW(q.Post(), EDatabaseError);
    EXPECT_EQ(q.State(), dsInsert);
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "tres");
    q.FieldByName("ID").SetAsInteger(3);
    q.Post();
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(db.scalar("SELECT NOME || ' ' || VALOR FROM ZORVA_FIN__ITEM WHERE ID = 3"),
              "tres 3.5");
}

// A text longer than its column is refused at the post, naming the column and its width as the
// server does, and nothing is written; the width counts characters, not bytes.
TEST(DataSetStates, ATextLongerThanItsColumnIsRefusedAtThePost) {
    MemoryDatabase db(kItens);
    for (bool cached : {false, true}) {
        TQuery q;
        TUpdateSQL upd;
        q.SQL().Add("SELECT ID, NOME, VALOR FROM ZORVA_FIN.ITEM ORDER BY ID");
        q.SetCachedUpdates(cached);
        q.SetUpdateObject(&upd);
        upd.InsertSQL().Add(
            "INSERT INTO ZORVA_FIN.ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
        upd.ModifySQL().Add(
            "UPDATE ZORVA_FIN.ITEM SET NOME = :NOME, VALOR = :VALOR WHERE ID = :OLD_ID");
        q.Open();
        q.Append();
        q.FieldByName("ID").SetAsInteger(3);
        q.FieldByName("NOME").SetAsString(std::string(100, 'x'));
        try {
            q.Post();
            ADD_FAILURE() << "posted";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(),
                      "ORA-12899: valor muito grande para a coluna \"ZORVA_FIN\".\"ITEM\".\"NOME\" "
                      "(real: 100, máximo: 20)");
        }
        EXPECT_EQ(q.State(), dsInsert);
        q.FieldByName("NOME").SetAsString("Informação Contábil");  // 19 characters, 22 bytes
        q.Post();
        q.First();
        q.Edit();
        q.FieldByName("NOME").SetAsString(std::string(21, 'y'));
        EXPECT_THROW(q.Post(), EDatabaseError);
        q.Cancel();
        if (cached) q.ApplyUpdates();
        EXPECT_EQ(db.scalar("SELECT group_concat(NOME, ',') FROM (SELECT NOME FROM ZORVA_FIN__ITEM "
                            "ORDER BY ID)"),
                  "um,dois,Informação Contábil");
        db.run("DELETE FROM ZORVA_FIN__ITEM WHERE ID = 3");
    }
    // A value already stored longer than its column does not stop the row's other changes.
    db.run("UPDATE ZORVA_FIN__ITEM SET NOME = 'um nome guardado antes da regra' WHERE ID = 1");
    TQuery q;
    TUpdateSQL upd;
    q.SQL().Add("SELECT ID, NOME, VALOR FROM ZORVA_FIN.ITEM WHERE ID = 1");
    q.SetUpdateObject(&upd);
    upd.ModifySQL().Add(
        "UPDATE ZORVA_FIN.ITEM SET NOME = :NOME, VALOR = :VALOR WHERE ID = :OLD_ID");
    q.Open();
    q.Edit();
    q.FieldByName("VALOR").SetAsCurrency(Currency(7));
    q.Post();
    EXPECT_EQ(db.scalar("SELECT VALOR FROM ZORVA_FIN__ITEM WHERE ID = 1"), "7");
}

// The rows of a large result, the places a deleted row leaves and the rows posted into them.
TEST(DataSetRows, ValuesStayPutWhileRowsComeAndGo) {
    TMemoryDataset m;
    defineItem(m);
    m.Open();
    for (int i = 1; i <= 3000; ++i) addItem(m, i, "item numero " + std::to_string(i) + " longo");
    m.First();
    const TBookmark mark = m.GetBookmark();
    m.Last();
    m.MoveBy(-1000);
    for (int i = 0; i < 500; ++i) m.Delete();
    for (int i = 0; i < 500; ++i) addItem(m, 9000 + i, "novo", false);
    EXPECT_EQ(m.RecordCount(), 3000);
    m.GotoBookmark(mark);
    EXPECT_EQ(m.FieldByName("ID").AsInteger(), 1);
    EXPECT_EQ(m.FieldByName("NOME").AsString(), "item numero 1 longo");
    ASSERT_TRUE(m.Locate("ID", 9499));
    EXPECT_EQ(m.FieldByName("NOME").AsString(), "novo");
    EXPECT_EQ(m.RecNo(), 2000);          // each insert went before the one posted last
    EXPECT_FALSE(m.Locate("ID", 2001));  // deleted
    ASSERT_TRUE(m.Locate("ID", 2501));
    EXPECT_EQ(m.FieldByName("NOME").AsString(), "item numero 2501 longo");
#if defined(__SANITIZE_ADDRESS__)
    // The long texts the rows hold are not lost to the leak checker.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
    m.EmptyDataSet();
    EXPECT_TRUE(m.IsEmpty());
    m.Close();

    // Rows of another width in the memory the closed dataset gave back.
    TMemoryDataset wide;
    for (int c = 0; c < 10; ++c) wide.addFieldDef("C" + std::to_string(c), ftString, 40);
    wide.Open();
    for (int i = 0; i < 1500; ++i) {
        wide.Append();
        for (int c = 0; c < 10; ++c)
            wide.Fields(c).SetAsString("linha " + std::to_string(i) + " coluna " +
                                       std::to_string(c));
        wide.Post();
    }
    int i = 0;
    for (wide.First(); !wide.Eof(); wide.Next(), ++i)
        ASSERT_EQ(wide.Fields(9).AsString(), "linha " + std::to_string(i) + " coluna 9");
    EXPECT_EQ(i, 1500);
}

// Every kind of value comes back from its packed row as it went in, bit for bit, in its own
// kind, and a value is found by its place in the row.
TEST(DataSetRows, PackedValuesComeBackAsTheyWent) {
    const std::string longa(300, 'x');
    const Variant values[] = {
        Variant(),
        Null(),
        Variant(0),
        Variant(-1),
        Variant(2147483647),
        Variant(static_cast<long long>(INT64_MIN)),
        Variant(static_cast<long long>(INT64_MAX)),
        Variant::ofKind(200, varByte),
        Variant::ofKind(-5, varSmallint),
        Variant(true),
        Variant(false),
        Variant(100.0),
        Variant(-0.0),
        Variant(0.1),
        Variant(Currency::fromRaw(1234500)),
        Variant(Currency::fromRaw(-1)),
        Variant(EncodeDateTime(2026, 12, 15, 10, 30, 0)),
        Variant(std::string()),
        Variant("abcdefghijklmn"),   // the longest text whose length fits the tag
        Variant("abcdefghijklmno"),  // the shortest that carries its length apart
        Variant(longa),
        VarArrayOf({Variant(1), Variant("dois"), VarArrayOf({Null()})}),
    };
    PackedValues row;
    for (const Variant& v : values) row.add(v);
    row.addText("lido");
    row.addNull();
    ASSERT_EQ(row.count(), std::size(values) + 2);
    const std::byte* at = row.bytes().data();
    for (const Variant& v : values) {
        Variant back = PackedValues::read(at);
        EXPECT_EQ(back.type(), v.type()) << VarToStr(v.isArray() ? Variant() : v);
        if (Variant::fixedSize(v.type())) {
            EXPECT_EQ(back.bits(), v.bits());
        } else if (v.isArray()) {
            EXPECT_EQ(back[1].AsString(), "dois");
        } else if (VarIsStr(v)) {
            EXPECT_EQ(back.AsString(), v.AsString());
        }
    }
    EXPECT_EQ(PackedValues::read(at).AsString(), "lido");
    EXPECT_TRUE(PackedValues::read(at).isNull());
    EXPECT_EQ(at, row.bytes().data() + row.bytes().size());
    EXPECT_EQ(PackedValues::readAt(row.bytes().data(), 20).AsString(), longa);
    EXPECT_EQ(PackedValues::readAt(row.bytes().data(), std::size(values)).AsString(), "lido");
    // A value packed straight from where it was read is packed as its variant is.
    const auto same = [](const Variant& v, auto pack) {
        PackedValues a, b;
        a.add(v);
        pack(b);
        return std::ranges::equal(a.bytes(), b.bytes());
    };
    for (std::int64_t i : {0LL, -1LL, 2147483647LL, -2147483648LL, 2147483648LL, LLONG_MIN})
        EXPECT_TRUE(same(i >= INT32_MIN && i <= INT32_MAX ? Variant(static_cast<int>(i))
                                                          : Variant(static_cast<long long>(i)),
                         [&](PackedValues& p) { p.addInteger(i); }))
            << i;
    for (double d : {0.0, -0.0, 0.1, 1e300})
        EXPECT_TRUE(same(Variant(d), [&](PackedValues& p) { p.addDouble(d); })) << d;
    for (std::int64_t raw : {0LL, -1LL, 1234500LL, LLONG_MAX})
        EXPECT_TRUE(same(Variant(Currency::fromRaw(raw)),
                         [&](PackedValues& p) { p.addCurrency(Currency::fromRaw(raw)); }));
    const TDateTime dia = EncodeDateTime(1899, 12, 29, 23, 59, 59);
    EXPECT_TRUE(same(Variant(dia), [&](PackedValues& p) { p.addDate(dia); }));
    EXPECT_TRUE(same(Variant(true), [](PackedValues& p) { p.addBoolean(true); }));
    EXPECT_TRUE(same(Variant(false), [](PackedValues& p) { p.addBoolean(false); }));
    // Small values cost a few bytes: a null one, an amount of 100.00 four.
    PackedValues small;
    small.add(Null());
    small.add(Variant(Currency(100)));
    EXPECT_EQ(small.bytes().size(), 1u + 1u + 3u);
}

// Deleting from the first row on and inserting before the first row, across several hundred rows.
TEST(DataSetRows, RowsComeAndGoAtBothEnds) {
    TMemoryDataset m;
    defineItem(m);
    m.Open();
    for (int i = 1; i <= 700; ++i) addItem(m, i, "n");
    m.First();
    for (int i = 1; i <= 400; ++i) {
        ASSERT_EQ(m.FieldByName("ID").AsInteger(), i);
        m.Delete();
    }
    const TBookmark primeira = m.GetBookmark();
    for (int i = 1; i <= 600; ++i) {
        m.First();
        addItem(m, -i, "n", false);
    }
    // The record moved 600 places down since its bookmark was taken.
    m.GotoBookmark(primeira);
    EXPECT_EQ(m.FieldByName("ID").AsInteger(), 401);
    EXPECT_EQ(m.RecNo(), 601);
    m.First();
    m.MoveBy(300);
    addItem(m, 0, "n", false);  // in the middle, nearer the first row
    std::vector<int> ids;
    for (m.First(); !m.Eof(); m.Next()) ids.push_back(m.FieldByName("ID").AsInteger());
    std::vector<int> expected;
    for (int i = 600; i >= 1; --i) expected.push_back(-i);
    expected.insert(expected.begin() + 300, 0);
    for (int i = 401; i <= 700; ++i) expected.push_back(i);
    EXPECT_EQ(ids, expected);
    while (!m.IsEmpty()) m.Delete();
    EXPECT_EQ(m.RecordCount(), 0);
}

TEST(CachedUpdates, CancelBringsBackEveryRowAsRead) {
    MemoryDatabase db(
        "CREATE TABLE ZORVA_FIN__ITEM (ID NUMBER(9) PRIMARY KEY, NOME VARCHAR2(20));"
        "INSERT INTO ZORVA_FIN__ITEM VALUES (1, 'um'), (2, 'dois'), (3, 'tres');");
    TQuery q;
    q.SQL().Add("SELECT ID, NOME FROM ZORVA_FIN.ITEM ORDER BY ID");
    q.SetCachedUpdates(true);
    q.Open();
    q.Edit();
    q.FieldByName("NOME").SetAsString("UM");
    q.Post();
    EXPECT_EQ(q.FieldByName("NOME").OldValue().AsString(), "um");
    EXPECT_TRUE(q.FieldByName("NOME").Modified());
    q.Next();
    q.Delete();
    q.Append();
    q.FieldByName("ID").SetAsInteger(4);
    q.FieldByName("NOME").SetAsString("quatro");
    q.Post();
    EXPECT_EQ(q.RecordCount(), 3);
    q.CancelUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    std::string rows;
    for (q.First(); !q.Eof(); q.Next()) {
        rows += q.FieldByName("ID").AsString() + q.FieldByName("NOME").AsString() + ";";
        EXPECT_EQ(q.UpdateStatus(), usUnmodified);
        EXPECT_FALSE(q.FieldByName("NOME").Modified());
    }
    // A deleted row comes back after the others.
    EXPECT_EQ(rows, "1um;3tres;2dois;");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZORVA_FIN__ITEM"), "3");
}

}  // namespace
}  // namespace zv

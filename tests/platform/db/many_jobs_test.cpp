// Several jobs on one database file, each on its own connection (and process), as clerks share
// the server: open lists hold no read, sequence numbers are given once, a lock that outlasts the
// wait is told as a lock, and value lists are each connection's own.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

void execOn(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    const std::string why = err ? err : "";
    sqlite3_free(err);
    if (rc != SQLITE_OK) throw std::runtime_error(sql + ": " + why);
}

std::string scalarOn(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    std::string out = "NULL";
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return out;
}

// One job: its connection and the database component its queries run on.
struct Job {
    Job(const std::string& path, const std::string& alias)
        : handle(openServerConnection(path, "TESTE")), database(alias) {
        database.SetHandle(handle);
    }
    ~Job() {
        database.SetHandle(nullptr);
        closeServerConnection(handle);
    }
    std::int64_t next() {
        TQuery q(database.DatabaseName());
        q.SQL().Add("SELECT ZORVA_FIN.SQ_T.NEXTVAL N FROM DUAL");
        q.Open();
        return q.FieldByName("N").AsLargeInt();
    }
    sqlite3* handle;
    TDatabase database;
};

class ManyJobs : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = test::uniqueTempPath("zv_many_jobs");
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "jobs.db").string();
        sqlite3* db = openServerConnection(path, "TESTE");
        execOn(db,
               "CREATE TABLE ZV_SEQUENCE (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL,"
               " INCREMENT_BY INTEGER NOT NULL);"
               "CREATE TABLE ZORVA_FIN__T (ID NUMBER(9) PRIMARY KEY, NOME VARCHAR2(20));"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
               " INSERT INTO ZORVA_FIN__T SELECT i, 'linha ' || i FROM n;"
               "CREATE TABLE ZORVA__CLAUSULA_IN (CHAVE NUMBER(9) NOT NULL, NUMERO NUMBER);"
               "CREATE INDEX ZORVA__IX_CLAUSULA_IN_CHAVE ON ZORVA__CLAUSULA_IN (CHAVE);");
        runScript(db, "seq.sql", "CREATE SEQUENCE ZORVA_FIN.SQ_T START WITH 1000;");
        closeServerConnection(db);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string path;
};

TEST_F(ManyJobs, AFileIsSharedThroughItsWriteAheadLog) {
    Job a(path, "Jobs_A");
    EXPECT_EQ(scalarOn(a.handle, "PRAGMA journal_mode"), "wal");
}

// A list left open (a window waiting for a person) keeps no read on the file: another job writes,
// and then the list's own job writes too, which a connection in the middle of an old read could
// not.
TEST_F(ManyJobs, AnOpenListHoldsNoRead) {
    for (const bool keysFirst : {false, true}) {
        SCOPED_TRACE(keysFirst ? "keys first" : "whole rows");
        Job a(path, "Jobs_A");
        Job b(path, "Jobs_B");
        TQuery list("Jobs_A");
        list.SQL().Add("SELECT ID, NOME FROM ZORVA_FIN.T ORDER BY ID");
        if (keysFirst) list.SetKeyField("ID");
        list.Open();
        EXPECT_EQ(sqlite3_txn_state(a.handle, "main"), SQLITE_TXN_NONE);
        execOn(b.handle, "UPDATE ZORVA_FIN__T SET NOME = 'outro job' WHERE ID = 1");
        TQuery save("Jobs_A");
        save.SQL().Add("UPDATE ZORVA_FIN.T SET NOME = 'meu' WHERE ID = 2");
        ASSERT_NO_THROW(save.ExecSQL());
        // The list still reads its rows where it is moved.
        list.MoveBy(149);
        EXPECT_EQ(list.FieldByName("NOME").AsString(), "linha 150");
        EXPECT_EQ(list.RecordCount(), 200);
        EXPECT_EQ(sqlite3_txn_state(a.handle, "main"), SQLITE_TXN_NONE);
    }
}

// Eight processes, each with a read open on its connection, take 25 numbers each: 200 numbers,
// none twice.
TEST_F(ManyJobs, SequenceNumbersAreGivenOnceAcrossProcesses) {
    constexpr int kJobs = 8;
    constexpr int kEach = 25;
    std::vector<pid_t> children;
    for (int j = 0; j < kJobs; ++j) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                Job job(path, "Jobs_" + std::to_string(j));
                sqlite3_stmt* reading = nullptr;
                sqlite3_prepare_v2(job.handle, "SELECT ID FROM ZORVA_FIN__T", -1, &reading,
                                   nullptr);
                sqlite3_step(reading);  // a read left open, as an old-style list would
                std::ofstream out(dir / ("numeros-" + std::to_string(j)));
                for (int i = 0; i < kEach; ++i) out << job.next() << "\n";
                sqlite3_finalize(reading);
                if (!out) status = 3;
            } catch (const std::exception& e) {
                std::ofstream(dir / ("erro-" + std::to_string(j))) << e.what();
                status = 4;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::set<long long> numbers;
    for (int j = 0; j < kJobs; ++j) {
        std::ifstream in(dir / ("numeros-" + std::to_string(j)));
        for (long long n; in >> n;) EXPECT_TRUE(numbers.insert(n).second) << n << " twice";
        std::ifstream err(dir / ("erro-" + std::to_string(j)));
        std::string why((std::istreambuf_iterator<char>(err)), {});
        EXPECT_EQ(why, "");
    }
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kJobs * kEach));
    EXPECT_EQ(*numbers.begin(), 1000);
    EXPECT_EQ(*numbers.rbegin(), 1000 + kJobs * kEach - 1);
}

// Another job's write transaction that outlasts the wait: the failure says the database is
// locked, never that the sequence does not exist; the sequence is as it was.
TEST_F(ManyJobs, ALockThatOutlastsTheWaitIsToldAsALock) {
    Job a(path, "Jobs_A");
    Job b(path, "Jobs_B");
    execOn(b.handle, "BEGIN IMMEDIATE");
    for (const bool inInsert : {false, true}) {
        SCOPED_TRACE(inInsert ? "in an insert" : "from dual");
        sqlite3_busy_timeout(a.handle, 100);
        TQuery q("Jobs_A");
        if (inInsert)
            q.SQL().Add("INSERT INTO ZORVA_FIN.T (ID) VALUES (ZORVA_FIN.SQ_T.NEXTVAL)");
        else
            q.SQL().Add("SELECT ZORVA_FIN.SQ_T.NEXTVAL N FROM DUAL");
        try {
            inInsert ? q.ExecSQL() : q.Open();
            FAIL() << "no lock";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(e.Message().find("database is locked"), std::string::npos) << e.Message();
            EXPECT_EQ(e.Message().find("does not exist"), std::string::npos) << e.Message();
        }
    }
    execOn(b.handle, "ROLLBACK");
    EXPECT_EQ(a.next(), 1000);
}

// A job's transaction takes the write lock at its start, so that it waits its turn.
TEST_F(ManyJobs, ATransactionWaitsForTheLockAtItsStart) {
    Job a(path, "Jobs_A");
    Job b(path, "Jobs_B");
    a.database.StartTransaction();
    EXPECT_EQ(sqlite3_txn_state(a.handle, "main"), SQLITE_TXN_WRITE);
    sqlite3_busy_timeout(b.handle, 50);
    EXPECT_THROW(b.database.StartTransaction(), EDatabaseError);
    a.database.Rollback();
    b.database.StartTransaction();
    b.database.Commit();
}

TEST_F(ManyJobs, ValueListsBelongToTheConnectionThatFillsThem) {
    Job a(path, "Jobs_A");
    Job b(path, "Jobs_B");
    for (Job* job : {&a, &b}) {
        makeTablePrivate(job->handle, "ZORVA", "CLAUSULA_IN");
        makeTablePrivate(job->handle, "ZORVA", "CLAUSULA_IN");  // once is enough; twice is harmless
    }
    TQuery fill("Jobs_A");
    fill.SQL().Add("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, :N)");
    fill.ParamByName("N").SetAsInteger(1);
    fill.ExecSQL();
    TQuery other("Jobs_B");
    other.SQL().Add("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 2)");
    other.ExecSQL();
    const char* mine = "SELECT group_concat(NUMERO) FROM ZORVA__CLAUSULA_IN WHERE CHAVE = 0";
    EXPECT_EQ(scalarOn(a.handle, mine), "1");
    EXPECT_EQ(scalarOn(b.handle, mine), "2");
    EXPECT_EQ(scalarOn(a.handle, "SELECT COUNT(*) FROM main.ZORVA__CLAUSULA_IN"), "0");
    EXPECT_EQ(scalarOn(a.handle, "SELECT COUNT(*) FROM temp.sqlite_master WHERE type = 'index'"),
              "1");
    try {
        makeTablePrivate(a.handle, "ZORVA", "NADA");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("zorva.nada"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("zorvafin-host init"), std::string::npos) << e.Message();
    }
}

}  // namespace
}  // namespace zv

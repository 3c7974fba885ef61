// A remittance run is all or nothing: the Bradesco CNAB 240 run on the host's forms over a real
// embedded database file, with the file writing failing on purpose, the database locked at the
// closing updates, and another run sending the same batch meanwhile.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "batch_queries.h"
#include "demo_batch.h"
#include "host/remittance_queries.h"
#include "include/zorvafin/enviar_pagamento_banco.h"
#include "include/zorvafin/remittance_marker.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialog_types.h"
#include "platform/ui/headless_screen.h"
#include "remittance/bradesco_cnab240.h"
#include "remittance/host_environment.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;

std::string goldenBytes() {
    std::string out;
    for (const auto& l : testing::demoGoldenLines()) out += l + "\r\n";
    return out;
}

// Fails writing the record of line `failAt` as a disk would (`err`: an I/O error, a full disk).
class FailingFile : public StagedFile {
  public:
    FailingFile(const std::string& path, CodePage cp, int64_t failAt, int err)
        : StagedFile(path, cp), failAt_(failAt), err_(err) {}
    void writeLine(std::string_view utf8) override {
        if (lines() + 1 == failAt_) fail("falha na gravação", err_);
        StagedFile::writeLine(utf8);
    }

  private:
    int64_t failAt_;
    int err_;
};

// A file whose folder does not sync once it has its final name.
class UnsyncedFile : public StagedFile {
  public:
    using StagedFile::StagedFile;
    int syncFolder(int) override { return EIO; }
};

// The host's environment with faults put in where a test asks for them.
class FaultEnvironment : public HostFormsEnvironment {
  public:
    using HostFormsEnvironment::HostFormsEnvironment;
    int64_t failAtLine = 0;
    int failErrno = EIO;
    bool folderDoesNotSync = false;
    std::function<void()> beforeClosing;  // runs before the closing updates
    std::function<void()> afterPublish;   // runs once the file is in place, before the commit

    std::unique_ptr<StagedFile> stageFile(const std::string& path, CodePage cp) override {
        if (failAtLine) return std::make_unique<FailingFile>(path, cp, failAtLine, failErrno);
        if (folderDoesNotSync) return std::make_unique<UnsyncedFile>(path, cp);
        return HostFormsEnvironment::stageFile(path, cp);
    }
    void publishAndMarkSent(const std::string& bareName,
                            const std::function<void()>& publish) override {
        if (beforeClosing) beforeClosing();
        HostFormsEnvironment::publishAndMarkSent(bareName, [&] {
            publish();
            if (afterPublish) afterPublish();
        });
    }
};

class AtomicRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(ZV_BINARY_DIR) / "remittance_atomic" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "remessas");
        dbPath_ = (dir_ / "zorvafin.db").string();
        createDatabase(dbPath_);
        handle_ = openServerConnection(dbPath_, "ZORVA");
        loadSeed(handle_, "demo");
        loadSeed(handle_, "demo_remittance");
        sqlite3_busy_timeout(handle_, 200);  // a locked database fails fast
        database_.SetHandle(handle_);
        sql("UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
            (dir_ / "remessas").string() + "'");
    }
    void TearDown() override {
        database_.SetHandle(nullptr);
        closeServerConnection(handle_);
    }

    void sql(const std::string& text) { remessa::testing::execSql("Data_Base", text); }
    std::string one(const std::string& text) {
        return remessa::testing::firstValue("Data_Base", text);
    }
    std::string batchState() { return remessa::testing::batchState("Data_Base", 501, 7); }
    std::vector<std::string> folder() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ / "remessas"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The demo batch at 15/12/2026 08:30:05; `fault` sets up the environment's faults.
    RunResult run(const std::function<void(FaultEnvironment&)>& fault = {}) {
        ScopedClock clock(EncodeDateTime(2026, 12, 15, 8, 30, 5, 0));
        TF_Enviar_Pagamento_Banco form(nullptr, "Data_Base");
        TF_Enviar_Pagamento_Banco_Senha senha(nullptr, "Data_Base");
        host::prepareHostRemittanceForm(form, 501);
        BradescoCnab240Writer writer;
        FaultEnvironment env(form, senha, writer.profile());
        if (fault) fault(env);
        return runRemittance(writer, env);
    }

    fs::path dir_;
    std::string dbPath_;
    sqlite3* handle_ = nullptr;
    TDatabase database_{"Data_Base"};
};

TEST_F(AtomicRun, WriteFailureAtAnyRecordLeavesNoFileAndTheBatchUnsent) {
    const int64_t lines = static_cast<int64_t>(testing::demoGoldenLines().size());
    for (int64_t at : {int64_t{1}, lines / 2, lines}) {
        SCOPED_TRACE("line " + std::to_string(at));
        HeadlessScreen screen;
        try {
            run([&](FaultEnvironment& env) { env.failAtLine = at; });
            ADD_FAILURE() << "the run ended without an error";
        } catch (const FileWriteError& e) {
            EXPECT_NE(std::string(e.what()).find("PG151200.REM: falha na gravação"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(screen.Failures().empty());
        EXPECT_EQ(folder(), std::vector<std::string>{});
        EXPECT_EQ(batchState(), "A/-/12");
    }
    // The next run goes through.
    HeadlessScreen screen;
    screen.Answer(mrOk);
    EXPECT_EQ(run().end, RunEnd::Sent);
    EXPECT_EQ(test::readFile(dir_ / "remessas" / "PG151200.REM"), goldenBytes());
}

TEST_F(AtomicRun, FullDiskIsToldWithWhatToDo) {
    HeadlessScreen screen;
    try {
        run([&](FaultEnvironment& env) {
            env.failAtLine = 20;
            env.failErrno = ENOSPC;
        });
        ADD_FAILURE() << "the run ended without an error";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.Message(),
                  "Disco cheio ao gravar o arquivo de remessa " +
                      (dir_ / "remessas" / "PG151200.REM").string() +
                      ": libere espaço e gere a remessa de novo (No space left on device)");
    }
    EXPECT_EQ(folder(), std::vector<std::string>{});
    EXPECT_EQ(batchState(), "A/-/12");
}

TEST_F(AtomicRun, LockedDatabaseAtTheClosingUpdatesLeavesNoFile) {
    sqlite3* other = openServerConnection(dbPath_, "OUTRO");
    HeadlessScreen screen;
    try {
        run([&](FaultEnvironment& env) {
            env.beforeClosing = [&] {
                ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                          SQLITE_OK);
            };
        });
        ADD_FAILURE() << "the run ended without an error";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("database is locked"), std::string::npos) << e.what();
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    closeServerConnection(other);
    EXPECT_EQ(folder(), std::vector<std::string>{});
    EXPECT_EQ(batchState(), "A/-/12");
}

// The file is in place when the commit fails: it is taken away again.
TEST_F(AtomicRun, CommitFailureAfterTheRenameRemovesTheFile) {
    // A reference checked at the commit, left broken by the run's own connection, fails it.
    sqlite3_exec(handle_,
                 "CREATE TABLE ZV_PAI (ID INTEGER PRIMARY KEY);"
                 "CREATE TABLE ZV_FILHO (PAI INTEGER REFERENCES ZV_PAI (ID) DEFERRABLE INITIALLY "
                 "DEFERRED)",
                 nullptr, nullptr, nullptr);
    HeadlessScreen screen;
    EXPECT_THROW(run([&](FaultEnvironment& env) {
                     env.afterPublish = [&] {
                         EXPECT_TRUE(fs::exists(dir_ / "remessas" / "PG151200.REM"));
                         sqlite3_exec(handle_, "INSERT INTO ZV_FILHO VALUES (1)", nullptr, nullptr,
                                      nullptr);
                     };
                 }),
                 EDatabaseError);
    EXPECT_EQ(folder(), std::vector<std::string>{});
    EXPECT_EQ(batchState(), "A/-/12");
}

// The folder does not sync after the final rename: the closing updates are rolled back and the
// file is taken away, as on any write error.
TEST_F(AtomicRun, FolderThatDoesNotSyncLeavesNoFileAndTheBatchUnsent) {
    HeadlessScreen screen;
    EXPECT_THROW(run([&](FaultEnvironment& env) { env.folderDoesNotSync = true; }), FileWriteError);
    EXPECT_TRUE(screen.Failures().empty());
    EXPECT_EQ(folder(), std::vector<std::string>{});
    EXPECT_EQ(batchState(), "A/-/12");
}

// A marker of this database as a run leaves it beside `file` (the file as it is now).
std::string ownMarker(const std::string& db, const fs::path& folder, int64_t batch,
                      const std::string& file) {
    return pendingMarkerText(batch, fs::path(file).stem().string(), file, databaseIdentity(db),
                             fileIdentity(folder / file));
}

// What an interrupted run leaves (a temporary file, a file in place with its marker and no
// commit) never blocks the next run, and the file of an uncommitted batch does not stay.
TEST_F(AtomicRun, LeftoversOfAnInterruptedRunNeverBlockTheNext) {
    const fs::path folderPath = dir_ / "remessas";
    std::ofstream(folderPath / ".PG151200.REM.parcial") << "meio arquivo";
    std::ofstream(folderPath / "PG151299.REM") << "posto no lugar, sem commit";
    std::ofstream(folderPath / ".PG151299.REM.pendente")
        << ownMarker(dbPath_, folderPath, 501, "PG151299.REM");
    HeadlessScreen screen;
    screen.Answer(mrOk);
    EXPECT_EQ(run().end, RunEnd::Sent);
    EXPECT_TRUE(screen.Failures().empty());
    EXPECT_EQ(folder(), std::vector<std::string>{"PG151200.REM"});
    EXPECT_EQ(test::readFile(folderPath / "PG151200.REM"), goldenBytes());
    EXPECT_EQ(batchState(), "E/PG151200/13");
}

TEST_F(AtomicRun, MarkerOfACommittedRunKeepsItsFile) {
    sql("UPDATE ZORVA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = 'E', NOME_ARQUIVO = 'PG101200'");
    const fs::path folderPath = dir_ / "remessas";
    std::ofstream(folderPath / "PG101200.REM") << "enviado";
    std::ofstream(folderPath / ".PG101200.REM.pendente")
        << ownMarker(dbPath_, folderPath, 501, "PG101200.REM");
    TF_Enviar_Pagamento_Banco form(nullptr, "Data_Base");
    TF_Enviar_Pagamento_Banco_Senha senha(nullptr, "Data_Base");
    BradescoCnab240Writer writer;
    HostFormsEnvironment env(form, senha, writer.profile());
    recoverInterruptedRuns(folderPath.string(), env);
    EXPECT_EQ(folder(), std::vector<std::string>{"PG101200.REM"});
}

// Runs of one database are not serialised by a lock: a run of the same batch from another folder
// that sent it meanwhile is found by the closing transaction, which keeps nothing of this one.
TEST_F(AtomicRun, BatchSentMeanwhileByAnotherRunIsRefusedAtTheClosingUpdates) {
    sqlite3* other = openServerConnection(dbPath_, "OUTRO");
    HeadlessScreen screen;
    try {
        run([&](FaultEnvironment& env) {
            env.beforeClosing = [&] {
                ASSERT_EQ(sqlite3_exec(other,
                                       "UPDATE ZORVA_FIN__PAGAMENTO_ELETRONICO SET SITUACAO = 'E', "
                                       "NOME_ARQUIVO = 'PG151200' WHERE SEQUENCIAL_PAGAMENTO = 501",
                                       nullptr, nullptr, nullptr),
                          SQLITE_OK)
                    << sqlite3_errmsg(other);
            };
        });
        ADD_FAILURE() << "the run ended without an error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "O pagamento 501 foi enviado por outra remessa enquanto esta era gerada: este "
                  "arquivo não foi gravado e nada foi alterado.");
    }
    closeServerConnection(other);
    EXPECT_TRUE(screen.Failures().empty());
    EXPECT_EQ(folder(), std::vector<std::string>{});
    EXPECT_EQ(batchState(), "E/PG151200/12");  // the other run's name; the sequence untouched
    EXPECT_FALSE(fs::exists(dbPath_ + "-remessa.lock"));
}

// Every item inconsistent: all the rows are logged, in one transaction, and stay.
TEST_F(AtomicRun, EveryItemInconsistentIsLoggedWhole) {
    sql("UPDATE ZORVA_FIN.TITULO_PAGAR SET DATA_BAIXA = '2026-12-10 00:00:00'");
    const std::string titles =
        one("SELECT COUNT(*) FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO"
            " WHERE SEQUENCIAL_PAGAMENTO = 501 AND TIPO = 'D'");
    HeadlessScreen screen;
    screen.CloseWindow();
    screen.Answer(mrOk, "Envio do arquivo cancelado !");
    EXPECT_EQ(run().end, RunEnd::Cancelled);
    EXPECT_TRUE(screen.Failures().empty());
    EXPECT_EQ(one("SELECT COUNT(*) FROM ZORVA_FIN.LOG_REMESSA_PAGFOR WHERE OBSERVACAO = 'Título já "
                  "está liquidado!'"),
              titles);
    EXPECT_EQ(folder(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zv::remessa

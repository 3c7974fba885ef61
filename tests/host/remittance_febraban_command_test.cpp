// zorvafin-host remessa for the Banco do Brasil, Real, Santander and generic CNAB 240 layouts on
// the database `init` makes from every demo seed: each demo batch is written and marked sent.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/server.h"
#include "tests/support/payment_date.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

using zv::test::CommandRun;
using zv::test::runHost;

namespace fs = std::filesystem;

// One row drives one pass of the loop in the test below. The name is the word handed to `remessa`
// and also decides the extension expected on the file, payment selects the row that is dated
// before the run and read back after it, and account selects the row whose output folder is
// redirected. Payment and account must belong together, or the folder set would not be the one the
// batch uses.
struct Layout {
    const char* name;
    int payment;
    int account;
};

// The name alone does not identify a row, since cnab240 stands here for two accounts; that is why
// the trace in the test carries the payment number too.
const Layout kLayouts[] = {
    {"brasil", 1001, 101},  {"real", 3560, 356},   {"santander", 3300, 33},
    {"cnab240", 7480, 748}, {"cnab240", 4100, 41},
};

class RemessaCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name is fixed, so whatever an aborted run left is removed before the folders
        // are made.
        dir_ = fs::path(ZV_BINARY_DIR) / "zv_host_remessa_febraban";
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "remessas");
        db_ = "--db '" + (dir_ / "demo.db").string() + "' ";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Opens a connection of its own for one statement. The database and the query are tied by the
    // shared name, and the inner block destroys the query before the handle is detached and
    // closed.
    void sql(const std::string& text) {
        sqlite3* handle = zv::openServerConnection((dir_ / "demo.db").string());
        zv::TDatabase d("Remessa_Setup");
        d.SetHandle(handle);
        {
            zv::TQuery q("Remessa_Setup");
            q.SQL().Add(text);
            q.ExecSQL();
        }
        d.SetHandle(nullptr);
        zv::closeServerConnection(handle);
    }
    std::string one(const std::string& text) {
        sqlite3* handle = zv::openServerConnection((dir_ / "demo.db").string());
        zv::TDatabase d("Remessa_Check");
        d.SetHandle(handle);
        std::string v;
        {
            zv::TQuery q("Remessa_Check");
            q.SQL().Add(text);
            q.Open();
            v = q.IsEmpty() ? "<none>" : q.Fields(0).AsString();
        }
        d.SetHandle(nullptr);
        zv::closeServerConnection(handle);
        return v;
    }

    fs::path dir_;
    std::string db_;
};

TEST_F(RemessaCommand, EveryDemoBatchIsWrittenAndMarkedSent) {
    const CommandRun init = runHost(db_ + "init");
    ASSERT_EQ(init.status, 0) << init.output;
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(std::string(l.name) + " " + std::to_string(l.payment));
        // Both updates must be finished before `remessa` starts, because the host is another
        // process that reads them from the database file.
        sql("UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
            (dir_ / "remessas").string() +
            "' WHERE SEQUENCIAL_CONTA_CORRENTE = " + std::to_string(l.account));
        sql("UPDATE ZORVA_FIN.PAGAMENTO_ELETRONICO SET DATA_PAGAMENTO = '" +
            zv::test::paymentDateAhead() +
            "' WHERE SEQUENCIAL_PAGAMENTO = " + std::to_string(l.payment));
        const CommandRun run = runHost(db_ + "remessa " + l.name + " " + std::to_string(l.payment));
        ASSERT_EQ(run.status, 0) << run.output;
        // State and name come back in one string: for "E/PG..." the first four characters prove
        // both the state E and the prefix PG, and substr(2) below drops "E/" to leave the bare
        // file name.
        const std::string name =
            one("SELECT SITUACAO || '/' || NOME_ARQUIVO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO"
                " WHERE SEQUENCIAL_PAGAMENTO = " +
                std::to_string(l.payment));
        ASSERT_EQ(name.substr(0, 4), "E/PG") << name;
        const fs::path file =
            dir_ / "remessas" /
            (name.substr(2) + (std::string(l.name) == "santander" ? ".TXT" : ".REM"));
        EXPECT_NE(run.output.find("arquivo de remessa: " + file.string()), std::string::npos)
            << run.output;

        const std::string bytes = zv::test::readFile(file);
        ASSERT_FALSE(bytes.empty());
        // A record is 240 characters plus CR and LF, so a file of ten records has 2420 bytes. The
        // loop steps by 242 and relies on this check.
        ASSERT_EQ(bytes.size() % 242, 0u);
        for (std::size_t at = 0; at < bytes.size(); at += 242) {
            EXPECT_EQ(bytes.substr(at + 240, 2), "\r\n") << "line " << at / 242 + 1;
            // The first three characters are compared with those of the first line, so the check
            // asks that they agree, not that they hold a given code.
            EXPECT_EQ(bytes.substr(at, 3), bytes.substr(0, 3)) << "line " << at / 242 + 1;
        }
        fs::remove(file);  // the next batch of the same day takes the same name
    }
}

}  // namespace

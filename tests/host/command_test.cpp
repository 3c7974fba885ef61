// zorvafin-host as a back office runs it: a fresh database, then a job.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/server.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

struct HostRun {
    int status = -1;
    std::string output;  // standard output and error together
};

HostRun host(const std::string& args, const std::string& errors = "&1") {
    std::string command =
        std::string("'") + ZV_HOST_PATH + "' " + args + " 2>" + errors + " </dev/null";
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class HostCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_host");
        fs::remove_all(dir);
        fs::create_directories(dir);
        db = "--db '" + (dir / "demo.db").string() + "' ";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string db;
};

TEST_F(HostCommandTest, InitThenDbsyncHandsTheConnectionOverAndReleasesIt) {
    HostRun init = host(db + "init");
    ASSERT_EQ(init.status, 0) << init.output;
    EXPECT_TRUE(fs::exists(dir / "demo.db"));

    HostRun sync = host(db + "--user operador --empresa 2 dbsync");
    ASSERT_EQ(sync.status, 0) << sync.output;
    for (const char* line :
         {"Data_Base: conexão do host adotada",
          "parâmetros da sessão: SERVER NAME, USER NAME, LANGUAGE, DEFAULT COMPANY",
          "usuário: OPERADOR", "empresa: 2", "idioma: 1 (Portuguese)", "linhas *BDE* restantes: 0",
          "LibExit: Data_Base liberada", "janelas restantes: F_PesquisaGlobal5Report",
          "dbsync: ok"}) {
        EXPECT_NE(sync.output.find(line), std::string::npos) << line << "\n" << sync.output;
    }
    // The parameters' values (a login among them) are never printed.
    EXPECT_EQ(sync.output.find("demo.db"), std::string::npos) << sync.output;
}

TEST_F(HostCommandTest, SoapListsTheServiceAreasWithoutADatabase) {
    HostRun soap = host(db + "soap");
    ASSERT_EQ(soap.status, 0) << soap.output;
    EXPECT_FALSE(fs::exists(dir / "demo.db"));
    for (const char* line :
         {"WSNFe           INFe                                  34           50      30         "
          "87\n",
          "WSCTe           ICTe                                  42           62      49        "
          "119\n",
          "WSMDFe          IMDFe                                 11           32      17         "
          "47\n",
          "SiviraFull      SiviraFullWebServiceSoap              27            0      16         "
          "31\n",
          "SiviraFull      SiviraFullWebServiceHttpGet           11            0      16         31"
          "  (não usar com credenciais: vão na URL)\n",
          "U_SDMCep        ISDMCep                                9            0       1          "
          "1\n",
          "ATMWebSvr       ATMWebSvrPortType                      7            0       0          "
          "0\n",
          "VezadoLog       ISMP                                  12            0      19         "
          "44\n"}) {
        EXPECT_NE(soap.output.find(line), std::string::npos) << line << "\n" << soap.output;
    }
    // Load order: postal code, trip monitoring, ..., cargo, invoice, ..., the second trip plan.
    EXPECT_LT(soap.output.find("U_SDMCep"), soap.output.find("SiviraFull"));
    EXPECT_LT(soap.output.find("WSCargas"), soap.output.find("WSNFe"));
    EXPECT_LT(soap.output.find("ATMWebSvr"), soap.output.find("VezadoLog  "));
}

TEST_F(HostCommandTest, FailuresExitWithStatusTwoAndSayWhy) {
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {db + "dbsync", "zorvafin-host init"},  // no database yet
        {db + "nada", "comando desconhecido: nada"},
        {db + "--answers '" + (dir / "none.txt").string() + "' dbsync", "none.txt"},
        {db + "--language x dbsync", "--language espera um número"},
        {db + "dbsync extra", "dbsync não tem argumentos"},
    };
    for (const Case& c : cases) {
        HostRun run = host(c.args);
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    }
}

TEST_F(HostCommandTest, InitRefusesToOverwriteADatabase) {
    ASSERT_EQ(host(db + "init").status, 0);
    auto size = fs::file_size(dir / "demo.db");
    HostRun again = host(db + "init");
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.output.find("já existe"), std::string::npos) << again.output;
    EXPECT_EQ(fs::file_size(dir / "demo.db"), size);
}

// A job the library ends with the silent abort (a validation failure it has shown already) is a
// cancelled run: status 1, its message on the screen, nothing on the error output.
TEST_F(HostCommandTest, ASilentAbortExitsWithStatusOneAndPrintsNoError) {
    ASSERT_EQ(host(db + "init").status, 0);
    const std::string path = (dir / "demo.db").string();
    {
        sqlite3* handle = zv::openServerConnection(path);
        zv::TDatabase setup("Abort_Setup");
        setup.SetHandle(handle);
        zv::TQuery q("Abort_Setup");
        q.SQL().Add("UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO");
        q.SQL().Add("   SET DIRETORIO_ARQUIVO_REMESSA = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 7");
        q.ExecSQL();
        setup.SetHandle(nullptr);
        zv::closeServerConnection(handle);
    }

    const fs::path errors = dir / "errors.txt";
    HostRun run = host(db + "remessa bradescocnab240 501", "'" + errors.string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    std::ifstream in(errors);
    std::stringstream err;
    err << in.rdbuf();
    EXPECT_EQ(err.str(), "");
    EXPECT_NE(run.output.find("É necessário parametrizar o diretório do arquivo de remessa!"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("remessa: cancelado"), std::string::npos) << run.output;

    // Nothing was sent.
    sqlite3* handle = zv::openServerConnection(path);
    zv::TDatabase check("Abort_Check");
    check.SetHandle(handle);
    zv::TQuery q("Abort_Check");
    q.SQL().Add(
        "SELECT SITUACAO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 501");
    q.Open();
    EXPECT_NE(q.FieldByName("SITUACAO").AsString(), "E");
    q.Close();
    check.SetHandle(nullptr);
    zv::closeServerConnection(handle);
}

}  // namespace

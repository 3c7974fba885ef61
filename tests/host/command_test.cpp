// zorvafin-host as a back office runs it: a fresh database, then a job.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/server.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

using zv::test::CommandRun;
using zv::test::runHost;

namespace fs = std::filesystem;

// Runs the host program as a separate process on a temporary folder and checks its exit status,
// its output and the files it leaves. The fixture prepares only an empty folder and the option
// naming the database, so a test that needs data must run init first. State passes from one run to
// the next through files in that folder, and through an environment variable where a configuration
// is needed. Where rows matter, the test opens the database file itself, between runs of the
// program.
class HostCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_host");
        // Clears what an interrupted run may have left; init refuses a database that already
        // exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The quotes keep the path one shell argument, and the trailing blank lets each test
        // append its command directly.
        db = "--db '" + (dir / "demo.db").string() + "' ";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string db;
};

TEST_F(HostCommandTest, InitThenDbsyncHandsTheConnectionOverAndReleasesIt) {
    CommandRun init = runHost(db + "init");
    ASSERT_EQ(init.status, 0) << init.output;
    EXPECT_TRUE(fs::exists(dir / "demo.db"));

    // The user is given in lower case and expected back in capitals.
    CommandRun sync = runHost(db + "--user operador --empresa 2 dbsync");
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

// What the library's load registered, read from the SOAP registries while it is loaded; a
// provider's service registers only once its host is set.
TEST_F(HostCommandTest, SoapListsWhatTheLoadRegistered) {
    // The listing needs a database in place, although the checks below concern only registrations
    // and settings.
    ASSERT_EQ(runHost(db + "init").status, 0);
    const fs::path config = dir / "zorvafin.ini";
    // A failed ASSERT leaves the test at once; the destructor still removes the variable, so later
    // tests in this process do not inherit the path. The host sees it because child processes
    // inherit the environment.
    struct Settings {
        explicit Settings(const fs::path& file) { setenv("ZORVAFIN_CONFIG", file.c_str(), 1); }
        ~Settings() { unsetenv("ZORVAFIN_CONFIG"); }
    } settings(config);

    // Opening the stream truncates the file, so each of the three runs sees only the one setting
    // written just before it. The temporary closes at the end of the statement, before the host
    // starts.
    std::ofstream(config) << "[soap]\ntransacional_host=pagamento.example\n";
    CommandRun unset = runHost(db + "soap");
    ASSERT_EQ(unset.status, 0) << unset.output;
    for (const char* line :
         {"interface | operações | métodos | parâmetros | namespace\n",
          "ISDMCep | 9 | 0 | 0 | urn:U_SDM-ISDMCep\n",
          "ICargas | 101 | 101 | 187 | http://tempuri.org/\n",
          "WSTransacional | 1 | 1 | 2 | http://pagamento.example\n",
          "ATMWebSvrPortType | 7 | 0 | 0 | urn:ATMWebSvr\n",
          "SiviraFull | não registrado; falta a configuração [soap] sivirafull_host\n",
          "LeitorCarnesWS | não registrado; falta a configuração [soap] leitor_carnes_host\n",
          "classes | enumerações | arrays | tipos de texto | nomes de item\n"})
        EXPECT_NE(unset.output.find(line), std::string::npos) << line << "\n" << unset.output;
    // The unset provider appears only as a notice under its short name; its service must not be
    // listed.
    EXPECT_EQ(unset.output.find("SiviraFullWebServiceSoap"), std::string::npos) << unset.output;
    // Load order: postal code, ..., cargo, invoice, ...
    EXPECT_LT(unset.output.find("ISDMCep"), unset.output.find("ICargas"));
    // The bar after the name keeps a longer interface name with the same beginning from matching.
    EXPECT_LT(unset.output.find("ICargas"), unset.output.find("INFe |"));
    // The two trip-plan modules register apart: before the freight payment and last of all.
    const std::size_t firstTripPlan = unset.output.find("ISMP | 12 |");
    EXPECT_LT(unset.output.find("VisiLog_Rotas_PRO_WSSoap"), firstTripPlan);
    EXPECT_LT(firstTripPlan, unset.output.find("WSTransacional |"));
    EXPECT_LT(unset.output.find("ATMWebSvrPortType"),
              unset.output.find("ISMP | 12 |", firstTripPlan + 1));

    std::ofstream(config) << "[soap]\nsivirafull_host=monitor.example\n";
    CommandRun set = runHost(db + "soap");
    ASSERT_EQ(set.status, 0) << set.output;
    for (
        const char* line :
        {"SiviraFullWebServiceSoap | 27 | 0 | 0 | http://monitor.example/sivirafull/Service.asmx\n",
         "SiviraFullWebServiceHttpGet | 11 | 0 | 0 | "
         "http://monitor.example/sivirafull/Service.asmx | não usar com credenciais: vão na URL\n"})
        EXPECT_NE(set.output.find(line), std::string::npos) << line << "\n" << set.output;
    // With the host set, the notice that names the missing setting must be gone.
    EXPECT_EQ(set.output.find("sivirafull_host"), std::string::npos) << set.output;

    // A value with a path and a query is not a plain host name. The run must fail and name the
    // setting at fault.
    std::ofstream(config) << "[soap]\nsivirafull_host=monitor.example/x?y=\n";
    CommandRun bad = runHost(db + "soap");
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.output.find("[soap] sivirafull_host"), std::string::npos) << bad.output;
}

TEST_F(HostCommandTest, FailuresExitWithStatusTwoAndSayWhy) {
    struct Case {
        std::string args;
        std::string says;
    };
    // No case runs init. The first depends on that, and the others must still give their own
    // message with no database in place.
    const Case cases[] = {
        {db + "dbsync", "zorvafin-host init"},  // no database yet
        {db + "nada", "comando desconhecido: nada"},
        {db + "--answers '" + (dir / "none.txt").string() + "' dbsync", "none.txt"},
        {db + "--language x dbsync", "--language espera um número"},
        {db + "dbsync extra", "dbsync não tem argumentos"},
    };
    for (const Case& c : cases) {
        CommandRun run = runHost(c.args);
        // EXPECT rather than ASSERT, so one failing case does not hide the rest.
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    }
}

// Whatever the umask, init's folders are its user's only and so are its files; a folder others
// can write is refused.
TEST_F(HostCommandTest, InitMakesOwnerOnlyFoldersAndFilesUnderAnyUmask) {
    for (const char* umask : {"000", "022"}) {
        SCOPED_TRACE(umask);
        const fs::path pasta = dir / (std::string("u") + umask);
        fs::create_directories(pasta);
        // The umask is set in the shell that starts the host, so the host inherits it and the test
        // process keeps its own. With 000 nothing is masked and with 022 others could still read,
        // so owner-only modes under both must come from the host.
        const CommandRun r = zv::test::runCommand(
            std::string("umask ") + umask + "; " +
            zv::test::hostCommand("--db '" + (pasta / "demo.db").string() + "' init"));
        ASSERT_EQ(r.status, 0) << r.output;
        for (const char* sub : {"cenas", "retornos"}) {
            struct stat st {};
            ASSERT_EQ(::stat((pasta / sub).c_str(), &st), 0) << sub;
            // The mask drops the file type but keeps the setuid, setgid and sticky bits, so the
            // comparison is with the exact mode.
            EXPECT_EQ(st.st_mode & 07777, 0700u) << sub;
            for (const auto& e : fs::directory_iterator(pasta / sub)) {
                ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, 0600u) << e.path();
            }
        }
        for (const char* f : {"zorvafin.ini", "recibo-frete.txt", "demo.db"}) {
            struct stat st {};
            ASSERT_EQ(::stat((pasta / f).c_str(), &st), 0) << f;
            EXPECT_EQ(st.st_mode & 07777, 0600u) << f;
        }
    }
    const fs::path aberta = dir / "aberta";
    fs::create_directories(aberta / "cenas");
    // Set explicitly after creation, because the test's own umask would narrow the mode of a new
    // folder.
    fs::permissions(aberta / "cenas", fs::perms::all);
    const CommandRun r = runHost("--db '" + (aberta / "demo.db").string() + "' init");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("chmod go-w"), std::string::npos) << r.output;
    // The refusal must come before any file is written into the folder.
    EXPECT_TRUE(fs::is_empty(aberta / "cenas"));
}

TEST_F(HostCommandTest, InitRefusesToOverwriteADatabase) {
    ASSERT_EQ(runHost(db + "init").status, 0);
    // The size before and after the second init shows that the refusal left the existing file as
    // it was.
    auto size = fs::file_size(dir / "demo.db");
    CommandRun again = runHost(db + "init");
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.output.find("já existe"), std::string::npos) << again.output;
    EXPECT_EQ(fs::file_size(dir / "demo.db"), size);
}

// A job the library ends with the silent abort (a validation failure it has shown already) is a
// cancelled run: status 1, its message on the screen, nothing on the error output.
TEST_F(HostCommandTest, ASilentAbortExitsWithStatusOneAndPrintsNoError) {
    ASSERT_EQ(runHost(db + "init").status, 0);
    const std::string path = (dir / "demo.db").string();
    {
        // The block ends with the connection closed, before the host process opens the same file.
        // The query finds its connection through the name it shares with the database object.
        sqlite3* handle = zv::openServerConnection(path);
        zv::TDatabase setup("Abort_Setup");
        setup.SetHandle(handle);
        zv::TQuery q("Abort_Setup");
        q.SQL().Add("UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO");
        // The empty folder parameter is what the job's validation stops on.
        q.SQL().Add("   SET DIRETORIO_ARQUIVO_REMESSA = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 7");
        q.ExecSQL();
        setup.SetHandle(nullptr);
        zv::closeServerConnection(handle);
    }

    const fs::path errors = dir / "errors.txt";
    // The second argument sends the error output to a file of its own, so it can be checked apart
    // from the screen text in the run's output.
    CommandRun run = runHost(db + "remessa bradescocnab240 501", "'" + errors.string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(zv::test::readFile(errors), "");
    EXPECT_NE(run.output.find("É necessário parametrizar o diretório do arquivo de remessa!"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("remessa: cancelado"), std::string::npos) << run.output;

    // Nothing was sent.
    sqlite3* handle = zv::openServerConnection(path);
    // A new connection reads what is in the file after the host has ended.
    zv::TDatabase check("Abort_Check");
    check.SetHandle(handle);
    zv::TQuery q("Abort_Check");
    q.SQL().Add(
        "SELECT SITUACAO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 501");
    q.Open();
    // The payment must not carry the status E, which would mean it had been sent.
    EXPECT_NE(q.FieldByName("SITUACAO").AsString(), "E");
    // The order matters: the query is closed first, then the handle detached, then the connection
    // closed.
    q.Close();
    check.SetHandle(nullptr);
    zv::closeServerConnection(handle);
}

}  // namespace

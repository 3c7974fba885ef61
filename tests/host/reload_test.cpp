// The host's whole round twice in one process: load the library, run a job, LibExit, unload, and
// again. What the library registers in the platform at load must be gone after each unload, so
// that the second load registers afresh and nothing points into unmapped code.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/job.h"
#include "host/session.h"
#include "host/terminal_screen.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/class_registry.h"
#include "platform/soap/invoke_registry.h"
#include "platform/soap/type_registry.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "tests/support/test_folder.h"

namespace zv::host {

ZV_DECLARE_HOST_JOB(remessa)

namespace {

// The one job this test links.
void registerJobs() {
    // The function-local static runs the registration once in the process, so the second round's
    // call does nothing. The job's entry in jobs() therefore has to outlive the unloading of the
    // library.
    static const bool registered = (zvRegisterHostJob_remessa(), true);
    (void)registered;
}

namespace fs = std::filesystem;

// The fixture prepares a database, a configuration file and a screen for the test. The environment
// variable and the current screen belong to the whole process, so TearDown puts them back; the
// library itself is loaded and unloaded by the test.
class LibraryReload : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_host_reload");
        fs::remove_all(dir);
        fs::create_directories(dir);
        options.databasePath = (dir / "demo.db").string();
        options.libraryPath = ZV_LIBRARY_PATH;
        options.outputDir = dir.string();

        createDatabase(options.databasePath);
        sqlite3* db = openServerConnection(options.databasePath);
        // The seeds go in before the UPDATE below, which can only change parameter rows that
        // already exist.
        for (const char* seed : {"demo", "demo_remittance", "demo_remittance_itau"})
            loadSeed(db, seed);
        {
            // The inner block destroys the query and the TDatabase before the connection they
            // borrow is closed. Both carry the same name, which is how the query finds its
            // database.
            TDatabase setup("Reload_Setup");
            setup.SetHandle(db);
            TQuery q("Reload_Setup");
            q.SQL().Add("UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO");
            // Without a WHERE this reaches the accounts of both rounds, so the files of batches
            // 501 and 601 land in the temporary folder.
            q.SQL().Add("   SET DIRETORIO_ARQUIVO_REMESSA = :dir");
            q.ParamByName("dir").SetAsString(dir.string());
            q.ExecSQL();
        }
        closeServerConnection(db);

        // Every provider's host set, so that every service area registers.
        std::ofstream(dir / "zorvafin.ini") << "[soap]\nsivirafull_host=monitor.example\n"
                                               "transacional_host=pagamento.example\n"
                                               "leitor_carnes_host=carnes.example\n";
        // Set before the test loads the library, because registration at load depends on the hosts
        // given here.
        setenv("ZORVAFIN_CONFIG", (dir / "zorvafin.ini").c_str(), 1);

        screen = TerminalScreen::unattended(transcript);
        previous = Screen::SetCurrent(screen.get());
    }
    void TearDown() override {
        unsetenv("ZORVAFIN_CONFIG");
        Screen::SetCurrent(previous);
        fs::remove_all(dir);
    }

    static bool libraryMapped() {
        // RTLD_NOLOAD gives a handle only when the library is already mapped and does not load it.
        // A handle got this way still adds a reference, so it is closed at once; otherwise this
        // check would itself keep the library mapped and the later unload would seem to fail.
        void* h = dlopen(ZV_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
        if (h != nullptr) dlclose(h);
        return h != nullptr;
    }

    fs::path dir;
    HostOptions options;
    // Declared before the screen that writes to it, so it is destroyed after it.
    std::ostringstream transcript;
    std::unique_ptr<TerminalScreen> screen;
    Screen* previous = nullptr;
};

TEST_F(LibraryReload, EachLoadRegistersAfreshAndEachUnloadTakesItAllBack) {
    // The counts below are the baseline for both rounds, so they must be taken while the library
    // is not yet mapped.
    ASSERT_FALSE(libraryMapped());
    const std::size_t interfaces = InvRegistry().interfaces().size();
    const std::size_t types = RemClassRegistry().registrations().size();
    const std::size_t props = RemClassRegistry().externalPropNames().size();
    const std::vector<std::string> classes = RegisteredClassNames();
    const int components = Application->ComponentCount();

    struct Round {
        std::vector<std::string> args;
    };
    // The rounds use different batches because the first leaves 501 marked as sent, and a sent
    // batch cannot go out again.
    const Round rounds[] = {{{"bradescocnab240", "501"}}, {{"itau", "601"}}};
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.args[0]);
        std::ostringstream out;
        {
            // The session lives in its own block, so the checks after it see the process with the
            // session destroyed as well as the library unloaded. The output stream is declared
            // outside the block and can still be read there.
            HostSession session(options);
            session.openDatabase();
            session.writeSessionRows();
            session.loadLibrary();
            session.dbSync();
            ASSERT_TRUE(libraryMapped());
            EXPECT_NE(GetClass("TcbBanco237"), nullptr);
            EXPECT_NE(GetClass("TcbBanco341"), nullptr);
            EXPECT_NE(InvRegistry().findInterface("ICargas"), nullptr);
            EXPECT_GT(RemClassRegistry().registrations().size(), types);
            // Each service module registers once per load: the cargo area's 648 type entries, the
            // invoice area's 80 + 174, the CT-e area's 111 + 238, the manifest area's 49 + 94,
            // and the partners': 2 postal code, 51 trip monitoring, 2 invoice download, 2
            // received invoices, 107 per trip-plan module and 3 freight payment.
            for (const char* name :
                 {"ICargas", "INFe", "ICTe", "IMDFe", "ISDMCep", "SiviraFullWebServiceSoap",
                  "SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost", "LeitorCarnesWS",
                  "InvoiceCareServicesSoap", "ISDM", "VisiLog_Rotas_PRO_WSSoap", "WSTransacional",
                  "ATMWebSvrPortType"})
                EXPECT_EQ(InvRegistry().interfacesNamed(name).size(), 1u) << name;
            EXPECT_EQ(InvRegistry().interfacesNamed("ISMP").size(), 2u);
            // The sum is 1,668 entries above the baseline. An exact count also catches a module
            // that registers twice, which the looser check above would let through.
            EXPECT_EQ(RemClassRegistry().registrations().size(),
                      types + 648 + 254 + 349 + 143 + 2 + 51 + 2 + 2 + 2 * 107 + 3);

            JobContext ctx{options, round.args, session, out};
            registerJobs();
            jobs().at("remessa").run(ctx);
            // LibExit is code of the library, so it has to run while the library is still mapped.
            session.libExit();
            session.unloadLibrary();
        }
        EXPECT_NE(out.str().find("arquivo de remessa: "), std::string::npos)
            << out.str() << transcript.str();

        // The comparison is with the counts from before the first load, not from the previous
        // round, so entries left behind cannot pile up unnoticed.
        EXPECT_FALSE(libraryMapped());
        EXPECT_EQ(GetClass("TcbBanco237"), nullptr);
        EXPECT_EQ(RegisteredClassNames(), classes);
        EXPECT_EQ(InvRegistry().findInterface("ICargas"), nullptr);
        EXPECT_EQ(InvRegistry().interfaces().size(), interfaces);
        EXPECT_EQ(RemClassRegistry().registrations().size(), types);
        EXPECT_EQ(RemClassRegistry().externalPropNames().size(), props);
        EXPECT_EQ(Application->ComponentCount(), components);
        EXPECT_EQ(TDatabase::find("Data_Base"), nullptr);
    }

    // Both batches went out, each through its own load of the library.
    sqlite3* db = openServerConnection(options.databasePath);
    TDatabase check("Reload_Check");
    check.SetHandle(db);
    TQuery q("Reload_Check");
    q.SQL().Add("SELECT COUNT(*) N FROM ZORVA_FIN.PAGAMENTO_ELETRONICO");
    q.SQL().Add(" WHERE SEQUENCIAL_PAGAMENTO IN (501, 601) AND SITUACAO = 'E'");
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 2);
    q.Close();
    // The TDatabase outlives the connection here, so it lets go of the handle before that is
    // closed.
    check.SetHandle(nullptr);
    closeServerConnection(db);
}

}  // namespace
}  // namespace zv::host

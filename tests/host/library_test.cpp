// The built library as the host sees it: loaded with dlopen, driven through its exports only.
// What it does is watched through the platform it shares with the host (the application
// object, the live windows, the database aliases) and through the database.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "include/zorvafin/library_api.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/translation.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

using host::JobExport;

// Runs nm through the shell and keeps the last word of each output line. The result is empty both
// when the pipe cannot be opened and when nm prints nothing, because its exit status is not looked
// at, so a caller has to treat an empty set as a failure.
std::set<std::string> exportedNames(const std::string& library) {
    std::set<std::string> names;
    FILE* pipe = popen(("nm -D --defined-only '" + library + "'").c_str(), "r");
    if (pipe == nullptr) return names;
    char line[1024];
    while (fgets(line, sizeof line, pipe)) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        // A line such as "0000000000001139 T DBSync" gives "DBSync". With no space in the line,
        // rfind returns npos, adding 1 wraps it to 0, and the whole line is kept.
        names.insert(s.substr(s.rfind(' ') + 1));
    }
    pclose(pipe);
    return names;
}

// The host interface of the library: these names and no others may ever be exported.
const std::set<std::string>& contractNames() {
    // Built once, on the first call: 11 names written out, 12 payment names and 10 return names,
    // 33 in all.
    static const std::set<std::string> names = [] {
        std::set<std::string> n{"DBSync",
                                "LibExit",
                                "ex_impressao_boleto_ovestra",
                                "ex_imprime_boletos_nota_saida_banco_do_brasil",
                                "ex_imprime_boletos_nota_saida_bradesco",
                                "ex_imprime_boletos_nota_saida_credinosp",
                                "ex_imprime_boletos_nota_saida_real",
                                "ex_impressao_duplicata_graulmon",
                                "ex_impressao_duplicata_fernolda",
                                "ex_impressao_cheque_pelvarin",
                                "ex_titulo_pagar"};
        for (const char* bank :
             {"bradesco", "bradesco_v2", "bradescocnab240", "cnab240", "brasil", "citibank", "hsbc",
              "itau", "real", "unibanco", "santander", "safra"}) {
            n.insert(std::string("ex_gera_pagamento_eletronico_") + bank);
        }
        // Two banks fewer than above: bradesco_v2 and citibank have a payment job but no return
        // job.
        for (const char* bank : {"safra", "bradesco", "bradescocnab240", "cnab240", "brasil",
                                 "hsbc", "itau", "real", "unibanco", "santander"}) {
            n.insert(std::string("ex_processar_retorno_") + bank);
        }
        return n;
    }();
    return names;
}

// The loop checks one direction only: an exported name must be on a list, but a listed name that
// the library lacks goes unnoticed, except for DBSync and LibExit, which are asked for by name.
TEST(LibraryExports, OnlyHostInterfaceNamesAreVisible) {
    std::set<std::string> names = exportedNames(ZV_LIBRARY_PATH);
    ASSERT_FALSE(names.empty()) << "nm -D found nothing in " << ZV_LIBRARY_PATH;
    // Guards the list in this test, not the library: adding or dropping a contract name has to
    // change this number too.
    EXPECT_EQ(contractNames().size(), 33u);  // ordinals 4 to 36
    EXPECT_TRUE(names.count("DBSync"));
    EXPECT_TRUE(names.count("LibExit"));
    // The collection files and the demonstration boletos have no entry point of the original;
    // zorvafin-host's commands use these.
    const std::set<std::string> hostCommandNames{"ex_cobranca_remessa_demo", "ex_cobranca_retorno",
                                                 "ex_boleto_demo"};
    for (const std::string& name : names) {
        EXPECT_TRUE(contractNames().count(name) || hostCommandNames.count(name))
            << "exported but not in the host interface: " << name;
    }
}

// The export macro, on a library linked the same way.
class ExportProbe : public ::testing::Test {
  protected:
    void SetUp() override {
        // RTLD_NOW resolves the functions at load, so an undefined one fails here and not in the
        // middle of a test. RTLD_LOCAL keeps the library's names out of the global scope, so the
        // tests reach them through dlsym on this handle.
        library = dlopen(ZV_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
    }
    // GoogleTest runs this even after a fatal failure in SetUp, when there may be no handle to
    // close.
    void TearDown() override {
        if (library) dlclose(library);
    }
    // Uses EXPECT because the ASSERT macros need a function returning void. A missing name is
    // therefore reported, and null is still returned.
    JobExport job(const char* name) {
        auto f = reinterpret_cast<JobExport>(dlsym(library, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    void* library = nullptr;
};

struct Probe {
    int calls = 0;
    bool flag = false;
    void* third = nullptr;
};

TEST_F(ExportProbe, ArgumentsReachTheWorkerUnchanged) {
    Probe form, confirmation;
    // The first argument is the address of a pointer to the form, the second the address of the
    // object itself. The different counts expected below, 1 and 10, would show the two being
    // swapped.
    Probe* hostVariable = &form;
    int marker = 0;
    job("ex_probe_forward")(&hostVariable, &confirmation, &marker);
    EXPECT_EQ(form.calls, 1);
    EXPECT_EQ(confirmation.calls, 10);
    EXPECT_EQ(confirmation.third, &marker);

    // True goes first because the field starts as false: the later false then has to be written by
    // the worker to be seen.
    job("ex_probe_flag")(&form, host::flagArgument(true), nullptr);
    EXPECT_TRUE(form.flag);
    job("ex_probe_flag")(&form, host::flagArgument(false), nullptr);
    EXPECT_FALSE(form.flag);
}

TEST_F(ExportProbe, WorkerExceptionsReachTheHostsCall) {
    EXPECT_THROW(job("ex_probe_abort")(nullptr, nullptr, nullptr), EAbort);
    const std::string message = "ORA-00942: table or view does not exist";
    try {
        job("ex_probe_database_error")(const_cast<std::string*>(&message), nullptr, nullptr);
        FAIL() << "the error was swallowed";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

TEST_F(ExportProbe, OnlyExNamesLeaveTheLibrary) {
    std::set<std::string> expected{"ex_probe_forward", "ex_probe_flag", "ex_probe_abort",
                                   "ex_probe_database_error"};
    // Compared for equality, so a missing name fails as well as an extra one.
    EXPECT_EQ(exportedNames(ZV_PROBE_PATH), expected);
    EXPECT_EQ(dlsym(library, "probe_not_exported"), nullptr);
}

// The library's life, from load to unload, with a real database handed over. Each test runs in
// a child process of its own, so that every one starts from a freshly loaded library whatever
// unloading leaves behind; the child's failures are printed by it and reported by its status.
class LibraryLifecycle : public ::testing::Test {
  protected:
    // The child works on its own copy of the fixture, so whatever start() and the body change
    // there is never seen by the parent. Failures recorded in the child stay there too, which is
    // why the exit status has to carry the result back.
    template <class Body>
    void inChild(Body body) {
        // Text still buffered at the fork would be copied into the child and printed twice.
        std::fflush(stdout);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            start();
            // A failed ASSERT inside start() only returns from start(), so the body needs this
            // guard to avoid calling null exports.
            if (!HasFatalFailure()) body();
            std::remove(path.c_str());
            std::fflush(stdout);
            // Leaves without returning to the test runner, which would otherwise go on with the
            // remaining tests in the child. _exit flushes no stdio buffers, hence the flush just
            // before it.
            _exit(HasFailure() ? 1 : 0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal has not exited normally, so a crash in the library counts as
        // a failure too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the library's life in the child process failed (status " << status << ")";
    }

    void start() {
        path = zv::test::uniqueTempPath("zv_library").string() + ".db";
        std::remove(path.c_str());
        createDatabase(path);
        db = openServerConnection(path);
        // The host's alias and the later DBSync calls share this one connection, so rows written
        // through Host_Test are there for the library to read.
        hostDb.SetHandle(db);
        library = dlopen(ZV_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        dbSync = reinterpret_cast<host::DBSyncExport>(dlsym(library, "DBSync"));
        libExit = reinterpret_cast<host::LibExitExport>(dlsym(library, "LibExit"));
        ASSERT_TRUE(dbSync && libExit);
    }
    // The pointers dbSync and libExit lead into the unloaded library after this and must not be
    // called again.
    void unload() {
        dlclose(library);
        library = nullptr;
    }

    void sessionRow(const std::string& name, const std::string& value, int order) {
        TQuery q("Host_Test");
        q.SQL().Add("insert into zorva.zorva_session (name, c_value, n_value)");
        q.SQL().Add("values (:name, :c_value, :n_value)");
        q.ParamByName("name").SetAsString(name);
        q.ParamByName("c_value").SetAsString(value);
        q.ParamByName("n_value").SetAsInteger(order);
        q.ExecSQL();
    }
    std::vector<std::string> sessionNames() {
        TQuery q("Host_Test");
        q.SQL().Add("select name from zorva.zorva_session order by n_value");
        q.Open();
        std::vector<std::string> names;
        for (; !q.Eof(); q.Next()) names.push_back(q.FieldByName("name").AsString());
        return names;
    }
    // Windows with another owner are left out; the names come in the order of Forms().
    static std::vector<std::string> applicationWindows() {
        std::vector<std::string> names;
        for (TCustomForm* f : Forms()) {
            if (f->Owner() == Application) names.push_back(f->Name());
        }
        return names;
    }

    std::string path;
    sqlite3* db = nullptr;
    TDatabase hostDb{"Host_Test"};
    void* library = nullptr;
    host::DBSyncExport dbSync = nullptr;
    host::LibExitExport libExit = nullptr;
};

TEST_F(LibraryLifecycle, DBSyncAdoptsAndConsumesTheHostsSessionRows) {
    inChild([&] {
        // Inserted out of step with n_value, 2 before 1, so that insertion order cannot pass for
        // the expected order.
        sessionRow("*BDE*USER NAME", "FINANCEIRO", 2);
        sessionRow("*BDE*SERVER NAME", "demo.db", 1);
        sessionRow("*BDE*LANGUAGE", "2", 3);
        // The mark stands at both ends of this name, and both have to go for it to arrive as
        // "EXTRA=x".
        sessionRow("*BDE*EXTRA*BDE*", "x", 4);
        sessionRow("OTHER ROW", "kept", 5);

        dbSync(nullptr, db, nullptr);

        TDatabase* data = TDatabase::find("Data_Base");
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->Connected());
        EXPECT_TRUE(data->handleAdopted());
        EXPECT_EQ(data->Handle(), db);
        // In the order of N_VALUE, the prefix removed wherever it stands.
        std::vector<std::string> lines = data->Params().lines();
        EXPECT_EQ(lines, (std::vector<std::string>{"SERVER NAME=demo.db", "USER NAME=FINANCEIRO",
                                                   "LANGUAGE=2", "EXTRA=x"}));
        EXPECT_EQ(sessionNames(), std::vector<std::string>{"OTHER ROW"});
        EXPECT_TRUE(static_cast<bool>(Application->OnException));
        ASSERT_NE(TsiLangDispatcher::Default(), nullptr);
        EXPECT_EQ(TsiLangDispatcher::Default()->ActiveLanguage(), 2);  // Spanish

        // Nothing left for a second call: an empty list, and Portuguese again.
        dbSync(nullptr, db, nullptr);
        // The same TDatabase object is read again: the second call replaces its list and does not
        // add to it.
        EXPECT_EQ(data->Params().Count(), 0);
        EXPECT_TRUE(data->Connected());
        EXPECT_EQ(TsiLangDispatcher::Default()->ActiveLanguage(), 1);
        libExit();
    });
}

TEST_F(LibraryLifecycle, LanguageComesFromTheHostsRowOrIsPortuguese) {
    inChild([&] {
        struct Case {
            const char* value;
            int language;
        };
        // "abc" follows a case that left language 2 active, so an unreadable value must set 1 and
        // not merely keep the last language. Each call consumes its row, so the next case starts
        // without one.
        const Case cases[] = {{"3", 3}, {"2", 2}, {"abc", 1}, {"", 1}, {"1", 1}};
        for (const Case& c : cases) {
            sessionRow("*BDE*LANGUAGE", c.value, 1);
            dbSync(nullptr, db, nullptr);
            ASSERT_NE(TsiLangDispatcher::Default(), nullptr);
            EXPECT_EQ(TsiLangDispatcher::Default()->ActiveLanguage(), c.language) << c.value;
        }
        libExit();
    });
}

TEST_F(LibraryLifecycle, NoHandleIsRefusedAndLeavesTheConnectionClosed) {
    inChild([&] {
        EXPECT_THROW(dbSync(nullptr, nullptr, nullptr), EDatabaseError);
        TDatabase* data = TDatabase::find("Data_Base");
        ASSERT_NE(data, nullptr);
        EXPECT_FALSE(data->Connected());
        // The error handler is in place even though the call threw, so libExit still has work to
        // do.
        EXPECT_TRUE(static_cast<bool>(Application->OnException));
        libExit();
    });
}

TEST_F(LibraryLifecycle, LibExitReleasesTheLoadTimeObjectsButTheReportSearch) {
    inChild([&] {
        dbSync(nullptr, db, nullptr);
        std::vector<std::string> windows = applicationWindows();
        for (const char* name : {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                 "F_PesquisaGlobal5Report", "F_Erro"}) {
            EXPECT_NE(std::find(windows.begin(), windows.end(), name), windows.end()) << name;
        }

        libExit();
        EXPECT_EQ(applicationWindows(), std::vector<std::string>{"F_PesquisaGlobal5Report"});
        EXPECT_EQ(TDatabase::find("Data_Base"), nullptr);
        EXPECT_FALSE(static_cast<bool>(Application->OnException));
        // Only unloading may follow.
        EXPECT_THROW(dbSync(nullptr, db, nullptr), Exception);

        unload();
        EXPECT_TRUE(applicationWindows().empty());
    });
}

TEST_F(LibraryLifecycle, HostHandlerIsBackAfterLibExit) {
    inChild([&] {
        bool hostHandlerRan = false;
        Application->OnException = [&](TObject*, Exception&) { hostHandlerRan = true; };
        dbSync(nullptr, db, nullptr);
        // The second call finds the library's own handler installed. Were that one remembered as
        // the host's, libExit would put back the wrong handler.
        dbSync(nullptr, db, nullptr);
        libExit();
        ASSERT_TRUE(static_cast<bool>(Application->OnException));
        Exception e("x");
        // Running the restored handler and looking at its flag is what proves it is the host's
        // own.
        Application->OnException(nullptr, e);
        EXPECT_TRUE(hostHandlerRan);
        // The handler refers to a local variable of this body, so it is removed before that
        // variable goes out of scope.
        Application->OnException = nullptr;
    });
}

}  // namespace
}  // namespace zv

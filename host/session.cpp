#include "host/session.h"

#include <dlfcn.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"

namespace zv::host {

namespace fs = std::filesystem;

std::string defaultLibraryPath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const fs::path& dir : {exe.parent_path(), exe.parent_path().parent_path()}) {
            fs::path candidate = dir / "libzorvafin.so";
            if (fs::exists(candidate, ec)) return candidate.string();
        }
    }
    return "libzorvafin.so";  // left to the loader's search path
}

HostSession::HostSession(const HostOptions& options) : options_(options) {}

HostSession::~HostSession() {
    try {
        if (synchronised_) libExit();
    } catch (...) {
        // Nothing sensible is left to do with a failing release while unwinding.
    }
    try {
        unloadLibrary();
    } catch (...) {
        // Likewise.
    }
    database_.reset();
    if (db_ != nullptr) closeServerConnection(db_);
}

void HostSession::openDatabase() {
    if (!fs::exists(options_.databasePath)) {
        throw Exception("banco de dados " + options_.databasePath +
                        " não existe; crie-o com: zorvafin-host init");
    }
    db_ = openServerConnection(options_.databasePath, options_.user);
    // SQLite reads the file only at the first statement: a file that is no database, or one
    // locked by another program, is told here, before anything is done.
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    const std::string why = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    if (rc == SQLITE_NOTADB)
        throw Exception("o arquivo " + options_.databasePath +
                        " não é um banco de dados do zorvafin: confira --db ou crie um com:"
                        " zorvafin-host init (" +
                        why + ")");
    if (rc != SQLITE_OK)
        throw EDatabaseError("banco de dados " + options_.databasePath + ": " + why);
    // The host's login works for one company, in this connection's own server state: the library,
    // adopting the connection, reads it from there (EmpresaAtual), as it reads the user.
    // The value lists a job fills for its queries are its own, like the session's rows: two
    // clerks printing at once never print each other's titles.
    makeTablePrivate(db_, "ZORVA", "CLAUSULA_IN");
    database();
    TQuery q(kHostAlias);
    q.SQL().Add("BEGIN ZORVA.PKG_ZORVA.SET_EMPRESA(:empresa); END;");
    q.ParamByName("empresa").SetAsInteger(options_.company);
    q.ExecSQL();
}

TDatabase& HostSession::database() {
    if (!database_) {
        if (db_ == nullptr) throw Exception("banco de dados não aberto");
        database_ = std::make_unique<TDatabase>(kHostAlias);
        database_->SetHandle(db_);
    }
    return *database_;
}

void HostSession::writeSessionRows() {
    database();
    makeTablePrivate(db_, "ZORVA", "ZORVA_SESSION");
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"SERVER NAME", fs::path(options_.databasePath).filename().string()},
        {"USER NAME", options_.user},
        {"LANGUAGE", std::to_string(options_.language)},
        {"DEFAULT COMPANY", std::to_string(options_.company)},
    };
    TQuery q(kHostAlias);
    q.SQL().Add("delete zorva.zorva_session where name like '*BDE*%'");
    q.ExecSQL();
    q.SQL().Clear();
    q.SQL().Add("insert into zorva.zorva_session (name, c_value, n_value)");
    q.SQL().Add("values (:name, :c_value, :n_value)");
    int order = 1;
    for (const auto& [name, value] : rows) {
        q.ParamByName("name").SetAsString("*BDE*" + name);
        q.ParamByName("c_value").SetAsString(value);
        q.ParamByName("n_value").SetAsInteger(order++);
        q.ExecSQL();
    }
}

void HostSession::loadLibrary() {
    libraryPathUsed_ = options_.libraryPath.empty() ? defaultLibraryPath() : options_.libraryPath;
    library_ = dlopen(libraryPathUsed_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        const char* why = dlerror();
        throw Exception("biblioteca não carregada: " + std::string(why ? why : libraryPathUsed_));
    }
}

void* HostSession::symbol(const std::string& name) const {
    if (library_ == nullptr) throw Exception("biblioteca não carregada");
    dlerror();
    void* address = dlsym(library_, name.c_str());
    if (address == nullptr) throw Exception("a biblioteca não exporta " + name);
    return address;
}

void HostSession::dbSync() {
    auto sync = reinterpret_cast<DBSyncExport>(symbol("DBSync"));
    synchronised_ = true;  // LibExit is due even when DBSync fails half-way
    sync(nullptr, db_, nullptr);
}

JobExport HostSession::job(const std::string& exportName) const {
    return reinterpret_cast<JobExport>(symbol(exportName));
}

void HostSession::libExit() {
    synchronised_ = false;
    reinterpret_cast<LibExitExport>(symbol("LibExit"))();
}

void HostSession::unloadLibrary() {
    if (library_ == nullptr) return;
    void* library = library_;
    library_ = nullptr;
    if (dlclose(library) != 0) {
        const char* why = dlerror();
        throw Exception("biblioteca não descarregada: " +
                        std::string(why ? why : libraryPathUsed_));
    }
}

}  // namespace zv::host

// zorvafin-host init: a fresh embedded database with the demo data, and beside it what the demo
// uses: the settings file zorvafin.ini (the application role's password, made at random, and the
// attachment types the demo opens), the receipt a scene attaches, the scenes themselves
// (cenas/) and a demo return file of each layout (retornos/).

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <random>

#include "host/demo_files.h"
#include "host/job.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/db/sql_error.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/output_file.h"

namespace zv::host {
namespace {

// The role's password of the demo's settings: 29 upper-case letters and digits, from the system's
// random source, so that no two demo folders share one. It starts with a letter, as a password
// written without quotes in SET ROLE must.
std::string senhaPapel() {
    static constexpr char kDigitos[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device fonte;
    std::uniform_int_distribution<std::size_t> letra(0, 25);
    std::uniform_int_distribution<std::size_t> qualquer(0, sizeof kDigitos - 2);
    std::string senha(1, kDigitos[letra(fonte)]);
    while (senha.size() < 29) senha += kDigitos[qualquer(fonte)];
    return senha;
}

// Writes a demo file of the folder unless the user already has one of that name (owner-only,
// whole or not at all). Tells it when `mostra`; true when it wrote one.
bool arquivoDemo(JobContext& ctx, const std::filesystem::path& path, const std::string& texto,
                 bool mostra = true) {
    OutputFileOptions opcoes;
    opcoes.what = "o arquivo de demonstração";
    opcoes.stagedSuffix = ".parcial-init";
    OutputFile out(path.string(), opcoes);
    out.write(texto);
    out.finish();
    try {
        out.publish();
    } catch (const EOutputFileError& e) {
        if (e.error() != EEXIST) throw;
        if (mostra) ctx.out << "mantido: " << path.string() << "\n";
        return false;
    }
    if (mostra) ctx.out << "criado: " << path.string() << "\n";
    return true;
}

// Removes a database file and the log files SQLite keeps beside it.
void removeDatabaseFiles(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix, ec);
}

// Builds the database whole under `building`: the schema, the demo data, and its log written
// into the file itself, so that the file alone is the database.
void buildDatabase(const std::string& building, const std::string& user) {
    createDatabase(building);
    sqlite3* db = openServerConnection(building, user);
    try {
        // The demo seed first, then the demo data each area adds ("demo_<area>").
        for (const SqlFile& seed : seedFiles()) {
            std::string name = std::filesystem::path(seed.name).stem().string();
            if (name == "demo" || name.starts_with("demo_")) loadSeed(db, name);
        }
        int logged = 0;
        int copied = 0;
        const int rc =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logged, &copied);
        if (rc != SQLITE_OK) raiseSqliteError(db, rc, building);
        if (logged != copied)
            throw EDatabaseError(building + ": database is busy: its log was not written whole");
    } catch (...) {
        closeServerConnection(db);
        throw;
    }
    closeServerConnection(db);
}

// The databases a killed init left half built beside `path` (".criando-<pid>" of a process that
// is gone, with their log files): only the user's own regular files.
void removeStaleBuilds(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path db = fs::absolute(path);
    const std::string prefix = db.filename().string() + ".criando-";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(db.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string rest = name.substr(prefix.size());
        const std::size_t digits = rest.find_first_not_of("0123456789");
        const std::string pid = rest.substr(0, digits);
        const std::string tail = digits == std::string::npos ? "" : rest.substr(digits);
        if (pid.empty() || (tail != "" && tail != "-wal" && tail != "-shm" && tail != "-journal"))
            continue;
        if (::kill(static_cast<pid_t>(std::stol(pid)), 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(e.path().c_str());
    }
}

void initDatabase(JobContext& ctx) {
    const std::string& path = ctx.options.databasePath;
    if (std::filesystem::exists(path)) {
        throw Exception("banco de dados " + path + " já existe; apague-o para criá-lo de novo");
    }
    // The database and the settings beside it go only into a folder no other user can change.
    checkOutputFolder(std::filesystem::absolute(path).parent_path().string(),
                      "a pasta do banco de dados");
    removeStaleBuilds(path);
    // Built under a name no job opens and given its own only when whole: a run stopped half-way
    // (a full disk, a file-size limit, a kill) never leaves a half database under `path`.
    const std::string building = path + ".criando-" + std::to_string(::getpid());
    removeDatabaseFiles(building);
    // The database holds bank and payer data: the owner's only (SQLite gives its journals the
    // same mode).
    const mode_t antes = ::umask(0077);
    try {
        buildDatabase(building, ctx.options.user);
        // A hard link names the file without replacing one made meanwhile under that name.
        if (::link(building.c_str(), path.c_str()) != 0) {
            int why = errno;
            // A file system without hard links: renamed, once more making sure of the name.
            if ((why == EPERM || why == EOPNOTSUPP) && !std::filesystem::exists(path) &&
                ::rename(building.c_str(), path.c_str()) == 0)
                why = 0;
            if (why != 0)
                throw Exception(why == EEXIST
                                    ? "banco de dados " + path +
                                          " já existe; apague-o para criá-lo de novo"
                                    : "não foi possível dar o nome " + path +
                                          " ao banco de dados criado: " + std::strerror(why));
        }
    } catch (...) {
        ::umask(antes);
        removeDatabaseFiles(building);
        throw;
    }
    ::umask(antes);
    removeDatabaseFiles(building);
    ctx.out << "banco de dados criado: " << path << "\n";
    const std::filesystem::path pasta = std::filesystem::absolute(path).parent_path();
    removeStaleStagedCopies(pasta.string(), ".parcial-init");
    arquivoDemo(ctx, pasta / "zorvafin.ini",
                "[database]\nrole_password=" + senhaPapel() +
                    "\n\n[anexos]\ntxt=editor\npdf=visualizador\n");
    arquivoDemo(ctx, pasta / "recibo-frete.txt", "recibo do frete da nota 7001\n");
    // The scenes and return files, one line a folder: how many were written, how many kept.
    std::map<std::filesystem::path, std::pair<int, int>> porPasta;
    for (const DemoFile& f : demoFiles()) {
        const std::filesystem::path destino = pasta / f.path;
        if (!porPasta.count(destino.parent_path())) {
            // The scenes run as the user: a folder others can write would let them change one.
            makeOutputFolder(destino.parent_path().string(), "a pasta de demonstração");
            removeStaleStagedCopies(destino.parent_path().string(), ".parcial-init");
        }
        auto& [criados, mantidos] = porPasta[destino.parent_path()];
        ++(arquivoDemo(ctx, destino, f.bytes, false) ? criados : mantidos);
    }
    for (const auto& [dir, n] : porPasta) {
        ctx.out << "criado: " << dir.string() << "/ (" << n.first << " arquivos";
        if (n.second) ctx.out << ", " << n.second << " mantidos";
        ctx.out << ")\n";
    }
}

}  // namespace

ZV_HOST_JOB(init, {
                      .usage = "init",
                      .summary = "cria o banco de dados embutido com os dados de demonstração",
                      .maxArgs = 0,
                      .usesLibrary = false,
                      .run = initDatabase,
                  });

}  // namespace zv::host

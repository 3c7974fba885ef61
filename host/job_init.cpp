// zorvafin-host init: a fresh embedded database with the demo data, and beside it what the demo
// uses: the settings file zorvafin.ini (the application role's password, made at random, and the
// attachment types the demo opens), the receipt a scene attaches, the scenes themselves
// (cenas/) and a demo return file of each layout (retornos/).

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <random>

#include "host/demo_files.h"
#include "host/job.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"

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

// Writes a demo file of the folder unless the user already has one of that name.
// Tells it when `mostra`; true when it wrote one.
bool arquivoDemo(JobContext& ctx, const std::filesystem::path& path, const std::string& texto,
                 mode_t modo, bool mostra = true) {
    if (std::filesystem::exists(path)) {
        if (mostra) ctx.out << "mantido: " << path.string() << "\n";
        return false;
    }
    const mode_t antes = ::umask(0077);
    std::ofstream out(path, std::ios::binary);
    ::umask(antes);
    out << texto;
    out.close();
    if (!out) throw Exception("não foi possível gravar " + path.string());
    std::filesystem::permissions(path, static_cast<std::filesystem::perms>(modo));
    if (mostra) ctx.out << "criado: " << path.string() << "\n";
    return true;
}

void initDatabase(JobContext& ctx) {
    const std::string& path = ctx.options.databasePath;
    if (std::filesystem::exists(path)) {
        throw Exception("banco de dados " + path + " já existe; apague-o para criá-lo de novo");
    }
    // The database holds bank and payer data: the owner's only (SQLite gives its journals the
    // same mode).
    const mode_t antes = ::umask(0077);
    try {
        createDatabase(path);
    } catch (...) {
        ::umask(antes);
        throw;
    }
    ::umask(antes);
    sqlite3* db = openServerConnection(path, ctx.options.user);
    try {
        // The demo seed first, then the demo data each area adds ("demo_<area>").
        for (const SqlFile& seed : seedFiles()) {
            std::string name = std::filesystem::path(seed.name).stem().string();
            if (name == "demo" || name.starts_with("demo_")) loadSeed(db, name);
        }
    } catch (...) {
        closeServerConnection(db);
        std::filesystem::remove(path);  // no half-filled database is left behind
        throw;
    }
    closeServerConnection(db);
    ctx.out << "banco de dados criado: " << path << "\n";
    const std::filesystem::path pasta = std::filesystem::absolute(path).parent_path();
    arquivoDemo(ctx, pasta / "zorvafin.ini",
                "[database]\nrole_password=" + senhaPapel() +
                    "\n\n[anexos]\ntxt=editor\npdf=visualizador\n",
                0600);
    arquivoDemo(ctx, pasta / "recibo-frete.txt", "recibo do frete da nota 7001\n", 0600);
    // The scenes and return files, one line a folder: how many were written, how many kept.
    std::map<std::filesystem::path, std::pair<int, int>> porPasta;
    for (const DemoFile& f : demoFiles()) {
        const std::filesystem::path destino = pasta / f.path;
        std::filesystem::create_directories(destino.parent_path());
        auto& [criados, mantidos] = porPasta[destino.parent_path()];
        ++(arquivoDemo(ctx, destino, f.bytes, 0600, false) ? criados : mantidos);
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

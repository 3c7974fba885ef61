// zorvafin-host init: a fresh embedded database with the demo data.

#include <sqlite3.h>

#include <filesystem>
#include <ostream>

#include "host/job.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"

namespace zv::host {
namespace {

void initDatabase(JobContext& ctx) {
    const std::string& path = ctx.options.databasePath;
    if (std::filesystem::exists(path)) {
        throw Exception("banco de dados " + path + " já existe; apague-o para criá-lo de novo");
    }
    createDatabase(path);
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

#pragma once
// A work folder as `zorvafin-host init` leaves it, for the tests that start from one: init runs
// once for each build of the host, into a folder of the build tree, and each test copies that
// folder. The tests of init itself run it for real.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/run_command.h"

#ifdef ZV_HOST_PATH

namespace zv::test {

// The folder init made for the host as it is built now (named by its size and time); made on first
// use, whole or not at all. Empty when init failed there.
inline std::filesystem::path demoFolderTemplate() {
    namespace fs = std::filesystem;
    struct stat host {};
    if (::stat(ZV_HOST_PATH, &host) != 0) return {};
    const fs::path root = fs::path(ZV_BINARY_DIR) / "tests" / "demo-folder";
    const std::string name = std::to_string(host.st_size) + "-" +
                             std::to_string(host.st_mtim.tv_sec) + "." +
                             std::to_string(host.st_mtim.tv_nsec);
    const fs::path made = root / name;
    std::error_code ec;
    if (fs::exists(made / "zorvafin.db", ec)) return made;
    const fs::path building = root / ("criando-" + std::to_string(::getpid()));
    fs::remove_all(building, ec);
    fs::create_directories(building, ec);
    if (runHost("--db '" + (building / "zorvafin.db").string() + "' init", "/dev/null").status ==
        0) {
        // Another test may have made it meanwhile: then its folder serves and this one goes.
        fs::rename(building, made, ec);
    }
    fs::remove_all(building, ec);
    if (!fs::exists(made / "zorvafin.db", ec)) return {};
    // The folders of earlier builds of the host are not used again.
    for (const auto& e : fs::directory_iterator(root, ec))
        if (e.path() != made && !e.path().filename().string().starts_with("criando-"))
            fs::remove_all(e.path(), ec);
    return made;
}

// What `zorvafin-host --db <db> init` makes, copied: the database under `db`, and beside it the
// settings and demo files the folder does not have yet (init keeps a file the user has). Runs init
// itself when no copy can be made. True when the folder is ready.
inline bool demoFolder(const std::filesystem::path& db) {
    namespace fs = std::filesystem;
    const fs::path from = demoFolderTemplate();
    std::error_code ec;
    if (from.empty() || fs::exists(db, ec))
        return runHost("--db '" + db.string() + "' init", "/dev/null").status == 0;
    const fs::path folder = db.parent_path();
    if (!fs::copy_file(from / "zorvafin.db", db, ec)) return false;
    for (const auto& e : fs::directory_iterator(from, ec)) {
        if (e.path().filename() == "zorvafin.db") continue;
        fs::copy(e.path(), folder / e.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
        if (ec) return false;
    }
    return !ec;
}

}  // namespace zv::test

#endif

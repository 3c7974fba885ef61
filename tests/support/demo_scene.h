#pragma once
// The demo scenes of db/seeds/ (*.answers) as their first line runs them, in a folder made by
// `zorvafin-host init` (which copies them into its cenas/):
//
//     # [VAR=value ...] zorvafin-host <job> ... --answers cenas/<scene> [&& ...]
//
// The line is a shell command, typed as it stands; a scene that needs another first runs that one
// on the same line, before its own command, joined by &&.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"

namespace zv::test {

inline std::filesystem::path demoScenePath(const std::string& name) {
    return std::filesystem::path(ZV_SOURCE_DIR) / "db" / "seeds" / name;
}

// The shell command of the scene's first line; empty when the line is not one.
inline std::string demoSceneCommand(const std::string& name) {
    std::ifstream in(demoScenePath(name));
    std::string line;
    std::getline(in, line);
    if (line.rfind("# ", 0) != 0 || line.find("zorvafin-host ") == std::string::npos) return {};
    return line.substr(2);
}

// The whole scene list of db/seeds/, by name.
inline std::vector<std::string> demoScenes() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(demoScenePath("")))
        if (e.path().extension() == ".answers") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the scene's first line in `folder` with the built host; the output and the error output,
// then "status=N" with the exit status of the line. `environment` (words "VAR=value ") is exported
// for every command of the line, for the test's own folders (TMPDIR).
inline std::string runDemoScene(const std::filesystem::path& folder, const std::string& name,
                                const std::string& host, const std::string& environment = {}) {
    std::string command = demoSceneCommand(name);
    if (command.empty()) return "no command on the first line of " + name + "\n";
    for (std::size_t at = 0; (at = command.find("zorvafin-host ", at)) != std::string::npos;) {
        const std::string program = "'" + host + "' ";
        command.replace(at, 14, program);
        at += program.size();
    }
    const std::string exports = environment.empty() ? "" : "export " + environment + "; ";
    return run("cd '" + folder.string() + "' && (" + exports + command + "; echo status=$?) 2>&1");
}

}  // namespace zv::test

#pragma once
// The demo scenes of db/seeds/ (*.answers) as their first line runs them, in a folder made by
// `zorvafin-host init` (which copies them into its cenas/):
//
//     # [after <scene>.answers:] [VAR=value ...] zorvafin-host <job> ... --answers cenas/<scene>
//
// A scene that follows another names it first; that one (and what it follows) runs before it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"

namespace zv::test {

struct DemoScene {
    std::string after;    // the scene run before this one, or empty
    std::string command;  // the shell command of the first line
};

inline std::filesystem::path demoScenePath(const std::string& name) {
    return std::filesystem::path(ZV_SOURCE_DIR) / "db" / "seeds" / name;
}

// The first line of the scene; an empty command when it is not one.
inline DemoScene readDemoScene(const std::string& name) {
    std::ifstream in(demoScenePath(name));
    std::string line;
    std::getline(in, line);
    DemoScene scene;
    if (line.rfind("# ", 0) != 0) return scene;
    line = line.substr(2);
    if (line.rfind("after ", 0) == 0) {
        auto colon = line.find(':');
        if (colon == std::string::npos) return scene;
        scene.after = line.substr(6, colon - 6);
        line = line.substr(colon + 1);
        line.erase(0, line.find_first_not_of(' '));
    }
    scene.command = line;
    return scene;
}

// The whole scene list of db/seeds/, by name.
inline std::vector<std::string> demoScenes() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(demoScenePath("")))
        if (e.path().extension() == ".answers") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the scene (after the ones it follows) in `folder` with the built host; the output and the
// error output, then "status=N" with the exit status of the scene itself. `environment` (words
// "VAR=value ") goes before the command, for the test's own folders (TMPDIR).
inline std::string runDemoScene(const std::filesystem::path& folder, const std::string& name,
                                const std::string& host, const std::string& environment = {}) {
    DemoScene scene = readDemoScene(name);
    std::string before;
    if (!scene.after.empty()) before = runDemoScene(folder, scene.after, host, environment);
    if (scene.command.empty()) return before + "no command on the first line of " + name + "\n";
    std::string command = scene.command;
    auto replace = [&command](const std::string& from, const std::string& to) {
        for (std::size_t at = 0; (at = command.find(from, at)) != std::string::npos;
             at += to.size())
            command.replace(at, from.size(), to);
    };
    replace("zorvafin-host ", "'" + host + "' ");
    return before + run("cd '" + folder.string() + "' && (" + environment + command +
                        "; echo status=$?) 2>&1");
}

}  // namespace zv::test

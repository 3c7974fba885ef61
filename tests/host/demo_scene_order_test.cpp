// Every demo scene of db/seeds/ in one folder made by `init`, as a user runs them one after the
// other: all of them in their order, then all again in the reverse order, so that every scene runs
// twice (the last one twice in a row) and after every other one. Each scene sets up what it needs,
// so each line ends with exit status 0 whatever ran before it in the folder, and its second run
// shows the same messages as its first (a refusal that only a leftover of another run brings, such
// as a repeated installment number, would show).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/demo_folder_fixture.h"
#include "tests/support/demo_scene.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// It prints the demo's cheques, and a printed cheque leaves the list: it runs once in a folder (the
// README says so), here in the first pass.
const std::set<std::string> kOncePerFolder = {"demo_cheque_sem_espera.answers"};

// The messages the run showed, one a line, as printed.
std::string messages(const std::string& out) {
    std::istringstream in(out);
    std::string shown;
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("mensagem ")) shown += line + "\n";
    return shown;
}

TEST(DemoSceneOrder, EveryScenePassesInOneFolderInOrderThenInReverse) {
    const fs::path dir = zv::test::uniqueTempPath("zv_scene_order");
    fs::remove_all(dir);
    fs::create_directories(dir / "tmp");
    ASSERT_TRUE(zv::test::demoFolder(dir / "zorvafin.db"));

    const std::vector<std::string> scenes = zv::test::demoScenes();
    std::vector<std::string> order = scenes;
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
        if (!kOncePerFolder.contains(*it)) order.push_back(*it);
    const std::string environment = "TMPDIR='" + (dir / "tmp").string() + "' ";
    std::map<std::string, std::string> firstMessages;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string out = zv::test::runDemoScene(dir, order[i], ZV_HOST_PATH, environment);
        EXPECT_TRUE(out.ends_with("status=0\n"))
            << "run " << i + 1 << " of " << order.size() << ": " << order[i] << "\n"
            << out;
        const auto [first, isFirst] = firstMessages.emplace(order[i], messages(out));
        if (!isFirst) {
            EXPECT_EQ(messages(out), first->second) << "run " << i + 1 << ": " << order[i] << "\n"
                                                    << out;
        }
    }
    fs::remove_all(dir);
}

}  // namespace

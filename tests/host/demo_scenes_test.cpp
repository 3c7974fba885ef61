// Every demo scene of db/seeds/ through zorvafin-host, as its first line says, each on a fresh
// folder made by `init`: the line (with any scene it runs first) ends with exit status 0, so every
// step of it was taken as written. What each scene changes in the database is checked by the tests
// of its windows.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/demo_scene.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

class DemoScenes : public ::testing::TestWithParam<std::string> {};

TEST_P(DemoScenes, RunsAsItsFirstLineSaysOnAFreshInitFolder) {
    const std::string name = GetParam();
    ASSERT_FALSE(zv::test::demoSceneCommand(name).empty())
        << name << ": the first line does not say how to run it";
    const fs::path dir = zv::test::uniqueTempPath("zv_scene");
    fs::remove_all(dir);
    fs::create_directories(dir / "tmp");
    const std::string init =
        zv::test::run("cd '" + dir.string() + "' && '" + ZV_HOST_PATH + "' init 2>&1");
    ASSERT_NE(init.find("banco de dados criado"), std::string::npos) << init;

    const std::string out =
        zv::test::runDemoScene(dir, name, ZV_HOST_PATH, "TMPDIR='" + (dir / "tmp").string() + "' ");
    const std::regex status(R"(status=([0-9]+)\n)");
    int runs = 0;
    for (std::sregex_iterator it(out.begin(), out.end(), status), end; it != end; ++it, ++runs)
        EXPECT_EQ((*it)[1].str(), "0") << name << "\n" << out;
    EXPECT_EQ(runs, 1) << out;
    fs::remove_all(dir);
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = fs::path(info.param).stem().string();
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Seeds, DemoScenes, ::testing::ValuesIn(zv::test::demoScenes()), testName);

}  // namespace

#pragma once
// The folders a test writes into and the files it reads back from them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zv::test {

// The running suite and test, for a file name: "suite_test", '/' of parameterised ones as '_'.
inline std::string runningTestName() {
    std::string name;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

// A path in the temporary folder that no other test, and no other run of the suites at the same
// time, shares: `prefix`, the running suite and test, and this process's id. Nothing is created.
inline std::filesystem::path uniqueTempPath(const std::string& prefix) {
    std::string name = prefix;
    if (const std::string test = runningTestName(); !test.empty()) name += "_" + test;
    name += "_" + std::to_string(::getpid());
    return std::filesystem::temp_directory_path() / name;
}

#ifdef ZV_BINARY_DIR
// An empty folder `name` of the running test, in the build tree: emptied first, so the test never
// meets files of an earlier run, and apart from every other test's, so parallel tests never meet.
inline std::filesystem::path freshFolder(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::path(ZV_BINARY_DIR) / "test_folders" / runningTestName() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
#endif

// The bytes of a file as they stand; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file at `path` holds `golden`, each line ended by CR LF, compared line by line. Every golden
// line is `width` long, the last one `lastWidth` when that is given.
inline void expectFileLines(const std::filesystem::path& path,
                            const std::vector<std::string>& golden, size_t width,
                            size_t lastWidth = 0) {
    std::string expected;
    for (size_t i = 0; i < golden.size(); ++i) {
        const size_t w = lastWidth && i + 1 == golden.size() ? lastWidth : width;
        ASSERT_EQ(golden[i].size(), w) << "golden line " << i + 1;
        expected += golden[i] + "\r\n";
    }
    const std::string written = readFile(path);
    ASSERT_EQ(written.size(), expected.size()) << path;
    size_t at = 0;
    for (size_t i = 0; i < golden.size(); ++i) {
        const size_t n = golden[i].size() + 2;
        EXPECT_EQ(written.substr(at, n), expected.substr(at, n)) << "line " << i + 1;
        at += n;
    }
}

}  // namespace zv::test

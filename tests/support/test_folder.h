#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace zv::test {

// A path in the temporary folder that no other test, and no other run of the suites at the same
// time, shares: `prefix`, the running suite and test, and this process's id. Nothing is created.
inline std::filesystem::path uniqueTempPath(const std::string& prefix) {
    std::string name = prefix;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name += std::string("_") + info->test_suite_name() + "_" + info->name();
    name += "_" + std::to_string(::getpid());
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised suites and tests
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace zv::test

#pragma once
// What every fuzz target shares: the input as a file (the readers take a path) and the one verdict
// on an exception: a refusal of the system's own family is the expected answer to bad input,
// anything else (a fault of the program, a foreign exception) is a finding.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/rtl/exceptions.h"

namespace zv::fuzz {

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input written whole to this process's own file (0600), which each run rewrites.
inline const std::string& asFile(const uint8_t* data, size_t size, const char* suffix = ".ret") {
    static const std::string path = [&] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && *tmp ? tmp : "/tmp") + "/zv-fuzz-" + std::to_string(::getpid()) +
               suffix;
    }();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) std::abort();
    return path;
}

// Runs `step`; the system's refusals pass, a logic fault or any other exception aborts with its
// text so that libFuzzer keeps the input.
template <class Step>
void refusalsPass(Step&& step) {
    try {
        step();
    } catch (const ELogicError& e) {
        std::fprintf(stderr, "fuzz: a fault of the program: %s\n", e.what());
        std::abort();
    } catch (const Exception&) {
    }
}

}  // namespace zv::fuzz

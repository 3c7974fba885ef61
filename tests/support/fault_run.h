#pragma once
// Commands run with a file call made to fail (the preloaded tests/support/fault_shim.c) or killed
// at a chosen moment: how a test shows that a full disk, a failing device or a kill mid-job never
// leaves a partial file under a final name.
//
// A test that uses these is built with zv_use_fault_shim(<test>) in its CMakeLists.txt.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace zv::test {

// The file calls the shim can fail, and the errors it fails them with.
inline const std::vector<std::string>& faultCalls() {
    static const std::vector<std::string> calls{"write",  "fsync",  "close",
                                                "rename", "linkat", "renameat2"};
    return calls;
}
inline const std::vector<std::string>& faultErrors() {
    static const std::vector<std::string> errors{"ENOSPC", "EIO", "EDQUOT", "EROFS"};
    return errors;
}

struct Fault {
    std::string call;           // one of faultCalls(), or "all": every kind counted, none failed
    long at = 0;                // the matching call that fails first (from 1); 0 counts only
    std::string error = "EIO";  // one of faultErrors(), or "KILL"
    bool once = false;          // only that call fails; otherwise every one after it too
    std::string path;           // only calls on a path containing this text
    std::filesystem::path log;  // where the shim says what it did
};

#ifdef ZV_FAULT_SHIM_PATH
// The environment words ("VAR='value' ...") that put `fault` into a shell command.
inline std::string faultEnvironment(const Fault& fault) {
    std::string preload = ZV_FAULT_SHIM_PATH;
#ifdef ZV_ASAN_RUNTIME
    // A sanitized program wants its run-time first among the preloaded libraries.
    preload = std::string(ZV_ASAN_RUNTIME) + " " + preload;
#endif
    std::string env = "LD_PRELOAD='" + preload + "' ZV_FAULT_CALL=" + fault.call +
                      " ZV_FAULT_AT=" + std::to_string(fault.at) + " ZV_FAULT_ERRNO=" + fault.error;
    if (fault.once) env += " ZV_FAULT_REPEAT=once";
    if (!fault.path.empty()) env += " ZV_FAULT_PATH='" + fault.path + "'";
    if (!fault.log.empty()) env += " ZV_FAULT_LOG='" + fault.log.string() + "'";
    return env + " ";
}
#endif

// The lines of the shim's log; empty when there is none.
inline std::vector<std::string> faultLog(const std::filesystem::path& log) {
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// How many calls of that kind matched in the process that saw most of them (a command the job
// runs counts its own).
inline long faultCount(const std::filesystem::path& log, const std::string& call) {
    long most = 0;
    const std::string prefix = "count " + call + " ";
    for (const std::string& line : faultLog(log))
        if (line.rfind(prefix, 0) == 0)
            most = std::max(most, std::stol(line.substr(prefix.size())));
    return most;
}

// Whether the shim failed (or killed at) a call.
inline bool faultFired(const std::filesystem::path& log) {
    for (const std::string& line : faultLog(log))
        if (line.rfind("fault ", 0) == 0) return true;
    return false;
}

// What a run that may have been killed left: whether this kill came before it ended, and its exit
// status when it ended by itself, as the shell tells it (128 + the signal that ended it).
struct KilledRun {
    bool killed = false;
    int status = -1;
};

// Runs the shell command in a process group of its own and kills the whole group with SIGKILL
// `after` its start, unless it ended before.
inline KilledRun runKilledAfter(const std::string& command, std::chrono::microseconds after) {
    KilledRun run;
    const pid_t child = ::fork();
    if (child < 0) return run;
    if (child == 0) {
        ::setpgid(0, 0);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::setpgid(child, child);
    const auto deadline = std::chrono::steady_clock::now() + after;
    int status = 0;
    for (;;) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return run;
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::microseconds(0)) break;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::microseconds(200)));
    }
    ::kill(-child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.killed = true;
    return run;
}

// `count` moments in [0, span), drawn from `seed`: the same seed gives the same moments.
inline std::vector<std::chrono::microseconds> killMoments(unsigned seed, int count,
                                                          std::chrono::microseconds span) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<long long> pick(0, std::max<long long>(span.count() - 1, 0));
    std::vector<std::chrono::microseconds> moments;
    for (int i = 0; i < count; ++i) moments.emplace_back(pick(gen));
    return moments;
}

// How long the command takes when nothing stops it.
inline std::chrono::microseconds timedRun(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    runKilledAfter(command, std::chrono::minutes(5));
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

}  // namespace zv::test

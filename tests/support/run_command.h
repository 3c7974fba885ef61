#pragma once
// Commands a test runs through the shell, zorvafin-host among them.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zv::test {

// What a command left: its exit status (-1 when it did not exit) and its standard output.
struct CommandRun {
    int status = -1;
    std::string output;
};

inline CommandRun runCommand(const std::string& command) {
    CommandRun run;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) run.output.append(buf, n);
    const int status = pclose(p);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The standard output of a shell command; empty when it cannot be started.
inline std::string run(const std::string& command) {
    return runCommand(command).output;
}

#ifdef ZV_HOST_PATH
// The shell command that runs zorvafin-host with `args` (quoted as the shell reads them) and no
// standard input; its standard error goes to `errors`, "&1" being its standard output.
inline std::string hostCommand(const std::string& args, const std::string& errors = "&1") {
    return std::string("'") + ZV_HOST_PATH + "' " + args + " 2>" + errors + " </dev/null";
}

inline CommandRun runHost(const std::string& args, const std::string& errors = "&1") {
    return runCommand(hostCommand(args, errors));
}
#endif

}  // namespace zv::test

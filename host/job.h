#pragma once
// The commands of zorvafin-host. Each lives in its own file, host/job_<name>.cpp, which defines
// its registration function:
//
//     ZV_HOST_JOB(remessa, {
//         .usage = "remessa <banco> <pagamento>",
//         .summary = "gera o arquivo de remessa de um pagamento eletrônico",
//         .run = [](zv::host::JobContext& ctx) { ... ctx.session.job("ex_...")(...); },
//     })
//
// and has its line in the list of host/job_list.cpp, which registers every job in order when the
// program starts.
//
// A job that uses the library (the default) finds it loaded and synchronised when `run` starts,
// and it is released (LibExit) and unloaded after `run` ends, however it ends (unless `run`
// released it itself). `run` reports failure by throwing: the silent abort EAbort gives exit
// status 1, StoppedByInconsistencies exit status 3, any other exception exit status 2 with its
// message.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv::host {

class HostSession;

struct HostOptions {
    std::string databasePath = "zorvafin.db";
    std::string libraryPath;      // empty: libzorvafin.so beside the program
    std::string answersPath;      // empty: ask on a terminal, else take the safe default
    std::string outputDir = ".";  // where previews and reports are saved as PDF
    int language = 1;
    int company = 1;
    std::string user = "ZORVA";
};

struct JobContext {
    const HostOptions& options;
    const std::vector<std::string>& args;  // the words after the job's name
    HostSession& session;
    std::ostream& out;
};

struct JobInfo {
    std::string usage{};
    std::string summary{};
    // How many words may follow the job's name; checked before anything is opened.
    std::size_t minArgs = 0;
    std::size_t maxArgs = static_cast<std::size_t>(-1);
    bool usesLibrary = true;
    std::function<void(JobContext&)> run{};
    // `zorvafin-host demo` runs the job of highest rank (0 and up) with these arguments.
    int demoRank = -1;
    std::vector<std::string> demoArgs{};
};

// Wrong arguments on the command line (exit status 2, with the job's usage).
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    ~UsageError() override;
};

// The job stopped on inconsistencies it has shown and changed nothing (exit status 3).
class StoppedByInconsistencies : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    ~StoppedByInconsistencies() override;
};

bool registerJob(const std::string& name, JobInfo info);
const std::map<std::string, JobInfo>& jobs();
// Every job of the list in host/job_list.cpp, once.
void registerHostJobs();

}  // namespace zv::host

// The registration function of a job; called from the list, never from a static initialiser.
#define ZV_DECLARE_HOST_JOB(name) void zvRegisterHostJob_##name();
#define ZV_HOST_JOB(name, ...)                                           \
    void zvRegisterHostJob_##name();                                     \
    void zvRegisterHostJob_##name() {                                    \
        ::zv::host::registerJob(#name, ::zv::host::JobInfo __VA_ARGS__); \
    }                                                                    \
    static_assert(true)

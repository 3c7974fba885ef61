/*
 * Keeps the program's table of commands: registerJob adds to it and jobs() hands it out read-only,
 * both through one map built on first use.
 */
#include "host/job.h"

#include <utility>

#include "platform/rtl/exceptions.h"

namespace zv::host {

UsageError::~UsageError() = default;
StoppedByInconsistencies::~StoppedByInconsistencies() = default;

namespace {
std::map<std::string, JobInfo>& registry() {
    static std::map<std::string, JobInfo> jobs;
    return jobs;
}
}  // namespace

bool registerJob(const std::string& name, JobInfo info) {
    // emplace leaves an existing entry alone, so a repeated name raises ELogicError.
    auto [it, inserted] = registry().emplace(name, std::move(info));
    if (!inserted) throw ELogicError("zorvafin-host: job registered twice: " + name);
    return true;
}

const std::map<std::string, JobInfo>& jobs() {
    return registry();
}

}  // namespace zv::host

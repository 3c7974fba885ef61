// The fault shim fails the call it is told to, with the error it is told, and nothing else.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/fault_run.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace zv::test {
namespace {

// The probe's report: call → how it went (the first time it is named).
std::map<std::string, std::string> probe(const std::filesystem::path& dir, const Fault& fault) {
    const CommandRun run =
        runCommand(faultEnvironment(fault) + "'" + ZV_PROBE + "' '" + dir.string() + "' 2>&1");
    std::map<std::string, std::string> result;
    std::istringstream lines(run.output);
    // emplace keeps the first answer for a call, so a later failure of the same call does not
    // replace an earlier "ok".
    for (std::string call, how; lines >> call >> how;) result.emplace(call, how);
    return result;
}

TEST(FaultShim, FailsEachCallWithEachError) {
    for (const std::string& call : faultCalls()) {
        for (const std::string& error : faultErrors()) {
            SCOPED_TRACE(call + " " + error);
            // Each pair gets its own folder and log, because the shim appends to its log and the
            // first line read below must come from this run.
            const auto dir = freshFolder(call + "-" + error);
            const Fault fault{call, 1, error, false, "", dir / "log"};
            const auto report = probe(dir, fault);
            EXPECT_EQ(report.at(call), error);
            const auto log = faultLog(dir / "log");
            ASSERT_FALSE(log.empty());
            // rfind from position 0 is a prefix test, for example on "fault fsync 1 EIO "; the
            // path after it is left open.
            EXPECT_EQ(log.front().rfind("fault " + call + " 1 " + error + " ", 0), 0u)
                << log.front();
            // A plan for one kind leaves the others alone, so the probe's writes still succeed.
            if (call != "write") {
                EXPECT_EQ(report.at("write"), "ok");
            }
        }
    }
}

TEST(FaultShim, CountsPicksTheNthAndHoldsToThePath) {
    const auto dir = freshFolder("p");
    auto report = probe(dir, {"write", 0, "EIO", false, "", dir / "count.log"});
    EXPECT_EQ(report.at("write"), "ok");
    // The probe's report goes to a pipe, and the shim counts writes to regular files only, so the
    // 2 leaves the report out.
    EXPECT_EQ(faultCount(dir / "count.log", "write"), 2);
    EXPECT_FALSE(faultFired(dir / "count.log"));
    std::filesystem::remove(dir / "b");
    // With "all" each kind keeps its own counter and its own count line, and no call fails.
    report = probe(dir, {"all", 0, "EIO", false, "", dir / "all.log"});
    EXPECT_EQ(report.at("close"), "ok");
    EXPECT_EQ(faultCount(dir / "all.log", "write"), 2);
    EXPECT_EQ(faultCount(dir / "all.log", "fsync"), 1);
    EXPECT_EQ(faultCount(dir / "all.log", "renameat2"), 1);

    // the second write fails, and so would every later one
    std::filesystem::remove(dir / "b");
    report = probe(dir, {"write", 2, "ENOSPC", false, "", dir / "second.log"});
    // The first write passes as n = 1 is below 2, and its "ok" is the one kept; the failure of the
    // second shows in the content of b.
    EXPECT_EQ(report.at("write"), "ok");
    EXPECT_EQ(readFile(dir / "b"), "one");

    // a failed close has closed the descriptor all the same
    std::filesystem::remove(dir / "b");
    report = probe(dir, {"close", 1, "EIO", true, "", {}});
    EXPECT_EQ(report.at("close"), "EIO");
    // The shim cannot stat a descriptor that is already closed, so it passes the second close on
    // and the kernel's own error comes back.
    EXPECT_EQ(report.at("close-again"), "EBADF");

    std::filesystem::remove(dir / "b");
    report = probe(dir, {"write", 1, "EIO", false, "elsewhere", dir / "other.log"});
    EXPECT_EQ(report.at("write"), "ok");
    // A call on another path is not even counted, yet the count line is still written at exit,
    // with 0.
    EXPECT_EQ(faultCount(dir / "other.log", "write"), 0);
}

TEST(FaultShim, KillsAtTheCall) {
    const auto dir = freshFolder("k");
    const KilledRun run = runKilledAfter(faultEnvironment({"write", 2, "KILL", false, "", {}}) +
                                             "'" + ZV_PROBE + "' '" + dir.string() + "'",
                                         std::chrono::seconds(60));
    EXPECT_FALSE(run.killed);  // the shim killed it, not the clock
    // The shell reports a child ended by a signal as 128 plus its number, here 128 + 9 = 137.
    EXPECT_EQ(run.status, 128 + SIGKILL);
    EXPECT_EQ(readFile(dir / "a"), "one");
    // The kill comes before the second write is made, so a keeps the first one and the probe never
    // gets as far as b.
    EXPECT_FALSE(std::filesystem::exists(dir / "b"));
}

}  // namespace
}  // namespace zv::test

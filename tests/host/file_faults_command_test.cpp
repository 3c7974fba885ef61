// zorvafin-host writing its files on a disk that fails (full, failing, over quota, read-only) at
// every kind of call, and killed at chosen moments: a boleto's PDF, a print job's spool files and
// a collection remittance. Never a partial file under a final name, never a job reported done or a
// duplicata marked printed whose files are not whole, and the next run leaves nothing staged.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/fault_run.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using zv::test::CommandRun;
using zv::test::Fault;

// One kind of file a job writes: the command, the folder its files go to, and the files a whole
// run leaves there.
struct Kind {
    const char* name;
    const char* args;  // "%D" stands for the test's folder
    const char* folder;
    std::vector<std::string> files;
};

const Kind kKinds[] = {
    {"boleto_pdf", "--out '%D/out' boleto 341 --pdf b.pdf", "out", {"b.pdf"}},
    {"print_job",
     "duplicata graulmon 1001",
     "spool",
     {"0001-Dup.pdf", "0001-Dup.prn", "0001-Dup.txt"}},
    {"collection_file", "cobranca remessa '%D/rem/c.rem' 341", "rem", {"c.rem"}},
};

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

std::vector<std::string> listed(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class FileFaults : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_file_faults");
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::owner_all);
        std::ofstream(dir / "zorvafin.ini")
            << "[impressao]\npasta = " << (dir / "spool").string() << "\n";
        ASSERT_EQ(host("init").status, 0);
        folder = dir / GetParam().folder;
        fresh();
        // A whole run first: what every file of this kind holds.
        const CommandRun r = host(command());
        ASSERT_EQ(r.status, 0) << r.output;
        for (const std::string& f : GetParam().files) reference[f] = zv::test::readFile(folder / f);
        fresh();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string command() const { return replaceAll(GetParam().args, "%D", dir.string()); }
    CommandRun host(const std::string& args, const std::string& environment = {}) {
        return zv::test::runCommand(
            "ZORVAFIN_CONFIG='" + (dir / "zorvafin.ini").string() + "' " + environment +
            zv::test::hostCommand("--db '" + (dir / "demo.db").string() + "' " + args));
    }
    // The job's folder empty (made again where the job does not make it) and the duplicatas
    // unprinted.
    void fresh() {
        fs::remove_all(folder);
        if (std::string(GetParam().name) == "collection_file") {
            fs::create_directories(folder);
            fs::permissions(folder, fs::perms::owner_all);
        }
        zv::test::run("sqlite3 '" + (dir / "demo.db").string() +
                      "' \"UPDATE ZORVA_FIN__TITULO_RECEBER SET SITUACAO_DUPLICATA = 'G'\"");
    }
    std::string marks() {
        return zv::test::run("sqlite3 '" + (dir / "demo.db").string() +
                             "' \"SELECT SITUACAO_DUPLICATA FROM ZORVA_FIN__TITULO_RECEBER WHERE "
                             "SEQUENCIAL_TITULO_RECEBER <= 2003 ORDER BY 1\"");
    }
    Fault fault(const std::string& call, long at, const std::string& error) const {
        // The folder's own name too: publishing a file syncs its folder.
        return {call, at, error, false, folder.string(), dir / "faults.log"};
    }
    // A file of the job is whole: what the whole run wrote, but for the PDF's own dates and the
    // remittance's.
    void expectWhole(const std::string& name) {
        const std::string bytes = zv::test::readFile(folder / name);
        const std::string& want = reference.at(name);
        if (name.ends_with(".pdf")) {
            EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u) << name;
            EXPECT_TRUE(bytes.ends_with("%%EOF\n")) << name;
            EXPECT_NEAR(static_cast<double>(bytes.size()), static_cast<double>(want.size()), 64)
                << name;
        } else if (name.ends_with(".rem")) {
            EXPECT_EQ(bytes.size(), want.size()) << name;
            EXPECT_EQ(bytes.substr(bytes.size() - 402), want.substr(want.size() - 402)) << name;
        } else {
            EXPECT_EQ(bytes, want) << name;
        }
        struct stat st {};
        ASSERT_EQ(::stat((folder / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
    // The files a job left, without the job's number ("0001-Dup.pdf" is "Dup.pdf").
    std::vector<std::string> visible(bool numbered = true) {
        std::vector<std::string> names;
        for (const std::string& n : listed(folder))
            if (!n.starts_with("."))
                names.push_back(numbered || n.size() < 6 || n[4] != '-' ? n : n.substr(5));
        return names;
    }
    std::vector<std::string> wholeJob() const {
        std::vector<std::string> names;
        for (const std::string& n : GetParam().files) names.push_back(n.substr(n.find('-') + 1));
        return names;
    }
    // After a run that was killed: each file there is whole (a print job killed between its
    // files' names may have left some of them), and a duplicata is marked printed only when its
    // job's PDF is there.
    void expectNothingPartial() {
        bool pdf = false;
        for (const std::string& n : visible()) {
            SCOPED_TRACE(n);
            if (reference.count(n)) expectWhole(n);
            if (n.ends_with(".pdf")) pdf = true;
        }
        if (std::string(GetParam().name) == "print_job" && !pdf) {
            EXPECT_EQ(marks().find('I'), std::string::npos) << marks();
        }
    }
    fs::path dir;
    fs::path folder;
    std::map<std::string, std::string> reference;
};

TEST_P(FileFaults, EveryCallOfEveryFileFailsWithEachErrorAndLeavesNothing) {
    // How many calls of each kind the job makes on its folder's files.
    std::map<std::string, long> counts;
    fs::remove(dir / "faults.log");
    const CommandRun counted = host(command(), zv::test::faultEnvironment(fault("all", 0, "EIO")));
    ASSERT_EQ(counted.status, 0) << counted.output;
    for (const std::string& call : zv::test::faultCalls())
        counts[call] = zv::test::faultCount(dir / "faults.log", call);
    fresh();
    ASSERT_GT(counts["write"], 0);
    ASSERT_GT(counts["fsync"], 0);
    ASSERT_GT(counts["close"], 0);
    ASSERT_GT(counts["linkat"] + counts["rename"] + counts["renameat2"], 0);

    for (const auto& [call, count] : counts) {
        if (count == 0) continue;
        for (const std::string& error : zv::test::faultErrors()) {
            for (long at : {1L, count}) {
                // The last write too (a PDF's last bytes, after its job's other files) and the
                // last sync (the folder's, once every name is taken).
                const bool last =
                    (call == "write" && error == "ENOSPC") || (call == "fsync" && error == "EIO");
                if (at == count && (count == 1 || !last)) continue;
                SCOPED_TRACE(call + " " + std::to_string(at) + "/" + std::to_string(count) + " " +
                             error);
                fs::remove(dir / "faults.log");
                const CommandRun r =
                    host(command(), zv::test::faultEnvironment(fault(call, at, error)));
                ASSERT_TRUE(zv::test::faultFired(dir / "faults.log"));
                EXPECT_NE(r.status, 0) << r.output;
                EXPECT_NE(r.output.find("erro"), std::string::npos) << r.output;
                // Nothing at all: not a final name, not a staged copy.
                EXPECT_EQ(listed(folder), std::vector<std::string>{}) << r.output;
                if (std::string(GetParam().name) == "print_job") {
                    EXPECT_EQ(marks().find('I'), std::string::npos) << marks();
                }
                fresh();
            }
        }
    }
    // The disk mended, the same job writes its files whole.
    const CommandRun r = host(command());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(listed(folder), GetParam().files);
    for (const std::string& f : GetParam().files) expectWhole(f);
}

TEST_P(FileFaults, KilledAtAnyMomentThenRunAgain) {
    fs::remove(dir / "faults.log");
    ASSERT_EQ(host(command(), zv::test::faultEnvironment(fault("write", 0, "EIO"))).status, 0);
    const long writes = zv::test::faultCount(dir / "faults.log", "write");
    ASSERT_GT(writes, 0);
    fresh();
    const std::string run = "ZORVAFIN_CONFIG='" + (dir / "zorvafin.ini").string() + "' ";
    const std::string job =
        zv::test::hostCommand("--db '" + (dir / "demo.db").string() + "' " + command());
    const auto span = zv::test::timedRun(run + job);
    fresh();

    struct Moment {
        std::string how;
        std::string environment;
        std::chrono::microseconds after;
    };
    const auto never = std::chrono::minutes(5);
    std::vector<Moment> moments;
    for (const auto pick : zv::test::killMoments(11, 2, std::chrono::microseconds(writes))) {
        const long at = 1 + static_cast<long>(pick.count());
        moments.push_back({"at write " + std::to_string(at),
                           zv::test::faultEnvironment(fault("write", at, "KILL")), never});
    }
    // Before the first name is taken, and between a print job's names.
    for (long at : {1L, 2L})
        moments.push_back({"at link " + std::to_string(at),
                           zv::test::faultEnvironment(fault("linkat", at, "KILL")), never});
    for (const auto after : zv::test::killMoments(7, 1, span))
        moments.push_back({"after " + std::to_string(after.count()) + " us", "", after});

    for (const Moment& m : moments) {
        SCOPED_TRACE(m.how);
        zv::test::runKilledAfter(run + m.environment + job, m.after);
        expectNothingPartial();
        // A whole job the kill spared is sent away; what it left half done stays for the next
        // run, which leaves only its own files, whole, and nothing staged.
        if (visible().size() == GetParam().files.size() || GetParam().files.size() == 1)
            for (const std::string& n : visible()) fs::remove(folder / n);
        const CommandRun r = host(command());
        // A sheet the kill caught after the printer took it is named and asked about, never
        // printed again silently: a scripted run refuses it and prints nothing.
        if (r.status == 2 && r.output.find("foi interrompida") != std::string::npos) {
            EXPECT_NE(r.output.find("Nada foi impresso"), std::string::npos) << r.output;
            fresh();
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(listed(folder).size(), GetParam().files.size());
        EXPECT_EQ(visible(false), wholeJob());
        fresh();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileFaults, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

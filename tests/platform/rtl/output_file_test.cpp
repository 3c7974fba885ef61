// The output file and the folder rule: what is under the final name at every step, links and
// leftovers that are never followed or taken, modes under any umask, and failures that are kept.

#include "platform/rtl/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// Stands for a different owner in the ownership checks; handing files to it needs root, so those
// checks are skipped for ordinary users.
constexpr uid_t kOtherUser = 65534;  // nobody

// Directory iteration has no defined order, so the names are sorted to be comparable with fixed
// lists. Hidden names and links are included, which makes a forgotten staged copy visible.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Uses lstat so that a link reports on itself and not on its target. The mask 07777 keeps the
// sticky bit as well as the permissions, and 0xFFFF for a failed call lies above that mask, so it
// can't equal a real mode.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
}

// Sets the umask for a scope.
struct Umask {
    // umask returns the mask it replaces, which is kept for the destructor. The mask belongs to
    // the whole process, so without the restore later tests would create files under it.
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};

// Empty text means that nothing was thrown, which is how callers check for success. Exceptions not
// derived from Exception pass through and fail the test.
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

// The parameter selects the way of staging: false keeps the unpublished file without a name in the
// folder, true gives it a hidden name. Tests written with TEST_P run once for each.
class OutputFileTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        dir_ = test::freshFolder("saida");
        // Mode 0700 satisfies the folder rule whatever umask the tests were started with.
        fs::permissions(dir_, fs::perms::owner_all);
    }
    OutputFileOptions options() const {
        OutputFileOptions o;
        o.what = "o arquivo de teste";
        o.named = GetParam();
        return o;
    }
    fs::path dir_;
};

TEST_P(OutputFileTest, NothingUnderTheFinalNameUntilPublishedThenTheWholeFile0600) {
    for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
        SCOPED_TRACE(mask);
        // The first round published this name, and publishing refuses a name already taken.
        fs::remove_all(dir_ / "a.txt");
        const Umask scoped(mask);
        OutputFile out((dir_ / "a.txt").string(), options());
        out.write("primeira\r\n");
        ASSERT_TRUE(out.append("segunda\r\n", 9));
        out.finish();
        // The check reads through the descriptor that wrote it.
        char back[32] = {};
        // 10 bytes from write plus 9 from append, line endings included. The buffer is larger and
        // zeroed, so the text read back is terminated.
        ASSERT_EQ(::pread(out.fd(), back, sizeof back, 0), 19);
        EXPECT_EQ(std::string(back), "primeira\r\nsegunda\r\n");
        EXPECT_FALSE(fs::exists(dir_ / "a.txt"));
        if (GetParam()) {
            EXPECT_EQ(namesIn(dir_), std::vector<std::string>{".a.txt.parcial"});
            EXPECT_EQ(modeOf(dir_ / ".a.txt.parcial"), 0600u);
        } else {
            EXPECT_TRUE(namesIn(dir_).empty());
        }
        const FileIdentity id = out.identity();
        out.publish();
        EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"a.txt"});
        EXPECT_EQ(readFile(dir_ / "a.txt"), "primeira\r\nsegunda\r\n");
        EXPECT_EQ(modeOf(dir_ / "a.txt"), 0600u);
        struct stat st {};
        ASSERT_EQ(::stat((dir_ / "a.txt").c_str(), &st), 0);
        // The same inode proves that publishing gave the written file its name and did not copy
        // the contents into a new one.
        EXPECT_EQ(st.st_ino, id.inode);
        EXPECT_EQ(id.size, 19);
    }
}

// The three blocks end at different stages: written but not finished, finished but not published,
// and published then withdrawn. In the first two the destructor has to clean up; in the third
// withdraw has to remove the final name.
TEST_P(OutputFileTest, AFileGoneUnpublishedOrWithdrawnLeavesNothing) {
    {
        OutputFile out((dir_ / "b.pdf").string(), options());
        out.write("%PDF-1.4");
    }
    {
        OutputFile out((dir_ / "c.pdf").string(), options());
        out.write("%PDF-1.4");
        out.finish();
    }
    {
        OutputFile out((dir_ / "d.pdf").string(), options());
        out.write("%PDF-1.4");
        out.finish();
        out.publish();
        out.withdraw();
    }
    EXPECT_TRUE(namesIn(dir_).empty());
}

TEST_P(OutputFileTest, PublishNeverReplacesWhatHoldsTheName) {
    const fs::path outside = test::freshFolder("fora") / "alvo";
    std::ofstream(outside) << "intocado";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
    };
    const std::vector<Case> cases = {
        {"a file", [](const fs::path& p) { std::ofstream(p) << "anterior"; }},
        {"a link to a file", [&](const fs::path& p) { fs::create_symlink(outside, p); }},
        {"a dangling link", [](const fs::path& p) { fs::create_symlink("/nao/existe", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path final = dir_ / "e.rem";
        // Removes what the previous case planted; for a link this deletes the link itself and
        // leaves its target.
        fs::remove(final);
        OutputFile out(final.string(), options());
        out.write("novo");
        out.finish();
        // The name was free when the file was opened, so a check made at opening can't notice
        // this; the refusal has to come from the publish itself.
        c.plant(final);  // appears while the file is written
        const std::string message = messageOf([&] { out.publish(); });
        EXPECT_NE(message.find("nada foi substituído"), std::string::npos) << message;
        EXPECT_FALSE(out.published());
        // A publish that wrote through the planted link would have changed this file.
        EXPECT_EQ(readFile(outside), "intocado");
    }
    EXPECT_EQ(readFile(dir_ / "e.rem"), "");  // the dangling link is still there, untouched
    EXPECT_TRUE(fs::is_symlink(dir_ / "e.rem"));
}

// With replaces set, publishing over a regular file succeeds, but a link or a folder under the
// final name is still refused with the same message as without it.
TEST_P(OutputFileTest, AChosenReplaceTakesARegularFilesPlaceButNeverALinkOrFolder) {
    const fs::path outside = test::freshFolder("fora-troca") / "alvo";
    std::ofstream(outside) << "intocado";
    OutputFileOptions o = options();
    o.replaces = true;
    const fs::path final = dir_ / "salvo.pdf";
    std::ofstream(final) << "anterior";
    {
        OutputFile out(final.string(), o);
        out.write("novo");
        out.finish();
        out.publish();
    }
    EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"salvo.pdf"});
    EXPECT_EQ(readFile(final), "novo");
    EXPECT_EQ(modeOf(final), 0600u);
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a link");
        // On a link, remove_all deletes just the link, so the outside file is still there to be
        // checked.
        fs::remove_all(final);
        if (folder)
            fs::create_directory(final);
        else
            fs::create_symlink(outside, final);
        OutputFile out(final.string(), o);
        out.write("novo");
        out.finish();
        const std::string message = messageOf([&] { out.publish(); });
        EXPECT_NE(message.find("nada foi substituído"), std::string::npos) << message;
        EXPECT_EQ(readFile(outside), "intocado");
        // symlink_status does not follow links, so the link case reports no folder and the folder
        // case reports one: what held the name is still there.
        EXPECT_EQ(folder, fs::is_directory(fs::symlink_status(final)));
    }
    // Checked after the loop, when the last OutputFile has been destroyed and its staged copy must
    // be gone too.
    EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"salvo.pdf"}) << "no staged copy stays";
}

TEST_P(OutputFileTest, AFolderThatDoesNotSyncTakesThePublishedFileAway) {
    class Unsynced : public OutputFile {
      public:
        using OutputFile::OutputFile;
        // Replaces the folder sync with a failing one. The error number is the return value, and
        // its system text must appear in the message from publish.
        int syncFolder(int) override { return EIO; }
    };
    Unsynced out((dir_ / "f.txt").string(), options());
    out.write("x");
    out.finish();
    const std::string message = messageOf([&] { out.publish(); });
    EXPECT_NE(message.find("Input/output error"), std::string::npos) << message;
    // The object is still alive here, so the removal must have happened inside publish and not in
    // the destructor.
    EXPECT_TRUE(namesIn(dir_).empty());
}

INSTANTIATE_TEST_SUITE_P(UnnamedAndNamed, OutputFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "named" : "unnamed"; });

TEST(OutputFileStaged, AStagedCopySwappedBeforeThePublishIsRefused) {
    const fs::path dir = test::freshFolder("troca");
    fs::permissions(dir, fs::perms::owner_all);
    OutputFileOptions o;
    o.named = true;
    OutputFile out((dir / "g.rem").string(), o);
    out.write("meu");
    out.finish();
    // Another file takes the staged name (only the folder's owner could, the folder rule says).
    std::ofstream(dir / "outro") << "de outro";
    // rename puts the other file over the staged name in one step. The name still exists but leads
    // to a different inode, so finding the name in place is not enough for publish to accept it.
    fs::rename(dir / "outro", dir / ".g.rem.parcial");
    const std::string message = messageOf([&] { out.publish(); });
    EXPECT_NE(message.find("foi trocada"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(dir / "g.rem"));
}

TEST(OutputFileStaged, AStagedNameAlreadyHeldIsNeverOpenedThrough) {
    const fs::path dir = test::freshFolder("plantado");
    fs::permissions(dir, fs::perms::owner_all);
    const fs::path target = test::freshFolder("alvo") / "segredo";
    std::ofstream(target) << "intocado";
    fs::create_symlink(target, dir / ".h.rem.parcial");
    OutputFileOptions o;
    o.named = true;
    // The object is built inside the lambda because the constructor itself must throw: the staged
    // name has to be created new, not opened through the link waiting there.
    EXPECT_NE(messageOf([&] { OutputFile out((dir / "h.rem").string(), o); }), "");
    EXPECT_EQ(readFile(target), "intocado");
    EXPECT_FALSE(fs::exists(dir / "h.rem"));
}

// A disk that fills up: the process's file-size limit makes every write past it fail (EFBIG), in a
// child so the limit stays there.
TEST(OutputFileFailures, TheFirstFailedWriteIsKeptThroughTheStreamAndFailsTheFile) {
    const fs::path dir = test::freshFolder("cheio");
    fs::permissions(dir, fs::perms::owner_all);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills the process when the size limit is passed; ignored, the
        // write fails with EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Test assertions made in the child would not reach the parent, so each check sets its own
        // bit of the exit code: 12, for example, means that the checks for 4 and 8 failed. The
        // child leaves with _exit, which skips the exit handlers inherited from the test program.
        int code = 0;
        try {
            OutputFile out((dir / "p.pdf").string());
            const std::string block(100000, 'x');
            const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
            // A renderer that forgets the failed write and goes on.
            if (OutputFile::streamWrite(&out, bytes, 100000) != -1) code |= 1;
            // Once a write has failed, later ones must report failure as well, so a caller that
            // missed the first still gets the error.
            if (OutputFile::streamWrite(&out, bytes, 10) != -1) code |= 2;
            if (out.error() != EFBIG) code |= 4;
            const std::string message = messageOf([&] { out.finish(); });
            if (message.find("Disco cheio") == std::string::npos) code |= 8;
            // A failed finish does not clear the error; publishing afterwards must throw too, or a
            // truncated file would get the final name.
            if (messageOf([&] { out.publish(); }).empty()) code |= 16;
        } catch (...) {
            code |= 32;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // False if a signal killed the child, in which case the exit code below would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The child's OutputFile was destroyed at the end of its try block, before _exit, which runs
    // no destructors, so nothing may remain.
    EXPECT_TRUE(namesIn(dir).empty());
}

TEST(OutputFileFailures, AFailureTheCallerFoundWinsOverLaterSuccess) {
    const fs::path dir = test::freshFolder("chamador");
    fs::permissions(dir, fs::perms::owner_all);
    OutputFile out((dir / "q.pdf").string());
    out.setFailed(EIO, "o desenho da página falhou");
    // The second report must not replace the first: finish below gives the earlier message, since
    // the first failure is the cause and later ones may just follow from it.
    out.setFailed(ENOSPC, "outra");
    EXPECT_FALSE(out.append("x", 1));
    const std::string message = messageOf([&] { out.finish(); });
    EXPECT_NE(message.find("o desenho da página falhou"), std::string::npos) << message;
    EXPECT_FALSE(messageOf([&] { out.publish(); }).empty());
    EXPECT_TRUE(namesIn(dir).empty());
}

struct FolderCase {
    const char* what;
    unsigned mode;
    uid_t owner;          // 0: the running user
    // Otherwise a fragment of the advice expected in the message.
    const char* refusal;  // empty: accepted
};

// Write permission on a folder lets others rename or remove files in it. The sticky bit limits
// that to the owners of the file and of the folder, so 1777 passes for one's own folder but not
// for another user's, who could still swap files.
TEST(FolderRule, AFolderOthersCanWriteIsRefusedUnlessSticky) {
    const std::vector<FolderCase> cases = {
        {"own, 0700", 0700, 0, ""},
        {"own, 0755", 0755, 0, ""},
        {"own, 0777", 0777, 0, "chmod go-w"},
        {"own, 0770 (group writes)", 0770, 0, "chmod go-w"},
        {"own, 0757", 0757, 0, "chmod go-w"},
        {"own, 1777 (sticky)", 01777, 0, ""},
        {"another user's, 0755", 0755, kOtherUser, "chown"},
        {"another user's, 1777", 01777, kOtherUser, "chown"},
    };
    const fs::path base = test::freshFolder("regra");
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owner != 0 && ::geteuid() != 0) continue;  // giving a folder away takes root
        // The position in the table serves as the folder's name; the subtraction works because c
        // refers to the element inside the vector and is not a copy.
        const fs::path dir = base / std::to_string(&c - cases.data());
        fs::create_directory(dir);
        if (c.owner != 0) {
            ASSERT_EQ(::chown(dir.c_str(), c.owner, c.owner), 0);
        }
        // Set explicitly, because the mode given by create_directory is cut down by the umask and
        // 0777 would usually arrive as 0755.
        ASSERT_EQ(::chmod(dir.c_str(), c.mode), 0);
        const std::string check = messageOf([&] { checkOutputFolder(dir.string(), "a pasta"); });
        const std::string open = messageOf([&] { OutputFile out((dir / "x.txt").string()); });
        if (std::string(c.refusal).empty()) {
            EXPECT_EQ(check, "");
            EXPECT_EQ(open, "");
        } else {
            EXPECT_NE(check.find(c.refusal), std::string::npos) << check;
            EXPECT_NE(check.find(dir.string()), std::string::npos) << check;
            // Opening a file must apply the same rule with the same wording as the separate check,
            // so the two can't drift apart.
            EXPECT_EQ(open, check);
        }
        EXPECT_FALSE(fs::exists(dir / "x.txt"));
    }
}

TEST(FolderRule, NoFolderThereOrAFileInItsPlace) {
    const fs::path base = test::freshFolder("falta");
    std::ofstream(base / "arquivo") << "x";
    // Caught by hand and not with messageOf because the error number is checked as well as the
    // text.
    try {
        checkOutputFolder((base / "nada").string(), "a pasta de remessa");
        ADD_FAILURE();
    } catch (const EOutputFileError& e) {
        EXPECT_EQ(e.error(), ENOENT);
        // The caller passes its description in lower case; the message capitalises it to begin the
        // sentence.
        EXPECT_NE(e.Message().find("A pasta de remessa"), std::string::npos) << e.Message();
    }
    EXPECT_NE(messageOf([&] {
                  checkOutputFolder((base / "arquivo").string(), "a pasta");
              }).find("não é uma pasta"),
              std::string::npos);
}

TEST(FolderRule, MadeFoldersAre0700WhateverTheUmask) {
    for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
        SCOPED_TRACE(mask);
        // Made before the umask changes, so its own mode does not depend on the mask under test.
        // The mask is part of the name, 022 giving "novas18", which keeps the two rounds apart.
        const fs::path base = test::freshFolder("novas" + std::to_string(mask));
        const Umask scoped(mask);
        makeOutputFolder((base / "a/b/c").string(), "a pasta de saída");
        // Intermediate folders count as well: with umask 0, a parent made with default permissions
        // would be open to everyone.
        for (const char* p : {"a", "a/b", "a/b/c"}) EXPECT_EQ(modeOf(base / p), 0700u) << p;
        makeOutputFolder((base / "a/b/c").string(), "a pasta de saída");  // there already: fine
    }
    const fs::path open = test::freshFolder("aberta");
    ::chmod(open.c_str(), 0777);
    // A folder that already exists goes through the folder rule, so this one is refused with the
    // chmod advice.
    EXPECT_NE(messageOf([&] { makeOutputFolder(open.string(), "a pasta"); }).find("chmod"),
              std::string::npos);
}

TEST(StagedLeftovers, OnlyTheJobsOwnRegularFilesThatNoLiveRunHolds) {
    const fs::path dir = test::freshFolder("sobras");
    fs::permissions(dir, fs::perms::owner_all);
    const fs::path target = test::freshFolder("alvo") / "alheio.parcial";
    std::ofstream(target) << "intocado";
    // The one entry that should be removed: hidden, with the job's suffix, a regular file of this
    // user, and held by no running job. The entries after it each break one of these conditions.
    std::ofstream(dir / ".PG0101.REM.parcial") << "de uma remessa morta";
    std::ofstream(dir / ".b.pdf.parcial-boleto") << "de outro trabalho";
    std::ofstream(dir / "visivel.parcial") << "não é uma cópia";
    fs::create_symlink(target, dir / ".link.parcial");
    ASSERT_EQ(::mkfifo((dir / ".fifo.parcial").c_str(), 0600), 0);
    fs::create_directory(dir / ".pasta.parcial");
    if (::geteuid() == 0) {
        std::ofstream(dir / ".alheia.parcial") << "de outro usuário";
        ASSERT_EQ(::chown((dir / ".alheia.parcial").c_str(), kOtherUser, kOtherUser), 0);
    }
    OutputFileOptions o;
    o.named = true;
    // Has to stay in scope past the cleanup below, since it stands for a job still running whose
    // staged copy must not be taken.
    OutputFile live((dir / "vivo.rem").string(), o);  // a run still writing

    const auto removed = removeStaleStagedCopies(dir.string(), ".parcial");
    EXPECT_EQ(removed, std::vector<std::string>{(dir / ".PG0101.REM.parcial").string()});
    std::vector<std::string> left = {".b.pdf.parcial-boleto", ".fifo.parcial",
                                     ".link.parcial",         ".pasta.parcial",
                                     ".vivo.rem.parcial",     "visivel.parcial"};
    // Inserted at the front because namesIn sorts, and ".alheia" comes before ".b.pdf". The file
    // exists just when the test runs as root.
    if (::geteuid() == 0) left.insert(left.begin(), ".alheia.parcial");
    EXPECT_EQ(namesIn(dir), left);
    EXPECT_EQ(readFile(target), "intocado");
    // A folder that does not exist gives an empty list and no exception.
    EXPECT_TRUE(removeStaleStagedCopies((dir / "nada").string(), ".parcial").empty());
}

TEST(LogAppend, OnlyTheUsersOwnRegularFileNeverThroughALinkOrAFifo) {
    const fs::path dir = test::freshFolder("log");
    fs::permissions(dir, fs::perms::owner_all);
    const fs::path target = test::freshFolder("alvo-log") / "alheio";
    std::ofstream(target) << "intocado";
    ::chmod(target.c_str(), 0644);
    {
        // With umask 0 nothing trims the mode, so the 0600 checked below must come from
        // appendToLog.
        const Umask scoped(0);
        appendToLog((dir / "novo.log").string(), "um\r\n", "o log");
        appendToLog((dir / "novo.log").string(), "dois\r\n", "o log");
    }
    EXPECT_EQ(readFile(dir / "novo.log"), "um\r\ndois\r\n");
    EXPECT_EQ(modeOf(dir / "novo.log"), 0600u);
    std::ofstream(dir / "largo.log") << "a\n";
    ::chmod((dir / "largo.log").c_str(), 0644);
    appendToLog((dir / "largo.log").string(), "b\n", "o log");
    EXPECT_EQ(modeOf(dir / "largo.log"), 0600u) << "narrowed to its owner";

    fs::create_symlink(target, dir / "link.log");
    ASSERT_EQ(::mkfifo((dir / "fifo.log").c_str(), 0600), 0);
    // Opening a FIFO for writing normally waits for a reader, so this call must not only refuse
    // but also return.
    for (const char* name : {"link.log", "fifo.log"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(appendToLog((dir / name).string(), "x", "o log"), EOutputFileError);
    }
    if (::geteuid() == 0) {
        std::ofstream(dir / "alheio.log") << "a\n";
        ASSERT_EQ(::chown((dir / "alheio.log").c_str(), kOtherUser, kOtherUser), 0);
        EXPECT_NE(messageOf([&] {
                      appendToLog((dir / "alheio.log").string(), "x", "o log");
                  }).find("outro usuário"),
                  std::string::npos);
        EXPECT_EQ(readFile(dir / "alheio.log"), "a\n");
    }
    EXPECT_EQ(readFile(target), "intocado");
    // A log with a wide mode is narrowed to 0600, as above; doing that through the link would have
    // changed this file's permissions.
    EXPECT_EQ(modeOf(target), 0644u);
    const fs::path open = test::freshFolder("log-aberta");
    ::chmod(open.c_str(), 0777);
    // The folder rule applies to logs too, and the refusal must come before the file is created.
    EXPECT_THROW(appendToLog((open / "x.log").string(), "x", "o log"), EOutputFileError);
    EXPECT_FALSE(fs::exists(open / "x.log"));
}

TEST(JobFolders, PrivateWhileTheJobLivesGoneAfterAndAKilledJobsGoWithTheNext) {
    const fs::path tmp = test::freshFolder("tmp");
    fs::permissions(tmp, fs::perms::owner_all);
    const char* before = std::getenv("TMPDIR");
    // Copied because a later setenv may invalidate the pointer that getenv returned. An unset
    // variable and an empty one are treated alike when restoring.
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    // A killed job's folder, a live one's, another job's kind and a link with the kind's name.
    fs::create_directory(tmp / "zv-job-morto1");
    ::chmod((tmp / "zv-job-morto1").c_str(), 0700);
    // A file inside makes the abandoned folder non-empty, so clearing it takes a recursive delete.
    std::ofstream(tmp / "zv-job-morto1" / "Dup.txt") << "dados de pagadores";
    const fs::path target = test::freshFolder("alvo-job");
    std::ofstream(target / "x") << "intocado";
    fs::create_symlink(target, tmp / "zv-job-link01");
    fs::create_directory(tmp / "zv-outro-abc123");
    std::string kept;
    {
        const Umask scoped(0);
        // Creating a folder of this kind also clears those of dead jobs with the same prefix;
        // "zv-job-morto1" is gone by the final listing.
        const JobFolder live("zv-job-");
        kept = live.path();
        EXPECT_EQ(modeOf(kept), 0700u);
        // Starts while the first is alive, so its cleanup must recognise that folder as in use
        // although it has the same prefix.
        const JobFolder next("zv-job-");
        EXPECT_NE(next.path(), kept);
        EXPECT_TRUE(fs::exists(kept)) << "a live job's folder stays";
        std::ofstream(next.path() + "/a") << "x";
    }
    EXPECT_FALSE(fs::exists(kept));
    // What stays is the link, despite its matching prefix, and the folder with another prefix. The
    // two live folders went with their objects, the second with a file still inside.
    EXPECT_EQ(namesIn(tmp), (std::vector<std::string>{"zv-job-link01", "zv-outro-abc123"}));
    EXPECT_EQ(readFile(target / "x"), "intocado");
    if (saved.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", saved.c_str(), 1);
}

}  // namespace
}  // namespace zv

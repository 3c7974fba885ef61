// The trusted-file open: what it refuses, each with the file and the reason, and that nothing it
// refuses is waited on or read.

#include "platform/rtl/trusted_file.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;  // nobody

// make receives a path where nothing exists yet and prepares what the case needs there; refusal is
// a piece of the expected message, not the whole of it.
struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* refusal;  // empty: read
    bool secret = false;
    bool needsRoot = false;
};

// The mode is set by chmod after writing because the umask trims the mode of a new file: 0666
// would usually end as 0644. The stream is a temporary, so the text is written out and the file
// closed before that.
void put(const fs::path& p, const std::string& text, unsigned mode) {
    std::ofstream(p) << text;
    ASSERT_EQ(::chmod(p.c_str(), mode), 0);
}

TEST(TrustedFile, RefusesEveryFileItCannotTrustNamingItAndWhy) {
    const fs::path dir = test::freshFolder("confiavel");
    const fs::path real = dir / "real.ini";
    put(real, "[a]\nb=1\n", 0600);
    // The position in this table names each file, and entry 1 is used again after the loop, so new
    // cases belong after it. The FIFO has no writer: a plain blocking open for reading would hang
    // there.
    const std::vector<Case> cases = {
        {"own 0600", [](const fs::path& p) { put(p, "[a]\nb=1\n", 0600); }, ""},
        {"own 0644", [](const fs::path& p) { put(p, "[a]\nb=1\n", 0644); }, ""},
        {"own 0644 holding a secret", [](const fs::path& p) { put(p, "s", 0644); }, "chmod 600",
         true},
        {"writable by others", [](const fs::path& p) { put(p, "x", 0666); }, "chmod 644"},
        {"writable by the group", [](const fs::path& p) { put(p, "x", 0620); }, "chmod 600"},
        {"a link to a trusted file", [&](const fs::path& p) { fs::create_symlink(real, p); },
         "link simbólico"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "link simbólico"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "é um FIFO"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "é uma pasta"},
        {"missing", [](const fs::path&) {}, "não existe"},
        {"too big", [](const fs::path& p) { put(p, std::string(65, 'x'), 0600); }, "64"},
        {"another user's",
         [](const fs::path& p) {
             put(p, "x", 0600);
             ASSERT_EQ(::chown(p.c_str(), kOtherUser, kOtherUser), 0);
         },
         "chown", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) continue;  // giving a file away takes root
        // The loop variable refers into the vector, so the pointer difference is the index: c0, c1
        // and so on.
        const fs::path p = dir / ("c" + std::to_string(&c - cases.data()));
        c.make(p);
        TrustedFileOptions o;
        o.what = "o arquivo de teste";
        // The "too big" case writes 65 bytes, one over this limit, and its message must quote the
        // 64.
        o.maxBytes = 64;
        o.secret = c.secret;
        try {
            const TrustedFile f = readTrustedFile(p.string(), o);
            // Reached only when the file was read, so a case that expected a refusal fails here.
            EXPECT_STREQ(c.refusal, "");
            EXPECT_EQ(f.bytes, "[a]\nb=1\n");
        } catch (const ETrustedFileError& e) {
            EXPECT_NE(e.Message().find(c.refusal), std::string::npos) << e.Message();
            // Searching for an empty text succeeds at position 0, so the check above passes for
            // any message; this one catches the refusal of a file that should have been read.
            EXPECT_NE(std::string(c.refusal), "") << e.Message();
            // rfind from position 0 matches only at the start: the message opens with o.what, its
            // first letter raised, and the quoted path.
            EXPECT_EQ(e.Message().rfind("O arquivo de teste \"" + p.string() + "\"", 0), 0u)
                << e.Message();
        }
    }
    EXPECT_EQ(::chmod((dir / "c1").c_str(), 0644), 0);
    // The same file and mode were read without complaint as case 1; the demand for privacy is made
    // on the result.
    EXPECT_THROW(readTrustedFile(dir / "c1").requirePrivate("o arquivo"), ETrustedFileError);
}

TEST(TrustedFile, ADeviceIsRefusedUnread) {
    try {
        // /dev/zero never reaches an end of file, so it has to be refused by its type.
        readTrustedFile("/dev/zero");
        ADD_FAILURE();
    } catch (const ETrustedFileError& e) {
        EXPECT_NE(e.Message().find("é um dispositivo"), std::string::npos) << e.Message();
    }
}

TEST(TrustedFile, ASecretHolderLeavesNoCoreDump) {
    // The flag belongs to the whole process, so it must start at 1 and is set back to 1 for the
    // tests that follow.
    ASSERT_EQ(::prctl(PR_GET_DUMPABLE), 1);
    keepSecretsOutOfDumps();
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0);
    ::prctl(PR_SET_DUMPABLE, 1);
}

}  // namespace
}  // namespace zv
